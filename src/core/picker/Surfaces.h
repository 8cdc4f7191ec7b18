#pragma once
#include "picker/ColorModel.h"

#include <QImage>
#include <QLine>
#include <QPoint>
#include <array>

// The picker's two surfaces drawn into kept images (Format_RGB32), scan line by scan line: the
// 256 x 256 field of the big box and the 20 x 256 slider. Each rendering makes the image the
// right size and format first when it is not (a fresh image starts white), so callers may pass
// a default-constructed QImage and keep it between redraws.

namespace Surfaces {

constexpr int FieldSize = 256;
constexpr int SliderWidth = 20;
constexpr int SliderHeight = 256;

// The selected mode: the index of objOption(0..5); NoMode before the first selection.
namespace Mode {
constexpr int NoMode = -1, Hue = 0, Saturation = 1, Brightness = 2, Red = 3, Green = 4,
              Blue = 5;
}

// The integer values of the boxes the surfaces read (Text1(n) read as whole numbers; an empty
// box counts as 0).
struct BoxValues
{
    int hue = 0, saturation = 0, brightness = 0, red = 0, green = 0, blue = 0;
};

// The cell colour as a QImage pixel and back.
inline QRgb colorRefToRgb(ColorRef ref)
{
    return 0xFF000000u | (ref & 0xFF) << 16 | (ref & 0xFF00) | (ref >> 16 & 0xFF);
}
inline ColorRef rgbToColorRef(QRgb rgb)
{
    return ColorRef(qRed(rgb)) | ColorRef(qGreen(rgb)) << 8 | ColorRef(qBlue(rgb)) << 16;
}

// One channel faded to black down 256 rows: 255, 254, 253 ...; 128, 127, 127 ... 0.
const std::array<quint8, 256> &fadeToBlack(quint8 top);
// The hues of the 255 rainbow positions: segments of 42, 43, 42, 43, 42, 43 positions, each
// running from 255k to 255k + 254.
const std::array<qint16, 255> &rainbowHues();

// Big box, mode H: saturation across, brightness 255 - y down, at the hue.
void Bigbox3D(QImage &field, int intColorAngle);
// Big box, modes S (false, true) and B (true, false): the rainbow across; column 255 is left
// as it was.
void RainBowBigbox(QImage &field, bool blnFadeToGrey, bool blnFadeToBlack, int bytSaturation,
                   int bytLuminance);
// Big box, channel modes: red R fixed, blue x, green 255 - y (and likewise).
void BigboxFixedRed(QImage &field, int red);
void BigboxFixedGreen(QImage &field, int green);
void BigboxFixedBlue(QImage &field, int blue);
// The big box of a mode (does nothing for NoMode).
void renderBigBox(QImage &field, int mode, const PickerColorState &state, const BoxValues &boxes);

// Slider, mode H: row 255 red, up the rainbow to hue 1529 in row 1, row 0 red again.
void RainBowThinBox(QImage &slider);
// Slider, mode S: saturation 255 at the top to grey at the bottom.
void FadeThinBoxToGrey(QImage &slider, int intColorAngle, int bytLuminance);
// Slider, mode B: from background (the caller's full-brightness colour) in row 0 to black.
void FadeThinBoxToBlack(QImage &slider, ColorRef background);
// The background FadeThinBoxToBlack starts from: HSLToRGB(hue, saturation, 255).
ColorRef thinBoxBackground(int intColorAngle, int bytSaturation);
// Slider, channel modes: the named channel 255 - row, the other two fixed. The channels are
// rounded to even (as the 16-bit conversion does) and stop at 0 and 255.
void opt3RedPaintPicThinBox(QImage &slider, double G, double b);
void opt4GreenPaintPicThinBox(QImage &slider, double R, double b);
void opt5BluePaintPicThinBox(QImage &slider, double R, double G);
// PaintThinBox(0/1/2): the rainbow, the fade to grey, or the background then the fade to
// black. Other modes leave the slider as it is; returns false then.
bool PaintThinBox(QImage &slider, int mode, const PickerColorState &state);

// The colour of field cell (x, y) as the picker reads it: in modes S and B column 255, which
// the rainbow leaves undrawn, reads as column 254. x and y stop at 0 and 255.
ColorRef fieldColor(const QImage &field, int mode, int x, int y);

// The marker cell of the mode for the current colour (table of the modes); NoMode gives (0, 0).
QPoint markerCell(int mode, const PickerColorState &state, const BoxValues &boxes);
// The slider row of the mode's arrows (fractional; MoveThinBoxArrows rounds it); NoMode: nullopt.
std::optional<double> arrowRow(int mode, const PickerColorState &state, const BoxValues &boxes);

// White circle for dark colours and saturated reds, blues and purples, black otherwise.
bool markerIsWhite(int bytLuminance, int hueBoxValue, int bytSaturation);
// The 11 x 11 one-pixel circle on a transparent background (Format_ARGB32).
QImage markerImage(bool white);

// The seven arrow segments in window pixels, in this order.
namespace Arrow {
constexpr int Triang1Vert = 0, Triang1Rising = 1, Triang1Falling = 2, Triang2Vert = 3,
              Triang2Rising = 4, Triang2Falling = 5, Point = 6, Count = 7;
}
using ArrowLines = std::array<QLine, Arrow::Count>;
// The arrows on slider row `row` (rounded half up): both triangles point at window row row + 33.
ArrowLines MoveThinBoxArrows(double row);
// Where the arrows stand when the window has just loaded.
ArrowLines initialArrowLines();
// Grey (128, 128, 128), the colour of every arrow line.
constexpr QRgb ArrowColor = 0xFF808080u;

} // namespace Surfaces
