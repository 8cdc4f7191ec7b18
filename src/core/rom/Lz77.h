#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <optional>

// The LZ77 stream the GBA BIOS decompresses (type 0x10). A 4-byte header: 0x10, then the
// decoded size in 24 bits, low byte first. Then blocks of a flag byte and up to eight tokens,
// the flag's highest bit for the first token: a clear bit is one literal byte, a set bit a
// back-reference of two bytes, length = high nibble + 3, distance = the other 12 bits + 1.
namespace Lz77 {

constexpr quint8 Tag = 0x10;
constexpr int HeaderSize = 4;
constexpr int MinMatch = 3;
constexpr int MaxMatch = 18;
// The games' encoders never refer one byte back: a decoder that writes video memory 16 bits at
// a time would read a byte it has not written yet.
constexpr int MinDistance = 2;
constexpr int MaxDistance = 4096;

// The decoded size a header gives; -1 when the bytes are no LZ77 header.
qsizetype DecodedSize(const char *data, qsizetype available);

struct Decoded
{
    QByteArray bytes;   // exactly the size the header gives
    qsizetype used = 0; // stream bytes read, the header included
};

// The stream at data[0, available). Nothing when the tag is not 0x10, when a token lies past
// `available`, or when a back-reference reaches before the start of the decoded data. A
// back-reference that runs past the decoded size is cut at that size.
std::optional<Decoded> Decode(const char *data, qsizetype available);
std::optional<Decoded> Decode(const QByteArray &bytes, qsizetype at = 0);
// The first `count` decoded bytes into out (count no more than the header's size), with the
// rules of Decode; the stream bytes read for them, or -1. With count the header's size it is
// Decode without making a buffer, for searches that decode at many places.
qsizetype DecodeInto(const char *data, qsizetype available, char *out, qsizetype count);

// What the bytes at data[0, available) are as a stream, decoding nothing: a whole stream, one
// that runs past `available` (cut short, by the end of the ROM when that is where it ends), or
// no stream (no tag, or a back-reference before the start of the decoded data).
enum class Verdict { Decodes, CutShort, Invalid };
Verdict Examine(const char *data, qsizetype available);

// Whether the stream's first prefix.size() decoded bytes are `prefix`, decoding no further than
// needed: false at the first byte that differs, and when the stream cannot give that many. Says
// nothing of the rest of the stream.
bool StartsWith(const char *data, qsizetype available, const QByteArray &prefix);

// The shortest stream that holds `data` within the limits above (an optimal parse), padded with
// zeros to a multiple of 4.
QByteArray Encode(const QByteArray &data);
// The stream a greedy parse gives (the longest match at each place), padded the same way.
QByteArray EncodeGreedy(const QByteArray &data);

} // namespace Lz77
