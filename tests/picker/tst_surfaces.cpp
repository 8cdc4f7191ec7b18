/*
 * Checks the colour picker's painted surfaces pixel by pixel: the 256 by 256 field, the 20 by 256
 * slider beside it, the marker and the arrows. The hue and fade tables come first, since the field
 * and slider tests rely on them for expected values. Later tests go the opposite way, from a
 * colour to its marker cell and back through the field. Each test makes its own images and state,
 * so their order doesn't matter.
 */
#include <QtTest>

#include "picker/Surfaces.h"

using namespace Surfaces;

namespace {

// The result has alpha 255, which is also what pixel() gives for an RGB32 image, so the two
// compare equal.
QRgb rgb(int r, int g, int b)
{
    return qRgb(r, g, b);
}

// The expected colour passes through the same conversion code as the surfaces, so a test using it
// proves where a colour is placed, not that the conversion is right. The result is dereferenced
// unchecked: pass hues from 0 to 1529 and bytes for the other two.
QRgb hsl(int hue, int saturation, int luminance)
{
    return colorRefToRgb(channelsToColorRef(*hslChannels(hue, saturation, luminance)));
}

// The slider is one colour across each row.
bool rowsUniform(const QImage &slider)
{
    // Column 0 stands for its row, so a test that has read one pixel of a row knows the whole row
    // once this returns true.
    for (int y = 0; y < slider.height(); ++y) {
        for (int x = 1; x < slider.width(); ++x) {
            if (slider.pixel(x, y) != slider.pixel(0, y))
                return false;
        }
    }
    return true;
}

} // namespace

class tst_Surfaces : public QObject
{
    Q_OBJECT

private slots:
    void rainbowPositions_data();
    void rainbowPositions();
    void fadeToBlack();
    void imagesAreMadeToSize();
    void hueField();
    void saturationField();
    void brightnessField();
    void channelFields_data();
    void channelFields();
    void hueSlider();
    void fadeSliders();
    void channelSliders_data();
    void channelSliders();
    void paintThinBoxOtherModes();
    void fieldColorColumn255();
    void markerStandsOnTheColour_data();
    void markerStandsOnTheColour();
    void markerCellAndArrowRow();
    void markerColour_data();
    void markerColour();
    void markerPicture();
    void arrows();
};

void tst_Surfaces::rainbowPositions_data()
{
    QTest::addColumn<int>("position"); // counted from 1
    QTest::addColumn<int>("hue");
    // The steps are not all 6: the hue has to land exactly on the multiples of 255 where a pure or
    // mixed primary sits. Position 42 is 254, 43 is 255 and 44 is 261. The last position is 1529,
    // one short of the full circle of 1530.
    const int table[][2] = {{1, 0},      {2, 6},      {3, 12},     {41, 248},  {42, 254},
                            {43, 255},   {44, 261},   {85, 509},   {86, 510},  {253, 1517},
                            {254, 1523}, {255, 1529}};
    for (const auto &row : table)
        QTest::addRow("position %d", row[0]) << row[0] << row[1];
}

void tst_Surfaces::rainbowPositions()
{
    QFETCH(int, position);
    QFETCH(int, hue);
    QCOMPARE(int(rainbowHues()[position - 1]), hue);
}

void tst_Surfaces::fadeToBlack()
{
    const auto &white = Surfaces::fadeToBlack(255);
    QCOMPARE((std::vector<int>{white[0], white[1], white[2], white[254]}),
             (std::vector<int>{255, 254, 253, 1}));
    // Entry i is c * (255 - i) / 255, rounded. For 128, entry 1 is 127.498 and entry 2 is 126.996,
    // so both give 127; entries 127 and 128 are 64.25 and 63.75, so both give 64.
    const auto &half = Surfaces::fadeToBlack(128);
    QCOMPARE((std::vector<int>{half[0], half[1], half[2], half[126], half[127], half[128]}),
             (std::vector<int>{128, 127, 127, 65, 64, 64}));
    // Whatever the starting value, the fade begins on it unchanged and ends on 0.
    for (int c = 0; c < 256; ++c) {
        QCOMPARE(int(Surfaces::fadeToBlack(quint8(c))[0]), c);
        QCOMPARE(int(Surfaces::fadeToBlack(quint8(c))[255]), 0);
    }
}

