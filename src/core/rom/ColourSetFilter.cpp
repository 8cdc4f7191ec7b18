#include "rom/ColourSetFilter.h"

#include "rom/Lz77.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

#ifdef ZIXARA_SET_X86
#include <immintrin.h>
#endif

namespace ColourSetFilter {

namespace {

#ifdef ZIXARA_SET_X86
// The set's colours each of the 16 colours at `at` lies near, into near[0-15], and all of them.
__attribute__((target("avx2"))) quint16 nearOf16(const Masks &masks, const uchar *at, quint16 *near);
__attribute__((target("avx2,popcnt"))) quint32 windowsHoldingAvx2(const Masks &masks, const uchar *at, int count,
                                                                      quint16 *near, quint16 *held);
// The distinct colours among 16 (bit 15 not counted) whose `near` is 0.
__attribute__((target("avx2"))) int extraOf16(const quint16 *colours, const quint16 *near);
#endif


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

// All 16 lanes together.
__attribute__((target("avx2"), always_inline)) inline quint16 orOfLanes(__m256i v)
{
    __m128i folded = _mm_or_si128(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    folded = _mm_or_si128(folded, _mm_srli_si128(folded, 8));
    folded = _mm_or_si128(folded, _mm_srli_si128(folded, 4));
    folded = _mm_or_si128(folded, _mm_srli_si128(folded, 2));
    return quint16(_mm_cvtsi128_si32(folded));
}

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
            const quint16 lanes = orOfLanes(hitsOf(v0, v1));
            return quint16((lanes | lanes >> 8) & 0xFF);
        }
        return orOfLanes(_mm256_or_si256(half(v0), half(v1)));
    }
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
    // Pairs come in runs (b, b + 1), (b + 1, b + 2): the block they share is looked at once.
    qint64 lastBlock = -1;
    quint16 lastNear = 0;
    const auto enough = [&](qint64 b) __attribute__((target("avx2,popcnt"), always_inline)) {
        const quint16 first = b == lastBlock ? lastNear : nearAt(b);
        lastBlock = b + 1;
        lastNear = nearAt(b + 1);
        return __builtin_popcount(quint16(first | lastNear)) >= masks.required;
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

__attribute__((target("avx2"), always_inline)) inline __m256i nearVector(const Masks &masks, const uchar *at)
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
    return hits;
}

__attribute__((target("avx2"))) quint16 nearOf16(const Masks &masks, const uchar *at, quint16 *near)
{
    const __m256i hits = nearVector(masks, at);
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(near), hits);
    return orOfLanes(hits);
}

// The 32 lanes of lo (0-15) and hi (16-31) moved `Lanes` lanes down, zeros coming in.
template <int Lanes>
__attribute__((target("avx2"), always_inline)) inline void lanesDown(__m256i lo, __m256i hi, __m256i &outLo, __m256i &outHi)
{
    const __m256i middle = _mm256_permute2x128_si256(lo, hi, 0x21); // lanes 8-23
    const __m256i top = _mm256_permute2x128_si256(hi, hi, 0x81);    // lanes 24-31, zeros
    if constexpr (Lanes == 8) {
        outLo = middle;
        outHi = top;
    } else {
        outLo = _mm256_alignr_epi8(middle, lo, 2 * Lanes);
        outHi = _mm256_alignr_epi8(top, hi, 2 * Lanes);
    }
}

