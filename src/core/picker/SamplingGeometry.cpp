/*
 * Turns a pointer position into the screen area to magnify and draws the enlarged picture.
 * magnifierView works out the centre and rectangles; pixels grabbed from its visible rectangle go
 * to magnify with the same factor. Neither keeps any state between calls.
 */
#include "picker/SamplingGeometry.h"

#include <cmath>

namespace Sampling {

QString coordsText(QPoint pointer)
{
    return QStringLiteral(" X: %1  Y: %2").arg(pointer.x()).arg(pointer.y());
}

namespace {

// In the default rounding mode a tie goes to the even number: 146 / (2.0 * 2) = 36.5 gives 36.
int roundToEven(double value)
{
    return int(std::nearbyint(value));
}

// The view follows the pointer unless it reaches more than 40 pixels past either edge.
int centreOn(int pointer, int half, int screenLength)
{
    // With half = 73 a pointer at 33 is still followed (33 - 73 = -40), while 32 gives 0.
    return pointer - half >= -40 && pointer + half < screenLength + 40 ? pointer : 0;
}

} // namespace

MagnifierView magnifierView(QPoint pointer, QSize screen, int factor, QSize inner)
{
    const int f = qMax(1, factor);
    const int w = inner.width();
    const int h = inner.height();
    MagnifierView view;
    view.halfW = roundToEven(double(w) / (2.0 * f));
    view.halfH = roundToEven(double(h) / (2.0 * f));
    view.destW = w * f;
    view.destH = h * f;
    view.centre = QPoint(centreOn(pointer.x(), view.halfW, screen.width()),
                         centreOn(pointer.y(), view.halfH, screen.height()));
    const QPoint corner(view.centre.x() - view.halfW, view.centre.y() - view.halfH);
    view.source = QRect(corner, QSize(w, h));
    // Rounded up so that a partly shown last block has its pixel: 146 at factor 3 gives 49 pixels.
    view.visible = QRect(corner, QSize((w + f - 1) / f, (h + f - 1) / f));
    return view;
}

QImage magnify(const QImage &pixels, int factor, QSize inner)
{
    const int f = qMax(1, factor);
    QImage picture(inner, QImage::Format_RGB32);
    picture.fill(Qt::white);
    if (pixels.isNull())
        return picture;
    const QImage source = pixels.format() == QImage::Format_RGB32
                              ? pixels
                              : pixels.convertToFormat(QImage::Format_RGB32);
    // These limits keep y / f and x / f inside the source.
    const int rows = qMin(inner.height(), source.height() * f);
    const int columns = qMin(inner.width(), source.width() * f);
    for (int y = 0; y < rows; ++y) {
        const QRgb *from = reinterpret_cast<const QRgb *>(source.constScanLine(y / f));
        QRgb *to = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < columns; ++x)
            to[x] = from[x / f];
    }
    return picture;
}

} // namespace Sampling
