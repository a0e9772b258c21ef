#pragma once

// The audio player over libmpv. A player's mpv handle is made on its first open, in a worker,
// the open waiting for it; the process's first one loads the library too (its tree of codecs
// takes some 100 ms to map). A missing library makes every open fail with
// AudioPlayerException. The handle is locked down: no config files, scripts, key bindings,
// IPC, video or ytdl, and every opening limited to the protocols its source needs
// (audio_source_policy.h). mpv's events are drained on the UI thread; positions reach
// listeners at most every 50 ms. SQ_AUDIO_OUTPUT=null picks the null output (tests);
// otherwise the default output, falling back to null when none opens.

#include "core/audio/audio_player.h"
#include "core/audio/audio_source_policy.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <QtCore/QTimer>

#include <atomic>
#include <memory>
#include <optional>

struct mpv_handle;
struct mpv_event;
struct mpv_event_log_message;

namespace sq {

namespace mpv {
struct Library;
struct MadeHandle;
}

class MpvAudioPlayer final : public AudioPlayer
{
    Q_OBJECT

public:
    // Local files only from `fileRoots` (standardAudioFileRoots() when empty).
    explicit MpvAudioPlayer(QStringList fileRoots = {}, QObject* parent = nullptr);
    ~MpvAudioPlayer() override;

    // Decides which libmpv the first open will load, without loading it (start-up's media
    // back end step); false, with the reason, when it is known to be missing.
    static bool chooseBackEnd(QString* why = nullptr);
    static bool backEndChosen();
    // Loads libmpv once for the process, on the calling thread; true when loaded.
    static bool loadBackEnd(QString* why = nullptr);
    static bool backEndLoaded();
    // Whether a load was tried (whatever came of it).
    static bool backEndTried();
    static constexpr int kPositionIntervalMs = 50;

    void setFileRoots(QStringList roots) { m_fileRoots = std::move(roots); }

    QFuture<std::optional<AudioTime>> setSource(const AudioSource& source, std::chrono::milliseconds limit) override;
    QFuture<void> play() override;
    QFuture<void> pause() override;
    QFuture<void> stop() override;
    QFuture<void> seek(AudioTime position) override;
    QFuture<void> setSpeed(double speed) override;
    QFuture<void> setVolume(double volume) override;

    bool playing() const override { return m_playing; }
    AudioProcessingState processingState() const override { return m_processing; }
    AudioTime position() const override { return m_position; }
    std::optional<AudioTime> duration() const override { return m_duration; }
    bool hasSource() const override { return m_hasFile; }

private:
    using OpenPromise = QPromise<std::optional<AudioTime>>;

    // Takes a made handle as this player's: observed properties, log lines and the wakeup.
    // Throws AudioPlayerException (the reason logged) when none was made.
    void takeHandle(const mpv::MadeHandle& made);
    // Makes the handle in a worker, then sends the open waiting for it (the latest one).
    void openOnceMade(const AudioOpenPlan& plan);
    void onHandleMade(const mpv::MadeHandle& made);
    // Sends the open of m_open's source to the handle.
    void sendOpen(const AudioOpenPlan& plan);
    void drainEvents();
    void handleEvent(const mpv_event& event);
    void onProperty(quint64 id, const void* data, int format);
    void onFileEnded(const void* data);
    void onLogLine(const mpv_event_log_message& message);
    QFuture<void> command(std::initializer_list<const char*> args);
    QFuture<void> setProperty(const char* name, const QString& value);
    void failOpen(std::exception_ptr error);
    void finishPlay(std::exception_ptr error = nullptr);
    void updateState();
    void resetFile();
    AudioProcessingState computeState() const;
    static void wakeup(void* self);

    const mpv::Library* m_lib = nullptr;
    mpv_handle* m_handle = nullptr;
    bool m_makingHandle = false;
    std::optional<AudioOpenPlan> m_waitingPlan;
    QStringList m_fileRoots;
    std::atomic<bool> m_wakeQueued{false};

    std::shared_ptr<OpenPromise> m_open;
    QTimer m_openLimit;
    std::shared_ptr<QPromise<void>> m_play;
    QHash<quint64, std::shared_ptr<QPromise<void>>> m_requests;
    quint64 m_nextRequest = 1000;
    bool m_opening = false;
    // The network reason of the running open's log lines ("network: …"), if any.
    QString m_openNetworkReason;
    // The running open's source failed with this code; it fails once the events are drained.
    std::optional<int> m_openFailed;
    bool m_sawStart = false;
    qint64 m_entryId = -1;
    bool m_isStream = false;

    bool m_hasFile = false;
    bool m_playing = false;
    bool m_eof = false;
    bool m_pausedForCache = false;
    // A seek holds the reported position at its target until mpv restarts playback after
    // the seek command's reply: a restart or time-pos before that belongs to what came before
    // (an opening's own first restart can come after the seek was sent).
    bool m_seeking = false;
    bool m_seekReplied = false;
    quint64 m_seekRequest = 0;
    AudioProcessingState m_processing = AudioProcessingState::idle;
    bool m_reportedPlaying = false;
    AudioTime m_position{0};
    AudioTime m_buffered{0};
    std::optional<AudioTime> m_duration;
    QTimer m_positionTimer;
};

} // namespace sq
