#include <QTemporaryDir>
#include <QtTest>

#include "recent/RecentFiles.h"
#include "io/FileIo.h"
#include "support/NonRegularFiles.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool readable(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

// A file this process cannot read but may replace: write permission only, and for root the
// right to pass over permissions laid down for as long as this lives.
class ReadDenied
{
public:
    explicit ReadDenied(const QString &path) : path_(path)
    {
        QFile::setPermissions(path, QFile::WriteOwner);
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            lowered[capability / 32].effective &= ~(1u << (capability % 32));
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~ReadDenied() { lift(); }
    void lift()
    {
        if (lowered_)
            ::syscall(SYS_capset, &header_, saved_);
        lowered_ = false;
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    }

private:
    QString path_;
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};
}

// The recent-ROM list and the folders last used for ROMs and palette files.
class tst_RecentFiles : public QObject
{
    Q_OBJECT

private slots:
    void newestFirstEightKept()
    {
        QTemporaryDir dir;
        RecentFiles recent(dir.filePath(RecentFiles::fileName()));
        // A file that does not exist yet counts as a successful load with an empty list.
        QVERIFY(recent.load());
        QVERIFY(recent.roms().isEmpty());
        for (int i = 1; i <= 10; ++i)
            recent.addRom(dir.filePath(QStringLiteral("rom%1.gba").arg(i)));
        QStringList expected;
        // Ten were added and eight fit: rom10 down to rom3 stay, while rom1 and rom2 have dropped
        // off the end.
        for (int i = 10; i >= 3; --i)
            expected << dir.filePath(QStringLiteral("rom%1.gba").arg(i));
        QCOMPARE(recent.roms(), expected);

        // Opening one again moves it to the top instead of listing it twice.
        recent.addRom(dir.filePath(QStringLiteral("sub/../rom5.gba")));
        // The path is cleaned before it is compared, so sub/../rom5.gba equals the stored rom5.gba
        // although there is no sub folder. The order 10, 9, 8, 7, 6, 5, 4, 3 becomes 5, 10, 9, 8,
        // 7, 6, 4, 3, with nothing dropped.
        QCOMPARE(recent.roms().size(), RecentFiles::MaxRoms);
        QCOMPARE(recent.roms().first(), dir.filePath(QStringLiteral("rom5.gba")));
        QCOMPARE(recent.roms().count(dir.filePath(QStringLiteral("rom5.gba"))), 1);
        QCOMPARE(recent.roms().at(1), dir.filePath(QStringLiteral("rom10.gba")));
    }

