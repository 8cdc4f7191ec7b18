/*
 * Runs OffsetText::FromNotation over a table of pasted texts and compares the returned text with
 * the expected one. The data slot pairs a text with a ROM length, because the same eight digits
 * can be an offset in a large ROM and a pointer in a small one. Texts that cannot be read are
 * expected back unchanged.
 */
#include <QtTest>

#include "rom/OffsetText.h"

// Offsets pasted in the forms other tools write them.
class tst_OffsetNotation : public QObject
{
    Q_OBJECT

private slots:
    void fromNotation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("romLength");
        QTest::addColumn<QString>("expected");
        const qint64 mib = 1 << 20, rom16 = 16 * mib, rom32 = 32 * mib;
        QTest::newRow("plain digits stay") << "1000" << mib << "1000";
        QTest::newRow("lower-case letters keep their case") << "1a2b" << mib << "1a2b";
        QTest::newRow("0x dropped") << "0x1000" << mib << "1000";
        QTest::newRow("0X dropped") << "0X1A2B" << mib << "1A2B";
        QTest::newRow("$ dropped") << "$1000" << mib << "1000";
        QTest::newRow("blanks and line break around") << "  0x1000\r\n" << mib << "1000";
        QTest::newRow("pointer past the end") << "08001000" << mib << "00001000";
        QTest::newRow("pointer behind 0x") << "0x08001000" << mib << "00001000";
        QTest::newRow("pointer behind $") << "$08001000" << mib << "00001000";
        // A recognised pointer is written anew, so its letters come out in upper case: 0800abc0
        // less 08000000 is 0000ABC0. The plain offset 1a2b above keeps its case.
        QTest::newRow("pointer lower case") << "0800abc0" << mib << "0000ABC0";
        QTest::newRow("pointer at the mapping's start") << "08000000" << mib << "00000000";
        QTest::newRow("last pointer of the 32 MiB window") << "09FFFFE0" << rom32 << "01FFFFE0";
        // Subtracting 08000000 gives 01000000, which is 16 MiB into a 1 MiB ROM. The conversion
        // hands that on as it is.
        QTest::newRow("pointer to past the end is left to the clamp") << "09000000" << mib << "01000000";
        QTest::newRow("0A000000 is no ROM pointer") << "0A000000" << mib << "0A000000";
        QTest::newRow("07FFFFFF is no ROM pointer") << "07FFFFFF" << mib << "07FFFFFF";
        QTest::newRow("seven digits are no pointer") << "8001000" << mib << "8001000";
        // A whole 32-byte palette still fits at 0x08001000 here, so the digits are taken as an
        // offset. With one byte less, as in the next row, they are taken as a pointer.
        QTest::newRow("inside a large ROM it is an offset")
            << "08001000" << qint64(0x08001000) + 32 << "08001000";
        QTest::newRow("just past the last whole palette")
            << "08001000" << qint64(0x08001000) + 31 << "00001000";
        QTest::newRow("16 MiB ROM, pointer into it") << "08FFFFE0" << rom16 << "00FFFFE0";
        // Anything that still does not read comes back as pasted, for the box's own message.
        QTest::newRow("0x alone") << "0x" << mib << "0x";
        QTest::newRow("$ alone") << "$" << mib << "$";
        QTest::newRow("not hexadecimal after 0x") << "0x12XZ" << mib << "0x12XZ";
        QTest::newRow("two prefixes") << "0x$1000" << mib << "0x$1000";
        QTest::newRow("blank inside") << "$ 1000" << mib << "$ 1000";
        QTest::newRow("empty") << "" << mib << "";
        QTest::newRow("blanks only") << "   " << mib << "   ";
    }
    void fromNotation()
    {
        QFETCH(QString, text);
        QFETCH(qint64, romLength);
        QFETCH(QString, expected);
        QCOMPARE(OffsetText::FromNotation(text, romLength), expected);
    }
};

// Only strings are converted, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(tst_OffsetNotation)
#include "tst_offsetnotation.moc"
