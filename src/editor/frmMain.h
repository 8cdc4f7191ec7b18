#pragma once
#include <QColor>
#include <QPixmap>
#include <array>
#include <memory>
#include <optional>

#include "toolkit/Form.h"
#include "app/RecentFiles.h"
#include "editor/EditHistory.h"
#include "editor/MainWindowDoor.h"
#include "editor/PaletteWorkspace.h"
#include "rom/PaletteReplace.h"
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
class Swatch;

// The main window: the palette workspace, the two grids, the open ROM and every command.
// Its code is split by concern: frmMain.cpp (set-up, Open ROM, availability),
// frmMain_layout.cpp (controls and menus), and one file per group of commands.
//
// The other windows reach it only through its door, MainWindowDoor (MainWindowDoor.h):
// offsetText(), gameCode(), loadBookmark(), setChangedCode(), the colour picker's
// takeColorReply() and isClosing(), and the bookmark bar's
// fillBookmarkBar() / renameBookmarkEntry(). They include that header, not this one, and never
// touch the controls below; MainWindowDoor::find() gives them the window when it is loaded.
// The window itself talks to the bookmark window only through frmBookmarks' operations
// (showWindow, LoadINIMain, selectRow, beginAdd).
class frmMain : public Form, public MainWindowDoor
{
    Q_OBJECT
public:
    // The boxes of a grid, the palettes of a bank, the bytes of a raw palette.
    static constexpr int ColorCount = PaletteWorkspace::ColorCount;
    static constexpr int PaletteCount = PaletteWorkspace::PaletteCount;
    static constexpr int RawSize = PaletteRecord::RawSize;

    explicit frmMain(FormRegistry &registry, QWidget *owner = nullptr);
    ~frmMain() override;

    PaletteWorkspace ws;

    // --- the door for the other windows (MainWindowDoor) ------------------------------------
    QWidget *mainWidget() override { return this; }
    QString offsetText() const override;
    QString gameCode() const override { return ws.gameCode; }
    bool loadBookmark(const QString &description, const QString &offsetText, int position, int count) override;
    void setChangedCode(int slot, const QString &code) override;
    void takeColorReply(const QString &reply) override;
    bool isClosing() const override { return isUnloading(); }
    void fillBookmarkBar(const QStringList &descriptions) override;
    void renameBookmarkEntry(const QString &oldDescription, const QString &newDescription) override;
    QString romPath() const override { return ws.romPath; }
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
    QString searchStart() const;
    void setSearchStart(const QString &start);
    // rememberedOffset (the Tag of "Load from offset"): the offset put back on returning to
    // offset mode.
    QString rememberedOffset() const;
    void setRememberedOffset(const QString &offset);

    // --- controls, by their designed names --------------------------------------------------
    QLabel *imgBanner = nullptr;
    QGroupBox *Frame1 = nullptr;
    QRadioButton *optSearch = nullptr;
    QRadioButton *optOffset = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *txtOffset = nullptr;
    QFrame *Line1 = nullptr;
    QLabel *lblROMName = nullptr;
    QToolButton *cmdPrevPal = nullptr;
    QToolButton *cmdNextPal = nullptr;
    QCheckBox *chkCompressed = nullptr;
    QPushButton *cmdLoadPalette = nullptr;
    QPushButton *cmdReplacePalette = nullptr;

    QGroupBox *Frame5 = nullptr;
    QToolButton *cmdPrevBookmark = nullptr;
    QComboBox *cboLoadedBookmark = nullptr;
    QToolButton *cmdNextBookmark = nullptr;
    QPushButton *cmdLoadBookmark = nullptr;
    QPushButton *cmdBookmarks = nullptr;

    QGroupBox *Frame2 = nullptr;
    ColorGrid *prevGrid = nullptr;
    std::array<QLineEdit *, ColorCount> txtPrevPal{};
    std::array<Swatch *, ColorCount> picPrevPreview{};
    QLabel *Label1 = nullptr;
    QToolButton *cmdPrevPrPal = nullptr;
    QLineEdit *txtPrevPalIndex = nullptr;
    QToolButton *cmdNextPrPal = nullptr;
    ImageButton *imgImportPrevPal = nullptr;
    ImageButton *imgExportPrevPal = nullptr;
    ImageButton *imgAddBookmarks = nullptr;
    ImageButton *imgCopyPal = nullptr;
    ImageButton *imgClearPal = nullptr;

