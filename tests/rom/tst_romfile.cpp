#include <QtTest>

#include "rom/RomFile.h"

#include <unistd.h>

namespace {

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

private:
    QTemporaryDir dir_;
    QString rom_;
};

void tst_RomFile::init()
{
    QVERIFY(dir_.isValid());
    rom_ = dir_.filePath(QStringLiteral("game.gba"));
    QFile::setPermissions(rom_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile file(rom_);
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
    const RomFile::RomStatus status = RomFile::writeRuns(rom_, runs);
    QVERIFY(!status.ok);
    QVERIFY(!status.error.isEmpty());
    QCOMPARE(contents(rom_), numbered(0x1000));
    // Runs that each start within what the earlier ones leave are fine.
    const std::vector<RomFile::ByteRun> chained{{0x1004, QByteArray(2, '\x22')}, {0x1000, QByteArray(4, '\x11')}};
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
    const QString path = name.isEmpty() ? QString() : dir_.filePath(name);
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

QTEST_GUILESS_MAIN(tst_RomFile)
#include "tst_romfile.moc"
