/*
 * Tries reading, writing and attribute reset on one ROM file in a temporary folder, and checks
 * after failures what the file really holds. init() lays the same 0x1000 patterned bytes down
 * before each test or row, so a test may resize, damage or lock the file without touching the
 * next. Expected contents are computed from the pattern and compared with the file as read by
 * plain QFile, not by the code under test. Failures part way through are set off by fault objects
 * that hold for one block.
 */
#include <QtTest>

#include "rom/RomFile.h"
#include "support/NonRegularFiles.h"

#include <unistd.h>

namespace {

// The i / 256 term makes each 256-byte block differ from the one before, since i * 7 alone repeats
// after 256: byte 0 is 0 and byte 256 is 1793, which as a char is 1. Data put back at a wrong
// multiple of 256 would show.
QByteArray numbered(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 256);
    return bytes;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_RomFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readAt_data();
    void readAt();
    void readAll();
    void writesOnlyWhatWasAsked_data();
    void writesOnlyWhatWasAsked();
    void writeStartingPastTheEndIsRefused();
    void readOnlyFileAfterReset();
    void missingFileFailsCleanly_data();
    void missingFileFailsCleanly();
    void refusesWhatIsNoRom_data();
    void refusesWhatIsNoRom();
    void readHeader();
    void failedWriteLeavesRomAsItWas_data();
    void failedWriteLeavesRomAsItWas();
    void failedWriteWithFailingReads_data();
    void failedWriteWithFailingReads();
    void runsGoInOneWrite();

private:
    QTemporaryDir dir_;
    QString rom_;
};

