#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

// Byte access to a ROM file. The file is never held open: every call opens it, reads or
// writes at explicit 0-based positions and closes it again. A missing file is never
// created; failures come back as values carrying the system's error text.
namespace RomFile {

struct RomRead
{
    QByteArray bytes; // what was read; shorter than asked when the file ends first
    bool ok = false;
    QString error;
};

struct RomLength
{
    qint64 length = -1;
    bool ok = false;
    QString error;
};

struct RomStatus
{
    bool ok = false;
    QString error;
};

// Bytes to write at an offset; several runs go into the file in one open.
struct ByteRun
{
    qint64 offset = 0;
    QByteArray bytes;
};

// Up to count bytes at offset. Past the end of the file it returns what exists (possibly
// nothing) with ok set; the caller compares bytes.size() with what it needs.
RomRead readAt(const QString &path, qint64 offset, qint64 count);
// The whole file, for searches and record steps.
RomRead readAll(const QString &path);
// ok only when every byte was written and flushed. A write may run past the end of the
// file and lengthen it, but may not start beyond the end (that would leave a gap).
RomStatus writeAt(const QString &path, qint64 offset, const QByteArray &bytes);
// All runs in one open; the lowest offset must lie within the file or at its end.
// Nothing is written when a run is invalid or the file cannot be opened for writing.
RomStatus writeRuns(const QString &path, const std::vector<ByteRun> &runs);
RomLength fileLength(const QString &path);
// Makes a read-only file writable, so Replace can write into it.
RomStatus resetAttributes(const QString &path);

} // namespace RomFile
