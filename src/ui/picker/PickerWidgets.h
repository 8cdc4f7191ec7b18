#pragma once
#include <QCursor>
#include <QLabel>
#include <QLine>
#include <QPixmap>
#include <QPoint>
#include <QWidget>
#include <array>

// The picker's client background: it draws the slider's arrow lines in window pixels and lets
// the user drag the window by any spot not covered by a control.
class PickerBackground : public QWidget
{
    Q_OBJECT
public:
    explicit PickerBackground(QWidget *parent = nullptr);

    void setLines(const std::array<QLine, 7> &lines);
    const std::array<QLine, 7> &lines() const { return lines_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::array<QLine, 7> lines_{};
    // Moving the window by hand, where the window manager does not take the move over.
    bool movingByHand_ = false;
    QPoint grabOffset_;
};

// A label that reports a left click (press and release on it), for swatches and the history.
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    // Paints the label in one colour (its back colour).
    void setBackColor(const QColor &color);
    QColor backColor() const { return back_; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor back_;
    bool pressed_ = false;
};

// Long tooltips of the window's controls become rich text, which the tooltip wraps onto a few
// short lines instead of one line across the screen. Run after LocalizeForm.
void wrapLongToolTips(QWidget *window);

// The pictures the picker draws for itself.
namespace PickerPictures {
// The big box's pointer: a ring about 15 pixels across, hot spot (7, 7).
QCursor ringCursor();
// The eyedropper and magnifier tools of the sampling panel, 32 x 32.
QPixmap eyedropper();
QPixmap magnifier();
}
