#pragma once
#include <QString>

#include "toolkit/ProgramLauncher.h"

class Dialogs;
class FormRegistry;
class QWidget;

// Opens text files with the desktop's open-file service, or else with the first text editor
// found on PATH. No shell runs and no command line is built: the path is always one argument.
class QtProgramLauncher : public ProgramLauncher
{
public:
    bool openTextFile(const QString &path) override;
    // The editors tried, in order, when the desktop service cannot open the file.
    static QStringList fallbackEditors();
};

// Help > Readme: opens Readme.txt from the program's directory without waiting for the editor;
// a missing file or an editor that cannot be started is reported with a warning.
void OpenReadme(ProgramLauncher &launcher, const QString &programDir, Dialogs &dialogs, QWidget *owner);
// The same with the registry's launcher (a QtProgramLauncher when none is set), its dialogs and
// the program's directory.
void OpenReadme(FormRegistry &registry, QWidget *owner);
