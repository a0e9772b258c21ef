// The word study card's first frame, timed by Qt Quick's own frame signals: from the card's
// creation for a printed word (every section of the study fixture, the pack installed) to the
// first swapped frame that shows its facts, with fresh memo maps (cold: the ayah's corpus
// words, nuzha entries and root facts read again) and with the maps of the previous card
// (memoised); and the card's very first frame (the header, the word box and the spinner).
// Beside them, as the anchor measured in the same run, a plain column of twenty typed Arabic
// lines of the card's width from its creation to its first frame.
//   build/bench/quran_word_study/bench_word_study_card_frames
// The renderer is the environment's: QT_QUICK_BACKEND=software (the default offscreen) or
// Qt Quick's default one (run under a display, e.g. xvfb-run, with QT_QPA_PLATFORM=xcb).

#include "bench/support/frame_trace.h"
#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "core/async/clock.h"
#include "core/numerals/numerals.h"
#include "core/theme/gallery_palette.h"
#include "features/quran/word_study/fixture_study_content.h"
#include "features/quran/word_study/tests/word_study_test_world.h"
#include "features/quran/word_study/word_study_card_state.h"
#include "features/quran/word_study/word_study_facts.h"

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

using bench::rendererName;
using bench::spin;
using bench::waitFor;

const char* const kWindow = R"(import QtQuick
import Qirfa.Theme
Window { width: 400; height: 1400; visible: true; color: AppColors.card })";

const char* const kCard = R"(import QtQuick
import Qirfa.Quran.WordStudy
WordStudyCard { width: 400; height: 1400 })";

const char* const kPlainColumn = R"(import QtQuick
import Qirfa.Theme
Column { width: 400; spacing: 8
    Repeater { model: 20
        Text { width: parent.width; wrapMode: Text.Wrap; color: AppColors.textPrimary
            font.pixelSize: 16; text: "بِسْمِ اللَّهِ الرَّحْمَٰنِ الرَّحِيمِ · الْحَمْدُ لِلَّهِ رَبِّ الْعَالَمِينَ " + index } } })";

// The word of the fixture with every section (ayah 1:2's second word, Hafs 1:3).
const QList<int> kWord{10};

struct CardStage
{
    QQmlEngine qml;
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;
    QQmlComponent card{&qml};
    QQmlComponent plain{&qml};
    MushafWordIndexPtr index = testing::studyWordIndex();
    FixtureStudyContent* fixture = nullptr;

    CardStage()
    {
        fixture = &FixtureStudyContent::registerBundled();
        fixture->setState(FixtureStudyContent::packStateNamed(QStringLiteral("installed")));
        setNumeralsUseEastern(true);
        publishGalleryPalette(false);
        qml.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent window_(&qml);
        window_.setData(QByteArray(kWindow), QUrl(QStringLiteral("bench_window.qml")));
        root.reset(window_.create());
        window = qobject_cast<QQuickWindow*>(root.get());
        if (!window) {
            std::fprintf(stderr, "%s\n", qPrintable(window_.errorString()));
            return;
        }
        card.setData(QByteArray(kCard), QUrl(QStringLiteral("bench_card.qml")));
        plain.setData(QByteArray(kPlainColumn), QUrl(QStringLiteral("bench_plain.qml")));
        if (card.isError())
            std::fprintf(stderr, "%s\n", qPrintable(card.errorString()));
        if (plain.isError())
            std::fprintf(stderr, "%s\n", qPrintable(plain.errorString()));
        waitFor([this] { return window->isExposed(); }, 5000);
        spin(300);
    }
    bool ready() const { return window && card.isReady() && plain.isReady(); }

    // A new item of the component in the window, or null.
    std::unique_ptr<QQuickItem> make(QQmlComponent& component)
    {
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem*>(component.create()));
        if (item)
            item->setParentItem(window->contentItem());
        return item;
    }
};

std::unique_ptr<CardStage> g_stage;

CardStage& stage()
{
    if (!g_stage)
        g_stage = std::make_unique<CardStage>();
    return *g_stage;
}

