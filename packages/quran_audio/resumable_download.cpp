/*
 * Fetches one address into a partial file, resuming and retrying as needed, and moves the bytes
 * onto the target once the caller's check accepts them. run starts runAttempts, which loops over
 * attempt; attempt gives attemptWith a client of its own, and finish checks and settles the file.
 * The meta file ties the partial bytes to the address and validator they began with, and
 * resumableLength drops them when it does not match. Exceptions steer the loop: the kind of a
 * DownloadFailure decides whether another attempt follows. cancel sets m_cancelled, which the
 * coroutines test after their waits.
 */
#include "packages/quran_audio/resumable_download.h"

#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "core/folders/atomic_file.h"
#include "core/json/json_value.h"
#include "core/net/qt_http_client.h"
#include "packages/quran_audio/surah_audio_identity.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <cerrno>

#if defined(Q_OS_WIN)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace sq {

namespace {

// A missing, unreadable or malformed meta file gives none, as does JSON that is not an object;
// resumableLength then has no proof of where the partial bytes came from.
std::optional<JsonValue> readDownloadMeta(const QString& metaPath)
{
    QFile file(metaPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<JsonValue> value = JsonValue::parse(file.readAll());
    if (!value || !value->isObject())
        return std::nullopt;
    return value;
}

void removeDownloadFile(const QString& path)
{
    // exists() follows links and is false for a link whose target is gone, so the link itself is
    // tested too.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        QFile::remove(path);
}

// A missing header becomes null, so the meta object has the same keys whatever the server sent.
// The Latin-1 text turns back into the same bytes when attemptWith builds If-Range from it.
JsonValue headerOrNull(const HttpHeaders& headers, QByteArrayView name)
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(value);
    }
    return nullptr;
}

QByteArray downloadHeader(const HttpHeaders& headers, QByteArrayView name)
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// A full disk gets one fixed message whatever the detail says. A caller without a system code
// passes 0 and keeps its detail.
DownloadFailure fileFailure(const QString& detail, int osError)
{
    // ENOSPC, and ERROR_DISK_FULL on Windows.
    if (osError == 28 || osError == 112)
        return DownloadFailure(DownloadFailureKind::storage, QStringLiteral("no space left on the device"));
    return DownloadFailure(DownloadFailureKind::storage, detail);
}

// Flushes the finished partial file to the device and moves it over the target.
void settleDownloadedFile(const QString& partFile, const QString& targetFile, const QString& metaFile)
{
    QFile part(partFile);
    // Nothing is written here, but flushing on Windows needs a handle with write access.
    if (!part.open(QIODevice::ReadWrite))
        throw fileFailure(QStringLiteral("cannot open %1: %2").arg(partFile, part.errorString()), errno);
#if defined(Q_OS_WIN)
    const bool synced = ::_commit(part.handle()) == 0;
#else
    const bool synced = ::fsync(part.handle()) == 0;
#endif
    // Saved before close(), which may overwrite errno.
    const int syncError = errno;
    part.close();
    if (!synced)
        throw fileFailure(QStringLiteral("cannot flush ") + partFile, syncError);
    QString error;
    // The flush has to come first: otherwise a power loss after the move could leave the target
    // name on bytes that never reached the device.
    if (!replaceFile(partFile, targetFile, &error))
        throw fileFailure(error, 0);
    // Removed last, so a failed move leaves both the partial file and its meta for a later run. If
    // the process ends just before this line, resumableLength clears the lone meta file.
    removeDownloadFile(metaFile);
}

// Writes the meta of the answer that begins a body, atomically, on the client's thread and
// before the first body byte reaches the partial file.
std::function<std::optional<HttpFileFault>(const HttpResult&)> downloadMetaWriter(const QString& url,
                                                                                  const QString& metaPath)
{
    // Holds copies of both strings, so the call on the client's thread does not touch the download
    // object. If body bytes came before the meta, an interruption between the two would leave a
    // partial file that resumableLength throws away.
    return [url, metaPath](const HttpResult& head) -> std::optional<HttpFileFault> {
        const std::optional<qint64> total = downloadTotalOf(head.headers, head.resumedFrom);
        const JsonObject object{{QStringLiteral("url"), url},
                                {QStringLiteral("etag"), headerOrNull(head.headers, "etag")},
                                {QStringLiteral("lastModified"), headerOrNull(head.headers, "last-modified")},
                                {QStringLiteral("total"), total ? JsonValue(*total) : JsonValue(nullptr)}};
        QString error;
        if (!writeFileAtomically(metaPath, JsonValue(object).toJson(), &error, QStringLiteral(".part")))
            return HttpFileFault{error, 0};
        return std::nullopt;
    };
}

