#pragma once

// The door of the packs room: LibraryPacks, the one store of the downloaded tafsir and
// translation packs. It fetches each kind's catalogue from the content service (a copy kept for
// use offline), downloads a pack as its surah files into "<id>.part" (files already there are
// never fetched again, so a stopped download resumes), checks every file before it is kept,
// installs the pack by renames that never leave it missing, keeps the installed list, removes
// packs and reads one surah's bytes back. Everything lives under "library_packs/<segment>/" of
// the application-support folder. UI thread; the file work runs in workers.

#include "core/async/co_future.h"
#include "data/library_packs/library_pack_info.h"
#include "data/library_packs/library_surah_file.h"

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class Clock;
class HttpClient;
struct HttpResult;

class LibraryPacks : public QObject
{
    Q_OBJECT
    // One more after every completed install and every removal.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    // Pack id to the fraction downloaded, for the downloads running now; a new map per change.
    Q_PROPERTY(QVariantMap progress READ progressValue NOTIFY progressChanged)

public:
    static constexpr int kSurahCount = 114;
    static constexpr int kCatalogTimeoutMs = 20000;
    static constexpr int kFileTimeoutMs = 60000;
    static constexpr qint64 kCatalogCap = 4 * 1024 * 1024;
    static constexpr int kTries = 3;

    struct Ports
    {
        // The client of the downloads and catalogues.
        std::function<HttpClient&()> http;
        // The content service ("https://<host>"); https only outside loopback.
        std::function<QUrl()> host;
        Clock* clock = nullptr;
        // The "library_packs" folder.
        QString root;
    };

    explicit LibraryPacks(Ports ports, QObject* parent = nullptr);
    ~LibraryPacks() override;

    // The process-wide store, made on first use over the application-support folder, its own
    // client and the host given to setContentHost.
    static LibraryPacks& instance();
    static void setContentHost(const QUrl& host);
    // Replaces the process-wide store (null: a new one on next use).
    static void installForTesting(std::unique_ptr<LibraryPacks> packs);

    // The kind's catalogue, the stored copy when the service cannot give a list that parses;
    // empty when neither can. Never fails.
    QFuture<QList<LibraryPackInfo>> catalog(LibraryPackKind kind);
    // The installed packs in installation order; empty on any failure.
    QFuture<QList<LibraryPackInfo>> installed(LibraryPackKind kind);
    // Downloads and installs the pack; false when it is downloading already, was stopped, a
    // file failed three tries or came back with a status other than 200 or 404, a file is not
    // a surah file, or the disk refused. Fails only when the working folder cannot be made.
    QFuture<bool> download(const LibraryPackInfo& pack);
    // The running download of the pack stops before its next file.
    void cancel(const QString& id);
    // From the call of download on: the id is taken before the first step that waits, so a
    // second call at once is refused too.
    bool isDownloading(const QString& id) const { return m_running.contains(id); }
    // Deletes the pack and unlists it; completes when done.
    QFuture<void> remove(LibraryPackKind kind, const QString& id);

    QString kindFolder(LibraryPackKind kind) const;
    // "library_packs/<segment>/<id>" (whether it exists or not); empty for an id that is none.
    QString folderOf(LibraryPackKind kind, const QString& id) const;
    // The bytes of "<folder>/NNN.json.br", none when the file is missing. Fails for a file past
    // the size cap or one that cannot be read. Read in a worker.
    static QFuture<std::optional<QByteArray>> surahBytes(const QString& folder, int surah);

    int revision() const { return m_revision; }
    QHash<QString, double> progress() const { return m_progress; }
    QVariantMap progressValue() const;

signals:
    void revisionChanged();
    void progressChanged();

private:
    CoFuture<QList<LibraryPackInfo>> catalogBody(LibraryPackKind kind);
    CoFuture<bool> downloadBody(std::shared_ptr<const LibraryPackInfo> pack);
    // The last try's answer: the server's, or a failure after three tries.
    CoFuture<HttpResult> fetchWithRetries(QUrl url);
    CoFuture<void> removeBody(LibraryPackKind kind, QString id);
    QFuture<void> wait(qint64 ms);
    QUrl serviceUrl(LibraryPackKind kind, const QStringList& path) const;
    void setProgress(const QString& id, std::optional<double> fraction);
    void bumpRevision();

    Ports m_ports;
    int m_revision = 0;
    QHash<QString, double> m_progress;
    QSet<QString> m_running;
    QSet<QString> m_cancelled;
    CoLifetime m_life;
};

} // namespace sq
