// Search mode and the two palette searches, and "Load Next Palette" / "Load Previous Palette".
// Each operation reads the ROM once, in chunks through one buffer; the searches and the record
// steps themselves are the pure functions of PaletteSearch.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

#include "toolkit/Dialogs.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/Strings.h"
#include "app/modMain.h"
#include "color/GbaColor.h"
#include "rom/OffsetText.h"
#include "rom/PaletteRecord.h"
#include "rom/PaletteSearch.h"
#include "rom/RomFile.h"
#include "editor/frmMain.h"

namespace {

using OffsetText::FromTheStart;
using OffsetText::NoOffset;
using OffsetText::toPalOffset;

// The offset box's value, widened for the arithmetic of the steps.
std::optional<qint64> offsetValue(const QString &text)
{
    const std::optional<quint32> value = OffsetText::Value(text);
    return value ? std::optional<qint64>(*value) : std::nullopt;
}

PaletteRecord::PaletteCodes gridCodes(const std::array<QLineEdit *, frmMain::ColorCount> &boxes)
{
    PaletteRecord::PaletteCodes codes;
    for (int c = 0; c < frmMain::ColorCount; ++c)
        codes[c] = boxes[c]->text();
    return codes;
}

} // namespace

void frmMain::connectSearchHandlers()
{
    connect(optSearch, &QRadioButton::toggled, this, [this](bool selected) {
        if (selected)
            optSearch_Click();
    });
    // cmdNextPal and cmdPrevPal trigger these menu items.
    connect(mnuNextPal, &QAction::triggered, this, &frmMain::mnuNextPal_Click);
    connect(mnuPrevPal, &QAction::triggered, this, &frmMain::mnuPrevPal_Click);
}

// --- search mode ---------------------------------------------------------------------------------

void frmMain::optSearch_Click()
{
    SetSearchEditing(false, Qt::black, greyText());
    cmdLoadPalette->setText(Str(StringId::Main::Search));
    setRememberedOffset(txtOffset->text());
    txtOffset->setText(NoOffset);
    if (ws.romPath.isEmpty())
        return;
    setCommand(mnuPrevPal, false);
    setCommand(mnuNextPal, false);
    setCommand(mnuClearPal, gridHasText(txtPrevPal));
    // "Search" needs a colour 0 to look for, and nothing has been found yet to replace: neither
    // may stay on from offset mode.
    cmdLoadPalette->setEnabled(txtPrevPal[0]->text().size() == 4);
    refreshReplaceCommand();
}

// --- the two searches ----------------------------------------------------------------------------

void frmMain::reportUnreadableRom()
{
    // The stream could not be read: named for what the path turned out to be.
    reportRomReadFailure(FileIo::kindOf(ws.romPath));
}

qint64 frmMain::searchStartValue() const
{
    bool ok = false;
    const qint64 start = searchStart().toLongLong(&ok, 16);
    return ok && start > 0 ? start : 0;
}

void frmMain::reportSearchMiss()
{
    registry().dialogs().warning(this, Str(searchStart() == FromTheStart ? StringId::Main::PaletteNotFound : StringId::Main::NoMoreIdenticalPalettes));
}

void frmMain::acceptSearchFind(qint64 offset)
{
    // The offset box clamps a find within the last 32 bytes; palOffset keeps the find itself.
    txtOffset->setText(OffsetText::FromValue(offset));
    ws.palOffset = toPalOffset(offset);
    setSearchStart(OffsetText::Hex(offset + 1));
    setRememberedOffset(txtOffset->text());
    showStatus(Str(StringId::Editing::Found).arg(OffsetText::FromValue(offset)));
}

bool frmMain::prepareSearch(PaletteRecord::PaletteCodes &grid)
{
    grid = gridCodes(txtPrevPal);
    // Without a whole colour 0 there is nothing to look for ("Search" is off then).
    const int leading = PaletteSearch::LeadingCompleteBoxes(grid);
    if (ws.romPath.isEmpty() || leading == 0)
        return false;
    // Other colours than last time are a new search: it starts from the beginning of the ROM.
    // Searching for the same colours again goes on past the last find.
    QStringList colours;
    for (int c = 0; c < leading; ++c)
        colours << grid[c].toUpper();
    if (!lastSearchColours.isEmpty() && colours != lastSearchColours)
        resetSearchStart();
    lastSearchColours = colours;
    showStatus(QString());
    return true;
}

void frmMain::SearchRawPalette()
{
    PaletteRecord::PaletteCodes grid;
    if (!prepareSearch(grid))
        return;
    const PaletteSearch::Found found =
        PaletteSearch::SearchRawPalette(RomStream::FileSource(ws.romPath), grid, searchStartValue());
    if (!found.ok) {
        reportUnreadableRom();
        return;
    }
    if (!found.offset) {
        reportSearchMiss();
        return;
    }
    acceptSearchFind(*found.offset);
}

