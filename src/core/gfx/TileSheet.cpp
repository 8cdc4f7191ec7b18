/*
 * Turns raw tile bytes into an indexed image and paints that image in colours at a chosen zoom.
 * DecodeTiles lays the tiles out left to right in rows and records how many pixels the last one
 * really has. rowPixels works from that count, so hit tests through holds and PixelAt agree with
 * RenderSheet on where the data ends. Colours come in only at rendering, so the same decoded sheet
 * can be drawn with another table.
 */
#include "gfx/TileSheet.h"

#include "color/GbaColor.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Tiles {

namespace {

// Marks a sheet pixel drawn as the checkerboard: no drawn colour has alpha 0.
constexpr QRgb Checker = 0;

// Pixels of data in row r (0-7) of tile t.
int rowPixels(const TileSheet &sheet, int t, int r)
{
    // Tiles before the last are full, and places after it in the sheet's last row have no data.
    if (t < sheet.tiles - 1)
        return TileSide;
    if (t > sheet.tiles - 1)
        return 0;
    // With 20 pixels in the last tile its rows hold 8, 8, 4 and then 0 pixels.
    return std::clamp(sheet.lastTilePixels - r * TileSide, 0, TileSide);
}

} // namespace

bool TileSheet::holds(int x, int y) const
{
    // Negative values must go first, since division and remainder round towards zero and would
    // land them in a real tile.
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return false;
    const int t = y / TileSide * tilesAcross + x / TileSide;
    return x % TileSide < rowPixels(*this, t, y % TileSide);
}

TileSheet DecodeTiles(const char *data, qsizetype size, Depth depth, int tilesAcross)
{
    TileSheet sheet;
    sheet.depth = depth;
    sheet.tilesAcross = std::clamp(tilesAcross, 1, MaxTilesAcross);
    size = std::max<qsizetype>(size, 0);
    const int tileBytes = BytesPerTile(depth);
    sheet.tiles = int(TilesIn(size, depth));
    if (sheet.tiles == 0)
        return sheet;
    // What the full tiles leave over: 40 bytes counted as two Bpp4 tiles leave 8 bytes, which is
    // 16 pixels.
    const qsizetype lastBytes = size - qsizetype(sheet.tiles - 1) * tileBytes;
    sheet.lastTilePixels = int(depth == Depth::Bpp4 ? lastBytes * 2 : lastBytes);

    // Rounded up, so 5 tiles at 2 across take 3 rows.
    const int rows = (sheet.tiles + sheet.tilesAcross - 1) / sheet.tilesAcross;
    sheet.indexes = QImage(sheet.tilesAcross * TileSide, rows * TileSide, QImage::Format_Indexed8);
    // A new QImage has undefined contents; the zeros stay wherever the data runs out.
    sheet.indexes.fill(0);
    const auto *bytes = reinterpret_cast<const uchar *>(data);
    const int rowBytes = tileBytes / TileSide;
    for (int t = 0; t < sheet.tiles; ++t) {
        const int x = t % sheet.tilesAcross * TileSide;
        const int y = t / sheet.tilesAcross * TileSide;
        const qsizetype first = qsizetype(t) * tileBytes;
        for (int r = 0; r < TileSide; ++r) {
            const qsizetype from = first + qsizetype(r) * rowBytes;
            // A row cut short by the end of the data gives its remaining bytes, and a row wholly
            // past the end gives 0.
            const int count = int(std::clamp<qsizetype>(size - from, 0, rowBytes));
            uchar *out = sheet.indexes.scanLine(y + r) + x;
            const uchar *in = bytes + from;
            if (depth == Depth::Bpp8) {
                std::memcpy(out, in, size_t(count));
                continue;
            }
            for (int k = 0; k < count; ++k) {
                // The low half of a byte is the left pixel: 0x2A gives index 10, then 2.
                out[2 * k] = in[k] & 0x0F;
                out[2 * k + 1] = in[k] >> 4;
            }
        }
    }
    return sheet;
}

TileSheet DecodeTiles(const QByteArray &bytes, Depth depth, int tilesAcross)
{
    return DecodeTiles(bytes.constData(), bytes.size(), depth, tilesAcross);
}

