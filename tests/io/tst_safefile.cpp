/*
 * Checks that SafeFile::write either puts the new bytes in place or reports failure, and what the
 * target holds afterwards. Before each test and each data row, init() makes a fresh temporary
 * folder and points m_file into it; cleanup() deletes it again. The tests fill a file with one
 * byte pattern, write another over it, and compare the outcome, the contents and the folder's
 * listing. Simulated faults last as long as their ScopedWriteFaults object, so where later steps
 * must write normally it stands in a block of its own.
 */
#include <QtTest>

#include "io/SafeFile.h"
#include "support/SmallDisk.h"
#include "support/NonRegularFiles.h"

#include <sys/stat.h>
#include <unistd.h>

using FileIo::PathKind;
using FileIo::WriteOutcome;

namespace {

// Two seeds used here differ at every position, so a single old byte among new ones shows. The
// values wrap at 256: seed 1 gives 1, 32, 63 and so on. A shorter pattern is the beginning of a
// longer one with the same seed, which the check of a damaged file relies on.
QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 31 + seed);
    return bytes;
}

// A file that cannot be opened reads as empty, so the tests compare with patterns that are not
// empty.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed check returns from this helper only; QtTest records the failure, but the calling test
// runs on.
void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The same number before and after a write means the file was overwritten in place; a new file
// moved over it would bring its own. 0 stands for a failed stat.
ino_t inode(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// The mask strips the file type and leaves the permission bits: 0100640 becomes 0640.
mode_t modeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

} // namespace

class tst_SafeFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createsAndReplaces();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void inPlaceWhereTheFolderTakesNoFile_data();
    void inPlaceWhereTheFolderTakesNoFile();
    void refusesWhatIsNoFile_data();
    void refusesWhatIsNoFile();
    void readOnlyFileRefused();
    void fullFileSystem();

private:
    QStringList besideTheFile() const;

    // Held by pointer so that init() can make a new folder each time; destroying it deletes the
    // folder and its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
};

void tst_SafeFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_file = m_dir->filePath(QStringLiteral("palette.act"));
}

void tst_SafeFile::cleanup()
{
    m_dir.reset();
}

// Hidden and system entries are listed too, so a temporary file left behind shows up whatever its
// name. The list comes sorted by name.
QStringList tst_SafeFile::besideTheFile() const
{
    return QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

void tst_SafeFile::createsAndReplaces()
{
    const SafeFile::Result created = SafeFile::write(m_file, pattern(900, 1));
    QVERIFY2(created.ok(), qPrintable(created.error));
    QCOMPARE(contents(m_file), pattern(900, 1));
    // umask can be read only by setting it, so it is set to 0 and put back at once. With a mask of
    // 022 the new file must have 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    QCOMPARE(modeOf(m_file), mode_t(0666 & ~mask));

    // Replaced whole, shorter, with the old file's permissions.
    QVERIFY(QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    QVERIFY(SafeFile::write(m_file, pattern(100, 2)).ok());
    QCOMPARE(contents(m_file), pattern(100, 2));
    // Owner read and write give 0600 and group read adds 0040. These are the old file's rights,
    // not those of a newly created one.
    QCOMPARE(modeOf(m_file), mode_t(0640));

    // Through a symbolic link the file it names is replaced and the link stays.
    const QString link = m_dir->filePath(QStringLiteral("link.act"));
    QVERIFY(QFile::link(m_file, link));
    QVERIFY(SafeFile::write(link, pattern(50, 3)).ok());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(contents(m_file), pattern(50, 3));
    QCOMPARE(besideTheFile(), (QStringList{"link.act", "palette.act"}));
}

void tst_SafeFile::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<qint64>("failAt");
    QTest::addColumn<bool>("lasting");
    QTest::newRow("at the first byte") << qint64(0) << false;
    QTest::newRow("half way") << qint64(450) << false;
    QTest::newRow("at the last byte, disk stays full") << qint64(1199) << true;
}

void tst_SafeFile::failedWriteKeepsOldFile()
{
    QFETCH(qint64, failAt);
    QFETCH(bool, lasting);
    put(m_file, pattern(900, 1));
    SafeFile::Result result;
    {
        // The third value leaves the creation of new files allowed, so this fault strikes the
        // bytes being written.
        const FileIo::ScopedWriteFaults full({failAt, lasting, false});
        result = SafeFile::write(m_file, pattern(1200, 2));
    }
    QVERIFY(!result.ok());
    QCOMPARE(result.outcome, WriteOutcome::Unchanged);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(contents(m_file), pattern(900, 1));
    // The half-written copy has to be gone as well.
    QCOMPARE(besideTheFile(), QStringList{"palette.act"});
}

void tst_SafeFile::inPlaceWhereTheFolderTakesNoFile_data()
{
    QTest::addColumn<int>("newSize");
    QTest::addColumn<qint64>("failAt");
    QTest::addColumn<bool>("lasting");
    QTest::addColumn<int>("outcome");
    // A failAt of -1 means that no write fails.
    QTest::newRow("longer, written") << 1200 << qint64(-1) << false << int(WriteOutcome::Written);
    QTest::newRow("shorter, written") << 300 << qint64(-1) << false << int(WriteOutcome::Written);
    // A fault that passes lets the old bytes be written back, so the result is Unchanged. One that
    // lasts stops the restoring too, and the file ends up Damaged.
    QTest::newRow("fails half way, old bytes put back") << 1200 << qint64(600) << false << int(WriteOutcome::Unchanged);
    QTest::newRow("fails and the disk stays full") << 1200 << qint64(600) << true << int(WriteOutcome::Damaged);
}

void tst_SafeFile::inPlaceWhereTheFolderTakesNoFile()
{
    QFETCH(int, newSize);
    QFETCH(qint64, failAt);
    QFETCH(bool, lasting);
    QFETCH(int, outcome);
    put(m_file, pattern(900, 1));
    const ino_t before = inode(m_file);
    SafeFile::Result result;
    {
        // With new files forbidden, the write has to go into the existing file.
        const FileIo::ScopedWriteFaults noNewFiles({failAt, lasting, true});
        result = SafeFile::write(m_file, pattern(newSize, 2));
    }
    QCOMPARE(int(result.outcome), outcome);
    QCOMPARE(result.error.isEmpty(), result.ok());
    QCOMPARE(inode(m_file), before);
    // In the damaged case the fault at byte 600 comes after 600 new bytes have reached the file,
    // and those are what must be found at its front.
    if (result.outcome == WriteOutcome::Written)
        QCOMPARE(contents(m_file), pattern(newSize, 2));
    else if (result.outcome == WriteOutcome::Unchanged)
        QCOMPARE(contents(m_file), pattern(900, 1));
    else
        QCOMPARE(contents(m_file).left(600), pattern(600, 2));
    QCOMPARE(besideTheFile(), QStringList{"palette.act"});

    // A file that does not exist yet cannot be made there at all.
    const QString other = m_dir->filePath(QStringLiteral("new.act"));
    // No write fault is set here, so the ban on new files is the only thing that can stop this
    // write.
    const FileIo::ScopedWriteFaults noNewFiles({-1, false, true});
    QCOMPARE(SafeFile::write(other, pattern(10, 1)).outcome, WriteOutcome::Unchanged);
    QVERIFY(!QFile::exists(other));
}

void tst_SafeFile::refusesWhatIsNoFile_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("kind");
    QTest::newRow("folder") << "folder" << int(PathKind::Folder);
    QTest::newRow("named pipe") << "fifo" << int(PathKind::Fifo);
    QTest::newRow("socket") << "socket" << int(PathKind::Socket);
    QTest::newRow("device") << "device" << int(PathKind::Device);
}

