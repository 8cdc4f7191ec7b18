/*
 * Lays blocks of bytes into an image in memory and writes it to a file. Raw palettes and records
 * both go through bytes(), which extends the image when needed; a later block overwrites an
 * earlier one.
 */
#include "support/RomBuilder.h"

#include <QFile>

namespace {
QByteArray codeBytes(const QString &code)
{
    return QByteArray::fromHex(code.toLatin1());
}
}

RomBuilder::RomBuilder(int length, const QByteArray &gameCode)
    : data_(length, '\0')
{
    // A shorter image has no room for the code and stays all zero.
    if (length >= 0xB0)
        data_.replace(0xAC, 4, gameCode.left(4));
}

RomBuilder &RomBuilder::raw(int offset, const QStringList &codes)
{
    QByteArray block;
    for (const QString &code : codes)
        block += codeBytes(code);
    return bytes(offset, block);
}

RomBuilder &RomBuilder::compressed(int offset, const QStringList &codes, const QByteArray &header)
{
    QByteArray record = header;
    for (int c = 0; c < 16; ++c) {
        // A zero flag byte marks the next eight bytes as literals, so the default header gives 4 +
        // 4 * 9 = 40 bytes.
        if (c % 4 == 0)
            record += '\0';
        record += c < codes.size() ? codeBytes(codes[c]) : QByteArray(2, '\0');
    }
    return bytes(offset, record);
}

RomBuilder &RomBuilder::bytes(int offset, const QByteArray &block)
{
    // Four bytes at offset 10 of a 12-byte image first extend it to 14.
    if (offset + block.size() > data_.size())
        data_.resize(offset + block.size(), '\0');
    data_.replace(offset, block.size(), block);
    return *this;
}

QString RomBuilder::write(const QString &path) const
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(data_);
    return path;
}

QStringList RomBuilder::palette(int seed)
{
    QStringList codes;
    for (int c = 0; c < 16; ++c) {
        // The mask keeps 15 bits. Seed 1 starts at 0x0428, written low byte first as 2804.
        const int value = ((c + seed) * 0x0421 + seed * 7) & 0x7FFF;
        codes << QStringLiteral("%1%2").arg(value & 0xFF, 2, 16, QLatin1Char('0')).arg(value >> 8, 2, 16, QLatin1Char('0')).toUpper();
    }
    return codes;
}

RomBuilder RomBuilder::patterned(int length)
{
    QByteArray data(length, '\0');
    for (int i = 0; i < length; ++i)
        data[i] = char((i * 7 + 3) & 0xFF);
    RomBuilder rom(length);
    rom.bytes(0, data);
    return rom;
}
