#pragma once

// Downloads of tafsir surahs, one at a time from a queue, each through the engine's resumable
// download into the store, with the surah's timing file fetched first when it is missing. A
// state per voice and surah for the views; `changed` on every change of one. A cancelled
// surah keeps its partial file and resumes from it. Runs on the UI thread.

#include "core/async/clock.h"
#include "core/async/co_future.h"
#include "features/tafsir_audio/tafsir_fetch.h"
#include "features/tafsir_audio/tafsir_voice.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QPromise>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sq {

class ResumableDownload;
class TafsirAudioStore;
class TafsirTimingRepository;

enum class TafsirDownloadStatus { none, queued, downloading, paused, downloaded, failed };

// "none", "queued", … as the views name them.
QString tafsirDownloadStatusName(TafsirDownloadStatus status);

struct TafsirDownloadState
{
    TafsirDownloadStatus status = TafsirDownloadStatus::none;
    qint64 received = 0;         // bytes on the device, 0 when not meaningful
    std::optional<qint64> total; // expected bytes, when known
    QString error;               // an Arabic message, only when failed

    // received / total in 0..1, 0 without a total.
    double progress() const;

    static TafsirDownloadState none() { return {}; }
    static TafsirDownloadState queued() { return {TafsirDownloadStatus::queued, 0, std::nullopt, {}}; }
    static TafsirDownloadState downloaded() { return {TafsirDownloadStatus::downloaded, 0, std::nullopt, {}}; }

    bool operator==(const TafsirDownloadState& other) const = default;
};

// The messages of a failed surah.
inline constexpr char16_t kTafsirSurahNotOffered[] = u"هذه السورة غير متاحة لهذا الصوت.";
inline constexpr char16_t kTafsirDownloadNetwork[] = u"انقطع الاتصال. أعد المحاولة حين يعود.";
inline constexpr char16_t kTafsirDownloadServer[] = u"تعذر تنزيل السورة من الخادم.";
inline constexpr char16_t kTafsirDownloadStorage[] = u"لا توجد مساحة كافية على الجهاز.";
inline constexpr char16_t kTafsirDownloadInvalid[] = u"الملف المحمل ليس ملفًا صوتيًا صالحًا.";

struct TafsirDownloadOptions
{
    TafsirClientFactory clients; // a new client per attempt; default the platform's
    Clock* clock = nullptr;      // retry waits and the progress stopwatch; default the system's
    QList<qint64> retryDelaysMs{2000, 5000, 15000, 30000};
    int idleTimeoutMs = 45000;    // the longest wait for data
    qint64 progressEveryMs = 150; // progress reaches the listeners at most this often
};

class TafsirAudioDownloads : public QObject
{
    Q_OBJECT

public:
    using VoiceLookup = std::function<std::optional<TafsirVoice>(const QString& id)>;
    using Options = TafsirDownloadOptions;

    TafsirAudioDownloads(TafsirAudioStore& store, TafsirTimingRepository& timings, VoiceLookup voices,
                         Options options = {}, QObject* parent = nullptr);
    ~TafsirAudioDownloads() override;

    TafsirDownloadState stateOf(const QString& voiceId, int surah) const;
    // Queues the surah unless it is downloaded, queued or downloading; never waits.
    void download(const QString& voiceId, int surah);
    // Leaves the queue, or stops the active download (its partial file stays).
    void cancel(const QString& voiceId, int surah);
    // Cancels, waits for an active transfer to stop, deletes the audio and partial data (the
    // timing file stays), then none.
    QFuture<void> remove(const QString& voiceId, int surah);
    // The states of every surah of the voice rebuilt from the device, but the queued and the
    // active ones; one notice at the end.
    QFuture<void> refresh(const QString& voiceId);

    bool isRunning() const { return m_running; }
    // The pairs waiting, in order, as "<voice id>/<surah>".
    QStringList queuedKeys() const;

    // Stops the active download and the queue; no state changes after.
    void dispose();

signals:
    void changed();

private:
    struct Pair
    {
        QString voiceId;
        int surah = 0;
        bool operator==(const Pair&) const = default;
    };

    CoFuture<void> runWorker();
    CoFuture<void> runPair(QString voiceId, int surah);
    CoFuture<void> removeSurah(QString voiceId, int surah);
    CoFuture<void> refreshVoice(QString voiceId);
    void setState(const QString& voiceId, int surah, TafsirDownloadState state);
    bool isActive(const QString& voiceId, int surah) const;

    TafsirAudioStore& m_store;
    TafsirTimingRepository& m_timings;
    VoiceLookup m_voices;
    Options m_options;
    Clock& m_clock;
    QHash<QString, TafsirDownloadState> m_states;
    QList<Pair> m_queue;
    std::optional<Pair> m_active;
    QPointer<ResumableDownload> m_activeDownload;
    // The active pair was cancelled (also before its transfer began).
    bool m_activeCancelled = false;
    // Removals waiting for the active pair's run to end.
    std::vector<std::shared_ptr<QPromise<void>>> m_activeWaiters;
    bool m_running = false;
    bool m_disposed = false;
    CoLifetime m_life;
};

} // namespace sq
