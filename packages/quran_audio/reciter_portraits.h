#pragma once

// Where a voice's portrait comes from right now (a downloaded file, a shipped asset, a
// network address, or none), the background downloads of the portraits a catalogue
// publishes into "reciter_portraits" in the application-support folder, remembered across
// runs in its "index.json", and a revision that views listen to. The index is input: a cached
// "file" is used only when it has the name this cache gives, and addresses only when they
// are ones we fetch from. Log lines begin with "reciter portraits: ". The interface thread
// answers from memory: reading the index, writing a portrait and deleting the one it
// replaces run in workers.

#include "core/async/clock.h"
#include "core/net/http_client.h"
#include "packages/quran_audio/quran_audio_catalog.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <QtCore/QPromise>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sq {

struct QuranAudioPortraits;

struct ReciterPortraitSource
{
    enum class Kind { none, file, asset, url };
    Kind kind = Kind::none;
    QString value; // the file's path, the asset key or the address

    static const ReciterPortraitSource& none();
    bool operator==(const ReciterPortraitSource& other) const = default;
};

// 32-bit FNV-1a of the bytes.
quint32 fnv1a32(QByteArrayView bytes);
// The id with every character outside A-Z, a-z, 0-9 and "_" made "_", "_", the address's
// FNV-1a as 8 lowercase hexadecimal digits, ".img".
QString reciterPortraitFileName(const QString& id, const QString& url);
// Whether a name from the index is one reciterPortraitFileName could have given.
bool isReciterPortraitFileName(const QString& name);

// The shipped portrait of a voice ("assets/images/reciters/..."), or none.
std::optional<QString> reciterArtAssetPath(const QString& id);
// Where a shipped portrait is cropped: (0, -0.58) for the default voice's reciter, the top
// centre (0, -1) for every other one and for none (-1 is the top edge, 1 the bottom).
QPointF reciterAvatarImageAlignment(const std::optional<QString>& assetPath);

class ReciterPortraits final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    using ClientFactory = std::function<std::unique_ptr<HttpClient>()>;
    using AssetLookup = std::function<std::optional<QString>(const QString& id)>;

    static ReciterPortraits& instance();

    // Tests: the cache folder ("" is the application-support folder's "reciter_portraits"),
    // the clock of the 250 ms bump, the client of the downloads and the shipped assets.
    explicit ReciterPortraits(QString folder = {}, Clock& clock = Clock::system(), ClientFactory clientFactory = {},
                              AssetLookup assets = {}, QObject* parent = nullptr);
    ~ReciterPortraits() override;

    ReciterPortraitSource resolve(const QString& id, const QString& imageUrl = {});
    void apply(const std::optional<ReciterPortraitMap>& map, bool fromBundle = false);
    std::optional<QString> cachedFileFor(const QString& id) const;
    bool withdrawn(const QString& id) const;
    QFuture<void> ensureReady();
    int revision() const { return m_revision; }

    // Tests: downloads running now (a job runs until its file is written), and index files
    // written so far.
    int runningDownloads() const { return m_running; }
    int indexWrites() const { return m_indexWrites; }
    // A save of the index; saves never overlap, and asks during one make exactly one more.
    QFuture<void> saveIndex();

    static constexpr int kMaxDownloads = 3;
    static constexpr qint64 kMaxPortraitBytes = 4 * 1024 * 1024;

signals:
    void revisionChanged();

private:
    struct Cached
    {
        QString file;
        QString url;
    };
    struct Job
    {
        QString id;
        QString url;
    };

    void startLoading();
    struct LoadedIndex;
    void adoptLoadedIndex(const LoadedIndex& loaded);
    void bump();
    void bumpSoon();
    void queueDownload(const QString& id, const QString& url);
    void pump();
    void startJob(Job job);
    void fetchJob(const Job& job);
    void finishJob(const Job& job, const HttpResult& result);
    void endJob(const Job& job);
    void keepFileWork(const QFuture<void>& work);
    void writeIndexLoop();
    QByteArray indexBytes() const;
    std::optional<QString> assetOf(const QString& id) const;

    QString m_folderSetting;
    Clock& m_clock;
    ClientFactory m_clientFactory;
    AssetLookup m_assets;
    std::unique_ptr<HttpClient> m_client;

    int m_revision = 0;
    std::optional<QHash<QString, std::optional<QString>>> m_server;
    bool m_fromBundle = false;
    QHash<QString, Cached> m_cached;
    std::optional<QString> m_folder;
    bool m_loadStarted = false;
    bool m_loaded = false;
    std::vector<std::shared_ptr<QPromise<void>>> m_loadWaiters;
    // File work under way (index read, portrait writes, removals), waited for on destruction.
    std::vector<QFuture<void>> m_fileWork;
    QSet<QString> m_inFlight;
    QSet<QString> m_failed;
    std::deque<Job> m_queue;
    int m_running = 0;
    TimerHandle m_bumpTimer;
    bool m_saving = false;
    QFuture<void> m_indexWrite;
    bool m_saveAgain = false;
    std::vector<std::shared_ptr<QPromise<void>>> m_saveWaiters;
    int m_indexWrites = 0;
};

// What the now-playing art asks of a portrait cache: its file of a voice, whether the voice's
// portrait was withdrawn, and the shipped asset. Answers nothing once the cache is gone.
QuranAudioPortraits quranAudioPortraitsOf(ReciterPortraits& portraits);

} // namespace sq
