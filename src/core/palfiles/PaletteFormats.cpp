/*
 * Turns a bank of 256 colour codes into the bytes of the palette file kinds and finds out which
 * kind a file's bytes are. The table in paletteFormats ties each dialog type to its writer and
 * reader; its order is the 1-based filter index, which the filter texts, paletteFormat and
 * readPalette all rely on. On the way in, readPalette runs the readers and picks one result by its
 * mark, and placeColors then puts the colours into a bank. Nothing is kept between calls but
 * constants.
 */
#include "palfiles/PaletteFormats.h"

#include "color/GbaColor.h"
#include "palfiles/IndexedPng.h"
#include "palfiles/PaletteText.h"

#include <algorithm>
#include <vector>

using namespace PaletteText;

namespace {

const QByteArray lineEnd = QByteArrayLiteral("\r\n");

// "R G B" in decimal, as a JASC line holds it.
QByteArray decimalRgb(const QString &cell)
{
    const std::array<quint8, 3> rgb = ColorCodeToRgb(cell);
    return QByteArray::number(rgb[0]) + ' ' + QByteArray::number(rgb[1]) + ' ' + QByteArray::number(rgb[2]);
}

// The count must equal the colour lines that follow: readJascPalette refuses a file of fewer than
// 256 colours whose count differs.
QByteArray jascHeader(int count)
{
    return "JASC-PAL" + lineEnd + "0100" + lineEnd + QByteArray::number(count) + lineEnd;
}

// The game code as a palette's name when it is plain text; a ROM without one gives "Zixara".
QByteArray gimpName(const QString &gameCode)
{
    const QString code = gameCode.trimmed();
    // One character outside printable ASCII drops the whole name, so a control character such as a
    // line break can't split the "Name:" line.
    const bool printable = !code.isEmpty() && std::all_of(code.cbegin(), code.cend(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x7F;
    });
    return printable ? code.toLatin1() : QByteArrayLiteral("Zixara");
}

QByteArray rightAligned(quint8 value)
{
    // Pads with blanks, 7 to "  7"; gimpColor skips blanks before a number, while jascColor would
    // refuse them.
    return QByteArray::number(value).rightJustified(3, ' ');
}

}  // namespace

QByteArray writeOwnPalette(const PaletteBank &bank)
{
    QByteArray out = QByteArrayLiteral("[ZIX Palette]") + lineEnd;
    for (const QString &cell : bank) {
        // The code's digits as one number, unswapped: a short cell is a short number (12 is 18).
        const qint16 value = ReadHexPrefix(cell);
        // A blank stands where a minus sign would: 1F00 gives " 7936 ", and FF7F, past the 16-bit
        // signed range, gives "-129 ". readOwnPalette masks with 0xFFFF to get FF7F back.
        if (value >= 0)
            out += ' ';
        out += QByteArray::number(value) + ' ' + lineEnd;
    }
    return out;
}

QByteArray writeAdobeColorTable(const PaletteBank &bank)
{
    QByteArray out;
    out.reserve(768);
    for (const QString &cell : bank) {
        for (const quint8 channel : ColorCodeToRgb(cell))
            out.append(char(channel));
    }
    return out;
}

QByteArray writeJascPalette(const PaletteBank &bank)
{
    QByteArray out = jascHeader(256);
    for (const QString &cell : bank)
        out += decimalRgb(cell) + lineEnd;
    return out;
}

QByteArray writeJascSinglePalette(const PaletteBank &bank, int paletteIndex)
{
    // The clamp keeps first between 0 and 240, so first + c stays inside the bank; palette 3
    // starts at cell 32.
    const int first = (qBound(1, paletteIndex, 16) - 1) * 16;
    QByteArray out = jascHeader(16);
    for (int c = 0; c < 16; ++c)
        out += decimalRgb(bank[first + c]) + lineEnd;
    return out;
}

QByteArray writeTileLayerPalette(const PaletteBank &bank)
{
    // The explicit length keeps the zero byte, at which a plain C string would end; the colours
    // must start at offset 4.
    return QByteArray("TPL\0", 4) + writeAdobeColorTable(bank);
}

QByteArray writeGimpPalette(const PaletteBank &bank, const QString &gameCode)
{
    QByteArray out = "GIMP Palette\nName: " + gimpName(gameCode) + "\nColumns: 16\n#\n";
    for (const QString &cell : bank) {
        const std::array<quint8, 3> rgb = ColorCodeToRgb(cell);
        // Each colour is named by the code it comes back as.
        out += rightAligned(rgb[0]) + ' ' + rightAligned(rgb[1]) + ' ' + rightAligned(rgb[2])
               + '\t' + RgbToColorCode(rgb[0], rgb[1], rgb[2]).toLatin1() + '\n';
    }
    return out;
}

