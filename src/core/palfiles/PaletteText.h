#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <optional>

// What the palette readers and writers share: colour bytes and the scanning of text files.
namespace PaletteText {

// A value as upper-case hexadecimal digits, zero-filled to width.
QString hexDigits(quint32 value, int width);

// A whole number as the files write it: blanks, an optional sign, decimal digits with an
// optional fraction, blanks. A fraction goes to the nearest whole number, halves to the even
// neighbour. Nothing outside the 32-bit signed range is a number.
std::optional<qint32> parseWholeNumber(QByteArrayView item);

// The items of a text palette file: an item starts after any leading blanks and ends at a
// comma or at the end of its line. Lines end in CR LF or in a bare LF. Blank lines at the end
// of the file hold no items.
class Items
{
public:
    explicit Items(const QByteArray &bytes);

    // Skips the rest of the current line, whatever it holds, and returns it without its line
    // end; nullopt when nothing is left.
    std::optional<QByteArray> skipLine();
    // The next item without its leading blanks; nullopt when no item is left.
    std::optional<QByteArray> next();
    // The 1-based line of the item next() returned last.
    int line() const { return itemLine; }

private:
    const QByteArray &text;
    qsizetype end;  // past the last byte that is not a blank or a line end
    qsizetype pos = 0;
    int nextLine = 1;
    int itemLine = 0;
};

// The lines of a text file one by one, without their CR LF or LF.
class Lines
{
public:
    explicit Lines(const QByteArray &bytes) : text(bytes) {}
    // False when no line is left.
    bool next(QByteArrayView &line);
    // The 1-based number of the line next() returned last.
    int number() const { return count; }

private:
    const QByteArray &text;
    qsizetype pos = 0;
    int count = 0;
};

// The line without blanks, tabs and a CR around it.
QByteArrayView trimmed(QByteArrayView line);
// The text without a UTF-8 byte order mark in front.
QByteArrayView withoutBom(QByteArrayView text);

}  // namespace PaletteText
