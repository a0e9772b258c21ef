#pragma once

// What tafsir audio holds now, for the views that mark or offer the heard passage: it takes
// the controller once, follows the service and the engine's states, and tells `changed` only
// when (what is heard, the status) differs from the last pair, so position reports inside one
// passage and phase cost nothing. `serviceChanged` follows the catalogue, voice and settings.
// QML: TafsirNowPlayingWatch; `nowPlaying` is {voiceId, voiceName, surah, phase, firstAyah,
// lastAyah} (0 for an ayah not known) or null.

#include "features/tafsir_audio/tafsir_audio.h"
#include "features/tafsir_audio/tafsir_audio_controller.h"
#include "packages/quran_audio/quran_audio_playback_state.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

class TafsirNowPlayingWatch : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasController READ hasController CONSTANT)
    Q_PROPERTY(QVariant nowPlaying READ nowPlayingValue NOTIFY changed)
    Q_PROPERTY(QString status READ statusText NOTIFY changed)
    Q_PROPERTY(int changes READ changes NOTIFY changed)

public:
    explicit TafsirNowPlayingWatch(QObject* parent = nullptr);

    bool hasController() const { return m_controller != nullptr; }
    TafsirAudioController* controller() const { return m_controller; }
    const std::optional<TafsirNowPlaying>& now() const { return m_now; }
    std::optional<QuranPlaybackStatus> status() const { return m_status; }
    QVariant nowPlayingValue() const;
    QString statusText() const { return m_status ? statusName(*m_status) : QString(); }
    int changes() const { return m_changes; }

signals:
    void changed();
    void serviceChanged();

private:
    void tick();

    QPointer<TafsirAudioController> m_controller;
    std::optional<TafsirNowPlaying> m_now;
    std::optional<QuranPlaybackStatus> m_status;
    int m_changes = 0;
};

} // namespace sq
