// A soft shadow's cost is its blur. A card's mask is mostly equal lines (the flat middle, the
// empty margin), which the blur takes from the line before; the anchor is a mask of the same
// size where no two rows or columns are alike, so every line is blurred (what the blur cost on
// every mask before). Both run the same kernel: a floating sheet's shadow (blur 36).

#include "core/kit/kit_painters.h"
#include "core/raster/alpha_blur.h"

#include "bench/support/ratio_reporter.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 420;
constexpr double kBlur = 36;

QImage cardMask()
{
    const int padding = int(std::ceil(3 * sq::blurSigma(kBlur)));
    QImage image(kWidth + 2 * padding, kHeight + 2 * padding, QImage::Format_Alpha8);
    image.fill(0);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(padding, padding, kWidth, kHeight), 32, 32);
    return image;
}

QImage mixedMask()
{
    QImage image = cardMask();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.scanLine(y)[x] = uchar((x * 37 + y * 91 + x * y * 13) % 256);
    return image;
}

void blurEach(benchmark::State& state, const QImage& mask)
{
    for (auto _ : state) {
        QImage image = mask.copy();
        sq::blurAlpha(image, sq::blurSigma(kBlur));
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_CardMaskBlur(benchmark::State& state)
{
    blurEach(state, cardMask());
}

void BM_MixedMaskBlur(benchmark::State& state)
{
    blurEach(state, mixedMask());
}

// The whole shadow image as a card asks for it: the mask painted, then blurred.
void BM_CardShadowImage(benchmark::State& state)
{
    for (auto _ : state) {
        int padding = 0;
        const QImage image = sq::blurredRoundedRect(QSizeF(kWidth, kHeight), 32, sq::blurSigma(kBlur), &padding);
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_CardMaskBlur)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MixedMaskBlur)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CardShadowImage)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_CardMaskBlur/real_time", "BM_MixedMaskBlur/real_time");
    reporter.printRatio("BM_CardShadowImage/real_time", "BM_MixedMaskBlur/real_time");
    benchmark::Shutdown();
    return 0;
}
