/*
 * Builds the main window, opens and closes ROMs, and keeps the availability of commands in step
 * with the ROM, the mode and the two grids. The constructor creates the controls and menus,
 * connects their handlers and then sets the state without a ROM. OpenRomFile is the central path:
 * it checks the new file, resets the window, then fills ws from the header and enables what an
 * open ROM allows. Mode and search state live partly in control Tags, read and written through
 * small accessors. Other windows come in through MainWindowDoor, whose edits of the changed grid
 * run the same change handling as typing.
 */
#include "editor/frmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>

#include "toolkit/Dialogs.h"
#include "toolkit/FileMessages.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/KeyFilter.h"
#include "toolkit/QtProgramLauncher.h"
#include "app/frmAbout.h"
#include "toolkit/Strings.h"
#include "app/modMain.h"
#include "bookmarks/frmBookmarks.h"
#include "rom/OffsetText.h"
#include "toolkit/clsCommonDialog.h"
#include "picker/frmColorPicker.h"
#include "tools/frmCalc.h"
#include "tools/frmGradient.h"
#include "widgets/ColorGrid.h"
#include "widgets/CommandAction.h"

namespace {
// Appended to the translated description in the Open dialog; the leading bar separates that
// description from the patterns.
const char *const romPatterns = "|*.gba;*.agb;*.bin|";
// A ROM must reach past its header's game code (0xAC-0xAF) to be opened.
constexpr qint64 minimumRomLength = 0xB0;
}

// The order matters: handlers can only be connected once the actions exist, and Form_Load sets
// controls that must already be built and connected.
frmMain::frmMain(FormRegistry &registry, QWidget *owner) : Form(registry, owner)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("ZIX - Zixara"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // A twip is 1/1440 inch, so at 96 dots per inch this comes to 530 by 572 pixels.
    setClientSizeTwips(7950, 8580);
    buildControls();
    buildMenus();
    connectHandlers();
    Form_Load();
    // Undo and Redo close the Edit menu, after what the window adds to it on loading.
    buildHistory();
    buildTileView();
    buildFind();
}

// Both steps belong in this body because the members and child controls still exist here; Qt
// deletes the children later, in the base class destructor.
frmMain::~frmMain()
{
    saveRecentFiles();
    // The focused control would report losing the focus while the window is half destroyed.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
}

void frmMain::Form_Load()
{
    SetWindowIcons(this, QStringLiteral("AAA"), true);
    LocalizeForm(this);
    setRememberedOffset(QString());

    // The designed start: no ROM, offset mode, every ROM command off.
    KeyFilter::install(txtOffset, HexKey);
    // Locked means that the colour boxes are read-only and the offset box can be edited, which is
    // offset mode.
    SetSearchEditing(true, greyText(), Qt::black);
    cmdLoadPalette->setEnabled(false);
    cmdReplacePalette->setEnabled(false);
    for (QAction *command : {mnuCopyPal, mnuClearPal, mnuClearPal2, mnuImportPrevPal, mnuExportPrevPal,
                             mnuExportChgPal, mnuAddBookmarks, mnuNextPal, mnuPrevPal, mnuNextPrPal,
                             mnuPrevPrPal, mnuNextChPal, mnuPrevChPal, mnuGotoPrev, mnuGotoChg})
        setCommand(command, false);
    for (QWidget *control : std::initializer_list<QWidget *>{cboLoadedBookmark, cmdPrevBookmark, cmdNextBookmark, cmdLoadBookmark})
        control->setEnabled(false);
    SetRomControlsEnabled(false);
    // Recent ROMs, the keyboard and pasted notations; the window is centred when first shown.
    buildDesktop();
}

// Call this once, after buildMenus: connecting a null action does nothing, and a second call would
// make each click run its handler twice.
void frmMain::connectHandlers()
{
    connect(mnuOpenROM, &QAction::triggered, this, &frmMain::mnuOpenROM_Click);
    connect(mnuExit, &QAction::triggered, this, &frmMain::mnuExit_Click);
    connect(mnuColorPicker, &QAction::triggered, this, &frmMain::mnuColorPicker_Click);
    connect(mnuGradient, &QAction::triggered, this, &frmMain::mnuGradient_Click);
    connect(mnuCalc, &QAction::triggered, this, &frmMain::mnuCalc_Click);
    connect(mnuAbout, &QAction::triggered, this, &frmMain::mnuAbout_Click);
    connect(mnuReadme, &QAction::triggered, this, &frmMain::mnuReadme_Click);
    connectPaletteHandlers();
    connectGridHandlers();
    connectBookmarkBar();
    connectIndexHandlers();
    connectSearchHandlers();
    connectFileHandlers();
}

