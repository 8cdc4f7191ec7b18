/*
 * Checks the palette formats from three sides: the exact text or bytes the writers produce, the
 * colours that survive a round trip, and the hand-built inputs that readers accept or turn down. A
 * palette is held as cells of colour-code text in ROM byte order, so FF7F is white and 1F00 is
 * pure red. The helpers at the top build banks and input bytes in memory; the data slots turn them
 * into rows of format number, input and expected result, and the slot of the same name without
 * _data runs once per row. Row-driven readers are looked up through paletteFormat(), so the
 * numbers in the rows must agree with the format table that table() pins down.
 */
#include <QtTest>

#include "color/GbaColor.h"
#include "palfiles/IndexedPng.h"
#include "palfiles/PaletteFormats.h"

namespace {

// The values are the numbers paletteFormat() takes, which count from 1: Own = 1 is
// paletteFormats()[0] and Hex = 7 is paletteFormats()[6]. A format inserted in the middle of that
// table would shift them, and the rows would then exercise the wrong reader.
enum Format { Own = 1, Act = 2, Jasc = 3, Tpl = 4, Gimp = 5, JascOne = 6, Hex = 7 };

// The colours of a file that held a whole bank; nothing for a rejection or fewer colours.
std::optional<PaletteBank> wholeBank(const PaletteRead &read)
{
    // The size is tested before the copy because a bank is exactly 256 cells: a longer list would
    // be written past its end, and a shorter one would leave cells unset. Failure goes back as an
    // empty optional so that the caller's QVERIFY reports it, since QVERIFY returns only from the
    // function it stands in.
    if (!read || read.colors.size() != 256)
        return std::nullopt;
    PaletteBank bank;
    std::copy(read.colors.cbegin(), read.colors.cend(), bank.begin());
    return bank;
}

// Cells that show what each format makes of a code; cells 10 to 255 are empty.
PaletteBank mixedBank()
{
    // White and the three primaries come first, then an empty cell, a two-digit code, two codes
    // with bit 15 set (0080 is the value 0x8000), a lower-case code, and 2104, which is level 1 in
    // each channel. The expected lists in the writer tests and in mixedCellsComeBack_data() follow
    // this order, so a change here has to be made there too.
    PaletteBank bank;
    const QStringList cells = {"FF7F", "1F00", "E003", "007C", "", "12", "0080", "FFFF", "ff7f",
                               "2104"};
    for (int i = 0; i < cells.size(); ++i)
        bank[i] = cells[i];
    return bank;
}

// The 256 codes starting at value first * 256, in ROM byte order.
PaletteBank codeBlock(int first)
{
    PaletteBank bank;
    // The low byte stands first in the text, so i runs through the first two digits while the last
    // two stay fixed: codeBlock(0x7F) goes from 007F to FF7F, the values 0x7F00 to 0x7FFF.
    for (int i = 0; i < 256; ++i)
        bank[i] = BytesToColorCode(quint8(i), quint8(first));
    return bank;
}

// The last line gets its CR LF too, so comparing with a writer's output also pins the final line
// end.
QByteArray crlfLines(const QList<QByteArray> &lines)
{
    QByteArray out;
    for (const QByteArray &line : lines)
        out += line + "\r\n";
    return out;
}

// A whole own-format file: header, first value, zeros, and 7936 as the value of the last cell.
QByteArray ownFile(const QByteArray &firstValue, const QByteArray &eol = "\r\n",
                   const QByteArray &header = "[ZIX Palette]", int values = 256)
{
    QByteArray out = header + eol + firstValue + eol;
    // The loop leaves out the first and the last value: 256 values mean 254 zeros here, and a
    // single value means none, with the 7936 left out as well. As 7936 is 0x1F00, the last cell
    // reads 1F00, which exposes a reader that stops early or slips by one cell.
    for (int i = 1; i < values - 1; ++i)
        out += " 0 " + eol;
    if (values > 1)
        out += " 7936 " + eol;
    return out;
}

// A whole JASC file: header, first colour line, black, and pure blue as the last colour.
QByteArray jascFile(const QByteArray &firstLine, const QByteArray &eol = "\r\n",
                    const QByteArray &count = "256", int colours = 256)
{
    QByteArray out = "JASC-PAL" + eol + "0100" + eol + count + eol + firstLine + eol;
    for (int i = 1; i < colours - 1; ++i)
        out += "0 0 0" + eol;
    if (colours > 1)
        out += "0 0 255" + eol;
    return out;
}

// A colour table of the given size: white first, pure blue as colour 255 when it fits.
QByteArray rgbTable(int size, const QByteArray &header = QByteArray())
{
    // The size is that of the whole file, header included, so a size of 772 with a 4-byte header
    // leaves 768 bytes for 256 colours.
    QByteArray out = header + QByteArray(size - header.size(), '\0');
    out[header.size()] = out[header.size() + 1] = out[header.size() + 2] = char(0xFF);
    // Colour 255 takes bytes 765 to 767 after the header, and blue is the last of the three. A
    // table cut to 767 bytes has no such byte, and the test keeps the write inside the array.
    if (out.size() >= header.size() + 768)
        out[header.size() + 767] = char(0xFF);
    return out;
}

}  // namespace