const std::array<PaletteFormat, 8> &paletteFormats()
{
    // A row's place is its filter index, so inserting or moving one renumbers the types after it.
    // Being static, the rows outlive the pointers paletteFormat hands out.
    static const std::array<PaletteFormat, 8> formats = {{
        {QStringLiteral("ZIX Palette (*.gpl)"), QStringLiteral("*.gpl"),
         [](const PaletteBank &bank, const PaletteExport &) { return writeOwnPalette(bank); },
         readOwnPalette},
        {QStringLiteral("Adobe Color Table (*.act)"), QStringLiteral("*.act"),
         [](const PaletteBank &bank, const PaletteExport &) { return writeAdobeColorTable(bank); },
         readAdobeColorTable},
        {QStringLiteral("PaintShop Palette (*.pal)"), QStringLiteral("*.pal"),
         [](const PaletteBank &bank, const PaletteExport &) { return writeJascPalette(bank); },
         readJascPalette},
        {QStringLiteral("Tile Layer Pro Palette (*.tpl)"), QStringLiteral("*.tpl"),
         [](const PaletteBank &bank, const PaletteExport &) { return writeTileLayerPalette(bank); },
         readTileLayerPalette},
        {QStringLiteral("GIMP palette (*.gpl)"), QStringLiteral("*.gpl"),
         [](const PaletteBank &bank, const PaletteExport &context) {
             return writeGimpPalette(bank, context.gameCode);
         },
         readGimpPalette},
        {QStringLiteral("JASC palette, this palette only (*.pal)"), QStringLiteral("*.pal"),
         [](const PaletteBank &bank, const PaletteExport &context) {
             // What the grid shows is what this palette is.
             PaletteBank shown = bank;
             // The same clamp as in writeJascSinglePalette, so the cells overlaid are the cells
             // written. With fewer than 16 shown colours the rest come from the bank.
             const int first = (qBound(1, context.paletteIndex, 16) - 1) * 16;
             for (int c = 0; c < std::min<int>(16, context.shownColors.size()); ++c)
                 shown[first + c] = context.shownColors[c];
             return writeJascSinglePalette(shown, context.paletteIndex);
         },
         readJascPalette},
        {QStringLiteral("Hex color list (*.hex)"), QStringLiteral("*.hex"), nullptr, readHexList},
        // A sprite's colour table; the tile view writes such pictures.
        {QStringLiteral("Indexed PNG (palette) (*.png)"), QStringLiteral("*.png"), nullptr, readIndexedPng},
    }};
    return formats;
}

const PaletteFormat *paletteFormat(int filterIndex)
{
    if (filterIndex < 1 || filterIndex > int(paletteFormats().size()))
        return nullptr;
    return &paletteFormats()[filterIndex - 1];
}

namespace {

QString filterOf(bool writableOnly)
{
    QString filter;
    for (const PaletteFormat &format : paletteFormats()) {
        // The read-only types stand last in the table; one placed between writable types would
        // shift the export list's numbers against the table's.
        if (!writableOnly || format.write)
            filter += format.name + QLatin1Char('|') + format.pattern + QLatin1Char('|');
    }
    return filter;
}

}  // namespace

QString paletteExportFilter() { return filterOf(true); }
QString paletteImportFilter() { return filterOf(false); }

QString allPaletteFilesFilter(const QString &name)
{
    QStringList patterns;
    for (const PaletteFormat &format : paletteFormats()) {
        // "*.gpl" and "*.pal" each stand in two rows but are listed once.
        if (!patterns.contains(format.pattern))
            patterns << format.pattern;
    }
    return name + QStringLiteral(" (") + patterns.join(QStringLiteral(", ")) + QStringLiteral(")|")
        + patterns.join(u';') + u'|';
}

PaletteRead readPalette(const QByteArray &bytes, int filterIndex)
{
    const PaletteFormat *chosen = paletteFormat(filterIndex);
    const PaletteReader chosenReader = (chosen ? chosen : &paletteFormats().front())->reader;

    // Every reader once, the chosen type's first, then in table order.
    std::vector<PaletteRead> reads;
    std::vector<PaletteReader> order{chosenReader};
    for (const PaletteFormat &format : paletteFormats()) {
        // Readers are compared by function, so readJascPalette, which serves two rows, runs once.
        if (std::find(order.cbegin(), order.cend(), format.reader) == order.cend())
            order.push_back(format.reader);
    }
    for (const PaletteReader reader : order)
        reads.push_back(reader(bytes));

    // The strongest mark decides, the type breaks ties: a file that says what it is but does
    // not hold it is that kind's broken file, whatever a weaker mark would make of it.
    for (const PaletteMark mark : {PaletteMark::Header, PaletteMark::Shape}) {
        // Points into reads, which must not grow from here on. It keeps the first rejection with
        // this mark, used only if no reader with the same mark accepts. A 772-byte file starting
        // with "TPL" also has the Adobe table's shape, but the header pass comes first.
        const PaletteRead *marked = nullptr;
        for (const PaletteRead &read : reads) {
            if (read.mark == mark && read)
                return read;
            if (read.mark == mark && !marked)
                marked = &read;
        }
        if (marked)
            return *marked;
    }
    // Without any mark only the chosen type's reader, first in order, may accept; its own reason
    // for a refusal gives way to the general one.
    if (reads.front())
        return reads.front();
    PaletteRead unknown;
    unknown.fault = PaletteFault::NotAPalette;
    return unknown;
}

int placeColors(PaletteBank &bank, const QStringList &colors, int shownIndex)
{
    const int index = colors.size() >= 256 ? 1 : (shownIndex >= 1 && shownIndex <= 16 ? shownIndex : 1);
    const int first = (index - 1) * 16;
    // Colours past the bank's end are dropped: 20 colours at palette 16 start at cell 240, and the
    // last four are left out.
    for (int k = 0; k < colors.size() && first + k < 256; ++k)
        bank[first + k] = colors[k];
    return index;
}
