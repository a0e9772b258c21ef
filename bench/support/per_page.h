#pragma once

// A benchmark that runs one piece of work per iteration over a set of pages in turn and
// reports the median and the slowest page beside the mean.

#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace sq::bench {

template <class Page, class Work>
void timePerPage(benchmark::State& state, const std::vector<Page>& pages, Work work)
{
    size_t i = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto result = work(pages[i++ % pages.size()]);
        ms.push_back(timer.nsecsElapsed() / 1e6);
        benchmark::DoNotOptimize(result);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["slowest_ms"] = ms.back();
}

} // namespace sq::bench
