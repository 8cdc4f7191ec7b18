#pragma once
#include "rom/ColourSetSearch.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

// The vector code is built for x86-64 with GCC or Clang, and run where the CPU has AVX2.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ZIXARA_SET_X86 1
#endif

// The colour-set search's filter: what a query makes of the set once (Masks), and the pass that
// marks, per block of 64 bytes of a run, the set's colours near it and the places that can begin
// a stream (markBlocks), with vector code where the machine has AVX2. The search judges the
// candidates it marks.
namespace ColourSetFilter {

using ColourSetSearch::Query;
using PaletteRecord::ColorCount;
using PaletteRecord::RawSize;

constexpr int Block = 64; // bytes: the places of two vectors, the filter's unit
constexpr int Half = 32;  // bytes: 16 colours, one vector, the places of windowsOf
constexpr quint16 ColourBits = 0x7FFF;
// The bytes of a stream that its first 32 decoded bytes can come from.
constexpr int SentinelReach = 4 + 4 + 32;

inline int channel(quint16 colour, int which)
{
    return (colour >> (5 * which)) & 0x1F;
}

inline int bitCount(quint16 bits)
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
    // Where a pair is tested: which bytes can make a colour near each of the pair, as tables
    // by a byte's low and high four bits (bit 0: a low byte near the first, 1: a high byte near
    // it, 2 and 3 the same for the second; a high byte's bit 7 is not looked at).
    alignas(16) quint8 pairLow[16] = {};
    alignas(16) quint8 pairHigh[16] = {};

    explicit Masks(const Query &query)
        : set(ColourSetSearch::DistinctColours(query))
        , required(ColourSetSearch::RequiredCount(query))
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
            markPairBytes(set[size_t(pairFirst)], 0);
            markPairBytes(set[size_t(pairSecond)], 2);
        }
    }

    // The bytes of every colour within the tolerance of `colour`, into the pair's tables.
    void markPairBytes(quint16 colour, int bit)
    {
        const auto range = [this, colour](int which) {
            const int centre = channel(colour, which);
            return std::pair{std::max(0, centre - tolerance), std::min(31, centre + tolerance)};
        };
        const auto [redFrom, redTo] = range(0);
        const auto [greenFrom, greenTo] = range(1);
        const auto [blueFrom, blueTo] = range(2);
        for (int r = redFrom; r <= redTo; ++r) {
            for (int g = greenFrom; g <= greenTo; ++g) {
                for (int b = blueFrom; b <= blueTo; ++b) {
                    const int near = r | g << 5 | b << 10;
                    const int low = near & 0xFF;
                    const int high = near >> 8;
                    pairLow[low & 0x0F] |= quint8(1u << bit);
                    pairHigh[low >> 4] |= quint8(1u << bit);
                    pairLow[high & 0x0F] |= quint8(2u << bit);
                    pairHigh[high >> 4] |= quint8(2u << bit);
                    pairHigh[(high >> 4) | 8] |= quint8(2u << bit); // bit 15 set in the ROM
                }
            }
        }
    }

    // The set's colours that a colour lies near (bit 15 is no channel).
    quint16 held(quint16 colour) const
    {
        return quint16(near[0][colour & 0x1F] & near[1][(colour >> 5) & 0x1F] & near[2][(colour >> 10) & 0x1F]);
    }
};

inline quint16 colourAt(const uchar *at)
{
    return quint16(at[0] | at[1] << 8);
}

inline bool hasAvx2()
{
#ifdef ZIXARA_SET_X86
    // ZIXARA_SCALAR in the environment runs the code a machine without AVX2 runs (for tests).
    static const bool avx2 = !std::getenv("ZIXARA_SCALAR") && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    return avx2;
#else
    return false;
#endif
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

// Marks the blocks of a run of `blocks` blocks at base, the last ones within `available` bytes.
void markBlocks(const uchar *base, qint64 blocks, qint64 available, const Masks &masks, BlockMarks &marks);

// Whether the fast filter tests the sentinels alone.
bool usesSentinels(const Masks &masks);

// The set's colours each of 16 colours at `at` lies near, and all of them together.
quint16 nearOfColours(const Masks &masks, const uchar *at, quint16 *near);

// The raw windows of the 31 colours at `at`: per window j of 16 (colours j .. j + 15) the set's
// colours it holds, into held[j], and which of the first `count` hold enough of the set (bit j).
// near[0-31] gets the set's colours each colour lies near, 0 past the last window's colours (the
// 64 bytes must be there all the same).
quint32 windowsHolding(const Masks &masks, const uchar *at, int count, quint16 *near, quint16 *held);

// The distinct colours among 16 (bit 15 not counted) whose `near` is 0; `seen` is 32768 bits,
// clear before and after.
int distinctOutside(const quint16 *colours, const quint16 *near, std::vector<quint64> &seen);

// The same for the window one colour on: the 16 colours from at + 2 (17 at `at`, their near in
// near[0-16]), given `extra` for the 16 at `at`. Only the colour that leaves and the one that
// comes in are looked at, against the 15 the two windows share.
int distinctOutsideNext(const uchar *at, const quint16 *near, int extra);

// Whether a stream at `at`, `available` bytes there, can decode to colours holding one of the
// sentinels, or colours near both of the pair; true wherever the filter does not tell.
bool streamMayMatch(const uchar *at, qint64 available, const Masks &masks);

} // namespace ColourSetFilter
