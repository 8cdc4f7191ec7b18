#include "rom/ColourSetSearch.h"

#include "rom/Lz77.h"
#include "rom/PieceStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <array>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ZIXARA_SET_X86 1
#include <immintrin.h>
#endif

namespace ColourSetSearch {

namespace {

using PaletteFind::Layout;
using PaletteRecord::ColorCount;
using PaletteRecord::RawSize;

constexpr int Block = 64; // bytes: the places of two vectors, the filter's unit
constexpr int Half = 32;  // bytes: 16 colours, one vector, the places of windowsOf
constexpr quint16 ColourBits = 0x7FFF;
// The bytes of a stream that its first 32 decoded bytes can come from.
constexpr int SentinelReach = 4 + 4 + 32;

int channel(quint16 colour, int which)
{
    return (colour >> (5 * which)) & 0x1F;
}

int bitCount(quint16 bits)
{
    unsigned x = bits;
    x = x - ((x >> 1) & 0x5555u);
    x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
    x = (x + (x >> 4)) & 0x0F0Fu;
    return int((x + (x >> 8)) & 0x1Fu);
}

// What a search needs of its query, made once: per channel and value the set's colours whose
// channel lies within the tolerance of it (bit k for colour k), whole for a colour and by groups
// of eight for the vector filter. A colour lies near the set's colours whose bits all three of
// its channels have: three lookups in 192 bytes, where a table of every colour took 64 KiB to
// make for each search and to keep in the cache.
struct Masks
{
    std::vector<quint16> set;
    int required = 0;
    int tolerance = 0;
    quint16 near[3][32] = {};
    quint16 allColours = 0; // bit k for every colour k of the set
    bool needsAll = true;   // a match holds every colour of the set
    // [group of eight set colours][channel][value 0-31]: the group's colours whose channel
    // lies within the tolerance of the value.
    alignas(32) quint8 channels[2][3][32] = {};
    int groups = 1;
    // The few colours of the set one of which a match must hold, when few enough to test alone
    // (exact searches only).
    static constexpr size_t MaxSentinels = 3;
    std::vector<quint16> sentinels;
    // Where every colour of a set of 2-8 must be near and no sentinels are tested: two of them
    // (bits of the set), which the two blocks of any match must both hold.
    int pairFirst = -1;
    int pairSecond = -1;

    explicit Masks(const Query &query)
        : set(DistinctColours(query))
        , required(RequiredCount(query))
        , tolerance(query.tolerance)
    {
        groups = set.size() > 8 ? 2 : 1;
        allColours = quint16((1u << set.size()) - 1);
        needsAll = size_t(required) == set.size();
        for (size_t k = 0; k < set.size(); ++k) {
            for (int which = 0; which < 3; ++which) {
                const int centre = channel(set[k], which);
                for (int v = std::max(0, centre - tolerance); v <= std::min(31, centre + tolerance); ++v) {
                    near[which][v] |= quint16(1u << k);
                    channels[k / 8][which][v] |= quint8(1u << (k % 8));
                }
            }
        }
        // A match misses at most count - required of the set's colours, so it holds one of any
        // count - required + 1 of them: a filter of so few colours is cheaper than the whole
        // set's. Black and white, common in fill, come last.
        std::vector<quint16> byCommonness = set;
        std::stable_partition(byCommonness.begin(), byCommonness.end(),
                              [](quint16 colour) { return colour != 0 && colour != ColourBits; });
        byCommonness.resize(set.size() - size_t(required) + 1);
        // Within a tolerance a sentinel lies near many colours and passes too many blocks: the
        // whole set's count filters better.
        if (byCommonness.size() <= MaxSentinels && tolerance == 0)
            sentinels = byCommonness;
        if (sentinels.empty() && needsAll && set.size() >= 2 && set.size() <= 8) {
            std::vector<quint16> rare = set;
            std::stable_partition(rare.begin(), rare.end(), [](quint16 colour) { return colour != 0 && colour != ColourBits; });
            pairFirst = int(std::find(set.begin(), set.end(), rare[0]) - set.begin());
            pairSecond = int(std::find(set.begin(), set.end(), rare[1]) - set.begin());
        }
    }

