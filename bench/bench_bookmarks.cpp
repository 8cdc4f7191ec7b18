// What filling the bookmark lists and removing every bookmark of a game cost next to the file
// work they cannot avoid: the bar (as Open ROM fills it) and the bookmark window's list over
// reading and listing the bookmark file alone, for 10,000 entries of one game; Remove All of
// 4,000 entries over one write of that file by the store (and over the bare safe write). Each case is timed one operation at a time,
// its setup outside the clock, and its repetitions are interleaved with the other cases'.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QRadioButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "bookmarks/frmBookmarks.h"
#include "bookmarks/modINI.h"
#include "editor/frmMain.h"
#include "io/SafeFile.h"
#include "support/MainWindowFixture.h"
#include "support/RomBuilder.h"
#include "support/TestApp.h"

#include "RepetitionReporter.h"

namespace {

constexpr int FillEntries = 10000;
constexpr int RemovedEntries = 4000;
const QString Game = QStringLiteral("ABCD");

// Another game's bookmarks, which every write keeps.
const QByteArray otherGame = "[WXYZ]\r\nTitle screen=00001234\r\nMap=00ABCDEF\r\n";

// 10,000 distinct descriptions in no order, of mixed case, on lines short enough that the
// listing holds every one of them (the listing stops at 70,000 characters).
QByteArray fillFile()
{
    const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::mt19937 random(18);
    std::vector<QByteArray> keys;
    for (int i = 0; i < FillEntries; ++i) {
        QByteArray key;
        for (int n = i * 7 + 1000, d = 0; d < 3; ++d, n /= 36)
            key += digits[n % 36];
        for (char &c : key) {
            if (c >= 'a' && random() % 2)
                c = char(c - 'a' + 'A');
        }
        keys.push_back(key);
    }
    std::shuffle(keys.begin(), keys.end(), random);
    QByteArray text = "[" + Game.toLatin1() + "]\r\n";
    for (const QByteArray &key : keys)
        text += key + "=1\r\n";
    return text + otherGame;
}

// 4,000 bookmarks as the window stores them (description, eight-digit offset).
QByteArray removeFile()
{
    QByteArray text = otherGame + "[" + Game.toLatin1() + "]\r\n";
    for (int i = 0; i < RemovedEntries; ++i)
        text += QStringLiteral("Pal%1=%2\r\n").arg(i, 4, 10, QLatin1Char('0')).arg(i * 0x40 + 0x100, 8, 16, QLatin1Char('0')).toUpper().toLatin1();
    return text;
}

bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

// A main window with the ROM of game ABCD open and its bookmark window made, over a bookmark
// file of its own.
struct Setting
{
    explicit Setting(const QByteArray &ini)
        : ini(ini)
    {
        put(bookmarkFilePath(app.dir.path()), ini);
        main = openRom(app, RomBuilder(0x1000, "ABCD"), QStringLiteral("game.gba"));
        window = app.registry->form<frmBookmarks>();
    }
    QString iniPath() const { return bookmarkFilePath(app.dir.path()); }

