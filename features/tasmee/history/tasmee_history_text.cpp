/*
 * Turns the history's numbers, times and flags into the short Arabic texts, tones and glyphs that
 * its lists and sheets show. The functions keep no state and take the current time as an argument,
 * so the caller decides what "now" is. The sitting line and the tags build on the smaller time
 * formatters.
 */
#include "features/tasmee/history/tasmee_history_text.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sq {

// Weighs elapsed time first and the calendar second. 23:30 seen at 00:15 is 45 minutes old and
// still recent, while 23:00 seen at 01:00 is on another date and counts as one day. A time ahead
// of `now` gives negative milliseconds and also reads as recent.
QString tasmeeSince(const QDateTime& at, const QDateTime& now)
{
    const QDateTime local = at.toLocalTime();
    const QDateTime today = now.toLocalTime();
    const qint64 ms = local.msecsTo(today);
    if (ms < 60LL * 60 * 1000)
        return u"قبل قليل"_s;
    if (ms < 24LL * 60 * 60 * 1000 && local.date() == today.date()) {
        const int hour = local.time().hour();
        // Twelve-hour clock: hour 0 and hour 12 both show 12, and 13 shows 1, so 13:07 becomes
        // 1:07 with the afternoon mark.
        const int twelve = hour % 12 == 0 ? 12 : hour % 12;
        return u"اليوم %1:%2 %3"_s.arg(twelve)
            .arg(local.time().minute(), 2, 10, QChar(u'0'))
            .arg(hour >= 12 ? u"م"_s : u"ص"_s);
    }
    return tasmeeDays(int(local.date().daysTo(today.date())));
}

// Arabic words one, two, three to ten, and eleven upwards differently, hence the separate
// branches. Zero and negative counts read as today.
QString tasmeeDays(int days)
{
    if (days < 1)
        return u"اليوم"_s;
    if (days == 1)
        return u"منذ يوم"_s;
    if (days == 2)
        return u"منذ يومين"_s;
    if (days <= 10)
        return u"منذ %1 أيام"_s.arg(days);
    if (days < 30)
        return u"منذ %1 يوماً"_s.arg(days);
    // A month counts as 30 days, rounded down: 59 days is one month, 60 is two and 90 is three.
    const int months = days / 30;
    if (months == 1)
        return u"منذ شهر"_s;
    if (months == 2)
        return u"منذ شهرين"_s;
    return u"منذ %1 أشهر"_s.arg(months);
}

// Only the largest unit is kept: 7140 seconds are 119 minutes and show as 1 hour.
QString tasmeeHours(qint64 seconds)
{
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return u"%1 د"_s.arg(minutes);
    return u"%1 س"_s.arg(minutes / 60);
}

// Keeps the minutes beside the hours but drops leftover seconds: 3725 seconds are 62 minutes,
// shown as 1 hour 2 minutes.
QString tasmeeLength(qint64 seconds)
{
    if (seconds < 60)
        return u"%1 ث"_s.arg(seconds);
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return u"%1 د"_s.arg(minutes);
    return u"%1 س %2 د"_s.arg(minutes / 60).arg(minutes % 60);
}

QString tasmeeStreakLabel(int days)
{
    return days == 1 ? u"يوم متتابع"_s : u"أيام متتابعة"_s;
}

QString tasmeeHistorySubtitle(bool loading, int sittings)
{
    // A count of 0 during loading is not yet an answer, so the "no sittings" text waits until
    // loading has ended.
    if (!loading && sittings == 0)
        return u"لم تُسجَّل جلسات بعد"_s;
    return u"%1 جلسة"_s.arg(sittings);
}

bool tasmeeClipOffered(const std::optional<TasmeeVoiceClip>& clip, const QString& sittingId)
{
    return clip && clip->length >= kTasmeeShortestClip && !sittingId.isEmpty();
}

