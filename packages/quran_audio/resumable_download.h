#pragma once

// One file fetched over HTTP into a partial file beside its destination: an interrupted
// transfer continues with a byte range when the server allows it (If-Range with the ETag or
// Last-Modified that began the body), network failures are retried after 2, 5, 15 and 30 s
// (five attempts at most), the caller tests the finished bytes, and only then are they moved
// onto the destination. The partial file and its meta file (part + ".meta") survive a cancel
// and the end of the process; a later object for the same address and partial file resumes.
// The body streams to the partial file on the HTTP client's own thread. Runs on the UI thread.

#include "core/async/clock.h"
#include "core/async/co_future.h"
#include "core/net/http_client.h"
#include "core/platform/error.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPromise>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

enum class DownloadFailureKind {
    invalid, // the transfer ended, but the file is empty, too large or not the expected file
    network, // no usable connection, a timeout, a 5xx, a refused range, a short body
    server,  // an answer outside 200-299 below 500
    storage, // the file system failed
};

// "DownloadFailureKind.network".
QString toString(DownloadFailureKind kind);

class DownloadFailure : public Error
{
public:
    DownloadFailure(DownloadFailureKind kind, const QString& message);

    DownloadFailureKind kind() const { return m_kind; }
    // "DownloadFailure(DownloadFailureKind.network, timed out)".
    QString toString() const;

    void raise() const override { throw *this; }
    DownloadFailure* clone() const override { return new DownloadFailure(*this); }

private:
    DownloadFailureKind m_kind;
};

// The download ended because cancel() was called.
SQ_DECLARE_ERROR(DownloadCancelled);

// The full length a response announces: the number after the last "/" of Content-Range, else
// `start` plus Content-Length, else none.
std::optional<qint64> downloadTotalOf(const HttpHeaders& headers, qint64 start);

struct ResumableDownloadSettings
{
    QList<qint64> retryDelaysMs{2000, 5000, 15000, 30000};
    int connectTimeoutMs = 20000; // the connection and the answer's head
    int idleTimeoutMs = 45000;    // silence between two pieces of the body
    // A body past this fails as invalid and its partial file is dropped.
    qint64 maxBytes = qint64(1) << 30;
    // Default: a new platform client per attempt.
    std::function<std::unique_ptr<HttpClient>()> clientFactory;
    Clock* clock = nullptr; // default: Clock::system()
};

class ResumableDownload final : public QObject
{
    Q_OBJECT

public:
    // Bytes the partial file holds and the expected full length; once when a body begins,
    // then after every piece.
    using Progress = std::function<void(qint64 received, std::optional<qint64> total)>;
    // Whether the finished partial file is the expected file.
    using Validate = std::function<QFuture<bool>(const QString& partFile)>;

    using Settings = ResumableDownloadSettings;

    ResumableDownload(QUrl url, QString partFile, QString targetFile, Progress onProgress, Validate validate,
                      Settings settings = {}, QObject* parent = nullptr);
    ~ResumableDownload() override;

    // Once per object. Finishes when the target holds the accepted bytes and the partial and
    // meta files are gone; fails only with DownloadCancelled or DownloadFailure.
    QFuture<void> run();
    // Idempotent, at any time: aborts the request in flight and cuts a retry wait short.
    void cancel();
    bool isCancelled() const { return m_cancelled; }

    static QString metaPathOf(const QString& partFile) { return partFile + QStringLiteral(".meta"); }

private:
    CoFuture<void> runAttempts();
    CoFuture<void> attempt();
    CoFuture<void> attemptWith(std::shared_ptr<HttpClient> client);
    CoFuture<void> finish(qint64 received);
    CoFuture<void> sleep(qint64 delayMs);
    qint64 resumableLength();
    void discard();
    [[noreturn]] void failOnResult(const HttpResult& result);

    const QUrl m_url;
    const QString m_partFile;
    const QString m_targetFile;
    const Progress m_onProgress;
    const Validate m_validate;
    const Settings m_settings;
    Clock& m_clock;

    std::shared_ptr<HttpClient> m_client; // of the attempt under way
    std::shared_ptr<QPromise<void>> m_wait; // the pending retry wait
    bool m_cancelled = false;
    bool m_started = false;
    CoLifetime m_life;
};

} // namespace sq
