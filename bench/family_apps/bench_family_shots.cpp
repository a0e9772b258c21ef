// A product screenshot as the views show it: decoded at the thumbnail's width times the device
// pixel ratio (220 × 2 = 440 pixels across) and turned into the premultiplied pixels a texture
// upload takes, beside the anchor, the same file decoded at its stored size (1080 × 2340) and
// turned the same way. The report gives the time ratio and both images' bytes.
//   build/bench/family_apps/bench_family_shots [--benchmark_filter=...]
// Needs Qt's WebP plugin (qt6-image-formats-plugins); without it every run is skipped.

#include "bench/support/ratio_reporter.h"
#include "features/family_apps/family_geometry.h"

#include <QtCore/QBuffer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kStoredWidth = 1080;
constexpr int kStoredHeight = 2340;

// A screenshot-like picture: bands of colour, text-like rows and a gradient, so the codec has
// real work.
const QByteArray& storedShot()
{
    static const QByteArray bytes = [] {
        QImage image(kStoredWidth, kStoredHeight, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient backdrop(0, 0, 0, kStoredHeight);
        backdrop.setColorAt(0, QColor(0xf6, 0xf1, 0xe4));
        backdrop.setColorAt(1, QColor(0xe9, 0xdc, 0xc0));
        painter.fillRect(image.rect(), backdrop);
        for (int row = 0; row < 60; ++row) {
            const int y = 200 + row * 34;
            painter.fillRect(QRect(80, y, 920 - (row * 37) % 300, 14), QColor(0x3a, 0x2f, 0x22, 200));
        }
        painter.fillRect(QRect(0, 0, kStoredWidth, 160), QColor(0x8a, 0x6d, 0x2f));
        painter.end();
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "WEBP", 80);
        return out;
    }();
    return bytes;
}

QImage decodeForUpload(int width)
{
    QByteArray bytes = storedShot();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "webp");
    if (width > 0)
        reader.setScaledSize(QSize(width, qRound(double(width) * kStoredHeight / kStoredWidth)));
    return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void runDecode(benchmark::State& state, int width)
{
    if (storedShot().isEmpty()) {
        state.SkipWithError("no WebP writer: install qt6-image-formats-plugins");
        return;
    }
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QImage image = decodeForUpload(width);
        bytes = image.sizeInBytes();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["image_bytes"] = double(bytes);
}

void BM_ShotAtDisplaySize(benchmark::State& state)
{
    const double dpr = 2.0;
    runDecode(state, qRound(sq::familyProductGeometry(1280).shotWidth * dpr));
}
BENCHMARK(BM_ShotAtDisplaySize)->Unit(benchmark::kMillisecond);

void BM_ShotAtStoredSize(benchmark::State& state)
{
    runDecode(state, 0);
}
BENCHMARK(BM_ShotAtStoredSize)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_ShotAtDisplaySize", "BM_ShotAtStoredSize");
    const QImage small = decodeForUpload(440);
    const QImage large = decodeForUpload(0);
    if (!large.isNull())
        std::printf("memory: display size %lld bytes, stored size %lld bytes (%.3f of it)\n",
                    static_cast<long long>(small.sizeInBytes()), static_cast<long long>(large.sizeInBytes()),
                    double(small.sizeInBytes()) / double(large.sizeInBytes()));
    benchmark::Shutdown();
    return 0;
}
