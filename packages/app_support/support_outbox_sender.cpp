// The outbox side of SupportController: one flush run at a time, passes over a copy of the
// outbox, each message's files reserved, resumed and uploaded in pieces, then the post, and
// the classification of every failure (blocked, permanent, or transient with a capped back-off).

#include "packages/app_support/support_controller.h"

#include "core/async/when_finished.h"
#include "core/platform/debug_log.h"
#include "packages/app_support/support_api.h"
#include "packages/app_support/support_push.h"
#include "packages/app_support/support_store.h"

#include <QtCore/QPointer>

#include <algorithm>

namespace sq {

namespace {

void logOutbox(const QString& message)
{
    debugLog(u"[Support] ", message);
}

// Throws the stored failure again just to sort it by type. Any other exception gives none, which
// pass() treats as an answer it could not read. The pointer must not be null, since rethrowing a
// null one is undefined.
std::optional<SupportApiException> apiFailureOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const SupportApiException& e) {
        return e;
    } catch (...) {
    }
    return std::nullopt;
}

// A refusal that trying again would not change: any 4xx but 429, and a full thread.
bool isPermanent(const SupportApiException& e)
{
    // The last line would call any 507 transient, so the full thread is picked out first. Other
    // 507 answers are tried again.
    if (e.code() == 507 && e.error() == u"thread storage is full")
        return true;
    return e.code() != 0 && e.code() != 429 && e.code() < 500;
}

// The progress callbacks, built here and not inside the coroutines' awaits (gcc 12 destroys a
// lambda temporary of a co_await expression twice).
std::function<void(double)> wholeFileProgress(QPointer<SupportController> controller, std::function<void(double)> show)
{
    // The QPointer turns null when the controller is destroyed, so a late progress call does
    // nothing. `show` itself does not check, which makes this test the one that guards it.
    return [controller, show](double fraction) {
        if (controller)
            show(fraction);
    };
}

// Turns the bytes sent of one piece into a fraction of the whole file: with 8 MiB already there, 4
// MiB sent and a size of 16 MiB it shows 0.75. The size test avoids a division by zero.
SupportApi::Progress pieceProgress(QPointer<SupportController> controller, std::function<void(double)> show, qint64 offset,
                                   qint64 size)
{
    return [controller, show, offset, size](qint64 sent) {
        if (controller && size > 0)
            show(double(offset + sent) / double(size));
    };
}

} // namespace

// What one try at one message carries from step to step. The coroutines share it through a
// shared_ptr, so ids that uploadFile writes into the working copy are there when sendMessage
// posts. `abort` is also held in m_sendingAbort, through which the transfer can be stopped from
// outside.
struct SupportController::SendAttempt
{
    OutboxMessage message; // the working copy
    QString threadId;
    QString token;
    JsonObject meta;
    std::shared_ptr<SupportAbort> abort = std::make_shared<SupportAbort>();
    // The file under way.
    QString path;
    // None or less than 1 means the file goes up in one request; otherwise this is the largest
    // piece. It and the fields after it are set anew for each file.
    std::optional<qint64> chunk;
    qint64 received = 0;
    QUrl url;
};

QFuture<void> SupportController::flush()
{
    auto waiter = std::make_shared<QPromise<void>>();
    waiter->start();
    // A run is under way: the caller joins its waiters and asks for one more pass, since the
    // current pass works on a snapshot that may lack what the caller just queued. Several such
    // calls still cost a single extra pass.
    if (m_flushRunning) {
        m_flushAgain = true;
        m_flushWaiters->push_back(waiter);
        return waiter->future();
    }
    m_flushRunning = true;
    // The callers of this run; a flush asked for once the run has decided to end starts the
    // next run, with callers of its own.
    auto waiters = std::make_shared<std::vector<std::shared_ptr<QPromise<void>>>>();
    // The list is held by this run's callback as well as by the member. A next run may replace
    // m_flushWaiters before the callback is called, and each callback still finishes its own
    // callers.
    waiters->push_back(waiter);
    m_flushWaiters = waiters;
    whenFinished(this, QFuture<void>(flushRun()), [waiters](SupportController&, QFuture<void> done) {
        std::exception_ptr failure;
        try {
            done.waitForFinished();
        } catch (...) {
            failure = std::current_exception();
        }
        // The list is emptied before the promises are finished, so no caller is answered twice. A
        // failure of the run reaches each caller that joined it.
        for (const auto& w : std::exchange(*waiters, {})) {
            if (failure)
                w->setException(failure);
            w->finish();
        }
    });
    return waiter->future();
}

