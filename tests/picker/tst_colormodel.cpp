/*
 * Checks the colour arithmetic between hue, saturation and luminance, packed RGB values and the
 * texts of the picker's boxes. The conversions share a PickerColorState passed in by the caller,
 * and much of the checking is about which of its fields a conversion may write and which it must
 * leave alone. Box texts come back as optionals, where an empty one means that the box keeps what
 * it shows. The remaining tests cover the helpers that turn typed text, degrees and percentages
 * into internal values.
 */
#include <QtTest>

#include "picker/ColorModel.h"

namespace {

// Red sits in the lowest byte, the reverse of hexadecimal colour text: rgb(255, 128, 0) is
// 0x0080FF.
ColorRef rgb(int r, int g, int b)
{
    return ColorRef(r) | ColorRef(g) << 8 | ColorRef(b) << 16;
}

} // namespace

class tst_ColorModel : public QObject
{
    Q_OBJECT

private slots:
    void hslToRgb_data();
    void hslToRgb();
    void hslToRgbFillsBoxesAndState_data();
    void hslToRgbFillsBoxesAndState();
    void hslToRgbWithoutBoxesTouchesOnlyChannels();
    void hueOffTheScaleChangesNothing_data();
    void hueOffTheScaleChangesNothing();
    void saturationBeyondAByteStopsAtTheEnd();
    void rgbToHsl_data();
    void rgbToHsl();
    void rgbToHslLeavesColourAndChannels();
    void splitNewColour();
    void commitHelpers();
    void hexText_data();
    void hexText();
    void boxNumber_data();
    void boxNumber();
};

// Hue runs from 0 to 1530 in six segments of 255 steps, and in each segment one channel rises or
// falls while the other two stand still. Saturation and luminance run from 0 to 255. At full
// saturation and luminance, one step past yellow (255) therefore takes red from 255 to 254, and
// 1530 closes the circle on red.
void tst_ColorModel::hslToRgb_data()
{
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("saturation");
    QTest::addColumn<int>("luminance");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");

    QTest::newRow("red") << 0 << 255 << 255 << 255 << 0 << 0;
    QTest::newRow("yellow") << 255 << 255 << 255 << 255 << 255 << 0;
    QTest::newRow("past yellow") << 256 << 255 << 255 << 254 << 255 << 0;
    QTest::newRow("1530 is red") << 1530 << 255 << 255 << 255 << 0 << 0;
    QTest::newRow("blue") << 1020 << 255 << 255 << 0 << 0 << 255;
    QTest::newRow("dark cyan") << 765 << 255 << 128 << 0 << 128 << 128;
    // The lowest channel is 200 * 127 / 255 = 99.6, giving blue 100. Green lies 100 / 255 of the
    // way from there up to 200, at 138.98, giving 139.
    QTest::newRow("single-precision step") << 100 << 128 << 200 << 200 << 139 << 100;
    QTest::newRow("grey at hue 0") << 0 << 0 << 77 << 77 << 77 << 77;
    QTest::newRow("grey at hue 700") << 700 << 0 << 200 << 200 << 200 << 200;
    QTest::newRow("grey at hue 1300") << 1300 << 0 << 255 << 255 << 255 << 255;
    // 1100 is 80 steps past pure blue at 1020, so red has risen to 80. In the row after it, 1400
    // is 125 steps past magenta at 1275, so blue has fallen to 130.
    QTest::newRow("segment 4") << 1100 << 255 << 255 << 80 << 0 << 255;
    QTest::newRow("segment 6") << 1400 << 255 << 255 << 255 << 0 << 130;
    QTest::newRow("black") << 500 << 255 << 0 << 0 << 0 << 0;
}

void tst_ColorModel::hslToRgb()
{
    QFETCH(int, hue);
    QFETCH(int, saturation);
    QFETCH(int, luminance);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);

    PickerColorState state;
    const HslResult result = HSLToRGB(state, hue, saturation, luminance, false);
    QVERIFY(!result.hueOutOfRange);
    QCOMPARE(result.color, rgb(red, green, blue));
    // The channels are stored even though the call asked for no box texts.
    QCOMPARE(state.sngRed, float(red));
    QCOMPARE(state.sngGreen, float(green));
    QCOMPARE(state.sngBlue, float(blue));
}

