/*
 * Reads the colour table of an indexed PNG and supplies the parts for building PNG chunks. The
 * reader walks the chunks after the signature, demands an intact header chunk first, and stops at
 * the first colour table or at the picture data, which it never decodes. It returns either colour
 * codes or a refusal, whose mark tells whether a header had been read by then. Reader and chunk
 * builder share one checksum function.
 */
#include "palfiles/IndexedPng.h"
#include "palfiles/PngChunks.h"

#include "color/GbaColor.h"

#include <QtEndian>
#include <array>

namespace {

PaletteRead refusal(PaletteFault fault, PaletteMark mark)
{
    PaletteRead read;
    read.fault = fault;
    read.mark = mark;
    return read;
}

} // namespace

namespace PngChunks {

const QByteArray &signature()
{
    static const QByteArray bytes = QByteArrayLiteral("\x89PNG\r\n\x1A\n");
    return bytes;
}

// The usual CRC-32 that PNG prescribes, with its table built once on the first call. The register
// starts as all ones and is inverted at the end, so empty input gives 0.
quint32 crc32(const QByteArray &bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray out(4, '\0');
    qToBigEndian(value, out.data());
    return out;
}

// type must point to at least four bytes. The checksum covers type and data but not the length,
// and the length counts the data alone, so a chunk without data takes 12 bytes.
QByteArray chunk(const char *type, const QByteArray &data)
{
    const QByteArray body = QByteArray(type, 4) + data;
    return bigEndian(quint32(data.size())) + body + bigEndian(crc32(body));
}

} // namespace PngChunks

QRgb pngTableColour(const QString &code)
{
    // A code that isn't four characters long is drawn black.
    if (code.size() != 4)
        return qRgb(0, 0, 0);
    // The channels as the swatches show them, brought back to five bits.
    const std::array<quint8, 3> rgb = ColorCodeToRgb(code);
    const auto expand = [](quint8 channel) {
        const int c = channel >> 3;
        // The top bits are repeated at the bottom so the range runs full: 31 becomes 248 + 7 =
        // 255, 16 becomes 128 + 4 = 132, and 0 stays 0.
        return c << 3 | c >> 2;
    };
    return qRgb(expand(rgb[0]), expand(rgb[1]), expand(rgb[2]));
}

PaletteRead readIndexedPng(const QByteArray &bytes)
{
    const QByteArray &signature = PngChunks::signature();
    if (!bytes.startsWith(signature))
        return refusal(PaletteFault::NotAPalette, PaletteMark::None);
    // A PNG is one once its header chunk is read; before that the file is no picture at all.
    PaletteMark mark = PaletteMark::None;
    bool headerSeen = false;
    qsizetype at = signature.size();
    // The chunks up to the colour table, which comes before the picture's data.
    while (at + 12 <= bytes.size()) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        // The loop condition keeps this subtraction from going below zero. Comparing the length
        // with what is left, before anything is added to it, stops a huge value from leading past
        // the end.
        if (length > quint32(bytes.size() - at - 12))
            break;
        const QByteArray body = bytes.mid(at + 4, 4 + qsizetype(length));
        const QByteArray type = body.left(4);
        const QByteArray data = body.mid(4);
        // The stored checksum follows the length field, the type and the data, at 8 + length from
        // the chunk's start.
        const bool intact = qFromBigEndian<quint32>(bytes.constData() + at + 8 + length) == PngChunks::crc32(body);
        at += 12 + qsizetype(length);
        if (!headerSeen) {
            // Leaving here with headerSeen still false makes the final refusal NotAPalette, not
            // Damaged.
            if (type != "IHDR" || data.size() != 13 || !intact)
                break;
            headerSeen = true;
            mark = PaletteMark::Header;
            // Byte 9 is the colour type, after four bytes each of width and height and one of bit
            // depth.
            if (quint8(data[9]) != PngChunks::ColourTypeIndexed)
                return refusal(PaletteFault::NotIndexed, mark);
            continue;
        }
        if (!intact)
            return refusal(PaletteFault::Damaged, mark);
        if (type == "PLTE") {
            // The table holds 1 to 256 colours of three bytes, so 768 bytes at most.
            if (data.isEmpty() || data.size() % 3 != 0 || data.size() > 3 * 256)
                return refusal(PaletteFault::Damaged, mark);
            PaletteRead read;
            read.mark = mark;
            for (qsizetype k = 0; k < data.size(); k += 3)
                read.colors.append(RgbToColorCode(quint8(data[k]), quint8(data[k + 1]), quint8(data[k + 2])));
            return read;
        }
        // Picture data or the end before a colour table leaves an indexed image without its
        // colours, which is refused as Damaged.
        if (type == "IDAT" || type == "IEND")
            break;
    }
    return refusal(headerSeen ? PaletteFault::Damaged : PaletteFault::NotAPalette, mark);
}
