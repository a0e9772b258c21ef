#pragma once

// The playback state as the player views follow it: republished only when something other
// than the playing position changed, so that a position tick rebuilds no player. One per
// service, owned by it (a child object), shared by every view of that service.

#include "packages/quran_audio/quran_audio_playback_state.h"

#include <QtCore/QObject>

namespace sq {

class QuranAudioService;

class CoarsePlaybackState : public QObject
{
    Q_OBJECT

public:
    // The service's own instance, made on first request with the service's current state.
    static CoarsePlaybackState& of(QuranAudioService& service);

    const QuranAudioPlaybackState& value() const { return m_value; }
    QuranAudioService& service() const { return m_service; }
    // True when the two states differ only in position, buffered position or the older-copy
    // flag; the queue list by identity, speeds that are not numbers never equal.
    static bool sameButPosition(const QuranAudioPlaybackState& a, const QuranAudioPlaybackState& b);

signals:
    void changed();

private:
    explicit CoarsePlaybackState(QuranAudioService& service);
    void onSource();

    QuranAudioService& m_service;
    QuranAudioPlaybackState m_value;
};

} // namespace sq
