// The similar-ayahs and topics cards in the full tray over the sample study data (a 700 × 900
// window, the software renderer), on the al-Baqarah ayah with the most similar ayahs in the
// sample, beside the idle frame of the same tray (the anchor, measured in the same run):
// - the frames of the move onto the similar-ayahs card (its boxes of printed tiles built on the
//   way, the longest frame its first) and of a scroll through it;
// - opening the ayah's first topic on the topics card (a whole-tray rebuild, then its ayahs'
//   chips), frame by frame; closed again untimed;
// - the loader's last step for 30 similar ayahs, the verses read a surah at a time with the
//   names once, beside one getVerse per ayah (its anchor).
// Goal: every frame under 16.7 ms; the batched loader no slower than the reads one by one.
//   build/bench/quran_study/bench_similar_topics

#include "bench/quran_study/study_tray_bench_window.h"
#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "core/folders/app_folders.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "data/quran/quran_repository.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "data/study/asset_ayah_repositories.h"
#include "features/quran/study/study_services.h"
#include "features/quran/study/study_similar_ayahs.h"
#include "features/quran/tray/ayah_tray_state.h"
#include "features/quran/tray_tools/tray_tools.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>

#include <benchmark/benchmark.h>

#include <memory>

using namespace sq;

namespace {

template <class T>
std::optional<T> await(QFuture<T> future)
{
    if (!bench::waitFor([&] { return future.isFinished(); }, 20000) || future.isCanceled())
        return std::nullopt;
    try {
        return future.result();
    } catch (...) {
        return std::nullopt;
    }
}

struct TrayWindow : bench::StudyTrayBenchWindow
{
    int ayah = 0;
    int similar = 0;

