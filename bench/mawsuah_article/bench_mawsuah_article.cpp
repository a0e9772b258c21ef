// The article screen over the sample encyclopedia (al-Baqarah, its longest article, one
// level-1 heading per printed page): the time from making the screen to the first frame that
// shows its text, opened at the last heading, beside the same opened at the top (the anchor).
// The two should stay within 20 % of each other: the blocks above the anchor are not laid
// out, so a deep heading costs what the top does. The article is read once before either
// (the repository keeps it), so both time the screen alone.
//   build/bench/mawsuah_article/bench_mawsuah_article

#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "features/mawsuah/data/mawsuah_repository.h"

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

constexpr int kTopic = 2;

const char* const kScreenWindow = R"(import QtQuick
import Qirfa.Mawsuah
Window {
    property int headingIndex: 0
    width: 900
    height: 1000
    visible: true
    MawsuahArticleScreen {
        objectName: "screen"
        anchors.fill: parent
        topic: 2
        headingIndex: parent.headingIndex
    }
}
)";

int lastHeading()
{
    static const int last = [] {
        auto article = MawsuahRepository::instance().article(kTopic);
        if (!bench::waitFor([&article] { return article.isFinished(); }) || !article.result())
            return -1;
        return int(article.result()->headingOffsets().size()) - 1;
    }();
    return last;
}

// Makes the window at the heading and waits for the first frame swapped once the text is in;
// the time it took, in seconds, or a negative number when it never came.
double openOnce(QQmlEngine& engine, int headingIndex)
{
    QQmlComponent component(&engine);
    component.setData(QByteArray(kScreenWindow), QUrl(QStringLiteral("bench.qml")));
    QElapsedTimer t;
    t.start();
    std::unique_ptr<QObject> root(component.createWithInitialProperties({{QStringLiteral("headingIndex"), headingIndex}}));
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return -1;
    }
    auto* screen = window->findChild<QQuickItem*>(QStringLiteral("screen"));
    bool shown = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (screen && screen->property("list").value<QQuickItem*>())
            shown = true;
    });
    if (!bench::waitFor([&] { return shown; }, 60000))
        return -1;
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    root.reset();
    bench::spin(50);
    return seconds;
}

void openAt(benchmark::State& state, int headingIndex)
{
    if (headingIndex < 0) {
        state.SkipWithError("no sample article");
        return;
    }
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    openOnce(engine, headingIndex); // the components compiled once
    for (auto _ : state) {
        const double seconds = openOnce(engine, headingIndex);
        if (seconds < 0) {
            state.SkipWithError("the article did not show");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["heading"] = headingIndex;
}

void BM_ArticleAtItsLastHeading(benchmark::State& state)
{
    openAt(state, lastHeading());
}
BENCHMARK(BM_ArticleAtItsLastHeading)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_ArticleAtItsTop(benchmark::State& state)
{
    openAt(state, lastHeading() < 0 ? -1 : 0);
}
BENCHMARK(BM_ArticleAtItsTop)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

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
    reporter.printRatio("BM_ArticleAtItsLastHeading/iterations:10/manual_time",
                        "BM_ArticleAtItsTop/iterations:10/manual_time");
    benchmark::Shutdown();
    return 0;
}
