#include "rom/ColourSetSearch.h"

#include "rom/ColourSetFilter.h"
#include "rom/Lz77.h"
#include "rom/PieceStream.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace ColourSetSearch {

namespace {

using namespace ColourSetFilter;
using PaletteFind::Layout;

// The 16 colours at `at`, low byte first.
inline void coloursAt(const uchar *at, std::array<quint16, ColorCount> &colours)
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    std::memcpy(colours.data(), at, RawSize);
#else
    for (int c = 0; c < ColorCount; ++c)
        colours[c] = colourAt(at + 2 * c);
#endif
}

// The set's colours a candidate holds and, when they are enough, its distinct colours outside
// the set; false when they are too few. `near` holds the set's colours each of the row's colours
// lies near, `matchedSet` all of them together.
bool judgeNear(const Masks &masks, Row &row, std::vector<quint64> &seen, const quint16 *near, quint16 matchedSet)
{
    row.matchedSet = matchedSet;
    row.matched = quint8(bitCount(matchedSet));
    if (row.matched < masks.required)
        return false;
    row.extra = quint8(distinctOutside(row.colours.data(), near, seen));
    return true;
}

// One piece's pass: raw windows over its places and 32 bytes either side (so that a window
// that outranks one of the piece's own is seen), streams at its own places only.
class PieceSearch
{
public:
    PieceSearch(const Masks &masks, PieceStream::Piece &piece)
        : masks(masks), piece(piece), marks(scratch->marks), rawRows(scratch->rawRows), streamRows(scratch->streamRows),
          seen(scratch->seen)
    {
        // Empty unless an earlier search stopped before finishing.
        rawRows.clear();
        streamRows.clear();
    }

    void visit(const uchar *window, qint64 lo, qint64 hi, qint64 first, qint64 last)
    {
        const uchar *base = window + (first - lo);
        const qint64 blocks = (last - first) / Block + 1;
        // One block more: the windows of the last block reach into it.
        markBlocks(base, blocks + 1, hi - first, masks, marks);
        const qint64 rawLast = std::min(last, hi - RawSize);
        const bool sentinels = usesSentinels(masks);
        if (sentinels)
            windowsAtSentinels(base, first, blocks, rawLast);
        for (qint64 group = 0; group * 64 < blocks; ++group) {
            // A window of block b lies in blocks b and b + 1.
            const quint64 windows = sentinels ? 0 : marks.windowBits[size_t(group)];
            for (quint64 bits = windows; bits != 0; bits &= bits - 1) {
                const qint64 b = group * 64 + __builtin_ctzll(bits);
                const qint64 at = first + Block * b;
                if (b >= blocks || at > rawLast)
                    continue;
                for (qint64 half = at; half < at + Block && half <= rawLast; half += Half)
                    windowsOf(base + (half - first), half, std::min<qint64>(Half, rawLast - half + 2) / 2);
            }
            for (quint64 bits = marks.headerBits[size_t(group)]; bits != 0; bits &= bits - 1) {
                const qint64 b = group * 64 + __builtin_ctzll(bits);
                for (quint64 places = b < blocks ? marks.headers[size_t(b)] : 0; places != 0; places &= places - 1) {
                    const qint64 place = first + Block * b + __builtin_ctzll(places);
                    if (place < piece.first || place > piece.last || place > last)
                        continue;
                    const uchar *at = window + (place - lo);
                    const qint64 available = std::min<qint64>(PaletteRecord::MaxStreamSize, hi - place);
                    if (!streamMayMatch(at, available, masks))
                        continue;
                    streamAt(at, available, place);
                }
            }
        }
    }

    void finish()
    {
        while (pendingCount > 0)
            settle();
        // Both lists are in offset order; merged, so is the piece's. (Streams are judged after
        // the raw windows of a whole run where only the sentinels were tested.)
        piece.rows.clear();
        piece.rows.reserve(rawRows.size() + streamRows.size());
        std::merge(rawRows.begin(), rawRows.end(), streamRows.begin(), streamRows.end(), std::back_inserter(piece.rows),
                   [](const Row &a, const Row &b) { return a.offset != b.offset ? a.offset < b.offset : a.layout < b.layout; });
        rawRows.clear();
        streamRows.clear();
    }

private:
    // Where only the sentinels were tested, a match holds one of them: the windows looked at are
    // those with a sentinel, each once, in offset order (the blocks' marks reach one block past
    // the run, where the windows of its last block end).
    void windowsAtSentinels(const uchar *base, qint64 first, qint64 blocks, qint64 rawLast)
    {
        qint64 next = first; // the windows before it have been looked at
        for (size_t word = 0; word < marks.nearBits.size(); ++word) {
            for (quint64 bits = marks.nearBits[word]; bits != 0; bits &= bits - 1) {
                const qint64 b = qint64(word) * 64 + __builtin_ctzll(bits);
                if (b > blocks)
                    return;
                // One bit a colour, its first byte's.
                for (quint64 at = marks.sentinelBytes[size_t(b)] & 0x5555555555555555ULL; at != 0; at &= at - 1) {
                    const qint64 sentinel = first + Block * b + __builtin_ctzll(at);
                    const qint64 from = std::max(next, sentinel - (RawSize - 2));
                    const qint64 to = std::min(sentinel, rawLast);
                    if (from > to)
                        continue;
                    windowsOf(base + (from - first), from, (to - from) / 2 + 1);
                    next = to + 2;
                }
            }
        }
    }

    struct Pending
    {
        Row row;
        bool outranked = false;
    };

