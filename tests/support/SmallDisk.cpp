/*
 * Mounts a size-limited tmpfs for a test and detaches it on destruction; fill() then uses up its
 * space with one growing file, so that later writes there run out of room.
 */
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/mount.h>

SmallDisk::SmallDisk(const QString &folder, const QString &name)
    : path_(QDir(folder).filePath(name))
{
    if (QDir(folder).mkpath(name))
        mounted_ = ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", 0, "size=64k") == 0;
}

SmallDisk::~SmallDisk()
{
    if (mounted_)
        ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
}

bool SmallDisk::fill(const QString &name) const
{
    QFile filler(filePath(name));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // QFile buffers what it is given, so each block is flushed to make a full disk show at once.
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    // Then the last bytes a block smaller than a page still takes.
    const QByteArray byte(1, 'f');
    while (filler.write(byte) == 1 && filler.flush()) {
    }
    return filler.error() != QFileDevice::NoError;
}
