/*
 * Tallies pixels in a table with one slot per 15-bit colour, then lists the used slots and sorts
 * them by count.
 */
#include "rom/PictureColours.h"

#include <algorithm>

namespace PictureColours {

// Red 255, green 128, blue 8 give 31 | 16 << 5 | 1 << 10 = 0x061F.
quint16 GbaColourOf(QRgb pixel)
{
    return quint16((qRed(pixel) >> 3) | (qGreen(pixel) >> 3) << 5 | (qBlue(pixel) >> 3) << 10);
}

std::vector<Counted> ColoursIn(const QImage &picture, const QRegion &area)
{
    std::vector<qint64> counts(0x8000, 0);
    // One known format lets every scan line be read as QRgb.
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    for (const QRect &inside : area.intersected(picture.rect())) {
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
            for (int x = inside.left(); x <= inside.right(); ++x) {
                if (qAlpha(line[x]) != 0)
                    ++counts[GbaColourOf(line[x])];
            }
        }
    }
    std::vector<Counted> colours;
    for (int c = 0; c < 0x8000; ++c) {
        if (counts[size_t(c)] > 0)
            colours.push_back(Counted{quint16(c), counts[size_t(c)]});
    }
    // Stable, so equal counts keep the ascending colour order of the loop above.
    std::stable_sort(colours.begin(), colours.end(), [](const Counted &a, const Counted &b) { return a.pixels > b.pixels; });
    return colours;
}

} // namespace PictureColours
