#pragma once

// Keeps the word asset current between application updates: at most once a day it fetches
// the content service's manifest of word builds, picks the newest build for the packaged
// page art, downloads it when it is newer than the asset in use, checks it in a worker
// (size, SHA-256, version, artwork, the whole file), installs it in the store and reloads
// the repository. Every download is capped in the request itself, so a body that never ends
// or lies about its length is never buffered past the cap.

#include "core/async/co_future.h"
#include "core/json/json_value.h"
#include "core/net/http_client.h"
#include "data/mushaf_words/mushaf_word_build.h"
#include "data/mushaf_words/mushaf_word_store.h"

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace sq {

class MushafWordRepository;

enum class MushafWordUpdateResult { Busy, NotDue, Unavailable, Rejected, Offline, UpToDate, Installed };

// "busy", "notDue", ...
QString mushafWordUpdateResultName(MushafWordUpdateResult result);

// The build of the manifest's "builds" made for `artwork`, of format 1 or 2, with the
// highest version (the first listed among equals); none when there is none.
std::optional<MushafWordBuild> pickMushafWordBuild(const JsonValue& manifest, quint32 artwork);

class MushafWordUpdates
{
public:
    static constexpr int kManifestTimeLimitMs = 20000;
    static constexpr int kFileTimeLimitMs = 90000;
    static constexpr qint64 kManifestCap = 1024 * 1024;
    static constexpr qint64 kDueAfterMs = 24ll * 60 * 60 * 1000;

    // `base` is the service's word folder ("https://<host>/mushaf/words/").
    MushafWordUpdates(MushafWordRepository& repository, MushafWordStore store, QUrl base, HttpClient& http,
                      Clock& clock);
    ~MushafWordUpdates();
    MushafWordUpdates(const MushafWordUpdates&) = delete;
    MushafWordUpdates& operator=(const MushafWordUpdates&) = delete;

    // One check; never fails. The updater must outlive it.
    QFuture<MushafWordUpdateResult> check();
    bool busy() const { return m_busy; }

    // Why a downloaded file cannot be used, or none: "sha256", "version <n>", "artwork",
    // "unreadable: <error>". Pure; runs in a worker.
    static std::optional<QString> problemWith(const QByteArray& bytes, const MushafWordBuild& build, quint32 artwork);

private:
    CoFuture<MushafWordUpdateResult> run();
    CoFuture<MushafWordUpdateResult> steps();
    HttpCall send(const QUrl& url, int timeLimitMs, qint64 cap);
    QUrl under(const QString& name) const;
    MushafWordRepository& repository() const;

    // The repository may go first (at shutdown): a check then ends as unavailable.
    QPointer<MushafWordRepository> m_repository;
    MushafWordStore m_store;
    QUrl m_base;
    HttpClient& m_http;
    Clock& m_clock;
    bool m_busy = false;
    QList<HttpCall> m_calls; // this check's own calls, cancelled when it ends
    CoLifetime m_life;
};

} // namespace sq
