/*
 * Runs the command-line program as a child process and judges it only from outside: by exit code,
 * standard output, standard error and the bytes left in the ROM file. Before each test, and before
 * each row of a data-driven one, a known ROM is rebuilt in a temporary folder. A test then passes
 * arguments to the helper that starts the program and compares what comes back with palettes that
 * were put into the ROM at fixed offsets. Tests that write also compare the whole file before and
 * after, so a stray changed byte fails them. The folder lives for the whole run, so files of
 * earlier tests stay in it unless they are written again.
 */
#include <QtTest>

#include "color/GbaColor.h"
#include "palfiles/IndexedPng.h"
#include "palfiles/PaletteFormats.h"
#include "rom/Lz77.h"
#include "support/GamesEncoder.h"
#include "support/RomBuilder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// What one finished run of the program left behind. The two streams are kept apart because the
// tests expect results on one and messages on the other.
struct Run
{
    // Stays -1 when the program did not start, did not finish in time or crashed. The expected
    // codes run from 0 to 4, so such a run cannot pass for an ordinary result.
    int code = -1;
    QByteArray out;
    QByteArray err;
    // Output that is not a JSON object parses to an empty object. Lookups in it then give empty
    // strings, zeros and empty arrays, so a test fails at its comparison instead of crashing here.
    QJsonObject json() const { return QJsonDocument::fromJson(out).object(); }
};

// Starts the program, waits for it to end and collects both streams. The language defaults to
// English because most tests compare English message text; another locale can be passed to test
// translations.
Run cli(const QStringList &args, const QString &lang = QStringLiteral("en_US.UTF-8"))
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both variables are set because LC_ALL overrides LANG: setting LANG alone would leave the
    // messages to the locale of the machine that runs the tests.
    env.insert(QStringLiteral("LANG"), lang);
    env.insert(QStringLiteral("LC_ALL"), lang);
    // A platform plugin chosen for the test run itself must not reach the child process.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ZIXARA_CLI_PATH), args);
    // False both when the time of 60 seconds runs out and when the program cannot be started. The
    // default Run returned then carries code -1, and the QProcess destructor ends a child that
    // still runs.
    if (!process.waitForFinished(60000))
        return {};
    // exitCode() means something only after a normal exit, so a crash is mapped to -1.
    return Run{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
               process.readAllStandardError()};
}

// Reads the whole file at once. A file that cannot be opened gives an empty array, the same as an
// empty file.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Turns a JSON array of colour codes into a list that compares directly with a palette. A missing
// key or a value that is no array gives an empty list.
QStringList jsonCodes(const QJsonValue &value)
{
    QStringList codes;
    for (const QJsonValue &code : value.toArray())
        codes << code.toString();
    return codes;
}

// The colour fields of read's text line.
QStringList textCodes(const QByteArray &out)
{
    // Trimming drops the final line break; without it the split would end in an empty line and
    // last() would return that instead of the row.
    const QList<QByteArray> lines = out.trimmed().split('\n');
    QStringList fields = QString::fromUtf8(lines.last()).split(u'\t');
    // The first two fields are the offset and the layout, so sixteen colours make a row of
    // eighteen fields.
    return fields.mid(2);
}

// Two different palettes of sixteen codes each. The ROM starts out with the first, and the write
// tests mostly write the second, so a write that did nothing shows up when the palette is read
// back. Both are built before main() runs, so the data functions can use them.
const QStringList seaBlue = RomBuilder::palette(3);
const QStringList sunset = RomBuilder::palette(9);

} // namespace

// Qt Test calls the private slots as tests in the order declared, and a slot whose name ends in
// _data supplies the rows for the slot of the same name without it. The helpers stand under a
// plain private section so that they are not run as tests.
class tst_Cli : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test treats this name specially: it is called before every test function and again before
    // every data row.
    void init();

    void info();
    void readLayouts_data();
    void readLayouts();
    void readFormats_data();
    void readFormats();
    void offsetNotations_data();
    void offsetNotations();
    void exitCodes_data();
    void exitCodes();
    void errorsInTheUsersLanguage();
    void helpAndVersion();

    void writeThenRead_data();
    void writeThenRead();
    void writeFromPaletteFile();
    void dryRunChangesNothing();
    void writeRefusals_data();
    void writeRefusals();
    void unsafePalette();
    void readOnlyRom();

    void applyAll();
    void applyWritesNothingWhenAnEntryIsRefused_data();
    void applyWritesNothingWhenAnEntryIsRefused();
    void applyOut();

    void exportImportsToTheSameCodes_data();
    void exportImportsToTheSameCodes();
    void exportBank();

    void findInOffsetOrder();
    void findAnyOrder();
    void scan();
    void bookmarks();
    void readmeScript();

private:
    QString path(const QString &name) const { return dir.filePath(name); }
    // A ROM with a raw palette at 0x1000, a literal record at 0x2000 and a stream with
    // back-references at 0x3000 (36 bytes in a span of 36).
    QString makeRom(const QString &name = QStringLiteral("game.gba")) const
    {
        QFile::remove(path(name)); // a test may have left it read-only
        // The filler comes first and the known pieces are laid over it, so the order of these
        // calls matters.
        RomBuilder rom = RomBuilder::patterned(0x10000);
        // In a GBA header the title takes twelve bytes from 0xA0 to 0xAB and the game code the
        // four from 0xAC to 0xAF. The tests for info and bookmarks rely on both values.
        rom.bytes(0xA0, QByteArray("SEA ADVENTUR", 12)).bytes(0xAC, "ZXAE");
        // A literal record takes 40 bytes, 0x2000 to 0x2027: a header of 4, then four groups of
        // one flag byte and eight colour bytes. Any palette therefore fits into it again, unlike
        // the stream at 0x3000.
        rom.raw(0x1000, seaBlue).compressed(0x2000, seaBlue);
        rom.bytes(0x3000, GamesEncoder::paletteStream(GamesEncoder::paletteWithRepeats(3)));
        return rom.write(path(name));
    }
    // Creates or overwrites a file in the temporary folder and returns its full path. The QFile is
    // closed when the function returns, so the bytes are on disk before a program is started on
    // them. A name with a subfolder needs that folder to exist already.
    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return path(name);
    }

    // Created once for the test object and deleted with it, along with everything the tests put
    // there.
    QTemporaryDir dir;
    // Full path of the ROM that init() built last. Tests may change the file or its permissions
    // freely, since the next test or row gets a new one.
    QString rom;
};