void frmMain::setCommand(QAction *command, bool enabled)
{
    command->setEnabled(enabled);
}

// The actual index is read from the box's Tag, the changed one from its text. Text that is no
// number gives 0, which must not reach PaletteWorkspace::cell: cell(0, 0) is -16, before the start
// of the bank.
int frmMain::actualIndex() const { return tagOf(txtPrevPalIndex).trimmed().toInt(); }
int frmMain::changedIndex() const { return txtChgPalIndex->text().trimmed().toInt(); }

// The two kinds of box are opposites: when the colour boxes are locked the offset box is editable,
// and the other way round. The radio buttons are not touched, so the caller has to keep them in
// agreement with the mode set here.
void frmMain::SetSearchEditing(bool locked, const QColor &gridTextColour, const QColor &offsetTextColour)
{
    setCommand(mnuImportPrevPal, !locked);
    txtOffset->setReadOnly(!locked);
    QPalette offsetPalette = txtOffset->palette();
    offsetPalette.setColor(QPalette::Text, offsetTextColour);
    txtOffset->setPalette(offsetPalette);
    for (int c = 0; c < ColorCount; ++c) {
        txtPrevPal[c]->setReadOnly(locked);
        prevGrid->setTextColor(c, gridTextColour);
    }
}

bool frmMain::isSearchMode() const { return optSearch->isChecked(); }

void frmMain::mnuOpenROM_Click()
{
    clsCommonDialog dialog(*registry().context().chooser);
    const QString path = dialog.ShowOpen(this, Str(StringId::Main::OpeningRom), startFolder(RecentFiles::Kind::Rom),
                                         Str(StringId::Desktop::RomFilter) + QLatin1String(romPatterns),
                                         clsCommonDialog::openFlags);
    // An empty path is passed on too, and closes the ROM that is open.
    OpenRomFile(path);
}

// Works in two phases. Until the header has been accepted, a return leaves the window as it was;
// from the assignment of ws.romPath on, the old ROM is gone and the rest has to run through.
void frmMain::OpenRomFile(const QString &path)
{
    // The chosen file is looked at before anything is closed: a wrong pick costs nothing.
    std::optional<RomFile::RomHeader> header;
    if (!path.isEmpty()) {
        header = checkedRomHeader(path);
        if (!header)
            return;
    }
    ws.romPath = path;
    // Whatever was open before is closed for the window, chosen or not.
    cmdLoadPalette->setEnabled(false);
    cmdReplacePalette->setEnabled(false);
    setCommand(mnuImportPrevPal, false);
    txtOffset->setText(QString());
    txtPrevPalIndex->setText(QStringLiteral("1"));
    txtChgPalIndex->setText(QStringLiteral("1"));
    for (QAction *command : {mnuPrevPrPal, mnuNextPrPal, mnuPrevChPal, mnuNextChPal, mnuGotoPrev, mnuGotoChg,
                             mnuAddBookmarks, mnuCopyPal, mnuExportPrevPal, mnuClearPal, mnuClearPal2, mnuExportChgPal})
        setCommand(command, false);
    SetRomControlsEnabled(false);
    {
        // Back to offset mode without restoring the remembered offset or loading anything.
        const QSignalBlocker blocker(optOffset);
        // Radio buttons with the same parent are exclusive by default, so checking one also
        // unchecks the other; both have to be silenced.
        const QSignalBlocker searchBlocker(optSearch);
        optOffset->setChecked(true);
    }
    // With the signals blocked no click handling applies the mode, so its settings are made by
    // hand.
    SetSearchEditing(true, greyText(), Qt::black);
    resetSearchStart();
    cmdLoadPalette->setText(Str(StringId::Main::Load));
    setTag(cboLoadedBookmark, QString());
    cboLoadedBookmark->setEditText(QString());
    for (QWidget *control : std::initializer_list<QWidget *>{cboLoadedBookmark, cmdPrevBookmark, cmdNextBookmark, cmdLoadBookmark})
        control->setEnabled(false);
    lblROMName->setText(Str(StringId::Main::RomNone));
    // Each text is cleared before its colour is set, because the change handling may paint the box
    // and white has to be the last colour.
    for (int c = 0; c < ColorCount; ++c) {
        txtPrevPal[c]->setText(QString());
        prevGrid->setBackColor(c, Qt::white);
        txtChgPal[c]->setText(QString());
        chgGrid->setBackColor(c, Qt::white);
    }

    if (header) {
        // The cast cannot overflow, as checkedRomHeader refuses lengths above 2147483647.
        ws.romLength = qint32(header->length);
        ws.gameCode = QString::fromLatin1(header->gameCode);
    }
    // The history belongs to the ROM that was open.
    undoStack->clear();
    emit romChanged();
    // The emptied grid becomes the baseline, so clearing it for a new ROM does not count as an
    // edit to undo.
    changedBaseline = changedState();
    showStatus(QString());
    if (ws.romPath.isEmpty()) {
        registry().unload(QStringLiteral("frmBookmarks"));
        return;
    }

    SetRomControlsEnabled(true);
    txtPrevPalIndex->setText(QStringLiteral("1"));
    txtChgPalIndex->setText(QStringLiteral("1"));
    // Both grids stand at palette 1, so only the steps forward and Goto are turned on; the steps
    // back stay off from the reset above.
    for (QAction *command : {mnuNextPrPal, mnuNextChPal, mnuGotoPrev, mnuGotoChg})
        setCommand(command, true);
    lblROMName->setText(QStringLiteral("ROM: [") + ws.gameCode + QStringLiteral("] ") + QFileInfo(ws.romPath).fileName());
    romOpened();
    // Taken again because the index boxes and romOpened have run since the first baseline.
    changedBaseline = changedState();
    showStatus(Str(StringId::Editing::Opened).arg(QFileInfo(ws.romPath).fileName()));
}

