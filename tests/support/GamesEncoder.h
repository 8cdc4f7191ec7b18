#pragma once
#include <QByteArray>
#include <QStringList>

// LZ77 streams as the games' own build tools make them, for fixtures: at each place the
// longest earlier match of 3-18 bytes, 2-4096 bytes back, else a literal; padded with zeros to
// a multiple of 4. Written plainly, apart from the encoder under test.
namespace GamesEncoder {

QByteArray encode(const QByteArray &data);
// The 32 bytes of sixteen colour codes, low byte first.
QByteArray paletteBytes(const QStringList &codes);
// A palette (RomBuilder::palette(seed)) with colour 0 five times, which the games' encoder
// turns into a back-reference: a 36-byte stream.
QStringList paletteWithRepeats(int seed);
// The stream of sixteen colour codes.
QByteArray paletteStream(const QStringList &codes);
// Streams that are no 16-colour palette: a 256-colour palette (header 10 00 02 00) whose first
// sixteen colours are literals, and 2048 bytes of tiles (10 00 08 00).
QByteArray palette256Stream();
QByteArray tileStream();
// How many back-references a stream holds.
int references(const QByteArray &stream);

} // namespace GamesEncoder