// QtTest calls the private slots one after another and uses those ending in _data only to fill the
// rows of their partner. The class has no members, so no slot depends on another having run. A
// failed QVERIFY or QCOMPARE returns from the slot, so the lines after it may rely on what was
// tested.
class tst_PaletteFormats : public QObject
{
    Q_OBJECT

private slots:
    void table();
    void ownWriterLines();
    void jascWriterLines();
    void jascSinglePaletteBytes();
    void gimpWriterLines();
    void gimpName_data();
    void gimpName();
    void colourTableBytes();
    void mixedCellsComeBack_data();
    void mixedCellsComeBack();
    void everyValidCodeComesBack_data();
    void everyValidCodeComesBack();
    void ownFormatCarriesEveryCode();
    void accepted_data();
    void accepted();
    void rejected_data();
    void rejected();
};

void tst_PaletteFormats::table()
{
    // The four types of old keep their place and bytes; the new ones follow, the hex list and
    // the indexed PNG (read only) last and in the import list alone.
    QCOMPARE(paletteExportFilter(),
             QStringLiteral("ZIX Palette (*.gpl)|*.gpl|Adobe Color Table (*.act)|*.act|"
                            "PaintShop Palette (*.pal)|*.pal|Tile Layer Pro Palette (*.tpl)|*.tpl|"
                            "GIMP palette (*.gpl)|*.gpl|"
                            "JASC palette, this palette only (*.pal)|*.pal|"));
    QCOMPARE(paletteImportFilter(),
             paletteExportFilter() + QStringLiteral("Hex color list (*.hex)|*.hex|"
                                                    "Indexed PNG (palette) (*.png)|*.png|"));
    // The import dialog's last type takes every file any type reads, each pattern once.
    QCOMPARE(allPaletteFilesFilter(QStringLiteral("All")),
             QStringLiteral("All (*.gpl, *.act, *.pal, *.tpl, *.hex, *.png)|*.gpl;*.act;*.pal;*.tpl;*.hex;*.png|"));
    // This list counts from 0, one less than the numbers paletteFormat() takes. Writers are
    // compared by what they return for the mixed bank; readers are function pointers and are
    // compared by address.
    const auto &formats = paletteFormats();
    const PaletteBank bank = mixedBank();
    QCOMPARE(formats[0].writer(bank), writeOwnPalette(bank));
    QCOMPARE(formats[1].writer(bank), writeAdobeColorTable(bank));
    QCOMPARE(formats[2].writer(bank), writeJascPalette(bank));
    QCOMPARE(formats[3].writer(bank), writeTileLayerPalette(bank));
    // The braces hold the palette's number, the game code and the cells shown on screen. With the
    // last list empty, the one-palette type takes its cells from the bank.
    QCOMPARE(formats[4].writer(bank, {3, "AXVE", {}}), writeGimpPalette(bank, "AXVE"));
    QCOMPARE(formats[5].writer(bank, {3, "AXVE", {}}), writeJascSinglePalette(bank, 3));
    // The one-palette type writes what the grid shows; the whole-bank types keep to the bank.
    const QStringList shown(16, QStringLiteral("1F00"));
    PaletteBank third = bank;
    // Palette 3 is cells (3 - 1) * 16 = 32 to 47, the ones the 16 shown cells stand for. They are
    // empty in the mixed bank, so a writer that ignored the shown cells would give black lines
    // where red ones are expected.
    std::fill(third.begin() + 32, third.begin() + 48, QStringLiteral("1F00"));
    QCOMPARE(formats[5].writer(bank, {3, "AXVE", shown}), writeJascSinglePalette(third, 3));
    QCOMPARE(formats[2].writer(bank, {3, "AXVE", shown}), writeJascPalette(bank));
    // An unset write marks a type that can only be imported.
    QVERIFY(!formats[6].write);
    QVERIFY(formats[0].reader == readOwnPalette && formats[1].reader == readAdobeColorTable);
    QVERIFY(formats[2].reader == readJascPalette && formats[3].reader == readTileLayerPalette);
    // Both JASC types share one reader, which copes with a file of 16 colours as well as one of
    // 256.
    QVERIFY(formats[4].reader == readGimpPalette && formats[5].reader == readJascPalette);
    QVERIFY(formats[6].reader == readHexList);
    QVERIFY(!formats[7].write);
    QVERIFY(formats[7].reader == readIndexedPng);
    QCOMPARE(paletteFormat(1), &formats[0]);
    QCOMPARE(paletteFormat(4), &formats[3]);
    QCOMPARE(paletteFormat(7), &formats[6]);
    // Numbers outside 1 to 8 give null and not a neighbouring entry. The row-driven slots use the
    // result directly, so their format numbers must stay in that range.
    QCOMPARE(paletteFormat(0), nullptr);
    QCOMPARE(paletteFormat(8), &formats[7]);
    QCOMPARE(paletteFormat(9), nullptr);
}

// The first byte is taken as the high one and the result as a signed 16-bit number: FF7F is 65407,
// less 65536 is -129. The sign therefore follows the first byte and not bit 15 of the colour: 0080
// has bit 15 set and still writes 128. Zero and positive numbers carry a blank where the minus
// would stand, and each number has one blank behind it.
void tst_PaletteFormats::ownWriterLines()
{
    // The code's digits unswapped as one signed number; 12 is the short number 18.
    QList<QByteArray> lines = {"[ZIX Palette]", "-129 ", " 7936 ", "-8189 ", " 124 ", " 0 ",
                               " 18 ", " 128 ", "-1 ", "-129 ", " 8452 "};
    // One header line and 256 values make 257 lines.
    while (lines.size() < 257)
        lines.append(" 0 ");
    QCOMPARE(writeOwnPalette(mixedBank()), crlfLines(lines));
}

