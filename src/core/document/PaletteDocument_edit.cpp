// The grids' change handling, the palette indexes, Copy, Clear and the imports.
#include "document/PaletteDocument.h"
#include "toolkit/StringIds.h"
#include "toolkit/Strings.h"

#include "color/GbaColor.h"
#include "palfiles/PaletteFormats.h"
#include "rom/OffsetText.h"

namespace {
constexpr int firstIndex = 1;
constexpr int lastIndex = PaletteDocument::PaletteCount;
bool isPaletteIndex(int index) { return index >= firstIndex && index <= lastIndex; }
} // namespace

// --- the grids -----------------------------------------------------------------------------

bool PaletteDocument::setBox(Side side, int box, const QString &text, Fill fill)
{
    Codes &grid = side == Side::Actual ? actualCodes_ : changedCodes_;
    if (grid[box] == text)
        return false;
    grid[box] = text;
    emit boxChanged(side, box);
    if (side == Side::Actual)
        handleActualBox(box, fill);
    else
        handleChangedBox(box, fill);
    return true;
}

void PaletteDocument::handleActualBox(int box, Fill fill)
{
    if (!IsHexText(actualCodes_[box]) && fill != Fill::Clear) {
        // Pasted text that is no code goes.
        if (!actualCodes_[box].isEmpty()) {
            actualCodes_[box].clear();
            emit boxChanged(Side::Actual, box);
        }
        return;
    }
    // In offset mode only loads and index moves fill the grid; they set the commands themselves.
    if (!isSearchMode())
        return;
    on_.clearActual = true;
    on_.copy = true;
    if (fill == Fill::Bulk)
        return;
    on_.exportActual = gridComplete(Side::Actual);
}

void PaletteDocument::handleChangedBox(int box, Fill fill)
{
    const bool clearing = fill == Fill::Clear || fill == Fill::Restore;
    const bool holdStore = fill == Fill::Bulk || fill == Fill::Restore;
    if (!IsHexText(changedCodes_[box]) && !clearing) {
        // Pasted text that is no code goes; the bank keeps what it held.
        if (!changedCodes_[box].isEmpty()) {
            changedCodes_[box].clear();
            emit boxChanged(Side::Changed, box);
        }
        return;
    }
    on_.clearChanged = true;
    QString &stored = changedBank_[cell(changedIndex_, box)];
    if (!holdStore && stored != changedCodes_[box]) {
        stored = changedCodes_[box];
        emit bankChanged(Side::Changed);
    }
    if (fill == Fill::Copy || holdStore)
        return;
    on_.exportChanged = gridComplete(Side::Changed);
    refreshReplace();
    // Each completed code is one step of the history.
    if (changedCodes_[box].size() == 4)
        commitChangedEdits(Str(StringId::Editing::Typing));
}

void PaletteDocument::editBox(Side side, int box, const QString &text)
{
    if (box < 0 || box >= ColorCount)
        return;
    const Operation operation(this);
    setBox(side, box, text, Fill::Edit);
}

void PaletteDocument::putChangedCode(int box, const QString &code)
{
    if (box < 0 || box >= ColorCount)
        return;
    const Operation operation(this);
    noteDoorEdit(box);
    // The box's change handling runs as for typing, but the code is no step of its own.
    ++changedEditDepth_;
    setBox(Side::Changed, box, code, Fill::Edit);
    --changedEditDepth_;
}

void PaletteDocument::pasteChangedCodes(const Codes &codes)
{
    const Operation operation(this);
    const ChangedEdit edit(this, Str(StringId::Editing::Paste));
    for (int c = 0; c < ColorCount; ++c)
        setBox(Side::Changed, c, codes[c], Fill::Edit);
}

void PaletteDocument::refreshReplace() { on_.replace = replaceTargetKnown() && gridComplete(Side::Changed); }

