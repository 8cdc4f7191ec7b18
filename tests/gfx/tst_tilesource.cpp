// Tile data from a ROM, raw or as an LZ77 stream, and the search for the next and previous
// stream of whole tiles.
#include <QtTest>

#include "gfx/TileSource.h"
#include "rom/Lz77.h"
#include "support/RomBuilder.h"
#include "support/SpriteFixture.h"

namespace {

// Tiles with runs and repeats, so that the stream is mostly back-references.
QByteArray repeatingTiles(int tiles)
{
    QByteArray bytes;
    for (int t = 0; t < tiles; ++t)
        bytes += QByteArray(16, char(0x11 * (t % 3))) + SpriteFixture::tiles4bpp().mid(32 * (t % 16), 16);
    return bytes;
}

// Whether the stream holds at least one back-reference.
bool hasBackReference(const QByteArray &stream)
{
    return stream.size() - 4 < Lz77::Decode(stream)->bytes.size();
}

RomStream::Options smallChunks()
{
    RomStream::Options options;
    options.chunkSize = 97;
    options.minimumPiece = 256;
    options.maximumPieces = 3;
    return options;
}

} // namespace

class TstTileSource : public QObject
{
    Q_OBJECT
private slots:
    void readsRawAndStreamsFromTheFile()
    {
        QTemporaryDir dir;
        const QByteArray tiles = repeatingTiles(20);
        const QByteArray stream = Lz77::Encode(tiles);
        QVERIFY(hasBackReference(stream));
        const QString path = RomBuilder(0x2000).bytes(0x400, tiles).bytes(0x1000, stream).write(dir.filePath("rom.gba"));

        const TileSource::TileBytes raw = TileSource::ReadRaw(path, 0x400, 64);
        QVERIFY(raw.ok);
        QCOMPARE(raw.bytes, tiles.left(64));
        // At the end of the ROM, what is there.
        QCOMPARE(TileSource::ReadRaw(path, 0x2000 - 10, 64).bytes.size(), 10);

        const TileSource::TileBytes decoded = TileSource::ReadStream(path, 0x1000);
        QVERIFY(decoded.ok);
        QVERIFY(!decoded.noStream);
        QCOMPARE(decoded.bytes, tiles);
        QCOMPARE(decoded.used, qint64(Lz77::Decode(stream)->used));

        // No stream at the offset: said so, not as a failure to read.
        const TileSource::TileBytes none = TileSource::ReadStream(path, 0x400);
        QVERIFY(none.ok);
        QVERIFY(none.noStream);
        QVERIFY(none.bytes.isEmpty());

        // A ROM that is gone is a read failure with its reason.
        const TileSource::TileBytes gone = TileSource::ReadStream(dir.filePath("missing.gba"), 0);
        QVERIFY(!gone.ok);
        QVERIFY(!gone.error.isEmpty());
    }

    // A stream cut off by the end of the ROM is no stream.
    void aStreamCutShortIsNone()
    {
        const QByteArray stream = Lz77::Encode(repeatingTiles(4));
        const QByteArray rom = QByteArray(64, '\0') + stream.left(stream.size() / 2);
        QVERIFY(TileSource::DecodeStreamAt(rom, 64).noStream);
        QCOMPARE(TileSource::DecodeStreamAt(QByteArray(64, '\0') + stream, 64).bytes, repeatingTiles(4));
    }

    void takesHeadersOfWholeTiles_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<bool>("taken");
        QTest::newRow("32 bytes") << QByteArray::fromHex("10200000") << true;
        QTest::newRow("2 KiB") << QByteArray::fromHex("10000800") << true;
        QTest::newRow("64 KiB - 32") << QByteArray::fromHex("10e0ff00") << true;
        QTest::newRow("64 KiB") << QByteArray::fromHex("10000001") << false;
        QTest::newRow("33 bytes") << QByteArray::fromHex("10210000") << false;
        QTest::newRow("16 bytes") << QByteArray::fromHex("10100000") << false;
        QTest::newRow("nothing") << QByteArray::fromHex("10000000") << false;
        QTest::newRow("another tag") << QByteArray::fromHex("11200000") << false;
        QTest::newRow("cut") << QByteArray::fromHex("1020") << false;
    }
    void takesHeadersOfWholeTiles()
    {
        QFETCH(QByteArray, header);
        QFETCH(bool, taken);
        QCOMPARE(TileSource::IsTileStreamHeader(reinterpret_cast<const uchar *>(header.constData()), header.size()), taken);
    }

    // Next and previous pass what only looks like a stream: a size that is no whole number of
    // tiles, a header whose stream does not decode; they find streams with back-references,
    // wherever the chunks end.
    void stepsFromStreamToStream()
    {
        const QByteArray first = Lz77::Encode(repeatingTiles(6));
        const QByteArray second = Lz77::Encode(repeatingTiles(40));
        QVERIFY(hasBackReference(first));
        QVERIFY(hasBackReference(second));
        QByteArray odd = Lz77::Encode(QByteArray(33, '\x05'));  // 33 bytes: not whole tiles
        // A header of whole tiles whose first token reaches back before the start.
        const QByteArray broken = QByteArray::fromHex("10400000") + QByteArray("\x80\xF0\xFF", 3);
        const QByteArray rom = RomBuilder(0x3000)
                                   .bytes(0x0300, odd)
                                   .bytes(0x0500, first)
                                   .bytes(0x0901, broken)
                                   .bytes(0x1203, second)
                                   .data();
        for (const RomStream::Options &options : {RomStream::Options{}, smallChunks()}) {
            TileSource::Found next = TileSource::FindTileStream(rom, -1, true, options);
            QVERIFY(next.ok);
            QCOMPARE(next.offset, std::optional<qint64>(0x500));
            QCOMPARE(next.decodedSize, qint64(6 * 32));
            next = TileSource::FindTileStream(rom, 0x500, true, options);
            QCOMPARE(next.offset, std::optional<qint64>(0x1203));
            QCOMPARE(next.decodedSize, qint64(40 * 32));
            QVERIFY(!TileSource::FindTileStream(rom, 0x1203, true, options).offset);

            QCOMPARE(TileSource::FindTileStream(rom, 0x3000, false, options).offset, std::optional<qint64>(0x1203));
            QCOMPARE(TileSource::FindTileStream(rom, 0x1203, false, options).offset, std::optional<qint64>(0x500));
            QVERIFY(!TileSource::FindTileStream(rom, 0x500, false, options).offset);
        }
    }

    void aRomThatCannotBeReadIsSaidSo()
    {
        QTemporaryDir dir;
        const TileSource::Found found = TileSource::FindTileStream(RomStream::FileSource(dir.filePath("none.gba")), 0, true);
        QVERIFY(!found.ok);
        QVERIFY(!found.offset);
    }
};

QTEST_GUILESS_MAIN(TstTileSource)
#include "tst_tilesource.moc"
