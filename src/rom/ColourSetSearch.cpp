#include "rom/ColourSetSearch.h"

#include "rom/Lz77.h"
#include "rom/PieceStream.h"

#include <algorithm>
#include <cstring>
#include <deque>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ZIXARA_SET_X86 1
#include <immintrin.h>
#endif

namespace ColourSetSearch {

namespace {

using PaletteFind::Layout;
using PaletteRecord::ColorCount;
using PaletteRecord::RawSize;

constexpr int Block = 32;        // bytes: 16 colours, the places of one vector
constexpr quint16 ColourBits = 0x7FFF;

int channel(quint16 colour, int which)
{
    return (colour >> (5 * which)) & 0x1F;
}

// What a search needs of its query, made once: for every 15-bit colour the set's colours it
// lies near (bit k for colour k), and the same per channel for the vector filter.
struct Masks
{
    std::vector<quint16> set;
    int required = 0;
    int tolerance = 0;
    std::vector<quint16> held = std::vector<quint16>(ColourBits + 1, 0);
    // [group of eight set colours][channel][value 0-31]: the group's colours whose channel
    // lies within the tolerance of the value.
    alignas(32) quint8 channels[2][3][32] = {};
    int groups = 1;

    explicit Masks(const Query &query)
        : set(DistinctColours(query))
        , required(RequiredCount(query))
        , tolerance(query.tolerance)
    {
        groups = set.size() > 8 ? 2 : 1;
        for (size_t k = 0; k < set.size(); ++k) {
            for (int which = 0; which < 3; ++which) {
                const int centre = channel(set[k], which);
                for (int v = std::max(0, centre - tolerance); v <= std::min(31, centre + tolerance); ++v)
                    channels[k / 8][which][v] |= quint8(1u << (k % 8));
            }
        }
        for (int c = 0; c <= ColourBits; ++c) {
            quint16 bits = 0;
            for (size_t k = 0; k < set.size(); ++k) {
                if ((channels[k / 8][0][channel(quint16(c), 0)] & channels[k / 8][1][channel(quint16(c), 1)]
                     & channels[k / 8][2][channel(quint16(c), 2)] & (1u << (k % 8))) != 0)
                    bits |= quint16(1u << k);
            }
            held[size_t(c)] = bits;
        }
    }
};

quint16 colourAt(const uchar *at)
{
    return quint16(at[0] | at[1] << 8);
}

// The set's colours a candidate holds, and its distinct colours outside the set.
void judge(const Masks &masks, Row &row)
{
    quint16 matchedSet = 0;
    int extra = 0;
    for (int c = 0; c < ColorCount; ++c) {
        const quint16 colour = row.colours[c] & ColourBits;
        const quint16 near = masks.held[colour];
        matchedSet |= near;
        if (near != 0)
            continue;
        bool seen = false;
        for (int d = 0; d < c && !seen; ++d)
            seen = (row.colours[d] & ColourBits) == colour;
        extra += seen ? 0 : 1;
    }
    row.matchedSet = matchedSet;
    row.matched = quint8(__builtin_popcount(matchedSet));
    row.extra = quint8(extra);
}

// The filter's answer for the blocks of a run: bit b of `held` when a colour of block b is near
// one of the set's, and per block the places that begin with 0x10 and have 0 three bytes on
// (where a stream header can lie).
struct BlockMarks
{
    std::vector<quint64> held;
    std::vector<quint32> headers;