void tst_Surfaces::imagesAreMadeToSize()
{
    // Both the size and the format are wrong on purpose: the painter has to replace the image, as
    // it has to create one from the null slider below.
    QImage field(10, 10, QImage::Format_ARGB32);
    BigboxFixedRed(field, 0);
    QCOMPARE(field.size(), QSize(256, 256));
    QCOMPARE(field.format(), QImage::Format_RGB32);
    QImage slider;
    RainBowThinBox(slider);
    QCOMPARE(slider.size(), QSize(20, 256));
    QCOMPARE(slider.format(), QImage::Format_RGB32);
}

void tst_Surfaces::hueField()
{
    QImage field;
    Bigbox3D(field, 0);
    QCOMPARE(field.pixel(0, 0), rgb(255, 255, 255));
    QCOMPARE(field.pixel(255, 0), rgb(255, 0, 0));
    for (int x = 0; x < 256; ++x)
        QCOMPARE(field.pixel(x, 255), rgb(0, 0, 0));
    // The left column has no saturation, so it runs through the greys, one step a row from white.
    QCOMPARE(field.pixel(0, 1), rgb(254, 254, 254));
    QCOMPARE(field.pixel(0, 2), rgb(253, 253, 253));
    // Saturation across at full brightness, then each column fades from its top cell.
    Bigbox3D(field, 1020);
    QCOMPARE(field.pixel(128, 0), hsl(1020, 128, 255));
    // The fade starts from the already rounded bytes of the top cell. Converting the hue again at
    // a lower brightness could round differently, so the expected value is built from the table
    // too.
    const Channels top = *hslChannels(1020, 128, 255);
    QCOMPARE(field.pixel(128, 127), rgb(Surfaces::fadeToBlack(top.red)[127],
                                        Surfaces::fadeToBlack(top.green)[127],
                                        Surfaces::fadeToBlack(top.blue)[127]));
}

void tst_Surfaces::saturationField()
{
    QImage field(256, 256, QImage::Format_RGB32);
    // The fill shows which pixels the painter leaves alone. An image that already has the right
    // size and format keeps its old content there.
    field.fill(qRgb(1, 2, 3));
    // Here the hue runs across and the brightness is 255 - y, at a fixed saturation of 255. The
    // last argument has no effect in this form: the top row is at full brightness although 77 is
    // passed.
    RainBowBigbox(field, false, true, 255, 77);
    QCOMPARE(field.pixel(0, 0), rgb(255, 0, 0));
    QCOMPARE(field.pixel(41, 0), hsl(254, 255, 255));
    QCOMPARE(field.pixel(42, 0), rgb(255, 255, 0));
    QCOMPARE(field.pixel(254, 0), hsl(1529, 255, 255));
    // Row 55 has brightness 255 - 55 = 200.
    QCOMPARE(field.pixel(100, 55), hsl(rainbowHues()[100], 255, 200));
    for (int x = 0; x < 255; ++x)
        QCOMPARE(field.pixel(x, 255), rgb(0, 0, 0));
    // The rainbow has 255 hues for 256 columns, so the last column is not drawn. fieldColor has to
    // allow for this when it reads the field.
    for (int y = 0; y < 256; ++y)
        QCOMPARE(field.pixel(255, y), rgb(1, 2, 3));
}

void tst_Surfaces::brightnessField()
{
    QImage field;
    // With the flags swapped, brightness is fixed at 128 and the saturation is 255 - y. The 10 has
    // no effect: row 0 has saturation 255 and row 100 has 155.
    RainBowBigbox(field, true, false, 10, 128);
    for (int x = 0; x < 255; ++x)
        QCOMPARE(field.pixel(x, 255), rgb(128, 128, 128));
    QCOMPARE(field.pixel(42, 0), hsl(255, 255, 128));
    QCOMPARE(field.pixel(42, 100), hsl(255, 155, 128));
}

