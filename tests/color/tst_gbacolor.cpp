/*
 * Checks the conversions between a GBA colour code, its two bytes, its signed 16-bit value, RGB
 * text and a packed colour number. A code is hex text with the low byte first, so 1F00 is the
 * value 0x001F, with red in bits 0 to 4, green in 5 to 9 and blue in 10 to 14. Qt Test runs the
 * private slots and repeats a slot for every row of the table that its _data partner fills. Short,
 * overlong and non-hex input has a fixed result too, so a change in parsing shows up as a failing
 * row.
 */
#include <QtTest>

#include "color/GbaColor.h"

// There are no fields and no init or cleanup slots, so a single test can be run alone by name.
class tst_GbaColor : public QObject
{
    Q_OBJECT

private slots:
    void codeToRgb_data();
    void codeToRgb();
    void rgbToCode_data();
    void rgbToCode();
    void channelMap_data();
    void channelMap();
    void roundTripAllValidCodes();
    void gbaValue_data();
    void gbaValue();
    void readHexPrefix_data();
    void readHexPrefix();
    void isValidColorCode_data();
    void isValidColorCode();
    void isHexText_data();
    void isHexText();
    void intToBitText_data();
    void intToBitText();
    void bitTextToInt_data();
    void bitTextToInt();
    void setBit();
    void roundHalfUp_data();
    void roundHalfUp();
    void colorCodeToBytes_data();
    void colorCodeToBytes();
    void bytesToColorCode_data();
    void bytesToColorCode();
    void textBytesToColorCode_data();
    void textBytesToColorCode();
    void colorRefToColor();
    void inputTextIsLeftAlone();
};

void tst_GbaColor::codeToRgb_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("rgb");
    QTest::addColumn<QString>("bgr");
    // Qt Test matches the type of each value with its column at run time, so the numbers in this
    // column need the u suffix; a plain int would be rejected.
    QTest::addColumn<quint32>("colorRef");

    QTest::newRow("white") << "FF7F" << "FFFFFF" << "FFFFFF" << 0xFFFFFFu;
    // Bytes 1F and 00 make 0x001F, whose low five bits are 31, full red. The last two columns both
    // put blue first, one as text and one as a number, so red sits at their low end.
    QTest::newRow("red") << "1F00" << "FF0000" << "0000FF" << 0x0000FFu;
    QTest::newRow("green") << "E003" << "00FF00" << "00FF00" << 0x00FF00u;
    QTest::newRow("blue") << "007C" << "0000FF" << "FF0000" << 0xFF0000u;
    QTest::newRow("black") << "0000" << "000000" << "000000" << 0x000000u;
    QTest::newRow("lower case") << "ff7f" << "FFFFFF" << "FFFFFF" << 0xFFFFFFu;
    // Bytes 21 and 04 make 0x0421, which is 1 in each five-bit channel, and 1 maps to 8.
    QTest::newRow("mixed channels") << "2104" << "080808" << "080808" << 0x080808u;
    // Bit 15 set: only the lowest bit of the first pair survives, as red 8.
    QTest::newRow("bit15 even") << "0080" << "000000" << "000000" << 0x000000u;
    QTest::newRow("bit15 odd") << "FFFF" << "080000" << "000008" << 0x000008u;
    QTest::newRow("bit15 odd 0180") << "0180" << "080000" << "000008" << 0x000008u;
    QTest::newRow("bit15 even FE80") << "FE80" << "000000" << "000000" << 0x000000u;
    // Short codes overlap their pairs: 7F reads as 7F7F, F as 00FF.
    QTest::newRow("short 7F") << "7F" << "FFDEFF" << "FFDEFF" << 0xFFDEFFu;
    // The last two characters and the first two are joined as text before parsing. F therefore
    // gives FF, value 0x00FF: red 31, green 7, blue 0. Green 7 of 31 scales to 58, hex 3A.
    QTest::newRow("short F") << "F" << "FF3A00" << "003AFF" << 0x003AFFu;
    QTest::newRow("empty") << "" << "000000" << "000000" << 0x000000u;
    QTest::newRow("three chars: F01F has bit15") << "1F0" << "080000" << "000008" << 0x000008u;
    QTest::newRow("five chars") << "00000" << "000000" << "000000" << 0x000000u;
    QTest::newRow("not hex") << "ZZZZ" << "000000" << "000000" << 0x000000u;
}

