/*
 * Works out, from the directory the program runs in, where its own files are written and where its
 * readme is read. Both answers depend on one test: whether a share folder exists beside a
 * directory named bin.
 */
#include "toolkit/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QLatin1String readmeName("Readme.txt");
}

namespace AppPaths {
QString programDir() { return QCoreApplication::applicationDirPath(); }

QString installedShareDir(const QString &programDir)
{
    const QDir bin(programDir);
    if (bin.dirName() != QLatin1String("bin"))
        return QString();
    // cleanPath folds the "..", so /usr/bin gives /usr/share/zixara; the layout counts as
    // installed only if that folder exists.
    const QString share = QDir::cleanPath(bin.filePath(QStringLiteral("../share/zixara")));
    return QFileInfo(share).isDir() ? share : QString();
}

QString dataDirFor(const QString &programDir)
{
    if (installedShareDir(programDir).isEmpty() && QFileInfo(programDir).isWritable())
        return programDir;
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(own);
    return own;
}

QString dataDir() { return dataDirFor(programDir()); }

QString readmeDirFor(const QString &programDir)
{
    if (QFileInfo(QDir(programDir).filePath(readmeName)).isFile())
        return programDir;
    const QString share = installedShareDir(programDir);
    return share.isEmpty() ? programDir : share;
}

QString readmeDir() { return readmeDirFor(programDir()); }
}
