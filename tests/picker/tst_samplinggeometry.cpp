/*
 * Pins the arithmetic of the magnifier for a 1920 by 1080 screen: which screen pixels surround the
 * pointer at each zoom factor, and how a grabbed image becomes a 146 by 146 picture. The table
 * feeds one view test, while the drawing tests build small images whose pixel values tell where
 * each block came from. No test touches a real screen, and none depends on another.
 */
#include <QtTest>

#include "picker/SamplingGeometry.h"

using namespace Sampling;

class tst_SamplingGeometry : public QObject
{
    Q_OBJECT

private slots:
    void coordsText();
    void magnifierView_data();
    void magnifierView();
    void magnifyDrawsBlocks();
    void magnifyShortGrab();
};

void tst_SamplingGeometry::coordsText()
{
    // The blank at the front and the double blank before Y belong to the text, and a negative
    // position keeps its sign.
    QCOMPARE(Sampling::coordsText(QPoint(640, 512)), QString(" X: 640  Y: 512"));
    QCOMPARE(Sampling::coordsText(QPoint(-3, 0)), QString(" X: -3  Y: 0"));
}

void tst_SamplingGeometry::magnifierView_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("factor");
    QTest::addColumn<int>("halfW");
    QTest::addColumn<int>("destW");
    QTest::addColumn<QPoint>("centre");
    QTest::addColumn<QRect>("visible");

    // Half of 146 / 2 is 36.5, which goes to the even 36, so the view starts at 500 - 36 = 464.
    // The 73 visible pixels are 146 / 2.
    QTest::newRow("200% at (500, 300)") << QPoint(500, 300) << 2 << 36 << 292 << QPoint(500, 300)
                                        << QRect(464, 264, 73, 73);
    // 30 - 73 is below -40: the view centres on x 0.
    QTest::newRow("100% at x 30") << QPoint(30, 300) << 1 << 73 << 146 << QPoint(0, 300)
                                  << QRect(-73, 227, 146, 146);
    // 33 - 73 is exactly -40, the last start still accepted, so the centre stays on the pointer.
    QTest::newRow("100% at x 33") << QPoint(33, 300) << 1 << 73 << 146 << QPoint(33, 300)
                                  << QRect(-40, 227, 146, 146);
    // 146 / 32 = 4.5625 rounds to 5.
    QTest::newRow("1600%") << QPoint(500, 300) << 16 << 5 << 2336 << QPoint(500, 300)
                           << QRect(495, 295, 10, 10);
    // 146 / 12 = 12.17 needs 13 pixels to fill the picture, the last one cut.
    QTest::newRow("1200%") << QPoint(500, 300) << 12 << 6 << 1752 << QPoint(500, 300)
                           << QRect(494, 294, 13, 13);
    // The right and bottom edges: the view may reach 39 pixels past them, not 40.
    QTest::newRow("right edge") << QPoint(1920 + 39 - 36, 1080 + 40 - 36) << 2 << 36 << 292
                                << QPoint(1923, 0) << QRect(1887, -36, 73, 73);
    // Both axes are out of range here, and each falls back to 0 by itself.
    QTest::newRow("off the screen") << QPoint(2500, -200) << 4 << 18 << 584 << QPoint(0, 0)
                                    << QRect(-18, -18, 37, 37);
}

void tst_SamplingGeometry::magnifierView()
{
    QFETCH(QPoint, pointer);
    QFETCH(int, factor);
    QFETCH(int, halfW);
    QFETCH(int, destW);
    QFETCH(QPoint, centre);
    QFETCH(QRect, visible);

    const MagnifierView view = Sampling::magnifierView(pointer, QSize(1920, 1080), factor);
    QCOMPARE(view.halfW, halfW);
    QCOMPARE(view.halfH, halfW);
    QCOMPARE(view.destW, destW);
    QCOMPARE(view.destH, destW);
    QCOMPARE(view.centre, centre);
    // The source starts where the visible part does but measures 146 by 146 at every factor.
    QCOMPARE(view.source, QRect(visible.topLeft(), QSize(146, 146)));
    QCOMPARE(view.visible, visible);
}

void tst_SamplingGeometry::magnifyDrawsBlocks()
{
    QImage pixels(73, 73, QImage::Format_RGB32);
    for (int y = 0; y < 73; ++y) {
        for (int x = 0; x < 73; ++x)
            pixels.setPixel(x, y, qRgb(x, y, 7));
    }
    const QImage picture = magnify(pixels, 2);
    QCOMPARE(picture.size(), QSize(146, 146));
    QCOMPARE(picture.pixel(0, 0), qRgb(0, 0, 7));
    QCOMPARE(picture.pixel(1, 1), qRgb(0, 0, 7));
    QCOMPARE(picture.pixel(2, 1), qRgb(1, 0, 7));
    // 145 / 2 and 144 / 2 both give source index 72, the last one.
    QCOMPARE(picture.pixel(145, 144), qRgb(72, 72, 7));

    // 1600%: nine whole blocks and two columns of the tenth.
    QImage ten(10, 10, QImage::Format_ARGB32);
    ten.fill(qRgb(1, 1, 1));
    ten.setPixel(9, 9, qRgb(200, 0, 0));
    const QImage big = magnify(ten, 16);
    // Block 9 starts at 9 * 16 = 144, so 143 still shows block 8.
    QCOMPARE(big.pixel(144, 144), qRgb(200, 0, 0));
    QCOMPARE(big.pixel(143, 143), qRgb(1, 1, 1));
}

void tst_SamplingGeometry::magnifyShortGrab()
{
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(qRgb(0, 0, 255));
    // The picture keeps its full size when the grab is too small, and what the grab doesn't cover
    // is white, even for a null image.
    const QImage picture = magnify(one, 2);
    QCOMPARE(picture.pixel(1, 1), qRgb(0, 0, 255));
    QCOMPARE(picture.pixel(2, 2), qRgb(255, 255, 255));
    QCOMPARE(magnify(QImage(), 3).pixel(50, 50), qRgb(255, 255, 255));
}

QTEST_APPLESS_MAIN(tst_SamplingGeometry)
#include "tst_samplinggeometry.moc"
