#pragma once

// Stand-in for the controller of tafsir audio, registered at start-up, and for what the tafsir
// reader asks of its player: no voice is offered, so there is no playback to follow and no
// passage is heard. The tafsir-audio work replaces this file.

#include "packages/quran_audio/quran_audio_playback_state.h"

#include <QtCore/QList>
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

// The tafsir player's observable state: `changed` whenever it moves.
class TafsirAudioPlayback : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void changed();
};

// The tafsir-numbered first and last ayah of the recorded group heard now.
struct TafsirHeardPassage
{
    int first = 0;
    int last = 0;

    friend bool operator==(const TafsirHeardPassage&, const TafsirHeardPassage&) = default;
};

// The registered controller when its catalogue has a voice: none.
TafsirAudioController* tafsirAudioIfShown();
// The player's notifier: none.
TafsirAudioPlayback* tafsirAudioPlayback();
// The player's state: none.
std::optional<QuranAudioPlaybackState> tafsirAudioState();
// The group heard now of a surah: none.
std::optional<TafsirHeardPassage> heardTafsirPassage(int surah);
// The sorted, distinct edition ayahs that cover the tafsir ayahs from..to of a surah.
QList<int> tafsirPassageMushafAyahs(int surah, int from, int to);

} // namespace sq
