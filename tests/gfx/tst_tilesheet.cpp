// Tiles decoded into colour indexes and drawn in a palette's colours.
#include <QtTest>

#include "gfx/TileSheet.h"
#include "support/SpriteFixture.h"

using namespace Tiles;

namespace {

int indexAt(const TileSheet &sheet, int x, int y) { return sheet.indexes.pixelIndex(x, y); }

// Sixteen colours that are easy to tell apart, and the rest of the table grey.
ColourTable table(QRgb shift = 0)
{
    ColourTable colours;
    colours.fill(qRgb(0x40, 0x40, 0x40));
    for (int c = 0; c < 16; ++c)
        colours[size_t(c)] = qRgb(c * 16, 255 - c * 16, (c * 40 + int(shift)) & 0xFF);
    return colours;
}

} // namespace

class TstTileSheet : public QObject
{
    Q_OBJECT
private slots:
    // Two pixels a byte, the left one in the low nibble; rows of four bytes.
    void fourBitsLowNibbleFirst()
    {
        QByteArray tile(32, '\0');
        tile[0] = char(0x21);
        tile[3] = char(0xF0);
        tile[4] = char(0x0E);
        const TileSheet sheet = DecodeTiles(tile, Depth::Bpp4, 1);
        QCOMPARE(sheet.tiles, 1);
        QCOMPARE(sheet.lastTilePixels, 64);
        QCOMPARE(sheet.indexes.size(), QSize(8, 8));
        QCOMPARE(indexAt(sheet, 0, 0), 1);
        QCOMPARE(indexAt(sheet, 1, 0), 2);
        QCOMPARE(indexAt(sheet, 6, 0), 0);
        QCOMPARE(indexAt(sheet, 7, 0), 15);
        QCOMPARE(indexAt(sheet, 0, 1), 14);
        QCOMPARE(indexAt(sheet, 1, 1), 0);
    }

    // One pixel a byte; tiles follow each other across, then on the next tile row.
    void eightBitsAndTheLayoutAcross()
    {
        QByteArray bytes(3 * 64, '\0');
        for (int t = 0; t < 3; ++t) {
            for (int p = 0; p < 64; ++p)
                bytes[t * 64 + p] = char(t * 64 + p);
        }
        const TileSheet sheet = DecodeTiles(bytes, Depth::Bpp8, 2);
        QCOMPARE(sheet.tiles, 3);
        QCOMPARE(sheet.indexes.size(), QSize(16, 16));
        QCOMPARE(indexAt(sheet, 0, 0), 0);
        QCOMPARE(indexAt(sheet, 7, 7), 63);
        QCOMPARE(indexAt(sheet, 8, 0), 64);      // tile 1 beside tile 0
        QCOMPARE(indexAt(sheet, 3, 10), 128 + 19); // tile 2 below tile 0
        // The place of tile 3 is no part of the sheet.
        QVERIFY(sheet.holds(7, 15));
        QVERIFY(!sheet.holds(8, 8));
        QVERIFY(!PixelAt(sheet, 15, 15));
        const std::optional<PixelInfo> info = PixelAt(sheet, 9, 1);
        QVERIFY(info);
        QCOMPARE(info->tile, 1);
        QCOMPARE(info->byte, qint64(64 + 9));
        QCOMPARE(info->colour, 64 + 9);
    }

