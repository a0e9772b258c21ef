/*
 * Renders one blurred rounded square on a worker thread and keeps it, with its pixel ratio, for
 * painters to copy out. prepare() claims the job under m_lock and hands it to the object's own
 * thread, where start() reads the window ratio and queues the render; the continuation stores the
 * image and signals. The mutex guards all the mutable state, and a generation number ties each
 * render to the state it was started for, so a result that outlives a reset is dropped.
 */
#include "features/quran/overlays/word_glow_cache.h"

#include "core/async/run_in_worker.h"
#include "core/async/when_finished.h"
#include "core/kit/kit_painters.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QWindow>

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

SQ_DECLARE_ERROR(WordGlowRenderError);

// The device pixel ratio of the application's first window; 3 without one.
double firstWindowRatio()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        if (!windows.isEmpty() && windows.first()->devicePixelRatio() > 0)
            return windows.first()->devicePixelRatio();
    }
    return WordGlowCache::kRatioWithoutWindow;
}

} // namespace

QImage blurredGlowCoverage(QSizeF size, double radius, double sigma, double ratio)
{
    const double margin = 3 * sigma;
    // A 30-unit core with sigma 9 at ratio 3 gives (30 + 2 × 27) × 3 = 252 pixels.
    const int width = std::max(1, int(std::ceil((size.width() + 2 * margin) * ratio)));
    const int height = std::max(1, int(std::ceil((size.height() + 2 * margin) * ratio)));
    QImage alpha(width, height, QImage::Format_Alpha8);
    alpha.fill(0);
    if (size.width() > 0 && size.height() > 0) {
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(margin * ratio, margin * ratio, size.width() * ratio, size.height() * ratio),
                          radius * ratio, radius * ratio);
    }
    blurAlpha(alpha, sigma * ratio);
    // In premultiplied white all four channels equal the coverage: a blurred byte of 128 becomes
    // (128, 128, 128, 128).
    QImage white(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        const uchar* in = alpha.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(white.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = qRgba(in[x], in[x], in[x], in[x]);
    }
    white.setDevicePixelRatio(ratio);
    return white;
}

WordGlowCache& WordGlowCache::instance()
{
    // The initialiser runs once even when threads race here, and the thread that made the object
    // may still move it away.
    static WordGlowCache* cache = [] {
        auto* made = new WordGlowCache;
        // Lives for the process, on the UI thread whoever asks first.
        if (QCoreApplication* app = QCoreApplication::instance(); app && made->thread() != app->thread())
            made->moveToThread(app->thread());
        return made;
    }();
    return *cache;
}

WordGlowCache::Glow WordGlowCache::glow() const
{
    QMutexLocker locked(&m_lock);
    return m_glow;
}

int WordGlowCache::ready() const
{
    QMutexLocker locked(&m_lock);
    return m_ready;
}

bool WordGlowCache::preparing() const
{
    QMutexLocker locked(&m_lock);
    return m_preparing;
}

QImage WordGlowCache::render(double ratio)
{
    return blurredGlowCoverage(QSizeF(kCore, kCore), kRadius, kSigma, ratio);
}

void WordGlowCache::prepare()
{
    {
        QMutexLocker locked(&m_lock);
        if (!m_glow.isNull() || m_preparing || m_held)
            return;
        // Set under the same lock as the test, so two racing callers start one render.
        m_preparing = true;
    }
    if (QThread::currentThread() == thread())
        start();
    else
        QMetaObject::invokeMethod(this, [this] { start(); }, Qt::QueuedConnection);
}

void WordGlowCache::start()
{
    const double ratio = firstWindowRatio();
    int generation = 0;
    bool fail = false;
    {
        QMutexLocker locked(&m_lock);
        generation = m_generation;
        // Each start uses up one planned failure: after a count of 2, the third render succeeds.
        if (m_failures > 0) {
            --m_failures;
            fail = true;
        }
    }
    // The worker gets plain values and a static function, so it touches no member of the cache.
    QFuture<QImage> rendered = runInWorker(QStringLiteral("word glow"), [ratio, fail] {
        if (fail)
            throw WordGlowRenderError(QStringLiteral("word glow: render failed (test)"));
        return render(ratio);
    });
    whenFinished(this, rendered, [ratio, generation](WordGlowCache& cache, QFuture<QImage> done) {
        QImage image;
        try {
            if (done.resultCount() > 0)
                image = done.result();
        } catch (...) {
            debugLog(u"word glow: ", QStringLiteral("the glow image could not be rendered: %1").arg(exceptionText(std::current_exception())));
        }
        {
            QMutexLocker locked(&cache.m_lock);
            // The reset that moved the generation on also cleared m_preparing, which may now
            // belong to a newer render, so a stale result leaves it alone.
            if (generation != cache.m_generation)
                return;
            // Cleared before the null test, so that a failed render doesn't block later calls to
            // prepare().
            cache.m_preparing = false;
            if (image.isNull())
                return;
            cache.m_glow = Glow{image, ratio};
            ++cache.m_ready;
        }
        // Emitted after the lock is released: a directly connected slot may call glow() or
        // ready(), which would deadlock on this non-recursive mutex.
        emit cache.readyChanged();
    });
}

void WordGlowCache::resetForTesting()
{
    QMutexLocker locked(&m_lock);
    m_glow = {};
    m_preparing = false;
    // m_ready keeps its count, so the next image stored still gets a new number.
    ++m_generation;
}

void WordGlowCache::holdForTesting(bool held)
{
    QMutexLocker locked(&m_lock);
    m_held = held;
}

void WordGlowCache::failRendersForTesting(int count)
{
    QMutexLocker locked(&m_lock);
    m_failures = count;
}

} // namespace sq
