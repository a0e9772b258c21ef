// The player's coarse comparison per position report: the engine's position handler alone
// (the anchor), the same reports with the coarse state and one player attached (each report
// compared and dropped), and the comparison by itself, in nanoseconds per report. The ratios
// are printed at the end.

#include "bench/support/ratio_reporter.h"
#include "features/quran_audio/player/bottom_bar_player_state.h"
#include "features/quran_audio/player/coarse_playback_state.h"
#include "features/quran_audio/testing/listening_doubles.h"
#include "packages/quran_audio/tests/audio_service_rig.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using sq::testing::AudioServiceRig;

constexpr int kCoarseAyahs = 285;
constexpr qint64 kCoarseAyahMs = 4000;

AudioServiceRig* makeCoarseRig()
{
    auto* r = new AudioServiceRig;
    r->timings.surahs.insert(2, sq::testing::evenTimings(2, kCoarseAyahs, 500, kCoarseAyahMs - 200, 200));
    r->player->defaultDuration = std::chrono::milliseconds(kCoarseAyahs * kCoarseAyahMs + 1000);
    QFuture<void> played = r->service->playSurah(2);
    QElapsedTimer waited;
    waited.start();
    while (!played.isFinished() && waited.elapsed() < 5000)
        QCoreApplication::processEvents();
    r->published.clear();
    QObject::disconnect(r->service.get(), &sq::QuranAudioService::stateChanged, nullptr, nullptr);
    return r;
}

AudioServiceRig& plainRig()
{
    static AudioServiceRig* made = makeCoarseRig();
    return *made;
}

struct WatchedRig
{
    AudioServiceRig* audio = makeCoarseRig();
    sq::testing::ScriptedListeningEngine engine;
    sq::testing::ScriptedListeningDownloads downloads;
    sq::BottomBarPlayerState* player = nullptr;
};

WatchedRig& watchedRig()
{
    static WatchedRig* made = [] {
        auto* w = new WatchedRig;
        w->engine.service = w->audio->service.get();
        w->player = new sq::BottomBarPlayerState(w->engine, w->downloads, w->audio->clock);
        return w;
    }();
    return *made;
}

// Reports inside one ayah, 50 ms apart: position-only changes.
void reportInsideAnAyah(benchmark::State& state, AudioServiceRig& r)
{
    const qint64 first = 500 + 100 * kCoarseAyahMs;
    const qint64 last = first + kCoarseAyahMs - 400;
    qint64 at = first;
    for (auto _ : state) {
        at = at + 50 < last ? at + 50 : first;
        r.player->tick(std::chrono::milliseconds(at));
        benchmark::DoNotOptimize(r.service->currentState().position);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_EnginePositionReport(benchmark::State& state)
{
    reportInsideAnAyah(state, plainRig());
}
BENCHMARK(BM_EnginePositionReport)->Unit(benchmark::kNanosecond)->UseRealTime();

void BM_EnginePositionReportWithPlayer(benchmark::State& state)
{
    WatchedRig& w = watchedRig();
    // Into the measured ayah first: moving there from the start changes the ayah, which is
    // a coarse change and rebuilds the player once, before any position-only report.
    w.audio->player->tick(std::chrono::milliseconds(500 + 100 * kCoarseAyahMs));
    QCoreApplication::processEvents();
    const int before = w.player->rebuilds();
    reportInsideAnAyah(state, *w.audio);
    if (w.player->rebuilds() != before)
        state.SkipWithError("a position report rebuilt the player");
}
BENCHMARK(BM_EnginePositionReportWithPlayer)->Unit(benchmark::kNanosecond)->UseRealTime();

void BM_SameButPosition(benchmark::State& state)
{
    sq::QuranAudioPlaybackState a = plainRig().service->currentState();
    sq::QuranAudioPlaybackState b = a;
    qint64 ms = 0;
    for (auto _ : state) {
        b.position = std::chrono::milliseconds(++ms);
        benchmark::DoNotOptimize(sq::CoarsePlaybackState::sameButPosition(a, b));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SameButPosition)->Unit(benchmark::kNanosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    plainRig();
    watchedRig();
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_EnginePositionReportWithPlayer/real_time", "BM_EnginePositionReport/real_time");
    reporter.printRatio("BM_SameButPosition/real_time", "BM_EnginePositionReport/real_time");
    benchmark::Shutdown();
    return 0;
}
