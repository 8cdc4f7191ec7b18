/*
 * Table-driven Qt tests of how palette bytes become colour codes and how those codes land in a
 * 256-cell bank. Qt Test runs each function ending in _data first, then the slot of the same name
 * once for each row, so the two are tied by name and by the column names they share. The reading
 * tests build files in memory, pass them to readPalette under a range of type numbers and compare
 * the result. The placing test fills a bank with a marker colour and checks all its cells
 * afterwards. Rows share no state, so their order does not matter.
 */
#include <QtTest>

#include "color/GbaColor.h"
#include "palfiles/PaletteFormats.h"
#include "support/PaletteFileShapes.h"

// Files shaped as the palette tools write them, read by their contents under every file type,
// and the colours put into a bank.
namespace {

// Copies the codes into the leading cells and leaves the rest as a new bank has them. There is no
// length check, so a list longer than the bank would write past its end.
PaletteBank bankOf(const QStringList &codes)
{
    PaletteBank bank;
    std::copy(codes.cbegin(), codes.cend(), bank.begin());
    return bank;
}

}  // namespace

class tst_PaletteImport : public QObject
{
    Q_OBJECT

private slots:
    void contentDecides_data();
    void contentDecides();
    void typeDecidesUnmarkedFiles_data();
    void typeDecidesUnmarkedFiles();
    void placeColors_data();
    void placeColors();
};

void tst_PaletteImport::contentDecides_data()
{
    // The << values of a row must follow this column order and these exact types. A row has no
    // type column, because its one expected result must hold for every type number the test tries.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("colors");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("line");

    const QList<Rgb> c16 = sampleColors(16);
    const QList<Rgb> c256 = sampleColors(256);
    const int ok = int(PaletteFault::None);
    QTest::newRow("GIMP 16") << gimpFile(c16, "Columns: 4\n") << codesOf(c16) << ok << 0;
    QTest::newRow("GIMP 256") << gimpFile(c256, "Columns: 16\n") << codesOf(c256) << ok << 0;
    QTest::newRow("GIMP 256, no Columns") << gimpFile(c256, "") << codesOf(c256) << ok << 0;
    QTest::newRow("JASC 16 CR LF") << jascFile(c16, "\r\n", 16) << codesOf(c16) << ok << 0;
    QTest::newRow("JASC 16 LF") << jascFile(c16, "\n", 16) << codesOf(c16) << ok << 0;
    QTest::newRow("JASC 256") << jascFile(c256, "\r\n", 256) << codesOf(c256) << ok << 0;
    // The header promises 16 colours but only 15 follow. The fault concerns the file as a whole,
    // so the expected line is 0 and no partial list of colours may come back.
    QTest::newRow("JASC announcing 16, holding 15")
        << jascFile(c16.mid(0, 15), "\r\n", 16) << QStringList() << int(PaletteFault::CountMismatch) << 0;
    QTest::newRow("act 768") << rgbBytes(c256) << codesOf(c256) << ok << 0;
    // 16 colours take 48 bytes and 720 zeros pad them to 768. The four closing bytes make 772, and
    // the first two, 0x0010, give the count of 16, so the padding must not come back as black
    // colours.
    QTest::newRow("act 772 of 16")
        << rgbBytes(c16) + QByteArray(720, '\0') + QByteArray::fromHex("0010FFFF") << codesOf(c16)
        << ok << 0;
    QTest::newRow("hex 16") << hexFile(c16) << codesOf(c16) << ok << 0;
    QTest::newRow("own") << writeOwnPalette(bankOf(codesOf(c256))) << codesOf(c256) << ok << 0;
    // The last colour's bytes look like a count of 16 to a table of 772 bytes.
    QList<Rgb> tpl = c256;
    tpl.last() = {1, 0, 16};
    // The explicit length of 4 keeps the zero byte, which would otherwise end the string. The 4
    // bytes and 256 * 3 colour bytes make 772, the same length as the act row above, so length
    // alone cannot tell the two kinds apart.
    QTest::newRow("tpl") << QByteArray("TPL\0", 4) + rgbBytes(tpl) << codesOf(tpl) << ok << 0;
    QTest::newRow("written as GIMP") << writeGimpPalette(bankOf(codesOf(c256)), "BPEE")
                                     << codesOf(c256) << ok << 0;
    // Index 2 is the second group of 16 cells, so the expected codes are those of cells 16 to 31.
    QTest::newRow("written as JASC of index 2")
        << writeJascSinglePalette(bankOf(codesOf(c256)), 2) << codesOf(c256).mid(16, 16) << ok << 0;
    // A file that says what it is but is broken gets its own kind's reason, even where another
    // type's reader would take its bytes.
    QByteArray brokenJasc = jascFile(c256, "\r\n", 256);
    // Starting at byte 40 skips the short header lines, so the blank found lies between two values
    // of a colour.
    const qsizetype blank = brokenJasc.indexOf(' ', 40);
    brokenJasc.replace(blank, 1, "  ");  // an empty field
    // Lines count from 1, hence the line ends before the blank plus one. Doubling the blank does
    // not change the bytes before it, so counting after the replacement is still right.
    const int brokenLine = int(brokenJasc.left(blank).count('\n')) + 1;
    QTest::newRow("JASC 256 with a bad line") << brokenJasc << QStringList()
                                              << int(PaletteFault::BadValue) << brokenLine;
    QList<Rgb> tooBright = c256;
    tooBright[100].g = 300;  // on line 105, after four lines of header and comment
    QTest::newRow("GIMP with 300") << gimpFile(tooBright, "") << QStringList()
                                   << int(PaletteFault::BadValue) << 105;
    QTest::newRow("empty file") << QByteArray() << QStringList() << int(PaletteFault::NotAPalette) << 0;
    // A PNG signature and filler make 308 bytes, too few for the 768 that 256 three-byte colours
    // need, so the byte formats must refuse it too.
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, 'x')
                               << QStringList() << int(PaletteFault::NotAPalette) << 0;
}

