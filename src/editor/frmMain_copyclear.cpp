// Copy (actual palette into the changed one), Clear of either palette, and their scopes: "Only
// Active Palette" or "All Palettes", held in the check marks of each command's popup menu.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "toolkit/Strings.h"
#include "editor/ChangedEdit.h"
#include "editor/frmMain.h"
#include "widgets/ColorGrid.h"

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
    const ChangedEdit edit(this, Str(StringId::Editing::Copy));
    // The grid on screen goes into the changed index on screen, stored by each box's handling.
    ws.copyingToChg = true;
    for (int c = 0; c < ColorCount; ++c)
        txtChgPal[c]->setText(txtPrevPal[c]->text());
    // The whole bank after the grid: the changed grid keeps showing what was copied into it.
    if (allPalettes(mnuCopyAllPalettes))
        ws.chgPalColors = ws.prevPalColors;
    ws.copyingToChg = false;

    setCommand(mnuClearPal2, true);
    setCommand(mnuImportChgPal, true);
    setCommand(mnuExportChgPal, true);
    refreshReplaceCommand();
    if (allPalettes(mnuCopyAllPalettes))
        showStatus(Str(StringId::MainStatus::CopiedAllPalettes));
    else
        showStatus(Str(StringId::MainStatus::CopiedPalette).arg(txtPrevPalIndex->text(), txtChgPalIndex->text()));
}

void frmMain::mnuClearPal_Click()
{
    QString done = Str(StringId::MainStatus::ClearedActualGrid);
    if (allPalettes(mnuAllPalettes)) {
        ws.prevPalColors.fill(QString());
        ws.prevPalOffsets.fill(QString());
        ws.prevPalCompressed.fill(0);
        done = Str(StringId::MainStatus::ClearedAllActual);
    } else {
        // Without an index (after a failed import) there is no active palette to clear.
        const int n = txtPrevPalIndex->text().trimmed().toInt();
        if (n >= 1 && n <= PaletteCount) {
            for (int c = 0; c < ColorCount; ++c)
                ws.prevPalColors[PaletteWorkspace::cell(n, c)].clear();
            ws.prevPalOffsets[n - 1].clear();
            ws.prevPalCompressed[n - 1] = 0;
            done = Str(StringId::MainStatus::ClearedActual).arg(n);
        }
    }

    ws.clearingPrev = true;
    for (int c = 0; c < ColorCount; ++c) {
        txtPrevPal[c]->setText(QString());
        prevGrid->setBackColor(c, Qt::white);
    }
    ws.clearingPrev = false;

    setCommand(mnuCopyPal, false);
    setCommand(mnuClearPal, false);
    setCommand(mnuExportPrevPal, false);
    showStatus(done);
    emit palettesChanged();
}

void frmMain::mnuClearPal2_Click()
{
    const ChangedEdit edit(this, Str(StringId::Editing::Clear));
    QString done = Str(StringId::MainStatus::ClearedChangedGrid);
    if (allPalettes(mnuAllPalettes2)) {
        ws.chgPalColors.fill(QString());
        done = Str(StringId::MainStatus::ClearedAllChanged);
    } else {
        const int n = changedIndex();
        if (n >= 1 && n <= PaletteCount) {
            for (int c = 0; c < ColorCount; ++c)
                ws.chgPalColors[PaletteWorkspace::cell(n, c)].clear();
            done = Str(StringId::MainStatus::ClearedChanged).arg(n);
        }
    }

    // Each emptied box stores its empty text under the index on screen and turns Replace and
    // Export off, the grid being incomplete.
    ws.clearingChg = true;
    for (int c = 0; c < ColorCount; ++c) {
        txtChgPal[c]->setText(QString());
        chgGrid->setBackColor(c, Qt::white);
    }
    ws.clearingChg = false;

    setCommand(mnuClearPal2, false);
    setCommand(mnuExportChgPal, false);
    showStatus(done);
}
