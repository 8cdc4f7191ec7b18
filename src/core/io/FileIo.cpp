/*
 * Wraps the POSIX file calls so that callers get regular files only, transfers that survive
 * interruptions and short counts, and errno values handed back explicitly. A path is checked
 * before and after opening, and the resulting descriptor is owned by a move-only object that the
 * positioned reads and writes take. Reading a whole file by name is built from those same pieces.
 * Two process-wide fault settings sit in front of the read and write loops; scoped objects install
 * them and put the former ones back.
 */
#include "io/FileIo.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileIo {

namespace {

// Seam state for the whole process, read and counted down without a lock. The default budget of -1
// leaves every call alone.
WriteFaults faults;
ReadFaults readFaults;

PathKind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return PathKind::Regular;
    if (S_ISDIR(mode))
        return PathKind::Folder;
    if (S_ISFIFO(mode))
        return PathKind::Fifo;
    if (S_ISSOCK(mode))
        return PathKind::Socket;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return PathKind::Device;
    return PathKind::Other;
}

// How many of size bytes the seam lets through; sets *failed when it stops the write there.
qint64 allowedBytes(qint64 size, bool *failed)
{
    *failed = false;
    // With a budget of 10, a write of 4 bytes passes and leaves 6; a following write of 8 gets 6
    // bytes through and then fails.
    if (faults.budget < 0 || size <= faults.budget) {
        if (faults.budget >= 0)
            faults.budget -= size;
        return size;
    }
    const qint64 allowed = faults.budget;
    *failed = true;
    // A budget of 0 stops every later write that has bytes to put; -1 switches the seam off again.
    faults.budget = faults.lasting ? 0 : -1;
    return allowed;
}

// Whether the seam fails this read.
bool readFails()
{
    if (readFaults.budget < 0)
        return false;
    // The budget counts calls, not bytes: with 2, two reads work and the third fails.
    if (readFaults.budget > 0) {
        --readFaults.budget;
        return false;
    }
    readFaults.budget = readFaults.lasting ? 0 : -1;
    return true;
}

} // namespace

