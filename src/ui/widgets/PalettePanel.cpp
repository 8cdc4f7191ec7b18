/*
 * Builds one palette's frame, with its grid on the left and the index controls in a column on the
 * right, and shows codes and the index in them. The panel handles none of its controls' signals;
 * the public pointers let the owner connect to them. Display goes through showCode, which keeps a
 * box's text, swatch and back colour in step.
 */
#include "widgets/PalettePanel.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "color/GbaColor.h"
#include "toolkit/Form.h"
#include "widgets/ColorGrid.h"
#include "widgets/CommandAction.h"
#include "widgets/Swatch.h"

namespace {
QToolButton *arrowButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}
} // namespace

PalettePanel::PalettePanel(const QString &title, const Names &names, QWidget *parent) : QGroupBox(title, parent)
{
    setObjectName(names.frame);
    grid = new ColorGrid(names.boxes, names.swatches, this);
    // The grid is 5640 twips wide, so it ends at 5880, just short of the index column at 6000.
    grid->move(twips(240), twips(420));

    indexLabel = new QLabel(QStringLiteral("Index"), this);
    indexLabel->setObjectName(names.indexLabel);
    indexLabel->setAlignment(Qt::AlignCenter);
    placeTwips(indexLabel, 6000, 225, 1455, 225);
    previous = arrowButton(this, names.previous, QStringLiteral("<"));
    placeTwips(previous, 6000, 480, 255, 285);
    indexBox = new QLineEdit(QStringLiteral("1"), this);
    indexBox->setObjectName(names.index);
    indexBox->setAlignment(Qt::AlignCenter);
    // It only displays.
    indexBox->setEnabled(false);
    placeTwips(indexBox, 6300, 480, 855, 285);
    next = arrowButton(this, names.next, QStringLiteral(">"));
    placeTwips(next, 7200, 480, 255, 285);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    placeTwips(line, 6000, 870, 1455, 30);
}

ImageButton *PalettePanel::addPicture(const QString &name, int x, int y)
{
    auto *button = new ImageButton(this);
    button->setObjectName(name);
    placeTwips(button, x, y, 360, 360);
    return button;
}

// A changed text makes the grid emit boxChanged, so an owner that calls this from its handler is
// not called again for the same text.
void PalettePanel::showCode(int box, const QString &code)
{
    // A box set to the text it holds would lose its caret and selection.
    if (grid->boxes[box]->text() != code)
        grid->boxes[box]->setText(code);
    // Only four characters are converted; a half-typed "7FF" shows white.
    grid->swatches[box]->setColor(code.size() == 4 ? ColorRefToColor(ColorCodeToColorRef(code)) : QColor(Qt::white));
    grid->setBackColor(box, IsValidColorCode(code) ? QColor(Qt::white) : ColorRefToColor(invalidColorBack));
}

void PalettePanel::showIndex(int index) { indexBox->setText(QString::number(index)); }
