/*
 * Draws a picture enlarged by a whole factor and turns mouse input on it into a selection held in
 * picture pixels. Widget positions pass through pixelAt; a short press ends in clickPixel, a
 * longer one redraws the rectangle as it moves and ends in selectRect. selectionChanged goes out
 * once a change is complete, not during a drag. Zooming leaves the selection as it is.
 */
#include "find/PictureCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

PictureCanvas::PictureCanvas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picCanvas"));
    setMouseTracking(false);
}

void PictureCanvas::setPicture(const QImage &picture)
{
    image = picture.convertToFormat(QImage::Format_ARGB32);
    // The old selection was in pixels of the old picture and means nothing on the new one.
    rectangle = QRect();
    pixels = QRegion();
    setFixedSize(image.size() * scale);
    update();
    emit selectionChanged();
}

void PictureCanvas::setZoom(int zoom)
{
    scale = std::clamp(zoom, MinZoom, MaxZoom);
    setFixedSize(image.size() * scale);
    update();
}

QRegion PictureCanvas::selection() const
{
    // A union, so a clicked pixel inside the rectangle counts once: a 2x2 rectangle with one of
    // its pixels clicked is still 4 pixels.
    return QRegion(rectangle) + pixels;
}

void PictureCanvas::clearSelection()
{
    rectangle = QRect();
    pixels = QRegion();
    update();
    emit selectionChanged();
}

void PictureCanvas::selectRect(const QRect &area)
{
    // A new rectangle starts a new selection.
    rectangle = area.normalized().intersected(image.rect());
    pixels = QRegion();
    update();
    emit selectionChanged();
}

void PictureCanvas::clickPixel(const QPoint &pixel)
{
    if (!image.rect().contains(pixel))
        return;
    pixels += QRect(pixel, QSize(1, 1));
    update();
    emit selectionChanged();
}

QPoint PictureCanvas::pixelAt(const QPoint &point) const
{
    // Whole division: at scale 4 the points 8 to 11 all give pixel 2.
    return QPoint(point.x() / scale, point.y() / scale);
}

QSize PictureCanvas::sizeHint() const
{
    return image.isNull() ? QSize(256, 256) : image.size() * scale;
}

void PictureCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().dark());
    if (image.isNull())
        return;
    // Only the part to repaint, scaled without smoothing: a zoomed picture is never made whole.
    const QRect source(pixelAt(event->rect().topLeft()), pixelAt(event->rect().bottomRight()) + QPoint(1, 1));
    // Whole picture pixels are drawn even when the repaint cuts through them: at scale 4, x from 5
    // to 10 lies in pixels 1 and 2, drawn from x = 4.
    const QRect inside = source.intersected(image.rect());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(inside.topLeft() * scale, inside.size() * scale), image, inside);
    const auto onScreen = [this](const QRect &area) { return QRect(area.topLeft() * scale, area.size() * scale); };
    painter.setBrush(Qt::NoBrush);
    for (const QRect &pixel : pixels) {
        // White dots over a black line stay visible on light and dark pixels alike.
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(onScreen(pixel).adjusted(0, 0, -1, -1));
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.drawRect(onScreen(pixel).adjusted(0, 0, -1, -1));
    }
    if (!rectangle.isEmpty()) {
        painter.setPen(QPen(Qt::black, 2));
        painter.drawRect(onScreen(rectangle));
        painter.setPen(QPen(Qt::yellow, 2, Qt::DashLine));
        painter.drawRect(onScreen(rectangle));
    }
}

QRect PictureCanvas::dragArea(const QPoint &to) const
{
    return QRect(pixelAt(pressedAt), pixelAt(to)).normalized();
}

void PictureCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || image.isNull())
        return;
    pressed = true;
    dragging = false;
    pressedAt = event->position().toPoint();
}

void PictureCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!pressed)
        return;
    const QPoint at = event->position().toPoint();
    // A press that moves less than a few screen pixels is a click.
    if (!dragging && (at - pressedAt).manhattanLength() < 4)
        return;
    // Stays set until the next press, so moving back to the starting point does not turn the drag
    // into a click.
    dragging = true;
    // Only the drawing follows the drag; selectRect announces the final rectangle on release.
    rectangle = dragArea(at).intersected(image.rect());
    pixels = QRegion();
    update();
}

void PictureCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (!pressed || event->button() != Qt::LeftButton)
        return;
    pressed = false;
    if (dragging)
        selectRect(dragArea(event->position().toPoint()));
    else
        clickPixel(pixelAt(event->position().toPoint()));
}
