#include "rom/PaletteSearch.h"

#include "color/GbaColor.h"
#include "rom/Lz77.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

namespace PaletteSearch {

namespace {

using CandidateScan::Probe;
using PaletteRecord::CompressedSize;
using PaletteRecord::CompressedTag;
using PaletteRecord::RawSize;

constexpr int ColoursAt = PaletteRecord::CompressedColorOffset(0);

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

Probe probeAt(const QByteArray &bytes, int offset, int shift = 0)
{
    return Probe{offset + shift, quint8(bytes.at(offset))};
}

// The pattern's last byte and, as far from it as can be, a byte of another value: in uniform
// data one of the two always fails, and in any data two bytes far apart seldom both agree.
void chooseProbes(const QByteArray &pattern, int shift, Probe &a, Probe &b)
{
    const int last = int(pattern.size()) - 1;
    int other = 0;
    while (other < last && pattern.at(other) == pattern.at(last))
        ++other;
    if (other == last)
        other = 0;
    a = probeAt(pattern, last, shift);
    b = probeAt(pattern, other, shift);
}

// Up to eight more pattern bytes, spread over it, other than the first two probes and each
// other: on data made of the pattern's own few byte values (00/FF runs) only so many of them
// leave few places for the whole compare.
CandidateScan::Refine refineProbes(const QByteArray &pattern, Probe a, Probe b)
{
    CandidateScan::Refine refine;
    const int size = int(pattern.size());
    constexpr int Spread = int(std::size(refine.probe)) + 1;
    for (int part = 1; part < Spread; ++part) {
        const int at = size * part / Spread;
        bool taken = at == a.offset || at == b.offset;
        for (int k = 0; k < refine.count; ++k)
            taken = taken || refine.probe[k].offset == at;
        if (!taken)
            refine.probe[refine.count++] = probeAt(pattern, at);
    }
    return refine;
}

bool equalAt(const uchar *at, qint64 available, const QByteArray &pattern, int from = 0)
{
    return available >= from + pattern.size() && std::memcmp(at + from, pattern.constData(), size_t(pattern.size())) == 0;
}

enum Kind { NoMatch = 0, Match = 1, BadSize = 2 };

const char *chars(const uchar *at)
{
    return reinterpret_cast<const char *>(at);
}

std::optional<qint64> inMemory(const Found &found)
{
    return found.offset;
}

Found asFound(const RomStream::Hit &hit)
{
    Found found;
    found.ok = hit.ok;
    found.error = hit.error;
    if (hit.ok && hit.offset >= 0)
        found.offset = hit.offset;
    return found;
}

// A header 10 20 00 00 in front of the bounds of a step: forward from currentOffset + 3,
// backward up to currentOffset - 8.
RomStream::Scan stepScan(qint64 currentOffset, bool forward)
{
    RomStream::Scan scan;
    scan.forward = forward;
    scan.first = forward ? currentOffset + 3 : 0;
    scan.last = forward ? std::numeric_limits<qint64>::max() : currentOffset - 8;
    // Tag and first size byte: together rare in tiles full of zeros, unlike a zero three bytes
    // on. Runs like 10 20 00 01 pass both, and the third probe, the last size byte, takes over.
    scan.a = Probe{0, CompressedTag};
    scan.b = Probe{1, 0x20};
    scan.refine.probe[0] = Probe{3, 0};
    scan.refine.probe[1] = Probe{2, 0};
    scan.refine.count = 2;
    return scan;
}

bool stepHeaderAt(const uchar *at)
{
    return std::memcmp(at, PaletteRecord::StepHeader().constData(), 4) == 0;
}

// The stream at `at` as Lz77::Examine sees it, with every byte it can use that the ROM holds;
// nothing when they cannot be read.
std::optional<Lz77::Verdict> examineStream(RomStream::Reader &reader, qint64 at, qint64 romSize)
{
    char header[Lz77::HeaderSize];
    if (!reader.read(at, header, Lz77::HeaderSize))
        return std::nullopt;
    // Every decoded byte a literal, one flag byte for eight, and a reference cut to the last.
    const qint64 size = Lz77::DecodedSize(header, Lz77::HeaderSize);
    const qint64 most = Lz77::HeaderSize + size + (size + 7) / 8 + 2;
    QByteArray bytes(std::min(most, romSize - at), Qt::Uninitialized);
    if (!reader.read(at, bytes.data(), bytes.size()))
        return std::nullopt;
    return Lz77::Examine(bytes.constData(), bytes.size());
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
    return colourBytes(grid, false);
}

QByteArray CompressedSearchPattern(const PaletteCodes &grid)
{
    return colourBytes(grid, true);
}

PatternProbes RawPatternProbes(const QByteArray &pattern)
{
    PatternProbes probes;
    chooseProbes(pattern, 0, probes.a, probes.b);
    probes.refine = refineProbes(pattern, probes.a, probes.b);
    return probes;
}

Found SearchRawPalette(const RomStream::Source &rom, const PaletteCodes &grid, qint64 searchStart,
                       const SearchSplit &split)
{
    const QByteArray pattern = RawSearchPattern(grid);
    if (pattern.isEmpty())
        return Found{};
    RomStream::Scan scan;
    scan.first = std::max<qint64>(searchStart, 0);
    scan.last = rom.size() - pattern.size();
    scan.span = int(pattern.size());
    const PatternProbes probes = RawPatternProbes(pattern);
    scan.a = probes.a;
    scan.b = probes.b;
    scan.refine = probes.refine;
    RomStream::SetTest(scan, [&pattern](const uchar *at, qint64 available) {
        return equalAt(at, available, pattern) ? Match : NoMatch;
    });
    return asFound(RomStream::Run(rom, scan, split));
}

std::optional<qint64> SearchRawPalette(const QByteArray &rom, const PaletteCodes &grid, qint64 searchStart,
                                       const SearchSplit &split)
{
    return inMemory(SearchRawPalette(RomStream::MemorySource(rom), grid, searchStart, split));
}

CompressedSearchResult SearchCompressedPalette(const RomStream::Source &rom, const PaletteCodes &grid,
                                               qint64 searchStart, const SearchSplit &split)
{
    const QByteArray literal = CompressedSearchPattern(grid);
    const QByteArray decoded = RawSearchPattern(grid);
    CompressedSearchResult result;
    if (literal.isEmpty())
        return result;
    RomStream::Scan scan;
    scan.first = std::max<qint64>(searchStart, 0);
    scan.last = rom.size() - 1;
    scan.span = PaletteRecord::MaxStreamSize;
    // Both forms begin with the tag and, five bytes on, colour 0's first byte: a stream's first
    // token is always a literal.
    scan.a = Probe{0, CompressedTag};
    scan.b = probeAt(decoded, 0, ColoursAt);
    // The eight bytes after the first flag byte: colours 0-3 of a literal record, and under a
    // flag byte 0 a stream's first eight decoded bytes. Compared at once, as one word.
    const int firstBlock = int(std::min<qsizetype>(8, decoded.size()));
    char blockBytes[8] = {};
    char maskBytes[8] = {};
    std::memcpy(blockBytes, decoded.constData(), size_t(firstBlock));
    std::memset(maskBytes, 0xFF, size_t(firstBlock));
    quint64 blockValue = 0;
    quint64 blockMask = 0;
    std::memcpy(&blockValue, blockBytes, 8);
    std::memcpy(&blockMask, maskBytes, 8);
    RomStream::SetTest(scan, [&literal, &decoded, blockValue, blockMask](const uchar *at, qint64 available) {
        bool firstBlockSame = false;
        if (available >= ColoursAt + 8) {
            quint64 word = 0;
            std::memcpy(&word, at + ColoursAt, 8);
            firstBlockSame = ((word ^ blockValue) & blockMask) == 0;
        } else {
            firstBlockSame = equalAt(at, available, decoded.left(8), ColoursAt);
        }
        if (firstBlockSame && available >= CompressedSize && equalAt(at, available, literal, ColoursAt)) {
            if (at[2] != 0 || at[3] != 0)
                return BadSize;
            // Fewer bytes than any such stream may use are the end of the ROM: a record cut
            // short there does not decode.
            if (available < PaletteRecord::MaxStreamSize && Lz77::Examine(chars(at), available) == Lz77::Verdict::CutShort)
                return NoMatch;
            return Match;
        }
        // A stream that decodes to a palette; byte 1 gives at least 32 bytes.
        if (available < 4 || at[1] < RawSize || at[2] != 0 || at[3] != 0)
            return NoMatch;
        // Under a flag byte 0, a first block that differs rules the stream out undecoded.
        if (at[4] == 0 && !firstBlockSame)
            return NoMatch;
        if (!Lz77::StartsWith(chars(at), available, decoded)
            || Lz77::Examine(chars(at), available) != Lz77::Verdict::Decodes)
            return NoMatch;
        return Match;
    });
    // A stream of another size (a 256-colour palette whose first colours are the pattern) is
    // passed over, as the step passes over it; so is one cut short by the end of the ROM. Only
    // bytes that are no stream stop the search. Such a stream can be longer than the span.
    const qint64 romSize = rom.size();
    scan.confirm = [romSize](qint64 place, int kind, RomStream::Reader &reader) {
        if (kind != BadSize)
            return kind;
        const std::optional<Lz77::Verdict> verdict = examineStream(reader, place, romSize);
        if (!verdict)
            return -1;
        return *verdict == Lz77::Verdict::Invalid ? int(BadSize) : int(NoMatch);
    };
    const RomStream::Hit hit = RomStream::Run(rom, scan, split);
    if (!hit.ok) {
        result.outcome = CompressedSearchOutcome::ReadFailed;
        result.error = hit.error;
    } else if (hit.offset >= 0) {
        result.offset = hit.offset;
        result.outcome = hit.kind == Match ? CompressedSearchOutcome::Found : CompressedSearchOutcome::BadRecordSize;
    }
    return result;
}

CompressedSearchResult SearchCompressedPalette(const QByteArray &rom, const PaletteCodes &grid,
                                               qint64 searchStart, const SearchSplit &split)
{
    return SearchCompressedPalette(RomStream::MemorySource(rom), grid, searchStart, split);
}

std::optional<qint64> FindCompressedNeighbour(const QByteArray &rom, qint64 currentOffset, bool forward,
                                              const SearchSplit &split)
{
    RomStream::Scan scan = stepScan(currentOffset, forward);
    // Headers of whole records only: the record's last byte must lie in the ROM.
    scan.last = std::min<qint64>(scan.last, rom.size() - CompressedSize);
    scan.span = CompressedSize;
    RomStream::SetTest(scan, [](const uchar *at, qint64 available) {
        return available >= CompressedSize && stepHeaderAt(at) ? Match : NoMatch;
    });
    return inMemory(asFound(RomStream::Run(RomStream::MemorySource(rom), scan, split)));
}

Found FindCompressedPalette(const RomStream::Source &rom, qint64 currentOffset, bool forward,
                            const SearchSplit &split)
{
    RomStream::Scan scan = stepScan(currentOffset, forward);
    // A stream of 32 bytes uses 41 bytes at most: 31 literals, a reference for the last byte
    // and four flag bytes.
    scan.span = 4 + 4 + 31 + 2;
    RomStream::SetTest(scan, [](const uchar *at, qint64 available) {
        return available >= 4 && stepHeaderAt(at) && Lz77::Decode(chars(at), available) ? Match : NoMatch;
    });
    return asFound(RomStream::Run(rom, scan, split));
}

std::optional<qint64> FindCompressedPalette(const QByteArray &rom, qint64 currentOffset, bool forward,
                                            const SearchSplit &split)
{
    return inMemory(FindCompressedPalette(RomStream::MemorySource(rom), currentOffset, forward, split));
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
