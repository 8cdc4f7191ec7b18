#include "rom/PaletteRecord.h"

#include "color/GbaColor.h"

namespace PaletteRecord {

namespace {

quint8 byteAt(const QByteArray &bytes, qsizetype at)
{
    return static_cast<quint8>(bytes.at(at));
}

QString codeAt(const QByteArray &bytes, qsizetype at)
{
    return BytesToColorCode(byteAt(bytes, at), byteAt(bytes, at + 1));
}

bool fits(const QByteArray &bytes, qsizetype at, qsizetype size)
{
    return at >= 0 && at <= bytes.size() - size;
}

void appendCode(QByteArray &out, const QString &code)
{
    const std::array<quint8, 2> pair = ColorCodeToBytes(code);
    out.append(static_cast<char>(pair[0]));
    out.append(static_cast<char>(pair[1]));
}

} // namespace

bool HasReadableHeader(const QByteArray &bytes, qsizetype at)
{
    if (!fits(bytes, at, CompressedSize))
        return false;
    // Byte 0 is 0x10 and so never zero; the first zero pair is at 2-3 exactly when
    // byte 1 is not zero and bytes 2 and 3 are.
    return byteAt(bytes, at) == CompressedTag && byteAt(bytes, at + 1) != 0
        && byteAt(bytes, at + 2) == 0 && byteAt(bytes, at + 3) == 0;
}

std::optional<PaletteCodes> DecodeRawPalette(const QByteArray &bytes, qsizetype at)
{
    if (!fits(bytes, at, RawSize))
        return std::nullopt;
    PaletteCodes codes;
    for (int c = 0; c < ColorCount; ++c)
        codes[c] = codeAt(bytes, at + RawColorOffset(c));
    return codes;
}

std::optional<PaletteCodes> DecodeCompressedPalette(const QByteArray &bytes, qsizetype at)
{
    if (!HasReadableHeader(bytes, at))
        return std::nullopt;
    PaletteCodes codes;
    for (int c = 0; c < ColorCount; ++c)
        codes[c] = codeAt(bytes, at + CompressedColorOffset(c));
    return codes;
}

QByteArray EncodeRawPalette(const PaletteCodes &codes)
{
    QByteArray out;
    out.reserve(RawSize);
    for (const QString &code : codes)
        appendCode(out, code);
    return out;
}

std::vector<RomFile::ByteRun> CompressedColorRuns(const PaletteCodes &codes, qint64 recordOffset)
{
    std::vector<RomFile::ByteRun> runs;
    for (int block = 0; block < 4; ++block) {
        RomFile::ByteRun run;
        run.offset = recordOffset + CompressedColorOffset(4 * block);
        for (int c = 4 * block; c < 4 * block + 4; ++c)
            appendCode(run.bytes, codes[c]);
        runs.push_back(run);
    }
    return runs;
}

} // namespace PaletteRecord
