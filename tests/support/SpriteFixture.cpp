#include "support/SpriteFixture.h"

#include <QBuffer>
#include <cmath>

namespace SpriteFixture {

namespace {

// A ColorCode from 5-bit channels.
QString code(int r, int g, int b)
{
    const int value = r | g << 5 | b << 10;
    return QStringLiteral("%1%2").arg(value & 0xFF, 2, 16, QLatin1Char('0')).arg(value >> 8, 2, 16, QLatin1Char('0')).toUpper();
}

int colourAt(int x, int y)
{
    const double dx = x - 15.5;
    const double dy = y - 15.5;
    const double r = std::sqrt(dx * dx + dy * dy);
    if (r > 15.5)
        return 0;                          // background
    if (r > 14.0)
        return 1;                          // outline
    // Eyes: white with a dark pupil.
    for (const double ex : {10.5, 20.5}) {
        const double e = std::hypot(x - ex, y - 11.5);
        if (e < 1.8)
            return 11;
        if (e < 3.4)
            return 10;
    }
    // A smile: a band of a circle below the eyes.
    const double m = std::hypot(dx, y - 14.0);
    if (y > 17 && m > 7.0 && m < 9.0)
        return 12;
    // Cheeks.
    if (std::hypot(x - 7.5, y - 19.5) < 2.2 || std::hypot(x - 23.5, y - 19.5) < 2.2)
        return 13;
    // Shading: light from the upper left, eight steps of yellow to orange.
    const double light = std::hypot(x - 10.0, y - 9.0);
    return 2 + std::min(7, int(light / 3.2));
}

} // namespace

QByteArray pixels()
{
    QByteArray out(Side * Side, '\0');
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x)
            out[y * Side + x] = char(colourAt(x, y));
    }
    // A border of the last colours in the corners, so every colour shows.
    out[0] = 14;
    out[Side - 1] = 15;
    return out;
}

QByteArray tiles4bpp()
{
    const QByteArray image = pixels();
    QByteArray out;
    for (int ty = 0; ty < TilesAcross; ++ty) {
        for (int tx = 0; tx < TilesAcross; ++tx) {
            for (int r = 0; r < 8; ++r) {
                for (int k = 0; k < 8; k += 2) {
                    const int at = (ty * 8 + r) * Side + tx * 8 + k;
                    out.append(char(image[at] | image[at + 1] << 4));
                }
            }
        }
    }
    return out;
}

QStringList palette()
{
    return {code(4, 8, 14),   code(2, 1, 1),    code(31, 31, 16), code(31, 29, 10),
            code(31, 27, 6),  code(31, 25, 4),  code(31, 22, 3),  code(30, 19, 2),
            code(28, 16, 1),  code(25, 13, 1),  code(31, 31, 31), code(3, 3, 8),
            code(22, 4, 4),   code(31, 17, 18), code(0, 28, 8),   code(16, 4, 28)};
}

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace SpriteFixture
