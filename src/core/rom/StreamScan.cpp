/*
 * Finds compressed streams by trying a decode at tag bytes whose header gives an allowed size,
 * then labels the output by its length and colour bits. Scan slides an overlapping window over the
 * ROM: candidates come only from its first chunk, and the bytes after that let a stream starting
 * near the chunk's end decode whole.
 */
#include "rom/StreamScan.h"

#include "rom/Lz77.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace StreamScan {

namespace {

bool allColours(const QByteArray &decoded)
{
    // Colours are little-endian 16-bit values, so bit 15 is the top bit of each odd-indexed byte:
    // 1F 00 passes, 00 80 fails.
    for (qsizetype at = 1; at < decoded.size(); at += 2) {
        if (quint8(decoded.at(at)) & 0x80)
            return false;
    }
    return true;
}

// The most stream bytes a stream of `decoded` bytes can take: every token a literal, a flag
// byte for each eight, and a last back-reference that runs past the decoded size.
qint64 longestStream(qint64 decoded)
{
    // For 32 decoded bytes this is the header plus 32 + 4 + 2 = 38.
    return Lz77::HeaderSize + decoded + (decoded + 7) / 8 + 2;
}

} // namespace

Kind Guess(const QByteArray &decoded)
{
    // Palettes go first because 32 and 512 are multiples of 32 too; 32 bytes with a bit 15 set
    // fall through to Tiles.
    if (decoded.size() == 32 && allColours(decoded))
        return Kind::Palette16;
    if (decoded.size() == 512 && allColours(decoded))
        return Kind::Palette256;
    if (!decoded.isEmpty() && decoded.size() % 32 == 0)
        return Kind::Tiles;
    return Kind::Data;
}

QString KindName(Kind kind)
{
    switch (kind) {
    case Kind::Palette16:
        return QStringLiteral("palette16");
    case Kind::Palette256:
        return QStringLiteral("palette256");
    case Kind::Tiles:
        return QStringLiteral("tiles");
    case Kind::Data:
        break;
    }
    return QStringLiteral("data");
}

Result Scan(const RomStream::Source &rom, const Options &options, const std::function<bool(const Stream &)> &visit)
{
    Result result;
    const qint64 size = rom.size();
    const qint64 minSize = std::max<qint64>(options.minSize, 1);
    const qint64 maxSize = std::min<qint64>(std::max(options.maxSize, minSize), 0xFFFFFF);
    // The floor keeps the loop advancing when chunkSize is zero or negative.
    const qint64 chunk = std::max<qint64>(options.chunkSize, 4096);
    const qint64 carry = longestStream(maxSize);
    std::unique_ptr<RomStream::Reader> reader = rom.open();
    if (!reader) {
        result.ok = false;
        result.error = rom.error();
        return result;
    }
    std::vector<char> buffer(size_t(std::min(size, chunk + carry)));
    for (qint64 first = 0; first < size; first += chunk) {
        const qint64 count = std::min(size - first, chunk + carry);
        if (!reader->read(first, buffer.data(), count)) {
            result.ok = false;
            result.error = reader->error();
            return result;
        }
        const char *data = buffer.data();
        const qint64 places = std::min(chunk, count);
        for (qint64 at = 0; at < places; ++at) {
            const void *tag = std::memchr(data + at, Lz77::Tag, size_t(places - at));
            if (!tag)
                break;
            // The search resumes one byte after this tag even after a hit, so a stream beginning
            // inside another is reported too.
            at = static_cast<const char *>(tag) - data;
            const qsizetype decodedSize = Lz77::DecodedSize(data + at, count - at);
            if (decodedSize < minSize || decodedSize > maxSize)
                continue;
            const std::optional<Lz77::Decoded> stream = Lz77::Decode(data + at, count - at);
            if (!stream)
                continue;
            // Counted before the visitor answers, so found includes the stream it stopped on.
            ++result.found;
            if (!visit(Stream{first + at, stream->used, stream->bytes.size(), Guess(stream->bytes)}))
                return result;
        }
    }
    return result;
}

} // namespace StreamScan
