/*
 * Paints a finished picture from the surface's top left corner and turns mouse, wheel and resize
 * events into signals, so its owner decides what to draw and gets positions in picture pixels.
 */
#include "tiles/TileCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

TileCanvas::TileCanvas(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TileCanvas::setPicture(const QImage &picture)
{
    picture_ = picture;
    update();
}

QPoint TileCanvas::pictureAt(const QPoint &position) const
{
    if (!QRect(QPoint(0, 0), picture_.size()).contains(position))
        return QPoint(-1, -1);
    return position;
}

void TileCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    // WA_OpaquePaintEvent means Qt clears nothing beforehand, so the part beyond the picture has
    // to be filled here.
    painter.fillRect(area, palette().color(QPalette::Window));
    painter.drawImage(area.topLeft(), picture_, area);
}

void TileCanvas::mouseMoveEvent(QMouseEvent *event)
{
    emit pointed(pictureAt(event->position().toPoint()));
}

void TileCanvas::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton)
        emit clicked(pictureAt(event->position().toPoint()));
}

void TileCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double-click arrives here instead of in mousePressEvent, so clicked is
    // emitted once for the pair.
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(pictureAt(event->position().toPoint()));
}

void TileCanvas::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    emit pointed(QPoint(-1, -1));
}

void TileCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit resized();
}

void TileCanvas::wheelEvent(QWheelEvent *event)
{
    // 120 eighths of a degree a notch; a fine wheel adds up to whole steps.
    wheelRest_ += event->angleDelta().y();
    // The division truncates towards zero: a rest of 50 plus 80 gives one step and keeps 10; -130
    // gives -1 and keeps -10.
    const int steps = wheelRest_ / 120;
    wheelRest_ -= steps * 120;
    if (steps)
        emit wheeled(steps);
    event->accept();
}
