/*
 * Drives one HTTP call over a QNetworkAccessManager. start builds the request and sendRequest
 * issues it, once per redirect hop; takeHeaders then judges the answer and onReadyRead passes its
 * body to memory, a part file or a chunk callback. A start, a stall and a deadline timer can cut
 * the call short through abortWith, which records a reason and brings control to onFinished. There
 * the reason, the HTTP status, the network error and the byte counts are weighed in that order, a
 * complete file is renamed into place, and finishWith hands the result on.
 */
#include "core/net/internal/http_transfer.h"

#include "core/folders/atomic_file.h"
#include "core/net/internal/file_slice_device.h"
#include "core/platform/test_mode.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <cerrno>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#endif

namespace sq::net_internal {

namespace {

// 32 MiB, the limit for a body kept in memory when the request sets no maxBytes; other sinks have
// no limit then.
constexpr qint64 kDefaultMemoryCap = 32 * 1024 * 1024;
// 64 KiB of an error or redirect answer's body are kept; the rest is cut without failing the call.
constexpr qint64 kSideBodyCap = 64 * 1024;

struct ContentRange
{
    qint64 first = -1;
    qint64 total = -1;
};

// "bytes 100-199/200", "bytes 100-199/*" or "bytes */200".
ContentRange parseContentRange(const QByteArray& value)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*bytes\\s+(?:(\\d+)-\\d+|\\*)/(\\d+|\\*)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    ContentRange range;
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(value));
    if (!match.hasMatch())
        return range;
    if (match.capturedLength(1) > 0)
        range.first = match.captured(1).toLongLong();
    if (match.captured(2) != u"*")
        range.total = match.captured(2).toLongLong();
    return range;
}

// Call it straight after the failing operation, because a later system call may overwrite the
// code.
int lastOsError()
{
#if defined(Q_OS_WIN)
    return int(::GetLastError());
#else
    return errno;
#endif
}

bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool hasHeader(const HttpHeaders& headers, QByteArrayView name)
{
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray methodName(HttpMethod method)
{
    switch (method) {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Head: return "HEAD";
    case HttpMethod::Post: return "POST";
    case HttpMethod::Put: return "PUT";
    }
    return "GET";
}

} // namespace

// The start timer limits the wait for headers, the stall timer the gap between pieces of data, and
// the deadline timer the whole call. Each fires once per start and ends the call through
// abortWith.
HttpTransfer::HttpTransfer(HttpRequest request, Events events, QObject* parent)
    : QObject(parent)
    , m_request(std::move(request))
    , m_events(std::move(events))
{
    for (QTimer* timer : {&m_startTimer, &m_stallTimer, &m_deadlineTimer})
        timer->setSingleShot(true);
    connect(&m_startTimer, &QTimer::timeout, this, [this] {
        abortWith(http_error::timeout,
                  QStringLiteral("no answer within %1 ms").arg(m_request.startTimeoutMs));
    });
    connect(&m_stallTimer, &QTimer::timeout, this, [this] {
        abortWith(http_error::stalled,
                  QStringLiteral("no data for %1 ms").arg(m_request.stallTimeoutMs));
    });
    connect(&m_deadlineTimer, &QTimer::timeout, this, [this] {
        abortWith(http_error::timeout,
                  QStringLiteral("not done within %1 ms").arg(m_request.deadlineMs));
    });
}

