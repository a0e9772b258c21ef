// The reader's frames while a recitation runs over it, at 500 × 900 with the bars hidden: the
// playback service reports the position 20 times a second and the recited word moves on every
// 400 ms from Al-Baqarah 2:2's first word, 30 words in a run. Over the reflowed text at zoom 1.6
// (arg 0) the word frame glides along the row and hops to the next one, and the text follows the
// recited row up to near the top; beside it, as the anchor of the same run, the same recitation
// over the continuous column of printed pages (arg 1), which washes the ayah, frames the word on
// its page and turns to the recited ayah's page. Frames are asked for one after another. A
// frame's work is the UI thread's time for it: the reports handled since the last frame (the
// recited word found, the frame aimed, the following started) and the frame itself, from the
// animation step that starts it to its swapped image. The iteration's time is the median
// frame; the counters carry the 99th percentile, the longest, the frames over 16.7 ms, the
// median time from one swapped image to the next (the render loop's pace included) and, over
// the reflowed text, the words the frame went to and the frames in which the text moved.
//   build/bench/quran_reflow/bench_reflow_recitation
// Pages come from SQ_ASSET_DIR, else SQ_SAMPLE_ASSET_DIR, else the build's sample assets.
// Offscreen with Qt Quick's software renderer unless the environment says otherwise.

#include "bench/support/quick_bench_main.h"
#include "bench/support/quick_items.h"
#include "bench/support/sample_pages.h"
#include "bench/support/wait_for.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/overlays/recitation_fixture_timings.h"
#include "features/quran/overlays/recitation_word_timings.h"
#include "features/quran/reader/mushaf_reader_screen_state.h"
#include "features/quran/reader/reader_gallery.h"
#include "features/quran/reflow/reflow_prefs.h"
#include "features/quran/reflow/view/reflow_gallery.h"
#include "features/quran/reflow/view/reflow_reader_view.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlApplicationEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace sq;

namespace {

using bench::spin;
using bench::waitFor;

constexpr int kSurah = 2;
constexpr int kWordStepMs = 400;
constexpr int kWords = 30;
constexpr int kReportMs = 50;
constexpr double kFrameBudgetMs = 1000.0 / 60;

std::shared_ptr<const MushafWordAsset> wordAsset()
{
    auto* words = ServiceRegistry::global().tryFind<MushafWordRepository>();
    if (!words)
        return nullptr;
    auto loaded = words->load();
    waitFor([&] { return loaded.isFinished(); }, 30000);
    return loaded.isFinished() && loaded.resultCount() ? loaded.result() : nullptr;
}

// The services as the reader's test screen registers them, over the sample pages' geometry and
// words, the settings in memory, and word timings made from the printed words, a word every
// 400 ms.
void registerServices()
{
    static bool done = false;
    if (std::exchange(done, true))
        return;
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
    ReflowGallery::ensureServices();
    ReaderGallery::ensureServices();
    ServiceRegistry& r = ServiceRegistry::global();
    if (!r.isRegistered<MushafWordRepository>())
        return;
    MushafWordRepository* words = &r.find<MushafWordRepository>();
    RecitationWordTimings::install([words](const QString&, int surah) {
        return words->load().then(qApp, [surah](std::shared_ptr<const MushafWordAsset> asset) {
            return asset ? std::optional(printedWordTimings(*asset, surah, kWordStepMs)) : std::nullopt;
        });
    });
}

struct Reader
{
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    MushafReaderScreenState* state = nullptr;
    qint64 swaps = 0;

    Reader()
    {
        registerServices();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/Reader/qml/ReaderGalleryWindow.qml")));
        window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        if (!window)
            return;
        window->resize(500, 900);
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] { ++swaps; });
        waitFor([this] {
            for (QObject* o : window->findChildren<QObject*>())
                if (auto* s = qobject_cast<MushafReaderScreenState*>(o))
                    state = s;
            return state && state->controller();
        });
        spin(500);
    }
    QuranController* controller() const { return state ? state->controller() : nullptr; }

    ReflowReaderView* column() const
    {
        QList<ReflowReaderView*> views;
        bench::collectItems(window->contentItem(), views);
        for (ReflowReaderView* v : views)
            if (v->isVisible())
                return v;
        return nullptr;
    }
    // Asks for the next frame and waits for it; false when none came.
    bool frame()
    {
        const qint64 target = swaps + 1;
        window->requestUpdate();
        return waitFor([&] { return swaps >= target; }, 2000);
    }
};

// The recitation's reports: the position from the first word of 2:2 on, in real time, with the
// ayah of the word it stands in.
class Recitation
{
public:
    explicit Recitation(const DoreSurahAlignment& timings, const MushafWordAsset& asset)
        : m_timings(timings)
    {
        const std::optional<AudioDuration> start = printedWordStart(timings, asset, kSurah, 2, 1);
        m_from = start.value_or(AudioDuration(0)) + std::chrono::milliseconds(100);
    }
    bool valid() const { return !m_timings.words.isEmpty(); }
    void start() { m_since.start(); }
    qint64 elapsedMs() const { return m_since.elapsed(); }
    void report() const
    {
        const AudioDuration at = m_from + std::chrono::milliseconds(m_since.elapsed());
        int ayah = m_timings.words.first().ayah;
        for (const WordTiming& w : m_timings.words) {
            if (w.start > at)
                break;
            ayah = w.ayah;
        }
        QuranAudioPlaybackState playing;
        playing.status = QuranPlaybackStatus::playing;
        playing.voiceId = QStringLiteral("bench");
        playing.surahNumber = kSurah;
        playing.ayahNumber = ayah;
        playing.position = at;
        ServiceRegistry::global().find<QuranAudioService>().setStateForTesting(playing);
    }
    static void stop() { ServiceRegistry::global().find<QuranAudioService>().setStateForTesting({}); }

private:
    DoreSurahAlignment m_timings;
    AudioDuration m_from{0};
    QElapsedTimer m_since;
};

