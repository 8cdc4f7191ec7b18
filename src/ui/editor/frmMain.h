#pragma once
#include <QColor>
#include <QPixmap>
#include <array>
#include <memory>
#include <optional>

#include "toolkit/Form.h"
#include "recent/RecentFiles.h"
#include "document/PaletteDocument.h"
#include "editor/MainWindowDoor.h"
#include "picker/ColorHandOff.h"
#include "rom/RomFile.h"

class ColorGrid;
struct PaletteRead;
class ImageButton;
class QAction;
class QCheckBox;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QPushButton;
class QRadioButton;
class QToolButton;
class QUndoStack;
class PalettePanel;
class RomWriteStep;
class Swatch;

// The main window: a view of the PaletteDocument (the open ROM, both banks and grids, their
// indexes, the mode, the history), its controls and every command. A control's handler calls an
// operation of the document; the controls redraw from the document's signals, and
// updateCommands() sets every command's availability from its state.
// Its code is split by concern: frmMain.cpp (set-up, Open ROM, the view, availability),
// frmMain_layout.cpp (controls and menus), and one file per group of commands.
//
// The other windows reach it only through its door, MainWindowDoor (MainWindowDoor.h):
// offsetText(), gameCode(), loadBookmark(), setChangedCode(), the colour picker's
// takeColorReply() and isClosing(), and the bookmark bar's
// LoadINIMain() / renameBookmarkEntry(). They include that header, not this one, and never
// touch the controls below; MainWindowDoor::find() gives them the window when it is loaded.
// The window itself talks to the bookmark window only through frmBookmarks' operations
// (showWindow, selectRow, beginAdd); it fills its bookmark bar from the store itself.
class frmMain : public Form, public MainWindowDoor
{
    Q_OBJECT
public:
    // The boxes of a grid, the palettes of a bank, the bytes of a raw palette.
    static constexpr int ColorCount = PaletteDocument::ColorCount;
    static constexpr int PaletteCount = PaletteDocument::PaletteCount;
    static constexpr int RawSize = PaletteRecord::RawSize;

    explicit frmMain(FormRegistry &registry, QWidget *owner = nullptr);
    ~frmMain() override;

    // The palettes the window shows and edits.
    PaletteDocument &document() { return *doc; }
    const PaletteDocument &document() const { return *doc; }
    // The file type (1-4) chosen in the last palette file dialog.
    int paletteFilterIndex() const { return filterIndex; }

    // --- the door for the other windows (MainWindowDoor) ------------------------------------
    QWidget *mainWidget() override { return this; }
    QString offsetText() const override;
    QString gameCode() const override { return doc->rom().gameCode; }
    bool loadBookmark(const QString &description, const QString &offsetText, int position, int count) override;
    void setChangedCode(int slot, const QString &code) override;
    void takeColorReply(const ColorReply &reply) override;
    // The picker's answer still waiting for the window's activation.
    const std::optional<ColorReply> &pendingColorReply() const { return colorReply; }
    bool isClosing() const override { return isUnloading(); }
    void LoadINIMain() override;
    Standing bookmarkWindowAnchor() override;
    void renameBookmarkEntry(const QString &oldDescription, const QString &newDescription) override;
    QString romPath() const override { return doc->rom().path; }
    bool loadFoundPalette(const QString &romPath, qint64 offset, bool compressed) override;
    Bank bankCodes(Grid grid) const override;
    int shownPalette(Grid grid) const override;
    void focusColorBox(Grid grid, int cell) override;
    void requestColor(Grid grid, int cell) override;
    void watchWorkspace(QObject *context, std::function<void()> palettes, std::function<void()> rom) override;
    // Shows one short line in the status line at the bottom of the window (empty text: none),
    // after a command that read or wrote a file.
    void showStatus(const QString &text);

