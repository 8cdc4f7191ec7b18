// Find All and Find Palette from Picture: the main window's two menu items, the button beside
// Search and the door's load of a palette found. The searches and their windows are src/find.
#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "app/modMain.h"
#include "editor/frmMain.h"
#include "find/frmFindResults.h"
#include "find/frmPictureFind.h"
#include "rom/OffsetText.h"
#include "rom/PaletteSearch.h"
#include "toolkit/Strings.h"

namespace {

// Calls back when a widget is turned on or off.
class EnabledWatch : public QObject
{
public:
    EnabledWatch(QWidget *watched, std::function<void()> changed) : QObject(watched), changed(std::move(changed))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange)
            changed();
        return false;
    }

private:
    std::function<void()> changed;
};

} // namespace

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

    // Above "Search", in search mode only, and on whenever "Search" is.
    cmdFindAll = named(new QPushButton(Str(StringId::Find::FindAll), client()), QStringLiteral("cmdFindAll"));
    placeTwips(cmdFindAll, 6190, 1700, 1500, 285);
    cmdFindAll->setToolTip(Str(StringId::Find::FindAll) + QStringLiteral(" (")
                           + mnuFindAll->shortcut().toString(QKeySequence::NativeText) + u')');
    cmdFindAll->setVisible(isSearchMode());
    cmdFindAll->setEnabled(cmdLoadPalette->isEnabled());
    connect(cmdFindAll, &QPushButton::clicked, this, &frmMain::mnuFindAll_Click);
    connect(optSearch, &QRadioButton::toggled, cmdFindAll, &QWidget::setVisible);
    new EnabledWatch(cmdLoadPalette, [this] { cmdFindAll->setEnabled(cmdLoadPalette->isEnabled()); });
}

void frmMain::mnuFindAll_Click()
{
    // As Search: without a ROM or a whole colour 0 there is nothing to look for.
    PaletteRecord::PaletteCodes grid;
    for (int c = 0; c < ColorCount; ++c)
        grid[c] = txtPrevPal[c]->text();
    if (ws.romPath.isEmpty() || PaletteSearch::LeadingCompleteBoxes(grid) == 0)
        return;
    frmFindResults::Show(registry(), this)->startFindAll(ws.romPath, grid, ws.compressedMode);
}

void frmMain::mnuFindFromPicture_Click() { frmPictureFind::Show(registry(), this); }

bool frmMain::loadFoundPalette(const QString &romPath, qint64 offset, bool compressed)
{
    if (ws.romPath.isEmpty() || romPath != ws.romPath)
        return false;
    optOffset->setChecked(true);
    txtOffset->setText(OffsetText::FromValue(offset));
    chkCompressed->setChecked(compressed);
    cmdLoadPalette_Click();
    return true;
}
