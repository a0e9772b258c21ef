// The page art's memory curve: the resident size of a process that pages through all 602
// sample pages one after another as the reader does (each page focused, acquired through the
// page picture cache with its next neighbour warmed, drawn as an 800 × 1000 snapshot; the
// last three pages' pictures and snapshots held, as the pager's leaves hold them), read on
// page 1 (the anchor), every 50 pages, after a rest of 1.5 s (the cache's quiet trim runs a
// second after it last dropped a picture) and after the memory-pressure notice has emptied
// the caches.
//   build/bench/quran/bench_mushaf_memory
// The pages come from SQ_ASSET_DIR, else the build's sample asset folder.

#include "bench/support/resident_size.h"
#include "bench/support/sample_pages.h"
#include "bench/support/wait_for.h"
#include "core/theme/mushaf_palettes.h"
#include "data/mushaf/mushaf_page_source.h"
#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"
#include "features/quran/view/widgets/mushaf/mushaf_memory_pressure.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <benchmark/benchmark.h>

#include <deque>

using namespace sq;

namespace {

using bench::residentMegabytes;
using bench::spin;
using bench::waitFor;

constexpr QSize kSnapshot(800, 1000);

struct Shown
{
    MushafPageRef ref;
    QImage snapshot;
};

void BM_PageArtMemoryCurve(benchmark::State& state)
{
    const QString root = bench::sampleAssetRoot(SQ_DEFAULT_ASSET_DIR);
    if (!bench::requireSamplePages(state, QFileInfo::exists(root + u'/' + mushafPageSvgAsset(602))))
        return;
    const LibyanMushafInks inks = libyanMushafInks(MushafPalettes::defaultLight());
    for (auto _ : state) {
        QElapsedTimer run;
        run.start();
        std::deque<Shown> shown;
        double peak = 0;
        int failed = 0;
        for (int page = 1; page <= 602; ++page) {
            LibyanMushafSvg::focusOn(page);
            QFuture<MushafPageRef> acquired = LibyanMushafSvg::acquire(mushafPageSvgAsset(page), inks);
            if (page < 602)
                LibyanMushafSvg::warm(mushafPageSvgAsset(page + 1), inks).onFailed([] {});
            if (!waitFor([&] { return acquired.isFinished(); }, 10000) || acquired.isCanceled()) {
                ++failed;
                continue;
            }
            Shown next;
            try {
                next.ref = acquired.result();
            } catch (...) {
                ++failed;
                continue;
            }
            next.snapshot = QImage(kSnapshot, QImage::Format_ARGB32_Premultiplied);
            next.snapshot.fill(Qt::transparent);
            const QSizeF size = next.ref.size();
            next.ref.picture()->render(next.snapshot,
                                       QTransform::fromScale(kSnapshot.width() / size.width(), kSnapshot.height() / size.height()),
                                       vectorRenderThreads());
            shown.push_back(std::move(next));
            while (shown.size() > 3) {
                shown.front().ref.release();
                shown.pop_front();
            }
            QCoreApplication::processEvents();
            const double rss = residentMegabytes();
            peak = std::max(peak, rss);
            if (page == 1 || page % 50 == 0 || page == 602)
                state.counters[QStringLiteral("rss_p%1_MB").arg(page, 3, 10, QLatin1Char('0')).toStdString()] = rss;
        }
        spin(1500);
        state.counters["rss_end_MB"] = residentMegabytes();
        state.counters["rss_peak_MB"] = peak;
        state.counters["failed_pages"] = failed;
        const LibyanMushafSvg::Stats held = LibyanMushafSvg::stats();
        state.counters["pictures_at_end"] = double(held.residentKeys.size());
        state.counters["streams_MB_at_end"] = double(held.compiledBytes) / (1024 * 1024);
        for (Shown& s : shown)
            s.ref.release();
        shown.clear();
        MushafMemoryPressure::instance()->simulate();
        spin(1000);
        state.counters["rss_trimmed_MB"] = residentMegabytes();
        state.counters["pictures_after_trim"] = double(LibyanMushafSvg::stats().residentKeys.size());
        state.SetIterationTime(double(run.nsecsElapsed()) / 1e9);
    }
}

} // namespace

BENCHMARK(BM_PageArtMemoryCurve)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    if (qEnvironmentVariableIsEmpty("SQ_ASSET_DIR"))
        qputenv("SQ_ASSET_DIR", SQ_DEFAULT_ASSET_DIR);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
