#pragma once

// The client of the support endpoints of the maker's sync service (base: the service's origin +
// "/sync"): open a thread, fetch and post messages, mark read, register a push address, reserve
// and upload attachments in resumable pieces, and ask for short-lived download addresses. It
// keeps no conversation state: every call is given the thread id and token.
//
// Failures: SupportApiException (the service's status and error text; code 0 when no answer
// came) and SupportFormatError (a reply that lacks a key, holds a wrong type, names an id that
// could not be part of a path, or passes its size cap). Addresses the service hands back that
// we would never fetch (not https, or not loopback http) are refused before anything is sent.
// Nothing secret is logged: not the token, the install id, texts or file names.

#include "core/async/clock.h"
#include "core/json/json_value.h"
#include "core/platform/error.h"
#include "packages/app_support/support_models.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class HttpClient;

class SupportApiException : public Error
{
public:
    SupportApiException(int code, QString error);

    int code() const noexcept { return m_code; }
    const QString& error() const noexcept { return m_error; }
    void raise() const override { throw *this; }
    SupportApiException* clone() const override { return new SupportApiException(*this); }

private:
    int m_code = 0;
    QString m_error;
};

struct SupportThreadOpened
{
    QString threadId;
    QString token;
};

struct SupportFetchResult
{
    bool blocked = false;
    QList<SupportMessage> messages;
    qint64 seq = 0;
    QString status = QStringLiteral("open");
};

struct SupportReservation
{
    std::optional<qint64> chunk;
    QString id;
    qint64 received = 0;
    QUrl url;
};

struct SupportUploadStatus
{
    std::optional<qint64> chunk;
    qint64 received = 0;
    bool uploaded = false;
    std::optional<QUrl> url;
};

struct SupportPieceResult
{
    bool complete = false;
    qint64 received = 0;
};

// Stops an upload under way: the controller aborts the transfer of a message the user
// discarded. Shared between the caller and the upload.
class SupportAbort
{
public:
    void abort();
    bool isAborted() const { return m_aborted; }
    // The upload's own stop; called at once when already aborted.
    void onAbort(std::function<void()> stop);
    void clear() { m_stop = nullptr; }

private:
    bool m_aborted = false;
    std::function<void()> m_stop;
};

class SupportApi
{
public:
    static constexpr int kReplyStartMs = 25'000;
    static constexpr qint64 kUploadStallMs = 180'000;
    static constexpr qint64 kFetchCap = 8 * 1024 * 1024;
    static constexpr qint64 kReplyCap = 64 * 1024;

    using InstallIdProvider = std::function<QFuture<std::optional<QString>>()>;
    // Bytes handed to the connection so far (of this piece, or of the whole file).
    using Progress = std::function<void(qint64 sent)>;

    // `origin`: the sync service (scheme and host); "/sync" is added.
    SupportApi(HttpClient& http, const QUrl& origin, Clock& clock = Clock::system());
    ~SupportApi();

    SupportApi(const SupportApi&) = delete;
    SupportApi& operator=(const SupportApi&) = delete;

    QUrl baseUrl() const { return m_base; }
    // The service's base every caller of the sync service sends under: `origin` + "/sync".
    static QUrl baseFor(const QUrl& origin);
    void setInstallIdProvider(InstallIdProvider provider);
    bool hasInstallIdProvider() const;
    // For tests: a shorter stall watchdog.
    void setUploadStallMs(qint64 ms) { m_uploadStallMs = ms; }

    QFuture<SupportThreadOpened> open(const JsonObject& meta);
    QFuture<SupportFetchResult> fetch(const QString& thread, const QString& token, qint64 after);
    QFuture<void> markRead(const QString& thread, const QString& token, qint64 seq);
    QFuture<SupportMessage> post(const QString& thread, const QString& token, const QStringList& attachments,
                                 const QString& clientId, const JsonObject& meta, const QString& text);
    QFuture<SupportReservation> reserveUpload(const QString& thread, const QString& token, SupportFileKind kind,
                                              const QString& name, qint64 size, const QString& type);
    QFuture<SupportUploadStatus> uploadStatus(const QString& thread, const QString& token, const QString& id);
    QFuture<void> registerPush(const QString& thread, const QString& token, const QString& platform,
                               const QString& pushToken, bool sandbox);
    // The short-lived download address of an attachment (or of its video's still picture).
    QFuture<QUrl> fileUrl(const QString& thread, const QString& token, const QString& id, bool poster = false);

    // The whole file in one PUT; progress as a fraction (1 for an empty file).
    QFuture<void> upload(const QUrl& url, const QString& file, const QString& type,
                         std::function<void(double)> progress, std::shared_ptr<SupportAbort> abort = nullptr);
    // Bytes [start, start + length) of the file with "x-upload-offset"; progress in bytes of
    // this piece.
    QFuture<SupportPieceResult> putPiece(const QUrl& url, const QString& file, qint64 length, qint64 start,
                                         Progress progress, const QString& type,
                                         std::shared_ptr<SupportAbort> abort = nullptr);

    // What the calls of one client share (its HTTP client, clock and install-id answer).
    struct Shared;

private:
    QUrl m_base;
    qint64 m_uploadStallMs = kUploadStallMs;
    std::shared_ptr<Shared> m_shared;
};

} // namespace sq
