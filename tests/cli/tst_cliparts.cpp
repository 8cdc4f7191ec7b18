/*
 * Runs table-driven tests over the parts of the command line: splitting words into a command's
 * arguments and options, reading a pack file, applying a pack to a ROM when a write fails, and
 * splitting colour words. Every test fetches one row from the matching _data method and checks one
 * call against it. Where a call writes output, it is given temporary stdio files, and the text is
 * read back from those. Error numbers are compared as int, with 0 standing for success.
 */
#include <QtTest>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliPack.h"
#include "io/FileIo.h"
#include "support/RomBuilder.h"
#include "toolkit/StringIds.h"

#include <QTemporaryDir>
#include <cstdio>

using namespace CliArguments;
using namespace StringId::CommandLine;

namespace {

// Reads back the whole of a stream the code under test has written to. It moves the stream's
// position, so it is called after the writing is over.
QByteArray contents(std::FILE *file)
{
    // C requires a flush or a reposition between writing and reading the same stream; the rewind
    // then starts the read at the first byte.
    std::fflush(file);
    std::rewind(file);
    QByteArray bytes;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, qsizetype(got));
    return bytes;
}

// A file that can't be opened gives an empty array, the same as an empty file does.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not run as a test:
// it fills the table, and the slot of the same name without the ending runs once for each row.
class tst_CliParts : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void packs_data();
    void packs();
    void applyPutsBackWhenAWriteFails_data();
    void applyPutsBackWhenAWriteFails();
    void colourWords_data();
    void colourWords();
};

void tst_CliParts::parse_data()
{
    QTest::addColumn<QStringList>("words");
    // 0 for a parse that succeeds, else the error's id; with an error the two columns after it are
    // not looked at.
    QTest::addColumn<int>("error");
    QTest::addColumn<QStringList>("positional");
    QTest::addColumn<QString>("option"); // name=value1,value2 of one option, or a flag
    QTest::newRow("positional and flag") << QStringList{"read", "rom.gba", "1000", "--lz77"} << 0
                                         << QStringList{"rom.gba", "1000"} << "lz77";
    QTest::newRow("value after =") << QStringList{"read", "rom.gba", "0", "--format=jasc"} << 0
                                   << QStringList{"rom.gba", "0"} << "format=jasc";
    // --colours takes words until one starts another option: FF7F and #FFFFFF are its values, and
    // --lz77 is left as a flag.
    QTest::newRow("list ends at the next option") << QStringList{"write", "r", "0", "--colours", "FF7F", "#FFFFFF", "--lz77"} << 0
                                                  << QStringList{"r", "0"} << "colours=FF7F,#FFFFFF";
    QTest::newRow("more positional") << QStringList{"find", "r", "FF7F", "0000", "--limit", "3"} << 0
                                     << QStringList{"r", "FF7F", "0000"} << "limit=3";
    QTest::newRow("after --, words are arguments") << QStringList{"info", "--", "--odd.gba"} << 0 << QStringList{"--odd.gba"} << "";
    QTest::newRow("help needs no arguments") << QStringList{"write", "--help"} << 0 << QStringList{} << "";
    QTest::newRow("no command") << QStringList{} << int(NoCommand) << QStringList{} << "";
    QTest::newRow("unknown command") << QStringList{"paint"} << int(UnknownCommand) << QStringList{} << "";
    QTest::newRow("unknown option") << QStringList{"info", "r", "--lz77"} << int(UnknownOption) << QStringList{} << "";
    QTest::newRow("value missing") << QStringList{"read", "r", "0", "--format"} << int(OptionNeedsValue) << QStringList{} << "";
    QTest::newRow("value is the next option") << QStringList{"write", "r", "0", "--file", "--lz77"} << int(OptionNeedsValue)
                                              << QStringList{} << "";
    QTest::newRow("flag with a value") << QStringList{"read", "r", "0", "--lz77=yes"} << int(FlagTakesNoValue) << QStringList{} << "";
    QTest::newRow("not a choice") << QStringList{"find", "r", "FF7F", "--tolerance", "3"} << int(BadChoice) << QStringList{} << "";
    QTest::newRow("missing argument") << QStringList{"export", "r", "0"} << int(MissingArgument) << QStringList{} << "";
    QTest::newRow("extra argument") << QStringList{"scan", "r", "s"} << int(ExtraArgument) << QStringList{} << "";
}

