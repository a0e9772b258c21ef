// The tafsir under the ayahs over the sample assets:
// - a surah laid out for it (al-Baqarah of the easy tafsir, whose passages are shared by runs
//   of ayahs): tafsirUnderSurah beside tafsirBlocks of the same entries in the same run (its
//   anchor: the merging it is built on);
// - a flick through 300 ayahs of the screen from al-Baqarah 1 (the test screen's list, 900 ×
//   1000, the software renderer, the printed words of the sample pages): every frame's time
//   from the move to its swapped image while the list moves 40 pixels a frame at a 60 Hz
//   pace, its median and 95th percentile (goal: 16 ms), beside idle frames of the same window
//   (the anchor).
//   build/bench/library/bench_tafsir_under

#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "data/library/library_repository.h"
#include "data/quran/quran_repository.h"
#include "features/library/tafsir_under_surah.h"
#include "features/quran/printed/views/printed_gallery.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace sq;

namespace {

constexpr int kSurah = 2;
constexpr int kFlickAyahs = 300;
constexpr double kStepPixels = 40; // 2400 pixels a second at 60 frames a second
constexpr qint64 kFrameNs = 16'666'667;

template <class T>
T settle(QFuture<T> future)
{
    if (!bench::waitFor([&future] { return future.isFinished(); }))
        throw std::runtime_error("no answer");
    return future.result();
}

LibraryBook easyTafsir()
{
    for (const LibraryBook& book : settle(ServiceRegistry::global().find<LibraryRepository>().getIndex()).books)
        if (book.id == QStringLiteral("tafsir_muyassar"))
            return book;
    throw std::runtime_error("no tafsir_muyassar in the sample index");
}

struct SurahInputs
{
    QList<VerseModel> verses;
    QList<TafsirAyah> entries;
};

const SurahInputs& surahInputs()
{
    static const SurahInputs inputs = [] {
        SurahInputs in;
        in.verses = settle(ServiceRegistry::global().find<QuranRepository>().getVersesBySurah(kSurah));
        in.entries = settle(ServiceRegistry::global().find<LibraryRepository>().getTafsirSurah(easyTafsir(), kSurah)).ayahs;
        return in;
    }();
    return inputs;
}

void BM_TafsirUnderSurah(benchmark::State& state)
{
    const SurahInputs& in = surahInputs();
    for (auto _ : state)
        benchmark::DoNotOptimize(tafsirUnderSurah(kSurah, in.verses, in.entries).passagesByLastAyah.size());
    state.counters["entries"] = double(in.entries.size());
}
BENCHMARK(BM_TafsirUnderSurah)->Unit(benchmark::kMicrosecond);

void BM_TafsirBlocksOfTheSameEntries(benchmark::State& state)
{
    const SurahInputs& in = surahInputs();
    for (auto _ : state)
        benchmark::DoNotOptimize(tafsirBlocks(in.entries).size());
}
BENCHMARK(BM_TafsirBlocksOfTheSameEntries)->Unit(benchmark::kMicrosecond);

const char* const kScreenWindow = R"(import QtQuick
import Qirfa.Library
Window {
    width: 900
    height: 1000
    visible: true
    TafsirUnderAyahsScreen {
        objectName: "screen"
        anchors.fill: parent
        surah: 2
        ayah: 1
        bookId: "tafsir_muyassar"
    }
}
)";

// The screen in its window, its list made at al-Baqarah 1.
struct ScreenWindow
{
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;
    QObject* state = nullptr;
    QQuickItem* screen = nullptr;
    int swaps = 0;

    bool load()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(QByteArray(kScreenWindow), QUrl(QStringLiteral("bench.qml")));
        root.reset(component.create());
        window = qobject_cast<QQuickWindow*>(root.get());
        if (!window) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return false;
        }
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] { ++swaps; });
        screen = window->findChild<QQuickItem*>(QStringLiteral("screen"));
        state = screen ? screen->property("screenState").value<QObject*>() : nullptr;
        return state && bench::waitFor([this] { return !state->property("loading").toBool() && list(); }, 60000);
    }
    QQuickItem* list() const { return screen ? screen->property("list").value<QQuickItem*>() : nullptr; }
    bool frame()
    {
        const int target = swaps + 1;
        window->requestUpdate();
        return bench::waitFor([&] { return swaps >= target; }, 2000);
    }
};

