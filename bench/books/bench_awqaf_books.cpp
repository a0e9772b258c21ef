// The endowment books over the sample books.
// - Assembly: AwqafBook::build of the largest sample book (its items, contents and per-item
//   tables) beside inflating and parsing its articles alone (the anchor, what any reader of
//   the book pays first).
// - The reader screen: from its making to the first frame showing its text, reopened at a place
//   deep in the book beside opening at its start (the anchor); the two should be alike, since
//   only the items around the place are made.
// - Flicking: twenty screens' worth of scrolling at 1280 × 860, a step a frame; the longest
//   frame (the goal: none over 16 ms) beside the mean.
//   build/bench/books/bench_awqaf_books

#include "bench/support/frame_trace.h"
#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "core/assets/asset_bundle.h"
#include "core/compression/compression.h"
#include "core/json/json_value.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "features/books/model/awqaf_book.h"
#include "features/books/model/book_position.h"
#include "features/mawsuah/data/mawsuah_repository.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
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

const QString kLargest = QStringLiteral("assets/data/library/awqaf/nuzha_l4");

struct Sources
{
    std::shared_ptr<const MawsuahIndex> index;
    QList<std::pair<int, QByteArray>> compressed; // per topic, in index order
};

const Sources& sources()
{
    static const Sources loaded = [] {
        Sources s;
        auto index = MawsuahRepository::forDir(kLargest).index();
        if (!bench::waitFor([&index] { return index.isFinished(); }) || !index.result())
            return s;
        s.index = index.result();
        for (const auto& section : s.index->sections) {
            for (const auto& topic : section->topics) {
                QFile file(AssetBundle::filePath(kLargest + u'/' + QString::number(topic->id) + QStringLiteral(".json.br")));
                if (file.open(QIODevice::ReadOnly))
                    s.compressed.append({topic->id, file.readAll()});
            }
        }
        return s;
    }();
    return loaded;
}

AwqafBook::Articles parsed(const Sources& s)
{
    AwqafBook::Articles articles;
    for (const auto& [id, bytes] : s.compressed)
        articles.insert(id, MawsuahArticle::fromJson(JsonValue::parseOrThrow(unbrotli(bytes, 64 << 20))));
    return articles;
}

void BM_ParseTheArticles(benchmark::State& state)
{
    const Sources& s = sources();
    if (!s.index) {
        state.SkipWithError("no sample book");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(parsed(s));
    state.counters["articles"] = double(s.compressed.size());
}
BENCHMARK(BM_ParseTheArticles)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BuildTheBook(benchmark::State& state)
{
    const Sources& s = sources();
    if (!s.index) {
        state.SkipWithError("no sample book");
        return;
    }
    const AwqafBook::Articles articles = parsed(s);
    std::shared_ptr<const AwqafBook> book;
    for (auto _ : state) {
        book = AwqafBook::build(s.index, articles);
        benchmark::DoNotOptimize(book);
    }
    state.counters["items"] = double(book->items().size());
}
BENCHMARK(BM_BuildTheBook)->Unit(benchmark::kMillisecond)->Iterations(5);

const char* const kReaderWindow = R"(import QtQuick
import Qirfa.Books
Window {
    width: 1280
    height: 860
    visible: true
    AwqafBookReaderScreen {
        objectName: "screen"
        anchors.fill: parent
        collection: "assets/data/library/awqaf/nuzha_l4"
    }
}
)";

struct Opened
{
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;
    QQuickItem* list = nullptr;
    double seconds = -1;
};

// Makes the reader and waits for the first frame swapped once its text is in.
Opened openReader(QQmlEngine& engine)
{
    Opened o;
    QQmlComponent component(&engine);
    component.setData(QByteArray(kReaderWindow), QUrl(QStringLiteral("bench.qml")));
    QElapsedTimer t;
    t.start();
    o.root.reset(component.create());
    o.window = qobject_cast<QQuickWindow*>(o.root.get());
    if (!o.window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return o;
    }
    auto* screen = o.window->findChild<QQuickItem*>(QStringLiteral("screen"));
    bool shown = false;
    QQuickItem* list = nullptr;
    // Hears only while this waits: the captures are this function's own.
    const QMetaObject::Connection watch = QObject::connect(o.window, &QQuickWindow::frameSwapped, o.window, [&] {
        if (!shown && screen && (list = screen->property("list").value<QQuickItem*>()))
            shown = true;
    });
    const bool arrived = bench::waitFor([&] { return shown; }, 60000);
    QObject::disconnect(watch);
    if (!arrived)
        return o;
    o.list = list;
    o.seconds = double(t.nsecsElapsed()) / 1e9;
    return o;
}

void storePlace(const QString& value)
{
    const QString key = BookPosition::preferenceKey(kLargest);
    if (value.isEmpty())
        Preferences::instance().remove(key);
    else
        Preferences::instance().setString(key, value);
}

void reopenAt(benchmark::State& state, const QString& place)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    storePlace(place);
    openReader(engine); // the components compiled and the book read once
    for (auto _ : state) {
        storePlace(place);
        Opened o = openReader(engine);
        if (o.seconds < 0) {
            state.SkipWithError("the book did not show");
            return;
        }
        state.SetIterationTime(o.seconds);
        // Closing stores where it was; the next round starts from the same place again.
        o.root.reset();
        bench::spin(30);
    }
}

void BM_ReopenDeepInTheBook(benchmark::State& state)
{
    // Al-Nas, the last surah, some way into its first quote.
    reopenAt(state, QStringLiteral("b:114:1|40"));
}
BENCHMARK(BM_ReopenDeepInTheBook)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_OpenAtTheStart(benchmark::State& state)
{
    reopenAt(state, QString());
}
BENCHMARK(BM_OpenAtTheStart)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Twenty screens down, a fortieth of a screen a frame; the frames' longest and mean.
void BM_FlickTwentyScreens(benchmark::State& state)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    storePlace(QStringLiteral("a:2"));
    for (auto _ : state) {
        Opened o = openReader(engine);
        if (o.seconds < 0 || !o.list) {
            state.SkipWithError("the book did not show");
            return;
        }
        const double height = o.list->height();
        bench::FrameTrace trace(o.window);
        QElapsedTimer t;
        t.start();
        for (int step = 0; step < 20 * 40; ++step) {
            o.list->setProperty("contentY", o.list->property("contentY").toDouble() + height / 40);
            o.window->requestUpdate();
            bool swapped = false;
            auto c = QObject::connect(o.window, &QQuickWindow::frameSwapped, o.window, [&] { swapped = true; });
            bench::waitFor([&] { return swapped; }, 2000);
            QObject::disconnect(c);
        }
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        const std::vector<double>& frames = trace.frames();
        state.counters["frames"] = double(frames.size());
        state.counters["longest_ms"] = frames.empty() ? 0 : 1000 * *std::max_element(frames.begin(), frames.end());
        state.counters["mean_ms"] = 1000 * bench::meanFrameSeconds(frames);
        state.counters["over_16ms"] = double(std::count_if(frames.begin(), frames.end(), [](double f) { return f > 0.016; }));
        std::printf("renderer: %s\n", bench::rendererName(o.window));
        o.root.reset();
        bench::spin(30);
    }
}
BENCHMARK(BM_FlickTwentyScreens)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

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
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_BuildTheBook/iterations:5", "BM_ParseTheArticles/iterations:5");
    reporter.printRatio("BM_ReopenDeepInTheBook/iterations:10/manual_time", "BM_OpenAtTheStart/iterations:10/manual_time");
    benchmark::Shutdown();
    return 0;
}
