#pragma once

// The one object behind the support chat. It owns the store and the client of the support
// endpoints, starts once per run, keeps the conversation up to date (at start, on return to
// the foreground, when the connection comes back, on a push for this thread, and every 20 s
// while the chat is shown), sends the outbox one message at a time with resumable uploads and
// a capped back-off, keeps the read mark and the unread count, and registers the push address.
// Every change ends in `changed()`; the chat and the settings badge follow it. UI thread; all
// timers run on the Clock it is given.

#include "core/async/clock.h"
#include "core/async/co_future.h"
#include "core/json/json_value.h"
#include "packages/app_support/support_models.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPromise>
#include <QtCore/QSet>
#include <QtCore/QUrl>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sq {

class ConnectionWatch;
class SupportAbort;
class SupportApi;
class SupportPush;
class SupportStore;
struct OutboxMessage;

// One attachment waiting in the composer.
struct SupportDraftFile
{
    QString file;
    QString name;
    QString type;
    SupportFileKind kind = SupportFileKind::file;
    // The screen made the file (a recording) and deletes it once it is no longer needed; the
    // user's own files are never deleted.
    bool temporary = false;
};

// 20 lower-case letters and digits from the system's secure random source.
QString newSupportClientId();
// The wait before the next try after `attempts` transient failures, in milliseconds:
// min(5 × 3^min(a − 1, 6), 600) seconds.
qint64 supportRetryDelayMs(int attempts);

class SupportController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int unread READ unread NOTIFY changed)
    Q_PROPERTY(QVariantList messages READ messageRows NOTIFY changed)
    Q_PROPERTY(QVariantList pending READ pendingRows NOTIFY changed)
    Q_PROPERTY(QVariantMap progress READ progressValue NOTIFY changed)
    Q_PROPERTY(QString sendingClientId READ sendingClientIdValue NOTIFY changed)
    Q_PROPERTY(QString lastError READ lastErrorValue NOTIFY changed)
    Q_PROPERTY(bool blocked READ blocked NOTIFY changed)
    Q_PROPERTY(QString threadId READ threadIdValue NOTIFY changed)
    Q_PROPERTY(qint64 seq READ seq NOTIFY changed)
    Q_PROPERTY(qint64 readSeq READ readSeq NOTIFY changed)
    Q_PROPERTY(bool watching READ watching NOTIFY changed)
    Q_PROPERTY(QString composeDraft READ composeDraftValue WRITE setComposeDraftValue NOTIFY changed)

public:
    static constexpr qint64 kPollMs = 20'000;

    using Metadata = std::function<QFuture<JsonObject>()>;

    struct Parts
    {
        std::unique_ptr<SupportApi> api;
        std::unique_ptr<SupportStore> store;
        SupportPush* push = nullptr;       // the process's when null
        Metadata metadata;                 // an empty map when null or failing
        std::function<void()> beforeOpening; // called before a new thread opens
        Clock* clock = nullptr;            // the system clock when null
        ConnectionWatch* connections = nullptr; // the process's when null
    };

    explicit SupportController(Parts parts, QObject* parent = nullptr);
    ~SupportController() override;

    SupportApi& api() { return *m_api; }
    SupportStore& store() { return *m_store; }
    const SupportStore& store() const { return *m_store; }

    // Once per run: loads the store, attaches the listeners, flushes and refreshes. Later
    // calls return at once.
    QFuture<void> start();
    bool isStarted() const { return m_started; }
    QFuture<void> refresh();
    QFuture<void> markRead();
    void watch(bool visible);
    // Queues a message (the text trimmed) with copies of the drafts' files in the outbox and
    // starts sending it; nothing for spaces alone and no drafts. Fails, queueing nothing, when
    // a file cannot be copied.
    QFuture<void> send(const QString& text, const QList<SupportDraftFile>& drafts);
    // Sends the outbox; a call during a run asks the run for one more pass.
    QFuture<void> flush();
    QFuture<void> retry(const QString& clientId);
    // Removes the message; one under way has its transfer stopped and is never posted.
    QFuture<void> discard(const QString& clientId);
    bool isSending(const QString& clientId) const { return m_sendingClientId == clientId; }
    // A flush run is under way.
    bool isFlushing() const { return m_flushRunning; }
    std::optional<QString> takeComposeDraft();
    void setComposeDraft(std::optional<QString> text);
    QFuture<QUrl> fileUrl(const SupportAttachment& attachment);
    // The map sent with every message, as the metadata provider gives it (empty when there is
    // none or it fails); the chat shows it on request.
    QFuture<JsonObject> metadata() { return metadataOrEmpty(); }
    QFuture<QUrl> posterUrl(const SupportAttachment& attachment);
    QFuture<void> registerPush(const QString& platform, bool sandbox, const QString& pushToken);

    const QList<SupportMessage>& messages() const;
    const QList<OutboxMessage>& pending() const;
    int unread() const;
    const QHash<QString, double>& progress() const { return m_progress; }
    const std::optional<QString>& sendingClientId() const { return m_sendingClientId; }
    const std::optional<QString>& lastError() const { return m_lastError; }
    bool blocked() const;
    bool watching() const { return m_watching; }
    const std::optional<QString>& composeDraft() const { return m_composeDraft; }
    qint64 seq() const;
    qint64 readSeq() const;
    // The retry timer's delay while one is set (tests and the console).
    std::optional<qint64> retryDueMs() const;

    // The console's and the chat's hands.
    Q_INVOKABLE void sendText(const QString& text);
    Q_INVOKABLE void sendWithFile(const QString& text, const QString& path);
    Q_INVOKABLE void retryMessage(const QString& clientId);
    Q_INVOKABLE void discardMessage(const QString& clientId);
    Q_INVOKABLE void setWatching(bool visible) { watch(visible); }
    Q_INVOKABLE void refreshNow();