void recitationTrace(benchmark::State& state, bool reflowed)
{
    registerServices();
    const std::shared_ptr<const MushafWordAsset> asset = wordAsset();
    if (!bench::requireSamplePages(state, asset != nullptr))
        return;
    Reader reader;
    SettingsController* settings = ServiceRegistry::global().tryFind<SettingsController>();
    if (!reader.controller() || !settings) {
        state.SkipWithError("the reader screen did not start");
        return;
    }
    reader.controller()->navigateToPage(2);
    waitFor([&] { return reader.controller()->currentPage() == 2; }, 10000);
    ReflowReaderView* column = nullptr;
    if (reflowed) {
        ReflowPrefs::instance().setZoom(1.6);
        // Opened, and the whole surah spliced in (the part around the page comes first).
        waitFor([&] {
            return (column = reader.column()) && column->opened() && column->shownRows() > 0
                && !column->loads().isPartial(kSurah);
        }, 60000);
        if (!column || column->loads().isPartial(kSurah)) {
            state.SkipWithError("the reflowed text did not open");
            return;
        }
    } else {
        ReflowPrefs::instance().setZoom(1.0);
        settings->setReaderSinglePage(true);
        waitFor([&] { return reader.state->continuousMode() && !reader.column(); }, 5000);
    }
    reader.state->hideControls();
    spin(1500);

    Recitation recitation(printedWordTimings(*asset, kSurah, kWordStepMs), *asset);
    if (!recitation.valid()) {
        state.SkipWithError("no word timings for Al-Baqarah");
        return;
    }
    for (auto _ : state) {
        std::vector<double> ms, intervals;
        double reportsMs = 0; // handled since the last frame
        QElapsedTimer frameStart, sinceSwap;
        const QMetaObject::Connection started =
            QObject::connect(reader.window, &QQuickWindow::afterAnimating, reader.window, [&] { frameStart.start(); });
        const QMetaObject::Connection swapped =
            QObject::connect(reader.window, &QQuickWindow::frameSwapped, reader.window, [&] {
                if (frameStart.isValid())
                    ms.push_back(double(frameStart.nsecsElapsed()) / 1e6 + std::exchange(reportsMs, 0.0));
                frameStart.invalidate();
                if (sinceSwap.isValid())
                    intervals.push_back(double(sinceSwap.nsecsElapsed()) / 1e6);
                sinceSwap.restart();
            });
        int idleGaps = 0;
        int follows = 0; // frames in which the text moved: only the following moves it here
        QStringList framed; // the words the frame went to
        double scroll = column ? column->scrollOffset() : 0;
        recitation.start();
        qint64 reported = -kReportMs;
        while (recitation.elapsedMs() < qint64(kWords) * kWordStepMs) {
            if (recitation.elapsedMs() - reported >= kReportMs) {
                reported = recitation.elapsedMs();
                QElapsedTimer handled;
                handled.start();
                recitation.report();
                reportsMs += double(handled.nsecsElapsed()) / 1e6;
            }
            if (!reader.frame()) {
                ++idleGaps;
                sinceSwap.invalidate();
            }
            if (column) {
                const QString word = column->recitedWordKey();
                if (!word.isEmpty() && !framed.contains(word))
                    framed << word;
                if (std::abs(column->scrollOffset() - scroll) > 0.5)
                    ++follows;
                scroll = column->scrollOffset();
            }
        }
        QObject::disconnect(started);
        QObject::disconnect(swapped);
        Recitation::stop();
        spin(600);

        std::sort(ms.begin(), ms.end());
        std::sort(intervals.begin(), intervals.end());
        if (ms.empty()) {
            state.SkipWithError("no frame was drawn");
            return;
        }
        const double median = ms[ms.size() / 2];
        state.SetIterationTime(median / 1000);
        state.counters["frames"] = double(ms.size());
        state.counters["median_ms"] = median;
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        state.counters["max_ms"] = ms.back();
        state.counters["over_16_7ms"] = double(std::count_if(ms.begin(), ms.end(), [](double f) { return f > kFrameBudgetMs; }));
        state.counters["interval_median_ms"] = intervals.empty() ? 0 : intervals[intervals.size() / 2];
        state.counters["idle_gaps"] = idleGaps;
        if (column) {
            state.counters["words"] = double(framed.size());
            state.counters["follow_frames"] = follows;
        }
    }
    if (!reflowed)
        settings->setReaderSinglePage(false);
    ReflowPrefs::instance().setZoom(1.0);
}

void BM_RecitationTrace(benchmark::State& state) { recitationTrace(state, state.range(0) == 0); }

} // namespace

BENCHMARK(BM_RecitationTrace)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return sq::bench::runReaderFrameBenchmarks(argc, argv, SQ_DEFAULT_ASSET_DIR,
                                               "BM_RecitationTrace/0/iterations:1/manual_time",
                                               "BM_RecitationTrace/1/iterations:1/manual_time");
}
