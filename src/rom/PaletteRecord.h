#pragma once
#include "rom/RomFile.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>

// The two layouts of a 16-colour palette in a ROM.
//
// Raw: 32 bytes, colour c at bytes 2c and 2c + 1, low byte first.
//
// CompressedPaletteRecord: 40 bytes, a literal-only LZ77 stream (type 0x10) holding the raw
// palette as four blocks of a flag byte 0x00 and eight literal bytes:
//   0: 0x10   1-3: decompressed size, 20 00 00   4, 13, 22, 31: flag bytes
//   colour c at 5 + 2c + (c div 4)
namespace PaletteRecord {

constexpr int ColorCount = 16;
constexpr int RawSize = 32;
constexpr int CompressedSize = 40;
constexpr quint8 CompressedTag = 0x10;

using PaletteCodes = std::array<QString, ColorCount>;

constexpr int RawColorOffset(int c) { return 2 * c; }
constexpr int CompressedColorOffset(int c) { return 5 + 2 * c + c / 4; }

// The header test of a read at `at`: byte 0 is 0x10 and the first two consecutive zero bytes
// of the record are bytes 2 and 3 (byte 1 not 0, bytes 2 and 3 both 0). A record whose 40
// bytes do not all lie in `bytes` is not a record.
bool HasReadableHeader(const QByteArray &bytes, qsizetype at = 0);

// The header stepping looks for: exactly 10 20 00 00.
inline const QByteArray &StepHeader()
{
    static const QByteArray header("\x10\x20\x00\x00", 4);
    return header;
}

// The 16 codes of a raw palette at `at`; nothing when fewer than 32 bytes are there.
std::optional<PaletteCodes> DecodeRawPalette(const QByteArray &bytes, qsizetype at = 0);
// The 16 codes of the record at `at`; nothing when the header test fails or the record is
// cut short by the end of `bytes`.
std::optional<PaletteCodes> DecodeCompressedPalette(const QByteArray &bytes, qsizetype at = 0);

// The 32 bytes Replace writes for a raw palette.
QByteArray EncodeRawPalette(const PaletteCodes &codes);
// What Replace writes into a record at recordOffset: the four runs of colour bytes, at
// recordOffset + 5, + 14, + 23 and + 32. The header and the flag bytes are not among them.
std::vector<RomFile::ByteRun> CompressedColorRuns(const PaletteCodes &codes, qint64 recordOffset = 0);

} // namespace PaletteRecord
