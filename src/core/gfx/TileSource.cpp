/*
 * Fetches tile data from a ROM, either raw or as the output of an LZ77 stream, and searches a ROM
 * for such streams. Reading a stream from a file takes two steps: the header gives the decoded
 * size, and that size bounds how much is then read for the decoder. Streams from a file and from
 * memory end in the same decoding helper, so both are judged alike. The search gives the ROM
 * scanner a cheap header test followed by a full decode, then reads the hit's header again for its
 * size.
 */
#include "gfx/TileSource.h"

#include "rom/Lz77.h"
#include "rom/RomFile.h"

#include <algorithm>
#include <limits>

namespace TileSource {

namespace {

// The most bytes a stream of `decoded` bytes can take: every byte a literal, a flag byte for
// each eight, and one more for a back-reference cut short at the end.
qint64 longestStream(qint64 decoded)
{
    // For 32 decoded bytes: the header, 32 literals, (32 + 7) / 8 = 4 flag bytes and the spare
    // one.
    return Lz77::HeaderSize + decoded + (decoded + 7) / 8 + 1;
}

// ok stays true when nothing decodes, because it speaks for the read alone; noStream carries the
// other answer. The size is tested before decoding, so a header that claims too much costs no
// decoding.
TileBytes fromStream(const char *data, qint64 available)
{
    TileBytes result;
    result.ok = true;
    const qsizetype size = Lz77::DecodedSize(data, qsizetype(available));
    std::optional<Lz77::Decoded> decoded;
    if (size > 0 && size <= MaxViewedStream)
        decoded = Lz77::Decode(data, qsizetype(available));
    if (!decoded) {
        result.noStream = true;
        return result;
    }
    result.bytes = decoded->bytes;
    result.used = decoded->used;
    return result;
}

} // namespace

TileBytes ReadRaw(const QString &romPath, qint64 offset, qint64 count)
{
    const RomFile::RomRead read = RomFile::readAt(romPath, offset, count);
    TileBytes result;
    result.ok = read.ok;
    result.error = read.error;
    result.bytes = read.bytes;
    return result;
}

TileBytes ReadStream(const QString &romPath, qint64 offset)
{
    const RomFile::RomRead header = RomFile::readAt(romPath, offset, Lz77::HeaderSize);
    TileBytes result;
    if (!header.ok) {
        result.error = header.error;
        return result;
    }
    const qsizetype size = Lz77::DecodedSize(header.bytes.constData(), header.bytes.size());
    if (size <= 0 || size > MaxViewedStream) {
        result.ok = true;
        result.noStream = true;
        return result;
    }
    // This can come back short near the end of the ROM, so the decoder is given the count really
    // read.
    const RomFile::RomRead stream = RomFile::readAt(romPath, offset, longestStream(size));
    if (!stream.ok) {
        result.error = stream.error;
        return result;
    }
    return fromStream(stream.bytes.constData(), stream.bytes.size());
}

TileBytes DecodeStreamAt(const QByteArray &bytes, qint64 at)
{
    if (at < 0 || at >= bytes.size()) {
        TileBytes none;
        none.ok = true;
        none.noStream = true;
        return none;
    }
    return fromStream(bytes.constData() + at, bytes.size() - at);
}

bool IsTileStreamHeader(const uchar *at, qint64 available)
{
    // The length test has to come first: at[3] may lie past the data otherwise.
    if (available < Lz77::HeaderSize || at[3] != 0)
        return false;
    const qint64 size = Lz77::DecodedSize(reinterpret_cast<const char *>(at), qsizetype(available));
    return size >= StreamUnit && size % StreamUnit == 0;
}

Found FindTileStream(const RomStream::Source &rom, qint64 from, bool forward, const RomStream::Options &options)
{
    RomStream::Scan scan;
    scan.forward = forward;
    // The start itself is left out both ways: from 100, forward begins at 101 and backward ends at
    // 99.
    scan.first = forward ? from + 1 : 0;
    scan.last = forward ? std::numeric_limits<qint64>::max() : from - 1;
    // Room for the longest stream the search accepts: the header and 65535 + 8192 + 1 bytes.
    scan.span = int(longestStream(MaxFoundStream));
    // The tag and the size's top byte; the size's low five bits are tested with the rest.
    scan.a = CandidateScan::Probe{0, Lz77::Tag};
    scan.b = CandidateScan::Probe{3, 0};
    scan.test = [](const uchar *at, qint64 available) {
        if (!IsTileStreamHeader(at, available))
            return 0;
        return Lz77::Decode(reinterpret_cast<const char *>(at), qsizetype(available)) ? 1 : 0;
    };
    const RomStream::Hit hit = RomStream::Run(rom, scan, options);
    Found found;
    found.ok = hit.ok;
    found.error = hit.error;
    if (!hit.ok || hit.offset < 0)
        return found;
    found.offset = hit.offset;
    // The header gives the size; the test has decoded the stream.
    std::unique_ptr<RomStream::Reader> reader = rom.open();
    char header[Lz77::HeaderSize] = {};
    if (reader && reader->read(hit.offset, header, Lz77::HeaderSize))
        found.decodedSize = Lz77::DecodedSize(header, Lz77::HeaderSize);
    return found;
}

Found FindTileStream(const QByteArray &rom, qint64 from, bool forward, const RomStream::Options &options)
{
    return FindTileStream(RomStream::MemorySource(rom), from, forward, options);
}

} // namespace TileSource