HttpTransfer::~HttpTransfer()
{
    // Disconnecting comes first, since abort emits finished at once and would call onFinished on
    // an object being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

// Can end the call before it returns: a missing file path or an unreadable upload goes through
// abortWith with no reply yet, so the finished event runs inside this call.
void HttpTransfer::start(QNetworkAccessManager* network)
{
    m_result.url = m_request.url;
    if (m_request.maxBytes)
        m_cap = *m_request.maxBytes;
    else if (m_request.sink == HttpSink::Memory)
        m_cap = kDefaultMemoryCap;

    QNetworkRequest request(m_request.url);
    for (const auto& [name, value] : m_request.headers)
        request.setRawHeader(name, value);
    // Bytes as served: ranges, caps and resumed files all count the bytes on the wire.
    if (!hasHeader(m_request.headers, "Accept-Encoding"))
        request.setRawHeader("Accept-Encoding", "identity");

    if (m_request.sink == HttpSink::File) {
        if (m_request.filePath.isEmpty()) {
            abortWith(http_error::storage, QStringLiteral("no file path"));
            return;
        }
        m_partPath = m_request.partPath.isEmpty() ? m_request.filePath + QStringLiteral(".part") : m_request.partPath;
        // An explicit range wins over resuming. Otherwise a part file of 300 bytes sets m_offset
        // to 300 and the request asks for "bytes=300-".
        if (!m_request.range && m_request.resume) {
            const QFileInfo part(m_partPath);
            if (part.exists() && part.size() > 0)
                m_offset = part.size();
        }
    }
    if (m_request.range) {
        QByteArray value = "bytes=" + QByteArray::number(m_request.range->first) + '-';
        if (m_request.range->last)
            value += QByteArray::number(*m_request.range->last);
        request.setRawHeader("Range", value);
    } else if (m_offset > 0) {
        request.setRawHeader("Range", "bytes=" + QByteArray::number(m_offset) + '-');
        // If-Range makes a server whose copy has changed send the whole resource as a 200 instead
        // of a rest that does not fit the part file.
        if (!m_request.ifRange.isEmpty())
            request.setRawHeader("If-Range", m_request.ifRange);
    }

    // Redirects are followed here rather than by the access manager, so that each hop is
    // checked against the address policy and counted.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    m_network = network;
    m_qrequest = request;
    m_method = m_request.method;

    if (m_request.uploadFile) {
        auto* device = new FileSliceDevice(m_request.uploadFile->path, m_request.uploadFile->offset,
                                           m_request.uploadFile->length, this);
        if (!device->open(QIODevice::ReadOnly)) {
            abortWith(http_error::storage, device->errorString());
            return;
        }
        m_uploadDevice = device;
    }
    // Started once here and not in sendRequest, so the deadline covers all redirect hops together.
    if (m_request.deadlineMs > 0)
        m_deadlineTimer.start(m_request.deadlineMs);
    sendRequest();
}

void HttpTransfer::sendRequest()
{
    switch (m_method) {
    case HttpMethod::Get: m_reply = m_network->get(m_qrequest); break;
    case HttpMethod::Head: m_reply = m_network->head(m_qrequest); break;
    case HttpMethod::Post:
    case HttpMethod::Put:
        if (m_uploadDevice) {
            // A 307 or 308 sends the body again, and the device may stand at its end from the
            // previous hop.
            m_uploadDevice->seek(0);
            m_reply = m_network->sendCustomRequest(m_qrequest, methodName(m_method), m_uploadDevice);
        } else {
            m_reply = m_network->sendCustomRequest(m_qrequest, methodName(m_method), m_request.body);
        }
        break;
    }

    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpTransfer::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpTransfer::onReadyRead);
    connect(m_reply, &QNetworkReply::uploadProgress, this, &HttpTransfer::onUploadProgress);
    connect(m_reply, &QNetworkReply::finished, this, &HttpTransfer::onFinished);

    m_stallTimer.stop();
    if (m_request.startTimeoutMs > 0)
        m_startTimer.start(m_request.startTimeoutMs);
}

