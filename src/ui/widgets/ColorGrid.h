#pragma once
#include <QColor>
#include <QWidget>
#include <array>

class QLineEdit;
class Swatch;

// Sixteen colour boxes in two rows of eight, each with its swatch under it. The owner names the
// controls and handles their changes; the grid only lays them out and paints them.
class ColorGrid : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Count = 16;
    // boxName "txtPrevPal" and swatchName "picPrevPreview" give txtPrevPal(0) ... picPrevPreview(15).
    ColorGrid(const QString &boxName, const QString &swatchName, QWidget *parent = nullptr);

    std::array<QLineEdit *, Count> boxes{};
    std::array<Swatch *, Count> swatches{};

    // The designed size in 1/1440 inch.
    static constexpr int WidthTwips = 720 * 7 + 600;
    static constexpr int HeightTwips = 660 + 300 + 145;

    void setBackColor(int index, const QColor &color);
    QColor backColor(int index) const;
    void setTextColor(int index, const QColor &color);
    // The grid's boxes in order 0-15, for the tab chain.
    void chainTabOrder();

signals:
    void boxChanged(int index);
    void swatchDoubleClicked(int index);

private:
    void fitCodeFont();
};