// The six texts are hue in degrees, saturation and brightness in percent, then red, green and
// blue. The last column keeps the top five bits of each channel, red lowest, and writes the low
// byte first: 200, 139, 100 become 25, 17, 12, which pack to 0x3239 and read "3932".
void tst_ColorModel::hslToRgbFillsBoxesAndState_data()
{
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("saturation");
    QTest::addColumn<int>("luminance");
    QTest::addColumn<QStringList>("text1");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("gba");

    QTest::newRow("red") << 0 << 255 << 255
                         << QStringList{"0", "100", "100", "255", "0", "0"} << "FF0000" << "1F00";
    QTest::newRow("1530 shows 360") << 1530 << 255 << 255
                                    << QStringList{"360", "100", "100", "255", "0", "0"}
                                    << "FF0000" << "1F00";
    // 1529 / 1530 * 360 = 359.76: half up here, floor in RGBToHSL.
    QTest::newRow("1529 rounds to 360") << 1529 << 255 << 255
                                        << QStringList{"360", "100", "100", "255", "0", "1"}
                                        << "FF0001" << "1F00";
    QTest::newRow("percent half up") << 100 << 128 << 200
                                     << QStringList{"24", "50", "78", "200", "139", "100"}
                                     << "C88B64" << "3932";
}

void tst_ColorModel::hslToRgbFillsBoxesAndState()
{
    QFETCH(int, hue);
    QFETCH(int, saturation);
    QFETCH(int, luminance);
    QFETCH(QStringList, text1);
    QFETCH(QString, hex);
    QFETCH(QString, gba);

    PickerColorState state;
    const HslResult result = HSLToRGB(state, hue, saturation, luminance, true);
    for (int box = 0; box < 6; ++box) {
        // Checked before the dereference below, which is undefined on an empty optional; the
        // message names the box that was left out.
        QVERIFY2(result.boxes.text1[box].has_value(), qPrintable(QString::number(box)));
        QCOMPARE(*result.boxes.text1[box], text1[box]);
    }
    QCOMPARE(result.boxes.hexColor.value_or(QString()), hex);
    QCOMPARE(result.boxes.gbaColor.value_or(QString()), gba);
    QCOMPARE(state.newColor, result.color);
    QCOMPARE(int(state.intColorAngle), hue);
    QCOMPARE(int(state.bytSaturation), saturation);
    QCOMPARE(int(state.bytLuminance), luminance);
}

// The state starts with values that the conversion to blue would not produce, so a write to hue,
// saturation, luminance or colour would show. The stored channels are the one thing that may
// change.
void tst_ColorModel::hslToRgbWithoutBoxesTouchesOnlyChannels()
{
    PickerColorState state;
    state.intColorAngle = 42;
    state.bytSaturation = 7;
    state.bytLuminance = 9;
    state.newColor = 0x123456;
    const HslResult result = HSLToRGB(state, 1020, 255, 255, false);
    QCOMPARE(result.color, rgb(0, 0, 255));
    QCOMPARE(int(state.intColorAngle), 42);
    QCOMPARE(int(state.bytSaturation), 7);
    QCOMPARE(int(state.bytLuminance), 9);
    QCOMPARE(state.newColor, ColorRef(0x123456));
    QCOMPARE(state.sngBlue, 255.0f);
    for (const auto &text : result.boxes.text1)
        QVERIFY(!text);
    QVERIFY(!result.boxes.hexColor);
}

// The two values lie one step outside either end of the valid range, 0 to 1530.
void tst_ColorModel::hueOffTheScaleChangesNothing_data()
{
    QTest::addColumn<int>("hue");
    QTest::newRow("1531") << 1531;
    QTest::newRow("-1") << -1;
}

void tst_ColorModel::hueOffTheScaleChangesNothing()
{
    QFETCH(int, hue);
    PickerColorState state;
    state.intColorAngle = 300;
    state.bytSaturation = 200;
    state.bytLuminance = 100;
    state.sngRed = 5;
    state.newColor = 0xABCDEF;
    const PickerColorState before = state;
    // A refused hue must leave the state alone in both modes, which is also why the second pass
    // can reuse it.
    for (const bool update : {false, true}) {
        const HslResult result = HSLToRGB(state, hue, 255, 255, update);
        QVERIFY(result.hueOutOfRange);
        QCOMPARE(result.badHue, hue);
        // Zero is black as well, so a caller can tell a refusal from a real colour only by
        // hueOutOfRange.
        QCOMPARE(result.color, ColorRef(0));
        QVERIFY(!result.boxes.hexColor);
        QCOMPARE(state.intColorAngle, before.intColorAngle);
        QCOMPARE(state.newColor, before.newColor);
        QCOMPARE(state.sngRed, before.sngRed);
    }
}

