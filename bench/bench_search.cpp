// What a search or a compressed step costs next to streaming the ROM it works on through the
// same reused buffers with nothing tested: the floor any search pays. Each case is printed as
// `NAME ratio R (min A, max B)`: the median of its repetitions over the median of the floor's,
// then the fastest and the slowest repetition over that same median. `touch` is no search: it
// only looks at every byte once, and shows what any scan costs on top of the read. The worst
// search follows, every search again as `NAME over_touch R` (its median over the touch's), and
// how much memory the searches took above what the process held before them, the 10,000 rows
// of a colour-set search held included.
#include "color/GbaColor.h"
#include "rom/ColourSetSearch.h"
#include "rom/Lz77.h"
#include "rom/PaletteFind.h"
#include "rom/PaletteSearch.h"
#include "rom/RomFile.h"
#include "rom/RomStream.h"

#include "RepetitionReporter.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr qint64 RomSize = 32 * 1024 * 1024;

using PaletteRecord::PaletteCodes;

// splitmix64: a fixed seed gives the same ROM on every run.
quint64 nextRandom(quint64 &state)
{
    quint64 z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

PaletteCodes colours(quint64 seed)
{
    PaletteCodes codes;
    for (QString &code : codes) {
        const quint64 value = nextRandom(seed) & 0x7FFF;
        code = QStringLiteral("%1%2").arg(value & 0xFF, 2, 16, QLatin1Char('0')).arg(value >> 8, 2, 16, QLatin1Char('0')).toUpper();
    }
    return codes;
}

// One 4 KiB block of the kind of data a ROM holds, chosen at random: compressed graphics and
// sound (high entropy) most of all, then Thumb code, 4-bit tiles, raw palettes and fill.
void fillBlock(char *block, int size, quint64 &state)
{
    static const quint8 opcodes[] = {0x1C, 0x20, 0x21, 0x28, 0x30, 0x40, 0x42, 0x47, 0x48, 0x49, 0x4B,
                                     0x60, 0x68, 0x70, 0x78, 0x80, 0x88, 0xB5, 0xBD, 0xD0, 0xD1, 0xE0,
                                     0xF0, 0xF7, 0xF8, 0xFF, 0x00, 0x08, 0x18, 0x1B, 0x43, 0x4A};
    const quint64 kind = nextRandom(state) % 20;
    for (int i = 0; i < size; i += 2) {
        const quint64 r = nextRandom(state);
        quint8 low = quint8(r);
        quint8 high = quint8(r >> 8);
        if (kind >= 10 && kind < 14) { // Thumb code: few distinct high bytes
            high = opcodes[(r >> 16) % sizeof opcodes];
        } else if (kind >= 14 && kind < 18) { // tiles: mostly colour 0 and a few low colours
            const auto pixel = [](quint64 bits) { return quint8(bits % 4 == 0 ? (bits >> 2) % 16 : 0); };
            low = quint8(pixel(r >> 16) | pixel(r >> 24) << 4);
            high = quint8(pixel(r >> 32) | pixel(r >> 40) << 4);
        } else if (kind == 18) { // palettes: 15-bit colours
            high &= 0x7F;
        } else if (kind == 19) { // fill
            low = high = (r >> 63) ? 0xFF : 0x00;
        }
        block[i] = char(low);
        block[i + 1] = char(high);
    }
}

// A ROM of such blocks, with one palette record at the very end for the step to reach.
QByteArray makeRom(const PaletteCodes &lastRecordColours)
{
    constexpr int Block = 4096;
    QByteArray rom(RomSize, Qt::Uninitialized);
    quint64 state = 20240611;
    for (qint64 at = 0; at < RomSize; at += Block)
        fillBlock(rom.data() + at, Block, state);
    // No other record header anywhere: the step must cross the whole ROM.
    const QByteArray &header = PaletteRecord::StepHeader();
    for (qint64 at = rom.indexOf(header); at >= 0; at = rom.indexOf(header, at))
        rom[at] = '\x11';
    const qint64 last = RomSize - PaletteRecord::CompressedSize;
    rom.replace(last, 4, header);
    for (const RomFile::ByteRun &run : PaletteRecord::CompressedColorRuns(lastRecordColours, last))
        rom.replace(run.offset, run.bytes.size(), run.bytes);
    for (int flag : {4, 13, 22, 31})
        rom[last + flag] = '\0';
    return rom;
}

PaletteCodes uniformCodes(const QString &code, const QString &last)
{
    PaletteCodes codes;
    codes.fill(code);
    codes[PaletteRecord::ColorCount - 1] = last;
    return codes;
}

QByteArray filled(char byte)
{
    return QByteArray(RomSize, byte);
}

// A 00/FF palette: every byte of it 00 or FF.
PaletteCodes zeroOrFf(quint64 seed)
{
    static const QString codes[] = {QStringLiteral("0000"), QStringLiteral("FF00"), QStringLiteral("00FF"),
                                    QStringLiteral("FFFF")};
    PaletteCodes palette;
    for (QString &code : palette)
        code = codes[nextRandom(seed) % 4];
    palette[0] = codes[1]; // never all FF
    return palette;
}

constexpr qint64 EarlyFind = 461373; // 0.44 MiB in

// The random ROM with its last 8 MiB FF padding and a 00/FF palette 0.44 MiB in.
QByteArray ffPaddedRom(const PaletteCodes &early)
{
    QByteArray rom = makeRom(colours(5));
    const qint64 padding = 8 * 1024 * 1024;
    std::memset(rom.data() + RomSize - padding, 0xFF, size_t(padding));
    rom.replace(EarlyFind, PaletteRecord::RawSize, PaletteRecord::EncodeRawPalette(early));
    return rom;
}

// 10 20 00 01 over and over: every place looks like a step header but for its last byte.
QByteArray nearHeaderRom()
{
    QByteArray rom(RomSize, Qt::Uninitialized);
    for (qint64 at = 0; at < RomSize; at += 4)
        std::memcpy(rom.data() + at, "\x10\x20\x00\x01", 4);
    return rom;
}

// One stream in every 256 bytes, every third one with back-references (colours 1-4 repeat
// colour 0), the rest literal records; random bytes between them. With sharedColour0 every
// palette begins with colour 0000, as transparent colour 0 often does, so that a search for
// another palette beginning with it decodes every stream.
QByteArray streamRom(bool sharedColour0, PaletteCodes &withReferences)
{
    QByteArray rom(RomSize, Qt::Uninitialized);
    quint64 state = 77;
    for (qint64 at = 0; at < RomSize; at += 8) {
        const quint64 r = nextRandom(state);
        std::memcpy(rom.data() + at, &r, 8);
    }
    int slot = 0;
    for (qint64 at = 0; at + 256 <= RomSize; at += 256, ++slot) {
        PaletteCodes palette = colours(quint64(slot) * 31 + 1);
        if (sharedColour0)
            palette[0] = QStringLiteral("0000");
        QByteArray stream;
        if (slot % 3 == 0) {
            for (int c = 1; c < 5; ++c)
                palette[c] = palette[0];
            stream = Lz77::Encode(PaletteRecord::EncodeRawPalette(palette));
            withReferences = palette;
        } else {
            stream = QByteArray(PaletteRecord::CompressedSize, '\0');
            stream.replace(0, 4, PaletteRecord::StepHeader());
            for (const RomFile::ByteRun &run : PaletteRecord::CompressedColorRuns(palette, 0))
                stream.replace(run.offset, run.bytes.size(), run.bytes);
        }
        rom.replace(at, stream.size(), stream);
    }
    return rom;
}

constexpr int FindAllMatches = 1000;
constexpr int SetPalettes = 10000;

// The random ROM with a pattern of four colours at 1,000 places spread over it.
QByteArray findAllRom(const PaletteCodes &pattern)
{
    QByteArray rom = makeRom(colours(5));
    const QByteArray bytes = PaletteRecord::EncodeRawPalette(pattern).left(8);
    for (int k = 0; k < FindAllMatches; ++k)
        rom.replace(qint64(k) * (RomSize / FindAllMatches) + 17 + k % 2, bytes.size(), bytes);
    return rom;
}

std::vector<quint16> colourValues(const PaletteCodes &codes)
{
    std::vector<quint16> values;
    for (const QString &code : codes) {
        if (code.isEmpty())
            break;
        const std::array<quint8, 2> pair = ColorCodeToBytes(code);
        values.push_back(quint16(pair[0] | pair[1] << 8));
    }
    return values;
}

// The random ROM (tiles, code, palettes, fill) with 10,000 palettes that hold the eight colours
// of `set` among eight others, in turn raw, as literal records and as streams with
// back-references.
QByteArray setRom(const PaletteCodes &set)
{
    QByteArray rom = makeRom(colours(5));
    for (int k = 0; k < SetPalettes; ++k) {
        PaletteCodes palette = colours(quint64(k) + 1000);
        // A stream's colours 8-11 repeat 0-3, which it refers back to.
        const bool stream = k % 3 == 2;
        for (int c = 0; c < 8; ++c)
            palette[size_t(stream ? c : (c * 5 + k) % 16)] = set[size_t(c)];
        QByteArray bytes;
        if (k % 3 == 0) {
            bytes = PaletteRecord::EncodeRawPalette(palette);
        } else if (k % 3 == 1) {
            bytes = QByteArray(PaletteRecord::CompressedSize, '\0');
            bytes.replace(0, 4, PaletteRecord::StepHeader());
            for (const RomFile::ByteRun &run : PaletteRecord::CompressedColorRuns(palette, 0))
                bytes.replace(run.offset, run.bytes.size(), run.bytes);
        } else {
            for (int c = 8; c < 12; ++c)
                palette[size_t(c)] = palette[size_t(c - 8)];
            bytes = Lz77::Encode(PaletteRecord::EncodeRawPalette(palette));
        }
        rom.replace(qint64(k) * (RomSize / SetPalettes) / 4 * 4, bytes.size(), bytes);
    }
    return rom;
}

struct Fixture
{
    std::map<std::string, QString> paths;
    PaletteCodes findAllPattern;
    PaletteCodes set;
    PaletteCodes absent;
    PaletteCodes early;
    PaletteCodes absentZeroOrFf;
    PaletteCodes absentAfterBlack;
};

Fixture fixture;

RomStream::FileSource source(const char *rom)
{
    return RomStream::FileSource(fixture.paths.at(rom));
}

// Each iteration runs the work once over a ROM file; a failed read ends the case.
void measure(benchmark::State &state, const std::function<bool()> &work)
{
    for (auto _ : state) {
        if (!work()) {
            state.SkipWithError("the ROM could not be read, or the result is not the one expected");
            return;
        }
    }
}

bool rawFinds(const char *rom, const PaletteCodes &grid, std::optional<qint64> expected)
{
    const PaletteSearch::Found found = PaletteSearch::SearchRawPalette(source(rom), grid, 0);
    return found.ok && found.offset == expected;
}

bool compressedMisses(const char *rom, const PaletteCodes &grid)
{
    return PaletteSearch::SearchCompressedPalette(source(rom), grid, 0).outcome
           == PaletteSearch::CompressedSearchOutcome::NotFound;
}

bool stepReaches(const char *rom, std::optional<qint64> expected)
{
    const PaletteSearch::Found found = PaletteSearch::FindCompressedPalette(source(rom), 0, true);
    return found.ok && found.offset == expected;
}

bool findsAll(const char *rom, const PaletteCodes &grid, size_t expected)
{
    PaletteFind::RowList rows;
    const PaletteFind::Outcome outcome = PaletteFind::FindAll(source(rom), grid, false, rows);
    return outcome.ok && rows.rows.size() == expected;
}

// The rows are held, ranked, until the next search, as the results window holds them.
bool setFinds(const char *rom, const PaletteCodes &set, int tolerance, size_t atLeast)
{
    ColourSetSearch::Query query;
    query.colours = colourValues(set);
    query.tolerance = tolerance;
    ColourSetSearch::RankedRows rows;
    const PaletteFind::Outcome outcome = ColourSetSearch::Search(source(rom), query, rows);
    return outcome.ok && rows.ranked().size() >= atLeast;
}

bool touchesEveryByte()
{
    std::atomic<bool> found{false};
    const bool read = RomStream::ReadThrough(source("allff"), {}, [&found](const char *bytes, qint64 count) {
        if (std::memchr(bytes, 0, size_t(count)) != nullptr)
            found.store(true, std::memory_order_relaxed);
    });
    return read && !found.load();
}

const std::vector<std::pair<const char *, std::function<bool()>>> &cases()
{
    static const std::vector<std::pair<const char *, std::function<bool()>>> all{
        {"read", [] { return RomStream::ReadThrough(source("mixed")); }},
        // Not a search: each chunk is looked at once, as fast as the C library can, for a byte
        // it never holds. What a scan costs at the very least on top of the read.
        {"touch", [] { return touchesEveryByte(); }},
        {"raw_search", [] { return rawFinds("mixed", fixture.absent, std::nullopt); }},
        {"compressed_search", [] { return compressedMisses("mixed", fixture.absent); }},
        {"compressed_step", [] { return stepReaches("mixed", RomSize - PaletteRecord::CompressedSize); }},
        {"ff_padded_found_early", [] { return rawFinds("ffpadded", fixture.early, EarlyFind); }},
        {"ff_padded_not_found", [] { return rawFinds("ffpadded", fixture.absentZeroOrFf, std::nullopt); }},
        {"all_ff_own_byte", [] { return rawFinds("allff", uniformCodes("FFFF", "FFFF"), 0); }},
        {"all_ff_last_byte_differs", [] { return rawFinds("allff", uniformCodes("FFFF", "FFFE"), std::nullopt); }},
        {"all_01_own_byte", [] { return rawFinds("all01", uniformCodes("0101", "0101"), 0); }},
        {"all_01_last_byte_differs", [] { return rawFinds("all01", uniformCodes("0101", "0102"), std::nullopt); }},
        {"step_over_10200001", [] { return stepReaches("nearheader", std::nullopt); }},
        {"compressed_stream_search", [] { return compressedMisses("streams", fixture.absent); }},
        {"compressed_stream_search_shared_colour0",
         [] { return compressedMisses("streams0000", fixture.absentAfterBlack); }},
        {"find_all_raw", [] { return findsAll("findall", fixture.findAllPattern, FindAllMatches); }},
        {"colour_set_exact", [] { return setFinds("set", fixture.set, 0, SetPalettes); }},
        {"colour_set_tolerance2", [] { return setFinds("set", fixture.set, 2, SetPalettes); }},
    };
    return all;
}

// The process's resident memory now and at its peak, in KiB; the peak can be reset to now.
qint64 statusKib(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::atoll(line.c_str() + std::strlen(field));
    }
    return -1;
}

