// What `zixara-cli find ROM` costs as a whole process (start, search, output, exit) next to
// `cat ROM > /dev/null`: the least any program that reads the ROM pays. Both are started with
// posix_spawn, their output to /dev/null, and waited for; the ROM is 32 MiB of random bytes
// with the four colours near its end, in the page cache for both. Printed as
// `cli_find over_cat ratio R (min A, max B)`.
#include "RepetitionReporter.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr qint64 RomSize = 32 * 1024 * 1024;
std::string romPath;

// Runs the program with stdout and stderr on /dev/null; its exit code, or -1.
int runQuiet(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::vector<std::string> findCommand()
{
    return {ZIXARA_CLI_PATH, "find", romPath, "FF7F", "1F00", "E003", "007C"};
}

std::vector<std::string> catCommand() { return {"cat", romPath}; }

void measure(benchmark::State &state, const std::vector<std::string> &command, int expected)
{
    for (auto _ : state) {
        if (runQuiet(command) != expected) {
            state.SkipWithError("the process failed");
            return;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // Random bytes never hold the four colours by chance; they go near the end.
    QByteArray rom(RomSize, Qt::Uninitialized);
    std::mt19937 random(28);
    for (qint64 at = 0; at < RomSize; at += 4) {
        const quint32 word = random();
        std::memcpy(rom.data() + at, &word, 4);
    }
    rom.replace(RomSize - 0x1000, 8, QByteArray::fromHex("FF7F1F00E003007C"));
    romPath = dir.filePath(QStringLiteral("rom.gba")).toStdString();
    QFile file(QString::fromStdString(romPath));
    if (!file.open(QIODevice::WriteOnly) || file.write(rom) != rom.size() || !file.flush())
        return 1;
    file.close();
    if (runQuiet(findCommand()) != 0 || runQuiet(catCommand()) != 0) {
        std::fprintf(stderr, "zixara-cli find or cat did not run\n");
        return 1;
    }

    initializeInterleaved(argc, argv);
    withRepetitions(benchmark::RegisterBenchmark("cli_find", [](benchmark::State &state) { measure(state, findCommand(), 0); }),
                    0.2, 20);
    withRepetitions(benchmark::RegisterBenchmark("cat", [](benchmark::State &state) { measure(state, catCommand(), 0); }),
                    0.2, 20);
    RepetitionReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const RepetitionReporter::Seconds cat = reporter.seconds["cat"];
    const RepetitionReporter::Seconds find = reporter.seconds["cli_find"];
    if (cat.median <= 0 || find.median <= 0)
        return 1;
    std::printf("cli_find over_cat ratio %.4f (min %.4f, max %.4f)\n", find.median / cat.median, find.min / cat.median,
                find.max / cat.median);
    return 0;
}