void tst_RomFile::init()
{
    QVERIFY(dir_.isValid());
    rom_ = dir_.filePath(QStringLiteral("game.gba"));
    // readOnlyFileAfterReset may leave the file without write access, and the open below would
    // then fail. On the first run there is no file yet, and the result is not looked at.
    QFile::setPermissions(rom_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile file(rom_);
    // Truncate also undoes earlier lengthening or shortening, so the file is 0x1000 bytes again.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(numbered(0x1000));
}

void tst_RomFile::readAt_data()
{
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<int>("got");
    QTest::newRow("inside") << qint64(0x101) << qint64(32) << 32;
    QTest::newRow("to the end") << qint64(0x1000 - 40) << qint64(40) << 40;
    // Ten of the 40 bytes would lie past the end; the read gives the other 30 and still counts as
    // ok.
    QTest::newRow("across the end") << qint64(0x1000 - 30) << qint64(40) << 30;
    QTest::newRow("at the end") << qint64(0x1000) << qint64(32) << 0;
    QTest::newRow("past the end") << qint64(0x5000) << qint64(32) << 0;
}

void tst_RomFile::readAt()
{
    QFETCH(qint64, offset);
    QFETCH(qint64, count);
    QFETCH(int, got);
    const RomFile::RomRead read = RomFile::readAt(rom_, offset, count);
    QVERIFY(read.ok);
    QCOMPARE(read.bytes, numbered(0x1000).mid(offset, got));
    QCOMPARE(read.bytes.size(), got);
}

void tst_RomFile::readAll()
{
    const RomFile::RomRead read = RomFile::readAll(rom_);
    QVERIFY(read.ok);
    QCOMPARE(read.bytes, numbered(0x1000));
    QCOMPARE(RomFile::fileLength(rom_).length, qint64(0x1000));
    // A negative offset is an error, unlike one past the end, which reads as no bytes.
    QVERIFY(!RomFile::readAt(rom_, -1, 4).ok);
}

void tst_RomFile::writesOnlyWhatWasAsked_data()
{
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("raw palette") << qint64(0x1000 - 32) << numbered(64).right(32);
    QTest::newRow("odd offset") << qint64(0x301) << QByteArray("\xFF\x7F", 2);
    // Running past the end lengthens the file; starting at the end appends.
    QTest::newRow("past the end") << qint64(0x1000 - 8) << QByteArray(12, '\xEE');
    QTest::newRow("at the end") << qint64(0x1000) << QByteArray(3, '\xEE');
}

void tst_RomFile::writesOnlyWhatWasAsked()
{
    QFETCH(qint64, offset);
    QFETCH(QByteArray, bytes);
    QByteArray expected = numbered(0x1000);
    // Grows only if the write runs past the end: 0x1000 - 8 + 12 = 0x1004. The added bytes are
    // undefined after resize() and the replace below fills them, since no row starts beyond the
    // old end.
    expected.resize(std::max<qint64>(expected.size(), offset + bytes.size()));
    expected.replace(offset, bytes.size(), bytes);
    const RomFile::RomStatus status = RomFile::writeAt(rom_, offset, bytes);
    QVERIFY2(status.ok, qPrintable(status.error));
    QCOMPARE(contents(rom_), expected);
}

void tst_RomFile::writeStartingPastTheEndIsRefused()
{
    // A run beyond the end would leave a gap: nothing at all is written, not even the
    // runs before it.
    const std::vector<RomFile::ByteRun> runs{{0x10, QByteArray(4, '\x11')}, {0x1001, QByteArray(2, '\x22')}};
    // 0x1001 is one past the end at 0x1000. The run at 0x10 would be fine alone but is held back
    // too, so the whole list has to be checked before the first write.
    const RomFile::RomStatus status = RomFile::writeRuns(rom_, runs);
    QVERIFY(!status.ok);
    QVERIFY(!status.error.isEmpty());
    QCOMPARE(contents(rom_), numbered(0x1000));
    // Runs that each start within what the earlier ones leave are fine.
    const std::vector<RomFile::ByteRun> chained{{0x1004, QByteArray(2, '\x22')}, {0x1000, QByteArray(4, '\x11')}};
    // Listed back to front: 0x1004 alone would leave a gap, but the four bytes at 0x1000 close it.
    // The check thus goes by offset and not by place in the list.
    QVERIFY(RomFile::writeRuns(rom_, chained).ok);
    QCOMPARE(contents(rom_), numbered(0x1000) + QByteArray("\x11\x11\x11\x11\x22\x22"));
}

void tst_RomFile::readOnlyFileAfterReset()
{
    QVERIFY(QFile::setPermissions(rom_, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    // Reading needs no write access.
    QCOMPARE(RomFile::readAll(rom_).bytes, numbered(0x1000));
    if (geteuid() != 0) {
        // (root writes read-only files anyway, so this half only runs for a normal user)
        QVERIFY(!RomFile::writeAt(rom_, 0x20, "ab").ok);
        QCOMPARE(contents(rom_), numbered(0x1000));
    }
    const RomFile::RomStatus reset = RomFile::resetAttributes(rom_);
    QVERIFY2(reset.ok, qPrintable(reset.error));
    QVERIFY(QFile::permissions(rom_) & QFileDevice::WriteOwner);
    QVERIFY(RomFile::writeAt(rom_, 0x20, "ab").ok);
    QCOMPARE(contents(rom_), numbered(0x1000).replace(0x20, 2, "ab"));
}

void tst_RomFile::missingFileFailsCleanly_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << QStringLiteral("missing.gba");
    QTest::newRow("no path") << QString();
    QTest::newRow("a folder") << QStringLiteral(".");
}

void tst_RomFile::missingFileFailsCleanly()
{
    QFETCH(QString, name);
    // An empty name stays an empty path; filePath() would turn it into the folder itself and
    // repeat the last row.
    const QString path = name.isEmpty() ? QString() : dir_.filePath(name);
    // Taken before the calls, so that a file created by a failing write would show in the second
    // list.
    const QStringList before = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const RomFile::RomRead read = RomFile::readAll(path);
    QVERIFY(!read.ok);
    QVERIFY(!read.error.isEmpty());
    QVERIFY(!RomFile::readAt(path, 0, 32).ok);
    QVERIFY(!RomFile::fileLength(path).ok);
    QVERIFY(!RomFile::resetAttributes(path).ok);
    const RomFile::RomStatus write = RomFile::writeAt(path, 0, QByteArray(32, 'x'));
    QVERIFY(!write.ok);
    QVERIFY(!write.error.isEmpty());
    // Nothing was created on the way.
    QCOMPARE(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void tst_RomFile::refusesWhatIsNoRom_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("kind");
    QTest::newRow("named pipe") << "fifo" << int(RomFile::PathKind::Fifo);
    QTest::newRow("socket") << "socket" << int(RomFile::PathKind::Socket);
    QTest::newRow("device") << "device" << int(RomFile::PathKind::Device);
    QTest::newRow("folder") << "folder" << int(RomFile::PathKind::Folder);
}

void tst_RomFile::refusesWhatIsNoRom()
{
    // A pipe with no writer blocks an ordinary open or read for ever; every call must come
    // straight back instead.
    QFETCH(QString, what);
    QFETCH(int, kind);
    QString path = dir_.filePath(what + QStringLiteral(".gba"));
    if (what == QLatin1String("fifo"))
        QVERIFY(!NonRegularFiles::makeFifo(path).isEmpty());
    else if (what == QLatin1String("socket"))
        QVERIFY(!NonRegularFiles::makeSocket(path).isEmpty());
    else if (what == QLatin1String("folder"))
        QVERIFY(QDir(dir_.path()).mkdir(what + QStringLiteral(".gba")));
    else
        path = NonRegularFiles::device();

    // QVERIFY in a lambda returns from the lambda alone: a failure is recorded, and the calls
    // after it still run. The message must name the path, in the platform's separators.
    const auto refused = [&](bool ok, RomFile::PathKind got, const QString &error) {
        QVERIFY(!ok);
        QCOMPARE(int(got), kind);
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    };
    const RomFile::RomRead read = RomFile::readAt(path, 0, 32);
    refused(read.ok, read.kind, read.error);
    const RomFile::RomRead all = RomFile::readAll(path);
    refused(all.ok, all.kind, all.error);
    const RomFile::RomHeader header = RomFile::readHeader(path);
    refused(header.ok, header.kind, header.error);
    const RomFile::RomLength length = RomFile::fileLength(path);
    refused(length.ok, length.kind, length.error);
    const RomFile::RomStatus written = RomFile::writeAt(path, 0, QByteArray(32, 'x'));
    refused(written.ok, written.kind, written.error);
    QCOMPARE(written.outcome, RomFile::WriteOutcome::Unchanged);
    const RomFile::RomStatus runs = RomFile::writeRuns(path, {{0, QByteArray(4, 'x')}});
    refused(runs.ok, runs.kind, runs.error);
    QVERIFY(!RomFile::resetAttributes(path).ok);
}

void tst_RomFile::readHeader()
{
    RomFile::RomHeader header = RomFile::readHeader(rom_);
    QVERIFY(header.ok);
    QCOMPARE(header.length, qint64(0x1000));
    QCOMPARE(header.gameCode, numbered(0x1000).mid(0xAC, 4));

    // A file that ends inside the game code gives what there is.
    QVERIFY(QFile::resize(rom_, 0xAE));
    // The code takes 0xAC to 0xAF, so with 0xAE bytes two of its four are left, and the read is
    // still ok.
    header = RomFile::readHeader(rom_);
    QVERIFY(header.ok);
    QCOMPARE(header.length, qint64(0xAE));
    QCOMPARE(header.gameCode, numbered(0x1000).mid(0xAC, 2));
}

void tst_RomFile::failedWriteLeavesRomAsItWas_data()
{
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<int>("size");
    // failAt is how many bytes go out before the fault; lasting says whether the writes after it,
    // the put-back among them, fail as well.
    QTest::addColumn<qint64>("failAt");
    QTest::addColumn<bool>("lasting");
    QTest::addColumn<int>("outcome");
    QTest::newRow("nothing written") << qint64(0x100) << 32 << qint64(0) << false << int(RomFile::WriteOutcome::Unchanged);
    QTest::newRow("half a palette written") << qint64(0x100) << 32 << qint64(16) << false << int(RomFile::WriteOutcome::Unchanged);
    QTest::newRow("all but the last byte") << qint64(0x101) << 35 << qint64(34) << false << int(RomFile::WriteOutcome::Unchanged);
    // Of the 20 bytes that go out 8 replace old ones and 12 lengthen the file. Putting back takes
    // both: restoring the 8 and cutting the file to 0x1000 again.
    QTest::newRow("lengthening write cut back") << qint64(0x1000 - 8) << 32 << qint64(20) << false << int(RomFile::WriteOutcome::Unchanged);
    // Sixteen new bytes are in the file and the put-back cannot write, so Damaged is the answer.
    QTest::newRow("disk stays failing: partly written") << qint64(0x100) << 32 << qint64(16) << true << int(RomFile::WriteOutcome::Damaged);
    // The put-back fails too, but nothing had been written.
    QTest::newRow("disk stays failing from the first byte") << qint64(0x100) << 32 << qint64(0) << true << int(RomFile::WriteOutcome::Unchanged);
}

void tst_RomFile::failedWriteLeavesRomAsItWas()
{
    QFETCH(qint64, offset);
    QFETCH(int, size);
    QFETCH(qint64, failAt);
    QFETCH(bool, lasting);
    QFETCH(int, outcome);
    RomFile::RomStatus status;
    {
        const FileIo::ScopedWriteFaults faults({failAt, lasting, false});
        status = RomFile::writeAt(rom_, offset, QByteArray(size, '\xEE'));
    }
    QVERIFY(!status.ok);
    QVERIFY(!status.error.isEmpty());
    QCOMPARE(int(status.outcome), outcome);
    if (status.outcome == RomFile::WriteOutcome::Unchanged) {
        QCOMPARE(contents(rom_), numbered(0x1000));
    } else {
        // The truth: the first bytes are the new ones and could not be put back.
        QCOMPARE(contents(rom_).mid(offset, failAt), QByteArray(failAt, '\xEE'));
        QCOMPARE(status.damagedFrom, offset);
    }
}

void tst_RomFile::failedWriteWithFailingReads_data()
{
    QTest::addColumn<int>("readBudget");
    QTest::addColumn<bool>("readsLasting");
    QTest::addColumn<int>("outcome");
    // Reads: the old bytes, then the look at the file after the put-back.
    QTest::newRow("the check after the put-back fails once") << 1 << false << int(RomFile::WriteOutcome::Unchanged);
    // A budget of 1 lets the first read through. Here the later ones go on failing, so the
    // restored bytes cannot be looked at and the outcome is Unchecked; in the row above reading
    // works again after one failure.
    QTest::newRow("the disk stops reading") << 1 << true << int(RomFile::WriteOutcome::Unchecked);
}

void tst_RomFile::failedWriteWithFailingReads()
{
    QFETCH(int, readBudget);
    QFETCH(bool, readsLasting);
    QFETCH(int, outcome);
    RomFile::RomStatus status;
    {
        // The write fails once, after 16 of 32 bytes, so the put-back itself succeeds and reading
        // is the one thing left in doubt.
        const FileIo::ScopedWriteFaults faults({16, false, false});
        const FileIo::ScopedReadFaults reads({readBudget, readsLasting});
        status = RomFile::writeAt(rom_, 0x100, QByteArray(32, '\xEE'));
    }
    QVERIFY(!status.ok);
    QCOMPARE(int(status.outcome), outcome);
    // Put back either way: only what can be told differs.
    QCOMPARE(contents(rom_), numbered(0x1000));
}

void tst_RomFile::runsGoInOneWrite()
{
    // Four runs with old bytes between them: one span write, so a failure part way leaves
    // none of them behind.
    const std::vector<RomFile::ByteRun> runs{{0x205, QByteArray(8, '\x11')}, {0x20E, QByteArray(8, '\x22')},
                                             {0x217, QByteArray(8, '\x33')}, {0x220, QByteArray(8, '\x44')}};
    {
        // Twenty bytes from 0x205 reach 0x218: two whole runs, the bytes between and two bytes of
        // the third. Separate writes would have left the first two runs in place.
        const FileIo::ScopedWriteFaults faults({20, false, false});
        const RomFile::RomStatus failed = RomFile::writeRuns(rom_, runs);
        QVERIFY(!failed.ok);
        QCOMPARE(failed.outcome, RomFile::WriteOutcome::Unchanged);
    }
    QCOMPARE(contents(rom_), numbered(0x1000));

    // Exactly the 35 bytes of the span go out: the bytes between the runs are written with
    // what they hold.
    {
        // The span is 0x205 to 0x227: four runs of 8 and three single bytes between them, 35. A
        // write of one byte more would meet the lasting fault and fail.
        const FileIo::ScopedWriteFaults exact({35, true, false});
        QVERIFY(RomFile::writeRuns(rom_, runs).ok);
    }
    QByteArray expected = numbered(0x1000);
    for (const RomFile::ByteRun &run : runs)
        expected.replace(run.offset, run.bytes.size(), run.bytes);
    QCOMPARE(contents(rom_), expected);
}

QTEST_GUILESS_MAIN(tst_RomFile)
#include "tst_romfile.moc"
