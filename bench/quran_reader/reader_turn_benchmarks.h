/*
 * Declares the benchmark functions with external linkage, so the source that registers them can
 * take their addresses while the bodies are compiled elsewhere.
 */
#pragma once

// The reader's turn benchmarks, defined by theme in their own files and registered in one
// place, in the order they run.

#include <benchmark/benchmark.h>

namespace sq::bench::turns {

// A definition must sit in this same namespace with this exact signature, the one Google Benchmark
// calls; otherwise the mismatch surfaces only at link time, once the function is registered.
// Reordering these declarations changes nothing in a run, since the library follows the order of
// registration.
void BM_KeyToNextPageWarm(benchmark::State& state);
void BM_KeyToNextPageCold(benchmark::State& state);
void BM_KeyToNextPageInOrderAfterIdle(benchmark::State& state);
void BM_DragFrame(benchmark::State& state);
void BM_TickerScrubTrace(benchmark::State& state);
void BM_TurnsTraceBarsShown(benchmark::State& state);
void BM_TurnsTraceBarsHidden(benchmark::State& state);
void BM_BarsFadeTrace(benchmark::State& state);
void BM_GlideToFitTrace(benchmark::State& state);
void BM_ZoomStepGlideTrace(benchmark::State& state);
void BM_RoomSpringTrace(benchmark::State& state);
void BM_SelectToTrayFrame(benchmark::State& state);
void BM_LandscapeSideFitTrace(benchmark::State& state);
void BM_LandscapeScrollTrace(benchmark::State& state);
void BM_AutoScrollTrace(benchmark::State& state);
void BM_SpreadTurnsTrace(benchmark::State& state);
void BM_OverviewOpenTrace(benchmark::State& state);
void BM_KeyToNextSpreadWarm(benchmark::State& state);
void BM_FullPageSpreadBodiesTrace(benchmark::State& state);
void BM_FullPageSpreadFramedTrace(benchmark::State& state);
void BM_MemoryCurve(benchmark::State& state);

} // namespace sq::bench::turns