void PaletteDocument::updateActualCommands()
{
    const bool complete = gridComplete(Side::Actual);
    on_.copy = complete;
    on_.exportActual = complete;
    if (isSearchMode())
        on_.clearActual = gridHasText(Side::Actual);
}

void PaletteDocument::updateChangedCommands()
{
    // Clear has something to do in a partly filled grid; Export and Replace need all 16 codes.
    on_.clearChanged = gridHasText(Side::Changed);
    on_.exportChanged = gridComplete(Side::Changed);
    refreshReplace();
}

// --- indexes -------------------------------------------------------------------------------

void PaletteDocument::setIndex(Side side, int n)
{
    int &index = side == Side::Actual ? actualIndex_ : changedIndex_;
    if (index == n)
        return;
    index = n;
    emit indexChanged(side);
}

void PaletteDocument::fillFromBank(Side side)
{
    // The grid shows its bank at its index, stored nowhere and with its refresh held back.
    const Bank &cells = bank(side);
    const int n = index(side);
    for (int c = 0; c < ColorCount; ++c)
        setBox(side, c, cells[cell(n, c)], Fill::Bulk);
}

void PaletteDocument::restoreActualOffset()
{
    // The offset and the layout stored for the actual index, when a palette was loaded there.
    const int n = actualIndex_;
    if (loadedOffsets_[n - 1].isEmpty())
        return;
    setOffsetText(OffsetText::Normalised(loadedOffsets_[n - 1]));
    setCompressed(loadedCompressed_[n - 1]);
}

void PaletteDocument::stepIndex(Side side, int delta)
{
    const Operation operation(this);
    if (side == Side::Changed)
        commitChangedEdits(Str(StringId::Editing::Typing));
    const int n = index(side);
    const int target = n + (delta > 0 ? 1 : -1);
    if (isPaletteIndex(target))
        setIndex(side, target);
    fillFromBank(side);
    if (side == Side::Actual) {
        restoreActualOffset();
        tell(Notice::LeftBookmark);
        updateActualCommands();
        // The next search starts at the beginning of the ROM.
        resetSearchStart();
        return;
    }
    // The arrow towards the bound goes off there; the other one is on after any move.
    if (delta > 0) {
        if (changedIndex_ == lastIndex)
            on_.nextChanged = false;
        on_.previousChanged = true;
    } else {
        if (changedIndex_ == firstIndex)
            on_.previousChanged = false;
        on_.nextChanged = true;
    }
    updateChangedCommands();
    changedBaseline_ = changedState();  // a new view of the same bank
}

void PaletteDocument::gotoIndex(Side side, int n)
{
    if (!isPaletteIndex(n))
        return;
    const Operation operation(this);
    if (side == Side::Changed)
        commitChangedEdits(Str(StringId::Editing::Typing));
    setIndex(side, n);
    fillFromBank(side);
    if (side == Side::Actual) {
        restoreActualOffset();
        // Unlike the arrows, Go to keeps the bookmark box and the search start; the commands
        // still follow the grid now on screen.
        updateActualCommands();
        return;
    }
    on_.previousChanged = n > firstIndex;
    on_.nextChanged = n < lastIndex;
    updateChangedCommands();
    changedBaseline_ = changedState();
}

// --- copy and clear ------------------------------------------------------------------------

void PaletteDocument::copyActual(bool allPalettes)
{
    const Operation operation(this);
    const ChangedEdit edit(this, Str(StringId::Editing::Copy));
    // The grid on screen goes into the changed index on screen, stored by each box's handling.
    for (int c = 0; c < ColorCount; ++c)
        setBox(Side::Changed, c, actualCodes_[c], Fill::Copy);
    // The whole bank after the grid: the changed grid keeps showing what was copied into it.
    if (allPalettes) {
        changedBank_ = actualBank_;
        emit bankChanged(Side::Changed);
    }
    on_.clearChanged = true;
    on_.exportChanged = true;
    refreshReplace();
}

