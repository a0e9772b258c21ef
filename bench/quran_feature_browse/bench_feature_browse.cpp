// The feature browse screen over the sample assets, each figure beside its anchor measured in
// the same run:
// - Al-Baqarah's ayah list of the translation in read mode (every card open), in a window of
//   1280 × 860: from creating the screen to the first swapped frame whose cards all show their
//   translations (and to its first frame with cards, their contents on their way); then the
//   frame of a scroll 60 px a step (40 steps down, 40 back up). Anchors:
//   bench/quran_index's window of 480 plain text rows (its first frame at its anchor row and
//   BM_PlainRowsScrollFrame). Goal: scroll frames under 16.7 ms.
// - The ayah filter per keystroke over Al-Baqarah's 286 verses (the query set on the list's
//   state and the verses it shows read back), beside the same queries as plain substring tests
//   over the same texts. Goal: under 1 ms.
// - groupSimilarAyahs of twenty ayahs that share a run of words with the card's ayah, beside
//   one extractCommonPhrase of the card's ayah with the first of them.
//   build-bench/bench/quran_feature_browse/bench_feature_browse
// The renderer is the environment's: QT_QUICK_BACKEND=software (the default offscreen) or Qt
// Quick's default one (under a display, e.g. xvfb-run, with QT_QPA_PLATFORM=xcb).

#include "bench/support/list_frames.h"
#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "core/numerals/numerals.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "core/theme/gallery_palette.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "data/mushaf_words/mushaf_word_store.h"
#include "data/quran/quran_repository.h"
#include "data/study/quran_translation_repository.h"
#include "features/quran/shared/reader_study_text.h"
#include "features/study/feature_browse/browse_rules.h"
#include "features/study/feature_browse/feature_browse_state.h"
#include "tests/support/temp_app_folders.h"

#include <QtGui/QGuiApplication>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

using namespace sq;

namespace {

using bench::spin;
using bench::waitFor;

const char* const kBrowseWindow = R"(import QtQuick
import Qirfa.Theme
import Qirfa.Study
Window { width: 1280; height: 860; visible: true; color: AppColors.background
    readonly property alias screen: screen
    FeatureBrowseScreen { id: screen; anchors.fill: parent; feature: "translation"; title: "الترجمة"; surah: 2 } })";

struct BrowseWorld
{
    testing::TempAppFolders folders;
    QQmlEngine engine;
    QList<VerseModel> baqarah;
    QList<VerseModel> all;

    BrowseWorld()
    {
        Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
        // Every card open, as the user left the list last time.
        Preferences::instance().setBool(QString::fromLatin1(BrowseAyahListState::kReadingKey), true);
        SettingsController::ensureRegistered();
        ServiceRegistry& r = ServiceRegistry::global();
        r.lazyPut<QuranRepository>([] { return std::make_unique<QuranRepository>(); });
        r.lazyPut<QuranTranslationRepository>([] { return std::make_unique<QuranTranslationRepository>(); });
        r.lazyPut<LibyanMushafGeometryRepository>([] { return std::make_unique<LibyanMushafGeometryRepository>(); });
        r.lazyPut<MushafWordRepository>([] { return std::make_unique<MushafWordRepository>(MushafWordStore::appSupport()); });
        r.lazyPut<MushafInkRepository>([&r] { return std::make_unique<MushafInkRepository>(r.find<MushafWordRepository>()); });
        setNumeralsUseEastern(true);
        publishGalleryPalette(false);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QuranRepository& quran = r.find<QuranRepository>();
        for (int surah = 1; surah <= 114; ++surah) {
            QFuture<QList<VerseModel>> read = quran.getVersesBySurah(surah);
            waitFor([&] { return read.isFinished(); }, 20000);
            if (!read.resultCount())
                continue;
            all << read.result();
            if (surah == 2)
                baqarah = read.result();
        }
    }
    bool ready() const { return baqarah.size() > 200; }

    std::unique_ptr<QObject> create(const char* qml) { return bench::createQml(engine, qml); }
};

std::unique_ptr<BrowseWorld> g_world;

