/*
 * Checks that colours pasted in several notations become four-digit hex codes, and that sixteen
 * codes survive a trip through text. Qt Test runs each slot ending in _data first, then calls the
 * slot it is named after once per row, and QFETCH picks up that row's columns by name. The
 * expected codes hold a 15-bit value with its low byte first: red in bits 0-4, green in 5-9, blue
 * in 10-14.
 */
#include <QtTest>

#include "color/ColorText.h"

// Colours pasted as other tools write them, and a grid's codes as text.
class tst_ColorText : public QObject
{
    Q_OBJECT

private slots:
    void oneColour_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code"); // empty: not a colour
        QTest::newRow("code") << "FF7F" << "FF7F";
        QTest::newRow("code in lower case") << "ff7f" << "FF7F";
        QTest::newRow("invalid colour is still a code") << "FFFF" << "FFFF";
        QTest::newRow("#RRGGBB white") << "#FFFFFF" << "FF7F";
        // Red 0xFF keeps its top five bits, giving 0x001F, and with the low byte first that is
        // 1F00.
        QTest::newRow("#RRGGBB red") << "#ff0000" << "1F00";
        QTest::newRow("#RRGGBB blue") << "#0000FF" << "007C";
        // Each 0x0F shifted right by three leaves 1, so the value is 1 + 32 + 1024 = 0x0421,
        // written 2104.
        QTest::newRow("#RRGGBB drops the low three bits") << "#0F0F0F" << "2104";
        QTest::newRow("number 0x7FFF is white") << "0x7FFF" << "FF7F";
        QTest::newRow("number 0x001F is red") << "0x001F" << "1F00";
        QTest::newRow("number 0X7c00 is blue") << "0X7c00" << "007C";
        // The number form only swaps the bytes; bit 15 is not masked off.
        QTest::newRow("number with bit 15 stays as it is") << "0x8000" << "0080";
        QTest::newRow("blanks around") << "  #FFFFFF\n" << "FF7F";
        QTest::newRow("three digits") << "FF7" << "";
        QTest::newRow("five digits") << "FF7F0" << "";
        QTest::newRow("#RGB") << "#FFF" << "";
        QTest::newRow("# and a code") << "#FF7F" << "";
        QTest::newRow("0x and three digits") << "0x7FF" << "";
        QTest::newRow("0x and six digits") << "0xFFFFFF" << "";
        QTest::newRow("not hexadecimal") << "12G4" << "";
        QTest::newRow("# not hexadecimal") << "#GGFFFF" << "";
        QTest::newRow("empty") << "" << "";
    }
    void oneColour()
    {
        QFETCH(QString, text);
        QFETCH(QString, code);
        const std::optional<QString> read = ColorCodeFromText(text);
        // A failed read becomes a null QString, which QCOMPARE treats as equal to the empty code
        // in the table.
        QCOMPARE(read.value_or(QString()), code);
    }

    void sixteenColours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fills");
        const QStringList words = {"0000", "FF7F", "#FF0000", "0x7C00", "1F00", "E003", "007C", "2104",
                                   "0000", "FF7F", "#FF0000", "0x7C00", "1F00", "E003", "007C", "2104"};
        QTest::newRow("blanks") << words.join(u' ') << true;
        QTest::newRow("commas and blanks") << words.join(QStringLiteral(", ")) << true;
        // The closing newline must not count as a seventeenth, empty entry.
        QTest::newRow("two lines of eight")
            << words.mid(0, 8).join(u' ') + u'\n' + words.mid(8).join(u' ') + u'\n' << true;
        QTest::newRow("one a line, CR LF") << words.join(QStringLiteral("\r\n")) << true;
        // Two separators in a row act as one, with no empty word between them.
        QTest::newRow("tabs and semicolons") << words.join(QStringLiteral("\t;")) << true;
        QTest::newRow("fifteen") << words.mid(1).join(u' ') << false;
        QTest::newRow("seventeen") << (words + QStringList{"0000"}).join(u' ') << false;
        QStringList bad = words;
        // The count stays at sixteen, so only the unreadable word can make this row fail to fill.
        bad[9] = QStringLiteral("12G4");
        QTest::newRow("one that does not read") << bad.join(u' ') << false;
        QTest::newRow("one code") << "FF7F" << false;
    }
    void sixteenColours()
    {
        QFETCH(QString, text);
        QFETCH(bool, fills);
        const std::optional<QStringList> codes = ColorCodesFromText(text);
        QCOMPARE(codes.has_value(), fills);
        // Rows that don't fill hold no list, so the dereference below must not be reached.
        if (!fills)
            return;
        // Notations may be mixed in one text: #FF0000 at index 2 comes out as 1F00, and 0x7C00 at
        // index 3 as 007C.
        const QStringList expected = {"0000", "FF7F", "1F00", "007C", "1F00", "E003", "007C", "2104",
                                      "0000", "FF7F", "1F00", "007C", "1F00", "E003", "007C", "2104"};
        QCOMPARE(*codes, expected);
    }

    // What Copy colours as text writes is read back whole.
    void gridTextReadsBack()
    {
        // FFFF and 0080 have bit 15 set and must come back unchanged too.
        const QStringList codes = {"0000", "FF7F", "1F00", "007C", "E003", "2104", "FFFF", "0080",
                                   "1234", "5678", "9ABC", "DEF0", "0F0F", "F0F0", "AAAA", "5555"};
        const QString text = ColorCodesToText(codes);
        QCOMPARE(text, QStringLiteral("0000 FF7F 1F00 007C E003 2104 FFFF 0080 "
                                      "1234 5678 9ABC DEF0 0F0F F0F0 AAAA 5555"));
        QCOMPARE(ColorCodesFromText(text).value_or(QStringList()), codes);
    }
};

QTEST_GUILESS_MAIN(tst_ColorText)
#include "tst_colortext.moc"
