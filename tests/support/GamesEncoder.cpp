/*
 * Builds LZ77 test streams from raw bytes or colour codes with an exhaustive match search, and
 * counts the back-references in a finished stream. The palette and tile helpers prepare bytes and
 * pass them through the one encoder, so its format rules hold for all of them. Nothing is kept
 * between calls.
 */
#include "support/GamesEncoder.h"

#include "support/RomBuilder.h"

namespace GamesEncoder {

QByteArray encode(const QByteArray &data)
{
    const int n = int(data.size());
    QByteArray out;
    out += char(0x10);
    out += char(n & 0xFF);
    out += char((n >> 8) & 0xFF);
    out += char((n >> 16) & 0xFF);
    int flagAt = 0;
    int tokens = 0;
    for (int at = 0; at < n; ++tokens) {
        if (tokens % 8 == 0) {
            flagAt = int(out.size());
            // Reserved as zero, so a literal needs no bit set; references set theirs later,
            // highest bit first.
            out += '\0';
        }
        int best = 0;
        int bestDistance = 0;
        for (int distance = 2; distance <= 4096 && distance <= at; ++distance) {
            int length = 0;
            // The match may run past its own start: distance 2 with length 8 repeats two bytes
            // four times.
            while (length < 18 && at + length < n && data[at + length] == data[at - distance + length])
                ++length;
            // Strictly longer, so the nearest of equally long matches wins.
            if (length > best) {
                best = length;
                bestDistance = distance;
            }
        }
        if (best >= 3) {
            out[flagAt] = char(quint8(out[flagAt]) | (0x80 >> (tokens % 8)));
            // Length 8 at distance 2 gives 0x50 0x01.
            out += char((best - 3) << 4 | (bestDistance - 1) >> 8);
            out += char((bestDistance - 1) & 0xFF);
            at += best;
        } else {
            out += data[at];
            ++at;
        }
    }
    while (out.size() % 4)
        out += '\0';
    return out;
}

QByteArray paletteBytes(const QStringList &codes)
{
    QByteArray bytes;
    for (const QString &code : codes)
        bytes += QByteArray::fromHex(code.toLatin1());
    return bytes;
}

QStringList paletteWithRepeats(int seed)
{
    QStringList codes = RomBuilder::palette(seed);
    // Ten equal-pair bytes: two literals, then a reference at distance 2 for the remaining eight.
    for (int c = 1; c < 5; ++c)
        codes[c] = codes[0];
    return codes;
}

QByteArray paletteStream(const QStringList &codes)
{
    return encode(paletteBytes(codes));
}

int references(const QByteArray &stream)
{
    const int size = quint8(stream[1]) | quint8(stream[2]) << 8 | quint8(stream[3]) << 16;
    int count = 0;
    int made = 0;
    int in = 4;
    // Stopping at the decoded size keeps the zero padding from being read as tokens.
    while (made < size && in < stream.size()) {
        const quint8 flags = quint8(stream[in++]);
        for (int bit = 7; bit >= 0 && made < size && in < stream.size(); --bit) {
            if (flags >> bit & 1) {
                made += (quint8(stream[in]) >> 4) + 3;
                in += 2;
                ++count;
            } else {
                ++made;
                ++in;
            }
        }
    }
    return count;
}

QByteArray palette256Stream()
{
    QByteArray colours;
    for (int seed = 0; seed < 16; ++seed)
        colours += paletteBytes(RomBuilder::palette(seed));
    return encode(colours);
}

QByteArray tileStream()
{
    QByteArray tiles(2048, '\0');
    for (int i = 0; i < tiles.size(); ++i)
        tiles[i] = char((i * 7) % 5 == 0 ? 0x11 : i / 64);
    return encode(tiles);
}

} // namespace GamesEncoder
