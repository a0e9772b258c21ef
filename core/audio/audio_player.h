#pragma once

// The audio player as the recitation engine, the recitation practice clips and tafsir audio
// use it: open a source within a time limit, play (the future finishes when playback stops),
// pause, stop, seek, speed and volume, and the player's reports (position, buffered
// position, duration, processing state, errors). MpvAudioPlayer is the real one;
// FakeAudioPlayer (core/audio/testing) is scripted by tests. UI thread only.

#include "core/platform/error.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QUrl>

#include <chrono>
#include <exception>
#include <optional>

namespace sq {

using AudioTime = std::chrono::microseconds;

enum class AudioProcessingState { idle, loading, buffering, ready, completed };
QString toString(AudioProcessingState state);

// A failure the player reports: its code and its message (may be empty).
class AudioPlayerException : public Error
{
public:
    AudioPlayerException(int code, const QString& message);
    int code() const { return m_code; }
    const QString& playerMessage() const { return m_playerMessage; }
    void raise() const override { throw *this; }
    AudioPlayerException* clone() const override { return new AudioPlayerException(*this); }

private:
    int m_code;
    QString m_playerMessage;
};

// A failure of the platform around the player (the audio session, a system call), with a
// short code such as "abort".
class AudioPlatformException : public Error
{
public:
    AudioPlatformException(const QString& code, const QString& message);
    const QString& code() const { return m_code; }
    const QString& platformMessage() const { return m_platformMessage; }
    void raise() const override { throw *this; }
    AudioPlatformException* clone() const override { return new AudioPlatformException(*this); }

private:
    QString m_code;
    QString m_platformMessage;
};

// An open overtaken by another open or a stop, or a play ended by an open.
SQ_DECLARE_ERROR(AudioInterrupted);
// A wait on the player that ran out of time.
SQ_DECLARE_ERROR(AudioTimeout);

// How far ahead and behind the player buffers a stream. A back end without such settings
// ignores them.
struct AudioBufferingSettings
{
    AudioTime minBuffer = std::chrono::seconds(120);
    AudioTime maxBuffer = std::chrono::seconds(600);
    AudioTime startAfter = std::chrono::milliseconds(2500);
    AudioTime resumeAfterStall = std::chrono::seconds(5);
    bool preferTimeOverSize = true;
    AudioTime backBuffer = std::chrono::seconds(180);
};

// What may be opened: a stream (an https address, or http to this machine) or a local file.
struct AudioSource
{
    enum class Kind { stream, localFile };
    Kind kind = Kind::stream;
    QUrl url;     // for a stream
    QString path; // for a local file

    static AudioSource stream(const QUrl& url) { return {Kind::stream, url, {}}; }
    static AudioSource file(const QString& path) { return {Kind::localFile, {}, path}; }
    QString describe() const;
};

class AudioPlayer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~AudioPlayer() override = default;

    virtual void setBuffering(const AudioBufferingSettings& settings) { m_buffering = settings; }
    const AudioBufferingSettings& buffering() const { return m_buffering; }

    // Opens the source, paused at its start, within the time limit: the duration when known.
    // Fails with AudioPlayerException (refused or failed source), AudioTimeout, or
    // AudioInterrupted when another open or a stop comes first.
    virtual QFuture<std::optional<AudioTime>> setSource(const AudioSource& source, std::chrono::milliseconds limit) = 0;
    // Starts playing; the future finishes when playback stops (pause, stop, the end) and
    // fails with AudioPlayerException when playback fails.
    virtual QFuture<void> play() = 0;
    virtual QFuture<void> pause() = 0;
    virtual QFuture<void> stop() = 0;
    virtual QFuture<void> seek(AudioTime position) = 0;
    virtual QFuture<void> setSpeed(double speed) = 0;
    // 0..1.
    virtual QFuture<void> setVolume(double volume) = 0;

    virtual bool playing() const = 0;
    virtual AudioProcessingState processingState() const = 0;
    virtual AudioTime position() const = 0;
    virtual std::optional<AudioTime> duration() const = 0;
    // A source is open (or opening).
    virtual bool hasSource() const = 0;

signals:
    void positionChanged(sq::AudioTime position);
    void bufferedPositionChanged(sq::AudioTime position);
    void durationChanged(std::optional<sq::AudioTime> duration);
    void playerStateChanged(bool playing, sq::AudioProcessingState state);
    // A playback error outside any call's future (a stream that broke while playing).
    void playbackError(std::exception_ptr error);

private:
    AudioBufferingSettings m_buffering;
};

} // namespace sq
