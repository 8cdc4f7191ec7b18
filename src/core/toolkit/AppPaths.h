#pragma once
#include <QString>

namespace AppPaths {
// The folder for the program's own files: the program's directory, or the per-user data folder
// for an installed copy and wherever that directory cannot be written, so nothing is silently
// lost and an installed copy never writes beside its program.
QString dataDir();
QString dataDirFor(const QString &programDir);
// The program's directory.
QString programDir();
// The folder an installed copy's shipped files sit in (<prefix>/share/zixara beside
// <prefix>/bin); empty when the program does not run from such a layout.
QString installedShareDir(const QString &programDir);
// Where Readme.txt is shipped: beside the program in a build or an unpacked copy, in the share
// folder for an installed one.
QString readmeDir();
QString readmeDirFor(const QString &programDir);
}