void tst_PaletteImport::contentDecides()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, colors);
    QFETCH(int, fault);
    QFETCH(int, line);
    // Every type of the import list, and a dialog that reported none.
    for (int type = 0; type <= int(paletteFormats().size()); ++type) {
        const PaletteRead read = readPalette(bytes, type);
        // The message names the type because one row covers the whole loop. A failed check leaves
        // the function, so later types are not tried for that row.
        QVERIFY2(int(read.fault) == fault, qPrintable(QStringLiteral("type %1: fault %2")
                                                          .arg(type)
                                                          .arg(int(read.fault))));
        QCOMPARE(read.colors, colors);
        QCOMPARE(read.line, line);
    }
}

void tst_PaletteImport::typeDecidesUnmarkedFiles_data()
{
    // Files that carry no kind's mark are read only by the chosen type's reader; the byte
    // formats fit any file long enough.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("readingTypes");
    QTest::addColumn<int>("count");

    PaletteBank bank;
    bank[0] = "1F00";
    QByteArray headless = writeOwnPalette(bank);
    // The replacement must hit the header. If the text were not found, the file would keep its
    // mark and the types expected to refuse it would read it.
    headless.replace("[ZIX Palette]", "my colours");
    QTest::newRow("own without its header") << headless << QList<int>{1, 2, 4} << 256;
    // The bytes follow a fixed pattern, 3, 10, 17 and so on, wrapping at 256, so each run sees the
    // same file. 1000 bytes hold more than 256 colours, yet the count expected is 256.
    QByteArray random(1000, '\0');
    for (int k = 0; k < random.size(); ++k)
        random[k] = char(k * 7 + 3);
    QTest::newRow("1000 bytes") << random << QList<int>{2, 4} << 256;
    QByteArray jascLike = writeJascPalette(bank);
    jascLike.replace("JASC-PAL", "PAL");
    // Types 2 and 4 take this as plain bytes, as they do the row above, while 3 and 6 also accept
    // it without the mark.
    QTest::newRow("JASC without its header") << jascLike << QList<int>{2, 3, 4, 6} << 256;
}

