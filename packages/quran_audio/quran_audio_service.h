#pragma once

// Stand-in for the recitation playback service: only what the settings and the page overlays
// use of it. The audio engine replaces this file.

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <chrono>
#include <optional>

namespace sq {

class QuranAudioMetadataRepository;
class QuranAudioSourceProvider;

struct QuranPlaybackState
{
    double speed = 1.0;
};

enum class QuranPlaybackStatus { Idle, Loading, Buffering, Playing, Paused, Completed, Error };

// The published playback state: of its fields, those the page overlays read. Nothing plays
// here; only tests and the reader's test screen set it.
struct QuranAudioPlaybackState
{
    QuranPlaybackStatus status = QuranPlaybackStatus::Idle;
    QString voiceId;
    std::optional<int> surahNumber;
    std::optional<int> ayahNumber;
    std::chrono::milliseconds position{0};
    bool playingOutdatedCopy = false;
};

class QuranAudioService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool continueToNextSurah READ continueToNextSurah WRITE setContinueToNextSurah NOTIFY continueToNextSurahChanged)

public:
    static constexpr double kMinSpeed = 0.75;
    static constexpr double kMaxSpeed = 2.0;

    explicit QuranAudioService(QObject* parent = nullptr);
    // Over the timing repository and the recitation sources, as start-up builds it.
    QuranAudioService(QuranAudioMetadataRepository& timings, QuranAudioSourceProvider& sources,
                      QObject* parent = nullptr);

    // When true, playing a whole surah queues every following surah up to 114.
    bool continueToNextSurah() const { return m_continueToNextSurah; }
    void setContinueToNextSurah(bool on);

    const QuranPlaybackState& currentState() const { return m_state; }
    // Clamps the speed to 0.75..2.0 and publishes it in the playback state.
    QFuture<void> setPlaybackSpeed(double speed);

    const QuranAudioPlaybackState& state() const { return m_playback; }
    // Publishes a state (tests and the test screen); notifies stateChanged every time.
    void setState(const QuranAudioPlaybackState& state);

signals:
    void continueToNextSurahChanged();
    void stateChanged();
    // Every speed request, for the callers' tests.
    void playbackSpeedRequested(double speed);

private:
    bool m_continueToNextSurah = false;
    QuranPlaybackState m_state;
    QuranAudioPlaybackState m_playback;
};

} // namespace sq
