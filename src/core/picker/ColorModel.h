#pragma once
#include <QString>
#include <QtGlobal>
#include <array>
#include <cmath>
#include <optional>

// The picker's colour: hue on the 0-1530 scale (255 units a sixth of the wheel), saturation and
// brightness (the largest channel) 0-255, and the channels last computed. The two conversions
// write the state and hand back the texts of the value boxes; the window only copies them in.

// COLORREF: 0x00BBGGRR, red in the lowest byte.
using ColorRef = quint32;

struct PickerColorState
{
    qint16 intColorAngle = 0;
    quint8 bytSaturation = 0;
    quint8 bytLuminance = 0;
    float sngRed = 0;
    float sngGreen = 0;
    float sngBlue = 0;
    // The back colour of picNewColor.
    ColorRef newColor = 0;
};

// Indexes of the numeric value boxes Text1(0..5).
namespace ValueBox {
constexpr int Hue = 0, Saturation = 1, Brightness = 2, Red = 3, Green = 4, Blue = 5;
}

// What a conversion writes into the boxes; an empty optional leaves the box as it is.
// Apply Text1 first, then txtHexColor (its change handling rewrites txtGBAColor), then txtGBAColor.
struct BoxTexts
{
    std::array<std::optional<QString>, 6> text1;
    std::optional<QString> hexColor;
    std::optional<QString> gbaColor;
};

struct HslResult
{
    ColorRef color = 0;
    // The hue was outside 0-1530: show string 3009 followed by badHue; nothing else changed.
    bool hueOutOfRange = false;
    int badHue = 0;
    BoxTexts boxes;
};

constexpr int MaxColorAngle = 1530;

// The channels of one colour, 0-255 each.
struct Channels
{
    quint8 red = 0, green = 0, blue = 0;
};

inline ColorRef channelsToColorRef(Channels c)
{
    return ColorRef(c.red) | ColorRef(c.green) << 8 | ColorRef(c.blue) << 16;
}
inline Channels colorRefToChannels(ColorRef ref)
{
    return {quint8(ref & 0xFF), quint8((ref >> 8) & 0xFF), quint8((ref >> 16) & 0xFF)};
}

// Round to even into a byte; values beyond 0-255 stop at the ends.
inline quint8 toByte(double value)
{
    const double rounded = std::nearbyint(value);
    if (!(rounded > 0))
        return 0;
    return rounded >= 255 ? 255 : quint8(rounded);
}

// One (saturation, luminance) pair: the smallest channel m and the step the third channel
// moves per hue unit, worked out once so a row of cells costs one product each. step is held
// in single precision, the products in double. Both inputs stop at 0 and 255.
struct HslKernel
{
    int L = 0;
    int m = 0;
    double step = 0;

    HslKernel(int saturation, int luminance);

    // hue must lie in 0-1530.
    Channels at(int hue) const
    {
        const quint8 l = quint8(L), low = quint8(m);
        if (hue <= 255)
            return {l, toByte(hue * step + m), low};
        if (hue <= 510)
            return {toByte((255 - hue) * step + L), l, low};
        if (hue <= 765)
            return {low, l, toByte((hue - 510) * step + m)};
        if (hue <= 1020)
            return {low, toByte((765 - hue) * step + L), l};
        if (hue <= 1275)
            return {toByte((hue - 1020) * step + m), low, l};
        return {l, low, toByte((1275 - hue) * step + L)};
    }
};

// The colour of (hue, saturation, luminance) with the picker's rounding, nothing else touched.
// std::nullopt for a hue outside 0-1530. Saturation and luminance beyond 0-255 stop at the ends.
std::optional<Channels> hslChannels(int hue, int saturation, int luminance);

// With updateBoxes false only sngRed/Green/Blue change. With it true the state takes the hue,
// saturation, brightness and the new colour, and the result carries every box text.
HslResult HSLToRGB(PickerColorState &state, int intLocalColorAngle, int Saturation, int Luminance,
                   bool blnUpdateTextBoxes);

// Sets the hue, saturation and brightness of the state from the colour; the H, S (unless the
// colour is black), B, hexadecimal and GBA boxes. Leaves the new colour and the channels alone.
BoxTexts RGBToHSL(PickerColorState &state, ColorRef colour);

// sngRed/Green/Blue from the new colour; the texts of the R, G and B boxes.
BoxTexts SplitlblNewColorToRGBboxes(PickerColorState &state);

// RRGGBB in upper case.
QString colorRefToRgbHex(ColorRef colour);
// The new colour of a hexadecimal commit: six digits RRGGBB; std::nullopt unless six hex digits.
std::optional<ColorRef> rgbHexToColorRef(const QString &text);
// A numeric box's text read as a number; std::nullopt when it is empty or not all digits.
std::optional<int> boxNumber(const QString &text);
// The largest value box n takes at a commit: 360, 100 or 255.
int boxLimit(int box);
// What a commit hands on: degrees to the 0-1530 hue, percent to 0-255, both rounded to even.
int hueFromDegrees(int degrees);
int byteFromPercent(int percent);
