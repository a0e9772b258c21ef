#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QPromise>

#include <algorithm>

namespace sq {

QuranAudioService::QuranAudioService(QObject* parent)
    : QObject(parent)
{
}

QuranAudioService::QuranAudioService(QuranAudioMetadataRepository&, QuranAudioSourceProvider&, QObject* parent)
    : QObject(parent)
{
}

void QuranAudioService::setContinueToNextSurah(bool on)
{
    if (on == m_continueToNextSurah)
        return;
    m_continueToNextSurah = on;
    emit continueToNextSurahChanged();
}

QFuture<void> QuranAudioService::setPlaybackSpeed(double speed)
{
    emit playbackSpeedRequested(speed);
    const double clamped = std::clamp(speed, kMinSpeed, kMaxSpeed);
    if (clamped != m_state.speed) {
        m_state.speed = clamped;
        emit stateChanged();
    }
    QPromise<void> done;
    done.start();
    done.finish();
    return done.future();
}

void QuranAudioService::setState(const QuranAudioPlaybackState& state)
{
    m_playback = state;
    emit stateChanged();
}

} // namespace sq
