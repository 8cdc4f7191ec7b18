// Indexed PNG pictures: the tile view's export and the colour table read back as a palette.
#include <QtTest>

#include "color/GbaColor.h"
#include "palfiles/IndexedPng.h"
#include "palfiles/PaletteFormats.h"
#include "support/SpriteFixture.h"

namespace {

// Red takes the lowest bits and the low byte comes first: code(1, 16, 30) is 0x7A01, split into 01
// and 7A. Nothing is masked, so a channel above 31 would spill into its neighbour.
QString code(int r, int g, int b)
{
    const int value = r | g << 5 | b << 10;
    return BytesToColorCode(quint8(value & 0xFF), quint8(value >> 8));
}

// count codes that differ in every channel, the extremes included.
QStringList codes(int count)
{
    QStringList out;
    // The pattern repeats every 32 entries: 0 and 32 are both (0, 31, 31). Past entry 31 the
    // difference is negative, and the mask keeps it in 0 to 31 where % would not.
    for (int k = 0; k < count; ++k)
        out << code(k % 32, (k * 7 + 31) % 32, (31 - k) & 31);
    return out;
}

// Every index stays below colours, so that many codes cover the picture. The image gets no colour
// table itself; the writer is handed the codes.
QImage picture(int width, int height, int colours)
{
    QImage image(width, height, QImage::Format_Indexed8);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.scanLine(y)[x] = uchar((x * 3 + y * 5) % colours);
    }
    return image;
}

} // namespace

class TstIndexedPng : public QObject
{
    Q_OBJECT
private slots:
    void channelsAreExpanded_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("white") << "FF7F" << qRgb(255, 255, 255);
        QTest::newRow("black") << "0000" << qRgb(0, 0, 0);
        // Shifting 16 and 30 up by three bits alone would give 128 and 240; the expected 132 and
        // 247 also repeat the channel's top bits at the bottom.
        QTest::newRow("1, 16, 30") << code(1, 16, 30) << qRgb(8, 132, 247);
        // What is no whole code turns black here, while ColoursOf makes it white.
        QTest::newRow("empty cell") << "" << qRgb(0, 0, 0);
        QTest::newRow("a short cell") << "1F" << qRgb(0, 0, 0);
    }
    void channelsAreExpanded()
    {
        QFETCH(QString, code);
        QFETCH(QRgb, colour);
        QCOMPARE(pngTableColour(code), colour);
    }

    // Written, then read by any reader of pictures and by the import: the same pixels, the same
    // table, the same codes.
    void roundTrip_data()
    {
        QTest::addColumn<int>("colours");
        QTest::addColumn<int>("width");
        QTest::newRow("one palette, even width") << 16 << 32;
        QTest::newRow("one palette, odd width") << 16 << 9;
        QTest::newRow("a bank") << 256 << 40;
    }
    void roundTrip()
    {
        QFETCH(int, colours);
        QFETCH(int, width);
        const QStringList table = codes(colours);
        const QImage indexes = picture(width, 24, colours);
        const QByteArray png = writeIndexedPng(indexes, table);
        QVERIFY(!png.isEmpty());

        QImage back;
        QVERIFY(back.loadFromData(png, "PNG"));
        QCOMPARE(back.size(), indexes.size());
        QCOMPARE(back.colorCount(), colours);
        for (int c = 0; c < colours; ++c)
            QCOMPARE(back.color(c) | 0xFF000000u, pngTableColour(table[c]));
        // Compared by index, since bank entries 32 apart share a colour and a swap between them
        // would not show.
        const QImage asIndexes = back.convertToFormat(QImage::Format_Indexed8);
        for (int y = 0; y < indexes.height(); ++y) {
            for (int x = 0; x < width; ++x)
                QCOMPARE(asIndexes.pixelIndex(x, y), indexes.pixelIndex(x, y));
        }

        const PaletteRead read = readIndexedPng(png);
        QVERIFY(read);
        QCOMPARE(read.mark, PaletteMark::Header);
        // Sixteen codes come back as sixteen, not filled up to a bank.
        QCOMPARE(read.colors, table);
        // Chosen by content, whichever type the dialog shows.
        for (int type = 0; type <= int(paletteFormats().size()); ++type)
            QCOMPARE(readPalette(png, type).colors, table);
    }

    void nothingToWrite()
    {
        QVERIFY(writeIndexedPng(QImage(), codes(16)).isEmpty());
        // Index 15, used at (0, 3), would have no colour.
        QVERIFY(writeIndexedPng(picture(4, 4, 16), codes(15)).isEmpty());
        QVERIFY(writeIndexedPng(picture(4, 4, 16).convertToFormat(QImage::Format_RGB32), codes(16)).isEmpty());
    }

    // A PNG without a colour table, one damaged or cut short: refused with the reason, under
    // every type, even one whose size would fit another kind.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("fault");
        QImage colour(8, 8, QImage::Format_RGB32);
        colour.fill(qRgb(10, 200, 30));
        QTest::newRow("true colour") << SpriteFixture::pngOf(colour) << int(PaletteFault::NotIndexed);
        QImage grey(8, 8, QImage::Format_Grayscale8);
        grey.fill(128);
        QTest::newRow("grey levels") << SpriteFixture::pngOf(grey) << int(PaletteFault::NotIndexed);
        QByteArray padded = SpriteFixture::pngOf(colour);
        // Zeros after the picture's end reach 768 bytes, the length from which the act reader
        // accepts data, so the PNG must be recognised first.
        padded.append(QByteArray(768 - padded.size(), '\0'));
        QTest::newRow("true colour, the size of a colour table") << padded << int(PaletteFault::NotIndexed);

        const QByteArray good = writeIndexedPng(picture(8, 8, 16), codes(16));
        const qsizetype table = good.indexOf("PLTE");
        QByteArray flipped = good;
        // Table data starts four bytes after the name, so this is entry 2's red byte. The chunk's
        // CRC stays as it was and no longer matches.
        flipped[table + 10] = char(flipped[table + 10] ^ 0x04);
        QTest::newRow("a colour changed") << flipped << int(PaletteFault::Damaged);
        QTest::newRow("cut in the table") << good.left(table + 20) << int(PaletteFault::Damaged);
        // Ends on a chunk border, just before the table's length field.
        QTest::newRow("cut before the table") << good.left(table - 4) << int(PaletteFault::Damaged);
        QByteArray noTable = good;
        // Length, name and CRC take 12 bytes and sixteen colours 48, so the whole chunk goes and
        // its neighbours stay intact.
        noTable.remove(table - 4, 12 + 48);
        QTest::newRow("no table") << noTable << int(PaletteFault::Damaged);
    }
    void refusals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, fault);
        const PaletteRead read = readIndexedPng(bytes);
        QCOMPARE(int(read.fault), fault);
        QVERIFY(read.colors.isEmpty());
        // Whatever the type, no other reader may take the bytes or replace the fault.
        for (int type = 0; type <= int(paletteFormats().size()); ++type) {
            const PaletteRead chosen = readPalette(bytes, type);
            QCOMPARE(int(chosen.fault), fault);
            QVERIFY(chosen.colors.isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TstIndexedPng)
#include "tst_indexedpng.moc"
