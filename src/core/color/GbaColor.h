#pragma once
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QtGlobal>
#include <array>

// The GBA colour codec. A ColorCode is four hexadecimal digits in ROM byte order ("FF7F" is
// white); a GbaColor is 15 bits, red in bits 0-4, green 5-9, blue 10-14. Every function is pure.

// floor(value * 10^places + 0.5) / 10^places.
double RoundHalfUp(double value, int places);
// Sets one bit (0-15) of a 16-bit value; bit 15 makes it negative.
void SetBit(qint16 &value, int bit);
// A text of "0"/"1" digits, most significant first, as a 16-bit value ("1" sets its bit).
qint16 BitTextToInt(const QString &bits);
// The value as bit text zero-filled to fifteen digits.
QString IntToBitText(qint32 value);
// The leading run of hexadecimal digits as a 16-bit signed number (no digit: 0).
qint16 ReadHexPrefix(const QString &text);
// The number of a ColorCode: its last two characters put before its first two, read as hex.
qint16 GbaValue(const QString &code);
QString RgbHexToColorCode(const QString &rgbHex);
// RRGGBB, or BBGGRR when bgrOrder is true.
QString ColorCodeToRgbHex(const QString &code, bool bgrOrder);
// The red, green and blue bytes of a code's colour.
std::array<quint8, 3> ColorCodeToRgb(const QString &code);
// The code of three colour bytes, red first.
QString RgbToColorCode(quint8 red, quint8 green, quint8 blue);
// 0x00BBGGRR, the value every swatch is painted with.
quint32 ColorCodeToColorRef(const QString &code);
// The Qt colour of a 0x00BBGGRR value.
QColor ColorRefToColor(quint32 colorRef);
// The 0x00BBGGRR value of a Qt colour.
quint32 ColorToColorRef(const QColor &color);
bool IsHexText(const QString &text);
bool IsValidColorCode(const QString &text);
// The two bytes of a code in ROM order.
std::array<quint8, 2> ColorCodeToBytes(const QString &code);
QString BytesToColorCode(quint8 first, quint8 second);
// The code of the bytes at 1-based position pos and pos + 1.
QString TextBytesToColorCode(const QByteArray &bytes, int pos);
