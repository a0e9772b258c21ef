#pragma once

// The ways other screens reach tafsir audio (the tafsir reader, the tafsir under the ayahs,
// the tray, the player bar, the listening set-up sheet, the reciters tab). Each looks the
// controller up in the registry at every call and answers nothing without one, so those
// screens leave their tafsir controls out. UI thread.

#include "packages/quran_audio/quran_audio_playback_state.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

class QQuickItem;

namespace sq {

class QuranAudioService;
class TafsirAudioController;
struct TafsirNowPlaying;

// The tafsir-numbered (Hafs) first and last ayah of the passage heard now.
struct TafsirHeardPassage
{
    int first = 0;
    int last = 0;

    friend bool operator==(const TafsirHeardPassage&, const TafsirHeardPassage&) = default;
};

// The registered controller, or none.
TafsirAudioController* tafsirAudioController();
// The controller only while the catalogue in use is a loaded one (never the built-in one).
TafsirAudioController* tafsirAudioIfShown();
// A tap on a tafsir passage's text: plays from its first ayah unless a passage overlapping it
// is already held (playing or paused). Empty while tafsir audio is not shown.
std::function<void()> tafsirTapToListen(QQuickItem* context, int surah, int from, int to);
// The sorted, distinct edition ayahs that cover the tafsir ayahs from..to of a surah.
QList<int> tafsirPassageMushafAyahs(int surah, int from, int to);
// The Hafs range of the passage heard now in that surah.
std::optional<TafsirHeardPassage> heardTafsirPassage(int surah);
std::optional<QuranAudioPlaybackState> tafsirAudioState();
// The engine, whose `stateChanged` is the playback's notifier.
QuranAudioService* tafsirAudioPlayback();
std::optional<TafsirNowPlaying> tafsirNowPlaying(const QuranAudioPlaybackState& state);
// "الآية ٧" or "الآيات ٣–٥", the numbers through the numerals setting.
QString tafsirAyahsLabel(int first, int last);
// The voice page's route: this prefix and the voice id.
inline constexpr char16_t kTafsirVoiceRoutePrefix[] = u"/quran/tafsir-voices/";
// Start-up hands in the root navigator's push by name.
void setTafsirVoicePagePusher(std::function<bool(const QString& route)> pusher);
// Pushes the voice's page; false without a navigator.
bool openTafsirVoicePage(const QString& voiceId);

// A selection click, then playback from the ayah's passage; a refusal is toasted (at most
// three lines) while the context is still shown.
QFuture<void> playTafsirFrom(QQuickItem* context, int surah, int ayah);

} // namespace sq
