#pragma once

// What the shell's benchmarks share: a window of QML text in an engine of its own (so each
// window compiles its files afresh), and a main that runs the benchmarks over the reader's
// services with their ratios printed after.

#include "bench/support/qml_text_window.h"
#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "features/quran/reader/reader_gallery.h"

#include <QtGui/QGuiApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace sq::bench {

// The window the text makes; none (and the component's errors printed) when it does not load.
struct ShellBenchWindow : QmlTextWindow
{
    explicit ShellBenchWindow(const char* qml) { loadWindow(qml); }
};

// Offscreen, right to left, preferences in memory and the reader's services; `ratios` prints
// the run's ratios once every benchmark ran.
inline int runShellBenchmarks(int argc, char** argv, const char* defaultAssetDir,
                              const std::function<void(const RatioReporter&)>& ratios)
{
    prepareQuickBenchEnvironment(defaultAssetDir);
    QGuiApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
    ReaderGallery::ensureServices();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    ratios(reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace sq::bench