    // The state the window keeps in its controls' Tags. searchStart (the offset box's Tag):
    // where the next search starts, hexadecimal, "0" for the beginning of the ROM.
    QString searchStart() const { return doc->searchStart(); }
    void setSearchStart(const QString &start) { doc->setSearchStart(start); }
    // rememberedOffset (the Tag of "Load from offset"): the offset put back on returning to
    // offset mode.
    QString rememberedOffset() const { return doc->rememberedOffset(); }
    void setRememberedOffset(const QString &offset) { doc->setRememberedOffset(offset); }

    // --- controls, by their designed names --------------------------------------------------
    QGroupBox *Frame1 = nullptr;
    QRadioButton *optSearch = nullptr;
    QRadioButton *optOffset = nullptr;
    QLineEdit *txtOffset = nullptr;
    QLabel *lblROMName = nullptr;
    QToolButton *cmdPrevPal = nullptr;
    QToolButton *cmdNextPal = nullptr;
    QCheckBox *chkCompressed = nullptr;
    QPushButton *cmdLoadPalette = nullptr;
    QPushButton *cmdReplacePalette = nullptr;

    QToolButton *cmdPrevBookmark = nullptr;
    QComboBox *cboLoadedBookmark = nullptr;
    QToolButton *cmdNextBookmark = nullptr;
    QPushButton *cmdLoadBookmark = nullptr;
    QPushButton *cmdBookmarks = nullptr;

    QGroupBox *Frame2 = nullptr;
    ColorGrid *prevGrid = nullptr;
    std::array<QLineEdit *, ColorCount> txtPrevPal{};
    std::array<Swatch *, ColorCount> picPrevPreview{};
    QToolButton *cmdPrevPrPal = nullptr;
    QLineEdit *txtPrevPalIndex = nullptr;
    QToolButton *cmdNextPrPal = nullptr;
    ImageButton *imgExportPrevPal = nullptr;
    ImageButton *imgAddBookmarks = nullptr;
    ImageButton *imgCopyPal = nullptr;
    ImageButton *imgClearPal = nullptr;

    ColorGrid *chgGrid = nullptr;
    std::array<QLineEdit *, ColorCount> txtChgPal{};
    std::array<Swatch *, ColorCount> picChgPreview{};
    QToolButton *cmdPrevChPal = nullptr;
    QLineEdit *txtChgPalIndex = nullptr;
    QToolButton *cmdNextChPal = nullptr;
    ImageButton *imgImportChgPal = nullptr;
    ImageButton *imgExportChgPal = nullptr;
    ImageButton *imgClearPal2 = nullptr;

    // The status line: what the last command that read or wrote a file did.
    QLabel *lblStatus = nullptr;


    // --- menus ------------------------------------------------------------------------------
    QMenu *mnuFile = nullptr;
    QAction *mnuOpenROM = nullptr;
    QAction *mnuExit = nullptr;
    QMenu *mnuEdit = nullptr;
    QAction *mnuCopyPal = nullptr;
    QAction *mnuClearPal = nullptr;
    QAction *mnuImportPrevPal = nullptr;
    QAction *mnuExportPrevPal = nullptr;
    QAction *mnuAddBookmarks = nullptr;
    QAction *mnuClearPal2 = nullptr;
    QAction *mnuImportChgPal = nullptr;
    QAction *mnuExportChgPal = nullptr;
    QAction *mnuUndo = nullptr;
    QAction *mnuRedo = nullptr;
    QMenu *mnuView = nullptr;
    QAction *mnuNextPal = nullptr;
    QAction *mnuPrevPal = nullptr;
    QAction *mnuNextPrPal = nullptr;
    QAction *mnuPrevPrPal = nullptr;
    QAction *mnuGotoPrev = nullptr;
    QAction *mnuNextChPal = nullptr;
    QAction *mnuPrevChPal = nullptr;
    QAction *mnuGotoChg = nullptr;
    QAction *mnuColorPicker = nullptr;
    QAction *mnuCalc = nullptr;
    QAction *mnuGradient = nullptr;
    QAction *mnuReadme = nullptr;
    QAction *mnuAbout = nullptr;
    // The three popups of the scope of Clear and Copy: item 0 "All Palettes", 1 "Only Active Palette".
    QMenu *mnuClearOptions = nullptr;
    std::array<QAction *, 2> mnuAllPalettes{};
    std::array<QAction *, 2> mnuAllPalettes2{};
    std::array<QAction *, 2> mnuCopyAllPalettes{};