BrowseWorld* readyWorld(benchmark::State& state)
{
    if (!g_world)
        g_world = std::make_unique<BrowseWorld>();
    if (!g_world->ready()) {
        state.SkipWithError("the sample assets are not built (scripts/build-assets)");
        return nullptr;
    }
    return g_world.get();
}

QQuickItem* ayahListView(QObject* window)
{
    auto* screen = qvariant_cast<QQuickItem*>(window->property("screen"));
    auto* list = screen ? qvariant_cast<QQuickItem*>(screen->property("ayahList")) : nullptr;
    return list ? qvariant_cast<QQuickItem*>(list->property("view")) : nullptr;
}

// The list's cards shown (at least one) all carry their content, or with `loaded` false are
// merely shown.
bool cardsSettled(QQuickItem* view, bool loaded = true)
{
    auto* content = view ? qvariant_cast<QQuickItem*>(view->property("contentItem")) : nullptr;
    if (!content)
        return false;
    int shown = 0;
    for (QQuickItem* card : content->childItems()) {
        if (card->objectName() != QLatin1String("browseAyahCard") || !card->isVisible())
            continue;
        auto* loader = qvariant_cast<QObject*>(card->property("content"));
        if (loaded && (!loader || loader->property("loading").toBool()))
            return false;
        ++shown;
    }
    return shown > 0;
}