__attribute__((target("avx2,popcnt"))) quint32 windowsHoldingAvx2(const Masks &masks, const uchar *at, int count,
                                                                      quint16 *near, quint16 *held)
{
    // Lanes past the last window's colours are set aside.
    const __m256i used = _mm256_set1_epi16(short(count + ColorCount - 1));
    const __m256i index = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m256i lo = _mm256_and_si256(nearVector(masks, at), _mm256_cmpgt_epi16(used, index));
    __m256i hi = _mm256_and_si256(nearVector(masks, at + Half),
                                  _mm256_cmpgt_epi16(used, _mm256_add_epi16(index, _mm256_set1_epi16(ColorCount))));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(near), lo);
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(near + ColorCount), hi);
    // Lane j of 1, 2, 4, 8 lanes on: what colours j .. j + 2k - 1 lie near; with 16, window j.
    const auto widen = [&](auto lanes) __attribute__((target("avx2"), always_inline)) {
        __m256i downLo, downHi;
        lanesDown<decltype(lanes)::value>(lo, hi, downLo, downHi);
        lo = _mm256_or_si256(lo, downLo);
        hi = _mm256_or_si256(hi, downHi);
    };
    widen(std::integral_constant<int, 1>());
    widen(std::integral_constant<int, 2>());
    widen(std::integral_constant<int, 4>());
    widen(std::integral_constant<int, 8>());
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(held), lo);
    quint32 enough;
    if (masks.needsAll) {
        // A byte a lane: lanes 0-7 in bytes 0-7, lanes 8-15 in bytes 16-23.
        const __m256i all = _mm256_cmpeq_epi16(lo, _mm256_set1_epi16(short(masks.allColours)));
        const quint32 bytes = quint32(_mm256_movemask_epi8(_mm256_packs_epi16(all, _mm256_setzero_si256())));
        enough = (bytes & 0xFFu) | ((bytes >> 8) & 0xFF00u);
    } else {
        enough = 0;
        for (int j = 0; j < ColorCount; ++j)
            enough |= quint32(__builtin_popcount(held[j]) >= masks.required) << j;
    }
    return enough & ((1u << count) - 1);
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
    // Zero where each byte is what it must be: the tag, a size of 32 or more (nothing left when
    // 32 is taken away from it), two zeros.
    const __m256i off = _mm256_or_si256(_mm256_or_si256(_mm256_xor_si256(v, tag), load(3)),
                                        _mm256_or_si256(load(2), _mm256_subs_epu8(palette, load(1))));
    return _mm256_cmpeq_epi8(off, zero);
}

__attribute__((target("avx2"), always_inline)) inline __m256i load(const uchar *at)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at));
}

// Whether the first 15 of the 16 colours at `at` hold `leaving`, and `coming` (bit 15 aside).
__attribute__((target("avx2"))) void sharedOf15(const uchar *at, quint16 leaving, quint16 coming, quint32 &hasLeaving,
                                                quint32 &hasComing)
{
    const __m256i colours = _mm256_and_si256(load(at), _mm256_set1_epi16(short(ColourBits)));
    constexpr quint32 First15 = 0x3FFFFFFF; // two mask bits a colour
    hasLeaving = quint32(_mm256_movemask_epi8(_mm256_cmpeq_epi16(colours, _mm256_set1_epi16(short(leaving))))) & First15;
    hasComing = quint32(_mm256_movemask_epi8(_mm256_cmpeq_epi16(colours, _mm256_set1_epi16(short(coming))))) & First15;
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

// Whether a stream at `at` (40 bytes there) can decode to colours near both of the pair: among
// the bytes it reads for its first 32 decoded bytes, as for a sentinel, a low and a high byte of
// a colour near each. The tables tell by a byte's two halves, which lets through a few bytes
// more than the colours have; tile data seldom passes.
__attribute__((target("avx2"))) bool mayHoldPair(const uchar *at, const Masks &masks)
{
    const __m256i low = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i *>(masks.pairLow)));
    const __m256i high = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i *>(masks.pairHigh)));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const auto kinds = [&](__m256i v) __attribute__((target("avx2"), always_inline)) {
        return _mm256_and_si256(_mm256_shuffle_epi8(low, _mm256_and_si256(v, nibble)),
                                _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble)));
    };
    const quint16 lanes = orOfLanes(_mm256_or_si256(kinds(load(at + Lz77::HeaderSize)), kinds(load(at + Lz77::HeaderSize + 4))));
    return ((lanes | lanes >> 8) & 0x0F) == 0x0F;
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
            __m256i previous = zero;
