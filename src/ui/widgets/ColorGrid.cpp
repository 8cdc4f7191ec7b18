/*
 * Lays out sixteen code boxes with a swatch under each and passes their signals on as one signal
 * carrying the box's index. The constructor fills both arrays, then shrinks the font and chains
 * the tab order, which both read the finished arrays. A box's back colour lives twice, in its
 * palette for painting and in a "backColor" property for reading back.
 */
#include "widgets/ColorGrid.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <algorithm>

#include "toolkit/Form.h"
#include "widgets/Swatch.h"

ColorGrid::ColorGrid(const QString &boxName, const QString &swatchName, QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(twips(WidthTwips), twips(HeightTwips));
    for (int c = 0; c < Count; ++c) {
        // Column and row come from the index: c = 10 is column 2 of row 1, so x = 1440 and y =
        // 660.
        const int x = 720 * (c % 8);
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
        // Before anything is shown a swatch has the window colour.
        swatch->setColor(swatch->palette().color(QPalette::Window));
        boxes[c] = box;
        swatches[c] = swatch;
        connect(box, &QLineEdit::textChanged, this, [this, c] { emit boxChanged(c); });
        connect(swatch, &Swatch::doubleClicked, this, [this, c] { emit swatchDoubleClicked(c); });
        // Must follow the store into boxes, where setBackColor looks the box up. The property is
        // still unset here, so this first call records white even if the palette's base is white
        // already.
        setBackColor(c, Qt::white);
    }
    fitCodeFont();
    chainTabOrder();
}

void ColorGrid::fitCodeFont()
{
    // A whole four-digit code must show in a box 40 pixels wide, whatever the system font.
    QLineEdit *box = boxes[0];
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    // With a 2 pixel frame, a 40 pixel box leaves 40 - 4 - 4 = 32 pixels for the code.
    const qreal room = box->width() - 2 * frame - 2 * 2;  // QLineEdit keeps 2 pixels a side
    QFont font = box->font();
    const auto widest = [](const QFont &f) {
        const QFontMetricsF metrics(f);
        qreal width = 0;
        for (const QChar digit : QStringLiteral("0123456789ABCDEF"))
            width = std::max(width, metrics.horizontalAdvance(digit));
        // Four of the widest hex digit is the worst case, so every code fits.
        return 4 * width;
    };
    // Half-point steps end at 6 points even if the code is still too wide. A font sized in pixels
    // reports -1 points and is left alone.
    while (font.pointSizeF() > 6 && widest(font) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    if (font != box->font()) {
        for (QLineEdit *each : boxes)
            each->setFont(font);
    }
}

void ColorGrid::setBackColor(int index, const QColor &color)
{
    QLineEdit *box = boxes[index];
    QPalette palette = box->palette();
    // Both copies must match before the work is skipped.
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

void ColorGrid::chainTabOrder()
{
    for (int c = 1; c < Count; ++c)
        QWidget::setTabOrder(boxes[c - 1], boxes[c]);
}
