// Writing indexed PNGs: the one part of the palette files that needs QtGui (QImage), in a file
// of its own so that a program that only reads and writes palette files (the command line)
// does not load QtGui and the display libraries behind it.
#include "palfiles/IndexedPng.h"
#include "palfiles/PngChunks.h"

QByteArray writeIndexedPng(const QImage &indexes, const QStringList &codes)
{
    const int count = int(codes.size());
    if (indexes.isNull() || indexes.format() != QImage::Format_Indexed8 || (count != 16 && count != 256))
        return QByteArray();
    const int width = indexes.width();
    const int height = indexes.height();
    const int depth = count == 16 ? 4 : 8;

    QByteArray header;
    header += PngChunks::bigEndian(quint32(width));
    header += PngChunks::bigEndian(quint32(height));
    header += char(depth);
    header += char(PngChunks::ColourTypeIndexed);
    header += QByteArray(3, '\0');  // deflate, adaptive filtering, no interlace

    QByteArray table;
    for (const QString &code : codes) {
        const QRgb colour = pngTableColour(code);
        table += char(qRed(colour));
        table += char(qGreen(colour));
        table += char(qBlue(colour));
    }

    // Each row: filter type 0, then the indexes, two a byte at 4 bits (the left one high).
    const int rowBytes = depth == 4 ? (width + 1) / 2 : width;
    QByteArray rows;
    rows.reserve(qsizetype(height) * (rowBytes + 1));
    for (int y = 0; y < height; ++y) {
        const uchar *in = indexes.constScanLine(y);
        rows += '\0';
        if (depth == 8) {
            rows.append(reinterpret_cast<const char *>(in), width);
            continue;
        }
        for (int x = 0; x < width; x += 2) {
            const int right = x + 1 < width ? in[x + 1] & 0x0F : 0;
            rows += char((in[x] & 0x0F) << 4 | right);
        }
    }
    // qCompress gives a zlib stream behind four bytes of the size: the stream is what IDAT holds.
    const QByteArray deflated = qCompress(rows, 9).mid(4);

    using namespace PngChunks;
    return signature() + chunk("IHDR", header) + chunk("PLTE", table) + chunk("IDAT", deflated)
           + chunk("IEND", QByteArray());
}
