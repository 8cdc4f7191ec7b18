#include "palfiles/PaletteFormats.h"

#include "color/GbaColor.h"

namespace {

const QByteArray lineEnd = QByteArrayLiteral("\r\n");

// The items of a text palette file: an item starts after any leading blanks and ends at a comma
// or at the end of its line. Lines end in CR LF or in a bare LF.
class TextItems
{
public:
    explicit TextItems(const QByteArray &bytes) : text(bytes) {}

    // Skips the rest of the current line, whatever it holds; false when nothing is left.
    bool skipLine()
    {
        if (pos >= text.size())
            return false;
        const qsizetype lf = text.indexOf('\n', pos);
        pos = lf < 0 ? text.size() : lf + 1;
        return true;
    }

    // The next item without its leading blanks; nullopt at the end of the file.
    std::optional<QByteArray> next()
    {
        if (pos >= text.size())
            return std::nullopt;
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        const qsizetype start = pos;
        while (pos < text.size() && text[pos] != ',' && text[pos] != '\n')
            ++pos;
        qsizetype end = pos;
        if (pos < text.size()) {
            if (text[pos] == '\n' && end > start && text[end - 1] == '\r')
                --end;
            ++pos;  // past the comma or the line end
        } else if (end > start && text[end - 1] == '\r') {
            --end;
        }
        return text.mid(start, end - start);
    }

private:
    const QByteArray &text;
    qsizetype pos = 0;
};

// A whole number as the files write it: blanks, an optional sign, decimal digits with an
// optional fraction, blanks. A fraction goes to the nearest whole number, halves to the even
// neighbour. Nothing outside the 32-bit signed range is a number.
std::optional<qint32> parseWholeNumber(const QByteArray &item)
{
    qsizetype i = 0;
    const qsizetype n = item.size();
    while (i < n && item[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (item[i] == '+' || item[i] == '-'))
        negative = item[i++] == '-';

    // Past 2^32 the exact size no longer matters; stop growing so nothing overflows.
    constexpr quint64 beyondRange = (quint64(1) << 32) + 2;
    quint64 magnitude = 0;
    int digits = 0;
    for (; i < n && item[i] >= '0' && item[i] <= '9'; ++i, ++digits)
        magnitude = qMin(beyondRange, magnitude * 10 + quint64(item[i] - '0'));

    // The fraction decides only the rounding: above, below or exactly a half.
    int firstFraction = -1;
    bool restNonZero = false;
    if (i < n && item[i] == '.') {
        for (++i; i < n && item[i] >= '0' && item[i] <= '9'; ++i, ++digits) {
            if (firstFraction < 0)
                firstFraction = item[i] - '0';
            else if (item[i] != '0')
                restNonZero = true;
        }
    }
    while (i < n && item[i] == ' ')
        ++i;
    if (digits == 0 || i != n)
        return std::nullopt;

    if (firstFraction > 5 || (firstFraction == 5 && (restNonZero || magnitude % 2 == 1)))
        magnitude = qMin(beyondRange, magnitude + 1);
    const quint64 limit = negative ? quint64(1) << 31 : (quint64(1) << 31) - 1;
    if (magnitude > limit)
        return std::nullopt;
    return negative ? qint32(-qint64(magnitude)) : qint32(magnitude);
}

QString hexDigits(quint32 value, int width)
{
    return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
}

// The three bytes of a cell's colour, red first.
void appendRgb(QByteArray &out, const QString &cell)
{
    const QString rgb = ColorCodeToRgbHex(cell, false);
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        const uint channel = rgb.mid(2 * k, 2).toUInt(&ok, 16);
        out.append(char(ok ? channel : 0));
    }
}

QString rgbBytesToColorCode(const char *rgb)
{
    return RgbHexToColorCode(hexDigits(quint8(rgb[0]), 2) + hexDigits(quint8(rgb[1]), 2)
                             + hexDigits(quint8(rgb[2]), 2));
}

std::optional<PaletteBank> readRgbTable(const QByteArray &bytes, qsizetype start)
{
    if (bytes.size() < start + 768)
        return std::nullopt;
    PaletteBank bank;
    for (int cell = 0; cell < 256; ++cell)
        bank[cell] = rgbBytesToColorCode(bytes.constData() + start + 3 * cell);
    return bank;
}

// One JASC colour line: its fields split at every single blank; the first three count.
std::optional<QString> jascColor(const QByteArray &item)
{
    const QList<QByteArray> fields = item.split(' ');
    if (fields.size() < 3)
        return std::nullopt;
    QString rgbHex;
    for (int k = 0; k < 3; ++k) {
        // Two blanks in a row make an empty field, which is no number.
        const std::optional<qint32> value = parseWholeNumber(fields[k]);
        if (!value)
            return std::nullopt;
        rgbHex += hexDigits(quint32(*value) & 0xFF, 2);
    }
    return RgbHexToColorCode(rgbHex);
}

}  // namespace

