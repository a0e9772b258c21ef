/*
 * Carries one delete-or-keep question from QML through an asynchronous offer. begin builds the
 * ports over the registered download controller, maybeOfferLeftoverRecordingsCleanup turns them
 * into the three steps of LeftoverRecordingsOffer::run, and the confirm step leaves a promise in
 * m_answer. The offer stays suspended until answer completes that promise, and then removes or
 * keeps. A view that got a filled map from begin must therefore call answer, or the offer stays
 * open and later ones are turned away.
 */
#include "features/quran_audio/player/leftover_recordings_cleanup.h"

#include "core/async/co_future.h"
#include "core/kit/app_toast.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "core/registry/service_registry.h"
#include "features/quran_audio/player/listening_hints.h"
#include "features/quran_audio/player/listening_labels.h"

#include <QtCore/QPointer>
#include <QtQml/QJSEngine>
#include <QtQuick/QQuickItem>

namespace sq {

namespace {

// Takes both functions by value, so the coroutine's own copies last until the deletion has ended.
// A failed deletion throws at the co_await, which skips deleted and passes the failure on.
CoFuture<void> removeThenTell(std::function<QFuture<void>()> remove, std::function<void()> deleted)
{
    QFuture<void> removing = remove();
    co_await removing;
    if (deleted)
        deleted();
}

// Wraps the synchronous keep in a finished future, because the offer awaits its keep step.
QFuture<void> keepNow(const std::function<void()>& keep)
{
    if (keep)
        keep();
    return doneFuture();
}

} // namespace

QFuture<void> maybeOfferLeftoverRecordingsCleanup(LeftoverCleanupPorts ports)
{
    if (LeftoverRecordingsOffer::open() || !ports.pending)
        return doneFuture();
    const std::optional<LeftoverRecordings> offer = ports.pending();
    if (!offer)
        return doneFuture();
    const QString megabytes = readerMegabytes(offer->bytes);
    auto confirm = [confirm = ports.confirm, offer = *offer, megabytes] { return confirm(offer, megabytes); };
    auto remove = [remove = ports.remove, deleted = ports.deleted] {
        return removeThenTell(remove, deleted).future();
    };
    auto keep = [keep = ports.keep] { return keepNow(keep); };
    return LeftoverRecordingsOffer::run(std::move(confirm), std::move(remove), std::move(keep));
}

LeftoverRecordingsCleanup* LeftoverRecordingsCleanup::instance()
{
    static LeftoverRecordingsCleanup* cleanup = new LeftoverRecordingsCleanup;
    return cleanup;
}

LeftoverRecordingsCleanup* LeftoverRecordingsCleanup::create(QQmlEngine*, QJSEngine*)
{
    LeftoverRecordingsCleanup* cleanup = instance();
    // Without this the QML engine could take ownership and delete an object that instance() still
    // hands out.
    QJSEngine::setObjectOwnership(cleanup, QJSEngine::CppOwnership);
    return cleanup;
}

QVariantMap LeftoverRecordingsCleanup::begin(QQuickItem* context)
{
    // Filled while the offer starts (the first step of the offer runs before begin returns).
    auto asked = std::make_shared<QVariantMap>();
    // The question and the deletion can outlast the view; the deleted step then finds null and
    // shows no toast.
    QPointer<QQuickItem> view(context);
    LeftoverCleanupPorts ports;
    ports.pending = [] {
        auto* c = ServiceRegistry::global().tryFind<QuranAudioDownloadController>();
        return c ? c->leftoverOffer() : std::nullopt;
    };
    ports.confirm = [this, asked](const LeftoverRecordings& offer, const QString& megabytes) {
        *asked = {{QStringLiteral("label"), offer.label}, {QStringLiteral("megabytes"), megabytes}};
        if (m_answer) {
            // An earlier question that was never answered counts as kept.
            m_answer->addResult(false);
            m_answer->finish();
        }
        m_answer = std::make_shared<QPromise<bool>>();
        m_answer->start();
        return m_answer->future();
    };
    ports.remove = [] {
        auto* c = ServiceRegistry::global().tryFind<QuranAudioDownloadController>();
        return c ? c->deleteLeftoverRecordings() : doneFuture();
    };
    ports.keep = [] {
        if (auto* c = ServiceRegistry::global().tryFind<QuranAudioDownloadController>())
            c->keepLeftoverRecordings();
    };
    ports.deleted = [view] {
        if (!view || !view->window())
            return;
        ToastRequest request;
        request.message = kLeftoverRecordingsDeleted;
        AppToast::instance()->show(view, std::move(request));
    };
    // begin does not wait for the offer, so a failure in a later step ends here in the log.
    maybeOfferLeftoverRecordingsCleanup(std::move(ports)).onFailed([] {
        debugLog(u"[QuranAudio] ",
                 QStringLiteral("leftover recordings not deleted: ") + exceptionText(std::current_exception()));
    });
    // Still empty if confirm did not run above, which tells the view that there is nothing to ask.
    return *asked;
}

void LeftoverRecordingsCleanup::answer(bool deleting)
{
    // Emptied before the promise completes, so that a second answer finds nothing pending and is
    // ignored.
    const std::shared_ptr<QPromise<bool>> pending = std::exchange(m_answer, nullptr);
    if (!pending)
        return;
    pending->addResult(deleting);
    pending->finish();
}

} // namespace sq
