#pragma once

// What the paint benchmarks share: timing paints into one canvas for the whole run, and the
// anchor they stand beside, a sample page's own picture painted at the same size.

#include "bench/support/sample_pages.h"
#include "core/assets/asset_bundle.h"
#include "core/theme/mushaf_palettes.h"
#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"
#include "packages/mushaf_share/inks.h"
#include "packages/vector_stream/vector_picture.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <benchmark/benchmark.h>

#include <optional>

namespace sq::bench {

// The future's value, the event loop turning meanwhile (at most a minute).
template <class T>
std::optional<T> awaitValue(QFuture<T> future)
{
    QElapsedTimer since;
    since.start();
    while (!future.isFinished() && since.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!future.isFinished() || future.isCanceled() || future.resultCount() == 0)
        return std::nullopt;
    return future.result();
}

// Paints into one canvas for the whole run: each paint costs the same whatever lies under it.
template <class Paint>
void timePaints(benchmark::State& state, QSizeF size, Paint paint)
{
    QImage canvas(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        paint(painter);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}

// The page's picture in the light colours, painted into `rect` (the page view's page paint).
inline void timePagePaint(benchmark::State& state, int page, const QRectF& rect)
{
    const QString asset = mushafPageSvgAsset(page);
    if (!requireSamplePages(state, AssetBundle::exists(asset)))
        return;
    const auto ref = awaitValue(LibyanMushafSvg::acquire(asset, libyanMushafInks(MushafPalettes::defaultLight())));
    if (!ref || ref->isNull() || !ref->picture()) {
        state.SkipWithError("the page did not compile");
        return;
    }
    const std::shared_ptr<const VectorPicture> picture = ref->picture();
    timePaints(state, rect.size(), [&](QPainter& p) { picture->paint(p, rect); });
}

} // namespace sq::bench