void tst_GbaColor::codeToRgb()
{
    QFETCH(QString, code);
    QFETCH(QString, rgb);
    QFETCH(QString, bgr);
    QFETCH(quint32, colorRef);
    // The flag picks the channel order of the text: false puts red first, true puts blue first.
    QCOMPARE(ColorCodeToRgbHex(code, false), rgb);
    QCOMPARE(ColorCodeToRgbHex(code, true), bgr);
    QCOMPARE(ColorCodeToColorRef(code), colorRef);
}

// The way back loses detail: a channel of 8 becomes 1 but 7 becomes 0, so several RGB texts share
// one code.
void tst_GbaColor::rgbToCode_data()
{
    QTest::addColumn<QString>("rgb");
    QTest::addColumn<QString>("code");

    QTest::newRow("white") << "FFFFFF" << "FF7F";
    QTest::newRow("8 each") << "080808" << "2104";
    QTest::newRow("7 each drops") << "070707" << "0000";
    QTest::newRow("red") << "FF0000" << "1F00";
    QTest::newRow("green") << "00FF00" << "E003";
    QTest::newRow("blue") << "0000FF" << "007C";
    QTest::newRow("black") << "000000" << "0000";
    QTest::newRow("lower case") << "ffffff" << "FF7F";
    // Hex 10 is 16, which becomes 2, so the low byte must be written 02. Without the padding the
    // code would be three characters long and its pairs would overlap.
    QTest::newRow("leading zero kept") << "100000" << "0200";
    QTest::newRow("empty") << "" << "0000";
    QTest::newRow("two chars fill all channels") << "FF" << "FF7F";
    // The dot ends the number of the red channel only: F is 15, which becomes 1.
    QTest::newRow("channel stops at non-hex") << "F.0000" << "0100";
}

void tst_GbaColor::rgbToCode()
{
    QFETCH(QString, rgb);
    QFETCH(QString, code);
    QCOMPARE(RgbHexToColorCode(rgb), code);
}

// The expected channel is c * 255 / 31 rounded to the nearest integer: 3 gives 24.68, so 25, and
// 16 gives 131.6, so 132. Multiplying by 8 instead would give 24 and 128, and 31 would stop at
// 248.
void tst_GbaColor::channelMap_data()
{
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("channel");

    QTest::newRow("0") << 0 << 0;
    QTest::newRow("1") << 1 << 8;
    QTest::newRow("2") << 2 << 16;
    QTest::newRow("3") << 3 << 25;
    QTest::newRow("15") << 15 << 123;
    QTest::newRow("16") << 16 << 132;
    QTest::newRow("30") << 30 << 247;
    QTest::newRow("31") << 31 << 255;
}

void tst_GbaColor::channelMap()
{
    QFETCH(int, c);
    QFETCH(int, channel);
    // Writes the low byte first. For blue 31 the value is 31 << 10 = 0x7C00, so the code is 007C.
    const auto code = [](int value) { return BytesToColorCode(quint8(value & 0xFF), quint8(value >> 8)); };
    // Padding to two digits matters for small channels: 8 must read 08, or the joined RGB text
    // would be one character short.
    const QString expected = QStringLiteral("%1").arg(channel, 2, 16, QLatin1Char('0')).toUpper();
    QCOMPARE(ColorCodeToRgbHex(code(c), false), expected + "0000");
    QCOMPARE(ColorCodeToRgbHex(code(c << 5), false), "00" + expected + "00");
    QCOMPARE(ColorCodeToRgbHex(code(c << 10), false), "0000" + expected);
}

// Covers the 32768 values with bit 15 clear, where the conversion must lose nothing: each 8-bit
// channel has to fall back to the five bits it came from, as 25 does to 3. Codes with bit 15 set
// cannot pass, since their channels collapse to black or red 8.
void tst_GbaColor::roundTripAllValidCodes()
{
    for (int value = 0; value < 0x8000; ++value) {
        const QString code = BytesToColorCode(quint8(value & 0xFF), quint8(value >> 8));
        // Comparing with the loop counter pins the byte order as well; the conversions could undo
        // each other and still both be swapped.
        if (!IsValidColorCode(code) || GbaValue(code) != value
            || RgbHexToColorCode(ColorCodeToRgbHex(code, false)) != code
            || RgbHexToColorCode(ColorCodeToRgbHex(code.toLower(), false)) != code)
            QFAIL(qPrintable(QStringLiteral("round trip fails for %1").arg(code)));
    }
}