void tst_PaletteImport::typeDecidesUnmarkedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, readingTypes);
    QFETCH(int, count);
    // Starts at 1, because 0 stands for no type chosen and this test is about what a chosen type
    // does.
    for (int type = 1; type <= int(paletteFormats().size()); ++type) {
        const PaletteRead read = readPalette(bytes, type);
        if (readingTypes.contains(type)) {
            QVERIFY2(read, qPrintable(QString::number(type)));
            // Only the number of colours is checked, since the same bytes mean different colours
            // to different readers.
            QCOMPARE(read.colors.size(), count);
        } else {
            QVERIFY2(read.fault == PaletteFault::NotAPalette, qPrintable(QString::number(type)));
        }
    }
}

void tst_PaletteImport::placeColors_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("shownIndex");
    QTest::addColumn<int>("firstCell");  // where the file's first colour goes
    QTest::addColumn<int>("placed");     // how many of its colours fit
    QTest::addColumn<int>("indexAfter");

    // A full 256 colours ignore the shown index, start at cell 0 and move the index to 1. One
    // colour fewer respects the index, as the 255 rows show.
    QTest::newRow("whole bank at index 5") << 256 << 5 << 0 << 256 << 1;
    // The first cell is (index - 1) * 16, here 4 * 16 = 64.
    QTest::newRow("16 at index 5") << 16 << 5 << 64 << 16 << 5;
    QTest::newRow("16 at index 1") << 16 << 1 << 0 << 16 << 1;
    QTest::newRow("16 at index 16") << 16 << 16 << 240 << 16 << 16;
    QTest::newRow("17 at index 16 stop at the last cell") << 17 << 16 << 240 << 16 << 16;
    QTest::newRow("1 at index 3") << 1 << 3 << 32 << 1 << 3;
    QTest::newRow("255 at index 1") << 255 << 1 << 0 << 255 << 1;
    // Starting at cell 16 leaves 256 - 16 = 240 cells, so the last 15 colours are dropped instead
    // of wrapping round to cell 0.
    QTest::newRow("255 at index 2") << 255 << 2 << 16 << 240 << 2;
    // An index outside 1 to 16, here 0 and below 17, falls back to cell 0 and index 1.
    QTest::newRow("no index shown") << 16 << 0 << 0 << 16 << 1;
    QTest::newRow("index past 16") << 16 << 17 << 0 << 16 << 1;
}

void tst_PaletteImport::placeColors()
{
    QFETCH(int, count);
    QFETCH(int, shownIndex);
    QFETCH(int, firstCell);
    QFETCH(int, placed);
    QFETCH(int, indexAfter);
    PaletteBank bank;
    // The filler shows up any cell written outside the expected range. The colours built below
    // have 0x7C or 0x03 as their second byte, so none can be mistaken for it, and k stays below
    // 256, so no two are alike.
    bank.fill(QStringLiteral("2104"));
    bank[200] = QString();  // an empty cell stays empty unless covered
    QStringList colors;
    for (int k = 0; k < count; ++k)
        colors.append(BytesToColorCode(quint8(k), quint8(k % 2 ? 0x7C : 0x03)));
    // The leading :: is needed because the test slot of the same name hides the free function
    // inside this class. The call changes the bank in place and returns the index to show next.
    QCOMPARE(::placeColors(bank, colors, shownIndex), indexAfter);
    for (int cell = 0; cell < 256; ++cell) {
        // The covered range excludes its end: 16 colours from cell 64 cover 64 to 79, and cell 80
        // must still hold the filler.
        const bool covered = cell >= firstCell && cell < firstCell + placed;
        const QString before = cell == 200 ? QString() : QStringLiteral("2104");
        QCOMPARE(bank[cell], covered ? colors[cell - firstCell] : before);
    }
}

// Runs without a GUI application, so no display is needed. The moc include below has to stay, as
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_PaletteImport)
#include "tst_paletteimport.moc"
