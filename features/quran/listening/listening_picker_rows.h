#pragma once

// The rows of the set-up sheet's pickers: the search candidates of a surah and of a segment,
// the filter of a keystroke, and the voice rows' descriptions.

#include "data/quran/quran_models.h"
#include "packages/quran_audio/recitation.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

namespace sq {

// The number in Western digits, through the numerals formatter, the Arabic and English names.
QStringList surahPickerCandidates(const SurahModel& surah);
// The number in Western digits, through the numerals formatter, the name and the label.
QStringList segmentPickerCandidates(int number, const QString& name, const QString& label);
// The indexes of the rows a query keeps, in row order.
QList<int> filterPickerRows(const QString& query, const QList<QStringList>& rows);

// The voice row's capability suffix (" · يتبع التلاوة كلمة بكلمة" …).
QString reciterRowSuffix(const Recitation& recitation);
// The voice picker's subtitle: "جديد", the incomplete count, the riwayah and its capability.
QString reciterPickerSubtitle(const Recitation& recitation, bool isNew);

} // namespace sq
