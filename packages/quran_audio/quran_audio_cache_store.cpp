/*
 * Null-object half of the store: the queries finish at once with an empty optional, and the save
 * finishes at once without using its text. The futures are already complete when returned, so a
 * caller written against the interface needs no special case for having no storage.
 */
#include "packages/quran_audio/quran_audio_cache_store.h"

namespace sq {

QuranAudioCacheStore::~QuranAudioCacheStore() = default;

QFuture<std::optional<LocalSurahAudio>> NoopQuranAudioCacheStore::describeLocalSurah(const QString&, int)
{
    return QtFuture::makeReadyFuture(std::optional<LocalSurahAudio>());
}

QFuture<std::optional<QString>> NoopQuranAudioCacheStore::getLocalSurahPath(const QString&, int)
{
    return QtFuture::makeReadyFuture(std::optional<QString>());
}

QFuture<std::optional<QString>> NoopQuranAudioCacheStore::getLocalTimingPath(const QString&, int)
{
    return QtFuture::makeReadyFuture(std::optional<QString>());
}

QFuture<std::optional<QString>> NoopQuranAudioCacheStore::getLocalWordTimingPath(const QString&, int)
{
    return QtFuture::makeReadyFuture(std::optional<QString>());
}

QFuture<void> NoopQuranAudioCacheStore::saveWordTiming(const QString&, int, const QString&)
{
    return QtFuture::makeReadyFuture();
}

} // namespace sq
