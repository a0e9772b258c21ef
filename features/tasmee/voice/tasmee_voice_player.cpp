/*
 * Plays a stretch of a sitting's voice by having the store write it as a WAV scratch file and
 * opening that in an audio player. toggle() sets the state, gets the file, waits for the
 * before-play hook and goes on to open(), which waits for the source and then plays. Each toggle()
 * or stop() moves m_generation on, and a continuation acts only if the number it captured is still
 * current. Failures along the way end in stop(), which puts the state back to idle.
 */
#include "features/tasmee/voice/tasmee_voice_player.h"

#include "core/async/co_future.h"
#include "core/audio/mpv_audio_player.h"
#include "core/audio/session_safe_audio_player.h"
#include "features/tasmee/voice/tasmee_voice_store.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>

#include <atomic>
#include <chrono>

namespace sq {

namespace {

constexpr std::chrono::milliseconds kOpenLimit{10000};

// The process id and a counter keep players apart, in one process or several that share the
// folder: process 4711 gets playback-4711-1.wav, then playback-4711-2.wav.
QString nextScratchName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("playback-%1-%2.wav").arg(QCoreApplication::applicationPid()).arg(++counter);
}

} // namespace

TasmeeVoicePlayer::TasmeeVoicePlayer(TasmeeVoiceStore& store, BeforePlay beforePlay, PlayerFactory makePlayer,
                                     QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_beforePlay(std::move(beforePlay))
    , m_makePlayer(std::move(makePlayer))
    , m_scratchName(nextScratchName())
{
}

TasmeeVoicePlayer::~TasmeeVoicePlayer()
{
    dispose();
}

double TasmeeVoicePlayer::progress() const
{
    // Guards the division. The clamp below is for a position past the length: 5200 of 5000 ms
    // gives 1.0.
    if (m_lengthMs < 1)
        return 0.0;
    return std::clamp(double(m_positionMs) / double(m_lengthMs), 0.0, 1.0);
}

void TasmeeVoicePlayer::toggle(const QString& sittingId, const TasmeeVoiceClip& clip)
{
    if (isPlaying(clip.key)) {
        stop();
        return;
    }
    stop();
    m_key = clip.key;
    m_preparing = true;
    m_lengthMs = clip.durationMs();
    m_positionMs = 0;
    // Taken after stop() has moved the number too: from 4, stop() makes it 5 and this clip gets 6,
    // so whatever still waits with 4 drops out.
    const quint64 generation = ++m_generation;
    emit changed();

    const std::optional<QString> wav = m_store.wavFor(sittingId, clip, m_scratchName);
    // A slot on changed() may have called toggle() or stop() in the meantime; the state then
    // belongs to that call.
    if (generation != m_generation)
        return;
    if (!wav) {
        m_key.clear();
        m_preparing = false;
        emit changed();
        return;
    }
    QFuture<void> ready = m_beforePlay ? m_beforePlay() : doneFuture();
    // The continuations may run after this object is gone, so they hold a QPointer and test it
    // before the generation.
    QPointer<TasmeeVoicePlayer> self(this);
    const QString path = *wav;
    ready.then([self, generation, path] {
            if (self && generation == self->m_generation)
                self->open(path, generation);
        })
        .onFailed([self, generation] {
            if (self && generation == self->m_generation)
                self->stop();
        });
}

void TasmeeVoicePlayer::ensurePlayer()
{
    // Made once and kept for later clips, so its two signals are connected only once.
    if (m_player)
        return;
    std::unique_ptr<AudioPlayer> base =
        m_makePlayer ? m_makePlayer() : std::make_unique<MpvAudioPlayer>(QStringList{m_store.folder()});
    m_player = std::make_unique<SessionSafeAudioPlayer>(std::move(base));
    m_positionSubscription = connect(m_player.get(), &AudioPlayer::positionChanged, this, [this](AudioTime position) {
        m_positionMs = std::chrono::duration_cast<std::chrono::milliseconds>(position).count();
        // A position reported after stop() has cleared the key notifies nobody.
        if (!m_key.isEmpty())
            emit changed();
    });
    m_stateSubscription = connect(m_player.get(), &AudioPlayer::playerStateChanged, this,
                                  [this](bool, AudioProcessingState state) {
                                      if (state == AudioProcessingState::completed)
                                          stop();
                                  });
}

void TasmeeVoicePlayer::open(const QString& wav, quint64 generation)
{
    QPointer<TasmeeVoicePlayer> self(this);
    // ensurePlayer() and setSource() may throw before there is a future to carry the failure; the
    // catch gives that the same end as a failed future.
    try {
        ensurePlayer();
        m_player->setSource(AudioSource::file(wav), kOpenLimit)
            .then([self, generation](std::optional<AudioTime> duration) {
                if (!self || generation != self->m_generation)
                    return;
                // The player's own duration replaces the one worked out from the clip, which stays
                // when the player reports none.
                if (duration)
                    self->m_lengthMs = std::chrono::duration_cast<std::chrono::milliseconds>(*duration).count();
                self->m_preparing = false;
                emit self->changed();
                self->m_player->play().onFailed([self, generation] {
                    if (self && generation == self->m_generation)
                        self->stop();
                });
            })
            .onFailed([self, generation] {
                if (self && generation == self->m_generation)
                    self->stop();
            });
    } catch (...) {
        stop();
    }
}

void TasmeeVoicePlayer::stop()
{
    const bool wasCurrent = !m_key.isEmpty();
    m_key.clear();
    m_preparing = false;
    m_positionMs = 0;
    m_lengthMs = 0;
    // Moved on even when nothing is current, so a step still waiting can never start playback
    // after a stop.
    ++m_generation;
    if (!wasCurrent)
        return;
    // The state is already idle at this point, so a failed stop has nothing left to undo.
    if (m_player)
        m_player->stop().onFailed([] {});
    emit changed();
}

void TasmeeVoicePlayer::dispose()
{
    // stop() needs the player, so it comes before the reset; the player goes before the file is
    // removed, since some platforms will not delete a file that is still open.
    stop();
    disconnect(m_positionSubscription);
    disconnect(m_stateSubscription);
    m_player.reset();
    QFile::remove(QDir(m_store.folder()).filePath(m_scratchName));
}

} // namespace sq