    // The set's colours that a colour lies near (bit 15 is no channel).
    quint16 held(quint16 colour) const
    {
        return quint16(near[0][colour & 0x1F] & near[1][(colour >> 5) & 0x1F] & near[2][(colour >> 10) & 0x1F]);
    }
};

quint16 colourAt(const uchar *at)
{
    return quint16(at[0] | at[1] << 8);
}

bool hasAvx2()
{
#ifdef ZIXARA_SET_X86
    // ZIXARA_SCALAR in the environment runs the code a machine without AVX2 runs (for tests).
    static const bool avx2 = !std::getenv("ZIXARA_SCALAR") && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    return avx2;
#else
    return false;
#endif
}

#ifdef ZIXARA_SET_X86
// The set's colours each of the 16 colours at `at` lies near, into near[0-15].
__attribute__((target("avx2"))) void nearOf16(const Masks &masks, const uchar *at, quint16 *near);
// The distinct colours among 16 (bit 15 not counted) whose `near` is 0.
__attribute__((target("avx2"))) int extraOf16(const quint16 *colours, const quint16 *near);
#endif

// The set's colours a candidate holds and, when they are enough, its distinct colours outside
// the set; false when they are too few. `near` holds the set's colours each of the row's colours
// lies near, `matchedSet` all of them together.
bool judgeNear(const Masks &masks, Row &row, std::vector<quint64> &seen, const quint16 *near, quint16 matchedSet)
{
    row.matchedSet = matchedSet;
    row.matched = quint8(bitCount(matchedSet));
    if (row.matched < masks.required)
        return false;
#ifdef ZIXARA_SET_X86
    if (hasAvx2()) {
        row.extra = quint8(extraOf16(row.colours.data(), near));
        return true;
    }
#endif
    // The distinct colours outside the set: each marked in `seen` (32768 bits, clear between
    // calls) the first time, the marks taken away again after.
    int extra = 0;
    for (int c = 0; c < ColorCount; ++c) {
        if (near[c] != 0)
            continue;
        const quint16 colour = row.colours[c] & ColourBits;
        quint64 &word = seen[colour / 64];
        const quint64 bit = quint64(1) << (colour % 64);
        extra += int(!(word & bit));
        word |= bit;
    }
    for (quint16 colour : row.colours)
        seen[(colour & ColourBits) / 64] = 0;
    row.extra = quint8(extra);
    return true;
}

// The set's colours each of 16 colours at `at` lies near, and all of them together.
quint16 nearOfColours(const Masks &masks, const uchar *at, quint16 *near)
{
#ifdef ZIXARA_SET_X86
    if (hasAvx2())
        nearOf16(masks, at, near);
    else
#endif
        for (int c = 0; c < ColorCount; ++c)
            near[c] = masks.held(colourAt(at + 2 * c));
    quint16 matchedSet = 0;
    for (int c = 0; c < ColorCount; ++c)
        matchedSet |= near[c];
    return matchedSet;
}

// The filter's answer for the blocks of a run: per block the set's colours that its colours lie
// near (bit k for colour k; no window in it holds others), and which of its places can begin a
// stream of a palette; per 64 blocks whether any block has either. Only the blocks whose bit is
// set hold an answer. Where only a pair of the set was tested, `near` holds nothing of the
// blocks tested in vectors, and nearBits and secondBits say which of the pair each lies near.
struct BlockMarks
{
    std::vector<quint16> near;
    std::vector<quint64> headers;
    std::vector<quint64> nearBits;
    std::vector<quint64> headerBits;
    // Where the whole set was looked at: per block whether it and the next lie near enough of it.
    std::vector<quint64> windowBits;
    // Where only the sentinels were tested: the bytes of each block where one of them lies
    // (every bit where the block was looked at colour by colour instead).
    std::vector<quint64> sentinelBytes;
    // Where only a pair of the set was tested: per block whether it lies near the pair's second
    // colour (nearBits: near its first).
    std::vector<quint64> secondBits;

    void reset(qint64 blocks)
    {
        sentinelBytes.resize(size_t(blocks));
        near.resize(size_t(blocks));
        headers.resize(size_t(blocks));
        nearBits.assign(size_t(blocks / 64 + 2), 0);
        secondBits.assign(size_t(blocks / 64 + 2), 0);
        headerBits.assign(size_t(blocks / 64 + 2), 0);
    }
    void markNear(qint64 b, quint16 colours, quint64 bytes)
    {
        near[size_t(b)] = colours;
        sentinelBytes[size_t(b)] = bytes;
        nearBits[size_t(b / 64)] |= quint64(1) << (b % 64);
    }
    void markHeaders(qint64 b, quint64 places)
    {
        headers[size_t(b)] = places;
        headerBits[size_t(b / 64)] |= quint64(1) << (b % 64);
    }
};

// Where a stream of a palette can begin: the header test (0x10, bytes 2 and 3 zero) and a size
// of 32 or more. The four bytes must be there.
bool headerAt(const uchar *at)
{
    return at[0] == Lz77::Tag && at[1] >= RawSize && at[2] == 0 && at[3] == 0;
}

// Blocks [from, to) of the run at base, the last ones within `available` bytes.
void markPlain(const uchar *base, qint64 from, qint64 to, qint64 available, const Masks &masks, BlockMarks &marks)
{
    for (qint64 b = from; b < to; ++b) {
        const uchar *at = base + Block * b;
        const qint64 left = available - Block * b;
        quint16 near = 0;
        quint64 places = 0;
        for (qint64 k = 0; k + 1 < left && k < Block; k += 2)
            near |= masks.held(colourAt(at + k));
        for (qint64 k = 0; k + 3 < left && k < Block; ++k)
            places |= quint64(headerAt(at + k)) << k;
        marks.near[size_t(b)] = near;
        if (near != 0)
            marks.markNear(b, near, ~quint64(0));
        if (places != 0)
            marks.markHeaders(b, places);
    }
}

#ifdef ZIXARA_SET_X86

// A 32-entry byte table looked up by the 5-bit values in the low bytes of 16-bit lanes.
__attribute__((target("avx2"), always_inline)) inline __m256i lookup(__m256i low, __m256i high, __m256i values)
{
    return _mm256_blendv_epi8(_mm256_shuffle_epi8(low, values), _mm256_shuffle_epi8(high, values),
                              _mm256_slli_epi16(values, 3));
}

// The whole set through the channel tables: the set's colours that the block's colours lie near.
template <bool TwoGroups>
struct NearColours
{
    __m256i low[2][3], high[2][3];
    __m256i five, lowBytes;

