// The gradient arithmetic: the run of codes between two colours and its per-step rounding.
#include <QtTest>

#include "tools/Gradient.h"

class TstGradient : public QObject
{
    Q_OBJECT
private slots:
    void runs_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("black to white") << 4 << "0000" << "FF7F" << QStringList{"0000", "4A29", "B556", "FF7F"};
        QTest::newRow("red to blue") << 5 << "1F00" << "007C"
                                     << QStringList{"1F00", "1720", "0F40", "0760", "007C"};
        // Red 255 to 0 over three: 127.5 is rounded to the even 128.
        QTest::newRow("half to even") << 3 << "1F00" << "0000" << QStringList{"1F00", "1000", "0000"};
        // Red 25 down by 5/3 a step: the rounded steps reach 0 before the end and stay there.
        QStringList zeros{"0300"};
        zeros << QStringList(4, "0200") << QStringList(4, "0100") << QStringList(7, "0000");
        QTest::newRow("ends in zeros") << 16 << "0300" << "0000" << zeros;
        QTest::newRow("lower case codes") << 3 << "ff7f" << "0000" << QStringList{"FF7F", "1042", "0000"};
        QTest::newRow("two colours") << 2 << "1F00" << "007C" << QStringList{"1F00", "007C"};
        QTest::newRow("one colour is none") << 1 << "1F00" << "007C" << QStringList();
        QTest::newRow("past sixteen is none") << 17 << "1F00" << "007C" << QStringList();
    }
    void runs()
    {
        QFETCH(int, count);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QStringList, codes);
        QCOMPARE(MakeGradient(start, end, count), codes);
    }

    void channels_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("run");
        QTest::newRow("thirds") << 0 << 255 << 4 << QList<int>{0, 85, 170, 255};
        QTest::newRow("127.5 to 128") << 255 << 0 << 3 << QList<int>{255, 128, 0};
        // Each step adds 8/15 to the rounded previous entry: the run climbs past the end value.
        QTest::newRow("overshoot") << 0 << 8 << 16
                                   << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 8};
        QTest::newRow("kept at 0") << 25 << 0 << 16
                                   << QList<int>{25, 23, 21, 19, 17, 15, 13, 11, 9, 7, 5, 3, 1, 0, 0, 0};
        QTest::newRow("kept at 255") << 255 - 25 << 255 << 16
                                     << QList<int>{230, 232, 234, 236, 238, 240, 242, 244, 246, 248, 250, 252, 254, 255, 255, 255};
        // 4.5 goes down to the even 4, where 127.5 went up.
        QTest::newRow("half down to even") << 9 << 0 << 3 << QList<int>{9, 4, 0};
        QTest::newRow("same value") << 40 << 40 << 5 << QList<int>{40, 40, 40, 40, 40};
    }
    void channels()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, count);
        QFETCH(QList<int>, run);
        const std::vector<int> got = GradientChannel(first, last, count);
        QCOMPARE(QList<int>(got.begin(), got.end()), run);
    }

    // Every 5-bit channel survives the scaling to 8 bits and back: a run starts and ends on
    // exactly the two codes it was made from.
    void endsAreTheGivenCodes()
    {
        const QStringList codes{"0000", "FF7F", "1F00", "E003", "007C", "0100", "3412", "FE7F"};
        for (const QString &start : codes) {
            for (const QString &end : codes) {
                for (int count = 3; count <= 16; ++count) {
                    const QStringList run = MakeGradient(start, end, count);
                    QCOMPARE(run.size(), count);
                    QCOMPARE(run.first(), start);
                    QCOMPARE(run.last(), end);
                }
            }
        }
    }
};

QTEST_APPLESS_MAIN(TstGradient)
#include "tst_gradient.moc"
