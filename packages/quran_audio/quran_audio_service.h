#pragma once

// The one recitation player of the application: one voice at a time, one audio player.
// Every command that loads or starts audio runs on one serialised chain; pause, stop, seek
// and speed act at once and overtake a command in flight through the intent counter. It
// publishes its playback state (every publication notifies), the queue snapshot (on change)
// and the resume point. UI thread only.

#include "core/async/clock.h"
#include "core/async/co_future.h"
#include "core/async/shared_result.h"
#include "core/audio/audio_player.h"
#include "core/audio/audio_session.h"
#include "packages/quran_audio/quran_audio_playback_state.h"
#include "packages/quran_audio/quran_audio_queue.h"
#include "packages/quran_audio/quran_audio_units.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>
#include <optional>

namespace sq {

class QuranAudioMetadataRepository;
class QuranAudioSourceProvider;
class SessionSafeAudioPlayer;

class QuranAudioService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool continueToNextSurah READ continueToNextSurah WRITE setContinueToNextSurah NOTIFY continueToNextSurahChanged)
    Q_PROPERTY(sq::QuranAudioPlaybackState state READ currentState NOTIFY stateChanged)
    Q_PROPERTY(sq::QuranQueueSnapshot queueSnapshot READ queueSnapshot NOTIFY queueSnapshotChanged)
    Q_PROPERTY(bool hasResumePoint READ hasResumePoint NOTIFY resumePointChanged)

public:
    static constexpr double kMinSpeed = 0.75;
    static constexpr double kMaxSpeed = 2.0;

    // What tests hand in; absent parts are the real ones (libmpv, the desktop session, the
    // system clock).
    struct Ports
    {
        std::unique_ptr<AudioPlayer> player;
        std::unique_ptr<AudioSession> session;
        Clock* clock = nullptr;
    };

    // Without timings or sources: only the speed and the flags work (the settings' tests).
    explicit QuranAudioService(QObject* parent = nullptr);
    QuranAudioService(QuranAudioMetadataRepository& timings, QuranAudioSourceProvider& sources,
                      QObject* parent = nullptr);
    QuranAudioService(QuranAudioMetadataRepository& timings, QuranAudioSourceProvider& sources, Ports ports,
                      QObject* parent = nullptr);
    ~QuranAudioService() override;

    // The first built-in recitation.
    static QString defaultVoiceId();

    // --- published values
    const QuranAudioPlaybackState& currentState() const { return m_state; }
    const QuranQueueSnapshot& queueSnapshot() const { return m_snapshot; }
    const std::optional<QuranResumePoint>& resumePoint() const { return m_resumePoint; }
    bool hasResumePoint() const { return m_resumePoint.has_value(); }
    // Publishes a state as if playback had reached it, notifying as every publication does:
    // for tests and the test screens of the views that follow playback.
    void setStateForTesting(const QuranAudioPlaybackState& state);

    // --- settings
    bool continueToNextSurah() const { return m_continueToNextSurah; }
    void setContinueToNextSurah(bool on);
    QString voiceId() const { return m_voiceId; }
    // Attached by tafsir audio; asked for tafsir voices' timings. Must outlive the service.
    void setTafsirTimings(QuranAudioMetadataRepository* timings) { m_tafsirTimings = timings; }
    QuranAudioMetadataRepository* tafsirTimings() const { return m_tafsirTimings; }

    // --- commands
    // Queues playing the whole surah from its start; fails with QuranAudioException.
    QFuture<void> playSurah(int surah);
    QFuture<void> pause();
    QFuture<void> resume();
    QFuture<void> stop();
    QFuture<void> seekToPosition(AudioDuration position);
    QFuture<void> seekBy(AudioDuration offset);
    // Clamped to 0.75..2.0.
    QFuture<void> setPlaybackSpeed(double speed);

    bool holds(const QString& voiceId, int surah) const;
    bool isTafsirVoice(const QString& id) const;
    bool holdsTafsir() const { return isTafsirVoice(m_voiceId); }
    static QString surahNameOf(int surah) { return quranAudioSurahName(surah); }

    // For the console and tests.
    AudioPlayer& player() const;
    const std::optional<SurahAyahTimings>& heldTimings() const { return m_timings; }
    bool timedSurahLoaded() const;
    qint64 lastTimingIndex() const { return m_lookup.lastIndex(); }

