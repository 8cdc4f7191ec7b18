// The readers of every palette file kind. Each says how surely the file is of its kind (the
// mark), so that readPalette can let the contents decide.
#include "palfiles/PaletteFormats.h"

#include "color/GbaColor.h"
#include "palfiles/PaletteText.h"

using namespace PaletteText;

namespace {

PaletteRead rejection(PaletteFault fault, PaletteMark mark, int line = 0)
{
    PaletteRead read;
    read.fault = fault;
    read.mark = mark;
    read.line = line;
    return read;
}

PaletteRead acceptance(QStringList colors, PaletteMark mark)
{
    PaletteRead read;
    read.colors = std::move(colors);
    read.mark = mark;
    return read;
}

bool firstLineIs(const QByteArray &bytes, QByteArrayView header)
{
    QByteArrayView first;
    Lines lines(bytes);
    return lines.next(first) && trimmed(withoutBom(first)) == header;
}

// A colour channel of a JASC line: a whole number from 0 to 255; nothing is wrapped.
std::optional<quint8> channel(QByteArrayView field)
{
    const std::optional<qint32> value = parseWholeNumber(field);
    if (!value || *value < 0 || *value > 255)
        return std::nullopt;
    return quint8(*value);
}

// One JASC colour line: its fields split at every single blank; the first three count.
std::optional<QString> jascColor(const QByteArray &item)
{
    const QList<QByteArray> fields = item.split(' ');
    if (fields.size() < 3)
        return std::nullopt;
    std::array<quint8, 3> rgb{};
    for (int k = 0; k < 3; ++k) {
        // Two blanks in a row make an empty field, which is no number.
        const std::optional<quint8> value = channel(fields[k]);
        if (!value)
            return std::nullopt;
        rgb[k] = *value;
    }
    return RgbToColorCode(rgb[0], rgb[1], rgb[2]);
}

// Up to limit items of a text file, each turned into a colour by toColor, stopping at the
// first that is none.
template <typename ToColor>
PaletteRead readItems(Items &items, int limit, PaletteMark mark, ToColor toColor)
{
    QStringList colors;
    while (colors.size() < limit) {
        const std::optional<QByteArray> item = items.next();
        if (!item)
            break;
        const std::optional<QString> color = toColor(*item);
        if (!color)
            return rejection(PaletteFault::BadValue, mark, items.line());
        colors.append(*color);
    }
    return acceptance(colors, mark);
}

// The three numbers at the start of a GIMP colour line; the name after them is ignored.
std::optional<QString> gimpColor(QByteArrayView line)
{
    std::array<quint8, 3> rgb{};
    qsizetype i = 0;
    for (int k = 0; k < 3; ++k) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        quint32 value = 0;
        int digits = 0;
        for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i, ++digits)
            value = qMin<quint32>(value * 10 + quint32(line[i] - '0'), 256);
        const bool ends = i == line.size() || line[i] == ' ' || line[i] == '\t';
        if (digits == 0 || !ends || value > 255)
            return std::nullopt;
        rgb[k] = quint8(value);
    }
    return RgbToColorCode(rgb[0], rgb[1], rgb[2]);
}

// RRGGBB, with or without a "#" in front.
std::optional<QString> hexColor(QByteArrayView line)
{
    if (line.startsWith('#'))
        line = line.sliced(1);
    const QString digits = QString::fromLatin1(line);
    if (digits.size() != 6 || !IsHexText(digits))
        return std::nullopt;
    return RgbHexToColorCode(digits);
}

// count colours of three bytes each, red first, from start on.
QStringList rgbColors(const QByteArray &bytes, qsizetype start, int count)
{
    QStringList colors;
    for (int n = 0; n < count; ++n) {
        const qsizetype at = start + 3 * n;
        colors.append(RgbToColorCode(quint8(bytes[at]), quint8(bytes[at + 1]), quint8(bytes[at + 2])));
    }
    return colors;
}

// The colours of a file of one colour a line, at most 256, blank lines and those skipped()
// names passed over. A file whose mark is none is marked by its shape once its first colour
// line is read; before that a line that is no colour makes it no palette at all.
template <typename Skipped, typename ToColor>
PaletteRead readColorLines(Lines &lines, PaletteMark mark, Skipped skipped, ToColor toColor)
{
    const PaletteMark shown = mark == PaletteMark::None ? PaletteMark::Shape : mark;
    QByteArrayView line;
    QStringList colors;
    while (lines.next(line)) {
        const QByteArrayView content = trimmed(lines.number() == 1 ? withoutBom(line) : line);
        if (content.isEmpty() || skipped(content))
            continue;
        const std::optional<QString> color = toColor(content);
        if (!color && colors.isEmpty() && mark == PaletteMark::None)
            return rejection(PaletteFault::NotAPalette, PaletteMark::None);
        if (!color)
            return rejection(PaletteFault::BadValue, shown, lines.number());
        if (colors.size() == 256)
            return rejection(PaletteFault::CountMismatch, shown);
        colors.append(*color);
    }
    if (colors.isEmpty())
        return mark == PaletteMark::None ? rejection(PaletteFault::NotAPalette, mark)
                                         : rejection(PaletteFault::CountMismatch, mark);
    return acceptance(colors, shown);
}

}  // namespace

