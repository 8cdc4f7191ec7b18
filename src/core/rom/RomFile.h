#pragma once
#include "io/FileIo.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

// Byte access to a ROM file. The file is never held open: every call opens it, reads or
// writes at explicit 0-based positions and closes it again. Only a regular file is opened: a
// folder, pipe, socket or device is refused at once (kind says which), and a missing file is
// never created. Failures come back as values carrying an error text.
namespace RomFile {

using FileIo::PathKind;
using FileIo::WriteOutcome;

struct RomRead
{
    QByteArray bytes; // what was read; shorter than asked when the file ends first
    bool ok = false;
    QString error;
    PathKind kind = PathKind::Regular; // what the path named when it was refused
};

struct RomLength
{
    qint64 length = -1;
    bool ok = false;
    QString error;
    PathKind kind = PathKind::Regular;
};

struct RomStatus
{
    bool ok = false;
    QString error;
    // For writes: Written when ok; otherwise what the file was found to hold afterwards:
    // Unchanged (nothing written, or every byte put back as it was), Damaged (changed from
    // damagedFrom on, the old bytes could not be put back) or Unchecked (it could not be read).
    WriteOutcome outcome = WriteOutcome::Unchanged;
    PathKind kind = PathKind::Regular;
    qint64 damagedFrom = -1;
};

// What Open ROM reads: the file's length and the game code, the 4 bytes at 0xAC (shorter when
// the file ends before them), and the internal title, the 12 bytes at 0xA0 up to the first NUL.
struct RomHeader
{
    qint64 length = -1;
    QByteArray gameCode;
    QByteArray title;
    bool ok = false;
    QString error;
    PathKind kind = PathKind::Regular;
};

// Bytes to write at an offset.
struct ByteRun
{
    qint64 offset = 0;
    QByteArray bytes;
};

constexpr qint64 TitleOffset = 0xA0;
constexpr int TitleSize = 12;
constexpr qint64 GameCodeOffset = 0xAC;
constexpr int GameCodeSize = 4;
// The shortest file Open ROM takes: one that holds the whole game code. Longer than 2 GiB is
// no GBA ROM either.
constexpr qint64 MinimumLength = GameCodeOffset + GameCodeSize;
constexpr qint64 MaximumLength = 0x7FFFFFFF;
constexpr bool IsRomLength(qint64 length) { return length >= MinimumLength && length <= MaximumLength; }

// Up to count bytes at offset. Past the end of the file it returns what exists (possibly
// nothing) with ok set; the caller compares bytes.size() with what it needs.
RomRead readAt(const QString &path, qint64 offset, qint64 count);
// The whole file.
RomRead readAll(const QString &path);
RomHeader readHeader(const QString &path);

// The span written in one write, then read back and compared. On any failure the bytes that
// were there before are written back, and outcome tells what the file then holds. A write may run
// past the end of the file and lengthen it (a failed one is cut back to the old length), but
// may not start beyond the end (that would leave a gap).
RomStatus writeAt(const QString &path, qint64 offset, const QByteArray &bytes);
// The runs as one span from the lowest offset to the highest end, the bytes between them
// rewritten as they stand; later runs win where runs overlap. Every run must start within the
// file as the runs before it in offset order leave it; otherwise nothing is written.
RomStatus writeRuns(const QString &path, const std::vector<ByteRun> &runs);
// The runs laid into span, the bytes from offset `first` on, in their order: later runs win
// where runs overlap. Every run must lie within the span.
void layRuns(QByteArray &span, qint64 first, const std::vector<ByteRun> &runs);

RomLength fileLength(const QString &path);
// Whether the file is protected from writing: its owner's write bit is off (the protection a
// user sets; the program may run with more rights), or it cannot be written.
bool isReadOnly(const QString &path);
// Makes a read-only file writable, so Replace can write into it.
RomStatus resetAttributes(const QString &path);

} // namespace RomFile
