/*
 * Moves a support conversation between the local store, the support endpoints and the push bridge.
 * A new message has its files copied first, is appended to the pending list and saved, and a flush
 * then sends it. Replies come from a fetch that starts at the last known seq and are merged into
 * the same state. Longer operations are coroutines whose waits are tied to m_life, and work nobody
 * waits for goes through detach. The store has to be loaded by start() before the rest is used,
 * because the getters and operations read its state directly.
 */
#include "packages/app_support/support_controller.h"

#include "core/async/ready_future.h"
#include "core/async/when_finished.h"
#include "core/platform/debug_log.h"
#include "packages/app_support/support_api.h"
#include "packages/app_support/support_connectivity.h"
#include "packages/app_support/support_identity.h"
#include "packages/app_support/support_push.h"
#include "packages/app_support/support_store.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtGui/QGuiApplication>

#include <algorithm>

namespace sq {

namespace {

void logSupport(const QString& message)
{
    debugLog(u"[Support] ", message);
}

} // namespace

// Draws from the system generator, not a seeded one, so ids do not repeat in a predictable way
// between runs. bounded(36) yields 0 to 35, which covers the letters and digits and leaves out the
// terminating zero of the array.
QString newSupportClientId()
{
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString id;
    id.reserve(20);
    QRandomGenerator* random = QRandomGenerator::system();
    for (int i = 0; i < 20; ++i)
        id.append(QLatin1Char(kAlphabet[random->bounded(36)]));
    return id;
}

// Attempts 1 to 5 give 5, 15, 45, 135 and 405 seconds; attempt 6 would give 1215 and is cut to
// 600. Zero and negative counts are treated as 1.
qint64 supportRetryDelayMs(int attempts)
{
    qint64 seconds = 5;
    // The limit of 6 rounds keeps the product at 3645 or less, so a very large attempt count
    // cannot overflow it.
    for (int i = 0; i < std::min(std::max(attempts, 1) - 1, 6); ++i)
        seconds *= 3;
    return std::min<qint64>(seconds, 600) * 1000;
}

SupportController::SupportController(Parts parts, QObject* parent)
    : QObject(parent)
    , m_api(std::move(parts.api))
    , m_store(std::move(parts.store))
    , m_push(parts.push ? parts.push : &SupportPush::instance())
    , m_metadata(std::move(parts.metadata))
    , m_beforeOpening(std::move(parts.beforeOpening))
    , m_clock(parts.clock ? parts.clock : &Clock::system())
    , m_connections(parts.connections)
{
    // The first push registration waits on this tail like the later ones do, so it has to be a
    // finished future from the beginning.
    m_pushTail = doneFuture();
}

SupportController::~SupportController()
{
    // Ends the lifetime before the timers and members go, since the coroutines' waits are tied to
    // it.
    m_life.end();
    m_retryTimer.cancel();
    m_pollTimer.cancel();
    if (m_flushWaiters) {
        // The list is emptied before the waiters are finished, so the loop runs over its own copy.
        // Cancelling before finishing gives callers of flush() a cancelled future instead of one
        // that stays pending.
        for (const auto& waiter : std::exchange(*m_flushWaiters, {})) {
            waiter->future().cancel();
            waiter->finish();
        }
    }
}

// --- state ---------------------------------------------------------------------------------

const QList<SupportMessage>& SupportController::messages() const
{
    return m_store->state().messages;
}

const QList<OutboxMessage>& SupportController::pending() const
{
    return m_store->state().pending;
}

// Counts staff messages above the read mark. With readSeq 4 and staff messages 3, 5 and 6 the
// result is 2; the user's own messages do not count.
int SupportController::unread() const
{
    const qint64 readSeq = m_store->state().readSeq;
    int count = 0;
    for (const SupportMessage& m : m_store->state().messages)
        count += m.fromStaff && m.seq > readSeq ? 1 : 0;
    return count;
}

bool SupportController::blocked() const
{
    return m_store->state().blocked;
}

qint64 SupportController::seq() const
{
    return m_store->state().seq;
}

qint64 SupportController::readSeq() const
{
    return m_store->state().readSeq;
}

QString SupportController::threadIdValue() const
{
    return m_store->state().threadId.value_or(QString());
}

// Gives the full delay the timer was set with, not the time left on it.
std::optional<qint64> SupportController::retryDueMs() const
{
    return m_retryTimer.isActive() ? std::optional<qint64>(m_retryDelayMs) : std::nullopt;
}

QVariantList SupportController::messageRows() const
{
    QVariantList rows;
    for (const SupportMessage& m : m_store->state().messages) {
        rows.append(QVariantMap{{QStringLiteral("seq"), m.seq},
                                {QStringLiteral("fromStaff"), m.fromStaff},
                                {QStringLiteral("text"), m.text},
                                {QStringLiteral("attachments"), int(m.attachments.size())}});
    }
    return rows;
}

// Flattens the outbox into plain values for the property. A progress of -1 means no transfer
// progress is recorded for that message, which keeps it apart from a real 0.
QVariantList SupportController::pendingRows() const
{
    QVariantList rows;
    for (const OutboxMessage& m : m_store->state().pending) {
        rows.append(QVariantMap{{QStringLiteral("clientId"), m.clientId},
                                {QStringLiteral("text"), m.text},
                                {QStringLiteral("files"), int(m.files.size())},
                                {QStringLiteral("attempts"), m.attempts},
                                {QStringLiteral("state"), m.state == OutboxState::failed ? QStringLiteral("failed") : QStringLiteral("waiting")},
                                {QStringLiteral("error"), m.error.value_or(QString())},
                                {QStringLiteral("progress"), m_progress.value(m.clientId, -1.0)}});
    }
    return rows;
}

QVariantMap SupportController::progressValue() const
{
    QVariantMap map;
    for (auto it = m_progress.cbegin(); it != m_progress.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

// Taking the draft also clears it, so a second call gets nothing. The signal is sent just when
// there was a draft to take.
std::optional<QString> SupportController::takeComposeDraft()
{
    std::optional<QString> draft = std::exchange(m_composeDraft, std::nullopt);
    if (draft)
        emit changed();
    return draft;
}

void SupportController::setComposeDraft(std::optional<QString> text)
{
    // An unchanged value returns without a signal, so a listener that writes the same text back
    // does not start a loop.
    if (m_composeDraft == text)
        return;
    m_composeDraft = std::move(text);
    emit changed();
}

// The string property cannot express "no draft", so empty text stands for it; composeDraftValue()
// makes the reverse step.
void SupportController::setComposeDraftValue(const QString& text)
{
    setComposeDraft(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
}

// Returns a copy, which stays valid when the pending list is replaced later.
std::optional<OutboxMessage> SupportController::pendingMessage(const QString& clientId) const
{
    for (const OutboxMessage& m : m_store->state().pending) {
        if (m.clientId == clientId)
            return m;
    }
    return std::nullopt;
}

// Matches by clientId, and an id that is no longer in the list changes nothing. Saving and
// signalling are left to the caller.
void SupportController::replacePending(const OutboxMessage& message)
{
    QList<OutboxMessage> next = m_store->state().pending;
    for (OutboxMessage& m : next) {
        if (m.clientId == message.clientId)
            m = message;
    }
    m_store->state().pending = std::move(next);
}

void SupportController::removePending(const QString& clientId)
{
    QList<OutboxMessage> next = m_store->state().pending;
    next.removeIf([&clientId](const OutboxMessage& m) { return m.clientId == clientId; });
    m_store->state().pending = std::move(next);
}

// Turns the progress of one file into progress over the whole message. Half of the second file of
// four is (1 + 0.5) / 4 = 0.375. A count of 0 is raised to 1 to avoid dividing by zero.
void SupportController::showProgress(const QString& clientId, int index, int count, double fraction)
{
    const double value = (double(index) + std::clamp(fraction, 0.0, 1.0)) / double(std::max(count, 1));
    QHash<QString, double> next = m_progress;
    next.insert(clientId, value);
    m_progress = std::move(next);
    emit changed();
}

// --- detached work -------------------------------------------------------------------------

void SupportController::detach(QFuture<void> work, const char* what)
{
    // The future is already finished here, so waitForFinished() does not block; it is called to
    // rethrow a stored exception. The pointer in what is kept until then, so pass a string
    // literal.
    whenFinished(this, work, [what](SupportController&, QFuture<void> done) {
        try {
            done.waitForFinished();
        } catch (const std::exception& e) {
            logSupport(QStringLiteral("%1 failed: %2").arg(QLatin1String(what), QString::fromUtf8(e.what())));
        } catch (...) {
            logSupport(QStringLiteral("%1 failed").arg(QLatin1String(what)));
        }
    });
}

void SupportController::sendText(const QString& text)
{
    detach(send(text, {}), "send");
}

void SupportController::sendWithFile(const QString& text, const QString& path)
{
    // The type is worked out from the file name and the kind from the type, so the name has to be
    // set first.
    SupportDraftFile draft;
    draft.file = path;
    draft.name = QFileInfo(path).fileName();
    draft.type = supportMimeTypeForName(draft.name);
    draft.kind = supportFileKindForType(draft.type);
    detach(send(text, {draft}), "send");
}

void SupportController::retryMessage(const QString& clientId)
{
    detach(retry(clientId), "retry");
}

void SupportController::discardMessage(const QString& clientId)
{
    detach(discard(clientId), "discard");
}

void SupportController::refreshNow()
{
    detach(refresh(), "refresh");
}

// --- start, refresh, read marks ------------------------------------------------------------

QFuture<void> SupportController::start()
{
    if (m_started)
        return doneFuture();
    // Set before the first wait, so a second call made while the store is still loading does not
    // attach the listeners twice.
    m_started = true;
    return startOnce();
}

CoFuture<void> SupportController::startOnce()
{
    if (!m_api->hasInstallIdProvider()) {
        // The provider captures the folder and the push bridge by value rather than this, so it
        // does not reach back into the controller.
        const QString directory = m_store->directory();
        SupportPush* push = m_push;
        m_api->setInstallIdProvider([directory, push] { return supportInstallId(directory, push); });
    }
    // The listeners come after the load, because their handlers read the thread id and the outbox
    // from the store.
    co_await awaitWhile(m_life, m_store->load());
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                onApplicationActive();
        });
    }
    ConnectionWatch* connections = m_connections ? m_connections : &ConnectionWatch::instance();
    connect(connections, &ConnectionWatch::connectionRegained, this, &SupportController::onApplicationActive);
    // Connected before askPushToken() below, so a token already held is picked up there and a
    // later one arrives through the signal.
    connect(m_push, &SupportPush::tokenReceived, this, [this](const SupportPushToken& token) {
        detach(registerPush(token.platform, token.sandbox, token.token), "push registration");
    });
    connect(m_push, &SupportPush::received, this, [this](const QString& threadId) {
        // With no thread yet the stored id is empty and matches no push, so pushes for other
        // conversations cause no request.
        if (m_store->state().threadId == std::optional<QString>(threadId))
            refreshNow();
    });
    askPushToken();
    emit changed();
    detach(flush(), "flush");
    detach(refresh(), "refresh");
}

void SupportController::onApplicationActive()
{
    detach(flush(), "flush");
    detach(refresh(), "refresh");
}

QFuture<void> SupportController::refresh()
{
    return refreshOnce();
}

CoFuture<void> SupportController::refreshOnce()
{
    // Without both thread and token there is nothing to ask for, and the call ends without an
    // error. An API refusal is kept in m_lastError and the future still succeeds; another kind of
    // failure is recorded and then passed on to the caller.
    const SupportState& s = m_store->state();
    if (!s.threadId || !s.token)
        co_return;
    std::optional<SupportFetchResult> fetched;
    std::exception_ptr failure;
    std::optional<QString> refused;
    try {
        fetched = co_await awaitWhile(m_life, m_api->fetch(*s.threadId, *s.token, s.seq));
    } catch (const SupportApiException& e) {
        // Code 0 is shown as "offline"; other codes show the error text of the exception.
        refused = e.code() == 0 ? QStringLiteral("offline") : e.error();
    } catch (...) {
        failure = std::current_exception();
    }
    if (refused) {
        m_lastError = refused;
        emit changed();
        co_return;
    }
    if (failure) {
        // A reply we cannot read leaves the store as it was.
        m_lastError = QStringLiteral("bad answer");
        emit changed();
        std::rethrow_exception(failure);
    }
    SupportState& state = m_store->state();
    // Taken before the merge, as the comparison below needs the old values to decide whether the
    // store must be written.
    const qint64 seqBefore = state.seq;
    const bool blockedBefore = state.blocked;
    m_store->merge(fetched->messages);
    state.status = fetched->status;
    state.blocked = fetched->blocked;
    // An empty answer with the same seq and the same blocked flag skips the write, so quiet polls
    // do not touch the disk.
    const bool save = state.seq != seqBefore || !fetched->messages.isEmpty() || state.blocked != blockedBefore;
    m_lastError.reset();
    emit changed();
    if (save)
        detach(m_store->save(), "save");
    // While the chat is shown, whatever has just arrived counts as read.
    if (m_watching)
        co_await awaitWhile(m_life, markRead());
}

QFuture<void> SupportController::markRead()
{
    return markReadOnce();
}

// Moves the local mark first and then tells the server, so the unread count drops even when
// offline.
CoFuture<void> SupportController::markReadOnce()
{
    SupportState& state = m_store->state();
    if (!state.threadId || !state.token)
        co_return;
    // Fixed before the wait: messages that arrive during the request must not be reported as read
    // by it.
    const qint64 s = state.seq;
    const bool below = state.readSeq < s;
    if (below) {
        state.readSeq = s;
        detach(m_store->save(), "save");
        emit changed();
    }
    // Skips a request the server has already accepted. After a failed report m_reportedRead stays
    // behind, so the next call tries again although the local mark is already up to date. It
    // starts at 0 in a new controller, so a stored mark of 7 is reported once more.
    if (!below && m_reportedRead >= s)
        co_return;
    try {
        co_await awaitWhile(m_life, m_api->markRead(*state.threadId, *state.token, s));
        // The maximum keeps a late answer for an older mark from lowering the value.
        m_reportedRead = std::max(m_reportedRead, s);
    } catch (const SupportApiException&) {
        // Told again at the next read mark.
    }
}

void SupportController::watch(bool visible)
{
    const bool changedFlag = m_watching != visible;
    m_watching = visible;
    // Cancelled on both paths, so repeated calls with true leave a single poll timer running.
    m_pollTimer.cancel();
    m_push->setShowing(visible);
    if (visible) {
        schedulePoll();
        refreshNow();
    }
    if (changedFlag)
        emit changed();
}

void SupportController::schedulePoll()
{
    m_pollTimer = m_clock->singleShot(kPollMs, this, [this] {
        if (!m_watching)
            return;
        // Rearmed before the refresh, so a slow or failing request does not stop the polling.
        schedulePoll();
        refreshNow();
    });
}

// --- send, retry, discard ------------------------------------------------------------------

QFuture<void> SupportController::send(const QString& text, const QList<SupportDraftFile>& drafts)
{
    return sendOnce(text, drafts);
}

// Takes its arguments by value because the coroutine goes on after the caller's references may
// have ended.
CoFuture<void> SupportController::sendOnce(QString text, QList<SupportDraftFile> drafts)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() && drafts.isEmpty())
        co_return;
    OutboxMessage message;
    // Made before the copies, since they are kept under this id and can be removed by it if one
    // fails.
    message.clientId = newSupportClientId();
    message.text = trimmed;
    message.createdAtMs = m_clock->nowMs();
    std::exception_ptr failure;
    for (const SupportDraftFile& draft : drafts) {
        QString copy;
        try {
            copy = co_await awaitWhile(m_life, m_store->keep(draft.file, message.clientId, draft.name));
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            break;
        OutboxFile file;
        file.path = copy;
        file.name = draft.name.isEmpty() ? QStringLiteral("file") : draft.name;
        file.type = draft.type;
        file.kind = draft.kind;
        // Measured on the copy that will be sent, so later changes to the user's file do not
        // matter.
        file.size = QFileInfo(copy).size();
        message.files.append(file);
    }
    if (failure) {
        // Nothing is queued; the copies made so far go.
        detach(m_store->forgetFiles(message.clientId), "outbox cleanup");
        std::rethrow_exception(failure);
    }
    // Reached once the copies have succeeded, so a queued message has its files in place. The list
    // is read after the waits, which keeps changes made to the outbox in the meantime.
    QList<OutboxMessage> next = m_store->state().pending;
    next.append(message);
    m_store->state().pending = std::move(next);
    detach(m_store->save(), "save");
    emit changed();
    detach(flush(), "flush");
    // Permission is requested once per controller, after the first message is queued, not at
    // start.
    if (!m_askedPermission) {
        m_askedPermission = true;
        m_push->requestPermission();
        askPushToken();
    }
}

