#include <QtTest>

#include "rom/CandidateScan.h"
#include "rom/Lz77.h"
#include "rom/PaletteSearch.h"
#include "support/GamesEncoder.h"
#include "support/RomBuilder.h"
#include "support/NonRegularFiles.h"

#include <chrono>
#include <fcntl.h>
#include <future>
#include <random>
#include <unistd.h>

using namespace PaletteSearch;
using PaletteRecord::PaletteCodes;

namespace {

// The rules over the whole ROM in memory, one place after another: what the streaming search
// must give, wherever its chunks and pieces end.
qint64 wholeRaw(const QByteArray &rom, const QByteArray &pattern, qint64 start)
{
    // A negative start counts as 0, and an empty pattern never enters the loop, so it gives -1
    // instead of a match at the start. The bound keeps the whole pattern inside the ROM: 32 bytes
    // in a ROM of 100 are last tried at 68.
    for (qint64 at = std::max<qint64>(start, 0); !pattern.isEmpty() && at + pattern.size() <= rom.size(); ++at) {
        if (rom.mid(at, pattern.size()) == pattern)
            return at;
    }
    return -1;
}

bool decodesAt(const QByteArray &rom, qint64 at)
{
    return Lz77::Decode(rom, at).has_value();
}

CompressedSearchResult wholeCompressed(const QByteArray &rom, const QByteArray &literal, const QByteArray &decoded,
                                       qint64 start)
{
    CompressedSearchResult result;
    for (qint64 at = std::max<qint64>(start, 0); !literal.isEmpty() && at < rom.size(); ++at) {
        const auto byte = [&](qint64 i) { return quint8(rom[at + i]); };
        if (byte(0) != 0x10)
            continue;
        if (at + 40 <= rom.size() && rom.mid(at + 5, literal.size()) == literal) {
            // A stream cut short by the end of the ROM is no record; a whole stream of another
            // size, or one cut short, is passed over; only what is no stream stops the search.
            const Lz77::Verdict verdict = Lz77::Examine(rom.constData() + at, rom.size() - at);
            const bool palette = byte(2) == 0 && byte(3) == 0;
            if (palette ? verdict == Lz77::Verdict::CutShort : verdict != Lz77::Verdict::Invalid)
                continue;
            result.offset = at;
            result.outcome = palette ? CompressedSearchOutcome::Found : CompressedSearchOutcome::BadRecordSize;
            return result;
        }
        if (at + 4 <= rom.size() && byte(1) >= 0x20 && byte(2) == 0 && byte(3) == 0) {
            const std::optional<Lz77::Decoded> stream = Lz77::Decode(rom, at);
            if (stream && stream->bytes.startsWith(decoded)) {
                result.offset = at;
                result.outcome = CompressedSearchOutcome::Found;
                return result;
            }
        }
    }
    return result;
}

qint64 wholeStep(const QByteArray &rom, qint64 current, bool forward, bool wholeRecordsOnly)
{
    const QByteArray &header = PaletteRecord::StepHeader();
    // A place needs the four header bytes and then, depending on the flag, either room for 40
    // bytes or a stream that decodes. Near the end mid() gives fewer than four bytes, so a header
    // cut off there does not count.
    const auto counts = [&](qint64 at) {
        if (rom.mid(at, 4) != header)
            return false;
        return wholeRecordsOnly ? at + 40 <= rom.size() : decodesAt(rom, at);
    };
    if (forward) {
        // Stepping leaves the current place behind: from 100 the first offset tried is 103 going
        // forward and 92 going back.
        for (qint64 at = std::max<qint64>(current + 3, 0); at < rom.size(); ++at) {
            if (counts(at))
                return at;
        }
    } else {
        // The current offset may lie up to 9 bytes past the end in these tests, so the start is
        // held to the last byte. Below 8 it turns negative and the loop does not run.
        for (qint64 at = std::min<qint64>(current - 8, rom.size() - 1); at >= 0; --at) {
            if (counts(at))
                return at;
        }
    }
    return -1;
}

// Brings an empty answer into the form the reference loops use, so both sides compare as plain
// numbers.
qint64 orMinusOne(const std::optional<qint64> &value)
{
    return value ? *value : -1;
}

// Fills only the first boxes, so a query can be shorter than the palette. The list must hold at
// least that many codes.
PaletteCodes grid(const QStringList &codes, int boxes)
{
    PaletteCodes result;
    for (int c = 0; c < boxes; ++c)
        result[c] = codes[c];
    return result;
}

// A ROM full of near misses: the palette raw, cut short and as records and streams, headers
// with junk after them, runs of the bytes headers are made of.
QByteArray randomRom(std::mt19937 &random, const QStringList &palette)
{
    const QByteArray colours = GamesEncoder::paletteBytes(palette);
    QByteArray rom(int(200 + random() % 2500), '\0');
    // Only the replaced length is limited; the block itself goes in whole. A 40-byte block put 10
    // bytes before the end makes the ROM 30 bytes longer, which gives records and streams that end
    // exactly at the last byte.
    const auto anywhere = [&](const QByteArray &bytes) {
        const qint64 at = qint64(random() % quint32(rom.size()));
        rom.replace(at, std::min<qint64>(bytes.size(), rom.size() - at), bytes);
    };
    // Two bytes in three come from this list, where zero stands twice, so pieces of headers turn
    // up everywhere.
    static const char favourites[] = {'\x10', '\x20', '\0', '\0', '\x01'};
    for (char &b : rom)
        b = random() % 3 ? favourites[random() % 5] : char(random() & 0xFF);
    for (int i = 0; i < 6; ++i) {
        QStringList altered = palette;
        // A query that stops before this colour still matches the altered copy, while a longer one
        // normally does not.
        altered[int(random() % 16)] = QStringLiteral("0000");
        switch (random() % 6) {
        case 0:
            // From 2 to 32 bytes, so an odd length cuts a colour in half.
            anywhere(colours.left(int(2 + random() % 31)));
            break;
        case 1:
            anywhere(RomBuilder(40).compressed(0, random() % 2 ? palette : altered).data());
            break;
        case 2: {
            QStringList repeats = palette;
            // Colours 1 to 3 alike force a back-reference: at byte 4 a distance of 2 gives at
            // least 4 equal bytes, and 3 are enough. The colours then no longer stand in the
            // stream as plain literals.
            repeats[3] = repeats[2] = repeats[1];
            anywhere(GamesEncoder::encode(GamesEncoder::paletteBytes(repeats)));
            break;
        }
        case 3:
            anywhere(GamesEncoder::encode(GamesEncoder::paletteBytes(random() % 2 ? palette : altered)));
            break;
        case 4:
            anywhere(PaletteRecord::StepHeader() + QByteArray(1, char(random() & 0xFF)));
            break;
        default:
            // The size field reads 0x120 here, and the colours follow 4 bytes in instead of 5,
            // with no flag byte before them.
            anywhere(QByteArray("\x10\x20\x01\x00", 4) + colours);
            break;
        }
    }
    return rom;
}

} // namespace