    __attribute__((target("avx2"))) explicit NearColours(const Masks &masks)
        : NearColours(masks.channels)
    {
    }
    // From tables laid out as Masks::channels, 32-byte aligned.
    __attribute__((target("avx2"))) explicit NearColours(const quint8 (&channels)[2][3][32])
    {
        for (int g = 0; g < 2; ++g) {
            for (int which = 0; which < 3; ++which) {
                low[g][which] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i *>(channels[g][which])));
                high[g][which] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i *>(channels[g][which] + 16)));
            }
        }
        five = _mm256_set1_epi16(0x1F);
        lowBytes = _mm256_set1_epi16(0x00FF);
    }
    // Per colour of 32 bytes: colours 0-7 of the set it lies near in its low byte, 8-15 in its high.
    __attribute__((target("avx2"), always_inline)) __m256i half(__m256i v) const
    {
        const __m256i r = _mm256_and_si256(v, five);
        const __m256i g = _mm256_and_si256(_mm256_srli_epi16(v, 5), five);
        const __m256i bl = _mm256_and_si256(_mm256_srli_epi16(v, 10), five);
        __m256i hits = _mm256_and_si256(
            _mm256_and_si256(_mm256_and_si256(lookup(low[0][0], high[0][0], r), lookup(low[0][1], high[0][1], g)),
                             lookup(low[0][2], high[0][2], bl)),
            lowBytes);
        if (TwoGroups)
            hits = _mm256_or_si256(hits, _mm256_slli_epi16(_mm256_and_si256(_mm256_and_si256(lookup(low[1][0], high[1][0], r),
                                                                                              lookup(low[1][1], high[1][1], g)),
                                                                             lookup(low[1][2], high[1][2], bl)),
                                                            8));
        return hits;
    }
    static constexpr bool Dense = true;
    static constexpr bool Pair = false;
    // The set's colours that the block's lie near.
    // One group: per byte the set's colours one of the 32 colours lies near. The channels of all
    // 32 as bytes, each table looked up once; their order does not matter, only what they hold.
    __attribute__((target("avx2"), always_inline)) __m256i hitsOf(__m256i v0, __m256i v1) const
    {
        const auto channels = [this](__m256i v, int shift) __attribute__((target("avx2"), always_inline)) {
            return _mm256_and_si256(_mm256_srli_epi16(v, shift), five);
        };
        const __m256i r = _mm256_packus_epi16(channels(v0, 0), channels(v1, 0));
        const __m256i g = _mm256_packus_epi16(channels(v0, 5), channels(v1, 5));
        const __m256i bl = _mm256_packus_epi16(channels(v0, 10), channels(v1, 10));
        return _mm256_and_si256(_mm256_and_si256(lookup(low[0][0], high[0][0], r), lookup(low[0][1], high[0][1], g)),
                                lookup(low[0][2], high[0][2], bl));
    }
    __attribute__((target("avx2"), always_inline)) quint16 nearOf(__m256i v0, __m256i v1) const
    {
        if constexpr (!TwoGroups) {
            const __m256i hits = hitsOf(v0, v1);
            __m128i folded = _mm_or_si128(_mm256_castsi256_si128(hits), _mm256_extracti128_si256(hits, 1));
            folded = _mm_or_si128(folded, _mm_srli_si128(folded, 8));
            folded = _mm_or_si128(folded, _mm_srli_si128(folded, 4));
            folded = _mm_or_si128(folded, _mm_srli_si128(folded, 2));
            folded = _mm_or_si128(folded, _mm_srli_si128(folded, 1));
            return quint16(_mm_cvtsi128_si32(folded) & 0xFF);
        }
        const __m256i both = _mm256_or_si256(half(v0), half(v1));
        __m128i folded = _mm_or_si128(_mm256_castsi256_si128(both), _mm256_extracti128_si256(both, 1));
        folded = _mm_or_si128(folded, _mm_srli_si128(folded, 8));
        folded = _mm_or_si128(folded, _mm_srli_si128(folded, 4));
        folded = _mm_or_si128(folded, _mm_srli_si128(folded, 2));
        return quint16(_mm_cvtsi128_si32(folded));
    }
    quint64 bytesOf(__m256i, __m256i) const { return 0; }
};

