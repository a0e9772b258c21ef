#pragma once

// Stand-ins for the controllers of recitation downloads and of tafsir audio, registered at
// start-up. The audio screens' and the tafsir-audio work replace this file.

#include <QtCore/QObject>

#include <optional>

namespace sq {

class DoreWordTimingRepository;
class LocalQuranAudioCacheStore;
class QuranAudioMetadataRepository;
class QuranAudioService;
class QuranAudioSourceProvider;

class QuranAudioDownloadController : public QObject
{
    Q_OBJECT

public:
    QuranAudioDownloadController(LocalQuranAudioCacheStore& cache, QuranAudioMetadataRepository& timings,
                                 QuranAudioSourceProvider& sources, DoreWordTimingRepository& wordTimings);
};

// Owns the tafsir audio service and its file store.
class TafsirAudioController : public QObject
{
    Q_OBJECT

public:
    explicit TafsirAudioController(QuranAudioService& playback);
    QuranAudioService& playback() const { return m_playback; }
    // The tafsir catalogue offers no voice yet, and no tafsir voice is current.
    bool offersVoices() const { return false; }
    std::optional<int> nowPlayingSurah() const { return std::nullopt; }

private:
    QuranAudioService& m_playback;
};

} // namespace sq
