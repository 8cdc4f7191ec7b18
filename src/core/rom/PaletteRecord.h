#pragma once
#include "rom/Lz77.h"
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
//
// The games also keep palettes as LZ77 streams with back-references, shorter than 40 bytes.
// The compressed layout reads any stream (the palette is its first 32 decoded bytes) and writes
// one back only within the bytes the old stream used and the zeros that pad it.
namespace PaletteRecord {

constexpr int ColorCount = 16;
constexpr int RawSize = 32;
constexpr int CompressedSize = 40;
constexpr quint8 CompressedTag = Lz77::Tag;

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

// The header test alone, on the first four bytes at `at`: 0x10, byte 1 not 0, bytes 2 and 3
// both 0. So a stream that passes decodes to 1-255 bytes.
bool PassesHeaderTest(const char *bytes, qsizetype available);
// The most bytes a stream that passes uses: 254 literal bytes, a back-reference cut to the last
// byte, and their 32 flag bytes.
constexpr int MaxStreamSize = 4 + 32 + 254 + 2;
// That rounded up to a multiple of 4: the largest span a stream can own.
constexpr int MaxStreamSpan = (MaxStreamSize + 3) / 4 * 4;

// A literal record at `at`: 10 20 00 00, the four flag bytes 0, all 40 bytes in `bytes`.
bool IsLiteralRecord(const QByteArray &bytes, qsizetype at = 0);
// The same at `bytes`, `available` of them there.
bool IsLiteralRecord(const char *bytes, qsizetype available);

struct PaletteStream
{
    PaletteCodes codes;  // the first 32 decoded bytes
    QByteArray decoded;  // all of them
    qsizetype used = 0;  // stream bytes, the header included
};

// The compressed palette at `at`: the header test, then the stream decoded within `bytes`.
// Nothing when the test fails, the stream does not decode, or it holds fewer than 32 bytes.
std::optional<PaletteStream> DecodePaletteStream(const QByteArray &bytes, qsizetype at = 0);

// What Load reads in the compressed layout at `at`: the palette of a stream that decodes to
// one (DecodePaletteStream); where no stream decodes at all, the colour places of a record
// (DecodeCompressedPalette), as such bytes have always been read and written. Nothing for a
// stream too short for a palette.
std::optional<PaletteCodes> ReadCompressedLayout(const QByteArray &bytes, qsizetype at = 0);

// The 16 codes of a raw palette at `at`; nothing when fewer than 32 bytes are there.
std::optional<PaletteCodes> DecodeRawPalette(const QByteArray &bytes, qsizetype at = 0);
// The 16 codes at the colour places of a literal record at `at`, whatever its flag bytes say;
// nothing when the header test fails or the record is cut short by the end of `bytes`. Load
// decodes the stream instead (DecodePaletteStream), which reads a literal record the same.
std::optional<PaletteCodes> DecodeCompressedPalette(const QByteArray &bytes, qsizetype at = 0);

// The 32 bytes Replace writes for a raw palette.
QByteArray EncodeRawPalette(const PaletteCodes &codes);
// What Replace writes into a record at recordOffset: the four runs of colour bytes, at
// recordOffset + 5, + 14, + 23 and + 32. The header and the flag bytes are not among them.
std::vector<RomFile::ByteRun> CompressedColorRuns(const PaletteCodes &codes, qint64 recordOffset = 0);

// What Replace writes in the compressed layout at an offset, planned from `bytes`, the ROM from
// that offset on (MaxStreamSpan bytes of it, fewer at the end of the ROM).
struct CompressedReplace
{
    enum class Outcome {
        Write,       // write `runs`
        NoStream,    // no LZ77 stream there, one too short for a palette, or a record cut
                     // short by the end of the ROM
        OtherStream, // an LZ77 header of a size no palette stream has (decodedSize)
        Undecodable, // the header of a palette, but the bytes after it decode as no stream
        TooLong      // the stream encoded again needs more than the old one's span
    };
    Outcome outcome = Outcome::NoStream;
    // A literal record: its colour bytes, as four runs. Any other stream: the new stream, one run.
    std::vector<RomFile::ByteRun> runs;
    QByteArray decoded; // what the stream decodes to once written
    QByteArray before;  // the bytes the runs cover, as they were: what puts things back
    // The old stream's bytes and the zero bytes after them up to a multiple of 4, within the ROM.
    qint64 span = 0;
    qint64 needed = 0;       // the new stream's bytes, its padding not counted
    qint64 decodedSize = -1; // what the old stream's header gives, where there is one
};
// Written only where Load reads a palette from a stream: into a literal record (10 20 00 00,
// the four flag bytes 0) its colour bytes only; into any other stream that passes the header
// test and decodes to 32 bytes or more, that stream encoded again with the palette in place of
// its first 32 decoded bytes (the rest kept), when it fits in the old span. The span's bytes
// past the new stream stay as they are. Anything else is refused.
CompressedReplace PlanCompressedReplace(const QByteArray &bytes, qint64 offset, const PaletteCodes &codes);

// Whether `bytes`, the ROM read back from the offset after the plan's runs were written, hold
// the stream the plan meant: decoded, the same bytes.
bool ReadsBackAsPlanned(const QByteArray &bytes, const CompressedReplace &plan);

} // namespace PaletteRecord
