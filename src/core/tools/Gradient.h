#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// The gradient maker's arithmetic: a run of colours from a starting to an ending ColorCode.
// Every function is pure.

// One 8-bit channel over count entries: entry 0 is first, the last entry is last, and each
// entry between is the previous one (after its rounding) minus (first - last) / (count - 1),
// rounded to the nearest whole number with halves to the even neighbour and kept in 0..255.
// Building on the rounded previous entry lets the run overshoot before the last entry.
// Fewer than two entries give an empty run.
std::vector<int> GradientChannel(int first, int last, int count);

// The most colours a gradient holds: one palette.
constexpr int MaxGradientColors = 16;

// The count ColorCodes (2 to MaxGradientColors) from startCode to endCode, channel by channel over RRGGBB.
// Any other count gives an empty list.
QStringList MakeGradient(const QString &startCode, const QString &endCode, int count);