PaletteRead readOwnPalette(const QByteArray &bytes)
{
    const PaletteMark mark =
        firstLineIs(bytes, "[ZIX Palette]") ? PaletteMark::Header : PaletteMark::None;
    Items items(bytes);
    if (!items.skipLine())  // the header is not compared
        return rejection(PaletteFault::NotAPalette, mark);
    PaletteRead read = readItems(items, 256, mark, [](const QByteArray &item) {
        const std::optional<qint32> value = parseWholeNumber(item);
        // The cell is the number's last four hexadecimal digits.
        return value ? std::optional<QString>(hexDigits(quint32(*value) & 0xFFFF, 4))
                     : std::nullopt;
    });
    if (read && read.colors.size() < 256)
        return rejection(PaletteFault::CountMismatch, mark);
    return read;
}

PaletteRead readAdobeColorTable(const QByteArray &bytes)
{
    if (bytes.size() < 768)
        return rejection(PaletteFault::NotAPalette, PaletteMark::None);
    // The sizes the table is written in; a longer file is read for its first 768 bytes.
    const bool shaped = bytes.size() == 768 || bytes.size() == 772;
    int count = 256;
    if (bytes.size() == 772) {
        // Colour count and transparency entry after the colours; a count of 0 or past 256
        // counts nothing, and the whole table is read.
        const int announced = quint8(bytes[768]) << 8 | quint8(bytes[769]);
        if (announced >= 1 && announced <= 256)
            count = announced;
    }
    return acceptance(rgbColors(bytes, 0, count), shaped ? PaletteMark::Shape : PaletteMark::None);
}

PaletteRead readJascPalette(const QByteArray &bytes)
{
    const PaletteMark mark = firstLineIs(bytes, "JASC-PAL") ? PaletteMark::Header : PaletteMark::None;
    Items items(bytes);
    std::optional<QByteArray> count;
    for (int header = 0; header < 3; ++header) {
        count = items.skipLine();
        if (!count)
            return rejection(mark == PaletteMark::None ? PaletteFault::NotAPalette
                                                       : PaletteFault::CountMismatch,
                             mark);
    }
    PaletteRead read = readItems(items, 256, mark, jascColor);
    // 256 colour lines are a whole bank whatever the count line says; fewer must be as many
    // as it announces.
    if (!read || read.colors.size() == 256)
        return read;
    const std::optional<qint32> announced = parseWholeNumber(*count);
    if (!announced || *announced < 1 || *announced > 256)
        return rejection(PaletteFault::BadValue, mark, 3);
    if (*announced != read.colors.size())
        return rejection(PaletteFault::CountMismatch, mark);
    return read;
}

PaletteRead readTileLayerPalette(const QByteArray &bytes)
{
    // The four header bytes are not compared; they only mark the kind.
    const PaletteMark mark = bytes.startsWith("TPL") ? PaletteMark::Header : PaletteMark::None;
    if (bytes.size() < 772)
        return rejection(mark == PaletteMark::None ? PaletteFault::NotAPalette
                                                   : PaletteFault::CountMismatch,
                         mark);
    return acceptance(rgbColors(bytes, 4, 256), mark);
}

PaletteRead readGimpPalette(const QByteArray &bytes)
{
    Lines lines(bytes);
    QByteArrayView line;
    if (!lines.next(line) || trimmed(withoutBom(line)) != "GIMP Palette")
        return rejection(PaletteFault::NotAPalette, PaletteMark::None);
    const auto skipped = [](QByteArrayView content) {
        return content.startsWith('#') || content.startsWith("Name:") || content.startsWith("Columns:");
    };
    return readColorLines(lines, PaletteMark::Header, skipped, gimpColor);
}

PaletteRead readHexList(const QByteArray &bytes)
{
    Lines lines(bytes);
    // Only a list that starts with a colour is one.
    return readColorLines(lines, PaletteMark::None, [](QByteArrayView) { return false; }, hexColor);
}
