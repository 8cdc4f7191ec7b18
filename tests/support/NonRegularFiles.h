#pragma once
#include <QString>

// Things that are not regular files, made where a file is expected, so tests can show that
// nothing opens them as one (or waits on them).
namespace NonRegularFiles {

// A named pipe with no writer and no reader: opening it the ordinary way blocks.
QString makeFifo(const QString &path);
// A Unix socket's file, left behind bound to nobody.
QString makeSocket(const QString &path);
// A character device every system has.
inline QString device() { return QStringLiteral("/dev/zero"); }

} // namespace NonRegularFiles
