#pragma once

// The note-image cache: the pictures attached to study notes, fetched from the content
// service once ("/vererivoru/notes/<name>") and kept in the cache folder "vererivoru_notes".
// One download per name at a time, shared by every caller asking meanwhile and forgotten when
// it ends. Only names of ASCII letters, digits, "_", "." and "-" ending in ".webp" are ever
// asked for; a body over 8 MiB or one that is not a WebP picture is refused, and a failed
// write leaves no ".part" behind. The start-up prefetch fills the cache from the study
// database's notes. UI thread only.

#include "core/async/co_future.h"
#include "core/async/shared_result.h"
#include "core/database/database.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class HttpClient;

class NoteImages : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDeadlineMs = 30000;
    static constexpr qint64 kMaxBytes = 8 * 1024 * 1024;
    // Consecutive failed downloads that end a prefetch.
    static constexpr int kPrefetchFailures = 3;

    struct Ports
    {
        std::function<HttpClient&()> http;
        // The content service; https only outside loopback (anything else: no request).
        std::function<QUrl()> host;
        // The cache folder, made again when missing at every use.
        QString folder;
        // The study database; none: the prefetch ends at once.
        std::function<QFuture<std::optional<Database>>()> database;
    };

    explicit NoteImages(Ports ports, QObject* parent = nullptr);
    ~NoteImages() override;

    // The process-wide cache over the application cache folder, a client of its own, the
    // study database and the host given to setContentHost.
    static NoteImages& shared();
    static void setContentHost(const QUrl& host);
    // Replaces the process-wide cache (null: a new one on next use).
    static void installForTesting(std::unique_ptr<NoteImages> images);

    // ASCII letters, digits, "_", "." and "-", ending in ".webp" (case sensitive).
    static bool acceptsName(const QString& name);
    // The study notes' media (a JSON list of objects): each "file" text, in order.
    static QStringList mediaFileNames(const QString& mediaJson);

    // The picture's file, downloaded when not cached; none when it cannot be had. Never fails.
    QFuture<std::optional<QString>> get(const QString& name);
    // The cached file, never downloading.
    std::optional<QString> cached(const QString& name) const;
    // Fetches, one at a time, the pictures the similar-ayah and ruling notes name that the
    // folder lacks; three failures in a row end it; a call while one runs returns at once.
    // Never fails.
    QFuture<void> prefetchAll();
    bool prefetching() const { return m_prefetching; }

private:
    // The download, then forgotten: a later get asks again.
    CoFuture<std::optional<QString>> fetch(QString name);
    CoFuture<std::optional<QString>> download(QString name);
    CoFuture<void> prefetchBody();
    // The folder, made when missing; empty when it cannot be made.
    QString folder() const;

    Ports m_ports;
    CoLifetime m_life;
    QHash<QString, std::shared_ptr<SharedResult<std::optional<QString>>>> m_inflight;
    bool m_prefetching = false;
};

} // namespace sq
