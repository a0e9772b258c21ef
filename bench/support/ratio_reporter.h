#pragma once

// A console reporter that keeps each run's real time, so that a benchmark's main can print
// its figures beside their anchors measured in the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace sq::bench {

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> realTimes;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred)
                realTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // "ratio <ours> / <anchor> = 1.23", when both ran.
    void printRatio(const char* ours, const char* anchor) const
    {
        const auto a = realTimes.find(ours);
        const auto b = realTimes.find(anchor);
        if (a != realTimes.end() && b != realTimes.end() && b->second > 0)
            std::printf("ratio %s / %s = %.2f\n", ours, anchor, a->second / b->second);
    }
};

} // namespace sq::bench
