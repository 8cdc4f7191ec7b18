#pragma once
#include <QListWidget>
#include <QStringList>

#include "bookmarks/frmBookmarks.h"
#include "bookmarks/modINI.h"
#include "editor/frmMain.h"
#include "support/MainWindowFixture.h"
#include "support/RomBuilder.h"
#include "support/TestApp.h"

// A main window with a ROM of game ABCD open and a bookmark file written beforehand. The ROM holds
// palette(1) raw at 0x100 and palette(2) as a compressed record at 0x200.
struct BookmarkFixture
{
    explicit BookmarkFixture(const QByteArray &ini = QByteArray())
    {
        if (!ini.isNull())
            writeIni(ini);
        main = openRom(app,
                       RomBuilder(0x1000, "ABCD")
                           .raw(0x100, RomBuilder::palette(1))
                           .compressed(0x200, RomBuilder::palette(2)),
                       QStringLiteral("game.gba"));
    }

    void writeIni(const QByteArray &text) const { writeFile(iniPath(), text); }
    QByteArray iniText() const { return fileContents(iniPath()); }
    QString iniPath() const { return bookmarkFilePath(app.dir.path()); }
    QString stored(const QString &description) const
    {
        return ReadIniValue(iniPath(), QStringLiteral("ABCD"), description);
    }
    QStringList keys() const { return ListIniKeys(iniPath(), QStringLiteral("ABCD")); }

    // "Bookmarks..." of the main window.
    frmBookmarks *openWindow()
    {
        main->mnuBookmarks_Click();
        return app.registry->form<frmBookmarks>();
    }
    bool windowLoaded() const { return app.registry->isLoaded<frmBookmarks>(); }

    static QStringList listed(const QListWidget *list)
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    }

    TestApp app;
    frmMain *main = nullptr;
};

// Four bookmarks of ABCD, written in an order other than the sorted one, and one of another game.
inline QByteArray fourBookmarks()
{
    return "[ABCD]\r\ndelta=00000400\r\nAlpha=00000100\r\ncharlie=00000300\r\nBravo=00000200\r\n"
           "[WXYZ]\r\nother=00000999\r\n";
}