QString tasmeeTroubleNote(TasmeeRevealReason reason, const TasmeeUnitFlags& flags)
{
    // A hint or a skip decides the note whatever the flags say; only a recited unit goes on to the
    // word comparison.
    switch (reason) {
    case TasmeeRevealReason::Hint:
        return u"آخرها: أُظهرت"_s;
    case TasmeeRevealReason::Skipped:
        return u"آخرها: تُخطّيت"_s;
    case TasmeeRevealReason::Recited:
        break;
    }
    if (flags.flaggedWords.isEmpty())
        return u"آخر مرة"_s;
    // Equal sizes mean every flagged word went unheard: 3 flagged and 3 missed is "not heard", 3
    // flagged and 1 missed is "heard differently".
    return flags.missedWords.size() == flags.flaggedWords.size() ? u"آخرها: لم تُسمع"_s : u"آخرها: سُمعت مختلفة"_s;
}

QString tasmeeSpotHeadline(TasmeeRevealReason reason, const TasmeeUnitFlags& flags)
{
    switch (reason) {
    case TasmeeRevealReason::Hint:
        return u"أُظهرت — لم تُستحضر من الحفظ"_s;
    case TasmeeRevealReason::Skipped:
        return u"تُخطّيت"_s;
    case TasmeeRevealReason::Recited:
        break;
    }
    if (flags.flaggedWords.isEmpty())
        return u"مضت دون ملاحظات"_s;
    return flags.missedWords.size() == flags.flaggedWords.size() ? u"لم تُسمع"_s : u"سُمعت مختلفة"_s;
}

bool tasmeeSpotRaised(TasmeeRevealReason reason, const TasmeeUnitFlags& flags)
{
    return !flags.flaggedWords.isEmpty() || reason != TasmeeRevealReason::Recited;
}

// The order of the tests matters: a skipped or hinted unit keeps that verdict even with flagged
// words. After that, 3 flagged with 1 missed reads as 3 to review, and 3 with 3 as 3 not heard.
TasmeeVerdict tasmeeUnitVerdict(TasmeeRevealReason reason, int flagged, int missed)
{
    if (reason == TasmeeRevealReason::Skipped)
        return {TasmeeTone::Muted, 0xF051, u"تُخطّيت"_s};
    if (reason == TasmeeRevealReason::Hint)
        return {TasmeeTone::Primary, 0xF06E, u"أُظهرت"_s};
    if (flagged < 1)
        return {TasmeeTone::Accent, 0xF058, u"سُمِّعت"_s};
    if (missed < flagged)
        return {TasmeeTone::Alert, 0xF06A, u"%1 للمراجعة"_s.arg(flagged)};
    return {TasmeeTone::Alert, 0xF06A, u"لم تُسمع %1"_s.arg(flagged)};
}

// The recited count and the length are present even at zero; the tags between them appear only
// above zero.
QList<TasmeeTag> tasmeeSittingTags(const TasmeeSittingRecord& sitting)
{
    QList<TasmeeTag> tags{{0xF058, u"%1 سُمِّعت"_s.arg(sitting.recited), TasmeeTone::Accent}};
    if (sitting.hints > 0)
        tags.append({0xF06E, u"%1 أُظهرت"_s.arg(sitting.hints), TasmeeTone::Primary});
    if (sitting.skipped > 0)
        tags.append({0xF051, u"%1 تُخطّيت"_s.arg(sitting.skipped), TasmeeTone::Secondary});
    if (sitting.corrections > 0)
        tags.append({0xF06A, u"%1 للمراجعة"_s.arg(sitting.corrections), TasmeeTone::Alert});
    tags.append({0xF017, tasmeeLength(sitting.seconds), TasmeeTone::Secondary});
    return tags;
}

QVariantList tasmeePositionList(const QSet<int>& positions)
{
    // A QSet has no dependable order, so the positions are sorted: 7, 2, 5 goes out as 2, 5, 7.
    QList<int> sorted(positions.cbegin(), positions.cend());
    std::sort(sorted.begin(), sorted.end());
    QVariantList list;
    for (int p : sorted)
        list.append(p);
    return list;
}

QString tasmeeSittingLine(const TasmeeSittingRecord& sitting, const QDateTime& now)
{
    QString line = tasmeeSince(sitting.startedAt, now) + u" · "_s + QString::number(sitting.units) + u" آية"_s;
    if (sitting.corrections >= 1)
        line += u" · "_s + QString::number(sitting.corrections) + u" للمراجعة"_s;
    return line;
}

} // namespace sq
