#pragma once

// The one controller of recitation downloads: the selected voice and the voices offered, the
// download states of the selected voice's surahs, and the download queue (one job at a time,
// in order; held after a lost connection, resuming by itself after 30 s, or after a full
// disk until the user resumes; saved in download_queue.json and restored held at start).
// A job makes one surah complete: its audio fetched by range into a partial file, checked by
// shape and hash, recorded, and its timing file seeded or fetched. Interface thread; file
// work in workers.

#include "core/async/clock.h"
#include "core/async/co_future.h"
#include "core/async/shared_result.h"
#include "core/registry/controller_lifecycle.h"
#include "features/quran_audio/cache/quran_audio_cache_files.h"
#include "features/quran_audio/downloads/surah_download_state.h"
#include "packages/quran_audio/recitation.h"
#include "packages/quran_audio/resumable_download.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class AssetQuranAudioMetadataRepository;
class DoreWordTimingRepository;
class DownloadTimingFiles;
class HttpClient;
class LocalQuranAudioCacheStore;
class PreferenceStore;
class QuranAudioMetadataRepository;
class QuranAudioService;
class QuranAudioSourceProvider;
class ReciterArrangement;
class SurahDownloadStates;

// A wait on the timing chain that ran out.
SQ_DECLARE_ERROR(DownloadTimedOut);

enum class DownloadJobOutcome { done, failed, cancelled, network, storage };
// "_JobOutcome.done".
QString toString(DownloadJobOutcome outcome);

// The pending offer to delete an untimed voice's recordings that a timed one replaced.
struct LeftoverRecordings
{
    QString reciterId;
    QString label;
    qint64 bytes = 0;
    bool operator==(const LeftoverRecordings& other) const = default;
};

namespace download_queue_messages {
inline const QString kNetworkHold = QStringLiteral("انقطع الاتصال. يُستأنف التنزيل وحده حين يعود، أو اضغط «متابعة».");
inline const QString kStorageHold = QStringLiteral("لا مساحة كافية على الجهاز. أفرغ مساحة ثم اضغط «متابعة».");
inline const QString kRestored = QStringLiteral("تنزيلات لم تكتمل حين أُغلق التطبيق.");
inline const QString kNoTimings = QStringLiteral("لا تتوفر توقيتات هذه السورة.");
// `catalogError` of every failed public catalogue (the detail goes to the log).
inline const QString kCatalogUnreachable = QStringLiteral("تعذر تحديث فهرس القراء. تحقق من الاتصال بالإنترنت.");
} // namespace download_queue_messages

class QuranAudioDownloadController final : public QObject, public ControllerLifecycle
{
    Q_OBJECT
    Q_PROPERTY(QString selectedReciterId READ selectedReciterId NOTIFY selectedReciterIdChanged)
    Q_PROPERTY(QVariantList recitations READ recitationRows NOTIFY recitationsChanged)
    Q_PROPERTY(int statesRevision READ statesRevision NOTIFY surahStatesChanged)
    Q_PROPERTY(bool downloadsActive READ downloadsActive NOTIFY queueChanged)
    Q_PROPERTY(bool downloadsPaused READ downloadsPaused NOTIFY queueChanged)
    Q_PROPERTY(QString pauseMessage READ pauseMessageOrEmpty NOTIFY queueChanged)
    Q_PROPERTY(int queueLength READ queueLength NOTIFY queueChanged)
    Q_PROPERTY(bool catalogRefreshing READ catalogRefreshing NOTIFY catalogChanged)
    Q_PROPERTY(QString catalogError READ catalogErrorOrEmpty NOTIFY catalogChanged)
    Q_PROPERTY(bool catalogOffline READ catalogOffline NOTIFY catalogChanged)
    Q_PROPERTY(QVariantMap leftoverOffer READ leftoverOfferMap NOTIFY leftoverOfferChanged)

public:
    static constexpr qint64 kHoldResumeMs = 30000;
    static constexpr qint64 kProgressEveryMs = 150;
    static constexpr qint64 kTimingChainLimitMs = 25000;
    static constexpr qint64 kDeletePollMs = 20;

