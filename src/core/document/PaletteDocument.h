#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "document/ChangedSnapshot.h"
#include "io/FileIo.h"
#include "rom/OffsetText.h"
#include "rom/PaletteRecord.h"
#include "rom/PaletteReplace.h"

class QUndoStack;

// The palettes being edited: the open ROM, the actual and the changed bank with the grids that
// show one palette of each, their indexes, the loading mode and layout, where the next search
// starts, and the history. The main window is a view of it: a control's handler calls one of
// its operations, the document changes and says what changed, and the window redraws.
//
// The grids are not always a copy of their bank: colours typed into the actual grid in search
// mode are no bank's, a box emptied by hand leaves its cell as it was, and Copy of all palettes
// leaves the changed grid showing the colours it copied. So both grids are state of their own.
//
// Which commands are available follows the path taken for several of them (a step turns the
// arrows on by rules of its own, a cancelled import turns Next Index on); those are kept here as
// flags, set where the operations set them; the others are computed (commands()).
class PaletteDocument : public QObject
{
    Q_OBJECT
public:
    static constexpr int ColorCount = PaletteRecord::ColorCount;
    static constexpr int PaletteCount = 16;
    static constexpr int BankSize = ColorCount * PaletteCount;
    using Codes = std::array<QString, ColorCount>;
    using Bank = std::array<QString, BankSize>;

    enum class Side { Actual, Changed };
    enum class Mode { Offset, Search };

    // The open ROM. An empty path means none is open; the length and the game code stay those
    // of the last ROM that was opened.
    struct Rom
    {
        QString path;
        QString gameCode;
        qint64 length = 0;
        // Marked read-only when it was opened (Replace looks at the file again as it writes).
        bool readOnly = false;
    };

    // What each command may do now.
    struct Commands
    {
        bool romControls = false;  // the mode, the offset box, the layout, the grids, the submenus
        bool load = false;
        bool replace = false;
        bool nextPalette = false;
        bool previousPalette = false;
        bool addBookmark = false;
        bool copy = false;
        bool clearActual = false;
        bool importActual = false;
        bool exportActual = false;
        bool clearChanged = false;
        bool importChanged = false;
        bool exportChanged = false;
        bool nextActual = false;
        bool previousActual = false;
        bool gotoActual = false;
        bool nextChanged = false;
        bool previousChanged = false;
        bool gotoChanged = false;
        bool undo = false;
        bool redo = false;
        bool copyCodes = false;  // the changed grid's codes as text
        QString undoName, redoName;  // the steps Undo and Redo would take
        bool operator==(const Commands &other) const;
        bool operator!=(const Commands &other) const { return !(*this == other); }
    };

    // Something the user is told, in the order it happens within an operation.
    struct Notice
    {
        enum Kind {
            StatusCleared,          // the status line says nothing
            InvalidOffset,          // the offset text is no hexadecimal number (it is emptied next)
            OffsetClamped,          // offset: the offset was set to the last whole palette
            RomTooShortForPalette,
            RomUnreadable,          // pathKind: what the path named
            NoCompressedPalette,    // no record at the offset
            Loaded,                 // offset, compressed
            PaletteNotFound,
            NoMoreIdenticalPalettes,
            Found,                  // offset
            CompressedPaletteNotFound,
            LeftBookmark,           // the palette shown is no longer the bookmark's
            Undid,                  // text: the step's name
            Redid,
            RomChangedSince,        // offset: a step of the history found other bytes there
            RomWriteFailed,         // offset, pathKind, state, damagedFrom, text: a write failed
        };
        Kind kind = StatusCleared;
        qint64 offset = 0;
        bool compressed = false;
        FileIo::PathKind pathKind = FileIo::PathKind::Regular;
        // RomWriteFailed: what the file holds afterwards, from where it was damaged, and the
        // system's words.
        FileIo::WriteOutcome state = FileIo::WriteOutcome::Unchanged;
        qint64 damagedFrom = -1;
        QString text;
    };

    explicit PaletteDocument(QObject *parent = nullptr);
    ~PaletteDocument() override;

    // --- state ----------------------------------------------------------------------------------
    const Rom &rom() const { return rom_; }
    bool isRomOpen() const { return !rom_.path.isEmpty(); }
    Mode mode() const { return mode_; }
    bool isSearchMode() const { return mode_ == Mode::Search; }
    bool isCompressed() const { return compressed_; }
    QString offsetText() const { return offsetText_; }
    // Where the next search starts, hexadecimal; "0" for the beginning of the ROM.
    QString searchStart() const { return searchStart_; }
    // The offset put back on returning to offset mode.
    QString rememberedOffset() const { return rememberedOffset_; }
    // The offset of the palette last read, found or written.
    qint32 palOffset() const { return palOffset_; }
    int index(Side side) const { return side == Side::Actual ? actualIndex_ : changedIndex_; }
    const Codes &codes(Side side) const { return side == Side::Actual ? actualCodes_ : changedCodes_; }
    QString code(Side side, int box) const { return codes(side)[box]; }
    const Bank &bank(Side side) const { return side == Side::Actual ? actualBank_ : changedBank_; }
    // Where each actual palette was loaded from: its offset text (empty when from no ROM place)
    // and its layout.
    const std::array<QString, PaletteCount> &loadedOffsets() const { return loadedOffsets_; }
    const std::array<bool, PaletteCount> &loadedCompressed() const { return loadedCompressed_; }
    // Every box of a grid holds four characters; some box holds text.
    bool gridComplete(Side side) const;
    bool gridHasText(Side side) const;
    // A box of the actual grid shows a colour no GBA colour is (bit 15 set).
    bool actualHasInvalidColour() const;
    // Replace has somewhere to write: a found palette in search mode, an offset in offset mode.
    bool replaceTargetKnown() const;
    Commands commands() const;
    QUndoStack *history() const { return history_; }
    // Cell of box c (0-15) of palette index n (1-16).
    static int cell(int index, int box) { return (index - 1) * ColorCount + box; }

