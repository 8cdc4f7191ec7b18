/*
 * Converts between the picker's hue, saturation and brightness, its RGB channels and the texts of
 * its value boxes. HSLToRGB works through hslChannels and HslKernel, and RGBToHSL goes the
 * opposite way. Both share the caller's PickerColorState with SplitlblNewColorToRGBboxes, which
 * reads newColor, so that field must be set before the call. The small functions at the end turn
 * typed box texts into colours and numbers on the picker's scales.
 */
#include "picker/ColorModel.h"

#include "color/GbaColor.h"

#include <cmath>

namespace {

QString number(double value)
{
    return QString::number(qint64(value));
}

} // namespace

HslKernel::HslKernel(int saturation, int luminance)
    : L(toByte(luminance))
{
    const int S = toByte(saturation);
    // Saturation 128 with luminance 200 gives 127 * 200 / 255 = 99.6, so m is 100 and the step is
    // 100 / 255 = 0.392; hue 100 then yields the channels 200, 139, 100. Saturation 0 makes m
    // equal to L, which is a grey at every hue.
    m = int(std::nearbyint(double(255 - S) * L / 255));
    step = float(double(L - m) / 255);
}

std::optional<Channels> hslChannels(int hue, int saturation, int luminance)
{
    if (hue < 0 || hue > MaxColorAngle)
        return std::nullopt;
    return HslKernel(saturation, luminance).at(hue);
}

QString colorRefToRgbHex(ColorRef colour)
{
    const Channels c = colorRefToChannels(colour);
    const quint32 value = quint32(c.red) << 16 | quint32(c.green) << 8 | c.blue;
    return QStringLiteral("%1").arg(value, 6, 16, QLatin1Char('0')).toUpper();
}

HslResult HSLToRGB(PickerColorState &state, int intLocalColorAngle, int Saturation, int Luminance,
                   bool blnUpdateTextBoxes)
{
    HslResult result;
    const std::optional<Channels> channels = hslChannels(intLocalColorAngle, Saturation, Luminance);
    if (!channels) {
        // Black, and the state stays as it was: a hue off the scale must not leave the picker
        // holding it.
        result.hueOutOfRange = true;
        result.badHue = intLocalColorAngle;
        return result;
    }
    state.sngRed = channels->red;
    state.sngGreen = channels->green;
    state.sngBlue = channels->blue;
    result.color = channelsToColorRef(*channels);
    if (!blnUpdateTextBoxes)
        return result;

    // Limited the same way as inside the kernel, so the boxes and the state show the values the
    // colour was really made from.
    const int S = toByte(Saturation);
    const int L = toByte(Luminance);
    BoxTexts &boxes = result.boxes;
    const double h = intLocalColorAngle;
    boxes.text1[ValueBox::Hue] = number(RoundHalfUp(h / 255 / 6 * 360, 0));
    boxes.text1[ValueBox::Saturation] = number(RoundHalfUp(double(S) / 255 * 100, 0));
    boxes.text1[ValueBox::Brightness] = number(RoundHalfUp(double(L) / 255 * 100, 0));
    boxes.text1[ValueBox::Red] = QString::number(channels->red);
    boxes.text1[ValueBox::Green] = QString::number(channels->green);
    boxes.text1[ValueBox::Blue] = QString::number(channels->blue);
    boxes.hexColor = colorRefToRgbHex(result.color);
    boxes.gbaColor = RgbHexToColorCode(*boxes.hexColor);
    state.newColor = result.color;
    state.intColorAngle = qint16(intLocalColorAngle);
    state.bytSaturation = quint8(S);
    state.bytLuminance = quint8(L);
    return result;
}

