#pragma once

// The door of the printed book room: BookPack, the one service of the printed book
// "reviv_alghamr". It finds the book's catalogue entry (the content service, else the copy it
// kept, else the packaged one), downloads the pack (one ZIP, tried address by address, its
// SHA-256 checked), installs it atomically under "library_packs/books/", removes it, and reads
// the installed manifest, page files and text back. UI thread; the digest and the unpacking
// run in workers.

#include "core/async/co_future.h"
#include "core/net/http_client.h"
#include "data/book_pack/book_catalogue_entry.h"
#include "data/book_pack/book_manifest.h"
#include "data/book_pack/book_pack_errors.h"
#include "data/book_pack/book_pack_state.h"
#include "data/book_pack/book_text.h"

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class BookPack : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool installed READ installed NOTIFY stateChanged)
    Q_PROPERTY(bool downloading READ downloading NOTIFY stateChanged)
    // The fraction of the download, -1 when none runs.
    Q_PROPERTY(double progress READ progressValue NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    // One more after every install and removal: what was read of an earlier install is stale.
    Q_PROPERTY(int installGeneration READ installGeneration NOTIFY installGenerationChanged)

public:
    static constexpr int kCatalogueTimeoutMs = 12000;
    static constexpr int kAnswerTimeoutMs = 30000;
    static constexpr int kSilenceTimeoutMs = 30000;
    static constexpr qint64 kCatalogueCap = 1024 * 1024;
    static constexpr qint64 kDownloadCap = 1024ll * 1024 * 1024;
    static constexpr double kTransferShare = 0.9;
    static constexpr double kInstallingProgress = 0.92;
    static constexpr int kSearchLimit = 300;

    struct Ports
    {
        std::function<HttpClient&()> http;
        // The content service's origin; https only outside loopback.
        std::function<QUrl()> host;
        // The "library_packs" folder.
        QString root;
        // The packaged catalogue's bytes; none when it cannot be read.
        std::function<std::optional<QByteArray>()> packagedCatalogue;
    };

    BookPack(QString id, Ports ports, QObject* parent = nullptr);
    ~BookPack() override;

    // The pack of "reviv_alghamr", made on first use.
    static BookPack& reviv();
    static void setContentHost(const QUrl& host);
    // Replaces the shared pack (null: a new one on next use).
    static void installForTesting(std::unique_ptr<BookPack> pack);
    static inline const QString kRevivId = QStringLiteral("reviv_alghamr");
    static inline const QString kCatalogueAsset = QStringLiteral("assets/data/books/reviv_alghamr.catalogue.json");

    const QString& id() const { return m_id; }
    const BookPackState& state() const { return m_state; }
    bool installed() const { return m_state.installed; }
    bool downloading() const { return m_state.progress.has_value(); }
    double progressValue() const { return m_state.progress.value_or(-1.0); }
    bool failed() const { return m_state.failed; }
    int installGeneration() const { return m_generation; }

    // "library_packs/books", made when missing; an install cut short is recovered first.
    QString booksFolder() const;
    QString folder() const;

    // Whether "manifest.json" is in the book folder; published when no download runs and the
    // answer is new.
    Q_INVOKABLE bool isInstalled();
    // The entry from the service (kept when it parses), else the kept copy, else the packaged
    // one; none when no source gives one.
    QFuture<std::optional<BookCatalogueEntry>> catalogue(bool remote = true);
    // True when the pack was downloaded and installed; false at once while one runs.
    QFuture<bool> download();
    Q_INVOKABLE void startDownload() { (void)download(); }
    Q_INVOKABLE void cancel();
    // Unpacks, checks and installs a pack file; fails with BookPackInvalid.
    QFuture<void> installFromZip(const QString& zipPath, const QString& sha256);
    QFuture<void> remove();
    Q_INVOKABLE void startRemove() { (void)remove(); }

    // Memoised after a good read; none (not memoised) when missing or unreadable.
    std::optional<BookManifest> manifest();
    // The page's art file; none without a manifest, an entry or the file.
    std::optional<QByteArray> pageBytes(int page);
    // The same for a worker: no memo touched.
    static std::optional<QByteArray> readPageBytes(const QString& folder, const BookManifest& manifest, int page);
    // Memoised after a good read; empty (not memoised) when missing or unreadable.
    BookText text();
    QList<BookTextHit> search(const QString& query);

    // Shows a state without a download behind it (the test screen's card states).
    void showStateForTesting(const BookPackState& state) { publish(state); }

    // The crash test's hook into the install's swap.
    static void setSwapHookForTesting(std::function<void(int step)> hook);

signals:
    void stateChanged();
    void installGenerationChanged();

private:
    CoFuture<std::optional<BookCatalogueEntry>> catalogueBody(bool remote);
    CoFuture<bool> downloadBody();
    CoFuture<bool> fetchInto(QUrl url, qint64 bytes, QString partPath, int serial);
    CoFuture<void> installBody(QString zipPath, QString sha256);
    void publish(BookPackState next);
    void forgetMemos();
    bool manifestOnDisk() const;
    QUrl catalogueUrl() const;

    QString m_id;
    Ports m_ports;
    BookPackState m_state;
    bool m_published = false;
    bool m_cancel = false;
    int m_serial = 0;
    HttpCall m_call;
    int m_generation = 0;
    std::optional<BookManifest> m_manifest;
    std::optional<BookText> m_text;
    CoLifetime m_life;
};

} // namespace sq
