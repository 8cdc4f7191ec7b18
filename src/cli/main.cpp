#include <QCoreApplication>

#include "cli/CliCommands.h"
#include "toolkit/Strings.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The same name as the window's, so both find the same per-user data folder.
    QCoreApplication::setApplicationName(QStringLiteral("Zixara"));
    Strings::useSystemLanguage();
    return Cli::run(QCoreApplication::arguments().mid(1));
}
