/*
 * Shows a tour on a window's layer, one at a time, and remembers in the preferences that it was
 * seen. show claims the running state, hands the tour to a replaceable presenter and finishes its
 * future when the presenter reports the end; showOnce reads the stored mark first and then goes
 * through show. Refusals and failures also finish the future, so callers can wait on it without
 * handling errors.
 */
#include "core/guide/guide_service.h"

#include "core/guide/guide_actions.h"
#include "core/guide/guide_overlay.h"
#include "core/kit/kit_window.h"
#include "core/platform/debug_log.h"
#include "core/prefs/preferences.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPromise>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <memory>

namespace sq {

namespace {

// The QML overlay over the layer; it deletes itself once it has closed.
bool presentOverlay(QQuickItem* layer, const GuideTour& tour, int fromStep, std::function<void()> onDone)
{
    QQmlEngine* engine = qmlEngine(layer->window() ? layer->window()->contentItem() : layer);
    if (!engine)
        engine = qmlEngine(layer->parentItem());
    if (!engine)
        return false;
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Guide/qml/GuideOverlayView.qml")));
    QObject* object = component.beginCreate(engine->rootContext());
    auto* overlay = qobject_cast<GuideOverlay*>(object);
    if (!overlay) {
        debugLog(u"guide: ", QStringLiteral("overlay not created (%1)").arg(component.errorString()));
        delete object;
        return false;
    }
    // The engine's garbage collector must not delete the overlay, which is deleted from the
    // finished handler below or with its parent layer.
    QQmlEngine::setObjectOwnership(overlay, QQmlEngine::CppOwnership);
    overlay->setParentItem(layer);
    overlay->setParent(layer);
    overlay->setZ(100);
    // Creation is completed only after parenting, so completion handlers in the QML already find
    // the overlay inside the layer.
    component.completeCreate();
    QObject::connect(overlay, &GuideOverlay::finished, overlay, [overlay, onDone = std::move(onDone)] {
        overlay->setVisible(false);
        // Deferred because this runs inside the overlay's own signal.
        overlay->deleteLater();
        onDone();
    });
    overlay->start(tour, fromStep);
    return true;
}


} // namespace

GuideService& GuideService::instance()
{
    static GuideService* service = [] {
        auto* s = new GuideService;
        s->m_presenter = presentOverlay;
        return s;
    }();
    return *service;
}

GuideService* GuideService::create(QQmlEngine*, QJSEngine*)
{
    GuideService* s = &instance();
    // The engine would otherwise own the singleton it gets here and delete it, while instance()
    // goes on returning the same pointer.
    QQmlEngine::setObjectOwnership(s, QQmlEngine::CppOwnership);
    return s;
}

void GuideService::setPresenterForTesting(Presenter presenter)
{
    // An empty presenter brings back the real overlay.
    m_presenter = presenter ? std::move(presenter) : Presenter(presentOverlay);
}

void GuideService::setRunning(const QString& running)
{
    if (running == m_running)
        return;
    m_running = running;
    emit runningChanged();
}

void GuideService::setRequested(const QString& screen)
{
    if (screen == m_requested)
        return;
    m_requested = screen;
    emit requestedChanged();
}

void GuideService::request()
{
    // Cleared first, because setRequested ignores an equal value: a second request in a row would
    // otherwise emit nothing.
    setRequested(QString());
    setRequested(QStringLiteral("reader"));
}

QFuture<void> GuideService::show(QQuickItem* context, const GuideTour& tour, int fromStep)
{
    if (isRunning() || tour.steps.isEmpty())
        return guideDone();
    QQuickItem* layer = KitWindow::layer(context);
    if (!layer)
        return guideDone();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> result = promise->future();
    // Running before the overlay exists: it is the only guard against two tours at once.
    setRunning(QStringLiteral("reader"));
    auto finished = std::make_shared<bool>(false);
    const bool shown = m_presenter(layer, tour, fromStep, [this, tour, promise, finished] {
        // A presenter that reports the end twice must not finish the promise twice or clear the
        // running state of a later tour.
        if (*finished)
            return;
        *finished = true;
        // Cleared before the promise finishes, so whoever waits on the future can start another
        // tour.
        setRunning(QString());
        markSeen(tour);
        promise->finish();
    });
    // Nothing was shown, so the tour is not marked as seen and showOnce can try again later.
    if (!shown) {
        setRunning(QString());
        promise->finish();
    }
    return result;
}

QFuture<void> GuideService::showOnce(QQuickItem* context, const GuideTour& tour)
{
    if (isRunning())
        return guideDone();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> result = promise->future();
    // The stored mark arrives asynchronously and the item may be deleted by then; the guarded
    // pointer turns null and the tour is skipped.
    QPointer<QQuickItem> node = context;
    hasSeen(tour).then(this, [this, node, tour, promise](bool seen) {
        if (seen || !node) {
            promise->finish();
            return;
        }
        show(node, tour).then(this, [promise] { promise->finish(); });
    }).onFailed(this, [promise] { promise->finish(); });
    return result;
}

QFuture<bool> GuideService::hasSeen(const GuideTour& tour)
{
    const QString key = seenKey(tour.id);
    return Preferences::ready().then(&instance(), [key](PreferenceStore* store) {
        // A missing entry counts as 0, so a tour that was never marked reads as unseen.
        return store->getInt(key).value_or(0) > 0;
    });
}

QFuture<void> GuideService::markSeen(const GuideTour& tour)
{
    const QString key = seenKey(tour.id);
    return Preferences::ready().then(&instance(), [key](PreferenceStore* store) { store->setInt(key, 1); });
}

} // namespace sq