    QGroupBox *Frame3 = nullptr;
    ColorGrid *chgGrid = nullptr;
    std::array<QLineEdit *, ColorCount> txtChgPal{};
    std::array<Swatch *, ColorCount> picChgPreview{};
    QLabel *Label2 = nullptr;
    QToolButton *cmdPrevChPal = nullptr;
    QLineEdit *txtChgPalIndex = nullptr;
    QToolButton *cmdNextChPal = nullptr;
    ImageButton *imgImportChgPal = nullptr;
    ImageButton *imgExportChgPal = nullptr;
    ImageButton *imgClearPal2 = nullptr;

    QGroupBox *Frame4 = nullptr;
    // The status line: what the last command that read or wrote a file did.
    QLabel *lblStatus = nullptr;

    // The enabled and greyed pictures of the five commands with image buttons.
    std::array<QPixmap, 5> imgEnabled;
    std::array<QPixmap, 5> imgDisabled;

    // --- menus ------------------------------------------------------------------------------
    QMenu *mnuFile = nullptr;
    QAction *mnuOpenROM = nullptr;
    QAction *mnuExit = nullptr;
    QMenu *mnuEdit = nullptr;
    QMenu *mnuActualPalette = nullptr;
    QAction *mnuCopyPal = nullptr;
    QAction *mnuClearPal = nullptr;
    QAction *mnuImportPrevPal = nullptr;
    QAction *mnuExportPrevPal = nullptr;
    QAction *mnuAddBookmarks = nullptr;
    QMenu *mnuChangedPalette = nullptr;
    QAction *mnuClearPal2 = nullptr;
    QAction *mnuImportChgPal = nullptr;
    QAction *mnuExportChgPal = nullptr;
    QAction *mnuUndo = nullptr;
    QAction *mnuRedo = nullptr;
    QMenu *mnuView = nullptr;
    QAction *mnuNextPal = nullptr;
    QAction *mnuPrevPal = nullptr;
    QMenu *mnuActualPal = nullptr;
    QAction *mnuNextPrPal = nullptr;
    QAction *mnuPrevPrPal = nullptr;
    QAction *mnuGotoPrev = nullptr;
    QMenu *mnuChangedPal = nullptr;
    QAction *mnuNextChPal = nullptr;
    QAction *mnuPrevChPal = nullptr;
    QAction *mnuGotoChg = nullptr;
    QAction *mnuBookmarks = nullptr;
    QMenu *mnuTools = nullptr;
    QAction *mnuColorPicker = nullptr;
    QAction *mnuCalc = nullptr;
    QAction *mnuGradient = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuReadme = nullptr;
    QAction *mnuAbout = nullptr;
    // The three popups of the scope of Clear and Copy: item 0 "All Palettes", 1 "Only Active Palette".
    QMenu *mnuClearOptions = nullptr;
    std::array<QAction *, 2> mnuAllPalettes{};
    QMenu *mnuClearOptions2 = nullptr;
    std::array<QAction *, 2> mnuAllPalettes2{};
    QMenu *mnuCopyOptions = nullptr;
    std::array<QAction *, 2> mnuCopyAllPalettes{};

    // --- open ROM and availability ----------------------------------------------------------
    void mnuOpenROM_Click();
    void SetRomControlsEnabled(bool enabled);
    void UpdateActualCommands();
    // The next search starts from the beginning of the ROM (searchStart "0").
    void resetSearchStart();
    // Replace has somewhere to write: a found palette in search mode, an offset in offset mode.
    bool replaceTargetKnown() const;
    // Replace is on while the changed grid is complete and it has somewhere to write.
    void refreshReplaceCommand();
    // Every box of a grid holds four characters; some box holds text.
    static bool gridComplete(const std::array<QLineEdit *, ColorCount> &boxes);
    static bool gridHasText(const std::array<QLineEdit *, ColorCount> &boxes);
    // The mode settings: offset mode (true, grey, black) or search mode (false, black, grey).
    void SetSearchEditing(bool locked, const QColor &gridTextColour, const QColor &offsetTextColour);
    bool isSearchMode() const;
    // Turns a command on or off: its menu item, its image button and the button's picture.
    void setCommand(QAction *command, bool enabled);
    // The actual and changed palette index boxes as numbers (0 when they hold none).
    int actualIndex() const;
    int changedIndex() const;

