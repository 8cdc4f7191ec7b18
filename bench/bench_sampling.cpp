// What one eyedropper tick costs next to the 10 ms at which it runs: the pixel read, the boxes,
// the slider drawn again and everything that changed painted. The screen is a picture of our
// own, so the figure is the picker's share of the tick, the same on every desktop.
#include <QApplication>
#include <QLabel>
#include <QTest>


#include "RepetitionReporter.h"

#include "picker/FakeScreenSampler.h"
#include "picker/PickerSampling.h"
#include "picker/frmColorPicker.h"
#include "support/TestApp.h"

namespace {

constexpr double TickIntervalSeconds = 0.010;

void sampleTick(benchmark::State &state)
{
    TestApp app;
    FakeScreenSampler screen;
    AppContext context = app.registry->context();
    context.sampler = &screen;
    app.registry = std::make_unique<FormRegistry>(context);
    frmColorPicker *w = frmColorPicker::Show(*app.registry);
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("the picker was not shown");
    QTest::mousePress(w->imgEyedropper, Qt::LeftButton, Qt::NoModifier, QPoint(16, 16));
    // The first tick switches to mode H and draws the field; the ones after it are measured.
    w->sampling->tmrScreenColor_Timer();
    QCoreApplication::processEvents();

    // The pointer moves over a changing screen: each tick reads another colour.
    const QRgb colours[] = {qRgb(200, 40, 90), qRgb(30, 180, 220)};
    int n = 0;
    for (auto _ : state) {
        screen.screen.setPixel(screen.cursor, colours[n++ & 1]);
        w->sampling->tmrScreenColor_Timer();
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(w->imgEyedropper, Qt::LeftButton, Qt::NoModifier, QPoint(16, 16));
    w->close();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    // No display is needed: the window draws offscreen unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    initTestResources();
    int count = argc;
    benchmark::Initialize(&count, argv);
    withRepetitions(benchmark::RegisterBenchmark("sample_tick", sampleTick), 0.2, 9);
    RepetitionReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.printRatio("sample_tick", TickIntervalSeconds) ? 0 : 1;
}