// The result is signed, so bit 15 shows as a negative number: bytes 00 and 80 make 0x8000, which
// is -32768.
void tst_GbaColor::gbaValue_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("value");

    QTest::newRow("white") << "FF7F" << 0x7FFF;
    QTest::newRow("red") << "1F00" << 0x001F;
    QTest::newRow("bit15 lowest") << "0080" << -32768;
    QTest::newRow("bit15 all") << "FFFF" << -1;
    QTest::newRow("7F overlaps") << "7F" << 0x7F7F;
    QTest::newRow("F overlaps") << "F" << 0xFF;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("lower case") << "ff7f" << 0x7FFF;
    // The pairs join to 4512, and the middle character is skipped.
    QTest::newRow("five chars: last two, first two") << "12345" << 0x4512;
    // The joined text is G412, so reading stops at once, although the code itself starts with hex
    // digits.
    QTest::newRow("stops at non-hex") << "12G4" << 0x0;
    QTest::newRow("non-hex in first pair") << "1G00" << 0x001;
}

void tst_GbaColor::gbaValue()
{
    QFETCH(QString, code);
    QFETCH(int, value);
    QCOMPARE(int(GbaValue(code)), value);
}

// Up to four hex digits are read from the start, and the 16 bits are then taken as signed.
void tst_GbaColor::readHexPrefix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("empty") << "" << 0;
    QTest::newRow("no digit") << "G1" << 0;
    QTest::newRow("one digit") << "a" << 10;
    QTest::newRow("largest positive") << "7fff" << 32767;
    QTest::newRow("sign bit") << "8000" << -32768;
    QTest::newRow("minus one") << "FFFF" << -1;
    QTest::newRow("leading run") << "1F-3" << 0x1F;
    QTest::newRow("first four of a longer run") << "123456" << 0x1234;
    QTest::newRow("blank is not a digit") << " 12" << 0;
    // Unicode classes this character as a digit and QChar::isDigit() accepts it, so a parser built
    // on that check would fail this row.
    QTest::newRow("full-width digit") << QString::fromUtf8("\xEF\xBC\x91") << 0;
}

void tst_GbaColor::readHexPrefix()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(int(ReadHexPrefix(text)), value);
}

// Valid does not mean complete: the texts under four characters pass even where the joined pairs
// would set bit 15, as FF8 does with F8FF. From four characters on, the last two decide, so 12345
// passes with 45 and FF7F0 fails with F0.
void tst_GbaColor::isValidColorCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");

    QTest::newRow("short 7F") << "7F" << true;
    QTest::newRow("short F") << "F" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("short with bit15 pair") << "FF8" << true;
    QTest::newRow("white") << "FF7F" << true;
    QTest::newRow("black") << "0000" << true;
    QTest::newRow("lower case") << "ff7f" << true;
    QTest::newRow("second byte 7F") << "007F" << true;
    QTest::newRow("first byte 80") << "8000" << true;
    QTest::newRow("second byte 80") << "0080" << false;
    QTest::newRow("7FFF: second byte FF") << "7FFF" << false;
    QTest::newRow("FFFF") << "FFFF" << false;
    QTest::newRow("not hex") << "12G4" << false;
    QTest::newRow("five chars valid") << "12345" << true;
    QTest::newRow("five chars bit15") << "FF7F0" << false;
}

void tst_GbaColor::isValidColorCode()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(IsValidColorCode(text), valid);
}

void tst_GbaColor::isHexText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hex");

    // Empty text is not hex, although IsValidColorCode accepts it, so the two checks cannot stand
    // in for each other.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("lower") << "ab12" << true;
    QTest::newRow("upper") << "AB12" << true;
    QTest::newRow("all digits") << "0123456789abcdefABCDEF" << true;
    QTest::newRow("G") << "12G4" << false;
    QTest::newRow("blank") << "12 4" << false;
    QTest::newRow("full-width digit") << QString::fromUtf8("1\xEF\xBC\x91") << false;
}

void tst_GbaColor::isHexText()
{
    QFETCH(QString, text);
    QFETCH(bool, hex);
    QCOMPARE(IsHexText(text), hex);
}

