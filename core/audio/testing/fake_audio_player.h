#pragma once

// A scripted player for tests: opens succeed, fail or hang as scripted (a hanging open runs
// into its time limit on the given clock), plays fail now or later, and the test drives
// positions, buffering, completion and errors. Every call is logged.

#include "core/async/clock.h"
#include "core/audio/audio_player.h"

#include <QtCore/QStringList>

#include <deque>
#include <memory>

namespace sq::testing {

class FakeAudioPlayer final : public AudioPlayer
{
    Q_OBJECT

public:
    struct ScriptedOpen
    {
        enum class Outcome { open, fail, hang } outcome = Outcome::open;
        std::optional<AudioTime> duration;
        std::exception_ptr error;
    };
    static ScriptedOpen opens(std::optional<AudioTime> duration) { return {ScriptedOpen::Outcome::open, duration, {}}; }
    static ScriptedOpen fails(std::exception_ptr error) { return {ScriptedOpen::Outcome::fail, {}, error}; }
    static ScriptedOpen hangs() { return {ScriptedOpen::Outcome::hang, {}, {}}; }

    explicit FakeAudioPlayer(Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~FakeAudioPlayer() override;

    // Opens answer in this order; once the script is used up they open with defaultDuration.
    void scriptOpen(ScriptedOpen open) { m_script.push_back(std::move(open)); }
    std::optional<AudioTime> defaultDuration = std::chrono::seconds(60);
    // The hanging open, if any, now opens or fails.
    void finishOpen(std::optional<AudioTime> duration);
    void failOpen(std::exception_ptr error);
    bool openPending() const { return static_cast<bool>(m_open); }

    // The next play's future fails before play() returns (the playing flag stays on).
    void failNextPlayNow(std::exception_ptr error) { m_playFailsNow = error; }
    // The running play's future fails now.
    void failPlay(std::exception_ptr error);
    // Volume changes fail from now on.
    bool volumeFails = false;
    // Seeks never answer.
    bool seeksHang = false;

    void tick(AudioTime position);
    void reportBuffered(AudioTime position);
    using AudioPlayer::setBuffering;
    void setBuffering(bool buffering);
    // The end of the audio: completed at `at` (else at the duration), the play future
    // finished.
    void complete(std::optional<AudioTime> at = std::nullopt);
    void reportError(std::exception_ptr error);

    QStringList log;
    QList<double> volumes;
    QList<AudioTime> seeks;
    AudioSource lastSource;

    QFuture<std::optional<AudioTime>> setSource(const AudioSource& source, std::chrono::milliseconds limit) override;
    QFuture<void> play() override;
    QFuture<void> pause() override;
    QFuture<void> stop() override;
    QFuture<void> seek(AudioTime position) override;
    QFuture<void> setSpeed(double speed) override;
    QFuture<void> setVolume(double volume) override;

    bool playing() const override { return m_playing; }
    AudioProcessingState processingState() const override { return m_state; }
    AudioTime position() const override { return m_position; }
    std::optional<AudioTime> duration() const override { return m_duration; }
    bool hasSource() const override { return m_hasSource; }
    double speed() const { return m_speed; }

private:
    void setPlayerState(bool playing, AudioProcessingState state);
    void interruptOpen(const QString& why);
    void finishPlay();

    Clock& m_clock;
    std::deque<ScriptedOpen> m_script;
    std::shared_ptr<QPromise<std::optional<AudioTime>>> m_open;
    TimerHandle m_openLimit;
    std::shared_ptr<QPromise<void>> m_play;
    std::exception_ptr m_playFailsNow;
    std::vector<std::shared_ptr<QPromise<void>>> m_hangingSeeks;
    bool m_playing = false;
    bool m_hasSource = false;
    AudioProcessingState m_state = AudioProcessingState::idle;
    AudioTime m_position{0};
    std::optional<AudioTime> m_duration;
    double m_speed = 1.0;
};

} // namespace sq::testing
