/*
 * Checks the bookmark store by writing exact bytes into a fresh temporary folder, calling the Ini
 * functions on that file, and comparing both the returned values and the bytes left on disk. Slots
 * ending in _data fill a table, and the slot of the same name runs once per row, with init and
 * cleanup around each run so that no file carries over. Two tests skip the disk and work on an
 * IniFile in memory. Failing disks are simulated by ScopedWriteFaults, which acts only while the
 * object lives, and one test tries a real full file system.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "bookmarks/IniFile.h"
#include "bookmarks/modINI.h"
#include "io/FileIo.h"
#include "support/SmallDisk.h"
#include "support/NonRegularFiles.h"

// The bookmark store against files written byte for byte: what it reads from them and the
// exact bytes it leaves behind.
class tst_BookmarkStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readValue_data();
    void readValue();
    void listKeys_data();
    void listKeys();
    void listingCutByBuffer_data();
    void listingCutByBuffer();
    void sectionLinesAreRaw();

    void writeValue_data();
    void writeValue();
    void changedKeyKeepsPlaceAndCase();
    void deleteKey_data();
    void deleteKey();
    void renameKey_data();
    void renameKey();

    void unsafeKeys_data();
    void unsafeKeys();
    void unsafeSectionOrValueRefused();
    void readOnlyFileMadeWritable();
    void missingFile();
    void failedWriteReported();
    void failedWriteKeepsOldFile();
    void fullDiskKeepsEveryGame_data();
    void fullDiskKeepsEveryGame();
    void fullRealDiskKeepsEveryGame();
    void writableFileInFolderThatTakesNoFile();
    void pipeInPlaceOfTheFile();
    void removeAllInOneWrite();
    void singleByteFileKeepsItsBytes_data();
    void singleByteFileKeepsItsBytes();
    void everyByteOfEveryLineKept_data();
    void everyByteOfEveryLineKept();

private:
    // Needs a live m_dir, so it works only between init and cleanup. Several tests also count on
    // the file name it yields being Bookmarks.ini.
    QString path() const { return bookmarkFilePath(m_dir->path()); }
    void writeFile(const QByteArray &bytes) const;
    QByteArray readFile() const;

    // Owns the folder of the current run. Destroying a QTemporaryDir deletes the folder with
    // everything in it, so replacing or resetting the pointer is the whole clean-up.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
// Passed as the default to ReadIniValue, so a missing key shows up as this text and can be told
// apart from a key that exists with an empty value.
const QString none = QStringLiteral("<none>");
// A pair for the reading limit: a value of 120 characters comes back as its first 99.
const QString x120 = QString(120, u'x');
const QString x99 = QString(99, u'x');
// The last letter is the single byte E9 in Latin-1 and the two bytes C3 A9 in UTF-8, which makes
// this key show which of the two a line was read as.
const QString cafe = QStringLiteral("Caf\u00E9");
// Imitates a code padded with NUL characters at its end; the store has to treat "AB" plus two NULs
// as plain "AB".
QString withNuls(const QString &text) { return text + QChar(0) + QChar(0); }
} // namespace

void tst_BookmarkStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_BookmarkStore::cleanup()
{
    m_dir.reset();
}

void tst_BookmarkStore::writeFile(const QByteArray &bytes) const
{
    // Opened without the Text flag, so line ends reach the disk exactly as the test spells them.
    // The QFile closes and flushes when it goes out of scope, before the store opens the path.
    QFile file(path());
    // A failed check here records the failure but returns only from this helper, not from the test
    // that called it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray tst_BookmarkStore::readFile() const
{
    QFile file(path());
    // A file that cannot be opened gives the same empty array as an empty file, so tests that care
    // about existence check it separately.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void tst_BookmarkStore::readValue_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("names without regard to case")
        << QByteArray("[ABCD]\r\nFire Red=00001234\r\n") << "abcd" << "FIRE RED" << "00001234";
    // Blanks are trimmed inside the brackets and around the key on both sides of the comparison:
    // the file's key and the caller's " Fire Red " both come down to "Fire Red".
    QTest::newRow("blanks around header, key and =")
        << QByteArray("  [ ABCD ]  \r\n \tFire Red  =  00001234 \t\r\n") << "ABCD" << " Fire Red "
        << "00001234";
    QTest::newRow("the first = splits") << QByteArray("[ABCD]\r\nA=B=C\r\n") << "ABCD" << "A" << "B=C";
    // The order matters: blanks outside the quotes go first, then the quotes, and nothing is
    // trimmed after that, so the two blanks on either side of x y survive.
    QTest::newRow("double quotes off, blanks inside kept")
        << QByteArray("[ABCD]\r\nA = \"  x y  \"  \r\n") << "ABCD" << "A" << "  x y  ";
    QTest::newRow("single quotes off") << QByteArray("[ABCD]\r\nA='x'\r\n") << "ABCD" << "A" << "x";
    QTest::newRow("only one pair off") << QByteArray("[ABCD]\r\nA=\"\"x\"\"\r\n") << "ABCD" << "A"
                                       << "\"x\"";
    // The key exists, so the result is an empty string and not the default.
    QTest::newRow("empty quotes") << QByteArray("[ABCD]\r\nA=\"\"\r\n") << "ABCD" << "A" << "";
    QTest::newRow("unmatched quotes kept") << QByteArray("[ABCD]\r\nA=\"x'\r\n") << "ABCD" << "A"
                                           << "\"x'";
    // A single character cannot be both the opening and the closing quote, so taking a pair off
    // needs at least two characters.
    QTest::newRow("a lone quote kept") << QByteArray("[ABCD]\r\nA=\"\r\n") << "ABCD" << "A" << "\"";
    QTest::newRow("quotes inside kept") << QByteArray("[ABCD]\r\nA=a\"b\"\r\n") << "ABCD" << "A"
                                        << "a\"b\"";
    QTest::newRow("120 characters read as 99")
        << ("[ABCD]\r\nA=" + x120.toLatin1() + "\r\n") << "ABCD" << "A" << x99;
    // The quotes come off before the cut. Cutting first would leave the opening quote and 98 x's,
    // with no closing quote to match.
    QTest::newRow("quoted 120 characters read as 99")
        << ("[ABCD]\r\nA=\"" + x120.toLatin1() + "\"\r\n") << "ABCD" << "A" << x99;
    // Asking for the name with its semicolon finds nothing either, as comment lines never take
    // part in the key search.
    QTest::newRow("comment is no key") << QByteArray("[ABCD]\r\n;A=1\r\n") << "ABCD" << ";A" << none;
    QTest::newRow("indented comment") << QByteArray("[ABCD]\r\n  ;A=1\r\nA=2\r\n") << "ABCD" << "A"
                                      << "2";
    QTest::newRow("duplicate keys: first wins")
        << QByteArray("[ABCD]\r\nA=1\r\na=2\r\n") << "ABCD" << "A" << "1";
    // A second header of the same name does not reopen or override the first section: the search
    // ends with the first match, giving 1.
    QTest::newRow("duplicate sections: first wins")
        << QByteArray("[ABCD]\r\nA=1\r\n[abcd]\r\nA=2\r\n") << "ABCD" << "A" << "1";
    // The search stops at the next header, so B is missing from [ABCD] although the file holds it
    // further down.
    QTest::newRow("key of the next section")
        << QByteArray("[ABCD]\r\nA=1\r\n[EFGH]\r\nB=2\r\n") << "ABCD" << "B" << none;
    QTest::newRow("lines before the first section")
        << QByteArray("A=1\r\n[ABCD]\r\n") << "ABCD" << "A" << none;
    QTest::newRow("line without =") << QByteArray("[ABCD]\r\nA\r\n") << "ABCD" << "A" << none;
    // Whatever follows the closing bracket is ignored. This is also why a key that begins with a
    // bracket could pass for a header once written.
    QTest::newRow("text after the header")
        << QByteArray("[ABCD] ; Fire Red\r\nA=1\r\n") << "ABCD" << "A" << "1";
    QTest::newRow("LF-only lines") << QByteArray("[ABCD]\nA=1\nB = 2\n") << "ABCD" << "B" << "2";
    QTest::newRow("last line without line end") << QByteArray("[ABCD]\r\nA=1") << "ABCD" << "A"
                                                << "1";
    // E9 followed by an equals sign is not valid UTF-8, so the line falls back to Latin-1, where
    // E9 is the accented letter.
    QTest::newRow("single-byte file") << QByteArray("[ABCD]\r\nCaf\xE9=1\r\n") << "ABCD" << cafe
                                      << "1";
    QTest::newRow("UTF-8 file") << QByteArray("[ABCD]\r\nCaf\xC3\xA9=1\r\n") << "ABCD" << cafe
                                << "1";
    QTest::newRow("game code ends at a NUL")
        << QByteArray("[AB]\r\nA=1\r\n") << withNuls("AB") << "A" << "1";
}

void tst_BookmarkStore::readValue()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    writeFile(file);
    QCOMPARE(ReadIniValue(path(), section, key, none), expected);
}

void tst_BookmarkStore::listKeys_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("expected");

    // The section is found as [abcd] despite its case, and [EFGH2] ends it. The key " alpha " is
    // listed without its blanks, and the letter case is that of the file.
    QTest::newRow("file order, no comments or blank lines")
        << QByteArray("[EFGH]\r\nX=1\r\n[abcd]\r\nZeta=1\r\n alpha = 2\r\n\r\n;note=3\r\n"
                      "Quoted=\"x\"\r\n[EFGH2]\r\nB=1\r\n")
        << "ABCD" << QStringList{"Zeta", "alpha", "Quoted"};
    // The listing and the reader differ here: ReadIniValue finds no value on a line without an
    // equals sign, yet the line still counts as a name that can be listed and deleted.
    QTest::newRow("a line without = is listed whole")
        << QByteArray("[ABCD]\r\nA=1\r\nJunk line\r\nB=2\r\n") << "ABCD"
        << QStringList{"A", "Junk line", "B"};
    // Both spellings are listed although reading either name returns the value of the first.
    QTest::newRow("duplicates listed as they stand")
        << QByteArray("[ABCD]\r\nA=1\r\na=2\r\n") << "ABCD" << QStringList{"A", "a"};
    QTest::newRow("LF-only lines") << QByteArray("[ABCD]\nA=1\nB=2") << "ABCD"
                                   << QStringList{"A", "B"};
    // A section that does not exist and one without entries both give an empty list, so the caller
    // cannot tell them apart.
    QTest::newRow("game with no section yet")
        << QByteArray("[ABCD]\r\nA=1\r\n") << "EFGH" << QStringList{};
    QTest::newRow("empty section") << QByteArray("[ABCD]\r\n\r\n[EFGH]\r\nB=1\r\n") << "ABCD"
                                   << QStringList{};
}

void tst_BookmarkStore::listKeys()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QStringList, expected);
    writeFile(file);
    QCOMPARE(ListIniKeys(path(), section), expected);
}

void tst_BookmarkStore::listingCutByBuffer_data()
{
    // Each filler line "Bookmark00000=00001234" takes 23 characters with its NUL; 3043 of them
    // and the closing NUL take 69990 of the 70000. A cut listing keeps 69998 characters.
    QTest::addColumn<int>("fillers");
    // Goes after the fillers; an empty string adds no line. The fillers use 69989 characters, so a
    // cut listing has 69998 - 69989 = 9 characters left for this line.
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<int>("expected");

    QTest::newRow("all fit") << 3043 << QString() << 3043;
    // Nine characters and a NUL bring 69990 to exactly 70000, so nothing is cut.
    QTest::newRow("fits to the last character") << 3043 << "LastLine9" << 3044;
    // Ten characters and a NUL make 70001. The cut leaves "LastLine1", and a cut piece without an
    // equals sign is dropped because its name may be incomplete.
    QTest::newRow("one character over") << 3043 << "LastLine10" << 3043;
    // The nine characters kept are "LastKey1=". The equals sign proves the name complete, so the
    // key is listed even though its value is lost.
    QTest::newRow("cut after the =: key whole") << 3043 << "LastKey1=0012" << 3044;
    // The nine characters kept are "LastKey12", which would be a wrong name, so the entry is left
    // out.
    QTest::newRow("cut inside the key: not listed") << 3043 << "LastKey123=01" << 3043;
    // The piece left of filler 3043 is "Bookmark0", again without an equals sign, so the listing
    // ends with the last whole filler.
    QTest::newRow("entries beyond the cut") << 3100 << QString() << 3043;
}

void tst_BookmarkStore::listingCutByBuffer()
{
    QFETCH(int, fillers);
    QFETCH(QString, lastLine);
    QFETCH(int, expected);
    // The number is padded to five digits so that each filler has the same length; the sums behind
    // the rows depend on that.
    QByteArray file("[ABCD]\r\n");
    for (int i = 0; i < fillers; ++i)
        file += QStringLiteral("Bookmark%1=00001234\r\n").arg(i, 5, 10, QLatin1Char('0')).toLatin1();
    if (!lastLine.isEmpty())
        file += lastLine.toLatin1() + "\r\n";
    writeFile(file);

    const QStringList keys = ListIniKeys(path(), QStringLiteral("ABCD"));
    QCOMPARE(keys.size(), expected);
    // More keys than fillers means the last line was listed. For "LastLine9" indexOf gives -1, and
    // left(-1) returns the whole string, so the same expression serves lines with and without an
    // equals sign. Otherwise the final key is a filler, counted from 0: 3043 keys end with
    // Bookmark03042.
    if (expected > fillers)
        QCOMPARE(keys.back(), lastLine.left(lastLine.indexOf(u'=')));
    else
        QCOMPARE(keys.back(), QStringLiteral("Bookmark%1").arg(expected - 1, 5, 10, QLatin1Char('0')));
}

void tst_BookmarkStore::sectionLinesAreRaw()
{
    const IniFile ini = IniFile::fromBytes("[ABCD]\r\n  A = \"x\"  \r\n;c\r\n\r\nB\r\n[EFGH]\r\nC=1\r\n");
    // Lines come back trimmed at both ends, with quotes and inner blanks intact; comments and
    // blank lines are left out, and B stays although it has no value. The extra parentheses keep
    // the macro from splitting the braced list at its comma.
    QCOMPARE(ini.sectionLines(QStringLiteral("abcd")), (QStringList{"A = \"x\"", "B"}));
}

void tst_BookmarkStore::writeValue_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // WriteIniValue acts as if it took the first matching entry out and then set the value on what
    // is left. With no other match, the entry is added at the end of the section in the caller's
    // spelling.
    QTest::newRow("replace without regard to case, entry moves to the end")
        << QByteArray("[ABCD]\r\nFire Red=00001234\r\nOther=00000010\r\n") << "abcd" << "FIRE RED"
        << "00005678" << QByteArray("[ABCD]\r\nOther=00000010\r\nFIRE RED=00005678\r\n");
    // Blank lines at the end of a section act as a separator and stay behind the new entry, so C=3
    // lands straight after A=1.
    QTest::newRow("new key before the blank line ending its section")
        << QByteArray("[ABCD]\r\nA=1\r\n\r\n[EFGH]\r\nB=2\r\n") << "ABCD" << "C" << "3"
        << QByteArray("[ABCD]\r\nA=1\r\nC=3\r\n\r\n[EFGH]\r\nB=2\r\n");
    QTest::newRow("new section at the end") << QByteArray("[ABCD]\r\nA=1\r\n") << "EFGH" << "B"
                                            << "2" << QByteArray("[ABCD]\r\nA=1\r\n[EFGH]\r\nB=2\r\n");
    QTest::newRow("empty section") << QByteArray("[ABCD]\r\n[EFGH]\r\n") << "ABCD" << "A" << "1"
                                   << QByteArray("[ABCD]\r\nA=1\r\n[EFGH]\r\n");
    QTest::newRow("key written without blanks")
        << QByteArray("[ABCD]\r\n") << "ABCD" << "  Fire Red " << "00001234"
        << QByteArray("[ABCD]\r\nFire Red=00001234\r\n");
    // Untouched lines keep their blanks and quotes. A trailing comment, unlike a trailing blank
    // line, counts as content, so the new entry goes below it.
    QTest::newRow("other lines kept as they are")
        << QByteArray("; bookmarks\r\n[ABCD]\r\n  Old = \"1\"  \r\n;c\r\n[EFGH]\r\nB=2\r\n")
        << "ABCD" << "New" << "3"
        << QByteArray("; bookmarks\r\n[ABCD]\r\n  Old = \"1\"  \r\n;c\r\nNew=3\r\n[EFGH]\r\nB=2\r\n");
    // A changed file is written out whole, so LF becomes CR LF on each line, and the last line
    // gains the line end it lacked before the new entry follows.
    QTest::newRow("LF-only file written with CR LF")
        << QByteArray("[ABCD]\nA=1\n[EFGH]\nB=2") << "EFGH" << "C" << "3"
        << QByteArray("[ABCD]\r\nA=1\r\n[EFGH]\r\nB=2\r\nC=3\r\n");
    // A=1 is taken out first. The search then finds a=2, which takes the value 3 in its own place
    // and spelling, so nothing is added at the end.
    QTest::newRow("duplicate key: the next one takes the value")
        << QByteArray("[ABCD]\r\nA=1\r\nB=0\r\na=2\r\n") << "ABCD" << "A" << "3"
        << QByteArray("[ABCD]\r\nB=0\r\na=3\r\n");
    QTest::newRow("single-byte file stays single-byte")
        << QByteArray("[ABCD]\r\nCaf\xE9=1\r\n") << "ABCD" << "B" << "2"
        << QByteArray("[ABCD]\r\nCaf\xE9=1\r\nB=2\r\n");
    // Omega has no Latin-1 byte, so the file has to change encoding as a whole: the old E9 becomes
    // C3 A9 and the new key is written as CE A9.
    QTest::newRow("single-byte file takes a character it cannot hold as UTF-8")
        << QByteArray("[ABCD]\r\nCaf\xE9=1\r\n") << "ABCD" << QStringLiteral("\u03A9") << "2"
        << QByteArray("[ABCD]\r\nCaf\xC3\xA9=1\r\n\xCE\xA9=2\r\n");
    QTest::newRow("UTF-8 mark kept") << QByteArray("\xEF\xBB\xBF[ABCD]\r\nA=1\r\n") << "ABCD"
                                     << "B" << "2"
                                     << QByteArray("\xEF\xBB\xBF[ABCD]\r\nA=1\r\nB=2\r\n");
    // Without the cut at the NUL, the name would not match [AB] and a second section would be
    // added at the end.
    QTest::newRow("game code ends at a NUL")
        << QByteArray("[AB]\r\nA=1\r\n") << withNuls("AB") << "B" << "2"
        << QByteArray("[AB]\r\nA=1\r\nB=2\r\n");
}

void tst_BookmarkStore::writeValue()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    writeFile(before);
    QVERIFY(WriteIniValue(path(), section, key, value));
    QCOMPARE(readFile(), after);
    // The bytes alone do not show that the store finds its own entry again, so the value is read
    // back with the same section and key, blanks and NULs included.
    QCOMPARE(ReadIniValue(path(), section, key, none), value);
    // Nothing left beside the file by the replace-by-rename.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Bookmarks.ini"});
}

void tst_BookmarkStore::changedKeyKeepsPlaceAndCase()
{
    // setValue on an entry that exists rewrites its line in place and keeps the spelling Fire Red,
    // while WriteIniValue moves such an entry to the end. The rewritten line loses the blanks
    // around the equals sign.
    IniFile ini = IniFile::fromBytes("[ABCD]\r\nFire Red = 1\r\nB=2\r\n");
    ini.setValue(QStringLiteral("abcd"), QStringLiteral("FIRE RED"), QStringLiteral("3"));
    QCOMPARE(ini.toBytes(), QByteArray("[ABCD]\r\nFire Red=3\r\nB=2\r\n"));
}

void tst_BookmarkStore::deleteKey_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QStringList>("keysLeft");

    QTest::newRow("last key: the empty section stays")
        << QByteArray("[ABCD]\r\nA=1\r\n[EFGH]\r\nB=2\r\n") << "a"
        << QByteArray("[ABCD]\r\n[EFGH]\r\nB=2\r\n") << QStringList{};
    // One call removes one entry. The second spelling stays and from then on is what reading A
    // finds.
    QTest::newRow("duplicates: the first goes")
        << QByteArray("[ABCD]\r\nA=1\r\na=2\r\n") << "A" << QByteArray("[ABCD]\r\na=2\r\n")
        << QStringList{"a"};
    QTest::newRow("line without =") << QByteArray("[ABCD]\r\nJunk\r\nA=1\r\n") << "junk"
                                    << QByteArray("[ABCD]\r\nA=1\r\n") << QStringList{"A"};
    // B stands only in [EFGH], so there is nothing to remove from [ABCD]. The LF line ends in the
    // expected bytes show that the file is not rewritten, since a rewrite would turn them into CR
    // LF.
    QTest::newRow("missing key: file untouched")
        << QByteArray("[ABCD]\nA=1\n[EFGH]\nB=2\n") << "B" << QByteArray("[ABCD]\nA=1\n[EFGH]\nB=2\n")
        << QStringList{"A"};
}

void tst_BookmarkStore::deleteKey()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, key);
    QFETCH(QByteArray, after);
    QFETCH(QStringList, keysLeft);
    writeFile(before);
    // Success is reported for a missing key too: the call promises that the entry is gone, not
    // that there was one.
    QVERIFY(DeleteIniKey(path(), QStringLiteral("ABCD"), key));
    QCOMPARE(readFile(), after);
    QCOMPARE(ListIniKeys(path(), QStringLiteral("ABCD")), keysLeft);
}

void tst_BookmarkStore::renameKey_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("oldKey");
    QTest::addColumn<QString>("newKey");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("moves to the end, keeps the value")
        << QByteArray("[ABCD]\r\nOld=00001234\r\nB=1\r\n[EFGH]\r\nC=2\r\n") << "Old" << "New"
        << QByteArray("[ABCD]\r\nB=1\r\nNew=00001234\r\n[EFGH]\r\nC=2\r\n");
    // An entry already under the new name is replaced: New=2 goes and Old's value 1 arrives as
    // New=1 at the end of the section.
    QTest::newRow("onto an existing key") << QByteArray("[ABCD]\r\nOld=1\r\nNew=2\r\nC=3\r\n")
                                          << "old" << "New" << QByteArray("[ABCD]\r\nC=3\r\nNew=1\r\n");
    // Old and new name match each other when case is ignored, so the old entry has to go before
    // the new one is added; otherwise the two would be taken for one.
    QTest::newRow("letter case only") << QByteArray("[ABCD]\r\nfire=1\r\nB=2\r\n") << "fire"
                                      << "Fire" << QByteArray("[ABCD]\r\nB=2\r\nFire=1\r\n");
    // The value is carried over as raw text. Going through the normal reader would strip the
    // quotes and cut the 120 characters to 99.
    QTest::newRow("value moves whole, quotes and all")
        << ("[ABCD]\r\nOld = \"" + x120.toLatin1() + "\"\r\n") << "Old" << "New"
        << ("[ABCD]\r\nNew=\"" + x120.toLatin1() + "\"\r\n");
    // Renaming a key that is not there still succeeds and writes the new name with an empty value.
    QTest::newRow("missing old key gives an empty entry")
        << QByteArray("[ABCD]\r\nB=1\r\n") << "Old" << "New" << QByteArray("[ABCD]\r\nB=1\r\nNew=\r\n");
}

void tst_BookmarkStore::renameKey()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, oldKey);
    QFETCH(QString, newKey);
    QFETCH(QByteArray, after);
    writeFile(before);
    QVERIFY(RenameIniKey(path(), QStringLiteral("ABCD"), oldKey, newKey));
    QCOMPARE(readFile(), after);
}

void tst_BookmarkStore::unsafeKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("safe");

    // Written as "a=b=2", the line would read back as key a with value "b=2".
    QTest::newRow("=") << "a=b" << false;
    QTest::newRow("a header") << "[EFGH]" << false;
    // Leading blanks are trimmed on reading, so the bracket would be the first character that
    // counts. The same holds for the semicolon after blanks below.
    QTest::newRow("[ after blanks") << "  [x" << false;
    QTest::newRow("a comment") << ";c" << false;
    QTest::newRow("; after blanks") << " \t;c" << false;
    QTest::newRow("CR LF") << "a\r\nb" << false;
    // The line break would end the first line early and plant B=2 as an entry of its own.
    QTest::newRow("LF and an entry") << "a\nB=2" << false;
    QTest::newRow("NUL") << QString(QStringLiteral("a") + QChar(0)) << false;
    QTest::newRow("compressed mark") << "<C>Fire Red" << true;
    // A bracket or semicolon changes the meaning of a line only as its first character after
    // blanks, so these keys are accepted.
    QTest::newRow("brackets inside") << "Red [1]" << true;
    QTest::newRow("; inside") << "a;b" << true;
    QTest::newRow("] first") << "]x" << true;
}

void tst_BookmarkStore::unsafeKeys()
{
    QFETCH(QString, key);
    QFETCH(bool, safe);
    const QByteArray before("[ABCD]\r\nA=1\r\n[EFGH]\r\nB=2\r\n");
    const QString section = QStringLiteral("ABCD");
    writeFile(before);

    QCOMPARE(IsSafeBookmarkKey(key), safe);
    if (!safe) {
        // Each writing call has to refuse the key by itself. In the rename, A exists and is a
        // valid old name, so the refusal can only come from the new one.
        QVERIFY(!WriteIniValue(path(), section, key, QStringLiteral("2")));
        QVERIFY(!DeleteIniKey(path(), section, key));
        QVERIFY(!RenameIniKey(path(), section, QStringLiteral("A"), key));
        QCOMPARE(readFile(), before);
        return;
    }
    QVERIFY(WriteIniValue(path(), section, key, QStringLiteral("00001234")));
    QCOMPARE(ReadIniValue(path(), section, key), QStringLiteral("00001234"));
    // The accepted key is listed whole after A, and the other section still holds just B, so the
    // text was taken neither for a header nor for a comment.
    QCOMPARE(ListIniKeys(path(), section), (QStringList{"A", key}));
    QCOMPARE(ListIniKeys(path(), QStringLiteral("EFGH")), QStringList{"B"});
}

void tst_BookmarkStore::unsafeSectionOrValueRefused()
{
    const QByteArray before("[ABCD]\r\nA=1\r\n[EFGH]\r\nB=2\r\n");
    writeFile(before);
    // Written as it stands, this value would put another [EFGH] ahead of the real one. As the
    // first section of a name wins, B would then read as 9 and not 2.
    QVERIFY(!WriteIniValue(path(), QStringLiteral("ABCD"), QStringLiteral("C"),
                           QStringLiteral("1\r\n[EFGH]\r\nB=9")));
    QVERIFY(!WriteIniValue(path(), QStringLiteral("AB\nC"), QStringLiteral("C"), QStringLiteral("1")));
    // A line break in the section name is refused even for a delete; it is not trimmed down to a
    // shorter name.
    QVERIFY(!DeleteIniKey(path(), QStringLiteral("AB\r\n"), QStringLiteral("A")));
    QCOMPARE(readFile(), before);
}

void tst_BookmarkStore::readOnlyFileMadeWritable()
{
    writeFile("[ABCD]\r\nA=1\r\n");
    const QFileDevice::Permissions readOnly =
        QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // Covers the write bits of owner, group and others, since read-only must clear all three and
    // not just the owner's.
    const QFileDevice::Permissions anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    QVERIFY(QFile::setPermissions(path(), readOnly));
    SetFileAttr(path(), FileAttrNormal);
    QVERIFY(QFile::permissions(path()) & QFileDevice::WriteOwner);
    SetFileAttr(path(), FileAttrReadOnly);
    QVERIFY(!(QFile::permissions(path()) & anyWrite));
    QVERIFY(QFile::permissions(path()) & QFileDevice::ReadOwner);

    // A read-only file refuses the write unless it is made writable first (run as root, the
    // write goes through either way).
    QVERIFY(WriteIniValue(path(), QStringLiteral("ABCD"), QStringLiteral("B"), QStringLiteral("2")));
    QVERIFY(QFile::permissions(path()) & QFileDevice::WriteOwner);
    QCOMPARE(readFile(), QByteArray("[ABCD]\r\nA=1\r\nB=2\r\n"));

    // Made read-only again because the write above left the file writable; the delete has to lift
    // the attribute by itself as well.
    SetFileAttr(path(), FileAttrReadOnly);
    QVERIFY(DeleteIniKey(path(), QStringLiteral("ABCD"), QStringLiteral("A")));
    QVERIFY(QFile::permissions(path()) & QFileDevice::WriteOwner);
    QCOMPARE(readFile(), QByteArray("[ABCD]\r\nB=2\r\n"));
}

void tst_BookmarkStore::missingFile()
{
    QCOMPARE(ReadIniValue(path(), QStringLiteral("ABCD"), QStringLiteral("A"), none), none);
    QCOMPARE(ListIniKeys(path(), QStringLiteral("ABCD")), QStringList{});
    // With no file there is nothing to remove, which counts as success.
    QVERIFY(DeleteIniKey(path(), QStringLiteral("ABCD"), QStringLiteral("A")));
    SetFileAttr(path(), FileAttrNormal);
    // None of the calls so far, the attribute change included, may create the file as a side
    // effect.
    QVERIFY(!QFile::exists(path()));

    // The first write creates the file and the section, but not a missing folder, as the next test
    // shows.
    QVERIFY(WriteIniValue(path(), QStringLiteral("ABCD"), QStringLiteral("A"), QStringLiteral("1")));
    QCOMPARE(readFile(), QByteArray("[ABCD]\r\nA=1\r\n"));
}

void tst_BookmarkStore::failedWriteReported()
{
    const QString inMissingFolder = m_dir->filePath(QStringLiteral("missing/Bookmarks.ini"));
    QVERIFY(!WriteIniValue(inMissingFolder, QStringLiteral("ABCD"), QStringLiteral("A"),
                           QStringLiteral("1")));
    // A rename has to write even when the old key is missing, because it then adds an empty entry,
    // so it cannot succeed without a folder.
    QVERIFY(!RenameIniKey(inMissingFolder, QStringLiteral("ABCD"), QStringLiteral("A"),
                          QStringLiteral("B")));

    // A folder where the file should be: nothing reads, nothing writes.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Bookmarks.ini")));
    QVERIFY(!WriteIniValue(path(), QStringLiteral("ABCD"), QStringLiteral("A"), QStringLiteral("1")));
    // Unlike a missing file, where a delete succeeds, something that is there but cannot be read
    // as a file has to be reported as a failure.
    QVERIFY(!DeleteIniKey(path(), QStringLiteral("ABCD"), QStringLiteral("A")));
    QCOMPARE(ReadIniValue(path(), QStringLiteral("ABCD"), QStringLiteral("A"), none), none);
    QCOMPARE(ListIniKeys(path(), QStringLiteral("ABCD")), QStringList{});
}

void tst_BookmarkStore::failedWriteKeepsOldFile()
{
    // The folder takes no temporary file and the write in place fails as well: the old bytes
    // go back and the write reports the failure.
    const QByteArray before("[ABCD]\r\nA=1\r\n");
    writeFile(before);
    const FileIo::ScopedWriteFaults noRoom({0, true, true});
    // Both calls run before either result is checked, because a failing QVERIFY would leave the
    // function before the delete was tried.
    const bool written = WriteIniValue(path(), QStringLiteral("ABCD"), QStringLiteral("B"),
                                       QStringLiteral("2"));
    const bool deleted = DeleteIniKey(path(), QStringLiteral("ABCD"), QStringLiteral("A"));
    QVERIFY(!written);
    QVERIFY(!deleted);
    QCOMPARE(readFile(), before);
}

namespace {
const QByteArray everyGame("[ABCD]\r\nFire Red=00001234\r\nOther=00000010\r\n\r\n[EFGH]\r\nB=00000200\r\n");
}

void tst_BookmarkStore::fullDiskKeepsEveryGame_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<qint64>("failAt");
    QTest::addColumn<bool>("noTemporaryFile");
    const QStringList operations{"write", "delete", "rename", "remove all"};
    for (const QString &operation : operations) {
        QTest::addRow("%s, nothing written", qPrintable(operation)) << operation << qint64(0) << false;
        // Twenty bytes stop the write inside an entry. For write, delete and rename that is the 8
        // bytes of the header line plus "Fire Red=000"; for "remove all" the output is shorter and
        // stops after "B=" in [EFGH].
        QTest::addRow("%s, half written", qPrintable(operation)) << operation << qint64(20) << false;
        // Without a temporary file the store writes over the original, so here the half-written
        // bytes land in the real file and the old contents have to be put back.
        QTest::addRow("%s in place, half written", qPrintable(operation)) << operation << qint64(20) << true;
    }
}

void tst_BookmarkStore::fullDiskKeepsEveryGame()
{
    QFETCH(QString, operation);
    QFETCH(qint64, failAt);
    QFETCH(bool, noTemporaryFile);
    writeFile(everyGame);
    const QString game = QStringLiteral("ABCD");
    // Starts as true, so the check below passes only if the chosen operation itself reports
    // failure.
    bool ok = true;
    {
        // The faults end with this block, so the checks after it run with normal file access.
        const FileIo::ScopedWriteFaults full({failAt, false, noTemporaryFile});
        if (operation == QLatin1String("write"))
            ok = WriteIniValue(path(), game, QStringLiteral("New"), QStringLiteral("00000300"));
        else if (operation == QLatin1String("delete"))
            ok = DeleteIniKey(path(), game, QStringLiteral("Other"));
        else if (operation == QLatin1String("rename"))
            ok = RenameIniKey(path(), game, QStringLiteral("Other"), QStringLiteral("Renamed"));
        else
            ok = DeleteIniKeys(path(), game, {QStringLiteral("Fire Red"), QStringLiteral("Other")});
    }
    QVERIFY(!ok);
    QCOMPARE(readFile(), everyGame);
    QCOMPARE(ListIniKeys(path(), QStringLiteral("EFGH")), QStringList{"B"});
    // A temporary file from the failed attempt must be gone too; Hidden is included so that one
    // with a dot in front would be seen.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Bookmarks.ini"});
}

// The same on a real disk that is full, where this machine lets the test mount a small one.
void tst_BookmarkStore::fullRealDiskKeepsEveryGame()
{
    const SmallDisk disk(m_dir->path());
    // Mounting depends on the rights and tools of the machine, so a refusal counts as skipped and
    // not as failed.
    if (!disk.isMounted())
        QSKIP("no small file system can be mounted here; the write seam covers the same paths");
    const QString file = disk.filePath(QStringLiteral("Bookmarks.ini"));
    // The file has to exist before the disk is filled, as it is the old content that must survive.
    QVERIFY(WriteIniValue(file, QStringLiteral("EFGH"), QStringLiteral("B"), QStringLiteral("00000200")));
    QVERIFY(disk.fill());
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray before = written.readAll();
    // The same QFile is opened again further down, and opening one that is still open fails.
    written.close();

    // The 5000 characters exceed a common 4096-byte block, so the result cannot simply fit into
    // space the old file already occupies. The removal after it would shrink the file, yet it too
    // has to report failure and leave the old bytes.
    QVERIFY(!WriteIniValue(file, QStringLiteral("ABCD"), QStringLiteral("New"), QString(5000, u'1')));
    QVERIFY(!DeleteIniKeys(file, QStringLiteral("EFGH"), {QStringLiteral("B")}));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), before);
    QCOMPARE(ListIniKeys(file, QStringLiteral("EFGH")), QStringList{"B"});
    // The filler file comes from filling the disk; any further name would be a leftover of the
    // store.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"Bookmarks.ini", "filler"}));
}

void tst_BookmarkStore::writableFileInFolderThatTakesNoFile()
{
    writeFile(everyGame);
    // Only the temporary file is denied; -1 sets no point at which writing fails. The store has to
    // fall back to writing in place and succeed.
    const FileIo::ScopedWriteFaults noTemporaryFile({-1, false, true});
    QVERIFY(WriteIniValue(path(), QStringLiteral("EFGH"), QStringLiteral("C"), QStringLiteral("3")));
    QCOMPARE(readFile(), everyGame + "C=3\r\n");
}

void tst_BookmarkStore::pipeInPlaceOfTheFile()
{
    // Opening a pipe without a writer blocks; the store must neither wait nor replace it.
    QVERIFY(!NonRegularFiles::makeFifo(path()).isEmpty());
    QCOMPARE(ReadIniValue(path(), QStringLiteral("ABCD"), QStringLiteral("A"), none), none);
    QCOMPARE(ListIniKeys(path(), QStringLiteral("ABCD")), QStringList{});
    QVERIFY(!WriteIniValue(path(), QStringLiteral("ABCD"), QStringLiteral("A"), QStringLiteral("1")));
    QVERIFY(!DeleteIniKeys(path(), QStringLiteral("ABCD"), {QStringLiteral("A")}));
    // Replacing by rename would have put a regular file here, so the path still being a pipe shows
    // that the refused calls left it alone.
    QCOMPARE(FileIo::kindOf(path()), FileIo::PathKind::Fifo);
}

void tst_BookmarkStore::removeAllInOneWrite()
{
    // The name b occurs twice and is passed twice below, since a removal takes one entry per name.
    // The A in [EFGH] must stay although its name is on the list.
    writeFile("[ABCD]\r\nA=1\r\nb=2\r\nC=3\r\nb=4\r\n[EFGH]\r\nA=5\r\n");
    const QByteArray after("[ABCD]\r\nC=3\r\n[EFGH]\r\nA=5\r\n");
    {
        // Room for one write of the new file and not a byte more.
        const FileIo::ScopedWriteFaults oneWrite({after.size(), true, false});
        // The limit is the 26 bytes of the final file. Saving after each key would fail at once,
        // because with only A=1 gone the file still takes 36 bytes. The unknown name is passed
        // over without an error.
        QVERIFY(DeleteIniKeys(path(), QStringLiteral("abcd"), {"a", "B", "B", "missing"}));
    }
    QCOMPARE(readFile(), after);
    // A refused key stops the whole removal.
    QVERIFY(!DeleteIniKeys(path(), QStringLiteral("ABCD"), {"C", "x=y"}));
    // C is a valid key that exists, yet it stays: the names are checked before anything is
    // removed, so a refusal never leaves the job half done.
    QCOMPARE(readFile(), after);
}

void tst_BookmarkStore::singleByteFileKeepsItsBytes_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("after");

    // The [EFGH] key's bytes are UTF-8 for "é"; in a single-byte file they read as that line
    // always did, whatever else the file holds.
    const QByteArray file("[ABCD]\r\nCaf\xE9=00000100\r\nNa\xEFve=00000200\r\n[EFGH]\r\n\xC3\xA9t\xC3\xA9=00000300\r\n");
    // The string literal is split after FC because b and e are hex digits and would otherwise be
    // read as part of the escape.
    QTest::newRow("add a Latin-1 entry") << file << "add" << QStringLiteral("\u00FCber")
        << QByteArray("[ABCD]\r\nCaf\xE9=00000100\r\nNa\xEFve=00000200\r\n\xFC" "ber=1\r\n[EFGH]\r\n\xC3\xA9t\xC3\xA9=00000300\r\n");
    QTest::newRow("delete leaves the file all UTF-8") << file << "delete" << QStringLiteral("Caf\u00E9")
        << QByteArray("[ABCD]\r\nNa\xEFve=00000200\r\n[EFGH]\r\n\xC3\xA9t\xC3\xA9=00000300\r\n");
    QTest::newRow("delete the other") << file << "delete" << QStringLiteral("Na\u00EFve")
        << QByteArray("[ABCD]\r\nCaf\xE9=00000100\r\n[EFGH]\r\n\xC3\xA9t\xC3\xA9=00000300\r\n");
    // A character Latin-1 cannot hold, or Latin-1 bytes that would read back as UTF-8: the
    // whole file turns into UTF-8 once, every entry reading as before.
    QTest::newRow("add what Latin-1 cannot hold") << file << "add" << QStringLiteral("\u03A9")
        << QByteArray("[ABCD]\r\nCaf\xC3\xA9=00000100\r\nNa\xC3\xAFve=00000200\r\n\xCE\xA9=1\r\n[EFGH]\r\n\xC3\xA9t\xC3\xA9=00000300\r\n");
    // In Latin-1 these two characters are the bytes C3 A9, which would read back as one accented
    // letter. As UTF-8 they become C3 83 C2 A9. The [EFGH] line already read as UTF-8, so its
    // bytes stay the same.
    QTest::newRow("add Latin-1 that looks like UTF-8") << file << "add" << QStringLiteral("\u00C3\u00A9")
        << QByteArray("[ABCD]\r\nCaf\xC3\xA9=00000100\r\nNa\xC3\xAFve=00000200\r\n\xC3\x83\xC2\xA9=1\r\n[EFGH]\r\n\xC3\xA9t\xC3\xA9=00000300\r\n");
    const QByteArray utf8("[ABCD]\r\nCaf\xC3\xA9=00000100\r\n");
    QTest::newRow("UTF-8 file stays UTF-8") << utf8 << "add" << QStringLiteral("\u00FCber")
        << QByteArray(utf8 + "\xC3\xBC" "ber=1\r\n");
}

void tst_BookmarkStore::singleByteFileKeepsItsBytes()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, operation);
    QFETCH(QString, key);
    QFETCH(QByteArray, after);
    writeFile(before);
    const QStringList games{"ABCD", "EFGH"};
    // Taken through the store before the change, so the later comparison is about how the keys
    // read and holds even when the file changes its encoding.
    QList<QStringList> keysBefore;
    for (const QString &game : games)
        keysBefore << ListIniKeys(path(), game);

    if (operation == QLatin1String("add"))
        QVERIFY(WriteIniValue(path(), QStringLiteral("ABCD"), key, QStringLiteral("1")));
    else
        QVERIFY(DeleteIniKey(path(), QStringLiteral("ABCD"), key));
    QCOMPARE(readFile(), after);

    // Every other key reads as it did, in its own game and in the other.
    for (int g = 0; g < games.size(); ++g) {
        // Only the first game is changed. An added key is expected last, because a new entry goes
        // to the end of its section.
        QStringList expected = keysBefore.at(g);
        if (g == 0 && operation == QLatin1String("add"))
            expected << key;
        if (g == 0 && operation == QLatin1String("delete"))
            expected.removeAll(key);
        QCOMPARE(ListIniKeys(path(), games.at(g)), expected);
    }
}

void tst_BookmarkStore::everyByteOfEveryLineKept_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("game");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QByteArray>("after");  // once an entry New=1 is added
    // Each line reads by itself: a Latin-1 byte of C2-F4 that ends a line is no start of a
    // character the next line could finish.
    QTest::newRow("Latin-1, LF, lines ending in \u00E9")
        << QByteArray("[AXVE]\n; caf\xE9\nRoute=00001000\nCaf\xE9\n") << "AXVE"
        << QStringList{QStringLiteral("Route"), cafe}
        << QByteArray("[AXVE]\r\n; caf\xE9\r\nRoute=00001000\r\nCaf\xE9\r\nNew=1\r\n");
    // F1 would open a four-byte UTF-8 character, but the line ends right after it, so the line is
    // read as Latin-1.
    QTest::newRow("Latin-1, CR LF, \u00DF and \u00F1 at line ends")
        << QByteArray("[AXVE]\r\nStra\xDF=00000100\r\nSe\xF1\r\n") << "AXVE"
        << QStringList{QStringLiteral("Stra\u00DF"), QStringLiteral("Se\u00F1")}
        << QByteArray("[AXVE]\r\nStra\xDF=00000100\r\nSe\xF1\r\nNew=1\r\n");
    // C4 is the very last byte of the file. The line end added before the new entry must not alter
    // it or be taken as the rest of a character.
    QTest::newRow("last line without a line end, ending in \u00C4")
        << QByteArray("[AXVE]\r\nRoute=00001000\r\nMen\xC4") << "AXVE"
        << QStringList{QStringLiteral("Route"), QStringLiteral("Men\u00C4")}
        << QByteArray("[AXVE]\r\nRoute=00001000\r\nMen\xC4\r\nNew=1\r\n");
    QTest::newRow("UTF-8, last line without a line end")
        << QByteArray("[AXVE]\r\nCaf\xC3\xA9=00000100") << "AXVE" << QStringList{cafe}
        << QByteArray("[AXVE]\r\nCaf\xC3\xA9=00000100\r\nNew=1\r\n");
    // A byte order mark is kept wherever it stands, and hides neither a header nor a key.
    QTest::newRow("two BOMs before the header")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[BPEE]\r\nRoute=00001000\r\n") << "BPEE"
        << QStringList{QStringLiteral("Route")}
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[BPEE]\r\nRoute=00001000\r\nNew=1\r\n");
    // The mark is skipped when the key is compared and listed, so the name is plain Route, but its
    // three bytes are written back in front of the line.
    QTest::newRow("a BOM at the start of a later line")
        << QByteArray("[BPEE]\r\n\xEF\xBB\xBFRoute=00001000\r\n") << "BPEE" << QStringList{QStringLiteral("Route")}
        << QByteArray("[BPEE]\r\n\xEF\xBB\xBFRoute=00001000\r\nNew=1\r\n");
    // E9 makes this a single-byte file. The three bytes of the mark must still be known as a mark,
    // or [AXVE] would not be found as a header, and they must not be encoded anew on writing.
    QTest::newRow("a BOM in a Latin-1 file")
        << QByteArray("[BPEE]\n\xEF\xBB\xBF[AXVE]\nCaf\xE9=00000100\n") << "AXVE" << QStringList{cafe}
        << QByteArray("[BPEE]\r\n\xEF\xBB\xBF[AXVE]\r\nCaf\xE9=00000100\r\nNew=1\r\n");
}

void tst_BookmarkStore::everyByteOfEveryLineKept()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, game);
    QFETCH(QStringList, keys);
    QFETCH(QByteArray, after);
    writeFile(before);
    // Listed before the write, so a wrong reading of the original bytes shows up apart from a
    // mistake in writing them.
    QCOMPARE(ListIniKeys(path(), game), keys);
    QVERIFY(WriteIniValue(path(), game, QStringLiteral("New"), QStringLiteral("1")));
    QCOMPARE(readFile(), after);
    QCOMPARE(ListIniKeys(path(), game), keys + QStringList{QStringLiteral("New")});
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_BookmarkStore)
#include "tst_bookmarkstore.moc"
