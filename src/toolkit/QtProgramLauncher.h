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
    // True when a desktop opener or one of the editors is found on PATH.
    bool canOpenTextFiles() const override;
    // The editors tried, in order, when the desktop service cannot open the file.
    static QStringList fallbackEditors();
    // The programs the desktop service opens files with.
    static QStringList desktopOpeners();
};

// Help > Readme: opens Readme.txt from the given directory without waiting for the editor, or
// shows it in the program's own Readme window where the desktop has no opener or editor, or
// where they fail to start; a missing or unreadable file is reported with a warning.
void OpenReadme(ProgramLauncher &launcher, const QString &programDir, Dialogs &dialogs, QWidget *owner);
// The same with the registry's launcher (a QtProgramLauncher when none is set), its dialogs and
// the folder the Readme is shipped in.
void OpenReadme(FormRegistry &registry, QWidget *owner);
