/*
 * Checks the ROM palette searches against slow, plain versions of the same rules. plantedRom
 * builds a ROM from a seeded generator, with palettes stored raw, as literal records and as
 * compressed streams. searchSet runs ColourSetSearch over it with each entry of splits and checks
 * that they agree, referenceSet works out the answer place by place, and sameRows compares the
 * two. PaletteFind::FindAll is held against repeated single searches in a similar way. The other
 * tests cover the ranking, cancelling, refused queries and the way from a picture's pixels back to
 * its palette.
 */
#include <QtTest>

#include "color/GbaColor.h"
#include "rom/ColourSetSearch.h"
#include "rom/Lz77.h"
#include "rom/PaletteFind.h"
#include "rom/PaletteSearch.h"
#include "rom/PictureColours.h"
#include "support/RomBuilder.h"

#include <random>

using PaletteFind::Layout;
using PaletteFind::Row;
using PaletteRecord::PaletteCodes;

namespace {

// Small pieces and chunks: piece and chunk edges fall all over the ROM.
// The last asks for a chunk far larger than memory: a piece reads no more than it has.
const std::vector<RomStream::Options> splits{{qint64(1) << 40, 1, 256 * 1024}, {1, 3, 64}, {100, 4, 38}, {1, 7, 512},
                                             {1, 2, qint64(1) << 40}};

// Colours are stored low byte first, so the bytes 21 04 read as 0x0421. Without the quint8 casts a
// byte of 0xFF would become -1 where char is signed and set all the upper bits. The caller must
// make sure that two bytes are left at the offset.
quint16 colourAt(const QByteArray &bytes, qsizetype at)
{
    return quint16(quint8(bytes.at(at)) | quint8(bytes.at(at + 1)) << 8);
}

// The inverse of colourAt. Sixteen colours give the 32 bytes of one palette.
QByteArray paletteBytes(const std::vector<quint16> &colours)
{
    QByteArray bytes;
    for (quint16 colour : colours) {
        bytes.append(char(colour & 0xFF));
        bytes.append(char(colour >> 8));
    }
    return bytes;
}

// The definition, place by place, with nothing to make it fast.
std::vector<Row> referenceSet(const QByteArray &rom, const ColourSetSearch::Query &query)
{
    // The distinct colours, the required count, the tolerance test and the ranking are
    // ColourSetSearch's own. The comparison therefore bears on which places are visited, how rows
    // are merged and what each row records.
    const std::vector<quint16> set = ColourSetSearch::DistinctColours(query);
    const int required = ColourSetSearch::RequiredCount(query);
    // Fills in the row's counts and tells whether it holds enough of the set. Bit k of matchedSet
    // stands for set[k], so two rows with the same count can still be told apart by which colours
    // they hold; the merge below relies on that.
    const auto judge = [&](Row &row) {
        std::vector<quint16> outside;
        for (quint16 colour : row.colours) {
            bool near = false;
            // The loop goes on after a hit, because with a tolerance one ROM colour can be near
            // several colours of the set, and each of those must get its bit.
            for (size_t k = 0; k < set.size(); ++k) {
                if (ColourSetSearch::WithinTolerance(set[k], colour, query.tolerance)) {
                    row.matchedSet |= quint16(1u << k);
                    near = true;
                }
            }
            // Colours near nothing in the set count once each, with bit 15 ignored: 0x0421 and
            // 0x8421 together add one to extra, and so does a run of twelve zeros.
            if (!near && std::find(outside.begin(), outside.end(), colour & 0x7FFF) == outside.end())
                outside.push_back(colour & 0x7FFF);
        }
        row.matched = quint8(__builtin_popcount(row.matchedSet));
        row.extra = quint8(outside.size());
        return row.matched >= required;
    };
    std::vector<Row> raw;
    // Raw windows start at even offsets, and the last one may end exactly with the ROM. A ROM of
    // 32 bytes has one window, one of 31 bytes has none.
    for (qsizetype p = 0; p + 32 <= rom.size(); p += 2) {
        Row row;
        row.offset = p;
        for (int c = 0; c < 16; ++c)
            row.colours[c] = colourAt(rom, p + 2 * c);
        if (judge(row))
            raw.push_back(row);
    }
    std::vector<Row> rows;
    // A raw row is dropped when a better one with the same matchedSet overlaps it. Windows at
    // 0x400 and 0x41E are 30 bytes apart and compete; 0x400 and 0x420 do not. The test runs
    // against all raw rows, so one that is itself dropped can still drop another.
    for (const Row &row : raw) {
        bool outranked = false;
        for (const Row &other : raw)
            outranked = outranked || (std::abs(other.offset - row.offset) < 32 && other.matchedSet == row.matchedSet
                                      && ColourSetSearch::RanksBefore(other, row));
        if (!outranked)
            rows.push_back(row);
    }
    // Streams are tried at every byte, odd offsets included. Their rows are added after the merge,
    // so they neither drop a raw row nor are dropped by one.
    for (qsizetype r = 0; r < rom.size(); ++r) {
        // The limit keeps the header test and the decoder inside the ROM near its end, and bounds
        // the work for a single start.
        const qsizetype available = std::min<qsizetype>(PaletteRecord::MaxStreamSize, rom.size() - r);
        if (!PaletteRecord::PassesHeaderTest(rom.constData() + r, available))
            continue;
        const std::optional<Lz77::Decoded> stream = Lz77::Decode(rom.constData() + r, available);
        // Fewer than 32 unpacked bytes cannot fill sixteen colours. A longer stream is judged by
        // its first 32 bytes.
        if (!stream || stream->bytes.size() < 32)
            continue;
        Row row;
        row.offset = r;
        row.layout = PaletteRecord::IsLiteralRecord(rom, r) ? Layout::LiteralRecord : Layout::Lz77;
        for (int c = 0; c < 16; ++c)
            row.colours[c] = colourAt(stream->bytes, 2 * c);
        if (judge(row))
            rows.push_back(row);
    }
    // Raw rows and streams were gathered one after the other, so one sort at the end brings both
    // into rank order.
    std::sort(rows.begin(), rows.end(), ColourSetSearch::RanksBefore);
    return rows;
}

// The search over every split; all must give the same rows, and give them in offset order
// (the order the ranking counts on to take linear time).
std::vector<Row> searchSet(const QByteArray &rom, const ColourSetSearch::Query &query, bool *agree)
{
    // Holds the ranked rows of the first split, which the later splits are compared with and which
    // the caller gets back.
    std::vector<Row> first;
    *agree = true;
    for (size_t k = 0; k < splits.size(); ++k) {
        // Each split is searched twice, because RowList keeps the rows in the order they arrive,
        // which the order check needs, while RankedRows gives the ranked list.
        PaletteFind::RowList given;
        ColourSetSearch::Search(RomStream::MemorySource(rom), query, given, nullptr, splits[k]);
        *agree = *agree && std::is_sorted(given.rows.begin(), given.rows.end(), [](const Row &a, const Row &b) {
                     // The layout settles equal offsets, since a raw row and a stream can begin at
                     // the same byte.
                     return a.offset != b.offset ? a.offset < b.offset : a.layout < b.layout;
                 });
        ColourSetSearch::RankedRows rows;
        const PaletteFind::Outcome outcome = ColourSetSearch::Search(RomStream::MemorySource(rom), query, rows, nullptr, splits[k]);
        *agree = *agree && outcome.ok && !outcome.cancelled;
        if (k == 0)
            first = rows.ranked();
        else
            *agree = *agree && rows.ranked().size() == first.size()
                     && std::equal(first.begin(), first.end(), rows.ranked().begin(), [](const Row &a, const Row &b) {
                            return a.offset == b.offset && a.layout == b.layout;
                        });
    }
    return first;
}

// Makes failure messages readable: a row at 0xE8 with four matches and one other colour is written
// as e8, its layout number, m4 and x1, with slashes between.
QString describe(const std::vector<Row> &rows)
{
    QStringList parts;
    for (const Row &row : rows)
        parts << QStringLiteral("%1/%2/m%3/x%4").arg(row.offset, 0, 16).arg(int(row.layout)).arg(row.matched).arg(row.extra);
    return parts.join(u' ');
}

// The order counts as well, so the same rows ranked differently are a mismatch.
bool sameRows(const std::vector<Row> &a, const std::vector<Row> &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const Row &x, const Row &y) {
               return x.offset == y.offset && x.layout == y.layout && x.matched == y.matched && x.extra == y.extra
                      && x.colours == y.colours && x.matchedSet == y.matchedSet;
           });
}