QFuture<void> SupportController::retry(const QString& id)
{
    // Copied because the id may belong to the list that replacePending() replaces.
    const QString clientId = id;
    std::optional<OutboxMessage> message = pendingMessage(clientId);
    if (!message)
        return doneFuture();
    // Zero attempts restarts the back-off from its shortest delay, and the old error is cleared
    // along with the failed state.
    replacePending(message->withAttempts(0).withState(OutboxState::waiting, std::nullopt));
    detach(m_store->save(), "save");
    emit changed();
    return flush();
}

QFuture<void> SupportController::discard(const QString& id)
{
    // A copy: the caller's id may be a member of the list this replaces.
    const QString clientId = id;
    if (!pendingMessage(clientId))
        return doneFuture();
    removePending(clientId);
    QHash<QString, double> next = m_progress;
    next.remove(clientId);
    m_progress = std::move(next);
    if (m_sendingClientId == clientId) {
        // Its transfer stops now; its files go once the send has let go of them.
        m_discardedWhileSending.insert(clientId);
        if (m_sendingAbort)
            m_sendingAbort->abort();
    } else {
        detach(m_store->forgetFiles(clientId), "outbox cleanup");
    }
    emit changed();
    return m_store->save();
}

// --- push ----------------------------------------------------------------------------------