// From creating the window to the first swapped frame at which `done` holds.
void firstFrameWhen(benchmark::State& state, const char* qml, const std::function<bool(QQuickWindow*)>& done)
{
    BrowseWorld* world = readyWorld(state);
    if (!world)
        return;
    for (auto _ : state) {
        const double seconds = bench::firstFrameWhere(world->engine, qml, done);
        if (seconds < 0) {
            state.SkipWithError("the frame did not come");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_BaqarahReadListFirstFrame(benchmark::State& state)
{
    firstFrameWhen(state, kBrowseWindow, [](QQuickWindow* w) { return cardsSettled(ayahListView(w)); });
}
BENCHMARK(BM_BaqarahReadListFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The same screen to its first frame with cards, their contents still on their way.
void BM_BaqarahReadListCardsFrame(benchmark::State& state)
{
    firstFrameWhen(state, kBrowseWindow, [](QQuickWindow* w) { return cardsSettled(ayahListView(w), false); });
}
BENCHMARK(BM_BaqarahReadListCardsFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PlainRowsFirstFrame(benchmark::State& state)
{
    firstFrameWhen(state, bench::kPlainRowsWindow, [](QQuickWindow* w) { return w->property("anchored").toBool(); });
}
BENCHMARK(BM_PlainRowsFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The frames of a scroll of `listOf(window)` once `ready(window)` holds.
template <class ListOf, class Ready>
void scrollFrames(benchmark::State& state, const char* qml, ListOf listOf, Ready ready)
{
    BrowseWorld* world = readyWorld(state);
    if (!world)
        return;
    std::unique_ptr<QObject> root = world->create(qml);
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window || !waitFor([&] { return ready(window); }, 20000)) {
        state.SkipWithError("the list did not open");
        return;
    }
    spin(300);
    QQuickItem* list = listOf(window);
    bench::timeScrollSteps(state, window, list);
}

void BM_BaqarahReadListScrollFrame(benchmark::State& state)
{
    scrollFrames(state, kBrowseWindow, ayahListView, [](QQuickWindow* w) { return cardsSettled(ayahListView(w)); });
}
BENCHMARK(BM_BaqarahReadListScrollFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(160);

void BM_PlainRowsScrollFrame(benchmark::State& state)
{
    scrollFrames(
        state, bench::kPlainRowsWindow, [](QQuickWindow* w) { return qvariant_cast<QQuickItem*>(w->property("list")); },
        [](QQuickWindow* w) { return w->property("anchored").toBool(); });
}
BENCHMARK(BM_PlainRowsScrollFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(160);

// What a user types into the ayah search, one keystroke after another: a word, then a number.
const QStringList& keystrokes()
{
    static const QStringList typed{QStringLiteral("ٱ"), QStringLiteral("ٱل"), QStringLiteral("ٱلَّ"),
                                   QStringLiteral("ٱلَّذِ"), QStringLiteral("ٱلَّذِينَ"), QStringLiteral("2"),
                                   QStringLiteral("25"), QStringLiteral("255")};
    return typed;
}

void BM_AyahFilterKeystroke(benchmark::State& state)
{
    BrowseWorld* world = readyWorld(state);
    if (!world)
        return;
    BrowseAyahListState list;
    list.setFeature(QStringLiteral("translation"));
    list.setSurah(2);
    list.setSurahName(QStringLiteral("البقرة"));
    list.start();
    if (!waitFor([&] { return !list.loading(); }, 20000) || list.verses().size() != world->baqarah.size()) {
        state.SkipWithError("the verses did not load");
        return;
    }
    qsizetype i = 0;
    for (auto _ : state) {
        list.setQuery(keystrokes().at(i++ % keystrokes().size()));
        benchmark::DoNotOptimize(list.verses().size());
    }
}
BENCHMARK(BM_AyahFilterKeystroke)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PlainSubstringScan(benchmark::State& state)
{
    BrowseWorld* world = readyWorld(state);
    if (!world)
        return;
    qsizetype i = 0;
    for (auto _ : state) {
        const QString& query = keystrokes().at(i++ % keystrokes().size());
        QStringList found;
        for (const VerseModel& v : world->baqarah) {
            if (v.textAr.contains(query) || QString::number(v.ayahNum) == query)
                found << v.textAr;
        }
        benchmark::DoNotOptimize(found.size());
    }
}
BENCHMARK(BM_PlainSubstringScan)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The card's ayah (Al-Baqarah 104, which opens with the call to the believers) and the first
// twenty other ayahs that share a run of three words or more with it.
struct SimilarCase
{
    QString verse;
    QList<SimilarEntry> entries;
};

const SimilarCase& similarCase(const BrowseWorld& world)
{
    static const SimilarCase made = [&world] {
        SimilarCase c;
        c.verse = world.baqarah.value(103).textAr;
        for (const VerseModel& v : world.all) {
            if (c.entries.size() == 20)
                break;
            if (v.surahNum == 2 && v.ayahNum == 104)
                continue;
            const QString phrase = extractCommonPhrase(v.textAr, c.verse);
            if (phrase != v.textAr && phrase.count(QLatin1Char(' ')) >= 2)
                c.entries << SimilarEntry{v.surahNum, v.ayahNum, v.textAr, QString::number(v.surahNum)};
        }
        return c;
    }();
    return made;
}

void BM_GroupTwentySimilarAyahs(benchmark::State& state)
{
    BrowseWorld* world = readyWorld(state);
    if (!world)
        return;
    const SimilarCase& c = similarCase(*world);
    if (c.entries.size() < 20) {
        state.SkipWithError("fewer than twenty similar ayahs");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(groupSimilarAyahs(c.verse, c.entries));
}
BENCHMARK(BM_GroupTwentySimilarAyahs)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ExtractCommonPhrase(benchmark::State& state)
{
    BrowseWorld* world = readyWorld(state);
    if (!world)
        return;
    const SimilarCase& c = similarCase(*world);
    if (c.entries.isEmpty()) {
        state.SkipWithError("no similar ayah");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(extractCommonPhrase(c.entries.first().text, c.verse));
}
BENCHMARK(BM_ExtractCommonPhrase)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    bench::prepareQuickBenchEnvironment(SQ_DEFAULT_ASSET_DIR);
    QGuiApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_BaqarahReadListFirstFrame/iterations:5/manual_time",
                        "BM_PlainRowsFirstFrame/iterations:5/manual_time");
    reporter.printRatio("BM_BaqarahReadListCardsFrame/iterations:5/manual_time",
                        "BM_PlainRowsFirstFrame/iterations:5/manual_time");
    reporter.printRatio("BM_BaqarahReadListScrollFrame/iterations:160/manual_time",
                        "BM_PlainRowsScrollFrame/iterations:160/manual_time");
    reporter.printRatio("BM_AyahFilterKeystroke/real_time", "BM_PlainSubstringScan/real_time");
    reporter.printRatio("BM_GroupTwentySimilarAyahs/real_time", "BM_ExtractCommonPhrase/real_time");
    g_world.reset();
    ServiceRegistry::global().clear();
    benchmark::Shutdown();
    return 0;
}
