#pragma once

// The player views' Qt Quick tests: a playback service on a scripted player, the listening
// doubles, and hooks that put a player state into each scene (not set up, armed,
// downloading, playing, the listener's turn, an error).

#include "core/async/clock.h"
#include "core/audio/testing/fake_audio_player.h"
#include "features/quran_audio/player/bottom_bar_player_state.h"
#include "features/quran_audio/testing/listening_doubles.h"
#include "packages/quran_audio/quran_audio_metadata_repository.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

#include <QtCore/QObject>

namespace sq::testing {

class PlayerQmlHooks : public QObject
{
    Q_OBJECT
public:
    explicit PlayerQmlHooks(QObject* parent);
    ~PlayerQmlHooks() override;

    // Puts the player onto the doubles in one of the scenes: "notSetUp", "armed",
    // "downloading", "playing", "turn", "error", "idle".
    Q_INVOKABLE void stage(QObject* player, const QString& scene);
    // Publishes n position-only reports; answers the player's rebuilds meanwhile.
    Q_INVOKABLE int tickPositions(QObject* player, int n);

private:
    ManualClock m_clock{1'000'000};
    NoopQuranAudioCacheStore m_store;
    std::unique_ptr<QuranAudioSourceProvider> m_provider;
    FallbackQuranAudioMetadataRepository m_timings;
    std::unique_ptr<QuranAudioService> m_service;
    ScriptedListeningEngine m_engine;
    ScriptedListeningEngine m_noEngine;
    ScriptedListeningDownloads m_downloads;
};

} // namespace sq::testing