void tst_Surfaces::channelFields_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("value");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QRgb>("colour");

    QTest::newRow("R bottom left") << int(Mode::Red) << 100 << QPoint(0, 255) << rgb(100, 0, 0);
    QTest::newRow("R top right") << int(Mode::Red) << 100 << QPoint(255, 0) << rgb(100, 255, 255);
    // The free channels are x and 255 - y. In this mode x is blue, 30, and the row gives red, 255
    // - 200 = 55. With blue fixed, as in the next row, x is red and the row gives green.
    QTest::newRow("G") << int(Mode::Green) << 7 << QPoint(30, 200) << rgb(55, 7, 30);
    QTest::newRow("B") << int(Mode::Blue) << 250 << QPoint(30, 200) << rgb(30, 55, 250);
}

void tst_Surfaces::channelFields()
{
    QFETCH(int, mode);
    QFETCH(int, value);
    QFETCH(QPoint, cell);
    QFETCH(QRgb, colour);
    QImage field;
    BoxValues boxes;
    // All three boxes get the value, so the table needs no column to say which box the mode reads.
    boxes.red = boxes.green = boxes.blue = value;
    renderBigBox(field, mode, PickerColorState{}, boxes);
    QCOMPARE(field.pixel(cell), colour);
}

void tst_Surfaces::hueSlider()
{
    QImage slider;
    RainBowThinBox(slider);
    QCOMPARE(slider.pixel(0, 255), rgb(255, 0, 0));
    // The slider runs upwards: row 213 is index 255 - 213 = 42 of the hue table, which is hue 255,
    // yellow.
    QCOMPARE(slider.pixel(0, 213), rgb(255, 255, 0));
    QCOMPARE(slider.pixel(0, 1), hsl(1529, 255, 255));
    // The 255 hues fill rows 255 up to 1. Row 0 is the one left over, and it closes the circle
    // with the red of the bottom row.
    QCOMPARE(slider.pixel(0, 0), rgb(255, 0, 0));
    QVERIFY(rowsUniform(slider));
}

void tst_Surfaces::fadeSliders()
{
    QImage slider;
    // Saturation falls down the slider from 255 to 0 while the brightness stays at 200, so it ends
    // in grey and not in black.
    FadeThinBoxToGrey(slider, 1020, 200);
    QCOMPARE(slider.pixel(0, 0), hsl(1020, 255, 200));
    QCOMPARE(slider.pixel(0, 255), rgb(200, 200, 200));
    QVERIFY(rowsUniform(slider));

    // Hue 510 is green. At saturation 128 the other two channels are 255 - 128 = 127, so the top
    // row is (127, 255, 127), and the row below is each of these one step down its fade.
    PickerColorState state;
    state.intColorAngle = 510;
    state.bytSaturation = 128;
    QVERIFY(PaintThinBox(slider, Mode::Brightness, state));
    QCOMPARE(slider.pixel(0, 0), hsl(510, 128, 255));
    QCOMPARE(colorRefToRgb(thinBoxBackground(510, 128)), hsl(510, 128, 255));
    QCOMPARE(slider.pixel(0, 1), rgb(Surfaces::fadeToBlack(127)[1], 254,
                                     Surfaces::fadeToBlack(127)[1]));
    QCOMPARE(slider.pixel(0, 255), rgb(0, 0, 0));
    QVERIFY(rowsUniform(slider));
}

