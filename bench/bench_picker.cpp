// What each picker rendering costs next to the 55 ms at which the slider drag redraws the big
// box. Each case draws into an image kept between iterations, as the window keeps its own.
#include "picker/Surfaces.h"

#include "RepetitionReporter.h"

#include <string>
#include <vector>

using namespace Surfaces;

namespace {

// In seconds, the unit the reporter keeps its times in, so the two divide directly.
constexpr double RedrawIntervalSeconds = 0.055;

// A colour that sends every rendering through its general path (no channel at an end).
PickerColorState sampleState()
{
    PickerColorState state;
    state.intColorAngle = 892;
    state.bytSaturation = 170;
    state.bytLuminance = 200;
    return state;
}

template <typename Render>
void renderCase(benchmark::State &state, QSize size, const Render &render)
{
    // Made once outside the loop, so allocation is not timed. Every iteration draws over the
    // previous one's pixels.
    QImage image(size, QImage::Format_RGB32);
    for (auto _ : state) {
        render(image);
        // Nothing reads the pixels back, so these two calls keep the compiler from dropping the
        // writes as unused.
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
}

const PickerColorState colour = sampleState();
const QSize field(FieldSize, FieldSize);
const QSize slider(SliderWidth, SliderHeight);

struct Case
{
    const char *name;
    QSize size;
    // A plain function pointer: the lambdas in the table must capture nothing to convert to it.
    // They can still use colour, which has static storage.
    void (*render)(QImage &);
};

const std::vector<Case> cases{
    {"render_Bigbox3D", field, [](QImage &i) { Bigbox3D(i, colour.intColorAngle); }},
    {"render_RainBowBigbox_S", field,
     [](QImage &i) { RainBowBigbox(i, false, true, colour.bytSaturation, colour.bytLuminance); }},
    {"render_RainBowBigbox_B", field,
     [](QImage &i) { RainBowBigbox(i, true, false, colour.bytSaturation, colour.bytLuminance); }},
    {"render_BigboxFixedRed", field, [](QImage &i) { BigboxFixedRed(i, 100); }},
    {"render_BigboxFixedGreen", field, [](QImage &i) { BigboxFixedGreen(i, 100); }},
    {"render_BigboxFixedBlue", field, [](QImage &i) { BigboxFixedBlue(i, 100); }},
    {"render_RainBowThinBox", slider, [](QImage &i) { RainBowThinBox(i); }},
    {"render_FadeThinBoxToGrey", slider,
     [](QImage &i) { FadeThinBoxToGrey(i, colour.intColorAngle, colour.bytLuminance); }},
    {"render_FadeThinBoxToBlack", slider,
     [](QImage &i) {
         FadeThinBoxToBlack(i, thinBoxBackground(colour.intColorAngle, colour.bytSaturation));
     }},
    {"render_opt3RedPaintPicThinBox", slider, [](QImage &i) { opt3RedPaintPicThinBox(i, 20, 30); }},
    {"render_opt4GreenPaintPicThinBox", slider,
     [](QImage &i) { opt4GreenPaintPicThinBox(i, 10, 30); }},
    {"render_opt5BluePaintPicThinBox", slider,
     [](QImage &i) { opt5BluePaintPicThinBox(i, 10, 20); }},
};

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the run, since it parses the command line and turns interleaving on.
    initializeInterleaved(argc, argv);

    for (const Case &c : cases) {
        // The name given here is the key under which the reporter files the times. At least 0.05 s
        // per repetition, 15 repetitions.
        withRepetitions(benchmark::RegisterBenchmark(
                        c.name, [c](benchmark::State &state) { renderCase(state, c.size, c.render); }),
                    0.05, 15);
    }
    RepetitionReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    for (const Case &c : cases) {
        // A median of 1.1 ms prints as ratio 0.0200 (0.0011 / 0.055). A case without a result,
        // such as one left out by a command-line filter, ends the program with 1 and the cases
        // after it are not printed.
        if (!reporter.printRatio(c.name, RedrawIntervalSeconds))
            return 1;
    }
    return 0;
}