    // --- the ROM ----------------------------------------------------------------------------
    // Whatever was open is closed: offset mode, no offset, both indexes 1, empty grids, every
    // ROM command off. The banks keep their palettes. The history ends.
    void closeRom();
    // closeRom, then the ROM is open: its commands on, Next Index and Go to on.
    void openRom(const Rom &rom);

    // --- the offset box, the layout and the mode --------------------------------------------
    // The offset box's text changed (typed, pasted or set): the offset commands follow it; a
    // text that is no offset is refused and emptied, one past the last whole palette clamped.
    // Typed (the box has the focus), seven digits from 08 or 09 past the ROM's end are the start
    // of a ROM address: held unclamped, the commands that need an offset off, until settled.
    void setOffsetText(const QString &text, bool typed = false);
    // What the offset box holds back is clamped now (the eighth digit did not come: Load, a
    // command key, or the focus went elsewhere).
    void settleOffset();
    void setCompressed(bool compressed);
    // Offset mode: the remembered offset comes back and its palette is loaded.
    void chooseOffsetMode();
    // Search mode: the actual grid holds the colours to search for.
    void chooseSearchMode();
    // The next search starts from the beginning of the ROM.
    void resetSearchStart();
    void setSearchStart(const QString &start) { searchStart_ = start; }
    void setRememberedOffset(const QString &offset) { rememberedOffset_ = offset; }

    // --- Load, the searches and the steps ---------------------------------------------------
    // "Load" in offset mode, "Search" in search mode.
    void load();
    // The palette at palOffset into the actual grid and the bank of the actual index; false
    // when there was none to read (told).
    bool readRawPalette();
    bool readCompressedPalette();
    // Offset mode at that offset and layout: the actual grid shows the ROM's palette again.
    void reloadIfShown(qint64 paletteOffset, bool compressed);
    // "Load Next Palette" and "Load Previous Palette".
    void stepPalette(bool forward);

    // --- the grids ------------------------------------------------------------------------------
    // A box's text changed (typed, pasted or put there by another window).
    void editBox(Side side, int box, const QString &text);
    // A colour from another window (the picker's answer, a gradient): one step of the history
    // with whatever else arrives before the program is idle again.
    void putChangedCode(int box, const QString &code);
    // Sixteen codes pasted at once into the changed grid: one step.
    void pasteChangedCodes(const Codes &codes);

    // --- indexes ------------------------------------------------------------------------------
    // Next (+1) or previous (-1) index of a grid.
    void stepIndex(Side side, int delta);
    // Go to index n (1-16) of a grid.
    void gotoIndex(Side side, int n);

    // --- copy, clear and imports --------------------------------------------------------------
    void copyActual(bool allPalettes);
    void clear(Side side, bool allPalettes);
    // An accepted palette file's colours into a grid's bank; returns the index shown.
    int importColours(Side side, const QStringList &colours, const QString &fileName);
    // The import into the changed palette was cancelled: the way back to a palette.
    void importChangedCancelled();

    // --- Replace --------------------------------------------------------------------------------
    // The changed grid was written into the ROM at palOffset: the next search starts from the
    // beginning.
    void noteReplaced(qint32 palOffset);
    // Replace wrote into the ROM, or tried to.
    void noteRomWritten() { emit romWritten(); }
    // Writes replacement over the span at spanOffset when the ROM still holds expected there;
    // otherwise, or when the write fails, tells why and writes nothing. The actual grid shows
    // the palette at paletteOffset again when the document shows that offset.
    PaletteReplace::Result rewriteRomSpan(qint64 spanOffset, const QByteArray &expected, const QByteArray &replacement,
                                          qint64 paletteOffset, bool compressed);

    // --- history ------------------------------------------------------------------------------
    // Codes typed since the last step become a step of their own.
    void commitTyping();
    void undo();
    void redo();
    // A whole bank put in place, as the history puts one back; the grid shows what it showed.
    void setBank(Side side, const Bank &cells);
    // Where the actual palette of index n (1-16) came from, as a load stores it.
    void setLoadedPlace(int n, const QString &offsetText, bool compressed);
    // The changed palette as it is now, and put back as it was.
    ChangedSnapshot changedState() const;
    void applyChangedState(const ChangedSnapshot &state);

