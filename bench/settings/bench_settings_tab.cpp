// What the settings tab adds to the shell's start: every tab is built when the shell starts,
// so the settings page is made (and drawn once) with it. Each figure is a fresh window's
// first frame: the settings tab alone, the placeholder it replaced alone, and the whole shell
// (which now holds the settings tab). The report gives the settings tab's added time (tab
// minus placeholder) and that time as a share of the shell's first frame.
//   build/bench/settings/bench_settings_tab [--benchmark_filter=...]
// Offscreen with Qt Quick's software renderer unless the environment says otherwise.

#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/settings/settings_controller.h"
#include "features/quran/reader/reader_gallery.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// A titled empty page: the least a tab shows.
const char* const kPlaceholder = R"(import QtQuick
import Qirfa.Theme
import Qirfa.Layout
Window { width: 1280; height: 860; visible: true
    Rectangle { anchors.fill: parent; color: AppColors.background
        ShellLargeTitle { width: parent.width - 48; x: 24; title: "الإعدادات" } } })";

const char* const kSettings = R"(import QtQuick
import Qirfa.SettingsScreens
Window { width: 1280; height: 860; visible: true
    QuranSettingsScreen { anchors.fill: parent; LayoutMirroring.enabled: true; LayoutMirroring.childrenInherit: true } })";

const char* const kShell = R"(import QtQuick
import Qirfa.QuranShell
Window { width: 1280; height: 860; visible: true
    QuranShellScreen { anchors.fill: parent } })";

QQmlEngine* engine()
{
    static QQmlEngine* e = [] {
        auto* made = new QQmlEngine;
        made->addImportPath(QStringLiteral("qrc:/qt/qml"));
        return made;
    }();
    return e;
}

// Seconds from creating the window to its first swapped frame; the window is destroyed after.
double firstFrame(const char* source)
{
    QQmlComponent component(engine());
    component.setData(QByteArray(source), QUrl(QStringLiteral("bench.qml")));
    QElapsedTimer since;
    since.start();
    std::unique_ptr<QObject> root(component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 0;
    }
    bool swapped = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&swapped] { swapped = true; });
    while (!swapped && since.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const double seconds = double(since.nsecsElapsed()) / 1e9;
    root.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return seconds;
}

void run(benchmark::State& state, const char* source)
{
    firstFrame(source); // types compiled, fonts loaded
    for (auto _ : state)
        state.SetIterationTime(firstFrame(source));
}

void BM_PlaceholderTabFirstFrame(benchmark::State& state) { run(state, kPlaceholder); }
void BM_SettingsTabFirstFrame(benchmark::State& state) { run(state, kSettings); }
void BM_ShellFirstFrame(benchmark::State& state) { run(state, kShell); }

BENCHMARK(BM_PlaceholderTabFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_SettingsTabFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_ShellFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    sq::bench::prepareQuickBenchEnvironment(SQ_DEFAULT_ASSET_DIR);
    QGuiApplication app(argc, argv);
    sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
    sq::ReaderGallery::ensureServices();
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_SettingsTabFirstFrame/iterations:30/manual_time", "BM_PlaceholderTabFirstFrame/iterations:30/manual_time");
    const auto& t = reporter.realTimes;
    const auto tab = t.find("BM_SettingsTabFirstFrame/iterations:30/manual_time");
    const auto placeholder = t.find("BM_PlaceholderTabFirstFrame/iterations:30/manual_time");
    const auto shell = t.find("BM_ShellFirstFrame/iterations:10/manual_time");
    if (tab != t.end() && placeholder != t.end() && shell != t.end() && shell->second > 0)
        std::printf("added start-up time of the settings tab = %.2f ms, %.1f %% of the shell's first frame (%.2f ms)\n",
                    tab->second - placeholder->second, 100 * (tab->second - placeholder->second) / shell->second,
                    shell->second);
    benchmark::Shutdown();
    return 0;
}
