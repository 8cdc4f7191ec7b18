#include "rom/RomFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace RomFile {

namespace {

using FileIo::Access;

QString displayPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Why the path gave no open file: missing, not a file at all, or the system's reason.
template <typename Result>
Result refusal(const QString &path, PathKind kind, int error)
{
    Result result;
    result.kind = kind;
    if (path.isEmpty())
        result.error = QStringLiteral("No ROM file is open.");
    else if (kind == PathKind::Missing)
        result.error = QStringLiteral("The file %1 does not exist.").arg(displayPath(path));
    else if (kind != PathKind::Regular)
        result.error = QStringLiteral("%1 is %2, not a ROM file.").arg(displayPath(path), FileIo::kindText(kind));
    else
        result.error = FileIo::errorText(error);
    return result;
}

template <typename Result>
Result systemFailure(int error)
{
    Result result;
    result.error = FileIo::errorText(error);
    return result;
}

QString invalidPosition(qint64 offset)
{
    return QStringLiteral("Invalid position %1 in the ROM file.").arg(offset);
}

// The span's old bytes written back, and the length cut back when the span had lengthened the
// file. Whether that worked is told by looking at the file afterwards (fileState).
void putBack(const FileIo::File &file, qint64 offset, const QByteArray &old, qint64 oldLength)
{
    int error = 0;
    if (FileIo::writeAt(file, offset, old, &error))
        FileIo::truncate(file, oldLength, &error);
    FileIo::sync(file, &error);
}

// What the file holds at the span compared with the old bytes: as before, changed from the
// first byte that differs (or from the old end, when only the length is not put back), or not
// known when it cannot be read.
WriteOutcome fileState(const FileIo::File &file, qint64 offset, const QByteArray &old, qint64 oldLength,
                       qint64 *damagedFrom)
{
    int error = 0;
    QByteArray now;
    const qint64 length = FileIo::size(file, &error);
    // A read that fails once is tried again: a passing fault should not hide an intact file.
    const auto readNow = [&] { return FileIo::readAt(file, offset, old.size(), now, &error); };
    if (length < 0 || (!readNow() && !readNow()))
        return WriteOutcome::Unchecked;
    for (qsizetype at = 0; at < std::min(now.size(), old.size()); ++at) {
        if (now.at(at) != old.at(at)) {
            *damagedFrom = offset + at;
            return WriteOutcome::Damaged;
        }
    }
    if (now.size() != old.size() || length != oldLength) {
        *damagedFrom = std::min(offset + now.size(), oldLength);
        return WriteOutcome::Damaged;
    }
    return WriteOutcome::Unchanged;
}

} // namespace

RomRead readAt(const QString &path, qint64 offset, qint64 count)
{
    if (offset < 0 || count < 0) {
        RomRead result;
        result.error = invalidPosition(offset);
        return result;
    }
    FileIo::Opened opened = FileIo::openExisting(path, Access::Read);
    if (!opened.ok())
        return refusal<RomRead>(path, opened.kind, opened.error);
    int error = 0;
    const qint64 size = opened.size;
    RomRead result;
    if (offset < size && !FileIo::readAt(opened.file, offset, std::min(count, size - offset), result.bytes, &error))
        return systemFailure<RomRead>(error);
    result.ok = true;
    return result;
}

RomRead readAll(const QString &path)
{
    const FileIo::WholeRead read = FileIo::readFile(path);
    if (!read.ok) {
        if (read.kind != PathKind::Regular)
            return refusal<RomRead>(path, read.kind, read.error);
        return systemFailure<RomRead>(read.error);
    }
    RomRead result;
    result.bytes = read.bytes;
    result.ok = true;
    return result;
}

RomHeader readHeader(const QString &path)
{
    FileIo::Opened opened = FileIo::openExisting(path, Access::Read);
    if (!opened.ok())
        return refusal<RomHeader>(path, opened.kind, opened.error);
    int error = 0;
    RomHeader header;
    header.length = opened.size;
    // The title and the game code lie side by side: one read.
    QByteArray bytes;
    if (!FileIo::readAt(opened.file, TitleOffset, GameCodeOffset + GameCodeSize - TitleOffset, bytes, &error))
        return systemFailure<RomHeader>(error);
    header.title = bytes.left(TitleSize);
    const qsizetype nul = header.title.indexOf('\0');
    if (nul >= 0)
        header.title.truncate(nul);
    header.gameCode = bytes.mid(GameCodeOffset - TitleOffset);
    header.ok = true;
    return header;
}

