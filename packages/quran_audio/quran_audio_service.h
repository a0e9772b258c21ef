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
#include "packages/quran_audio/quran_audio_art.h"
#include "packages/quran_audio/quran_audio_playback_state.h"
#include "packages/quran_audio/quran_audio_queue.h"
#include "packages/quran_audio/quran_audio_units.h"
#include "packages/quran_audio/quran_audio_values.h"
#include "packages/quran_audio/quran_reciter_switch.h"
#include "packages/quran_audio/quran_repeat_gap.h"
#include "packages/quran_audio/quran_resume_point.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>
#include <optional>

namespace sq {

class HttpClient;
class QuranAudioMetadataRepository;
class QuranAudioSourceProvider;
class SessionSafeAudioPlayer;

// How a passage (or a list of passages) is heard.
struct QuranPassageOptions
{
    // Each ayah heard this often before the walk moves on: 0 off, -1 without end.
    int eachAyah = 0;
    QuranRepeatGap eachAyahGap;
    // The whole passage (or list) heard this often: 0 and 1 once, -1 without end.
    int repeatCount = 0;
    QuranRepeatGap gap;
    // The listener's turn after each ayah; on by itself it walks each ayah once.
    QuranTalqeen talqeen;
};

// Where an ayah step landed.
struct QuranStepPlace
{
    int ayah = 0;
    int surah = 0;
    bool operator==(const QuranStepPlace& other) const = default;
};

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
        // Fetches the reciters' art; none: the service makes its own when it first needs one.
        HttpClient* http = nullptr;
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
    // Where playback enters a timing (see quran_audio_units.h).
    static AudioDuration entryPointOf(const QList<AyahTiming>& timings, int index,
                                      std::optional<int> surah = std::nullopt)
    {
        return sq::entryPointOf(timings, index, surah);
    }

    using PassageOptions = QuranPassageOptions;

    // --- published values
    const QuranAudioPlaybackState& currentState() const { return m_state; }
    const QuranQueueSnapshot& queueSnapshot() const { return m_snapshot; }
    const std::optional<QuranResumePoint>& resumePoint() const { return m_resumePoint; }
    bool hasResumePoint() const { return m_resumePoint.has_value(); }
    // Adopts a point read from storage, only while the service has none and no surah is loaded.
    void restoreResumePoint(const QuranResumePoint& point);
    // Goes on from the resume point of this surah in the current voice (an ayah-timed point
    // with an each-ayah count through playFromAyah); false when there is nothing to resume.
    QFuture<bool> resumeSurah(int surah, int eachAyah = 0, QuranRepeatGap gap = {});
    // What to offer while idle: a point of the current voice in a surah it offers, with its
    // ayah when the voice is ayah-timed, else from 3 s on.
    std::optional<QuranResumeOffer> resumeOffer() const;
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

    // --- ayah-level recitation (ayah-timed voices only; refusals and failures are
    // QuranAudioExceptions)
    // One ayah, then completed.
    QFuture<void> playAyah(int surah, int ayah);
    // One word clip of the surah's audio, heard `times` times (-1 without end), then completed.
    QFuture<void> playWord(int surah, int ayah, AudioDuration start, AudioDuration end, QuranRepeatGap gap = {},
                           int times = 1);
    // One ayah heard `repeatCount` times (-1 without end), then the surah plays on.
    QFuture<void> repeatAyah(int surah, int ayah, int repeatCount, QuranRepeatGap gap = {});
    // The surah from an ayah on; with `eachAyah` every ayah is heard that often to the surah's end.
    QFuture<void> playFromAyah(int surah, int ayah, int eachAyah = 0, QuranRepeatGap eachAyahGap = {},
                               std::optional<AudioDuration> startAt = std::nullopt);
    QFuture<void> playAyahRange(const QuranAudioRange& range, const PassageOptions& options = {});
    // Two or more passages start at once, off the chain; one is played as playAyahRange.
    QFuture<void> playAyahRanges(const QList<QuranAudioRange>& ranges, const PassageOptions& options = {});
    // Ends the repeats now: in a wait between an ayah's repeats play goes on past it, in a
    // passage's wait the passage completes; else the unit plays to its end.
    QFuture<void> endRepeat();

