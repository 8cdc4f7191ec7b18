// The colour hand-off records: requests, replies and how the two receivers read them.
#include <QtTest>

#include "picker/ColorHandOff.h"

using namespace ColorHandOff;

// A reply is one string: a four-character colour code, then a two-letter kind, then the number of
// a numbered box. The tests pin both directions, building such strings and taking them apart
// again.
class TstColorHandOff : public QObject
{
    Q_OBJECT
private slots:
    void requests()
    {
        QCOMPARE(actualRequest(3), QStringLiteral("Pr3"));
        QCOMPARE(changedRequest(0), QStringLiteral("Ch0"));
        QCOMPARE(changedRequest(15), QStringLiteral("Ch15"));
        // The code goes in front of the unchanged request, so a reply is seven characters long for
        // a one-digit box and eight from box 10 up.
        QCOMPARE(reply(QStringLiteral("FF7F"), changedRequest(12)), QStringLiteral("FF7FCh12"));
        QCOMPARE(reply(QStringLiteral("E003"), GradientEnd), QStringLiteral("E003GrE"));
    }

    void whatIsARequest_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("main");
        QTest::addColumn<bool>("gradient");
        QTest::newRow("actual") << "Pr3" << true << false;
        QTest::newRow("changed") << "Ch15" << true << false;
        QTest::newRow("starting colour") << "GrS" << false << true;
        QTest::newRow("ending colour") << "GrE" << false << true;
        QTest::newRow("caption id") << "3000" << false << false;
        QTest::newRow("empty") << "" << false << false;
        // A gradient request has to match as a whole: one extra character disqualifies it.
        QTest::newRow("gradient with more") << "GrEx" << false << false;
        QTest::newRow("lower case") << "ch3" << false << false;
    }
    void whatIsARequest()
    {
        QFETCH(QString, tag);
        QFETCH(bool, main);
        QFETCH(bool, gradient);
        QCOMPARE(isMainRequest(tag), main);
        QCOMPARE(isGradientRequest(tag), gradient);
        // The general check has to agree with the two special ones, so a caption id such as 3000
        // is no request at all.
        QCOMPARE(isRequest(tag), main || gradient);
    }

    void mainReplies_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("box");
        QTest::newRow("changed 3") << "E003Ch3" << true << "E003" << "Ch" << 3;
        QTest::newRow("actual 12") << "FF7FPr12" << true << "FF7F" << "Pr" << 12;
        QTest::newRow("unknown kind") << "FF7FXX1" << true << "FF7F" << "XX" << 1;
        // A bad number does not spoil the record: code and kind are still read and only the box
        // becomes -1.
        QTest::newRow("no number") << "FF7FChx" << true << "FF7F" << "Ch" << -1;
        // Cut to 16 bits, 99999 would turn into box 34463; it has to come out as -1 instead.
        QTest::newRow("past 16 bits") << "FF7FCh99999" << true << "FF7F" << "Ch" << -1;
        // Four characters for the code, two for the kind and at least one for the box make seven,
        // so six are refused.
        QTest::newRow("six characters") << "FF7FCh" << false << "" << "" << -1;
        QTest::newRow("caption id") << "3000" << false << "" << "" << -1;
    }
    void mainReplies()
    {
        QFETCH(QString, tag);
        QFETCH(bool, read);
        const std::optional<MainReply> got = readMainReply(tag);
        QCOMPARE(got.has_value(), read);
        // Rows without a reply end here, since reading through an empty optional is undefined.
        if (!got)
            return;
        QTEST(got->code, "code");
        QTEST(got->kind, "kind");
        QTEST(got->box, "box");
    }

    void gradientReplies()
    {
        const std::optional<GradientReply> end = readGradientReply(QStringLiteral("E003GrE"));
        QVERIFY(end);
        QCOMPARE(end->code, QStringLiteral("E003"));
        QCOMPARE(end->kind, GradientEnd);
        QVERIFY(!readGradientReply(QStringLiteral("7000")));
        QVERIFY(!readGradientReply(QStringLiteral("E003Gr")));
    }

    void colorCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");
        QTest::newRow("white") << "FF7F" << true;
        QTest::newRow("lower case") << "e003" << true;
        // The low byte comes first, so this is 0x8000: it sets no colour bit, yet its form is
        // valid.
        QTest::newRow("bit 15") << "0080" << true;
        QTest::newRow("not hex") << "12G4" << false;
        QTest::newRow("short") << "FF7" << false;
        QTest::newRow("empty") << "" << false;
    }
    void colorCodes()
    {
        QFETCH(QString, code);
        QTEST(isColorCode(code), "valid");
    }
};

QTEST_APPLESS_MAIN(TstColorHandOff)
#include "tst_colorhandoff.moc"