// A colour moved by up to `by` in each channel, kept within 0-31.
quint16 jitter(quint16 colour, int by, std::mt19937 &random)
{
    // Bit 15 is carried over unchanged, as it belongs to none of the three channels.
    quint16 out = colour & 0x8000;
    for (int which = 0; which < 3; ++which) {
        // For a move of 2 the remainder is 0 to 4 and the shift -2 to 2. The clamp holds a channel
        // of 31 at 31, where 32 would spill into the next channel. A move of 0 still draws three
        // numbers, so the generator advances by the same amount.
        const int v = std::clamp(int((colour >> (5 * which)) & 0x1F) + int(random() % (2 * by + 1)) - by, 0, 31);
        out |= quint16(v << (5 * which));
    }
    return out;
}

// Bit 15 stays clear here; plantedRom sets it afterwards when asked to.
std::vector<quint16> randomPalette(std::mt19937 &random)
{
    std::vector<quint16> colours(16);
    for (quint16 &colour : colours)
        colour = quint16(random() & 0x7FFF);
    return colours;
}

// A random ROM (tile-like zeros and random words) with palettes planted raw at even and odd
// offsets, as literal records and as streams with back-references; `planted` is the first one.
// With highBits every colour has bit 15 set in the ROM.
QByteArray plantedRom(std::mt19937 &random, std::vector<quint16> &planted, bool highBits = false)
{
    QByteArray rom(24 * 1024, '\0');
    // About two bytes in three are set to zero, and the rest are random.
    for (qsizetype at = 0; at < rom.size(); ++at)
        rom[at] = random() % 3 == 0 ? char(random()) : '\0';
    planted = randomPalette(random);
    for (quint16 &colour : planted)
        colour |= highBits ? 0x8000 : 0;
    // The bytes replace a stretch of their own length, so the ROM keeps its size and the fixed
    // offsets below stay true.
    const auto place = [&](qsizetype at, const QByteArray &bytes) { rom.replace(at, bytes.size(), bytes); };
    place(0x400, paletteBytes(planted));
    // An odd offset: the set search's definition takes raw windows at even offsets and so has no
    // window that starts here, while FindAll looks at each byte.
    place(0x801, paletteBytes(planted));
    std::vector<quint16> shuffled = planted;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    place(0xC00, paletteBytes(shuffled));
    QStringList codes;
    for (quint16 colour : shuffled)
        codes << PaletteFind::CodeOf(colour);
    // A literal record of a palette takes 40 bytes: a header of 4, then four groups of one flag
    // byte and eight colour bytes.
    place(0x1001, RomBuilder(64).compressed(0, codes).data().left(40));
    std::vector<quint16> repeats = planted;
    // The second half becomes a copy of the first, which gives the encoder a run of 16 bytes to
    // refer back to. Such a palette holds at most eight of the planted colours.
    for (int c = 8; c < 16; ++c)
        repeats[size_t(c)] = repeats[size_t(c - 8)];
    place(0x1403, Lz77::Encode(paletteBytes(repeats)));
    // This stream unpacks to 72 bytes, and its palette is the first 32 of them.
    place(0x1800, Lz77::Encode(paletteBytes(repeats) + QByteArray(40, '\x11')));
    // A palette of the same colours moved by one in some channel.
    std::vector<quint16> near;
    for (quint16 colour : planted)
        near.push_back(jitter(colour, 1, random));
    place(0x2000, paletteBytes(near));
    // The last palette ends at the ROM's last byte.
    place(rom.size() - 32, paletteBytes(shuffled));
    return rom;
}

} // namespace