// Sends the request again to where a redirect points. Returns false when the call ended
// instead (a refused address, too many hops).
bool HttpTransfer::followRedirect()
{
    const QUrl target = m_reply->url().resolved(QUrl::fromEncoded(m_reply->rawHeader("Location")));
    if (!isPermittedHttpUrl(target)) {
        // The reason is stored directly instead of through abortWith: onFinished is the caller
        // and, on false, goes on to build the result from it.
        m_abortCode = http_error::blocked;
        m_abortDetail = QStringLiteral("redirect to ") + target.toDisplayString(QUrl::RemoveUserInfo);
        return false;
    }
    if (isTestMode() && !isLoopbackHttpUrl(target)) {
        m_abortCode = http_error::offline;
        m_abortDetail = QStringLiteral("test mode: no redirect outside this machine: ")
                        + target.toDisplayString(QUrl::RemoveUserInfo);
        return false;
    }
    // With maxRedirects 2, the third redirect makes the count 3 and is refused; with 0 the first
    // one is.
    if (++m_redirectCount > m_request.maxRedirects) {
        m_abortCode = http_error::redirects;
        m_abortDetail = QStringLiteral("more than %1 redirects").arg(m_request.maxRedirects);
        return false;
    }
    // As browsers do: 303, and 301/302 after a POST, continue as a GET without the body.
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 303 || ((status == 301 || status == 302) && m_method == HttpMethod::Post)) {
        // HEAD stays HEAD after a 303, and a PUT keeps its method and body on 301 and 302.
        if (m_method != HttpMethod::Head)
            m_method = HttpMethod::Get;
        m_uploadDevice = nullptr;
        m_qrequest.setHeader(QNetworkRequest::ContentTypeHeader, QVariant());
    }
    m_reply->disconnect(this);
    m_reply->deleteLater();
    m_reply = nullptr;
    m_redirectPending = false;
    m_qrequest.setUrl(target);
    sendRequest();
    return true;
}

void HttpTransfer::abortWith(QLatin1StringView code, const QString& detail)
{
    // The first reason wins, so a timer or a cancel that comes later cannot replace it.
    if (m_done || !m_abortCode.isEmpty())
        return;
    m_abortCode = code;
    m_abortDetail = detail;
    if (m_reply && m_reply->isRunning())
        m_reply->abort(); // finishes the reply, which ends the call
    else
        onFinished();
}

void HttpTransfer::armStall()
{
    // Starting a running timer restarts it, so each piece of data gives the full time again. A
    // timeout of 0 turns the watch off.
    if (m_request.stallTimeoutMs > 0 && !m_done)
        m_stallTimer.start(m_request.stallTimeoutMs);
}

void HttpTransfer::onMetaData()
{
    if (!m_headersTaken)
        takeHeaders();
}

// Reads the answer's status and headers once they belong to the final answer. Returns whether
// the body may be read.
bool HttpTransfer::takeHeaders()
{
    const QVariant statusValue = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusValue.isValid())
        return false;
    const int status = statusValue.toInt();
    if (status < 200)
        return false; // interim, or what a failed redirect chain leaves behind
    if (m_request.redirects == HttpRedirects::Follow && isRedirectStatus(status)
        && m_reply->hasRawHeader("Location")) {
        m_redirectPending = true; // followed when this answer ends; its body is not ours
        return false;
    }

    m_headersTaken = true;
    m_startTimer.stop();
    m_result.status = status;
    m_result.url = m_reply->url();
    m_result.headers.clear();
    const QList<QNetworkReply::RawHeaderPair> pairs = m_reply->rawHeaderPairs();
    for (const auto& pair : pairs)
        m_result.headers.append({pair.first, pair.second});
    armStall();

    const ContentRange contentRange = parseContentRange(m_reply->rawHeader("Content-Range"));
    if (status < 200 || status >= 300) {
        // A refusal or a kept redirect: its body explains, it is not the resource.
        m_sideBody = true;
        if (contentRange.total >= 0)
            m_result.total = contentRange.total;
        return true;
    }

    // Only a 206 continues the part file. A 200 means the whole resource is coming, so m_base
    // becomes 0 and openPart truncates.
    const bool resumed = m_request.sink == HttpSink::File && status == 206 && m_offset > 0;
    // Appending bytes that start elsewhere would corrupt the file. A missing or unreadable
    // Content-Range gives first -1 and is refused too.
    if (resumed && contentRange.first != m_offset) {
        abortWith(http_error::badRange,
                  QStringLiteral("asked from byte %1, got \"%2\"")
                      .arg(m_offset)
                      .arg(QString::fromLatin1(m_reply->rawHeader("Content-Range"))));
        return false;
    }
    m_base = resumed ? m_offset : 0;

    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // A HEAD answer states a length but brings no body; left at -1, m_declared cannot make
    // onFinished report missing bytes.
    if (length.isValid() && m_request.method != HttpMethod::Head)
        m_declared = length.toLongLong();
    // Resuming at 300 with "bytes 300-999/1000" gives total 1000; without a usable total,
    // Content-Length 700 plus m_base 300 gives the same.
    if (status == 206 && contentRange.total >= 0)
        m_result.total = contentRange.total;
    else if (length.isValid())
        m_result.total = m_base + length.toLongLong();

    // The cap covers the whole resource, kept bytes included: with cap 1000, m_base 300 and 800
    // declared, 1100 is refused before the part file is opened.
    if (m_cap >= 0 && m_declared >= 0 && m_base + m_declared > m_cap) {
        abortWith(http_error::tooLarge,
                  QStringLiteral("%1 bytes, the cap is %2").arg(m_base + m_declared).arg(m_cap));
        return false;
    }
    // Asked before openPart, so a fault returned by the caller leaves an existing part file as it
    // was. It sees a copy of the result so far.
    if (m_request.sink == HttpSink::File && m_request.beforeBody) {
        HttpResult head = m_result;
        head.resumedFrom = m_base;
        if (const std::optional<HttpFileFault> fault = m_request.beforeBody(head)) {
            m_osError = fault->osError;
            abortWith(http_error::storage, fault->detail);
            return false;
        }
    }
    if (m_request.sink == HttpSink::File && !openPart(resumed))
        return false;
    if (m_events.progress)
        m_events.progress(m_base, m_result.total);
    return true;
}

