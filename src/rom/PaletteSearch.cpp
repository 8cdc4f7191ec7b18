#include "rom/PaletteSearch.h"

#include "color/GbaColor.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace PaletteSearch {

namespace {

using PaletteRecord::CompressedSize;
using PaletteRecord::CompressedTag;
using PaletteRecord::RawSize;

// How common a byte value is in ROM data, 0 (ordinary) to 3: zero fill, 0xFF padding and the
// small values of pointers and colour high bytes turn up far more often than the rest.
int commonness(char value)
{
    const quint8 b = static_cast<quint8>(value);
    if (b == 0x00)
        return 3;
    if (b == 0xFF)
        return 2;
    return b < 0x10 || b >= 0xF0 ? 1 : 0;
}

// The needle byte a search runs to with memchr: the first of the least common ones.
int anchorIndex(const QByteArray &needle)
{
    int best = 0;
    for (int i = 1; i < needle.size(); ++i) {
        if (commonness(needle.at(i)) < commonness(needle.at(best)))
            best = i;
    }
    return best;
}

// After this many candidates that were no match, a scan that met one every few bytes hands
// over to the shift-table search, whose cost does not depend on the data.
constexpr qint64 CandidateCheck = 1024;
constexpr qint64 DenseCandidateSpacing = 64;

// The first needle beginning in [first, last], by the platform's memmem.
qint64 searchForward(const char *base, qint64 first, qint64 last, const QByteArray &needle)
{
    const qint64 n = needle.size();
#if defined(__GLIBC__) || defined(__APPLE__)
    const void *hit = memmem(base + first, size_t(last - first + n), needle.constData(), size_t(n));
    return hit ? static_cast<const char *>(hit) - base : -1;
#else
    const std::boyer_moore_horspool_searcher searcher(needle.cbegin(), needle.cend());
    const char *end = base + last + n;
    const char *hit = std::search(base + first, end, searcher);
    return hit == end ? -1 : hit - base;
#endif
}

// The last needle beginning in [first, last]: the reversed needle in the reversed ROM.
qint64 searchBackward(const char *base, qint64 first, qint64 last, const QByteArray &needle)
{
    const qint64 n = needle.size();
    const std::string reversed(needle.crbegin(), needle.crend());
    const std::boyer_moore_horspool_searcher searcher(reversed.cbegin(), reversed.cend());
    const auto rbegin = std::make_reverse_iterator(base + last + n);
    const auto rend = std::make_reverse_iterator(base + first);
    const auto hit = std::search(rbegin, rend, searcher);
    return hit == rend ? -1 : (hit.base() - base) - n;
}

// The first needle beginning in [first, last], or -1; the whole needle must lie in hay. memchr
// runs to each place where the needle's rarest byte stands and memcmp tests the needle there;
// in ROM data that is faster than a shift table.
qint64 findForward(const QByteArray &hay, qint64 first, qint64 last, const QByteArray &needle)
{
    const qint64 n = needle.size();
    first = std::max<qint64>(first, 0);
    last = std::min<qint64>(last, hay.size() - n);
    if (n == 0 || first > last)
        return -1;
    const char *base = hay.constData();
    const int anchor = anchorIndex(needle);
    const char key = needle.at(anchor);
    qint64 misses = 0;
    for (qint64 at = first; at <= last;) {
        const void *hit = std::memchr(base + at + anchor, key, size_t(last - at + 1));
        if (!hit)
            return -1;
        const qint64 start = static_cast<const char *>(hit) - base - anchor;
        if (std::memcmp(base + start, needle.constData(), size_t(n)) == 0)
            return start;
        at = start + 1;
        if (++misses % CandidateCheck == 0 && at - first < misses * DenseCandidateSpacing)
            return at <= last ? searchForward(base, at, last, needle) : -1;
    }
    return -1;
}

// The last needle beginning in [first, last], or -1; as findForward, the other way.
qint64 findBackward(const QByteArray &hay, qint64 first, qint64 last, const QByteArray &needle)
{
    const qint64 n = needle.size();
    first = std::max<qint64>(first, 0);
    last = std::min<qint64>(last, hay.size() - n);
    if (n == 0 || first > last)
        return -1;
    const char *base = hay.constData();
#if defined(__GLIBC__)
    const int anchor = anchorIndex(needle);
    const char key = needle.at(anchor);
    qint64 misses = 0;
    for (qint64 at = last; at >= first;) {
        const void *hit = memrchr(base + first + anchor, key, size_t(at - first + 1));
        if (!hit)
            return -1;
        const qint64 start = static_cast<const char *>(hit) - base - anchor;
        if (std::memcmp(base + start, needle.constData(), size_t(n)) == 0)
            return start;
        at = start - 1;
        if (++misses % CandidateCheck == 0 && last - at < misses * DenseCandidateSpacing)
            return at >= first ? searchBackward(base, first, at, needle) : -1;
    }
    return -1;
#else
    return searchBackward(base, first, last, needle);
#endif
}

// The first byte equal to value in [first, last], or -1.
qint64 findByte(const QByteArray &hay, qint64 first, qint64 last, char value)
{
    first = std::max<qint64>(first, 0);
    last = std::min<qint64>(last, hay.size() - 1);
    if (first > last)
        return -1;
    const char *base = hay.constData();
    const void *hit = std::memchr(base + first, value, size_t(last - first + 1));
    return hit ? static_cast<const char *>(hit) - base : -1;
}

// The first record start r in [first, last] with 0x10 at r and the pattern at r + 5. The
// pattern search and the tag search leapfrog: each jumps to where the other could next
// agree, so whichever of the two is rarer in this ROM sets the pace.
qint64 findTaggedPattern(const QByteArray &rom, qint64 first, qint64 last, const QByteArray &pattern)
{
    constexpr qint64 colorsAt = PaletteRecord::CompressedColorOffset(0);
    const char tag = static_cast<char>(CompressedTag);
    for (qint64 start = first; start <= last;) {
        const qint64 match = findForward(rom, start + colorsAt, last + colorsAt, pattern);
        if (match < 0)
            return -1;
        const qint64 record = match - colorsAt;
        if (rom.at(record) == tag)
            return record;
        // No record begins here: go on from the next byte that could begin one.
        start = findByte(rom, record + 1, last, tag);
        if (start < 0)
            return -1;
    }
    return -1;
}

// Runs search(a, b) over pieces [a, b] of the candidate range [first, last], all at once, and
// gives the hit of the earliest piece that has one (forward) or of the latest (backward).
// search gives the first (or last) hit in its piece, or -1.
qint64 searchInPieces(qint64 first, qint64 last, bool forward, const SearchSplit &split,
                      const std::function<qint64(qint64, qint64)> &search)
{
    if (first > last)
        return -1;
    const qint64 span = last - first + 1;
    const qint64 minimum = std::max<qint64>(split.minimumPiece, 1);
    const int pieces = int(std::clamp<qint64>(span / minimum, 1, std::max(split.maximumPieces, 1)));
    if (pieces == 1)
        return search(first, last);

    const qint64 size = (span + pieces - 1) / pieces;
    std::vector<qint64> hits(size_t(pieces), -1);
    const auto run = [&](int piece) {
        const qint64 a = first + piece * size;
        hits[size_t(piece)] = a <= last ? search(a, std::min(last, a + size - 1)) : -1;
    };
    std::vector<std::thread> workers;
    workers.reserve(size_t(pieces));
    for (int piece = 1; piece < pieces; ++piece) {
        try {
            workers.emplace_back(run, piece);
        } catch (const std::system_error &) {
            run(piece); // no thread to be had: search this piece here
        }
    }
    run(0);
    for (std::thread &worker : workers)
        worker.join();

    if (forward) {
        for (qint64 hit : hits) {
            if (hit >= 0)
                return hit;
        }
    } else {
        for (auto hit = hits.crbegin(); hit != hits.crend(); ++hit) {
            if (*hit >= 0)
                return *hit;
        }
    }
    return -1;
}

QByteArray colourBytes(const PaletteCodes &grid, bool flagBytes)
{
    QByteArray pattern;
    const int boxes = LeadingCompleteBoxes(grid);
    for (int c = 0; c < boxes; ++c) {
        const std::array<quint8, 2> pair = ColorCodeToBytes(grid[c]);
        pattern.append(static_cast<char>(pair[0]));
        pattern.append(static_cast<char>(pair[1]));
        // The flag byte of the next literal block; none after the last block.
        if (flagBytes && c % 4 == 3 && c < PaletteRecord::ColorCount - 1)
            pattern.append('\0');
    }
    return pattern;
}

} // namespace

