#include "editor/PaletteSearch.h"

#include "color/GbaColor.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>

namespace PaletteSearch {

namespace {

using PaletteRecord::CompressedSize;
using PaletteRecord::CompressedTag;
using PaletteRecord::RawSize;

// The first occurrence of needle that begins in [from, to - needle size], or -1.
qint64 findForward(const QByteArray &hay, qint64 from, qint64 to, const QByteArray &needle)
{
    const qint64 n = needle.size();
    to = std::min<qint64>(to, hay.size());
    from = std::max<qint64>(from, 0);
    if (n == 0 || from > to - n)
        return -1;
    const char *base = hay.constData();
#if defined(__GLIBC__) || defined(__APPLE__)
    const void *hit = memmem(base + from, size_t(to - from), needle.constData(), size_t(n));
    return hit ? static_cast<const char *>(hit) - base : -1;
#else
    const std::boyer_moore_horspool_searcher searcher(needle.cbegin(), needle.cend());
    const char *hit = std::search(base + from, base + to, searcher);
    return hit == base + to ? -1 : hit - base;
#endif
}

// Like findForward for a short needle whose first byte is rare in a ROM (the record header):
// memchr runs to each candidate at full speed, where a shift table gains nothing.
qint64 findShortForward(const QByteArray &hay, qint64 from, qint64 to, const QByteArray &needle)
{
    const qint64 n = needle.size();
    to = std::min<qint64>(to, hay.size());
    from = std::max<qint64>(from, 0);
    if (n == 0 || from > to - n)
        return -1;
    const char *base = hay.constData();
    const char *p = base + from;
    const char *last = base + to - n; // last place a match may begin
    while (p <= last) {
        p = static_cast<const char *>(std::memchr(p, needle.at(0), size_t(last - p + 1)));
        if (!p)
            return -1;
        if (std::memcmp(p, needle.constData(), size_t(n)) == 0)
            return p - base;
        ++p;
    }
    return -1;
}

// The last occurrence of needle that begins in [0, lastStart], or -1.
qint64 findShortBackward(const QByteArray &hay, qint64 lastStart, const QByteArray &needle)
{
    const qint64 n = needle.size();
    lastStart = std::min<qint64>(lastStart, hay.size() - n);
    if (n == 0 || lastStart < 0)
        return -1;
    const char *base = hay.constData();
#if defined(__GLIBC__)
    qint64 count = lastStart + 1; // candidates for the first byte lie in [0, count)
    while (count > 0) {
        const char *p = static_cast<const char *>(memrchr(base, needle.at(0), size_t(count)));
        if (!p)
            return -1;
        if (std::memcmp(p, needle.constData(), size_t(n)) == 0)
            return p - base;
        count = p - base;
    }
    return -1;
#else
    // Search the reversed ROM for the reversed needle.
    const std::string reversed(needle.crbegin(), needle.crend());
    const std::boyer_moore_horspool_searcher searcher(reversed.cbegin(), reversed.cend());
    const auto rbegin = std::make_reverse_iterator(base + lastStart + n);
    const auto rend = std::make_reverse_iterator(base);
    const auto hit = std::search(rbegin, rend, searcher);
    return hit == rend ? -1 : (hit.base() - base) - n;
#endif
}

// The first byte equal to value at from or later, or -1.
qint64 findByte(const QByteArray &hay, qint64 from, char value)
{
    from = std::max<qint64>(from, 0);
    if (from >= hay.size())
        return -1;
    const char *base = hay.constData();
    const void *hit = std::memchr(base + from, value, size_t(hay.size() - from));
    return hit ? static_cast<const char *>(hit) - base : -1;
}

} // namespace

int LeadingCompleteBoxes(const PaletteCodes &grid)
{
    int count = 0;
    while (count < PaletteRecord::ColorCount && grid[count].size() == 4)
        ++count;
    return count;
}

QByteArray RawSearchPattern(const PaletteCodes &grid)
{
    QByteArray pattern;
    const int boxes = LeadingCompleteBoxes(grid);
    for (int c = 0; c < boxes; ++c) {
        const std::array<quint8, 2> pair = ColorCodeToBytes(grid[c]);
        pattern.append(static_cast<char>(pair[0]));
        pattern.append(static_cast<char>(pair[1]));
    }
    return pattern;
}

QByteArray CompressedSearchPattern(const PaletteCodes &grid)
{
    QByteArray pattern;
    const int boxes = LeadingCompleteBoxes(grid);
    for (int c = 0; c < boxes; ++c) {
        const std::array<quint8, 2> pair = ColorCodeToBytes(grid[c]);
        pattern.append(static_cast<char>(pair[0]));
        pattern.append(static_cast<char>(pair[1]));
        // The flag byte of the next literal block; none after the last block.
        if (c % 4 == 3 && c < PaletteRecord::ColorCount - 1)
            pattern.append('\0');
    }
    return pattern;
}

std::optional<qint64> SearchRawPalette(const QByteArray &rom, const PaletteCodes &grid,
                                       qint64 searchStart)
{
    const qint64 hit = findForward(rom, searchStart, rom.size(), RawSearchPattern(grid));
    if (hit < 0)
        return std::nullopt;
    return hit;
}

CompressedSearchResult SearchCompressedPalette(const QByteArray &rom, const PaletteCodes &grid,
                                               qint64 searchStart)
{
    constexpr qint64 colorsAt = PaletteRecord::CompressedColorOffset(0);
    const QByteArray pattern = CompressedSearchPattern(grid);
    const char tag = static_cast<char>(CompressedTag);
    CompressedSearchResult result;
    if (pattern.isEmpty())
        return result;

    // The first record start r >= start with 0x10 at r and the pattern at r + 5. The two
    // searches leapfrog: each jumps to where the other could next agree, so whichever of
    // the pattern or the tag byte is rarer in this ROM sets the pace.
    qint64 start = std::max<qint64>(searchStart, 0);
    for (;;) {
        const qint64 match = findForward(rom, start + colorsAt, rom.size(), pattern);
        if (match < 0)
            return result;
        const qint64 record = match - colorsAt;
        if (rom.at(record) != tag) {
            // No record begins here: go on with the next byte that could begin one.
            start = findByte(rom, record + 1, tag);
            if (start < 0)
                return result;
            continue;
        }
        // A record the ROM cuts short is no record, nor is any after it.
        if (record > rom.size() - CompressedSize)
            return result;
        result.offset = record;
        result.outcome = rom.at(record + 2) == '\0' && rom.at(record + 3) == '\0'
            ? CompressedSearchOutcome::Found
            : CompressedSearchOutcome::BadRecordSize;
        return result;
    }
}

std::optional<qint64> FindCompressedNeighbour(const QByteArray &rom, qint64 currentOffset,
                                              bool forward)
{
    const QByteArray &header = PaletteRecord::StepHeader();
    // Headers of whole records only: the record's last byte must lie in the ROM.
    const qint64 lastRecord = rom.size() - CompressedSize;
    qint64 hit = -1;
    if (forward)
        hit = findShortForward(rom, currentOffset + 3, lastRecord + header.size(), header);
    else if (currentOffset - 8 >= 0)
        hit = findShortBackward(rom, std::min(currentOffset - 8, lastRecord), header);
    if (hit < 0)
        return std::nullopt;
    return hit;
}

qint64 LastRawOffset(qint64 romLength)
{
    return std::max<qint64>(romLength - RawSize, 0);
}

qint64 ClampRawOffset(qint64 offset, qint64 romLength)
{
    return std::min(std::max<qint64>(offset, 0), LastRawOffset(romLength));
}

qint64 NextRawOffset(qint64 currentOffset, qint64 romLength)
{
    return ClampRawOffset(currentOffset + RawSize, romLength);
}

qint64 PreviousRawOffset(qint64 currentOffset)
{
    return std::max<qint64>(currentOffset - RawSize, 0);
}

} // namespace PaletteSearch
