#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

// The palette file formats. A bank is 256 ColorCode cells, palette index n colour c in cell
// (n - 1) * 16 + c. Writers turn a bank into the file's bytes; readers turn a file's bytes into
// 1 to 256 colours, or into a rejection with its reason, so a caller never fills a bank from
// half a file. Every function here is pure.

// 256 ColorCode texts; a cell may be empty or hold fewer than four digits.
using PaletteBank = std::array<QString, 256>;

// Why a reader turned a file away.
enum class PaletteFault {
    None,
    NotAPalette,    // not a palette file of any known kind
    CountMismatch,  // the colours the file announces or needs are not the colours it holds
    BadValue,       // a value that is not a number or out of range, on a known line
    NotIndexed,     // a picture without a colour table (a PNG of grey levels or true colour)
    Damaged,        // a picture file cut short or damaged, or without its colour table
};

// How surely a file is of a reader's kind: it starts with the kind's own header; it has the
// kind's exact shape (a size, every line a colour); or it merely fits the reader.
enum class PaletteMark { None, Shape, Header };

struct PaletteRead
{
    QStringList colors;  // 1 to 256 ColorCodes in file order when accepted
    PaletteFault fault = PaletteFault::None;
    int line = 0;        // 1-based line of a BadValue
    PaletteMark mark = PaletteMark::None;

    bool accepted() const { return fault == PaletteFault::None; }
    explicit operator bool() const { return accepted(); }
};

// What a writer may need beyond the bank.
struct PaletteExport
{
    int paletteIndex = 1;  // the palette on screen, 1 to 16
    QString gameCode;      // of the open ROM; empty without one
    // The 16 codes the grid shows, which may not be in the bank yet (typed into the actual
    // grid in search mode); empty: the bank's cells of paletteIndex.
    QStringList shownColors;
};

using PaletteWriter = QByteArray (*)(const PaletteBank &bank, const PaletteExport &context);
using PaletteReader = PaletteRead (*)(const QByteArray &bytes);

struct PaletteFormat
{
    QString name;     // the dialog's type text, "ZIX Palette (*.gpl)"
    QString pattern;  // "*.gpl"
    PaletteWriter write;  // nullptr for a type that is only read
    PaletteReader reader;

    QByteArray writer(const PaletteBank &bank, const PaletteExport &context = {}) const
    {
        return write ? write(bank, context) : QByteArray();
    }
};

// Own format: "[ZIX Palette]", then one signed decimal number per cell (" 7936 ", "-129 ").
QByteArray writeOwnPalette(const PaletteBank &bank);
PaletteRead readOwnPalette(const QByteArray &bytes);

// Adobe Color Table: 768 bytes, red green blue per cell. A 772-byte table's colour count
// (big-endian, after the colours) says how many of its colours are used.
QByteArray writeAdobeColorTable(const PaletteBank &bank);
PaletteRead readAdobeColorTable(const QByteArray &bytes);

// PaintShop (JASC) palette: three header lines, then "R G B" in decimal per colour. The writer
// puts the whole bank; the reader takes 256 colours whatever the count line says, or any count
// of 1 to 255 when the colour lines are exactly that many.
QByteArray writeJascPalette(const PaletteBank &bank);
PaletteRead readJascPalette(const QByteArray &bytes);
// The 16 colours of one palette index (1 to 16) as a JASC palette of 16 colours.
QByteArray writeJascSinglePalette(const PaletteBank &bank, int paletteIndex);

// Tile Layer Pro palette: "TPL", 00, then the 768 colour bytes.
QByteArray writeTileLayerPalette(const PaletteBank &bank);
PaletteRead readTileLayerPalette(const QByteArray &bytes);

// GIMP palette: "GIMP Palette", "Name: ...", "Columns: 16", "#", then "RRR GGG BBB<tab>name"
// per cell, LF line ends. The name is the game code, or "Zixara" when there is none to show.
QByteArray writeGimpPalette(const PaletteBank &bank, const QString &gameCode);
PaletteRead readGimpPalette(const QByteArray &bytes);

// A plain list of colours, one RRGGBB per line; only read.
PaletteRead readHexList(const QByteArray &bytes);

// The file types in the order of the dialogs' type lists (FilterIndex 1 to 8): own, .act,
// .pal, .tpl, GIMP, JASC of one palette, hex list, indexed PNG. The last two have no writer.
const std::array<PaletteFormat, 8> &paletteFormats();
// The type of a 1-based FilterIndex; nullptr outside the table.
const PaletteFormat *paletteFormat(int filterIndex);
// The export dialog's list: every type with a writer, in table order, "ZIX Palette
// (*.gpl)|*.gpl|...|", each type text and its pattern followed by "|".
QString paletteExportFilter();
// The import dialog's list: every type, in table order.
QString paletteImportFilter();
// One more type for the import dialog's list, after the table's: every file that any type
// reads, under the given name ("All palette files (*.gpl, *.act, ...)|*.gpl;*.act;...|").
QString allPaletteFilesFilter(const QString &name);

// Reads a palette file by what it holds. A file that carries a kind's header, or failing that
// a kind's exact shape, goes to that kind's reader, the chosen type's reader first among
// equals; a file that carries no mark is read only by the chosen type's reader. When nothing
// accepts the file, the rejection is that of the reader whose mark it carries, else "not a
// palette file of any known kind". A FilterIndex outside the table chooses the first type.
PaletteRead readPalette(const QByteArray &bytes, int filterIndex);

// Puts imported colours into a bank: a whole bank (256 colours) from cell 0, fewer from the
// first cell of the palette on screen (shownIndex, 1 to 16; anything else counts as 1), never
// past cell 255; the other cells keep theirs. Returns the palette index to show afterwards.
int placeColors(PaletteBank &bank, const QStringList &colors, int shownIndex);
