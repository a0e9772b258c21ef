#pragma once

// The product screenshots on disk: one shared load per URL, so the thumbnail and the viewer
// page of one screenshot cause one request. A file in "family_shots" of the
// application-support folder longer than 0 bytes is used without a request; otherwise one GET
// writes it (through ".part", then the rename). A failed load is forgotten, so the next view
// tries again; a file that does not decode is deleted and forgotten the same way.

#include "core/async/memo.h"

#include <QtCore/QFuture>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <memory>

namespace sq {

class HttpClient;

struct FamilyShotLimits
{
    int startTimeoutMs = 10000; // until the answer's status and headers
    int stallTimeoutMs = 10000; // longest silence in the body
    int deadlineMs = 30000;     // the whole request
    qint64 maxBytes = 8 * 1024 * 1024;
};

class FamilyShotCache
{
public:
    // `folder` empty: "family_shots" of the application-support folder at each load.
    explicit FamilyShotCache(HttpClient& http, QString folder = {}, FamilyShotLimits limits = {});
    ~FamilyShotCache();

    // The process-wide cache of the views, over a client of its own.
    static FamilyShotCache& shared();

    // The local file of a screenshot, downloaded when needed; empty when there is none.
    // Finishes on the client's thread.
    QFuture<QString> file(const QUrl& url);
    // The file of `url` did not decode: deleted, and the memo forgotten.
    void discard(const QUrl& url);

    // "<folder>_<file>" from the URL's last two path segments, each of [A-Za-z0-9._-] and
    // neither "." nor ".."; empty when the URL does not give one.
    static QString localName(const QUrl& url);
    // The file's path inside `folder`; empty when the name is refused or would leave it.
    static QString localPath(const QString& folder, const QUrl& url);

private:
    QFuture<QString> load(const QUrl& url);
    QString folder() const;

    HttpClient& m_http;
    QString m_folder;
    FamilyShotLimits m_limits;
    KeyedMemo<QUrl, QString> m_pending;
};

} // namespace sq