    // --- the play queue (see quran_audio_queue.h)
    // An empty list stops playback; otherwise the queue is replaced and its current item
    // plays. Fails when the item's voice is gone.
    QFuture<void> playQueue(const QList<QuranQueueItem>& items, int startIndex = 0);
    QFuture<void> next();
    // Past 3 s into the item it restarts it; otherwise the item before.
    QFuture<void> previous();
    void setRepeatMode(QuranRepeatMode mode);
    void setShuffle(bool on);
    const QuranAudioQueue& queue() const { return m_queue; }
    const QueueAdvanceGate& advanceGate() const { return m_advanceGate; }

    // --- ayah steps (ayah-timed voices): one ayah back or forward by the sign of delta,
    // inside a passage that plays, else across the surah's edge through the queue. None
    // when nothing moved (a failure stays published).
    QFuture<std::optional<QuranStepPlace>> stepAyah(int delta);

    // --- voices
    // Stops whatever plays and leaves the service idle in the new voice, at once; fails
    // with the provider's exception for an unknown id, changing nothing.
    QFuture<void> setReciter(const QString& id);
    // The same place in the new voice, playing or paused as before; never fails.
    QFuture<QuranReciterSwitch> switchReciter(const QString& id);

    // The now-playing item's title and ayah.
    QString mediaTitle() const { return m_mediaTitle; }
    std::optional<int> mediaAyah() const { return m_mediaAyah; }
    // The last item prepared, with its art (no system media control takes it on the desktop).
    const QuranNowPlayingItem& nowPlayingItem() const { return m_nowPlaying; }
    QuranAudioArt& art() { return *m_art; }

    // --- stream recovery
    bool recovering() const { return static_cast<bool>(m_recovery); }
    // Attempts scheduled since the recovery began (0..6), and when the next one is due (the
    // clock's milliseconds), while it waits.
    qint64 recoveryAttempt() const { return m_recoveryAttempt; }
    std::optional<qint64> recoveryDueAt() const;
    // What is left of that wait, in milliseconds.
    std::optional<qint64> recoveryWaitMs() const
    {
        const std::optional<qint64> due = recoveryDueAt();
        return due ? std::optional<qint64>(std::max<qint64>(*due - m_clock->nowMs(), 0)) : std::nullopt;
    }
    bool stallWatchRunning() const { return m_stallTimer.isActive(); }

    bool holds(const QString& voiceId, int surah) const;
    bool isTafsirVoice(const QString& id) const;
    bool holdsTafsir() const { return isTafsirVoice(m_voiceId); }
    static QString surahNameOf(int surah) { return quranAudioSurahName(surah); }

