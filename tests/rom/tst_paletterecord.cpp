#include <QtTest>

#include "rom/PaletteRecord.h"

using namespace PaletteRecord;

namespace {

// A record whose every byte is its own record offset, under the given header.
QByteArray numberedRecord(const QByteArray &header)
{
    QByteArray record(CompressedSize, '\0');
    for (int i = 0; i < CompressedSize; ++i)
        record[i] = char(i);
    record.replace(0, header.size(), header);
    return record;
}

PaletteCodes sampleCodes()
{
    PaletteCodes codes;
    for (int c = 0; c < ColorCount; ++c)
        codes[c] = QStringLiteral("%1%2").arg(0x10 + c, 2, 16, QLatin1Char('0')).arg(c, 2, 16, QLatin1Char('0')).toUpper();
    codes[0] = QStringLiteral("FF7F");
    codes[1] = QStringLiteral("0000");
    return codes;
}

} // namespace

class tst_PaletteRecord : public QObject
{
    Q_OBJECT

private slots:
    void readHeader_data();
    void readHeader();
    void recordCutShortIsNoRecord();
    void compressedColorsSkipFlagBytes();
    void rawDecode();
    void rawEncode();
    void compressedRunsLeaveHeaderAndFlags();
};

void tst_PaletteRecord::readHeader_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<bool>("readable");
    QTest::newRow("10 20 00 00") << QByteArray("\x10\x20\x00\x00", 4) << true;
    // The read takes any size byte 1 but 0; stepping is stricter.
    QTest::newRow("10 40 00 00") << QByteArray("\x10\x40\x00\x00", 4) << true;
    QTest::newRow("10 00 00 00: byte 1 zero") << QByteArray("\x10\x00\x00\x00", 4) << false;
    QTest::newRow("11 20 00 00: wrong type") << QByteArray("\x11\x20\x00\x00", 4) << false;
    QTest::newRow("10 20 01 00") << QByteArray("\x10\x20\x01\x00", 4) << false;
    QTest::newRow("10 20 00 01") << QByteArray("\x10\x20\x00\x01", 4) << false;
}

void tst_PaletteRecord::readHeader()
{
    QFETCH(QByteArray, header);
    QFETCH(bool, readable);
    // The record sits inside a larger ROM at an odd offset.
    QByteArray rom(0x101, '\x55');
    rom += numberedRecord(header) + QByteArray(7, '\x55');
    QCOMPARE(HasReadableHeader(rom, 0x101), readable);
    QCOMPARE(DecodeCompressedPalette(rom, 0x101).has_value(), readable);
}

void tst_PaletteRecord::recordCutShortIsNoRecord()
{
    const QByteArray record = numberedRecord(StepHeader());
    QVERIFY(DecodeCompressedPalette(record).has_value());
    // The same header with the last byte missing: the record would run past the end.
    QVERIFY(!HasReadableHeader(record.left(CompressedSize - 1)));
    QVERIFY(!DecodeCompressedPalette(record.left(CompressedSize - 1)).has_value());
    QVERIFY(!DecodeCompressedPalette(QByteArray("x") + record, 2).has_value());
    QVERIFY(!DecodeCompressedPalette(record, -1).has_value());
}

void tst_PaletteRecord::compressedColorsSkipFlagBytes()
{
    // Flag bytes are not tested by the read; give them junk.
    QByteArray record = numberedRecord(StepHeader());
    for (int flag : {4, 13, 22, 31})
        record[flag] = char(0xAA);
    const std::optional<PaletteCodes> codes = DecodeCompressedPalette(record);
    QVERIFY(codes);
    QCOMPARE((*codes)[0], QStringLiteral("0506"));
    QCOMPARE((*codes)[3], QStringLiteral("0B0C"));
    // Colours 4-7 from record offsets 14-21, not 13-20.
    QCOMPARE((*codes)[4], QStringLiteral("0E0F"));
    QCOMPARE((*codes)[7], QStringLiteral("1415"));
    QCOMPARE((*codes)[8], QStringLiteral("1718"));
    QCOMPARE((*codes)[12], QStringLiteral("2021"));
    QCOMPARE((*codes)[15], QStringLiteral("2627"));
}

void tst_PaletteRecord::rawDecode()
{
    QByteArray rom(0x41, '\0');
    for (int i = 0; i < RawSize; ++i)
        rom[0x21 + i] = char(0xE0 + i / 2 + (i % 2) * 0x10);
    rom[0x21] = char(0xFF);
    rom[0x22] = char(0x7F);
    const std::optional<PaletteCodes> codes = DecodeRawPalette(rom, 0x21);
    QVERIFY(codes);
    QCOMPARE((*codes)[0], QStringLiteral("FF7F"));
    QCOMPARE((*codes)[1], QStringLiteral("E1F1"));
    QCOMPARE((*codes)[15], QStringLiteral("EFFF"));
    // 31 bytes left at 0x22: no whole palette.
    QVERIFY(!DecodeRawPalette(rom, 0x22).has_value());
}

void tst_PaletteRecord::rawEncode()
{
    PaletteCodes codes = sampleCodes();
    codes[2] = QStringLiteral("ff7f"); // read in either case
    const QByteArray bytes = EncodeRawPalette(codes);
    QCOMPARE(bytes.size(), RawSize);
    QCOMPARE(bytes.left(6), QByteArray("\xFF\x7F\x00\x00\xFF\x7F", 6));
    QCOMPARE(bytes.right(2), QByteArray("\x1F\x0F", 2));
    QCOMPARE(DecodeRawPalette(EncodeRawPalette(sampleCodes()))->at(5), sampleCodes()[5]);
}

void tst_PaletteRecord::compressedRunsLeaveHeaderAndFlags()
{
    const PaletteCodes codes = sampleCodes();
    const std::vector<RomFile::ByteRun> runs = CompressedColorRuns(codes, 0x2000);
    QCOMPARE(int(runs.size()), 4);
    const qint64 starts[4] = {0x2005, 0x200E, 0x2017, 0x2020};
    for (int block = 0; block < 4; ++block) {
        QCOMPARE(runs[block].offset, starts[block]);
        QCOMPARE(runs[block].bytes.size(), 8);
    }

    // Apply the runs to a ROM of junk: only the colour bytes change.
    QByteArray rom(0x2030, '\xA5');
    const QByteArray before = rom;
    for (const RomFile::ByteRun &run : runs)
        rom.replace(run.offset, run.bytes.size(), run.bytes);
    QCOMPARE(rom.mid(0x2005, 2), QByteArray("\xFF\x7F", 2));
    QCOMPARE(rom.mid(0x200E, 2), QByteArray("\x14\x04", 2));
    QCOMPARE(rom.mid(0x2026, 2), QByteArray("\x1F\x0F", 2));
    for (int i = 0; i < rom.size(); ++i) {
        const int at = i - 0x2000;
        const bool colourByte = at >= 5 && at < CompressedSize && at != 13 && at != 22 && at != 31;
        if (!colourByte)
            QVERIFY2(rom[i] == before[i], qPrintable(QString::number(i, 16)));
    }
    // Written into a record, the colours read back as they were given.
    rom.replace(0x2000, 4, StepHeader());
    QCOMPARE(*DecodeCompressedPalette(rom, 0x2000), codes);
}

QTEST_GUILESS_MAIN(tst_PaletteRecord)
#include "tst_paletterecord.moc"
