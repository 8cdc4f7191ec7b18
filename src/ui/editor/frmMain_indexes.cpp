// Palette index navigation: each grid moves over the sixteen palettes of its bank, one step at a
// time or straight to a typed index, and is refilled from the bank. The actual index also brings
// back the offset and the layout its palette was loaded from.
#include <QAction>
#include <QMenu>
#include <cmath>

#include "toolkit/Dialogs.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/Strings.h"
#include "toolkit/modMain.h"
#include "editor/frmMain.h"
#include "widgets/CommandAction.h"

namespace {

constexpr int firstIndex = 1;
constexpr int lastIndex = PaletteDocument::PaletteCount;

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

// --- the two grids' indexes: one path, the grid and the direction as its arguments --------

void frmMain::cmdNextPrPal_Click() { doc->stepIndex(PaletteDocument::Side::Actual, 1); }
void frmMain::cmdPrevPrPal_Click() { doc->stepIndex(PaletteDocument::Side::Actual, -1); }
void frmMain::mnuNextPrPal_Click() { cmdNextPrPal_Click(); }
void frmMain::mnuPrevPrPal_Click() { cmdPrevPrPal_Click(); }
void frmMain::cmdNextChPal_Click() { doc->stepIndex(PaletteDocument::Side::Changed, 1); }
void frmMain::cmdPrevChPal_Click() { doc->stepIndex(PaletteDocument::Side::Changed, -1); }
void frmMain::mnuNextChPal_Click() { cmdNextChPal_Click(); }
void frmMain::mnuPrevChPal_Click() { cmdPrevChPal_Click(); }

void frmMain::mnuGotoPrev_Click()
{
    if (const int n = askPaletteIndex())
        doc->gotoIndex(PaletteDocument::Side::Actual, n);
}

void frmMain::mnuGotoChg_Click()
{
    if (const int n = askPaletteIndex())
        doc->gotoIndex(PaletteDocument::Side::Changed, n);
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