void tst_Surfaces::channelSliders_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    QTest::addColumn<int>("row");
    QTest::addColumn<QRgb>("colour");

    // The mode's own channel is 255 minus the row, so row 5 gives 250. The two doubles are the
    // other channels, in red, green, blue order.
    QTest::newRow("red") << 3 << 10.0 << 20.0 << 5 << rgb(250, 10, 20);
    QTest::newRow("green") << 4 << 10.0 << 20.0 << 5 << rgb(10, 250, 20);
    QTest::newRow("blue") << 5 << 10.0 << 20.0 << 255 << rgb(10, 20, 0);
    // Both 127.5 and 128.5 become 128, as halves go to the even neighbour.
    QTest::newRow("halves to even") << 3 << 127.5 << 128.5 << 0 << rgb(255, 128, 128);
    // Values outside a byte stop at its ends instead of wrapping: 300 becomes 255 and -4 becomes
    // 0.
    QTest::newRow("beyond a byte") << 5 << 300.0 << -4.0 << 0 << rgb(255, 0, 255);
}

void tst_Surfaces::channelSliders()
{
    QFETCH(int, mode);
    QFETCH(double, first);
    QFETCH(double, second);
    QFETCH(int, row);
    QFETCH(QRgb, colour);
    QImage slider;
    if (mode == 3)
        opt3RedPaintPicThinBox(slider, first, second);
    else if (mode == 4)
        opt4GreenPaintPicThinBox(slider, first, second);
    else
        opt5BluePaintPicThinBox(slider, first, second);
    QCOMPARE(slider.pixel(19, row), colour);
    QVERIFY(rowsUniform(slider));
}

void tst_Surfaces::paintThinBoxOtherModes()
{
    QImage slider(20, 256, QImage::Format_RGB32);
    slider.fill(qRgb(9, 9, 9));
    // False means that nothing was painted. The channel sliders have their own three functions, so
    // a caller has to use the result to choose between them and this one.
    QVERIFY(!PaintThinBox(slider, Mode::Red, PickerColorState{}));
    QVERIFY(!PaintThinBox(slider, Mode::NoMode, PickerColorState{}));
    QCOMPARE(slider.pixel(5, 5), rgb(9, 9, 9));
    QVERIFY(PaintThinBox(slider, Mode::Hue, PickerColorState{}));
    QCOMPARE(slider.pixel(5, 255), rgb(255, 0, 0));
}

void tst_Surfaces::fieldColorColumn255()
{
    QImage field(256, 256, QImage::Format_RGB32);
    field.fill(qRgb(1, 2, 3));
    RainBowBigbox(field, false, true, 255, 0);
    const ColorRef column254 = rgbToColorRef(field.pixel(254, 10));
    // In the two rainbow modes column 255 holds no colour of the field, so reading it gives column
    // 254. The choice goes by the mode and not by the pixels, which is why one image serves for
    // all modes here.
    QCOMPARE(fieldColor(field, Mode::Saturation, 255, 10), column254);
    QCOMPARE(fieldColor(field, Mode::Brightness, 255, 10), column254);
    // The hue field does use column 255, so it is read as it stands. A ColorRef has red in its
    // lowest byte, which turns (1, 2, 3) into 0x030201.
    QCOMPARE(fieldColor(field, Mode::Hue, 255, 10), ColorRef(0x030201));
    // Positions beyond the field stop at its edge.
    QCOMPARE(fieldColor(field, Mode::Saturation, 300, -4), rgbToColorRef(field.pixel(254, 0)));
    // An image without pixels gives black rather than an invalid read.
    QCOMPARE(fieldColor(QImage(), Mode::Hue, 0, 0), ColorRef(0));
}

void tst_Surfaces::markerStandsOnTheColour_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("tolerance");
    // The tolerances follow the fields. A channel field has a cell for every value and must be
    // exact, the hue field loses a little to rounding, and the rainbow fields step about six hue
    // units a column.
    QTest::newRow("H") << int(Mode::Hue) << 2;
    QTest::newRow("S") << int(Mode::Saturation) << 8;
    QTest::newRow("B") << int(Mode::Brightness) << 8;
    QTest::newRow("R") << int(Mode::Red) << 0;
    QTest::newRow("G") << int(Mode::Green) << 0;
    QTest::newRow("B channel") << int(Mode::Blue) << 0;
}

