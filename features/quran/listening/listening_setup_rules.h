#pragma once

// The set-up sheet's pure rules: the offered repeat counts and turn factors, the page's
// ranges, the ranges of a segment between two places, and the pickers' search folding.

#include "packages/quran_audio/quran_audio_values.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

namespace sq {

// How the passage is chosen, in the order of the mode selector.
enum class QuranAudioSegmentMode { ayahs, thumun, hizb, juz };

// A stored repeat count on the choices 2, 3, 5, 10 and -1 (without end): -1 stays, else the
// first choice not below it, 10 above 10. 0 (off) is not a choice and is left to the caller.
int snapRepeatCount(int stored);
// The listener's turn factor of a stored percentage, kept only at 1.0, 1.5 or 2.0.
double snapTalqeenFactor(int percent);

// The repeat gaps offered, as codes in their order: 0 to 9 seconds, then as long as the unit
// (-1).
const QList<int>& repeatGapCodes();
// One step of the gap buttons (direction -1 shorter, +1 longer) from a gap's code: the gap
// one place before or after it in the list; from a gap not in the list, longer is 1 second.
// None when the button is inactive (shorter at 0 seconds or off the list, longer at the end).
std::optional<int> stepRepeatGapCode(int code, int direction);
// The labels of the choices: a count or a factor with "×" (numbers through the numerals
// formatter, "∞" for -1), a speed with the Latin "x" in Western digits; whole values
// without their decimal part.
QString repeatCountLabel(int count);
QString talqeenFactorLabel(double factor);
QString speedLabel(double speed);

// One ayah listed on a page: where it first shows and its surah.
struct PageAyahEntry
{
    int ayah = 0;
    int firstPage = 0;
    int surah = 0;
};
// One range per surah of the ayahs that begin on the page (all of them when none begins
// there: a page inside one long ayah), from its smallest to its largest ayah, in surah order.
QList<QuranAudioRange> pageRecitationRanges(int page, QList<PageAyahEntry> entries);

struct AyahPlace
{
    int surah = 0;
    int ayah = 0;
    bool operator==(const AyahPlace&) const = default;
};
using AyahCountOf = std::function<int(int surah)>;
// The ayah before a place; (1, 1) before the first.
AyahPlace previousAyah(AyahPlace place, const AyahCountOf& countOf);
// One range per surah from start to end; empty when the start lies after the end.
QList<QuranAudioRange> rangesBetween(AyahPlace start, AyahPlace end, const AyahCountOf& countOf);

// The unit word of a mode ("آيات", "ثمن", "حزب", "جزء").
QString segmentUnitWord(QuranAudioSegmentMode mode);
// "الثمن ٣", "الحزب ٣", "الجزء ٣" (numbers through the numerals formatter); "آيات" for ayahs.
QString segmentPartitionLabel(QuranAudioSegmentMode mode, int number);

// A text folded for the pickers' search: marks, alef forms, hamzas, ta marbuta and every alef
// folded away, white space collapsed, lower case.
QString pickerSearchText(const QString& text);
// True for an empty folded query, or when some candidate's folded form holds it.
bool matchesPickerQuery(const QString& query, const QStringList& candidates);
// The same with candidates folded beforehand (a picker folds its rows once).
bool matchesFoldedPickerQuery(const QString& foldedQuery, const QStringList& foldedCandidates);
// The same with the query folded beforehand (a keystroke folds it once for every row).
bool matchesFoldedQueryOf(const QString& foldedQuery, const QStringList& candidates);

} // namespace sq
