#pragma once
#include <QtGlobal>
#include <functional>

// The candidate filter of the searches: places where two bytes at fixed distances hold given
// values, tested many places at a time with vector compares. Its cost is the same on uniform
// data as on any other, unlike a scan to the next occurrence of one byte.
namespace CandidateScan {

struct Probe
{
    int offset = 0; // from the candidate place
    quint8 value = 0;
};

// Up to eight more probes, tested only where the first two both match, a round of places at a
// time: they thin out the candidates of data that matches the first two often.
struct Refine
{
    Probe probe[8];
    int count = 0;
};

// Whether a candidate place is a find.
using Accept = std::function<bool(qint64 place)>;

// The first place p in [from, to) with data[p + a.offset] == a.value and
// data[p + b.offset] == b.value (and the same for the refining probes) that `accept` takes; `to` when there is none. The caller makes
// sure that the bytes both probes look at exist for every p in [from, to).
qint64 First(const uchar *data, qint64 from, qint64 to, Probe a, Probe b, const Refine &refine,
             const Accept &accept);

// The rounds of places a forward scan tests many at a time: each call to collect() writes the
// next candidates, lowest first, into places (room for Capacity) and says how many; none when
// the rounds are over. The places from tail() on (fewer than a round) are left to the caller.
// A list may run on past the place the caller takes: a little more scanning, never another
// answer.
class Rounds
{
public:
    static constexpr int Capacity = 512;
    Rounds(const uchar *data, qint64 from, qint64 to, Probe a, Probe b, const Refine &refine);
    int collect(qint64 *places);
    qint64 tail() const { return at; }

private:
    const uchar *data;
    qint64 at;
    qint64 to;
    Probe a, b;
    const Refine &refine;
    int candidateRounds = 0;
    qint64 denseFrom = -1; // where the later stage began
};

// Whether every probe matches at `at`.
bool MatchesAt(const uchar *data, qint64 at, Probe a, Probe b, const Refine &refine);

// First with the acceptance inlined: no call through a pointer per candidate.
template <typename Take>
qint64 FirstOf(const uchar *data, qint64 from, qint64 to, Probe a, Probe b, const Refine &refine, Take &&take)
{
    Rounds rounds(data, from, to, a, b, refine);
    qint64 places[Rounds::Capacity];
    while (const int count = rounds.collect(places)) {
        for (int k = 0; k < count; ++k) {
            if (take(places[k]))
                return places[k];
        }
    }
    for (qint64 at = rounds.tail(); at < to; ++at) {
        if (MatchesAt(data, at, a, b, refine) && take(at))
            return at;
    }
    return to;
}

// The last such place in [from, to); from - 1 when there is none.
qint64 Last(const uchar *data, qint64 from, qint64 to, Probe a, Probe b, const Refine &refine,
            const Accept &accept);

} // namespace CandidateScan