// Each 5-bit level c is widened to c * 255 / 31, rounded. The short cell 12 is shown as 1212, the
// value 0x1212, with red 18, green 16 and blue 4; these give 148.06, 131.6 and 32.9, hence 148 132
// 33. Of the codes with bit 15 set, 0080 comes out black and FFFF as 8 0 0, the colour of code
// 0100.
void tst_PaletteFormats::jascWriterLines()
{
    QList<QByteArray> lines = {"JASC-PAL", "0100", "256", "255 255 255", "255 0 0", "0 255 0",
                               "0 0 255", "0 0 0", "148 132 33", "0 0 0", "8 0 0",
                               "255 255 255", "8 8 8"};
    // Three header lines and 256 colours make 259 lines.
    while (lines.size() < 259)
        lines.append("0 0 0");
    QCOMPARE(writeJascPalette(mixedBank()), crlfLines(lines));
}

void tst_PaletteFormats::jascSinglePaletteBytes()
{
    // The palette on screen alone: index 1 is cells 0 to 15, index 2 cells 16 to 31.
    QCOMPARE(writeJascSinglePalette(mixedBank(), 1),
             QByteArray("JASC-PAL\r\n0100\r\n16\r\n"
                        "255 255 255\r\n255 0 0\r\n0 255 0\r\n0 0 255\r\n0 0 0\r\n148 132 33\r\n"
                        "0 0 0\r\n8 0 0\r\n255 255 255\r\n8 8 8\r\n0 0 0\r\n0 0 0\r\n0 0 0\r\n"
                        "0 0 0\r\n0 0 0\r\n0 0 0\r\n"));
    // The filled cells sit on the borders of the slices: 15 ends palette 1, 16 and 31 are the ends
    // of palette 2, and 240 = (16 - 1) * 16 starts palette 16. A slice one cell too early would
    // begin with white and lose its blue end.
    PaletteBank bank;
    bank[15] = "FF7F";
    bank[16] = "1F00";
    bank[31] = "007C";
    bank[240] = "E003";
    const QByteArray second = writeJascSinglePalette(bank, 2);
    QVERIFY(second.startsWith("JASC-PAL\r\n0100\r\n16\r\n255 0 0\r\n0 0 0\r\n"));
    QVERIFY(second.endsWith("0 0 0\r\n0 0 255\r\n"));
    // Three header lines and 16 colours, each with its own line end.
    QCOMPARE(second.count("\r\n"), 19);
    QVERIFY(writeJascSinglePalette(bank, 16).startsWith("JASC-PAL\r\n0100\r\n16\r\n0 255 0\r\n"));
}

void tst_PaletteFormats::gimpWriterLines()
{
    const QList<QByteArray> lines = writeGimpPalette(mixedBank(), "AXVE").split('\n');
    // A header, the name, 16 columns like the bank's palettes, a comment, 256 colour lines and
    // the empty rest after the last line end.
    QCOMPARE(lines.size(), 4 + 256 + 1);
    QCOMPARE(lines[0], QByteArray("GIMP Palette"));
    QCOMPARE(lines[1], QByteArray("Name: AXVE"));
    QCOMPARE(lines[2], QByteArray("Columns: 16"));
    QVERIFY(lines[3].startsWith('#'));
    QCOMPARE(lines.last(), QByteArray());
    // Three right-aligned numbers three wide, a tab, and the colour's code as its name.
    const QList<QByteArray> first = {"255 255 255\tFF7F", "255   0   0\t1F00", "  0 255   0\tE003",
                                     "  0   0 255\t007C", "  0   0   0\t0000", "148 132  33\t1212",
                                     "  0   0   0\t0000", "  8   0   0\t0100", "255 255 255\tFF7F",
                                     "  8   8   8\t2104", "  0   0   0\t0000"};
    // The name is the code of the colour as shown, not the text of the cell: 12 is named 1212,
    // 0080 becomes 0000, FFFF becomes 0100 and ff7f is in upper case. The eleventh entry is cell
    // 10, the first of the empty ones.
    for (int i = 0; i < first.size(); ++i)
        QCOMPARE(lines[4 + i], first[i]);
    // Padding is allowed on the left only: the third place of each number must be a digit.
    const QRegularExpression colourLine(QStringLiteral("^[ \\d]{2}\\d [ \\d]{2}\\d [ \\d]{2}\\d\t[0-9A-F]{4}$"));
    for (int i = 4; i < 260; ++i)
        QVERIFY2(colourLine.match(QString::fromLatin1(lines[i])).hasMatch(), lines[i].constData());
    // This format ends its lines with LF alone, unlike the own and JASC writers, which use CR LF.
    QVERIFY(!lines.join('\n').contains('\r'));
}

// The name line holds either the game code as it is or Zixara. Nothing is stripped or replaced:
// the one line feed in the control bytes row is enough to drop the whole code.
void tst_PaletteFormats::gimpName_data()
{
    QTest::addColumn<QString>("gameCode");
    QTest::addColumn<QByteArray>("nameLine");
    QTest::newRow("game code") << "BPEE" << QByteArray("Name: BPEE");
    QTest::newRow("no ROM") << "" << QByteArray("Name: Zixara");
    QTest::newRow("blanks only") << "    " << QByteArray("Name: Zixara");
    // A code of control bytes or beyond ASCII would break the name line or its encoding.
    QTest::newRow("control bytes") << QString::fromLatin1("AB\nC", 4) << QByteArray("Name: Zixara");
    QTest::newRow("NUL bytes") << QString(QChar(0)).repeated(4) << QByteArray("Name: Zixara");
    QTest::newRow("beyond ASCII") << QString::fromLatin1("\xC4\xD6XY") << QByteArray("Name: Zixara");
}

