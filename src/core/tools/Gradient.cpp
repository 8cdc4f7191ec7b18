/*
 * Builds a gradient by running red, green and blue separately, then joining the three runs into
 * ColorCodes entry by entry.
 */
#include "tools/Gradient.h"

#include <algorithm>
#include <cmath>

#include "color/GbaColor.h"

namespace {

// Half to even, independent of the floating-point environment's rounding mode.
double roundHalfEven(double value)
{
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5)
        return lower + 1;
    if (fraction < 0.5)
        return lower;
    // An exact half: 2.5 stays at 2, while 3.5 goes up to 4.
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1;
}
}

std::vector<int> GradientChannel(int first, int last, int count)
{
    // A single entry has no interval, and the step below would divide by zero.
    if (count < 2)
        return {};
    std::vector<int> run(std::size_t(count), 0);
    const int lastIndex = count - 1;
    run.front() = first;
    run.back() = last;
    // The step is negative for a rising channel. From 0 to 10 over 5 entries it is -2.5: 2.5
    // rounds to 2, 4.5 to 4, 6.5 to 6, and the last entry is 10 as set above.
    const double step = double(first - last) / lastIndex;
    for (int i = 1; i < lastIndex; ++i) {
        const double next = roundHalfEven(run[std::size_t(i - 1)] - step);
        run[std::size_t(i)] = int(std::clamp(next, 0.0, 255.0));
    }
    return run;
}

QStringList MakeGradient(const QString &startCode, const QString &endCode, int count)
{
    if (count < 2 || count > MaxGradientColors)
        return {};
    const std::array<quint8, 3> start = ColorCodeToRgb(startCode);
    const std::array<quint8, 3> end = ColorCodeToRgb(endCode);
    std::vector<int> channels[3];
    for (int c = 0; c < 3; ++c)
        channels[c] = GradientChannel(start[size_t(c)], end[size_t(c)], count);
    QStringList codes;
    for (int k = 0; k < count; ++k) {
        const std::size_t at = std::size_t(k);
        codes << RgbToColorCode(quint8(channels[0][at]), quint8(channels[1][at]), quint8(channels[2][at]));
    }
    return codes;
}