CoFuture<void> SupportController::flushRun()
{
    // This run does what a waiting retry would have done, so the timer is dropped.
    m_retryTimer.cancel();
    std::exception_ptr failure;
    try {
        do {
            // Cleared before the pass and not after it, so a flush asked for during the pass is
            // still seen by the loop condition. A pass that throws ends the run even if another
            // was asked for.
            m_flushAgain = false;
            co_await awaitWhile(m_life, QFuture<void>(pass()));
        } while (m_flushAgain);
    } catch (...) {
        failure = std::current_exception();
    }
    // The run ends here, not when its callers hear of it: a flush from now on is a new run.
    m_flushRunning = false;
    // Thrown on only now, after the running flag is cleared; otherwise one failed run would make
    // later flushes wait for a run that no longer exists.
    if (failure)
        std::rethrow_exception(failure);
}

// `attempts` picks the delay. Cancelling first keeps a single retry waiting however many failures
// ask for one.
void SupportController::scheduleRetry(int attempts)
{
    m_retryTimer.cancel();
    m_retryDelayMs = supportRetryDelayMs(attempts);
    m_retryTimer = m_clock->singleShot(m_retryDelayMs, this, [this] { detach(flush(), "flush"); });
    emit changed();
}

CoFuture<void> SupportController::pass()
{
    // A copy, because the outbox can change at each await below. Each entry is looked up again by
    // its clientId before it is used.
    const QList<OutboxMessage> snapshot = m_store->state().pending;
    for (const OutboxMessage& queued : snapshot) {
        const std::optional<OutboxMessage> current = pendingMessage(queued.clientId);
        // Discarded, or failed, since the pass began: a later pass sees what changed.
        if (queued.state == OutboxState::failed || !current || current->state == OutboxState::failed)
            continue;
        const QString clientId = current->clientId;
        auto attempt = std::make_shared<SendAttempt>();
        attempt->message = *current;
        // From here until the reset below the controller shows which message is being sent and
        // holds the handle that stops it.
        m_sendingClientId = clientId;
        m_sendingAbort = attempt->abort;
        emit changed();
        std::exception_ptr failure;
        try {
            co_await awaitWhile(m_life, QFuture<void>(sendMessage(attempt)));
        } catch (...) {
            failure = std::current_exception();
        }
        // Cleared before the outcome is looked at, so each way out of this loop body leaves no
        // message marked as being sent.
        m_sendingClientId.reset();
        m_sendingAbort.reset();
        if (m_discardedWhileSending.remove(clientId)) {
            // Its transfer has stopped: its files can go now, not under a running read; the
            // progress its last piece showed goes with it.
            QHash<QString, double> progress = m_progress;
            progress.remove(clientId);
            m_progress = std::move(progress);
            detach(m_store->forgetFiles(clientId), "outbox cleanup");
            emit changed();
            continue;
        }
        if (!failure) {
            m_lastError.reset();
            emit changed();
            continue;
        }
        const std::optional<SupportApiException> api = apiFailureOf(failure);
        // Read again and not taken from `current`: recordFile may have stored slot and upload ids
        // during the try, and writing the older copy back would lose them and upload finished
        // files again.
        const std::optional<OutboxMessage> now = pendingMessage(clientId);
        if (!now)
            continue;
        // Tested before isPermanent, which would also match a 403 but go on to the next message. A
        // blocked device ends the pass, as the other messages would be refused as well.
        if (api && api->code() == 403 && api->error() == u"blocked") {
            logOutbox(QStringLiteral("message refused: this device is blocked"));
            m_store->state().blocked = true;
            replacePending(now->withState(OutboxState::failed, api->error()));
            detach(m_store->save(), "save");
            emit changed();
            co_return;
        }
        // Only this message is given up; the pass goes on with the next one.
        if (api && isPermanent(*api)) {
            logOutbox(QStringLiteral("message failed for good: %1 %2").arg(api->code()).arg(api->error()));
            replacePending(now->withState(OutboxState::failed, api->error()));
            detach(m_store->save(), "save");
            emit changed();
            continue;
        }
        // Offline, busy, failing, or an answer we could not read: tried again later. The
        // service keeps each clientId once, so a message posted again is never doubled.
        if (!api)
            m_lastError = QStringLiteral("bad answer");
        else if (api->code() != 0)
            m_lastError = api->error();
        else
            m_lastError = api->error() == u"stalled" ? QStringLiteral("stalled") : QStringLiteral("offline");
        logOutbox(QStringLiteral("message not sent, to be tried again: ") + *m_lastError);
        // Counted from the stored message, so the count survives a restart: a first failure stores
        // 1 and schedules the retry for 1.
        const int attempts = now->attempts + 1;
        replacePending(now->withAttempts(attempts));
        detach(m_store->save(), "save");
        emit changed();
        scheduleRetry(attempts);
        // The pass stops at a transient failure instead of going on, so later messages do not
        // overtake this one.
        co_return;
    }
}

