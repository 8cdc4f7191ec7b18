#include <QCoreApplication>

#include <memory>

#include "cli/CliCommands.h"

int main(int argc, char *argv[])
{
    // The same name as the window's, so both find the same per-user data folder.
    QCoreApplication::setApplicationName(QStringLiteral("Zixara"));
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words.append(QString::fromLocal8Bit(argv[i]));
    // Only the bookmark file's folder needs the application object (it asks for the program's
    // directory); everything else runs without it, so a search starts sooner. The string table
    // is read at the first message.
    std::unique_ptr<QCoreApplication> app;
    if (!words.isEmpty() && words.first() == QLatin1String("bookmarks"))
        app = std::make_unique<QCoreApplication>(argc, argv);
    return Cli::run(words);
}
