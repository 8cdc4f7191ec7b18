#pragma once
#include <QString>

#include "toolkit/ProgramLauncher.h"

// Opens text files with the desktop's open-file service, or else with the first text editor
// found on PATH. No shell runs and no command line is built: the path is always one argument.
class QtProgramLauncher : public ProgramLauncher
{
public:
    bool openTextFile(const QString &path) override;
    // True when a desktop opener or one of the editors is found on PATH.
    bool canOpenTextFiles() const override;
    // The editors tried, in order, when the desktop service cannot open the file.
    static QStringList fallbackEditors();
    // The programs the desktop service opens files with.
    static QStringList desktopOpeners();
};