    // For the console and tests.
    AudioPlayer& player() const;
    const std::optional<SurahAyahTimings>& heldTimings() const { return m_timings; }
    bool timedSurahLoaded() const;
    // The length of the ayah heard now: with a timed surah loaded (the timings are the voice's
    // own, not an outdated copy's) and the ayah's start before its end; none otherwise.
    std::optional<AudioDuration> heardAyahLength() const;
    qint64 lastTimingIndex() const { return m_lookup.lastIndex(); }

signals:
    void continueToNextSurahChanged();
    void stateChanged();
    void queueSnapshotChanged();
    void resumePointChanged();
    // Every speed request, for the callers' tests.
    void playbackSpeedRequested(double speed);
    void mediaItemChanged();
    void recoveryChanged();

private:
    // Everything ayah-level recitation holds between position reports, in one value so that
    // it can be saved and restored whole.
    struct CycleState
    {
        std::optional<AyahTiming> unit;
        std::optional<AyahTiming> passageStart;
        std::optional<AyahTiming> passageEnd;
        QList<QuranAudioRange> ranges;
        int rangeIndex = 0;
        qint64 repeatRemaining = 0;
        qint64 repeatCount = 0;
        QuranRepeatGap unitGap;
        bool stopAtUnitEnd = false;
        int eachAyah = 0;
        std::optional<int> walkEnd;
        qint64 passageRemaining = 0;
        QuranRepeatGap passageGap;
        QuranTalqeen talqeen;
        TimerHandle waitTimer;
        std::optional<AudioDuration> waitEntry;
        std::optional<AyahTiming> waitThen;
        std::function<QFuture<void>()> afterWait;
        bool passageWaiting = false;
        AudioDuration heardLength{0};
        std::optional<AyahTiming> startAtTiming;
        std::optional<AyahTiming> wordClip;
        // The intent that opens a list's next range, until the range is entered: meanwhile the
        // player's reports are of the source it leaves.
        qint64 openingIntent = 0;

        bool waitPending() const { return waitTimer.isActive() || waitEntry || passageWaiting || afterWait; }
        bool inPassage() const { return passageStart && passageEnd; }
        void clearEachAyah();
        // No passage bounds, counts or heard length.
        void endPassage();
        // The counts of one ayah of the walk.
        void countsFromEachAyah();
    };
    // The playing place a failed voice switch returns to.
    struct VoiceSnapshot
    {
        QString voiceId;
        int surah = 0;
        AudioDuration position{0};
        bool wasPlaying = false;
        std::optional<int> ayah;
        std::optional<AyahTiming> unit;
        std::optional<AyahTiming> passageStart;
        std::optional<AyahTiming> passageEnd;
        QList<QuranAudioRange> ranges;
        int rangeIndex = 0;
        qint64 repeatRemaining = 0;
        qint64 repeatCount = 0;
        int eachAyah = 0;
        std::optional<int> walkEnd;
        qint64 passageRemaining = 0;
        QuranRepeatGap passageGap;
        QuranTalqeen talqeen;
        bool stopAtUnitEnd = false;
        QuranQueueItems queueItems = emptyQueueItems();
        int queueIndex = -1;
    };
    // The indexes of the passage's bounds in the loaded timings, when both are there.
    struct PassageBounds
    {
        int first = -1;
        int last = -1;
        bool found() const { return first >= 0 && last >= 0; }
    };
    enum class AyahCommand { ayah, word, repeat, fromAyah, passage };
    struct AyahRequest;

    void construct(Ports ports);
    void emitChange(const QuranStateChange& change);
    void publishQueueSnapshot();
    QuranStateFacts facts(QuranPlaybackStatus status, std::optional<AudioDuration> position);

    // `evenAfterStop`: the body still runs when a stop came after it was asked for (a voice
    // switch, which plays nothing once stopped); other bodies end without running.
    QFuture<void> enqueuePlayback(std::function<QFuture<void>()> body, bool evenAfterStop = false);
    qint64 takeIntent();
    bool current(qint64 intent) const { return intent == m_intent; }
    CoFuture<void> haltActivePlayback();
    CoFuture<bool> loadSurah(int surah, qint64 intent, bool outdatedFallback);
    CoFuture<std::optional<QString>> loadOutdatedCopy(int surah, QString path, qint64 intent);
    CoFuture<void> loadSurahTimingsIfAvailable(int surah);
    QuranAudioMetadataRepository& metadataFor(const QString& voiceId) const;
    CoFuture<void> playOrFail(qint64 intent);
    CoFuture<void> fadeIn(AudioDuration position);
    // Where a resumed surah starts: a point's position and ayah (plain values: the coroutine
    // frame copies them as they are).
    struct ResumePlace
    {
        AudioDuration position{0};
        std::optional<int> ayah;
    };
    static ResumePlace placeOfPoint(const QuranResumePoint& point) { return {point.position, point.ayah}; }
    CoFuture<void> playSurahBody(int surah, bool keepQueue, std::optional<ResumePlace> from);
    CoFuture<void> resumeBody();
    CoFuture<void> pauseBody();
    CoFuture<void> stopBody();
    CoFuture<void> seekBody(AudioDuration position);
    CoFuture<void> seek(AudioDuration position);
    CoFuture<void> speedBody(double speed);
    CoFuture<void> advanceQuietly();