class tst_SearchStreaming : public QObject
{
    Q_OBJECT

private slots:
    void sameAsWholeRom_data();
    void sameAsWholeRom();
    void fileSource();
    void fileThatShrinks();
    void pipeSwappedInAfterTheCheck();
    void fileRenamedOverWhileSearched();
    void filterOnDenseData();
};

// The chunk sizes lie on both sides of the lengths that matter: 1 and 2 are below the 4-byte
// header, 39 and 41 are one short of and one past a 40-byte record.
void tst_SearchStreaming::sameAsWholeRom_data()
{
    QTest::addColumn<qint64>("chunk");
    QTest::addColumn<qint64>("minimumPiece");
    QTest::addColumn<int>("pieces");
    QTest::newRow("1-byte chunks") << qint64(1) << qint64(1) << 1;
    QTest::newRow("2-byte chunks") << qint64(2) << qint64(1) << 1;
    QTest::newRow("7-byte chunks, 3 pieces") << qint64(7) << qint64(50) << 3;
    QTest::newRow("39-byte chunks, 2 pieces") << qint64(39) << qint64(1) << 2;
    QTest::newRow("41-byte chunks, 5 pieces") << qint64(41) << qint64(1) << 5;
    QTest::newRow("64-byte chunks") << qint64(64) << qint64(1) << 1;
    QTest::newRow("300-byte chunks, 4 pieces") << qint64(300) << qint64(100) << 4;
    QTest::newRow("whole ROM in one chunk") << (qint64(1) << 30) << qint64(1) << 1;
}

