#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "readme/ReadmeViewer.h"
#include "toolkit/QtProgramLauncher.h"
#include "toolkit/Strings.h"
#include "support/NonRegularFiles.h"
#include "support/TestApp.h"

namespace {
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A desktop with nothing to open text files with.
struct NoOpener : RecordingLauncher
{
    bool canOpenTextFiles() const override { return false; }
};

const QByteArray readme = "ZIX - Zixara\n\nOpen ROM with Ctrl+O.\nBookmarks live beside "
                          "the program.\n\nThe keyboard: F1 opens this Readme.\n";

// Runs with PATH set to one folder, holding the named fake programs.
struct OnlyOnPath
{
    explicit OnlyOnPath(const QStringList &programs) : old(qgetenv("PATH"))
    {
        for (const QString &name : programs) {
            const QString script = bin.filePath(name);
            writeFile(script, "#!/bin/sh\nexit 0\n");
            QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(bin.path()));
    }
    ~OnlyOnPath() { qputenv("PATH", old); }
    QTemporaryDir bin;
    QByteArray old;
};
}

// Help > Readme where the desktop has no opener: the program's own read-only window.
class tst_ReadmeViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initTestResources(); }

    void shownWhenNothingCanOpenIt()
    {
        TestApp app;
        QWidget owner;
        const QString path = app.path(QStringLiteral("Readme.txt"));
        QVERIFY(writeFile(path, readme));
        NoOpener launcher;
        OpenReadme(launcher, app.dir.path(), app.dialogs, &owner);
        QVERIFY(launcher.opened.isEmpty());
        QCOMPARE(app.dialogs.shown.size(), 0);
        auto *viewer = owner.findChild<ReadmeViewer *>();
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QVERIFY(viewer->isWindow());
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Readme"));
        QCOMPARE(viewer->txtText->toPlainText(), QString::fromUtf8(readme));
        QVERIFY(viewer->txtText->isReadOnly());
        QVERIFY(QTest::qWaitForWindowActive(viewer));

        // Readme again brings the same window forward.
        OpenReadme(launcher, app.dir.path(), app.dialogs, &owner);
        QCOMPARE(owner.findChildren<ReadmeViewer *>().size(), 1);

        // Closing it with Esc ends it; closing the owner would as well.
        QPointer<ReadmeViewer> kept(viewer);
        QTest::keyClick(viewer->txtText, Qt::Key_Escape);
        QTRY_VERIFY(kept.isNull());
    }

    // An opener that fails to start shows the program's own window, as having none does; a
    // Readme that is not there is still reported.
    void shownWhenTheOpenerFails()
    {
        TestApp app;
        QWidget owner;
        // An opener that is there but fails, as gio without xdg-open does.
        RecordingLauncher launcher;
        launcher.succeed = false;
        OpenReadme(launcher, app.dir.path(), app.dialogs, &owner);
        QVERIFY(owner.findChild<ReadmeViewer *>() == nullptr);
        QCOMPARE(app.dialogs.shown.size(), 1);
        app.dialogs.clear();

        const QString path = app.path(QStringLiteral("Readme.txt"));
        QVERIFY(writeFile(path, readme));
        OpenReadme(launcher, app.dir.path(), app.dialogs, &owner);
        QCOMPARE(launcher.opened, QStringList{path});
        QCOMPARE(app.dialogs.shown.size(), 0);
        auto *viewer = owner.findChild<ReadmeViewer *>();
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->txtText->toPlainText(), QString::fromUtf8(readme));
    }

    // With an opener at hand the Readme goes to it, as before; a missing file is reported.
    void openerPreferredMissingFileReported()
    {
        TestApp app;
        QWidget owner;
        NoOpener none;
        OpenReadme(none, app.dir.path(), app.dialogs, &owner);
        QVERIFY(owner.findChild<ReadmeViewer *>() == nullptr);
        QCOMPARE(app.dialogs.shown.size(), 1);
        QCOMPARE(app.dialogs.shown.first().kind, QStringLiteral("warning"));

        QVERIFY(writeFile(app.path(QStringLiteral("Readme.txt")), readme));
        RecordingLauncher desktop;
        OpenReadme(desktop, app.dir.path(), app.dialogs, &owner);
        QCOMPARE(desktop.opened.size(), 1);
        QVERIFY(owner.findChild<ReadmeViewer *>() == nullptr);
    }

    void findGoesRoundAndSaysWhenNothingMatches()
    {
        TestApp app;
        QVERIFY(writeFile(app.path(QStringLiteral("Readme.txt")), readme));
        QWidget owner;
        owner.setGeometry(100, 100, 600, 400);
        owner.show();
        ReadmeViewer *viewer = ReadmeViewer::showFile(app.path(QStringLiteral("Readme.txt")), &owner);
        QVERIFY(viewer);
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        // Centred on the program's window (kept on the screen, which offscreen is shorter
        // than the window).
        QVERIFY(qAbs(viewer->frameGeometry().center().x() - owner.frameGeometry().center().x()) <= 1);
        const QString text = QString::fromUtf8(readme);

        // Ctrl+F goes to the find box; Enter there finds, ignoring case.
        QTest::keyClick(viewer->txtText, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(viewer->txtFind->hasFocus());
        QTest::keyClicks(viewer->txtFind, QStringLiteral("readme"));
        QTest::keyClick(viewer->txtFind, Qt::Key_Return);
        QCOMPARE(viewer->txtText->textCursor().selectionStart(), text.indexOf(QLatin1String("Readme")));
        QVERIFY(!viewer->lblNotFound->isVisibleTo(viewer));

        // "the" twice: "the program" and "The keyboard", both after the top and before "Readme".
        viewer->txtFind->setText(QStringLiteral("the"));
        const int first = text.indexOf(QLatin1String("the"));
        const int second = text.indexOf(QLatin1String("The"));
        QVERIFY(first >= 0 && second > first);
        QVERIFY(viewer->findNext()); // past "Readme", the last line: round to the top
        QCOMPARE(viewer->txtText->textCursor().selectionStart(), first);
        QVERIFY(viewer->findNext());
        QCOMPARE(viewer->txtText->textCursor().selectionStart(), second);
        // F3 is Find Next too, going round again; backwards goes round the other way.
        QTest::keyClick(viewer->txtText, Qt::Key_F3);
        QCOMPARE(viewer->txtText->textCursor().selectionStart(), first);
        QVERIFY(viewer->findNext(true));
        QCOMPARE(viewer->txtText->textCursor().selectionStart(), second);

        viewer->txtFind->setText(QStringLiteral("palette of doom"));
        const QTextCursor before = viewer->txtText->textCursor();
        QVERIFY(!viewer->findNext());
        QVERIFY(viewer->lblNotFound->isVisibleTo(viewer));
        QCOMPARE(viewer->txtText->textCursor().selectionStart(), before.selectionStart());
        // Editing the find text takes the message away.
        QTest::keyClick(viewer->txtFind, Qt::Key_Backspace);
        QVERIFY(!viewer->lblNotFound->isVisibleTo(viewer));

        // The text can be selected and copied, but not changed.
        viewer->txtText->selectAll();
        QTest::keyClick(viewer->txtText, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), text);
        QTest::keyClicks(viewer->txtText, QStringLiteral("xyz"));
        QCOMPARE(viewer->txtText->toPlainText(), text);
        viewer->cmdClose->click();
        QTRY_VERIFY(owner.findChild<ReadmeViewer *>() == nullptr);
    }

    void unreadableFileOpensNoWindow()
    {
        TestApp app;
        QWidget owner;
        QVERIFY(QDir().mkpath(app.path(QStringLiteral("Readme.txt"))));
        QVERIFY(ReadmeViewer::showFile(app.path(QStringLiteral("Readme.txt")), &owner) == nullptr);
        QVERIFY(ReadmeViewer::showFile(app.path(QStringLiteral("missing.txt")), &owner) == nullptr);
        // A pipe of that name is never waited on.
        QVERIFY(!NonRegularFiles::makeFifo(app.path(QStringLiteral("pipe.txt"))).isEmpty());
        QVERIFY(ReadmeViewer::showFile(app.path(QStringLiteral("pipe.txt")), &owner) == nullptr);
        QVERIFY(owner.findChild<ReadmeViewer *>() == nullptr);
    }

    // The desktop launcher knows whether anything on PATH can open the file.
    void desktopLauncherLooksOnPath_data()
    {
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<bool>("canOpen");
        QTest::newRow("nothing") << QStringList() << false;
        QTest::newRow("unrelated programs") << QStringList{"ls", "cat"} << false;
        QTest::newRow("xdg-open") << QStringList{"xdg-open"} << true;
        QTest::newRow("gio") << QStringList{"gio"} << true;
        QTest::newRow("an editor") << QStringList{"mousepad"} << true;
    }
    void desktopLauncherLooksOnPath()
    {
        QFETCH(QStringList, programs);
        QFETCH(bool, canOpen);
        OnlyOnPath path(programs);
        QCOMPARE(QtProgramLauncher().canOpenTextFiles(), canOpen);
    }
};

QTEST_MAIN(tst_ReadmeViewer)
#include "tst_readmeviewer.moc"
