#pragma once
#include <QByteArray>
#include <QList>
#include <QStringList>

// Palette files shaped as the palette tools write them: comments, names, blank lines and
// both line ends, for the tests that import them.

struct Rgb
{
    int r, g, b;
};

// A spread of colours, none of them black, so a colour out of place shows.
QList<Rgb> sampleColors(int count);
// The ColorCodes the colours come back as.
QStringList codesOf(const QList<Rgb> &colors);

// A GIMP palette with a name, the given Columns line (or none), comments, a blank line in the
// middle, numbers right-aligned or plain, and a name after each colour.
QByteArray gimpFile(const QList<Rgb> &colors, const QByteArray &columns);
// A JASC palette with the given line ends and announced count.
QByteArray jascFile(const QList<Rgb> &colors, const QByteArray &eol, int announced);
// Red, green and blue bytes per colour, as in a colour table.
QByteArray rgbBytes(const QList<Rgb> &colors);
// One rrggbb per line.
QByteArray hexFile(const QList<Rgb> &colors);
