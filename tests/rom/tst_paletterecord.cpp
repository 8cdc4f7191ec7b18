#include <QtTest>

#include "rom/Lz77.h"
#include "rom/PaletteRecord.h"
#include "support/GamesEncoder.h"
#include "support/RomBuilder.h"

using namespace PaletteRecord;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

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

PaletteCodes codesOf(const QStringList &list)
{
    PaletteCodes codes;
    for (int c = 0; c < ColorCount; ++c)
        codes[c] = list[c];
    return codes;
}

// Sixteen codes: the head, then the fill over and over.
QStringList repeated(const QStringList &head, const QStringList &fill)
{
    QStringList codes = head;
    for (int c = 0; codes.size() < ColorCount; ++c)
        codes << fill[c % fill.size()];
    return codes;
}

const QStringList fiveTimes = repeated({"1F00", "1F00", "1F00", "1F00", "1F00"}, RomBuilder::palette(3).mid(5));

QByteArray stream(const QStringList &codes, const QByteArray &more = QByteArray())
{
    return GamesEncoder::encode(GamesEncoder::paletteBytes(codes) + more);
}

QByteArray junk(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(0xA5 ^ (i * 37));
    return bytes;
}

// Four colours four times as the games' encoder keeps them: eight literal bytes, then two
// back-references eight bytes back (18 and 6 bytes): 18 bytes, no padding.
QByteArray eighteenByteStream(const QStringList &codes)
{
    const QByteArray stream = hex("10200000") + '\0' + GamesEncoder::paletteBytes(codes).left(8) + hex("C0F0073007");
    Q_ASSERT(stream.size() == 18);
    return stream;
}

} // namespace

Q_DECLARE_METATYPE(PaletteRecord::CompressedReplace::Outcome)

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
    void streamLoads_data();
    void streamLoads();
    void replacePlans_data();
    void replacePlans();
    void literalRecordReplace();
    void layoutReadsAStreamFirst();
    void whatHoldsNoPaletteIsNeverWritten_data();
    void whatHoldsNoPaletteIsNeverWritten();
    void readBackComparesTheDecodedStream();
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

void tst_PaletteRecord::streamLoads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("codes"); // empty: no palette
    QTest::addColumn<int>("used");
    const QStringList distinct = RomBuilder::palette(2);
    QTest::newRow("literal record") << RomBuilder(40).compressed(0, distinct).data() << distinct << 40;
    QTest::newRow("one colour five times: 36 bytes") << stream(fiveTimes) << fiveTimes << 34;
    QTest::newRow("palette first in 64 bytes") << stream(distinct, QByteArray(32, '\x22')) << distinct << 47;
    // A stream's bytes need not all be 40: this one ends right at the end of the ROM.
    QTest::newRow("stream at the very end") << stream(fiveTimes).left(34) << fiveTimes << 34;
    QTest::newRow("byte 1 zero") << RomBuilder(40).compressed(0, distinct, hex("10000000")).data() << QStringList() << 0;
    QTest::newRow("type 11") << RomBuilder(40).compressed(0, distinct, hex("11200000")).data() << QStringList() << 0;
    QTest::newRow("size byte 2 set") << RomBuilder(300).compressed(0, distinct, hex("10200100")).data() << QStringList() << 0;
    QTest::newRow("16 bytes only") << GamesEncoder::encode(GamesEncoder::paletteBytes(distinct.mid(0, 8)))
                                   << QStringList() << 0;
    QTest::newRow("reference before the start") << hex("1020000080000000") + QByteArray(40, '\0') << QStringList() << 0;
    QTest::newRow("cut short") << stream(fiveTimes).left(30) << QStringList() << 0;
}

void tst_PaletteRecord::streamLoads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, codes);
    QFETCH(int, used);
    // At an odd offset inside other data.
    const QByteArray rom = junk(0x31) + bytes;
    const std::optional<PaletteStream> palette = DecodePaletteStream(rom, 0x31);
    QCOMPARE(palette.has_value(), !codes.isEmpty());
    if (palette) {
        QCOMPARE(palette->codes, codesOf(codes));
        QCOMPARE(palette->used, qsizetype(used));
        QCOMPARE(palette->decoded.left(RawSize), GamesEncoder::paletteBytes(codes));
    }
}

