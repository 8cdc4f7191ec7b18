#include "rom/CandidateScan.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ZIXARA_SCAN_X86 1
#include <immintrin.h>
#endif

namespace CandidateScan {

namespace {

bool matchesAt(const uchar *data, qint64 at, Probe a, Probe b, const Refine &refine)
{
    if (data[at + a.offset] != a.value || data[at + b.offset] != b.value)
        return false;
    for (int k = 0; k < refine.count; ++k) {
        if (data[at + refine.probe[k].offset] != refine.probe[k].value)
            return false;
    }
    return true;
}

// The places a mask names, bit k for place base + k, offered lowest first (forward) or
// highest first; the first one taken, or -1.
qint64 offerUp(quint64 mask, qint64 base, const Accept &accept)
{
    for (; mask != 0; mask &= mask - 1) {
        if (const qint64 place = base + __builtin_ctzll(mask); accept(place))
            return place;
    }
    return -1;
}

qint64 offerDown(quint64 mask, qint64 base, const Accept &accept)
{
    while (mask != 0) {
        const int top = 63 - __builtin_clzll(mask);
        if (accept(base + top))
            return base + top;
        mask &= ~(quint64(1) << top);
    }
    return -1;
}

#ifdef ZIXARA_SCAN_X86

// SSE2: 64 places a round.
constexpr qint64 SseRound = 64;

quint64 probeSse2(const uchar *data, qint64 at, Probe p)
{
    const __m128i want = _mm_set1_epi8(char(p.value));
    quint64 mask = 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + at + p.offset + 16 * part));
        mask |= quint64(quint32(_mm_movemask_epi8(_mm_cmpeq_epi8(v, want)))) << (16 * part);
    }
    return mask;
}

quint64 roundSse2(const uchar *data, qint64 at, Probe a, Probe b, const Refine &refine)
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
        mask |= quint64(quint32(_mm_movemask_epi8(both))) << (16 * part);
    }
    for (int k = 0; k < refine.count && mask != 0; ++k)
        mask &= probeSse2(data, at, refine.probe[k]);
    return mask;
}

qint64 firstSse2(const uchar *data, qint64 &next, qint64 to, Probe a, Probe b, const Refine &refine, const Accept &accept)
{
    qint64 at = next;
    for (; at + SseRound <= to; at += SseRound) {
        if (const quint64 mask = roundSse2(data, at, a, b, refine)) {
            if (const qint64 place = offerUp(mask, at, accept); place >= 0)
                return place;
        }
    }
    next = at;
    return -1;
}

qint64 lastSse2(const uchar *data, qint64 from, qint64 &next, Probe a, Probe b, const Refine &refine, const Accept &accept)
{
    qint64 at = next;
    for (; at - SseRound >= from; at -= SseRound) {
        if (const quint64 mask = roundSse2(data, at - SseRound, a, b, refine)) {
            if (const qint64 place = offerDown(mask, at - SseRound, accept); place >= 0)
                return place;
        }
    }
    next = at;
    return -1;
}

// AVX2: 128 places a round and one test for a candidate among them; the masks are made only
// for a round that has one.
constexpr qint64 AvxRound = 128;

struct AvxMasks
{
    quint64 low = 0;  // places at .. at + 63
    quint64 high = 0; // places at + 64 .. at + 127
};

// The four parts of a round: for each of its 128 places, whether both probes match.
struct AvxRoundParts
{
    __m256i p0, p1, p2, p3;
};

__attribute__((target("avx2"), always_inline)) inline AvxRoundParts partsAvx2(const uchar *pa, const uchar *pb,
                                                                              __m256i wantA, __m256i wantB)
{
    // Written out: a loop over the four parts is neither unrolled nor kept in registers at -O2.
    const auto part = [&](int k) __attribute__((target("avx2"), always_inline)) {
        const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(pa + 32 * k));
        const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(pb + 32 * k));
        return _mm256_and_si256(_mm256_cmpeq_epi8(va, wantA), _mm256_cmpeq_epi8(vb, wantB));
    };
    return AvxRoundParts{part(0), part(1), part(2), part(3)};
}

