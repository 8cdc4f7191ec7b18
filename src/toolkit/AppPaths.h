#pragma once
#include <QString>

namespace AppPaths {
// The folder for the program's own files: the program's directory, or the per-user data folder
// when that directory cannot be written (an installed copy), so nothing is silently lost.
QString dataDir();
// The program's directory, where the Readme is shipped.
QString programDir();
}