// Gives each test and each data row an unchanged, writable ROM. A failed check here keeps the test
// from running at all.
void tst_Cli::init()
{
    QVERIFY(dir.isValid());
    rom = makeRom();
}

void tst_Cli::info()
{
    // The JSON form is checked on a writable ROM and the text form on a read-only one, so both
    // answers for writable are seen.
    Run run = cli({QStringLiteral("info"), rom, QStringLiteral("--json")});
    QCOMPARE(run.code, 0);
    const QJsonObject json = run.json();
    QCOMPARE(json.value(QLatin1String("game_code")).toString(), QStringLiteral("ZXAE"));
    QCOMPARE(json.value(QLatin1String("title")).toString(), QStringLiteral("SEA ADVENTUR"));
    QCOMPARE(json.value(QLatin1String("size")).toInteger(), 0x10000);
    QCOMPARE(json.value(QLatin1String("writable")).toBool(), true);

    // Taking away write permission must only change the reported field. Reading still works and
    // the exit code stays 0.
    QFile::setPermissions(rom, QFile::ReadOwner);
    run = cli({QStringLiteral("info"), rom});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out, QByteArray("# game_code\ttitle\tsize\twritable\nZXAE\tSEA ADVENTUR\t65536\tno\n"));
}

// One row for each way a palette can be stored. The --lz77 option covers both compressed kinds;
// which of the two was found is told by the layout in the output.
void tst_Cli::readLayouts_data()
{
    QTest::addColumn<QString>("offset");
    QTest::addColumn<bool>("lz77");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("raw") << "1000" << false << "raw" << seaBlue;
    QTest::newRow("literal record") << "2000" << true << "literal" << seaBlue;
    QTest::newRow("stream with back-references") << "3000" << true << "lz77" << GamesEncoder::paletteWithRepeats(3);
}

void tst_Cli::readLayouts()
{
    QFETCH(QString, offset);
    QFETCH(bool, lz77);
    QFETCH(QString, layout);
    QFETCH(QStringList, codes);
    QStringList args{QStringLiteral("read"), rom, offset};
    if (lz77)
        args << QStringLiteral("--lz77");
    const Run text = cli(args);
    QCOMPARE(text.code, 0);
    QVERIFY(text.out.startsWith("# offset\tlayout\tcolours\n"));
    QCOMPARE(text.out.split('\n').at(1).split('\t').mid(0, 2), QList<QByteArray>({offset.rightJustified(8, u'0').toLatin1(), layout.toLatin1()}));
    QCOMPARE(textCodes(text.out), codes);

    // The option is appended to the same arguments, so both output forms are asked for the same
    // palette.
    const Run json = cli(args << QStringLiteral("--json"));
    QCOMPARE(json.code, 0);
    QCOMPARE(json.json().value(QLatin1String("offset")).toString(), offset.rightJustified(8, u'0'));
    QCOMPARE(json.json().value(QLatin1String("layout")).toString(), layout);
    QCOMPARE(jsonCodes(json.json().value(QLatin1String("colours"))), codes);
}

void tst_Cli::readFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("type"); // the reader that must take it back (FilterIndex)
    QTest::newRow("jasc") << "jasc" << 3;
    QTest::newRow("gpl") << "gpl" << 5;
    QTest::newRow("hex") << "hex" << 7;
}

void tst_Cli::readFormats()
{
    QFETCH(QString, format);
    QFETCH(int, type);
    const Run run = cli({QStringLiteral("read"), rom, QStringLiteral("1000"), QStringLiteral("--format"), format});
    QCOMPARE(run.code, 0);
    // The printed text is fed to the application's own reader for that format. This checks that it
    // can be imported, without fixing its exact bytes.
    const PaletteRead back = readPalette(run.out, type);
    QVERIFY(back.accepted());
    QCOMPARE(back.colors, seaBlue);

    // Here the value is joined to the option with an equals sign, while the run above passes it as
    // a separate argument; both spellings have to work.
    const Run rgb = cli({QStringLiteral("read"), rom, QStringLiteral("1000"), QStringLiteral("--format=rgb")});
    QCOMPARE(rgb.code, 0);
    const QList<QByteArray> lines = rgb.out.trimmed().split('\n');
    // One heading and sixteen colours. The colours are numbered from 0.
    QCOMPARE(lines.size(), 17);
    QCOMPARE(lines.at(0), QByteArray("# colour\tcode\tred\tgreen\tblue"));
    QVERIFY(lines.at(1).startsWith("0\t" + seaBlue.at(0).toLatin1() + '\t'));
}

// Four spellings of one place. Digits without a prefix are hexadecimal, and a cartridge appears in
// GBA memory from 0x08000000, so 08001000 means file offset 0x1000.
void tst_Cli::offsetNotations_data()
{
    QTest::addColumn<QString>("offset");
    QTest::newRow("digits") << "1000";
    QTest::newRow("0x") << "0x1000";
    QTest::newRow("$") << "$1000";
    QTest::newRow("ROM address") << "08001000";
}

void tst_Cli::offsetNotations()
{
    QFETCH(QString, offset);
    const Run run = cli({QStringLiteral("read"), rom, offset, QStringLiteral("--json")});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.json().value(QLatin1String("offset")).toString(), QStringLiteral("00001000"));
}

