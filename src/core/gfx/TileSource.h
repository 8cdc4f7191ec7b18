#pragma once
#include "rom/RomStream.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

// Where tiles come from in a ROM: the bytes at an offset as they lie (raw), or the bytes an
// LZ77 stream at the offset decodes to. Each read goes to the file through the ROM module's
// reader; nothing of the ROM is kept.
namespace TileSource {

// The most a stream is decoded to for viewing: all the work memory and video memory a GBA has.
constexpr qint64 MaxViewedStream = 0x40000;
// Streams the search looks for decode to less than 64 KiB (the size's top byte is 0), in whole
// 32-byte tiles of 4 bits a pixel.
constexpr qint64 MaxFoundStream = 0xFFFF;
constexpr qint64 StreamUnit = 32;

struct TileBytes
{
    QByteArray bytes;   // the tile data: read raw, or decoded
    qint64 used = 0;    // stream bytes the decoded data came from, the header included
    bool ok = false;
    bool noStream = false;  // (LZ77) the bytes at the offset are no stream that decodes
    QString error;          // the file could not be read
};

// Up to count bytes at offset; fewer at the end of the ROM.
TileBytes ReadRaw(const QString &romPath, qint64 offset, qint64 count);
// The stream at offset, decoded whole; noStream when there is none, or one that decodes to
// more than MaxViewedStream bytes.
TileBytes ReadStream(const QString &romPath, qint64 offset);
// The same over bytes in memory, the stream starting at `at`.
TileBytes DecodeStreamAt(const QByteArray &bytes, qint64 at);

// Whether the header at `at` (available bytes there) is one the search takes: tag 0x10, a
// decoded size of 32 bytes or more, a multiple of 32 and below 64 KiB.
bool IsTileStreamHeader(const uchar *at, qint64 available);

struct Found
{
    std::optional<qint64> offset;
    qint64 decodedSize = 0;
    bool ok = true;
    QString error;
};

// The next stream after `from` (forward: the first at from + 1 or later) or the previous one
// (backward: the last at from - 1 or earlier) that passes IsTileStreamHeader and decodes within
// the ROM, back-references and all. The ROM is read once, in chunks.
Found FindTileStream(const RomStream::Source &rom, qint64 from, bool forward, const RomStream::Options &options = {});
Found FindTileStream(const QByteArray &rom, qint64 from, bool forward, const RomStream::Options &options = {});

} // namespace TileSource