// The marker cell of a colour, read back from the mode's field, gives that colour again
// (nearly, where the field's hue steps are coarser than the colour's).
void tst_Surfaces::markerStandsOnTheColour()
{
    QFETCH(int, mode);
    QFETCH(int, tolerance);
    // These are in ColorRef order, so 0x1E140A is red 10, green 20, blue 30. White and black are
    // included because they have no hue of their own.
    const ColorRef colours[] = {0x1E140A, 0x0080FF, 0x64C8A0, 0xFFFFFF, 0x000000, 0x3366CC};
    for (const ColorRef colour : colours) {
        PickerColorState state;
        // Both inputs are filled for every mode: the first three modes take the colour from the
        // state, the channel modes from the boxes.
        RGBToHSL(state, colour);
        const Channels c = colorRefToChannels(colour);
        BoxValues boxes;
        boxes.red = c.red;
        boxes.green = c.green;
        boxes.blue = c.blue;
        QImage field;
        renderBigBox(field, mode, state, boxes);
        const QPoint cell = markerCell(mode, state, boxes);
        const Channels read = colorRefToChannels(fieldColor(field, mode, cell.x(), cell.y()));
        const QString what = QStringLiteral("%1 at (%2, %3)")
                                 .arg(colour, 6, 16, QLatin1Char('0'))
                                 .arg(cell.x())
                                 .arg(cell.y());
        QVERIFY2(qAbs(read.red - c.red) <= tolerance && qAbs(read.green - c.green) <= tolerance
                     && qAbs(read.blue - c.blue) <= tolerance,
                 qPrintable(what));
    }
}

void tst_Surfaces::markerCellAndArrowRow()
{
    PickerColorState state;
    state.intColorAngle = 1529;
    state.bytSaturation = 200;
    state.bytLuminance = 55;
    BoxValues boxes;
    // The state holds bytes and these boxes hold percentages. The marker is placed from the former
    // and the arrows from the latter, so the numbers differ enough to show which one was read.
    boxes.saturation = 78;
    boxes.brightness = 21;
    boxes.red = 1;
    boxes.green = 2;
    boxes.blue = 3;
    QCOMPARE(markerCell(Mode::Hue, state, boxes), QPoint(200, 200));
    // 1529 / 6 = 254.83: column 255, which the rainbow leaves undrawn.
    QCOMPARE(markerCell(Mode::Saturation, state, boxes), QPoint(255, 200));
    QCOMPARE(markerCell(Mode::Brightness, state, boxes), QPoint(255, 55));
    QCOMPARE(markerCell(Mode::Red, state, boxes), QPoint(3, 253));
    QCOMPARE(markerCell(Mode::Green, state, boxes), QPoint(3, 254));
    QCOMPARE(markerCell(Mode::Blue, state, boxes), QPoint(1, 253));
    state.intColorAngle = 15; // 2.5 to even
    QCOMPARE(markerCell(Mode::Saturation, state, boxes).x(), 2);

    // Arrow rows are not rounded: hue 15 gives 255 - 2.5 = 252.5, and a saturation of 78 gives 255
    // - 198.9 = 56.1.
    QCOMPARE(*arrowRow(Mode::Hue, state, boxes), 255 - 15.0 / 1530 * 255);
    QCOMPARE(*arrowRow(Mode::Saturation, state, boxes), 255 - 78 * 2.55);
    QCOMPARE(*arrowRow(Mode::Brightness, state, boxes), 255 - 21 * 2.55);
    QCOMPARE(*arrowRow(Mode::Red, state, boxes), 254.0);
    QCOMPARE(*arrowRow(Mode::Green, state, boxes), 253.0);
    QCOMPARE(*arrowRow(Mode::Blue, state, boxes), 252.0);
    // Without a mode there is no row at all, so callers have to test the result before they use
    // it.
    QVERIFY(!arrowRow(Mode::NoMode, state, boxes));
}