    struct Options
    {
        Clock* clock = nullptr; // default: Clock::system()
        ResumableDownloadSettings transfer;
        // The playback service, when one is registered (default: the registry's).
        std::function<QuranAudioService*()> playback;
        // The preference store (default: Preferences::instance()).
        std::function<PreferenceStore*()> preferences;
        // The catalogue and timing-update hosts and their client; without them a refresh
        // ends offline and no timing update is asked for.
        HttpClient* http = nullptr;
        std::optional<QUrl> publicRecitationApi;
        std::optional<QUrl> audioServer;
        // Whether catalogues hand their portraits to the process's portrait cache.
        bool applyPortraits = true;
        // The user's order of the voices (default: ReciterArrangement::instance()).
        ReciterArrangement* arrangement = nullptr;
    };

    QuranAudioDownloadController(LocalQuranAudioCacheStore& cache, QuranAudioMetadataRepository& timings,
                                 QuranAudioSourceProvider& sources, DoreWordTimingRepository& wordTimings);
    QuranAudioDownloadController(LocalQuranAudioCacheStore& cache, QuranAudioMetadataRepository& timings,
                                 QuranAudioSourceProvider& sources, DoreWordTimingRepository& wordTimings,
                                 Options options);
    ~QuranAudioDownloadController() override;

    void onInit() override;
    void onClose() override;

    // --- observable values
    QString selectedReciterId() const;
    QList<Recitation> recitations() const { return m_recitations; }
    QVariantList recitationRows() const;
    const QHash<int, SurahDownloadState>& surahStates() const;
    int statesRevision() const { return m_statesRevision; }
    bool downloadsActive() const { return queueLength() > 0 && !m_paused; }
    bool downloadsPaused() const { return m_paused; }
    std::optional<QString> pauseMessage() const { return m_pauseMessage; }
    int queueLength() const { return int(m_queue.size()) + (m_running ? 1 : 0); }
    bool catalogRefreshing() const { return m_catalogRefreshing; }
    std::optional<QString> catalogError() const { return m_catalogError; }
    bool catalogOffline() const { return m_catalogOffline; }
    std::optional<LeftoverRecordings> leftoverOffer() const { return m_leftover; }

    // --- states
    Q_INVOKABLE sq::SurahDownloadState stateFor(int surah) const;
    QFuture<void> refreshAll();
    QFuture<void> refreshOne(int surah, const QString& reciterId = {}, bool fromJob = false);

    // --- the queue (the selected voice)
    QFuture<void> downloadSurah(int surah);
    QFuture<void> downloadSurahs(const QList<int>& surahs);
    QFuture<void> downloadAllSurahs();
    QFuture<void> enqueue(const QString& reciterId, const QList<int>& surahs, bool background = false,
                          bool first = false);
    Q_INVOKABLE bool isQueued(int surah) const;
    Q_INVOKABLE void cancelSurah(int surah);
    Q_INVOKABLE void pauseDownloads();
    Q_INVOKABLE void resumeDownloads();
    Q_INVOKABLE void stopDownloads();
    QFuture<void> refreshOutdatedDownloads();
    // Waiting jobs' keys in order ("id:surah"), the running one first (tests, the console).
    QStringList queueKeys() const;
    std::optional<QString> runningKey() const;
    // download_queue.json writes not yet ended.
    int pendingQueueWrites() const { return *m_pendingQueueWrites; }

    // --- a surah's files
    QFuture<void> deleteSurah(int surah);
    QFuture<void> repairSurah(int surah);

    // --- voices and the catalogue
    QFuture<void> selectReciter(const QString& id, bool revoice = true);
    QFuture<void> refreshCatalog();
    QFuture<void> reconcileBundledTimings();
    QFuture<void> refreshTimings();
    QFuture<void> findLeftoverRecordings();
    Q_INVOKABLE void keepLeftoverRecordings();
    QFuture<void> deleteLeftoverRecordings();

    // Start-up's work, for tests: the whole bootstrap's first steps ended. A future of its own
    // for every caller.
    QFuture<bool> bootstrapped() const { return m_bootstrapped->future(); }
    // The short reason a user is shown for an error (no paths, no raw text).
    static QString shortReason(const std::exception_ptr& error);

signals:
    void selectedReciterIdChanged();
    void recitationsChanged();
    void surahStatesChanged();
    void queueChanged();
    void catalogChanged();
    void leftoverOfferChanged();

private:
    static QString keyOf(const QString& reciterId, int surah);