bool HttpTransfer::openPart(bool append)
{
    const QFileInfo info(m_partPath);
    if (!QDir().mkpath(info.absolutePath())) {
        abortWith(http_error::storage, QStringLiteral("cannot create ") + info.absolutePath());
        return false;
    }
    m_part.setFileName(m_partPath);
    // Unbuffered: each piece reaches the system at once, so a full disk fails the write that
    // met it, with the system's own error code.
    const QIODevice::OpenMode mode =
        QIODevice::WriteOnly | QIODevice::Unbuffered | (append ? QIODevice::Append : QIODevice::Truncate);
    if (!m_part.open(mode)) {
        m_osError = lastOsError();
        abortWith(http_error::storage, m_part.errorString());
        return false;
    }
    return true;
}

void HttpTransfer::onReadyRead()
{
    if (m_done || !m_abortCode.isEmpty())
        return;
    if (!m_headersTaken && !takeHeaders()) {
        if (m_reply && !m_headersTaken)
            m_reply->readAll(); // the body of a followed redirect
        return;
    }
    if (m_done || !m_abortCode.isEmpty())
        return;
    const QByteArray data = m_reply->readAll();
    if (data.isEmpty())
        return;
    armStall();

    if (m_sideBody) {
        // With 60 KiB held and 10 KiB arriving, 4 KiB are kept. These bytes are not added to
        // received.
        m_result.body += data.left(kSideBodyCap - m_result.body.size());
        return;
    }
    // Needed besides the check in takeHeaders, as a chunked answer declares no length. The piece
    // that would cross the cap never reaches the sink.
    if (m_cap >= 0 && m_base + m_result.received + data.size() > m_cap) {
        abortWith(http_error::tooLarge, QStringLiteral("more than %1 bytes").arg(m_cap));
        return;
    }
    m_result.received += data.size();
    switch (m_request.sink) {
    case HttpSink::Memory:
        m_result.body += data;
        break;
    case HttpSink::File:
        if (m_part.write(data) != data.size()) {
            m_osError = lastOsError();
            abortWith(http_error::storage, m_part.errorString());
            return;
        }
        break;
    case HttpSink::Chunks:
        if (m_events.chunk)
            m_events.chunk(data);
        break;
    }
    if (m_events.progress)
        m_events.progress(m_base + m_result.received, m_result.total);
}

