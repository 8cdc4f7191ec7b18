#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Keeps the median, the fastest and the slowest repetition of each case (from the aggregates)
// and keeps the console to the summaries. Cases report in nanoseconds.
class RepetitionReporter : public benchmark::ConsoleReporter
{
public:
    struct Seconds
    {
        double median = 0, min = 0, max = 0;
    };

    RepetitionReporter()
        : ConsoleReporter(OO_None)
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Aggregate)
                continue;
            Seconds &s = seconds[run.run_name.function_name];
            const double time = run.GetAdjustedRealTime() / 1e9;
            if (run.aggregate_name == "median")
                s.median = time;
            else if (run.aggregate_name == "min")
                s.min = time;
            else if (run.aggregate_name == "max")
                s.max = time;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints `name ratio R (min, max)` over baseSeconds; false when the case did not run.
    bool printRatio(const std::string &name, double baseSeconds) const
    {
        const auto found = seconds.find(name);
        if (found == seconds.end() || found->second.median <= 0)
            return false;
        const Seconds &s = found->second;
        std::printf("%s ratio %.4f (min %.4f, max %.4f)\n", name.c_str(), s.median / baseSeconds,
                    s.min / baseSeconds, s.max / baseSeconds);
        return true;
    }

    std::map<std::string, Seconds> seconds;
};

// Repetitions of a case with the median, min and max aggregates, in nanoseconds of real time.
inline benchmark::internal::Benchmark *withRepetitions(benchmark::internal::Benchmark *b, double minTime,
                                                       int repetitions)
{
    return b->Unit(benchmark::kNanosecond)
        ->UseRealTime()
        ->MinTime(minTime)
        ->Repetitions(repetitions)
        ->ComputeStatistics("min",
                            [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max",
                            [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly(true);
}

// Initializes the benchmark library with the repetitions of the cases interleaved, unless the
// command line says otherwise (a later flag wins).
inline void initializeInterleaved(int argc, char **argv)
{
    static std::vector<char *> args;
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.assign(argv, argv + argc);
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
}
