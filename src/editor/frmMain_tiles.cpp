// The tile view's side of the main window: its menu item, what it may read of the banks, the
// box it points at, and the notifications that keep it live.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QUndoStack>

#include "app/modMain.h"
#include "editor/frmMain.h"
#include "tiles/frmTiles.h"
#include "toolkit/Strings.h"
#include "widgets/ColorGrid.h"

void frmMain::buildTileView()
{
    mnuView->addSeparator();
    mnuTiles = menuItem(mnuView, QStringLiteral("mnuTiles"), Str(StringId::Tiles::MenuTiles), StringId::Tiles::MenuTiles,
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    connect(mnuTiles, &QAction::triggered, this, &frmMain::mnuTiles_Click);
    // Every route to a palette ends in a box of a grid, or in a step of the history (a bank's
    // palettes off screen); the view compares the colours and redraws only when they differ.
    // The menu item is the context: it goes before the history, whose end still signals.
    const auto changed = [this] { emit palettesChanged(); };
    connect(prevGrid, &ColorGrid::boxChanged, mnuTiles, changed);
    connect(chgGrid, &ColorGrid::boxChanged, mnuTiles, changed);
    connect(undoStack, &QUndoStack::indexChanged, mnuTiles, changed);
}

void frmMain::mnuTiles_Click() { frmTiles::Show(registry(), this); }

MainWindowDoor::Bank frmMain::bankCodes(Grid grid) const
{
    const bool changed = grid == Grid::Changed;
    Bank bank = changed ? ws.chgPalColors : ws.prevPalColors;
    if (const int n = shownPalette(grid)) {
        const auto &boxes = changed ? txtChgPal : txtPrevPal;
        for (int c = 0; c < ColorCount; ++c)
            bank[size_t(PaletteWorkspace::cell(n, c))] = boxes[c]->text();
    }
    return bank;
}

int frmMain::shownPalette(Grid grid) const
{
    const int n = grid == Grid::Changed ? changedIndex() : actualIndex();
    return n >= 1 && n <= PaletteCount ? n : 0;
}

void frmMain::focusColorBox(Grid grid, int cell)
{
    if (ws.romPath.isEmpty() || cell < 0 || cell >= PaletteWorkspace::BankSize)
        return;
    const int n = cell / ColorCount + 1;
    if (shownPalette(grid) != n) {
        if (grid == Grid::Changed)
            gotoChangedIndex(n);
        else
            gotoActualIndex(n);
    }
    activateWindow();
    (grid == Grid::Changed ? txtChgPal : txtPrevPal)[cell % ColorCount]->setFocus(Qt::OtherFocusReason);
}

void frmMain::requestColor(Grid grid, int cell)
{
    if (ws.romPath.isEmpty() || cell < 0 || cell >= PaletteWorkspace::BankSize)
        return;
    focusColorBox(grid, cell);
    if (grid == Grid::Changed)
        picChgPreview_DblClick(cell % ColorCount);
    else
        picPrevPreview_DblClick(cell % ColorCount);
}

void frmMain::watchWorkspace(QObject *context, std::function<void()> palettes, std::function<void()> rom)
{
    connect(this, &frmMain::palettesChanged, context, std::move(palettes));
    connect(this, &frmMain::romChanged, context, std::move(rom));
}
