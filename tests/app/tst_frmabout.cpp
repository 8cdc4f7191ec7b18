#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QtTest>

#include "readme/ReadmeViewer.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/QtProgramLauncher.h"
#include "toolkit/Strings.h"
#include "about/frmAbout.h"
#include "support/TestApp.h"

namespace {
// Records what it was asked to open instead of starting an editor.
struct FakeLauncher : ProgramLauncher
{
    // What openTextFile answers; false plays an editor that does not start. The path is recorded
    // either way.
    bool result = true;
    QStringList opened;
    bool openTextFile(const QString &path) override
    {
        opened << path;
        return result;
    }
};

// The version the build gives the program.
QString expectedVersion()
{
    return QStringLiteral("%1.%2.%3").arg(ZIXARA_VERSION_MAJOR).arg(ZIXARA_VERSION_MINOR).arg(ZIXARA_VERSION_PATCH);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure too.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
}

class tst_frmAbout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initTestResources(); }

    void versionInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        // One row per language, so a failure names the language whose text does not fit.
        for (const QString &tag : Strings::languages())
            QTest::newRow(qPrintable(tag)) << tag;
    }
    void versionInEveryLanguage()
    {
        QFETCH(QString, language);
        // Set before the box is loaded, so that its texts are made in this language.
        Strings::setLanguage(language);
        TestApp app;
        frmAbout *box = app.registry->form<frmAbout>();
        QCOMPARE(box->lblVersion->text(), expectedVersion());
        QVERIFY(box->lblVersion->font().bold());
        QVERIFY(box->Label5->font().bold());
        QCOMPARE(box->Tag, QStringLiteral("2000"));
        // Every text fits its place, the wrapped description included.
        for (QLabel *label : box->findChildren<QLabel *>()) {
            // A wrapped label can only overflow downwards, so its height at the given width is
            // compared; a single line is compared by width.
            if (label->wordWrap())
                QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(label->text()));
            else
                QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
        }
        // The language is not part of the TestApp and would carry over into the next tests.
        Strings::setLanguage(QStringLiteral("en-US"));
    }

    void modalAndCentredOnItsOwner()
    {
        TestApp app;
        QWidget owner;
        owner.setGeometry(200, 150, 700, 500);
        owner.show();
        // Frame geometry is dependable only once the window is on screen, so both windows are
        // waited for before the centres are compared.
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        frmAbout *box = ShowAboutBox(*app.registry, &owner);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QCOMPARE(box->parentWidget(), &owner);
        QVERIFY(box->isModal());
        QCOMPARE(QApplication::activeModalWidget(), box);
        // Equal minimum and maximum sizes mean the user cannot resize the box.
        QCOMPARE(box->minimumSize(), box->maximumSize());
        QVERIFY(!(box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        const QPoint offset = box->frameGeometry().center() - owner.frameGeometry().center();
        // Centres are whole pixels and round when a size is even, so a small difference is
        // allowed.
        QVERIFY2(qAbs(offset.x()) <= 2 && qAbs(offset.y()) <= 2, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
        QCOMPARE(box->cmdOK->width(), box->client()->width());
    }

    // OK, Esc, Enter and the close button all unload the box and free the owner.
    void closing_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("OK") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("Enter") << 2;
        QTest::newRow("close button") << 3;
    }
    void closing()
    {
        QFETCH(int, how);
        TestApp app;
        QWidget owner;
        owner.show();
        frmAbout *box = ShowAboutBox(*app.registry, &owner);
        // Waits for an active window, not just a visible one, because the key cases send to the
        // focus widget, and there is none before activation.
        QVERIFY(QTest::qWaitForWindowActive(box));
        QVERIFY(app.registry->isLoaded<frmAbout>());
        // QPointer turns null when the box is destroyed, which lets the test tell deletion from
        // mere hiding.
        QPointer<frmAbout> watch(box);
        switch (how) {
        case 0: QTest::mouseClick(box->cmdOK, Qt::LeftButton); break;
        case 1: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); break;
        case 2: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); break;
        default: box->close(); break;
        }
        // The registry must forget the box at once, while the deletion checked next may wait for
        // the event loop.
        QVERIFY(!app.registry->isLoaded<frmAbout>());
        QTRY_VERIFY(watch.isNull());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // The next About loads a fresh box.
        box = ShowAboutBox(*app.registry, &owner);
        QCOMPARE(box->lblVersion->text(), expectedVersion());
        box->close();
    }

    // The Readme path reaches the launcher whole, whatever the program's directory holds.
    void readmePathTravelsWhole_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "zixara";
        QTest::newRow("spaces and shell characters") << "a b;$(x)";
        // The "%1" would be replaced if the path went through a further QString::arg call.
        QTest::newRow("quotes and more") << "it's \"my\" `tools` & <co> | %1";
        QTest::newRow("trailing separator") << "dir/";
    }
    void readmePathTravelsWhole()
    {
        QFETCH(QString, folder);
        TestApp app;
        const QString dir = app.path(folder);
        QVERIFY(QDir().mkpath(dir));
        // cleanPath drops the trailing separator, so "dir/" must give "dir/Readme.txt" with a
        // single slash.
        const QString expected = QDir::cleanPath(dir) + QStringLiteral("/Readme.txt");
        QVERIFY(writeFile(expected, "readme\n"));
        FakeLauncher launcher;
        OpenReadme(launcher, dir, app.dialogs, nullptr);
        QCOMPARE(launcher.opened, QStringList{expected});
        // The recorded path is used as it stands, without unquoting, and must still name the file.
        QVERIFY(QFileInfo(launcher.opened.first()).isFile());
        QCOMPARE(app.dialogs.shown.size(), 0);
    }

    // A Readme that is not there is reported; one the editor fails to open is shown in the
    // program's own window instead.
    void readmeThatCannotBeOpenedIsReported_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("editor fails to start") << true;
        QTest::newRow("file missing") << false;
    }
    void readmeThatCannotBeOpenedIsReported()
    {
        QFETCH(bool, present);
        TestApp app;
        const QString dir = app.path(QStringLiteral("a b;$(x)"));
        QVERIFY(QDir().mkpath(dir));
        const QString path = dir + QStringLiteral("/Readme.txt");
        if (present)
            QVERIFY(writeFile(path, "readme\n"));
        FakeLauncher launcher;
        launcher.result = false;
        QWidget owner;
        OpenReadme(launcher, dir, app.dialogs, &owner);
        // A missing file is noticed before the launcher is asked, so nothing is recorded; a
        // present one is tried once, and fails.
        QCOMPARE(launcher.opened.size(), present ? 1 : 0);
        if (present) {
            QCOMPARE(app.dialogs.shown.size(), 0);
            // The search starts at the owner, so the viewer must also be parented to the window
            // passed in.
            auto *viewer = owner.findChild<ReadmeViewer *>();
            QVERIFY(viewer && viewer->isVisible());
            QCOMPARE(viewer->txtText->toPlainText(), QStringLiteral("readme\n"));
            return;
        }
        QCOMPARE(app.dialogs.shown.size(), 1);
        QCOMPARE(app.dialogs.shown.first().kind, QStringLiteral("warning"));
        // The message shows the path with the platform's own separators, so the expected text is
        // converted in the same way.
        QCOMPARE(app.dialogs.last(), Str(8007).arg(QDir::toNativeSeparators(path)));
        QVERIFY(app.dialogs.last().contains(QDir::toNativeSeparators(path)));
    }

    // The real launcher hands the file to the opener as one argument, with no shell between.
    void desktopLauncherPassesOneArgument()
    {
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        const QString record = bin.filePath(QStringLiteral("args.txt"));
        const QString script = bin.filePath(QStringLiteral("xdg-open"));
        // The script writes the argument count, then each argument on its own line. One path gives
        // "1" and the path; a path split at its space would give a higher count.
        QVERIFY(writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record.toUtf8() + "'\n"));
        // Without the execute permission the script could not be started as a program.
        QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray oldPath = qgetenv("PATH");
        // With only this directory on the PATH, a search for xdg-open finds the script and not the
        // desktop's own. The script names /bin/sh in full, so it still starts.
        qputenv("PATH", QFile::encodeName(bin.path()));

        TestApp app;
        const QString dir = app.path(QStringLiteral("a b;$(x)"));
        QVERIFY(QDir().mkpath(dir));
        const QString readme = dir + QStringLiteral("/Readme.txt");
        QVERIFY(writeFile(readme, "readme\n"));
        QtProgramLauncher launcher;
        const bool started = launcher.openTextFile(readme);
        // Restored before the result is checked, because a failing QVERIFY returns and would leave
        // the narrowed PATH to later tests.
        qputenv("PATH", oldPath);
        QVERIFY(started);

        QStringList lines;
        // The script is a separate process and may write after openTextFile has returned. The file
        // is read again until both lines are there, for up to 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            QFile file(record);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
            return lines.size() >= 2;
        }()), 10000);
        QCOMPARE(lines.first(), QStringLiteral("1"));
        const QString received = lines.at(1);
        // The opener may be given a plain path or a file: URL. Both are accepted, and a URL is
        // decoded before the comparison.
        const QString asPath = received.startsWith(QStringLiteral("file:")) ? QUrl(received).toLocalFile() : received;
        QCOMPARE(asPath, readme);
        // The launcher must answer false for a file that does not exist.
        QVERIFY(!launcher.openTextFile(dir + QStringLiteral("/missing.txt")));
    }
};

QTEST_MAIN(tst_frmAbout)
#include "tst_frmabout.moc"