BoxTexts RGBToHSL(PickerColorState &state, ColorRef colour)
{
    const Channels c = colorRefToChannels(colour);
    const int red = c.red, green = c.green, blue = c.blue;
    int largest, smallest;
    if (red > green) {
        largest = red;
        smallest = green;
    } else {
        largest = green;
        smallest = red;
    }
    if (blue > largest)
        largest = blue;
    else if (blue < smallest)
        smallest = blue;
    const int delta = largest - smallest;

    const quint8 brightnessPercent = toByte(double(largest) / 255 * 100);
    const quint8 saturationPercent = largest == 0 ? 0 : toByte(100.0 * delta / largest);
    // A grey has no spread to divide by; with the factor at 0 its hue comes out as 0.
    const double f = delta == 0 ? 0.0f : float(60.0 / delta);
    double degrees;
    // On a tie red wins over green and green over blue. When red leads and blue exceeds green the
    // angle would be negative, so a full turn is added.
    if (red == largest)
        degrees = green < blue ? 360 + f * (green - blue) : f * (green - blue);
    else if (green == largest)
        degrees = 120 + f * (blue - red);
    else
        degrees = 240 + f * (red - green);

    BoxTexts boxes;
    // 1530 / 360 = 4.25 hue units make a degree: 120 degrees become 510.
    state.intColorAngle = qint16(std::nearbyint(degrees * 4.25));
    boxes.hexColor = colorRefToRgbHex(colour);
    // Floor here where HSLToRGB rounds: hue 1529 reads 359 here and 360 there.
    boxes.text1[ValueBox::Hue] =
        QString::number(qint64(std::floor(double(state.intColorAngle) / 1530 * 360)));
    // Black would divide by zero below, so its saturation is set to 0 and the saturation box keeps
    // its text.
    if (largest == 0) {
        state.bytSaturation = 0;
    } else {
        // Worked out from the channels and not from the rounded percentage, which would leave only
        // 101 possible values.
        state.bytSaturation = toByte(255.0 * delta / largest);
        boxes.text1[ValueBox::Saturation] = QString::number(saturationPercent);
    }
    state.bytLuminance = quint8(largest);
    boxes.text1[ValueBox::Brightness] = QString::number(brightnessPercent);
    boxes.gbaColor = RgbHexToColorCode(*boxes.hexColor);
    return boxes;
}

BoxTexts SplitlblNewColorToRGBboxes(PickerColorState &state)
{
    const Channels c = colorRefToChannels(state.newColor);
    state.sngRed = c.red;
    state.sngGreen = c.green;
    state.sngBlue = c.blue;
    BoxTexts boxes;
    boxes.text1[ValueBox::Red] = QString::number(c.red);
    boxes.text1[ValueBox::Green] = QString::number(c.green);
    boxes.text1[ValueBox::Blue] = QString::number(c.blue);
    return boxes;
}

std::optional<ColorRef> rgbHexToColorRef(const QString &text)
{
    if (text.size() != 6 || !IsHexText(text))
        return std::nullopt;
    // RRGGBB read as BBGGRR: the colour reference keeps red in its lowest byte.
    const QString bgr = text.mid(4, 2) + text.mid(2, 2) + text.left(2);
    return ColorRef(bgr.toUInt(nullptr, 16));
}

std::optional<int> boxNumber(const QString &text)
{
    // Nine digits at most keep the value within an int, so toInt cannot overflow.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (const QChar ch : text) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return std::nullopt;
    }
    return text.toInt();
}

int boxLimit(int box)
{
    switch (box) {
    case ValueBox::Hue:
        return 360;
    case ValueBox::Saturation:
    case ValueBox::Brightness:
        return 100;
    default:
        return 255;
    }
}

int hueFromDegrees(int degrees)
{
    // 180 degrees give 765, and 1 degree gives 4.25, rounded to 4.
    return int(std::nearbyint(double(degrees) / 360 * 255 * 6));
}

int byteFromPercent(int percent)
{
    // 50 percent is 127.5 and goes to the even 128. Nothing is capped here: a percent above 100
    // gives more than 255, so the limit from boxLimit has to be applied beforehand.
    return int(std::nearbyint(double(percent) / 100 * 255));
}
