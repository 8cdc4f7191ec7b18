#include "rom/PaletteRecord.h"

#include "color/GbaColor.h"
#include "rom/Lz77.h"

#include <cstring>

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

// The stream at `at`, when the bytes there pass the header test and decode.
std::optional<Lz77::Decoded> streamAt(const QByteArray &bytes, qsizetype at)
{
    if (at < 0 || at > bytes.size() || !PassesHeaderTest(bytes.constData() + at, bytes.size() - at))
        return std::nullopt;
    return Lz77::Decode(bytes, at);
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
    return fits(bytes, at, CompressedSize) && PassesHeaderTest(bytes.constData() + at, bytes.size() - at);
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

bool PassesHeaderTest(const char *bytes, qsizetype available)
{
    return available >= 4 && quint8(bytes[0]) == CompressedTag && bytes[1] != 0 && bytes[2] == 0 && bytes[3] == 0;
}

bool IsLiteralRecord(const QByteArray &bytes, qsizetype at)
{
    return at >= 0 && at <= bytes.size() && IsLiteralRecord(bytes.constData() + at, bytes.size() - at);
}

bool IsLiteralRecord(const char *bytes, qsizetype available)
{
    if (available < CompressedSize || std::memcmp(bytes, StepHeader().constData(), 4) != 0)
        return false;
    for (int flag : {4, 13, 22, 31}) {
        if (bytes[flag] != 0)
            return false;
    }
    return true;
}

std::optional<PaletteStream> DecodePaletteStream(const QByteArray &bytes, qsizetype at)
{
    std::optional<Lz77::Decoded> stream = streamAt(bytes, at);
    if (!stream || stream->bytes.size() < RawSize)
        return std::nullopt;
    PaletteStream palette;
    palette.codes = *DecodeRawPalette(stream->bytes);
    palette.decoded = std::move(stream->bytes);
    palette.used = stream->used;
    return palette;
}

std::optional<PaletteCodes> ReadCompressedLayout(const QByteArray &bytes, qsizetype at)
{
    // A stream gives its palette, or nothing when it decodes to fewer bytes than one; bytes that
    // are no stream are read at a record's colour places. One decode either way.
    if (const std::optional<Lz77::Decoded> stream = streamAt(bytes, at))
        return stream->bytes.size() < RawSize ? std::nullopt : DecodeRawPalette(stream->bytes);
    return DecodeCompressedPalette(bytes, at);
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

CompressedReplace PlanCompressedReplace(const QByteArray &bytes, qint64 offset, const PaletteCodes &codes)
{
    CompressedReplace plan;
    const QByteArray palette = EncodeRawPalette(codes);
    if (IsLiteralRecord(bytes)) {
        // Only the colour bytes change: the record keeps its layout.
        plan.outcome = CompressedReplace::Outcome::Write;
        plan.runs = CompressedColorRuns(codes, offset);
        plan.span = CompressedSize;
        plan.needed = CompressedSize;
        plan.before = bytes.left(CompressedSize);
        plan.decoded = palette;
        return plan;
    }
    if (!PassesHeaderTest(bytes.constData(), bytes.size())) {
        // Another LZ77 stream (a 256-colour palette, tiles) or no stream at all: never written.
        plan.decodedSize = Lz77::DecodedSize(bytes.constData(), bytes.size());
        if (plan.decodedSize >= 0)
            plan.outcome = CompressedReplace::Outcome::OtherStream;
        return plan;
    }
    const std::optional<Lz77::Decoded> old = Lz77::Decode(bytes, 0);
    if (!old) {
        // A header with no stream behind it is no palette to write into; cut short by the end
        // of the ROM it is no record either.
        if (fits(bytes, 0, CompressedSize))
            plan.outcome = CompressedReplace::Outcome::Undecodable;
        return plan;
    }
    // A real stream too short to hold a palette is the game's data: left alone.
    plan.decodedSize = old->bytes.size();
    if (old->bytes.size() < RawSize)
        return plan;
    plan.decoded = old->bytes;
    plan.decoded.replace(0, RawSize, palette);
    const QByteArray stream = Lz77::Encode(plan.decoded);
    // The stream's own bytes, and after them only the zeros that pad it to a multiple of 4:
    // the next data may begin right after a stream.
    plan.span = old->used;
    while (plan.span < bytes.size() && plan.span % 4 != 0 && bytes.at(plan.span) == 0)
        ++plan.span;
    plan.needed = Lz77::Decode(stream)->used;
    if (plan.needed > plan.span) {
        plan.outcome = CompressedReplace::Outcome::TooLong;
        return plan;
    }
    plan.outcome = CompressedReplace::Outcome::Write;
    // The encoder's padding goes only as far as the span.
    plan.runs.push_back(RomFile::ByteRun{offset, stream.left(plan.span)});
    plan.before = bytes.left(plan.runs.front().bytes.size());
    return plan;
}

bool ReadsBackAsPlanned(const QByteArray &bytes, const CompressedReplace &plan)
{
    const std::optional<Lz77::Decoded> stream = streamAt(bytes, 0);
    return stream && stream->bytes == plan.decoded;
}

} // namespace PaletteRecord
