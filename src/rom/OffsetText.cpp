/*
 * Turns hex text into a 32-bit offset and offsets into upper-case hex padded with zeros to eight
 * digits.
 */
#include "rom/OffsetText.h"

#include "color/GbaColor.h"

#include <algorithm>
#include <limits>

namespace OffsetText {

std::optional<quint32> Value(const QString &text)
{
    if (text.size() > 8 || !IsHexText(text))
        return std::nullopt;
    bool ok = false;
    const quint32 value = text.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return value;
}

QString Normalised(const QString &text) { return text.rightJustified(8, QLatin1Char('0')); }

QString Hex(qint64 value) { return QString::number(value, 16).toUpper(); }

QString FromValue(qint64 value) { return Normalised(Hex(value)); }

qint32 toPalOffset(qint64 offset)
{
    // Clamped before the cast: 0x80000000 gives 0x7FFFFFFF instead of a negative number, and -1
    // gives 0.
    return qint32(std::clamp<qint64>(offset, 0, std::numeric_limits<qint32>::max()));
}

} // namespace OffsetText
