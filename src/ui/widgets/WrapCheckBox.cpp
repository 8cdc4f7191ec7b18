/*
 * Draws a check box in two parts, the style's indicator and a word-wrapped caption beside it, and
 * makes the whole widget clickable.
 */
#include "widgets/WrapCheckBox.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

WrapCheckBox::WrapCheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent) {}

QRect WrapCheckBox::captionRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    const int gap = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    QRect caption = rect();
    // QRect::right() is the last pixel inside, hence the 1: an indicator over pixels 0 to 12 with
    // a gap of 6 puts the caption at 19.
    caption.setLeft(indicator.right() + 1 + gap);
    return caption;
}

void WrapCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    QStyleOptionButton indicator = option;
    // The copy narrows only the indicator's rectangle; option keeps the widget's for the caption.
    indicator.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &indicator, &painter, this);

    const QRect caption = captionRect();
    const QPalette::ColorRole role = QPalette::WindowText;
    style()->drawItemText(&painter, caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
                          option.palette, isEnabled(), text(), role);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // Measured with the same alignment and wrapping as the drawn text, so the focus frame
        // surrounds the wrapped lines and not the whole caption area.
        focus.rect = painter.boundingRect(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text())
                         .adjusted(-1, 0, 1, 0);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

bool WrapCheckBox::hitButton(const QPoint &pos) const
{
    // Clicks on every caption line count, as do those on the blank space around them.
    return rect().contains(pos);
}
