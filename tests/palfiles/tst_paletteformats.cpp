#include <QtTest>

#include "color/GbaColor.h"
#include "palfiles/PaletteFormats.h"

namespace {

enum Format { Own = 1, Act = 2, Jasc = 3, Tpl = 4 };

// Cells that show what each format makes of a code; cells 10 to 255 are empty.
PaletteBank mixedBank()
{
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
    for (int i = 0; i < 256; ++i)
        bank[i] = BytesToColorCode(quint8(i), quint8(first));
    return bank;
}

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
    QByteArray out = header + QByteArray(size - header.size(), '\0');
    out[header.size()] = out[header.size() + 1] = out[header.size() + 2] = char(0xFF);
    if (out.size() >= header.size() + 768)
        out[header.size() + 767] = char(0xFF);
    return out;
}

}  // namespace

class tst_PaletteFormats : public QObject
{
    Q_OBJECT

private slots:
    void table();
    void ownWriterLines();
    void jascWriterLines();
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
    QCOMPARE(paletteFilter(),
             QStringLiteral("ZIX Palette (*.gpl)|*.gpl|Adobe Color Table (*.act)|*.act|"
                            "PaintShop Palette (*.pal)|*.pal|Tile Layer Pro Palette (*.tpl)|*.tpl|"));
    const auto &formats = paletteFormats();
    QVERIFY(formats[0].writer == writeOwnPalette && formats[0].reader == readOwnPalette);
    QVERIFY(formats[1].writer == writeAdobeColorTable && formats[1].reader == readAdobeColorTable);
    QVERIFY(formats[2].writer == writeJascPalette && formats[2].reader == readJascPalette);
    QVERIFY(formats[3].writer == writeTileLayerPalette && formats[3].reader == readTileLayerPalette);
    QCOMPARE(paletteFormat(1), &formats[0]);
    QCOMPARE(paletteFormat(4), &formats[3]);
    QCOMPARE(paletteFormat(0), nullptr);
    QCOMPARE(paletteFormat(5), nullptr);
}

void tst_PaletteFormats::ownWriterLines()
{
    // The code's digits unswapped as one signed number; 12 is the short number 18.
    QList<QByteArray> lines = {"[ZIX Palette]", "-129 ", " 7936 ", "-8189 ", " 124 ", " 0 ",
                               " 18 ", " 128 ", "-1 ", "-129 ", " 8452 "};
    while (lines.size() < 257)
        lines.append(" 0 ");
    QCOMPARE(writeOwnPalette(mixedBank()), crlfLines(lines));
}

void tst_PaletteFormats::jascWriterLines()
{
    QList<QByteArray> lines = {"JASC-PAL", "0100", "256", "255 255 255", "255 0 0", "0 255 0",
                               "0 0 255", "0 0 0", "148 132 33", "0 0 0", "8 0 0",
                               "255 255 255", "8 8 8"};
    while (lines.size() < 259)
        lines.append("0 0 0");
    QCOMPARE(writeJascPalette(mixedBank()), crlfLines(lines));
}

void tst_PaletteFormats::colourTableBytes()
{
    const QByteArray colours =
        QByteArray::fromHex("FFFFFF FF0000 00FF00 0000FF 000000 948421 000000 080000 FFFFFF 080808")
        + QByteArray(246 * 3, '\0');
    QCOMPARE(colours.size(), 768);
    QCOMPARE(writeAdobeColorTable(mixedBank()), colours);
    QCOMPARE(writeTileLayerPalette(mixedBank()), QByteArray("TPL\0", 4) + colours);
}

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
}

void tst_PaletteFormats::mixedCellsComeBack()
{
    QFETCH(int, format);
    QFETCH(QStringList, expected);
    const PaletteFormat &f = *paletteFormat(format);
    const std::optional<PaletteBank> back = f.reader(f.writer(mixedBank()));
    QVERIFY(back);
    for (int i = 0; i < 256; ++i)
        QCOMPARE((*back)[i], i < expected.size() ? expected[i] : QStringLiteral("0000"));
}

void tst_PaletteFormats::everyValidCodeComesBack_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("own") << int(Own);
    QTest::newRow("act") << int(Act);
    QTest::newRow("pal") << int(Jasc);
    QTest::newRow("tpl") << int(Tpl);
}

void tst_PaletteFormats::everyValidCodeComesBack()
{
    QFETCH(int, format);
    const PaletteFormat &f = *paletteFormat(format);
    for (int second = 0; second < 0x80; ++second) {
        const PaletteBank bank = codeBlock(second);
        const std::optional<PaletteBank> back = f.reader(f.writer(bank));
        QVERIFY(back);
        QCOMPARE(*back, bank);
    }
}

void tst_PaletteFormats::ownFormatCarriesEveryCode()
{
    // Codes with bit 15 set are no colour, but the own format still keeps them.
    for (int second = 0x80; second < 0x100; ++second) {
        const PaletteBank bank = codeBlock(second);
        const std::optional<PaletteBank> back = readOwnPalette(writeOwnPalette(bank));
        QVERIFY(back);
        QCOMPARE(*back, bank);
    }
}