    // --- open ROM and availability ----------------------------------------------------------
    void mnuOpenROM_Click();
    // Replace has somewhere to write: a found palette in search mode, an offset in offset mode.
    bool replaceTargetKnown() const { return doc->replaceTargetKnown(); }

    // --- offset box, Load, Replace and the grids (frmMain_palette.cpp, frmMain_grids.cpp) ---
    void cmdLoadPalette_Click();
    void cmdReplacePalette_Click();
    // A typed character: true when it passes (turned into upper case where needed); sendTab
    // says the focus must move on to the next box once the character has been dealt with.
    bool txtPrevPal_KeyPress(int Index, QChar &KeyAscii, bool &sendTab);
    bool txtChgPal_KeyPress(int Index, QChar &KeyAscii, bool &sendTab);
    // "Load Next Palette" and "Load Previous Palette"; the "<" and ">" buttons trigger the same
    // menu items.
    void mnuNextPal_Click();
    void mnuPrevPal_Click();
    // Clear of the actual palette.
    void mnuClearPal_Click();

    // --- bookmark bar (frmMain_bookmarks.cpp) -----------------------------------------------
    void cboLoadedBookmark_KeyDown(int KeyCode);
    void cboLoadedBookmark_KeyUp();
    // A typed character: false when it is refused.
    bool cboLoadedBookmark_KeyPress(QChar KeyAscii);
    void cboLoadedBookmark_GotFocus();
    void cboLoadedBookmark_LostFocus();
    void cmdPrevBookmark_Click();
    void cmdNextBookmark_Click();
    void cmdLoadBookmark_Click();
    void mnuBookmarks_Click();
    void mnuAddBookmarks_Click();
    QStringList bookmarkBarEntries() const;
    // The position of the entry the bar shows; -1 when its text names none.
    int selectedBookmark() const;
    // --- end of bookmark bar ----------------------------------------------------------------


    // --- undo, redo and the status line (frmMain_history.cpp) -------------------------------
    // The history of the open ROM: edits of the changed bank and Replace's writes.
    QUndoStack *history() const { return doc->history(); }
    void mnuUndo_Click();
    // The whole text of the status line (the label may show it shortened).
    QString statusText() const;
    // --- end of undo, redo and the status line ----------------------------------------------

    // --- the tile view (frmMain_tiles.cpp) ---------------------------------------------------
    // View > Tiles..., the last item of the View menu.
    QAction *mnuTiles = nullptr;

    // --- tools and help ---------------------------------------------------------------------
    void mnuExit_Click();

    // --- opening a ROM any way, the keyboard, pasted notations (frmMain_desktop.cpp) --------
    // Open ROM once a file is chosen: whatever was open before is closed for the window, then
    // the ROM at path is opened (an empty path opens none). A file that cannot be opened as a
    // ROM changes nothing: the open ROM, the grids and the history stay.
    void OpenRomFile(const QString &path);
    // The first argument after the program's name that is no option names a ROM to open.
    void openFromCommandLine(const QStringList &arguments);
    // File > Recent ROMs: the last ROMs opened, newest first; a file that is gone is greyed.
    QMenu *mnuRecentRoms = nullptr;
    QStringList recentRoms() const;
    // Edit > Copy colours as text: the changed grid's 16 codes on the clipboard.
    QAction *mnuCopyColorsAsText = nullptr;

