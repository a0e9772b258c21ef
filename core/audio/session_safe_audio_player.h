#pragma once

// The player the recitation engine and the practice clips use: the base player's operations
// unchanged, except that a failed start never leaves the base marked as playing.

#include "core/audio/audio_player.h"

#include <memory>

namespace sq {

class SessionSafeAudioPlayer final : public AudioPlayer
{
    Q_OBJECT

public:
    explicit SessionSafeAudioPlayer(std::unique_ptr<AudioPlayer> base, QObject* parent = nullptr);
    ~SessionSafeAudioPlayer() override;

    AudioPlayer& base() const { return *m_base; }

    void setBuffering(const AudioBufferingSettings& settings) override;
    QFuture<std::optional<AudioTime>> setSource(const AudioSource& source, std::chrono::milliseconds limit) override;
    // The base's play future, given back as it is; on a platform failure while the base
    // still reports playing, the base is paused (its errors ignored).
    QFuture<void> play() override;
    QFuture<void> pause() override { return m_base->pause(); }
    QFuture<void> stop() override { return m_base->stop(); }
    QFuture<void> seek(AudioTime position) override { return m_base->seek(position); }
    QFuture<void> setSpeed(double speed) override { return m_base->setSpeed(speed); }
    QFuture<void> setVolume(double volume) override { return m_base->setVolume(volume); }

    bool playing() const override { return m_base->playing(); }
    AudioProcessingState processingState() const override { return m_base->processingState(); }
    AudioTime position() const override { return m_base->position(); }
    std::optional<AudioTime> duration() const override { return m_base->duration(); }
    bool hasSource() const override { return m_base->hasSource(); }

private:
    std::unique_ptr<AudioPlayer> m_base;
};

} // namespace sq
