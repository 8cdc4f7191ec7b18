#pragma once
#include "palfiles/PaletteFormats.h"

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QStringList>

// Indexed PNG pictures, as the games' decompilation projects keep their sprites: each pixel a
// colour index into the picture's colour table (PLTE). The table is a palette: 16 entries one
// palette, 256 a bank.

// A code's colour in a PNG's table: each 5-bit channel c written as c << 3 | c >> 2, so 31 is
// 255 and the 8-bit value divided by 8 is c again. An empty or short cell is black.
QRgb pngTableColour(const QString &code);

// The picture `indexes` (Format_Indexed8, one colour index a pixel) as an indexed PNG whose
// colour table holds `codes` (16 or 256 of them; 16 are written at 4 bits a pixel, so an index
// is taken modulo 16). Empty when the picture has no pixels or the count is neither.
QByteArray writeIndexedPng(const QImage &indexes, const QStringList &codes);

// The colour table of an indexed PNG (1 to 256 colours). A PNG of another colour type (grey
// levels, true colour) is refused as NotIndexed; one cut short, damaged (a chunk's check sum)
// or without a table after its header as Damaged; a file without a whole PNG header is no
// picture (NotAPalette, no mark).
PaletteRead readIndexedPng(const QByteArray &bytes);