void tst_PaletteFormats::gimpName()
{
    QFETCH(QString, gameCode);
    QFETCH(QByteArray, nameLine);
    QCOMPARE(writeGimpPalette(PaletteBank(), gameCode).split('\n').at(1), nameLine);
}

void tst_PaletteFormats::colourTableBytes()
{
    // fromHex() skips the blanks between the groups. Ten colours give 30 bytes and the 246 black
    // ones 738, together 768; the size check that follows guards this expectation itself against a
    // mistyped digit.
    const QByteArray colours =
        QByteArray::fromHex("FFFFFF FF0000 00FF00 0000FF 000000 948421 000000 080000 FFFFFF 080808")
        + QByteArray(246 * 3, '\0');
    QCOMPARE(colours.size(), 768);
    QCOMPARE(writeAdobeColorTable(mixedBank()), colours);
    // The length 4 is needed because the header ends in a NUL byte, at which the constructor would
    // otherwise stop after three bytes. The 768 colour bytes after it are the same as in the Adobe
    // table.
    QCOMPARE(writeTileLayerPalette(mixedBank()), QByteArray("TPL\0", 4) + colours);
}

// The one-palette JASC type is left out because it writes 16 cells and not the whole bank, and the
// hex list because it has no writer.
void tst_PaletteFormats::mixedCellsComeBack_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("expected");
    // Empty cells come back black; the own format keeps every four-digit code and turns the
    // short 12 into 0012; the colour formats carry the colour each cell is shown in.
    const QStringList own = {"FF7F", "1F00", "E003", "007C", "0000", "0012", "0080", "FFFF",
                             "FF7F", "2104"};
    const QStringList rgb = {"FF7F", "1F00", "E003", "007C", "0000", "1212", "0000", "0100",
                             "FF7F", "2104"};
    QTest::newRow("own") << int(Own) << own;
    QTest::newRow("act") << int(Act) << rgb;
    QTest::newRow("pal") << int(Jasc) << rgb;
    QTest::newRow("tpl") << int(Tpl) << rgb;
    QTest::newRow("gimp") << int(Gimp) << rgb;
}

void tst_PaletteFormats::mixedCellsComeBack()
{
    QFETCH(int, format);
    QFETCH(QStringList, expected);
    const PaletteFormat &f = *paletteFormat(format);
    const PaletteRead back = f.reader(f.writer(mixedBank()));
    QVERIFY(back);
    // The size is settled first because the loop below indexes all 256 entries.
    QCOMPARE(back.colors.size(), 256);
    // Cells past the ten listed were empty when written and must come back as 0000, not as empty
    // text.
    for (int i = 0; i < 256; ++i)
        QCOMPARE(back.colors[i], i < expected.size() ? expected[i] : QStringLiteral("0000"));
}

void tst_PaletteFormats::everyValidCodeComesBack_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("own") << int(Own);
    QTest::newRow("act") << int(Act);
    QTest::newRow("pal") << int(Jasc);
    QTest::newRow("tpl") << int(Tpl);
    QTest::newRow("gimp") << int(Gimp);
    QTest::newRow("jasc one palette") << int(JascOne);
}

void tst_PaletteFormats::everyValidCodeComesBack()
{
    QFETCH(int, format);
    const PaletteFormat &f = *paletteFormat(format);
    // A second byte below 0x80 means bit 15 is clear, so 128 blocks of 256 cover all 32768
    // colours. For the formats that store 8-bit channels this shows that widening and narrowing
    // undo each other at each of the 32 levels, such as 18 to 148 and back to 18.
    for (int second = 0; second < 0x80; ++second) {
        const PaletteBank bank = codeBlock(second);
        if (format == JascOne) {
            // One palette a file: each index of the bank in turn.
            for (int index = 1; index <= 16; ++index) {
                // The empty last list leaves the bank's own cells in force, so index 2 must give
                // back cells 16 to 31. wholeBank() cannot serve here, as it turns down a list of
                // 16.
                const PaletteRead back = f.reader(f.writer(bank, {index, QString(), {}}));
                QVERIFY(back);
                QCOMPARE(back.colors, QStringList(bank.cbegin() + (index - 1) * 16,
                                                  bank.cbegin() + index * 16));
            }
            continue;
        }
        const std::optional<PaletteBank> back = wholeBank(f.reader(f.writer(bank)));
        QVERIFY(back);
        QCOMPARE(*back, bank);
    }
}

void tst_PaletteFormats::ownFormatCarriesEveryCode()
{
    // Codes with bit 15 set are no colour, but the own format still keeps them.
    for (int second = 0x80; second < 0x100; ++second) {
        // With the blocks of everyValidCodeComesBack() this makes all 65536 codes. Half of each
        // block is written as negative numbers, because the sign hangs on the first byte: 7F80
        // gives 32640 and 8080 gives -32640.
        const PaletteBank bank = codeBlock(second);
        const std::optional<PaletteBank> back = wholeBank(readOwnPalette(writeOwnPalette(bank)));
        QVERIFY(back);
        QCOMPARE(*back, bank);
    }
}

