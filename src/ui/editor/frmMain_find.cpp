// Find All and Find Palette from Picture: the main window's two menu items, the button beside
// Search and the door's load of a palette found. The searches are in src/core/rom, their
// windows in src/ui/find.
#include <QAction>
#include <QMenu>
#include <QPushButton>

#include "toolkit/modMain.h"
#include "editor/frmMain.h"
#include "find/frmFindResults.h"
#include "find/frmPictureFind.h"
#include "rom/OffsetText.h"
#include "rom/PaletteSearch.h"
#include "toolkit/Strings.h"

void frmMain::buildFind()
{
    // Edit: after the two palette menus, before Copy colours as text, Undo and Redo, which
    // close the menu. File: a group of its own after Open ROM; Exit stays last.
    mnuFindAll = menuItem(mnuEdit, QStringLiteral("mnuFindAll"), Str(StringId::Find::FindAll), StringId::Find::FindAll,
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    mnuEdit->removeAction(mnuFindAll);
    mnuEdit->insertSeparator(mnuCopyColorsAsText);
    mnuEdit->insertAction(mnuCopyColorsAsText, mnuFindAll);
    mnuFindFromPicture = menuItem(mnuFile, QStringLiteral("mnuFindFromPicture"), Str(StringId::Find::FromPicture),
                                  StringId::Find::FromPicture);
    mnuFile->removeAction(mnuFindFromPicture);
    QAction *afterOpen = mnuFile->actions().value(mnuFile->actions().indexOf(mnuOpenROM) + 1);
    mnuFile->insertSeparator(afterOpen);
    mnuFile->insertAction(afterOpen, mnuFindFromPicture);
    connect(mnuFindAll, &QAction::triggered, this, &frmMain::mnuFindAll_Click);
    connect(mnuFindFromPicture, &QAction::triggered, this, &frmMain::mnuFindFromPicture_Click);

    // Under the two commands, above the bookmarks, in search mode only; on whenever "Search" is.
    cmdFindAll = named(new QPushButton(Str(StringId::Find::FindAll), client()), QStringLiteral("cmdFindAll"));
    placeTwips(cmdFindAll, 6190, 2965, 1500, 300);
    cmdFindAll->setToolTip(Str(StringId::Find::FindAll) + QStringLiteral(" (")
                           + mnuFindAll->shortcut().toString(QKeySequence::NativeText) + u')');
    // Shown with the mode (showMode), on whenever "Search" is (updateCommands).
    cmdFindAll->setVisible(isSearchMode());
    connect(cmdFindAll, &QPushButton::clicked, this, &frmMain::mnuFindAll_Click);
}

void frmMain::mnuFindAll_Click()
{
    // As Search: without a ROM or a whole colour 0 there is nothing to look for.
    const PaletteRecord::PaletteCodes &grid = doc->codes(PaletteDocument::Side::Actual);
    if (!doc->isRomOpen() || PaletteSearch::LeadingCompleteBoxes(grid) == 0)
        return;
    frmFindResults::Show(registry(), this)->startFindAll(doc->rom().path, grid, doc->isCompressed());
}

void frmMain::mnuFindFromPicture_Click() { frmPictureFind::Show(registry(), this); }

bool frmMain::loadFoundPalette(const QString &romPath, qint64 offset, bool compressed)
{
    if (!doc->isRomOpen() || romPath != doc->rom().path)
        return false;
    if (doc->isSearchMode())
        doc->chooseOffsetMode();
    doc->setOffsetText(OffsetText::FromValue(offset));
    doc->setCompressed(compressed);
    doc->load();
    return true;
}
