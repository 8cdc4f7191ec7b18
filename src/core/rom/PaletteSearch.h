#pragma once
#include "rom/PaletteRecord.h"
#include "rom/RomStream.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

// Pattern searches and record steps over a ROM, read once per search in chunks (RomStream).
// Offsets are 0-based positions in the ROM. Each function has a form over bytes in memory,
// which reads them through the same chunks.
namespace PaletteSearch {

using PaletteRecord::PaletteCodes;

// How a search is shared out and read: pieces of at least minimumPiece places, up to
// maximumPieces of them, each read chunkSize bytes at a time. The result never depends on it.
using SearchSplit = RomStream::Options;

// How many boxes, from box 0 on, hold exactly 4 characters: the first box that does not
// ends the pattern, and the boxes after it do not count even when complete.
int LeadingCompleteBoxes(const PaletteCodes &grid);
// The bytes of the leading complete boxes, two per box in ROM order.
QByteArray RawSearchPattern(const PaletteCodes &grid);
// The same with the flag byte 0x00 that follows colours 3, 7 and 11 in a literal record,
// wherever the pattern holds those colours.
QByteArray CompressedSearchPattern(const PaletteCodes &grid);

// The candidate filter of a raw pattern: two probes far apart and up to eight refining ones.
struct PatternProbes
{
    CandidateScan::Probe a;
    CandidateScan::Probe b;
    CandidateScan::Refine refine;
};
PatternProbes RawPatternProbes(const QByteArray &pattern);

// A place found in a ROM file, or none; ok is false when the file could not be read.
struct Found
{
    std::optional<qint64> offset;
    bool ok = true;
    QString error;
};

// The first offset at or after searchStart where the raw pattern lies; matches may be at
// odd offsets and may overlap an earlier one. Nothing when the pattern is empty.
Found SearchRawPalette(const RomStream::Source &rom, const PaletteCodes &grid, qint64 searchStart,
                       const SearchSplit &split = {});
std::optional<qint64> SearchRawPalette(const QByteArray &rom, const PaletteCodes &grid, qint64 searchStart,
                                       const SearchSplit &split = {});

enum class CompressedSearchOutcome {
    Found,         // a palette at offset (see SearchCompressedPalette)
    NotFound,
    BadRecordSize, // the first literal match has a 0x10 whose size bytes 2-3 are not both zero
    ReadFailed     // the ROM file could not be read; error says why
};

struct CompressedSearchResult
{
    CompressedSearchOutcome outcome = CompressedSearchOutcome::NotFound;
    qint64 offset = -1; // the record's start, for Found and BadRecordSize
    QString error;
};

// The first place r at or after searchStart that holds the grid's colours compressed: either
//  - a literal record: 0x10 at r and the pattern with its flag bytes at r + 5, the record's 40
//    bytes in the ROM and not a stream cut short by its end (Found); when bytes r + 2 and r + 3
//    are not both zero, BadRecordSize, unless the bytes there are a whole LZ77 stream (of
//    another size than a palette's) or one cut short by the end of the ROM: those are passed
//    over; or
//  - a stream that passes the header test and decodes within the ROM to at least 32 bytes,
//    the first of them the raw pattern, back-references and all (Found).
CompressedSearchResult SearchCompressedPalette(const RomStream::Source &rom, const PaletteCodes &grid,
                                               qint64 searchStart, const SearchSplit &split = {});
CompressedSearchResult SearchCompressedPalette(const QByteArray &rom, const PaletteCodes &grid,
                                               qint64 searchStart, const SearchSplit &split = {});

// The next (forward) or previous header 10 20 00 00 from currentOffset: forward the first one
// beginning at currentOffset + 3 or later, backward the last one beginning at currentOffset - 8
// or earlier. Only headers of whole literal-sized records (40 bytes in the ROM) count.
std::optional<qint64> FindCompressedNeighbour(const QByteArray &rom, qint64 currentOffset, bool forward,
                                              const SearchSplit &split = {});

// The step between compressed palettes: as FindCompressedNeighbour, but a header counts when
// its stream decodes within the ROM, however few bytes it uses; one that does not is passed.
Found FindCompressedPalette(const RomStream::Source &rom, qint64 currentOffset, bool forward,
                            const SearchSplit &split = {});
std::optional<qint64> FindCompressedPalette(const QByteArray &rom, qint64 currentOffset, bool forward,
                                            const SearchSplit &split = {});

// romLength - 32, the offset of the last whole raw palette; 0 for a shorter ROM.
qint64 LastRawOffset(qint64 romLength);
// An offset past the last whole raw palette becomes that palette's offset.
qint64 ClampRawOffset(qint64 offset, qint64 romLength);
// A raw step: 32 bytes on, clamped; 32 bytes back, never below 0.
qint64 NextRawOffset(qint64 currentOffset, qint64 romLength);
qint64 PreviousRawOffset(qint64 currentOffset);

} // namespace PaletteSearch
