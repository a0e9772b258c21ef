#pragma once

// Stand-in for the recitation playback service: only what the settings use of it. The audio
// engine replaces this file.

#include <QtCore/QFuture>
#include <QtCore/QObject>

namespace sq {

class QuranAudioMetadataRepository;
class QuranAudioSourceProvider;

struct QuranPlaybackState
{
    double speed = 1.0;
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

signals:
    void continueToNextSurahChanged();
    void stateChanged();
    // Every speed request, for the callers' tests.
    void playbackSpeedRequested(double speed);

private:
    bool m_continueToNextSurah = false;
    QuranPlaybackState m_state;
};

} // namespace sq
