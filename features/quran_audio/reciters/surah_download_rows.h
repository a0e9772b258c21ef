#pragma once

// One surah's row of a voice's list, as rules: its status line, the one control that
// downloads, cancels, resumes, repairs, retries, updates or deletes it, whether a tap plays
// it, and what the row says to accessibility. The views only lay these out.

#include "features/quran_audio/downloads/surah_download_state.h"

#include <QtCore/QString>

namespace sq {

// The playback mark of a row; the order is a contract (the views map it by position).
enum class SurahPlayback { none, playing, paused };

// The one-line status of a surah's download ("٪" is the Arabic percent sign).
QString surahDownloadStatusText(const SurahDownloadState& state);

enum class SurahControlKind { progressRing, queued, resume, repair, retry, download, downloaded, update };
enum class SurahControlAction { cancel, download, repair, remove };

struct SurahStateControl
{
    SurahControlKind kind = SurahControlKind::download;
    // "ring", "clock", "play", "rotate", "cloudDownload", "circleCheck", "sync".
    QString icon;
    // "accent", "muted", "red", "green".
    QString tone;
    QString tooltip;
    QString label; // the spoken label (the tooltip unless it differs)
    SurahControlAction action = SurahControlAction::download;
    bool operator==(const SurahStateControl&) const = default;
};
SurahStateControl surahStateControl(const SurahDownloadState& state);
// "cancel", "download", "repair", "delete".
QString surahControlActionName(SurahControlAction action);

// Whether a tap plays the surah: always while it plays or is paused; else when the state
// lets it play, in progress only with an older copy kept for an update, never while broken.
bool surahRowPlayable(const SurahDownloadState& state, SurahPlayback playback);

// The row's one accessibility node: "سورة " + name + "، " + the computed status.
QString surahRowAccessibleName(const QString& surahName, const SurahDownloadState& state);

} // namespace sq