    // The raw windows at `at` (even), at + 2, ...: `count` of them (16 at most), their 32 bytes
    // all there.
    void windowsOf(const uchar *bytes, qint64 at, qint64 count)
    {
        quint16 near[2 * ColorCount];
        quint16 held[ColorCount];
        int previous = -2; // the window judged last, and its colours outside the set
        int extra = 0;
        for (quint32 windows = windowsHolding(masks, bytes, int(count), near, held); windows != 0; windows &= windows - 1) {
            const int j = __builtin_ctz(windows);
            Row row;
            row.offset = at + 2 * j;
            coloursAt(bytes + 2 * j, row.colours);
            row.matchedSet = held[j];
            row.matched = quint8(bitCount(held[j]));
            // Windows in a row differ by a colour at each end.
            extra = j == previous + 1 ? distinctOutsideNext(bytes + 2 * previous, near + previous, extra)
                                      : distinctOutside(row.colours.data(), near + j, seen);
            row.extra = quint8(extra);
            previous = j;
            offerRaw(row);
        }
    }

    // Of raw windows less than 32 bytes apart holding the same colours, the better-ranked stays.
    void offerRaw(const Row &row)
    {
        while (pendingCount > 0 && pendingAt(0).row.offset <= row.offset - RawSize)
            settle();
        Pending fresh{row, false};
        for (int k = 0; k < pendingCount; ++k) {
            Pending &earlier = pendingAt(k);
            if (earlier.row.matchedSet != row.matchedSet)
                continue;
            if (RanksBefore(row, earlier.row))
                earlier.outranked = true;
            else
                fresh.outranked = true;
        }
        pendingAt(pendingCount++) = fresh;
    }

    // The raw windows less than 32 bytes before the newest: 16 at most.
    Pending &pendingAt(int k) { return pending[size_t((pendingFirst + k) % int(pending.size()))]; }

    void settle()
    {
        const Pending &oldest = pendingAt(0);
        if (!oldest.outranked && oldest.row.offset >= piece.first && oldest.row.offset <= piece.last)
            rawRows.push_back(oldest.row);
        pendingFirst = (pendingFirst + 1) % int(pending.size());
        --pendingCount;
    }

    void streamAt(const uchar *at, qint64 available, qint64 place)
    {
        const auto *bytes = reinterpret_cast<const char *>(at);
        uchar first[RawSize];
        qsizetype size = RawSize;
        Layout layout = Layout::Lz77;
        if (PaletteRecord::IsLiteralRecord(bytes, qsizetype(available))) {
            // Its colours lie in four runs of eight between the flag bytes: nothing to decode.
            for (int run = 0; run < 4; ++run)
                std::memcpy(first + 8 * run, at + PaletteRecord::CompressedColorOffset(4 * run), 8);
            layout = Layout::LiteralRecord;
        } else {
            // The size first: most places the filter lets through claim too few bytes.
            size = Lz77::DecodedSize(bytes, available);
            if (size < RawSize || !PaletteRecord::PassesHeaderTest(bytes, available))
                return;
            // A stream decodes at most 18 bytes for every 2 it has, and 18 for the last byte.
            if (size > (available - Lz77::HeaderSize) / 2 * 18 + 18)
                return;
            if (Lz77::DecodeInto(bytes, available, reinterpret_cast<char *>(first), RawSize) < 0)
                return;
        }
        // Most streams in tile data hold too few of the set: told before a row is made.
        quint16 near[ColorCount];
        const quint16 matchedSet = nearOfColours(masks, first, near);
        if (bitCount(matchedSet) < masks.required)
            return;
        // The whole stream must decode too; a palette's own size was decoded whole already.
        if (size > RawSize && Lz77::Examine(bytes, available) != Lz77::Verdict::Decodes)
            return;
        Row &row = streamRows.emplace_back();
        row.offset = place;
        row.layout = layout;
        coloursAt(first, row.colours);
        judgeNear(masks, row, seen, near, matchedSet);
    }


    const Masks &masks;
    PieceStream::Piece &piece;
    // Kept between searches; `seen` is all clear between candidates.
    struct Scratch
    {
        BlockMarks marks;
        std::vector<quint64> seen = std::vector<quint64>((ColourBits + 1) / 64, 0);
        std::vector<Row> rawRows;
        std::vector<Row> streamRows;
    };
    const PieceStream::Kept<Scratch> scratch;
    BlockMarks &marks;
    std::array<Pending, 16> pending;
    int pendingFirst = 0;
    int pendingCount = 0;
    // The piece's raw and stream rows until finish() merges them.
    std::vector<Row> &rawRows;
    std::vector<Row> &streamRows;
    std::vector<quint64> &seen;
};

} // namespace

Outcome Search(const RomStream::Source &rom, const Query &query, Sink &sink, Progress *progress,
               const RomStream::Options &split)
{
    if (const QString problem = rom.error(); !problem.isEmpty())
        return Outcome{false, false, problem};
    if (query.tolerance < 0 || query.tolerance > MaxTolerance || DistinctColours(query).empty())
        return Outcome{};
    const Masks masks(query);
    const qint64 size = rom.size();
    std::vector<PieceStream::Piece> pieces = PieceStream::ShareOut(size, split);
    if (progress)
        progress->total = size;
    RomStream::RunPieces(pieces.size(), [&](size_t index) {
        PieceStream::Piece &piece = pieces[index];
        PieceSearch search(masks, piece);
        const qint64 from = std::max<qint64>(0, piece.first - RawSize);
        const qint64 to = std::min(size - 1, piece.last + RawSize);
        PieceStream::Stream(rom, from, to, PaletteRecord::MaxStreamSize, split.chunkSize, progress, piece,
                            [&search](const uchar *window, qint64 lo, qint64 hi, qint64 first, qint64 last) {
                                search.visit(window, lo, hi, first, last);
                            });
        // What was found before a cancel or a failed read is kept.
        search.finish();
    });
    return PieceStream::Deliver(pieces, sink, progress);
}

} // namespace ColourSetSearch
