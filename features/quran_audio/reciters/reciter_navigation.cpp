/*
 * Opens a voice's page in two steps: a coroutine waits for the port to select the voice, then
 * hands the route to the registered pusher. If there is no pusher or it declines, pushRequested is
 * emitted instead. The QML entry points share one registry-backed port, made on first use, and end
 * in the same static open().
 */
#include "features/quran_audio/reciters/reciter_navigation.h"

#include "core/async/co_future.h"
#include "core/kit/app_toast.h"
#include "features/quran_audio/reciters/reciter_detail_state.h"
#include "features/quran_audio/reciters/reciter_downloads_port.h"

#include <QtCore/QPointer>
#include <QtQml/QJSEngine>

namespace sq {

namespace {

// The parameters are taken by value because the coroutine outlives the call that started it;
// references to the caller's id or callbacks could dangle after the wait.
CoFuture<bool> openBody(QPointer<ReciterDownloadsPort> downloads, QString reciterId,
                        std::function<void(const QString&)> toast, std::function<bool(const QString&)> push)
{
    if (!downloads)
        co_return false;
    // Read before selecting, since the selection changes the answer: with "a" selected, opening
    // "b" gives true and opening "a" gives false.
    const bool revoice = downloads->selectedReciterId() != reciterId;
    QFuture<void> selecting = downloads->selectReciter(reciterId, revoice);
    try {
        co_await selecting;
    } catch (...) {
        if (toast)
            toast(reciter_messages::kVoiceGone);
        co_return false;
    }
    co_return push ? push(ReciterNavigation::routeOf(reciterId)) : false;
}

} // namespace

ReciterNavigation* ReciterNavigation::instance()
{
    static ReciterNavigation* navigation = new ReciterNavigation;
    return navigation;
}

ReciterNavigation* ReciterNavigation::create(QQmlEngine*, QJSEngine*)
{
    ReciterNavigation* navigation = instance();
    // Keeps a QML engine from deleting the object that C++ code also reaches through instance().
    QJSEngine::setObjectOwnership(navigation, QJSEngine::CppOwnership);
    return navigation;
}

void ReciterNavigation::setRoutePusher(RoutePusher pusher)
{
    instance()->m_pusher = std::move(pusher);
}

QString ReciterNavigation::routeOf(const QString& reciterId)
{
    return QString::fromUtf16(kReciterRoutePrefix) + reciterId;
}

QFuture<bool> ReciterNavigation::open(ReciterDownloadsPort& downloads, const QString& reciterId,
                                      std::function<void(const QString& text)> toast)
{
    ReciterNavigation* self = instance();
    std::function<bool(const QString&)> push = [self, reciterId](const QString& route) {
        // The pusher is looked up when the push happens, so one set while the selection was under
        // way is used.
        if (self->m_pusher && self->m_pusher(route))
            return true;
        emit self->pushRequested(reciterId);
        return false;
    };
    return openBody(QPointer<ReciterDownloadsPort>(&downloads), reciterId, std::move(toast), std::move(push)).future();
}

void ReciterNavigation::open(const QString& reciterId, QQuickItem* context)
{
    if (!m_registry)
        m_registry = new RegistryReciterDownloads(this);
    // The toast may come after the wait, when the item could be destroyed or out of its window.
    QPointer<QQuickItem> view(context);
    open(*m_registry, reciterId, [view](const QString& text) {
        if (!view || !view->window())
            return;
        ToastRequest request;
        request.message = text;
        request.icon = 0xF05A;
        AppToast::instance()->show(view, std::move(request));
    }).onFailed([] { return false; });
}

void ReciterNavigation::openSelected(QQuickItem* context)
{
    if (!m_registry)
        m_registry = new RegistryReciterDownloads(this);
    const QString selected = m_registry->selectedReciterId();
    // The id is already the selected one, so open() passes revoice as false.
    if (!selected.isEmpty())
        open(selected, context);
}

} // namespace sq
