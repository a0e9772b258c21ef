/*
 * Wraps another player, passing calls on to it and repeating its signals as its own, so listeners
 * need only the wrapper. Play is the exception: its future is forked, one branch going to the
 * caller and the other watched here, so that a base which fails to start but still reports playing
 * is paused.
 */
#include "core/audio/session_safe_audio_player.h"

#include "core/async/co_future.h"
#include "core/platform/debug_log.h"

#include <QtCore/QPointer>

namespace sq {

SessionSafeAudioPlayer::SessionSafeAudioPlayer(std::unique_ptr<AudioPlayer> base, QObject* parent)
    : AudioPlayer(parent)
    , m_base(std::move(base))
{
    connect(m_base.get(), &AudioPlayer::positionChanged, this, &AudioPlayer::positionChanged);
    connect(m_base.get(), &AudioPlayer::bufferedPositionChanged, this, &AudioPlayer::bufferedPositionChanged);
    connect(m_base.get(), &AudioPlayer::durationChanged, this, &AudioPlayer::durationChanged);
    connect(m_base.get(), &AudioPlayer::playerStateChanged, this, &AudioPlayer::playerStateChanged);
    connect(m_base.get(), &AudioPlayer::playbackError, this, &AudioPlayer::playbackError);
}

SessionSafeAudioPlayer::~SessionSafeAudioPlayer() = default;

void SessionSafeAudioPlayer::setBuffering(const AudioBufferingSettings& settings)
{
    // The settings go to both, as the wrapper's inherited part and the base each hold their own.
    AudioPlayer::setBuffering(settings);
    m_base->setBuffering(settings);
}

QFuture<std::optional<AudioTime>> SessionSafeAudioPlayer::setSource(const AudioSource& source,
                                                                     std::chrono::milliseconds limit)
{
    return m_base->setSource(source, limit);
}

QFuture<void> SessionSafeAudioPlayer::play()
{
    // The caller and the guard each follow a future of their own.
    auto [forCaller, forGuard] = forkFuture(m_base->play());
    // The continuation can outlive this wrapper and its base, so the base is checked before use.
    QPointer<AudioPlayer> base = m_base.get();
    forGuard.then([base](QFuture<void> done) {
        try {
            // The future has finished by now, so this doesn't block; it rethrows the stored error.
            done.waitForFinished();
        } catch (const AudioPlatformException& e) {
            debugLog(QStringLiteral("[SessionSafeAudioPlayer] "), QStringLiteral("play failed: ") + e.message());
            if (base && base->playing())
                base->pause().onFailed([] {});
        } catch (const std::exception& e) {
            debugLog(QStringLiteral("[SessionSafeAudioPlayer] "), QStringLiteral("play failed: ") + QString::fromUtf8(e.what()));
        }
    });
    return forCaller;
}

} // namespace sq
