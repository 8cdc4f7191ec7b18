#include "rom/PaletteFind.h"

#include "color/GbaColor.h"
#include "rom/CandidateScan.h"
#include "rom/Lz77.h"
#include "rom/PaletteSearch.h"
#include "rom/PieceStream.h"

#include <cstring>

namespace PaletteFind {

namespace {

using PaletteRecord::ColorCount;
using PaletteRecord::CompressedSize;
using PaletteRecord::RawSize;

constexpr int ColoursAt = PaletteRecord::CompressedColorOffset(0);

quint16 colourAt(const uchar *at)
{
    return quint16(at[0] | at[1] << 8);
}

// The colours of a raw palette at `at`, as many as lie in the `available` bytes.
void readRaw(Row &row, const uchar *at, qint64 available)
{
    row.present = quint8(std::clamp<qint64>(available / 2, 0, ColorCount));
    for (int c = 0; c < row.present; ++c)
        row.colours[c] = colourAt(at + 2 * c);
}

// What Load reads in the compressed layout at `at`: the first 32 bytes of a stream that
// decodes to a palette, otherwise a record's colour places.
void readCompressed(Row &row, const uchar *at, qint64 available)
{
    const auto *bytes = reinterpret_cast<const char *>(at);
    std::vector<char> decoded(size_t(std::max<qsizetype>(Lz77::DecodedSize(bytes, available), 0)));
    if (decoded.size() >= size_t(RawSize) && Lz77::DecodeInto(bytes, available, decoded.data(), qsizetype(decoded.size())) >= 0) {
        readRaw(row, reinterpret_cast<const uchar *>(decoded.data()), RawSize);
        return;
    }
    for (int c = 0; c < ColorCount; ++c)
        row.colours[c] = colourAt(at + PaletteRecord::CompressedColorOffset(c));
}

int highestProbe(const PaletteSearch::PatternProbes &probes)
{
    int highest = std::max(probes.a.offset, probes.b.offset);
    for (int k = 0; k < probes.refine.count; ++k)
        highest = std::max(highest, probes.refine.probe[k].offset);
    return highest;
}

// Every place of each piece that the probes let through and `accept` takes; the places of a
// piece are [piece.first, min(piece.last, lastPlace)].
template <typename Accept>
Outcome everyPlace(const RomStream::Source &rom, qint64 lastPlace, int span, const PaletteSearch::PatternProbes &probes,
                   Sink &sink, Progress *progress, const RomStream::Options &split, const Accept &accept)
{
    if (const QString problem = rom.error(); !problem.isEmpty())
        return Outcome{false, false, problem};
    std::vector<PieceStream::Piece> pieces = PieceStream::ShareOut(rom.size(), split);
    if (progress)
        progress->total = rom.size();
    const int reach = highestProbe(probes);
    RomStream::RunPieces(pieces.size(), [&](size_t index) {
        PieceStream::Piece &piece = pieces[index];
        const qint64 to = std::min(piece.last, lastPlace);
        if (to < piece.first)
            return;
        PieceStream::Stream(rom, piece.first, to, span, split.chunkSize, progress, piece,
                            [&](const uchar *window, qint64 lo, qint64 hi, qint64 first, qint64 last) {
            const qint64 end = std::min(last + 1, hi - reach) - lo;
            const qint64 begin = first - lo;
            if (begin >= end)
                return;
            CandidateScan::FirstOf(window, begin, end, probes.a, probes.b, probes.refine, [&](qint64 at) {
                Row row;
                if (accept(window + at, std::min<qint64>(span, hi - lo - at), row)) {
                    row.offset = lo + at;
                    piece.rows.push_back(row);
                }
                return false;
            });
        });
    });
    return PieceStream::Deliver(pieces, sink, progress);
}

} // namespace

QString CodeOf(quint16 colour)
{
    return BytesToColorCode(quint8(colour & 0xFF), quint8(colour >> 8));
}

PaletteCodes CodesOf(const Row &row)
{
    PaletteCodes codes;
    for (int c = 0; c < row.present && c < ColorCount; ++c)
        codes[c] = CodeOf(row.colours[c]);
    return codes;
}

Outcome FindAll(const RomStream::Source &rom, const PaletteCodes &grid, bool compressed, Sink &sink,
                Progress *progress, const RomStream::Options &split)
{
    const QByteArray raw = PaletteSearch::RawSearchPattern(grid);
    if (raw.isEmpty())
        return Outcome{};
    const auto matched = quint8(raw.size() / 2);
    if (!compressed) {
        return everyPlace(rom, rom.size() - raw.size(), RawSize, PaletteSearch::RawPatternProbes(raw), sink, progress,
                          split, [&](const uchar *at, qint64 available, Row &row) {
            if (std::memcmp(at, raw.constData(), size_t(raw.size())) != 0)
                return false;
            readRaw(row, at, available);
            row.matched = matched;
            return true;
        });
    }
    const QByteArray literal = PaletteSearch::CompressedSearchPattern(grid);
    // Both forms begin with the tag and, five bytes on, colour 0's first byte.
    PaletteSearch::PatternProbes probes;
    probes.a = CandidateScan::Probe{0, PaletteRecord::CompressedTag};
    probes.b = CandidateScan::Probe{ColoursAt, quint8(raw.at(0))};
    return everyPlace(rom, rom.size() - 1, PaletteRecord::MaxStreamSize, probes, sink, progress, split,
                      [&](const uchar *at, qint64 available, Row &row) {
        const auto *bytes = reinterpret_cast<const char *>(at);
        if (available >= CompressedSize && std::memcmp(at + ColoursAt, literal.constData(), size_t(literal.size())) == 0) {
            // A record whose size bytes are not zero is no palette's record, nor is one that the
            // end of the ROM cuts short.
            if (at[2] != 0 || at[3] != 0
                || (available < PaletteRecord::MaxStreamSize && Lz77::Examine(bytes, available) == Lz77::Verdict::CutShort))
                return false;
            row.layout = Layout::LiteralRecord;
            readCompressed(row, at, available);
        } else {
            if (available < 4 || at[1] < RawSize || at[2] != 0 || at[3] != 0 || !Lz77::StartsWith(bytes, available, raw))
                return false;
            // Decoded once: the palette is the stream's first 32 bytes.
            const std::optional<Lz77::Decoded> stream = Lz77::Decode(bytes, available);
            if (!stream)
                return false;
            row.layout = Layout::Lz77;
            readRaw(row, reinterpret_cast<const uchar *>(stream->bytes.constData()), RawSize);
        }
        row.matched = matched;
        return true;
    });
}

} // namespace PaletteFind
