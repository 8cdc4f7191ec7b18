/*
 * Reads and writes byte ranges of a ROM file through a QFile local to each call, so no state is
 * kept between calls. Both reads fill their buffer through readInto, and writeAt is a writeRuns
 * with a single run, so the two writers share one set of checks. Failures return as values with ok
 * false and a text.
 */
#include "rom/RomFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace RomFile {

namespace {

QString missingFileError(const QString &path)
{
    if (path.isEmpty())
        return QStringLiteral("No ROM file is open.");
    return QStringLiteral("The file %1 does not exist.").arg(path);
}

// A directory counts as missing, so it gets the same message as a path with nothing there.
bool exists(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isDir();
}

RomRead readFailure(const QString &error)
{
    RomRead result;
    result.error = error;
    return result;
}

RomStatus failure(const QString &error)
{
    return RomStatus{false, error};
}

// Reads up to count bytes from the file's current position.
bool readInto(QFile &file, qint64 count, QByteArray &bytes)
{
    // The buffer starts uninitialized; the truncate below keeps the unread tail from the caller
    // when the file ends early.
    bytes = QByteArray(count, Qt::Uninitialized);
    qint64 total = 0;
    while (total < count) {
        const qint64 got = file.read(bytes.data() + total, count - total);
        if (got < 0)
            return false;
        // A read of 0 bytes is the end of the file: a short result, not a failure.
        if (got == 0)
            break;
        total += got;
    }
    bytes.truncate(total);
    return true;
}

} // namespace

RomRead readAt(const QString &path, qint64 offset, qint64 count)
{
    if (offset < 0 || count < 0)
        return readFailure(QStringLiteral("Invalid position %1 in the ROM file.").arg(offset));
    if (!exists(path))
        return readFailure(missingFileError(path));
    QFile file(path);
    // Reading needs no write access, so a read-only file reads as any other.
    if (!file.open(QIODevice::ReadOnly))
        return readFailure(file.errorString());
    RomRead result;
    const qint64 size = file.size();
    if (offset >= size) {
        result.ok = true;
        return result;
    }
    // Capping count by what is left avoids allocating a buffer the file cannot fill: offset 90 and
    // count 32 in a 100-byte file read 10.
    if (!file.seek(offset) || !readInto(file, std::min(count, size - offset), result.bytes))
        return readFailure(file.errorString());
    result.ok = true;
    return result;
}

RomRead readAll(const QString &path)
{
    if (!exists(path))
        return readFailure(missingFileError(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return readFailure(file.errorString());
    RomRead result;
    // One read into a buffer of the file's size: no growing and copying on the way.
    if (!readInto(file, file.size(), result.bytes))
        return readFailure(file.errorString());
    result.ok = true;
    return result;
}

RomStatus writeAt(const QString &path, qint64 offset, const QByteArray &bytes)
{
    return writeRuns(path, {ByteRun{offset, bytes}});
}

RomStatus writeRuns(const QString &path, const std::vector<ByteRun> &runs)
{
    for (const ByteRun &run : runs) {
        if (run.offset < 0)
            return failure(QStringLiteral("Invalid position %1 in the ROM file.").arg(run.offset));
    }
    if (!exists(path))
        return failure(missingFileError(path));
    QFile file(path);
    // ExistingOnly: opening for writing must never create a file.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return failure(file.errorString());

    // Check every run before the first byte is written: in offset order each run must start
    // within the file as the runs before it leave it, so no gap is ever filled in.
    std::vector<const ByteRun *> ordered;
    for (const ByteRun &run : runs)
        ordered.push_back(&run);
    std::sort(ordered.begin(), ordered.end(),
              [](const ByteRun *a, const ByteRun *b) { return a->offset < b->offset; });
    qint64 end = file.size();
    // In a 100-byte file, runs of 8 bytes at 100 and 108 pass, as end moves to 108 and then 116;
    // with the second at 110 the whole call is refused. Empty runs are checked here too.
    for (const ByteRun *run : ordered) {
        if (run->offset > end)
            return failure(QStringLiteral("The position %1 lies past the end of the ROM file.")
                               .arg(run->offset, 0, 16));
        end = std::max(end, run->offset + run->bytes.size());
    }

    // Written in the caller's order, not the sorted one, so where runs overlap the later one in
    // the list wins. A failure here does not undo the runs before it.
    for (const ByteRun &run : runs) {
        if (run.bytes.isEmpty())
            continue;
        if (!file.seek(run.offset) || file.write(run.bytes) != run.bytes.size())
            return failure(file.errorString());
    }
    if (!file.flush())
        return failure(file.errorString());
    file.close();
    // close() returns nothing, so a failure in it shows only through error().
    if (file.error() != QFileDevice::NoError)
        return failure(file.errorString());
    return RomStatus{true, QString()};
}

RomLength fileLength(const QString &path)
{
    RomLength result;
    if (!exists(path)) {
        result.error = missingFileError(path);
        return result;
    }
    // Taken from the file's metadata without opening it; after a failure length stays -1, distinct
    // from an empty file's 0.
    result.length = QFileInfo(path).size();
    result.ok = true;
    return result;
}

RomStatus resetAttributes(const QString &path)
{
    if (!exists(path))
        return failure(missingFileError(path));
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    const QFileDevice::Permissions writable =
        permissions | QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (writable != permissions && !QFile::setPermissions(path, writable))
        return failure(QStringLiteral("The file %1 cannot be made writable.").arg(path));
    return RomStatus{true, QString()};
}

} // namespace RomFile
