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

    // "ratio <ours> / <anchor> = 1.23", when both ran; of their medians when they were repeated.
    void printRatio(const char* ours, const char* anchor) const
    {
        auto find = [this](const std::string& name) {
            const auto median = realTimes.find(name + "_median");
            return median != realTimes.end() ? median : realTimes.find(name);
        };
        const auto a = find(ours);
        const auto b = find(anchor);
        if (a != realTimes.end() && b != realTimes.end() && b->second > 0)
            std::printf("ratio %s / %s = %.2f\n", ours, anchor, a->second / b->second);
    }
};

} // namespace sq::bench
