/*
 * Computes the sheet's choices, labels, recitation ranges and search matches from its arguments
 * alone, without touching the reader or the engine. The range functions work on surah and ayah
 * pairs and ask a caller's function for a surah's length where they need it. Search works by
 * folding both the query and the row texts with pickerSearchText() and then looking for a
 * substring. The match functions differ in which side they expect to be folded already.
 */
#include "features/quran/listening/listening_setup_rules.h"

#include "core/numerals/numerals.h"

#include <algorithm>

namespace sq {

// The choices are tried in rising order, so the first that is large enough is the nearest one
// upwards: 4 becomes 5, 7 becomes 10 and 12 falls through to 10. A stored 0 would become 2, so
// callers must test for off first.
int snapRepeatCount(int stored)
{
    if (stored == -1)
        return -1;
    for (int choice : {2, 3, 5, 10}) {
        if (choice >= stored)
            return choice;
    }
    return 10;
}

// Only exact percentages count, with no rounding to the nearest: 150 gives 1.5, while 149 gives
// 1.0.
double snapTalqeenFactor(int percent)
{
    switch (percent) {
    case 150:
        return 1.5;
    case 200:
        return 2.0;
    default:
        return 1.0;
    }
}

// The place in this list, not the number, gives the order of length: -1 comes last because it is
// the step after 9. stepRepeatGapCode() walks these places.
const QList<int>& repeatGapCodes()
{
    static const QList<int> codes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1};
    return codes;
}

// direction must be negative or positive; 0 is not a step. From 9 (place 9) a longer step reaches
// place 10, which is -1, and a shorter step from -1 comes back to 9.
std::optional<int> stepRepeatGapCode(int code, int direction)
{
    const QList<int>& codes = repeatGapCodes();
    // indexOf gives -1 for a code outside the list. The test below then refuses a shorter step,
    // and the max() further down counts it as place 0, so a longer step lands on code 1.
    const qsizetype place = codes.indexOf(code);
    if (direction < 0 && place < 1)
        return std::nullopt;
    if (direction > 0 && place > codes.size() - 2)
        return std::nullopt;
    const qsizetype next = std::max<qsizetype>(place, 0) + (direction < 0 ? -1 : 1);
    return codes.at(next);
}

namespace {

// 1.0 as "1", 1.5 as "1.5".
QString shortDecimal(double value)
{
    // The 'g' format drops trailing zeros and keeps four significant digits, and QString::number
    // ignores the locale, so the decimal sign is a point.
    return QString::number(value, 'g', 4);
}

} // namespace

QString repeatCountLabel(int count)
{
    return count == -1 ? QStringLiteral("∞") : formatNumerals(QString::number(count) + u'×');
}

QString talqeenFactorLabel(double factor)
{
    return formatNumerals(shortDecimal(factor) + u'×');
}

QString speedLabel(double speed)
{
    return shortDecimal(speed) + u'x';
}

// Entries 3:2, 2:285, 3:1 and 2:286 that begin on the page become 2:285-286 and 3:1-2. A gap
// inside a surah is covered, so ayahs 5 and 7 alone give 5-7.
QList<QuranAudioRange> pageRecitationRanges(int page, QList<PageAyahEntry> entries)
{
    QList<PageAyahEntry> kept;
    for (const PageAyahEntry& entry : entries) {
        if (entry.firstPage == page)
            kept << entry;
    }
    if (kept.isEmpty())
        kept = std::move(entries);
    // The loop below compares an entry with the last range only, so a surah's entries must be
    // adjacent and rising or it would get several ranges.
    std::sort(kept.begin(), kept.end(), [](const PageAyahEntry& a, const PageAyahEntry& b) {
        return a.surah != b.surah ? a.surah < b.surah : a.ayah < b.ayah;
    });
    QList<QuranAudioRange> ranges;
    for (const PageAyahEntry& entry : kept) {
        if (ranges.isEmpty() || ranges.last().surah != entry.surah)
            ranges << QuranAudioRange{entry.surah, entry.ayah, entry.ayah};
        else if (ranges.last().toAyah < entry.ayah)
            ranges.last().toAyah = entry.ayah;
    }
    return ranges;
}

// The surah's length is asked for only when stepping back over a surah's start: (3, 1) becomes (2,
// 286) when countOf(2) is 286.
AyahPlace previousAyah(AyahPlace place, const AyahCountOf& countOf)
{
    if (place.ayah > 1)
        return {place.surah, place.ayah - 1};
    if (place.surah > 1)
        return {place.surah - 1, countOf(place.surah - 1)};
    return {1, 1};
}