    // --- Find All and the picture window (frmMain_find.cpp) --------------------------------
    // Edit > Find All (and its button beside Search in search mode): every place of the actual
    // grid's leading colours in the results window. File > Find Palette from Picture.
    QAction *mnuFindAll = nullptr;
    QAction *mnuFindFromPicture = nullptr;
    QPushButton *cmdFindAll = nullptr;
    void mnuFindAll_Click();
    void mnuFindFromPicture_Click();

signals:
    // A short note for the status line.
    void statusNoted(const QString &text);

protected:
    void Form_Activate() override;
    void Form_Unload() override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The colour picker's answer, until the window is next activated.
    std::optional<ColorReply> colorReply;
    // Where the main window stood when a ROM was opened with no bookmark window about: the
    // bookmark window, created later, opens beside that place.
    std::optional<Standing> bookmarkAnchor;

    // Find All's menu item and button, Find Palette from Picture.
    void buildFind();
    // The tile view's menu item.
    void buildTileView();
    void mnuTiles_Click();

    // --- controls the window alone reaches, by their designed names --------------------------
    QLabel *imgBanner = nullptr;
    QLabel *Label3 = nullptr;
    QFrame *Line1 = nullptr;
    QGroupBox *Frame5 = nullptr;
    QLabel *Label1 = nullptr;
    ImageButton *imgImportPrevPal = nullptr;
    QGroupBox *Frame3 = nullptr;
    QLabel *Label2 = nullptr;
    QGroupBox *Frame4 = nullptr;
    // The enabled and greyed pictures of the five commands with image buttons.
    std::array<QPixmap, 5> imgEnabled;
    std::array<QPixmap, 5> imgDisabled;
    QMenu *mnuActualPalette = nullptr;
    QMenu *mnuChangedPalette = nullptr;
    QMenu *mnuActualPal = nullptr;
    QMenu *mnuChangedPal = nullptr;
    QAction *mnuBookmarks = nullptr;
    QMenu *mnuTools = nullptr;
    QMenu *mnuHelp = nullptr;
    QMenu *mnuClearOptions2 = nullptr;
    QMenu *mnuCopyOptions = nullptr;

    // --- the controls' handlers, by their designed names -------------------------------------
    // Every command's availability from the document's state: its menu item, its image button
    // and the button's picture together.
    void updateCommands();
    bool isSearchMode() const { return doc->isSearchMode(); }
    void txtOffset_Change();
    void chkCompressed_Click();
    void optOffset_Click();
    void txtPrevPal_Change(int Index);
    void txtChgPal_Change(int Index);
    void optSearch_Click();
    void cmdNextPrPal_Click();
    void cmdPrevPrPal_Click();
    void mnuNextPrPal_Click();
    void mnuPrevPrPal_Click();
    void mnuGotoPrev_Click();
    void cmdNextChPal_Click();
    void cmdPrevChPal_Click();
    void mnuNextChPal_Click();
    void mnuPrevChPal_Click();
    void mnuGotoChg_Click();
    void mnuCopyPal_Click();
    void mnuClearPal2_Click();
    // Button 2 (the right one) opens the command's scope popup at the pointer.
    void imgCopyPal_MouseDown(int Button, const QPoint &globalPos);
    void imgClearPal_MouseDown(int Button, const QPoint &globalPos);
    void imgClearPal2_MouseDown(int Button, const QPoint &globalPos);
    // A scope item was chosen: both marks of its pair are inverted.
    void mnuCopyAllPalettes_Click(int Index);
    void mnuAllPalettes_Click(int Index);
    void mnuAllPalettes2_Click(int Index);
    void cboLoadedBookmark_Change();
    // "<" and ">" for the bookmark at a position of a list of count entries.
    void setBookmarkArrows(int position, int count);
    // Import a palette file into a grid's bank (a whole bank, or fewer colours from the palette
    // on screen), or export a grid's bank to one; the image buttons trigger the menu items.
    void mnuImportPrevPal_Click();
    void mnuExportPrevPal_Click();
    void mnuImportChgPal_Click();
    void mnuExportChgPal_Click();
    // Writes the bank (prevPalColors or chgPalColors) in the file type chosen in the save dialog;
    // the types that write one palette write what grid shows as palette paletteIndex.
    void ExportPaletteFile(PaletteDocument::Side side);
    void mnuRedo_Click();
    // A double-click on a swatch asks the colour picker for a new colour for its box.
    void picPrevPreview_DblClick(int Index);
    void picChgPreview_DblClick(int Index);
    void mnuColorPicker_Click();
    void mnuGradient_Click();
    void mnuCalc_Click();
    void mnuAbout_Click();
    void mnuReadme_Click();
    void mnuCopyColorsAsText_Click();
    // The folder a file dialog of a kind starts in; the folder of a chosen file remembered.
    QString startFolder(RecentFiles::Kind kind) const;
    void rememberFolder(RecentFiles::Kind kind, const QString &path);
    // Text pasted into the offset box or into a colour box, in one of the notations other
    // tools write; false when it is none of them and the box pastes it as it is.
    bool pasteIntoOffset(const QString &text);
    bool pasteIntoColorBox(ColorGrid *grid, int Index, const QString &text);
    // The offset box, asked to leave the ROM, was set to its last whole palette.
    void reportOffsetClamped(qint64 offset);