void tst_PaletteRecord::replacePlans_data()
{
    using Outcome = CompressedReplace::Outcome;
    QTest::addColumn<QByteArray>("old");     // the stream at the offset
    QTest::addColumn<QByteArray>("next");    // what follows it in the ROM
    QTest::addColumn<QStringList>("codes");  // the palette to write
    QTest::addColumn<int>("romTail");        // bytes of the ROM after that
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("needed");         // the new stream's bytes, its padding not counted
    QTest::addColumn<int>("span");
    const QStringList distinct = RomBuilder::palette(6);
    const QStringList black = repeated(distinct.mid(0, 6), {"0000"});
    const QByteArray none;
    QTest::newRow("smaller stream in a larger span") << stream(fiveTimes) << none << black << 64 << Outcome::Write << 22 << 36;
    QTest::newRow("same size") << stream(fiveTimes) << none
                               << repeated({"E003", "E003", "E003", "E003", "E003"}, distinct.mid(5)) << 64
                               << Outcome::Write << 34 << 36;
    QTest::newRow("does not fit") << stream(black) << none << distinct << 64 << Outcome::TooLong << 40 << 24;
    QTest::newRow("the rest of a longer stream kept") << stream(fiveTimes, QByteArray(40, '\x33')) << none << black << 64
                                                      << Outcome::Write << 31 << 44;
    // The stream's 34 bytes end at the end of the ROM: a stream of 34 bytes fits, its padding
    // is not written.
    QTest::newRow("span cut by the end of the ROM") << stream(fiveTimes).left(34) << none
                                                    << repeated({"E003", "E003", "E003", "E003", "E003"}, distinct.mid(5))
                                                    << 0 << Outcome::Write << 34 << 34;
    // An 18-byte stream with the next stream's header right after it: no padding there.
    const QStringList fourColours = repeated({"2104", "4208", "6310", "8418"}, {"2104", "4208", "6310", "8418"});
    const QStringList fourOthers = repeated({"1F00", "E003", "007C", "FF7F"}, {"1F00", "E003", "007C", "FF7F"});
    QTest::newRow("18 bytes, the next header at +18") << eighteenByteStream(fourColours) << hex("10200000") << fourOthers
                                                      << 64 << Outcome::Write << 18 << 18;
    QTest::newRow("18 bytes, two zeros after them") << eighteenByteStream(fourColours) << hex("000010200000") << fourOthers
                                                    << 64 << Outcome::Write << 18 << 20;
    QTest::newRow("18 bytes, one zero after them") << eighteenByteStream(fourColours) << hex("0010200000") << fourOthers
                                                   << 64 << Outcome::Write << 18 << 19;
    // A real stream of 16 bytes is the game's data, not a palette.
    QTest::newRow("stream too short for a palette") << GamesEncoder::encode(GamesEncoder::paletteBytes(distinct.mid(0, 8)))
                                                    << none << distinct << 64 << Outcome::NoStream << 0 << 0;
}

void tst_PaletteRecord::replacePlans()
{
    using Outcome = CompressedReplace::Outcome;
    QFETCH(QByteArray, old);
    QFETCH(QStringList, codes);
    QFETCH(int, romTail);
    QFETCH(Outcome, outcome);
    QFETCH(int, needed);
    QFETCH(int, span);
    QFETCH(QByteArray, next);
    const qint64 offset = 0x101;
    const QByteArray rom = junk(int(offset)) + old + next + junk(romTail).mid(7);
    const CompressedReplace plan = PlanCompressedReplace(rom.mid(offset, MaxStreamSpan), offset, codesOf(codes));
    QCOMPARE(plan.outcome, outcome);
    QCOMPARE(plan.needed, qint64(needed));
    QCOMPARE(plan.span, qint64(span));
    if (outcome != Outcome::Write) {
        QVERIFY(plan.runs.empty());
        return;
    }
    QCOMPARE(int(plan.runs.size()), 1);
    QCOMPARE(plan.runs[0].offset, offset);
    // The new stream and its padding, never past the span.
    const qsizetype written = plan.runs[0].bytes.size();
    QVERIFY(written >= needed && written <= span);
    QCOMPARE(plan.before, rom.mid(offset, written));
    QByteArray after = rom;
    after.replace(offset, written, plan.runs[0].bytes);
    // The new palette first, the rest of the old data after it; nothing outside the new
    // stream's bytes changed.
    const std::optional<Lz77::Decoded> decoded = Lz77::Decode(after, offset);
    QVERIFY(decoded);
    QCOMPARE(decoded->bytes, plan.decoded);
    QCOMPARE(decoded->bytes.left(RawSize), GamesEncoder::paletteBytes(codes));
    QCOMPARE(decoded->bytes.mid(RawSize), Lz77::Decode(old)->bytes.mid(RawSize));
    QCOMPARE(after.left(offset), rom.left(offset));
    QCOMPARE(after.mid(offset + written), rom.mid(offset + written));
}