void tst_PaletteFormats::accepted_data()
{
    // The column types must be the ones accepted() names in its QFETCH lines, or QtTest stops the
    // run. Checking both ends of the list beside its length catches values that are shifted or cut
    // off.
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("firstCell");
    QTest::addColumn<QString>("lastCell");
    QTest::addColumn<int>("count");

    QTest::newRow("own as written") << int(Own) << ownFile(" 7936 ") << "1F00" << "1F00" << 256;
    // The first line is skipped as a whole. Its comma does not split it into items as a comma does
    // in the lines below; if it did, text would be read as a value.
    QTest::newRow("own any first line")
        << int(Own) << ownFile("-129 ", "\r\n", "Palette, mine; \"not\" [ZIX]") << "FF7F" << "1F00"
        << 256;
    QTest::newRow("own empty first line") << int(Own) << ownFile("-129", "\r\n", "") << "FF7F"
                                          << "1F00" << 256;
    QTest::newRow("own LF only") << int(Own) << ownFile("-129 ", "\n") << "FF7F" << "1F00" << 256;
    QTest::newRow("own blanks around") << int(Own) << ownFile("    -129      ") << "FF7F" << "1F00" << 256;
    QTest::newRow("own no blanks") << int(Own) << ownFile("124") << "007C" << "1F00" << 256;
    QTest::newRow("own plus sign") << int(Own) << ownFile("+124") << "007C" << "1F00" << 256;
    // Only the low 16 bits are kept: 73472 is 65536 + 7936, so the cell is 1F00. In the same way
    // the largest 32-bit number gives FFFF and the smallest 0000.
    QTest::newRow("own beyond 16 bits") << int(Own) << ownFile("73472") << "1F00" << "1F00" << 256;
    QTest::newRow("own largest") << int(Own) << ownFile("2147483647") << "FFFF" << "1F00" << 256;
    QTest::newRow("own smallest") << int(Own) << ownFile("-2147483648") << "0000" << "1F00" << 256;
    QTest::newRow("own fraction down") << int(Own) << ownFile("123.49") << "007B" << "1F00" << 256;
    QTest::newRow("own fraction up") << int(Own) << ownFile("123.51") << "007C" << "1F00" << 256;
    // An exact half goes to the even neighbour. It takes both this row and the next to show it:
    // rounding halves up would also turn 3.5 into 4, but would make 3 of 2.5.
    QTest::newRow("own half to even 2.5") << int(Own) << ownFile("2.5") << "0002" << "1F00" << 256;
    QTest::newRow("own half to even 3.5") << int(Own) << ownFile("3.5") << "0004" << "1F00" << 256;
    QTest::newRow("own just above half") << int(Own) << ownFile("2.5001") << "0003" << "1F00" << 256;
    QTest::newRow("own minus half") << int(Own) << ownFile("-0.5") << "0000" << "1F00" << 256;
    QTest::newRow("own bare fraction") << int(Own) << ownFile(".6") << "0001" << "1F00" << 256;
    QTest::newRow("own leading zeros")
        << int(Own) << ownFile("000000000000000000124") << "007C" << "1F00" << 256;
    // mid(15) cuts off the 13 characters of the header and its CR LF. The new line adds three
    // values in front of the usual 256, so the closing 7936 falls past cell 255 and the last cell
    // is a zero.
    QTest::newRow("own commas split items")
        << int(Own) << QByteArray("[ZIX Palette]\r\n-129, 124 ,0\r\n") + ownFile("7936").mid(15)
        << "FF7F" << "0000" << 256;
    // Reading stops after value 256, so the text, the empty line and the lone sign behind it raise
    // no fault.
    QTest::newRow("own more than 256 values")
        << int(Own) << ownFile("7") + "garbage\r\n\r\n-\r\n" << "0007" << "1F00" << 256;
    QTest::newRow("own no final line end") << int(Own) << ownFile("7").chopped(2) << "0007"
                                           << "1F00" << 256;

    QTest::newRow("act 768") << int(Act) << rgbTable(768) << "FF7F" << "007C" << 256;
    // Colours, then a colour count and a transparency entry.
    QTest::newRow("act 772") << int(Act) << rgbTable(768) + QByteArray::fromHex("0100FFFF")
                             << "FF7F" << "007C" << 256;
    QTest::newRow("act longer") << int(Act) << rgbTable(2000) << "FF7F" << "007C" << 256;
    // The count of a 772-byte table says how many of its colours are used.
    QTest::newRow("act 772 of 16") << int(Act) << rgbTable(768) + QByteArray::fromHex("0010FFFF")
                                   << "FF7F" << "0000" << 16;
    QTest::newRow("act 772 of 1") << int(Act) << rgbTable(768) + QByteArray::fromHex("00010000")
                                  << "FF7F" << "FF7F" << 1;
    // The count is read with its high byte first, so 0010 is 16 and 0101 is 257. A count of 0 or
    // above 256 is set aside and all 256 colours are taken.
    QTest::newRow("act 772 counting nothing") << int(Act)
                                              << rgbTable(768) + QByteArray::fromHex("0000FFFF")
                                              << "FF7F" << "007C" << 256;
    QTest::newRow("act 772 counting past 256") << int(Act)
                                               << rgbTable(768) + QByteArray::fromHex("0101FFFF")
                                               << "FF7F" << "007C" << 256;
    // The count is looked for at a length of exactly 772 bytes. One byte more and the same 0010
    // means nothing, so 256 colours come back.
    QTest::newRow("act 773 has no count") << int(Act)
                                          << rgbTable(768) + QByteArray::fromHex("0010FFFF00")
                                          << "FF7F" << "007C" << 256;

    QTest::newRow("pal as written") << int(Jasc) << jascFile("255 255 255") << "FF7F" << "007C" << 256;
    QTest::newRow("pal fourth value ignored") << int(Jasc) << jascFile("255 0 0 128") << "1F00"
                                              << "007C" << 256;
    QTest::newRow("pal further fields ignored") << int(Jasc) << jascFile("255 0 0  x y") << "1F00"
                                                << "007C" << 256;
    QTest::newRow("pal LF only") << int(Jasc) << jascFile("255 0 0", "\n") << "1F00" << "007C" << 256;
    QTest::newRow("pal blanks around") << int(Jasc) << jascFile("   255 0 0   ") << "1F00"
                                       << "007C" << 256;
    // With 256 colour lines present the count line plays no part: it says 16 here, and in the next
    // row it is no number at all.
    QTest::newRow("pal count not compared") << int(Jasc) << jascFile("0 255 0", "\r\n", "16")
                                            << "E003" << "007C" << 256;
    // mid(21) cuts off the three header lines, 10 + 6 + 5 bytes with their line ends. The
    // replacement still has three lines, as the reader skips them by line, commas or not.
    QTest::newRow("pal header not compared")
        << int(Jasc) << QByteArray("x\r\n\r\n,,\r\n") + jascFile("0 255 0").mid(21) << "E003"
        << "007C" << 256;
    // 7.5 rounds to the even 8, and 8.4 to 8. A channel of 8 is 8 * 31 / 255 = 0.97, level 1,
    // which makes all three channels 2104.
    QTest::newRow("pal signs and fractions") << int(Jasc) << jascFile("+8 7.5 8.4") << "2104"
                                             << "007C" << 256;
    QTest::newRow("pal 0 and 255 are the ends") << int(Jasc) << jascFile("0 255 255") << "E07F"
                                                << "007C" << 256;
    // An item ends at a comma: the rest of the line is the next colour.
    QTest::newRow("pal comma splits colours") << int(Jasc) << jascFile("255 0 0,0 255 0")
                                              << "1F00" << "0000" << 256;
    QTest::newRow("pal more than 256 lines") << int(Jasc) << jascFile("8 8 8") + "junk\r\n\r\n"
                                             << "2104" << "007C" << 256;
    // Fewer than 256 colours: exactly as many as the count line says.
    QTest::newRow("pal 16 colours") << int(Jasc) << jascFile("255 0 0", "\r\n", "16", 16)
                                    << "1F00" << "007C" << 16;
    // Lines that are empty or hold only blanks after the last colour are not counted; otherwise
    // the file would have more than the 16 colours it announces.
    QTest::newRow("pal 16 colours, blank lines after") << int(Jasc)
        << jascFile("255 0 0", "\n", "16", 16) + "\n  \n\r\n" << "1F00" << "007C" << 16;
    QTest::newRow("pal 1 colour") << int(Jasc) << jascFile("255 0 0", "\r\n", "1", 1) << "1F00"
                                  << "1F00" << 1;
    QTest::newRow("pal 255 colours") << int(Jasc) << jascFile("255 0 0", "\r\n", "255", 255)
                                     << "1F00" << "007C" << 255;

    QTest::newRow("tpl 772") << int(Tpl) << rgbTable(772, QByteArray("TPL\0", 4)) << "FF7F"
                             << "007C" << 256;
    QTest::newRow("tpl header not compared") << int(Tpl) << rgbTable(772, "XYZ\x01") << "FF7F"
                                             << "007C" << 256;
    QTest::newRow("tpl longer") << int(Tpl) << rgbTable(900, "TPL\x7F") << "FF7F" << "007C" << 256;

    // Comments, names, blank lines and the Name and Columns lines are passed over.
    QTest::newRow("gimp tabs and names") << int(Gimp)
        << QByteArray("GIMP Palette\nName: x\nColumns: 4\n#\n255\t0\t0\tRed 2\n"
                      "# 12 34 56\n\n  0   0 255 0 0 0\n") << "1F00" << "007C" << 2;
    // The CR left before each LF must not count as part of the third number.
    QTest::newRow("gimp CR LF, no name") << int(Gimp)
        << QByteArray("GIMP Palette\r\n255 255 255\r\n8 8 8\r\n") << "FF7F" << "2104" << 2;
    QTest::newRow("gimp byte order mark") << int(Gimp)
        << QByteArray("\xEF\xBB\xBFGIMP Palette\n0 255 0\n") << "E003" << "E003" << 1;
    // Leading zeros do not switch to octal: 0255 is 255.
    QTest::newRow("gimp leading zeros") << int(Gimp) << QByteArray("GIMP Palette\n0255 000 00\n")
                                        << "1F00" << "1F00" << 1;

    QTest::newRow("hex lower and upper case") << int(Hex) << QByteArray("ff0000\n00FF00\n0000ff\n")
                                              << "1F00" << "007C" << 3;
    // Blank lines may stand before, between and after the colours, and the # is optional.
    QTest::newRow("hex with # and blanks") << int(Hex)
        << QByteArray("\r\n  #FFFFFF \r\n\r\n080808\r\n\r\n") << "FF7F" << "2104" << 2;
    QTest::newRow("hex no final line end") << int(Hex) << QByteArray("0000FF") << "007C" << "007C"
                                           << 1;
}

