#pragma once

// Stand-in for the controller of tafsir audio, registered at start-up. The tafsir-audio work
// replaces this file.

#include <QtCore/QObject>

#include <optional>

namespace sq {

class QuranAudioService;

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