void tst_CliParts::parse()
{
    QFETCH(QStringList, words);
    QFETCH(int, error);
    QFETCH(QStringList, positional);
    QFETCH(QString, option);
    const Result result = Parse(Cli::commands(), words);
    if (error) {
        QVERIFY(!result.parsed);
        QCOMPARE(result.error.id, error);
        return;
    }
    QVERIFY(result.parsed);
    QCOMPARE(result.parsed->positional, positional);
    if (option.contains(u'=')) {
        // The split is at the first = only: format=jasc gives the name format and a list of one,
        // colours=FF7F,#FFFFFF a list of two.
        const QString name = option.section(u'=', 0, 0);
        QCOMPARE(result.parsed->list(name), option.section(u'=', 1).split(u','));
    } else if (!option.isEmpty()) {
        QVERIFY(result.parsed->flags.contains(option));
    }
}

void tst_CliParts::packs_data()
{
    QTest::addColumn<QByteArray>("json");
    // Entries count from 1 here, and 0 means no entry is to blame: a file that isn't JSON gives 0,
    // a bad first entry gives 1.
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("error");
    QTest::newRow("colours and file")
        << QByteArray(R"({"palettes":[{"offset":"1000","layout":"raw","colours":["FF7F"]},{"offset":"3000","layout":"lz77","file":"a.pal"}]})")
        << 0 << 0;
    QTest::newRow("not json") << QByteArray("{") << 0 << int(NotJson);
    QTest::newRow("no list") << QByteArray(R"({"palette":[]})") << 0 << int(PackNoPalettes);
    // 4096 is 0x1000, but the offset must be a JSON string; a number counts as a missing key.
    QTest::newRow("offset as a number") << QByteArray(R"({"palettes":[{"offset":4096,"layout":"raw","colours":[]}]})") << 1
                                        << int(PackMissingKey);
    QTest::newRow("both") << QByteArray(R"({"palettes":[{"offset":"0","layout":"raw","colours":[],"file":"a"}]})") << 1
                          << int(PackColoursOrFile);
    QTest::newRow("colour not text") << QByteArray(R"({"palettes":[{"offset":"0","layout":"raw","colours":[1]}]})") << 1
                                     << int(PackMissingKey);
}

void tst_CliParts::packs()
{
    QFETCH(QByteArray, json);
    QFETCH(int, entry);
    QFETCH(int, error);
    const CliPack::Pack pack = CliPack::Parse(json);
    QCOMPARE(pack.id, error);
    QCOMPARE(pack.entry, entry);
    if (!error) {
        QCOMPARE(int(pack.entries.size()), 2);
        QCOMPARE(pack.entries[0].colours, QStringList{"FF7F"});
        QVERIFY(pack.entries[1].compressed);
        QCOMPARE(pack.entries[1].file, QStringLiteral("a.pal"));
    }
}

void tst_CliParts::applyPutsBackWhenAWriteFails_data()
{
    // Whether the fault goes on after the budget is used up, so that putting back the first
    // palette fails as well.
    QTest::addColumn<bool>("lasting");
    QTest::addColumn<QString>("message");
    QTest::newRow("a passing fault: all put back") << false << "the 1 palettes written before it were put back";
    QTest::newRow("the disk stays full: damaged") << true << "the ROM is damaged from offset 00001000";
}