void tst_PaletteFormats::accepted()
{
    QFETCH(int, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, firstCell);
    QFETCH(QString, lastCell);
    QFETCH(int, count);
    const PaletteRead read = paletteFormat(format)->reader(bytes);
    QVERIFY(read);
    // The count comes before front() and back(), which need a list that is not empty.
    QCOMPARE(read.colors.size(), count);
    QCOMPARE(read.colors.front(), firstCell);
    QCOMPARE(read.colors.back(), lastCell);
    // The two ends say nothing of the cells between, so each one is checked to be a full
    // four-digit code.
    for (const QString &cell : read.colors)
        QVERIFY2(IsHexText(cell) && cell.size() == 4, qPrintable(cell));
}

// Lines are counted from 1 as they stand in the file, with header, blank and comment lines
// included. Only a BadValue names a line; the other two faults leave it at 0.
void tst_PaletteFormats::rejected_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("line");  // of a BadValue
    const int none = int(PaletteFault::NotAPalette);
    const int count = int(PaletteFault::CountMismatch);
    const int value = int(PaletteFault::BadValue);

    QTest::newRow("own empty file") << int(Own) << QByteArray() << none << 0;
    QTest::newRow("own header only") << int(Own) << QByteArray("[ZIX Palette]\r\n") << count << 0;
    QTest::newRow("own 16 values") << int(Own) << ownFile("1", "\r\n", "[ZIX Palette]", 16)
                                   << count << 0;
    QTest::newRow("own 255 values") << int(Own) << ownFile("1", "\r\n", "[ZIX Palette]", 255)
                                    << count << 0;
    QTest::newRow("own empty line") << int(Own) << ownFile("") << value << 2;
    QTest::newRow("own blank line") << int(Own) << ownFile("   ") << value << 2;
    QTest::newRow("own text") << int(Own) << ownFile("abc") << value << 2;
    QTest::newRow("own hex digits") << int(Own) << ownFile("1F00") << value << 2;
    QTest::newRow("own two numbers") << int(Own) << ownFile("1 2") << value << 2;
    QTest::newRow("own exponent") << int(Own) << ownFile("1e3") << value << 2;
    QTest::newRow("own sign only") << int(Own) << ownFile("-") << value << 2;
    QTest::newRow("own point only") << int(Own) << ownFile(".") << value << 2;
    QTest::newRow("own blank after sign") << int(Own) << ownFile("- 5") << value << 2;
    // Blanks around a number are dropped but a tab is not, so it makes the value unreadable.
    QTest::newRow("own tab before") << int(Own) << ownFile("\t5") << value << 2;
    QTest::newRow("own quoted") << int(Own) << ownFile("\"5\"") << value << 2;
    QTest::newRow("own above 32 bits") << int(Own) << ownFile("2147483648") << value << 2;
    QTest::newRow("own below 32 bits") << int(Own) << ownFile("-2147483649") << value << 2;
    // The half rounds to the even 2147483648, one past the largest 32-bit number; the range is
    // thus judged after rounding.
    QTest::newRow("own rounds out of range") << int(Own) << ownFile("2147483647.5") << value << 2;
    QTest::newRow("own far out of range") << int(Own) << ownFile("99999999999999999999999")
                                          << value << 2;
    QTest::newRow("own comma leaves empty item") << int(Own) << ownFile("5,") << value << 2;
    // Lines end at LF. With bare CRs the whole file is one line, which is skipped as the header,
    // and no values are left to count.
    QTest::newRow("own bare CR line end") << int(Own) << ownFile("5", "\r") << count << 0;
    QByteArray lateFault = ownFile("1");
    lateFault.replace(23, 3, "x");  // the value on line 4
    QTest::newRow("own the line of a late fault") << int(Own) << lateFault << value << 4;
    QTest::newRow("own items after a comma share its line")
        << int(Own) << QByteArray("[ZIX Palette]\r\n1,2\r\n3,x\r\n") << value << 3;

    QTest::newRow("act empty") << int(Act) << QByteArray() << none << 0;
    QTest::newRow("act 767") << int(Act) << rgbTable(767) << none << 0;

    QTest::newRow("pal empty") << int(Jasc) << QByteArray() << none << 0;
    QTest::newRow("pal header only") << int(Jasc) << QByteArray("JASC-PAL\r\n0100\r\n256\r\n")
                                     << count << 0;
    QTest::newRow("pal 16 colours announced as 256")
        << int(Jasc) << jascFile("255 0 0", "\r\n", "256", 16) << count << 0;
    QTest::newRow("pal 255 colours") << int(Jasc) << jascFile("255 0 0", "\r\n", "256", 255)
                                     << count << 0;
    QTest::newRow("pal 15 colours announced as 16")
        << int(Jasc) << jascFile("255 0 0", "\r\n", "16", 15) << count << 0;
    QTest::newRow("pal 17 colours announced as 16")
        << int(Jasc) << jascFile("255 0 0", "\r\n", "16", 17) << count << 0;
    // With fewer than 256 colours the count line decides how many there must be, so here it has to
    // be a number of at least 1.
    QTest::newRow("pal count not a number") << int(Jasc) << jascFile("255 0 0", "\r\n", "x", 16)
                                            << value << 3;
    QTest::newRow("pal count of none") << int(Jasc) << jascFile("255 0 0", "\r\n", "0", 16)
                                       << value << 3;
    // Fields are parted by a single blank, so a second one leaves an empty field where the next
    // number should be. Blanks at the ends of the line do no harm.
    QTest::newRow("pal two blanks") << int(Jasc) << jascFile("255  0 0") << value << 4;
    QTest::newRow("pal tabs") << int(Jasc) << jascFile("255\t0\t0") << value << 4;
    QTest::newRow("pal two fields") << int(Jasc) << jascFile("255 0") << value << 4;
    QTest::newRow("pal two fields and blank") << int(Jasc) << jascFile("255 0 ") << value << 4;
    QTest::newRow("pal empty line") << int(Jasc) << jascFile("") << value << 4;
    QTest::newRow("pal not a number") << int(Jasc) << jascFile("255 0 x") << value << 4;
    QTest::newRow("pal commas") << int(Jasc) << jascFile("255,0,0") << value << 4;
    QTest::newRow("pal comma then text") << int(Jasc) << jascFile("255 0 0,junk") << value << 4;
    // This is 2 to the power of 32, which would turn into a harmless 0 if it were cut to 32 bits.
    QTest::newRow("pal out of range") << int(Jasc) << jascFile("4294967296 0 0") << value << 4;
    // Values past a channel's range are refused, not wrapped.
    QTest::newRow("pal 256") << int(Jasc) << jascFile("256 0 0") << value << 4;
    QTest::newRow("pal negative") << int(Jasc) << jascFile("0 -1 0") << value << 4;
    QTest::newRow("pal rounds past 255") << int(Jasc) << jascFile("0 0 255.5") << value << 4;
    QTest::newRow("pal 16 colours, the last too large")
        << int(Jasc) << jascFile("1 2 3", "\n", "16", 15) + "0 0 300\n" << value << 19;

    QTest::newRow("tpl empty") << int(Tpl) << QByteArray() << none << 0;
    QTest::newRow("tpl 771") << int(Tpl) << rgbTable(771, QByteArray("TPL\0", 4)) << count << 0;
    // The header text matters only for a file that is too short: one that starts with TPL and NUL
    // is reported as having the wrong count, one without it as no palette at all.
    QTest::newRow("tpl colours without header") << int(Tpl) << rgbTable(768) << none << 0;

    QTest::newRow("gimp no header") << int(Gimp) << QByteArray("255 0 0\n") << none << 0;
    QTest::newRow("gimp another header") << int(Gimp) << QByteArray("JASC-PAL\n255 0 0\n")
                                         << none << 0;
    QTest::newRow("gimp no colours") << int(Gimp) << QByteArray("GIMP Palette\nName: x\n#\n")
                                     << count << 0;
    QTest::newRow("gimp 256") << int(Gimp) << QByteArray("GIMP Palette\n1 2 3\n256 0 0 big\n")
                              << value << 3;
    QTest::newRow("gimp far too large")
        << int(Gimp) << QByteArray("GIMP Palette\n1 99999999999999999999 3\n") << value << 2;
    QTest::newRow("gimp negative") << int(Gimp) << QByteArray("GIMP Palette\n0 -1 0\n") << value
                                   << 2;
    QTest::newRow("gimp two numbers") << int(Gimp) << QByteArray("GIMP Palette\n#\n\n10 20\n")
                                      << value << 4;
    QTest::newRow("gimp number run into text") << int(Gimp)
                                               << QByteArray("GIMP Palette\n10 20 30x\n") << value
                                               << 2;
    // One colour too many turns the whole file down here and in the hex list, whereas the own and
    // JASC readers stop at 256 and leave the rest unread.
    QByteArray gimp257 = "GIMP Palette\n";
    for (int i = 0; i < 257; ++i)
        gimp257 += "1 2 3\n";
    QTest::newRow("gimp 257 colours") << int(Gimp) << gimp257 << count << 0;

    QTest::newRow("hex empty") << int(Hex) << QByteArray("\r\n\r\n") << none << 0;
    // A first entry that is no colour means the file is not a hex list at all. The same kind of
    // fault after a good colour is a BadValue with its line, as the next rows show.
    QTest::newRow("hex starts with text") << int(Hex) << QByteArray("colours\nFF0000\n") << none
                                          << 0;
    QTest::newRow("hex five digits") << int(Hex) << QByteArray("FF0000\n\nFF000\n") << value << 3;
    QTest::newRow("hex seven digits") << int(Hex) << QByteArray("FF0000\nFF00000\n") << value << 2;
    QTest::newRow("hex not a digit") << int(Hex) << QByteArray("FF0000\nGG0000\n") << value << 2;
    QByteArray hex257;
    for (int i = 0; i < 257; ++i)
        hex257 += "123456\n";
    QTest::newRow("hex 257 colours") << int(Hex) << hex257 << count << 0;
}

void tst_PaletteFormats::rejected()
{
    QFETCH(int, format);
    QFETCH(QByteArray, bytes);
    QFETCH(int, fault);
    QFETCH(int, line);
    const PaletteRead read = paletteFormat(format)->reader(bytes);
    QVERIFY(!read);
    // The fault travels through the rows as an int, so it is converted for the comparison.
    QCOMPARE(int(read.fault), fault);
    QCOMPARE(read.line, line);
    // A rejected file hands over no colours, not even the good ones read before the fault.
    QVERIFY(read.colors.isEmpty());
}

// This main sets up a QCoreApplication and no GUI, so the tests run without a display. The moc
// output has to be included below because the Q_OBJECT class is defined in this source and not in
// a header.
QTEST_GUILESS_MAIN(tst_PaletteFormats)
#include "tst_paletteformats.moc"
