#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

// The four palette file formats. A file holds one whole bank: 256 ColorCode cells, palette
// index n colour c in cell (n - 1) * 16 + c. Writers turn a bank into the file's bytes; readers
// turn a file's bytes into a whole bank, or into nothing when the file is not acceptable, so a
// caller never fills a bank from half a file. Every function here is pure.

// 256 ColorCode texts; a cell may be empty or hold fewer than four digits.
using PaletteBank = std::array<QString, 256>;

using PaletteWriter = QByteArray (*)(const PaletteBank &bank);
using PaletteReader = std::optional<PaletteBank> (*)(const QByteArray &bytes);

struct PaletteFormat
{
    QString name;     // the dialog's type text, "ZIX Palette (*.gpl)"
    QString pattern;  // "*.gpl"
    PaletteWriter writer;
    PaletteReader reader;
};

// Own format: "[ZIX Palette]", then one signed decimal number per cell (" 7936 ", "-129 ").
QByteArray writeOwnPalette(const PaletteBank &bank);
std::optional<PaletteBank> readOwnPalette(const QByteArray &bytes);

// Adobe Color Table: 768 bytes, red green blue per cell.
QByteArray writeAdobeColorTable(const PaletteBank &bank);
std::optional<PaletteBank> readAdobeColorTable(const QByteArray &bytes);

// PaintShop (JASC) palette: three header lines, then "R G B" in decimal per cell.
QByteArray writeJascPalette(const PaletteBank &bank);
std::optional<PaletteBank> readJascPalette(const QByteArray &bytes);

// Tile Layer Pro palette: "TPL", 00, then the 768 colour bytes.
QByteArray writeTileLayerPalette(const PaletteBank &bank);
std::optional<PaletteBank> readTileLayerPalette(const QByteArray &bytes);

// The formats in the order of the dialog's file types (FilterIndex 1 to 4): own, .act, .pal, .tpl.
const std::array<PaletteFormat, 4> &paletteFormats();
// The format of a 1-based FilterIndex; nullptr outside 1 to 4.
const PaletteFormat *paletteFormat(int filterIndex);
// "ZIX Palette (*.gpl)|*.gpl|...|*.tpl|": every type text and its pattern, each followed by "|".
QString paletteFilter();