signals:
    void changed();

private:
    struct SendAttempt;

    QVariantList messageRows() const;
    QVariantList pendingRows() const;
    QVariantMap progressValue() const;
    QString sendingClientIdValue() const { return m_sendingClientId.value_or(QString()); }
    QString lastErrorValue() const { return m_lastError.value_or(QString()); }
    QString threadIdValue() const;
    QString composeDraftValue() const { return m_composeDraft.value_or(QString()); }
    void setComposeDraftValue(const QString& text);

    CoFuture<void> startOnce();
    CoFuture<void> refreshOnce();
    CoFuture<void> markReadOnce();
    CoFuture<void> sendOnce(QString text, QList<SupportDraftFile> drafts);
    CoFuture<void> flushRun();
    CoFuture<void> pass();
    CoFuture<void> sendMessage(std::shared_ptr<SendAttempt> attempt);
    CoFuture<void> openThread(std::shared_ptr<SendAttempt> attempt);
    CoFuture<void> uploadFile(std::shared_ptr<SendAttempt> attempt, int index);
    CoFuture<void> uploadPieces(std::shared_ptr<SendAttempt> attempt, int index);
    CoFuture<void> recordFile(std::shared_ptr<SendAttempt> attempt, int index);
    CoFuture<void> pushRegistration(QFuture<void> previous);
    QFuture<JsonObject> metadataOrEmpty();

    // Runs work without waiting: every failure is caught and logged, none reaches the loop.
    void detach(QFuture<void> work, const char* what);
    void askPushToken();
    void schedulePoll();
    void scheduleRetry(int attempts);
    void showProgress(const QString& clientId, int index, int count, double fraction);
    void replacePending(const OutboxMessage& message);
    void removePending(const QString& clientId);
    std::optional<OutboxMessage> pendingMessage(const QString& clientId) const;
    void onApplicationActive();

    CoLifetime m_life;
    std::unique_ptr<SupportApi> m_api;
    std::unique_ptr<SupportStore> m_store;
    SupportPush* m_push = nullptr;
    Metadata m_metadata;
    std::function<void()> m_beforeOpening;
    Clock* m_clock = nullptr;
    ConnectionWatch* m_connections = nullptr;

    bool m_started = false;
    bool m_watching = false;
    bool m_flushRunning = false;
    bool m_flushAgain = false;
    // The callers waiting for the flush run under way.
    std::shared_ptr<std::vector<std::shared_ptr<QPromise<void>>>> m_flushWaiters;
    TimerHandle m_retryTimer;
    qint64 m_retryDelayMs = 0;
    TimerHandle m_pollTimer;
    bool m_askedPermission = false;
    qint64 m_reportedRead = 0;
    std::optional<QString> m_pushPlatform;
    std::optional<QString> m_pushToken;
    bool m_pushSandbox = false;
    QFuture<void> m_pushTail;

    QHash<QString, double> m_progress;
    std::optional<QString> m_sendingClientId;
    std::shared_ptr<SupportAbort> m_sendingAbort;
    QSet<QString> m_discardedWhileSending;
    std::optional<QString> m_lastError;
    std::optional<QString> m_composeDraft;
};

} // namespace sq