void tst_PaletteFormats::accepted_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("firstCell");
    QTest::addColumn<QString>("lastCell");

    QTest::newRow("own as written") << int(Own) << ownFile(" 7936 ") << "1F00" << "1F00";
    QTest::newRow("own any first line")
        << int(Own) << ownFile("-129 ", "\r\n", "Palette, mine; \"not\" [ZIX]") << "FF7F" << "1F00";
    QTest::newRow("own empty first line") << int(Own) << ownFile("-129", "\r\n", "") << "FF7F"
                                          << "1F00";
    QTest::newRow("own LF only") << int(Own) << ownFile("-129 ", "\n") << "FF7F" << "1F00";
    QTest::newRow("own blanks around") << int(Own) << ownFile("    -129      ") << "FF7F" << "1F00";
    QTest::newRow("own no blanks") << int(Own) << ownFile("124") << "007C" << "1F00";
    QTest::newRow("own plus sign") << int(Own) << ownFile("+124") << "007C" << "1F00";
    QTest::newRow("own beyond 16 bits") << int(Own) << ownFile("73472") << "1F00" << "1F00";
    QTest::newRow("own largest") << int(Own) << ownFile("2147483647") << "FFFF" << "1F00";
    QTest::newRow("own smallest") << int(Own) << ownFile("-2147483648") << "0000" << "1F00";
    QTest::newRow("own fraction down") << int(Own) << ownFile("123.49") << "007B" << "1F00";
    QTest::newRow("own fraction up") << int(Own) << ownFile("123.51") << "007C" << "1F00";
    QTest::newRow("own half to even 2.5") << int(Own) << ownFile("2.5") << "0002" << "1F00";
    QTest::newRow("own half to even 3.5") << int(Own) << ownFile("3.5") << "0004" << "1F00";
    QTest::newRow("own just above half") << int(Own) << ownFile("2.5001") << "0003" << "1F00";
    QTest::newRow("own minus half") << int(Own) << ownFile("-0.5") << "0000" << "1F00";
    QTest::newRow("own bare fraction") << int(Own) << ownFile(".6") << "0001" << "1F00";
    QTest::newRow("own leading zeros")
        << int(Own) << ownFile("000000000000000000124") << "007C" << "1F00";
    QTest::newRow("own commas split items")
        << int(Own) << QByteArray("[ZIX Palette]\r\n-129, 124 ,0\r\n") + ownFile("7936").mid(15)
        << "FF7F" << "0000";
    QTest::newRow("own more than 256 values")
        << int(Own) << ownFile("7") + "garbage\r\n\r\n-\r\n" << "0007" << "1F00";
    QTest::newRow("own no final line end") << int(Own) << ownFile("7").chopped(2) << "0007"
                                           << "1F00";

    QTest::newRow("act 768") << int(Act) << rgbTable(768) << "FF7F" << "007C";
    // Colours, then a colour count and a transparency entry.
    QTest::newRow("act 772") << int(Act) << rgbTable(768) + QByteArray::fromHex("0100FFFF")
                             << "FF7F" << "007C";
    QTest::newRow("act longer") << int(Act) << rgbTable(2000) << "FF7F" << "007C";

    QTest::newRow("pal as written") << int(Jasc) << jascFile("255 255 255") << "FF7F" << "007C";
    QTest::newRow("pal fourth value ignored") << int(Jasc) << jascFile("255 0 0 128") << "1F00"
                                              << "007C";
    QTest::newRow("pal further fields ignored") << int(Jasc) << jascFile("255 0 0  x y") << "1F00"
                                                << "007C";
    QTest::newRow("pal LF only") << int(Jasc) << jascFile("255 0 0", "\n") << "1F00" << "007C";
    QTest::newRow("pal blanks around") << int(Jasc) << jascFile("   255 0 0   ") << "1F00"
                                       << "007C";
    QTest::newRow("pal count not compared") << int(Jasc) << jascFile("0 255 0", "\r\n", "16")
                                            << "E003" << "007C";
    QTest::newRow("pal header not compared")
        << int(Jasc) << QByteArray("x\r\n\r\n,,\r\n") + jascFile("0 255 0").mid(21) << "E003"
        << "007C";
    QTest::newRow("pal modulo 256") << int(Jasc) << jascFile("256 -1 511") << "E07F" << "007C";
    QTest::newRow("pal signs and fractions") << int(Jasc) << jascFile("+8 7.5 -248.4") << "2104"
                                             << "007C";
    // An item ends at a comma: the rest of the line is the next colour.
    QTest::newRow("pal comma splits colours") << int(Jasc) << jascFile("255 0 0,0 255 0")
                                              << "1F00" << "0000";
    QTest::newRow("pal more than 256 lines") << int(Jasc) << jascFile("8 8 8") + "junk\r\n\r\n"
                                             << "2104" << "007C";

    QTest::newRow("tpl 772") << int(Tpl) << rgbTable(772, QByteArray("TPL\0", 4)) << "FF7F"
                             << "007C";
    QTest::newRow("tpl header not compared") << int(Tpl) << rgbTable(772, "XYZ\x01") << "FF7F"
                                             << "007C";
    QTest::newRow("tpl longer") << int(Tpl) << rgbTable(900, "TPL\x7F") << "FF7F" << "007C";
}

