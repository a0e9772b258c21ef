#pragma once

// What the set-up sheet's current-surah panel shows and does: the voice, the source and
// detail lines, the progress, the primary button and the download action, from the reader's
// surah, its download state for the selected voice and the engine's playback state.

#include "features/quran/listening/listening_setup_ports.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace sq {

struct CurrentSurahPanelInputs
{
    int surah = 0;
    QString surahLabel;
    SurahDownloadState state;
    QString selectedReciterId;
    // None when no engine is registered.
    std::optional<QuranAudioPlaybackState> playback;
};

enum class PanelPrimary { spinner, pause, repair, play };
enum class PanelAction { remove, repair, download };
enum class PanelPrimaryCommand { repair, pause, resume, playCallback };

struct CurrentSurahPanelView
{
    QString voiceName;
    QString riwayah;
    QString sourceLine;
    QString detailLine;
    double progress = 0.0;
    bool current = false;
    bool playing = false;
    bool loading = false;
    bool broken = false;
    bool inProgress = false;
    bool saved = false;
    PanelPrimary primary = PanelPrimary::play;
    bool primaryEnabled = true;
    PanelAction action = PanelAction::download;
    QString actionLabel;
    bool actionEnabled = true;
    // "source · detail".
    QString statusText() const { return sourceLine + QStringLiteral(" · ") + detailLine; }
};

// The panel's view. The voices are looked up with recitationOrNull: a selected id that left
// the catalogue shows "القارئ" and no riwayah.
CurrentSurahPanelView currentSurahPanelView(const CurrentSurahPanelInputs& inputs,
                                            const ListeningSetupDownloads& downloads);
// The view as the panel's QML reads it (CurrentSurahAudioPanel's `model`).
QVariantMap currentSurahPanelMap(const CurrentSurahPanelView& view, const QString& surahLabel);
// What a tap on the primary button runs.
PanelPrimaryCommand currentSurahPrimaryCommand(const CurrentSurahPanelView& view,
                                               const std::optional<QuranAudioPlaybackState>& playback);
// Below this width the action button stands above the status row.
constexpr double kPanelStackBelowWidth = 330;
inline bool currentSurahPanelStacked(double width)
{
    return width < kPanelStackBelowWidth;
}

} // namespace sq
