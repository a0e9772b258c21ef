#pragma once

// The texts of the recitation history and its sheets, with Western digits (the views pass
// them through the numerals): when a sitting was, how long ago an ayah was recited, the
// durations, a spot's note and headline, a unit's verdict, a sitting's line and the header's
// subtitle; and whether a clip is long enough to offer.

#include "data/tasmee_history/tasmee_history_records.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariantList>

#include <optional>

namespace sq {

// "قبل قليل" within the hour (or later than now), "اليوم h:mm ص|م" earlier today, else
// tasmeeDays of the calendar days between the two dates. Both in local time.
QString tasmeeSince(const QDateTime& at, const QDateTime& now);
// "اليوم", "منذ يوم", "منذ يومين", "منذ n أيام" to 10, "منذ n يوماً" to 29, then months of 30 days.
QString tasmeeDays(int days);
// Whole minutes and " د" below an hour, else whole hours and " س".
QString tasmeeHours(qint64 seconds);
// Seconds " ث" below a minute, minutes " د" below an hour, else hours " س " minutes " د".
QString tasmeeLength(qint64 seconds);
// "يوم متتابع" for exactly 1, else "أيام متتابعة".
QString tasmeeStreakLabel(int days);
// "لم تُسجَّل جلسات بعد" once loaded without sittings, else "n جلسة".
QString tasmeeHistorySubtitle(bool loading, int sittings);

// A clip is offered only at 8000 bytes or more (a quarter of a second) with a sitting id.
inline constexpr qint64 kTasmeeShortestClip = 8000;
bool tasmeeClipOffered(const std::optional<TasmeeVoiceClip>& clip, const QString& sittingId);

// The trouble row's note of its latest unit.
QString tasmeeTroubleNote(TasmeeRevealReason reason, const TasmeeUnitFlags& flags);
// The spot sheet's headline.
QString tasmeeSpotHeadline(TasmeeRevealReason reason, const TasmeeUnitFlags& flags);
// Raised: words were flagged, or the ayah was not simply recited.
bool tasmeeSpotRaised(TasmeeRevealReason reason, const TasmeeUnitFlags& flags);

enum class TasmeeTone { Muted, Secondary, Primary, Accent, Alert };

struct TasmeeVerdict
{
    TasmeeTone tone = TasmeeTone::Accent;
    int glyph = 0; // Font Awesome solid
    QString text;
};

// A sitting sheet unit's verdict: skipped, revealed, recited without flags, else flagged.
TasmeeVerdict tasmeeUnitVerdict(TasmeeRevealReason reason, int flagged, int missed);

struct TasmeeTag
{
    int glyph = 0; // Font Awesome solid
    QString text;
    TasmeeTone tone = TasmeeTone::Secondary;
};

// The sitting sheet's pills: the recited count, the revealed, skipped and to-revise counts
// when above 0, and the duration.
QList<TasmeeTag> tasmeeSittingTags(const TasmeeSittingRecord& sitting);

// Word positions ascending, as the views take them.
QVariantList tasmeePositionList(const QSet<int>& positions);

// The sitting row's second line: since · n آية [· c للمراجعة].
QString tasmeeSittingLine(const TasmeeSittingRecord& sitting, const QDateTime& now);

} // namespace sq