QFuture<void> settleInWorker(const QString& partFile, const QString& targetFile, const QString& metaFile)
{
    // The flush and the move can block on the device, so they stay off the UI thread.
    return onUiThread(runInWorker(QStringLiteral("settle download"), [partFile, targetFile, metaFile] {
        settleDownloadedFile(partFile, targetFile, metaFile);
    }));
}

// The client finishes its call from inside its own delivery, so it is let go only once that
// delivery is over.
void releaseDownloadClient(std::shared_ptr<HttpClient> client)
{
    // The lambda body is empty on purpose: the queued call holds a reference, and destroying the
    // call drops it.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [client = std::move(client)] {}, Qt::QueuedConnection);
}

} // namespace

QString toString(DownloadFailureKind kind)
{
    switch (kind) {
    case DownloadFailureKind::invalid: return QStringLiteral("DownloadFailureKind.invalid");
    case DownloadFailureKind::network: return QStringLiteral("DownloadFailureKind.network");
    case DownloadFailureKind::server: return QStringLiteral("DownloadFailureKind.server");
    case DownloadFailureKind::storage: return QStringLiteral("DownloadFailureKind.storage");
    }
    return {};
}

DownloadFailure::DownloadFailure(DownloadFailureKind kind, const QString& message)
    : Error(message)
    , m_kind(kind)
{
}

QString DownloadFailure::toString() const
{
    return QStringLiteral("DownloadFailure(") + sq::toString(m_kind) + QStringLiteral(", ") + message()
           + QLatin1Char(')');
}

std::optional<qint64> downloadTotalOf(const HttpHeaders& headers, qint64 start)
{
    static const QRegularExpression pattern(QStringLiteral("/(\\d+)$"));
    const QByteArray range = downloadHeader(headers, "content-range");
    if (!range.isEmpty()) {
        const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(range.trimmed()));
        if (match.hasMatch())
            return match.captured(1).toLongLong();
    }
    const QByteArray length = downloadHeader(headers, "content-length");
    bool ok = false;
    const qint64 value = length.trimmed().toLongLong(&ok);
    if (ok && value >= 0)
        return start + value;
    return std::nullopt;
}

// The clock is read from m_settings, not from the moved-out parameter, so m_settings must stay
// declared before m_clock.
ResumableDownload::ResumableDownload(QUrl url, QString partFile, QString targetFile, Progress onProgress,
                                     Validate validate, Settings settings, QObject* parent)
    : QObject(parent)
    , m_url(std::move(url))
    , m_partFile(std::move(partFile))
    , m_targetFile(std::move(targetFile))
    , m_onProgress(std::move(onProgress))
    , m_validate(std::move(validate))
    , m_settings(std::move(settings))
    , m_clock(m_settings.clock ? *m_settings.clock : Clock::system())
{
}

ResumableDownload::~ResumableDownload()
{
    // The lifetime ends before cancel, because cancel finishes the pending wait and a coroutine
    // resumed by that would work on members being destroyed.
    m_life.end();
    cancel();
}

void ResumableDownload::cancel()
{
    if (m_cancelled)
        return;
    // Set before the client is told to stop, so that a result delivered during cancelAll is
    // already judged as a cancel.
    m_cancelled = true;
    if (m_client)
        m_client->cancelAll();
    // The promise is taken out of m_wait before it is finished, since finishing may resume sleep
    // at once.
    if (const std::shared_ptr<QPromise<void>> wait = std::exchange(m_wait, nullptr))
        wait->finish();
}

QFuture<void> ResumableDownload::run()
{
    // A second call gets a failed future and leaves the first run undisturbed.
    if (m_started)
        return failedFuture(DownloadFailure(DownloadFailureKind::invalid, QStringLiteral("run called twice")));
    m_started = true;
    return runAttempts();
}