void tst_GbaColor::intToBitText_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<QString>("bits");

    // Zeros fill the text up to 15 digits, one for each colour bit; a larger value simply runs
    // longer.
    QTest::newRow("0") << 0 << "000000000000000";
    QTest::newRow("5") << 5 << "000000000000101";
    QTest::newRow("32767") << 32767 << "111111111111111";
    QTest::newRow("16384") << 16384 << "100000000000000";
    QTest::newRow("longer stays whole") << 65535 << "1111111111111111";
    // A value below zero gives one digit: its parity.
    QTest::newRow("-1") << -1 << "000000000000001";
    QTest::newRow("-32768") << -32768 << "000000000000000";
    QTest::newRow("-32767") << -32767 << "000000000000001";
    // Here the result is a message instead of digits, so a caller cannot assume that the text is
    // binary.
    QTest::newRow("too high") << 1000000000 << "Number is too high!";
    QTest::newRow("just below limit") << 999999999 << "111011100110101100100111111111";
}

void tst_GbaColor::intToBitText()
{
    QFETCH(qint32, value);
    QFETCH(QString, bits);
    QCOMPARE(IntToBitText(value), bits);
}

// Sixteen digits fill the signed result. Seventeen give 0, the same as empty text, so 0 alone does
// not tell a caller that the input was too long.
void tst_GbaColor::bitTextToInt_data()
{
    QTest::addColumn<QString>("bits");
    QTest::addColumn<int>("value");

    QTest::newRow("empty") << "" << 0;
    QTest::newRow("101") << "101" << 5;
    QTest::newRow("fifteen ones") << "111111111111111" << 32767;
    QTest::newRow("other characters are 0") << "1x1" << 5;
    QTest::newRow("sixteen digits set the sign") << "1000000000000000" << -32768;
    QTest::newRow("sixteen ones") << "1111111111111111" << -1;
    QTest::newRow("too long") << "11111111111111111" << 0;
}

void tst_GbaColor::bitTextToInt()
{
    QFETCH(QString, bits);
    QFETCH(int, value);
    QCOMPARE(int(BitTextToInt(bits)), value);
}

void tst_GbaColor::setBit()
{
    qint16 value = 0;
    SetBit(value, 0);
    SetBit(value, 14);
    QCOMPARE(int(value), 0x4001);
    // Setting a bit that is already set must change nothing; adding 0x4000 a second time would
    // carry into bit 15.
    SetBit(value, 14);
    QCOMPARE(int(value), 0x4001);
    SetBit(value, 15);
    // Bit 15 is the sign of a qint16, so 0xC001 reads as 0xC001 - 0x10000 = -16383.
    QCOMPARE(int(value), 0xC001 - 0x10000);
    // A bit that does not exist leaves the value alone.
    SetBit(value, 16);
    SetBit(value, -1);
    QCOMPARE(int(value), 0xC001 - 0x10000);
}

// Ties go towards positive infinity, so -2.5 gives -2, where std::round would give -3.
void tst_GbaColor::roundHalfUp_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<double>("rounded");

    QTest::newRow("2.5") << 2.5 << 0 << 3.0;
    QTest::newRow("-2.5") << -2.5 << 0 << -2.0;
    QTest::newRow("3.5 not to even") << 3.5 << 0 << 4.0;
    QTest::newRow("2.49") << 2.49 << 0 << 2.0;
    QTest::newRow("-2.51") << -2.51 << 0 << -3.0;
    // 0.125 is exact in binary and therefore a true tie at two places: 12.5 goes up to 13.
    QTest::newRow("two places") << 0.125 << 2 << 0.13;
}

void tst_GbaColor::roundHalfUp()
{
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(double, rounded);
    QCOMPARE(RoundHalfUp(value, places), rounded);
}

// Each pair is parsed on its own here, not joined: F gives 0F twice, while GbaValue reads it as
// 0x00FF. A pair that is not hex becomes 0 without spoiling the other.
void tst_GbaColor::colorCodeToBytes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");

    QTest::newRow("white") << "FF7F" << 0xFF << 0x7F;
    QTest::newRow("lower case") << "e003" << 0xE0 << 0x03;
    QTest::newRow("bit15") << "0080" << 0x00 << 0x80;
    QTest::newRow("short 7F") << "7F" << 0x7F << 0x7F;
    QTest::newRow("short F") << "F" << 0x0F << 0x0F;
    QTest::newRow("empty") << "" << 0 << 0;
    QTest::newRow("non-hex pair") << "G1FF" << 0 << 0xFF;
}