CoFuture<void> SupportController::sendMessage(std::shared_ptr<SendAttempt> a)
{
    a->meta = co_await awaitWhile(m_life, metadataOrEmpty());
    // The thread is opened by the first message that needs it. Both values are dereferenced right
    // after, so openThread must have set them or thrown.
    if (!m_store->state().threadId || !m_store->state().token)
        co_await awaitWhile(m_life, QFuture<void>(openThread(a)));
    a->threadId = *m_store->state().threadId;
    a->token = *m_store->state().token;
    const qsizetype count = a->message.files.size();
    for (int i = 0; i < count; ++i) {
        if (a->abort->isAborted())
            break;
        // Uploaded in an earlier try: a retry goes on with the first file still missing.
        if (a->message.files[i].uploadedId)
            continue;
        co_await awaitWhile(m_life, QFuture<void>(uploadFile(a, i)));
    }
    // A message discarded on the way is never posted.
    if (a->abort->isAborted())
        throw SupportApiException(0, QStringLiteral("cancelled"));
    QStringList ids;
    // Each file has its uploadedId by now: uploadFile sets it or throws, and a loop left early by
    // an abort has already thrown above.
    for (const OutboxFile& f : std::as_const(a->message.files))
        ids.append(*f.uploadedId);
    const SupportMessage posted = co_await awaitWhile(
        m_life, m_api->post(a->threadId, a->token, ids, a->message.clientId, a->meta, a->message.text));
    QHash<QString, double> progress = m_progress;
    progress.remove(a->message.clientId);
    m_progress = std::move(progress);
    removePending(a->message.clientId);
    // Messages the service took since the last fetch (an answer to an earlier message) lie
    // between the cursor and this one: they are fetched now, and not counted as read unseen.
    const bool gap = m_store->mergePosted(posted);
    // The user's own message never counts as unread.
    if (!gap)
        m_store->state().readSeq = std::max(m_store->state().readSeq, posted.seq);
    detach(m_store->forgetFiles(a->message.clientId), "outbox cleanup");
    emit changed();
    if (gap)
        detach(refresh(), "refresh");
    // Waited for, unlike the clean-up above, so the run's callers hear back after the posted
    // message and the shorter outbox have been saved.
    co_await awaitWhile(m_life, m_store->save());
}

