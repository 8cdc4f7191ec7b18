// What a search or a compressed step costs next to reading the ROM it works on. Every
// search reads the whole ROM first, so each figure below includes that read; the ratio of
// each to the plain read is printed at the end.
#include "rom/PaletteSearch.h"
#include "rom/RomFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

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

struct Fixture
{
    QString path;
    PaletteCodes absent;
};

Fixture fixture;

// Each iteration reads the ROM as the commands do; a failed read ends the case.
template <typename Work>
void readThen(benchmark::State &state, const Work &work)
{
    for (auto _ : state) {
        const RomFile::RomRead rom = RomFile::readAll(fixture.path);
        if (!rom.ok) {
            state.SkipWithError(qPrintable(rom.error));
            return;
        }
        work(rom.bytes);
    }
}

void readRom(benchmark::State &state)
{
    readThen(state, [](const QByteArray &rom) { benchmark::DoNotOptimize(rom.constData()); });
}

void rawSearch(benchmark::State &state)
{
    readThen(state, [](const QByteArray &rom) {
        benchmark::DoNotOptimize(PaletteSearch::SearchRawPalette(rom, fixture.absent, 0));
    });
}

void compressedSearch(benchmark::State &state)
{
    readThen(state, [](const QByteArray &rom) {
        benchmark::DoNotOptimize(PaletteSearch::SearchCompressedPalette(rom, fixture.absent, 0));
    });
}

void compressedStep(benchmark::State &state)
{
    readThen(state, [](const QByteArray &rom) {
        benchmark::DoNotOptimize(PaletteSearch::FindCompressedNeighbour(rom, 0, true));
    });
}

// Keeps the real time per iteration of every repetition and shows only the summaries.
class CollectingReporter : public benchmark::ConsoleReporter
{
public:
    // Colours only on a terminal, so the lines read plainly when piped.
    CollectingReporter()
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_None)
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        std::vector<Run> summaries;
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration)
                times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
            else
                summaries.push_back(run);
        }
        if (!summaries.empty())
            ConsoleReporter::ReportRuns(summaries);
    }

    // The fastest repetition: what the work costs when nothing else on the machine gets in
    // its way. The repetitions of all cases are interleaved, so a busy spell of the machine
    // does not fall on one case alone.
    double fastest(const std::string &name) const
    {
        const auto found = times.find(name);
        if (found == times.end() || found->second.empty())
            return 0;
        return *std::min_element(found->second.begin(), found->second.end());
    }

private:
    std::map<std::string, std::vector<double>> times;
};

} // namespace

int main(int argc, char **argv)
{
    // Interleave the repetitions of the four cases unless the command line says otherwise.
    std::vector<char *> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    fixture.path = dir.filePath(QStringLiteral("bench.gba"));
    fixture.absent = colours(77);
    {
        const QByteArray rom = makeRom(colours(5));
        QFile file(fixture.path);
        if (!file.open(QIODevice::WriteOnly) || file.write(rom) != rom.size() || !file.flush()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(fixture.path));
            return 1;
        }
        // The measurements mean nothing unless the patterns really are absent and the step
        // really crosses the ROM.
        if (PaletteSearch::SearchRawPalette(rom, fixture.absent, 0)
            || PaletteSearch::SearchCompressedPalette(rom, fixture.absent, 0).outcome
                   != PaletteSearch::CompressedSearchOutcome::NotFound
            || PaletteSearch::FindCompressedNeighbour(rom, 0, true) != RomSize - 40) {
            std::fprintf(stderr, "the generated ROM does not fit the benchmark\n");
            return 1;
        }
    }

    const std::vector<std::pair<const char *, void (*)(benchmark::State &)>> cases{
        {"read", readRom},
        {"raw_search", rawSearch},
        {"compressed_search", compressedSearch},
        {"compressed_step", compressedStep},
    };
    for (const auto &[name, function] : cases) {
        benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(0.1)
            ->Repetitions(30);
    }

    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double base = reporter.fastest("read");
    if (base <= 0)
        return 1;
    for (const auto &[name, function] : cases) {
        if (const double time = reporter.fastest(name); time > 0)
            std::printf("%s ratio %.3f\n", name, time / base);
    }
    return 0;
}