void PaletteDocument::clear(Side side, bool allPalettes)
{
    const Operation operation(this);
    if (side == Side::Actual) {
        if (allPalettes) {
            actualBank_.fill(QString());
            loadedOffsets_.fill(QString());
            loadedCompressed_.fill(false);
        } else {
            for (int c = 0; c < ColorCount; ++c)
                actualBank_[cell(actualIndex_, c)].clear();
            loadedOffsets_[actualIndex_ - 1].clear();
            loadedCompressed_[actualIndex_ - 1] = false;
        }
        emit bankChanged(Side::Actual);
        for (int c = 0; c < ColorCount; ++c)
            setBox(Side::Actual, c, QString(), Fill::Clear);
        on_.copy = on_.clearActual = on_.exportActual = false;
        return;
    }
    const ChangedEdit edit(this, Str(StringId::Editing::Clear));
    if (allPalettes) {
        changedBank_.fill(QString());
    } else {
        for (int c = 0; c < ColorCount; ++c)
            changedBank_[cell(changedIndex_, c)].clear();
    }
    emit bankChanged(Side::Changed);
    // Each emptied box stores its empty text under the index on screen and turns Replace and
    // Export off, the grid being incomplete.
    for (int c = 0; c < ColorCount; ++c)
        setBox(Side::Changed, c, QString(), Fill::Clear);
    on_.clearChanged = on_.exportChanged = false;
}

// --- imports -------------------------------------------------------------------------------

int PaletteDocument::importColours(Side side, const QStringList &colours, const QString &fileName)
{
    const Operation operation(this);
    std::optional<ChangedEdit> edit;
    if (side == Side::Changed)
        edit.emplace(this, Str(StringId::Editing::ImportFrom).arg(fileName));
    Bank &cells = side == Side::Actual ? actualBank_ : changedBank_;
    // The grid shows the palette the file's first colour went to, without being stored over
    // the index shown before.
    const int shown = placeColors(cells, colours, index(side));
    emit bankChanged(side);
    for (int c = 0; c < ColorCount; ++c)
        setBox(side, c, cells[cell(shown, c)], Fill::Bulk);
    setIndex(side, shown);

    const bool whole = gridComplete(side);
    if (side == Side::Changed) {
        // The grid can be exported once whole, and written where the document knows where to
        // write; Replace is otherwise left as it was.
        on_.exportChanged = whole;
        if (whole && replaceTargetKnown())
            on_.replace = true;
        on_.previousChanged = shown > firstIndex;
        on_.nextChanged = shown < lastIndex;
        return shown;
    }
    // The palettes the file covers no longer come from the ROM: all of them for a whole bank.
    const int firstCell = cell(shown, 0);
    const int lastCell = std::min<int>(BankSize, firstCell + int(colours.size())) - 1;
    for (int palette = firstCell / ColorCount; palette <= lastCell / ColorCount; ++palette) {
        loadedOffsets_[palette].clear();
        loadedCompressed_[palette] = false;
    }
    setOffsetText(OffsetText::NoOffset);
    // A whole bank always fills the grid; fewer colours may leave some of its boxes as they were.
    on_.copy = true;
    on_.clearActual = true;
    on_.exportActual = whole;
    // A new palette to search for: its search starts at the beginning of the ROM, and the last
    // find, whose place the offset box no longer shows, is nowhere to write.
    resetSearchStart();
    refreshReplace();
    return shown;
}

void PaletteDocument::importChangedCancelled()
{
    const Operation operation(this);
    on_.nextChanged = true;
}

void PaletteDocument::setBank(Side side, const Bank &cells)
{
    const Operation operation(this);
    (side == Side::Actual ? actualBank_ : changedBank_) = cells;
    emit bankChanged(side);
}

void PaletteDocument::setLoadedPlace(int n, const QString &offsetText, bool compressed)
{
    if (!isPaletteIndex(n))
        return;
    loadedOffsets_[n - 1] = offsetText;
    loadedCompressed_[n - 1] = compressed;
}
