// Palette index navigation: each grid moves over the sixteen palettes of its bank, one step at a
// time or straight to a typed index, and is refilled from the bank. The actual index also brings
// back the offset and the layout its palette was loaded from.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <cmath>

#include "toolkit/Dialogs.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/Strings.h"
#include "app/modMain.h"
#include "rom/OffsetText.h"
#include "editor/frmMain.h"
#include "widgets/CommandAction.h"

namespace {

constexpr int firstIndex = 1;
constexpr int lastIndex = PaletteWorkspace::PaletteCount;

bool isPaletteIndex(int index) { return index >= firstIndex && index <= lastIndex; }

// An answer to the go-to prompt: a number (blanks around it allowed) whose value is a whole
// index; 0 for anything else.
int paletteIndexAnswer(const QString &answer)
{
    bool ok = false;
    const double value = answer.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value != std::floor(value) || value < firstIndex || value > lastIndex)
        return 0;
    return int(value);
}

int boxNumber(const QLineEdit *box) { return box->text().trimmed().toInt(); }

} // namespace

void frmMain::connectIndexHandlers()
{
    // The "<" and ">" buttons trigger their menu items.
    connect(mnuNextPrPal, &QAction::triggered, this, &frmMain::mnuNextPrPal_Click);
    connect(mnuPrevPrPal, &QAction::triggered, this, &frmMain::mnuPrevPrPal_Click);
    connect(mnuGotoPrev, &QAction::triggered, this, &frmMain::mnuGotoPrev_Click);
    connect(mnuNextChPal, &QAction::triggered, this, &frmMain::mnuNextChPal_Click);
    connect(mnuPrevChPal, &QAction::triggered, this, &frmMain::mnuPrevChPal_Click);
    connect(mnuGotoChg, &QAction::triggered, this, &frmMain::mnuGotoChg_Click);
    connect(txtPrevPalIndex, &QLineEdit::textChanged, this, &frmMain::txtPrevPalIndex_Change);

    // The image buttons trigger their menu items; a right press opens the scope popup.
    connect(mnuCopyPal, &QAction::triggered, this, &frmMain::mnuCopyPal_Click);
    connect(mnuClearPal, &QAction::triggered, this, &frmMain::mnuClearPal_Click);
    connect(mnuClearPal2, &QAction::triggered, this, &frmMain::mnuClearPal2_Click);
    connect(imgCopyPal, &ImageButton::rightPressed, this, [this](const QPoint &at) { imgCopyPal_MouseDown(2, at); });
    connect(imgClearPal, &ImageButton::rightPressed, this, [this](const QPoint &at) { imgClearPal_MouseDown(2, at); });
    connect(imgClearPal2, &ImageButton::rightPressed, this, [this](const QPoint &at) { imgClearPal2_MouseDown(2, at); });
    using ScopeHandler = void (frmMain::*)(int);
    const struct { std::array<QAction *, 2> *items; ScopeHandler handler; } scopes[] = {
        {&mnuCopyAllPalettes, &frmMain::mnuCopyAllPalettes_Click},
        {&mnuAllPalettes, &frmMain::mnuAllPalettes_Click},
        {&mnuAllPalettes2, &frmMain::mnuAllPalettes2_Click},
    };
    for (const auto &scope : scopes) {
        for (int i = 0; i < 2; ++i) {
            QAction *item = (*scope.items)[i];
            connect(item, &QAction::triggered, this, [this, item, i, handler = scope.handler] {
                // A checkable item has already inverted its own mark; the handler inverts both.
                item->setChecked(!item->isChecked());
                (this->*handler)(i);
            });
        }
    }
}

// --- actual palette --------------------------------------------------------------------------

void frmMain::txtPrevPalIndex_Change()
{
    const QString text = txtPrevPalIndex->text();
    const int n = boxNumber(txtPrevPalIndex);
    setCommand(mnuPrevPrPal, n != firstIndex);
    setCommand(mnuNextPrPal, n != lastIndex);
    setTag(txtPrevPalIndex, text);
}

void frmMain::fillActualFromBank()
{
    // The tag names the bank position; without an index there is nothing to show.
    const int n = actualIndex();
    if (!isPaletteIndex(n))
        return;
    ws.suppressPrevRefresh = true;
    for (int c = 0; c < ColorCount; ++c)
        txtPrevPal[c]->setText(ws.prevPalColors[PaletteWorkspace::cell(n, c)]);
    ws.suppressPrevRefresh = false;
}

void frmMain::restoreActualOffset()
{
    const int n = actualIndex();
    if (!isPaletteIndex(n) || ws.prevPalOffsets[n - 1].isEmpty())
        return;
    txtOffset->setText(OffsetText::Normalised(ws.prevPalOffsets[n - 1]));
    chkCompressed->setChecked(ws.prevPalCompressed[n - 1] == 1);
}