// The pair of a set that needs all its colours: per block bit 0 where it has a colour near the
// pair's first, bit 1 near its second; two tests in place of gathering all the set's bits.
struct PairPresence
{
    // Tables of the pair alone: its first colour in bit 7, its second in bit 6, so that the
    // bytes' sign bits tell each.
    struct Tables
    {
        alignas(32) quint8 channels[2][3][32] = {};
        explicit Tables(const Masks &masks)
        {
            for (int which = 0; which < 3; ++which) {
                for (int v = 0; v < 32; ++v) {
                    const quint16 near = masks.near[which][v];
                    channels[0][which][v] = quint8(((near >> masks.pairFirst) & 1) << 7 | ((near >> masks.pairSecond) & 1) << 6);
                }
            }
        }
    };
    NearColours<false> colours;

    __attribute__((target("avx2"))) explicit PairPresence(const Masks &masks)
        : colours(Tables(masks).channels)
    {
    }
    static constexpr bool Dense = true;
    static constexpr bool Pair = true;
    __attribute__((target("avx2"), always_inline)) quint16 nearOf(__m256i v0, __m256i v1) const
    {
        const __m256i hits = colours.hitsOf(v0, v1);
        return quint16(_mm256_movemask_epi8(hits) != 0) | quint16(_mm256_movemask_epi8(_mm256_add_epi8(hits, hits)) != 0) << 1;
    }
    __attribute__((target("avx2"), always_inline)) __m256i half(__m256i v) const { return v; }
    quint64 bytesOf(__m256i, __m256i) const { return 0; }
};

// Where only the pair was tested (blocks before `done`; from it on they hold the set's bits):
// the window test of markWindows, for the pairs of blocks that hold both colours of the pair,
// found 64 at a time from the two bits of each block.
__attribute__((target("avx2,popcnt"))) void pairWindows(const uchar *base, qint64 done, qint64 blocks, const Masks &masks,
                                                        BlockMarks &marks)
{
    const NearColours<false> colours(masks);
    const quint16 *const near = marks.near.data();
    const auto nearAt = [&](qint64 b) __attribute__((target("avx2"), always_inline)) {
        const uchar *at = base + Block * b;
        return b < done ? colours.nearOf(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(at)),
                                         _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at + Half)))
                        : near[b];
    };
    const auto enough = [&](qint64 b) __attribute__((target("avx2,popcnt"), always_inline)) {
        return __builtin_popcount(quint16(nearAt(b) | nearAt(b + 1))) >= masks.required;
    };
    std::vector<quint64> &windows = marks.windowBits;
    windows.assign(marks.nearBits.size(), 0);
    const std::vector<quint64> &first = marks.nearBits;
    const std::vector<quint64> &second = marks.secondBits;
    // Pairs b, b + 1 both before `done`.
    for (qint64 start = 0; start + 1 < done; start += 64) {
        const size_t w = size_t(start / 64);
        const qint64 last = std::min<qint64>(start + 63, done - 2);
        const quint64 inRange = last - start == 63 ? ~quint64(0) : (quint64(1) << (last - start + 1)) - 1;
        const quint64 nextFirst = w + 1 < first.size() ? first[w + 1] : 0;
        const quint64 nextSecond = w + 1 < second.size() ? second[w + 1] : 0;
        const quint64 pairs = (first[w] | first[w] >> 1 | nextFirst << 63) & (second[w] | second[w] >> 1 | nextSecond << 63) & inRange;
        for (quint64 bits = pairs; bits != 0; bits &= bits - 1) {
            const qint64 b = start + __builtin_ctzll(bits);
            windows[w] |= quint64(enough(b)) << (b - start);
        }
    }
    // The pair across `done` and those after it.
    for (qint64 b = std::max<qint64>(0, done - 1); b + 1 < blocks; ++b)
        windows[size_t(b / 64)] |= quint64(enough(b)) << (b % 64);
}

__attribute__((target("avx2"))) void nearOf16(const Masks &masks, const uchar *at, quint16 *near)
{
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at));
    const __m256i five = _mm256_set1_epi16(0x1F);
    const __m256i values[3] = {_mm256_and_si256(v, five), _mm256_and_si256(_mm256_srli_epi16(v, 5), five),
                               _mm256_and_si256(_mm256_srli_epi16(v, 10), five)};
    const auto group = [&](int g) __attribute__((target("avx2"), always_inline)) {
        __m256i hits = _mm256_set1_epi8(char(0xFF));
        for (int which = 0; which < 3; ++which) {
            const quint8 *table = masks.channels[g][which];
            hits = _mm256_and_si256(hits, lookup(_mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i *>(table))),
                                                 _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i *>(table + 16))),
                                                 values[which]));
        }
        return hits;
    };
    // The lookups fill both bytes of a lane; only the low one is the lane's.
    __m256i hits = _mm256_and_si256(group(0), _mm256_set1_epi16(0x00FF));
    if (masks.groups > 1)
        hits = _mm256_or_si256(hits, _mm256_slli_epi16(group(1), 8));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(near), hits);
}