    // --- opening a ROM any way, the keyboard, pasted notations helpers ----------------------
    void buildDesktop();
    void fillRecentRoms();
    // A ROM that was opened goes to the top of Recent ROMs, kept on disk at once.
    void rememberRom(const QString &path);
    // Writes the list when something in it changed since it was last written.
    void saveRecentFiles();
    // The one local file of a drop, when it names a regular file; empty text otherwise.
    static QString droppedRom(const QMimeData *data);
    // A drag that carries one ROM file is taken; any other is refused.
    void acceptRomDrag(QDragMoveEvent *event);
    std::unique_ptr<RecentFiles> recentFiles;
    bool recentFilesChanged = false;
    void buildControls();
    void buildMenus();
    // The actual and the changed palette: one panel each.
    void buildPalettePanels(QWidget *surface);
    PalettePanel *prevPanel = nullptr;
    PalettePanel *chgPanel = nullptr;
    PalettePanel *panelOf(PaletteDocument::Side side) const;
    void connectHandlers();
    void Form_Load();
    // The message for a ROM that could not be read; kind names what stands in its place.
    void reportRomReadFailure(RomFile::PathKind kind, const QString &path);
    // The ROM at path as the document opens it; nothing when it cannot be (reported).
    std::optional<PaletteDocument::Rom> readRomHeader(const QString &path);
    // The last step of Open ROM, once the ROM is open: fills the bookmark bar.
    void romOpened();
    // The mode settings of the offset box and the actual grid.
    void SetSearchEditing(bool locked, const QColor &gridTextColour, const QColor &offsetTextColour);

    // --- the view of the document (frmMain.cpp) ---------------------------------------------
    PaletteDocument *doc = nullptr;
    int filterIndex = 0;
    void connectDocument();
    // A box shows its code, its validity colour and its swatch.
    void showBox(PaletteDocument::Side side, int box);
    void showIndex(PaletteDocument::Side side);
    void showOffsetText(const QString &text);
    void showMode();
    void showCompressed(bool compressed);
    void showRom();
    // What the document tells: messages, the status line, the focus, the bookmark bar's text.
    void takeNotice(const PaletteDocument::Notice &notice);

    // --- palette indexes / copy and clear helpers (frmMain_indexes.cpp, frmMain_copyclear.cpp)
    void connectIndexHandlers();
    // The go-to prompt: the index 1-16, or 0 when cancelled or refused (the refusal shown).
    int askPaletteIndex();
    // --- end of palette indexes / copy and clear helpers ------------------------------------

