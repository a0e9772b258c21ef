// The playback service's position handler per player report over a 285-ayah surah (the
// ayah lookup, the merge into a new state and its publication), beside copying the state
// alone, in nanoseconds per report; and the same handler in an each-ayah passage with the
// listener's turn (the unit's end checked on every report), beside the plain surah; and in a
// passage of ayahs 5-9, where both ayah-step checks (back and forward, bounded by the passage)
// run on every report, beside the plain surah. The plain surah's reports move the resume
// point along (once per ayah); beside them, the same reports with the point left alone (the
// status not playing). The ratios are printed at the end.

#include "bench/support/ratio_reporter.h"
#include "packages/quran_audio/tests/audio_service_rig.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace std::chrono_literals;
using sq::testing::AudioServiceRig;

constexpr int kAyahs = 285;
constexpr qint64 kAyahMs = 4000;

AudioServiceRig& rig()
{
    static AudioServiceRig* made = [] {
        auto* r = new AudioServiceRig;
        r->timings.surahs.insert(2, sq::testing::evenTimings(2, kAyahs, 500, kAyahMs - 200, 200));
        r->player->defaultDuration = std::chrono::milliseconds(kAyahs * kAyahMs + 1000);
        QFuture<void> played = r->service->playSurah(2);
        QElapsedTimer waited;
        waited.start();
        while (!played.isFinished() && waited.elapsed() < 5000)
            QCoreApplication::processEvents();
        if (!r->service->timedSurahLoaded())
            std::fprintf(stderr, "the surah did not load with its timings\n");
        return r;
    }();
    return *made;
}

void settle(const QFuture<void>& command)
{
    QElapsedTimer waited;
    waited.start();
    while (!command.isFinished() && waited.elapsed() < 5000)
        QCoreApplication::processEvents();
}

// The whole surah as one each-ayah passage, each ayah twice with the listener's turn.
AudioServiceRig& passageRig()
{
    static AudioServiceRig* made = [] {
        auto* r = new AudioServiceRig;
        r->timings.surahs.insert(2, sq::testing::evenTimings(2, kAyahs, 500, kAyahMs - 200, 200));
        r->player->defaultDuration = std::chrono::milliseconds(kAyahs * kAyahMs + 1000);
        sq::QuranPassageOptions options;
        options.eachAyah = 2;
        options.talqeen = sq::QuranTalqeen::fromPercent(100);
        settle(r->service->playAyahRange({2, 1, kAyahs}, options));
        if (!r->service->timedSurahLoaded() || !r->service->currentState().talqeenActive)
            std::fprintf(stderr, "the passage did not start with its timings\n");
        return r;
    }();
    return *made;
}

// Ayahs 5-9 of the surah as one passage, heard once.
AudioServiceRig& shortPassageRig()
{
    static AudioServiceRig* made = [] {
        auto* r = new AudioServiceRig;
        r->timings.surahs.insert(2, sq::testing::evenTimings(2, kAyahs, 500, kAyahMs - 200, 200));
        r->player->defaultDuration = std::chrono::milliseconds(kAyahs * kAyahMs + 1000);
        settle(r->service->playAyahRange({2, 5, 9}));
        if (!r->service->timedSurahLoaded() || !r->service->currentState().canStepForward)
            std::fprintf(stderr, "the passage did not start with its timings\n");
        return r;
    }();
    return *made;
}

// The plain surah published as buffering: the resume point does not follow the reports.
AudioServiceRig& unfollowedRig()
{
    static AudioServiceRig* made = [] {
        auto* r = new AudioServiceRig;
        r->timings.surahs.insert(2, sq::testing::evenTimings(2, kAyahs, 500, kAyahMs - 200, 200));
        r->player->defaultDuration = std::chrono::milliseconds(kAyahs * kAyahMs + 1000);
        settle(r->service->playSurah(2));
        sq::QuranAudioPlaybackState buffering = r->service->currentState();
        buffering.status = sq::QuranPlaybackStatus::buffering;
        r->service->setStateForTesting(buffering);
        return r;
    }();
    return *made;
}