void tst_ColorModel::saturationBeyondAByteStopsAtTheEnd()
{
    // A press at the far edge of the big box rounds to 256.
    PickerColorState state;
    // Values past the end are limited, not cut to a byte: cut, 256 would become 0 and turn the red
    // into a grey, and 300 would become 44.
    const HslResult result = HSLToRGB(state, 0, 256, 300, true);
    QCOMPARE(result.color, rgb(255, 0, 0));
    QCOMPARE(int(state.bytSaturation), 255);
    QCOMPARE(int(state.bytLuminance), 255);
    QCOMPARE(*result.boxes.text1[ValueBox::Saturation], QString("100"));
    // The lower end is limited too: -3 counts as 0, where the hue no longer matters and full
    // luminance gives white.
    QCOMPARE(HSLToRGB(state, 600, -3, 255, false).color, rgb(255, 255, 255));
}

// Luminance is the largest channel, and saturation is the spread between largest and smallest as a
// share of the largest, scaled to 255. The largest channel also picks the base of the hue: 0 for
// red, 510 for green, 1020 for blue.
void tst_ColorModel::rgbToHsl_data()
{
    QTest::addColumn<ColorRef>("colour");
    QTest::addColumn<int>("angle");
    QTest::addColumn<int>("saturation");
    QTest::addColumn<int>("luminance");
    QTest::addColumn<QString>("hBox");
    QTest::addColumn<QString>("sBox"); // empty: the box keeps its text
    QTest::addColumn<QString>("bBox");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("gba");

    QTest::newRow("blue") << rgb(0, 0, 255) << 1020 << 255 << 255 << "240" << "100" << "100"
                          << "0000FF" << "007C";
    QTest::newRow("yellow: red wins the tie") << rgb(255, 255, 0) << 255 << 255 << 255 << "60"
                                              << "100" << "100" << "FFFF00" << "FF03";
    QTest::newRow("orange") << rgb(255, 128, 0) << 128 << 255 << 255 << "30" << "100" << "100"
                            << "FF8000" << "1F02";
    // Saturation is 20 / 30 * 255 = 170. Hue is 1020 + (10 - 20) / 20 * 255 = 892.5, stored as
    // 892. The box shows 892 / 1530 * 360 = 209.88 without its fraction, while the percentages are
    // rounded: 66.7 to 67 and 11.8 to 12.
    QTest::newRow("dark blue-grey") << rgb(10, 20, 30) << 892 << 170 << 30 << "209" << "67"
                                    << "12" << "0A141E" << "410C";
    QTest::newRow("mid grey") << rgb(128, 128, 128) << 0 << 0 << 128 << "0" << "0" << "50"
                              << "808080" << "1042";
    // With a largest channel of 0 the saturation ratio has no value. The state takes 0, but the
    // box is left unfilled.
    QTest::newRow("black keeps the S box") << rgb(0, 0, 0) << 0 << 0 << 0 << "0" << "" << "0"
                                           << "000000" << "0000";
    // Blue above green would put the hue below 0, so it counts back from 1530 instead: 1530 - 1 =
    // 1529.
    QTest::newRow("magenta side: green below blue") << rgb(255, 0, 1) << 1529 << 255 << 255
                                                    << "359" << "100" << "100" << "FF0001"
                                                    << "1F00";
    // 60 / 102 held in single precision puts 1017.5 just below the half.
    QTest::newRow("single-precision f") << rgb(0, 1, 102) << 1017 << 255 << 102 << "239" << "100"
                                        << "40" << "000166" << "0030";
    QTest::newRow("green largest") << rgb(0, 255, 0) << 510 << 255 << 255 << "120" << "100"
                                   << "100" << "00FF00" << "E003";
}

void tst_ColorModel::rgbToHsl()
{
    QFETCH(ColorRef, colour);
    QFETCH(int, angle);
    QFETCH(int, saturation);
    QFETCH(int, luminance);
    QFETCH(QString, hBox);
    QFETCH(QString, sBox);
    QFETCH(QString, bBox);
    QFETCH(QString, hex);
    QFETCH(QString, gba);

    PickerColorState state;
    // A value that no row expects, so the rows with saturation 0 pass only if the conversion
    // really writes it.
    state.bytSaturation = 99;
    const BoxTexts boxes = RGBToHSL(state, colour);
    QCOMPARE(int(state.intColorAngle), angle);
    QCOMPARE(int(state.bytSaturation), saturation);
    QCOMPARE(int(state.bytLuminance), luminance);
    // The question mark matches no expected text, so a box left unfilled fails the comparison
    // instead of being dereferenced while empty.
    QCOMPARE(boxes.text1[ValueBox::Hue].value_or("?"), hBox);
    if (sBox.isEmpty())
        QVERIFY(!boxes.text1[ValueBox::Saturation]);
    else
        QCOMPARE(boxes.text1[ValueBox::Saturation].value_or("?"), sBox);
    QCOMPARE(boxes.text1[ValueBox::Brightness].value_or("?"), bBox);
    QVERIFY(!boxes.text1[ValueBox::Red] && !boxes.text1[ValueBox::Green]
            && !boxes.text1[ValueBox::Blue]);
    QCOMPARE(boxes.hexColor.value_or("?"), hex);
    QCOMPARE(boxes.gbaColor.value_or("?"), gba);
}

