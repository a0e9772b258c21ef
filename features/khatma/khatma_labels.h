#pragma once

// The Arabic phrases the plan screens show: counted nouns with Arabic number agreement, the
// daily amount and the plan's phrase, the pace phrase, the description of the special
// whole-Quran plans, the default title, and the date texts. Every number passes through
// formatNumerals.

#include "data/khatma/khatma_model.h"
#include "data/quran/thumun_model.h"

#include <QtCore/QDate>
#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <optional>

namespace sq {

class KhatmaMushaf;

// The forms a counted noun takes.
struct ArabicCountForms
{
    QString plural;
    QString singular;
    QString one;
    QString two;
    // For 11..99 (mod 100); the singular when empty.
    QString manyAcc;
};

// 1: the form for one; 2: the form for two; else by n mod 100: 3..10 the digits and the
// plural, 11..99 the digits and the accusative, 0..2 the digits and the singular.
QString arabicCount(int n, const ArabicCountForms& forms);

QString khatmaDaysLabel(int n);
QString khatmaWardsLabel(int n);
// The daily amount of a unit ("نصف ثمن" for half thumuns whatever n; days as a days phrase).
QString khatmaAmountLabel(KhatmaUnit unit, int n);
// The plan's daily reading: the first schema's type label, "… يوميًا", or the days phrases.
QString khatmaPlanLabel(const KhatmaModel& plan);
// "متأخر ب…" / "متقدم ب…" with the pace-ward phrase; none on pace.
std::optional<QString> khatmaPaceLabel(const KhatmaModel& plan, QDate today);
// Behind: fewer wards done than the ones due before today.
bool khatmaIsBehind(const KhatmaModel& plan, QDate today);
// One sentence describing a plan cut at surah boundaries, from its ward start positions.
QString khatmaSpecialDescription(const KhatmaMushaf& mushaf, const QList<int>& starts, KhatmaSnap snap);
// "الختمة الأولى" … "الخامسة", then "الختمة " and the number (n ≥ 1).
QString khatmaAutoTitle(int n);

// "yyyy-MM-dd" of the local date; none for a malformed text.
std::optional<QDate> khatmaParseDate(const QString& text);
// "dd-MM-yyyy" with the user's digits.
QString khatmaShortDate(QDate date);
// The weekday's name, a space and the short date.
QString khatmaArabicDate(QDate date);

// Every thumun record of the registered table; empty when it has none.
QFuture<QList<ThumunModel>> loadAllThumuns();

// The plan accent before the chrome's tint.
inline QColor khatmaGreen()
{
    return QColor::fromRgba(0xFF4CAF82);
}

} // namespace sq