// The rows show how the codes are shared out: 1 when nothing was found, 2 for wrong arguments, 3
// for content that cannot be used or a refused change, and 4 for a file that cannot be read.
void tst_Cli::exitCodes_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message"); // a piece of the one line on stderr
    // Placeholders stand in for the paths because a data function runs before init() is called for
    // its rows. The test replaces them when the row is run.
    const QString game = QStringLiteral("@ROM@");
    QTest::newRow("no command") << QStringList{} << 2 << "No command given";
    QTest::newRow("unknown command") << QStringList{"frob"} << 2 << "Unknown command \"frob\"";
    QTest::newRow("unknown option") << QStringList{"read", game, "1000", "--bogus"} << 2 << "read has no option --bogus";
    QTest::newRow("missing argument") << QStringList{"read", game} << 2 << "read needs the argument OFFSET";
    QTest::newRow("extra argument") << QStringList{"info", game, "more"} << 2 << "no further argument (\"more\")";
    QTest::newRow("bad offset") << QStringList{"read", game, "12G4"} << 2 << "\"12G4\" is not an offset";
    QTest::newRow("bad choice") << QStringList{"read", game, "0", "--format", "bmp"} << 2 << "\"bmp\" is not a value of --format";
    QTest::newRow("bad colour") << QStringList{"write", game, "1000", "--colours", "FF7F", "XYZ"} << 2 << "\"XYZ\" is not a colour";
    QTest::newRow("too few colours") << QStringList{"write", game, "1000", "--colours", "FF7F"} << 2 << "1 colours given";
    QTest::newRow("colours and file") << QStringList{"write", game, "1000"} << 2 << "either as --colours or as --file";
    QTest::newRow("bad size") << QStringList{"scan", game, "--min-size", "many"} << 2 << "\"many\" is not a valid number";
    QTest::newRow("no stream there") << QStringList{"read", game, "1000", "--lz77"} << 1 << "00001000: Cannot find a compressed palette";
    QTest::newRow("no bookmarks") << QStringList{"bookmarks", game, "--file", "@DIR@/none.ini"} << 1 << "holds no bookmarks of the game ZXAE";
    QTest::newRow("past the end") << QStringList{"read", game, "FFF0"} << 3 << "No whole palette lies at 0000FFF0";
    // All sixteen codes go in as one argument with spaces between them, where other tests pass one
    // argument per colour. Code 3 rather than 2 shows that the list was understood and only its
    // size in the ROM was the problem.
    QTest::newRow("does not fit") << QStringList{"write", game, "3000", "--lz77", "--colours", RomBuilder::palette(11).join(u' ')} << 3 << "the stream at 00003000 has 36";
    QTest::newRow("missing ROM") << QStringList{"info", "@DIR@/missing.gba"} << 4 << "Cannot read the file @DIR@/missing.gba";
    QTest::newRow("ROM is a folder") << QStringList{"info", "@DIR@"} << 4 << "@DIR@ is a folder";
    // Two colours are searched for, so asking for at least three matches could never succeed. It
    // counts as a wrong argument, not as a search without result.
    QTest::newRow("minimum above the colours") << QStringList{"find", game, "FF7F", "0000", "--min", "3"} << 2 << "\"3\" is not a valid number for --min";
    QTest::newRow("info of a short file") << QStringList{"info", "@DIR@/short.gba"} << 3 << "@DIR@/short.gba: This file is too short to be a GBA ROM.";
    QTest::newRow("read of a short file") << QStringList{"read", "@DIR@/short.gba", "0"} << 3 << "too short to be a GBA ROM";
    QTest::newRow("find in a short file") << QStringList{"find", "@DIR@/short.gba", "0000"} << 3 << "too short to be a GBA ROM";
    QTest::newRow("write into a short file") << QStringList{"write", "@DIR@/short.gba", "0", "--colours", RomBuilder::palette(2).join(u' ')} << 3 << "too short to be a GBA ROM";
    QTest::newRow("missing palette file") << QStringList{"write", game, "1000", "--file", "@DIR@/none.pal"} << 4 << "Cannot read the palette file @DIR@/none.pal";
}

// Runs every failing command line and holds it to the same promise: the right code, exactly one
// line on standard error, and neither the ROM nor the short file changed, even for the write
// commands.
void tst_Cli::exitCodes()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    for (QString &arg : args)
        arg.replace(QLatin1String("@ROM@"), rom).replace(QLatin1String("@DIR@"), dir.path());
    message.replace(QLatin1String("@DIR@"), dir.path());
    // 0xAF bytes: one short of the game code's end.
    const QString shortRom = writeFile(QStringLiteral("short.gba"), QByteArray(0xAF, '\x11'));
    const QByteArray before = fileBytes(rom);
    const QByteArray shortBefore = fileBytes(shortRom);
    const Run run = cli(args);
    QCOMPARE(run.code, code);
    QCOMPARE(fileBytes(shortRom), shortBefore);
    // The prefix, the final line break and the count of one together rule out extra lines such as
    // a usage text or a library warning.
    QVERIFY2(run.err.startsWith("zixara-cli: ") && run.err.endsWith('\n') && run.err.count('\n') == 1, run.err.constData());
    QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
    QCOMPARE(fileBytes(rom), before);
}

// The code for a wrong argument stays 2 whatever the language; only the text changes.
void tst_Cli::errorsInTheUsersLanguage()
{
    const Run run = cli({QStringLiteral("read"), rom, QStringLiteral("zz")}, QStringLiteral("de_DE.UTF-8"));
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains("„zz“ ist kein Offset."), run.err.constData());
}

void tst_Cli::helpAndVersion()
{
    Run run = cli({QStringLiteral("--help")});
    QCOMPARE(run.code, 0);
    QVERIFY(run.out.contains("Exit codes:"));
    // Each command has to answer --help without its other arguments, and each help text repeats
    // the exit codes.
    for (const char *command : {"info", "read", "find", "scan", "write", "export", "apply", "bookmarks"}) {
        run = cli({QString::fromLatin1(command), QStringLiteral("--help")});
        QCOMPARE(run.code, 0);
        QVERIFY2(run.out.startsWith("Usage: zixara-cli " + QByteArray(command) + ' '), command);
        QVERIFY(run.out.contains("4  input/output error"));
    }
    run = cli({QStringLiteral("--version")});
    QCOMPARE(run.code, 0);
    QVERIFY(run.out.startsWith("zixara-cli "));
}

// Each row writes colours that fit the place they go to. Palettes that do not fit are left to the
// refusal tests.
void tst_Cli::writeThenRead_data()
{
    QTest::addColumn<QString>("offset");
    QTest::addColumn<bool>("lz77");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("colours");
    QTest::newRow("raw") << "1000" << false << "raw" << sunset;
    QTest::newRow("literal record") << "2000" << true << "literal" << sunset;
    // Colour 0 five times again: the stream encoded anew fits the old one's bytes.
    QTest::newRow("stream with back-references") << "3000" << true << "lz77" << GamesEncoder::paletteWithRepeats(5);
}