void SupportController::askPushToken()
{
    // Without a token yet this does nothing; the tokenReceived listener handles it later.
    if (const std::optional<SupportPushToken> token = m_push->token())
        detach(registerPush(token->platform, token->sandbox, token->token), "push registration");
}

QFuture<void> SupportController::registerPush(const QString& platform, bool sandbox, const QString& pushToken)
{
    // Stored before queueing, because a registration reads these fields when its turn comes. One
    // still waiting therefore uses the newest address.
    m_pushPlatform = platform;
    m_pushSandbox = sandbox;
    m_pushToken = pushToken;
    // One future becomes the tail the next registration waits for and the other goes to the
    // caller, so registrations run one after another.
    auto [chain, caller] = forkFuture(QFuture<void>(pushRegistration(m_pushTail)));
    m_pushTail = chain;
    return caller;
}

CoFuture<void> SupportController::pushRegistration(QFuture<void> previous)
{
    try {
        co_await awaitWhile(m_life, previous);
    } catch (...) {
        // The one before failed: this one still runs.
    }
    const SupportState& state = m_store->state();
    if (!state.threadId || !state.token || !m_pushToken || !m_pushPlatform)
        co_return;
    // Platform and token together identify what was last registered, so the same address is not
    // sent again after a restart. The key is built before the request, so it records what was sent
    // even if a newer token arrives meanwhile.
    const QString key = *m_pushPlatform + u':' + *m_pushToken;
    if (state.pushed == std::optional<QString>(key))
        co_return;
    bool registered = true;
    try {
        co_await awaitWhile(m_life, m_api->registerPush(*state.threadId, *state.token, *m_pushPlatform, *m_pushToken, m_pushSandbox));
    } catch (const SupportApiException&) {
        registered = false; // the next registration tries again
    }
    if (!registered)
        co_return;
    // Written after success alone; a refused registration leaves the old value, and the next one
    // is not skipped.
    m_store->state().pushed = key;
    co_await awaitWhile(m_life, m_store->save());
}

