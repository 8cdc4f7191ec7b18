#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

// The offset box's text: hexadecimal, at most 8 digits, normalised to 8 with leading zeros.
// Its Tag holds searchStart in the same digits, "0" for the start of the ROM.
namespace OffsetText {

inline const QString NoOffset = QStringLiteral("00000000");
inline const QString FromTheStart = QStringLiteral("0");

// The text read as hexadecimal; nothing for an empty text, one that is not hexadecimal, or
// one longer than 8 digits.
std::optional<quint32> Value(const QString &text);
// The text zero-filled on the left to 8 characters; the letters keep their case.
QString Normalised(const QString &text);
// A value as upper-case hexadecimal, as is and zero-filled to 8 digits.
QString Hex(qint64 value);
QString FromValue(qint64 value);
// An offset as palOffset, which is 32-bit: clamped to 0 ... 0x7FFFFFFF. Every offset a ROM
// that could be opened holds lies in that range.
qint32 toPalOffset(qint64 offset);

// Offsets as other tools write them, for a text pasted into the offset box: blanks around it
// and a leading 0x, 0X or $ are dropped, and an 8-digit value from 08000000 to 09FFFFFF that
// lies past the last whole palette of a ROM of romLength bytes is a GBA ROM pointer (the
// cartridge is mapped at 08000000), read as the offset it points to. Any other text is
// returned as it came, so the box's own rules deal with it.
QString FromNotation(const QString &text, qint64 romLength);

} // namespace OffsetText