// Each failed check shows its own message before returning nothing, so the caller just stops.
std::optional<RomFile::RomHeader> frmMain::checkedRomHeader(const QString &path)
{
    RomFile::RomHeader header = RomFile::readHeader(path);
    if (!header.ok) {
        reportRomReadFailure(header.kind, path);
        return std::nullopt;
    }
    // The game code ends at 0xAF, so 0xB0 (176) bytes is the shortest length accepted and 175 is
    // refused. The upper limit is what ws.romLength can hold.
    if (header.length < minimumRomLength || header.length > std::numeric_limits<qint32>::max()) {
        registry().dialogs().warning(this, Str(StringId::Message::RomTooShort));
        return std::nullopt;
    }
    // A code of the wrong size after the length has passed counts as a failed read of an ordinary
    // file.
    if (header.gameCode.size() != RomFile::GameCodeSize) {
        reportRomReadFailure(RomFile::PathKind::Regular, path);
        return std::nullopt;
    }
    return header;
}

void frmMain::reportRomReadFailure(RomFile::PathKind kind) { reportRomReadFailure(kind, ws.romPath); }

void frmMain::reportRomReadFailure(RomFile::PathKind kind, const QString &path)
{
    // A pipe, socket or device in the ROM's place is named for what it is.
    const QString notAFile = notAFileMessage(path, kind);
    // An empty notAFile selects the general message that the file cannot be read.
    registry().dialogs().warning(this, notAFile.isEmpty() ? Str(StringId::Message::CannotReadFile).arg(QDir::toNativeSeparators(path))
                                                          : notAFile);
}

// Covers what depends only on a ROM being open. Load, Replace, Copy, Clear and the exports also
// depend on the offset or the grid contents and are set elsewhere.
void frmMain::SetRomControlsEnabled(bool enabled)
{
    optSearch->setEnabled(enabled);
    optOffset->setEnabled(enabled);
    Label3->setEnabled(enabled);
    txtOffset->setEnabled(enabled);
    chkCompressed->setEnabled(enabled);
    setCommand(mnuImportChgPal, enabled);
    setCommand(mnuBookmarks, enabled);
    // Disabling a submenu's entry leaves the actions inside it with their own state, which is why
    // those are switched one by one.
    for (QMenu *menu : {mnuActualPalette, mnuChangedPalette, mnuActualPal, mnuChangedPal})
        menu->menuAction()->setEnabled(enabled);
    setCommand(mnuGradient, enabled);
    for (int c = 0; c < ColorCount; ++c) {
        txtPrevPal[c]->setEnabled(enabled);
        txtChgPal[c]->setEnabled(enabled);
    }
}