// Lanes k-15 of 16: where a colour rotated k lanes on meets one that stands before it.
struct LaterLanes
{
    alignas(32) quint16 mask[ColorCount][ColorCount] = {};
    constexpr LaterLanes()
    {
        for (int k = 0; k < ColorCount; ++k)
            for (int lane = k; lane < ColorCount; ++lane)
                mask[k][lane] = 0xFFFF;
    }
};
constexpr LaterLanes laterLanes;

__attribute__((target("avx2"), always_inline)) inline __m256i later(int k)
{
    return _mm256_load_si256(reinterpret_cast<const __m256i *>(laterLanes.mask[k]));
}

__attribute__((target("avx2"))) int extraOf16(const quint16 *colours, const quint16 *near)
{
    const __m256i all = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(colours)),
                                         _mm256_set1_epi16(short(ColourBits)));
    const __m256i swapped = _mm256_permute2x128_si256(all, all, 0x01);
    // Lane i of the colours rotated k lanes on holds colour i - k (mod 16): every pair of colours
    // meets once, and counts where the other stands before.
    __m256i repeated = _mm256_and_si256(_mm256_cmpeq_epi16(all, swapped), later(8));
#define ZIXARA_ROTATED(k)                                                                                              \
    repeated = _mm256_or_si256(                                                                                        \
        repeated, _mm256_and_si256(_mm256_cmpeq_epi16(all, _mm256_alignr_epi8(all, swapped, 16 - 2 * (k))), later(k))); \
    repeated = _mm256_or_si256(repeated, _mm256_and_si256(_mm256_cmpeq_epi16(all, _mm256_alignr_epi8(swapped, all, 16 - 2 * (k))), \
                                                          later(8 + (k))));
    ZIXARA_ROTATED(1)
    ZIXARA_ROTATED(2)
    ZIXARA_ROTATED(3)
    ZIXARA_ROTATED(4)
    ZIXARA_ROTATED(5)
    ZIXARA_ROTATED(6)
    ZIXARA_ROTATED(7)
#undef ZIXARA_ROTATED
    const __m256i outside = _mm256_cmpeq_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(near)), _mm256_setzero_si256());
    // Two mask bits a colour.
    return __builtin_popcount(quint32(_mm256_movemask_epi8(_mm256_andnot_si256(repeated, outside)))) / 2;
}

// Only the sentinels, exactly: the bytes of the colours that are one of them. The block's mark
// says only whether it has one.
template <int Count>
struct FindSentinels
{
    __m256i sentinel[Count];
    __m256i colourBits;

    __attribute__((target("avx2"))) explicit FindSentinels(const Masks &masks)
    {
        for (int k = 0; k < Count; ++k)
            sentinel[k] = _mm256_set1_epi16(short(masks.sentinels[size_t(k)]));
        colourBits = _mm256_set1_epi16(short(ColourBits));
    }
    __attribute__((target("avx2"), always_inline)) __m256i half(__m256i v) const
    {
        const __m256i colours = _mm256_and_si256(v, colourBits);
        __m256i hits = _mm256_cmpeq_epi16(colours, sentinel[0]);
#pragma GCC unroll 4
        for (int k = 1; k < Count; ++k)
            hits = _mm256_or_si256(hits, _mm256_cmpeq_epi16(colours, sentinel[k]));
        return hits;
    }
    static constexpr bool Dense = false;
    static constexpr bool Pair = false;
    quint16 nearOf(__m256i, __m256i) const { return 0; }
    // The bytes of the block's colours that are a sentinel; few blocks have one.
    __attribute__((target("avx2"), always_inline)) quint64 bytesOf(__m256i v0, __m256i v1) const
    {
        const __m256i h0 = half(v0);
        const __m256i h1 = half(v1);
        const __m256i both = _mm256_or_si256(h0, h1);
        if (_mm256_testz_si256(both, both))
            return 0;
        return quint64(quint32(_mm256_movemask_epi8(h0))) | quint64(quint32(_mm256_movemask_epi8(h1))) << 32;
    }
};

// The places of 32 bytes v at `at` (three more after them there) where a stream of a palette can
// begin: the header test (0x10, bytes 2 and 3 zero) and a size of 32 or more, so byte 1 at least 0x20.
__attribute__((target("avx2"), always_inline)) inline __m256i headerPlaces(const uchar *at, __m256i v, __m256i tag,
                                                                          __m256i zero, __m256i palette)
{
    const auto load = [at](int k) __attribute__((target("avx2"), always_inline)) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at + k));
    };
    const __m256i size = load(1);
    return _mm256_and_si256(_mm256_and_si256(_mm256_cmpeq_epi8(v, tag), _mm256_cmpeq_epi8(load(3), zero)),
                            _mm256_and_si256(_mm256_cmpeq_epi8(load(2), zero),
                                             _mm256_cmpeq_epi8(_mm256_max_epu8(size, palette), size)));
}

__attribute__((target("avx2"), always_inline)) inline __m256i load(const uchar *at)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at));
}

// The tag with the zero three bytes on: few places outside tile data and fill have one.
__attribute__((target("avx2"), always_inline)) inline __m256i maybeHeader(const uchar *at, __m256i v, __m256i tag, __m256i zero)
{
    return _mm256_and_si256(_mm256_cmpeq_epi8(v, tag), _mm256_cmpeq_epi8(load(at + 3), zero));
}

