// The tile view's side of the main window: its menu item, what it may read of the banks, the
// box it points at, and the notifications that keep it live.
#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include "toolkit/modMain.h"
#include "editor/frmMain.h"
#include "tiles/frmTiles.h"
#include "toolkit/Strings.h"

void frmMain::buildTileView()
{
    mnuView->addSeparator();
    mnuTiles = menuItem(mnuView, QStringLiteral("mnuTiles"), Str(StringId::Tiles::MenuTiles), StringId::Tiles::MenuTiles,
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    connect(mnuTiles, &QAction::triggered, this, &frmMain::mnuTiles_Click);
}

void frmMain::mnuTiles_Click() { frmTiles::Show(registry(), this); }

namespace {
PaletteDocument::Side sideOf(MainWindowDoor::Grid grid)
{
    return grid == MainWindowDoor::Grid::Changed ? PaletteDocument::Side::Changed : PaletteDocument::Side::Actual;
}
} // namespace

MainWindowDoor::Bank frmMain::bankCodes(Grid grid) const
{
    // The bank, with the palette on screen as its boxes show it.
    const PaletteDocument::Side side = sideOf(grid);
    Bank bank = doc->bank(side);
    const int n = doc->index(side);
    for (int c = 0; c < ColorCount; ++c)
        bank[size_t(PaletteDocument::cell(n, c))] = doc->code(side, c);
    return bank;
}

int frmMain::shownPalette(Grid grid) const { return doc->index(sideOf(grid)); }

void frmMain::focusColorBox(Grid grid, int cell)
{
    if (!doc->isRomOpen() || cell < 0 || cell >= PaletteDocument::BankSize)
        return;
    const int n = cell / ColorCount + 1;
    if (shownPalette(grid) != n)
        doc->gotoIndex(sideOf(grid), n);
    activateWindow();
    (grid == Grid::Changed ? txtChgPal : txtPrevPal)[cell % ColorCount]->setFocus(Qt::OtherFocusReason);
}

void frmMain::requestColor(Grid grid, int cell)
{
    if (!doc->isRomOpen() || cell < 0 || cell >= PaletteDocument::BankSize)
        return;
    focusColorBox(grid, cell);
    if (grid == Grid::Changed)
        picChgPreview_DblClick(cell % ColorCount);
    else
        picPrevPreview_DblClick(cell % ColorCount);
}

void frmMain::watchWorkspace(QObject *context, std::function<void()> palettes, std::function<void()> rom)
{
    // The document tells once an operation is through, whatever route it took.
    connect(doc, &PaletteDocument::palettesChanged, context, palettes);
    connect(doc, &PaletteDocument::romChanged, context, rom);
    connect(doc, &PaletteDocument::romWritten, context, rom);
}
