// The document's state, the open ROM, the offset box, the two modes, Load with its two reads
// and two searches, and the steps to the neighbouring palettes.
#include "document/PaletteDocument.h"

#include <QUndoStack>
#include <algorithm>
#include <utility>

#include "color/GbaColor.h"
#include "rom/OffsetText.h"
#include "rom/PaletteSearch.h"
#include "rom/RomFile.h"
#include "rom/RomStream.h"

namespace {

using OffsetText::FromTheStart;
using OffsetText::NoOffset;
using OffsetText::toPalOffset;
constexpr int RawSize = PaletteRecord::RawSize;

// The start of a ROM address in the offset box: seven digits from 08 or 09.
bool romAddressStart(const QString &text)
{
    return text.size() == 7 && (text.startsWith(QLatin1String("08")) || text.startsWith(QLatin1String("09")));
}

std::optional<qint64> offsetValue(const QString &text)
{
    const std::optional<quint32> value = OffsetText::Value(text);
    return value ? std::optional<qint64>(*value) : std::nullopt;
}

} // namespace

bool PaletteDocument::Commands::operator==(const Commands &o) const
{
    return romControls == o.romControls && load == o.load && replace == o.replace && nextPalette == o.nextPalette
        && previousPalette == o.previousPalette && addBookmark == o.addBookmark && copy == o.copy
        && clearActual == o.clearActual && importActual == o.importActual && exportActual == o.exportActual
        && clearChanged == o.clearChanged && importChanged == o.importChanged && exportChanged == o.exportChanged
        && nextActual == o.nextActual && previousActual == o.previousActual && gotoActual == o.gotoActual
        && nextChanged == o.nextChanged && previousChanged == o.previousChanged && gotoChanged == o.gotoChanged
        && undo == o.undo && redo == o.redo && copyCodes == o.copyCodes
        && undoName == o.undoName && redoName == o.redoName;
}

PaletteDocument::PaletteDocument(QObject *parent) : QObject(parent), history_(new QUndoStack(this))
{
    qRegisterMetaType<PaletteDocument::Notice>();
    // The stack's own moves (a step pushed, undone or redone) change Undo and Redo.
    connect(history_, &QUndoStack::indexChanged, this, [this] {
        if (operationDepth_ == 0)
            commandsMayHaveChanged();
    });
    // Whatever changes a grid or a bank is told once, when the operation is through.
    connect(this, &PaletteDocument::boxChanged, this, [this] { palettesTouched_ = true; });
    connect(this, &PaletteDocument::bankChanged, this, [this] { palettesTouched_ = true; });
    changedBaseline_ = changedState();
    toldCommands_ = commands();
}

PaletteDocument::~PaletteDocument() = default;

// --- state ---------------------------------------------------------------------------------

bool PaletteDocument::gridComplete(Side side) const
{
    const Codes &grid = codes(side);
    return std::all_of(grid.cbegin(), grid.cend(), [](const QString &code) { return code.size() == 4; });
}

bool PaletteDocument::gridHasText(Side side) const
{
    const Codes &grid = codes(side);
    return std::any_of(grid.cbegin(), grid.cend(), [](const QString &code) { return !code.isEmpty(); });
}

bool PaletteDocument::actualHasInvalidColour() const
{
    return std::any_of(actualCodes_.cbegin(), actualCodes_.cend(), [](const QString &code) { return !IsValidColorCode(code); });
}

bool PaletteDocument::replaceTargetKnown() const
{
    if (isSearchMode())
        return searchStart_ != FromTheStart;
    return !offsetText_.isEmpty();
}