    // --- load and replace helpers (frmMain_palette.cpp, frmMain_grids.cpp) ------------------
    void connectPaletteHandlers();
    void connectGridHandlers();
    // Shared by both grids' key filters.
    bool gridKeyPress(ColorGrid *grid, int Index, QChar &KeyAscii, bool &sendTab);
    QColor greyText() const;
    QString romDisplayPath() const;
    // Writes the changed grid into the colour bytes of the record at the offset, or as a raw
    // palette; false when the ROM was not changed (the failure has been reported, or the user
    // declined).
    bool WriteCompressedPalette(qint32 palOffset);
    bool writeRawPalette(qint32 palOffset);
    // Replace's write of the changed grid at palOffset, decided by PaletteReplace: a refusal or
    // a failure is reported with what became of the ROM. True when the write stands. A ROM
    // marked read-only asks first; the span's old bytes are kept as a step of the history.
    bool replaceInRom(bool compressed, qint32 palOffset);
    void reportReplaceFailure(const PaletteReplace::Result &result);
    void reportRomWriteFailure(const RomFile::RomStatus &status, qint64 offset);

    // --- palette files helpers (frmMain_files.cpp) ------------------------------------------
    void connectFileHandlers();
    // The import dialog; its file type goes into paletteFilterIndex. Empty text: cancelled.
    QString choosePaletteFile();
    // The import dialog and the file it names, read whole and by its contents into read. An
    // unreadable or rejected file has been reported and changes nothing.
    enum class ImportRead { Cancelled, Unreadable, Rejected, Accepted };
    ImportRead readImportFile(PaletteRead &read, QString &path);
    // "Imported … from …": that many colours from the file, from palette index on.
    void showImportedStatus(const QString &path, int colours, int index);
    // --- end of palette files helpers -------------------------------------------------------

    // --- search and neighbours helpers (frmMain_search.cpp) ---------------------------------
    void connectSearchHandlers();
    // --- end of search and neighbours helpers -----------------------------------------------

    // --- undo helpers (frmMain_history.cpp) ------------------------------------------------
    void buildHistory();
    // A ROM the user may not write asks first; true to go on (it is made writable then).
    bool confirmWritableRom();
    // The step of the write Replace is making, pushed when the write stands.
    std::unique_ptr<RomWriteStep> replaceStep;
    // --- end of undo helpers ----------------------------------------------------------------

    // --- bookmark bar helpers (frmMain_bookmarks.cpp) ---------------------------------------
    void connectBookmarkBar();
    // No bookmark chosen, the bar and its commands off, as at start and on opening a ROM.
    void resetBookmarkBar();
    // The bar's chooser, "<", ">" and Load, on or off: set by its steps, shown by
    // updateBookmarkBar().
    struct BarCommands
    {
        bool chooser = false, previous = false, next = false, load = false;
    } barCommands;
    void setBarCommand(bool BarCommands::*command, bool on);
    void updateBookmarkBar();
    // Selects a bar entry as the program does, without running the type-ahead.
    void selectBookmarkEntry(int position);
    // Selects the same position in the bookmark window's list, when it is open and holds it.
    void selectBookmarkInWindow(int position);
    // After a bookmark was loaded from the bookmark window: the bar shows it.
    void showBookmarkInBar(const QString &description, int position);
    QString bookmarkFile() const;
    // The entry the program last selected in the bar, and whether a key is down in it: a text
    // change with another current entry, or to the current entry's text while no key is down,
    // is the user choosing from the bar's list, not typing.
    int bookmarkBarIndex = -1;
    bool bookmarkKeyDown = false;

public:
    // The bookmark bar's state: the last key was an erasing one; the entry the type-ahead found.
    bool bookmarkEraseKey = false;
    int bookmarkMatchIndex = 0;
};