    // the play queue (quran_audio_service_queue.cpp)
    CoFuture<void> playQueueBody(QList<QuranQueueItem> items, int startIndex);
    CoFuture<void> playCurrentBody();
    CoFuture<void> playCurrentQuietly();
    CoFuture<void> previousBody();

    // ayah steps (quran_audio_service_steps.cpp)
    CoFuture<std::optional<QuranStepPlace>> stepAyahBody(int direction);
    bool canStepAyah(int direction, QuranPlaybackStatus status, std::optional<AudioDuration> position);
    // `_unit`, else the passage's start while a wait return is pending, else the timing at
    // the position (the player's without one): its index in the loaded timings, -1 for none.
    int heardIndex(std::optional<AudioDuration> position = std::nullopt);
    std::optional<AyahTiming> heardTiming();
    PassageBounds passageBounds() const;
    bool voiceOffers(int surah) const;
    bool voiceIsAyahTimed() const;

    // voices (quran_audio_service_voices.cpp)
    CoFuture<void> setReciterBody(QString id);
    CoFuture<QuranReciterSwitch> switchReciterBody(QString id);
    CoFuture<QuranReciterSwitch> switchAfterLookups(Recitation next);
    CoFuture<QuranReciterSwitch> switchWithNothingUnderWay(QString id);
    bool somethingUnderWay() const;
    // Makes the id the voice and forgets what was opened for the old one; an unknown id
    // throws, changing nothing.
    void adoptReciter(const QString& id);
    VoiceSnapshot snapshotOf(int surah, bool wasPlaying, AudioDuration position) const;
    // The last load was a stream (one that failed inside the player counts) or a stream is open.
    bool lastLoadWasStream() const
    {
        return m_loadingStream || m_loadedKind == QuranAudioSourceKind::streamUrl;
    }
    void revoiceQueue(const QString& oldVoice, const QString& newVoice, int surah);
    CoFuture<QuranReciterSwitch> restoreVoice(VoiceSnapshot snapshot, QString message);
    CoFuture<std::optional<AyahTiming>> timingIn(QString voice, int surah, int ayah);
    void forgetTimings();
    static CoFuture<void> runAfter(QuranAudioService* self, QFuture<void> previous, qint64 stops,
                                   std::function<QFuture<void>()> body, bool evenAfterStop);
    void fadeStep(int step, int steps);
    void resetCycle();
    void forgetOpenSource();
    // Nothing when the current item is this surah in the current voice; else the queue is
    // the 114 surahs from this one (continuing to the next surah) or this one alone.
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

    // stream recovery (quran_audio_service_recovery.cpp)
    AudioDuration lostAt() const;
    void beginRecovery(VoiceSnapshot snapshot, const QString& reason);
    CoFuture<void> scheduleRecoveryAttempt();
    CoFuture<void> attemptRecovery(std::shared_ptr<const VoiceSnapshot> snapshot);
    void giveUpRecovery();
    void dropRecovery();
    void settleRecovery(AudioDuration position);
    void watchForStall(bool playing, AudioProcessingState state);
    void cancelStallWatch();
    void restoreCycleFrom(const VoiceSnapshot& snapshot);

