// What the expanded sidebar costs a page turn: the time from a leaf-turn key press to the
// first frame that shows the next page, in the whole shell with the sidebar expanded on its
// thumun list (the busiest browser mode: every turn may move its current row) beside the
// same shell with the sidebar collapsed, the anchor. Warm turns at reading pace, as the
// reader benchmark measures them.
//   build/bench/quran_shell/bench_sidebar_turns [--benchmark_filter=...]
// Offscreen with Qt Quick's software renderer unless the environment says otherwise.

#include "bench/quran_shell/shell_bench.h"
#include "bench/support/quick_items.h"
#include "bench/support/sample_pages.h"
#include "bench/support/wait_for.h"
#include "core/assets/asset_bundle.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/page_view/libyan_mushaf_vector_page.h"
#include "features/quran/reader/mushaf_reader_screen_state.h"
#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"
#include "features/quran_shell/quran_shell_state.h"

#include <QtCore/QElapsedTimer>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

using namespace sq;

namespace {

using bench::spin;
using bench::waitFor;

const char* const kShell = R"(import QtQuick
import Qirfa.QuranShell
Window { width: 1400; height: 900; visible: true
    QuranShellScreen { anchors.fill: parent } })";

struct Shell
{
    bench::ShellBenchWindow made{kShell};
    QQuickWindow* window = made.window;
    MushafReaderScreenState* reader = nullptr;
    QuranShellState* shell = nullptr;

    explicit Shell(bool collapsed)
    {
        if (!window)
            return;
        waitFor([this] {
            for (QObject* o : window->findChildren<QObject*>()) {
                if (auto* s = qobject_cast<MushafReaderScreenState*>(o))
                    reader = s;
                if (auto* s = qobject_cast<QuranShellState*>(o))
                    shell = s;
            }
            return reader && reader->controller() && shell;
        });
        if (!shell)
            return;
        waitFor([this] { return shell->sidebarChoice().has_value(); });
        if (shell->sidebarCollapsed() != collapsed)
            shell->toggleSidebarCollapsed();
        shell->setBrowseMode(3);
        spin(800);
    }
    QuranController* controller() const { return reader ? reader->controller() : nullptr; }

    bool drawn(int page) const
    {
        QList<LibyanMushafVectorPage*> views;
        bench::collectItems(window->contentItem(), views);
        for (auto* v : views)
            if (v->asset() == mushafPageSvgAsset(page) && v->isVisible())
                return v->drawState() != LibyanMushafVectorPage::DrawState::Paper;
        return false;
    }
    void key(int key)
    {
        bench::pressKey(window, key);
    }
    double untilShown(int page, const QElapsedTimer& since)
    {
        return bench::secondsUntilFrameShows(window, since, [&] { return drawn(page); });
    }
    void open(int page)
    {
        controller()->navigateToPage(page);
        waitFor([&] { return controller()->currentPage() == page; });
        QElapsedTimer since;
        since.start();
        untilShown(page, since);
    }
};

void keyToNextPage(benchmark::State& state, bool collapsed)
{
    if (!bench::requireSamplePages(state, AssetBundle::exists(mushafPageSvgAsset(3))))
        return;
    Shell shell(collapsed);
    if (!shell.controller()) {
        state.SkipWithError("the shell did not start");
        return;
    }
    shell.open(100);
    for (auto _ : state) {
        spin(1200);
        const int next = shell.controller()->currentPage() + 1;
        QElapsedTimer since;
        since.start();
        shell.key(Qt::Key_Left);
        state.SetIterationTime(shell.untilShown(next, since));
    }
    state.counters["sidebar_width"] = collapsed ? 68 : 320;
}

void BM_KeyToNextPageSidebarCollapsed(benchmark::State& state) { keyToNextPage(state, true); }
void BM_KeyToNextPageSidebarThumun(benchmark::State& state) { keyToNextPage(state, false); }

BENCHMARK(BM_KeyToNextPageSidebarCollapsed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_KeyToNextPageSidebarThumun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return bench::runShellBenchmarks(argc, argv, SQ_DEFAULT_ASSET_DIR, [](const bench::RatioReporter& reporter) {
        reporter.printRatio("BM_KeyToNextPageSidebarThumun/iterations:20/manual_time",
                            "BM_KeyToNextPageSidebarCollapsed/iterations:20/manual_time");
    });
}