void tst_Cli::writeThenRead()
{
    QFETCH(QString, offset);
    QFETCH(bool, lz77);
    QFETCH(QString, layout);
    QFETCH(QStringList, colours);
    const QByteArray before = fileBytes(rom);
    QStringList args{QStringLiteral("write"), rom, offset, QStringLiteral("--json"), QStringLiteral("--colours")};
    // The colours follow their option as separate arguments and end at the next option, which is
    // why --lz77 can still be added after them.
    args << colours;
    if (lz77)
        args << QStringLiteral("--lz77");
    const Run written = cli(args);
    QCOMPARE(written.code, 0);
    const QJsonArray list = written.json().value(QLatin1String("written")).toArray();
    QCOMPARE(list.size(), 1);
    const QJsonObject entry = list.at(0).toObject();
    QCOMPARE(entry.value(QLatin1String("layout")).toString(), layout);
    QCOMPARE(written.json().value(QLatin1String("refused")).toArray().size(), 0);

    // Only the span reported changed, to the bytes reported.
    const qint64 spanOffset = entry.value(QLatin1String("span")).toObject().value(QLatin1String("offset")).toString().toLongLong(nullptr, 16);
    const int spanLength = entry.value(QLatin1String("span")).toObject().value(QLatin1String("length")).toInt();
    const QByteArray after = fileBytes(rom);
    QCOMPARE(after.mid(spanOffset, spanLength), QByteArray::fromHex(entry.value(QLatin1String("bytes")).toString().toLatin1()));
    // The expected file is the old one with just the reported span replaced. Comparing whole files
    // then catches any change outside the span, and also a change of the file's length.
    QByteArray expected = before;
    expected.replace(spanOffset, spanLength, after.mid(spanOffset, spanLength));
    QCOMPARE(after, expected);

    QStringList read{QStringLiteral("read"), rom, offset, QStringLiteral("--json")};
    if (lz77)
        read << QStringLiteral("--lz77");
    const Run back = cli(read);
    QCOMPARE(back.code, 0);
    QCOMPARE(back.json().value(QLatin1String("layout")).toString(), layout);
    QCOMPARE(jsonCodes(back.json().value(QLatin1String("colours"))), colours);
}

// Takes the colours from three files in turn: a colour table named as the wrong type, a PNG
// picture, and a text that holds no palette.
void tst_Cli::writeFromPaletteFile()
{
    // Only the first sixteen places of the bank are filled, which is all that a write of one
    // palette uses.
    PaletteBank bank;
    std::copy(sunset.cbegin(), sunset.cend(), bank.begin());
    const QString file = writeFile(QStringLiteral("sunset.act"), writeAdobeColorTable(bank));
    // Read by what it holds: the type named breaks ties only.
    const Run run = cli({QStringLiteral("write"), rom, QStringLiteral("1000"), QStringLiteral("--file"), file,
                         QStringLiteral("--type"), QStringLiteral("jasc")});
    QCOMPARE(run.code, 0);
    QCOMPARE(textCodes(cli({QStringLiteral("read"), rom, QStringLiteral("1000")}).out), sunset);

    // The tile view's pictures are a type of their own, as in the import dialog.
    QImage indexes(8, 8, QImage::Format_Indexed8);
    // Every pixel uses entry 3, yet all sixteen colours must come back. The palette therefore has
    // to be taken from the picture's colour table and not from the colours seen in its pixels.
    indexes.setColorCount(16);
    indexes.fill(3);
    const QString picture = writeFile(QStringLiteral("sea.png"), writeIndexedPng(indexes, seaBlue));
    const Run png = cli({QStringLiteral("write"), rom, QStringLiteral("1000"), QStringLiteral("--file"), picture,
                         QStringLiteral("--type"), QStringLiteral("png")});
    QVERIFY2(png.code == 0, png.err.constData());
    // The first write left sunset at this offset, so finding sea blue again proves that the second
    // write took place.
    QCOMPARE(textCodes(cli({QStringLiteral("read"), rom, QStringLiteral("1000")}).out), seaBlue);

    const QString notPalette = writeFile(QStringLiteral("notes.txt"), "hello\n");
    const Run refused = cli({QStringLiteral("write"), rom, QStringLiteral("1000"), QStringLiteral("--file"), notPalette});
    QCOMPARE(refused.code, 3);
    QVERIFY2(refused.err.contains("notes.txt: not a palette file"), refused.err.constData());
}

// Goes through all three layouts. Each time the dry run must leave the file alone and report the
// same as the real write that follows.
void tst_Cli::dryRunChangesNothing()
{
    const QByteArray before = fileBytes(rom);
    for (const QString &offset : {QStringLiteral("1000"), QStringLiteral("2000"), QStringLiteral("3000")}) {
        QStringList args{QStringLiteral("write"), rom, offset, QStringLiteral("--dry-run"), QStringLiteral("--json"),
                         QStringLiteral("--colours")};
        // This palette suits all three places, including the stream at 0x3000 with its span of 36
        // bytes.
        args << GamesEncoder::paletteWithRepeats(5);
        if (offset != QLatin1String("1000"))
            args << QStringLiteral("--lz77");
        const Run dry = cli(args);
        QCOMPARE(dry.code, 0);
        QCOMPARE(fileBytes(rom), before);
        QVERIFY(dry.json().value(QLatin1String("dry_run")).toBool());
        // What it shows is what the write then does.
        args.removeOne(QStringLiteral("--dry-run"));
        const Run real = cli(args);
        QCOMPARE(real.code, 0);
        QCOMPARE(real.json().value(QLatin1String("written")), dry.json().value(QLatin1String("written")));
        // The real write changed the ROM. It is rebuilt because the next round compares with the
        // bytes saved before the loop.
        rom = makeRom();
    }
}

// In the first row exactly 32 bytes are left from 0xFFE0 to the end at 0x10000: enough for a raw
// palette but not for a record of 40. In the second, sunset has no repeats to save space and needs
// 40 bytes where the old stream has 36. In the third only 16 of the 32 bytes of a raw palette are
// left.
void tst_Cli::writeRefusals_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no record room before the end") << QStringList{"--lz77"} << "FFE0" << "Cannot find a compressed palette";
    QTest::newRow("stream does not fit") << QStringList{"--lz77"} << "3000" << "needs 40 bytes compressed";
    QTest::newRow("palette cut by the end") << QStringList{} << "FFF0" << "too short to hold a whole palette";
}

void tst_Cli::writeRefusals()
{
    QFETCH(QStringList, extra);
    QFETCH(QString, offset);
    QFETCH(QString, reason);
    const QByteArray before = fileBytes(rom);
    QStringList args{QStringLiteral("write"), rom, offset, QStringLiteral("--json"), QStringLiteral("--colours")};
    args << sunset << extra;
    const Run run = cli(args);
    // A missing stream is a refusal with code 3 when writing, whereas read answers the same
    // message with code 1.
    QCOMPARE(run.code, 3);
    QVERIFY2(run.err.contains(reason.toUtf8()), run.err.constData());
    // With --json a refusal is told twice, on standard error and in the list on standard output,
    // and both must name the reason.
    const QJsonArray refused = run.json().value(QLatin1String("refused")).toArray();
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.at(0).toObject().value(QLatin1String("offset")).toString(), offset.rightJustified(8, u'0'));
    QVERIFY(refused.at(0).toObject().value(QLatin1String("reason")).toString().contains(reason));
    QCOMPARE(fileBytes(rom), before);
}

