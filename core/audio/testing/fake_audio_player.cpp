/*
 * Stands in for a real player in tests: it plays nothing, records the calls made to it and lets
 * the test cause what playback would. Each open takes the next scripted outcome and either settles
 * at once or hangs until the test or the clock's time limit ends it. A play stays pending until
 * the test completes or fails it, or until another call ends it. Times come from the given Clock,
 * so a test decides when a limit runs out.
 */
#include "core/audio/testing/fake_audio_player.h"

#include "core/async/co_future.h"

namespace sq::testing {

namespace {
QString ms(AudioTime t)
{
    // Whole milliseconds with the rest cut off: 1999 microseconds give "1".
    return QString::number(t.count() / 1000);
}
} // namespace

FakeAudioPlayer::FakeAudioPlayer(Clock& clock, QObject* parent)
    : AudioPlayer(parent)
    , m_clock(clock)
{
}

FakeAudioPlayer::~FakeAudioPlayer()
{
    m_openLimit.cancel();
}

// Signals on every call, even when nothing changed.
void FakeAudioPlayer::setPlayerState(bool playing, AudioProcessingState state)
{
    m_playing = playing;
    m_state = state;
    emit playerStateChanged(m_playing, m_state);
}

void FakeAudioPlayer::interruptOpen(const QString& why)
{
    m_openLimit.cancel();
    if (!m_open)
        return;
    auto open = std::exchange(m_open, nullptr);
    open->setException(AudioInterrupted(why));
    open->finish();
}

void FakeAudioPlayer::finishPlay()
{
    if (auto play = std::exchange(m_play, nullptr))
        play->finish();
}

QFuture<std::optional<AudioTime>> FakeAudioPlayer::setSource(const AudioSource& source, std::chrono::milliseconds limit)
{
    log << QStringLiteral("open ") + source.describe();
    lastSource = source;
    interruptOpen(QStringLiteral("another source was opened"));
    finishPlay();
    // With the script used up, an open succeeds with defaultDuration.
    ScriptedOpen next = opens(defaultDuration);
    if (!m_script.empty()) {
        next = std::move(m_script.front());
        m_script.pop_front();
    }
    m_hasSource = true;
    m_position = AudioTime{0};
    m_duration.reset();
    // Loading is reported even when the outcome follows at once, so listeners see loading and then
    // ready or idle.
    setPlayerState(false, AudioProcessingState::loading);
    QPromise<std::optional<AudioTime>> now;
    now.start();
    switch (next.outcome) {
    case ScriptedOpen::Outcome::open:
        m_duration = next.duration;
        emit durationChanged(m_duration);
        setPlayerState(false, AudioProcessingState::ready);
        now.addResult(next.duration);
        now.finish();
        return now.future();
    case ScriptedOpen::Outcome::fail:
        m_hasSource = false;
        setPlayerState(false, AudioProcessingState::idle);
        now.setException(next.error);
        now.finish();
        return now.future();
    case ScriptedOpen::Outcome::hang:
        break;
    }
    // Only a hanging open gets this far. It ends through finishOpen, failOpen, a stop, another
    // open or the limit, and whichever comes first takes the promise out, leaving nothing for the
    // others.
    m_open = std::make_shared<QPromise<std::optional<AudioTime>>>();
    m_open->start();
    m_openLimit = m_clock.singleShot(limit.count(), this, [this] {
        if (!m_open)
            return;
        auto open = std::exchange(m_open, nullptr);
        // The state turns idle before the future fails, so a continuation sees the player without
        // a source.
        m_hasSource = false;
        setPlayerState(false, AudioProcessingState::idle);
        open->setException(AudioTimeout(QStringLiteral("opening the audio timed out")));
        open->finish();
    });
    return m_open->future();
}

void FakeAudioPlayer::finishOpen(std::optional<AudioTime> duration)
{
    m_openLimit.cancel();
    auto open = std::exchange(m_open, nullptr);
    if (!open)
        return;
    m_duration = duration;
    emit durationChanged(m_duration);
    setPlayerState(false, AudioProcessingState::ready);
    open->addResult(duration);
    open->finish();
}

void FakeAudioPlayer::failOpen(std::exception_ptr error)
{
    m_openLimit.cancel();
    auto open = std::exchange(m_open, nullptr);
    if (!open)
        return;
    m_hasSource = false;
    setPlayerState(false, AudioProcessingState::idle);
    open->setException(error);
    open->finish();
}

QFuture<void> FakeAudioPlayer::play()
{
    log << QStringLiteral("play");
    finishPlay();
    // Playing is reported before a scripted failure and stays set after it, which is the state
    // SessionSafeAudioPlayer answers with a pause.
    setPlayerState(true, m_state);
    // The error is used up here, so only one play fails by it.
    if (auto error = std::exchange(m_playFailsNow, nullptr)) {
        QPromise<void> failed;
        failed.start();
        failed.setException(error);
        failed.finish();
        return failed.future();
    }
    m_play = std::make_shared<QPromise<void>>();
    m_play->start();
    return m_play->future();
}

// Fails a play already under way and leaves m_playing as it was; without a pending play it does
// nothing.
void FakeAudioPlayer::failPlay(std::exception_ptr error)
{
    auto play = std::exchange(m_play, nullptr);
    if (!play)
        return;
    play->setException(error);
    play->finish();
}

QFuture<void> FakeAudioPlayer::pause()
{
    log << QStringLiteral("pause");
    finishPlay();
    setPlayerState(false, m_state);
    return doneFuture();
}

QFuture<void> FakeAudioPlayer::stop()
{
    log << QStringLiteral("stop");
    interruptOpen(QStringLiteral("the player was stopped"));
    finishPlay();
    m_hasSource = false;
    m_position = AudioTime{0};
    m_duration.reset();
    setPlayerState(false, AudioProcessingState::idle);
    return doneFuture();
}

QFuture<void> FakeAudioPlayer::seek(AudioTime position)
{
    log << QStringLiteral("seek ") + ms(position);
    seeks << position;
    if (seeksHang) {
        auto hanging = std::make_shared<QPromise<void>>();
        hanging->start();
        // The promise is kept because a QPromise destroyed unfinished would cancel its future
        // instead of leaving it pending. The position doesn't move.
        m_hangingSeeks.push_back(hanging);
        return hanging->future();
    }
    m_position = position;
    // Seeking away from the end makes the player ready again, without a state signal.
    if (m_state == AudioProcessingState::completed)
        m_state = AudioProcessingState::ready;
    return doneFuture();
}

QFuture<void> FakeAudioPlayer::setSpeed(double speed)
{
    log << QStringLiteral("speed ") + QString::number(speed);
    m_speed = speed;
    return doneFuture();
}

QFuture<void> FakeAudioPlayer::setVolume(double volume)
{
    // Recorded before the failure check, so refused volumes are listed too.
    volumes << volume;
    if (volumeFails)
        return failedFuture(AudioPlayerException(1, QStringLiteral("volume refused")));
    return doneFuture();
}

void FakeAudioPlayer::tick(AudioTime position)
{
    m_position = position;
    // Each tick is signalled directly, with no limit on how often.
    emit positionChanged(position);
}

void FakeAudioPlayer::reportBuffered(AudioTime position)
{
    emit bufferedPositionChanged(position);
}

void FakeAudioPlayer::setBuffering(bool buffering)
{
    setPlayerState(m_playing, buffering ? AudioProcessingState::buffering : AudioProcessingState::ready);
}

void FakeAudioPlayer::complete(std::optional<AudioTime> at)
{
    // The end position is the one given, else the known duration, else the position stays where it
    // was.
    if (at)
        m_position = *at;
    else if (m_duration)
        m_position = *m_duration;
    finishPlay();
    // m_playing is kept, so a player that was playing reports completed while still marked as
    // playing.
    setPlayerState(m_playing, AudioProcessingState::completed);
}

void FakeAudioPlayer::reportError(std::exception_ptr error)
{
    emit playbackError(error);
}

} // namespace sq::testing
