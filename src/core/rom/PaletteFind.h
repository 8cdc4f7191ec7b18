#pragma once
#include "rom/PaletteRecord.h"
#include "rom/RomStream.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <atomic>
#include <vector>

// Searches that list every palette they find in one pass over the ROM, rather than stopping at
// the first: Find All (every match of the designed search) and the colour-set search
// (ColourSetSearch.h). Both read the ROM as the single searches do, in chunks through one
// reused buffer shared out in pieces, and hand each palette found to a sink.
namespace PaletteFind {

using PaletteRecord::PaletteCodes;

enum class Layout : quint8 {
    Raw,          // 32 bytes at the offset
    Lz77,         // an LZ77 stream at the offset, the palette its first 32 decoded bytes
    LiteralRecord // a 40-byte literal record (10 20 00 00, four flag bytes 0)
};

// One palette found.
struct Row
{
    qint64 offset = 0;
    Layout layout = Layout::Raw;
    // The 16 colours read there, low byte first as in the ROM (bit 15 kept as it stands).
    std::array<quint16, PaletteRecord::ColorCount> colours{};
    // How many of the 16 lie in the ROM: fewer only for a raw match within the last 32 bytes.
    quint8 present = PaletteRecord::ColorCount;
    // How many of the colours looked for it holds.
    quint8 matched = 0;
    // Colour-set search: its distinct colours that are none of the set's (within the
    // tolerance), and which of the set's colours it holds (bit k for colour k of the set).
    quint8 extra = 0;
    quint16 matchedSet = 0;
};

// The code of a colour as the grids show it ("FF7F").
QString CodeOf(quint16 colour);
// A row's colours as codes; those past the end of the ROM are empty.
PaletteCodes CodesOf(const Row &row);

// Takes the palettes of a search, in offset order (the order within an offset: Raw, Lz77,
// LiteralRecord), on the thread that called the search, once the pass is over.
class Sink
{
public:
    virtual ~Sink() = default;
    virtual void take(const Row &row) = 0;
    // The rows of one part of the ROM at once, in offset order, after those of the parts before
    // it; a sink that keeps rows may keep the vector itself rather than copy its rows.
    virtual void takeAll(std::vector<Row> &&rows)
    {
        for (const Row &row : rows)
            take(row);
    }
};

// Collects rows in a vector.
class RowList : public Sink
{
public:
    void take(const Row &row) override { rows.push_back(row); }
    void takeAll(std::vector<Row> &&more) override
    {
        if (rows.empty())
            rows = std::move(more);
        else
            rows.insert(rows.end(), more.begin(), more.end());
    }
    std::vector<Row> rows;
};

// Watching and stopping a search from another thread. The search adds the bytes of each chunk
// to `scanned` as it goes (up to `total`, which it sets first) and stops before its next chunk
// once `cancel` is set; what it found before that still reaches the sink.
struct Progress
{
    std::atomic<bool> cancel{false};
    std::atomic<qint64> scanned{0};
    std::atomic<qint64> total{0};
};

struct Outcome
{
    bool ok = true;         // false: the ROM could not be read, and error says why
    bool cancelled = false; // stopped through Progress::cancel
    QString error;
};

// Every place the designed search would find, from the start of the ROM: with compressed
// false every offset (even or odd, overlapping) where the raw pattern of the grid's leading
// complete boxes lies; with compressed true every record or stream the compressed search
// accepts (a literal record with its size bytes 2-3 zero that the end of the ROM does not cut
// short, or a stream that decodes to the pattern). `matched` is the number of boxes in the pattern; no boxes, no rows.
Outcome FindAll(const RomStream::Source &rom, const PaletteCodes &grid, bool compressed, Sink &sink,
                Progress *progress = nullptr, const RomStream::Options &split = {});

} // namespace PaletteFind
