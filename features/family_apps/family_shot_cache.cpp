/*
 * Keeps downloaded screenshots as files and lets requests for the same URL share one load. `file`
 * asks the keyed memo, which runs `load`: it maps the URL to a flat file name, answers from disk
 * when it can and otherwise has the HTTP client write the body to that path. Failures travel as
 * exceptions as far as the memo, and `file` turns them into an empty path for its callers.
 */
#include "features/family_apps/family_shot_cache.h"

#include "core/folders/app_folders.h"
#include "core/net/http_client.h"
#include "core/net/qt_http_client.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPromise>

namespace sq {

using namespace Qt::Literals::StringLiterals;

SQ_DECLARE_ERROR(FamilyShotMissing);

namespace {

// Runs on decoded text, so an encoded "/" or ".." shows up as what it is and is refused. The list
// is ASCII only, which also keeps out separators, colons and spaces.
bool isSafeShotSegment(const QString& segment)
{
    if (segment.isEmpty() || segment == u"."_s || segment == u".."_s)
        return false;
    for (const QChar c : segment) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
                        || u == u'.' || u == u'_' || u == u'-';
        if (!ok)
            return false;
    }
    return true;
}

// A future that has already failed, so `load` can refuse at once and still take the same route as
// a failed download.
QFuture<QString> missingShot(const QString& why)
{
    QPromise<QString> promise;
    QFuture<QString> future = promise.future();
    promise.start();
    promise.setException(FamilyShotMissing(why));
    promise.finish();
    return future;
}

QFuture<QString> foundShot(const QString& path)
{
    QPromise<QString> promise;
    QFuture<QString> future = promise.future();
    promise.start();
    promise.addResult(path);
    promise.finish();
    return future;
}

} // namespace

// The memo's loader captures `this` and the client is held by reference: the client has to outlive
// the cache, and the cache has to stay at its address.
FamilyShotCache::FamilyShotCache(HttpClient& http, QString folder, FamilyShotLimits limits)
    : m_http(http)
    , m_folder(std::move(folder))
    , m_limits(limits)
    , m_pending([this](const QUrl& url) { return load(url); })
{
}

FamilyShotCache::~FamilyShotCache() = default;

FamilyShotCache& FamilyShotCache::shared()
{
    // Neither object is ever deleted, so no destructor runs at exit while a request may be under
    // way. The client comes first because the cache refers to it.
    static QtHttpClient* client = new QtHttpClient;
    static FamilyShotCache* cache = new FamilyShotCache(*client);
    return *cache;
}

QString FamilyShotCache::folder() const
{
    return m_folder.isEmpty() ? QDir(AppFolders::appSupport()).filePath(u"family_shots"_s) : m_folder;
}

QString FamilyShotCache::localName(const QUrl& url)
{
    // Split the encoded path, so that an encoded "/" stays inside its segment, then decode.
    const QStringList parts = url.path(QUrl::FullyEncoded).split(u'/');
    // A path needs a slash to give two parts. "/1.webp" does give two, but its folder part is
    // empty and is refused below.
    if (parts.size() < 2)
        return {};
    const QString folderPart = QUrl::fromPercentEncoding(parts.at(parts.size() - 2).toLatin1());
    const QString filePart = QUrl::fromPercentEncoding(parts.last().toLatin1());
    if (!isSafeShotSegment(folderPart) || !isSafeShotSegment(filePart))
        return {};
    // "/apps/sadafiyyah-adhkar/1.webp" becomes "sadafiyyah-adhkar_1.webp".
    return folderPart + u'_' + filePart;
}

QString FamilyShotCache::localPath(const QString& folder, const QUrl& url)
{
    const QString name = localName(url);
    if (name.isEmpty() || folder.isEmpty())
        return {};
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(root + u'/' + name);
    // Checks the cleaned result once more: it has to be a direct child of the folder, with no
    // further "/" after the root.
    if (!path.startsWith(root + u'/') || path.mid(root.size() + 1).contains(u'/'))
        return {};
    return path;
}

QFuture<QString> FamilyShotCache::file(const QUrl& url)
{
    // The handler without a parameter catches whatever exception the load ended with, the client's
    // included, so callers only test for an empty path.
    return m_pending.get(url)
        .then([](const QString& path) { return path; })
        .onFailed([] { return QString(); });
}

void FamilyShotCache::discard(const QUrl& url)
{
    // The file is deleted before the memo is reset; the other way round, a new load could still
    // find the bad file and answer with it.
    const QString path = localPath(folder(), url);
    if (!path.isEmpty())
        QFile::remove(path);
    m_pending.reset(url);
}

QFuture<QString> FamilyShotCache::load(const QUrl& url)
{
    const QString path = localPath(folder(), url);
    if (path.isEmpty()) {
        debugLog(u"family shots: "_s, u"refused address: "_s + url.toDisplayString());
        return missingShot(u"refused address"_s);
    }
    const QFileInfo cached(path);
    // An empty file does not count as cached and is fetched again.
    if (cached.isFile() && cached.size() > 0)
        return foundShot(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return missingShot(u"no folder"_s);

    HttpRequest request = HttpRequest::get(url);
    request.timeouts(m_limits.startTimeoutMs, m_limits.stallTimeoutMs, m_limits.deadlineMs)
        .cap(m_limits.maxBytes)
        .toFile(path, /*resumeExisting*/ false);
    return m_http.send(std::move(request)).result().then([path](const HttpResult& result) -> QString {
        // Both the received count and the size on disk must be above 0. The removal below matters
        // for the next load: a leftover 206 body, for example, would pass the size test above and
        // be served as a screenshot.
        if (result.ok() && result.status == 200 && result.received > 0 && QFileInfo(path).size() > 0)
            return path;
        // A 2xx other than 200, or an empty body, may still have been renamed into place.
        if (result.ok())
            QFile::remove(path);
        debugLog(u"family shots: "_s, result.url.toDisplayString() + u" "_s
                     + (result.ok() ? u"status %1, %2 bytes"_s.arg(result.status).arg(result.received) : result.describe()));
        // Thrown rather than returned as an empty path, so the memo sees a failed load and not a
        // result worth keeping.
        throw FamilyShotMissing(u"not fetched"_s);
    });
}

} // namespace sq