PaletteDocument::Commands PaletteDocument::commands() const
{
    const bool open = isRomOpen();
    Commands c;
    c.romControls = open;
    // Offset mode: an offset to load from. Search mode: a colour 0 to look for.
    c.load = isSearchMode() ? open && actualCodes_[0].size() == 4 : !offsetText_.isEmpty();
    c.replace = on_.replace;
    c.nextPalette = on_.nextPalette;
    c.previousPalette = on_.previousPalette;
    c.addBookmark = on_.addBookmark;
    c.copy = on_.copy;
    c.clearActual = on_.clearActual;
    // The actual grid takes a file only while it is editable.
    c.importActual = isSearchMode();
    c.exportActual = on_.exportActual;
    c.clearChanged = on_.clearChanged;
    c.importChanged = open;
    c.exportChanged = on_.exportChanged;
    c.nextActual = open && actualIndex_ != PaletteCount;
    c.previousActual = open && actualIndex_ != 1;
    c.gotoActual = open;
    c.nextChanged = on_.nextChanged;
    c.previousChanged = on_.previousChanged;
    c.gotoChanged = open;
    c.undo = history_->canUndo();
    c.redo = history_->canRedo();
    c.copyCodes = gridComplete(Side::Changed);
    c.undoName = c.undo ? history_->undoText() : QString();
    c.redoName = c.redo ? history_->redoText() : QString();
    return c;
}

void PaletteDocument::operationDone()
{
    if (std::exchange(palettesTouched_, false))
        emit palettesChanged();
    commandsMayHaveChanged();
}

void PaletteDocument::commandsMayHaveChanged()
{
    const Commands now = commands();
    if (now == toldCommands_)
        return;
    toldCommands_ = now;
    emit commandsChanged();
}

void PaletteDocument::tell(Notice::Kind kind, qint64 offset, bool compressed)
{
    Notice n;
    n.kind = kind;
    n.offset = offset;
    n.compressed = compressed;
    emit notice(n);
}

void PaletteDocument::tellUnreadable(FileIo::PathKind kind)
{
    Notice n;
    n.kind = Notice::RomUnreadable;
    n.pathKind = kind;
    emit notice(n);
}

void PaletteDocument::setNextPalette(bool on) { on_.nextPalette = on; }
void PaletteDocument::setPreviousPalette(bool on) { on_.previousPalette = on; }
void PaletteDocument::resetSearchStart() { searchStart_ = FromTheStart; }

// --- the ROM -------------------------------------------------------------------------------

void PaletteDocument::closeRom()
{
    const Operation operation(this);
    resetRom();
    emit romChanged();
}

void PaletteDocument::resetRom()
{
    rom_.path.clear();
    on_.replace = false;
    setOffsetText(QString());
    setIndex(Side::Actual, 1);
    setIndex(Side::Changed, 1);
    on_.nextChanged = on_.previousChanged = false;
    on_.addBookmark = on_.copy = on_.exportActual = on_.clearActual = false;
    on_.clearChanged = on_.exportChanged = false;
    // Back to offset mode without restoring the remembered offset or loading anything.
    if (mode_ != Mode::Offset) {
        mode_ = Mode::Offset;
        emit modeChanged();
    }
    resetSearchStart();
    for (int c = 0; c < ColorCount; ++c) {
        setBox(Side::Actual, c, QString(), Fill::Edit);
        setBox(Side::Changed, c, QString(), Fill::Edit);
    }
    // The history belongs to the ROM that was open.
    history_->clear();
    changedBaseline_ = changedState();
}

void PaletteDocument::openRom(const Rom &rom)
{
    const Operation operation(this);
    resetRom();
    rom_ = rom;
    on_.nextChanged = true;
    changedBaseline_ = changedState();
    emit romChanged();
}

// --- the offset box, the layout and the mode -----------------------------------------------

void PaletteDocument::setOffsetText(const QString &text, bool typed)
{
    // The same text changes nothing, as a box set to the text it holds.
    if (text == offsetText_)
        return;
    const Operation operation(this);
    offsetText_ = text;
    emit offsetTextChanged(text);
    handleOffsetText(typed);
}

void PaletteDocument::settleOffset()
{
    if (!romAddressStart(offsetText_))
        return;
    const Operation operation(this);
    handleOffsetText(false);
}