    // the resume point (quran_audio_service_resume.cpp)
    void noteResumePoint();
    void followResumePoint(AudioDuration position, const std::optional<AyahTiming>& timing);
    void setResumePoint(std::optional<QuranResumePoint> point);
    CoFuture<bool> resumeSurahBody(int surah, int eachAyah, QuranRepeatGap gap);

    // the now-playing item (quran_audio_service_media.cpp)
    void republishMediaItem();
    CoFuture<void> prepareMediaItem(int surah, QString title, std::optional<int> ayah);
    void cancelWait() { cancelRepeatWait(); }

    // ayah-level recitation (quran_audio_service_ayahs.cpp)
    QFuture<void> enqueueAyahCommand(AyahRequest request);
    CoFuture<void> ayahCommandBody(std::shared_ptr<AyahRequest> request);
    void ensureTimedRecitation() const;
    CoFuture<AyahTiming> requiredTiming(int surah, int ayah);
    void setCommandValues(const AyahRequest& request, const AyahTiming& first, const AyahTiming& last);
    CoFuture<void> parkOvertaken(int surah, AyahTiming unit, int ayah);
    CoFuture<void> playQueuedRange(int index);
    CoFuture<void> seekToEntry(const AyahTiming& unit);
    void publishMediaItem(const QString& title, std::optional<int> ayah, std::optional<int> surah = std::nullopt);
    AudioDuration entryOf(const AyahTiming& unit) const;
    AudioDuration unitEnd(const AyahTiming& unit);
    void becomeActive(const AyahTiming& timing);
    // The end-of-unit and end-of-passage rules at one position (no wait pending).
    void driveCycle(AudioDuration position);
    void completeAt(AudioDuration end);
    void repeatAfterGap(AudioDuration entry, AudioDuration wait, std::function<QFuture<void>()> after = {},
                        std::optional<AyahTiming> then = std::nullopt);
    CoFuture<void> endWait(qint64 intent);
    AudioDuration waitAfter(QuranRepeatGap gap, AudioDuration length) const;
    void cancelRepeatWait();
    bool walkOn(const AyahTiming& unit, AudioDuration end);
    QFuture<void> finishWalk(AudioDuration end);
    QFuture<void> advanceRangeQueue(AudioDuration end);
    CoFuture<void> endRepeatBody();
    CoFuture<void> startWhereItStands();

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
    // Raised by every public stop: a command still waiting on the chain from before it ends
    // quietly when its turn comes.
    qint64 m_stopGeneration = 0;
    bool m_fadeInNext = false;
    TimerHandle m_fadeTimer;

    CycleState m_cycle;
    QuranAudioQueue m_queue;
    QueueAdvanceGate m_advanceGate;

    std::shared_ptr<SharedResult<bool>> m_sessionSwitch;
    qint64 m_sessionRequests = 0;

    struct UnitEndMemo
    {
        AyahTiming unit;
        bool wordClip = false;
        const SurahAyahTimings* timings = nullptr;
        qint64 timingsGeneration = -1;
        std::optional<AudioTime> duration;
        AudioDuration end{0};
    };
    std::optional<UnitEndMemo> m_unitEndMemo;
    qint64 m_timingsGeneration = 0;
    QString m_mediaTitle;
    std::optional<int> m_mediaAyah;
    std::optional<int> m_mediaSurah;
    QuranNowPlayingItem m_nowPlaying;
    qint64 m_mediaGeneration = 0;
    std::unique_ptr<QuranAudioArt> m_art;

    std::shared_ptr<const VoiceSnapshot> m_recovery;
    QString m_recoveryReason;
    qint64 m_recoveryAttempt = 0;
    TimerHandle m_recoveryTimer;
    std::optional<qint64> m_recoveryDueAt;
    std::optional<AudioDuration> m_recoveredAt;
    TimerHandle m_stallTimer;

    QuranAudioPlaybackState m_state;
    QuranQueueSnapshot m_snapshot;
    std::optional<QuranResumePoint> m_resumePoint;
};

} // namespace sq
