#pragma once
#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <optional>

// GBA tiles: 8 x 8 pixels, row by row. At 4 bits a pixel a tile is 32 bytes, two pixels a byte,
// the low nibble the left one; at 8 bits a pixel it is 64 bytes, one pixel a byte. A pixel is a
// colour index: 0-15 into one palette, or 0-255 into a whole bank.
namespace Tiles {

enum class Depth { Bpp4, Bpp8 };

constexpr int TileSide = 8;
constexpr int PixelsPerTile = TileSide * TileSide;
constexpr int MaxTilesAcross = 32;

constexpr int BytesPerTile(Depth depth) { return depth == Depth::Bpp4 ? 32 : 64; }
// Tiles that hold at least one pixel of `bytes` bytes: a partial last tile counts.
constexpr qint64 TilesIn(qint64 bytes, Depth depth)
{
    return bytes <= 0 ? 0 : (bytes + BytesPerTile(depth) - 1) / BytesPerTile(depth);
}

// Tiles decoded into an image of colour indexes, tilesAcross tiles wide, as many tile rows as
// they need. The pixels past the data (the rest of a partial last tile, the rest of the last
// row) hold index 0 and are no part of the sheet.
struct TileSheet
{
    QImage indexes;          // Format_Indexed8, one byte a pixel: the colour index
    Depth depth = Depth::Bpp4;
    int tilesAcross = 1;
    int tiles = 0;           // tiles with at least one pixel of data
    int lastTilePixels = 0;  // pixels of data in the last of them; 64 when it is whole

    bool isEmpty() const { return tiles == 0; }
    int width() const { return indexes.width(); }
    int height() const { return indexes.height(); }
    // Whether the pixel at x, y (in sheet pixels) holds data.
    bool holds(int x, int y) const;
};

TileSheet DecodeTiles(const char *data, qsizetype size, Depth depth, int tilesAcross);
TileSheet DecodeTiles(const QByteArray &bytes, Depth depth, int tilesAcross);

// What the pixel at x, y is: its tile (from the sheet's first), the byte that holds it (from the
// sheet's first byte) and its colour index. Nothing off the data.
struct PixelInfo
{
    int tile = 0;
    qint64 byte = 0;
    int colour = 0;
};
std::optional<PixelInfo> PixelAt(const TileSheet &sheet, int x, int y);

// The colours a sheet is drawn in, by colour index; a 4 bpp sheet uses the first 16.
using ColourTable = std::array<QRgb, 256>;
// The colours of ColorCodes as their swatches show them: a whole code in its colour, anything
// else (and the entries past the codes) white.
ColourTable ColoursOf(const QStringList &codes);

struct RenderStyle
{
    int zoom = 1;                  // 1-8, each sheet pixel a square of zoom x zoom
    bool transparentZero = false;  // colour 0 drawn as a checkerboard instead of its colour
    QRgb background = qRgb(0x80, 0x80, 0x80);  // where the sheet holds no data
    QRgb checkLight = qRgb(0xFF, 0xFF, 0xFF);
    QRgb checkDark = qRgb(0xCC, 0xCC, 0xCC);
    int checkSize = 4;             // screen pixels a square of the checkerboard
};

// Draws the sheet into `into` (Format_RGB32, made or resized to the sheet's size times the
// zoom), one scan line at a time from the index image: drawing it again in other colours reads
// nothing but the sheet.
void RenderSheet(const TileSheet &sheet, const ColourTable &colours, const RenderStyle &style, QImage &into);
QImage RenderSheet(const TileSheet &sheet, const ColourTable &colours, const RenderStyle &style);

} // namespace Tiles
