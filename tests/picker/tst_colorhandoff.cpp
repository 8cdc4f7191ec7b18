// The colour hand-off records: requests, replies and how the two receivers read them.
#include <QtTest>

#include "picker/ColorHandOff.h"

using namespace ColorHandOff;

class TstColorHandOff : public QObject
{
    Q_OBJECT
private slots:
    // The printed records: what the picker's Tag shows and what a reply reads as.
    void printedForms()
    {
        QCOMPARE(ColorRequest::actual(3, 0).text(), QStringLiteral("Pr3"));
        QCOMPARE(ColorRequest::changed(0, 0).text(), QStringLiteral("Ch0"));
        QCOMPARE(ColorRequest::changed(15, 0).text(), QStringLiteral("Ch15"));
        QCOMPARE(ColorRequest::gradientStart(0).text(), QStringLiteral("GrS"));
        QCOMPARE(ColorRequest::gradientEnd(0).text(), QStringLiteral("GrE"));
        QCOMPARE((ColorReply{ColorRequest::changed(12, 0), QStringLiteral("FF7F")}.text()), QStringLiteral("FF7FCh12"));
        QCOMPARE((ColorReply{ColorRequest::gradientEnd(0), QStringLiteral("E003")}.text()), QStringLiteral("E003GrE"));
    }

    // Who answers a request: the main window for its grids, the gradient window for its colours.
    void whoIsAsked_data()
    {
        QTest::addColumn<int>("asker");
        QTest::addColumn<bool>("main");
        QTest::newRow("actual") << int(ColorRequest::Asker::ActualGrid) << true;
        QTest::newRow("changed") << int(ColorRequest::Asker::ChangedGrid) << true;
        QTest::newRow("starting colour") << int(ColorRequest::Asker::GradientStart) << false;
        QTest::newRow("ending colour") << int(ColorRequest::Asker::GradientEnd) << false;
    }
    void whoIsAsked()
    {
        QFETCH(int, asker);
        QFETCH(bool, main);
        const ColorRequest request{ColorRequest::Asker(asker), 3, 0};
        QCOMPARE(request.forMainWindow(), main);
        QCOMPARE(request.forGradient(), !main);
    }

    // A reply too short to hold a code is left waiting; anything longer is taken (and a damaged
    // code then changes no box).
    void completeReplies_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("complete");
        QTest::newRow("code") << "E003" << true;
        QTest::newRow("damaged") << "12G4" << true;
        QTest::newRow("three characters") << "E00" << false;
        QTest::newRow("empty") << "" << false;
    }
    void completeReplies()
    {
        QFETCH(QString, code);
        QTEST((ColorReply{ColorRequest::changed(3, 0), code}.isComplete()), "complete");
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
