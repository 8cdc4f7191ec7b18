/*
 * Turns offset text into numbers and back without keeping state; pasted text passes through Value,
 * and a cartridge address is rebased and padded by FromValue.
 */
#include "rom/OffsetText.h"

#include "color/GbaColor.h"

#include <algorithm>
#include <limits>

namespace OffsetText {

std::optional<quint32> Value(const QString &text)
{
    // Eight hex digits fill exactly 32 bits, so the conversion below cannot overflow.
    if (text.size() > 8 || !IsHexText(text))
        return std::nullopt;
    bool ok = false;
    const quint32 value = text.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return value;
}

// Longer text is not truncated.
QString Normalised(const QString &text) { return text.rightJustified(8, QLatin1Char('0')); }

QString Hex(qint64 value) { return QString::number(value, 16).toUpper(); }

QString FromValue(qint64 value) { return Normalised(Hex(value)); }

qint32 toPalOffset(qint64 offset)
{
    // Clamped while still 64-bit, since narrowing first could wrap.
    return qint32(std::clamp<qint64>(offset, 0, std::numeric_limits<qint32>::max()));
}

QString FromNotation(const QString &text, qint64 romLength)
{
    QString digits = text.trimmed();
    if (digits.startsWith(u'$'))
        digits.remove(0, 1);
    else if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits.remove(0, 2);
    if (digits.isEmpty() || !IsHexText(digits))
        return text;
    constexpr quint32 romMapped = 0x08000000, romMappedEnd = 0x0A000000;
    const std::optional<quint32> value = Value(digits);
    // With a 0x1000000-byte ROM, 08000100 gives 00000100; the seven-digit 8000100 stays as typed.
    if (digits.size() == 8 && value && *value >= romMapped && *value < romMappedEnd
        && qint64(*value) > romLength - 32)
        return FromValue(*value - romMapped);
    return digits;
}

} // namespace OffsetText
