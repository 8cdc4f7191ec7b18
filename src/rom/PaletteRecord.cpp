#include "rom/PaletteRecord.h"

#include "color/GbaColor.h"
#include "rom/Lz77.h"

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
    if (!fits(bytes, at, CompressedSize) || bytes.mid(at, 4) != StepHeader())
        return false;
    for (int flag : {4, 13, 22, 31}) {
        if (bytes.at(at + flag) != 0)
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

namespace {

// The colour bytes at a record's colour places, the rest of its 40 bytes untouched.
CompressedReplace colourPlacesPlan(const QByteArray &bytes, qint64 offset, const PaletteCodes &codes)
{
    CompressedReplace plan;
    plan.outcome = CompressedReplace::Outcome::Write;
    plan.runs = CompressedColorRuns(codes, offset);
    plan.span = CompressedSize;
    plan.needed = CompressedSize;
    plan.before = bytes.left(CompressedSize);
    return plan;
}

} // namespace

CompressedReplace PlanCompressedReplace(const QByteArray &bytes, qint64 offset, const PaletteCodes &codes)
{
    CompressedReplace plan;
    const QByteArray palette = EncodeRawPalette(codes);
    if (IsLiteralRecord(bytes)) {
        plan = colourPlacesPlan(bytes, offset, codes);
        plan.decoded = palette;
        return plan;
    }
    const std::optional<Lz77::Decoded> old = streamAt(bytes, 0);
    if (!old) {
        // No stream at all: the colour bytes go to a record's colour places whatever lies
        // there, as they always have, within the ROM.
        if (!fits(bytes, 0, CompressedSize))
            return plan;
        plan = colourPlacesPlan(bytes, offset, codes);
        plan.readsBack = false;
        return plan;
    }
    // A real stream too short to hold a palette is the game's data: left alone.
    if (old->bytes.size() < RawSize)
        return plan;
    plan.decoded = old->bytes;
    plan.decoded.replace(0, RawSize, palette);
    const QByteArray stream = Lz77::Encode(plan.decoded);
    // Rounded up as the games align their data, but never past the end of the ROM.
    plan.span = std::min<qint64>((old->used + 3) / 4 * 4, bytes.size());
    plan.needed = stream.size();
    if (plan.needed > plan.span) {
        plan.outcome = CompressedReplace::Outcome::TooLong;
        return plan;
    }
    plan.outcome = CompressedReplace::Outcome::Write;
    plan.runs.push_back(RomFile::ByteRun{offset, stream});
    plan.before = bytes.left(stream.size());
    return plan;
}

bool ReadsBackAsPlanned(const QByteArray &bytes, const CompressedReplace &plan)
{
    if (!plan.readsBack)
        return true;
    const std::optional<Lz77::Decoded> stream = streamAt(bytes, 0);
    return stream && stream->bytes == plan.decoded;
}

} // namespace PaletteRecord