QFuture<QUrl> SupportController::fileUrl(const SupportAttachment& attachment)
{
    // Without a thread the 404 is made locally and delivered through the future, so callers handle
    // it like a refusal by the server.
    const SupportState& s = m_store->state();
    if (!s.threadId || !s.token)
        return QtFuture::makeExceptionalFuture<QUrl>(SupportApiException(404, QStringLiteral("no thread")));
    return m_api->fileUrl(*s.threadId, *s.token, attachment.id, false);
}

QFuture<QUrl> SupportController::posterUrl(const SupportAttachment& attachment)
{
    const SupportState& s = m_store->state();
    if (!s.threadId || !s.token)
        return QtFuture::makeExceptionalFuture<QUrl>(SupportApiException(404, QStringLiteral("no thread")));
    return m_api->fileUrl(*s.threadId, *s.token, attachment.id, true);
}

QFuture<JsonObject> SupportController::metadataOrEmpty()
{
    if (!m_metadata)
        return readyFuture(JsonObject());
    QFuture<JsonObject> meta;
    // The provider can fail by throwing at once or through its future; this catches the first and
    // onFailed the second.
    try {
        meta = m_metadata();
    } catch (...) {
        return readyFuture(JsonObject());
    }
    // A failing description never stops a send: an empty map goes instead.
    return meta.onFailed([] { return JsonObject(); });
}

} // namespace sq
