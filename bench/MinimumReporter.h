#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// Takes the fastest repetition of each case (the cost with nothing else in the way) from the
// "min" aggregate and keeps the console to the summaries. Cases report in nanoseconds.
class MinimumReporter : public benchmark::ConsoleReporter
{
public:
    MinimumReporter()
        : ConsoleReporter(OO_None)
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                seconds[run.run_name.function_name] = run.GetAdjustedRealTime() / 1e9;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> seconds;
};

// Repetitions of a case with their fastest as the "min" aggregate, in nanoseconds of real time.
inline benchmark::internal::Benchmark *withMinimum(benchmark::internal::Benchmark *b, double minTime,
                                                   int repetitions)
{
    return b->Unit(benchmark::kNanosecond)
        ->UseRealTime()
        ->MinTime(minTime)
        ->Repetitions(repetitions)
        ->ComputeStatistics("min",
                            [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly(true);
}