int SearchSplit::DefaultSearchPieces()
{
    static const int pieces = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    return pieces;
}

int LeadingCompleteBoxes(const PaletteCodes &grid)
{
    int count = 0;
    while (count < PaletteRecord::ColorCount && grid[count].size() == 4)
        ++count;
    return count;
}

QByteArray RawSearchPattern(const PaletteCodes &grid)
{
    return colourBytes(grid, false);
}

QByteArray CompressedSearchPattern(const PaletteCodes &grid)
{
    return colourBytes(grid, true);
}

std::optional<qint64> SearchRawPalette(const QByteArray &rom, const PaletteCodes &grid,
                                       qint64 searchStart, const SearchSplit &split)
{
    const QByteArray pattern = RawSearchPattern(grid);
    if (pattern.isEmpty())
        return std::nullopt;
    const qint64 hit = searchInPieces(
        std::max<qint64>(searchStart, 0), rom.size() - pattern.size(), true, split,
        [&](qint64 a, qint64 b) { return findForward(rom, a, b, pattern); });
    if (hit < 0)
        return std::nullopt;
    return hit;
}

CompressedSearchResult SearchCompressedPalette(const QByteArray &rom, const PaletteCodes &grid,
                                               qint64 searchStart, const SearchSplit &split)
{
    constexpr qint64 colorsAt = PaletteRecord::CompressedColorOffset(0);
    const QByteArray pattern = CompressedSearchPattern(grid);
    CompressedSearchResult result;
    if (pattern.isEmpty())
        return result;
    // Records that begin at the start or later, with the colours inside the ROM.
    const qint64 record = searchInPieces(
        std::max<qint64>(searchStart, 0), rom.size() - pattern.size() - colorsAt, true, split,
        [&](qint64 a, qint64 b) { return findTaggedPattern(rom, a, b, pattern); });
    // A record the ROM cuts short is no record, nor is any after it.
    if (record < 0 || record > rom.size() - CompressedSize)
        return result;
    result.offset = record;
    result.outcome = rom.at(record + 2) == '\0' && rom.at(record + 3) == '\0'
        ? CompressedSearchOutcome::Found
        : CompressedSearchOutcome::BadRecordSize;
    return result;
}

std::optional<qint64> FindCompressedNeighbour(const QByteArray &rom, qint64 currentOffset,
                                              bool forward, const SearchSplit &split)
{
    const QByteArray &header = PaletteRecord::StepHeader();
    // Headers of whole records only: the record's last byte must lie in the ROM.
    const qint64 lastRecord = rom.size() - CompressedSize;
    const qint64 first = forward ? currentOffset + 3 : 0;
    const qint64 last = forward ? lastRecord : std::min(currentOffset - 8, lastRecord);
    const qint64 hit = searchInPieces(first, last, forward, split, [&](qint64 a, qint64 b) {
        return forward ? findForward(rom, a, b, header) : findBackward(rom, a, b, header);
    });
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