CoFuture<void> SupportController::openThread(std::shared_ptr<SendAttempt> a)
{
    if (m_beforeOpening)
        m_beforeOpening();
    // The state is fetched after this await and not used past the next one, so the reference is
    // not held while other code may run.
    const SupportThreadOpened opened = co_await awaitWhile(m_life, m_api->open(a->meta));
    SupportState& state = m_store->state();
    state.threadId = opened.threadId;
    state.token = opened.token;
    // The push registration on record belongs to the earlier thread; the new one is registered
    // below.
    state.pushed.reset();
    // Saved before anything else is tried, so a failure further on does not cost the new thread
    // and its token.
    co_await awaitWhile(m_life, m_store->save());
    if (m_watching)
        m_push->setShowing(true);
    if (m_pushPlatform && m_pushToken) {
        // Push is an extra: when registering fails, the message is still sent.
        try {
            co_await awaitWhile(m_life, registerPush(*m_pushPlatform, m_pushSandbox, *m_pushToken));
        } catch (...) {
            logOutbox(QStringLiteral("push registration failed"));
        }
    }
    emit changed();
}

CoFuture<void> SupportController::recordFile(std::shared_ptr<SendAttempt> a, int index)
{
    (void)index;
    // Stores the whole working copy, not one file. The test keeps a message that was discarded
    // during the upload from being put back.
    if (pendingMessage(a->message.clientId))
        replacePending(a->message);
    co_await awaitWhile(m_life, m_store->save());
}

CoFuture<void> SupportController::uploadFile(std::shared_ptr<SendAttempt> a, int index)
{
    const QString clientId = a->message.clientId;
    const int count = int(a->message.files.size());
    // A copy from before the upload: slotId here is the one of an earlier try, while new ids go
    // into a->message.files[index].
    const OutboxFile file = a->message.files[index];
    const std::optional<QString> path = m_store->outboxCopy(clientId, file);
    // The 410 and the 413 below are raised locally, before any request. isPermanent takes both as
    // final, and supportFailureText has a text for each.
    if (!path)
        throw SupportApiException(410, QStringLiteral("file missing"));
    if (file.size > supportMaxBytes(file.kind))
        throw SupportApiException(413, QStringLiteral("file too large"));

    bool resumed = false;
    if (file.slotId) {
        std::optional<SupportUploadStatus> status;
        std::exception_ptr failure;
        try {
            status = co_await awaitWhile(m_life, m_api->uploadStatus(a->threadId, a->token, *file.slotId));
        } catch (...) {
            // Kept and handled after the handler, since a coroutine cannot await inside a catch
            // block.
            failure = std::current_exception();
        }
        if (failure) {
            const std::optional<SupportApiException> api = apiFailureOf(failure);
            // Unknown or gone on the service: reserved anew below.
            if (!api || (api->code() != 404 && api->code() != 410))
                std::rethrow_exception(failure);
        } else if (status->uploaded) {
            // The service already has the whole file, for instance when the last try broke off
            // before this was stored. The slot's id becomes the file's id and nothing is sent.
            a->message.files[index].uploadedId = file.slotId;
            co_await awaitWhile(m_life, QFuture<void>(recordFile(a, index)));
            showProgress(clientId, index, count, 1);
            co_return;
        } else if (status->url) {
            // Goes on from the byte count the service reports. A status with neither a finished
            // upload nor an address leaves `resumed` false, and a new slot is reserved.
            a->chunk = status->chunk;
            a->received = status->received;
            a->url = *status->url;
            resumed = true;
        }
    }
    if (!resumed) {
        const SupportReservation reserved = co_await awaitWhile(
            m_life, m_api->reserveUpload(a->threadId, a->token, file.kind, file.name, file.size, file.type));
        a->message.files[index].slotId = reserved.id;
        // The slot is saved before the first byte goes out, so a try that breaks off can resume it
        // and not reserve another.
        co_await awaitWhile(m_life, QFuture<void>(recordFile(a, index)));
        a->chunk = reserved.chunk;
        a->received = reserved.received;
        a->url = reserved.url;
    }
    a->path = *path;
    // A resumed file starts at its real share: 30 of 40 MiB received shows 0.75 at once.
    showProgress(clientId, index, count, file.size > 0 ? double(a->received) / double(file.size) : 0);
    if (!a->chunk || *a->chunk < 1) {
        QPointer<SupportController> self(this);
        const std::function<void(double)> show = [self, clientId, index, count](double f) {
            self->showProgress(clientId, index, count, f);
        };
        const std::function<void(double)> progress = wholeFileProgress(self, show);
        co_await awaitWhile(m_life, m_api->upload(a->url, a->path, file.type, progress, a->abort));
    } else {
        co_await awaitWhile(m_life, QFuture<void>(uploadPieces(a, index)));
    }
    // Set after the transfer has returned without throwing; sendMessage posts these ids.
    a->message.files[index].uploadedId = a->message.files[index].slotId;
    co_await awaitWhile(m_life, QFuture<void>(recordFile(a, index)));
    showProgress(clientId, index, count, 1);
}

