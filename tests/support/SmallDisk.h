#pragma once
#include <QString>

// A real disk that fills up: a 64 KiB in-memory file system mounted on a new folder, where
// this machine lets the tests mount one (as root). Unmounted when it goes out of scope.
class SmallDisk
{
public:
    // Mounts on folder/name; isMounted() says whether that was allowed.
    SmallDisk(const QString &folder, const QString &name = QStringLiteral("small"));
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return mounted_; }
    QString path() const { return path_; }
    QString filePath(const QString &name) const { return path_ + u'/' + name; }
    // Takes every block that is left with a file of this name; true when the disk is full.
    bool fill(const QString &name = QStringLiteral("filler")) const;

private:
    QString path_;
    bool mounted_ = false;
};