__attribute__((target("avx2"), always_inline)) inline bool anyAvx2(const AvxRoundParts &r)
{
    const __m256i any = _mm256_or_si256(_mm256_or_si256(r.p0, r.p1), _mm256_or_si256(r.p2, r.p3));
    return !_mm256_testz_si256(any, any);
}

// Whether a third probe also matches somewhere in the round, on top of the first two.
__attribute__((target("avx2"), always_inline)) inline AvxRoundParts withThirdAvx2(const AvxRoundParts &r,
                                                                                  const uchar *pc, __m256i wantC)
{
    const auto part = [&](int k) __attribute__((target("avx2"), always_inline)) {
        return _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(pc + 32 * k)), wantC);
    };
    return AvxRoundParts{_mm256_and_si256(r.p0, part(0)), _mm256_and_si256(r.p1, part(1)),
                         _mm256_and_si256(r.p2, part(2)), _mm256_and_si256(r.p3, part(3))};
}

// The hot loops: nothing but the probes, so that everything they need stays in registers.
// With a third probe, data that often matches the first two (runs, tiles full of zeros) still
// seldom leaves the loop.
// The first round from `at` on (forward) with a candidate; where the rounds end when none has.
template <bool Third>
__attribute__((target("avx2"), noinline)) qint64 nextRoundAvx2(const uchar *data, qint64 at, qint64 to, Probe a,
                                                               Probe b, Probe c)
{
    const __m256i wantA = _mm256_set1_epi8(char(a.value));
    const __m256i wantB = _mm256_set1_epi8(char(b.value));
    const __m256i wantC = _mm256_set1_epi8(char(c.value));
    for (; at + AvxRound <= to; at += AvxRound) {
        AvxRoundParts r = partsAvx2(data + at + a.offset, data + at + b.offset, wantA, wantB);
        if (Third)
            r = withThirdAvx2(r, data + at + c.offset, wantC);
        if (anyAvx2(r))
            return at;
    }
    return at;
}

// The same backward: the end of the last round before `at` with a candidate.
template <bool Third>
__attribute__((target("avx2"), noinline)) qint64 previousRoundAvx2(const uchar *data, qint64 from, qint64 at, Probe a,
                                                                   Probe b, Probe c)
{
    const __m256i wantA = _mm256_set1_epi8(char(a.value));
    const __m256i wantB = _mm256_set1_epi8(char(b.value));
    const __m256i wantC = _mm256_set1_epi8(char(c.value));
    for (; at - AvxRound >= from; at -= AvxRound) {
        const qint64 start = at - AvxRound;
        AvxRoundParts r = partsAvx2(data + start + a.offset, data + start + b.offset, wantA, wantB);
        if (Third)
            r = withThirdAvx2(r, data + start + c.offset, wantC);
        if (anyAvx2(r))
            return at;
    }
    return at;
}

__attribute__((target("avx2"))) qint64 nextRoundAvx2(const uchar *data, qint64 at, qint64 to, Probe a, Probe b,
                                                     const Refine &refine, bool third)
{
    return third ? nextRoundAvx2<true>(data, at, to, a, b, refine.probe[0])
                 : nextRoundAvx2<false>(data, at, to, a, b, Probe{});
}

__attribute__((target("avx2"))) qint64 previousRoundAvx2(const uchar *data, qint64 from, qint64 at, Probe a, Probe b,
                                                         const Refine &refine, bool third)
{
    return third ? previousRoundAvx2<true>(data, from, at, a, b, refine.probe[0])
                 : previousRoundAvx2<false>(data, from, at, a, b, Probe{});
}

// After this many rounds with a candidate in one window the fast loop tests a third probe:
// on data where the first two match often, leaving the loop costs more than the third probe.
constexpr int DenseRounds = 16;

