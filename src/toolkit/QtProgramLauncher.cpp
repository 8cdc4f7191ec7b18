/*
 * Opens text files with whatever the desktop offers, and shows the Readme through a chain of
 * fallbacks. openTextFile tries Qt's desktop service first and then the listed programs in order;
 * OpenReadme puts the program's own viewer after that and a warning last, so the user sees either
 * the text or a message.
 */
#include "toolkit/QtProgramLauncher.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>

#include "app/ReadmeViewer.h"
#include "toolkit/AppPaths.h"
#include "toolkit/Dialogs.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/StringIds.h"
#include "toolkit/Strings.h"

QStringList QtProgramLauncher::fallbackEditors()
{
    return {QStringLiteral("xdg-open"), QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"),
            QStringLiteral("kate"), QStringLiteral("kwrite"), QStringLiteral("mousepad"),
            QStringLiteral("xed"), QStringLiteral("pluma"), QStringLiteral("leafpad")};
}

QStringList QtProgramLauncher::desktopOpeners()
{
    return {QStringLiteral("xdg-open"), QStringLiteral("gio"), QStringLiteral("kde-open5"),
            QStringLiteral("kde-open"), QStringLiteral("exo-open"), QStringLiteral("gnome-open")};
}

bool QtProgramLauncher::canOpenTextFiles() const
{
    // One program from either list found on PATH is enough; this says that an attempt is
    // worthwhile, not that it will succeed.
    const QStringList programs = desktopOpeners() + fallbackEditors();
    return std::any_of(programs.cbegin(), programs.cend(), [](const QString &program) {
        return !QStandardPaths::findExecutable(program).isEmpty();
    });
}

bool QtProgramLauncher::openTextFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    // Made absolute because the path goes into a file URL and to another process.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(absolute)))
        return true;
    for (const QString &editor : fallbackEditors()) {
        const QString program = QStandardPaths::findExecutable(editor);
        // startDetached reports only that the process started, so an editor that fails later still
        // ends the search.
        if (!program.isEmpty() && QProcess::startDetached(program, {absolute}))
            return true;
    }
    return false;
}

void OpenReadme(ProgramLauncher &launcher, const QString &programDir, Dialogs &dialogs, QWidget *owner)
{
    const QString path = QDir(programDir).filePath(QStringLiteral("Readme.txt"));
    // The desktop's opener gives no sign of a missing file, so look first. Where the desktop
    // has no opener, or its opener fails (an opener found on PATH may still lack what it
    // needs), the program's own window shows the file.
    if (QFileInfo(path).isFile()) {
        if (launcher.canOpenTextFiles() && launcher.openTextFile(path))
            return;
        if (ReadmeViewer::showFile(path, owner))
            return;
    }
    // Reached when the file is missing, or when both the launcher and the viewer failed to show
    // it.
    dialogs.warning(owner, Str(StringId::Message::CannotOpenReadme).arg(QDir::toNativeSeparators(path)));
}

void OpenReadme(FormRegistry &registry, QWidget *owner)
{
    // The fallback when the context supplies no launcher; being static, it is built on the first
    // call and reused.
    static QtProgramLauncher desktop;
    ProgramLauncher *launcher = registry.context().launcher;
    OpenReadme(launcher ? *launcher : desktop, AppPaths::readmeDir(), registry.dialogs(), owner);
}
