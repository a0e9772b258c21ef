/*
 * Maps one surah's download state to what its row says and does. Each function is a chain of
 * checks on the state it is given, where the first match wins, so the order of the checks is the
 * rule itself. Nothing is stored between calls. The status line and the control rank the same
 * conditions differently, so a change to one chain should be weighed against the other.
 */
#include "features/quran_audio/reciters/surah_download_rows.h"

#include "core/numerals/numerals.h"
#include "features/quran_audio/reciters/reciter_download_stats.h"

#include <cmath>

namespace sq {

namespace {

using S = SurahDownloadStatus;

// Rounds to the nearest whole percent: 0.456 gives 46, and 0.996 already reads 100 before the
// download has ended.
QString percentOf(const SurahDownloadState& state)
{
    return formatNumerals(QString::number(std::llround(state.progress * 100))) + QChar(0x066A);
}

} // namespace

QString surahDownloadStatusText(const SurahDownloadState& state)
{
    // Damaged local audio outranks every download status, so this line stays even while the surah
    // is queued or downloading again.
    if (state.hasBrokenLocalAudio())
        return state.cacheHealth == QuranAudioCacheHealth::partial ? QStringLiteral("تنزيل غير مكتمل · أعد التحميل")
                                                                   : QStringLiteral("ملف تالف · إصلاح التنزيل");
    if (state.updateAvailable) {
        if (state.status == S::downloading)
            return QStringLiteral("تحديث متاح · جاري التحميل ") + percentOf(state);
        if (state.status == S::queued)
            return QStringLiteral("تحديث متاح · في قائمة التحميل");
        // Every status other than downloading and queued lands here, so with an update available a
        // paused or failed download shows this line too.
        return QStringLiteral("تحديث متاح · تسجيل أحدث لهذه السورة");
    }
    switch (state.status) {
    case S::notDownloaded:
        return QStringLiteral("غير محملة · يمكن التشغيل بالبث");
    case S::queued:
        return QStringLiteral("في قائمة التحميل");
    case S::downloading:
        return QStringLiteral("جاري التحميل ") + percentOf(state);
    case S::verifying:
        return QStringLiteral("جاري التحقق من الملف");
    case S::paused:
        // Without a total size the percentage is left out.
        return state.totalBytes ? QStringLiteral("متوقف عند ") + percentOf(state) + QStringLiteral(" · اضغط للمتابعة")
                                : QStringLiteral("متوقف · اضغط للمتابعة");
    case S::failed:
        return state.error && !state.error->isEmpty() ? *state.error : QStringLiteral("فشل التحميل");
    case S::downloaded:
        break;
    }
    // Only a downloaded surah gets this far; what remains is whether its ayah timings can be used.
    if (state.canPlayAyah())
        return QStringLiteral("محملة · التوقيتات جاهزة");
    if (state.timingStatus == TimingDownloadStatus::notNeeded)
        return QStringLiteral("محملة · تشغيل السورة فقط");
    return QStringLiteral("محملة · التوقيتات غير جاهزة");
}

// A running, queued or paused download is checked before damage, so a broken file already being
// fetched offers cancel or resume, not a second repair. A paused, broken surah therefore shows the
// broken status line beside a resume button.
SurahStateControl surahStateControl(const SurahDownloadState& state)
{
    using K = SurahControlKind;
    using A = SurahControlAction;
    // Uses one text for both tooltip and spoken label; the progress ring is built by hand because
    // its two texts differ.
    const auto plain = [](K kind, const char* icon, const char* tone, const QString& text, A action) {
        return SurahStateControl{kind, QString::fromLatin1(icon), QString::fromLatin1(tone), text, text, action};
    };
    if (isSurahDownloadInProgress(state))
        return SurahStateControl{K::progressRing, QStringLiteral("ring"), QStringLiteral("accent"),
                                 QStringLiteral("جاري التحميل · اضغط للإيقاف"), QStringLiteral("إيقاف تنزيل السورة"),
                                 A::cancel};
    if (state.status == S::queued)
        return plain(K::queued, "clock", "muted", QStringLiteral("في قائمة التحميل · اضغط للإزالة"), A::cancel);
    if (state.status == S::paused)
        return plain(K::resume, "play", "accent", QStringLiteral("متابعة التنزيل"), A::download);
    if (state.hasBrokenLocalAudio())
        return plain(K::repair, "rotate", "red", QStringLiteral("إصلاح التنزيل"), A::repair);
    if (state.status == S::failed)
        return plain(K::retry, "rotate", "red", QStringLiteral("إعادة المحاولة"), A::download);
    if (state.status != S::downloaded)
        return plain(K::download, "cloudDownload", "accent", QStringLiteral("تحميل"), A::download);
    if (!state.updateAvailable)
        return plain(K::downloaded, "circleCheck", "green", QStringLiteral("محملة · اضغط للحذف"), A::remove);
    // Reached only by an intact, downloaded surah with a newer recording; delete is not offered
    // until the update is done.
    return plain(K::update, "sync", "accent", QStringLiteral("تحديث متاح · اضغط للتحديث"), A::download);
}

QString surahControlActionName(SurahControlAction action)
{
    switch (action) {
    case SurahControlAction::cancel:
        return QStringLiteral("cancel");
    case SurahControlAction::repair:
        return QStringLiteral("repair");
    case SurahControlAction::remove:
        // `delete` is a C++ keyword, so the enumerator is `remove` while the name handed out is
        // "delete".
        return QStringLiteral("delete");
    case SurahControlAction::download:
        break;
    }
    return QStringLiteral("download");
}

bool surahRowPlayable(const SurahDownloadState& state, SurahPlayback playback)
{
    // Comes before any look at the files, so a change in the download state cannot make a row
    // untappable while it is playing or paused.
    if (playback != SurahPlayback::none)
        return true;
    if (!state.canPlaySurah())
        return false;
    const bool broken = state.hasBrokenLocalAudio();
    // A first download in progress gives false, while an intact older copy being updated gives
    // true.
    if (isSurahDownloadInProgress(state))
        return state.updateAvailable && !broken;
    return !broken;
}

QString surahRowAccessibleName(const QString& surahName, const SurahDownloadState& state)
{
    return QStringLiteral("سورة ") + surahName + QStringLiteral("، ") + surahDownloadStatusText(state);
}

} // namespace sq
