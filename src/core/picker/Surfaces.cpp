/*
 * Paints a colour picker's square field and its slider pixel by pixel, and works out where the
 * marker and arrows that show the current colour belong. renderBigBox and PaintThinBox choose a
 * painter by mode, while the channel sliders have painters of their own. Each painter calls ensure
 * first and then writes through raw scan-line pointers. Fades come from a shared table and
 * rainbows from a shared hue list, both built on first use. markerCell mirrors the axes of the
 * field painters and arrowRow those of the sliders, so a changed axis has to change in both
 * places.
 */
#include "picker/Surfaces.h"

#include <cmath>

namespace Surfaces {

namespace {

// Nothing is masked here, so each channel must already be 0-255: a larger value would spill into
// the channel above it.
QRgb pack(int r, int g, int b)
{
    return 0xFF000000u | quint32(r) << 16 | quint32(g) << 8 | quint32(b);
}

QRgb pack(Channels c)
{
    return pack(c.red, c.green, c.blue);
}

// An image that already fits keeps its pixels, so whatever a painter skips still shows the
// previous drawing.
void ensure(QImage &image, int width, int height)
{
    if (image.width() == width && image.height() == height
        && image.format() == QImage::Format_RGB32)
        return;
    image = QImage(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
}

QRgb *line(QImage &image, int y)
{
    return reinterpret_cast<QRgb *>(image.scanLine(y));
}

// The 256 x 256 table of every channel's fade: row y of channel c at [c][y].
struct FadeTable
{
    std::array<std::array<quint8, 256>, 256> rows{};

    FadeTable()
    {
        for (int c = 0; c < 256; ++c) {
            // The fade subtracts a rounded float step again and again instead of multiplying by y,
            // so the small errors add up along the row; another formula could round some cells
            // differently. For c = 128 the step is about 0.502: 128, 127.498, 126.996 are stored
            // as 128, 127, 127.
            const float decrement = float(double(c) / 255);
            float value = float(c);
            for (int y = 0; y < 256; ++y) {
                rows[c][y] = toByte(value);
                value = value - decrement;
            }
        }
    }
};

const FadeTable &fadeTable()
{
    static const FadeTable table;
    return table;
}

// Writes SliderWidth pixels without checking the image, so ensure must have run before.
void fillSliderRow(QImage &slider, int y, QRgb colour)
{
    QRgb *row = line(slider, y);
    for (int x = 0; x < SliderWidth; ++x)
        row[x] = colour;
}

} // namespace

const std::array<quint8, 256> &fadeToBlack(quint8 top)
{
    return fadeTable().rows[top];
}

const std::array<qint16, 255> &rainbowHues()
{
    static const std::array<qint16, 255> hues = [] {
        std::array<qint16, 255> result{};
        int position = 0;
        for (int k = 0; k < 6; ++k) {
            // Three segments of 42 and three of 43 make exactly the 255 entries of the array.
            const int n = k % 2 == 0 ? 42 : 43;
            for (int i = 1; i <= n; ++i)
                result[position++] = qint16(std::nearbyint(255.0 * k + (i - 1) * 254.0 / (n - 1)));
        }
        return result;
    }();
    return hues;
}

void Bigbox3D(QImage &field, int intColorAngle)
{
    ensure(field, FieldSize, FieldSize);
    // The top row at full brightness, saturation growing to the right; every column then fades
    // to black from its top cell.
    std::array<Channels, FieldSize> top{};
    for (int i = 0; i < FieldSize; ++i)
        top[i] = hslChannels(intColorAngle, i, 255).value_or(Channels{});
    // Only the 256 top cells need the HSL conversion; the other rows are table lookups, one per
    // channel.
    const auto &fade = fadeTable().rows;
    for (int y = 0; y < FieldSize; ++y) {
        QRgb *row = line(field, y);
        for (int x = 0; x < FieldSize; ++x)
            row[x] = pack(fade[top[x].red][y], fade[top[x].green][y], fade[top[x].blue][y]);
    }
}

void RainBowBigbox(QImage &field, bool blnFadeToGrey, bool blnFadeToBlack, int bytSaturation,
                   int bytLuminance)
{
    ensure(field, FieldSize, FieldSize);
    int saturation = bytSaturation;
    int luminance = 255;
    // In this case the caller's luminance holds for the whole field. The 255 set for saturation is
    // replaced in each row below, since blnFadeToGrey is set.
    if (blnFadeToGrey && !blnFadeToBlack) {
        saturation = 255;
        luminance = bytLuminance;
    }
    const auto &hues = rainbowHues();
    for (int y = 0; y < FieldSize; ++y) {
        if (blnFadeToBlack)
            luminance = 255 - y;
        if (blnFadeToGrey)
            saturation = 255 - y;
        // Saturation and luminance are constant along a row, so one kernel serves all its hues.
        const HslKernel hsl(saturation, luminance);
        QRgb *row = line(field, y);
        // Stops at the 255 hues, one short of the field's width.
        for (int x = 0; x < int(hues.size()); ++x)
            row[x] = pack(hsl.at(hues[x]));
    }
}

void BigboxFixedRed(QImage &field, int red)
{
    ensure(field, FieldSize, FieldSize);
    // The value comes from a text box and may lie outside 0-255, which pack can't take.
    const int r = qBound(0, red, 255);
    for (int y = 0; y < FieldSize; ++y) {
        QRgb *row = line(field, y);
        for (int x = 0; x < FieldSize; ++x)
            row[x] = pack(r, 255 - y, x);
    }
}

void BigboxFixedGreen(QImage &field, int green)
{
    ensure(field, FieldSize, FieldSize);
    const int g = qBound(0, green, 255);
    for (int y = 0; y < FieldSize; ++y) {
        QRgb *row = line(field, y);
        for (int x = 0; x < FieldSize; ++x)
            row[x] = pack(255 - y, g, x);
    }
}

void BigboxFixedBlue(QImage &field, int blue)
{
    ensure(field, FieldSize, FieldSize);
    const int b = qBound(0, blue, 255);
    for (int y = 0; y < FieldSize; ++y) {
        QRgb *row = line(field, y);
        for (int x = 0; x < FieldSize; ++x)
            row[x] = pack(x, 255 - y, b);
    }
}

// The first three modes draw from the colour state, the channel modes from the box values.
void renderBigBox(QImage &field, int mode, const PickerColorState &state, const BoxValues &boxes)
{
    switch (mode) {
    case Mode::Hue:
        Bigbox3D(field, state.intColorAngle);
        break;
    case Mode::Saturation:
        RainBowBigbox(field, false, true, state.bytSaturation, state.bytLuminance);
        break;
    case Mode::Brightness:
        RainBowBigbox(field, true, false, state.bytSaturation, state.bytLuminance);
        break;
    case Mode::Red:
        BigboxFixedRed(field, boxes.red);
        break;
    case Mode::Green:
        BigboxFixedGreen(field, boxes.green);
        break;
    case Mode::Blue:
        BigboxFixedBlue(field, boxes.blue);
        break;
    default:
        break;
    }
}

void RainBowThinBox(QImage &slider)
{
    ensure(slider, SliderWidth, SliderHeight);
    const auto &hues = rainbowHues();
    const HslKernel full(255, 255);
    // Position 1 at the bottom row, position 255 in row 1; row 0 red again.
    fillSliderRow(slider, 0, pack(full.at(0)));
    // Row 1 takes hues[254] = 1529 and row 255 takes hues[0] = 0. Row 0 would need hues[255],
    // which does not exist, so it is filled separately above.
    for (int y = 1; y < SliderHeight; ++y)
        fillSliderRow(slider, y, pack(full.at(hues[255 - y])));
}

void FadeThinBoxToGrey(QImage &slider, int intColorAngle, int bytLuminance)
{
    ensure(slider, SliderWidth, SliderHeight);
    for (int y = 0; y < SliderHeight; ++y) {
        fillSliderRow(slider, y,
                      pack(hslChannels(intColorAngle, 255 - y, bytLuminance).value_or(Channels{})));
    }
}

// Each channel follows its own fade, so all three reach 0 together in row 255: channels 255, 128,
// 0 become 254, 127, 0 in row 1.
void FadeThinBoxToBlack(QImage &slider, ColorRef background)
{
    ensure(slider, SliderWidth, SliderHeight);
    const Channels top = colorRefToChannels(background);
    const auto &fade = fadeTable().rows;
    for (int y = 0; y < SliderHeight; ++y)
        fillSliderRow(slider, y, pack(fade[top.red][y], fade[top.green][y], fade[top.blue][y]));
}

// The luminance is fixed at 255 rather than taken from the state, so the slider spans the full
// brightness range whatever the current brightness is.
ColorRef thinBoxBackground(int intColorAngle, int bytSaturation)
{
    return channelsToColorRef(hslChannels(intColorAngle, bytSaturation, 255).value_or(Channels{}));
}

void opt3RedPaintPicThinBox(QImage &slider, double G, double b)
{
    ensure(slider, SliderWidth, SliderHeight);
    const int green = toByte(G), blue = toByte(b);
    for (int y = 0; y < SliderHeight; ++y)
        fillSliderRow(slider, y, pack(255 - y, green, blue));
}

void opt4GreenPaintPicThinBox(QImage &slider, double R, double b)
{
    ensure(slider, SliderWidth, SliderHeight);
    const int red = toByte(R), blue = toByte(b);
    for (int y = 0; y < SliderHeight; ++y)
        fillSliderRow(slider, y, pack(red, 255 - y, blue));
}

void opt5BluePaintPicThinBox(QImage &slider, double R, double G)
{
    ensure(slider, SliderWidth, SliderHeight);
    const int red = toByte(R), green = toByte(G);
    for (int y = 0; y < SliderHeight; ++y)
        fillSliderRow(slider, y, pack(red, green, 255 - y));
}

// A false result tells the caller that nothing was drawn; the channel modes are painted by the
// three opt functions above.
bool PaintThinBox(QImage &slider, int mode, const PickerColorState &state)
{
    switch (mode) {
    case Mode::Hue:
        RainBowThinBox(slider);
        return true;
    case Mode::Saturation:
        FadeThinBoxToGrey(slider, state.intColorAngle, state.bytLuminance);
        return true;
    case Mode::Brightness:
        FadeThinBoxToBlack(slider, thinBoxBackground(state.intColorAngle, state.bytSaturation));
        return true;
    default:
        return false;
    }
}

ColorRef fieldColor(const QImage &field, int mode, int x, int y)
{
    // Must come before the bounds below: a null image has width 0, which would make the upper
    // limit -1.
    if (field.isNull())
        return 0;
    x = qBound(0, x, field.width() - 1);
    y = qBound(0, y, field.height() - 1);
    if ((mode == Mode::Saturation || mode == Mode::Brightness) && x == FieldSize - 1)
        x = FieldSize - 2;
    return rgbToColorRef(field.pixel(x, y));
}

QPoint markerCell(int mode, const PickerColorState &state, const BoxValues &boxes)
{
    // 1530 hues over 255 columns are 6 hues a column on average. Ties go to even: hue 9 gives 1.5
    // and column 2, hue 3 gives 0.5 and column 0.
    const int hueColumn = int(std::nearbyint(state.intColorAngle / 6.0));
    QPoint cell;
    switch (mode) {
    case Mode::Hue:
        cell = {state.bytSaturation, 255 - state.bytLuminance};
        break;
    case Mode::Saturation:
        cell = {hueColumn, 255 - state.bytLuminance};
        break;
    case Mode::Brightness:
        cell = {hueColumn, 255 - state.bytSaturation};
        break;
    case Mode::Red:
        cell = {boxes.blue, 255 - boxes.green};
        break;
    case Mode::Green:
        cell = {boxes.blue, 255 - boxes.red};
        break;
    case Mode::Blue:
        cell = {boxes.red, 255 - boxes.green};
        break;
    default:
        break;
    }
    // Box values are not limited before this point: a green of 300 would give row -45 and ends up
    // at 0.
    return {qBound(0, cell.x(), 255), qBound(0, cell.y(), 255)};
}

std::optional<double> arrowRow(int mode, const PickerColorState &state, const BoxValues &boxes)
{
    switch (mode) {
    case Mode::Hue:
        // Hue 0 lies at row 255 and hue 765 at 127.5.
        return 255 - double(state.intColorAngle) / 1530 * 255;
    case Mode::Saturation:
        // The box holds a percentage, so 2.55 scales 100 to the slider's 255 steps: 100 gives row
        // 0 and 50 gives 127.5. Nothing is limited here, so a box value above 100 gives a negative
        // row.
        return 255 - boxes.saturation * 2.55;
    case Mode::Brightness:
        return 255 - boxes.brightness * 2.55;
    case Mode::Red:
        return 255 - boxes.red;
    case Mode::Green:
        return 255 - boxes.green;
    case Mode::Blue:
        return 255 - boxes.blue;
    default:
        return std::nullopt;
    }
}

bool markerIsWhite(int bytLuminance, int hueBoxValue, int bytSaturation)
{
    // Example: luminance 220 with saturation 100 gives white at hue 240 but black at hue 120; at
    // luminance 150 the marker is white for any hue.
    return bytLuminance < 200 || ((hueBoxValue < 26 || hueBoxValue > 200) && bytSaturation > 70);
}

QImage markerImage(bool white)
{
    QImage image(11, 11, QImage::Format_ARGB32);
    // A QImage made from a size starts with undefined pixels, so it has to be cleared before the
    // outline is drawn. The inside stays transparent and the field shows through.
    image.fill(Qt::transparent);
    const QRgb ink = white ? 0xFFFFFFFFu : 0xFF000000u;
    const auto set = [&](int x, int y) { image.setPixel(x, y, ink); };
    for (const int row : {0, 10}) {
        for (int x = 4; x <= 6; ++x)
            set(x, row);
    }
    for (const int row : {1, 9}) {
        for (const int x : {2, 3, 7, 8})
            set(x, row);
    }
    for (const int row : {2, 3, 7, 8}) {
        set(1, row);
        set(9, row);
    }
    for (int row = 4; row <= 6; ++row) {
        set(0, row);
        set(10, row);
    }
    return image;
}

ArrowLines MoveThinBoxArrows(double row)
{
    // Rounds halves up, unlike nearbyint: row 0.5 becomes 1, not 0. t is the top of the left
    // triangle, and its tip lies at t + 5.
    const int t = int(std::floor(row + 0.5)) + 28;
    ArrowLines lines;
    lines[Arrow::Triang1Vert] = QLine(276, t + 1, 276, t + 10);
    // The two slanted lines cross at x = 282, y = t + 5, and each runs one pixel past the
    // crossing.
    lines[Arrow::Triang1Rising] = QLine(277, t + 10, 283, t + 4);
    lines[Arrow::Triang1Falling] = QLine(277, t, 283, t + 6);
    lines[Arrow::Triang2Vert] = QLine(311, t + 1, 311, t + 10);
    lines[Arrow::Triang2Rising] = QLine(306, t + 6, 311, t + 11);
    lines[Arrow::Triang2Falling] = QLine(306, t + 4, 311, t - 1);
    lines[Arrow::Point] = QLine(305, t + 5, 306, t + 5);
    return lines;
}

// These lines are not what MoveThinBoxArrows gives for any row: row 223 also puts the tips at y =
// 256, but its vertical lines start at 252 instead of 251.
ArrowLines initialArrowLines()
{
    ArrowLines lines;
    lines[Arrow::Triang1Vert] = QLine(276, 251, 276, 261);
    lines[Arrow::Triang1Rising] = QLine(277, 261, 283, 256);
    lines[Arrow::Triang1Falling] = QLine(277, 251, 283, 256);
    lines[Arrow::Triang2Vert] = QLine(311, 251, 311, 261);
    lines[Arrow::Triang2Rising] = QLine(306, 256, 311, 261);
    lines[Arrow::Triang2Falling] = QLine(306, 256, 311, 251);
    lines[Arrow::Point] = QLine(305, 256, 306, 256);
    return lines;
}

} // namespace Surfaces