void tst_SafeFile::refusesWhatIsNoFile()
{
    QFETCH(QString, what);
    QFETCH(int, kind);
    QString path = m_dir->filePath(what);
    if (what == QLatin1String("folder"))
        QVERIFY(QDir(m_dir->path()).mkdir(what));
    else if (what == QLatin1String("fifo"))
        QVERIFY(!NonRegularFiles::makeFifo(path).isEmpty());
    else if (what == QLatin1String("socket"))
        QVERIFY(!NonRegularFiles::makeSocket(path).isEmpty());
    else
        path = NonRegularFiles::device();
    // Taken before the call, to show afterwards that the pipe, socket, device or folder was not
    // replaced by a regular file.
    const PathKind before = FileIo::kindOf(path);

    // A pipe without a reader would block a writer for ever: the call must return.
    const SafeFile::Result result = SafeFile::write(path, pattern(10, 1));
    QCOMPARE(result.outcome, WriteOutcome::Unchanged);
    QCOMPARE(int(result.kind), kind);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(FileIo::kindOf(path), before);
    QVERIFY(!FileIo::readFile(path).ok);
}

void tst_SafeFile::readOnlyFileRefused()
{
    put(m_file, pattern(900, 1));
    QVERIFY(QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    // Permission bits do not hold root back. For other users the folder is still writable, and a
    // rename could replace the file, so the refusal has to come from the file's own rights.
    if (::geteuid() == 0)
        QSKIP("root may write any file");
    const SafeFile::Result result = SafeFile::write(m_file, pattern(10, 2));
    QCOMPARE(result.outcome, WriteOutcome::Unchanged);
    QCOMPARE(contents(m_file), pattern(900, 1));
}

// A real disk that is full: a small in-memory file system, where this machine lets the test
// mount one.
void tst_SafeFile::fullFileSystem()
{
    const SmallDisk disk(m_dir->path());
    if (!disk.isMounted())
        QSKIP("no small file system can be mounted here; the write seam covers the same paths");
    const QString file = disk.filePath(QStringLiteral("palette.act"));
    QVERIFY(SafeFile::write(file, pattern(900, 1)).ok());
    QVERIFY(disk.fill());

    // 768 bytes are fewer than the 900 already there, yet the write fails, because a new copy
    // needs room beside the old file.
    const SafeFile::Result replaced = SafeFile::write(file, pattern(768, 2));
    QCOMPARE(replaced.outcome, WriteOutcome::Unchanged);
    QVERIFY(!replaced.error.isEmpty());
    QCOMPARE(contents(file), pattern(900, 1));
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", "palette.act"}));

    // In place (no room for a temporary file) a longer file needs a block there is not: the
    // old bytes go back.
    {
        const FileIo::ScopedWriteFaults noNewFiles({-1, false, true});
        // With blocks of 4096 bytes, 900 bytes fill one and 9000 need three, which the full disk
        // cannot give.
        const SafeFile::Result inPlace = SafeFile::write(file, pattern(9000, 3));
        QCOMPARE(inPlace.outcome, WriteOutcome::Unchanged);
    }
    QCOMPARE(contents(file), pattern(900, 1));
}

// Nothing here opens a window, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_SafeFile)
#include "tst_safefile.moc"