#pragma GCC unroll 8
            for (int h = 0; h < 2 * Step; ++h) {
                __m256i v = load(at + Half * h);
                // Loaded once, into a register: the compiler would load it again for each test,
                // and the loads, not the tests, are what a block waits for.
                asm("" : "+x"(v));
                least = _mm256_min_epu8(least, _mm256_or_si256(_mm256_xor_si256(v, tag), load(at + Half * h + 3)));
                if constexpr (Colours::Dense) {
                    if (h % 2 == 0) {
                        previous = v;
                    } else {
                        // Most blocks lie near some colour of the set: no branch on it.
                        const quint16 colour = colours.nearOf(previous, v);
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
            if constexpr (!Colours::Dense) {
                if (!_mm256_testz_si256(any, any)) {
                    for (int j = 0; j < Step; ++j) {
                        if (const quint64 bytes = colours.bytesOf(load(at + Block * j), load(at + Block * j + Half)); bytes != 0) {
                            near[b + j] = 1;
                            closer[b + j] = bytes;
                            nearWord |= quint64(1) << (k + j);
                        }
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

} // namespace

bool usesSentinels(const Masks &masks)
{
    return hasAvx2() && !masks.sentinels.empty();
}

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

quint16 nearOfColours(const Masks &masks, const uchar *at, quint16 *near)
{
#ifdef ZIXARA_SET_X86
    if (hasAvx2())
        return nearOf16(masks, at, near);
#endif
    quint16 matchedSet = 0;
    for (int c = 0; c < ColorCount; ++c) {
        near[c] = masks.held(colourAt(at + 2 * c));
        matchedSet |= near[c];
    }
    return matchedSet;
}

quint32 windowsHolding(const Masks &masks, const uchar *at, int count, quint16 *near, quint16 *held)
{
#ifdef ZIXARA_SET_X86
    if (hasAvx2())
        return windowsHoldingAvx2(masks, at, count, near, held);
#endif
    const int used = count + ColorCount - 1;
    for (int c = 0; c < 2 * ColorCount; ++c)
        near[c] = c < used ? masks.held(colourAt(at + 2 * c)) : 0;
    // Window j holds colours j .. j + 15: the suffix of the first 16 and the prefix of the next.
    quint16 suffix[ColorCount + 1];
    suffix[ColorCount] = 0;
    for (int k = ColorCount - 1; k >= 0; --k)
        suffix[k] = quint16(suffix[k + 1] | near[k]);
    quint16 prefix = 0;
    quint32 enough = 0;
    for (int j = 0; j < ColorCount; ++j) {
        if (j > 0)
            prefix = quint16(prefix | near[ColorCount + j - 1]);
        held[j] = quint16(suffix[j] | prefix);
        enough |= quint32(j < count && bitCount(held[j]) >= masks.required) << j;
    }
    return enough;
}

int distinctOutside(const quint16 *colours, const quint16 *near, std::vector<quint64> &seen)
{
#ifdef ZIXARA_SET_X86
    if (hasAvx2())
        return extraOf16(colours, near);
#endif
    // Each colour marked in `seen` the first time, the marks taken away again after.
    int extra = 0;
    for (int c = 0; c < ColorCount; ++c) {
        if (near[c] != 0)
            continue;
        const quint16 colour = colours[c] & ColourBits;
        quint64 &word = seen[colour / 64];
        const quint64 bit = quint64(1) << (colour % 64);
        extra += int(!(word & bit));
        word |= bit;
    }
    for (int c = 0; c < ColorCount; ++c)
        seen[(colours[c] & ColourBits) / 64] = 0;
    return extra;
}

int distinctOutsideNext(const uchar *at, const quint16 *near, int extra)
{
    const quint16 leaving = colourAt(at) & ColourBits;
    const quint16 coming = colourAt(at + 2 * ColorCount) & ColourBits;
    quint32 sharedLeaving = 0;
    quint32 sharedComing = 0;
#ifdef ZIXARA_SET_X86
    if (hasAvx2()) {
        sharedOf15(at + 2, leaving, coming, sharedLeaving, sharedComing);
    } else
#endif
    {
        for (int k = 1; k < ColorCount; ++k) {
            const quint16 colour = colourAt(at + 2 * k) & ColourBits;
            sharedLeaving |= quint32(colour == leaving);
            sharedComing |= quint32(colour == coming);
        }
    }
    return extra - int(near[0] == 0 && sharedLeaving == 0) + int(near[ColorCount] == 0 && sharedComing == 0);
}

bool streamMayMatch(const uchar *at, qint64 available, const Masks &masks)
{
#ifdef ZIXARA_SET_X86
    if (hasAvx2() && available >= SentinelReach) {
        if (!masks.sentinels.empty())
            return mayHoldSentinel(at, masks);
        if (masks.pairFirst >= 0)
            return mayHoldPair(at, masks);
    }
#endif
    Q_UNUSED(at);
    Q_UNUSED(available);
    Q_UNUSED(masks);
    return true;
}

} // namespace ColourSetFilter