std::optional<PixelInfo> PixelAt(const TileSheet &sheet, int x, int y)
{
    if (!sheet.holds(x, y))
        return std::nullopt;
    PixelInfo info;
    info.tile = y / TileSide * sheet.tilesAcross + x / TileSide;
    // Pixels count row by row within the tile. Column 5 of row 2 is pixel 21; in tile 3 at Bpp4
    // that is byte 3 * 32 + 10 = 106, shared with pixel 20.
    const int pixel = y % TileSide * TileSide + x % TileSide;
    info.byte = qint64(info.tile) * BytesPerTile(sheet.depth) + (sheet.depth == Depth::Bpp4 ? pixel / 2 : pixel);
    info.colour = sheet.indexes.constScanLine(y)[x];
    return info;
}

ColourTable ColoursOf(const QStringList &codes)
{
    ColourTable colours;
    // Entries without a four-character code stay white, and codes beyond the table's size are
    // ignored.
    colours.fill(qRgb(255, 255, 255));
    for (int k = 0; k < int(std::min<qsizetype>(codes.size(), qsizetype(colours.size()))); ++k) {
        if (codes[k].size() == 4)
        {
            const std::array<quint8, 3> rgb = ColorCodeToRgb(codes[k]);
            colours[size_t(k)] = qRgb(rgb[0], rgb[1], rgb[2]);
        }
    }
    return colours;
}

void RenderSheet(const TileSheet &sheet, const ColourTable &colours, const RenderStyle &style, QImage &into)
{
    const int zoom = std::clamp(style.zoom, 1, 8);
    const QSize size(sheet.width() * zoom, sheet.height() * zoom);
    // An image that already fits is drawn over, which spares an allocation on repeated renders.
    if (into.size() != size || into.format() != QImage::Format_RGB32)
        into = QImage(size, QImage::Format_RGB32);
    if (sheet.isEmpty())
        return;

    // Colour by index, with colour 0 marked for the checkerboard; full alpha everywhere else.
    ColourTable table;
    // Forcing full alpha keeps every table colour different from Checker, even one passed in with
    // alpha 0.
    for (size_t k = 0; k < table.size(); ++k)
        table[k] = colours[k] | 0xFF000000u;
    if (style.transparentZero)
        table[0] = Checker;
    const QRgb background = style.background | 0xFF000000u;
    // At least 1, because it divides the output coordinates below.
    const int square = std::max(style.checkSize, 1);

    std::vector<QRgb> row(size_t(sheet.width()));
    for (int y = 0; y < sheet.height(); ++y) {
        // One sheet row in colours; the pixels past the data in the background.
        const uchar *in = sheet.indexes.constScanLine(y);
        const int tileRow = y / TileSide;
        // Set when this sheet row has a checkerboard pixel. Such a row can't be copied from the
        // output line above, since the pattern also depends on outY.
        bool checkered = false;
        for (int tx = 0; tx < sheet.tilesAcross; ++tx) {
            const int x0 = tx * TileSide;
            const int shown = rowPixels(sheet, tileRow * sheet.tilesAcross + tx, y % TileSide);
            for (int k = 0; k < shown; ++k) {
                const QRgb c = table[in[x0 + k]];
                checkered = checkered || c == Checker;
                row[size_t(x0 + k)] = c;
            }
            for (int k = shown; k < TileSide; ++k)
                row[size_t(x0 + k)] = background;
        }
        // That row zoom times, each pixel zoom wide; the checkerboard follows the screen.
        for (int dy = 0; dy < zoom; ++dy) {
            const int outY = y * zoom + dy;
            auto *out = reinterpret_cast<QRgb *>(into.scanLine(outY));
            if (dy > 0 && !checkered) {
                std::memcpy(out, into.constScanLine(outY - 1), size_t(size.width()) * sizeof(QRgb));
                continue;
            }
            if (zoom == 1 && !checkered) {
                std::memcpy(out, row.data(), row.size() * sizeof(QRgb));
                continue;
            }
            // Squares are measured in output pixels, so zooming doesn't enlarge them. With squares
            // of 8, outX 10 and outY 3 give 1 + 0, which is odd and therefore dark.
            const int band = outY / square;
            for (int x = 0, outX = 0; x < sheet.width(); ++x) {
                const QRgb c = row[size_t(x)];
                for (int dx = 0; dx < zoom; ++dx, ++outX)
                    out[outX] = c != Checker ? c : ((outX / square + band) & 1 ? style.checkDark : style.checkLight) | 0xFF000000u;
            }
        }
    }
}

QImage RenderSheet(const TileSheet &sheet, const ColourTable &colours, const RenderStyle &style)
{
    QImage image;
    RenderSheet(sheet, colours, style, image);
    return image;
}

} // namespace Tiles