std::unique_ptr<ScreenWindow> g_window;

ScreenWindow* screenWindow(benchmark::State& state)
{
    if (!g_window) {
        g_window = std::make_unique<ScreenWindow>();
        if (!g_window->load()) {
            state.SkipWithError("the screen did not load");
            return nullptr;
        }
        bench::spin(1500);
    }
    return g_window.get();
}

// The times between swapped frames while recorded; the iteration's time is the median, the
// counters carry the 95th percentile.
struct Frames
{
    std::vector<double> ms;
    void report(benchmark::State& state)
    {
        std::sort(ms.begin(), ms.end());
        if (ms.empty())
            return;
        const double median = ms[ms.size() / 2];
        const double p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
        state.SetIterationTime(median / 1000);
        state.counters["frames"] = double(ms.size());
        state.counters["median_ms"] = median;
        state.counters["p95_ms"] = p95;
        state.counters["over_16ms"] = double(std::count_if(ms.begin(), ms.end(), [](double f) { return f > 16; }));
    }
};

void BM_IdleFrame(benchmark::State& state)
{
    ScreenWindow* w = screenWindow(state);
    if (!w)
        return;
    QQuickItem* list = w->list();
    for (auto _ : state) {
        Frames frames;
        for (int i = 0; i < 60; ++i) {
            // A pixel there and back: a frame that repaints the same list.
            QElapsedTimer t;
            t.start();
            list->setProperty("contentY", list->property("contentY").toDouble() + (i % 2 ? -1 : 1));
            if (w->frame())
                frames.ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        frames.report(state);
    }
}
BENCHMARK(BM_IdleFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Flick300Ayahs(benchmark::State& state)
{
    ScreenWindow* w = screenWindow(state);
    if (!w)
        return;
    for (auto _ : state) {
        QQuickItem* list = w->list();
        const int start = list->property("topIndex").toInt();
        Frames frames;
        while (list->property("topIndex").toInt() < start + kFlickAyahs) {
            QElapsedTimer t;
            t.start();
            list->setProperty("contentY", list->property("contentY").toDouble() + kStepPixels);
            if (!w->frame()) {
                state.SkipWithError("no frame");
                return;
            }
            frames.ms.push_back(double(t.nsecsElapsed()) / 1e6);
            // A 60 Hz display's pace: what is left of the frame's 16.7 ms is the event loop's,
            // where the list makes the ayahs it keeps ready ahead of the screen.
            while (t.nsecsElapsed() < kFrameNs)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        frames.report(state);
        // Back to the start for the next run.
        state.PauseTiming();
        list->setProperty("contentY", list->property("contentY").toDouble() - kStepPixels * double(frames.ms.size()));
        bench::spin(1500);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Flick300Ayahs)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    bench::prepareQuickBenchEnvironment(SQ_DEFAULT_ASSET_DIR);
    qputenv("SQ_TEST_MODE", "1");
    QGuiApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
    ServiceRegistry& r = ServiceRegistry::global();
    r.lazyPut<QuranRepository>([] { return std::make_unique<QuranRepository>(); });
    r.lazyPut<LibraryRepository>([] { return std::make_unique<LibraryRepository>(std::make_unique<LibraryJsonDataSource>()); });
    PrintedGallery::ensureServices();
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_TafsirUnderSurah", "BM_TafsirBlocksOfTheSameEntries");
    reporter.printRatio("BM_Flick300Ayahs/iterations:2/manual_time", "BM_IdleFrame/iterations:3/manual_time");
    benchmark::Shutdown();
    g_window.reset();
    return 0;
}