// Only the length is tested, not whether the four characters are hexadecimal digits.
bool frmMain::gridComplete(const std::array<QLineEdit *, ColorCount> &boxes)
{
    return std::all_of(boxes.cbegin(), boxes.cend(), [](const QLineEdit *box) { return box->text().size() == 4; });
}

bool frmMain::gridHasText(const std::array<QLineEdit *, ColorCount> &boxes)
{
    return std::any_of(boxes.cbegin(), boxes.cend(), [](const QLineEdit *box) { return !box->text().isEmpty(); });
}

QString frmMain::searchStart() const { return tagOf(txtOffset); }
void frmMain::setSearchStart(const QString &start) { setTag(txtOffset, start); }
void frmMain::resetSearchStart() { setSearchStart(OffsetText::FromTheStart); }
QString frmMain::rememberedOffset() const { return tagOf(optOffset); }
void frmMain::setRememberedOffset(const QString &offset) { setTag(optOffset, offset); }

// In search mode a start other than "0" stands for a found palette. A find moves the start one
// byte past the palette, so even one at offset 0 leaves "1" and counts as known.
bool frmMain::replaceTargetKnown() const
{
    if (isSearchMode())
        return searchStart() != OffsetText::FromTheStart;
    return !txtOffset->text().isEmpty();
}

void frmMain::refreshReplaceCommand()
{
    cmdReplacePalette->setEnabled(replaceTargetKnown() && gridComplete(txtChgPal));
}

// With five codes filled in, search mode allows Clear but not Copy or Export, which need all 16.
// In offset mode Clear is left as it was.
void frmMain::UpdateActualCommands()
{
    const bool complete = gridComplete(txtPrevPal);
    setCommand(mnuCopyPal, complete);
    setCommand(mnuExportPrevPal, complete);
    if (isSearchMode())
        setCommand(mnuClearPal, gridHasText(txtPrevPal));
}

void frmMain::mnuExit_Click() { close(); }

void frmMain::Form_Unload()
{
    for (const QString &name : FormRegistry::toolWindowsClosedWithMain())
        registry().unload(name);
}

// --- the door -------------------------------------------------------------------------------

MainWindowDoor *MainWindowDoor::find(FormRegistry &registry)
{
    // Gives null while the main window is not loaded, so callers have to test the result.
    return registry.isLoaded<frmMain>() ? registry.form<frmMain>() : nullptr;
}

QString frmMain::offsetText() const { return txtOffset->text(); }

void frmMain::setChangedCode(int slot, const QString &code)
{
    // A slot outside 0-15 is ignored, without a note in the history.
    if (slot < 0 || slot >= ColorCount)
        return;
    // Notes the slot first, so that a run of codes from another window, such as a gradient over
    // several boxes, is gathered into one undo step.
    noteDoorEdit(slot);
    // The box's change handling runs as for typing, but the code is no step of its own.
    ++changedEditDepth;
    // setText runs the change handler before it returns, so the handler sees the raised depth. The
    // depth is a counter, so nested edits do not end the hold early.
    txtChgPal[slot]->setText(code);
    --changedEditDepth;
}

// Windows of later commands hook in here.
void frmMain::romOpened()
{
    // Reached only after checkedRomHeader has accepted the file, so a refused one does not enter
    // Recent ROMs here.
    registry().form<frmBookmarks>()->LoadINIMain();
    rememberRom(ws.romPath);
    txtOffset->setFocus(Qt::OtherFocusReason);
}
void frmMain::mnuColorPicker_Click() { frmColorPicker::Show(registry()); }
void frmMain::mnuGradient_Click() { frmGradient::Show(registry(), this); }

void frmMain::mnuCalc_Click() { frmCalc::Show(registry(), this); }
void frmMain::mnuAbout_Click() { ShowAboutBox(registry(), this); }
void frmMain::mnuReadme_Click() { OpenReadme(registry(), this); }