    AyahTrayState* state() const { return overlay->property("tray").value<AyahTrayState*>(); }
    // The ayah of al-Baqarah with the most similar ayahs, and its text.
    bool load()
    {
        auto& quran = ServiceRegistry::global().find<QuranRepository>();
        auto& repository = ServiceRegistry::global().find<MutashabihatRepository>();
        for (int a = 1; a <= 285; ++a) {
            const auto found = await(repository.getSimilarAyahs(2, a));
            if (found && found->size() > similar) {
                similar = int(found->size());
                ayah = a;
            }
        }
        const auto verse = ayah ? await(quran.getVerse(2, ayah)) : std::nullopt;
        if (!verse || !*verse)
            return false;
        return StudyTrayBenchWindow::load(ayah, (*verse)->textAr);
    }
};

std::unique_ptr<TrayWindow> g_window;

TrayWindow& trayWindow()
{
    if (!g_window) {
        TrayTools::setMode(TrayMode::Full);
        g_window = std::make_unique<TrayWindow>();
        if (!g_window->load())
            g_window->tray = nullptr;
    }
    return *g_window;
}

void BM_SimilarTrayIdleFrame(benchmark::State& state)
{
    TrayWindow& w = trayWindow();
    if (!w.tray) {
        state.SkipWithError("the tray did not load");
        return;
    }
    w.runIdleFrames(state);
    state.counters["ayah"] = w.ayah;
    state.counters["similar_ayahs"] = w.similar;
}

// The tools card → the similar-ayahs card; back untimed.
void BM_SimilarCardOpenFrame(benchmark::State& state)
{
    TrayWindow& w = trayWindow();
    const int page = w.tray ? w.pageOf(QStringLiteral("mutashabihat")) : 0;
    if (page == 0) {
        state.SkipWithError("no similar-ayahs card in the full tray");
        return;
    }
    w.runOpenFrames(state, page);
}

// Thirty frames of a scroll down the similar-ayahs card, 30 px a frame, from its top.
void BM_SimilarCardScrollFrame(benchmark::State& state)
{
    TrayWindow& w = trayWindow();
    const int page = w.tray ? w.pageOf(QStringLiteral("mutashabihat")) : 0;
    if (page == 0) {
        state.SkipWithError("no similar-ayahs card in the full tray");
        return;
    }
    w.moveTo(page);
    bench::waitFor([&] { return w.showsPage(page); }, 5000);
    bench::spin(400);
    QQuickItem* scroll = w.scrollOf(QStringLiteral("studySimilarTile"));
    if (!scroll) {
        state.SkipWithError("the similar-ayahs card shows no tile");
        return;
    }
    w.runScrollFrames(state, scroll, 30, 30.0);
}

// The topics card's first chip tapped: every frame until its ayahs' chips are drawn.
void BM_TopicOpenFrame(benchmark::State& state)
{
    TrayWindow& w = trayWindow();
    const int page = w.tray ? w.pageOf(QStringLiteral("topics")) : 0;
    if (page == 0) {
        state.SkipWithError("no topics card in the full tray");
        return;
    }
    AyahTrayState* tray = w.state();
    const QVariantList topics = tray->sectionValue(TraySection::Topics).toList();
    const qint64 topic = topics.isEmpty() ? 0 : topics.first().toMap().value(QStringLiteral("topicId")).toLongLong();
    if (topic == 0) {
        state.SkipWithError("the ayah has no topic in the sample");
        return;
    }
    w.moveTo(page);
    bench::waitFor([&] { return w.showsPage(page); }, 5000);
    bench::spin(400);
    double longest = 0;
    int all = 0;
    for (auto _ : state) {
        int frames = 0;
        bool drawnAfter = false;
        const auto c = QObject::connect(w.window, &QQuickWindow::frameSwapped, w.window,
                                        [&] { drawnAfter = !tray->topicAyahs().isEmpty(); });
        tray->toggleTopic(topic);
        state.SetIterationTime(bench::meanTrayFrameSeconds(w.window, [&] { return !drawnAfter; }, frames, &longest));
        QObject::disconnect(c);
        all += frames;
        state.PauseTiming();
        tray->toggleTopic(topic);
        bench::waitFor([&] { return tray->openTopicId().isNull(); }, 5000);
        bench::spin(200);
        state.ResumeTiming();
    }
    state.counters["frames_per_open"] = double(all) / double(state.iterations());
    state.counters["longest_ms"] = longest * 1000;
}

// Thirty similar ayahs of the sample, from the similar lists of al-Baqarah's ayahs in turn.
QList<SimilarAyah> thirtySimilar()
{
    auto& repository = ServiceRegistry::global().find<MutashabihatRepository>();
    QList<SimilarAyah> similar;
    for (int a = 1; a <= 285 && similar.size() < 30; ++a) {
        for (const SimilarAyah& s : await(repository.getSimilarAyahs(2, a)).value_or(QList<SimilarAyah>())) {
            if (similar.size() < 30 && !similar.contains(s))
                similar << s;
        }
    }
    return similar;
}

void BM_SimilarLoaderBatched(benchmark::State& state)
{
    auto& quran = ServiceRegistry::global().find<QuranRepository>();
    const QList<SimilarAyah> similar = thirtySimilar();
    const SimilarAyahReads reads = similarAyahReads(quran);
    qsizetype read = 0;
    for (auto _ : state)
        read = await(similarAyahEntries(reads, similar)).value_or(QVariantList()).size();
    state.counters["ayahs"] = double(similar.size());
    state.counters["read"] = double(read);
}

// The anchor: one getVerse per similar ayah, one after another, and the surahs' names.
void BM_SimilarLoaderOneByOne(benchmark::State& state)
{
    auto& quran = ServiceRegistry::global().find<QuranRepository>();
    const QList<SimilarAyah> similar = thirtySimilar();
    int read = 0;
    for (auto _ : state) {
        read = 0;
        for (const SimilarAyah& s : similar)
            read += await(quran.getVerse(s.surah, s.ayah)).value_or(std::nullopt) ? 1 : 0;
        benchmark::DoNotOptimize(await(quran.getAllSurahs()));
    }
    state.counters["ayahs"] = double(similar.size());
    state.counters["read"] = double(read);
}

BENCHMARK(BM_SimilarTrayIdleFrame)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimilarCardOpenFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimilarCardScrollFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TopicOpenFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimilarLoaderBatched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimilarLoaderOneByOne)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::prepareQuickBenchEnvironment(SQ_DEFAULT_ASSET_DIR);
    qputenv("SQ_TEST_MODE", "1");
    QGuiApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    QTemporaryDir folders;
    AppFolders::setOverrideRoot(folders.path());
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
    QuranNotesRepository::installSharedForTesting(std::make_unique<QuranNotesRepository>(QStringLiteral(":memory:")));
    registerStudyServices(ServiceRegistry::global());
    // The similar ayahs' verses and the surah names come from the Quran text.
    ServiceRegistry::global().lazyPut<QuranRepository>([] { return std::make_unique<QuranRepository>(); });
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_SimilarCardScrollFrame/iterations:10/manual_time", "BM_SimilarTrayIdleFrame/iterations:60/manual_time");
    reporter.printRatio("BM_SimilarCardOpenFrame/iterations:10/manual_time", "BM_SimilarTrayIdleFrame/iterations:60/manual_time");
    reporter.printRatio("BM_TopicOpenFrame/iterations:10/manual_time", "BM_SimilarTrayIdleFrame/iterations:60/manual_time");
    reporter.printRatio("BM_SimilarLoaderBatched", "BM_SimilarLoaderOneByOne");
    benchmark::Shutdown();
    g_window.reset();
    QuranNotesRepository::installSharedForTesting(nullptr);
    return 0;
}
