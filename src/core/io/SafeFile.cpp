/*
 * Replaces or creates a whole file so that readers of the path see the old contents or the new
 * ones. The bytes go to a temporary file in the target's folder, which is synced, read back, given
 * its permissions, closed and only then renamed over the target. If no temporary file can be made
 * and the target exists, it is rewritten in place, with the old bytes held in memory for putting
 * back.
 */
#include "io/SafeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFile {

namespace {

using FileIo::WriteOutcome;

// The default outcome fits only failures that come before the target is touched; the in-place path
// passes its own once it has written.
Result failure(int error, WriteOutcome outcome = WriteOutcome::Unchanged)
{
    Result result;
    result.outcome = outcome;
    result.error = FileIo::errorText(error);
    return result;
}

// The whole file holds exactly bytes.
bool holds(const FileIo::File &file, const QByteArray &bytes, int *error)
{
    QByteArray back;
    // One byte more than expected is asked for, so a file that grew after the size check fails the
    // comparison.
    if (FileIo::size(file, error) != bytes.size()
        || !FileIo::readAt(file, 0, bytes.size() + 1, back, error))
        return false;
    if (back != bytes) {
        *error = EIO;
        return false;
    }
    return true;
}

// Writes the file whole where it stands: the last way when the folder takes no new file.
bool overwrite(const FileIo::File &file, const QByteArray &bytes, int *error)
{
    // The steps stop at the first failure. Cutting comes after writing: 60 new bytes over 100 old
    // ones would otherwise keep 40 old bytes at the end.
    return FileIo::writeAt(file, 0, bytes, error) && FileIo::truncate(file, bytes.size(), error)
        && FileIo::sync(file, error) && holds(file, bytes, error);
}

Result writeInPlace(const QString &target, const QByteArray &bytes, int folderError)
{
    FileIo::Opened opened = FileIo::openExisting(target, FileIo::Access::ReadWrite);
    if (!opened.ok())
        return failure(opened.error ? opened.error : folderError);
    int error = 0;
    QByteArray old;
    // This must come before the first write: from then on, memory holds the only copy of the old
    // bytes.
    if (!FileIo::readAt(opened.file, 0, opened.size, old, &error))
        return failure(error);
    if (overwrite(opened.file, bytes, &error))
        return Result{WriteOutcome::Written, FileIo::PathKind::Regular, QString()};
    int restoreError = 0;
    const bool restored = overwrite(opened.file, old, &restoreError);
    return failure(error, restored ? WriteOutcome::Unchanged : WriteOutcome::Damaged);
}

mode_t newFileMode()
{
    // The mask can be read only by setting it, so it is put back at once. With a mask of 022 a new
    // file gets 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void syncFolder(const QString &folder)
{
    // Syncing the folder puts the rename itself on the disk. A failure is ignored because the new
    // file is already in place.
    FileIo::File dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int ignored = 0;
    if (dir.isOpen())
        FileIo::sync(dir, &ignored);
}

} // namespace

Result write(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty())
        return failure(ENOENT);
    struct stat old;
    const bool exists = ::stat(QFile::encodeName(path).constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        Result refused = failure(EINVAL);
        refused.kind = FileIo::kindOf(path);
        return refused;
    }
    const QFileInfo info(path);
    // The link is resolved here, as rename would replace the link itself. A path that doesn't
    // exist has no canonical form, hence the absolute one.
    const QString target = exists ? info.canonicalFilePath() : info.absoluteFilePath();
    // Rename needs write permission on the folder only, so without this test a read-only file
    // would be replaced.
    if (exists && ::access(QFile::encodeName(target).constData(), W_OK) != 0)
        return failure(errno);

    const QFileInfo targetInfo(target);
    // The temporary file shares the target's folder because rename can't cross file systems.
    // mkostemp overwrites the six X in this buffer, which later names the file for unlink and
    // rename.
    QByteArray temporary = QFile::encodeName(
        targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName().left(64) + QStringLiteral(".XXXXXX"));
    int fd = -1;
    if (FileIo::newFilesRefused())
        errno = EACCES;
    else
        fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        const int folderError = errno;
        if (exists)
            return writeInPlace(target, bytes, folderError);
        return failure(folderError);
    }

    FileIo::File file(fd);
    int error = 0;
    // The error is passed by value, so closing and unlinking can't change the errno being
    // reported.
    auto cancel = [&](int why) {
        file.close();
        ::unlink(temporary.constData());
        return failure(why);
    };
    if (!FileIo::writeAt(file, 0, bytes, &error) || !FileIo::sync(file, &error) || !holds(file, bytes, &error))
        return cancel(error);
    // The new file takes the old one's permissions (and owner, where that may be given).
    if (::fchmod(fd, exists ? (old.st_mode & 07777) : newFileMode()) != 0)
        return cancel(errno);
    if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
        && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Only root may give a file away; anyone else's copy stays theirs.
    }
    // Closing can still report a failed write, so it is checked while the old file stands.
    if (!file.close())
        return cancel(errno);
    if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0)
        return cancel(errno);
    syncFolder(targetInfo.absolutePath());
    return Result{WriteOutcome::Written, FileIo::PathKind::Regular, QString()};
}

} // namespace SafeFile
