#pragma once
#include <QImage>
#include <QPoint>
#include <QWidget>

// The tile view's drawing surface: it paints the picture the window drew (already zoomed) and
// reports the pointer in the picture's own pixels, the sheet's pixels times the zoom.
class TileCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit TileCanvas(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return picture_; }
    // The picture's pixel under a point of the surface; off the picture: (-1, -1).
    QPoint pictureAt(const QPoint &position) const;

signals:
    void pointed(const QPoint &picturePixel);
    void clicked(const QPoint &picturePixel);
    void doubleClicked(const QPoint &picturePixel);
    void resized();
    // Wheel steps, positive up.
    void wheeled(int steps);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QImage picture_;
    int wheelRest_ = 0;
};