// Reports along the whole surah, 50 ms apart, as the player coalesces them.
void reportAlongTheSurah(benchmark::State& state, AudioServiceRig& r)
{
    r.published.clear();
    QObject::disconnect(r.service.get(), &sq::QuranAudioService::stateChanged, nullptr, nullptr);
    qint64 at = 0;
    const qint64 end = kAyahs * kAyahMs;
    for (auto _ : state) {
        at = at + 50 < end ? at + 50 : 0;
        r.player->tick(std::chrono::milliseconds(at));
        benchmark::DoNotOptimize(r.service->currentState().ayahNumber);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PositionReport(benchmark::State& state)
{
    reportAlongTheSurah(state, rig());
}
BENCHMARK(BM_PositionReport)->Unit(benchmark::kNanosecond)->UseRealTime();

void BM_PositionReportWithoutFollowing(benchmark::State& state)
{
    AudioServiceRig& r = unfollowedRig();
    reportAlongTheSurah(state, r);
    if (r.service->hasResumePoint())
        state.SkipWithError("the resume point followed");
}
BENCHMARK(BM_PositionReportWithoutFollowing)->Unit(benchmark::kNanosecond)->UseRealTime();

// Scattered reports (seeks): the lookup starts from its last ayah in vain.
void BM_PositionReportScattered(benchmark::State& state)
{
    AudioServiceRig& r = rig();
    qint64 at = 0;
    const qint64 end = kAyahs * kAyahMs;
    for (auto _ : state) {
        at = (at + 617 * kAyahMs + 37) % end;
        r.player->tick(std::chrono::milliseconds(at));
        benchmark::DoNotOptimize(r.service->currentState().ayahNumber);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PositionReportScattered)->Unit(benchmark::kNanosecond)->UseRealTime();

// Reports inside the first ayah's unit, every 50 ms from its start to just before its end:
// each one asks for the unit's end; none reaches it.
void BM_PositionReportEachAyahTurn(benchmark::State& state)
{
    AudioServiceRig& r = passageRig();
    r.published.clear();
    QObject::disconnect(r.service.get(), &sq::QuranAudioService::stateChanged, nullptr, nullptr);
    const qint64 first = 500;
    const qint64 last = kAyahMs - 200 - 50;
    qint64 at = first;
    for (auto _ : state) {
        at = at + 50 < last ? at + 50 : first;
        r.player->tick(std::chrono::milliseconds(at));
        benchmark::DoNotOptimize(r.service->currentState().repeatRemaining);
    }
    if (r.service->currentState().repeatWaiting)
        state.SkipWithError("a report reached the unit's end");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PositionReportEachAyahTurn)->Unit(benchmark::kNanosecond)->UseRealTime();

// Reports every 50 ms from ayah 5's start to short of ayah 9's end: each publication asks
// whether a step back and a step forward stay inside the passage.
void BM_PositionReportInPassage(benchmark::State& state)
{
    AudioServiceRig& r = shortPassageRig();
    r.published.clear();
    QObject::disconnect(r.service.get(), &sq::QuranAudioService::stateChanged, nullptr, nullptr);
    const qint64 first = 500 + 4 * kAyahMs;
    const qint64 last = 500 + 8 * kAyahMs + kAyahMs - 200 - 400;
    qint64 at = first;
    for (auto _ : state) {
        at = at + 50 < last ? at + 50 : first;
        r.player->tick(std::chrono::milliseconds(at));
        benchmark::DoNotOptimize(r.service->currentState().canStepForward);
    }
    if (r.service->currentState().status != sq::QuranPlaybackStatus::playing)
        state.SkipWithError("a report ended the passage");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PositionReportInPassage)->Unit(benchmark::kNanosecond)->UseRealTime();

void BM_CopyState(benchmark::State& state)
{
    const sq::QuranAudioPlaybackState s = rig().service->currentState();
    for (auto _ : state) {
        sq::QuranAudioPlaybackState copy = s;
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyState)->Unit(benchmark::kNanosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    rig();
    passageRig();
    shortPassageRig();
    unfollowedRig();
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_PositionReport/real_time", "BM_CopyState/real_time");
    reporter.printRatio("BM_PositionReport/real_time", "BM_PositionReportWithoutFollowing/real_time");
    reporter.printRatio("BM_PositionReportScattered/real_time", "BM_CopyState/real_time");
    reporter.printRatio("BM_PositionReportEachAyahTurn/real_time", "BM_PositionReport/real_time");
    reporter.printRatio("BM_PositionReportInPassage/real_time", "BM_PositionReport/real_time");
    benchmark::Shutdown();
    return 0;
}
