#pragma once

// Starting a surah the way the saved listening settings ask: each ayah repeated the saved
// number of times with the saved gap, else plainly; and resuming it from the resume point.

#include "packages/quran_audio/quran_repeat_gap.h"

#include <QtCore/QFuture>

namespace sq {

class QuranAudioService;
class SettingsController;

// The saved each-ayah repeat count (0 none, -1 without end); 0 without settings.
int savedEachAyahRepeat(const SettingsController* settings);
// The saved ayah repeat gap; no gap without settings.
QuranRepeatGap savedAyahRepeatGap(const SettingsController* settings);
// The registered settings' values (none registered: no repeat, no gap).
int savedEachAyahRepeat();
QuranRepeatGap savedAyahRepeatGap();

// Completes when the engine has accepted the start. With a saved repeat the surah plays from
// ayah 1 with each ayah repeated; a QuranAudioException there (a voice without ayah timings)
// falls back to the plain start. Other failures reach the caller.
QFuture<void> playSurahAsSaved(QuranAudioService& service, int surah, const SettingsController* settings);
QFuture<void> playSurahAsSaved(QuranAudioService& service, int surah);
// From the surah's resume point with the saved repeat, else as playSurahAsSaved.
QFuture<void> resumeOrPlaySurahAsSaved(QuranAudioService& service, int surah, const SettingsController* settings);
QFuture<void> resumeOrPlaySurahAsSaved(QuranAudioService& service, int surah);

} // namespace sq