signals:
    void continueToNextSurahChanged();
    void stateChanged();
    void queueSnapshotChanged();
    void resumePointChanged();
    // Every speed request, for the callers' tests.
    void playbackSpeedRequested(double speed);

private:
    struct CycleState
    {
        std::optional<AyahTiming> unit;
        std::optional<AyahTiming> passageStart;
        std::optional<AyahTiming> passageEnd;
        int pendingRanges = 0;
        qint64 repeatRemaining = 0;
        qint64 repeatCount = 0;
        bool eachAyah = false;
        bool stopAtUnitEnd = false;
    };

    void construct(Ports ports);
    void emitChange(const QuranStateChange& change);
    void publishQueueSnapshot();
    QuranStateFacts facts(QuranPlaybackStatus status) const;

    QFuture<void> enqueuePlayback(std::function<QFuture<void>()> body);
    qint64 takeIntent();
    bool current(qint64 intent) const { return intent == m_intent; }
    CoFuture<void> haltActivePlayback();
    CoFuture<bool> loadSurah(int surah, qint64 intent, bool outdatedFallback);
    CoFuture<std::optional<QString>> loadOutdatedCopy(int surah, QString path, qint64 intent);
    CoFuture<void> loadSurahTimingsIfAvailable(int surah);
    QuranAudioMetadataRepository& metadataFor(const QString& voiceId) const;
    CoFuture<void> playOrFail(qint64 intent);
    CoFuture<void> fadeIn(AudioDuration position);
    CoFuture<void> playSurahBody(int surah, bool keepQueue, std::optional<QuranResumePoint> from);
    CoFuture<void> resumeBody();
    CoFuture<void> pauseBody();
    CoFuture<void> stopBody();
    CoFuture<void> seekBody(AudioDuration position);
    CoFuture<void> seek(AudioDuration position);
    CoFuture<void> speedBody(double speed);
    CoFuture<void> advanceQuietly();
    static CoFuture<void> runAfter(QuranAudioService* self, QFuture<void> previous, std::function<QFuture<void>()> body);
    void fadeStep(int step, int steps);
    void resetCycle();
    void forgetOpenSource();
    void lineUpQueue(int surah);
    [[noreturn]] void throwPublished();

    void onPosition(AudioDuration position);
    void onPlayerState(bool playing, AudioProcessingState state);
    void onPlaybackError(std::exception_ptr error);
    void onSurahCompleted();
    bool endedShort() const;
    std::optional<AyahTiming> timingForPosition(AudioDuration position);
    std::optional<int> readerAyah(const std::optional<AyahTiming>& timing) const;
    void fail(const QString& message);
    void noteResumePoint() {}
    void cancelWait() {}

    QFuture<void> setSessionActive(bool active);
    CoFuture<void> sessionSwitchBody(bool active);

    CoLifetime m_life;
    QuranAudioMetadataRepository* m_timingsRepo = nullptr;
    QuranAudioSourceProvider* m_sources = nullptr;
    QuranAudioMetadataRepository* m_tafsirTimings = nullptr;
    Clock* m_clock = nullptr;
    std::unique_ptr<SessionSafeAudioPlayer> m_player;
    std::unique_ptr<AudioSession> m_session;

    QString m_voiceId;
    bool m_continueToNextSurah = false;

    std::optional<int> m_loadedSurah;
    std::optional<QuranAudioSourceKind> m_loadedKind;
    std::optional<QString> m_loadedSource;
    bool m_outdatedCopyLoaded = false;
    bool m_sourceBroken = false;
    bool m_loading = false;
    bool m_loadingStream = false;

    std::optional<SurahAyahTimings> m_timings;
    std::optional<int> m_timingsSurah;
    QList<AudioDuration> m_entryPoints;
    AyahTimingLookup m_lookup;

    QFuture<void> m_chain;
    qint64 m_intent = 0;
    bool m_fadeInNext = false;
    TimerHandle m_fadeTimer;

    CycleState m_cycle;
    QuranAudioQueue m_queue;
    QueueAdvanceGate m_advanceGate;

    std::shared_ptr<SharedResult<bool>> m_sessionSwitch;
    qint64 m_sessionRequests = 0;

    QuranAudioPlaybackState m_state;
    QuranQueueSnapshot m_snapshot;
    std::optional<QuranResumePoint> m_resumePoint;
};

} // namespace sq