void PaletteDocument::handleOffsetText(bool typed)
{
    const QString text = offsetText_;
    const bool offsetMode = !isSearchMode();
    setNextPalette(false);
    setPreviousPalette(false);
    // An empty box holds no offset to bookmark either.
    on_.addBookmark = !text.isEmpty() && text != NoOffset;
    if (text.isEmpty())
        return;

    const std::optional<quint32> value = OffsetText::Value(text);
    if (!value) {
        // Only pasted text gets here. An offset written as other tools write it (0x1000, $1000)
        // is taken as its digits.
        const QString digits = OffsetText::FromNotation(text, rom_.length);
        if (digits != text && OffsetText::Value(digits)) {
            setOffsetText(digits);
            return;
        }
        tell(Notice::InvalidOffset);
        setOffsetText(QString());
        return;
    }
    if (offsetMode) {
        setNextPalette(true);
        setPreviousPalette(*value >= RawSize);
    }

    // Past the last whole raw palette: the offset is replaced at once, even while typing.
    if (!isRomOpen())
        return;
    const qint64 last = rom_.length - RawSize;
    if (qint64(*value) > last) {
        // On a ROM of up to 8 MiB the seventh digit of 08001000 already lies past the end: the
        // address could never be typed if that digit were clamped.
        if (typed && romAddressStart(text)) {
            setNextPalette(false);
            setPreviousPalette(false);
            on_.addBookmark = false;
            return;
        }
        // Eight digits from 08000000 on are a GBA ROM address: the offset it points to.
        const QString pointed = OffsetText::FromNotation(text, rom_.length);
        if (pointed != text) {
            setOffsetText(pointed);
            return;
        }
        setOffsetText(OffsetText::FromValue(std::max<qint64>(last, 0)));
        tell(Notice::OffsetClamped, std::max<qint64>(last, 0));
        setNextPalette(false);
    }
}

void PaletteDocument::setCompressed(bool compressed)
{
    if (compressed == compressed_)
        return;
    const Operation operation(this);
    compressed_ = compressed;
    emit compressedChanged(compressed);
    resetSearchStart();
    // A find in one layout is no place to write the other layout.
    refreshReplace();
}

void PaletteDocument::chooseOffsetMode()
{
    const Operation operation(this);
    mode_ = Mode::Offset;
    emit modeChanged();
    resetSearchStart();
    setOffsetText(rememberedOffset_);
    if (!isRomOpen())
        return;
    on_.clearActual = false;
    if (offsetText_.isEmpty())
        return;
    setNextPalette(true);
    load();
    // Replace follows the offset now shown.
    handleChangedBox(0, Fill::Edit);
}

void PaletteDocument::chooseSearchMode()
{
    const Operation operation(this);
    mode_ = Mode::Search;
    emit modeChanged();
    rememberedOffset_ = offsetText_;
    setOffsetText(NoOffset);
    if (!isRomOpen())
        return;
    setPreviousPalette(false);
    setNextPalette(false);
    on_.clearActual = gridHasText(Side::Actual);
    // Nothing has been found yet to replace.
    refreshReplace();
}

// --- Load and the two reads ----------------------------------------------------------------

void PaletteDocument::load()
{
    if (!isRomOpen())
        return;
    const Operation operation(this);
    settleOffset();
    if (rom_.length < RawSize) {
        tell(Notice::RomTooShortForPalette);
        return;
    }
    on_.copy = true;
    on_.exportActual = true;
    if (offsetText_.isEmpty())
        setOffsetText(NoOffset);

    if (isSearchMode()) {
        if (compressed_)
            searchCompressed();
        else
            searchRaw();
        // Replace follows the new search start.
        handleChangedBox(0, Fill::Edit);
        return;
    }
    const std::optional<quint32> value = OffsetText::Value(offsetText_);
    if (!value)
        return;
    // The offset box never holds more than the ROM's length - 32.
    palOffset_ = toPalOffset(*value);
    tell(Notice::StatusCleared);
    if (compressed_ ? readCompressedPalette() : readRawPalette())
        tellLoaded(compressed_);
    // On after a compressed read that found no record too.
    on_.addBookmark = true;
}

bool PaletteDocument::storeReadCodes(const PaletteRecord::PaletteCodes &codes)
{
    const int base = cell(actualIndex_, 0);
    bool stored = false;
    for (int c = 0; c < ColorCount; ++c) {
        setBox(Side::Actual, c, codes[c], Fill::Edit);
        if (actualBank_[base + c] != actualCodes_[c]) {
            actualBank_[base + c] = actualCodes_[c];
            stored = true;
        }
    }
    if (stored)
        emit bankChanged(Side::Actual);
    return true;
}