// From (2, 280) to (3, 10), with 286 ayahs in surah 2, this gives 2:280-286 and 3:1-10. The end
// surah's length is not asked for, so the end ayah must already be valid.
QList<QuranAudioRange> rangesBetween(AyahPlace start, AyahPlace end, const AyahCountOf& countOf)
{
    QList<QuranAudioRange> ranges;
    if (start.surah > end.surah || (start.surah == end.surah && start.ayah > end.ayah))
        return ranges;
    for (int surah = start.surah; surah <= end.surah; ++surah) {
        const int first = surah == start.surah ? start.ayah : 1;
        const int last = surah == end.surah ? end.ayah : countOf(surah);
        // A start ayah beyond its surah's count would give a reversed range; that surah is left
        // out instead.
        if (last >= first)
            ranges << QuranAudioRange{surah, first, last};
    }
    return ranges;
}

QString segmentUnitWord(QuranAudioSegmentMode mode)
{
    switch (mode) {
    case QuranAudioSegmentMode::thumun:
        return QStringLiteral("ثمن");
    case QuranAudioSegmentMode::hizb:
        return QStringLiteral("حزب");
    case QuranAudioSegmentMode::juz:
        return QStringLiteral("جزء");
    case QuranAudioSegmentMode::ayahs:
        break;
    }
    return QStringLiteral("آيات");
}

QString segmentPartitionLabel(QuranAudioSegmentMode mode, int number)
{
    const QString n = formatNumerals(QString::number(number));
    switch (mode) {
    case QuranAudioSegmentMode::thumun:
        return QStringLiteral("الثمن ") + n;
    case QuranAudioSegmentMode::hizb:
        return QStringLiteral("الحزب ") + n;
    case QuranAudioSegmentMode::juz:
        return QStringLiteral("الجزء ") + n;
    case QuranAudioSegmentMode::ayahs:
        break;
    }
    return QStringLiteral("آيات");
}

namespace {

// Combining marks of the Arabic Unicode block, the vowel signs and the small alef above among
// them. Dropping them lets plain typing find vowelled text.
bool isMark(char16_t c)
{
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670;
}

bool isQuranicSign(char16_t c)
{
    return c >= 0x06D6 && c <= 0x06ED;
}

} // namespace

// "البقرة" and "الْبَقَرَة" both fold to "لبقره". A text of nothing but alefs or hamzas folds to
// an empty string, which the match functions take as matching every row.
QString pickerSearchText(const QString& text)
{
    // One pass does the steps in their order: each code point is decided by the first step
    // that touches it, and the alef forms folded in step 2 are deleted with every alef in step 4.
    QString out;
    out.reserve(text.size());
    // A space is owed here and written only before the next kept character, so leading and
    // trailing spaces vanish and runs shrink to one: "  a   b " gives "a b".
    bool pendingSpace = false;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (isMark(c) || isQuranicSign(c))
            continue;
        // These letters leave before the space test, so a word made only of them also leaves no
        // double space behind.
        switch (c) {
        case u'ٱ':
        case u'أ':
        case u'إ':
        case u'آ':
        case u'ا':
        case u'ء':
            continue;
        default:
            break;
        }
        if (qc.isSpace()) {
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (pendingSpace) {
            out += u' ';
            pendingSpace = false;
        }
        // Letters that are often typed for one another are written as one form, so either spelling
        // finds the row.
        switch (c) {
        case u'ى':
        case u'ے':
        case u'ۓ':
        case u'ی':
        case u'ئ':
            out += u'ي';
            break;
        case u'ؤ':
            out += u'و';
            break;
        case u'ة':
            out += u'ه';
            break;
        default:
            // Arabic letters have no case: only the others go through the case table.
            if (c >= 0x0600 && c <= 0x06FF)
                out += qc;
            else if (c < 0x80)
                out += QChar(c >= u'A' && c <= u'Z' ? c + 32 : c);
            else
                out += qc.toLower();
        }
    }
    return out;
}

// The candidates must have been through pickerSearchText(): a raw one still holds its alefs, which
// a folded query never has, and would be missed.
bool matchesFoldedPickerQuery(const QString& foldedQuery, const QStringList& foldedCandidates)
{
    if (foldedQuery.isEmpty())
        return true;
    return std::any_of(foldedCandidates.begin(), foldedCandidates.end(),
                       [&](const QString& candidate) { return candidate.contains(foldedQuery); });
}

bool matchesPickerQuery(const QString& query, const QStringList& candidates)
{
    return matchesFoldedQueryOf(pickerSearchText(query), candidates);
}

bool matchesFoldedQueryOf(const QString& foldedQuery, const QStringList& candidates)
{
    if (foldedQuery.isEmpty())
        return true;
    // Folded one by one, so a row stops at its first match.
    return std::any_of(candidates.begin(), candidates.end(),
                       [&](const QString& candidate) { return pickerSearchText(candidate).contains(foldedQuery); });
}

} // namespace sq