// The places of a block where a stream of a palette can begin.
__attribute__((target("avx2"), always_inline)) inline quint64 headerMask(const uchar *at, __m256i v0, __m256i v1, __m256i tag,
                                                                        __m256i zero, __m256i palette)
{
    const __m256i p0 = headerPlaces(at, v0, tag, zero, palette);
    const __m256i p1 = headerPlaces(at + Half, v1, tag, zero, palette);
    return quint64(quint32(_mm256_movemask_epi8(p0))) | quint64(quint32(_mm256_movemask_epi8(p1))) << 32;
}

// Whether a stream at `at` (40 bytes there) can decode to colours holding a sentinel: every byte
// of its first 32 decoded bytes is one of the bytes after its header that it reads for them, at
// most four flag bytes and 32 literals. Tile data passes the header test often and this test
// seldom; a sentinel's high byte may have bit 15 set in the ROM.
__attribute__((target("avx2"))) bool mayHoldSentinel(const uchar *at, const Masks &masks)
{
    const __m256i a = load(at + Lz77::HeaderSize);
    const __m256i b = load(at + Lz77::HeaderSize + 4);
    const __m256i low7 = _mm256_set1_epi8(0x7F);
    const __m256i a7 = _mm256_and_si256(a, low7);
    const __m256i b7 = _mm256_and_si256(b, low7);
    for (const quint16 sentinel : masks.sentinels) {
        const __m256i low = _mm256_set1_epi8(char(sentinel & 0xFF));
        const __m256i high = _mm256_set1_epi8(char(sentinel >> 8));
        const __m256i hasLow = _mm256_or_si256(_mm256_cmpeq_epi8(a, low), _mm256_cmpeq_epi8(b, low));
        const __m256i hasHigh = _mm256_or_si256(_mm256_cmpeq_epi8(a7, high), _mm256_cmpeq_epi8(b7, high));
        if (!_mm256_testz_si256(hasLow, hasLow) && !_mm256_testz_si256(hasHigh, hasHigh))
            return true;
    }
    return false;
}

// Nothing but vector work a block, and a few stores where a block has something. The filter and
// the pointers are copies of its own, so that they stay in registers across the stores. Four
// blocks share each test of whether they have anything at all: in tile data most blocks of 64
// bytes have a tag with zeros after it and most do not, so a branch a block would be guessed
// wrong half the time, while four in a row mostly have one.
template <typename Colours>
__attribute__((target("avx2,popcnt"), noinline)) qint64 markAvx2(const uchar *base, qint64 blocks, const Colours &filter,
                                                                 BlockMarks &marks)
{
    const Colours colours = filter;
    const __m256i tag = _mm256_set1_epi8(char(Lz77::Tag));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i palette = _mm256_set1_epi8(char(RawSize));
    const __m256i ones = _mm256_set1_epi8(char(0xFF));
    quint16 *const near = marks.near.data();
    quint64 *const closer = marks.sentinelBytes.data();
    quint64 *const headers = marks.headers.data();
    quint64 *const nearBits = marks.nearBits.data();
    quint64 *const headerBits = marks.headerBits.data();
    constexpr int Step = 4;
    qint64 b = 0;
    for (qint64 group = 0; b < blocks; ++group) {
        // The group's bits gather in registers: a store a block would chain the blocks.
        quint64 nearWord = 0;
        quint64 secondWord = 0; // a pair's second colour, where only the pair is tested
        quint64 headerWord = 0;
        int k = 0;
        for (; k < 64 && b + Step <= blocks; k += Step, b += Step) {
            const uchar *at = base + Block * b;
            // The loads are read again where a block has something: few have, and the vectors
            // would not all stay in registers anyway.
            // A byte is 0 where a tag has a zero three bytes on; the smallest byte of all tells.
            __m256i least = ones;
            __m256i any = zero;
#pragma GCC unroll 8
            for (int h = 0; h < 2 * Step; ++h) {
                const __m256i v = load(at + Half * h);
                least = _mm256_min_epu8(least, _mm256_or_si256(_mm256_xor_si256(v, tag), load(at + Half * h + 3)));
                if constexpr (Colours::Dense) {
                    if (h % 2 == 1) {
                        // Most blocks lie near some colour of the set: no branch on it.
                        const quint16 colour = colours.nearOf(load(at + Half * (h - 1)), v);
                        if constexpr (Colours::Pair) {
                            nearWord |= quint64(colour & 1) << (k + h / 2);
                            secondWord |= quint64(colour >> 1) << (k + h / 2);
                        } else {
                            near[b + h / 2] = colour;
                            nearWord |= quint64(colour != 0) << (k + h / 2);
                        }
                    }
                } else {
                    any = _mm256_or_si256(any, colours.half(v));
                }
            }
            if (!Colours::Dense && !_mm256_testz_si256(any, any)) {
                for (int j = 0; j < Step; ++j) {
                    if (const quint64 bytes = colours.bytesOf(load(at + Block * j), load(at + Block * j + Half)); bytes != 0) {
                        near[b + j] = 1;
                        closer[b + j] = bytes;
                        nearWord |= quint64(1) << (k + j);
                    }
                }
            }
            const __m256i maybe = _mm256_cmpeq_epi8(least, zero);
            if (_mm256_testz_si256(maybe, maybe))
                continue;
#pragma GCC unroll 4
            for (int j = 0; j < Step; ++j) {
                const uchar *block = at + Block * j;
                const quint64 places = headerMask(block, load(block), load(block + Half), tag, zero, palette);
                headers[b + j] = places;
                headerWord |= quint64(places != 0) << (k + j);
            }
        }
        // The last few blocks one at a time.
        for (; k < 64 && b < blocks; ++k, ++b) {
            const uchar *at = base + Block * b;
            const __m256i v0 = load(at);
            const __m256i v1 = load(at + Half);
            if constexpr (Colours::Dense) {
                const quint16 colour = colours.nearOf(v0, v1);
                if constexpr (Colours::Pair) {
                    nearWord |= quint64(colour & 1) << k;
                    secondWord |= quint64(colour >> 1) << k;
                } else {
                    near[b] = colour;
                    nearWord |= quint64(colour != 0) << k;
                }
            } else if (const quint64 bytes = colours.bytesOf(v0, v1); bytes != 0) {
                near[b] = 1;
                closer[b] = bytes;
                nearWord |= quint64(1) << k;
            }
            const __m256i maybe = _mm256_or_si256(maybeHeader(at, v0, tag, zero), maybeHeader(at + Half, v1, tag, zero));
            if (_mm256_testz_si256(maybe, maybe))
                continue;
            const quint64 places = headerMask(at, v0, v1, tag, zero, palette);
            headers[b] = places;
            headerWord |= quint64(places != 0) << k;
        }
        nearBits[group] = nearWord;
        if constexpr (Colours::Pair)
            marks.secondBits[size_t(group)] = secondWord;
        headerBits[group] = headerWord;
    }
    return blocks;
}

