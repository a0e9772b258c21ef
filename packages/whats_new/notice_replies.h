#pragma once

// One request of a home notice to the sync service ("/v1/app-updates", "/v1/broadcasts"): the
// query names the program, the platform and the installed version; the entity tag of the last
// tagged reply is sent back only for that very query, and its body is kept in the preferences
// under the notice's prefix ("update_etag", "update_etag_query", "update_cached_body") so a
// 304 can answer from it. Replies are capped at 256 KiB, so the kept body is bounded too.

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>

namespace sq {

class HttpClient;
class PreferenceStore;

struct NoticeReply
{
    enum class Outcome { Body, Nothing, Failed };
    Outcome outcome = Outcome::Failed;
    QByteArray body;
    // What a failure was, for the log ("http-500", "too-large", "a 304 without a kept body").
    QString failure;

    bool succeeded() const { return outcome != Outcome::Failed; }
};

struct NoticeRequest
{
    static constexpr qint64 kReplyCap = 256 * 1024;
    static constexpr int kTimeoutMs = 20000;

    // The service's base: its origin followed by "/sync".
    QUrl base;
    // "/v1/app-updates".
    QString path;
    // "update": the preference keys' prefix.
    QString prefix;
    // "0.1.0+1": the version and, after "+", the build.
    QString installedVersion;
    // Whether a 200's body is usable; an unusable one fails the fetch and keeps nothing. None:
    // every body is kept.
    std::function<bool(const QByteArray&)> usable;
};

// "app=quran&platform=windows&version=0.1.0&build=1" (no build: no "build").
QString noticeQuery(const QString& installedVersion);
// `base` + `path`, one trailing "/" of the base dropped.
QUrl noticeAddress(const QUrl& base, const QString& path, const QString& query = {});

// Asks the service and keeps or clears the tagged body by the reply. Ends on the UI thread.
QFuture<NoticeReply> fetchNoticeReply(HttpClient& http, PreferenceStore& preferences, NoticeRequest request);

} // namespace sq
