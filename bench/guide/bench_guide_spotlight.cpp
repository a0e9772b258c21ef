// The tour's dimmed layer, painted as every frame paints it, into a 1600 x 1000 image with
// Qt's raster (software) painter: the rounded hole with its halo, and the hole tightening onto
// an outline with its glow. The anchor is one full-window fill of the scrim colour, the least
// a dimmed frame costs, measured in the same run.
//   build/bench/guide/bench_guide_spotlight

#include "bench/support/ratio_reporter.h"
#include "core/guide/guide_painters.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <benchmark/benchmark.h>

using namespace sq;

namespace {

const QSize kWindow(1600, 1000);

GuideFrame pageFrame(bool outlined, double pulse)
{
    GuideFrame f;
    f.spotlight = QRectF(420, 60, 760, 880);
    f.radius = 26;
    f.pulse = pulse;
    if (outlined) {
        QPainterPath p;
        p.addRoundedRect(QRectF(440, 120, 720, 300), 18, 18);
        f.outline = p;
        f.tightening = 0.6;
    }
    return f;
}

void BM_ScrimFill(benchmark::State& state)
{
    QImage image(kWindow, QImage::Format_ARGB32_Premultiplied);
    const QColor scrim = guideScrimColor(false);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        p.fillRect(QRect(QPoint(0, 0), kWindow), scrim);
    }
}
BENCHMARK(BM_ScrimFill);

void BM_SpotlightFrame(benchmark::State& state)
{
    const bool outlined = state.range(0) != 0;
    QImage image(kWindow, QImage::Format_ARGB32_Premultiplied);
    const QColor scrim = guideScrimColor(false);
    const QColor accent(0xA0, 0x82, 0x2E);
    int frame = 0;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        paintGuideSpotlight(p, kWindow, pageFrame(outlined, (frame++ % 108) / 108.0), scrim, accent);
    }
}
BENCHMARK(BM_SpotlightFrame)->Arg(0)->Arg(1)->ArgName("outlined");

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_SpotlightFrame/outlined:0", "BM_ScrimFill");
    reporter.printRatio("BM_SpotlightFrame/outlined:1", "BM_ScrimFill");
    benchmark::Shutdown();
    return 0;
}