    // A partial last tile and a stream shorter than one tile: the pixels the bytes hold, and no
    // more.
    void partialTiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("tiles");
        QTest::addColumn<int>("pixels");
        QTest::newRow("4 bpp, one tile and 5 bytes") << QByteArray(37, '\x11') << 4 << 2 << 10;
        QTest::newRow("4 bpp, shorter than a tile") << QByteArray(3, '\x11') << 4 << 1 << 6;
        QTest::newRow("8 bpp, shorter than a tile") << QByteArray(9, '\x01') << 8 << 1 << 9;
        QTest::newRow("8 bpp, two whole tiles") << QByteArray(128, '\x01') << 8 << 2 << 64;
        QTest::newRow("nothing") << QByteArray() << 4 << 0 << 0;
    }
    void partialTiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, depth);
        QFETCH(int, tiles);
        QFETCH(int, pixels);
        const TileSheet sheet = DecodeTiles(bytes, depth == 4 ? Depth::Bpp4 : Depth::Bpp8, 8);
        QCOMPARE(sheet.tiles, tiles);
        QCOMPARE(sheet.isEmpty(), tiles == 0);
        if (!tiles)
            return;
        QCOMPARE(sheet.lastTilePixels, pixels);
        const int x0 = (tiles - 1) * 8;
        int held = 0;
        for (int p = 0; p < 64; ++p) {
            const bool holds = sheet.holds(x0 + p % 8, p / 8);
            QCOMPARE(holds, p < pixels);
            held += holds ? 1 : 0;
            // Every pixel of the data is colour 1 here; the rest stays 0.
            QCOMPARE(indexAt(sheet, x0 + p % 8, p / 8), holds ? 1 : 0);
        }
        QCOMPARE(held, pixels);
    }

    // Each pixel a zoom x zoom square in its colour; past the data the background.
    void rendersZoomedScanLines()
    {
        QByteArray bytes(32 + 2, '\0');
        bytes[0] = char(0x31);  // pixels 1 and 3
        bytes[32] = char(0x52); // the second tile's first pixels: 2 and 5
        const TileSheet sheet = DecodeTiles(bytes, Depth::Bpp4, 2);
        RenderStyle style;
        style.zoom = 3;
        const ColourTable colours = table();
        const QImage image = RenderSheet(sheet, colours, style);
        QCOMPARE(image.size(), QSize(48, 24));
        QCOMPARE(image.format(), QImage::Format_RGB32);
        for (int dy = 0; dy < 3; ++dy) {
            for (int dx = 0; dx < 3; ++dx) {
                QCOMPARE(image.pixel(dx, dy), colours[1]);
                QCOMPARE(image.pixel(3 + dx, dy), colours[3]);
                QCOMPARE(image.pixel(6 + dx, dy), colours[0]);
                QCOMPARE(image.pixel(24 + dx, dy), colours[2]);
                QCOMPARE(image.pixel(27 + dx, dy), colours[5]);
            }
        }
        // The second tile holds four pixels: the fifth and its row below are background.
        QCOMPARE(image.pixel(24 + 12, 0), style.background | 0xFF000000u);
        QCOMPARE(image.pixel(24, 3), style.background | 0xFF000000u);
        QCOMPARE(image.pixel(0, 23), colours[0]);
    }

    // Colour 0 as a checkerboard in screen squares; other colours keep theirs.
    void transparentColourZero()
    {
        const TileSheet sheet = DecodeTiles(QByteArray(32, '\0').replace(0, 1, "\x01"), Depth::Bpp4, 1);
        RenderStyle style;
        style.zoom = 2;
        style.transparentZero = true;
        style.checkSize = 4;
        const ColourTable colours = table();
        const QImage image = RenderSheet(sheet, colours, style);
        QCOMPARE(image.pixel(0, 0), colours[1]);
        QCOMPARE(image.pixel(1, 1), colours[1]);
        QCOMPARE(image.pixel(2, 0), style.checkLight | 0xFF000000u);
        QCOMPARE(image.pixel(4, 0), style.checkDark | 0xFF000000u);
        QCOMPARE(image.pixel(4, 4), style.checkLight | 0xFF000000u);
        QCOMPARE(image.pixel(0, 4), style.checkDark | 0xFF000000u);
    }

    // Codes in the colours their swatches show; what is no whole code is white.
    void coloursOfCodes()
    {
        const ColourTable colours = ColoursOf({QStringLiteral("FF7F"), QStringLiteral("1F00"), QStringLiteral("1F"), QString(),
                                               QStringLiteral("0000"), QStringLiteral("FFFF")});
        QCOMPARE(colours[0], qRgb(255, 255, 255));
        QCOMPARE(colours[1], qRgb(255, 0, 0));
        QCOMPARE(colours[2], qRgb(255, 255, 255));
        QCOMPARE(colours[3], qRgb(255, 255, 255));
        QCOMPARE(colours[4], qRgb(0, 0, 0));
        QCOMPARE(colours[5], qRgb(8, 0, 0));  // bit 15 set: as its swatch shows it
        QCOMPARE(colours[6], qRgb(255, 255, 255));
        QCOMPARE(colours[255], qRgb(255, 255, 255));
    }

    // Drawing again in new colours needs only the sheet: the same picture as one decoded anew.
    void recoloursFromTheSheet()
    {
        const TileSheet sheet = DecodeTiles(SpriteFixture::tiles4bpp(), Depth::Bpp4, SpriteFixture::TilesAcross);
        RenderStyle style;
        style.zoom = 2;
        QImage image;
        RenderSheet(sheet, table(), style, image);
        const uchar *bits = image.constBits();
        ColourTable changed = table();
        changed[5] = qRgb(1, 2, 3);
        RenderSheet(sheet, changed, style, image);
        QCOMPARE(image.constBits(), bits);  // drawn into the same image
        const TileSheet fresh = DecodeTiles(SpriteFixture::tiles4bpp(), Depth::Bpp4, SpriteFixture::TilesAcross);
        QCOMPARE(image, RenderSheet(fresh, changed, style));
        // The sprite comes out as it was drawn, pixel by pixel.
        const QByteArray pixels = SpriteFixture::pixels();
        for (int y = 0; y < SpriteFixture::Side; ++y) {
            for (int x = 0; x < SpriteFixture::Side; ++x)
                QCOMPARE(image.pixel(2 * x + 1, 2 * y + 1), changed[size_t(pixels[y * SpriteFixture::Side + x])]);
        }
    }
};

QTEST_GUILESS_MAIN(TstTileSheet)
#include "tst_tilesheet.moc"
