#include "rom/CandidateScan.h"

#include <algorithm>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ZIXARA_SCAN_X86 1
#include <immintrin.h>
#endif

namespace CandidateScan {

bool MatchesAt(const uchar *data, qint64 at, Probe a, Probe b, const Refine &refine)
{
    if (data[at + a.offset] != a.value || data[at + b.offset] != b.value)
        return false;
    for (int k = 0; k < refine.count; ++k) {
        if (data[at + refine.probe[k].offset] != refine.probe[k].value)
            return false;
    }
    return true;
}

namespace {

// The places a mask names, bit k for place base + k, offered highest first; the first one
// taken, or -1.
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
// Backward: the end of the last round before `at` with a candidate; where the rounds end when
// none has.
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

// After this many rounds with a candidate in one window the fast loop tests a third probe:
// on data where the first two match often, leaving the loop costs more than the third probe.
constexpr int DenseRounds = 16;
// A later stage holds for so many bytes; then the scan starts over with the first two probes, as
// a ROM's runs and tiles seldom last longer.
constexpr qint64 DenseSpan = 64 * 1024;

// The candidates of the rounds from `at` on, into places, until the list is nearly full, the
// rounds end, or the rounds with candidates are so many that the next stage pays. Stage 0 tests
// the first two probes in the fast loop; stage 1 the first and the third (data made of runs that
// match the first two often seldom matches another pair too); stage 2 all three. Rounds with
// candidates leave the loop only to write their places down.
template <int Stage>
__attribute__((target("avx2"), noinline)) int collectAvx2(const uchar *data, qint64 &next, qint64 to, Probe a, Probe b,
                                                          const Refine &refine, int &candidateRounds, qint64 *places)
{
    const Probe second = Stage == 1 ? refine.probe[0] : b;
    const Probe third = Stage == 1 ? b : refine.probe[0];
    const __m256i wantA = _mm256_set1_epi8(char(a.value));
    const __m256i wantB = _mm256_set1_epi8(char(second.value));
    const __m256i wantC = _mm256_set1_epi8(char(third.value));
    const bool refined = refine.count > 0;
    int count = 0;
    qint64 at = next;
    for (; at + AvxRound <= to; at += AvxRound) {
        AvxRoundParts r = partsAvx2(data + at + a.offset, data + at + second.offset, wantA, wantB);
        if (Stage == 2)
            r = withThirdAvx2(r, data + at + third.offset, wantC);
        if (!anyAvx2(r))
            continue;
        ++candidateRounds;
        if (Stage == 1)
            r = withThirdAvx2(r, data + at + third.offset, wantC);
        for (int k = Stage > 0 ? 1 : 0; k < refine.count; ++k)
            r = withThirdAvx2(r, data + at + refine.probe[k].offset, _mm256_set1_epi8(char(refine.probe[k].value)));
        const quint64 low = quint64(quint32(_mm256_movemask_epi8(r.p0))) | quint64(quint32(_mm256_movemask_epi8(r.p1))) << 32;
        const quint64 high = quint64(quint32(_mm256_movemask_epi8(r.p2))) | quint64(quint32(_mm256_movemask_epi8(r.p3))) << 32;
        for (quint64 mask = low; mask != 0; mask &= mask - 1)
            places[count++] = at + __builtin_ctzll(mask);
        for (quint64 mask = high; mask != 0; mask &= mask - 1)
            places[count++] = at + 64 + __builtin_ctzll(mask);
        if (count > Rounds::Capacity - AvxRound || (Stage < 2 && refined && candidateRounds >= DenseRounds * (Stage + 1))) {
            at += AvxRound;
            break;
        }
    }
    next = at;
    return count;
}

__attribute__((target("avx2"))) qint64 previousRoundAvx2(const uchar *data, qint64 from, qint64 at, Probe a, Probe b,
                                                         const Refine &refine, bool third)
{
    return third ? previousRoundAvx2<true>(data, from, at, a, b, refine.probe[0])
                 : previousRoundAvx2<false>(data, from, at, a, b, Probe{});
}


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

Rounds::Rounds(const uchar *data, qint64 from, qint64 to, Probe a, Probe b, const Refine &refine)
    : data(data), at(from), to(to), a(a), b(b), refine(refine)
{
}

int Rounds::collect(qint64 *places)
{
    int count = 0;
#ifdef ZIXARA_SCAN_X86
    if (hasAvx2()) {
        while (count == 0 && at + AvxRound <= to) {
            const int stage = refine.count == 0 ? 0 : std::min(candidateRounds / DenseRounds, 2);
            if (stage == 0) {
                denseFrom = -1;
            } else if (denseFrom < 0) {
                denseFrom = at;
            } else if (at + AvxRound > denseFrom + DenseSpan) {
                // Dense data has ended more often than not: the first two probes alone again.
                candidateRounds = 0;
                denseFrom = -1;
                continue;
            }
            const qint64 end = stage == 0 ? to : std::min(to, denseFrom + DenseSpan);
            count = stage == 0   ? collectAvx2<0>(data, at, end, a, b, refine, candidateRounds, places)
                    : stage == 1 ? collectAvx2<1>(data, at, end, a, b, refine, candidateRounds, places)
                                 : collectAvx2<2>(data, at, end, a, b, refine, candidateRounds, places);
        }
        return count;
    }
    for (; count == 0 && at + SseRound <= to; at += SseRound) {
        for (quint64 mask = roundSse2(data, at, a, b, refine); mask != 0; mask &= mask - 1)
            places[count++] = at + __builtin_ctzll(mask);
    }
#else
    (void)places;
#endif
    return count;
}

qint64 First(const uchar *data, qint64 from, qint64 to, Probe a, Probe b, const Refine &refine, const Accept &accept)
{
    return FirstOf(data, from, to, a, b, refine, [&accept](qint64 place) { return accept(place); });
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
        if (MatchesAt(data, at, a, b, refine) && accept(at))
            return at;
    }
    return from - 1;
}

} // namespace CandidateScan