void tst_SearchStreaming::sameAsWholeRom()
{
    QFETCH(qint64, chunk);
    QFETCH(qint64, minimumPiece);
    QFETCH(int, pieces);
    // The order here is minimum piece, number of pieces, chunk, which is not the order of the
    // columns.
    const SearchSplit split{minimumPiece, pieces, chunk};
    // The seed comes from the row, so each row searches other ROMs but the same ones on every run:
    // chunk 7 with 3 pieces gives 220.
    std::mt19937 random(quint32(chunk * 31 + pieces));
    for (int round = 0; round < 40; ++round) {
        const QStringList palette = RomBuilder::palette(int(random() % 50));
        const QByteArray rom = randomRom(random, palette);
        for (int query = 0; query < 4; ++query) {
            const PaletteCodes boxes = grid(palette, int(1 + random() % 16));
            // About one query in three starts at a random place, which may lie inside or behind a
            // match; the others start at 0.
            const qint64 start = random() % 3 ? 0 : qint64(random() % quint32(rom.size()));
            const QString where = QStringLiteral("round %1 query %2").arg(round).arg(query);
            QVERIFY2(orMinusOne(SearchRawPalette(rom, boxes, start, split))
                         == wholeRaw(rom, RawSearchPattern(boxes), start),
                     qPrintable(where));
            const CompressedSearchResult expected =
                wholeCompressed(rom, CompressedSearchPattern(boxes), RawSearchPattern(boxes), start);
            const CompressedSearchResult got = SearchCompressedPalette(rom, boxes, start, split);
            QVERIFY2(got.outcome == expected.outcome && got.offset == expected.offset, qPrintable(where));
            const qint64 current = qint64(random() % quint32(rom.size() + 10));
            for (bool forward : {true, false}) {
                // The last argument of wholeStep picks the rule: a stream that decodes for
                // FindCompressedPalette, room for 40 bytes for FindCompressedNeighbour.
                QVERIFY2(orMinusOne(FindCompressedPalette(rom, current, forward, split))
                             == wholeStep(rom, current, forward, false),
                         qPrintable(where));
                QVERIFY2(orMinusOne(FindCompressedNeighbour(rom, current, forward, split))
                             == wholeStep(rom, current, forward, true),
                         qPrintable(where));
            }
        }
    }
}

void tst_SearchStreaming::fileSource()
{
    QTemporaryDir dir;
    const QStringList palette = RomBuilder::palette(5);
    const QByteArray stream = GamesEncoder::encode(GamesEncoder::paletteBytes(palette));
    // The offset is odd, so a search that tried only aligned places would miss the stream.
    const QString path = RomBuilder(0x3000).bytes(0x2001, stream).write(dir.filePath("rom.gba"));
    const RomStream::FileSource file(path);
    QVERIFY(file.isValid());
    QCOMPARE(file.size(), qint64(0x3000));
    const SearchSplit small{0x400, 3, 0x101};
    QCOMPARE(SearchCompressedPalette(file, grid(palette, 16), 0, small).offset, qint64(0x2001));
    // Starts at the file's end, so the step back has to cross the zeros behind the stream, many
    // chunks of 0x101 bytes, before it reaches it.
    const Found step = FindCompressedPalette(file, 0x3000, false, small);
    QVERIFY(step.ok);
    QCOMPARE(step.offset, std::optional<qint64>(0x2001));

    // Neither a missing file nor a folder is read; the search says so instead of finding nothing.
    for (const QString &bad : {dir.filePath("missing.gba"), dir.path()}) {
        const RomStream::FileSource source(bad);
        QVERIFY(!source.isValid());
        const Found found = SearchRawPalette(source, grid(palette, 2), 0);
        QVERIFY(!found.ok);
        QVERIFY(!found.error.isEmpty());
        QCOMPARE(SearchCompressedPalette(source, grid(palette, 2), 0).outcome, CompressedSearchOutcome::ReadFailed);
    }
}

void tst_SearchStreaming::fileThatShrinks()
{
    // The length is taken when the source is made; a file cut short afterwards fails the read,
    // in every piece and direction, rather than giving an answer about bytes that are gone.
    QTemporaryDir dir;
    const QString path = RomBuilder(0x4000).write(dir.filePath("rom.gba"));
    const RomStream::FileSource file(path);
    // The source still counts 0x4000 bytes, but those from 0x1000 on are gone.
    QVERIFY(QFile::resize(path, 0x1000));
    for (int pieces : {1, 4}) {
        const SearchSplit split{0x100, pieces, 0x200};
        // The file holds zeros and its game code, so nothing matches in the part that is left and
        // the search has to go on into the missing part. The backward step below starts there at
        // once.
        QVERIFY(!SearchRawPalette(file, grid({"1234"}, 1), 0, split).ok);
        QVERIFY(!FindCompressedPalette(file, 0x4000, false, split).ok);
    }
}

void tst_SearchStreaming::pipeSwappedInAfterTheCheck()
{
    // The ROM passed the regular-file check, then a pipe took its place: the search must fail
    // at once instead of waiting for a writer that never comes.
    QTemporaryDir dir;
    const QString path = RomBuilder(0x1000).write(dir.filePath("rom.gba"));
    const RomStream::FileSource file(path);
    QVERIFY(file.isValid());
    QVERIFY(QFile::remove(path));
    QVERIFY(!NonRegularFiles::makeFifo(path).isEmpty());
    auto search = std::async(std::launch::async, [&] { return SearchRawPalette(file, grid({"1234"}, 1), 0); });
    if (search.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Release the blocked open so the suite can end, then fail.
        const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
        search.wait();
        QFAIL("the search waited on a pipe");
    }
    // The search reads the file it opened when the source was made, not what took its place.
    const Found found = search.get();
    QVERIFY(found.ok);
    QVERIFY(!found.offset);
}