// The colour passed in differs from the one in the state, which shows that the conversion does not
// adopt its argument as the new colour. A caller that wants both has to set newColor itself.
void tst_ColorModel::rgbToHslLeavesColourAndChannels()
{
    PickerColorState state;
    state.newColor = 0x010203;
    state.sngRed = 9;
    RGBToHSL(state, rgb(10, 20, 30));
    QCOMPARE(state.newColor, ColorRef(0x010203));
    QCOMPARE(state.sngRed, 9.0f);
}

// Works from newColor alone and fills just the red, green and blue side, so the hue set here
// beforehand has to survive even though it does not belong to orange.
void tst_ColorModel::splitNewColour()
{
    PickerColorState state;
    state.intColorAngle = 77;
    state.newColor = rgb(255, 128, 0);
    const BoxTexts boxes = SplitlblNewColorToRGBboxes(state);
    QCOMPARE(state.sngRed, 255.0f);
    QCOMPARE(state.sngGreen, 128.0f);
    QCOMPARE(state.sngBlue, 0.0f);
    QCOMPARE(*boxes.text1[ValueBox::Red], QString("255"));
    QCOMPARE(*boxes.text1[ValueBox::Green], QString("128"));
    QCOMPARE(*boxes.text1[ValueBox::Blue], QString("0"));
    QVERIFY(!boxes.text1[ValueBox::Hue] && !boxes.hexColor);
    QCOMPARE(int(state.intColorAngle), 77);
}

void tst_ColorModel::commitHelpers()
{
    // 90 degrees is 382.5 on the hue scale: to even, 382.
    QCOMPARE(hueFromDegrees(90), 382);
    QCOMPARE(hueFromDegrees(360), 1530);
    QCOMPARE(hueFromDegrees(0), 0);
    // 50 % is 127.5: to even, 128; 30 % is 76.5: 76.
    QCOMPARE(byteFromPercent(50), 128);
    QCOMPARE(byteFromPercent(30), 76);
    QCOMPARE(byteFromPercent(100), 255);
    // Limits are in the units the user types, degrees, percent or channel value, and not on the
    // internal scales that end at 1530 and 255.
    QCOMPARE(boxLimit(ValueBox::Hue), 360);
    QCOMPARE(boxLimit(ValueBox::Saturation), 100);
    QCOMPARE(boxLimit(ValueBox::Brightness), 100);
    QCOMPARE(boxLimit(ValueBox::Green), 255);
}

void tst_ColorModel::hexText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<ColorRef>("colour");

    // The text has red first while ColorRef keeps it lowest, so the bytes change places: "FF8000"
    // is read as 0x0080FF.
    QTest::newRow("orange") << "FF8000" << true << rgb(255, 128, 0);
    QTest::newRow("lower case") << "ff8000" << true << rgb(255, 128, 0);
    QTest::newRow("blue") << "0000FF" << true << rgb(0, 0, 255);
    QTest::newRow("five digits") << "FF800" << false << ColorRef(0);
    QTest::newRow("pasted non-hex") << "FF80GG" << false << ColorRef(0);
    QTest::newRow("empty") << "" << false << ColorRef(0);
}

void tst_ColorModel::hexText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(ColorRef, colour);
    const std::optional<ColorRef> read = rgbHexToColorRef(text);
    QCOMPARE(read.has_value(), valid);
    if (valid) {
        QCOMPARE(*read, colour);
        // Writing the colour back gives the same digits in capitals, whichever case was typed.
        QCOMPARE(colorRefToRgbHex(*read), text.toUpper());
    }
}

void tst_ColorModel::boxNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // -1: not a number

    QTest::newRow("digits") << "360" << 360;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("pasted letters") << "1a" << -1;
    // Only plain digits count. QString::toInt would accept both this minus sign and the leading
    // blank in the next row. Since no negative number is ever read, -1 is free to stand for a
    // refusal.
    QTest::newRow("pasted minus") << "-5" << -1;
    QTest::newRow("pasted blank") << " 5" << -1;
}

void tst_ColorModel::boxNumber()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    // The leading colons are needed: inside the class, the plain name finds this test slot instead
    // of the function being tested.
    QCOMPARE(::boxNumber(text).value_or(-1), value);
}

// The functions tested here need no application object, so none is created.
QTEST_APPLESS_MAIN(tst_ColorModel)
#include "tst_colormodel.moc"