void tst_Cli::unsafePalette()
{
    // A palette whose colour has bit 15 set may be no palette: refused unless forced.
    RomBuilder patched = RomBuilder::patterned(0x10000);
    // The second call overwrites only the first two bytes, so one colour of sixteen has bit 15
    // set. That alone is enough for the refusal.
    patched.raw(0x1000, seaBlue).raw(0x1000, {QStringLiteral("FFFF")});
    const QString odd = patched.write(path(QStringLiteral("odd.gba")));
    const QByteArray oddBefore = fileBytes(odd);
    QStringList unsafe{QStringLiteral("write"), odd, QStringLiteral("1000"), QStringLiteral("--colours")};
    unsafe << sunset;
    const Run refusedUnsafe = cli(unsafe);
    QCOMPARE(refusedUnsafe.code, 3);
    QVERIFY(refusedUnsafe.err.contains("bit 15"));
    QCOMPARE(fileBytes(odd), oddBefore);
    // The same arguments with --force added must go through, which shows that nothing else stood
    // in the way.
    QCOMPARE(cli(unsafe << QStringLiteral("--force")).code, 0);
}

// A read-only ROM is refused with code 3, like any other refused change, and not with the
// input/output code 4. With --force the write succeeds although the permission was taken away.
void tst_Cli::readOnlyRom()
{
    QFile::setPermissions(rom, QFile::ReadOwner | QFile::ReadGroup);
    const QByteArray before = fileBytes(rom);
    QStringList args{QStringLiteral("write"), rom, QStringLiteral("1000"), QStringLiteral("--colours")};
    args << sunset;
    const Run refused = cli(args);
    QCOMPARE(refused.code, 3);
    QVERIFY2(refused.err.contains("is read-only"), refused.err.constData());
    QCOMPARE(fileBytes(rom), before);
    // A dry run of a read-only ROM shows what would change.
    QCOMPARE(cli(QStringList(args) << QStringLiteral("--dry-run")).code, 0);
    // The dry run above worked on a copy of the arguments. Had its option been added to args
    // itself, this run would be a dry run too and the palette read back would be the old one.
    const Run forced = cli(args << QStringLiteral("--force"));
    QCOMPARE(forced.code, 0);
    QCOMPARE(textCodes(cli({QStringLiteral("read"), rom, QStringLiteral("1000")}).out), sunset);
}

namespace {

// Builds the JSON text of a palette pack: one object whose key "palettes" holds the entries in the
// order given. Messages number the entries from 1 in that order.
QByteArray pack(const QList<QJsonObject> &entries)
{
    QJsonArray list;
    for (const QJsonObject &entry : entries)
        list.append(entry);
    return QJsonDocument(QJsonObject{{QStringLiteral("palettes"), list}}).toJson();
}

// One pack entry with its colours listed directly. The offset stays text, so every notation can be
// tried; entries that name a file or leave out the colours are written out where they are needed.
QJsonObject entry(const char *offset, const char *layout, const QStringList &colours)
{
    return QJsonObject{{QStringLiteral("offset"), QString::fromLatin1(offset)},
                       {QStringLiteral("layout"), QString::fromLatin1(layout)},
                       {QStringLiteral("colours"), QJsonArray::fromStringList(colours)}};
}

} // namespace

void tst_Cli::applyAll()
{
    PaletteBank bank;
    std::copy(sunset.cbegin(), sunset.cend(), bank.begin());
    // The folder has to exist before the palette is written into it, because opening a file does
    // not create folders.
    QDir(dir.path()).mkdir(QStringLiteral("pals"));
    writeFile(QStringLiteral("pals/sunset.pal"), writeJascSinglePalette(bank, 1));
    // The third entry names its palette file relative to the pack. The program is started without
    // a working directory of its own choosing, so the file is found only if the path is taken from
    // the pack's folder.
    const QString packFile = writeFile(
        QStringLiteral("pack.json"),
        pack({entry("00001000", "raw", sunset), entry("$2000", "lz77", RomBuilder::palette(4)),
              QJsonObject{{QStringLiteral("offset"), QStringLiteral("3000")}, {QStringLiteral("layout"), QStringLiteral("lz77")},
                          {QStringLiteral("file"), QStringLiteral("pals/sunset.pal")}}}));
    // The stream at 0x3000 cannot take sunset: a copy of the pack without it.
    const QString fitting = writeFile(QStringLiteral("fitting.json"),
                                      pack({entry("00001000", "raw", sunset), entry("$2000", "lz77", RomBuilder::palette(4))}));
    const Run run = cli({QStringLiteral("apply"), rom, fitting, QStringLiteral("--json")});
    QCOMPARE(run.code, 0);
    const QJsonArray written = run.json().value(QLatin1String("written")).toArray();
    QCOMPARE(written.size(), 2);
    // The pack says lz77 for compressed palettes of either kind, and the report then names the one
    // actually found, here the literal record.
    QCOMPARE(written.at(1).toObject().value(QLatin1String("layout")).toString(), QStringLiteral("literal"));
    QCOMPARE(textCodes(cli({QStringLiteral("read"), rom, QStringLiteral("1000")}).out), sunset);
    QCOMPARE(textCodes(cli({QStringLiteral("read"), rom, QStringLiteral("2000"), QStringLiteral("--lz77")}).out),
             RomBuilder::palette(4));

    // A file relative to the pack's folder is read by its content; here it does not fit.
    const QByteArray before = fileBytes(rom);
    const Run refused = cli({QStringLiteral("apply"), rom, packFile});
    // Code 3 means the palette file was found and the stream was too small for it; a missing file
    // would have given 4.
    QCOMPARE(refused.code, 3);
    QCOMPARE(fileBytes(rom), before);
}