    // --- offset box, Load, Replace and the grids (frmMain_palette.cpp, frmMain_grids.cpp) ---
    // The back colour of a box whose code has bit 15 set, as a COLORREF (0x00BBGGRR).
    static constexpr quint32 invalidColorBack = 0xC0C0FF;
    void txtOffset_Change();
    void cmdLoadPalette_Click();
    // Read the palette at palOffset into the actual grid and the bank of the actual index;
    // false when there was none to read (reported).
    bool ReadRawPalette();
    bool ReadCompressedPalette();
    void chkCompressed_Click();
    void optOffset_Click();
    void cmdReplacePalette_Click();
    // Writes the changed grid into the colour bytes of the record at palOffset; false when the
    // ROM was not changed (the failure has been reported, or the user declined).
    bool WriteCompressedPalette();
    // The raw palette's 32 bytes at palOffset, likewise.
    bool writeRawPalette();
    void txtPrevPal_Change(int Index);
    void txtChgPal_Change(int Index);
    // A typed character: true when it passes (turned into upper case where needed); sendTab
    // says the focus must move on to the next box once the character has been dealt with.
    bool txtPrevPal_KeyPress(int Index, QChar &KeyAscii, bool &sendTab);
    bool txtChgPal_KeyPress(int Index, QChar &KeyAscii, bool &sendTab);

    // --- search and neighbours (frmMain_search.cpp) -----------------------------------------
    void optSearch_Click();
    void SearchRawPalette();
    void SearchCompressedPalette();
    // "Load Next Palette" and "Load Previous Palette"; the "<" and ">" buttons trigger the same
    // menu items.
    void mnuNextPal_Click();
    void mnuPrevPal_Click();
    // --- end of search and neighbours -------------------------------------------------------

    // --- palette indexes / copy and clear (frmMain_indexes.cpp, frmMain_copyclear.cpp) ------
    void txtPrevPalIndex_Change();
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
    void mnuClearPal_Click();
    void mnuClearPal2_Click();
    // Button 2 (the right one) opens the command's scope popup at the pointer.
    void imgCopyPal_MouseDown(int Button, const QPoint &globalPos);
    void imgClearPal_MouseDown(int Button, const QPoint &globalPos);
    void imgClearPal2_MouseDown(int Button, const QPoint &globalPos);
    // A scope item was chosen: both marks of its pair are inverted.
    void mnuCopyAllPalettes_Click(int Index);
    void mnuAllPalettes_Click(int Index);
    void mnuAllPalettes2_Click(int Index);
    // --- end of palette indexes / copy and clear --------------------------------------------

    // --- bookmark bar (frmMain_bookmarks.cpp) -----------------------------------------------
    void cboLoadedBookmark_KeyDown(int KeyCode);
    void cboLoadedBookmark_KeyUp();
    // A typed character: false when it is refused.
    bool cboLoadedBookmark_KeyPress(QChar KeyAscii);
    void cboLoadedBookmark_Change();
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
    // "<" and ">" for the bookmark at a position of a list of count entries.
    void setBookmarkArrows(int position, int count);
    // --- end of bookmark bar ----------------------------------------------------------------

    // --- palette files (frmMain_files.cpp) --------------------------------------------------
    // Import a palette file into a grid's bank (a whole bank, or fewer colours from the palette
    // on screen), or export a grid's bank to one; the image buttons trigger the menu items.
    void mnuImportPrevPal_Click();
    void mnuExportPrevPal_Click();
    void mnuImportChgPal_Click();
    void mnuExportChgPal_Click();
    // Writes the bank (prevPalColors or chgPalColors) in the file type chosen in the save dialog;
    // the types that write one palette write what grid shows as palette paletteIndex.
    void ExportPaletteFile(const std::array<QString, PaletteWorkspace::BankSize> &bank,
                           const std::array<QLineEdit *, ColorCount> &grid, int paletteIndex);
    // --- end of palette files ---------------------------------------------------------------