CoFuture<void> ResumableDownload::runAttempts()
{
    // counter is the number of retries used and the index of the next delay. With the four default
    // delays, failures at counter 0 to 3 wait 2, 5, 15 and 30 s, and a fifth finds 4 >= 4 and is
    // thrown.
    int counter = 0;
    const int retries = int(m_settings.retryDelaysMs.size());
    // A cancel before run skips the loop, so no request is sent and the throw below ends it.
    while (!m_cancelled) {
        std::exception_ptr failure;
        try {
            co_await awaitWhile(m_life, attempt().future());
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
        // Judged outside the handler: a coroutine cannot wait inside one.
        try {
            std::rethrow_exception(failure);
        } catch (const DownloadCancelled&) {
            throw;
        } catch (const DownloadFailure& error) {
            // Aborting a request can surface as an ordinary failure, so the flag is tested before
            // the kind.
            if (m_cancelled)
                throw DownloadCancelled(QStringLiteral("download cancelled"));
            // Invalid, server and storage failures end the download at once; only network failures
            // use up retries.
            if (error.kind() != DownloadFailureKind::network || counter >= retries)
                throw;
        } catch (...) {
            // Errors of other types are retried like network failures and wrapped at the end,
            // which keeps the promise that run fails with two types only.
            if (m_cancelled)
                throw DownloadCancelled(QStringLiteral("download cancelled"));
            if (counter >= retries)
                throw DownloadFailure(DownloadFailureKind::network, exceptionText(failure));
        }
        // Outside both try blocks, so a cancel during the wait leaves the loop directly.
        co_await awaitWhile(m_life, sleep(m_settings.retryDelaysMs.at(counter)).future());
        ++counter;
    }
    throw DownloadCancelled(QStringLiteral("download cancelled"));
}

CoFuture<void> ResumableDownload::sleep(qint64 delayMs)
{
    // Shared by this coroutine, the timer callback and m_wait, so it outlives whichever of them
    // lets go first.
    auto wait = std::make_shared<QPromise<void>>();
    wait->start();
    m_wait = wait;
    TimerHandle timer = m_clock.singleShot(delayMs, this, [wait] {
        // cancel may have finished the same promise already.
        if (!wait->future().isFinished())
            wait->finish();
    });
    co_await awaitWhile(m_life, wait->future());
    timer.cancel();
    if (m_wait == wait)
        m_wait.reset();
    // The timer and cancel end the wait in the same way; only the flag tells them apart.
    if (m_cancelled)
        throw DownloadCancelled(QStringLiteral("download cancelled"));
}

void ResumableDownload::discard()
{
    removeDownloadFile(m_partFile);
    removeDownloadFile(metaPathOf(m_partFile));
}

qint64 ResumableDownload::resumableLength()
{
    const QFileInfo part(m_partFile);
    if (!part.exists()) {
        removeDownloadFile(metaPathOf(m_partFile));
        return 0;
    }
    const std::optional<JsonValue> meta = readDownloadMeta(metaPathOf(m_partFile));
    // The address must be encoded exactly as attemptWith hands it to downloadMetaWriter, or no
    // partial file would ever match.
    if (meta && meta->stringAt(u"url") == m_url.toString(QUrl::FullyEncoded))
        return part.size();
    // Bytes without a matching meta could belong to another address, and appending to them would
    // mix two files.
    discard();
    return 0;
}

CoFuture<void> ResumableDownload::attempt()
{
    std::shared_ptr<HttpClient> client = m_settings.clientFactory ? std::shared_ptr<HttpClient>(m_settings.clientFactory())
                                                                  : std::make_shared<QtHttpClient>();
    m_client = client;
    std::exception_ptr failure;
    try {
        co_await awaitWhile(m_life, attemptWith(client).future());
    } catch (...) {
        // Kept rather than thrown at once, so the client is stopped and released after success and
        // failure alike.
        failure = std::current_exception();
    }
    client->cancelAll();
    if (m_client == client)
        m_client.reset();
    releaseDownloadClient(std::move(client));
    if (failure)
        std::rethrow_exception(failure);
}

CoFuture<void> ResumableDownload::attemptWith(std::shared_ptr<HttpClient> client)
{
    // May delete the partial and meta files, so it runs before the request is built on them.
    const qint64 offset = resumableLength();
    QByteArray ifRange;
    std::optional<JsonValue> meta;
    if (offset > 0) {
        // Read before sending, because downloadMetaWriter may replace the file during the request
        // and the 416 branch needs the total recorded earlier.
        meta = readDownloadMeta(metaPathOf(m_partFile));
        // The etag is preferred, and last-modified serves when no etag was recorded. With neither,
        // ifRange stays empty.
        std::optional<QString> validator = meta ? meta->stringAt(u"etag") : std::nullopt;
        if (!validator && meta)
            validator = meta->stringAt(u"lastModified");
        if (validator && !validator->isEmpty())
            ifRange = validator->toLatin1();
    }

    HttpRequest request = HttpRequest::get(m_url);
    request.toFile(m_targetFile, true);
    request.partPath = m_partFile;
    // finish needs the bytes still at the partial path to check and flush them, so the client must
    // not move them.
    request.finalize = false;
    request.ifRange = ifRange;
    request.timeouts(m_settings.connectTimeoutMs, m_settings.idleTimeoutMs);
    request.cap(m_settings.maxBytes);
    request.beforeBody = downloadMetaWriter(m_url.toString(QUrl::FullyEncoded), metaPathOf(m_partFile));
    if (m_onProgress)
        request.onProgress = m_onProgress;

    const HttpCall call = client->send(std::move(request));
    const HttpResult result = co_await awaitWhile(m_life, call.result());
    if (m_cancelled)
        throw DownloadCancelled(QStringLiteral("download cancelled"));

    // The server has nothing past the offset. With 1000 bytes held and a recorded total of 1000
    // the body was already complete and only needs finishing; with a total of 1200, or none, the
    // partial file is dropped and the retry starts from zero.
    if (result.status == 416 && offset > 0) {
        const std::optional<QString> total = meta ? jsonTextForm((*meta)[u"total"]) : std::nullopt;
        if (total && parseDecimalInteger(*total) == offset) {
            co_await awaitWhile(m_life, finish(offset).future());
            co_return;
        }
        discard();
        throw DownloadFailure(DownloadFailureKind::network, QStringLiteral("range refused, restarting"));
    }
    // A 404 is a server failure and final, while a 503 counts as network and is retried. Status 0
    // goes on to the error checks below.
    if (result.status != 0 && (result.status < 200 || result.status >= 300))
        throw DownloadFailure(result.status < 500 ? DownloadFailureKind::server : DownloadFailureKind::network,
                              QStringLiteral("HTTP %1").arg(result.status));
    if (!result.ok())
        failOnResult(result);

    // Both parts count: 600 bytes kept and 300 received make 900. Against a total of 1000 that is
    // a network failure, and since the partial file stays, the next attempt can ask from 900.
    // Without an announced total this check is skipped.
    const qint64 received = result.resumedFrom + result.received;
    const std::optional<qint64> total = downloadTotalOf(result.headers, result.resumedFrom);
    if (total && received < *total)
        throw DownloadFailure(DownloadFailureKind::network,
                              QStringLiteral("connection closed at %1 of %2").arg(received).arg(*total));
    co_await awaitWhile(m_life, finish(received).future());
}

void ResumableDownload::failOnResult(const HttpResult& result)
{
    // A cancelled result that cancel() did not cause falls through to the network failure at the
    // end and is retried.
    if (result.error == http_error::cancelled && m_cancelled)
        throw DownloadCancelled(QStringLiteral("download cancelled"));
    if (result.error == http_error::timeout || result.error == http_error::stalled)
        throw DownloadFailure(DownloadFailureKind::network, QStringLiteral("timed out"));
    if (result.error == http_error::storage)
        throw fileFailure(result.detail, result.osError);
    // The oversized bytes are dropped, or a later run would resume from them.
    if (result.error == http_error::tooLarge) {
        discard();
        throw DownloadFailure(DownloadFailureKind::invalid, QStringLiteral("too large"));
    }
    if (result.error == http_error::blocked)
        throw DownloadFailure(DownloadFailureKind::server, QStringLiteral("address refused"));
    if (result.error == http_error::dropped) {
        const qint64 received = result.resumedFrom + result.received;
        if (const std::optional<qint64> total = downloadTotalOf(result.headers, result.resumedFrom))
            throw DownloadFailure(DownloadFailureKind::network,
                                  QStringLiteral("connection closed at %1 of %2").arg(received).arg(*total));
    }
    throw DownloadFailure(DownloadFailureKind::network, result.detail.isEmpty() ? result.error : result.detail);
}

CoFuture<void> ResumableDownload::finish(qint64 received)
{
    const QFileInfo part(m_partFile);
    // Tested before the caller's check, which therefore never sees a missing or empty file.
    if (received == 0 || !part.exists() || part.size() == 0) {
        discard();
        throw DownloadFailure(DownloadFailureKind::invalid, QStringLiteral("empty file"));
    }
    bool accepted = true;
    if (m_validate)
        accepted = co_await awaitWhile(m_life, onUiThread(m_validate(m_partFile)));
    // Comes before the verdict is used, so a cancel during the check keeps the partial file even
    // if the check said no.
    if (m_cancelled)
        throw DownloadCancelled(QStringLiteral("download cancelled"));
    // Rejected bytes must go, or a later run would resume them and fail again.
    if (!accepted) {
        discard();
        throw DownloadFailure(DownloadFailureKind::invalid, QStringLiteral("not the expected file"));
    }
    // The flag is not tested after this wait, so a cancel that arrives during a successful move
    // still lets run end as a success.
    co_await awaitWhile(m_life, settleInWorker(m_partFile, m_targetFile, metaPathOf(m_partFile)));
}

} // namespace sq
