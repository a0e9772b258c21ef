// Frame times of the tray on screen (a dock on a 700 × 900 window whose room the window plans as
// the reader's leaf does, the software renderer),
// each beside an idle frame of the same window measured in the same run (the anchor):
// - the spring-in: every frame while the tray comes in (450 ms);
// - a card swipe: every frame while the carousel moves to the next card and back (320 ms);
// - a section notice: the frame after one study section reloads under the full tray opened on
//   a study card (the carousel lays out that card and its neighbours; only the card bound to
//   the section rebuilds), beside that window's own idle frame.
// A frame is timed from the end of its animation step to its swapped buffer.
//   build/bench/quran_tray/bench_tray_view
// Offscreen with Qt Quick's software renderer unless the environment says otherwise.

#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "bench/quran_tray/tray_bench_window.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/quran/tray/ayah_tray_state.h"
#include "features/quran/tray/tray_study_content.h"
#include "features/quran/tray_tools/tray_tools.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace sq;

namespace {

// Study content answering at once: a few entries in every section.
class BenchStudyContent : public TrayStudyContent
{
public:
    QFuture<QVariant> load(TraySection section, const TrayStudyRequest&) override
    {
        if (section == TraySection::Rasm)
            return QtFuture::makeReadyFuture(QVariant());
        QVariantList entries;
        for (int i = 0; i < 3; ++i)
            entries << QVariantMap{{QStringLiteral("text"), QStringLiteral("نص %1").arg(i)}};
        return QtFuture::makeReadyFuture(QVariant(entries));
    }
    QFuture<QList<TrayTafsirBook>> tafsirBooks() override
    {
        return QtFuture::makeReadyFuture(QList<TrayTafsirBook>{{QStringLiteral("a"), QStringLiteral("تفسير"), {}, 1}});
    }
    QFuture<TrayTafsirPassage> tafsirPassage(const QString&, const TrayStudyRequest&) override
    {
        return QtFuture::makeReadyFuture(TrayTafsirPassage{QStringLiteral("نص التفسير"), {}, -1, -1});
    }
};

const char* const kTrayWindow = R"(import QtQuick
import Qirfa.Quran.Shared
import Qirfa.Quran.Tray
Window {
    width: 700; height: 900; visible: true
    property alias tray: tray
    Rectangle { anchors.fill: parent; color: "#f6efe0" }
    AyahActionCarouselOverlay {
        id: tray
        objectName: "tray"
        anchors.fill: parent
        windowSize: Qt.size(700, 900)
        anchorRect: Qt.rect(324, 754, 52, 52)
        ayahLineRects: [Qt.rect(28, 765, 644, 30)]
        surah: 2; ayah: 255; surahName: "البقرة"
        ayahText: "ٱللَّهُ لَآ إِلَٰهَ إِلَّا هُوَ ٱلۡحَيُّ ٱلۡقَيُّومُۚ لَا تَأۡخُذُهُۥ سِنَةٞ وَلَا نَوۡمٞۚ"
        railActions: [{ glyph: TrayGlyphs.Play, label: "تشغيل", run: () => {} },
                      { glyph: TrayGlyphs.Copy, label: "نسخ", run: () => {} }]
    }
})";

struct TrayWindow : bench::TrayBenchWindow
{
    bool load() { return TrayBenchWindow::load(kTrayWindow, QSizeF(700, 900), QRectF(28, 765, 644, 30)); }
};

template <class Busy>
double meanFrameSeconds(QQuickWindow* window, Busy busy, int& frames)
{
    return bench::meanTrayFrameSeconds(window, busy, frames);
}

// One window for every run; main closes it before the application goes.
std::unique_ptr<TrayWindow> g_trayWindow;
// The full tray opened on the balagha card.
std::unique_ptr<TrayWindow> g_studyWindow;
BenchStudyContent* g_content = nullptr;

TrayWindow& trayWindow()
{
    if (!g_trayWindow) {
        g_trayWindow = std::make_unique<TrayWindow>();
        g_trayWindow->load();
    }
    return *g_trayWindow;
}

TrayWindow& studyWindow()
{
    if (!g_studyWindow) {
        TrayTools::setMode(TrayMode::Full);
        g_studyWindow = std::make_unique<TrayWindow>();
        if (g_studyWindow->load()) {
            QObject* overlay = g_studyWindow->tray->property("overlay").value<QObject*>();
            const QVariantList tools = overlay->property("tools").toList();
            for (int i = 0; i < tools.size(); ++i) {
                if (tools[i].toMap().value(QStringLiteral("name")) == QStringLiteral("balagha"))
                    QMetaObject::invokeMethod(overlay, "openCard", Q_ARG(int, i + 1));
            }
            bench::spin(600);
        }
    }
    return *g_studyWindow;
}