    // --- undo, redo and the status line (frmMain_history.cpp) -------------------------------
    // The history of the open ROM: edits of the changed bank and Replace's writes.
    QUndoStack *history() const { return undoStack; }
    void mnuUndo_Click();
    void mnuRedo_Click();
    // The whole text of the status line (the label may show it shortened).
    QString statusText() const;
    // The changed palette as it is now, and put back as it was (bank, grid, index, arrows).
    ChangedState changedState() const;
    void applyChangedState(const ChangedState &state);
    // Writes replacement over the span at spanOffset when the ROM still holds expected there;
    // otherwise, or when the write fails, tells the user what became of the ROM. The actual grid
    // shows the palette at paletteOffset again when the window shows that offset.
    PaletteReplace::Result rewriteRomSpan(qint64 spanOffset, const QByteArray &expected, const QByteArray &replacement,
                                          qint64 paletteOffset, bool compressed);
    // --- end of undo, redo and the status line ----------------------------------------------

    // --- colour requests (frmMain_colorrequests.cpp) ----------------------------------------
    // A double-click on a swatch asks the colour picker for a new colour for its box.
    void picPrevPreview_DblClick(int Index);
    void picChgPreview_DblClick(int Index);

    // --- the tile view (frmMain_tiles.cpp) ---------------------------------------------------
    // View > Tiles..., the last item of the View menu.
    QAction *mnuTiles = nullptr;
    void mnuTiles_Click();
    // A grid moved straight to a palette index (1-16), as Goto Index moves it.
    void gotoActualIndex(int n);
    void gotoChangedIndex(int n);

    // --- tools and help ---------------------------------------------------------------------
    void mnuColorPicker_Click();
    void mnuGradient_Click();
    void mnuCalc_Click();
    void mnuAbout_Click();
    void mnuReadme_Click();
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
    // Seven digits from 08 or 09 typed into the offset box of a ROM they lie past: the start of
    // a ROM address, held unclamped (the commands that need an offset off) until the eighth
    // digit, Load, a command key or the box losing the focus. True while so held.
    bool holdOffsetClamp(const QString &text);
    // Clamps what the offset box holds back, if it holds anything back.
    void settleOffsetBox();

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
    // A palette of either bank may have changed; the ROM was opened, closed or written.
    void palettesChanged();
    void romChanged();

protected:
    void Form_Activate() override;
    void Form_Unload() override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildFind();
    // The tile view's menu item and the notifications it follows.
    void buildTileView();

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
    // The start of a ROM address in the offset box: seven digits from 08 or 09.
    static bool romAddressStart(const QString &text);
    bool settlingOffset = false;
    void buildControls();
    void buildMenus();
    void buildIndexPanel(QGroupBox *frame, bool actual);
    void connectHandlers();
    void Form_Load();
    // The length and game code of the ROM at path, or nothing (the reason shown) when the file
    // cannot be opened as a ROM.
    std::optional<RomFile::RomHeader> checkedRomHeader(const QString &path);
    // The message for a ROM that could not be read; kind names what stands in its place.
    void reportRomReadFailure(RomFile::PathKind kind);
    void reportRomReadFailure(RomFile::PathKind kind, const QString &path);
    // The last step of Open ROM, once the ROM is open: fills the bookmark bar.
    void romOpened();

    // --- palette indexes / copy and clear helpers (frmMain_indexes.cpp, frmMain_copyclear.cpp)
    void connectIndexHandlers();
    void UpdateChangedCommands();
    // The grids refilled from their banks at the index on screen, under the suppression flags.
    void fillActualFromBank();
    void fillChangedFromBank();
    // The offset and the layout stored for the actual index, when a palette was loaded there.
    void restoreActualOffset();
    // Copy, Clear, Export and (search mode) "Search" of the actual grid after an index move.
    void refreshActualAfterMove();
    void setChangedArrows(int index);
    // The go-to prompt: the index 1-16, or 0 when cancelled or refused (the refusal shown).
    int askPaletteIndex();
    // --- end of palette indexes / copy and clear helpers ------------------------------------

