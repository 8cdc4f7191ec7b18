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
// The last such place in [from, to); from - 1 when there is none.
qint64 Last(const uchar *data, qint64 from, qint64 to, Probe a, Probe b, const Refine &refine,
            const Accept &accept);

} // namespace CandidateScan