// In most rows a good entry comes before the bad one, so a program that wrote entries as it read
// them would leave a changed ROM behind.
void tst_Cli::applyWritesNothingWhenAnEntryIsRefused_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    QTest::newRow("last does not fit") << pack({entry("1000", "raw", sunset), entry("2000", "lz77", sunset),
                                                entry("3000", "lz77", sunset)})
                                       << 3 << "entry 3: The changed palette needs";
    // The clashing entries are the first and the third, with another between them and the offset
    // spelled in two ways. Overlaps must therefore be found across the whole pack and on the
    // parsed offsets.
    QTest::newRow("overlap") << pack({entry("2000", "lz77", sunset), entry("1000", "raw", sunset), entry("$2000", "lz77", seaBlue)})
                             << 3 << "The palettes at 00002000 and 00002000 would overlap";
    // A wrong colour list keeps the code for wrong arguments, 2, even when it comes from a pack.
    QTest::newRow("bad colour") << pack({entry("1000", "raw", sunset), entry("2000", "lz77", {"FF7F"})}) << 2
                                << "entry 2: 1 colours given";
    QTest::newRow("missing file") << pack({entry("1000", "raw", sunset),
                                           QJsonObject{{QStringLiteral("offset"), QStringLiteral("2000")},
                                                       {QStringLiteral("layout"), QStringLiteral("raw")},
                                                       {QStringLiteral("file"), QStringLiteral("gone.pal")}}})
                                  << 4 << "Cannot read the palette file";
    QTest::newRow("bad layout") << pack({QJsonObject{{QStringLiteral("offset"), QStringLiteral("2000")},
                                                     {QStringLiteral("layout"), QStringLiteral("tiles")}}})
                                << 3 << "entry 1: the key \"layout\"";
    QTest::newRow("not json") << QByteArray("{\"palettes\": [") << 3 << "is not a palette pack: not JSON";
}

// Whatever the reason for the refusal, the ROM must be the same byte for byte afterwards.
void tst_Cli::applyWritesNothingWhenAnEntryIsRefused()
{
    QFETCH(QByteArray, json);
    QFETCH(int, code);
    QFETCH(QString, reason);
    const QString packFile = writeFile(QStringLiteral("pack.json"), json);
    const QByteArray before = fileBytes(rom);
    const Run run = cli({QStringLiteral("apply"), rom, packFile});
    QCOMPARE(run.code, code);
    QVERIFY2(run.err.contains(reason.toUtf8()), run.err.constData());
    QCOMPARE(fileBytes(rom), before);
}

// With --out the changes go to a second file, so a read-only source needs no --force here, unlike
// in a write to the ROM itself.
void tst_Cli::applyOut()
{
    const QString packFile = writeFile(QStringLiteral("pack.json"), pack({entry("1000", "raw", sunset)}));
    const QByteArray before = fileBytes(rom);
    const QString out = path(QStringLiteral("new.gba"));
    // A clean ROM kept read-only is only read.
    QFile::setPermissions(rom, QFile::ReadOwner);
    const Run run = cli({QStringLiteral("apply"), rom, packFile, QStringLiteral("--out"), out});
    QCOMPARE(run.code, 0);
    QCOMPARE(fileBytes(rom), before);
    QByteArray expected = before;
    // A raw palette is sixteen colours of two bytes, so 32 bytes are replaced and the file keeps
    // its length.
    expected.replace(0x1000, 32, GamesEncoder::paletteBytes(sunset));
    QCOMPARE(fileBytes(out), expected);

    // Refused: an --out that exists keeps what it held, and no copy is left beside it.
    const QString failing = writeFile(QStringLiteral("failing.json"), pack({entry("1000", "raw", seaBlue), entry("3000", "lz77", sunset)}));
    // The first entry would put sea blue where the file now holds sunset. If it were applied
    // before the second entry is refused, the next comparison would fail.
    QCOMPARE(cli({QStringLiteral("apply"), rom, failing, QStringLiteral("--out"), out}).code, 3);
    QCOMPARE(fileBytes(out), expected);
    // The filter keeps every name that contains new.gba, hidden files included, so a leftover
    // temporary copy named after the target would appear beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("new.gba")), QStringList{"new.gba"});
}

// An empty type leaves the choice to the file extension. Two extensions are shared: .pal alone
// gives the jasc form, so jasc16 has to be named, and in the same way gpl is named to get that
// form in a .gpl file.
void tst_Cli::exportImportsToTheSameCodes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("reader");
    QTest::newRow("own") << "own" << "out.gpl" << 1;
    QTest::newRow("act by extension") << "" << "out.act" << 2;
    QTest::newRow("jasc by extension") << "" << "out.pal" << 3;
    QTest::newRow("tpl") << "tpl" << "out.tpl" << 4;
    QTest::newRow("gpl") << "gpl" << "gimp.gpl" << 5;
    QTest::newRow("jasc16") << "jasc16" << "one.pal" << 6;
}

// Exports the stream at 0x3000 and reads the file back with the matching reader, so a format
// passes only if no colour code changes on the way out and in.
void tst_Cli::exportImportsToTheSameCodes()
{
    QFETCH(QString, type);
    QFETCH(QString, name);
    QFETCH(int, reader);
    QStringList args{QStringLiteral("export"), rom, QStringLiteral("3000"), path(name), QStringLiteral("--lz77")};
    if (!type.isEmpty())
        args << QStringLiteral("--type") << type;
    const Run run = cli(args);
    QCOMPARE(run.code, 0);
    const PaletteRead back = readPalette(fileBytes(path(name)), reader);
    QVERIFY(back.accepted());
    QCOMPARE(back.colors.mid(0, 16), GamesEncoder::paletteWithRepeats(3));
    // Type 6 holds a single palette of 16 colours. The others hold a full bank of 256, with the
    // exported palette first.
    QCOMPARE(back.colors.size(), reader == 6 ? 16 : 256);
}

// A bank is sixteen palettes in a row. Raw ones must follow each other directly, 32 bytes apart;
// compressed ones may have gaps, so the next stream has to be searched for.
void tst_Cli::exportBank()
{
    // The raw palettes fill 0x800 to 0x9FF and the streams start at 0x2000. They use different
    // palette numbers, 0 to 15 and 20 to 35, so an export from the wrong place cannot match.
    RomBuilder bankRom(0x4000, "ZXAE");
    for (int index = 0; index < 16; ++index)
        bankRom.raw(0x800 + 32 * index, RomBuilder::palette(index));
    // Streams 0x100 apart, with other bytes between them.
    for (int index = 0; index < 16; ++index)
        bankRom.bytes(0x2000 + 0x100 * index, GamesEncoder::paletteStream(RomBuilder::palette(index + 20)));
    const QString file = bankRom.write(path(QStringLiteral("bank.gba")));
    for (const bool lz77 : {false, true}) {
        QStringList args{QStringLiteral("export"), file, lz77 ? QStringLiteral("2000") : QStringLiteral("800"),
                         path(QStringLiteral("bank.gpl")), QStringLiteral("--bank")};
        if (lz77)
            args << QStringLiteral("--lz77");
        QCOMPARE(cli(args).code, 0);
        const PaletteRead back = readPalette(fileBytes(path(QStringLiteral("bank.gpl"))), 1);
        QVERIFY(back.accepted());
        for (int index = 0; index < 16; ++index)
            QCOMPARE(back.colors.mid(16 * index, 16), RomBuilder::palette(index + (lz77 ? 20 : 0)));
    }
    // Fewer than 16 palettes before the end: no file.
    const Run cut = cli({QStringLiteral("export"), file, QStringLiteral("3E20"), path(QStringLiteral("cut.gpl")), QStringLiteral("--bank")});
    // From 0x3E20 to the end at 0x4000 there are 480 bytes, which is 15 palettes of 32 bytes: one
    // short of a bank.
    QCOMPARE(cut.code, 3);
    QVERIFY(cut.err.contains("Only 15 palettes follow 00003E20"));
    QVERIFY(!QFile::exists(path(QStringLiteral("cut.gpl"))));
}