File &File::operator=(File &&other) noexcept
{
    // Without this test, moving a file onto itself would close its descriptor. The old descriptor
    // is closed before the new one is taken over, or it would leak.
    if (this != &other) {
        close();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

File::~File()
{
    close();
}

bool File::close()
{
    if (m_fd < 0)
        return true;
    // The member is cleared before the system call, so a second close or the destructor can't
    // close the same number again, which the system may have given to another file by then. This
    // holds when closing fails, too.
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0;
}

PathKind kindOf(const QString &path, qint64 *size)
{
    struct stat info;
    // Any failure of stat counts as Missing here, a folder that may not be searched included, and
    // *size is then left as it was.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return PathKind::Missing;
    if (size)
        *size = qint64(info.st_size);
    return kindOfMode(info.st_mode);
}

Opened openExisting(const QString &path, Access access)
{
    Opened result;
    if (path.isEmpty()) {
        result.error = ENOENT;
        return result;
    }
    // Look before opening: opening a device can have effects of its own. The open itself
    // still never blocks (O_NONBLOCK: a pipe swapped in meanwhile has no reader to wait for;
    // it does nothing to a regular file and is taken off again below), and what was opened
    // is checked once more.
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::stat(name.constData(), &info) != 0) {
        result.error = errno;
        result.kind = result.error == ENOENT || result.error == ENOTDIR ? PathKind::Missing : PathKind::Regular;
        return result;
    }
    result.kind = kindOfMode(info.st_mode);
    if (result.kind != PathKind::Regular) {
        result.error = EINVAL;
        return result;
    }
    // O_CLOEXEC keeps the descriptor out of programs started later, and O_NOCTTY keeps a terminal
    // from becoming the controlling one.
    const int flags = (access == Access::Read ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    File file(::open(name.constData(), flags));
    if (!file.isOpen()) {
        result.error = errno;
        return result;
    }
    // fstat asks about the opened descriptor, not the name, so a path swapped since the first look
    // is caught. Each early return closes the descriptor through its owner.
    if (::fstat(file.fd(), &info) != 0) {
        result.error = errno;
        result.kind = PathKind::Other;
        return result;
    }
    result.kind = kindOfMode(info.st_mode);
    if (result.kind != PathKind::Regular) {
        result.error = EINVAL;
        return result;
    }
    ::fcntl(file.fd(), F_SETFL, ::fcntl(file.fd(), F_GETFL) & ~O_NONBLOCK);
    result.size = qint64(info.st_size);
    result.file = std::move(file);
    return result;
}

qint64 size(const File &file, int *error)
{
    struct stat info;
    if (::fstat(file.fd(), &info) != 0) {
        *error = errno;
        return -1;
    }
    return info.st_size;
}

qint64 readInto(const File &file, qint64 offset, char *into, qint64 count, int *error)
{
    if (readFails()) {
        *error = EIO;
        return -1;
    }
    qint64 total = 0;
    while (total < count) {
        // pread takes its own position and leaves the descriptor's alone, so calls don't depend on
        // what was read before. A short count just moves the next round on by total.
        const ssize_t got = ::pread(file.fd(), into + total, size_t(count - total), off_t(offset + total));
        if (got < 0) {
            // A signal came before any byte was moved; the same piece is asked for again.
            if (errno == EINTR)
                continue;
            *error = errno;
            return -1;
        }
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

bool readAt(const File &file, qint64 offset, qint64 count, QByteArray &out, int *error)
{
    // The buffer starts without defined contents; cutting it to the count read below keeps the
    // unfilled rest from reaching the caller.
    out = QByteArray(count, Qt::Uninitialized);
    const qint64 total = readInto(file, offset, out.data(), count, error);
    if (total < 0) {
        out.clear();
        return false;
    }
    out.truncate(total);
    return true;
}

bool writeAt(const File &file, qint64 offset, const QByteArray &bytes, int *error)
{
    // On a seam fault the allowed bytes are really written first, so the file is left half
    // changed, as on a disk that fills up.
    bool fault = false;
    const qint64 allowed = allowedBytes(bytes.size(), &fault);
    qint64 total = 0;
    while (total < allowed) {
        const ssize_t put = ::pwrite(file.fd(), bytes.constData() + total, size_t(allowed - total), off_t(offset + total));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        total += put;
    }
    if (fault) {
        *error = ENOSPC;
        return false;
    }
    return true;
}

bool truncate(const File &file, qint64 length, int *error)
{
    // A length beyond the end makes the file longer, the new part reading as zeros.
    if (::ftruncate(file.fd(), off_t(length)) != 0) {
        *error = errno;
        return false;
    }
    return true;
}

bool sync(const File &file, int *error)
{
    if (::fsync(file.fd()) != 0) {
        *error = errno;
        return false;
    }
    return true;
}

WholeRead readFile(const QString &path, qint64 limit)
{
    WholeRead result;
    Opened opened = openExisting(path, Access::Read);
    result.kind = opened.kind;
    if (!opened.ok()) {
        result.error = opened.error;
        return result;
    }
    const qint64 length = opened.size;
    // With a limit of 100 and a file of 150 bytes, 100 are read here, the loop is skipped, and the
    // one-byte read below finds more, so complete stays false.
    const qint64 wanted = limit < 0 ? length : std::min(length, limit);
    if (!readAt(opened.file, 0, wanted, result.bytes, &result.error))
        return result;
    // Read on past the size the file had when it was opened, in case it grew meanwhile.
    QByteArray chunk;
    while (limit < 0 || result.bytes.size() < limit) {
        // The step never passes the limit: with a limit of 100000 and 65536 bytes held, it is
        // 34464.
        const qint64 step = limit < 0 ? 64 * 1024 : std::min<qint64>(64 * 1024, limit - result.bytes.size());
        if (!readAt(opened.file, result.bytes.size(), step, chunk, &result.error))
            return result;
        if (chunk.isEmpty())
            break;
        result.bytes += chunk;
    }
    // The limit was reached, which doesn't tell whether the file ends there; only one more byte
    // asked for can.
    if (limit >= 0 && result.bytes.size() >= limit) {
        QByteArray more;
        if (!readAt(opened.file, result.bytes.size(), 1, more, &result.error))
            return result;
        result.complete = more.isEmpty();
    } else {
        result.complete = true;
    }
    result.ok = true;
    return result;
}

bool makeWritable(const QString &path)
{
    if (kindOf(path) != PathKind::Regular)
        return false;
    const QFileDevice::Permissions before = QFile::permissions(path);
    // Permissions are only added, and the file is left untouched when both flags are already set.
    const QFileDevice::Permissions after = before | QFileDevice::WriteOwner | QFileDevice::WriteUser;
    return after == before || QFile::setPermissions(path, after);
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString kindText(PathKind kind)
{
    switch (kind) {
    case PathKind::Missing:
        return QStringLiteral("missing");
    case PathKind::Regular:
        return QStringLiteral("a file");
    case PathKind::Folder:
        return QStringLiteral("a folder");
    case PathKind::Fifo:
        return QStringLiteral("a named pipe (FIFO)");
    case PathKind::Socket:
        return QStringLiteral("a socket");
    case PathKind::Device:
        return QStringLiteral("a device");
    case PathKind::Other:
        break;
    }
    return QStringLiteral("not a regular file");
}

// The former settings are saved before the new ones go in, so nested scopes unwind in order. What
// was counted off the budget inside a scope is dropped with it.
ScopedWriteFaults::ScopedWriteFaults(const WriteFaults &set) : m_before(faults)
{
    faults = set;
}

ScopedWriteFaults::~ScopedWriteFaults()
{
    faults = m_before;
}

ScopedReadFaults::ScopedReadFaults(const ReadFaults &set) : m_before(readFaults)
{
    readFaults = set;
}

ScopedReadFaults::~ScopedReadFaults()
{
    readFaults = m_before;
}

bool newFilesRefused()
{
    return faults.refuseNewFiles;
}

} // namespace FileIo