bool resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return bool(clear.flush());
}

bool writeRom(const QTemporaryDir &dir, const char *name, const QByteArray &rom)
{
    const QString path = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".gba"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(rom) != rom.size() || !file.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    fixture.paths[name] = path;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    initializeInterleaved(argc, argv);

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    fixture.absent = colours(77);
    fixture.findAllPattern = colours(91);
    for (int c = 4; c < PaletteRecord::ColorCount; ++c)
        fixture.findAllPattern[size_t(c)].clear();
    fixture.set = colours(93);
    for (int c = 8; c < PaletteRecord::ColorCount; ++c)
        fixture.set[size_t(c)].clear();
    fixture.early = zeroOrFf(3);
    fixture.absentZeroOrFf = zeroOrFf(4);
    PaletteCodes withReferences;
    PaletteCodes withReferences0000;
    {
        // Built one at a time and written out, so that none is held while the searches run.
        if (!writeRom(dir, "mixed", makeRom(colours(5))) || !writeRom(dir, "ffpadded", ffPaddedRom(fixture.early))
            || !writeRom(dir, "allff", filled('\xFF')) || !writeRom(dir, "all01", filled('\x01'))
            || !writeRom(dir, "nearheader", nearHeaderRom()) || !writeRom(dir, "streams", streamRom(false, withReferences))
            || !writeRom(dir, "streams0000", streamRom(true, withReferences0000))
            || !writeRom(dir, "findall", findAllRom(fixture.findAllPattern)) || !writeRom(dir, "set", setRom(fixture.set)))
            return 1;
    }
    fixture.absentAfterBlack = fixture.absent;
    fixture.absentAfterBlack[0] = QStringLiteral("0000");
    // The measurements mean nothing unless every case gives the result it is meant to, and a
    // stream with back-references is found where it lies.
    for (const auto &[rom, palette] : {std::pair{"streams", withReferences}, std::pair{"streams0000", withReferences0000}}) {
        const PaletteSearch::CompressedSearchResult found = PaletteSearch::SearchCompressedPalette(source(rom), palette, 0);
        if (found.outcome != PaletteSearch::CompressedSearchOutcome::Found || found.offset % 768 != 0) {
            std::fprintf(stderr, "the stream ROM %s does not fit the benchmark\n", rom);
            return 1;
        }
    }
    for (const auto &[name, work] : cases()) {
        if (!work()) {
            std::fprintf(stderr, "%s: the generated ROM does not fit the benchmark\n", name);
            return 1;
        }
    }

    for (const auto &[name, work] : cases()) {
        withRepetitions(benchmark::RegisterBenchmark(name, [&work = work](benchmark::State &state) { measure(state, work); }),
                        0.05, 30);
    }

    const bool peakReset = resetPeak();
    const qint64 before = statusKib("VmRSS:");
    RepetitionReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const qint64 peak = statusKib("VmHWM:");

    const double base = reporter.seconds["read"].median;
    if (base <= 0)
        return 1;
    std::string worst;
    double worstRatio = 0;
    for (const auto &[name, work] : cases()) {
        // The read is the base; the touch is printed, but it is no search.
        if (std::strcmp(name, "read") == 0 || !reporter.printRatio(name, base) || std::strcmp(name, "touch") == 0)
            continue;
        if (const double ratio = reporter.seconds[name].median / base; ratio > worstRatio) {
            worstRatio = ratio;
            worst = name;
        }
    }
    std::printf("worst %s ratio %.4f\n", worst.c_str(), worstRatio);
    // The same over the touch: what each search costs beyond looking at every byte once.
    const double touch = reporter.seconds["touch"].median;
    for (const auto &[name, work] : cases()) {
        if (touch > 0 && std::strcmp(name, "read") != 0 && std::strcmp(name, "touch") != 0)
            std::printf("%s over_touch %.4f\n", name, reporter.seconds[name].median / touch);
    }
    if (peakReset && before >= 0 && peak >= 0)
        std::printf("search_peak_extra_mib %.1f\n", double(peak - before) / 1024);
    else
        std::printf("search_peak_extra_mib unknown (the peak could not be reset)\n");
    return 0;
}
