/*
 * Turns one list of colours into the contents of several palette file formats, and into the colour
 * codes expected from an import. Spacing and names vary with the colour's index, so a single file
 * covers several ways of writing a line.
 */
#include "support/PaletteFileShapes.h"

#include "color/GbaColor.h"

QList<Rgb> sampleColors(int count)
{
    QList<Rgb> colors;
    // Bit 3 of blue is always set, so a colour stays non-black even when cut to five bits a
    // channel. The first colour is 11, 5, 200.
    for (int k = 0; k < count; ++k)
        colors.append({(k * 37 + 11) % 256, (k * 91 + 5) % 256, (k * 53 + 200) % 256 | 8});
    return colors;
}

QStringList codesOf(const QList<Rgb> &colors)
{
    QStringList codes;
    for (const Rgb &c : colors)
        codes.append(RgbHexToColorCode(QStringLiteral("%1%2%3")
                                           .arg(c.r, 2, 16, QLatin1Char('0'))
                                           .arg(c.g, 2, 16, QLatin1Char('0'))
                                           .arg(c.b, 2, 16, QLatin1Char('0'))));
    return codes;
}

QByteArray gimpFile(const QList<Rgb> &colors, const QByteArray &columns)
{
    // The columns text goes in as given, so it must bring its own line end or be empty.
    QByteArray out = "GIMP Palette\nName: Route 101 grass\n" + columns + "#\n# From the overworld\n";
    for (int k = 0; k < colors.size(); ++k) {
        if (k == colors.size() / 2)
            out += "\n# the second half\n";
        // Right-aligned as the editor writes them, or plain as hand-made files have them.
        const QByteArray numbers =
            k % 3 ? QByteArray::number(colors[k].r).rightJustified(3, ' ') + ' '
                        + QByteArray::number(colors[k].g).rightJustified(3, ' ') + ' '
                        + QByteArray::number(colors[k].b).rightJustified(3, ' ')
                  : QByteArray::number(colors[k].r) + ' ' + QByteArray::number(colors[k].g) + ' '
                        + QByteArray::number(colors[k].b);
        // Odd entries get a name with spaces and a number in it, which a reader must not take for
        // a colour value.
        out += numbers + (k % 2 ? "\tShade " + QByteArray::number(k) + " dark" : "\tUntitled")
               + '\n';
    }
    return out;
}

// The announced count is written as given and may differ from the number of colours.
QByteArray jascFile(const QList<Rgb> &colors, const QByteArray &eol, int announced)
{
    QByteArray out = "JASC-PAL" + eol + "0100" + eol + QByteArray::number(announced) + eol;
    for (const Rgb &c : colors)
        out += QByteArray::number(c.r) + ' ' + QByteArray::number(c.g) + ' '
               + QByteArray::number(c.b) + eol;
    return out;
}

QByteArray rgbBytes(const QList<Rgb> &colors)
{
    QByteArray out;
    // The middle byte is wrapped because adding plain chars would sum them as numbers.
    for (const Rgb &c : colors)
        out += char(c.r) + QByteArray(1, char(c.g)) + char(c.b);
    return out;
}

QByteArray hexFile(const QList<Rgb> &colors)
{
    QByteArray out;
    // Padding keeps the leading zero: 11, 5, 200 gives b05c8, written as 0b05c8.
    for (const Rgb &c : colors)
        out += QByteArray::number(c.r << 16 | c.g << 8 | c.b, 16).rightJustified(6, '0') + '\n';
    return out;
}

