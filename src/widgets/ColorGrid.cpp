/*
 * Lays out sixteen code boxes with their swatches and reports edits and double clicks by index.
 * The boxes keep the font they are given, and the swatches their own starting colour. Back colours
 * are read back from a property kept beside the palette, text colours from the palette itself.
 */
#include "widgets/ColorGrid.h"

#include <QLineEdit>

#include "app/Form.h"
#include "widgets/Swatch.h"

ColorGrid::ColorGrid(const QString &boxName, const QString &swatchName, QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(twips(WidthTwips), twips(HeightTwips));
    for (int c = 0; c < Count; ++c) {
        const int x = 720 * (c % 8);
        // Box 15 is column 7 of row 1, at x = 5040 and y = 660, with its swatch at y = 960.
        const int y = 660 * (c / 8);
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("%1(%2)").arg(boxName).arg(c));
        box->setMaxLength(4);
        box->setAlignment(Qt::AlignCenter);
        box->setTextMargins(0, 0, 0, 0);
        placeTwips(box, x, y, 600, 300);
        auto *swatch = new Swatch(this);
        swatch->setObjectName(QStringLiteral("%1(%2)").arg(swatchName).arg(c));
        placeTwips(swatch, x, y + 300, 600, 145);
        boxes[c] = box;
        swatches[c] = swatch;
        connect(box, &QLineEdit::textChanged, this, [this, c] { emit boxChanged(c); });
        connect(swatch, &Swatch::doubleClicked, this, [this, c] { emit swatchDoubleClicked(c); });
        // Needs boxes[c] set above. It also gives the property its first value, so backColor has
        // an answer from the start.
        setBackColor(c, Qt::white);
    }
    chainTabOrder();
}

void ColorGrid::setBackColor(int index, const QColor &color)
{
    QLineEdit *box = boxes[index];
    QPalette palette = box->palette();
    // The palette alone is not enough: its base may be this colour before the property was ever
    // set.
    if (palette.color(QPalette::Base) == color && box->property("backColor").value<QColor>() == color)
        return;
    palette.setColor(QPalette::Base, color);
    box->setPalette(palette);
    box->setProperty("backColor", color);
}

QColor ColorGrid::backColor(int index) const { return boxes[index]->property("backColor").value<QColor>(); }

void ColorGrid::setTextColor(int index, const QColor &color)
{
    QLineEdit *box = boxes[index];
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, color);
    box->setPalette(palette);
}

QColor ColorGrid::textColor(int index) const { return boxes[index]->palette().color(QPalette::Text); }

void ColorGrid::chainTabOrder()
{
    // Each call links one pair, so running upwards gives the chain 0, 1, ... 15.
    for (int c = 1; c < Count; ++c)
        QWidget::setTabOrder(boxes[c - 1], boxes[c]);
}
