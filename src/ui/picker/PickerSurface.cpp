/*
 * Draws a kept image inside a sunken frame and turns mouse and key events into signals. Each mouse
 * position goes through unitsAt, which drops the frame offset and lets toUnits stretch the rest to
 * the box's scale. pressed_ ties releases to the presses that were reported.
 */
#include "picker/PickerSurface.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

PickerSurface::PickerSurface(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    // Qt no longer clears the background, so paintEvent must fill every pixel inside the frame
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PickerSurface::setImage(const QImage &image)
{
    image_ = image;
    update();
}

QSizeF PickerSurface::scale() const
{
    return scale_.isEmpty() ? QSizeF(contentsRect().size()) : scale_;
}

// With an inner width of 128 on a 256-unit scale, pixel 64 becomes 64 * 256 / 128 = 128. Results
// are not clamped, so a drag past the edge gives negative or oversized units.
QPointF PickerSurface::toUnits(const QPointF &innerPixel) const
{
    const QSize inner = contentsRect().size();
    if (inner.isEmpty())
        return innerPixel;
    const QSizeF units = scale();
    return {innerPixel.x() * units.width() / inner.width(),
            innerPixel.y() * units.height() / inner.height()};
}

QPointF PickerSurface::toInnerPixels(const QPointF &units) const
{
    const QSize inner = contentsRect().size();
    const QSizeF scaleUnits = scale();
    if (scaleUnits.isEmpty())
        return units;
    return {units.x() * inner.width() / scaleUnits.width(),
            units.y() * inner.height() / scaleUnits.height()};
}

QPointF PickerSurface::unitsAt(const QPointF &widgetPos) const
{
    return toUnits(widgetPos - QPointF(contentsRect().topLeft()));
}

void PickerSurface::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect inner = contentsRect();
    // White only where the picture leaves room: on every drag it covers the whole surface.
    if (image_.width() < inner.width() || image_.height() < inner.height())
        painter.fillRect(inner, Qt::white);
    if (!image_.isNull()) {
        painter.setClipRect(inner);
        painter.drawImage(inner.topLeft(), image_);
        painter.setClipping(false);
    }
    QFrame::paintEvent(event);
}

void PickerSurface::mousePressEvent(QMouseEvent *event)
{
    // Accepted even on the border, or the press would pass on to the parent widget.
    event->accept();
    // The border is not part of the surface: a press there reaches nothing.
    if (!contentsRect().contains(event->position().toPoint()))
        return;
    pressed_ |= event->button();
    emit mouseDown(event->button(), event->modifiers(), unitsAt(event->position()));
}

// A drag begun on the border still sends moves, though no mouseDown came before.
void PickerSurface::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMove(event->buttons(), event->modifiers(), unitsAt(event->position()));
    event->accept();
}

void PickerSurface::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (!(pressed_ & event->button()))
        return;
    pressed_ &= ~event->button();
    emit mouseUp(event->button(), event->modifiers(), unitsAt(event->position()));
}

void PickerSurface::keyPressEvent(QKeyEvent *event)
{
    emit keyDown(event->key(), event->modifiers());
    event->accept();
}

void PickerSurface::keyReleaseEvent(QKeyEvent *event)
{
    // A held key repeats keyDown but sends keyUp just once, at the real release.
    if (!event->isAutoRepeat())
        emit keyUp(event->key(), event->modifiers());
    event->accept();
}
