#include "picker/SamplingPictures.h"

#include <QPainter>
#include <QPixmap>

namespace SamplingPictures {

namespace {

QImage transparent32()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage samplingPointer()
{
    QImage image = transparent32();
    QPainter p(&image);
    const int c = PointerHotSpot;
    // A dark ring and cross hairs with a light edge, so the pointer shows on any colour; the
    // centre pixel stays clear, so the pixel sampled can be seen.
    for (const auto &[pen, width] : {std::pair{QColor(255, 255, 255), 3}, std::pair{QColor(0, 0, 0), 1}}) {
        p.setPen(QPen(pen, width));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPoint(c, c), 7, 7);
        p.drawLine(c, 1, c, c - 3);
        p.drawLine(c, c + 3, c, 29);
        p.drawLine(1, c, c - 3, c);
        p.drawLine(c + 3, c, 29, c);
    }
    return image;
}

QCursor samplingCursor()
{
    return QCursor(QPixmap::fromImage(samplingPointer()), PointerHotSpot, PointerHotSpot);
}

} // namespace SamplingPictures
