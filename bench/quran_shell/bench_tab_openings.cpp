// What a tab or a reader's sheet costs the first time it is shown: the time from the tab's
// selection (the sheet's call) to the first frame that shows its view, in a shell just made
// (its view is made, and its files compiled when named by file, then), beside the same tab
// shown again once made (the sheet opened again after Escape closed it), the anchor. Study,
// reciters, saved and settings; the reader's settings and index sheets. Each first showing is
// in a shell of its own engine, so it compiles afresh.
//   build/bench/quran_shell/bench_tab_openings [--benchmark_filter=...]
// Offscreen with Qt Quick's software renderer unless the environment says otherwise.

#include "bench/quran_shell/shell_bench.h"
#include "bench/support/quick_items.h"
#include "bench/support/wait_for.h"
#include "features/quran/reader/mushaf_reader_screen_state.h"
#include "features/quran_shell/quran_shell_state.h"

#include <QtCore/QElapsedTimer>
#include <QtQuick/QQuickItem>

#include <string>

using namespace sq;

namespace {

using bench::spin;
using bench::waitFor;

const char* const kShell = R"(import QtQuick
import Qirfa.QuranShell
Window { width: 1280; height: 860; visible: true
    QuranShellScreen { objectName: "shell"; anchors.fill: parent } })";

struct Shell
{
    bench::ShellBenchWindow made{kShell};
    QQuickWindow* window = made.window;
    QQuickItem* screen = nullptr;
    QuranShellState* state = nullptr;
    MushafReaderScreenState* reader = nullptr;

    Shell()
    {
        if (!window)
            return;
        screen = window->findChild<QQuickItem*>(QStringLiteral("shell"));
        waitFor([this] {
            reader = window->findChild<MushafReaderScreenState*>();
            state = window->findChild<QuranShellState*>();
            return reader && reader->controller() && state;
        });
        spin(800);
    }

    // The tab's view, once made and shown.
    bool shows(int tab) const
    {
        const QVariantList views = screen->property("tabViews").toList();
        auto* view = tab < views.size() ? views[tab].value<QQuickItem*>() : nullptr;
        return view && view->isVisible() && state->index() == tab;
    }
    // A visible item of the QML type named so (its class name begins with the name).
    bool showsType(const char* type) const
    {
        QList<QQuickItem*> items;
        bench::collectItems(window->contentItem(), items);
        for (QQuickItem* item : items)
            if (item->isVisible() && qstrncmp(item->metaObject()->className(), type, qstrlen(type)) == 0)
                return true;
        return false;
    }
    double openSheet(int kind)
    {
        const char* type = kind == 0 ? "QuranReaderSettingsSheet" : "SurahListScreen";
        QElapsedTimer since;
        since.start();
        if (kind == 0)
            reader->openReaderSettingsSheet();
        else
            reader->openFahrasAtTab(0);
        return bench::secondsUntilFrameShows(window, since, [&] { return showsType(type); });
    }
    void closeSheet(int kind)
    {
        const char* type = kind == 0 ? "QuranReaderSettingsSheet" : "SurahListScreen";
        bench::pressKey(window, Qt::Key_Escape);
        waitFor([&] { return !showsType(type); }, 5000);
        spin(600);
    }
    double show(int tab)
    {
        QElapsedTimer since;
        since.start();
        state->applyPageIndex(tab);
        return bench::secondsUntilFrameShows(window, since, [&] { return shows(tab); });
    }
};

void BM_TabFirstShowing(benchmark::State& state)
{
    const int tab = int(state.range(0));
    for (auto _ : state) {
        Shell shell;
        if (!shell.state) {
            state.SkipWithError("the shell did not start");
            return;
        }
        state.SetIterationTime(shell.show(tab));
    }
}

void BM_TabShownAgain(benchmark::State& state)
{
    const int tab = int(state.range(0));
    Shell shell;
    if (!shell.state) {
        state.SkipWithError("the shell did not start");
        return;
    }
    shell.show(tab);
    for (auto _ : state) {
        shell.show(0);
        spin(300);
        state.SetIterationTime(shell.show(tab));
        spin(300);
    }
}

void BM_SheetFirstOpen(benchmark::State& state)
{
    const int kind = int(state.range(0));
    for (auto _ : state) {
        Shell shell;
        if (!shell.reader) {
            state.SkipWithError("the shell did not start");
            return;
        }
        state.SetIterationTime(shell.openSheet(kind));
        shell.closeSheet(kind);
    }
}

void BM_SheetOpenedAgain(benchmark::State& state)
{
    const int kind = int(state.range(0));
    Shell shell;
    if (!shell.reader) {
        state.SkipWithError("the shell did not start");
        return;
    }
    shell.openSheet(kind);
    shell.closeSheet(kind);
    for (auto _ : state) {
        state.SetIterationTime(shell.openSheet(kind));
        shell.closeSheet(kind);
    }
}

BENCHMARK(BM_TabFirstShowing)->DenseRange(1, 4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TabShownAgain)->DenseRange(1, 4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
// 0: the reader's settings sheet; 1: its index.
BENCHMARK(BM_SheetFirstOpen)->DenseRange(0, 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SheetOpenedAgain)->DenseRange(0, 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return bench::runShellBenchmarks(argc, argv, SQ_DEFAULT_ASSET_DIR, [](const bench::RatioReporter& reporter) {
        for (int tab = 1; tab <= 4; ++tab) {
            const std::string first = "BM_TabFirstShowing/" + std::to_string(tab) + "/iterations:5/manual_time";
            const std::string again = "BM_TabShownAgain/" + std::to_string(tab) + "/iterations:10/manual_time";
            reporter.printRatio(first.c_str(), again.c_str());
        }
        for (int kind = 0; kind <= 1; ++kind) {
            const std::string first = "BM_SheetFirstOpen/" + std::to_string(kind) + "/iterations:5/manual_time";
            const std::string again = "BM_SheetOpenedAgain/" + std::to_string(kind) + "/iterations:10/manual_time";
            reporter.printRatio(first.c_str(), again.c_str());
        }
    });
}
