#pragma once
#include "rom/RomStream.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>

// Every LZ77 stream in a ROM: each place that holds the tag 0x10 and a decoded size within the
// limits, and whose stream decodes within the ROM, in offset order. The ROM is read front to
// back in chunks, each carrying the bytes the longest stream allowed can reach past it, and
// each stream is handed on as it is found, so nothing of the size of the ROM is held.
namespace StreamScan {

// What a stream's decoded bytes look like.
enum class Kind {
    Palette16,  // 32 bytes, 16 colours with bit 15 clear
    Palette256, // 512 bytes, 256 colours with bit 15 clear
    Tiles,      // a whole number of 4-bit tiles (32 bytes each)
    Data        // anything else
};

struct Options
{
    qint64 minSize = 32;      // decoded bytes, at least
    qint64 maxSize = 0x10000; // and at most
    qint64 chunkSize = 1 << 20;
};

struct Stream
{
    qint64 offset = 0;
    qint64 length = 0;      // stream bytes, the header included
    qint64 decodedSize = 0;
    Kind kind = Kind::Data;
};

struct Result
{
    bool ok = true; // false: the ROM could not be read, and error says why
    QString error;
    qint64 found = 0;
};

Kind Guess(const QByteArray &decoded);
// "palette16", "palette256", "tiles", "data".
QString KindName(Kind kind);

// `visit` sees each stream once, in offset order; returning false stops the scan there.
Result Scan(const RomStream::Source &rom, const Options &options, const std::function<bool(const Stream &)> &visit);

} // namespace StreamScan