    // One step for an edit of the changed bank: made on construction, recorded when it goes out
    // of scope if the bank, the grid or its index changed meanwhile. Edits within are part of it.
    class ChangedEdit
    {
    public:
        ChangedEdit(PaletteDocument *document, QString name);
        ~ChangedEdit();
        ChangedEdit(const ChangedEdit &) = delete;
        ChangedEdit &operator=(const ChangedEdit &) = delete;

    private:
        PaletteDocument *document_;
        QString name_;
        ChangedSnapshot before_;
        bool outermost_ = false;
    };

signals:
    void romChanged();
    void modeChanged();
    void compressedChanged(bool compressed);
    void offsetTextChanged(const QString &text);
    void boxChanged(PaletteDocument::Side side, int box);
    void indexChanged(PaletteDocument::Side side);
    // A bank's cells changed (what a grid shows is told by boxChanged).
    void bankChanged(PaletteDocument::Side side);
    void commandsChanged();
    // Once an operation is through: some grid or bank shows or holds other colours.
    void palettesChanged();
    // The ROM's bytes were written (or a write was tried and may have changed some).
    void romWritten();
    void notice(const PaletteDocument::Notice &notice);

private:
    // How a box's change handling runs: for an edit, or within a bulk fill that holds back the
    // bank store, the command update or the refusal of an empty box.
    enum class Fill { Edit, Copy, Bulk, Clear, Restore };
    // Sets a box's code and runs its change handling when the code is another.
    bool setBox(Side side, int box, const QString &text, Fill fill);
    void handleActualBox(int box, Fill fill);
    void handleChangedBox(int box, Fill fill);
    void fillFromBank(Side side);
    void setIndex(Side side, int n);
    void restoreActualOffset();
    void updateActualCommands();
    void updateChangedCommands();
    void refreshReplace();
    // What closing and opening a ROM both do first.
    void resetRom();
    void handleOffsetText(bool typed);
    void setNextPalette(bool on);
    void setPreviousPalette(bool on);
    void tell(Notice::Kind kind, qint64 offset = 0, bool compressed = false);
    void tellUnreadable(FileIo::PathKind kind);
    void tellLoaded(bool compressed) { tell(Notice::Loaded, palOffset_, compressed); }
    // Load's searches and their shared parts.
    void searchRaw();
    void searchCompressed();
    bool prepareSearch(PaletteRecord::PaletteCodes &grid);
    qint64 searchStartValue() const;
    void tellSearchMiss();
    void acceptFind(qint64 offset);
    bool moveToCompressedNeighbour(std::optional<qint64> record);
    void moveToRawPalette(qint64 target);
    bool storeReadCodes(const PaletteRecord::PaletteCodes &codes);
    void storeLoadedOffset();
    // History: the step since the baseline, and the door's pending step.
    void recordChangedStep(const QString &name, const ChangedSnapshot &before, const ChangedSnapshot &after, bool changed);
    void commitChangedEdits(const QString &name);
    void noteDoorEdit(int box);
    QString pendingStepName() const;
    void runHistoryStep(bool undo);
    // Commands are told once the outermost operation is through, when they changed.
    class Operation
    {
    public:
        explicit Operation(PaletteDocument *document) : document_(document) { ++document_->operationDepth_; }
        ~Operation()
        {
            if (--document_->operationDepth_ == 0)
                document_->operationDone();
        }
        Operation(const Operation &) = delete;
        Operation &operator=(const Operation &) = delete;

    private:
        PaletteDocument *document_;
    };
    void commandsMayHaveChanged();
    void operationDone();
    bool palettesTouched_ = false;

    Rom rom_;
    Mode mode_ = Mode::Offset;
    bool compressed_ = false;
    QString offsetText_;
    QString searchStart_ = OffsetText::FromTheStart;
    QString rememberedOffset_;
    qint32 palOffset_ = 0;
    int actualIndex_ = 1;
    int changedIndex_ = 1;
    Codes actualCodes_;
    Codes changedCodes_;
    Bank actualBank_;
    Bank changedBank_;
    std::array<QString, PaletteCount> loadedOffsets_;
    std::array<bool, PaletteCount> loadedCompressed_{};
    // The commands whose availability follows the path taken.
    struct Latched
    {
        bool replace = false;
        bool nextPalette = false;
        bool previousPalette = false;
        bool addBookmark = false;
        bool copy = false;
        bool clearActual = false;
        bool exportActual = false;
        bool clearChanged = false;
        bool exportChanged = false;
        bool nextChanged = false;
        bool previousChanged = false;
    } on_;
    // The colours the last search looked for: other colours search from the start again.
    QStringList lastSearchColours_;
    QUndoStack *history_ = nullptr;
    ChangedSnapshot changedBaseline_;
    int changedEditDepth_ = 0;
    int doorFirstBox_ = -1;
    int doorLastBox_ = -1;
    bool historyStepFailed_ = false;
    int operationDepth_ = 0;
    Commands toldCommands_;
};

Q_DECLARE_METATYPE(PaletteDocument::Notice)
