/*
 * Decides, from the values passed in, which surahs a reciter's page lists, queues and lets the
 * user pick, and words its labels and counts. A surah is listed when recitationOffers() finds it
 * in the voice and surahMatches() accepts its download state. The listed surahs go to
 * selectAllCandidates(), whose result toggleSelectAll() adds to the picks or takes out of them.
 * For playback, nowPlayingOf() reduces the engine's state to a voice, a surah and a flag, which
 * forRow() reads for one row.
 */
#include "features/quran_audio/reciters/reciter_detail_rules.h"

#include "core/numerals/numerals.h"
#include "features/quran_audio/reciters/reciter_download_stats.h"
#include "packages/quran_audio/recitation.h"

#include <algorithm>

namespace sq {

namespace {

QString shown(int n)
{
    return formatNumerals(QString::number(n));
}

} // namespace

QString surahFilterLabel(SurahFilter filter)
{
    // There is no default case: `all`, like a value outside the enum, leaves the switch and gets
    // the text after it.
    switch (filter) {
    case SurahFilter::downloaded:
        return QStringLiteral("محملة");
    case SurahFilter::downloading:
        return QStringLiteral("قيد التنزيل");
    case SurahFilter::missing:
        return QStringLiteral("غير محملة");
    case SurahFilter::repair:
        return QStringLiteral("إصلاح");
    case SurahFilter::all:
        break;
    }
    return QStringLiteral("الكل");
}

QString surahFilterEmptyText(SurahFilter filter)
{
    switch (filter) {
    case SurahFilter::downloaded:
        return QStringLiteral("لم تُحمَّل أي سورة بعد.");
    case SurahFilter::downloading:
        return QStringLiteral("لا يوجد تحميل جارٍ.");
    case SurahFilter::missing:
        return QStringLiteral("كل السور محملة.");
    case SurahFilter::repair:
        return QStringLiteral("لا توجد ملفات تحتاج إصلاحاً.");
    case SurahFilter::all:
        break;
    }
    return QStringLiteral("لا توجد سور لهذا القارئ.");
}

// The filters may overlap: a paused surah whose cache is valid passes both `downloaded` and
// `downloading`.
bool surahMatches(SurahFilter filter, const SurahDownloadState& state)
{
    const bool valid = state.cacheHealth == QuranAudioCacheHealth::valid;
    const bool paused = state.status == SurahDownloadStatus::paused;
    switch (filter) {
    case SurahFilter::all:
        return true;
    case SurahFilter::downloaded:
        return valid;
    case SurahFilter::downloading:
        return state.isPending() || paused;
    case SurahFilter::missing:
        // Exactly what `downloaded`, `downloading` and `repair` all refuse, so under any state a
        // surah has at least one narrowing filter that shows it.
        return !valid && !state.isPending() && !paused && !state.hasBrokenLocalAudio();
    case SurahFilter::repair:
        return state.hasBrokenLocalAudio();
    }
    return true;
}

bool surahPickable(const SurahDownloadState& state)
{
    if (state.isPending())
        return false;
    return !(state.status == SurahDownloadStatus::downloaded && !state.updateAvailable
             && state.timingStatus != TimingDownloadStatus::missing);
}

bool recitationOffers(const Recitation& recitation, int surah)
{
    // An empty list means no restriction, not a voice without surahs: 1 and 114 are offered, 0 and
    // 115 are not.
    if (recitation.availableSurahs.isEmpty())
        return surah >= 1 && surah <= 114;
    return recitation.availableSurahs.contains(surah);
}

QList<int> visibleSurahs(const QList<int>& quranSurahs, const Recitation& recitation, SurahFilter filter,
                         const std::function<SurahDownloadState(int)>& stateFor)
{
    QList<int> out;
    for (int surah : quranSurahs) {
        if (!recitationOffers(recitation, surah))
            continue;
        // stateFor is not called under `all`, so the unfiltered list costs no state lookups.
        if (filter != SurahFilter::all && !surahMatches(filter, stateFor(surah)))
            continue;
        out << surah;
    }
    return out;
}

QList<QuranQueueItem> queueForReciter(const Recitation& recitation, const QList<int>& quranSurahs)
{
    QList<QuranQueueItem> items;
    for (int surah : quranSurahs) {
        if (recitationOffers(recitation, surah))
            items << QuranQueueItem{recitation.id, surah};
    }
    return items;
}

QList<int> selectAllCandidates(const QList<int>& visible, const std::function<SurahDownloadState(int)>& stateFor)
{
    QList<int> out;
    for (int surah : visible) {
        const SurahDownloadState state = stateFor(surah);
        if (state.isPending())
            continue;
        // The same condition as surahPickable(), written the other way round. Change both
        // together, or select-all would collect rows that a single tap refuses.
        if (state.status != SurahDownloadStatus::downloaded || state.updateAvailable
            || state.timingStatus == TimingDownloadStatus::missing)
            out << surah;
    }
    return out;
}

// With {2, 5} picked and candidates {2, 3}, 3 is not picked yet, so the result is {2, 5, 3}. A
// second call finds both candidates picked and leaves {5}: picks outside the candidates survive
// either way.
QList<int> toggleSelectAll(const QList<int>& picked, const QList<int>& candidates)
{
    if (candidates.isEmpty())
        return picked;
    const bool allPicked = std::all_of(candidates.begin(), candidates.end(),
                                       [&picked](int s) { return picked.contains(s); });
    QList<int> out;
    if (allPicked) {
        for (int s : picked) {
            if (!candidates.contains(s))
                out << s;
        }
        return out;
    }
    out = picked;
    for (int s : candidates) {
        if (!out.contains(s))
            out << s;
    }
    return out;
}

SurahPlayback NowPlaying::forRow(const QString& reciterId, int row) const
{
    // The voice must match too, since the same surah number may be playing in another voice.
    if (reciterId != voiceId || row != surah)
        return SurahPlayback::none;
    return playing ? SurahPlayback::playing : SurahPlayback::paused;
}

std::optional<NowPlaying> nowPlayingOf(const QuranAudioPlaybackState& state)
{
    using St = QuranPlaybackStatus;
    // The surah is tested first, which makes the dereference below valid.
    if (!state.surahNumber || state.status == St::idle || state.status == St::completed || state.status == St::error)
        return std::nullopt;
    // Loading and buffering count as playing, so a row does not flicker to paused while the engine
    // fills its buffer.
    const bool playing = state.status == St::playing || state.status == St::loading || state.status == St::buffering;
    return NowPlaying{state.voiceId, *state.surahNumber, playing};
}

QString reciterCapabilityLine(const Recitation& recitation)
{
    QString phrase;
    // The richest capability wins. An empty slug counts as none, and ayah timestamps alone do not
    // earn the second phrase: a timing read id or a tafsir voice is needed as well.
    if (recitation.wordTimingSlug && !recitation.wordTimingSlug->isEmpty())
        phrase = QStringLiteral(" · يتبع التلاوة كلمة بكلمة");
    else if (recitation.audioType == QuranAudioType::surahWithAyahTimestamps
             && (recitation.timingReadId.has_value() || recitation.isTafsir))
        phrase = QStringLiteral(" · يدعم آية بآية");
    else
        phrase = QStringLiteral(" · تشغيل السورة فقط");
    return recitation.riwayah + phrase;
}

QString pickBarLabel(int picked)
{
    if (picked < 1)
        return QStringLiteral("اختر السور");
    return QStringLiteral("تحميل ") + shown(picked) + (picked == 1 ? QStringLiteral(" سورة") : QStringLiteral(" سور"));
}

QString downloadQueueLine(int queued, bool paused)
{
    return (paused ? QStringLiteral("التنزيل متوقف · ") : QStringLiteral("يجري التنزيل · ")) + shown(queued)
        + QStringLiteral(" في القائمة");
}

QString savedCountLine(int valid, int total, int inProgress)
{
    QString line = QStringLiteral("محملة ") + shown(valid) + QStringLiteral(" من ") + shown(total);
    if (inProgress > 0)
        return line + QStringLiteral(" · قيد التنزيل ") + shown(inProgress);
    return line + QStringLiteral(" سورة");
}

QString visibleCountLine(int visible, int total)
{
    return shown(visible) + QStringLiteral(" من ") + shown(total);
}

double savedFraction(int valid, int total)
{
    // The cast comes before the division, as 57 / 114 in integers would give 0 instead of 0.5. The
    // result is not capped at 1.
    return total > 0 ? double(valid) / double(total) : 0.0;
}

} // namespace sq
