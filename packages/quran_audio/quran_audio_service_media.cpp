// The now-playing item of QuranAudioService: the last title, surah and ayah prepared, with
// the reciter's art resolved to a file. The desktop has no system media control to hand it
// to; the service keeps it as a value for the console and for a platform that has one.

#include "packages/quran_audio/quran_audio_service.h"

#include "packages/quran_audio/quran_audio_source_provider.h"

namespace sq {

void QuranAudioService::publishMediaItem(const QString& title, std::optional<int> ayah, std::optional<int> surah)
{
    m_mediaTitle = title;
    m_mediaAyah = ayah;
    m_mediaSurah = surah ? surah : m_loadedSurah;
    emit mediaItemChanged();
    if (m_mediaSurah)
        prepareMediaItem(*m_mediaSurah, title, ayah);
}

void QuranAudioService::republishMediaItem()
{
    if (!m_mediaTitle.isEmpty() && m_mediaSurah)
        prepareMediaItem(*m_mediaSurah, m_mediaTitle, m_mediaAyah);
}

CoFuture<void> QuranAudioService::prepareMediaItem(int surah, QString title, std::optional<int> ayah)
{
    const qint64 generation = ++m_mediaGeneration;
    const QString voice = m_voiceId;
    const QUrl keptArt = m_nowPlaying.voiceId == voice ? m_nowPlaying.artUri : QUrl();
    m_nowPlaying = QuranNowPlayingItem{title, surah, ayah, voice, keptArt};
    const std::optional<Recitation> recitation = m_sources ? m_sources->recitationOrNull(voice) : std::nullopt;
    if (!recitation)
        co_return;
    const std::optional<QUrl> art =
        co_await awaitWhile(m_life, m_art->resolve(voice, recitation->imageUrl.value_or(QString())));
    if (generation != m_mediaGeneration)
        co_return;
    m_nowPlaying.artUri = art.value_or(QUrl());
    emit mediaItemChanged();
}

} // namespace sq