void HttpTransfer::onUploadProgress(qint64 sent, qint64 total)
{
    if (total <= 0 || m_done)
        return;
    if (m_events.uploadProgress)
        m_events.uploadProgress(sent, total);
    if (m_headersTaken)
        return;
    // While the body goes out the stall watch applies; the answer's clock starts after it.
    if (sent < total) {
        m_startTimer.stop();
        armStall();
    } else {
        // At 1000 of 1000 bytes the server gets the full start timeout to answer, however long the
        // upload took.
        m_stallTimer.stop();
        if (m_request.startTimeoutMs > 0)
            m_startTimer.start(m_request.startTimeoutMs);
    }
}

void HttpTransfer::onFinished()
{
    if (m_done)
        return;
    // Data can still be waiting in the reply when finished arrives, and must be counted before the
    // length check below.
    if (m_abortCode.isEmpty() && m_reply && m_reply->bytesAvailable() > 0)
        onReadyRead();
    if (m_abortCode.isEmpty() && m_reply && !m_headersTaken)
        takeHeaders();
    // On true a new reply is running and the call goes on; on false m_abortCode is set and the
    // call ends here.
    if (m_abortCode.isEmpty() && m_redirectPending && followRedirect())
        return;
    m_done = true;
    m_startTimer.stop();
    m_stallTimer.stop();
    m_deadlineTimer.stop();

    HttpResult result = std::move(m_result);
    result.resumedFrom = m_base;
    const QNetworkReply::NetworkError error = m_reply ? m_reply->error() : QNetworkReply::NoError;

    // An abort comes first because aborting also gives the reply an error of its own, which would
    // read as offline or dropped.
    if (!m_abortCode.isEmpty()) {
        result.error = m_abortCode;
        result.detail = m_abortDetail;
    } else if (result.status >= 400) {
        // Checked before the network error, since Qt also reports a 404 as one.
        result.error = httpStatusError(result.status);
        result.detail = m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    } else if (error != QNetworkReply::NoError) {
        result.detail = m_reply->errorString();
        switch (error) {
        case QNetworkReply::SslHandshakeFailedError:
            result.error = http_error::tls;
            break;
        default:
            // An error after the headers means the body broke off; before them, no usable answer
            // came.
            result.error = m_headersTaken ? QString(http_error::dropped) : QString(http_error::offline);
            break;
        }
    } else if (result.status == 0) {
        result.error = http_error::offline;
        result.detail = QStringLiteral("no answer");
    } else if (!m_sideBody && m_declared >= 0 && result.received < m_declared) {
        // With 1000 bytes declared and 600 received the result is dropped. Both count this answer
        // alone, so m_base is left out.
        result.error = http_error::dropped;
        result.detail = QStringLiteral("ended at %1 of %2 bytes").arg(result.received).arg(m_declared);
    }

    if (m_request.sink == HttpSink::File) {
        if (m_part.isOpen()) {
            if (!m_part.flush() && result.ok()) {
                m_osError = lastOsError();
                result.error = http_error::storage;
                result.detail = m_part.errorString();
            }
            m_part.close();
        }
        // Only a complete resource moves to filePath. m_part has no name unless openPart ran, so a
        // part file left by an earlier call is not renamed.
        if (result.ok() && m_part.exists() && !m_sideBody && m_request.finalize) {
            QString renameError;
            if (replaceFile(m_partPath, m_request.filePath, &renameError)) {
                result.filePath = m_request.filePath;
            } else {
                result.error = http_error::storage;
                result.detail = renameError;
            }
        }
        if (result.filePath.isEmpty() && QFileInfo::exists(m_partPath))
            result.filePath = m_partPath;
    }
    if (result.error == http_error::storage)
        result.osError = m_osError;
    if (m_request.sink != HttpSink::Memory && !m_sideBody)
        result.body.clear();
    finishWith(std::move(result));
}

// The reply is released before the callback, and the callback comes last because its receiver may
// arrange for this object's deletion.
void HttpTransfer::finishWith(HttpResult result)
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    if (m_events.finished)
        m_events.finished(std::move(result));
}

} // namespace sq::net_internal
