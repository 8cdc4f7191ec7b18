/*
 * Scans and formats the text that palette files are made of. Items and Lines keep a reference to
 * the caller's byte array and move a position through it, so that array must outlive them and stay
 * unchanged. Items cuts copies out at commas and line ends, while Lines hands out views into the
 * same bytes, which trimmed and withoutBom narrow without copying.
 */
#include "palfiles/PaletteText.h"

#include "color/GbaColor.h"

namespace PaletteText {

QString hexDigits(quint32 value, int width)
{
    return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
}

std::optional<qint32> parseWholeNumber(QByteArrayView item)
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
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "-" and
    // "." fail. Anything left after the closing blanks, a tab for instance, refuses the whole
    // item.
    if (digits == 0 || i != n)
        return std::nullopt;

    // "2.5" stays 2, "3.5" becomes 4, and "2.51" becomes 3 because restNonZero lifts it above the
    // half.
    if (firstFraction > 5 || (firstFraction == 5 && (restNonZero || magnitude % 2 == 1)))
        magnitude = qMin(beyondRange, magnitude + 1);
    // The range is tested after rounding: 2147483647.5 rounds up to 2147483648 and is refused,
    // while -2147483648 still fits.
    const quint64 limit = negative ? quint64(1) << 31 : (quint64(1) << 31) - 1;
    if (magnitude > limit)
        return std::nullopt;
    return negative ? qint32(-qint64(magnitude)) : qint32(magnitude);
}

Items::Items(const QByteArray &bytes) : text(bytes), end(bytes.size())
{
    // A comma as the last byte before this end opens no further empty item, since next() stops
    // once pos reaches end.
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\r' || text[end - 1] == '\n'))
        --end;
}

std::optional<QByteArray> Items::skipLine()
{
    if (pos >= text.size())
        return std::nullopt;
    const qsizetype lf = text.indexOf('\n', pos);
    const qsizetype stop = lf < 0 ? text.size() : lf;
    QByteArray line = text.mid(pos, stop - pos);
    if (line.endsWith('\r'))
        line.chop(1);
    pos = lf < 0 ? text.size() : lf + 1;
    ++nextLine;
    return line;
}

std::optional<QByteArray> Items::next()
{
    if (pos >= end)
        return std::nullopt;
    // Taken before the scan, because an item that ends at a line feed already moves nextLine on to
    // the following line.
    itemLine = nextLine;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    const qsizetype start = pos;
    while (pos < text.size() && text[pos] != ',' && text[pos] != '\n')
        ++pos;
    qsizetype stop = pos;
    if (pos < text.size()) {
        if (text[pos] == '\n') {
            if (stop > start && text[stop - 1] == '\r')
                --stop;
            ++nextLine;
        }
        ++pos;  // past the comma or the line end
    } else if (stop > start && text[stop - 1] == '\r') {
        --stop;
    }
    return text.mid(start, stop - start);
}

bool Lines::next(QByteArrayView &line)
{
    if (pos >= text.size())
        return false;
    const qsizetype lf = text.indexOf('\n', pos);
    const qsizetype stop = lf < 0 ? text.size() : lf;
    line = QByteArrayView(text.constData() + pos, stop - pos);
    if (line.endsWith('\r'))
        line.chop(1);
    pos = lf < 0 ? text.size() : lf + 1;
    ++count;
    return true;
}

QByteArrayView trimmed(QByteArrayView line)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.isEmpty() && blank(line.front()))
        line = line.sliced(1);
    while (!line.isEmpty() && blank(line.back()))
        line.chop(1);
    return line;
}

QByteArrayView withoutBom(QByteArrayView text)
{
    return text.startsWith("\xEF\xBB\xBF") ? text.sliced(3) : text;
}

}  // namespace PaletteText