// The masks of the round at `at`, refined; false when no candidate is left.
__attribute__((target("avx2"))) bool masksAvx2(const uchar *data, qint64 at, Probe a, Probe b, const Refine &refine,
                                               AvxMasks &masks)
{
    AvxRoundParts r = partsAvx2(data + at + a.offset, data + at + b.offset, _mm256_set1_epi8(char(a.value)),
                                _mm256_set1_epi8(char(b.value)));
    for (int k = 0; k < refine.count; ++k)
        r = withThirdAvx2(r, data + at + refine.probe[k].offset, _mm256_set1_epi8(char(refine.probe[k].value)));
    masks.low = quint64(quint32(_mm256_movemask_epi8(r.p0))) | quint64(quint32(_mm256_movemask_epi8(r.p1))) << 32;
    masks.high = quint64(quint32(_mm256_movemask_epi8(r.p2))) | quint64(quint32(_mm256_movemask_epi8(r.p3))) << 32;
    return (masks.low | masks.high) != 0;
}

__attribute__((target("avx2"))) qint64 firstAvx2(const uchar *data, qint64 &next, qint64 to, Probe a, Probe b,
                                                 const Refine &refine, const Accept &accept)
{
    qint64 at = next;
    AvxMasks masks;
    int candidateRounds = 0;
    for (;; at += AvxRound) {
        at = nextRoundAvx2(data, at, to, a, b, refine, candidateRounds >= DenseRounds && refine.count > 0);
        if (at + AvxRound > to)
            break;
        ++candidateRounds;
        if (!masksAvx2(data, at, a, b, refine, masks))
            continue;
        if (const qint64 place = offerUp(masks.low, at, accept); place >= 0)
            return place;
        if (const qint64 place = offerUp(masks.high, at + 64, accept); place >= 0)
            return place;
    }
    next = at;
    return -1;
}

__attribute__((target("avx2"))) qint64 lastAvx2(const uchar *data, qint64 from, qint64 &next, Probe a, Probe b,
                                                const Refine &refine, const Accept &accept)
{
    qint64 at = next;
    AvxMasks masks;
    int candidateRounds = 0;
    for (;; at -= AvxRound) {
        at = previousRoundAvx2(data, from, at, a, b, refine, candidateRounds >= DenseRounds && refine.count > 0);
        if (at - AvxRound < from)
            break;
        ++candidateRounds;
        if (!masksAvx2(data, at - AvxRound, a, b, refine, masks))
            continue;
        if (const qint64 place = offerDown(masks.high, at - 64, accept); place >= 0)
            return place;
        if (const qint64 place = offerDown(masks.low, at - AvxRound, accept); place >= 0)
            return place;
    }
    next = at;
    return -1;
}

bool hasAvx2()
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

#endif

} // namespace

qint64 First(const uchar *data, qint64 from, qint64 to, Probe a, Probe b, const Refine &refine, const Accept &accept)
{
    qint64 at = from;
#ifdef ZIXARA_SCAN_X86
    const qint64 hit = hasAvx2() ? firstAvx2(data, at, to, a, b, refine, accept) : firstSse2(data, at, to, a, b, refine, accept);
    if (hit >= 0)
        return hit;
#endif
    for (; at < to; ++at) {
        if (matchesAt(data, at, a, b, refine) && accept(at))
            return at;
    }
    return to;
}

qint64 Last(const uchar *data, qint64 from, qint64 to, Probe a, Probe b, const Refine &refine, const Accept &accept)
{
    qint64 at = to;
#ifdef ZIXARA_SCAN_X86
    const qint64 hit = hasAvx2() ? lastAvx2(data, from, at, a, b, refine, accept) : lastSse2(data, from, at, a, b, refine, accept);
    if (hit >= 0)
        return hit;
#endif
    while (at > from) {
        --at;
        if (matchesAt(data, at, a, b, refine) && accept(at))
            return at;
    }
    return from - 1;
}

} // namespace CandidateScan
