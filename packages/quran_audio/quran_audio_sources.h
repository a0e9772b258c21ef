#pragma once

// Stand-ins for the local audio cache and the timing repositories that start-up wires
// together: only their construction as the audio engine's are built. The audio engine
// replaces this file.

#include "packages/quran_audio/quran_audio_cache_store.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <memory>
#include <vector>

namespace sq {

class QuranAudioService;

// Initialises the media back end (libmpv) of the recitation player.
class QuranAudioBackend
{
public:
    QuranAudioBackend() = delete;
    static void initialize();
    static bool isInitialized();
};

// The local audio cache ("quran_audio"): holds nothing yet, so every question gets none.
class LocalQuranAudioCacheStore final : public NoopQuranAudioCacheStore
{
public:
    LocalQuranAudioCacheStore() = default;
};

// A source of ayah and word timings.
class QuranAudioMetadataRepository
{
public:
    virtual ~QuranAudioMetadataRepository() = default;
    virtual QString sourceName() const = 0;
};

// Timings downloaded beside the audio files.
class FileQuranAudioMetadataRepository final : public QuranAudioMetadataRepository
{
public:
    explicit FileQuranAudioMetadataRepository(QuranAudioSourceProvider& provider) : m_provider(provider) {}
    QString sourceName() const override { return QStringLiteral("file"); }

private:
    QuranAudioSourceProvider& m_provider;
};

// Timings packaged under "assets/data/quran_audio".
class AssetQuranAudioMetadataRepository final : public QuranAudioMetadataRepository
{
public:
    explicit AssetQuranAudioMetadataRepository(QuranAudioSourceProvider& provider) : m_provider(provider) {}
    QString sourceName() const override { return QStringLiteral("asset"); }

private:
    QuranAudioSourceProvider& m_provider;
};

// Timings published by the audio server ("/timings").
class PublishedAyahTimingsRepository final : public QuranAudioMetadataRepository
{
public:
    PublishedAyahTimingsRepository(QUrl base, int timeoutMs) : m_base(std::move(base)), m_timeoutMs(timeoutMs) {}
    QString sourceName() const override { return QStringLiteral("published"); }
    QUrl base() const { return m_base; }

private:
    QUrl m_base;
    int m_timeoutMs;
};

// Word timings of the word-timing server ("/timing-data-dore").
class DoreWordTimingRepository final : public QuranAudioMetadataRepository
{
public:
    DoreWordTimingRepository(QuranAudioSourceProvider& provider, QUrl base, int timeoutMs)
        : m_provider(provider), m_base(std::move(base)), m_timeoutMs(timeoutMs)
    {
    }
    QString sourceName() const override { return QStringLiteral("word timings"); }
    QUrl base() const { return m_base; }

private:
    QuranAudioSourceProvider& m_provider;
    QUrl m_base;
    int m_timeoutMs;
};

// Timings of the public recitation interface ("/api/v3/ayat_timing").
class Mp3QuranTimingRepository final : public QuranAudioMetadataRepository
{
public:
    Mp3QuranTimingRepository(QuranAudioSourceProvider& provider, QUrl base, int timeoutMs)
        : m_provider(provider), m_base(std::move(base)), m_timeoutMs(timeoutMs)
    {
    }
    QString sourceName() const override { return QStringLiteral("mp3quran"); }
    QUrl base() const { return m_base; }

private:
    QuranAudioSourceProvider& m_provider;
    QUrl m_base;
    int m_timeoutMs;
};

// Asks its repositories in order and answers with the first non-empty answer. It owns the
// members given as owned; the others (the registered word timings) outlive it.
class FallbackQuranAudioMetadataRepository final : public QuranAudioMetadataRepository
{
public:
    struct Member
    {
        QuranAudioMetadataRepository* repository = nullptr;
        std::unique_ptr<QuranAudioMetadataRepository> owned;
    };
    explicit FallbackQuranAudioMetadataRepository(std::vector<Member> members) : m_members(std::move(members)) {}
    QString sourceName() const override { return QStringLiteral("fallback"); }
    // The members' source names in the order they are asked.
    QStringList order() const;

private:
    std::vector<Member> m_members;
};

// Loads "quran_audio_resume_point.json" into the service once and saves its later changes.
void keepResumePointOnDevice(QuranAudioService& service);
bool resumePointKeptOnDevice(const QuranAudioService& service);

} // namespace sq
