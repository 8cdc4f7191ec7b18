#pragma once
#include <QWidget>

class Dialogs;
class FormRegistry;
class ProgramLauncher;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The Readme shown by the program itself where the desktop has nothing to open a text file
// with: read-only, searchable, its text selectable and copyable; Esc closes it.
class ReadmeViewer : public QWidget
{
    Q_OBJECT
public:
    explicit ReadmeViewer(QWidget *owner = nullptr);

    // Shows the file in the viewer of this owner, opening one when there is none yet; nothing
    // (and no window) when the file cannot be read.
    static ReadmeViewer *showFile(const QString &path, QWidget *owner);

    bool loadFile(const QString &path);

    QPlainTextEdit *txtText = nullptr;
    QLabel *lblFind = nullptr;
    QLineEdit *txtFind = nullptr;
    QPushButton *cmdFindNext = nullptr;
    QLabel *lblNotFound = nullptr;
    QPushButton *cmdClose = nullptr;

    // Selects the next match of the find box's text after the cursor, from the top again past
    // the end, ignoring case; false (and "not found" shown) when there is none.
    bool findNext(bool backward = false);
};

// Help > Readme: opens Readme.txt from the given directory without waiting for the editor, or
// shows it in the program's own Readme window where the desktop has no opener or editor, or
// where they fail to start; a missing or unreadable file is reported with a warning.
void OpenReadme(ProgramLauncher &launcher, const QString &programDir, Dialogs &dialogs, QWidget *owner);
// The same with the registry's launcher (a QtProgramLauncher when none is set), its dialogs and
// the folder the Readme is shipped in.
void OpenReadme(FormRegistry &registry, QWidget *owner);