    TestApp app;
    QByteArray ini;
    frmMain *main = nullptr;
    frmBookmarks *window = nullptr;
};

std::unique_ptr<Setting> filling;
std::unique_ptr<Setting> removing;

using Clock = std::chrono::steady_clock;

// Times one operation per iteration; prepare runs first, off the clock.
template <typename Prepare, typename Operation>
void timed(benchmark::State &state, const Prepare &prepare, const Operation &operation)
{
    for (auto _ : state) {
        prepare();
        const Clock::time_point start = Clock::now();
        operation();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

void nothing() {}

void listFile(benchmark::State &state)
{
    timed(state, nothing, [] { benchmark::DoNotOptimize(ListIniKeys(filling->iniPath(), Game)); });
}

void fillBar(benchmark::State &state)
{
    timed(state, nothing, [] { filling->main->LoadINIMain(); });
}

void fillWindow(benchmark::State &state)
{
    timed(state, nothing, [] { filling->window->LoadINI(); });
}

void writeFile(benchmark::State &state)
{
    const QString copy = removing->app.path(QStringLiteral("copy.ini"));
    timed(state, nothing, [&] { benchmark::DoNotOptimize(SafeFile::write(copy, removing->ini)); });
}

// One operation of the store on the same file: read, parse, one entry removed, one safe write.
// The old Remove All did this once per entry.
void deleteOne(benchmark::State &state)
{
    const QString copy = removing->app.path(QStringLiteral("one.ini"));
    timed(
        state, [&] { put(copy, removing->ini); },
        [&] { benchmark::DoNotOptimize(DeleteIniKey(copy, Game, QStringLiteral("Pal1234"))); });
}

void removeAll(benchmark::State &state)
{
    timed(
        state,
        [] {
            put(removing->iniPath(), removing->ini);
            removing->window->LoadINI();
            removing->window->optRemoveType[0]->setChecked(true);
            removing->app.dialogs.questionAnswers = {true};
        },
        [] { removing->window->cmdRemove_Click(); });
}

// The figures mean nothing unless every entry is listed, filled and removed.
bool checked()
{
    if (ListIniKeys(filling->iniPath(), Game).size() != FillEntries)
        return false;
    filling->main->LoadINIMain();
    filling->window->LoadINI();
    if (filling->main->cboLoadedBookmark->count() != FillEntries || filling->window->lstBookmark->count() != FillEntries)
        return false;
    for (int row = 0; row < FillEntries; row += 97) {
        if (filling->main->cboLoadedBookmark->itemText(row) != filling->window->lstBookmark->item(row)->text())
            return false;
    }
    removing->window->LoadINI();
    if (removing->window->lstBookmark->count() != RemovedEntries)
        return false;
    removing->window->optRemoveType[0]->setChecked(true);
    removing->app.dialogs.questionAnswers = {true};
    removing->window->cmdRemove_Click();
    QFile file(removing->iniPath());
    return ListIniKeys(removing->iniPath(), Game).isEmpty() && file.open(QIODevice::ReadOnly)
        && file.readAll().startsWith(otherGame) && removing->app.dialogs.shown.size() == 1;
}

} // namespace

int main(int argc, char **argv)
{
    initializeInterleaved(argc, argv);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    initTestResources();
    filling = std::make_unique<Setting>(fillFile());
    removing = std::make_unique<Setting>(removeFile());
    if (!checked()) {
        std::fprintf(stderr, "the bookmark files do not fit the benchmark\n");
        return 1;
    }

    const std::vector<std::pair<const char *, void (*)(benchmark::State &)>> cases{
        {"bookmarks_list_file", listFile},   {"bookmarks_fill_bar", fillBar},
        {"bookmarks_fill_window", fillWindow}, {"bookmarks_write_file", writeFile},
        {"bookmarks_delete_one", deleteOne}, {"bookmarks_remove_all", removeAll},
    };
    for (const auto &[name, function] : cases) {
        benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3)
            ->Repetitions(15)
            ->ComputeStatistics("min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
            ->ComputeStatistics("max", [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); })
            ->ReportAggregatesOnly(true);
    }
    RepetitionReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Each case's median over its baseline's median, its fastest and slowest repetition after.
    const double list = reporter.seconds["bookmarks_list_file"].median;
    const double write = reporter.seconds["bookmarks_write_file"].median;
    const double storeWrite = reporter.seconds["bookmarks_delete_one"].median;
    if (list <= 0 || write <= 0 || storeWrite <= 0 || !reporter.printRatio("bookmarks_fill_bar", list)
        || !reporter.printRatio("bookmarks_fill_window", list))
        return 1;
    // Remove All over one write of the file by the store (what the old Remove All repeated for
    // every entry), and over the bare safe write of the file's bytes (no reading, no parsing).
    const RepetitionReporter::Seconds removed = reporter.seconds["bookmarks_remove_all"];
    std::printf("bookmarks_remove_all ratio %.4f (min %.4f, max %.4f)\n", removed.median / storeWrite,
                removed.min / storeWrite, removed.max / storeWrite);
    std::printf("bookmarks_remove_all_over_bare_write ratio %.4f (min %.4f, max %.4f)\n", removed.median / write,
                removed.min / write, removed.max / write);
    const double fill = std::max(reporter.seconds["bookmarks_fill_bar"].median, reporter.seconds["bookmarks_fill_window"].median);
    std::printf("bookmarks_fill ratio %.4f\n", fill / list);
    filling.reset();
    removing.reset();
    return 0;
}