    // --- load and replace helpers (frmMain_palette.cpp, frmMain_grids.cpp) ------------------
    void connectPaletteHandlers();
    void connectGridHandlers();
    // Shared by both grids' change handling: validity colour and swatch of box Index.
    void paintGridBox(ColorGrid *grid, int Index);
    // Shared by both grids' key filters.
    bool gridKeyPress(ColorGrid *grid, int Index, QChar &KeyAscii, bool &sendTab);
    // The bank position and the index cell of the actual index (its tag and its text).
    int actualBankBase() const;
    int actualIndexCell() const;
    void storeLoadedOffset();
    // "Loaded the palette at …" for the palette at palOffset.
    void showLoadedStatus(bool compressed);
    QColor greyText() const;
    QString romDisplayPath() const;
    // Replace's write of the changed grid at palOffset, decided by PaletteReplace: a refusal or
    // a failure is reported with what became of the ROM. True when the write stands. A ROM
    // marked read-only asks first; the span's old bytes are kept as a step of the history.
    bool replaceInRom(bool compressed);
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
    // An accepted file's colours into a grid's bank, and the palette they went to on screen:
    // the one place an import writes a bank. Returns the index shown.
    int placeImport(std::array<QString, PaletteWorkspace::BankSize> &bank, const std::array<QLineEdit *, ColorCount> &grid,
                    QLineEdit *indexBox, bool &suppress, const QStringList &colors);
    // "Imported … from …": that many colours from the file, from palette index on.
    void showImportedStatus(const QString &path, int colours, int index);
    // --- end of palette files helpers -------------------------------------------------------

    // --- search and neighbours helpers (frmMain_search.cpp) ---------------------------------
    void connectSearchHandlers();
    // A search or step could not read the ROM: said as Load says it.
    void reportUnreadableRom();
    // What both searches start with: the actual grid's codes; false when there is no ROM or no
    // colour 0 to look for.
    bool prepareSearch(PaletteRecord::PaletteCodes &grid);
    // searchStart, the tag of txtOffset, as a number (0 for "0" or a text that is none).
    qint64 searchStartValue() const;
    // The search found nothing: "Palette not found." from the start, otherwise "No more
    // identical palettes found.".
    void reportSearchMiss();
    // A search found the palette at offset: the offset box shows it, the next search starts one
    // byte past it.
    void acceptSearchFind(qint64 offset);
    // The step itself to the header found (none: "Compressed palette not found."): the offset
    // box and the read of the palette there.
    bool moveToCompressedNeighbour(std::optional<qint64> record);
    // Where Load Next / Previous Palette step from: the offset box's value in offset mode with
    // a ROM open; nothing otherwise.
    std::optional<qint64> stepStart() const;
    // What a step needs before it moves: for a compressed step the header from current, looked
    // for in the ROM (record: none when there is none); for a raw one the 32 bytes at target;
    // false when the ROM cannot be read (reported).
    bool stepReadable(qint64 current, qint64 target, bool forward, std::optional<qint64> &record);
    // The raw steps: the 32 bytes at target can be read (false: reported), then the move.
    bool rawPaletteReadable(qint64 target);
    void moveToRawPalette(qint64 target);
    // --- end of search and neighbours helpers -----------------------------------------------

    // --- undo helpers (frmMain_history.cpp) ------------------------------------------------
    friend class ChangedEdit;
    void buildHistory();
    // Codes typed since the last step become a step of their own (name), so that each
    // completed code, and what was typed before another command, can be undone.
    void commitChangedEdits(const QString &name);
    // The changed bank went from before to after: a step when it changed, and after is the new
    // baseline either way.
    void recordChangedStep(const QString &name, const ChangedState &before, const ChangedState &after, bool changed);
    // A ROM the user may not write asks first; true to go on (it is made writable then).
    bool confirmWritableRom();
    // Offset mode at that offset and layout: the actual grid reads the palette in the ROM again.
    void showRomPaletteAt(qint64 paletteOffset, bool compressed);
    void runHistoryStep(bool undo);
    // Undo and Redo on or off, named after the steps they would take.
    void updateHistoryItems();
    // Codes put into the changed grid by another window in one go (a gradient, a colour
    // reply) are one step, recorded when the window is back in its event loop.
    void noteDoorEdit(int slot);
    QString pendingStepName() const;
    int doorFirstSlot = -1;
    int doorLastSlot = -1;
    QUndoStack *undoStack = nullptr;
    // The step of the write Replace is making, pushed when the write stands.
    std::unique_ptr<RomWriteCommand> replaceStep;
    ChangedState changedBaseline;
    int changedEditDepth = 0;
    bool historyStepFailed = false;
    // The colours the last search looked for: other colours search from the start again.
    QStringList lastSearchColours;
    // --- end of undo helpers ----------------------------------------------------------------

    // --- bookmark bar helpers (frmMain_bookmarks.cpp) ---------------------------------------
    void connectBookmarkBar();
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
};
