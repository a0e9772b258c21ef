#pragma once

// The reciter views' Qt Quick tests: a scripted download controller with a surah of every
// row state, a playback service on a scripted player, and hooks that put a reciter screen
// (selected, not selected, gone, picking) or a transport bar into a scene.

#include "core/async/clock.h"
#include "features/quran_audio/testing/listening_doubles.h"
#include "features/quran_audio/testing/reciter_doubles.h"
#include "packages/quran_audio/quran_audio_metadata_repository.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

#include <QtCore/QObject>

#include <memory>

namespace sq::testing {

class ReciterQmlHooks : public QObject
{
    Q_OBJECT
public:
    explicit ReciterQmlHooks(QObject* parent);
    ~ReciterQmlHooks() override;

    Q_INVOKABLE QString voice() const;
    // "selected", "notSelected", "gone", "picking", "empty".
    Q_INVOKABLE void stage(QObject* detailState, const QString& scene);
    // One surah's state changes ("downloading 0.6", "downloaded").
    Q_INVOKABLE void publish(int surah, const QString& what);
    // The queue of surahs 1..3 playing (or nothing), for the transport bar.
    Q_INVOKABLE void playQueue(bool on);
    Q_INVOKABLE QObject* service() const;
    Q_INVOKABLE QStringList commands() const { return m_downloads.commands; }

private:
    ManualClock m_clock{1'000'000};
    NoopQuranAudioCacheStore m_store;
    std::unique_ptr<QuranAudioSourceProvider> m_provider;
    FallbackQuranAudioMetadataRepository m_timings;
    std::unique_ptr<QuranAudioService> m_service;
    ScriptedListeningEngine m_engine;
    ScriptedReciterDownloads m_downloads;
};

} // namespace sq::testing
