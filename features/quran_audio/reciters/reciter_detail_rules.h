#pragma once

// The reciter screen's rules: the surah filters and what each keeps, which surahs may be
// picked, the surahs a voice lists and queues, the select-all toggle, what plays now as each
// row sees it, and the screen's texts (the header's capability line, the counts, the empty
// list by filter, the pick bar). Pure; the screen's state and the tests call them alike.

#include "features/quran_audio/downloads/surah_download_state.h"
#include "packages/quran_audio/quran_audio_playback_state.h"
#include "features/quran_audio/reciters/surah_download_rows.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace sq {

struct Recitation;

// The declaration order is a contract (the filter bar shows them in it).
enum class SurahFilter { all, downloaded, downloading, missing, repair };
// "الكل", "محملة", "قيد التنزيل", "غير محملة", "إصلاح".
QString surahFilterLabel(SurahFilter filter);
// The line of an empty list under the filter.
QString surahFilterEmptyText(SurahFilter filter);
bool surahMatches(SurahFilter filter, const SurahDownloadState& state);

// Not while pending, nor when downloaded with no update and timings not missing.
bool surahPickable(const SurahDownloadState& state);

// Whether the voice offers the surah (its list, or every surah 1..114 when it has none).
bool recitationOffers(const Recitation& recitation, int surah);
// In the order of `quranSurahs`, the surahs the voice offers that pass the filter.
QList<int> visibleSurahs(const QList<int>& quranSurahs, const Recitation& recitation, SurahFilter filter,
                         const std::function<SurahDownloadState(int)>& stateFor);
// Every offered surah, in the Quran's order, whatever its download state.
QList<QuranQueueItem> queueForReciter(const Recitation& recitation, const QList<int>& quranSurahs);

// The visible surahs "تحديد كل غير المحملة" collects: not pending, and not downloaded, or with
// an update, or missing their timings.
QList<int> selectAllCandidates(const QList<int>& visible, const std::function<SurahDownloadState(int)>& stateFor);
// The picked set after the toggle: all candidates removed when all were picked, else added.
// `picked` keeps insertion order.
QList<int> toggleSelectAll(const QList<int>& picked, const QList<int>& candidates);

// What the engine plays, as the rows need it.
struct NowPlaying
{
    QString voiceId;
    int surah = 0;
    bool playing = false; // playing, loading or buffering; false while paused
    bool operator==(const NowPlaying&) const = default;

    SurahPlayback forRow(const QString& reciterId, int surah) const;
};
// None without a surah, or while idle, completed or failed.
std::optional<NowPlaying> nowPlayingOf(const QuranAudioPlaybackState& state);

// The riwayah and " · يتبع التلاوة كلمة بكلمة", " · يدعم آية بآية" or " · تشغيل السورة فقط".
QString reciterCapabilityLine(const Recitation& recitation);
// "تحميل " + the count + " سورة" (one) or " سور"; "اختر السور" with none picked.
QString pickBarLabel(int picked);
// "يجري التنزيل · " or "التنزيل متوقف · " + the queued count + " في القائمة".
QString downloadQueueLine(int queued, bool paused);
// "محملة " + valid + " من " + total + " سورة", or with " · قيد التنزيل " + in progress.
QString savedCountLine(int valid, int total, int inProgress);
// The surahs listed against the voice's total: N + " من " + T.
QString visibleCountLine(int visible, int total);
// valid ÷ total, 0 for a total of 0.
double savedFraction(int valid, int total);

} // namespace sq
