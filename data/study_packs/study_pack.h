#pragma once

// One downloadable study database's life cycle (the word-info pack, the sayings pack): its
// folder under "library_packs" of the application-support folder, the catalogue of the
// content service (a copy kept for offline use), the download of the compressed database
// through ".part" files with its progress, the checks every file passes before it replaces
// the installed one, the installed flag and one shared read-only connection. A spec names
// each pack's files, catalogue path, log tag and the tables it must hold.
//
// The published state is a new value on every change (listeners are told every time). UI
// thread; the inflate, the digest and the database checks run in workers.

#include "core/async/co_future.h"
#include "core/database/database.h"
#include "data/study_packs/study_pack_catalogue.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class HttpClient;
struct HttpResult;

struct StudyPackState
{
    bool installed = false;
    // None while no download runs; else 0.0 at its start, then the received fraction × 0.9.
    std::optional<double> progress;
    bool failed = false; // the last download failed

    bool operator==(const StudyPackState&) const = default;
};

struct StudyPackSpec
{
    struct Table
    {
        QString name;
        QStringList columns;
    };

    QString name;         // "word_info": its folder and the service's "/vererivoru/<name>/"
    QString databaseName; // "word_info.db"
    QString logTag;       // "[WordInfoPack] "
    // {"version": n} after every install ("sample": true beside it for a sample's catalogue).
    bool writesInstalledJson = false;
    QList<Table> tables;  // what a downloaded database must hold
};

class StudyPack : public QObject
{
    Q_OBJECT

public:
    static constexpr int kCatalogueDeadlineMs = 20000;
    static constexpr qint64 kCatalogueCap = 256 * 1024;
    static constexpr int kStartTimeoutMs = 30000;
    static constexpr int kStallTimeoutMs = 30000;
    // A database past this when inflated is refused.
    static constexpr qint64 kInflatedCap = qint64(1) << 30;
    static constexpr double kDownloadShare = 0.9;

    struct Ports
    {
        std::function<HttpClient&()> http;
        // The content service ("https://<host>"); https only outside loopback.
        std::function<QUrl()> host;
        // The "library_packs" folder.
        QString root;
        // The download's limits (tests shorten them).
        int startTimeoutMs = kStartTimeoutMs;
        int stallTimeoutMs = kStallTimeoutMs;
        qint64 inflatedCap = kInflatedCap;
        // Called as the checked download is about to replace the installed database (tests).
        std::function<void()> beforeSwap;
    };

    StudyPack(StudyPackSpec spec, Ports ports, QObject* parent = nullptr);
    ~StudyPack() override;

    const StudyPackSpec& spec() const { return m_spec; }
    StudyPackState state() const { return m_state; }
    QString folder() const;
    QString databasePath() const;

    // The catalogue: the service's when it answers one (kept as "catalog.json"), else the kept
    // copy; none without either. Never fails. Calls while one is asked share its answer.
    QFuture<std::optional<StudyPackCatalogue>> catalogue();
    // True once the download is installed; false when one runs already (nothing changes) or
    // this one failed (the old database stays, unless it failed after the swap).
    QFuture<bool> download();
    // Whether the database file is there; publishes it the first time and whenever it differs
    // from the state, but never during a download.
    QFuture<bool> isInstalled();
    // The shared read-only connection; none when the pack is not installed or cannot be opened
    // (the next call tries again). A call during the swap of a new download waits for it.
    QFuture<std::optional<Database>> database();
    // Closes the connection, deletes the database and publishes the not-installed state; the
    // catalogue and installed.json stay. Refused (false, nothing changes) while a download
    // runs: it would delete the database an update is about to replace.
    QFuture<bool> remove();
    // The installed.json of the last install: whether its catalogue marked the pack a sample
    // (false without the file).
    QFuture<bool> installedIsSample();

signals:
    void stateChanged();

private:
    void publish(StudyPackState state);
    QUrl serviceUrl(const QString& file) const;
    CoFuture<std::optional<StudyPackCatalogue>> catalogueBody();
    CoFuture<bool> downloadBody();
    CoFuture<std::optional<Database>> openBody();
    CoFuture<void> closeDatabase();
    void log(const QString& message) const;

    StudyPackSpec m_spec;
    Ports m_ports;
    StudyPackState m_state;
    bool m_publishedOnce = false;
    std::optional<Database> m_database;
    // The open in progress, shared by the callers that came meanwhile.
    std::shared_ptr<QList<std::shared_ptr<QPromise<std::optional<Database>>>>> m_opening;
    // Set while the downloaded file replaces the old one; opens wait for it.
    std::shared_ptr<QList<std::function<void()>>> m_swapWaiters;
    // The catalogue ask in progress, and the callers that came meanwhile.
    std::shared_ptr<QList<std::shared_ptr<QPromise<std::optional<StudyPackCatalogue>>>>> m_catalogueWaiters;
    CoLifetime m_life;
};

// The content service of the process's packs (`app/global_binding.cpp` sets it); none until set.
void setStudyPackContentHost(const QUrl& host);
QUrl studyPackContentHost();

// The ports of the running program: the application-support folder's "library_packs", one
// client of the process and the content host set above.
StudyPack::Ports studyPackAppPorts();

} // namespace sq