class tst_ColourSet : public QObject
{
    Q_OBJECT

private slots:
    // Each row has its own seed and so its own ROM. The moved column is how far the query's
    // colours may be shifted from the planted ones, and minimum is passed on to the query as it
    // stands.
    void setSearchMatchesTheDefinition_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("colours");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("moved");
        QTest::addColumn<bool>("highBits");
        QTest::newRow("exact, 8 colours") << 1 << 8 << 0 << 0 << 0 << false;
        QTest::newRow("exact, all 16") << 2 << 16 << 0 << 0 << 0 << false;
        QTest::newRow("exact, one colour") << 3 << 1 << 0 << 0 << 0 << false;
        QTest::newRow("exact, 12 of 16 colours, 10 needed") << 4 << 12 << 0 << 10 << 0 << false;
        QTest::newRow("+-1, colours moved by 1") << 5 << 8 << 1 << 0 << 1 << false;
        QTest::newRow("+-2, colours moved by 2") << 6 << 10 << 2 << 0 << 2 << false;
        QTest::newRow("+-2, 16 colours, 12 needed") << 7 << 16 << 2 << 12 << 2 << false;
        // The colours may move by 1 but the tolerance is 0, so no match is guaranteed and the row
        // checks only that search and definition agree.
        QTest::newRow("exact, colours moved: only the minimum") << 8 << 6 << 0 << 3 << 1 << false;
        QTest::newRow("+-1, 3 colours, 2 needed") << 9 << 3 << 1 << 2 << 0 << false;
        // Bit 15 set in the ROM's colours, streams' high bytes included.
        QTest::newRow("exact, bit 15 in the ROM") << 10 << 16 << 0 << 0 << 0 << true;
        QTest::newRow("exact, bit 15 in the ROM, 6 of 8 needed") << 11 << 8 << 0 << 6 << 0 << true;
        QTest::newRow("+-1, bit 15 in the ROM") << 12 << 8 << 1 << 0 << 0 << true;
    }
    void setSearchMatchesTheDefinition()
    {
        QFETCH(int, seed);
        QFETCH(int, colours);
        QFETCH(int, tolerance);
        QFETCH(int, minimum);
        QFETCH(int, moved);
        QFETCH(bool, highBits);
        // The one generator feeds the ROM, the shuffle and the jitter in turn, so an extra draw
        // anywhere changes all the data after it. std::shuffle may also order things differently
        // in another standard library, even with the same seed.
        std::mt19937 random{quint32(seed)};
        std::vector<quint16> planted;
        const QByteArray rom = plantedRom(random, planted, highBits);
        ColourSetSearch::Query query;
        std::vector<quint16> chosen = planted;
        // After the shuffle the first entries form the query, in an order unlike the ROM's. The
        // column colours must not exceed the sixteen that were planted.
        std::shuffle(chosen.begin(), chosen.end(), random);
        // Every second query colour gets bit 15 set and must still match as if it were clear.
        for (int k = 0; k < colours; ++k)
            query.colours.push_back(quint16(jitter(chosen[size_t(k)], moved, random) | (k % 2 ? 0x8000 : 0)));
        query.tolerance = tolerance;
        query.minimum = minimum;
        bool agree = false;
        const std::vector<Row> found = searchSet(rom, query, &agree);
        QVERIFY2(agree, "the splits disagree, or rows came out of offset order");
        const std::vector<Row> expected = referenceSet(rom, query);
        QVERIFY2(sameRows(found, expected), qPrintable(describe(found) + QStringLiteral(" / ") + describe(expected)));
        // If no colour moved further than the tolerance, the palette at 0x400 holds all the
        // query's colours and there must be a result.
        if (moved <= tolerance) {
            QVERIFY(!found.empty());
            // The palette planted in order at 0x400 is found, and so is the even shuffled one.
            const auto at = [&](qint64 offset) {
                return std::any_of(found.begin(), found.end(), [&](const Row &row) { return row.offset == offset; });
            };
            // The places are checked for sixteen colours only. With fewer, a window that starts
            // earlier or later can hold the same colours with fewer others and win the merge.
            if (colours == 16)
                QVERIFY(at(0x400) && at(0xC00) && at(0x1001) && at(rom.size() - 32));
        }
    }

    // The window at 0xE8 ends at 0x107, right after the fourth colour, so it holds twelve zeros
    // and the four wanted colours: one other colour. The window at 0xEA already takes in 0x14A5
    // and has two, and the one at 0x100 has twelve.
    void oneRowForAPaletteAndTheRanking()
    {
        // Sixteen distinct colours at 0x100 among zeros; colours 0-3 let the window slide from
        // 0xE8 to 0x100, and those windows merge into one row: the one with the fewest other colours.
        const std::vector<quint16> palette{0x0421, 0x0842, 0x0C63, 0x1084, 0x14A5, 0x18C6, 0x1CE7, 0x2108,
                                           0x2529, 0x294A, 0x2D6B, 0x318C, 0x35AD, 0x39CE, 0x3DEF, 0x4210};
        QByteArray rom(0x400, '\0');
        rom.replace(0x100, 32, paletteBytes(palette));
        // The same four colours again far away, with one of them changed: three match.
        std::vector<quint16> other = palette;
        other[2] = 0x7C00;
        rom.replace(0x300, 32, paletteBytes(other));
        ColourSetSearch::Query query;
        // The query names the colours out of palette order, as the order must not matter.
        query.colours = {palette[3], palette[0], palette[2], palette[1]};
        bool agree = false;
        std::vector<Row> rows = searchSet(rom, query, &agree);
        QVERIFY(agree);
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].offset, qint64(0xE8));
        QCOMPARE(int(rows[0].matched), 4);
        QCOMPARE(int(rows[0].extra), 1); // 0000

        // With three colours enough, 0xE6 comes in with colours 0 to 2 and 0x102 with colours 1 to
        // 3. Both overlap 0xE8, but their matchedSet differs from its own, so they stay as
        // separate rows.
        query.minimum = 3;
        rows = searchSet(rom, query, &agree);
        QVERIFY(agree);
        QVERIFY2(sameRows(rows, referenceSet(rom, query)), qPrintable(describe(rows)));
        // All four first, then the windows that hold three.
        QCOMPARE(rows[0].offset, qint64(0xE8));
        QVERIFY(rows.size() > 1);
        for (size_t k = 1; k < rows.size(); ++k) {
            QCOMPARE(int(rows[k].matched), 3);
            QVERIFY(ColourSetSearch::RanksBefore(rows[k - 1], rows[k]));
        }
    }

    void findAllListsEveryMatch_data()
    {
        QTest::addColumn<bool>("compressed");
        QTest::newRow("raw") << false;
        QTest::newRow("compressed") << true;
    }
    void findAllListsEveryMatch()
    {
        QFETCH(bool, compressed);
        std::mt19937 random(11);
        std::vector<quint16> planted;
        QByteArray rom = plantedRom(random, planted);
        // Overlapping raw matches one byte apart, and a record whose size bytes are not zero.
        rom.replace(0x3000, 6, QByteArray::fromHex("212121212121"));
        QStringList codes;
        for (quint16 colour : planted)
            codes << PaletteFind::CodeOf(colour);
        rom.replace(0x3100, 40, RomBuilder(64).compressed(0, codes, QByteArray::fromHex("10200100")).data().left(40));
        // A record of 64 bytes that the end of the ROM cuts short.
        rom.replace(rom.size() - 40, 40, RomBuilder(64).compressed(0, codes, QByteArray::fromHex("10400000")).data().left(40));
        // Four of the sixteen boxes are filled in and the others left empty, which is why each row
        // found must report four matches.
        PaletteCodes grid;
        for (int c = 0; c < 4; ++c)
            grid[size_t(c)] = codes[c];
        // What the designed search finds, one find after another, is the list.
        std::vector<qint64> expected;
        // Starting again one byte after each find, and not after its last byte, keeps matches that
        // overlap.
        for (qint64 start = 0;;) {
            qint64 at = -1;
            if (compressed) {
                const PaletteSearch::CompressedSearchResult result = PaletteSearch::SearchCompressedPalette(rom, grid, start);
                // A record with a bad size ends the single search without being a match. The loop
                // steps one byte past it and goes on; taking it for the end would lose the matches
                // behind it.
                if (result.outcome == PaletteSearch::CompressedSearchOutcome::BadRecordSize) {
                    start = result.offset + 1;
                    continue;
                }
                at = result.outcome == PaletteSearch::CompressedSearchOutcome::Found ? result.offset : -1;
            } else {
                at = PaletteSearch::SearchRawPalette(rom, grid, start).value_or(-1);
            }
            if (at < 0)
                break;
            expected.push_back(at);
            start = at + 1;
        }
        // Two empty lists would also agree, so a lower limit makes sure that there was something
        // to find.
        QVERIFY(expected.size() >= (compressed ? 2u : 3u));
        for (const RomStream::Options &split : splits) {
            PaletteFind::RowList list;
            QVERIFY(PaletteFind::FindAll(RomStream::MemorySource(rom), grid, compressed, list, nullptr, split).ok);
            std::vector<qint64> offsets;
            for (const Row &row : list.rows) {
                offsets.push_back(row.offset);
                QCOMPARE(int(row.matched), 4);
                // The colours in each row are read again from the ROM by PaletteRecord, so a right
                // offset with wrong colours also fails.
                const std::optional<PaletteCodes> read = compressed ? PaletteRecord::ReadCompressedLayout(rom, row.offset)
                                                                    : PaletteRecord::DecodeRawPalette(rom, row.offset);
                QVERIFY(read);
                QCOMPARE(PaletteFind::CodesOf(row), *read);
            }
            QCOMPARE(offsets, expected);
        }

        // Two boxes of the pattern over the 21 21 run: matches at each byte of it.
        PaletteCodes run;
        // Two boxes cover four bytes and the run is six bytes long, so matches begin at 0x3000,
        // 0x3001 and 0x3002.
        run[0] = run[1] = QStringLiteral("2121");
        PaletteFind::RowList list;
        PaletteFind::FindAll(RomStream::MemorySource(rom), run, false, list);
        std::vector<qint64> offsets;
        for (const Row &row : list.rows)
            offsets.push_back(row.offset);
        // std::includes needs both ranges sorted, which holds as long as FindAll gives its rows in
        // offset order. It also allows for chance matches elsewhere in the random bytes.
        const std::vector<qint64> overlapping{0x3000, 0x3001, 0x3002};
        QVERIFY(std::includes(offsets.begin(), offsets.end(), overlapping.begin(), overlapping.end()));
    }

    // The flag is set before the search begins, so no row may come out. Being cancelled is not a
    // failure: ok stays true and cancelled tells the difference.
    void cancelStopsAndKeepsWhatWasFound()
    {
        std::mt19937 random(3);
        std::vector<quint16> planted;
        const QByteArray rom = plantedRom(random, planted);
        PaletteFind::Progress progress;
        progress.cancel = true;
        ColourSetSearch::Query query;
        query.colours = planted;
        ColourSetSearch::RankedRows rows;
        const PaletteFind::Outcome outcome = ColourSetSearch::Search(RomStream::MemorySource(rom), query, rows, &progress, {1, 1, 64});
        QVERIFY(outcome.ok);
        QVERIFY(outcome.cancelled);
        QVERIFY(rows.ranked().empty());

        PaletteFind::Progress watched;
        ColourSetSearch::Search(RomStream::MemorySource(rom), query, rows, &watched, {1, 3, 64});
        QCOMPARE(watched.total.load(), qint64(rom.size()));
        // The count of scanned bytes may go past the total, so anything that shows progress has to
        // limit it.
        QVERIFY(watched.scanned.load() >= rom.size());
    }

    // An empty set, more than sixteen colours and a tolerance above 2 must all give no rows, and
    // the empty set still reports ok.
    void refusedQueries()
    {
        const QByteArray rom(4096, '\0');
        ColourSetSearch::Query query;
        ColourSetSearch::RankedRows rows;
        QVERIFY(ColourSetSearch::Search(RomStream::MemorySource(rom), query, rows).ok);
        query.colours.assign(17, 0);
        // The seventeen values all differ, so removing duplicates cannot bring the set down to an
        // allowed size.
        for (int k = 0; k < 17; ++k)
            query.colours[size_t(k)] = quint16(k);
        ColourSetSearch::Search(RomStream::MemorySource(rom), query, rows);
        query.colours = {0};
        // The ROM is all zeros and the query asks for colour 0, so an accepted search would match
        // everywhere. No rows therefore means that the tolerance of 3 was refused.
        query.tolerance = 3;
        ColourSetSearch::Search(RomStream::MemorySource(rom), query, rows);
        QVERIFY(rows.ranked().empty());
        // A ROM shorter than a palette has no raw candidates.
        query.tolerance = 0;
        ColourSetSearch::Search(RomStream::MemorySource(QByteArray(31, '\0')), query, rows);
        QVERIFY(rows.ranked().empty());
        // With 32 bytes there is exactly one window, and it must be found.
        ColourSetSearch::Search(RomStream::MemorySource(QByteArray(32, '\0')), query, rows);
        QCOMPARE(rows.ranked().size(), size_t(1));
    }

    void aPictureFindsItsPalette_data()
    {
        // The rule column picks how a five-bit channel is widened to eight bits. A channel of 3
        // gives 24, 24 and 25 under the three rules, and 31 gives 248, 255 and 255, so the same
        // palette leads to different pixels.
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("noise");
        QTest::addColumn<int>("tolerance");
        QTest::newRow("c << 3") << 0 << 0 << 0;
        QTest::newRow("c << 3 | c >> 2") << 1 << 0 << 0;
        QTest::newRow("round(c * 255 / 31)") << 2 << 0 << 0;
        QTest::newRow("c << 3 | c >> 2, noise +-1") << 1 << 1 << 1;
    }
    void aPictureFindsItsPalette()
    {
        QFETCH(int, rule);
        QFETCH(int, noise);
        QFETCH(int, tolerance);
        std::mt19937 random(21);
        std::vector<quint16> planted;
        QByteArray rom = plantedRom(random, planted);
        // The sprite's palette, raw, between random palettes.
        std::vector<quint16> sprite = randomPalette(random);
        // The sprite's sixteen colours are planted in order here, so this offset must come first
        // in the ranking at the end.
        rom.replace(0x2800, 32, paletteBytes(sprite));
        rom.replace(0x2820, 32, paletteBytes(randomPalette(random)));
        const auto expand = [rule](int c) {
            switch (rule) {
            case 0: return c << 3;
            case 1: return c << 3 | c >> 2;
            default: return int(std::lround(c * 255.0 / 31));
            }
        };
        // A 24x24 picture: a magenta border, the sprite's 16 colours in 4x4 blocks inside.
        QImage picture(24, 24, QImage::Format_RGB32);
        picture.fill(qRgb(255, 0, 255));
        for (int y = 4; y < 20; ++y) {
            for (int x = 4; x < 20; ++x) {
                // The picture is a grid of four by four blocks. The pixel x = 9, y = 13 gives 9 /
                // 4 * 4 + 5 / 4 = 8 + 1, which is colour 9.
                const quint16 colour = sprite[size_t((y - 4) / 4 * 4 + (x - 4) / 4)];
                int rgb[3];
                for (int which = 0; which < 3; ++which) {
                    // Noise moves each channel of each pixel by -1, 0 or 1 on its own, so one
                    // block can hold several shades. Under rule 1 a channel of 1 widens to 8 and
                    // may become 7; the row with noise allows a tolerance of 1.
                    const int shift = noise ? int(random() % 3) - 1 : 0;
                    rgb[which] = std::clamp(expand((colour >> (5 * which)) & 0x1F) + shift, 0, 255);
                }
                picture.setPixel(x, y, qRgb(rgb[0], rgb[1], rgb[2]));
            }
        }
        const std::vector<PictureColours::Counted> colours = PictureColours::ColoursIn(picture, QRect(4, 4, 16, 16));
        QVERIFY(colours.size() >= 16);
        // The exact count holds without noise alone, since noisy pixels may turn into additional
        // colours. The query below takes the first sixteen either way, which is the most that a
        // query may hold.
        if (!noise)
            QCOMPARE(colours.size(), size_t(16));
        ColourSetSearch::Query query;
        for (size_t k = 0; k < 16; ++k)
            query.colours.push_back(colours[k].colour);
        query.tolerance = tolerance;
        ColourSetSearch::RankedRows rows;
        QVERIFY(ColourSetSearch::Search(RomStream::MemorySource(rom), query, rows).ok);
        QVERIFY2(sameRows(rows.ranked(), referenceSet(rom, query)), qPrintable(describe(rows.ranked()) + " / " + describe(referenceSet(rom, query))));
        QVERIFY(!rows.ranked().empty());
        // Finding the palette is not enough: it must rank first, ahead of the other palettes and
        // streams in the ROM, with all sixteen colours matched.
        QCOMPARE(rows.ranked().front().offset, qint64(0x2800));
        QCOMPARE(int(rows.ranked().front().matched), 16);
        // The border alone is one colour.
        QCOMPARE(PictureColours::ColoursIn(picture, QRect(0, 0, 24, 4)).size(), size_t(1));
        QCOMPARE(PictureColours::GbaColourOf(qRgb(255, 255, 255)), quint16(0x7FFF));
    }
};

// No application object is created; the searches and QImage's pixel access work without one.
QTEST_APPLESS_MAIN(tst_ColourSet)
#include "tst_colourset.moc"