void frmMain::SearchCompressedPalette()
{
    PaletteRecord::PaletteCodes grid;
    if (!prepareSearch(grid))
        return;
    // Colours not preceded by 0x10 where their record would begin are passed over, so a real
    // record further on is still found.
    const PaletteSearch::CompressedSearchResult result =
        PaletteSearch::SearchCompressedPalette(RomStream::FileSource(ws.romPath), grid, searchStartValue());
    switch (result.outcome) {
    case PaletteSearch::CompressedSearchOutcome::Found:
        acceptSearchFind(result.offset);
        break;
    case PaletteSearch::CompressedSearchOutcome::NotFound:
        reportSearchMiss();
        break;
    case PaletteSearch::CompressedSearchOutcome::BadRecordSize:
        // Not a palette's record: the search starts over from the beginning of the ROM.
        resetSearchStart();
        txtOffset->setText(NoOffset);
        registry().dialogs().warning(this, Str(StringId::Main::PaletteNotFound));
        break;
    case PaletteSearch::CompressedSearchOutcome::ReadFailed:
        reportUnreadableRom();
        break;
    }
}

// --- neighbouring palettes -----------------------------------------------------------------------

std::optional<qint64> frmMain::stepStart() const
{
    if (ws.romPath.isEmpty() || isSearchMode())
        return std::nullopt;
    return offsetValue(txtOffset->text());
}

bool frmMain::stepReadable(qint64 current, qint64 target, bool forward, std::optional<qint64> &record)
{
    showStatus(QString());
    // An unreadable ROM changes nothing, so it is read before the commands are touched.
    if (!ws.compressedMode)
        return rawPaletteReadable(target);
    const PaletteSearch::Found found =
        PaletteSearch::FindCompressedPalette(RomStream::FileSource(ws.romPath), current, forward);
    if (!found.ok) {
        reportUnreadableRom();
        return false;
    }
    record = found.offset;
    return true;
}

void frmMain::mnuNextPal_Click()
{
    const std::optional<qint64> current = stepStart();
    if (!current)
        return;
    std::optional<qint64> record;
    const qint64 target = PaletteSearch::NextRawOffset(*current, ws.romLength);
    if (!stepReadable(*current, target, true, record))
        return;
    if (*current >= PaletteRecord::RawSize)
        setCommand(mnuPrevPal, true);
    if (ws.compressedMode) {
        if (!moveToCompressedNeighbour(record))
            return;
    } else {
        // The offset box clamps a step past the last whole palette, as it does a typed offset.
        moveToRawPalette(*current + PaletteRecord::RawSize);
        // Clamped to the last whole palette: there is no later one.
        if (target < *current + PaletteRecord::RawSize)
            setCommand(mnuNextPal, false);
    }
    cboLoadedBookmark->setEditText(QString());
    UpdateActualCommands();
}

void frmMain::mnuPrevPal_Click()
{
    const std::optional<qint64> current = stepStart();
    if (!current)
        return;
    std::optional<qint64> record;
    const qint64 target = PaletteSearch::PreviousRawOffset(*current);
    if (!stepReadable(*current, target, false, record))
        return;
    setCommand(mnuNextPal, true);
    setCommand(mnuPrevPal, *current > 0);
    if (ws.compressedMode) {
        if (!moveToCompressedNeighbour(record))
            return;
    } else {
        moveToRawPalette(target);
    }
    cboLoadedBookmark->setEditText(QString());
    UpdateActualCommands();
}

bool frmMain::moveToCompressedNeighbour(std::optional<qint64> record)
{
    if (!record) {
        registry().dialogs().warning(this, Str(StringId::Main::CompressedPaletteNotFound));
        return false;
    }
    txtOffset->setText(OffsetText::FromValue(*record));
    ws.palOffset = toPalOffset(*record);
    if (ReadCompressedPalette())
        showLoadedStatus(true);
    return true;
}

bool frmMain::rawPaletteReadable(qint64 target)
{
    const RomFile::RomRead read = RomFile::readAt(ws.romPath, target, PaletteRecord::RawSize);
    if (read.ok && read.bytes.size() == PaletteRecord::RawSize)
        return true;
    // Unreadable, or shorter than when it was opened: the offset and the grid stay.
    reportRomReadFailure(read.kind);
    return false;
}

void frmMain::moveToRawPalette(qint64 target)
{
    txtOffset->setText(OffsetText::FromValue(target));
    ws.palOffset = toPalOffset(offsetValue(txtOffset->text()).value_or(target));
    if (ReadRawPalette())
        showLoadedStatus(false);
}