RomStatus writeAt(const QString &path, qint64 offset, const QByteArray &bytes)
{
    if (offset < 0) {
        RomStatus result;
        result.error = invalidPosition(offset);
        return result;
    }
    // Never opened for writing when it is no ROM file: a device opened for writing could
    // take the bytes.
    FileIo::Opened opened = FileIo::openExisting(path, Access::ReadWrite);
    if (!opened.ok())
        return refusal<RomStatus>(path, opened.kind, opened.error);
    const FileIo::File &file = opened.file;
    int error = 0;
    const qint64 length = opened.size;
    if (offset > length) {
        RomStatus result;
        result.error = QStringLiteral("The position %1 lies past the end of the ROM file.").arg(offset, 0, 16);
        return result;
    }
    QByteArray old;
    if (!FileIo::readAt(file, offset, bytes.size(), old, &error))
        return systemFailure<RomStatus>(error);

    QByteArray back;
    if (FileIo::writeAt(file, offset, bytes, &error) && FileIo::sync(file, &error)
        && FileIo::readAt(file, offset, bytes.size(), back, &error)) {
        if (back == bytes)
            return RomStatus{true, QString(), WriteOutcome::Written, PathKind::Regular, -1};
        error = EIO;
    }
    // Put back, then told by what the file holds: a write that failed before its first byte,
    // or a put-back whose own check failed, can leave the file exactly as it was.
    RomStatus result = systemFailure<RomStatus>(error);
    putBack(file, offset, old, length);
    result.outcome = fileState(file, offset, old, length, &result.damagedFrom);
    return result;
}

RomStatus writeRuns(const QString &path, const std::vector<ByteRun> &runs)
{
    std::vector<const ByteRun *> ordered;
    for (const ByteRun &run : runs) {
        if (run.offset < 0) {
            RomStatus result;
            result.error = invalidPosition(run.offset);
            return result;
        }
        if (!run.bytes.isEmpty())
            ordered.push_back(&run);
    }
    const RomLength length = fileLength(path);
    if (!length.ok)
        return RomStatus{false, length.error, WriteOutcome::Unchanged, length.kind, -1};
    if (ordered.empty())
        return RomStatus{true, QString(), WriteOutcome::Written, PathKind::Regular, -1};

    // In offset order each run must start within the file as the runs before it leave it, so
    // no gap is ever filled in.
    std::sort(ordered.begin(), ordered.end(), [](const ByteRun *a, const ByteRun *b) { return a->offset < b->offset; });
    qint64 end = length.length;
    for (const ByteRun *run : ordered) {
        if (run->offset > end) {
            RomStatus result;
            result.error = QStringLiteral("The position %1 lies past the end of the ROM file.").arg(run->offset, 0, 16);
            return result;
        }
        end = std::max(end, run->offset + run->bytes.size());
    }
    const qint64 first = ordered.front()->offset;
    qint64 last = first;
    for (const ByteRun *run : ordered)
        last = std::max(last, run->offset + run->bytes.size());

    const RomRead before = readAt(path, first, last - first);
    if (!before.ok)
        return RomStatus{false, before.error, WriteOutcome::Unchanged, before.kind, -1};
    // Past the old end the runs cover every byte (checked above).
    QByteArray span = before.bytes + QByteArray(last - first - before.bytes.size(), '\0');
    layRuns(span, first, runs);
    return writeAt(path, first, span);
}

void layRuns(QByteArray &span, qint64 first, const std::vector<ByteRun> &runs)
{
    for (const ByteRun &run : runs) {
        if (!run.bytes.isEmpty())
            span.replace(run.offset - first, run.bytes.size(), run.bytes);
    }
}

RomLength fileLength(const QString &path)
{
    FileIo::Opened opened = FileIo::openExisting(path, Access::Read);
    if (!opened.ok())
        return refusal<RomLength>(path, opened.kind, opened.error);
    RomLength result;
    result.length = opened.size;
    result.ok = true;
    return result;
}

bool isReadOnly(const QString &path)
{
    const QFileInfo rom(path);
    return !(rom.permissions() & QFile::WriteOwner) || !rom.isWritable();
}

RomStatus resetAttributes(const QString &path)
{
    const PathKind kind = FileIo::kindOf(path);
    if (kind != PathKind::Regular)
        return refusal<RomStatus>(path, kind, 0);
    if (!FileIo::makeWritable(path)) {
        RomStatus result;
        result.error = QStringLiteral("The file %1 cannot be made writable.").arg(displayPath(path));
        return result;
    }
    return RomStatus{true, QString(), WriteOutcome::Unchanged, PathKind::Regular, -1};
}

} // namespace RomFile