// Searches for colours in a given order and checks the order of the results, the compressed
// search, the limit, mixed colour notations and a search without result.
void tst_Cli::findInOffsetOrder()
{
    RomBuilder found(0x4000, "ZXAE");
    // The odd offset 0x301 checks that raw palettes are found at any byte and not only at even
    // addresses.
    found.raw(0x301, seaBlue).raw(0x1000, seaBlue).compressed(0x2000, seaBlue);
    const QString file = found.write(path(QStringLiteral("found.gba")));
    // Four colours are eight bytes, exactly what one group of the literal record holds before its
    // next flag byte. A longer search could not match the record's bytes as raw colours.
    const QStringList four = seaBlue.mid(0, 4);

    Run run = cli(QStringList{QStringLiteral("find"), file, QStringLiteral("--json")} + four);
    QCOMPARE(run.code, 0);
    QStringList rows;
    for (const QJsonValue &match : run.json().value(QLatin1String("matches")).toArray()) {
        const QJsonObject object = match.toObject();
        rows << object.value(QLatin1String("offset")).toString() + u' ' + object.value(QLatin1String("layout")).toString()
                    + u' ' + QString::number(object.value(QLatin1String("matched")).toInt());
        // A match lists a whole palette of sixteen colours although only four were searched for.
        QCOMPARE(object.value(QLatin1String("colours")).toArray().size(), 16);
    }
    // The record's colour bytes hold the first four colours raw as well.
    QCOMPARE(rows, QStringList({"00000301 raw 4", "00001000 raw 4", "00002005 raw 4"}));

    // With --lz77 the record is reported at its own start, 0x2000. The raw search above saw its
    // colours at 0x2005, after four header bytes and one flag byte.
    run = cli(QStringList{QStringLiteral("find"), file, QStringLiteral("--lz77")} + four);
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out.split('\n').at(1).split('\t').mid(0, 3), QList<QByteArray>({"00002000", "literal", "4"}));

    run = cli(QStringList{QStringLiteral("find"), file, QStringLiteral("--limit"), QStringLiteral("1")} + four);
    // The heading and one row; the heading does not count towards the limit.
    QCOMPARE(run.out.count('\n'), 2);
    // Colours in the other notations find the same.
    const QString first = QStringLiteral("#") + ColorCodeToRgbHex(seaBlue.at(0), false);
    // One colour is given as RGB with a leading # and the other as a plain code, so notations can
    // be mixed within a search.
    run = cli({QStringLiteral("find"), file, first, seaBlue.at(1)});
    QCOMPARE(run.code, 0);
    QVERIFY(run.out.contains("00001000\traw\t2"));

    run = cli({QStringLiteral("find"), file, QStringLiteral("7FFF"), QStringLiteral("0000")});
    // A search without result is code 1, apart from wrong arguments and unreadable files, so that
    // a script can tell them apart.
    QCOMPARE(run.code, 1);
    QVERIFY(run.err.contains("Palette not found."));
}

// Without a fixed order a match is a window of 32 bytes that holds some of the colours, and the
// results are ranked by how many it holds rather than by offset.
void tst_Cli::findAnyOrder()
{
    RomBuilder found(0x4000, "ZXAE");
    found.raw(0x1000, seaBlue).compressed(0x2000, sunset);
    const QString file = found.write(path(QStringLiteral("found.gba")));
    // Two of sea blue's colours backwards and one of sunset's: sea blue ranks first.
    const Run run = cli({QStringLiteral("find"), file, seaBlue.at(5), seaBlue.at(2), sunset.at(7), QStringLiteral("--any-order"),
                         QStringLiteral("--min"), QStringLiteral("1"), QStringLiteral("--json")});
    QCOMPARE(run.code, 0);
    const QJsonArray matches = run.json().value(QLatin1String("matches")).toArray();
    QVERIFY(matches.size() >= 2);
    QCOMPARE(matches.at(0).toObject().value(QLatin1String("matched")).toInt(), 2);
    // The window over sea blue that holds the fewest other colours.
    const qint64 best = matches.at(0).toObject().value(QLatin1String("offset")).toString().toLongLong(nullptr, 16);
    // A window of 32 bytes touches the palette at 0x1000 to 0x101F only if it starts after 0xFE0
    // and before 0x1020. The exact start depends on the bytes around the palette, so a range is
    // checked.
    QVERIFY(best > 0x1000 - 32 && best < 0x1020);
    // Windows with a single colour are listed because of --min 1, and they come after the better
    // ones.
    QCOMPARE(matches.last().toObject().value(QLatin1String("matched")).toInt(), 1);
    // Streams only with --lz77.
    const Run streams = cli({QStringLiteral("find"), file, sunset.at(7), QStringLiteral("--any-order"), QStringLiteral("--lz77"),
                             QStringLiteral("--json")});
    QCOMPARE(streams.code, 0);
    const QJsonArray only = streams.json().value(QLatin1String("matches")).toArray();
    QCOMPARE(only.size(), 1);
    QCOMPARE(only.at(0).toObject().value(QLatin1String("offset")).toString(), QStringLiteral("00002000"));
}

