#pragma once
#include <QFrame>
#include <QImage>
#include <QPointF>
#include <QSizeF>

// A sunken picture box that shows a kept image: the image's column x at inner pixel x, row y
// at inner pixel y. Pointer positions are reported on the box's own scale, which spans the
// inner area (the big box: 256 units each way, whatever its size in pixels).
class PickerSurface : public QFrame
{
    Q_OBJECT
public:
    explicit PickerSurface(QWidget *parent = nullptr);

    // The image shown; the box repaints at once.
    void setImage(const QImage &image);
    const QImage &image() const { return image_; }

    // Units across the inner width and down the inner height; an empty size means pixels.
    void setScale(const QSizeF &units) { scale_ = units; }
    QSizeF scale() const;
    // An inner pixel position (relative to the inner top-left) on the box's scale, and back.
    QPointF toUnits(const QPointF &innerPixel) const;
    QPointF toInnerPixels(const QPointF &units) const;

signals:
    // Presses inside the inner area, moves while a button is held (wherever the pointer goes)
    // and the releases of reported presses, on the box's scale.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF position);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPointF position);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF position);
    void keyDown(int key, Qt::KeyboardModifiers shift);
    void keyUp(int key, Qt::KeyboardModifiers shift);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    QPointF unitsAt(const QPointF &widgetPos) const;

    QImage image_;
    QSizeF scale_;
    // Buttons whose press the surface reported: only their releases are reported.
    Qt::MouseButtons pressed_;
};
