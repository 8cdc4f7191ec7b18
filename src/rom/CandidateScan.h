#pragma once
#include <QtGlobal>

// The candidate filter of the searches: places where two bytes at fixed distances hold given
// values, tested many places at a time with vector compares. Its cost is the same on uniform
// data as on any other, unlike a scan to the next occurrence of one byte.
namespace CandidateScan {

struct Probe
{
    int offset = 0; // from the candidate place
    quint8 value = 0;
};

// The first place p in [from, to) with data[p + a.offset] == a.value and
// data[p + b.offset] == b.value; `to` when there is none. The caller makes sure that the bytes
// both probes look at exist for every p in [from, to).
qint64 First(const uchar *data, qint64 from, qint64 to, Probe a, Probe b);
// The last such place in [from, to); from - 1 when there is none.
qint64 Last(const uchar *data, qint64 from, qint64 to, Probe a, Probe b);

} // namespace CandidateScan
