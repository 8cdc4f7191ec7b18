/*
 * Builds small folder trees that look like a build, an unpacked archive or an installation, and
 * checks which data and Readme folders AppPaths derives from the program's directory. The per-user
 * folder is asked from QStandardPaths, in test mode, and is not spelled out.
 */
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "toolkit/AppPaths.h"

// Where the program keeps its files and finds its Readme, built, unpacked or installed.
class tst_AppPaths : public QObject
{
    Q_OBJECT

private slots:
    // Must run before the first writableLocation() call: test mode moves that folder away from the
    // user's real one.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void folders_data()
    {
        QTest::addColumn<QStringList>("folders");    // made under a temporary folder
        QTest::addColumn<QString>("program");        // the program's directory
        QTest::addColumn<bool>("readmeBeside");      // Readme.txt in the program's directory
        QTest::addColumn<bool>("perUser");           // data in the per-user folder
        QTest::addColumn<QString>("readmeDir");
        QTest::newRow("build folder") << QStringList{"build"} << "build" << true << false << "build";
        QTest::newRow("unpacked in bin") << QStringList{"tools/bin"} << "tools/bin" << true << false
                                         << "tools/bin";
        QTest::newRow("installed") << QStringList{"usr/bin", "usr/share/zixara"} << "usr/bin" << false
                                   << true << "usr/share/zixara";
        // Both installed rows lie in a writable temporary tree, so being writable is not enough to
        // keep the data beside the program. They differ from "unpacked in bin" by the share/zixara
        // folder next to bin and by having no Readme.txt there.
        QTest::newRow("installed into a writable prefix")
            << QStringList{"home/.local/bin", "home/.local/share/zixara"} << "home/.local/bin" << false
            << true << "home/.local/share/zixara";
    }
    void folders()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, program);
        QFETCH(bool, readmeBeside);
        QFETCH(bool, perUser);
        QFETCH(QString, readmeDir);
        QTemporaryDir root;
        for (const QString &folder : folders)
            QVERIFY(QDir(root.path()).mkpath(folder));
        const QString programDir = root.filePath(program);
        if (readmeBeside) {
            QFile readme(programDir + QStringLiteral("/Readme.txt"));
            QVERIFY(readme.open(QIODevice::WriteOnly));
        }
        const QString perUserDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QCOMPARE(AppPaths::dataDirFor(programDir), perUser ? perUserDir : programDir);
        QCOMPARE(AppPaths::readmeDirFor(programDir), root.filePath(readmeDir));
    }

    // A program directory that cannot be written sends the files to the per-user folder.
    void unwritableProgramDirectory()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("ro")));
        const QString programDir = root.filePath(QStringLiteral("ro"));
        QVERIFY(QFile::setPermissions(programDir, QFile::ReadOwner | QFile::ExeOwner));
        // Asked while the folder is still read-only: root may write in spite of the permission
        // bits, and then the case proves nothing.
        const bool writable = QFileInfo(programDir).isWritable();
        const QString data = AppPaths::dataDirFor(programDir);
        // Restored before the skip or the comparison can leave the function, so no path leaves the
        // folder read-only.
        QFile::setPermissions(programDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (writable)
            QSKIP("the folder's permissions are not enforced here (running as root)");
        QCOMPARE(data, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    }
};

QTEST_GUILESS_MAIN(tst_AppPaths)
#include "tst_apppaths.moc"
