/*
 * Finds the first or last place in a half-open range of bytes where two probes, each a byte value
 * at an offset from the place, both match. First and Last let a 64-place block loop run from their
 * end of the range, AVX2 when the processor has it and SSE2 otherwise. That loop moves the shared
 * position past the blocks it has ruled out, and a bytewise loop finishes the remainder, or does
 * the whole job on other builds. Nothing checks bounds, so place plus offset must lie inside the
 * data for every place in the range.
 */
#include "rom/CandidateScan.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ZIXARA_SCAN_X86 1
#include <immintrin.h>
#endif

namespace CandidateScan {

namespace {

// 64 places a block: a bit per place, bit k for place at + k.
constexpr qint64 Block = 64;

bool matchesAt(const uchar *data, qint64 at, Probe a, Probe b)
{
    return data[at + a.offset] == a.value && data[at + b.offset] == b.value;
}

#ifdef ZIXARA_SCAN_X86

inline quint64 blockSse2(const uchar *data, qint64 at, Probe a, Probe b)
{
    const __m128i wantA = _mm_set1_epi8(char(a.value));
    const __m128i wantB = _mm_set1_epi8(char(b.value));
    const uchar *pa = data + at + a.offset;
    const uchar *pb = data + at + b.offset;
    quint64 mask = 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pa + 16 * part));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pb + 16 * part));
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(va, wantA), _mm_cmpeq_epi8(vb, wantB));
        // Each part yields 16 bits, so part 2 fills bits 32 to 47 and bit k still stands for place
        // at + k.
        mask |= quint64(quint32(_mm_movemask_epi8(both))) << (16 * part);
    }
    return mask;
}

__attribute__((target("avx2"), always_inline)) inline quint64 blockAvx2(const uchar *data, qint64 at, Probe a, Probe b)
{
    const __m256i wantA = _mm256_set1_epi8(char(a.value));
    const __m256i wantB = _mm256_set1_epi8(char(b.value));
    const uchar *pa = data + at + a.offset;
    const uchar *pb = data + at + b.offset;
    const __m256i low = _mm256_and_si256(
        _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(pa)), wantA),
        _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(pb)), wantB));
    const __m256i high = _mm256_and_si256(
        _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(pa + 32)), wantA),
        _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(pb + 32)), wantB));
    const __m256i any = _mm256_or_si256(low, high);
    if (_mm256_testz_si256(any, any))
        return 0;
    // Going through quint32 keeps a match in bit 31 from sign-extending over the high half.
    return quint64(quint32(_mm256_movemask_epi8(low))) | quint64(quint32(_mm256_movemask_epi8(high))) << 32;
}

// The loops are written out for each instruction set so that its block inlines into them.
qint64 firstSse2(const uchar *data, qint64 &at, qint64 to, Probe a, Probe b)
{
    for (; at + Block <= to; at += Block) {
        // The zero test also guards the bit count, which is undefined for 0.
        if (const quint64 mask = blockSse2(data, at, a, b))
            return at + __builtin_ctzll(mask);
    }
    return -1;
}

qint64 lastSse2(const uchar *data, qint64 from, qint64 &at, Probe a, Probe b)
{
    for (; at - Block >= from; at -= Block) {
        // The block covers at - 64 to at - 1, so bit 63 is the nearest place: with at = 200 and
        // top bit 60, three leading zeros give 196.
        if (const quint64 mask = blockSse2(data, at - Block, a, b))
            return at - 1 - __builtin_clzll(mask);
    }
    return -1;
}

__attribute__((target("avx2"))) qint64 firstAvx2(const uchar *data, qint64 &at, qint64 to, Probe a, Probe b)
{
    for (; at + Block <= to; at += Block) {
        if (const quint64 mask = blockAvx2(data, at, a, b))
            return at + __builtin_ctzll(mask);
    }
    return -1;
}

__attribute__((target("avx2"))) qint64 lastAvx2(const uchar *data, qint64 from, qint64 &at, Probe a, Probe b)
{
    for (; at - Block >= from; at -= Block) {
        if (const quint64 mask = blockAvx2(data, at - Block, a, b))
            return at - 1 - __builtin_clzll(mask);
    }
    return -1;
}

bool hasAvx2()
{
    // Asked once, then kept for later calls.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

#endif

} // namespace

qint64 First(const uchar *data, qint64 from, qint64 to, Probe a, Probe b)
{
    qint64 at = from;
#ifdef ZIXARA_SCAN_X86
    // The call advances at: for 0 to 150 without a hit it stops at 128, leaving 128 to 149 for the
    // loop below.
    const qint64 hit = hasAvx2() ? firstAvx2(data, at, to, a, b) : firstSse2(data, at, to, a, b);
    if (hit >= 0)
        return hit;
#endif
    for (; at < to; ++at) {
        if (matchesAt(data, at, a, b))
            return at;
    }
    // No match, or an empty range, gives to, which is never a valid place.
    return to;
}

qint64 Last(const uchar *data, qint64 from, qint64 to, Probe a, Probe b)
{
    qint64 at = to;
#ifdef ZIXARA_SCAN_X86
    const qint64 hit = hasAvx2() ? lastAvx2(data, from, at, a, b) : lastSse2(data, from, at, a, b);
    if (hit >= 0)
        return hit;
#endif
    while (at > from) {
        --at;
        if (matchesAt(data, at, a, b))
            return at;
    }
    // One below the range means no match, so with from = 0 the result is -1.
    return from - 1;
}

} // namespace CandidateScan