void tst_Surfaces::markerColour_data()
{
    QTest::addColumn<int>("luminance");
    QTest::addColumn<int>("hueBox");
    QTest::addColumn<int>("saturation");
    QTest::addColumn<bool>("white");

    // Below brightness 200 the marker is white. From 200 on it is black, unless the saturation is
    // above 70 and the hue is at most 25 or above 200. The rows stand on both sides of each of
    // these limits.
    QTest::newRow("dark") << 199 << 60 << 0 << true;
    QTest::newRow("bright grey") << 200 << 60 << 0 << false;
    QTest::newRow("red") << 255 << 0 << 255 << true;
    QTest::newRow("blue") << 255 << 240 << 255 << true;
    QTest::newRow("yellow") << 255 << 60 << 255 << false;
    QTest::newRow("pale blue") << 255 << 240 << 50 << false;
    QTest::newRow("H 25") << 255 << 25 << 71 << true;
    QTest::newRow("H 26") << 255 << 26 << 71 << false;
    QTest::newRow("H 200") << 255 << 200 << 71 << false;
    QTest::newRow("H 201") << 255 << 201 << 71 << true;
    QTest::newRow("saturation 70") << 255 << 0 << 70 << false;
}

void tst_Surfaces::markerColour()
{
    QFETCH(int, luminance);
    QFETCH(int, hueBox);
    QFETCH(int, saturation);
    QFETCH(bool, white);
    QCOMPARE(markerIsWhite(luminance, hueBox, saturation), white);
}

void tst_Surfaces::markerPicture()
{
    const QImage white = markerImage(true);
    const QImage black = markerImage(false);
    QCOMPARE(white.size(), QSize(11, 11));
    int ink = 0;
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 11; ++x) {
            if (qAlpha(white.pixel(x, y)) == 0)
                continue;
            ++ink;
            // Every drawn pixel is fully opaque and of one pure colour, so smoothed edges would
            // fail here.
            QCOMPARE(white.pixel(x, y), 0xFFFFFFFFu);
            QCOMPARE(black.pixel(x, y), 0xFF000000u);
            // The circle is the same seen from every side.
            QVERIFY(qAlpha(white.pixel(10 - x, y)) && qAlpha(white.pixel(y, x)));
        }
    }
    QCOMPARE(ink, 28);
    // The middle stays clear, so that the chosen colour shows through the marker.
    QCOMPARE(qAlpha(white.pixel(5, 5)), 0);
    QVERIFY(qAlpha(white.pixel(4, 0)) && qAlpha(white.pixel(0, 6)) && qAlpha(white.pixel(2, 1)));
}

void tst_Surfaces::arrows()
{
    const ArrowLines at100 = MoveThinBoxArrows(100);
    // The point lies 33 below the given row: 100 gives 133 and 0 gives 33. The other lines move
    // with it.
    QCOMPARE(at100[Arrow::Triang1Vert], QLine(276, 129, 276, 138));
    QCOMPARE(at100[Arrow::Point], QLine(305, 133, 306, 133));
    QCOMPARE(at100[Arrow::Triang1Falling], QLine(277, 128, 283, 134));
    QCOMPARE(at100[Arrow::Triang2Falling], QLine(306, 132, 311, 127));
    // The row is rounded before the lines are placed, so 99.5 and 100.49 both draw the arrows of
    // 100.
    QCOMPARE(MoveThinBoxArrows(99.5), at100);
    QCOMPARE(MoveThinBoxArrows(100.49), at100);
    QCOMPARE(MoveThinBoxArrows(0)[Arrow::Point].y1(), 33);
    const ArrowLines first = initialArrowLines();
    QCOMPARE(first[Arrow::Triang2Vert], QLine(311, 251, 311, 261));
    QCOMPARE(first[Arrow::Point], QLine(305, 256, 306, 256));
}

// No application object is made. QImage and plain values work without one, but a test that needs a
// widget or a QPixmap could not run under this main.
QTEST_APPLESS_MAIN(tst_Surfaces)
#include "tst_surfaces.moc"