void tst_PaletteFormats::accepted()
{
    QFETCH(int, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, firstCell);
    QFETCH(QString, lastCell);
    const std::optional<PaletteBank> bank = paletteFormat(format)->reader(bytes);
    QVERIFY(bank);
    QCOMPARE((*bank)[0], firstCell);
    QCOMPARE((*bank)[255], lastCell);
    for (int i = 1; i < 255; ++i)
        QVERIFY2(IsHexText((*bank)[i]) && (*bank)[i].size() == 4, qPrintable((*bank)[i]));
}

void tst_PaletteFormats::rejected_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("own empty file") << int(Own) << QByteArray();
    QTest::newRow("own header only") << int(Own) << QByteArray("[ZIX Palette]\r\n");
    QTest::newRow("own 16 values") << int(Own) << ownFile("1", "\r\n", "[ZIX Palette]", 16);
    QTest::newRow("own 255 values") << int(Own) << ownFile("1", "\r\n", "[ZIX Palette]", 255);
    QTest::newRow("own empty line") << int(Own) << ownFile("");
    QTest::newRow("own blank line") << int(Own) << ownFile("   ");
    QTest::newRow("own text") << int(Own) << ownFile("abc");
    QTest::newRow("own hex digits") << int(Own) << ownFile("1F00");
    QTest::newRow("own two numbers") << int(Own) << ownFile("1 2");
    QTest::newRow("own exponent") << int(Own) << ownFile("1e3");
    QTest::newRow("own sign only") << int(Own) << ownFile("-");
    QTest::newRow("own point only") << int(Own) << ownFile(".");
    QTest::newRow("own blank after sign") << int(Own) << ownFile("- 5");
    QTest::newRow("own tab before") << int(Own) << ownFile("\t5");
    QTest::newRow("own quoted") << int(Own) << ownFile("\"5\"");
    QTest::newRow("own above 32 bits") << int(Own) << ownFile("2147483648");
    QTest::newRow("own below 32 bits") << int(Own) << ownFile("-2147483649");
    QTest::newRow("own rounds out of range") << int(Own) << ownFile("2147483647.5");
    QTest::newRow("own far out of range") << int(Own) << ownFile("99999999999999999999999");
    QTest::newRow("own comma leaves empty item") << int(Own) << ownFile("5,");
    QTest::newRow("own bare CR line end") << int(Own) << ownFile("5", "\r");

    QTest::newRow("act empty") << int(Act) << QByteArray();
    QTest::newRow("act 767") << int(Act) << rgbTable(767);

    QTest::newRow("pal empty") << int(Jasc) << QByteArray();
    QTest::newRow("pal header only") << int(Jasc) << QByteArray("JASC-PAL\r\n0100\r\n256\r\n");
    QTest::newRow("pal 16 colours") << int(Jasc) << jascFile("255 0 0", "\r\n", "16", 16);
    QTest::newRow("pal 255 colours") << int(Jasc) << jascFile("255 0 0", "\r\n", "256", 255);
    QTest::newRow("pal two blanks") << int(Jasc) << jascFile("255  0 0");
    QTest::newRow("pal tabs") << int(Jasc) << jascFile("255\t0\t0");
    QTest::newRow("pal two fields") << int(Jasc) << jascFile("255 0");
    QTest::newRow("pal two fields and blank") << int(Jasc) << jascFile("255 0 ");
    QTest::newRow("pal empty line") << int(Jasc) << jascFile("");
    QTest::newRow("pal not a number") << int(Jasc) << jascFile("255 0 x");
    QTest::newRow("pal commas") << int(Jasc) << jascFile("255,0,0");
    QTest::newRow("pal comma then text") << int(Jasc) << jascFile("255 0 0,junk");
    QTest::newRow("pal out of range") << int(Jasc) << jascFile("4294967296 0 0");

    QTest::newRow("tpl empty") << int(Tpl) << QByteArray();
    QTest::newRow("tpl 771") << int(Tpl) << rgbTable(771, QByteArray("TPL\0", 4));
    QTest::newRow("tpl colours without header") << int(Tpl) << rgbTable(768);
}

void tst_PaletteFormats::rejected()
{
    QFETCH(int, format);
    QFETCH(QByteArray, bytes);
    QVERIFY(!paletteFormat(format)->reader(bytes));
}

QTEST_GUILESS_MAIN(tst_PaletteFormats)
#include "tst_paletteformats.moc"