#endif

// Whether the fast filter tests the sentinels alone.
bool usesSentinels(const Masks &masks)
{
    return hasAvx2() && !masks.sentinels.empty();
}

// Per block b of `blocks` whether it and the next lie near `required` of the set or more, the
// bits of 64 blocks gathered in a register: a store a block would chain the blocks.
template <typename Count>
inline __attribute__((always_inline)) void markWindows(const quint16 *near, qint64 blocks, int required, quint64 *bits,
                                                       Count count)
{
    for (qint64 start = 0; start + 1 < blocks; start += 64) {
        const qint64 end = std::min(start + 64, blocks - 1);
        quint64 word = 0;
        for (qint64 b = start; b < end; ++b)
            word |= quint64(count(quint16(near[b] | near[b + 1])) >= required) << (b - start);
        bits[size_t(start / 64)] = word;
    }
}

#ifdef ZIXARA_SET_X86
__attribute__((target("popcnt"), noinline)) void markWindowsPopcnt(const quint16 *near, qint64 blocks, int required,
                                                                   quint64 *bits)
{
    markWindows(near, blocks, required, bits, [](quint16 colours) {
        return __builtin_popcount(colours);
    });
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
    if (usesSentinels(masks)) {
        switch (masks.sentinels.size()) {
        case 1:
            done = markAvx2(base, whole, FindSentinels<1>(masks), marks);
            break;
        case 2:
            done = markAvx2(base, whole, FindSentinels<2>(masks), marks);
            break;
        default:
            done = markAvx2(base, whole, FindSentinels<3>(masks), marks);
            break;
        }
    } else if (hasAvx2() && masks.pairFirst >= 0) {
        done = markAvx2(base, whole, PairPresence(masks), marks);
    } else if (hasAvx2()) {
        done = masks.groups > 1 ? markAvx2(base, whole, NearColours<true>(masks), marks)
                                : markAvx2(base, whole, NearColours<false>(masks), marks);
    }
#endif
    markPlain(base, done, blocks, available, masks, marks);
    if (usesSentinels(masks))
        return;
#ifdef ZIXARA_SET_X86
    if (hasAvx2() && masks.pairFirst >= 0) {
        pairWindows(base, done, blocks, masks, marks);
        return;
    }
#endif
    // The blocks whose windows can hold enough of the set: those windows lie in the block and the
    // next, whose colours together must be enough.
    marks.windowBits.assign(marks.nearBits.size(), 0);
#ifdef ZIXARA_SET_X86
    if (hasAvx2()) {
        markWindowsPopcnt(marks.near.data(), blocks, masks.required, marks.windowBits.data());
        return;
    }
#endif
    markWindows(marks.near.data(), blocks, masks.required, marks.windowBits.data(), bitCount);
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
#ifdef ZIXARA_SET_X86
                    if (sentinels && available >= SentinelReach && !mayHoldSentinel(at, masks))
                        continue;
#endif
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
        // The colours of the windows, and one or two past the last where fewer than 16 windows
        // are asked for (the buffer has them; they are set aside).
        quint16 near[2 * ColorCount];
#ifdef ZIXARA_SET_X86
        if (hasAvx2()) {
            nearOf16(masks, bytes, near);
            nearOf16(masks, bytes + 2 * ColorCount, near + ColorCount);
            for (qint64 k = count + ColorCount - 1; k < 2 * ColorCount; ++k)
                near[k] = 0;
        } else
#endif
            for (int k = 0; k < 2 * ColorCount; ++k)
                near[k] = k < count + ColorCount - 1 ? masks.held(colourAt(bytes + 2 * k)) : 0;
        // No window here can hold more of the set than all these colours together.
        quint16 all = 0;
        for (quint16 bits : near)
            all |= bits;
        if (bitCount(all) < masks.required)
            return;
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
            if (held != masks.allColours && (masks.needsAll || bitCount(held) < masks.required))
                continue;
            Row row;
            row.offset = at + 2 * j;
            for (int c = 0; c < ColorCount; ++c)
                row.colours[c] = colourAt(bytes + 2 * (j + c));
            if (judgeNear(masks, row, seen, near + j, held))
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
        // The size first: most places the filter lets through claim too few bytes.
        const qsizetype size = Lz77::DecodedSize(bytes, available);
        if (size < RawSize || !PaletteRecord::PassesHeaderTest(bytes, available))
            return;
        // A stream decodes at most 18 bytes for every 2 it has, and 18 for the last byte.
        if (size > (available - Lz77::HeaderSize) / 2 * 18 + 18)
            return;
        uchar first[RawSize];
        if (Lz77::DecodeInto(bytes, available, reinterpret_cast<char *>(first), RawSize) < 0)
            return;
        // Most streams in tile data hold too few of the set: told before a row is made.
        quint16 near[ColorCount];
        const quint16 matchedSet = nearOfColours(masks, first, near);
        if (bitCount(matchedSet) < masks.required)
            return;
        Row row;
        row.offset = place;
        for (int c = 0; c < ColorCount; ++c)
            row.colours[c] = colourAt(first + 2 * c);
        judgeNear(masks, row, seen, near, matchedSet);
        // The whole stream must decode too; a palette's own size was decoded whole already.
        if (size > RawSize && Lz77::Examine(bytes, available) != Lz77::Verdict::Decodes)
            return;
        row.layout = PaletteRecord::IsLiteralRecord(bytes, qsizetype(available))
                         ? Layout::LiteralRecord
                         : Layout::Lz77;
        streamRows.push_back(row);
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

namespace {

// The 17 x 17 ranks: colours matched (more first), then colours outside the set (fewer first).
int rankOf(const Row &row)
{
    return (MaxColours - std::min<int>(row.matched, MaxColours)) * (MaxColours + 1) + std::min<int>(row.extra, MaxColours);
}

} // namespace

void RankedRows::follow(const Row &row)
{
    ++ranks_[size_t(rankOf(row)) + 1];
    // The search gives its rows in offset order (layout order within an offset).
    if (any_)
        inSearchOrder_ = inSearchOrder_ && (last_.offset != row.offset ? last_.offset < row.offset : last_.layout <= row.layout);
    any_ = true;
    last_ = row;
}

void RankedRows::take(const Row &row)
{
    follow(row);
    if (parts_.empty())
        parts_.emplace_back();
    parts_.back().push_back(row);
}

void RankedRows::takeAll(std::vector<Row> &&rows)
{
    for (const Row &row : rows)
        follow(row);
    parts_.push_back(std::move(rows));
    // Rows taken one at a time after it go after it.
    parts_.emplace_back();
}

const std::vector<Row> &RankedRows::ranked()
{
    if (parts_.empty())
        return rows_;
    size_t count = rows_.size();
    for (const std::vector<Row> &part : parts_)
        count += part.size();
    if (!rows_.empty() || !inSearchOrder_) {
        // Rows ranked before, or taken out of order: gathered and sorted.
        rows_.reserve(count);
        for (const std::vector<Row> &part : parts_)
            rows_.insert(rows_.end(), part.begin(), part.end());
        parts_.clear();
        inSearchOrder_ = false;
        std::fill(ranks_.begin(), ranks_.end(), 0);
        std::sort(rows_.begin(), rows_.end(), RanksBefore);
        return rows_;
    }
    // Rows in search order need only be placed by colours matched and colours outside the set,
    // keeping their order: a counting sort over the ranks, counted as the rows came, straight
    // from the parts.
    std::vector<size_t> &start = ranks_;
    for (size_t k = 0; k + 1 < start.size(); ++k)
        start[k + 1] += start[k];
    rows_.resize(count);
    for (const std::vector<Row> &part : parts_)
        for (const Row &row : part)
            rows_[start[size_t(rankOf(row))]++] = row;
    parts_.clear();
    std::fill(ranks_.begin(), ranks_.end(), 0);
    // Rows taken after this ranking are out of the search's order.
    inSearchOrder_ = false;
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