void PaletteDocument::storeLoadedOffset()
{
    loadedOffsets_[actualIndex_ - 1] = offsetText_;
    loadedCompressed_[actualIndex_ - 1] = compressed_;
}

bool PaletteDocument::readRawPalette()
{
    if (!isRomOpen())
        return false;
    const Operation operation(this);
    const RomFile::RomRead read = RomFile::readAt(rom_.path, palOffset_, RawSize);
    const std::optional<PaletteRecord::PaletteCodes> codes =
        read.ok ? PaletteRecord::DecodeRawPalette(read.bytes) : std::nullopt;
    if (!codes) {
        // Unreadable, or shorter than when it was opened: the grid and the bank stay.
        tellUnreadable(read.kind);
        return false;
    }
    storeReadCodes(*codes);
    setOffsetText(OffsetText::Normalised(offsetText_));
    storeLoadedOffset();
    if (palOffset_ == 0)
        setPreviousPalette(false);
    else if (palOffset_ >= RawSize && palOffset_ <= rom_.length - RawSize)
        setPreviousPalette(true);
    return true;
}

bool PaletteDocument::readCompressedPalette()
{
    if (!isRomOpen())
        return false;
    const Operation operation(this);
    // As many bytes as a stream that passes the header test can use; fewer at the end of the
    // ROM, where a short stream may still end in time.
    const RomFile::RomRead read = RomFile::readAt(rom_.path, palOffset_, PaletteRecord::MaxStreamSize);
    if (!read.ok) {
        tellUnreadable(read.kind);
        return false;
    }
    // The palette is the first 32 bytes the stream decodes to.
    const std::optional<PaletteRecord::PaletteCodes> codes = PaletteRecord::ReadCompressedLayout(read.bytes);
    if (!codes) {
        tell(Notice::NoCompressedPalette);
    } else {
        storeReadCodes(*codes);
        // Stored as it stands: this read leaves the offset text unnormalised.
        storeLoadedOffset();
    }
    if (palOffset_ == 0)
        setPreviousPalette(false);
    else if (palOffset_ >= RawSize)
        setPreviousPalette(true);
    return codes.has_value();
}

void PaletteDocument::reloadIfShown(qint64 paletteOffset, bool compressed)
{
    if (isSearchMode() || compressed_ != compressed)
        return;
    const std::optional<quint32> shown = OffsetText::Value(offsetText_);
    if (!shown || qint64(*shown) != paletteOffset)
        return;
    const Operation operation(this);
    palOffset_ = toPalOffset(paletteOffset);
    if (compressed)
        readCompressedPalette();
    else
        readRawPalette();
}

// --- the two searches ----------------------------------------------------------------------

qint64 PaletteDocument::searchStartValue() const
{
    bool ok = false;
    const qint64 start = searchStart_.toLongLong(&ok, 16);
    return ok && start > 0 ? start : 0;
}

void PaletteDocument::tellSearchMiss()
{
    tell(searchStart_ == FromTheStart ? Notice::PaletteNotFound : Notice::NoMoreIdenticalPalettes);
}

void PaletteDocument::acceptFind(qint64 offset)
{
    // The offset box clamps a find within the last 32 bytes; palOffset keeps the find itself.
    setOffsetText(OffsetText::FromValue(offset));
    palOffset_ = toPalOffset(offset);
    searchStart_ = OffsetText::Hex(offset + 1);
    rememberedOffset_ = offsetText_;
    tell(Notice::Found, offset);
}

bool PaletteDocument::prepareSearch(PaletteRecord::PaletteCodes &grid)
{
    grid = actualCodes_;
    // Without a whole colour 0 there is nothing to look for ("Search" is off then).
    const int leading = PaletteSearch::LeadingCompleteBoxes(grid);
    if (!isRomOpen() || leading == 0)
        return false;
    // Other colours than last time are a new search: it starts from the beginning of the ROM.
    QStringList colours;
    for (int c = 0; c < leading; ++c)
        colours << grid[c].toUpper();
    if (!lastSearchColours_.isEmpty() && colours != lastSearchColours_)
        resetSearchStart();
    lastSearchColours_ = colours;
    tell(Notice::StatusCleared);
    return true;
}

