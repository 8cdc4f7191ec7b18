// What the tile view's redraws cost next to the 55 ms in which a redraw must fit: the tiles
// read from the ROM file, decoded and drawn at 2x; drawn again after one colour changed (the
// tiles kept, nothing read); and an LZ77 stream read, decoded and drawn.
#include "gfx/TileSheet.h"
#include "gfx/TileSource.h"
#include "rom/Lz77.h"

#include "RepetitionReporter.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

constexpr double RedrawIntervalSeconds = 0.055;
constexpr int Tiles4bpp = 1024;
// The raw tiles take 1024 * 32 = 0x8000 bytes, from 0x1000 up to 0x9000, so they end before the
// stream at 0x20000. A change to the offsets or the tile count must keep the two apart.
constexpr qint64 RawAt = 0x1000;
constexpr qint64 StreamAt = 0x20000;
constexpr int StreamBytes = 16 * 1024;

// Tile data as a game's: runs of a colour and busier pixels, so the stream has
// back-references as well as literals.
QByteArray gameLikeTiles(int bytes)
{
    // The fixed seed gives each run of the program the same tiles, so its timings can be compared.
    // Both calls start the generator afresh, so the stream holds the same bytes as the first 16
    // KiB of the raw tiles.
    QRandomGenerator rng(0x711E5);
    QByteArray out;
    while (out.size() < bytes) {
        if (rng.bounded(2))
            out += QByteArray(1 + rng.bounded(24), char(rng.bounded(256)));
        else
            for (int k = rng.bounded(16); k > 0; --k)
                out += char(rng.bounded(256));
    }
    // The last run can overshoot by up to 23 bytes. Rom replaces exactly this many bytes of its
    // image, and a longer result would shift what lies behind them.
    out.truncate(bytes);
    return out;
}

QStringList palette(int seed)
{
    QStringList codes;
    for (int c = 0; c < 16; ++c) {
        // A 15-bit colour, written low byte first: c = 1 with seed 1 gives 0x0C64, the code
        // "640C". The mask wraps larger sums: c = 15 with seed 1 gives 0x800E, cut to 0x000E, the
        // code "0E00".
        const int value = (c * 0x0843 + seed * 0x0421) & 0x7FFF;
        codes << QStringLiteral("%1%2").arg(value & 0xFF, 2, 16, QLatin1Char('0')).arg(value >> 8, 2, 16, QLatin1Char('0')).toUpper();
    }
    return codes;
}

struct Rom
{
    // Removes the directory with the ROM in it when the Rom is destroyed, so the Rom must outlive
    // the benchmarks that read its path.
    QTemporaryDir dir;
    QString path;
    Rom()
    {
        QByteArray bytes(0x40000, '\0');
        bytes.replace(RawAt, Tiles4bpp * 32, gameLikeTiles(Tiles4bpp * 32));
        const QByteArray stream = Lz77::Encode(gameLikeTiles(StreamBytes));
        bytes.replace(StreamAt, stream.size(), stream);
        path = dir.filePath(QStringLiteral("bench.gba"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
};

Tiles::RenderStyle twoTimes()
{
    Tiles::RenderStyle style;
    style.zoom = 2;
    return style;
}

void renderTiles4bpp(benchmark::State &state, const Rom &rom)
{
    const Tiles::ColourTable colours = Tiles::ColoursOf(palette(1));
    QImage picture;
    for (auto _ : state) {
        const TileSource::TileBytes read = TileSource::ReadRaw(rom.path, RawAt, Tiles4bpp * 32);
        const Tiles::TileSheet sheet = Tiles::DecodeTiles(read.bytes, Tiles::Depth::Bpp4, 8);
        Tiles::RenderSheet(sheet, colours, twoTimes(), picture);
        benchmark::DoNotOptimize(picture.constBits());
        // Together with the pointer handed out above, this makes the compiler take the pixels as
        // read, so it can't drop the drawing.
        benchmark::ClobberMemory();
    }
    // 8 tiles of 8 pixels at 2x are 128 wide, and 1024 / 8 = 128 rows of tiles are 2048 high.
    if (picture.size() != QSize(8 * 8 * 2, Tiles4bpp / 8 * 8 * 2))
        state.SkipWithError("wrong picture");
}

void recolourTiles4bpp(benchmark::State &state, const Rom &rom)
{
    const TileSource::TileBytes read = TileSource::ReadRaw(rom.path, RawAt, Tiles4bpp * 32);
    const Tiles::TileSheet sheet = Tiles::DecodeTiles(read.bytes, Tiles::Depth::Bpp4, 8);
    QStringList codes = palette(1);
    QImage picture;
    Tiles::RenderSheet(sheet, Tiles::ColoursOf(codes), twoTimes(), picture);
    // Takes the seed through 1 to 6 and 0, so from the second pass on entry 5 differs from the one
    // before: "702D" for seed 1, then "9131" for seed 2.
    int turn = 0;
    for (auto _ : state) {
        // One colour typed anew: the palette's colours again, the picture drawn from the sheet.
        codes[5] = palette(++turn % 7)[5];
        Tiles::RenderSheet(sheet, Tiles::ColoursOf(codes), twoTimes(), picture);
        benchmark::DoNotOptimize(picture.constBits());
        benchmark::ClobberMemory();
    }
}

void renderTilesLz77(benchmark::State &state, const Rom &rom)
{
    const Tiles::ColourTable colours = Tiles::ColoursOf(palette(2));
    QImage picture;
    for (auto _ : state) {
        const TileSource::TileBytes read = TileSource::ReadStream(rom.path, StreamAt);
        const Tiles::TileSheet sheet = Tiles::DecodeTiles(read.bytes, Tiles::Depth::Bpp4, 8);
        Tiles::RenderSheet(sheet, colours, twoTimes(), picture);
        benchmark::DoNotOptimize(picture.constBits());
        benchmark::ClobberMemory();
        if (read.bytes.size() != StreamBytes)
            state.SkipWithError("no stream");
    }
}

} // namespace

int main(int argc, char **argv)
{
    initializeInterleaved(argc, argv);
    const Rom rom;
    const struct
    {
        const char *name;
        void (*run)(benchmark::State &, const Rom &);
    } cases[] = {
        {"render_tiles_4bpp", renderTiles4bpp},
        {"recolour_tiles_4bpp", recolourTiles4bpp},
        {"render_tiles_lz77", renderTilesLz77},
    };
    for (const auto &c : cases) {
        // The lambda holds rom by reference and is first called in RunSpecifiedBenchmarks, so rom
        // has to stay alive until that returns.
        withRepetitions(benchmark::RegisterBenchmark(c.name, [&rom, run = c.run](benchmark::State &state) { run(state, rom); }),
                        0.05, 15);
    }
    RepetitionReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    for (const auto &c : cases) {
        if (!reporter.printRatio(c.name, RedrawIntervalSeconds))
            return 1;
    }
    return 0;
}
