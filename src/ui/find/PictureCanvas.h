#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QWidget>

// A picture shown at a whole zoom (1-16, nearest neighbour), on which the user drags a
// rectangle or clicks single pixels. The selection is kept in picture pixels: the last
// rectangle dragged and every pixel clicked since.
class PictureCanvas : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MinZoom = 1;
    static constexpr int MaxZoom = 16;

    explicit PictureCanvas(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return image; }
    void setZoom(int zoom);
    int zoom() const { return scale; }
    QRegion selection() const;
    void clearSelection();
    // As a drag or a click does, in picture pixels.
    void selectRect(const QRect &area);
    void clickPixel(const QPoint &pixel);
    // The picture pixel under a point of the widget.
    QPoint pixelAt(const QPoint &point) const;

    QSize sizeHint() const override;

signals:
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect dragArea(const QPoint &to) const;

    QImage image;
    int scale = 4;
    QRect rectangle;
    QRegion pixels;
    bool pressed = false;
    bool dragging = false;
    QPoint pressedAt;
};