void tst_GbaColor::colorCodeToBytes()
{
    QFETCH(QString, code);
    QFETCH(int, first);
    QFETCH(int, second);
    const std::array<quint8, 2> bytes = ColorCodeToBytes(code);
    QCOMPARE(int(bytes[0]), first);
    QCOMPARE(int(bytes[1]), second);
}

void tst_GbaColor::bytesToColorCode_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("code");

    QTest::newRow("leading zeros") << 0x0A << 0x00 << "0A00";
    QTest::newRow("white") << 0xFF << 0x7F << "FF7F";
    QTest::newRow("black") << 0x00 << 0x00 << "0000";
    // CD sets bit 15, which the bytes keep in both directions, unlike the conversion to RGB.
    QTest::newRow("upper case") << 0xAB << 0xCD << "ABCD";
}

void tst_GbaColor::bytesToColorCode()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, code);
    QCOMPARE(BytesToColorCode(quint8(first), quint8(second)), code);
    const std::array<quint8, 2> back = ColorCodeToBytes(code);
    QCOMPARE(int(back[0]), first);
    QCOMPARE(int(back[1]), second);
}

// Positions count from 1, and a byte outside the array reads as 0 on either side: position 4 pairs
// 03 with 00, and position 0 pairs 00 with 1F.
void tst_GbaColor::textBytesToColorCode_data()
{
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("code");

    QTest::newRow("first colour") << 1 << "1F00";
    QTest::newRow("second colour") << 3 << "E003";
    QTest::newRow("between colours") << 2 << "00E0";
    QTest::newRow("last byte, next missing") << 4 << "0300";
    QTest::newRow("past the end") << 5 << "0000";
    // Adding 1 to this position to reach the second byte would overflow an int, so the range has
    // to be checked first.
    QTest::newRow("far past the end") << 2147483647 << "0000";
    QTest::newRow("before the start") << 0 << "001F";
    // Written as a subtraction because 2147483648 does not fit an int; its negation would have a
    // wider type than the column.
    QTest::newRow("far before the start") << -2147483647 - 1 << "0000";
}

void tst_GbaColor::textBytesToColorCode()
{
    QFETCH(int, pos);
    QFETCH(QString, code);
    // The explicit length keeps the zero byte; without it the array would end after 1F.
    const QByteArray bytes("\x1F\x00\xE0\x03", 4);
    QCOMPARE(TextBytesToColorCode(bytes, pos), code);
}

void tst_GbaColor::colorRefToColor()
{
    // Red is the lowest byte of the number and blue the third, the reverse of RGB text.
    QCOMPARE(ColorRefToColor(0x00332211u), QColor(0x11, 0x22, 0x33));
    QCOMPARE(ColorRefToColor(ColorCodeToColorRef("1F00")), QColor(255, 0, 0));
    QCOMPARE(ColorRefToColor(ColorCodeToColorRef("007C")), QColor(0, 0, 255));
    // Bits above the three channels are not a colour.
    QCOMPARE(ColorRefToColor(0xFF000000u), QColor(0, 0, 0));
    QCOMPARE(ColorToColorRef(QColor(0x11, 0x22, 0x33)), 0x00332211u);
    // Alpha is dropped, so a colour that passes through the number comes back opaque.
    QCOMPARE(ColorToColorRef(QColor(0x11, 0x22, 0x33, 0x80)), 0x00332211u);
}

// The inputs are lower case while the results are upper case, so a conversion done in place would
// show in the comparison.
void tst_GbaColor::inputTextIsLeftAlone()
{
    const QString code = QStringLiteral("ff7f");
    const QString rgb = QStringLiteral("ffffff");
    ColorCodeToRgbHex(code, true);
    IsValidColorCode(code);
    ColorCodeToBytes(code);
    RgbHexToColorCode(rgb);
    QCOMPARE(code, QStringLiteral("ff7f"));
    QCOMPARE(rgb, QStringLiteral("ffffff"));
}

// Creates a QCoreApplication only, which is enough because QColor needs no window system.
QTEST_GUILESS_MAIN(tst_GbaColor)
#include "tst_gbacolor.moc"
