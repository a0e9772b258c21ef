// The surah information texts of the 114 sample records, parsed as the view parses them
// (the sections of each record, each section's blocks, each block's runs), beside the anchor
// measured in the same run: the study-text normaliser (normalizeForMatch) over the same
// texts. Goal: the whole parse under 20 ms.
//   build/bench/study/bench_surah_info_text  (SQ_ASSET_DIR: another asset folder)

#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "data/study/vererivoru_extras_repository.h"
#include "features/quran/shared/reader_study_text.h"
#include "features/study/surah_info/surah_info_text.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace sq;

// The list is filled once, on the first call, and every later call returns the same one, so both
// benchmarks run over identical texts. It can hold fewer than 114 records, or none, so callers
// check for empty.
const QList<SurahInfo>& records()
{
    static const QList<SurahInfo> all = [] {
        // Static, so the folders outlive this lambda and last until the program exits, while the
        // repository goes as soon as the list is read.
        static testing::TempAppFolders folders;
        VererivoruExtrasRepository extras;
        QList<SurahInfo> read;
        for (int surah = 1; surah <= 114; ++surah) {
            QFuture<std::optional<SurahInfo>> info = extras.surahInfo(surah);
            bench::waitFor([&] { return info.isFinished(); }, 60000);
            // The count is tested first because result() would block on a future that has no
            // result yet. A surah with no result or an empty optional is left out.
            if (info.resultCount() && info.result())
                read.append(*info.result());
        }
        return read;
    }();
    return all;
}

void BM_ParseSampleRecords(benchmark::State& state)
{
    const QList<SurahInfo>& all = records();
    if (all.isEmpty()) {
        state.SkipWithError("no sample records (build the assets)");
        return;
    }
    qsizetype blocks = 0;
    for (auto _ : state) {
        // Restarted in each iteration, so the counter gives the blocks of one pass and not a sum
        // that grows with the iteration count.
        blocks = 0;
        for (const SurahInfo& info : all) {
            for (const SurahInfoSection& section : surahInfoSections(info)) {
                for (const SurahInfoBlock& block : readSurahInfoText(section.text)) {
                    benchmark::DoNotOptimize(surahInfoRuns(block.text));
                    ++blocks;
                }
            }
        }
    }
    state.counters["records"] = double(all.size());
    state.counters["blocks"] = double(blocks);
}
BENCHMARK(BM_ParseSampleRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

// The split into sections is timed here too, as in the parse, so the ratio compares the work done
// on each section's text.
void BM_NormalizeSampleRecords(benchmark::State& state)
{
    const QList<SurahInfo>& all = records();
    if (all.isEmpty()) {
        state.SkipWithError("no sample records (build the assets)");
        return;
    }
    for (auto _ : state) {
        for (const SurahInfo& info : all) {
            for (const SurahInfoSection& section : surahInfoSections(info))
                benchmark::DoNotOptimize(normalizeForMatch(section.text));
        }
    }
}
// UseRealTime adds "/real_time" to the reported name, and main's printRatio call spells both names
// with it.
BENCHMARK(BM_NormalizeSampleRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // An empty SQ_ASSET_DIR counts as unset; then a non-empty SQ_SAMPLE_ASSET_DIR wins over the
    // built-in default.
    if (qEnvironmentVariableIsEmpty("SQ_ASSET_DIR")) {
        const QByteArray samples = qgetenv("SQ_SAMPLE_ASSET_DIR");
        qputenv("SQ_ASSET_DIR", samples.isEmpty() ? QByteArray(SQ_DEFAULT_ASSET_DIR) : samples);
    }
    qputenv("SQ_TEST_MODE", "1");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // This first call to records() does the loading, ahead of any timed loop.
    std::printf("records: %lld\n", static_cast<long long>(records().size()));
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_ParseSampleRecords/real_time", "BM_NormalizeSampleRecords/real_time");
    benchmark::Shutdown();
    return 0;
}
