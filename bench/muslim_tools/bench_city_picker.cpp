// The city picker per keystroke. The filter alone: typing "طرابلس" and "tripoli" letter by
// letter over the 181 places, beside one pass that only lower-cases the 181 English names (the
// filter's own floor). The picker: each keystroke's new query until the list's next frame is
// drawn, beside a frame that only repaints the same list (its opacity nudged).
//   build/bench/muslim_tools/bench_city_picker [--benchmark_filter=...]
// Offscreen with Qt Quick's software renderer unless the environment says otherwise.

#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "features/muslim_tools/location/world_cities.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// Measures what one keystroke in the city picker costs, first for the filter alone and then for
// the whole sheet up to a drawn frame. Both keystroke benchmarks take their queries from the same
// list. The filter runs all of them in each iteration, while the sheet gets one query per
// iteration. PickerWindow loads the sheet from inline QML, and its nextFrame makes a change, runs
// events until a frame is swapped and returns the seconds taken, which the benchmarks report as
// manual time. Main has to prepare the environment and the application before a window is made.
const QStringList& keystrokes()
{
    static const QStringList queries = [] {
        QStringList made;
        for (const QString word : {QStringLiteral("طرابلس"), QStringLiteral("tripoli")}) {
            for (qsizetype n = 1; n <= word.size(); ++n)
                made << word.left(n);
            // Deletes the word again down to the empty query, starting one letter short so the
            // full word is not repeated. Neighbouring queries therefore always differ. The words
            // give 6 + 6 and 7 + 7 steps, 26 in all.
            for (qsizetype n = word.size() - 1; n >= 0; --n)
                made << word.left(n);
        }
        return made;
    }();
    return queries;
}

void BM_FilterPerKeystroke(benchmark::State& state)
{
    qsizetype found = 0;
    for (auto _ : state) {
        for (const QString& query : keystrokes())
            found += sq::WorldCities::matching(query).size();
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * keystrokes().size());
}

void BM_LowerCaseNamesOnly(benchmark::State& state)
{
    qsizetype length = 0;
    for (auto _ : state) {
        // One pass over the names per query, though the query is not used, so an iteration here
        // matches one of the filter benchmark.
        for (qsizetype i = 0; i < keystrokes().size(); ++i) {
            for (const sq::WorldCity& city : sq::WorldCities::all())
                length += city.nameEn.toLower().size();
        }
    }
    benchmark::DoNotOptimize(length);
    state.SetItemsProcessed(state.iterations() * keystrokes().size());
}

// The window is visible so that frames are drawn, and the alias lets C++ reach the sheet as a
// property of the root object.
const char* const kPicker = R"(import QtQuick
import Qirfa.Theme
import Qirfa.SettingsScreens
Window { width: 720; height: 900; visible: true; color: AppColors.background
    property alias picker: picker
    CityPickerSheet { id: picker; anchors.fill: parent } })";

struct PickerWindow
{
    // Declared before root, so the QML objects are destroyed while their engine still exists.
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    // These three point into the tree that root owns and stay null if loading fails, which the
    // benchmarks check before their loops.
    QQuickWindow* window = nullptr;
    QObject* model = nullptr;
    QQuickItem* picker = nullptr;

    PickerWindow()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(QByteArray(kPicker), QUrl(QStringLiteral("bench.qml")));
        root.reset(component.create());
        window = qobject_cast<QQuickWindow*>(root.get());
        if (!window) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return;
        }
        picker = root->property("picker").value<QQuickItem*>();
        model = picker ? picker->property("cities").value<QObject*>() : nullptr;
        // Draws one frame with no change, so the window's first layout and paint are not charged
        // to the first timed change.
        nextFrame([] {});
    }

    // Seconds from the change to the next swapped frame.
    template <class Change>
    double nextFrame(Change change)
    {
        bool swapped = false;
        // Connected before the change so its frame cannot be missed. With window as context the
        // lambda runs on the window's thread, so a plain bool is enough even if the signal comes
        // from a render thread.
        const auto connection =
            QObject::connect(window, &QQuickWindow::frameSwapped, window, [&swapped] { swapped = true; });
        QElapsedTimer since;
        since.start();
        // The clock is already running, so the work the change does directly is counted too.
        change();
        // Asks for a frame even when the change left nothing to redraw, as with the constructor's
        // empty one.
        window->requestUpdate();
        // Gives up after 20 seconds instead of hanging; the result is then about 20.
        while (!swapped && since.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // The lambda holds a reference to a local, so it must not stay connected after this call
        // returns.
        QObject::disconnect(connection);
        return double(since.nsecsElapsed()) / 1e9;
    }
};

void BM_PickerKeystrokeFrame(benchmark::State& state)
{
    PickerWindow w;
    if (!w.model) {
        state.SkipWithError("the picker did not load");
        return;
    }
    qsizetype at = 0;
    for (auto _ : state) {
        // Wraps around at the end of the list, going from the empty query back to the first
        // letter.
        const QString query = keystrokes().at(at++ % keystrokes().size());
        state.SetIterationTime(w.nextFrame([&] { w.model->setProperty("query", query); }));
    }
}

void BM_PickerRepaintFrame(benchmark::State& state)
{
    PickerWindow w;
    if (!w.picker) {
        state.SkipWithError("the picker did not load");
        return;
    }
    bool nudged = false;
    for (auto _ : state) {
        // Alternates 0.999 and 1.0 because setting an unchanged opacity would not make the item
        // repaint.
        nudged = !nudged;
        state.SetIterationTime(w.nextFrame([&] { w.picker->setOpacity(nudged ? 0.999 : 1.0); }));
    }
}

BENCHMARK(BM_FilterPerKeystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LowerCaseNamesOnly)->Unit(benchmark::kMicrosecond);
// 52 iterations are exactly two rounds of the 26 queries. The repaint benchmark uses the same
// count.
BENCHMARK(BM_PickerKeystrokeFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(52);
BENCHMARK(BM_PickerRepaintFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(52);

} // namespace

int main(int argc, char** argv)
{
    // Comes before the application object, since Qt picks its platform plugin when that is
    // constructed.
    sq::bench::prepareQuickBenchEnvironment(SQ_DEFAULT_ASSET_DIR);
    QGuiApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    // Installed before the benchmarks run, so it is in place when PickerWindow first loads QML.
    sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_FilterPerKeystroke", "BM_LowerCaseNamesOnly");
    // The names carry the suffixes that Iterations and UseManualTime add, and must follow any
    // change to the registrations.
    reporter.printRatio("BM_PickerKeystrokeFrame/iterations:52/manual_time",
                        "BM_PickerRepaintFrame/iterations:52/manual_time");
    benchmark::Shutdown();
    return 0;
}
