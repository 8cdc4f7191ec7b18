#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Builds small ROM images for tests: a zero-filled file with a game code at 0xAC and
// palettes, raw or as compressed records, at chosen offsets.
class RomBuilder
{
public:
    explicit RomBuilder(int length = 0x10000, const QByteArray &gameCode = "ABCD");
    // Sixteen codes (or fewer) as raw bytes at the offset.
    RomBuilder &raw(int offset, const QStringList &codes);
    // A 40-byte record: 10 20 00 00, then four blocks of a flag byte 00 and four colours.
    RomBuilder &compressed(int offset, const QStringList &codes, const QByteArray &header = QByteArray("\x10\x20\x00\x00", 4));
    RomBuilder &bytes(int offset, const QByteArray &data);
    QByteArray data() const { return data_; }
    // Writes the image to the path and returns the path.
    QString write(const QString &path) const;

    // A ROM whose every byte differs from its neighbours, so a stray write shows.
    static RomBuilder patterned(int length);
    // Sixteen distinct valid codes, handy as a palette: 0000, 2104, ... (seed varies them).
    static QStringList palette(int seed = 0);

private:
    QByteArray data_;
};