void tst_SearchStreaming::fileRenamedOverWhileSearched()
{
    // A build writes a new ROM and renames it over the old one while a search runs: every
    // piece reads the one file opened when the source was made.
    QTemporaryDir dir;
    const QStringList palette = RomBuilder::palette(9);
    const QString path = RomBuilder(0x40000).compressed(0x30001, palette).write(dir.filePath("rom.gba"));
    const QString next = RomBuilder(0x40000).write(dir.filePath("new.gba"));
    const RomStream::FileSource file(path);
    QVERIFY(file.isValid());
    QVERIFY(::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()) == 0);
    const SearchSplit split{0x4000, 4, 0x1000};
    const CompressedSearchResult found = SearchCompressedPalette(file, grid(palette, 16), 0, split);
    QCOMPARE(found.outcome, CompressedSearchOutcome::Found);
    QCOMPARE(found.offset, qint64(0x30001));
    const Found raw = SearchRawPalette(file, grid(palette, 16), 0, split);
    QVERIFY(raw.ok);
    QVERIFY(!raw.offset);  // the record's colours lie with flag bytes between them
}

void tst_SearchStreaming::filterOnDenseData()
{
    // Bytes of three values only, so that the probes match in most rounds and the filter
    // changes how it tests part way through a window: it must still offer every place that
    // matches, in order, and take the one that `accept` takes. Every fifth window is long, its
    // dense stretches between random ones, so that the filter also goes back to how it began.
    std::mt19937 random(15);
    for (int round = 0; round < 30; ++round) {
        const bool stretches = round % 5 == 4;
        std::vector<uchar> data(size_t(stretches ? 200000 + random() % 100000 : 20000 + random() % 20000));
        const uchar values[] = {0x10, 0x20, 0x00};
        const size_t stretch = 70000 + random() % 30000;
        for (size_t at = 0; at < data.size(); ++at) {
            const bool dense = !stretches || at / stretch % 2 == 0;
            data[at] = dense ? values[random() % (round % 2 ? 2 : 3)] : uchar(random());
        }
        const int span = 4 + int(random() % 29);
        const auto probe = [&] { return CandidateScan::Probe{int(random() % span), values[random() % 3]}; };
        const CandidateScan::Probe a = probe();
        const CandidateScan::Probe b = probe();
        CandidateScan::Refine refine;
        // Long windows: few refining probes, so that their dense stretches have many matches.
        refine.count = stretches ? 1 + int(random() % 2) : int(random() % (std::size(refine.probe) + 1));
        for (int k = 0; k < refine.count; ++k)
            refine.probe[k] = probe();
        const qint64 from = random() % 300;
        const qint64 to = qint64(data.size()) - span - qint64(random() % 300);
        std::vector<qint64> matches;
        for (qint64 at = from; at < to; ++at) {
            bool same = data[size_t(at + a.offset)] == a.value && data[size_t(at + b.offset)] == b.value;
            for (int k = 0; k < refine.count; ++k)
                same = same && data[size_t(at + refine.probe[k].offset)] == refine.probe[k].value;
            if (same)
                matches.push_back(at);
        }
        // Take the n-th match from either end, or none; none in a long window, so that every
        // match is offered.
        const size_t n = stretches || matches.empty() ? matches.size() : random() % (matches.size() + 1);
        const QString where = QStringLiteral("round %1").arg(round);
        std::vector<qint64> offered;
        const qint64 first = CandidateScan::First(data.data(), from, to, a, b, refine, [&](qint64 at) {
            offered.push_back(at);
            return offered.size() == n + 1;
        });
        QCOMPARE(first, n < matches.size() ? matches[n] : to);
        QVERIFY2(std::equal(offered.begin(), offered.end(), matches.begin()), qPrintable(where));
        offered.clear();
        const qint64 last = CandidateScan::Last(data.data(), from, to, a, b, refine, [&](qint64 at) {
            offered.push_back(at);
            return offered.size() == n + 1;
        });
        QCOMPARE(last, n < matches.size() ? matches[matches.size() - 1 - n] : from - 1);
        QVERIFY2(std::equal(offered.begin(), offered.end(), matches.rbegin()), qPrintable(where));
    }
}

// A core application is enough, as no test makes a window. The moc output is included below
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(tst_SearchStreaming)
#include "tst_searchstreaming.moc"
