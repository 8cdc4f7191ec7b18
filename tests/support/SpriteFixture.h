#pragma once
#include <QByteArray>
#include <QImage>
#include <QStringList>

// A small sprite for the tile view's tests and pictures: a 32 x 32 face in 16 colours, as the
// games keep one, 4 x 4 tiles of 4 bits a pixel in tile order (512 bytes).
namespace SpriteFixture {

constexpr int Side = 32;
constexpr int TilesAcross = Side / 8;

// The colour index of each pixel, row by row (Side * Side of them).
QByteArray pixels();
// The pixels as 4 bpp tiles: tile by tile, row by row, the left pixel in the low nibble.
QByteArray tiles4bpp();
// Its 16 colours as ColorCodes; colour 0 the background.
QStringList palette();

// A picture as a PNG file's bytes, as the image library writes it.
QByteArray pngOf(const QImage &image);

} // namespace SpriteFixture
