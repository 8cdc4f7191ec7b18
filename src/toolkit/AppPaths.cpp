/*
 * Asks on each call whether the program's directory is writable and, if not, tries to create the
 * per-user folder before returning it.
 */
#include "toolkit/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppPaths {
QString programDir() { return QCoreApplication::applicationDirPath(); }

QString dataDir()
{
    const QString dir = programDir();
    if (QFileInfo(dir).isWritable())
        return dir;
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(own);
    return own;
}
}
