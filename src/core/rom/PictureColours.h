#pragma once
#include <QImage>
#include <QRegion>
#include <QtGlobal>
#include <vector>

// The colours of part of a picture as GBA colours, for the colour-set search: each 8-bit
// channel v becomes v >> 3, which undoes the expansions emulators use (c << 3, c << 3 | c >> 2,
// round(c * 255 / 31)).
namespace PictureColours {

// The GBA colour of a pixel, low byte first as in the ROM (red in bits 0-4).
quint16 GbaColourOf(QRgb pixel);

struct Counted
{
    quint16 colour = 0;
    qint64 pixels = 0;
};

// The distinct GBA colours of the pixels of `area` (clipped to the picture; a pixel counts once
// however the area's rectangles overlap), most frequent first, ties by colour value; fully
// transparent pixels do not count.
std::vector<Counted> ColoursIn(const QImage &picture, const QRegion &area);

} // namespace PictureColours