    // One queued download.
    struct Job
    {
        QString reciterId;
        int surah = 0;
        bool background = false;
        // A pause, cancel or stop asked before its transfer began.
        bool cancelAsked = false;
        // Callers waiting on the job; `settle` lets them go on.
        std::vector<std::function<void()>> waiters;

        QString key() const { return keyOf(reciterId, surah); }
        void settle()
        {
            for (auto& waiter : std::exchange(waiters, {}))
                waiter();
        }
    };
    using JobPtr = std::shared_ptr<Job>;

    SurahQueuePlace queuePlace(const QString& reciterId, int surah) const;
    JobPtr waitingJob(const QString& key) const;
    void queueChanged_();
    void hold(const QString& message, bool resumesItself);
    void unpause();
    void settleWaiters();
    void pump();
    CoFuture<void> pumpBody();
    void publishRecitations();
    Recitation selectedRecitation() const;
    Clock& clock() const;
    ReciterArrangement& arrangement() const;
    QuranAudioService* playback() const;
    PreferenceStore* preferences() const;
    AssetQuranAudioMetadataRepository& bundled();

    CoFuture<void> bootstrap();
    CoFuture<void> restoreQueue();
    CoFuture<void> writeQueueAfter(QFuture<void> previous, QList<QuranAudioQueueEntry> entries);
    CoFuture<void> loadCatalogFromDevice();
    CoFuture<void> restoreSelectedReciter();
    CoFuture<void> restoreThenOffer();
    CoFuture<void> selectReciterBody(QString id, bool revoice);
    CoFuture<void> refreshOutdatedBody();
    CoFuture<void> refreshCatalogBody();
    CoFuture<void> reconcileBody();
    CoFuture<void> refreshTimingsBody();
    CoFuture<void> findLeftoverBody();
    CoFuture<void> deleteLeftoverBody(LeftoverRecordings offer);
    void rememberLeftoverAsked(const QString& id);

    // The job (its own file).
    CoFuture<DownloadJobOutcome> runJob(JobPtr job);
    CoFuture<DownloadJobOutcome> fetchAudio(QString reciterId, int surah);
    CoFuture<void> downloadTiming(QString reciterId, int surah);
    CoFuture<void> deleteSurahBody(int surah);
    CoFuture<void> repairSurahBody(int surah);
    CoFuture<void> dropPart(QString reciterId, int surah);
    void writeRecitationRecordOnce(const Recitation& recitation);
    void publishFailure(const QString& reciterId, const Recitation& recitation, int surah,
                        const QuranAudioCacheInspection& inspection, const QString& message);

    LocalQuranAudioCacheStore& m_cache;
    QuranAudioMetadataRepository& m_timings;
    QuranAudioSourceProvider& m_sources;
    DoreWordTimingRepository& m_wordTimings;
    Options m_options;

    std::unique_ptr<AssetQuranAudioMetadataRepository> m_bundled;
    std::unique_ptr<DownloadTimingFiles> m_timingFiles;
    std::unique_ptr<SurahDownloadStates> m_states;
    int m_statesRevision = 0;

    QList<Recitation> m_recitations;
    QMetaObject::Connection m_orderConnection;

    QList<JobPtr> m_queue;
    JobPtr m_running;
    ResumableDownload* m_active = nullptr;
    bool m_pumping = false;
    bool m_putBack = false;
    bool m_paused = false;
    std::optional<QString> m_pauseMessage;
    TimerHandle m_holdTimer;
    QFuture<void> m_queueWrites;
    QList<QuranAudioQueueEntry> m_lastQueueWritten;
    std::shared_ptr<int> m_pendingQueueWrites = std::make_shared<int>(0);
    bool m_checkingOutdated = false;
    QSet<QString> m_recordedRecitations;

    bool m_catalogRefreshing = false;
    std::optional<QString> m_catalogError;
    bool m_catalogOffline = false;
    std::optional<LeftoverRecordings> m_leftover;
    QVariantMap leftoverOfferMap() const;
    QString pauseMessageOrEmpty() const { return m_pauseMessage.value_or(QString()); }
    QString catalogErrorOrEmpty() const { return m_catalogError.value_or(QString()); }

    std::shared_ptr<SharedResult<bool>> m_bootstrapped = SharedResult<bool>::ready(false);
    CoLifetime m_life;
};

} // namespace sq