void PaletteDocument::searchRaw()
{
    PaletteRecord::PaletteCodes grid;
    if (!prepareSearch(grid))
        return;
    const PaletteSearch::Found found =
        PaletteSearch::SearchRawPalette(RomStream::FileSource(rom_.path), grid, searchStartValue());
    if (!found.ok)
        tellUnreadable(FileIo::kindOf(rom_.path));
    else if (!found.offset)
        tellSearchMiss();
    else
        acceptFind(*found.offset);
}

void PaletteDocument::searchCompressed()
{
    PaletteRecord::PaletteCodes grid;
    if (!prepareSearch(grid))
        return;
    // Colours not preceded by 0x10 where their record would begin are passed over, so a real
    // record further on is still found.
    const PaletteSearch::CompressedSearchResult result =
        PaletteSearch::SearchCompressedPalette(RomStream::FileSource(rom_.path), grid, searchStartValue());
    switch (result.outcome) {
    case PaletteSearch::CompressedSearchOutcome::Found:
        acceptFind(result.offset);
        break;
    case PaletteSearch::CompressedSearchOutcome::NotFound:
        tellSearchMiss();
        break;
    case PaletteSearch::CompressedSearchOutcome::BadRecordSize:
        // Not a palette's record: the search starts over from the beginning of the ROM.
        resetSearchStart();
        setOffsetText(NoOffset);
        tell(Notice::PaletteNotFound);
        break;
    case PaletteSearch::CompressedSearchOutcome::ReadFailed:
        tellUnreadable(FileIo::kindOf(rom_.path));
        break;
    }
}

// --- neighbouring palettes -----------------------------------------------------------------

void PaletteDocument::stepPalette(bool forward)
{
    // Steps go from the offset box's value, in offset mode with a ROM open.
    if (!isRomOpen() || isSearchMode())
        return;
    const std::optional<qint64> start = offsetValue(offsetText_);
    if (!start)
        return;
    const qint64 current = *start;
    const Operation operation(this);
    const qint64 target = forward ? PaletteSearch::NextRawOffset(current, rom_.length)
                                  : PaletteSearch::PreviousRawOffset(current);
    // An unreadable ROM changes nothing, so it is read before the commands are touched.
    tell(Notice::StatusCleared);
    std::optional<qint64> record;
    if (compressed_) {
        const PaletteSearch::Found found =
            PaletteSearch::FindCompressedPalette(RomStream::FileSource(rom_.path), current, forward);
        if (!found.ok) {
            tellUnreadable(FileIo::kindOf(rom_.path));
            return;
        }
        record = found.offset;
    } else {
        const RomFile::RomRead read = RomFile::readAt(rom_.path, target, RawSize);
        if (!read.ok || read.bytes.size() != RawSize) {
            // Unreadable, or shorter than when it was opened: the offset and the grid stay.
            tellUnreadable(read.kind);
            return;
        }
    }

    if (forward) {
        if (current >= RawSize)
            setPreviousPalette(true);
    } else {
        setNextPalette(true);
        setPreviousPalette(current > 0);
    }
    if (compressed_) {
        if (!moveToCompressedNeighbour(record))
            return;
    } else if (forward) {
        // The offset box clamps a step past the last whole palette, as it does a typed offset.
        moveToRawPalette(current + RawSize);
        // Clamped to the last whole palette: there is no later one.
        if (target < current + RawSize)
            setNextPalette(false);
    } else {
        moveToRawPalette(target);
    }
    tell(Notice::LeftBookmark);
    updateActualCommands();
}

bool PaletteDocument::moveToCompressedNeighbour(std::optional<qint64> record)
{
    if (!record) {
        tell(Notice::CompressedPaletteNotFound);
        return false;
    }
    setOffsetText(OffsetText::FromValue(*record));
    palOffset_ = toPalOffset(*record);
    if (readCompressedPalette())
        tellLoaded(true);
    return true;
}

void PaletteDocument::moveToRawPalette(qint64 target)
{
    setOffsetText(OffsetText::FromValue(target));
    palOffset_ = toPalOffset(offsetValue(offsetText_).value_or(target));
    if (readRawPalette())
        tellLoaded(false);
}

void PaletteDocument::noteReplaced(qint32 palOffset)
{
    const Operation operation(this);
    palOffset_ = palOffset;
    resetSearchStart();
}
