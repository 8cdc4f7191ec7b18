// The offset box's text: reading, normalising, writing, and the clamp into palOffset.
#include <QtTest>

#include "rom/OffsetText.h"

// Checks the conversions between the box's text and a number in both directions; every test slot
// reads its rows from the data slot of the same name.
class tst_OffsetText : public QObject
{
    Q_OBJECT
private slots:
    void value_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint32>("value");
        QTest::newRow("one digit") << "0" << true << 0u;
        QTest::newRow("short") << "1A0" << true << 0x1A0u;
        QTest::newRow("lower case") << "1a0" << true << 0x1A0u;
        QTest::newRow("eight digits") << "00001000" << true << 0x1000u;
        QTest::newRow("largest") << "FFFFFFFF" << true << 0xFFFFFFFFu;
        // The number would be 0x1000, but nine digits are refused, so the limit is on the length
        // of the text and not on the value.
        QTest::newRow("nine digits") << "000001000" << false << 0u;
        QTest::newRow("empty") << "" << false << 0u;
        QTest::newRow("not hex") << "12G4" << false << 0u;
        QTest::newRow("blank inside") << "12 4" << false << 0u;
        QTest::newRow("sign") << "-1" << false << 0u;
        QTest::newRow("prefix") << "0x10" << false << 0u;
    }
    void value()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(quint32, value);
        const std::optional<quint32> read = OffsetText::Value(text);
        QCOMPARE(read.has_value(), valid);
        // A failed QCOMPARE leaves the function, so read holds a value here whenever valid is
        // true, and only then may it be dereferenced.
        if (valid)
            QCOMPARE(*read, value);
    }

    void normalised_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normalised");
        QTest::newRow("empty") << "" << "00000000";
        QTest::newRow("short") << "1a0" << "000001a0";
        QTest::newRow("eight") << "12345678" << "12345678";
        // Padding only adds zeros on the left. A ninth digit is not cut off, since that would turn
        // a refused text into a different, valid offset.
        QTest::newRow("longer stays") << "123456789" << "123456789";
    }
    void normalised()
    {
        QFETCH(QString, text);
        QFETCH(QString, normalised);
        QCOMPARE(OffsetText::Normalised(text), normalised);
    }

    void fromValue_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0" << "00000000";
        QTest::newRow("past a find") << qint64(0x1A2C1) << "1A2C1" << "0001A2C1";
        // The literal is unsigned, so it widens to 4294967295 and not to -1.
        QTest::newRow("last 32-bit") << qint64(0xFFFFFFFF) << "FFFFFFFF" << "FFFFFFFF";
    }
    void fromValue()
    {
        QFETCH(qint64, value);
        QFETCH(QString, hex);
        QFETCH(QString, text);
        QCOMPARE(OffsetText::Hex(value), hex);
        QCOMPARE(OffsetText::FromValue(value), text);
    }

    void toPalOffset_data()
    {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint32>("palOffset");
        QTest::newRow("zero") << qint64(0) << qint32(0);
        QTest::newRow("inside") << qint64(0x1000) << qint32(0x1000);
        QTest::newRow("largest") << qint64(0x7FFFFFFF) << qint32(0x7FFFFFFF);
        // 0x80000000 is one more than a qint32 can hold and a plain cast would make it negative,
        // so the result stops at 0x7FFFFFFF.
        QTest::newRow("past 31 bits") << qint64(0x80000000) << qint32(0x7FFFFFFF);
        QTest::newRow("largest offset text") << qint64(0xFFFFFFFF) << qint32(0x7FFFFFFF);
        QTest::newRow("negative") << qint64(-1) << qint32(0);
    }
    void toPalOffset()
    {
        QFETCH(qint64, offset);
        QFETCH(qint32, palOffset);
        QCOMPARE(OffsetText::toPalOffset(offset), palOffset);
    }
};

// Q_OBJECT is used in this source file, so the moc output has to be included below for the test to
// link.
QTEST_GUILESS_MAIN(tst_OffsetText)
#include "tst_offsettext.moc"