void tst_PaletteRecord::literalRecordReplace()
{
    // A literal record keeps its layout: the colour bytes only, as four runs.
    const QByteArray rom = junk(0x10) + RomBuilder(40).compressed(0, RomBuilder::palette(2)).data() + junk(20);
    const PaletteCodes codes = sampleCodes();
    const CompressedReplace plan = PlanCompressedReplace(rom.mid(0x10, MaxStreamSpan), 0x10, codes);
    QCOMPARE(plan.outcome, CompressedReplace::Outcome::Write);
    const std::vector<RomFile::ByteRun> runs = CompressedColorRuns(codes, 0x10);
    QCOMPARE(int(plan.runs.size()), 4);
    for (int block = 0; block < 4; ++block) {
        QCOMPARE(plan.runs[block].offset, runs[block].offset);
        QCOMPARE(plan.runs[block].bytes, runs[block].bytes);
    }
    QCOMPARE(plan.decoded, EncodeRawPalette(codes));
    QCOMPARE(plan.before, rom.mid(0x10, CompressedSize));
}

void tst_PaletteRecord::layoutReadsAStreamFirst()
{
    // A stream with a back-reference: its decoded colours, not the bytes at the colour places.
    const QByteArray streamed = stream(fiveTimes) + junk(8);
    QCOMPARE(ReadCompressedLayout(streamed), codesOf(fiveTimes));
    QVERIFY(DecodeCompressedPalette(streamed) != codesOf(fiveTimes));
    // Flag bytes that make no stream: the colour places, as such a record was always read.
    QByteArray record = RomBuilder(40).compressed(0, RomBuilder::palette(5)).data();
    for (int flag : {4, 13, 22, 31})
        record[flag] = char(0xEE);
    QVERIFY(!Lz77::Decode(record));
    QCOMPARE(ReadCompressedLayout(record), codesOf(RomBuilder::palette(5)));
    // A real stream of 16 bytes is no palette, whatever lies after it.
    const QByteArray half = GamesEncoder::encode(GamesEncoder::paletteBytes(RomBuilder::palette(5).mid(0, 8))) + junk(40);
    QVERIFY(!ReadCompressedLayout(half));
    // Neither a stream nor 40 bytes: nothing.
    QVERIFY(!ReadCompressedLayout(record.left(39)));
}

void tst_PaletteRecord::whatHoldsNoPaletteIsNeverWritten_data()
{
    using Outcome = CompressedReplace::Outcome;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("decodedSize");
    const QByteArray palette256 = GamesEncoder::palette256Stream();
    QCOMPARE(palette256.left(4), hex("10000200"));
    QByteArray record = RomBuilder(40).compressed(0, RomBuilder::palette(5)).data();
    QByteArray refersBeforeStart = record;
    refersBeforeStart[4] = char(0x80);  // a first token that refers back before the start
    QTest::newRow("256-colour stream") << palette256 + junk(40) << Outcome::OtherStream << 512;
    QTest::newRow("tile stream") << GamesEncoder::tileStream() << Outcome::OtherStream << 2048;
    QTest::newRow("header of a palette, no stream") << refersBeforeStart + junk(40) << Outcome::Undecodable << -1;
    QTest::newRow("no LZ77 tag") << junk(80) << Outcome::NoStream << -1;
    QTest::newRow("record cut by the end of the ROM") << record.left(39) << Outcome::NoStream << -1;
}

void tst_PaletteRecord::whatHoldsNoPaletteIsNeverWritten()
{
    using Outcome = CompressedReplace::Outcome;
    QFETCH(QByteArray, bytes);
    QFETCH(Outcome, outcome);
    QFETCH(int, decodedSize);
    const CompressedReplace plan = PlanCompressedReplace(bytes.left(MaxStreamSpan), 0x10, sampleCodes());
    QCOMPARE(plan.outcome, outcome);
    QVERIFY(plan.runs.empty());
    QCOMPARE(plan.decodedSize, qint64(decodedSize));
}

void tst_PaletteRecord::readBackComparesTheDecodedStream()
{
    const PaletteCodes codes = codesOf(repeated({"1F00", "1F00", "1F00", "1F00"}, RomBuilder::palette(4)));
    const QByteArray old = stream(fiveTimes, QByteArray(8, '\x44')) + junk(16);
    const CompressedReplace plan = PlanCompressedReplace(old, 0, codes);
    QCOMPARE(plan.outcome, CompressedReplace::Outcome::Write);
    QByteArray written = old;
    written.replace(0, plan.runs[0].bytes.size(), plan.runs[0].bytes);
    QVERIFY(ReadsBackAsPlanned(written, plan));
    // One changed colour byte, a changed tail byte, a stream that no longer decodes: each
    // is a mismatch.
    for (const qsizetype at : {qsizetype(5), plan.runs[0].bytes.size() - 5, qsizetype(1)}) {
        QByteArray damaged = written;
        damaged[at] = char(damaged.at(at) ^ 0x01);
        if (at == 1)
            damaged[at] = char(0xF0);
        QVERIFY2(!ReadsBackAsPlanned(damaged, plan), qPrintable(QString::number(at)));
    }
}

QTEST_GUILESS_MAIN(tst_PaletteRecord)
#include "tst_paletterecord.moc"