CoFuture<void> SupportController::uploadPieces(std::shared_ptr<SendAttempt> a, int index)
{
    const QString clientId = a->message.clientId;
    const int count = int(a->message.files.size());
    const OutboxFile file = a->message.files[index];
    const QString slot = a->message.files[index].slotId.value_or(QString());
    const qint64 size = file.size;
    QPointer<SupportController> self(this);
    const std::function<void(double)> show = [self, clientId, index, count](double f) {
        self->showProgress(clientId, index, count, f);
    };
    qint64 offset = a->received;
    bool refreshedAfter403 = false;
    int stuck = 0;
    for (;;) {
        // All bytes are there, but no piece was answered as complete, or the upload was resumed at
        // its end. The status decides whether the file counts as uploaded.
        if (offset >= size) {
            const SupportUploadStatus status = co_await awaitWhile(m_life, m_api->uploadStatus(a->threadId, a->token, slot));
            if (status.uploaded)
                co_return;
            // Nothing is left to send and yet the file is not finished. The 500 makes this
            // transient, so pass() tries the message again later.
            if (!status.url || status.received >= size)
                throw SupportApiException(500, QStringLiteral("upload not finished"));
            a->url = *status.url;
            // The service counts fewer bytes than were sent: the loop goes on from its number.
            offset = status.received;
            continue;
        }
        // The last piece is shorter: with 10 MiB in pieces of 4 MiB, offset 8 MiB leaves min(4, 2)
        // = 2 MiB.
        const qint64 length = std::min(*a->chunk, size - offset);
        const SupportApi::Progress progress = pieceProgress(self, show, offset, size);
        std::optional<SupportPieceResult> piece;
        std::exception_ptr failure;
        try {
            piece = co_await awaitWhile(m_life, m_api->putPiece(a->url, a->path, length, offset, progress, file.type, a->abort));
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            const std::optional<SupportApiException> api = apiFailureOf(failure);
            if (api && api->code() == 403 && !refreshedAfter403 && !a->abort->isAborted()) {
                // The address expired: one fresh one from the service, then on.
                refreshedAfter403 = true;
                const SupportUploadStatus status = co_await awaitWhile(m_life, m_api->uploadStatus(a->threadId, a->token, slot));
                if (status.uploaded)
                    co_return;
                if (!status.url)
                    std::rethrow_exception(failure);
                a->url = *status.url;
                // The service's count replaces the local one, as part of the refused piece may or
                // may not have been kept.
                offset = status.received;
                continue;
            }
            // The piece's callback may have shown bytes that did not arrive, so the progress goes
            // back to what was confirmed before the failure is passed on.
            showProgress(clientId, index, count, size > 0 ? double(offset) / double(size) : 0);
            std::rethrow_exception(failure);
        }
        // Each accepted piece allows one more renewal, so a long upload may outlive several
        // addresses, while two 403 answers in a row end it.
        refreshedAfter403 = false;
        // A service that takes a piece but never moves on would be asked forever.
        stuck = piece->received <= offset ? stuck + 1 : 0;
        // Three answers in a row without progress end the try; any step forward sets the count
        // back to 0.
        if (stuck >= 3)
            throw SupportApiException(500, QStringLiteral("upload not finished"));
        // Taken from the answer and not computed as offset + length, so a piece kept only in part
        // is continued where it broke off.
        offset = piece->received;
        showProgress(clientId, index, count, size > 0 ? double(offset) / double(size) : 0);
        if (piece->complete)
            co_return;
    }
}

} // namespace sq