    void reset(qint64 blocks)
    {
        held.assign(size_t(blocks / 64 + 2), 0);
        headers.assign(size_t(blocks + 1), 0);
    }
    bool isHeld(qint64 b) const { return (held[size_t(b / 64)] >> (b % 64)) & 1; }
};

// Blocks [from, to) of the run at base, each with all its bytes and three more there.
void markPlain(const uchar *base, qint64 from, qint64 to, const Masks &masks, BlockMarks &marks)
{
    for (qint64 b = from; b < to; ++b) {
        const uchar *at = base + Block * b;
        bool held = false;
        quint32 headers = 0;
        for (int k = 0; k < Block; k += 2)
            held = held || masks.held[colourAt(at + k) & ColourBits] != 0;
        for (int k = 0; k < Block; ++k)
            headers |= quint32(at[k] == Lz77::Tag && at[k + 3] == 0) << k;
        marks.held[size_t(b / 64)] |= quint64(held) << (b % 64);
        marks.headers[size_t(b)] = headers;
    }
}

#ifdef ZIXARA_SET_X86

bool hasAvx2()
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

// A 32-entry byte table looked up by the 5-bit values in the low bytes of 16-bit lanes.
__attribute__((target("avx2"), always_inline)) inline __m256i lookup(__m256i low, __m256i high, __m256i values)
{
    return _mm256_blendv_epi8(_mm256_shuffle_epi8(low, values), _mm256_shuffle_epi8(high, values),
                              _mm256_slli_epi16(values, 3));
}

__attribute__((target("avx2"), noinline)) qint64 markAvx2(const uchar *base, qint64 blocks, const Masks &masks,
                                                          BlockMarks &marks)
{
    const __m256i five = _mm256_set1_epi16(0x1F);
    const __m256i lowBytes = _mm256_set1_epi16(0x00FF);
    const __m256i tag = _mm256_set1_epi8(char(Lz77::Tag));
    const __m256i zero = _mm256_setzero_si256();
    __m256i low[2][3], high[2][3];
    for (int g = 0; g < 2; ++g) {
        for (int which = 0; which < 3; ++which) {
            const __m128i l = _mm_load_si128(reinterpret_cast<const __m128i *>(masks.channels[g][which]));
            const __m128i h = _mm_load_si128(reinterpret_cast<const __m128i *>(masks.channels[g][which] + 16));
            low[g][which] = _mm256_broadcastsi128_si256(l);
            high[g][which] = _mm256_broadcastsi128_si256(h);
        }
    }
    const bool second = masks.groups > 1;
    qint64 b = 0;
    for (; b < blocks; ++b) {
        const uchar *at = base + Block * b;
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at));
        const __m256i r = _mm256_and_si256(v, five);
        const __m256i g = _mm256_and_si256(_mm256_srli_epi16(v, 5), five);
        const __m256i bl = _mm256_and_si256(_mm256_srli_epi16(v, 10), five);
        __m256i near = _mm256_and_si256(_mm256_and_si256(lookup(low[0][0], high[0][0], r), lookup(low[0][1], high[0][1], g)),
                                        lookup(low[0][2], high[0][2], bl));
        if (second)
            near = _mm256_or_si256(near, _mm256_and_si256(_mm256_and_si256(lookup(low[1][0], high[1][0], r),
                                                                           lookup(low[1][1], high[1][1], g)),
                                                          lookup(low[1][2], high[1][2], bl)));
        near = _mm256_and_si256(near, lowBytes);
        const quint64 held = !_mm256_testz_si256(near, near);
        marks.held[size_t(b / 64)] |= held << (b % 64);
        const __m256i tags = _mm256_cmpeq_epi8(v, tag);
        const __m256i zeros = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(at + 3)), zero);
        marks.headers[size_t(b)] = quint32(_mm256_movemask_epi8(_mm256_and_si256(tags, zeros)));
    }
    return b;
}

#endif

// Marks the blocks of a run of `blocks` blocks at base, the last ones within `available` bytes.
void markBlocks(const uchar *base, qint64 blocks, qint64 available, const Masks &masks, BlockMarks &marks)
{
    marks.reset(blocks);
    // Blocks whose bytes and the three after them are all there take the fast way.
    const qint64 whole = std::clamp<qint64>((available - 3) / Block, 0, blocks);
    qint64 done = 0;
#ifdef ZIXARA_SET_X86
    if (hasAvx2())
        done = markAvx2(base, whole, masks, marks);
#endif
    markPlain(base, done, whole, masks, marks);
    // The last blocks, cut short by the end of the ROM.
    for (qint64 b = whole; b < blocks; ++b) {
        const uchar *at = base + Block * b;
        const qint64 left = available - Block * b;
        bool held = false;
        quint32 headers = 0;
        for (qint64 k = 0; k + 1 < left && k < Block; k += 2)
            held = held || masks.held[colourAt(at + k) & ColourBits] != 0;
        for (qint64 k = 0; k + 3 < left && k < Block; ++k)
            headers |= quint32(at[k] == Lz77::Tag && at[k + 3] == 0) << k;
        marks.held[size_t(b / 64)] |= quint64(held) << (b % 64);
        marks.headers[size_t(b)] = headers;
    }
}

// One piece's pass: raw windows over its places and 32 bytes either side (so that a window
// that outranks one of the piece's own is seen), streams at its own places only.
class PieceSearch
{
public:
    PieceSearch(const Masks &masks, PieceStream::Piece &piece)
        : masks(masks), piece(piece)
    {
    }

    void visit(const uchar *window, qint64 lo, qint64 hi, qint64 first, qint64 last)
    {
        const uchar *base = window + (first - lo);
        const qint64 blocks = (last - first) / Block + 1;
        markBlocks(base, blocks + 1, hi - first, masks, marks);
        const qint64 rawLast = std::min(last, hi - RawSize);
        for (qint64 b = 0; b < blocks; ++b) {
            const qint64 at = first + Block * b;
            if (at <= rawLast && (marks.isHeld(b) || marks.isHeld(b + 1)))
                windowsOf(base + Block * b, at, std::min<qint64>(Block, rawLast - at + 2) / 2);
            for (quint32 headers = marks.headers[size_t(b)]; headers != 0; headers &= headers - 1) {
                const qint64 place = at + __builtin_ctz(headers);
                if (place >= piece.first && place <= piece.last && place <= last)
                    streamAt(window + (place - lo), std::min<qint64>(PaletteRecord::MaxStreamSize, hi - place), place);
            }
        }
    }

    void finish()
    {
        while (!pending.empty())
            settle();
        std::stable_sort(piece.rows.begin(), piece.rows.end(), [](const Row &a, const Row &b) {
            return a.offset != b.offset ? a.offset < b.offset : a.layout < b.layout;
        });
    }

private:
    struct Pending
    {
        Row row;
        bool outranked = false;
    };

