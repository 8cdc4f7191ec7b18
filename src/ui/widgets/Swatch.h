#pragma once
#include <QColor>
#include <QWidget>

// A colour swatch: a plain box painted in one colour. Setting the colour it already has does nothing.
class Swatch : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit Swatch(QWidget *parent = nullptr);
    QColor color() const { return color_; }
    void setColor(const QColor &color);

signals:
    void colorChanged(const QColor &color);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QColor color_ = Qt::white;
};
