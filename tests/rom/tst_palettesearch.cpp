/*
 * Runs the raw and compressed palette searches, the step to a neighbouring record and the offset
 * arithmetic against small ROMs built in memory. A test hands its colours through grid() to a
 * search helper, which asks for the answer with the ROM in one piece and then again under several
 * splits. If a split disagrees, the helper returns the impossible offset -2 for the caller to
 * compare. Tests share no state, and where a test is driven by a table, the slot ending in _data
 * builds its rows.
 */
#include <QtTest>

#include "rom/PaletteSearch.h"
#include "support/GamesEncoder.h"
#include "support/RomBuilder.h"

using namespace PaletteSearch;
using PaletteRecord::PaletteCodes;

namespace {

// Takes at most sixteen texts; boxes past the end of a shorter list stay as default-constructed,
// which ends the pattern there.
PaletteCodes grid(const QStringList &texts)
{
    PaletteCodes codes;
    for (int c = 0; c < texts.size() && c < 16; ++c)
        codes[c] = texts[c];
    return codes;
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

using Outcome = CompressedSearchOutcome;

// Small pieces: every search is shared out, with piece borders falling all over the ROM.
const std::vector<SearchSplit> smallPieces{{1, 2}, {1, 3}, {5, 4}, {1, 7}};

// The third member of the result is left out, so two searches agree when outcome and offset do.
bool operator==(const CompressedSearchResult &a, const CompressedSearchResult &b)
{
    return a.outcome == b.outcome && a.offset == b.offset;
}

// Each search once whole and once in pieces of every kind above; the answers must agree.
std::optional<qint64> rawSearch(const QByteArray &rom, const PaletteCodes &boxes, qint64 start)
{
    // A minimum piece of 2^40 bytes and at most one piece keep the search whole; this is the
    // answer the splits below are held to.
    const std::optional<qint64> whole = SearchRawPalette(rom, boxes, start, {qint64(1) << 40, 1});
    // A QCOMPARE here would leave only the helper, so a disagreement travels back as -2. An empty
    // optional would not do, since it is the right answer in some rows.
    for (const SearchSplit &split : smallPieces) {
        if (SearchRawPalette(rom, boxes, start, split) != whole)
            return std::optional<qint64>(-2);
    }
    return whole;
}

CompressedSearchResult compressedSearch(const QByteArray &rom, const PaletteCodes &boxes, qint64 start)
{
    const CompressedSearchResult whole = SearchCompressedPalette(rom, boxes, start, {qint64(1) << 40, 1});
    // Disagreement is marked in the offset: -2, where the rows below expect -1 for a plain
    // NotFound.
    for (const SearchSplit &split : smallPieces) {
        if (!(SearchCompressedPalette(rom, boxes, start, split) == whole))
            return CompressedSearchResult{Outcome::NotFound, -2, {}};
    }
    return whole;
}

std::optional<qint64> neighbour(const QByteArray &rom, qint64 current, bool forward)
{
    const std::optional<qint64> whole = FindCompressedNeighbour(rom, current, forward, {qint64(1) << 40, 1});
    for (const SearchSplit &split : smallPieces) {
        if (FindCompressedNeighbour(rom, current, forward, split) != whole)
            return std::optional<qint64>(-2);
    }
    return whole;
}

} // namespace

Q_DECLARE_METATYPE(std::optional<qint64>)

namespace QTest {
// QCOMPARE frees the returned text with delete[], so it has to come from qstrdup. The copy is made
// before the temporary QString behind qPrintable goes away. Offsets print in base 16 to match the
// tests' notation.
template<>
char *toString(const std::optional<qint64> &value)
{
    return qstrdup(value ? qPrintable(QString::number(*value, 16)) : "nothing");
}
} // namespace QTest

class tst_PaletteSearch : public QObject
{
    Q_OBJECT

private slots:
    void patterns_data();
    void patterns();
    void rawSearchMovesOn();
    void rawSearchCases_data();
    void rawSearchCases();
    void compressedFindThenNextStart();
    void compressedRecordStartBound();
    void compressedBadSizeStopsAtFirstTag();
    void compressedSearchPassesOverOtherStreams_data();
    void compressedSearchPassesOverOtherStreams();
    void compressedMatchWithoutTagIsPassedOver();
    void compressedCommonPatternInPlainRom();
    void compressedRecordCutShort();
    void compressedNeighbours_data();
    void compressedNeighbours();
    void piecesMeetAtEveryPlace();
    void rawNeighbourOffsets_data();
    void rawNeighbourOffsets();
    void compressedSearchFindsStreams_data();
    void compressedSearchFindsStreams();
    void stepPassesStreamsThatDoNotDecode_data();
    void stepPassesStreamsThatDoNotDecode();
};

void tst_PaletteSearch::patterns_data()
{
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QByteArray>("compressed");
    QTest::newRow("box 3 empty ends the pattern")
        << QStringList{"1F00", "e003", "007C", "", "FF7F"} << hex("1F00E003007C") << hex("1F00E003007C");
    QTest::newRow("a 3-character box ends it") << QStringList{"FF7F", "FF7"} << hex("FF7F") << hex("FF7F");
    QTest::newRow("box 0 incomplete") << QStringList{"", "FF7F"} << QByteArray() << QByteArray();
    // Eight colour bytes fill a block, so the flag byte of the next block joins the pattern as a
    // zero. With three colours, as in the first row, none is added.
    QTest::newRow("four colours: one flag byte")
        << QStringList{"0100", "0200", "0300", "0400"} << hex("0100020003000400") << hex("010002000300040000");
    const QStringList all = RomBuilder::palette(3);
    QByteArray raw = hex(all.join("").toLatin1());
    QByteArray compressed = raw;
    // From the back, so that no insertion moves a place still to come. The zeros end up at 8, 17
    // and 26 and the pattern at 35 bytes; no flag byte follows the sixteenth colour.
    compressed.insert(24, '\0');
    compressed.insert(16, '\0');
    compressed.insert(8, '\0');
    QTest::newRow("sixteen colours") << all << raw << compressed;
}

void tst_PaletteSearch::patterns()
{
    QFETCH(QStringList, boxes);
    QFETCH(QByteArray, raw);
    QFETCH(QByteArray, compressed);
    QCOMPARE(RawSearchPattern(grid(boxes)), raw);
    QCOMPARE(CompressedSearchPattern(grid(boxes)), compressed);
    // One flag byte for each four full boxes, at most three: 5 boxes give 1, while 16 would give 4
    // but the last block has none after it.
    QCOMPARE(CompressedSearchPattern(grid(boxes)).size(), raw.size() + std::min(3, LeadingCompleteBoxes(grid(boxes)) / 4));
}

void tst_PaletteSearch::rawSearchMovesOn()
{
    // 12 34 12 34 12 34 at 0x100: the 4-byte pattern lies at 0x100 and, overlapping, 0x102.
    const QByteArray rom = RomBuilder(0x400).raw(0x100, {"1234", "1234", "1234"}).data();
    const PaletteCodes boxes = grid({"1234", "1234"});
    QCOMPARE(rawSearch(rom, boxes, 0), std::optional<qint64>(0x100));
    // The next search starts one byte on, not one pattern length on, or the overlapping match at
    // 0x102 would be passed over.
    QCOMPARE(rawSearch(rom, boxes, 0x101), std::optional<qint64>(0x102));
    QCOMPARE(rawSearch(rom, boxes, 0x103), std::optional<qint64>());
}

void tst_PaletteSearch::rawSearchCases_data()
{
    QTest::addColumn<QByteArray>("rom");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<std::optional<qint64>>("expected");
    const QStringList palette = RomBuilder::palette(1);
    QTest::newRow("odd offset") << RomBuilder(0x1000).raw(0x301, palette).data() << palette << qint64(0)
                                << std::optional<qint64>(0x301);
    // AB at 0x200 begins a match that fails on the next byte, and that byte is itself the start of
    // the real match. A scan that resumed after both bytes would miss 0x201.
    QTest::newRow("match right after a false start")
        << RomBuilder(0x1000).bytes(0x200, hex("ABABCD")).data() << QStringList{"ABCD"} << qint64(0)
        << std::optional<qint64>(0x201);
    // Every byte a false start: the scan gives way to the shift-table search.
    QTest::newRow("dense false starts")
        << RomBuilder(0x10000).bytes(0, QByteArray(0x10000, '\xAB')).bytes(0x8001, hex("ABCD")).data()
        << QStringList{"ABCD"} << qint64(0x10) << std::optional<qint64>(0x8001);
    QTest::newRow("start at the match") << RomBuilder(0x1000).raw(0x301, palette).data() << palette
                                        << qint64(0x301) << std::optional<qint64>(0x301);
    // Boxes after the first incomplete one are not looked for.
    QStringList gap = palette;
    // Box 3 cuts the pattern down to colours 0-2, so the ABAB put into box 4 has no say in the
    // match.
    gap[3] = "";
    gap[4] = "ABAB";
    QTest::newRow("partial pattern") << RomBuilder(0x1000).raw(0x200, palette).data() << gap << qint64(0)
                                     << std::optional<qint64>(0x200);
    QTest::newRow("absent") << RomBuilder(0x1000).raw(0x200, palette).data() << RomBuilder::palette(2)
                            << qint64(0) << std::optional<qint64>();
    // A box of three characters gives an empty pattern. It must find nothing, not match at offset
    // 0 of a ROM full of zeros.
    QTest::newRow("empty pattern") << QByteArray(0x100, '\0') << QStringList{"000"} << qint64(0)
                                   << std::optional<qint64>();
    // A match in the last 32 bytes is a match; the offset box clamps what it shows.
    QTest::newRow("match at the very end") << RomBuilder(0x1000).raw(0xFFC, {"1F00", "E003"}).data()
                                           << QStringList{"1F00", "E003"} << qint64(0)
                                           << std::optional<qint64>(0xFFC);
    QTest::newRow("start past the end") << RomBuilder(0x100).raw(0x10, {"1F00"}).data() << QStringList{"1F00"}
                                        << qint64(0x1000) << std::optional<qint64>();
}

void tst_PaletteSearch::rawSearchCases()
{
    QFETCH(QByteArray, rom);
    QFETCH(QStringList, boxes);
    QFETCH(qint64, start);
    QFETCH(std::optional<qint64>, expected);
    QCOMPARE(rawSearch(rom, grid(boxes), start), expected);
}

void tst_PaletteSearch::compressedFindThenNextStart()
{
    // Four colours: 8 colour bytes and the flag byte; colours 4 on in the ROM do not matter.
    const QStringList palette = RomBuilder::palette(5);
    const QByteArray rom = RomBuilder(0x8000).compressed(0x4000, palette).data();
    const PaletteCodes boxes = grid(palette.mid(0, 4));
    const CompressedSearchResult first = compressedSearch(rom, boxes, 0);
    QCOMPARE(first.outcome, Outcome::Found);
    QCOMPARE(first.offset, qint64(0x4000));
    QCOMPARE(compressedSearch(rom, boxes, 0x4001).outcome, Outcome::NotFound);
    // Five colours need the flag byte between colours 3 and 4.
    QByteArray noFlag = rom;
    // Offset 13 is past 4 header bytes, the first flag byte and the 8 bytes of colours 0-3, so it
    // holds the second block's flag byte.
    noFlag[0x4000 + 13] = '\x01';
    QCOMPARE(compressedSearch(noFlag, grid(palette.mid(0, 5)), 0).outcome, Outcome::NotFound);
    // Three colours stop short of that flag byte, so the same changed ROM still gives a find at
    // 0x4000.
    QCOMPARE(compressedSearch(noFlag, grid(palette.mid(0, 3)), 0).offset, qint64(0x4000));
}

void tst_PaletteSearch::compressedRecordStartBound()
{
    // The start counts records, not colour matches: a record at S is found, one at S - 1 not.
    const QStringList palette = RomBuilder::palette(6);
    const QByteArray rom = RomBuilder(0x1000).compressed(0x800, palette).data();
    QCOMPARE(compressedSearch(rom, grid(palette), 0x800).offset, qint64(0x800));
    // The colours begin at 0x805, still ahead of the start 0x801, but their record begins behind
    // it.
    QCOMPARE(compressedSearch(rom, grid(palette), 0x801).outcome, Outcome::NotFound);
}

void tst_PaletteSearch::compressedBadSizeStopsAtFirstTag()
{
    // 0x10 before the colours but size bytes 01 00, and no stream (the first token refers back
    // before the start): reported, even with a real record later.
    const QStringList palette = RomBuilder::palette(7);
    // The size is three bytes, low byte first: 20 01 00 is 0x120, 288 rather than 32. The 80 at
    // 0x1004 replaces the first flag byte, which is not in the pattern, so the colours still match
    // while the stream cannot decode.
    const QByteArray rom = RomBuilder(0x4000)
                               .compressed(0x1000, palette, hex("10200100"))
                               .bytes(0x1004, hex("80"))
                               .compressed(0x2000, palette)
                               .data();
    const CompressedSearchResult result = compressedSearch(rom, grid(palette), 0);
    QCOMPARE(result.outcome, Outcome::BadRecordSize);
    QCOMPARE(result.offset, qint64(0x1000));
    // Starting past the bad record leaves it behind, and the search reaches the good one at
    // 0x2000.
    QCOMPARE(compressedSearch(rom, grid(palette), 0x1001).offset, qint64(0x2000));
}

void tst_PaletteSearch::compressedSearchPassesOverOtherStreams_data()
{
    QTest::addColumn<QByteArray>("rom");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<qint64>("offset");
    const QStringList palette = RomBuilder::palette(0);
    const QByteArray palette256 = GamesEncoder::palette256Stream();
    // Checks the fixture: after 4 header bytes and a flag byte the stream must hold colours 0-3 as
    // literals. Otherwise the pattern would not hit inside it and the rows would pass without
    // testing anything.
    QCOMPARE(palette256.mid(5, 8), GamesEncoder::paletteBytes(palette).left(8));
    // A 256-colour palette whose first sixteen colours are the pattern, then the palette.
    QTest::newRow("256-colour stream, then the palette")
        << RomBuilder(0x4000).bytes(0x1000, palette256).compressed(0x2000, palette).data() << int(Outcome::Found)
        << qint64(0x2000);
    QTest::newRow("256-colour stream, then a stream of the palette")
        << RomBuilder::patterned(0x4000).bytes(0x1000, palette256).bytes(0x3001, GamesEncoder::paletteStream(palette)).data()
        << int(Outcome::Found) << qint64(0x3001);
    QTest::newRow("256-colour stream cut by the end of the ROM")
        << RomBuilder(0x4000).bytes(0x4000 - 100, palette256.left(100)).data() << int(Outcome::NotFound) << qint64(-1);
    // Records of 64 bytes at the end of the ROM: 76 bytes would hold them, 40 are there.
    QTest::newRow("record cut by the end of the ROM")
        << RomBuilder(0x4000).compressed(0x4000 - 40, palette, hex("10400000")).data() << int(Outcome::NotFound)
        << qint64(-1);
    QTest::newRow("whole record at the end of the ROM")
        << RomBuilder(0x4000).compressed(0x4000 - 40, palette).data() << int(Outcome::Found) << qint64(0x4000 - 40);
}

void tst_PaletteSearch::compressedSearchPassesOverOtherStreams()
{
    QFETCH(QByteArray, rom);
    QFETCH(int, outcome);
    QFETCH(qint64, offset);
    const CompressedSearchResult result = compressedSearch(rom, grid(RomBuilder::palette(0)), 0);
    QCOMPARE(int(result.outcome), outcome);
    QCOMPARE(result.offset, offset);
}

void tst_PaletteSearch::compressedMatchWithoutTagIsPassedOver()
{
    const QStringList palette = RomBuilder::palette(8);
    // Both early records carry the right colours but begin with 0x11 and 0x00 instead of 0x10.
    // They are passed in silence, where the 0x10 with a bad size in
    // compressedBadSizeStopsAtFirstTag stops the search.
    const QByteArray rom = RomBuilder(0x4000)
                               .compressed(0x1000, palette, hex("11200000"))
                               .compressed(0x1100, palette, hex("00000000"))
                               .compressed(0x3000, palette)
                               .data();
    const CompressedSearchResult result = compressedSearch(rom, grid(palette), 0);
    QCOMPARE(result.outcome, Outcome::Found);
    QCOMPARE(result.offset, qint64(0x3000));
}

void tst_PaletteSearch::compressedCommonPatternInPlainRom()
{
    // Colour 0000 matches everywhere in a zero-filled ROM; only one place has a record.
    const QByteArray rom = RomBuilder(0x20000).compressed(0x1F000, {"0000"}).data();
    const CompressedSearchResult result = compressedSearch(rom, grid({"0000"}), 0);
    QCOMPARE(result.outcome, Outcome::Found);
    QCOMPARE(result.offset, qint64(0x1F000));
    QCOMPARE(compressedSearch(rom, grid({"0000"}), 0x1F001).outcome, Outcome::NotFound);
}

void tst_PaletteSearch::compressedRecordCutShort()
{
    // The colours are in the ROM, but the record's last bytes would lie past its end.
    const QByteArray rom = RomBuilder(0x1000).compressed(0x1000 - 40, RomBuilder::palette(9)).data().left(0x1000 - 4);
    // Of the record's 40 bytes 36 are there. The eight colours asked for end at byte 22 of it, so
    // the miss comes from the cut-off end and not from the pattern.
    QCOMPARE(compressedSearch(rom, grid(RomBuilder::palette(9).mid(0, 8)), 0).outcome, Outcome::NotFound);
    // Four bytes make the record whole again. They are zeros in the place of colours 14 and 15,
    // which were not asked for.
    QCOMPARE(compressedSearch(rom + QByteArray(4, '\0'), grid(RomBuilder::palette(9).mid(0, 8)), 0).offset,
             qint64(0x1000 - 40));
}

void tst_PaletteSearch::compressedNeighbours_data()
{
    QTest::addColumn<QByteArray>("rom");
    QTest::addColumn<qint64>("current");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<std::optional<qint64>>("expected");
    const QStringList palette = RomBuilder::palette(4);
    RomBuilder two(0x2000);
    two.compressed(0x1000, palette).compressed(0x1400, palette);
    // Load reads a 10 40 00 00 record, stepping passes it.
    two.compressed(0x1200, palette, hex("10400000")).compressed(0x0800, palette, hex("10400000"));
    const QByteArray rom = two.data();
    QTest::newRow("next") << rom << qint64(0x1000) << true << std::optional<qint64>(0x1400);
    QTest::newRow("previous") << rom << qint64(0x1400) << false << std::optional<qint64>(0x1000);
    QTest::newRow("no later header") << rom << qint64(0x1400) << true << std::optional<qint64>();
    QTest::newRow("no earlier header") << rom << qint64(0x1000) << false << std::optional<qint64>();
    QTest::newRow("from offset 0") << rom << qint64(0) << true << std::optional<qint64>(0x1000);
    QTest::newRow("backward from 0") << rom << qint64(0) << false << std::optional<qint64>();
    // Bounds of the two directions: forward from v + 3, backward from v - 8.
    QTest::newRow("header at v + 3") << rom << qint64(0x1000 - 3) << true << std::optional<qint64>(0x1000);
    QTest::newRow("header at v + 2") << rom << qint64(0x1000 - 2) << true << std::optional<qint64>(0x1400);
    // 0x1408 - 8 is 0x1400 and is found; from 0x1407 the search begins at 0x13FF and falls back to
    // 0x1000.
    QTest::newRow("header at v - 8") << rom << qint64(0x1400 + 8) << false << std::optional<qint64>(0x1400);
    QTest::newRow("header at v - 7") << rom << qint64(0x1400 + 7) << false << std::optional<qint64>(0x1000);
    // A header in the last 40 bytes heads no whole record.
    const QByteArray tail = RomBuilder(0x2000).bytes(0x2000 - 39, PaletteRecord::StepHeader()).data();
    QTest::newRow("cut-short record ahead") << tail << qint64(0) << true << std::optional<qint64>();
    QTest::newRow("cut-short record behind") << tail << qint64(0x2000) << false << std::optional<qint64>();
    const QByteArray last = RomBuilder(0x2000).bytes(0x2000 - 40, PaletteRecord::StepHeader()).data();
    QTest::newRow("last whole record") << last << qint64(0) << true << std::optional<qint64>(0x2000 - 40);
    // Each filler byte equals the first byte of a header, so looking for 0x10 alone rules out
    // nothing. The two real headers sit at odd offsets with about 36 KiB between them.
    const QByteArray dense = RomBuilder(0x10000)
                                 .bytes(0, QByteArray(0x10000, '\x10'))
                                 .bytes(0x3001, PaletteRecord::StepHeader())
                                 .bytes(0xC003, PaletteRecord::StepHeader())
                                 .data();
    QTest::newRow("dense tags forward") << dense << qint64(0x3001) << true << std::optional<qint64>(0xC003);
    QTest::newRow("dense tags backward") << dense << qint64(0xC003) << false << std::optional<qint64>(0x3001);
    QTest::newRow("tiny ROM") << PaletteRecord::StepHeader() << qint64(0) << true << std::optional<qint64>();
}

void tst_PaletteSearch::compressedNeighbours()
{
    QFETCH(QByteArray, rom);
    QFETCH(qint64, current);
    QFETCH(bool, forward);
    QFETCH(std::optional<qint64>, expected);
    QCOMPARE(neighbour(rom, current, forward), expected);
}

void tst_PaletteSearch::piecesMeetAtEveryPlace()
{
    // One match or record at each place of a small ROM in turn, so that piece borders cut
    // through it at every point.
    const QStringList palette = RomBuilder::palette(2);
    // A record takes 40 of the 120 bytes, so at runs from 0 to 80.
    for (int at = 0; at + 40 <= 120; ++at) {
        const QByteArray raw = RomBuilder(120).raw(at, palette.mid(0, 2)).data();
        QCOMPARE(rawSearch(raw, grid(palette.mid(0, 2)), 0), std::optional<qint64>(at));
        const QByteArray records = RomBuilder(120).compressed(at, palette).data();
        QCOMPARE(compressedSearch(records, grid(palette.mid(0, 5)), 0).offset, qint64(at));
        // Stepping forward from 0 looks from offset 3 on, so records at 0, 1 and 2 are out of
        // reach. Backward from 120 it looks from 112 down, hence the other bound.
        QCOMPARE(neighbour(records, 0, true), at >= 3 ? std::optional<qint64>(at) : std::nullopt);
        QCOMPARE(neighbour(records, 120, false), at <= 112 ? std::optional<qint64>(at) : std::nullopt);
    }
}

void tst_PaletteSearch::rawNeighbourOffsets_data()
{
    QTest::addColumn<qint64>("current");
    QTest::addColumn<qint64>("romLength");
    QTest::addColumn<qint64>("next");
    QTest::addColumn<qint64>("previous");
    QTest::newRow("0x40") << qint64(0x40) << qint64(0x10000) << qint64(0x60) << qint64(0x20);
    QTest::newRow("0x20") << qint64(0x20) << qint64(0x10000) << qint64(0x40) << qint64(0);
    QTest::newRow("odd 0x41") << qint64(0x41) << qint64(0x10000) << qint64(0x61) << qint64(0x21);
    // The last whole palette starts at 0x800000 - 32 = 0x7FFFE0. A full step from 0x7FFFD0 would
    // land on 0x7FFFF0 and is held at that limit, while the step back is the full 32 bytes.
    QTest::newRow("clamp at 8 MiB") << qint64(0x7FFFD0) << qint64(0x800000) << qint64(0x7FFFE0) << qint64(0x7FFFB0);
    QTest::newRow("last palette") << qint64(0x7FFFE0) << qint64(0x800000) << qint64(0x7FFFE0) << qint64(0x7FFFC0);
    QTest::newRow("below 32") << qint64(0x10) << qint64(0x10000) << qint64(0x30) << qint64(0);
    // 20 - 32 is below zero, so the last offset is taken as 0 and both steps stay there.
    QTest::newRow("ROM shorter than a palette") << qint64(0) << qint64(20) << qint64(0) << qint64(0);
}

void tst_PaletteSearch::rawNeighbourOffsets()
{
    QFETCH(qint64, current);
    QFETCH(qint64, romLength);
    QFETCH(qint64, next);
    QFETCH(qint64, previous);
    QCOMPARE(NextRawOffset(current, romLength), next);
    QCOMPARE(PreviousRawOffset(current), previous);
    QCOMPARE(ClampRawOffset(current, romLength), std::min(current, std::max<qint64>(romLength - 32, 0)));
    // Any offset typed past the last whole palette, the top bit set too, becomes that palette.
    QCOMPARE(ClampRawOffset(0xFFFFFFFFLL, romLength), LastRawOffset(romLength));
}

namespace {

using GamesEncoder::paletteWithRepeats;
using GamesEncoder::paletteStream;

} // namespace

void tst_PaletteSearch::compressedSearchFindsStreams_data()
{
    QTest::addColumn<QByteArray>("rom");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("expected");
    const QStringList streamed = paletteWithRepeats(11);
    const QStringList literal = RomBuilder::palette(12);
    const QByteArray stream = paletteStream(streamed);
    // Makes sure the encoder did use a back-reference; with literals alone the rows below would
    // not show that streams are decoded.
    QVERIFY(GamesEncoder::references(stream) > 0);
    const QByteArray rom = RomBuilder(0x4000).compressed(0x1000, literal).bytes(0x3001, stream).data();
    QTest::newRow("stream with a back-reference") << rom << streamed << qint64(0) << qint64(0x3001);
    QTest::newRow("its first six colours") << rom << streamed.mid(0, 6) << qint64(0) << qint64(0x3001);
    QTest::newRow("literal record as before") << rom << literal << qint64(0) << qint64(0x1000);
    QTest::newRow("literal record, then nothing") << rom << literal << qint64(0x1001) << qint64(-1);
    // Colours 0-3 of both: the literal record comes first, then the stream.
    const QByteArray shared = RomBuilder(0x4000).compressed(0x1000, streamed).bytes(0x3001, stream).data();
    QTest::newRow("in offset order: record") << shared << streamed.mid(0, 4) << qint64(0) << qint64(0x1000);
    QTest::newRow("in offset order: stream") << shared << streamed.mid(0, 4) << qint64(0x1001) << qint64(0x3001);
    // Eight colours in a stream of 16 bytes: Load would refuse it, so it is no find.
    const QByteArray half = GamesEncoder::encode(GamesEncoder::paletteBytes(streamed.mid(0, 8)));
    QTest::newRow("stream of 16 bytes") << RomBuilder(0x1000).bytes(0x800, half).data() << streamed.mid(0, 4)
                                        << qint64(0) << qint64(-1);
    // The ROM is the stream less its last six bytes. The colours asked for come early, but the
    // stream does not decode to its end.
    QTest::newRow("stream cut by the end of the ROM") << stream.left(stream.size() - 6) << streamed.mid(0, 4)
                                                       << qint64(0) << qint64(-1);
    // With the ROM ending after 34 bytes, the find at 0 shows that decoding needs no byte beyond
    // them.
    QTest::newRow("stream ending at the end of the ROM") << stream.left(34) << streamed << qint64(0) << qint64(0);
    // Eight literals under a flag byte 0, the references after them: the first block reads as
    // a literal record's, the rest only decoded.
    QStringList blackRun = RomBuilder::palette(13);
    // Ten equal colours at the end give the encoder its back-references, behind a first block left
    // literal.
    for (int c = 6; c < 16; ++c)
        blackRun[c] = QStringLiteral("0000");
    const QByteArray late = paletteStream(blackRun);
    // Both halves matter: byte 4, the first flag byte, is 0 so the stream looks like a literal
    // record at first, and there are references further on.
    QVERIFY(late.at(4) == 0 && GamesEncoder::references(late) > 0);
    QTest::newRow("references after a literal first block") << RomBuilder(0x1000).bytes(0x402, late).data() << blackRun
                                                             << qint64(0) << qint64(0x402);
    QStringList differs = blackRun;
    differs[3] = QStringLiteral("1F7C");
    QTest::newRow("first block differs") << RomBuilder(0x1000).bytes(0x402, late).data() << differs << qint64(0)
                                         << qint64(-1);
    // Colour 9 is past the first block. The first four colours agree, and the mismatch with 0000
    // comes out only when the stream is decoded.
    QStringList laterDiffers = blackRun;
    laterDiffers[9] = QStringLiteral("1F7C");
    QTest::newRow("a later colour differs") << RomBuilder(0x1000).bytes(0x402, late).data() << laterDiffers << qint64(0)
                                            << qint64(-1);
}

void tst_PaletteSearch::compressedSearchFindsStreams()
{
    QFETCH(QByteArray, rom);
    QFETCH(QStringList, boxes);
    QFETCH(qint64, start);
    QFETCH(qint64, expected);
    const CompressedSearchResult result = compressedSearch(rom, grid(boxes), start);
    QCOMPARE(result.offset, expected);
    QCOMPARE(result.outcome, expected < 0 ? Outcome::NotFound : Outcome::Found);
}

void tst_PaletteSearch::stepPassesStreamsThatDoNotDecode_data()
{
    QTest::addColumn<QByteArray>("rom");
    QTest::addColumn<qint64>("current");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<std::optional<qint64>>("expected");
    // 0x800: a header with a reference before the start after it; 0x1000: a stream of 36
    // bytes with a back-reference; 0x2000-0x23FF a header every 8 bytes, none decoding.
    RomBuilder builder(0x3000);
    builder.bytes(0x800, hex("1020000080000000")).bytes(0x1000, paletteStream(paletteWithRepeats(2)));
    // 128 headers in 0x400 bytes, each followed by a reference token with nothing decoded before
    // it.
    for (int at = 0x2000; at < 0x2400; at += 8)
        builder.bytes(at, hex("1020000080FFFFFF"));
    const QByteArray rom = builder.data();
    QTest::newRow("forward past a broken stream") << rom << qint64(0) << true << std::optional<qint64>(0x1000);
    QTest::newRow("backward past broken streams") << rom << qint64(0x2FF0) << false << std::optional<qint64>(0x1000);
    QTest::newRow("forward past them to none") << rom << qint64(0x1000) << true << std::optional<qint64>();
    // The one header behind 0x1000 is the broken one at 0x800, so there is nothing to go back to.
    QTest::newRow("backward from the stream") << rom << qint64(0x1000) << false << std::optional<qint64>();
    // 36 bytes at the very end: not a whole 40-byte record, but a stream that decodes.
    const QByteArray last = RomBuilder(0x1000).bytes(0x1000 - 36, paletteStream(paletteWithRepeats(3))).data();
    // A literal record would need 40 bytes here, but what counts is that this stream decodes
    // within the 36.
    QTest::newRow("stream in the last 36 bytes") << last << qint64(0) << true << std::optional<qint64>(0x1000 - 36);
}

void tst_PaletteSearch::stepPassesStreamsThatDoNotDecode()
{
    QFETCH(QByteArray, rom);
    QFETCH(qint64, current);
    QFETCH(bool, forward);
    QFETCH(std::optional<qint64>, expected);
    // Steps with FindCompressedPalette, which wants a header whose stream decodes, where
    // FindCompressedNeighbour in the tests above takes the header itself and 40 bytes of room.
    QCOMPARE(FindCompressedPalette(rom, current, forward, {qint64(1) << 40, 1}), expected);
    // The third member is set to 5 here and left at its default in the whole search, so the answer
    // must not depend on it either. QCOMPARE can stand in the loop because this is the test itself
    // and not a helper.
    for (const SearchSplit &split : smallPieces)
        QCOMPARE(FindCompressedPalette(rom, current, forward, SearchSplit{split.minimumPiece, split.maximumPieces, 5}),
                 expected);
}

QTEST_GUILESS_MAIN(tst_PaletteSearch)
#include "tst_palettesearch.moc"
