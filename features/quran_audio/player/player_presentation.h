#pragma once

// What the reader's player shows and offers, worked out from the coarse playback state, the
// download state of the surah it is about, the reader's surah and the recitation: the title,
// the band's and the card's status lines, the subtitle, the play icon, the progress, the flags
// and the commands that are possible now. Pure: the views and the tests call it alike.

#include "packages/quran_audio/quran_audio_playback_state.h"

#include <QtCore/QString>

#include <functional>
#include <optional>

namespace sq {

// The parts of a surah's download state the player reads.
struct PlayerSurahDownload
{
    bool downloading = false; // audio downloading or verifying, or timings downloading
    double progress = 0;
    bool cacheValid = false;
    bool brokenLocalAudio = false;
    bool updateAvailable = false;
    bool audioDownloaded = false;
    bool canPlayAyah = false;
};

struct PlayerRecitation
{
    QString id;
    QString arabicName;
    QString riwayah;
    QString imageUrl = {}; // the recitation's picture address (empty: none)
};

// A tafsir voice that is what plays now.
struct PlayerTafsirNowPlaying
{
    QString voiceId;
    QString voiceName;
    std::optional<int> firstAyah;
    std::optional<int> lastAyah;
};

struct PlayerInputs
{
    QuranAudioPlaybackState state;
    int readerSurah = 0;
    QString readerSurahName;
    // The shown surah's download state; none without a download controller.
    std::optional<PlayerSurahDownload> download;
    // The recitation worked out by the host (the playing voice while active, else the
    // selected one); none without a download controller.
    std::optional<PlayerRecitation> recitation;
    // Seconds left of the listener's turn, while one runs.
    std::optional<int> turnSecondsLeft;
    std::optional<PlayerTafsirNowPlaying> tafsir;
    // The vocalised name of a surah (the reader controller's); the plain name without one.
    std::function<QString(int surah)> vocalizedName;
    bool armed = false;
};

enum class PlayerIcon { play, pause, error, download, repair, info };

struct PlayerCommands
{
    bool play = false;
    bool seekBy = false; // back and forward by 10 s
    bool seekTo = false;
    bool previousAyah = false;
    bool nextAyah = false;
    bool previousItem = false;
    bool nextItem = false;
    bool queue = true;
    bool repeat = false;
    bool endListening = false;
    bool operator==(const PlayerCommands&) const = default;
};

struct PlayerPresentation
{
    bool active = false;
    int shownSurah = 0;
    bool same = false;
    bool downloading = false;
    QString title;
    // The surah the title names ("سورة " and its name); 0 for other titles.
    int titleSurah = 0;
    QString bandStatus;
    QString cardStatus;
    QString subtitle;
    QString ayahLabel;
    QString sourceLabel;
    QString reciterName;
    PlayerIcon playIcon = PlayerIcon::play;
    double progress = 0;
    std::optional<AudioDuration> position;
    std::optional<AudioDuration> duration;
    qint64 repeatCount = 0;
    bool busy = false;
    bool playing = false;
    bool controlsEnabled = true;
    bool canStepAyahs = false;
    bool seekable = false;
    bool expandable = false;
    // The band is up: something is active, the shown surah downloads, or the host armed it.
    bool bandShown = false;
    // The progress readouts follow the engine's full state.
    bool followsLive = false;
    // A tafsir voice plays: its caption icon (of the voice artworkId) in place of the reciter's
    // picture.
    bool tafsirCaption = false;
    QString artworkId;
    QString artworkName;
    PlayerCommands commands;
};

PlayerPresentation presentPlayer(const PlayerInputs& in);
// "سورة " and the reader's surah name, else "مشغل التلاوة".
QString idlePlayerTitle(const QString& readerSurahName);
// "play", "pause", "error", "download", "repair", "info".
QString playerIconName(PlayerIcon icon);

} // namespace sq
