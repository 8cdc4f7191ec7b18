/*
 * Sets up the palette editor's main window and keeps its controls in step with one
 * PaletteDocument. Control and menu handlers change the document; its signals come back to the
 * show functions, takeNotice and updateCommands, which redraw from its current state. Opening a
 * ROM first reads and checks the header, then closes the old ROM, hands the new one to the
 * document and ends in romOpened. The order in the constructor matters, because the redraw
 * functions can run before the later build steps have made the last menu items and buttons.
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
#include <QUndoStack>
#include <optional>

#include "toolkit/Dialogs.h"
#include "toolkit/FileMessages.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/KeyFilter.h"
#include "readme/ReadmeViewer.h"
#include "about/frmAbout.h"
#include "toolkit/Strings.h"
#include "toolkit/modMain.h"
#include "color/GbaColor.h"
#include "rom/OffsetText.h"
#include "toolkit/clsCommonDialog.h"
#include "picker/frmColorPicker.h"
#include "tools/frmCalc.h"
#include "tools/frmGradient.h"
#include "widgets/ColorGrid.h"
#include "widgets/CommandAction.h"
#include "widgets/PalettePanel.h"
#include "widgets/Swatch.h"

namespace {
// Appended to the translated filter name: the first bar parts the name from its patterns, the last
// one closes the pair.
const char *const romPatterns = "|*.gba;*.agb;*.bin|";
}

// The document comes first because the handlers and the first drawing use it, and the controls and
// menus come before the connections made to them. Undo, Redo and Find All are built after
// Form_Load, so showMode and updateCommands test those pointers for null.
frmMain::frmMain(FormRegistry &registry, QWidget *owner) : Form(registry, owner)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("ZIX - Zixara"));
    // Qt::Window keeps this a top-level window even when it is given an owner. The list names no
    // maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // At 96 dpi a pixel is 15 twips, so this comes to 530 by 572 pixels.
    setClientSizeTwips(7950, 8580);
    doc = new PaletteDocument(this);
    buildControls();
    buildMenus();
    connectHandlers();
    connectDocument();
    Form_Load();
    // Undo and Redo close the Edit menu, after what the window adds to it on loading.
    buildHistory();
    buildTileView();
    buildFind();
    // Run once more at the end so that the items built after Form_Load start with the right
    // availability too.
    updateCommands();
}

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

    // The designed start: no ROM, offset mode, every ROM command off.
    KeyFilter::install(txtOffset, HexKey);
    // Called directly, since a new document has made no mode change that would signal it.
    showMode();
    resetBookmarkBar();
    // Recent ROMs, the keyboard and pasted notations; the window is centred when first shown.
    buildDesktop();
}

// Needs buildControls and buildMenus to have run: connecting a null sender only prints a warning
// at run time, and the command would stay dead.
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

// --- the view of the document ----------------------------------------------------------------

void frmMain::connectDocument()
{
    connect(doc, &PaletteDocument::boxChanged, this, &frmMain::showBox);
    connect(doc, &PaletteDocument::indexChanged, this, &frmMain::showIndex);
    connect(doc, &PaletteDocument::offsetTextChanged, this, &frmMain::showOffsetText);
    connect(doc, &PaletteDocument::modeChanged, this, &frmMain::showMode);
    connect(doc, &PaletteDocument::compressedChanged, this, &frmMain::showCompressed);
    connect(doc, &PaletteDocument::romChanged, this, &frmMain::showRom);
    connect(doc, &PaletteDocument::notice, this, &frmMain::takeNotice);
    connect(doc, &PaletteDocument::commandsChanged, this, &frmMain::updateCommands);
}

PalettePanel *frmMain::panelOf(PaletteDocument::Side side) const
{
    return side == PaletteDocument::Side::Actual ? prevPanel : chgPanel;
}

// The signal carries only the position. The code is read back from the document, so the panel
// shows what it holds now, not what it held when the change began.
void frmMain::showBox(PaletteDocument::Side side, int box) { panelOf(side)->showCode(box, doc->code(side, box)); }
void frmMain::showIndex(PaletteDocument::Side side) { panelOf(side)->showIndex(doc->index(side)); }

void frmMain::showOffsetText(const QString &text)
{
    // setText moves the cursor to the end and drops the selection. When the change came from
    // typing in this box the texts already match, and skipping the call leaves the cursor where
    // the user has it.
    if (txtOffset->text() != text)
        txtOffset->setText(text);
}

void frmMain::showMode()
{
    const bool offsetMode = !doc->isSearchMode();
    {
        // The switch has been made: choosing an option here runs no handler.
        const QSignalBlocker blocker(optOffset);
        // Both buttons are blocked because checking one unchecks the other, and each of them would
        // signal its own change.
        const QSignalBlocker searchBlocker(optSearch);
        (offsetMode ? optOffset : optSearch)->setChecked(true);
    }
    // Only one of the two inputs is editable at a time: offset mode opens the offset box and greys
    // the actual grid, search mode does the reverse.
    if (offsetMode)
        SetSearchEditing(true, greyText(), Qt::black);
    else
        SetSearchEditing(false, Qt::black, greyText());
    cmdLoadPalette->setText(Str(offsetMode ? StringId::Main::Load : StringId::Main::Search));
    // The button does not exist yet when Form_Load calls this for the first time.
    if (cmdFindAll)
        cmdFindAll->setVisible(!offsetMode);
}

void frmMain::showCompressed(bool compressed)
{
    if (chkCompressed->isChecked() != compressed)
        chkCompressed->setChecked(compressed);
}

void frmMain::showRom()
{
    const PaletteDocument::Rom &rom = doc->rom();
    // With game code ABCD and path /roms/test.gba the label reads "ROM: [ABCD] test.gba".
    lblROMName->setText(doc->isRomOpen()
                            ? QStringLiteral("ROM: [") + rom.gameCode + QStringLiteral("] ") + QFileInfo(rom.path).fileName()
                            : Str(StringId::Main::RomNone));
}

// Turns each kind of notice into a message box, a status line text or a change to a control. Which
// fields of the notice count depends on its kind, so the offset formatted up front is used by some
// cases only.
void frmMain::takeNotice(const PaletteDocument::Notice &notice)
{
    using Notice = PaletteDocument::Notice;
    Dialogs &dialogs = registry().dialogs();
    const QString where = OffsetText::FromValue(notice.offset);
    switch (notice.kind) {
    case Notice::StatusCleared:
        showStatus(QString());
        break;
    case Notice::InvalidOffset:
        dialogs.warning(this, Str(StringId::Main::InvalidHexNumber));
        break;
    case Notice::OffsetClamped:
        reportOffsetClamped(notice.offset);
        // The focus is moved only when it is in the offset box; a clamp that happens while another
        // control has it leaves it there.
        if (focusWidget() == txtOffset)
            client()->setFocus(Qt::OtherFocusReason);
        break;
    case Notice::RomTooShortForPalette:
        dialogs.warning(this, Str(StringId::Message::RomTooShortForPalette));
        break;
    case Notice::RomUnreadable:
        reportRomReadFailure(notice.pathKind, doc->rom().path);
        break;
    case Notice::NoCompressedPalette:
        dialogs.warning(this, Str(StringId::Main::NoCompressedPaletteAtOffset));
        break;
    case Notice::Loaded:
        showStatus(Str(notice.compressed ? StringId::Editing::LoadedCompressed : StringId::Editing::Loaded).arg(where));
        break;
    case Notice::PaletteNotFound:
        dialogs.warning(this, Str(StringId::Main::PaletteNotFound));
        break;
    case Notice::NoMoreIdenticalPalettes:
        dialogs.warning(this, Str(StringId::Main::NoMoreIdenticalPalettes));
        break;
    case Notice::Found:
        showStatus(Str(StringId::Editing::Found).arg(where));
        break;
    case Notice::CompressedPaletteNotFound:
        dialogs.warning(this, Str(StringId::Main::CompressedPaletteNotFound));
        break;
    case Notice::LeftBookmark:
        cboLoadedBookmark->setEditText(QString());
        break;
    case Notice::Undid:
    case Notice::Redid:
        showStatus(Str(notice.kind == Notice::Undid ? StringId::Editing::Undid : StringId::Editing::Redid).arg(notice.text));
        break;
    case Notice::RomChangedSince:
        dialogs.warning(this, Str(StringId::Editing::RomChangedSince).arg(where));
        break;
    case Notice::RomWriteFailed:
        // The failure arrives spread over the notice's fields and is put back together as a
        // RomStatus marked failed (the leading false), the form reportRomWriteFailure takes.
        reportRomWriteFailure(RomFile::RomStatus{false, notice.text, notice.state, notice.pathKind, notice.damagedFrom},
                              notice.offset);
        break;
    }
}

// --- availability ----------------------------------------------------------------------------

// Every command's availability comes from here, from the document's state. The image buttons
// and the "<" / ">" buttons repeat their menu items' actions and follow them. Set elsewhere,
// by design: the bookmark bar (from its list and its type-ahead, frmMain_bookmarks.cpp),
// Recent ROMs (whether it lists any ROM, frmMain_desktop.cpp) and the two index boxes, which
// only display (frmMain_layout.cpp).
void frmMain::updateCommands()
{
    // One snapshot serves the whole pass, so all controls are set from the same state.
    const PaletteDocument::Commands c = doc->commands();
    // The controls that need an open ROM (SetRomControlsEnabled).
    for (QWidget *control : std::initializer_list<QWidget *>{optSearch, optOffset, Label3, txtOffset, chkCompressed})
        control->setEnabled(c.romControls);
    // A submenu is switched through its menuAction(), the entry that opens it in the parent menu.
    for (QAction *command : {mnuBookmarks, mnuGradient, mnuActualPalette->menuAction(), mnuChangedPalette->menuAction(),
                             mnuActualPal->menuAction(), mnuChangedPal->menuAction()})
        command->setEnabled(c.romControls);
    for (int k = 0; k < ColorCount; ++k) {
        txtPrevPal[k]->setEnabled(c.romControls);
        txtChgPal[k]->setEnabled(c.romControls);
    }
    cmdLoadPalette->setEnabled(c.load);
    // Find All's button stands above "Search" and is on whenever it is.
    if (cmdFindAll)
        cmdFindAll->setEnabled(c.load);
    cmdReplacePalette->setEnabled(c.replace);
    // A new command with a menu item needs a row here and a flag in PaletteDocument::Commands;
    // without the row its item is left out of this pass.
    const std::pair<QAction *, bool> commands[] = {
        {mnuNextPal, c.nextPalette},         {mnuPrevPal, c.previousPalette},
        {mnuAddBookmarks, c.addBookmark},    {mnuCopyPal, c.copy},
        {mnuClearPal, c.clearActual},        {mnuImportPrevPal, c.importActual},
        {mnuExportPrevPal, c.exportActual},  {mnuClearPal2, c.clearChanged},
        {mnuImportChgPal, c.importChanged},  {mnuExportChgPal, c.exportChanged},
        {mnuNextPrPal, c.nextActual},        {mnuPrevPrPal, c.previousActual},
        {mnuGotoPrev, c.gotoActual},         {mnuNextChPal, c.nextChanged},
        {mnuPrevChPal, c.previousChanged},   {mnuGotoChg, c.gotoChanged},
        {mnuCopyColorsAsText, c.copyCodes},  {mnuUndo, c.undo},
        {mnuRedo, c.redo},
    };
    for (const auto &[command, on] : commands) {
        // An item may not be built yet when a document signal arrives during set-up.
        if (command)
            command->setEnabled(on);
    }
    // This one test covers mnuRedo as well, so the two items have to be created together.
    if (!mnuUndo)
        return;
    // Undo and Redo are named after the steps they would take.
    mnuUndo->setText(c.undoName.isEmpty() ? Str(StringId::Editing::Undo) : Str(StringId::Editing::UndoNamed).arg(c.undoName));
    mnuRedo->setText(c.redoName.isEmpty() ? Str(StringId::Editing::Redo) : Str(StringId::Editing::RedoNamed).arg(c.redoName));
}

// locked refers to the actual grid's boxes; the offset box gets the opposite. The changed grid is
// not touched and stays as editable as it was.
void frmMain::SetSearchEditing(bool locked, const QColor &gridTextColour, const QColor &offsetTextColour)
{
    txtOffset->setReadOnly(!locked);
    QPalette offsetPalette = txtOffset->palette();
    offsetPalette.setColor(QPalette::Text, offsetTextColour);
    txtOffset->setPalette(offsetPalette);
    for (int c = 0; c < ColorCount; ++c) {
        txtPrevPal[c]->setReadOnly(locked);
        prevGrid->setTextColor(c, gridTextColour);
    }
}

// --- Open ROM --------------------------------------------------------------------------------

void frmMain::mnuOpenROM_Click()
{
    clsCommonDialog dialog(*registry().context().chooser);
    const QString path = dialog.ShowOpen(this, Str(StringId::Main::OpeningRom), startFolder(RecentFiles::Kind::Rom),
                                         Str(StringId::Desktop::RomFilter) + QLatin1String(romPatterns),
                                         clsCommonDialog::openFlags);
    // An empty path is passed on too: OpenRomFile then closes the open ROM and opens none.
    OpenRomFile(path);
}

void frmMain::OpenRomFile(const QString &path)
{
    // The chosen file is looked at before anything is closed: a wrong pick costs nothing.
    std::optional<PaletteDocument::Rom> rom;
    if (!path.isEmpty()) {
        // readRomHeader has already told the user why it failed, so the return below is silent and
        // the open ROM stays.
        rom = readRomHeader(path);
        if (!rom)
            return;
    }
    // Whatever was open before is closed for the window, chosen or not.
    doc->closeRom();
    resetBookmarkBar();
    showStatus(QString());
    // A header that failed has returned above, so an empty rom here means an empty path.
    if (!rom) {
        // Forgetting the place lets the next ROM opened record a fresh one in romOpened.
        bookmarkAnchor.reset();
        registry().unload(QStringLiteral("frmBookmarks"));
        return;
    }
    // Must come before romOpened, which takes the path from the document and fills the bar for the
    // open game.
    doc->openRom(*rom);
    romOpened();
    showStatus(Str(StringId::Editing::Opened).arg(QFileInfo(rom->path).fileName()));
}

// Checks in turn that the file can be read, that its length is one a ROM can have and that the
// game code is complete. Each failure shows its own message here, so callers only test for
// nullopt.
std::optional<PaletteDocument::Rom> frmMain::readRomHeader(const QString &path)
{
    const RomFile::RomHeader header = RomFile::readHeader(path);
    if (!header.ok) {
        reportRomReadFailure(header.kind, path);
        return std::nullopt;
    }
    if (!RomFile::IsRomLength(header.length)) {
        registry().dialogs().warning(this, Str(StringId::Message::RomTooShort));
        return std::nullopt;
    }
    // A code cut short is reported as a read failure of an ordinary file.
    if (header.gameCode.size() != RomFile::GameCodeSize) {
        reportRomReadFailure(RomFile::PathKind::Regular, path);
        return std::nullopt;
    }
    // Latin-1 has a character for any byte value, so odd bytes in the header cannot make the
    // decoding fail.
    return PaletteDocument::Rom{path, QString::fromLatin1(header.gameCode), header.length, RomFile::isReadOnly(path)};
}

// Used for a file just chosen as well as for the open ROM when the document can no longer read it.
// The general "cannot read" text is the fallback when notAFileMessage has nothing to say.
void frmMain::reportRomReadFailure(RomFile::PathKind kind, const QString &path)
{
    // A pipe, socket or device in the ROM's place is named for what it is.
    const QString notAFile = notAFileMessage(path, kind);
    registry().dialogs().warning(this, notAFile.isEmpty() ? Str(StringId::Message::CannotReadFile).arg(QDir::toNativeSeparators(path)) : notAFile);
}

// close() sends the same close event as the title bar's button, so both ways out run the same
// steps.
void frmMain::mnuExit_Click() { close(); }

void frmMain::Form_Unload()
{
    // The list is kept by FormRegistry; a new tool window that has to go with this one is added
    // there.
    for (const QString &name : FormRegistry::toolWindowsClosedWithMain())
        registry().unload(name);
}

// --- the door -------------------------------------------------------------------------------

MainWindowDoor *MainWindowDoor::find(FormRegistry &registry)
{
    // isLoaded is asked first, so form is called only for a window that is already there. The door
    // is the second base of frmMain, so the pointer is adjusted on return and must not be
    // reinterpreted by hand.
    return registry.isLoaded<frmMain>() ? registry.form<frmMain>() : nullptr;
}

QString frmMain::offsetText() const { return doc->offsetText(); }

// Written to the document and not to the line edit; the box is redrawn through showBox.
void frmMain::setChangedCode(int slot, const QString &code) { doc->putChangedCode(slot, code); }

// Windows of later commands hook in here.
void frmMain::romOpened()
{
    // A place already remembered is kept: opening a second ROM before the bookmark window has used
    // it does not move it. The frame includes the title bar and borders, the geometry only the
    // client area.
    if (!bookmarkAnchor && !registry().isLoaded(QStringLiteral("frmBookmarks")))
        bookmarkAnchor = Standing{frameGeometry(), geometry()};
    LoadINIMain();
    rememberRom(doc->rom().path);
    // A disabled widget cannot take the focus, so this works only once updateCommands has switched
    // the ROM controls on.
    txtOffset->setFocus(Qt::OtherFocusReason);
}
// Unlike the gradient, calculator, about and readme calls below, the picker is not handed this
// window.
void frmMain::mnuColorPicker_Click() { frmColorPicker::Show(registry()); }
void frmMain::mnuGradient_Click() { frmGradient::Show(registry(), this); }

void frmMain::mnuCalc_Click() { frmCalc::Show(registry(), this); }
void frmMain::mnuAbout_Click() { ShowAboutBox(registry(), this); }
void frmMain::mnuReadme_Click() { OpenReadme(registry(), this); }