QByteArray writeOwnPalette(const PaletteBank &bank)
{
    QByteArray out = QByteArrayLiteral("[ZIX Palette]") + lineEnd;
    for (const QString &cell : bank) {
        // The code's digits as one number, unswapped: a short cell is a short number (12 is 18).
        const qint16 value = ReadHexPrefix(cell);
        // The blank stands where a minus sign would. Cell 1F00 gives " 7936 ", while FF7F does not
        // fit a positive 16-bit number and gives "-129 "; readOwnPalette masks that back to FF7F.
        if (value >= 0)
            out += ' ';
        out += QByteArray::number(value) + ' ' + lineEnd;
    }
    return out;
}

std::optional<PaletteBank> readOwnPalette(const QByteArray &bytes)
{
    TextItems items(bytes);
    if (!items.skipLine())  // the header is not compared
        return std::nullopt;
    PaletteBank bank;
    for (QString &cell : bank) {
        const std::optional<QByteArray> item = items.next();
        if (!item)
            return std::nullopt;
        const std::optional<qint32> value = parseWholeNumber(*item);
        if (!value)
            return std::nullopt;
        cell = hexDigits(quint32(*value) & 0xFFFF, 4);
    }
    return bank;
}

QByteArray writeAdobeColorTable(const PaletteBank &bank)
{
    QByteArray out;
    out.reserve(768);
    for (const QString &cell : bank)
        appendRgb(out, cell);
    return out;
}

std::optional<PaletteBank> readAdobeColorTable(const QByteArray &bytes)
{
    // A table that carries a colour count and transparency entry after its colours is read too.
    return readRgbTable(bytes, 0);
}

QByteArray writeJascPalette(const PaletteBank &bank)
{
    QByteArray out = "JASC-PAL" + lineEnd + "0100" + lineEnd + "256" + lineEnd;
    for (const QString &cell : bank) {
        QByteArray rgb;
        appendRgb(rgb, cell);
        out += QByteArray::number(quint8(rgb[0])) + ' ' + QByteArray::number(quint8(rgb[1])) + ' '
               + QByteArray::number(quint8(rgb[2])) + lineEnd;
    }
    return out;
}

std::optional<PaletteBank> readJascPalette(const QByteArray &bytes)
{
    TextItems items(bytes);
    // Neither the magic, the version nor the colour count is compared: 256 colours are read.
    for (int header = 0; header < 3; ++header) {
        if (!items.skipLine())
            return std::nullopt;
    }
    PaletteBank bank;
    for (QString &cell : bank) {
        const std::optional<QByteArray> item = items.next();
        if (!item)
            return std::nullopt;
        const std::optional<QString> code = jascColor(*item);
        if (!code)
            return std::nullopt;
        cell = *code;
    }
    return bank;
}

QByteArray writeTileLayerPalette(const PaletteBank &bank)
{
    // The length is given because the header contains a zero byte, at which a plain C string would
    // end.
    return QByteArray("TPL\0", 4) + writeAdobeColorTable(bank);
}

std::optional<PaletteBank> readTileLayerPalette(const QByteArray &bytes)
{
    // The four header bytes are skipped unread.
    return readRgbTable(bytes, 4);
}

const std::array<PaletteFormat, 4> &paletteFormats()
{
    static const std::array<PaletteFormat, 4> formats = {{
        {QStringLiteral("ZIX Palette (*.gpl)"), QStringLiteral("*.gpl"), writeOwnPalette,
         readOwnPalette},
        {QStringLiteral("Adobe Color Table (*.act)"), QStringLiteral("*.act"),
         writeAdobeColorTable, readAdobeColorTable},
        {QStringLiteral("PaintShop Palette (*.pal)"), QStringLiteral("*.pal"), writeJascPalette,
         readJascPalette},
        {QStringLiteral("Tile Layer Pro Palette (*.tpl)"), QStringLiteral("*.tpl"),
         writeTileLayerPalette, readTileLayerPalette},
    }};
    return formats;
}

const PaletteFormat *paletteFormat(int filterIndex)
{
    if (filterIndex < 1 || filterIndex > int(paletteFormats().size()))
        return nullptr;
    return &paletteFormats()[filterIndex - 1];
}

QString paletteFilter()
{
    QString filter;
    for (const PaletteFormat &format : paletteFormats())
        filter += format.name + QLatin1Char('|') + format.pattern + QLatin1Char('|');
    return filter;
}