    // The raw windows at `at` (even), at + 2, ...: `count` of them, their 32 bytes all there.
    void windowsOf(const uchar *bytes, qint64 at, qint64 count)
    {
        quint16 near[2 * ColorCount];
        for (int k = 0; k < 2 * ColorCount; ++k)
            near[k] = k < count + ColorCount - 1 ? masks.held[colourAt(bytes + 2 * k) & ColourBits] : 0;
        // Window j holds colours j .. j + 15: the suffix of this block's and the prefix of the next.
        quint16 suffix[ColorCount + 1];
        suffix[ColorCount] = 0;
        for (int k = ColorCount - 1; k >= 0; --k)
            suffix[k] = quint16(suffix[k + 1] | near[k]);
        quint16 prefix = 0;
        for (int j = 0; j < count; ++j) {
            if (j > 0)
                prefix = quint16(prefix | near[ColorCount + j - 1]);
            const quint16 held = quint16(suffix[j] | prefix);
            if (__builtin_popcount(held) < masks.required)
                continue;
            Row row;
            row.offset = at + 2 * j;
            for (int c = 0; c < ColorCount; ++c)
                row.colours[c] = colourAt(bytes + 2 * (j + c));
            judge(masks, row);
            offerRaw(row);
        }
    }

    // Of raw windows less than 32 bytes apart holding the same colours, the better-ranked stays.
    void offerRaw(const Row &row)
    {
        while (!pending.empty() && pending.front().row.offset <= row.offset - RawSize)
            settle();
        Pending fresh{row, false};
        for (Pending &earlier : pending) {
            if (earlier.row.matchedSet != row.matchedSet)
                continue;
            if (RanksBefore(row, earlier.row))
                earlier.outranked = true;
            else
                fresh.outranked = true;
        }
        pending.push_back(fresh);
    }

    void settle()
    {
        const Pending &oldest = pending.front();
        if (!oldest.outranked && oldest.row.offset >= piece.first && oldest.row.offset <= piece.last)
            piece.rows.push_back(oldest.row);
        pending.pop_front();
    }

    void streamAt(const uchar *at, qint64 available, qint64 place)
    {
        const auto *bytes = reinterpret_cast<const char *>(at);
        if (!PaletteRecord::PassesHeaderTest(bytes, available))
            return;
        const qsizetype size = Lz77::DecodedSize(bytes, available);
        // A stream decodes at most 18 bytes for every 2 it has, and 18 for the last byte.
        if (size < RawSize || size > (available - Lz77::HeaderSize) / 2 * 18 + 18)
            return;
        char first[RawSize];
        if (Lz77::DecodeInto(bytes, available, first, RawSize) < 0)
            return;
        Row row;
        row.offset = place;
        for (int c = 0; c < ColorCount; ++c)
            row.colours[c] = colourAt(reinterpret_cast<const uchar *>(first) + 2 * c);
        judge(masks, row);
        if (row.matched < masks.required)
            return;
        decoded.resize(size_t(size));
        if (Lz77::DecodeInto(bytes, available, decoded.data(), size) < 0)
            return;
        row.layout = isLiteralRecord(at, available) ? Layout::LiteralRecord : Layout::Lz77;
        piece.rows.push_back(row);
    }

    static bool isLiteralRecord(const uchar *at, qint64 available)
    {
        return available >= PaletteRecord::CompressedSize
               && std::memcmp(at, PaletteRecord::StepHeader().constData(), 4) == 0 && at[4] == 0 && at[13] == 0
               && at[22] == 0 && at[31] == 0;
    }

    const Masks &masks;
    PieceStream::Piece &piece;
    BlockMarks marks;
    std::deque<Pending> pending;
    std::vector<char> decoded;
};

} // namespace

std::vector<quint16> DistinctColours(const Query &query)
{
    std::vector<quint16> set;
    if (query.colours.size() > size_t(MaxColours))
        return set;
    for (quint16 colour : query.colours) {
        colour &= ColourBits;
        if (std::find(set.begin(), set.end(), colour) == set.end())
            set.push_back(colour);
    }
    return set;
}

int RequiredCount(const Query &query)
{
    const int count = int(DistinctColours(query).size());
    return query.minimum <= 0 || query.minimum > count ? count : query.minimum;
}

bool WithinTolerance(quint16 a, quint16 b, int tolerance)
{
    for (int which = 0; which < 3; ++which) {
        if (std::abs(channel(a, which) - channel(b, which)) > tolerance)
            return false;
    }
    return true;
}

bool RanksBefore(const Row &a, const Row &b)
{
    if (a.matched != b.matched)
        return a.matched > b.matched;
    if (a.extra != b.extra)
        return a.extra < b.extra;
    if (a.offset != b.offset)
        return a.offset < b.offset;
    return a.layout < b.layout;
}

const std::vector<Row> &RankedRows::ranked()
{
    if (!sorted_)
        std::sort(rows_.begin(), rows_.end(), RanksBefore);
    sorted_ = true;
    return rows_;
}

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