// Puts three streams with different decoded sizes into a ROM and checks that each is found and
// given its kind: 32 bytes as palette16, 96 as tiles and 512 as palette256.
void tst_Cli::scan()
{
    QByteArray tiles(96, '\0');
    for (int i = 0; i < tiles.size(); ++i)
        tiles[i] = char(i % 7);
    // Only the low byte of each two-byte colour is filled, with values from 0x20 to 0x7F. The high
    // byte stays zero, so bit 15 is clear in all 256 colours and the data can pass for a palette.
    QByteArray big(512, '\0');
    for (int i = 0; i < big.size(); i += 2)
        big[i] = char(0x20 + (i / 2) % 0x60);
    RomBuilder streams = RomBuilder(0x8000, "ZXAE");
    streams.compressed(0x100, seaBlue);
    // The odd offset shows that streams are found at any byte.
    streams.bytes(0x1001, Lz77::Encode(tiles));
    streams.bytes(0x2000, Lz77::Encode(big));
    const QString file = streams.write(path(QStringLiteral("streams.gba")));

    const Run text = cli({QStringLiteral("scan"), file});
    QCOMPARE(text.code, 0);
    QCOMPARE(text.out.split('\n').first(), QByteArray("# offset\tlength\tdecoded_size\tkind"));
    const Run json = cli({QStringLiteral("scan"), file, QStringLiteral("--json")});
    QCOMPARE(json.code, 0);
    const QJsonArray list = json.json().value(QLatin1String("streams")).toArray();
    QStringList seen;
    for (const QJsonValue &stream : list) {
        const QJsonObject object = stream.toObject();
        seen << object.value(QLatin1String("offset")).toString() + u' ' + object.value(QLatin1String("kind")).toString() + u' '
                    + QString::number(object.value(QLatin1String("decoded_size")).toInt());
    }
    QCOMPARE(seen, QStringList({"00000100 palette16 32", "00001001 tiles 96", "00002000 palette256 512"}));
    // Length is the size in the ROM, not the decoded size: 4 header bytes, 4 flag bytes and 32
    // colour bytes make 40.
    QCOMPARE(list.at(0).toObject().value(QLatin1String("length")).toInt(), 40);
    QCOMPARE(text.out.count('\n'), 4);

    const Run limited = cli({QStringLiteral("scan"), file, QStringLiteral("--min-size"), QStringLiteral("64"),
                             QStringLiteral("--max-size"), QStringLiteral("0x100"), QStringLiteral("--json")});
    // Only the 96-byte stream lies between 64 and 256. Plain digits are decimal for sizes, unlike
    // for offsets: read as hexadecimal, 64 would be 100 and would shut this stream out too.
    QCOMPARE(limited.json().value(QLatin1String("streams")).toArray().size(), 1);
    const Run none = cli({QStringLiteral("scan"), file, QStringLiteral("--min-size"), QStringLiteral("1000")});
    QCOMPARE(none.code, 1);
    // The heading is printed even when no stream qualifies, and the code is 1 as for a search
    // without result.
    QCOMPARE(none.out, QByteArray("# offset\tlength\tdecoded_size\tkind\n"));
}

// Only the section named after the ROM's game code is listed, so the entry under OTHR must not
// appear.
void tst_Cli::bookmarks()
{
    const QString ini = writeFile(QStringLiteral("Bookmarks.ini"),
                                  "[OTHR]\r\nElsewhere=00000100\r\n[ZXAE]\r\nsea=00001000\r\n<C>Hero=00002000\r\nBoss=00003000\r\n");
    const Run json = cli({QStringLiteral("bookmarks"), rom, QStringLiteral("--file"), ini, QStringLiteral("--json")});
    QCOMPARE(json.code, 0);
    QStringList rows;
    for (const QJsonValue &mark : json.json().value(QLatin1String("bookmarks")).toArray()) {
        const QJsonObject object = mark.toObject();
        rows << object.value(QLatin1String("description")).toString() + u'=' + object.value(QLatin1String("offset")).toString()
                    + u' ' + object.value(QLatin1String("layout")).toString();
    }
    // The rows are sorted by description and not in file order. The layout comes from the <C>
    // mark, which stays in the description: Boss has no mark and is listed as raw although a
    // stream lies at 0x3000.
    QCOMPARE(rows, QStringList({"<C>Hero=00002000 lz77", "Boss=00003000 raw", "sea=00001000 raw"}));
    const Run text = cli({QStringLiteral("bookmarks"), rom, QStringLiteral("--file"), ini});
    QCOMPARE(text.out, QByteArray("# description\toffset\tlayout\n<C>Hero\t00002000\tlz77\nBoss\t00003000\traw\nsea\t00001000\traw\n"));
}

// The README's script, run as a user would, with zixara-cli on the PATH.
void tst_Cli::readmeScript()
{
    const QByteArray readme = fileBytes(QStringLiteral(ZIXARA_README_PATH));
    // The script is found by the marker comment directly before its code block. Both have to stay
    // together in the README, or the next check fails.
    const qsizetype marker = readme.indexOf("<!-- cli-script -->\n```sh\n");
    QVERIFY(marker >= 0);
    // The script starts on the line after the opening fence and ends before the next fence, so
    // neither fence reaches the shell.
    const qsizetype start = readme.indexOf('\n', readme.indexOf("```sh", marker)) + 1;
    const QByteArray script = readme.mid(start, readme.indexOf("```", start) - start);
    const QString file = writeFile(QStringLiteral("recolour.sh"), script);

    RomBuilder game(0x8000, "ZXAE");
    // Four colours at an odd offset, which the script has to find by searching. This replaces the
    // ROM that init() built under the same name.
    game.raw(0x4321, {QStringLiteral("FF7F"), QStringLiteral("1F00"), QStringLiteral("E003"), QStringLiteral("007C")});
    game.write(path(QStringLiteral("game.gba")));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The folder of the program under test goes in front, so an installed copy elsewhere on the
    // PATH is not run instead.
    env.insert(QStringLiteral("PATH"), QFileInfo(QStringLiteral(ZIXARA_CLI_PATH)).absolutePath() + u':' + env.value(QStringLiteral("PATH")));
    process.setProcessEnvironment(env);
    // The script is run in the temporary folder, where its ROM game.gba lies.
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral("sh"), {file});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(process.readAllStandardOutput().endsWith("wrote 00004321\n"));
    // Only the second colour differs from what was put in, 007C instead of 1F00. The other three
    // must come through unchanged.
    QCOMPARE(fileBytes(path(QStringLiteral("game.gba"))).mid(0x4321, 8), QByteArray::fromHex("FF7F007CE003007C"));

    // No such colours: the script stops with find's exit code.
    RomBuilder(0x8000, "ZXAE").write(path(QStringLiteral("game.gba")));
    // The process object is used again and keeps its environment and working directory; only the
    // ROM is different.
    process.start(QStringLiteral("sh"), {file});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 1);
}

// Creates an application object without a graphical interface, so the tests run where no display
// exists. The include after it brings in the meta-object code, which is needed here because the
// test class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_Cli)
#include "tst_cli.moc"