// Seconds from `since` to the first swapped frame after which shown() holds (< 0: none came).
template <class Shown>
double untilFrameShows(QQuickWindow* window, const QElapsedTimer& since, Shown shown, int* frames = nullptr)
{
    double at = -1;
    int seen = 0;
    const QMetaObject::Connection c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        ++seen;
        if (at < 0 && shown())
            at = double(since.nsecsElapsed()) / 1e9;
    });
    window->requestUpdate();
    waitFor([&] { return at >= 0; }, 10000);
    QObject::disconnect(c);
    if (frames)
        *frames = seen;
    return at;
}

// One card for the word: until its first frame (facts = false) or the first frame with its
// facts; `memos` are the maps its read goes through.
double cardFrame(CardStage& s, WordStudyMemos& memos, bool facts, int* frames)
{
    QElapsedTimer since;
    since.start();
    std::unique_ptr<QQuickItem> card = s.make(s.card);
    if (!card)
        return -1;
    auto* state = card->findChild<WordStudyCardState*>();
    if (!state)
        return -1;
    state->useSources(s.fixture->sources(), &memos, &Clock::system());
    card->setProperty("wordIndex", QVariant::fromValue(s.index));
    card->setProperty("words", QVariant::fromValue(kWord));
    card->setProperty("wordNumber", 2);
    card->setProperty("ayahWordCount", 2);
    const double seconds = untilFrameShows(
        s.window, since,
        [&] { return !facts || (!state->loading() && !state->factsKey().isEmpty() && !state->sections().isEmpty()); },
        frames);
    card.reset();
    spin(20);
    return seconds;
}

void runCard(benchmark::State& state, bool cold, bool facts)
{
    CardStage& s = stage();
    if (!s.ready()) {
        state.SkipWithError("the card did not load");
        return;
    }
    WordStudyMemos kept;
    if (!cold) {
        int unused = 0;
        cardFrame(s, kept, true, &unused); // fills the maps
    }
    double frames = 0;
    for (auto _ : state) {
        WordStudyMemos fresh;
        int seen = 0;
        const double seconds = cardFrame(s, cold ? fresh : kept, facts, &seen);
        if (seconds < 0) {
            state.SkipWithError("the card's frame never came");
            break;
        }
        frames += seen;
        state.SetIterationTime(seconds);
    }
    state.counters["frames"] = frames / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void BM_CardFirstFrame(benchmark::State& state) { runCard(state, false, false); }
void BM_CardFactsFrameCold(benchmark::State& state) { runCard(state, true, true); }
void BM_CardFactsFrameMemoised(benchmark::State& state) { runCard(state, false, true); }

void BM_PlainColumnFirstFrame(benchmark::State& state)
{
    CardStage& s = stage();
    if (!s.ready()) {
        state.SkipWithError("the column did not load");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer since;
        since.start();
        std::unique_ptr<QQuickItem> column = s.make(s.plain);
        const double seconds = untilFrameShows(s.window, since, [] { return true; });
        column.reset();
        spin(20);
        if (seconds < 0) {
            state.SkipWithError("the column's frame never came");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

BENCHMARK(BM_PlainColumnFirstFrame)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardFirstFrame)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardFactsFrameCold)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardFactsFrameMemoised)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::prepareQuickBenchEnvironment(SQ_DEFAULT_ASSET_DIR);
    // Every frame signal on this thread, whatever the platform's render loop would be.
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic");
    qputenv("SQ_TEST_MODE", "1");
    QGuiApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    benchmark::Initialize(&argc, argv);
    if (stage().window)
        std::printf("renderer: %s\n", rendererName(stage().window));
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* ours : {"BM_CardFirstFrame/iterations:30/manual_time", "BM_CardFactsFrameCold/iterations:30/manual_time",
                             "BM_CardFactsFrameMemoised/iterations:30/manual_time"})
        reporter.printRatio(ours, "BM_PlainColumnFirstFrame/iterations:30/manual_time");
    benchmark::Shutdown();
    g_stage.reset();
    return 0;
}
