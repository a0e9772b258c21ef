#pragma once

// What the results list shows for one answer of the universal search, as plain rows: the
// section headings (counting every hit), the ayat cut at eight behind a show-all row, the
// sub-heading of partial matches, the near-spelling block placed once, and each hit's look
// (label, lines, glyph, icon, tint). The list model and the hub's results read these; the
// rules are pure and run on any thread.

#include "core/theme/islamicon.h"
#include "packages/quran_search/search_ranking.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace sq {

using SearchTextRange = std::pair<qsizetype, qsizetype>;
using SearchTextRanges = QList<SearchTextRange>;

// The ayat shown before the show-all row.
inline constexpr int kCollapsedAyat = 8;

enum class SearchRowKind {
    heading,     // a section's title and count, or the near heading without a count
    subHeading,  // "ضمن كلمة أطول" and the section's partial count
    entry,       // a hit of any kind but ayah
    ayah,        // an ayah hit with its text
    showAll,     // "عرض … آية أخرى"
    nearNote,    // the near heading's explanation, when the results hold no ayat
    nearChips,   // the near spellings' chips
};

struct SearchResultRow
{
    SearchRowKind kind = SearchRowKind::heading;
    QString title;              // heading and sub-heading titles
    std::optional<int> count;   // heading and sub-heading counts
    int remaining = 0;          // show-all: the hidden ayat
    // The hit a tile reports: section `section`'s hit `hit`, or near spelling `near`'s hit `hit`.
    int section = -1;
    int near = -1;
    int hit = -1;
    // An ayah tile under the chips highlights the chosen spelling's words (maybe none); every
    // other ayah tile highlights the typed query's matches.
    std::optional<SearchTextRanges> ranges;
};

// The section title of a kind ("آيات", "السور", ...).
QString searchSectionTitle(SearchHitKind kind);

// The chosen near spelling when the view starts: none with an ayat section, else the first.
std::optional<int> defaultNearOf(const UniversalSearchResults& results);

// The rows for the answer, the ayat shown whole or cut, and the chosen near spelling (an index
// of `results.near`, or none).
QList<SearchResultRow> buildSearchResultRows(const UniversalSearchResults& results, bool showAllAyat,
                                             std::optional<int> chosenNear);

// The hit a tile row reports (none for other rows).
const SearchHit* searchRowHit(const UniversalSearchResults& results, const SearchResultRow& row);

// Ordered, disjoint ranges: clipped to [0, length], empty ones dropped, overlapping and
// touching ones joined.
SearchTextRanges mergedSearchRanges(SearchTextRanges ranges, qsizetype length);
// The typed query's matches in an ayah text (none for a query too short to search).
SearchTextRanges searchQueryRanges(const QString& text, const QString& query);
// Every run of characters other than spaces (U+0020, U+00A0) that is one of the spelling's
// printed words, in text order.
SearchTextRanges nearSpellingRanges(const QString& text, const NearSpelling& spelling);

// "<surah> · آية <n>" for an ayah target (the surah, else "آية"), in the chosen numerals; the
// title for any other target.
QString searchAyahLabel(const SearchHit& hit);

// How an entry tile looks.
struct SearchHitLook
{
    QString title;                   // the main line
    QString subtitle;                // the second line; empty for none
    std::optional<Islamicon> glyph;  // drawn instead of the icon when set
    char32_t icon = 0;               // Font Awesome code point
    bool regularIcon = false;        // the regular style, else solid
    std::optional<quint32> toolColor; // the study tool's ARGB colour (shown through the tint), else the accent
};
SearchHitLook searchHitLook(const SearchHit& hit);

} // namespace sq
