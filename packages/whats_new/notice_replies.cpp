/*
 * Sends a conditional GET for a notice and turns the response into a NoticeReply. The tag, its
 * query and the body are kept in the preferences as one set, written and removed together.
 * fetchNoticeReply() decides whether the tag may be sent and hands that decision to
 * replyAnswered(), which stores, clears or reads the set by the status.
 */
#include "packages/whats_new/notice_replies.h"

#include "core/async/on_ui_thread.h"
#include "core/net/http_client.h"
#include "core/prefs/preference_store.h"
#include "packages/whats_new/notice_announcements.h"

#include <QtCore/QPointer>
#include <QtCore/QUrlQuery>

namespace sq {

namespace {

struct NoticeKeys
{
    QString etag;
    QString query;
    QString body;

    explicit NoticeKeys(const QString& prefix)
        : etag(prefix + QStringLiteral("_etag"))
        , query(prefix + QStringLiteral("_etag_query"))
        , body(prefix + QStringLiteral("_cached_body"))
    {
    }
};

// Accepts a null store, since the caller's QPointer empties when the store is destroyed.
void forgetKept(PreferenceStore* preferences, const NoticeKeys& keys)
{
    if (!preferences)
        return;
    preferences->remove(keys.etag);
    preferences->remove(keys.query);
    preferences->remove(keys.body);
}

NoticeReply replyFailed(QString why)
{
    NoticeReply reply;
    reply.failure = std::move(why);
    return reply;
}

NoticeReply replyAnswered(const HttpResult& result, QPointer<PreferenceStore> preferences, const NoticeRequest& request,
                     const NoticeKeys& keys, const QString& query, bool tagSent)
{
    if (result.status == 200 && result.ok()) {
        // Tested before anything is stored, so an unusable body can't come back through a later
        // 304. The set kept from an earlier reply stays as it was.
        if (request.usable && !request.usable(result.body))
            return replyFailed(QStringLiteral("an unreadable reply"));
        const QByteArray tag = result.header("etag");
        if (preferences && !tag.isEmpty()) {
            preferences->setString(keys.etag, QString::fromLatin1(tag));
            preferences->setString(keys.query, query);
            preferences->setString(keys.body, QString::fromUtf8(result.body));
        } else {
            // Without a tag this body can't be revalidated, and leaving the older set would let a
            // later 304 bring back the older body.
            forgetKept(preferences, keys);
        }
        return {NoticeReply::Outcome::Body, result.body, {}};
    }
    if (result.status == 204 && result.ok()) {
        forgetKept(preferences, keys);
        return {NoticeReply::Outcome::Nothing, {}, {}};
    }
    if (result.status == 304) {
        const std::optional<QString> kept = preferences ? preferences->getString(keys.body) : std::nullopt;
        // A 304 means something only if this request carried the tag and the body is still there.
        // Otherwise the set is cleared, so the next request goes out without a tag and asks for a
        // full reply.
        if (tagSent && kept)
            return {NoticeReply::Outcome::Body, kept->toUtf8(), {}};
        forgetKept(preferences, keys);
        return replyFailed(QStringLiteral("a 304 without a kept body"));
    }
    return replyFailed(result.ok() ? httpStatusError(result.status) : result.describe());
}

} // namespace

QString noticeQuery(const QString& installedVersion)
{
    const SplitVersion installed = splitVersion(installedVersion);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("app"), QStringLiteral("quran"));
    query.addQueryItem(QStringLiteral("platform"), QStringLiteral("windows"));
    query.addQueryItem(QStringLiteral("version"), installed.version);
    if (installed.build)
        query.addQueryItem(QStringLiteral("build"), QString::number(*installed.build));
    return query.toString(QUrl::FullyEncoded);
}

QUrl noticeAddress(const QUrl& base, const QString& path, const QString& query)
{
    QUrl address = base;
    QString basePath = base.path();
    // A base path "/sync/" and a path "/v1/broadcasts" join as "/sync/v1/broadcasts", without a
    // double slash.
    if (basePath.endsWith(u'/'))
        basePath.chop(1);
    address.setPath(basePath + path);
    // A null query removes the "?" too, along with any query the base had. A given query is
    // expected to be percent-encoded already, as noticeQuery() returns it.
    if (query.isEmpty())
        address.setQuery(QString());
    else
        address.setQuery(query, QUrl::StrictMode);
    return address;
}

QFuture<NoticeReply> fetchNoticeReply(HttpClient& http, PreferenceStore& preferences, NoticeRequest request)
{
    const NoticeKeys keys(request.prefix);
    const QString query = noticeQuery(request.installedVersion);
    const std::optional<QString> tag = preferences.getString(keys.etag);
    // A new installed version changes the query, so a tag kept under the old one isn't sent and
    // its body can't answer for the new version.
    const bool tagSent = tag && !tag->isEmpty() && preferences.getString(keys.query) == query;
    HttpRequest get = HttpRequest::get(noticeAddress(request.base, request.path, query));
    get.header("accept", "application/json");
    if (tagSent)
        get.header("if-none-match", tag->toLatin1());
    get.timeouts(NoticeRequest::kTimeoutMs, NoticeRequest::kTimeoutMs, NoticeRequest::kTimeoutMs);
    get.cap(NoticeRequest::kReplyCap);
    QPointer<PreferenceStore> kept(&preferences);
    // The store is the continuation's context: if it is destroyed first, the continuation is
    // cancelled and onCanceled ends the future with a failed reply. The lambda copies what it
    // needs, as this function returns before the reply arrives.
    return onUiThread(http.send(std::move(get)).result())
        .then(&preferences, [kept, request, keys, query, tagSent](const HttpResult& result) {
            return replyAnswered(result, kept, request, keys, query, tagSent);
        })
        .onCanceled([] { return replyFailed(QStringLiteral("the preferences went")); });
}

} // namespace sq