// The second of two entries fails as it is written: the first is written back as it was.
void tst_CliParts::applyPutsBackWhenAWriteFails()
{
    QFETCH(bool, lasting);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString rom = RomBuilder(0x4000).write(dir.filePath(QStringLiteral("game.gba")));
    const QByteArray before = fileBytes(rom);
    QFile pack(dir.filePath(QStringLiteral("pack.json")));
    QVERIFY(pack.open(QIODevice::WriteOnly));
    // Makes the inside of a JSON array: the codes are joined with quote, comma, quote and the
    // outer quotes added. arg() then puts the result in both places marked %1.
    const QString colours = QStringLiteral("\"") + RomBuilder::palette(2).join(QStringLiteral("\",\"")) + u'"';
    pack.write(QStringLiteral(R"({"palettes":[{"offset":"1000","layout":"raw","colours":[%1]},)"
                              R"({"offset":"2000","layout":"raw","colours":[%1]}]})")
                   .arg(colours)
                   .toUtf8());
    pack.close();

    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    int code = 0;
    {
        FileIo::WriteFaults faults;
        // A raw palette is 16 colours of 2 bytes, 32 in all, so 40 bytes leave 40 - 32 = 8 for the
        // second.
        faults.budget = 40; // the first palette, and 8 bytes of the second
        faults.lasting = lasting;
        const FileIo::ScopedWriteFaults scoped(faults);
        code = Cli::run({QStringLiteral("apply"), rom, pack.fileName()}, out, err);
    }
    const QByteArray errors = contents(err);
    std::fclose(out);
    std::fclose(err);
    QCOMPARE(code, 4);
    QVERIFY2(errors.contains(message.toUtf8()), errors.constData());
    QCOMPARE(errors.count('\n'), 1); // one line: what failed and what the ROM holds now
    if (!lasting)
        QCOMPARE(fileBytes(rom), before);
}

// Colour words as a grid's codes copied out carry them: several a word, between runs of white
// space, commas and semicolons; anything else in a colour makes it no colour.
void tst_CliParts::colourWords_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("codes");

    const QStringList four = {QStringLiteral("FF7F"), QStringLiteral("1F00"), QStringLiteral("E003"),
                              QStringLiteral("007C")};
    QTest::newRow("one a word") << four << true << four;
    QTest::newRow("mixed separators") << QStringList{QStringLiteral("FF7F,1F00;E003\t007C")} << true << four;
    // Two codes come from each word; the empty pieces between and around separators are dropped.
    QTest::newRow("runs and ends") << QStringList{QStringLiteral(" ,FF7F  1F00;;"), QStringLiteral("\r\nE003,,007C\v\f")}
                                   << true << four;
    // Codes are written low byte first. Red FF becomes 31 in the low five bits, 0x001F, so 1F00;
    // the value 0x7C1F becomes 1F7C.
    QTest::newRow("other notations") << QStringList{QStringLiteral("#FF0000;0x7C1F")} << true
                                     << QStringList{QStringLiteral("1F00"), QStringLiteral("1F7C")};
    // No colours at all is accepted and gives an empty list, which is different from the refused
    // rows, where no list comes back.
    QTest::newRow("only separators") << QStringList{QStringLiteral(" ,; ")} << true << QStringList();
    // G is no hex digit. One bad colour refuses the whole read, so the good FF7F is not returned
    // either.
    QTest::newRow("bad colour among good") << QStringList{QStringLiteral("FF7F,1F0G")} << false << QStringList();
    // A no-break space is no separator.
    QTest::newRow("no-break space") << QStringList{QStringLiteral("FF7F") + QChar(0xA0) + QStringLiteral("1F00")}
                                    << false << QStringList();
}

void tst_CliParts::colourWords()
{
    QFETCH(QStringList, words);
    QFETCH(bool, accepted);
    QFETCH(QStringList, codes);
    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    QVERIFY(out && err);
    CliOutput::Writer writer(false, out, err);
    // Starts as Done, so the accepted rows show that a good read leaves it at that, and the
    // refused ones that it is set.
    int exit = CliOutput::Done;
    const std::optional<QStringList> read = Cli::colourWords(words, writer, exit);
    if (!accepted) {
        QVERIFY(!read);
        QCOMPARE(exit, int(CliOutput::Usage));
        QVERIFY(contents(err).startsWith("zixara-cli: "));
    } else {
        QVERIFY(read);
        QCOMPARE(*read, codes);
        QCOMPARE(exit, int(CliOutput::Done));
    }
    std::fclose(out);
    std::fclose(err);
}

QTEST_GUILESS_MAIN(tst_CliParts)
#include "tst_cliparts.moc"
