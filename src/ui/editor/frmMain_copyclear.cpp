// Copy (actual palette into the changed one), Clear of either palette, and their scopes: "Only
// Active Palette" or "All Palettes", held in the check marks of each command's popup menu.
#include <QAction>
#include <QMenu>

#include "toolkit/Strings.h"
#include "editor/frmMain.h"

namespace {

// Item 0 "All Palettes", item 1 "Only Active Palette".
bool allPalettes(const std::array<QAction *, 2> &scope) { return scope[0]->isChecked(); }

void invertMarks(const std::array<QAction *, 2> &scope)
{
    for (QAction *item : scope)
        item->setChecked(!item->isChecked());
}

} // namespace

// --- scope popups ----------------------------------------------------------------------------

void frmMain::imgCopyPal_MouseDown(int Button, const QPoint &globalPos)
{
    if (Button == 2)
        mnuCopyOptions->popup(globalPos);
}

void frmMain::imgClearPal_MouseDown(int Button, const QPoint &globalPos)
{
    if (Button == 2)
        mnuClearOptions->popup(globalPos);
}

void frmMain::imgClearPal2_MouseDown(int Button, const QPoint &globalPos)
{
    if (Button == 2)
        mnuClearOptions2->popup(globalPos);
}

// Exactly one item of a pair is marked, so inverting both moves the mark to the other item,
// whichever of the two was chosen.
void frmMain::mnuCopyAllPalettes_Click(int Index)
{
    Q_UNUSED(Index);
    invertMarks(mnuCopyAllPalettes);
}

void frmMain::mnuAllPalettes_Click(int Index)
{
    Q_UNUSED(Index);
    invertMarks(mnuAllPalettes);
}

void frmMain::mnuAllPalettes2_Click(int Index)
{
    Q_UNUSED(Index);
    invertMarks(mnuAllPalettes2);
}

// --- the commands ----------------------------------------------------------------------------

void frmMain::mnuCopyPal_Click()
{
    const bool all = allPalettes(mnuCopyAllPalettes);
    doc->copyActual(all);
    if (all)
        showStatus(Str(StringId::MainStatus::CopiedAllPalettes));
    else
        showStatus(Str(StringId::MainStatus::CopiedPalette)
                       .arg(QString::number(doc->index(PaletteDocument::Side::Actual)),
                            QString::number(doc->index(PaletteDocument::Side::Changed))));
}

void frmMain::mnuClearPal_Click()
{
    const bool all = allPalettes(mnuAllPalettes);
    doc->clear(PaletteDocument::Side::Actual, all);
    showStatus(all ? Str(StringId::MainStatus::ClearedAllActual)
                   : Str(StringId::MainStatus::ClearedActual).arg(doc->index(PaletteDocument::Side::Actual)));
}

void frmMain::mnuClearPal2_Click()
{
    const bool all = allPalettes(mnuAllPalettes2);
    doc->clear(PaletteDocument::Side::Changed, all);
    showStatus(all ? Str(StringId::MainStatus::ClearedAllChanged)
                   : Str(StringId::MainStatus::ClearedChanged).arg(doc->index(PaletteDocument::Side::Changed)));
}
