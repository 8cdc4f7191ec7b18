/*
 * Opens a text file through the desktop service and, when that reports failure, tries the fallback
 * editors in list order until one starts.
 */
#include "toolkit/QtProgramLauncher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>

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

// Looks programs up on PATH without starting them, so true doesn't promise that openTextFile will
// succeed.
bool QtProgramLauncher::canOpenTextFiles() const
{
    const QStringList programs = desktopOpeners() + fallbackEditors();
    return std::any_of(programs.cbegin(), programs.cend(), [](const QString &program) {
        return !QStandardPaths::findExecutable(program).isEmpty();
    });
}

bool QtProgramLauncher::openTextFile(const QString &path)
{
    // Missing paths and folders are turned down before anything is started.
    if (!QFileInfo(path).isFile())
        return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(absolute)))
        return true;
    for (const QString &editor : fallbackEditors()) {
        const QString program = QStandardPaths::findExecutable(editor);
        // True means only that the process started, not that it could show the file; the first one
        // to start ends the search, and a failed start moves on to the next.
        if (!program.isEmpty() && QProcess::startDetached(program, {absolute}))
            return true;
    }
    return false;
}
