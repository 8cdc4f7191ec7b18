#include "color/GbaColor.h"

#include <cmath>

namespace {

int hexDigitValue(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The last two characters put before the first two; short texts overlap ("7F" -> "7F7F",
// "F" -> "FF").
QString swapPairs(const QString &code) { return code.right(2) + code.left(2); }

// Two upper-case hexadecimal digits, leading zero below 0x10.
QString hex2(int value) { return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); }

int channelFromBits(const QString &bits)
{
    const int c = BitTextToInt(bits);
    return int(RoundHalfUp(c * 255.0 / 31.0, 0));
}

} // namespace

double RoundHalfUp(double value, int places)
{
    const double scale = std::pow(10.0, places);
    return std::floor(value * scale + 0.5) / scale;
}

void SetBit(qint16 &value, int bit)
{
    // A bit outside 0-15 does not exist in a 16-bit value; the value is left as it is.
    if (bit < 0 || bit > 15)
        return;
    value = qint16(quint16(value) | quint16(1u << bit));
}

qint16 BitTextToInt(const QString &bits)
{
    if (bits.size() > 16)
        return 0;
    qint16 value = 0;
    for (int i = bits.size() - 1, bit = 0; i >= 0; --i, ++bit) {
        if (bits[i] == u'1')
            SetBit(value, bit);
    }
    return value;
}

QString IntToBitText(qint32 value)
{
    if (value >= 1000000000)
        return QStringLiteral("Number is too high!");
    // Lowest bit first into the front; a value of 0 or below gives one digit, its parity.
    QString digits;
    do {
        digits.prepend(value % 2 != 0 ? u'1' : u'0');
        value /= 2;
    } while (value > 0);
    if (digits.size() < 15)
        digits.prepend(QString(15 - digits.size(), u'0'));
    return digits;
}

qint16 ReadHexPrefix(const QString &text)
{
    // Only the first four digits of a longer run are read: that is all a 16-bit value holds,
    // and no colour text produces more (a code's pairs, an RGB channel).
    quint16 value = 0;
    for (int i = 0; i < text.size() && i < 4; ++i) {
        const int digit = hexDigitValue(text[i]);
        if (digit < 0)
            break;
        value = quint16((value << 4) | digit);
    }
    return qint16(value);
}

qint16 GbaValue(const QString &code) { return ReadHexPrefix(swapPairs(code)); }

QString RgbHexToColorCode(const QString &rgbHex)
{
    const int red = ReadHexPrefix(rgbHex.left(2));
    const int green = ReadHexPrefix(rgbHex.right(4).left(2));
    const int blue = ReadHexPrefix(rgbHex.right(2));
    const int value = (blue / 8) * 1024 + (green / 8) * 32 + red / 8;
    const QString digits = QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
    return digits.mid(2, 2) + digits.left(2);
}

std::array<quint8, 3> ColorCodeToRgb(const QString &code)
{
    const QString rgb = ColorCodeToRgbHex(code, false);
    std::array<quint8, 3> channels{};
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        const uint channel = rgb.mid(2 * k, 2).toUInt(&ok, 16);
        channels[k] = quint8(ok ? channel : 0);
    }
    return channels;
}

QString RgbToColorCode(quint8 red, quint8 green, quint8 blue)
{
    return RgbHexToColorCode(hex2(red) + hex2(green) + hex2(blue));
}

QString ColorCodeToRgbHex(const QString &code, bool bgrOrder)
{
    // A code with bit 15 set has a negative value, whose bit text is fourteen zeros and its
    // lowest bit: black, or red 8 when the first pair is odd.
    const QString bits = IntToBitText(GbaValue(code));
    const int blue = channelFromBits(bits.left(5));
    const int green = channelFromBits(bits.right(10).left(5));
    const int red = channelFromBits(bits.right(5));
    return bgrOrder ? hex2(blue) + hex2(green) + hex2(red) : hex2(red) + hex2(green) + hex2(blue);
}

quint32 ColorCodeToColorRef(const QString &code)
{
    return ColorCodeToRgbHex(code, true).toUInt(nullptr, 16);
}

bool IsHexText(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar ch : text) {
        if (hexDigitValue(ch) < 0)
            return false;
    }
    return true;
}

bool IsValidColorCode(const QString &text)
{
    if (text.size() < 4)
        return true;
    // Strict reading: all four swapped characters must be hexadecimal digits.
    const QString swapped = swapPairs(text);
    if (!IsHexText(swapped))
        return false;
    return ReadHexPrefix(swapped) >= 0;
}

std::array<quint8, 2> ColorCodeToBytes(const QString &code)
{
    return {quint8(ReadHexPrefix(code.left(2))), quint8(ReadHexPrefix(code.right(2)))};
}

QString BytesToColorCode(quint8 first, quint8 second) { return hex2(first) + hex2(second); }

QString TextBytesToColorCode(const QByteArray &bytes, int pos)
{
    // Bytes outside the run count as 0.
    const auto byteAt = [&bytes](qint64 index) -> quint8 {
        return index >= 0 && index < bytes.size() ? quint8(bytes[qsizetype(index)]) : 0;
    };
    const qint64 index = qint64(pos) - 1;
    return BytesToColorCode(byteAt(index), byteAt(index + 1));
}
