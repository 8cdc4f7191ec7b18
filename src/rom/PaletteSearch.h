#pragma once
#include "rom/PaletteRecord.h"

#include <QByteArray>
#include <QtGlobal>
#include <optional>

// Pattern searches and record steps over a whole ROM held in memory. Offsets are 0-based
// positions in the ROM; every function is pure.
namespace PaletteSearch {

using PaletteRecord::PaletteCodes;

// A search over a large ROM is shared out in pieces searched at the same time, each a range of
// places where a match may begin; the result is the same as from one piece. A single pass over
// 32 MiB costs about a seventh of reading the file, and splitting it is what keeps a search
// close to the read's cost. Tests make the pieces small so that every case crosses them.
struct SearchSplit
{
    qint64 minimumPiece = 4 * 1024 * 1024;
    int maximumPieces = DefaultSearchPieces();

    // Up to four, no more than the machine runs at once.
    static int DefaultSearchPieces();
};

// How many boxes, from box 0 on, hold exactly 4 characters: the first box that does not
// ends the pattern, and the boxes after it do not count even when complete.
int LeadingCompleteBoxes(const PaletteCodes &grid);
// The bytes of the leading complete boxes, two per box in ROM order.
QByteArray RawSearchPattern(const PaletteCodes &grid);
// The same with the flag byte 0x00 that follows colours 3, 7 and 11 in a record, wherever
// the pattern holds those colours.
QByteArray CompressedSearchPattern(const PaletteCodes &grid);

// The first offset at or after searchStart where the raw pattern lies; matches may be at
// odd offsets and may overlap an earlier one. Nothing when the pattern is empty.
std::optional<qint64> SearchRawPalette(const QByteArray &rom, const PaletteCodes &grid,
                                       qint64 searchStart, const SearchSplit &split = {});

enum class CompressedSearchOutcome {
    Found,        // a record at offset: 0x10, size bytes 2-3 zero, the colours at offset + 5
    NotFound,
    BadRecordSize // the first 0x10 before a match has size bytes 2-3 that are not both zero
};

struct CompressedSearchResult
{
    CompressedSearchOutcome outcome = CompressedSearchOutcome::NotFound;
    qint64 offset = -1; // the record's start, for Found and BadRecordSize
};

// Looks at records that begin at searchStart or later, that is at colour matches from
// searchStart + 5 on. A match whose record would not begin with 0x10 is passed over and the
// search goes on from the next byte, as is a record cut short by the end of the ROM.
CompressedSearchResult SearchCompressedPalette(const QByteArray &rom, const PaletteCodes &grid,
                                               qint64 searchStart, const SearchSplit &split = {});

// The next (forward) or previous record header 10 20 00 00 from currentOffset: forward the
// first one beginning at currentOffset + 3 or later, backward the last one beginning at
// currentOffset - 8 or earlier. Only headers of whole records (all 40 bytes in the ROM) count.
std::optional<qint64> FindCompressedNeighbour(const QByteArray &rom, qint64 currentOffset,
                                              bool forward, const SearchSplit &split = {});

// romLength - 32, the offset of the last whole raw palette; 0 for a shorter ROM.
qint64 LastRawOffset(qint64 romLength);
// An offset past the last whole raw palette becomes that palette's offset.
qint64 ClampRawOffset(qint64 offset, qint64 romLength);
// A raw step: 32 bytes on, clamped; 32 bytes back, never below 0.
qint64 NextRawOffset(qint64 currentOffset, qint64 romLength);
qint64 PreviousRawOffset(qint64 currentOffset);

} // namespace PaletteSearch