void frmMain::refreshActualAfterMove()
{
    UpdateActualCommands();
    // The grid was refilled with its own refresh held back; "Search" needs a colour 0 to look for.
    if (isSearchMode())
        cmdLoadPalette->setEnabled(txtPrevPal[0]->text().size() == 4);
}

void frmMain::cmdNextPrPal_Click()
{
    const int n = boxNumber(txtPrevPalIndex);
    if (n < lastIndex)
        txtPrevPalIndex->setText(QString::number(n + 1));
    fillActualFromBank();
    restoreActualOffset();
    setCommand(mnuPrevPrPal, true);
    cboLoadedBookmark->setEditText(QString());
    refreshActualAfterMove();
    resetSearchStart();
}

void frmMain::cmdPrevPrPal_Click()
{
    const int n = boxNumber(txtPrevPalIndex);
    if (n > firstIndex)
        txtPrevPalIndex->setText(QString::number(n - 1));
    fillActualFromBank();
    restoreActualOffset();
    setCommand(mnuNextPrPal, true);
    cboLoadedBookmark->setEditText(QString());
    refreshActualAfterMove();
    resetSearchStart();
}

void frmMain::mnuNextPrPal_Click() { cmdNextPrPal_Click(); }
void frmMain::mnuPrevPrPal_Click() { cmdPrevPrPal_Click(); }

void frmMain::mnuGotoPrev_Click()
{
    if (const int n = askPaletteIndex())
        gotoActualIndex(n);
}

void frmMain::gotoActualIndex(int n)
{
    txtPrevPalIndex->setText(QString::number(n));
    fillActualFromBank();
    restoreActualOffset();
    setCommand(mnuPrevPrPal, n > firstIndex);
    setCommand(mnuNextPrPal, n < lastIndex);
    // Unlike the arrows, Go to keeps the bookmark box and the search start; the commands still
    // follow the grid now on screen.
    refreshActualAfterMove();
}

// --- changed palette -------------------------------------------------------------------------

void frmMain::fillChangedFromBank()
{
    const int n = changedIndex();
    if (!isPaletteIndex(n))
        return;
    ws.suppressChgStore = true;
    for (int c = 0; c < ColorCount; ++c)
        txtChgPal[c]->setText(ws.chgPalColors[PaletteWorkspace::cell(n, c)]);
    ws.suppressChgStore = false;
}

void frmMain::setChangedArrows(int index)
{
    setCommand(mnuPrevChPal, index > firstIndex);
    setCommand(mnuNextChPal, index < lastIndex);
}

void frmMain::cmdNextChPal_Click()
{
    commitChangedEdits(Str(StringId::Editing::Typing));
    const int n = changedIndex();
    if (n < lastIndex)
        txtChgPalIndex->setText(QString::number(n + 1));
    fillChangedFromBank();
    if (changedIndex() == lastIndex)
        setCommand(mnuNextChPal, false);
    setCommand(mnuPrevChPal, true);
    UpdateChangedCommands();
    changedBaseline = changedState();  // a new view of the same bank
}

void frmMain::cmdPrevChPal_Click()
{
    commitChangedEdits(Str(StringId::Editing::Typing));
    const int n = changedIndex();
    if (n > firstIndex)
        txtChgPalIndex->setText(QString::number(n - 1));
    fillChangedFromBank();
    if (changedIndex() == firstIndex)
        setCommand(mnuPrevChPal, false);
    setCommand(mnuNextChPal, true);
    UpdateChangedCommands();
    changedBaseline = changedState();
}

void frmMain::mnuNextChPal_Click() { cmdNextChPal_Click(); }
void frmMain::mnuPrevChPal_Click() { cmdPrevChPal_Click(); }

void frmMain::mnuGotoChg_Click()
{
    if (const int n = askPaletteIndex())
        gotoChangedIndex(n);
}

void frmMain::gotoChangedIndex(int n)
{
    commitChangedEdits(Str(StringId::Editing::Typing));
    txtChgPalIndex->setText(QString::number(n));
    fillChangedFromBank();
    setChangedArrows(n);
    UpdateChangedCommands();
    changedBaseline = changedState();
}

// --- shared ------------------------------------------------------------------------------------

int frmMain::askPaletteIndex()
{
    const QString answer = registry().dialogs().inputText(this, Str(StringId::Main::IndexPrompt));
    // Cancel (or OK on an empty box) chooses nothing, which is no mistake to report.
    if (answer.trimmed().isEmpty())
        return 0;
    const int n = paletteIndexAnswer(answer);
    if (!n)
        registry().dialogs().warning(this, Str(StringId::Main::InvalidIndex));
    return n;
}

void frmMain::UpdateChangedCommands()
{
    // Clear has something to do in a partly filled grid; Export and Replace need all 16 codes.
    setCommand(mnuClearPal2, gridHasText(txtChgPal));
    setCommand(mnuExportChgPal, gridComplete(txtChgPal));
    refreshReplaceCommand();
}
