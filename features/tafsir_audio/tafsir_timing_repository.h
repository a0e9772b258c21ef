#pragma once

// Finds, fetches and keeps the timing files of tafsir voices, and serves them to the engine as
// its timing source for tafsir voices. A surah's timings are read from the store's file
// first, else fetched from the voice's timing address (and the file written for next time);
// they are kept in memory for the life of the service. Callers asking at once for the same
// surah share one load. Runs on the UI thread.

#include "core/async/co_future.h"
#include "core/async/shared_result.h"
#include "features/tafsir_audio/tafsir_fetch.h"
#include "features/tafsir_audio/tafsir_timings.h"
#include "features/tafsir_audio/tafsir_voice.h"
#include "packages/quran_audio/quran_audio_metadata_repository.h"

#include <QtCore/QHash>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class TafsirAudioStore;

class TafsirTimingRepository final : public QuranAudioMetadataRepository
{
public:
    // The voice of the catalogue in use with that id, or none.
    using VoiceLookup = std::function<std::optional<TafsirVoice>(const QString& id)>;
    using Timings = std::optional<TafsirSurahTimings>;

    // Timing files on the server: the head in 20 s, the body 20 s after it, at most 1 MiB.
    static TafsirFetchLimits fetchLimits();

    TafsirTimingRepository(TafsirAudioStore& store, VoiceLookup voices, TafsirClientFactory clients = {},
                           TafsirFetchLimits limits = fetchLimits());
    ~TafsirTimingRepository() override;

    QString sourceName() const override { return QStringLiteral("tafsir"); }

    // The cached timings at once, else the shared load. Nothing is cached for a miss, so the
    // next call tries again; an error reading an existing file fails the load.
    QFuture<Timings> tafsirTimings(const QString& voiceId, int surah);
    // Without waiting or any file or network work.
    std::shared_ptr<const TafsirSurahTimings> cached(const QString& voiceId, int surah) const;
    // Drops a cached entry, after a newer timing file was written.
    void forget(const QString& voiceId, int surah);
    // The timing file's text from the server, or none.
    QFuture<std::optional<QByteArray>> fetchTimings(const TafsirVoice& voice, int surah);

    QFuture<std::optional<SurahAyahTimings>> getSurahTimings(const QString& id, int surah) override;
    QFuture<std::optional<AyahTiming>> getAyahTiming(const QString& id, int surah, int ayah) override;

private:
    CoFuture<Timings> load(QString voiceId, int surah);

    TafsirAudioStore& m_store;
    VoiceLookup m_voices;
    TafsirClientFactory m_clients;
    TafsirFetchLimits m_limits;
    QHash<QString, std::shared_ptr<const TafsirSurahTimings>> m_cache;
    QHash<QString, std::shared_ptr<SharedResult<Timings>>> m_loads;
    // A load in flight ends with the repository.
    CoLifetime m_life;
};

// The key of a voice's surah: "<voice id>/<surah>".
QString tafsirSurahKey(const QString& voiceId, int surah);

// Writes a timing file whole through a temporary file; false when it cannot. In a worker.
QFuture<bool> writeTafsirTimingFile(const QString& path, const QByteArray& text);

} // namespace sq