    void survivesARestart()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(RecentFiles::fileName());
        {
            RecentFiles recent(file);
            recent.addRom(dir.filePath(QStringLiteral("roms/a b;$(x).gba")));
            // The value holds an equals sign itself, so a line must be split at its first one
            // only.
            recent.addRom(dir.filePath(QStringLiteral("roms/Pokémon=1.gba")));
            recent.setFolderOf(RecentFiles::Kind::Palette, dir.filePath(QStringLiteral("pals/p.gpl")));
            QVERIFY(recent.save());
        }
        RecentFiles again(file);
        QVERIFY(again.load());
        QCOMPARE(again.roms(), (QStringList{dir.filePath(QStringLiteral("roms/Pokémon=1.gba")),
                                            dir.filePath(QStringLiteral("roms/a b;$(x).gba"))}));
        // No ROM folder was set here: addRom records the folder of the ROM it is given.
        QCOMPARE(again.folder(RecentFiles::Kind::Rom), dir.filePath(QStringLiteral("roms")));
        QCOMPARE(again.folder(RecentFiles::Kind::Palette), dir.filePath(QStringLiteral("pals")));
    }

    // A hand-edited or damaged file gives what it can and never more than eight ROMs.
    void damagedFileReadsWhatItCan()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(RecentFiles::fileName());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Mixes a line without a key, an empty path, a repeated entry and both kinds of line
        // ending; the last line added below has no ending at all.
        QByteArray bytes = "garbage\r\nrom=/r/one.gba\r\nrom=\r\nrom=/r/one.gba\r\n";
        for (int i = 2; i <= 12; ++i)
            bytes += "rom=/r/" + QByteArray::number(i) + ".gba\n";
        bytes += "paletteFolder=/p\nromFolder=/r";
        file.write(bytes);
        file.close();
        RecentFiles recent(path);
        QVERIFY(recent.load());
        // Twelve different ROMs are listed. The first eight in file order stay, one.gba and then 2
        // to 8, because the file holds the newest first.
        QCOMPARE(recent.roms().size(), RecentFiles::MaxRoms);
        QCOMPARE(recent.roms().first(), QStringLiteral("/r/one.gba"));
        QCOMPARE(recent.roms().at(1), QStringLiteral("/r/2.gba"));
        QCOMPARE(recent.folder(RecentFiles::Kind::Rom), QStringLiteral("/r"));
        QCOMPARE(recent.folder(RecentFiles::Kind::Palette), QStringLiteral("/p"));
    }

    // A path the line-based file cannot hold is not taken, so it cannot add entries of its own.
    void pathWithLineBreakIsNotKept()
    {
        QTemporaryDir dir;
        RecentFiles recent(dir.filePath(RecentFiles::fileName()));
        recent.addRom(dir.filePath(QStringLiteral("ok.gba")));
        // Written out as it stands, this would become two lines, the second a valid rom entry.
        recent.addRom(dir.filePath(QStringLiteral("x.gba\nrom=/etc/passwd")));
        recent.setFolderOf(RecentFiles::Kind::Palette, QStringLiteral("/a\r/b.gpl"));
        QVERIFY(recent.save());
        RecentFiles again(recent.filePath());
        QVERIFY(again.load());
        QCOMPARE(again.roms(), QStringList{dir.filePath(QStringLiteral("ok.gba"))});
        QVERIFY(again.folder(RecentFiles::Kind::Palette).isEmpty());
    }

    // A folder that refuses the file leaves the old one whole and says so; one that takes no
    // new file gets the file written where it stands.
    void unwritableFolderKeepsTheOldFile()
    {
        QTemporaryDir dir;
        RecentFiles nowhere(dir.filePath(QStringLiteral("missing/") + RecentFiles::fileName()));
        nowhere.addRom(dir.filePath(QStringLiteral("a.gba")));
        // Saving does not create the missing folder.
        QVERIFY(!nowhere.save());

        const QString path = dir.filePath(RecentFiles::fileName());
        RecentFiles recent(path);
        recent.addRom(dir.filePath(QStringLiteral("old.gba")));
        QVERIFY(recent.save());
        const QByteArray before = contents(path);
        recent.addRom(dir.filePath(QStringLiteral("new.gba")));
        {
            const FileIo::ScopedWriteFaults full({10, true, false});
            QVERIFY(!recent.save());
        }
        QCOMPARE(contents(path), before);
        {
            const FileIo::ScopedWriteFaults noNewFiles({-1, false, true});
            // The failed save did not undo the change in memory, so new.gba is still there to be
            // written now.
            QVERIFY(recent.save());
        }
        RecentFiles again(path);
        QVERIFY(again.load());
        QCOMPARE(again.roms().first(), dir.filePath(QStringLiteral("new.gba")));
    }

    // A list that could not be read is never written over with this session's list. When the
    // file reads again by the time of the save, what was added goes on top of what it holds.
    void unreadableFileIsNotSavedOver_data()
    {
        QTest::addColumn<bool>("readableAgain");
        QTest::addColumn<QString>("diskFull");  // "", "once", "lasting"
        QTest::newRow("unreadable until the save") << false << "";
        QTest::newRow("readable again at the save") << true << "";
        QTest::newRow("readable again, the disk full once") << true << "once";
        QTest::newRow("readable again, the disk full for good") << true << "lasting";
    }
    void unreadableFileIsNotSavedOver()
    {
        QFETCH(bool, readableAgain);
        QFETCH(QString, diskFull);
        QTemporaryDir dir;
        const QString path = dir.filePath(RecentFiles::fileName());
        const QByteArray before = "rom=/r/one.gba\nrom=/r/two.gba\nromFolder=/r\npaletteFolder=/p\n";
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        ReadDenied denied(path);
        if (readable(path))
            QSKIP("this process can read the file whatever its permissions");
        RecentFiles recent(path);
        QVERIFY(!recent.load());
        QVERIFY(recent.roms().isEmpty());
        recent.addRom(dir.filePath(QStringLiteral("new.gba")));
        if (readableAgain)
            denied.lift();
        {
            const FileIo::ScopedWriteFaults faults({diskFull.isEmpty() ? -1 : 0, diskFull == QLatin1String("lasting"), false});
            QCOMPARE(recent.save(), readableAgain && diskFull.isEmpty());
            if (!diskFull.isEmpty()) {
                QCOMPARE(contents(path), before);
                // A passing fault is over; a lasting one fails again.
                QCOMPARE(recent.save(), diskFull == QLatin1String("once"));
            }
        }
        denied.lift();
        if (!readableAgain || diskFull == QLatin1String("lasting")) {
            QCOMPARE(contents(path), before);
            return;
        }
        RecentFiles again(path);
        QVERIFY(again.load());
        QCOMPARE(again.roms(), (QStringList{dir.filePath(QStringLiteral("new.gba")), QStringLiteral("/r/one.gba"),
                                            QStringLiteral("/r/two.gba")}));
        QCOMPARE(again.folder(RecentFiles::Kind::Rom), dir.path());
        QCOMPARE(again.folder(RecentFiles::Kind::Palette), QStringLiteral("/p"));
    }

    // CR LF, LF and bare CR line ends, and a file of mixed ones, read alike.
    void lineEndsReadAlike_data()
    {
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CR") << QByteArray("\r");
    }
    void lineEndsReadAlike()
    {
        QFETCH(QByteArray, lineEnd);
        QTemporaryDir dir;
        const QString path = dir.filePath(RecentFiles::fileName());
        for (const bool mixed : {false, true}) {
            {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write("rom=/r/one.gba" + lineEnd + "rom=/r/two.gba" + (mixed ? QByteArray("\r") : lineEnd)
                           + "romFolder=/r" + (mixed ? QByteArray("\n") : lineEnd) + "paletteFolder=/p" + lineEnd);
            }
            RecentFiles recent(path);
            QVERIFY(recent.load());
            QCOMPARE(recent.roms(), (QStringList{QStringLiteral("/r/one.gba"), QStringLiteral("/r/two.gba")}));
            QCOMPARE(recent.folder(RecentFiles::Kind::Rom), QStringLiteral("/r"));
            QCOMPARE(recent.folder(RecentFiles::Kind::Palette), QStringLiteral("/p"));
        }
    }

    // A pipe in the file's place is refused at once, never waited on, and left as it is.
    void pipeInPlaceOfTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(RecentFiles::fileName());
        QVERIFY(!NonRegularFiles::makeFifo(path).isEmpty());
        RecentFiles recent(path);
        // Opening a pipe for reading normally blocks until something opens it for writing, so a
        // load that did not refuse it would hang here.
        QVERIFY(!recent.load());
        QVERIFY(recent.roms().isEmpty());
        recent.addRom(dir.filePath(QStringLiteral("a.gba")));
        QVERIFY(!recent.save());
        // A save that put a new file over the path would have succeeded and left a regular file.
        QCOMPARE(FileIo::kindOf(path), FileIo::PathKind::Fifo);
    }
};

QTEST_GUILESS_MAIN(tst_RecentFiles)
#include "tst_recentfiles.moc"
