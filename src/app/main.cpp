#include <QApplication>

#include "toolkit/AppPaths.h"
#include "toolkit/Dialogs.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/QtProgramLauncher.h"
#include "toolkit/QtTranslation.h"
#include "toolkit/Resources.h"
#include "toolkit/Strings.h"
#include "editor/frmMain.h"
#include "toolkit/QtFileChooser.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zixara"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
        .arg(ZIXARA_VERSION_MAJOR).arg(ZIXARA_VERSION_MINOR).arg(ZIXARA_VERSION_PATCH));
    // Ties the windows to the installed desktop entry (its name and icon in task bars).
    QGuiApplication::setDesktopFileName(QStringLiteral("zixara"));
    initZixaraResources();
    Strings::useSystemLanguage();
    // Before any window exists, so menus, shortcuts and file dialogs all speak the same language.
    QtTranslation::install(Strings::language());

    QtDialogs dialogs;
    QtFileChooser chooser;
    QtProgramLauncher launcher;
    AppContext context;
    context.dataDir = AppPaths::dataDir();
    context.dialogs = &dialogs;
    context.chooser = &chooser;
    context.launcher = &launcher;
    FormRegistry registry(context);
    frmMain *mainWindow = registry.form<frmMain>();
    mainWindow->show();
    // zixara path/to/game.gba opens the ROM as Open ROM does.
    mainWindow->openFromCommandLine(QCoreApplication::arguments());
    return app.exec();
}