void idleFrames(TrayWindow& w, benchmark::State& state)
{
    if (!w.tray) {
        state.SkipWithError("the tray did not load");
        return;
    }
    bool nudged = false;
    for (auto _ : state) {
        bool swapped = false;
        nudged = !nudged;
        w.tray->setOpacity(nudged ? 0.999 : 1.0);
        int frames = 0;
        const auto c = QObject::connect(w.window, &QQuickWindow::frameSwapped, w.window, [&] { swapped = true; });
        w.window->requestUpdate();
        const double seconds = meanFrameSeconds(w.window, [&] { return !swapped; }, frames);
        QObject::disconnect(c);
        state.SetIterationTime(seconds);
    }
    w.tray->setOpacity(1.0);
}

void BM_TrayIdleFrame(benchmark::State& state)
{
    idleFrames(trayWindow(), state);
}

void BM_TrayStudyIdleFrame(benchmark::State& state)
{
    idleFrames(studyWindow(), state);
}

void BM_TraySectionNoticeFrame(benchmark::State& state)
{
    TrayWindow& w = studyWindow();
    if (!w.tray) {
        state.SkipWithError("the tray did not load");
        return;
    }
    auto* tray = w.tray->property("overlay").value<QObject*>()->property("tray").value<AyahTrayState*>();
    int all = 0;
    for (auto _ : state) {
        // The notice marks the section loading at once; its result comes on the next turn.
        bool loaded = false;
        const auto c = QObject::connect(tray, &AyahTrayState::sectionChanged, tray, [&](TraySection s) {
            if (s == TraySection::Balagha && !tray->sectionLoading(s))
                loaded = true;
        });
        bool swapped = false;
        const auto f = QObject::connect(w.window, &QQuickWindow::frameSwapped, w.window, [&] { swapped = loaded; });
        emit g_content->sectionChanged(TraySection::Balagha);
        int frames = 0;
        state.SetIterationTime(meanFrameSeconds(w.window, [&] { return !swapped; }, frames));
        QObject::disconnect(c);
        QObject::disconnect(f);
        all += frames;
    }
    state.counters["frames_per_run"] = double(all) / double(state.iterations());
}

void BM_TraySpringInFrame(benchmark::State& state)
{
    TrayWindow& w = trayWindow();
    if (!w.tray) {
        state.SkipWithError("the tray did not load");
        return;
    }
    int all = 0;
    for (auto _ : state) {
        QMetaObject::invokeMethod(w.tray, "springIn");
        int frames = 0;
        state.SetIterationTime(
            meanFrameSeconds(w.window, [&] { return w.tray->property("presence").toDouble() < 1; }, frames));
        all += frames;
    }
    state.counters["frames_per_run"] = double(all) / double(state.iterations());
}

void BM_TrayCardSwipeFrame(benchmark::State& state)
{
    TrayWindow& w = trayWindow();
    if (!w.tray) {
        state.SkipWithError("the tray did not load");
        return;
    }
    QObject* overlay = w.tray->property("overlay").value<QObject*>();
    int card = 0;
    int all = 0;
    for (auto _ : state) {
        card = card == 0 ? 1 : 0;
        QMetaObject::invokeMethod(overlay, "openCard", Q_ARG(int, card));
        int frames = 0;
        state.SetIterationTime(
            meanFrameSeconds(w.window, [&] { return overlay->property("cardIndex").toInt() != card; }, frames));
        all += frames;
    }
    state.counters["frames_per_run"] = double(all) / double(state.iterations());
}

BENCHMARK(BM_TrayIdleFrame)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraySpringInFrame)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrayCardSwipeFrame)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrayStudyIdleFrame)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraySectionNoticeFrame)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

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
    QuranNotesRepository::installSharedForTesting(std::make_unique<QuranNotesRepository>(QStringLiteral(":memory:")));
    auto content = std::make_unique<BenchStudyContent>();
    g_content = content.get();
    ServiceRegistry::global().put<TrayStudyContent>(std::move(content));
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_TraySpringInFrame/iterations:12/manual_time", "BM_TrayIdleFrame/iterations:60/manual_time");
    reporter.printRatio("BM_TrayCardSwipeFrame/iterations:12/manual_time", "BM_TrayIdleFrame/iterations:60/manual_time");
    reporter.printRatio("BM_TraySectionNoticeFrame/iterations:30/manual_time", "BM_TrayStudyIdleFrame/iterations:60/manual_time");
    benchmark::Shutdown();
    g_trayWindow.reset();
    g_studyWindow.reset();
    QuranNotesRepository::installSharedForTesting(nullptr);
    return 0;
}
