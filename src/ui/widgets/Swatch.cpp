/*
 * Paints one colour inside a grey border and announces colour changes and left double clicks.
 */
#include "widgets/Swatch.h"

#include <QMouseEvent>
#include <QPainter>

Swatch::Swatch(QWidget *parent) : QWidget(parent)
{
    // paintEvent fills the whole widget, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Swatch::setColor(const QColor &color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
    emit colorChanged(color_);
}

void Swatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), color_);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // A one-pixel outline reaches one pixel past its rectangle's width and height.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Swatch::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}
