/*
 * Loads card backgrounds asynchronously and tracks which one is current. A request is answered
 * from the kept pictures or starts a coroutine that decodes, measures if needed and reports back
 * through callbacks. The owner learns of changes through the hooks, and the choice is asked for
 * again on arrival because it may have moved on meanwhile. Closing is final: results still under
 * way are dropped.
 */
#include "features/quran/share/card_background_cache.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "features/quran/share/card_export.h"
#include "packages/mushaf_share/card_image.h"
#include "packages/mushaf_share/share_backgrounds.h"

#include <QtCore/QPointer>

namespace sq {

namespace {

// One load: the decode, then for a picture of the user's not yet measured its luminance.
CoFuture<void> loadBody(QPointer<CardBackgroundCache> cache, QString id, CardBackgroundCache::Decode decode,
                        CardBackgroundCache::Measure measure, std::function<void(QImage)> arrived,
                        std::function<void()> failed, std::function<bool()> measured,
                        std::function<void(double)> store)
{
    QImage image;
    try {
        QFuture<QImage> decoding = onUiThread(decode(id));
        image = co_await decoding;
    } catch (...) {
        debugLog(QStringLiteral("[CardStudio] "),
                 QStringLiteral("background %1: %2").arg(id, exceptionText(std::current_exception())));
        // A custom picture goes on with a null image, so a decode that throws and one that returns
        // nothing both reach failed() below.
        if (!isCustomBackground(id))
            co_return; // a catalogue picture that fails changes nothing
    }
    // The cache may have been closed or destroyed during the await; the same test is repeated
    // after measuring.
    if (!cache || cache->isClosed())
        co_return;
    if (image.isNull()) {
        if (isCustomBackground(id))
            failed();
        co_return;
    }
    if (isCustomBackground(id) && !measured()) {
        double luminance = 0;
        try {
            QFuture<double> measuring = onUiThread(measure(image));
            luminance = co_await measuring;
        } catch (...) {
            // A failed measurement is stored as 0 and counts as measured, so the picture is still
            // usable.
            luminance = 0;
        }
        if (!cache || cache->isClosed())
            co_return;
        // Must precede arrived(), which looks the luminance up to pass it to currentChanged.
        store(luminance);
    }
    arrived(std::move(image));
}

} // namespace

CardBackgroundCache::CardBackgroundCache(Hooks hooks, Decode decode, Measure measure, QObject* parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
    , m_decode(decode ? std::move(decode) : Decode(&decodeShareBackground))
    , m_measure(measure ? std::move(measure) : Measure(&measureImageLuminance))
{
}

std::optional<double> CardBackgroundCache::luminanceOf(const std::optional<QString>& id) const
{
    if (!id)
        return std::nullopt;
    if (const auto found = m_luminances.find(*id); found != m_luminances.end())
        return *found;
    return std::nullopt;
}

void CardBackgroundCache::load(const std::optional<QString>& id)
{
    if (m_closed)
        return;
    if (!id) {
        clearCurrent();
        return;
    }
    // A kept picture becomes current without asking chosenId, since no time has passed in which
    // the choice could change.
    if (const auto kept = m_images.find(*id); kept != m_images.end()) {
        m_current = *kept;
        if (m_hooks.currentChanged)
            m_hooks.currentChanged(luminanceOf(id));
        return;
    }
    const QString key = *id;
    QPointer<CardBackgroundCache> self(this);
    // The future is not kept; the outcome comes through the callbacks, whose QPointer turns them
    // into no-ops once the cache is gone.
    loadBody(
        self, key, m_decode, m_measure,
        [self, key](QImage image) {
            if (self)
                self->arrived(key, image);
        },
        [self, key] {
            if (self)
                self->failed(key);
        },
        [self, key] { return self && self->m_luminances.contains(key); },
        [self, key](double luminance) {
            if (self)
                self->m_luminances.insert(key, luminance);
        });
}

void CardBackgroundCache::clearCurrent()
{
    // The kept pictures stay, so choosing one again needs no new decode.
    m_current = QImage();
    if (m_hooks.currentChanged)
        m_hooks.currentChanged(std::nullopt);
}

void CardBackgroundCache::arrived(const QString& id, const QImage& image)
{
    if (m_closed)
        return;
    m_images.insert(id, image);
    // If A is tapped and then B, and A arrives last, A is kept for later but B remains current.
    // Without a chosenId hook no arrival becomes current.
    if (!m_hooks.chosenId || m_hooks.chosenId() != std::optional<QString>(id))
        return;
    m_current = image;
    if (m_hooks.currentChanged)
        m_hooks.currentChanged(luminanceOf(id));
}

void CardBackgroundCache::failed(const QString& id)
{
    if (m_closed)
        return;
    // Nothing is stored for the id, so another load would try the decode again.
    if (m_hooks.pictureLost)
        m_hooks.pictureLost(id);
}

void CardBackgroundCache::close()
{
    // Nothing sets this back to false, and currentChanged is not called for the released picture.
    m_closed = true;
    m_images.clear();
    m_luminances.clear();
    m_current = QImage();
}

} // namespace sq
