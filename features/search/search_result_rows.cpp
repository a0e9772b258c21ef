/*
 * Flattens one answer of the universal search into rows and works out the label, highlight ranges
 * and look of the hits behind them. buildSearchResultRows walks the sections in order and stores
 * only indices in its tiles; searchRowHit turns those indices back into a hit, so rows must be
 * resolved against the answer they were built from. Highlights come either from a near spelling's
 * words or from the typed query, and mergedSearchRanges brings both into a form that can be
 * painted. No function here keeps state between calls.
 */
#include "features/search/search_result_rows.h"

#include "core/numerals/numerals.h"
#include "core/study_marks/study_tools.h"
#include "features/search/search_targets.h"
#include "packages/quran_search/quran_query.h"

#include <algorithm>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

// The near block: its heading, its note without ayat, its chips and the chosen spelling's ayat.
void appendNearBlock(QList<SearchResultRow>& rows, const UniversalSearchResults& results, bool hasAyat,
                     std::optional<int> chosen)
{
    SearchResultRow heading;
    heading.kind = SearchRowKind::heading;
    heading.title = u"ألفاظ قريبة في الرسم"_s;
    rows.append(heading);
    if (!hasAyat) {
        SearchResultRow note;
        note.kind = SearchRowKind::nearNote;
        rows.append(note);
    }
    SearchResultRow chips;
    chips.kind = SearchRowKind::nearChips;
    rows.append(chips);
    // An index outside the list counts as no choice: the heading and the chips stay, only the
    // tiles are left out.
    if (!chosen || *chosen < 0 || *chosen >= results.near.size())
        return;
    const NearSpelling& spelling = results.near[*chosen];
    for (int h = 0; h < spelling.hits.size(); ++h) {
        SearchResultRow tile;
        tile.kind = SearchRowKind::ayah;
        // section stays -1 here; a near index of 0 or more is what sends searchRowHit to
        // results.near instead of the sections.
        tile.near = *chosen;
        tile.hit = h;
        // Set even when no word matches, because an empty list still differs from an unset one:
        // unset ranges would make the model highlight the typed query instead.
        tile.ranges = nearSpellingRanges(spelling.hits[h].body.value_or(QString()), spelling);
        rows.append(std::move(tile));
    }
}

bool isSpaceForNear(QChar c)
{
    return c == u' ' || c == u'\u00A0';
}

} // namespace

QString searchSectionTitle(SearchHitKind kind)
{
    // Without a default label, a compiler that warns about switches can point out a kind added
    // later.
    switch (kind) {
    case SearchHitKind::page: return u"الصفحة"_s;
    case SearchHitKind::ayah: return u"آيات"_s;
    case SearchHitKind::surah: return u"السور"_s;
    case SearchHitKind::place: return u"مواضع في المصحف"_s;
    case SearchHitKind::mark: return u"علاماتي"_s;
    case SearchHitKind::tool: return u"أدوات الدراسة"_s;
    case SearchHitKind::topic: return u"التفسير الموضوعي"_s;
    case SearchHitKind::book: return u"التفاسير"_s;
    case SearchHitKind::reciter: return u"القرّاء"_s;
    }
    return {};
}

std::optional<int> defaultNearOf(const UniversalSearchResults& results)
{
    const bool hasAyat = std::any_of(results.sections.cbegin(), results.sections.cend(),
                                     [](const SearchSection& s) { return s.kind == SearchHitKind::ayah; });
    // With ayat present the near block still gets its heading and chips, but it starts without
    // tiles.
    if (hasAyat || results.near.isEmpty())
        return std::nullopt;
    return 0;
}

QList<SearchResultRow> buildSearchResultRows(const UniversalSearchResults& results, bool showAllAyat,
                                             std::optional<int> chosenNear)
{
    QList<SearchResultRow> rows;
    const bool hasAyat = std::any_of(results.sections.cbegin(), results.sections.cend(),
                                     [](const SearchSection& s) { return s.kind == SearchHitKind::ayah; });
    // One-shot flag: the near block goes in front of the first section that isn't ayat or right
    // behind the ayat, whichever comes first. Ayat then surahs puts it between the two; surahs
    // then tools puts it on top.
    bool nearDue = !results.near.isEmpty();
    const auto insertNear = [&] {
        if (!nearDue)
            return;
        nearDue = false;
        appendNearBlock(rows, results, hasAyat, chosenNear);
    };

    for (int s = 0; s < results.sections.size(); ++s) {
        const SearchSection& section = results.sections[s];
        const bool ayat = section.kind == SearchHitKind::ayah;
        if (!ayat)
            insertNear();
        SearchResultRow heading;
        heading.kind = SearchRowKind::heading;
        heading.title = searchSectionTitle(section.kind);
        heading.count = int(section.hits.size());
        rows.append(heading);

        // Eight hits are shown whole; nine give eight tiles and a show-all row with 1 remaining.
        const bool collapsed = ayat && !showAllAyat && section.hits.size() > kCollapsedAyat;
        const int shown = collapsed ? kCollapsedAyat : int(section.hits.size());
        bool subHeadingAdded = false;
        for (int h = 0; h < shown; ++h) {
            const SearchHit& hit = section.hits[h];
            // The sub-heading goes in front of the first partial hit among the shown ones, so it
            // groups properly only if partial hits follow the full ones. Its count covers the
            // whole section: with 12 hits, partial from index 5, it says 7 although the cut list
            // shows three of them.
            if (ayat && hit.partial && !subHeadingAdded) {
                SearchResultRow sub;
                sub.kind = SearchRowKind::subHeading;
                sub.title = u"ضمن كلمة أطول"_s;
                sub.count = int(std::count_if(section.hits.cbegin(), section.hits.cend(),
                                              [](const SearchHit& x) { return x.partial; }));
                rows.append(sub);
                subHeadingAdded = true;
            }
            SearchResultRow tile;
            tile.kind = ayat ? SearchRowKind::ayah : SearchRowKind::entry;
            tile.section = s;
            tile.hit = h;
            rows.append(tile);
        }
        if (collapsed) {
            SearchResultRow more;
            more.kind = SearchRowKind::showAll;
            more.remaining = int(section.hits.size()) - kCollapsedAyat;
            rows.append(more);
        }
        if (ayat)
            insertNear();
    }
    // Reached with the block still due only when the answer has no sections at all.
    insertNear();
    return rows;
}

// The pointer leads into results and lives only as long as that list is left unchanged. The bounds
// checks turn a bad index into null, but they can't tell that a row belongs to another answer.
const SearchHit* searchRowHit(const UniversalSearchResults& results, const SearchResultRow& row)
{
    if (row.kind != SearchRowKind::entry && row.kind != SearchRowKind::ayah)
        return nullptr;
    if (row.near >= 0) {
        if (row.near >= results.near.size() || row.hit < 0 || row.hit >= results.near[row.near].hits.size())
            return nullptr;
        return &results.near[row.near].hits[row.hit];
    }
    if (row.section < 0 || row.section >= results.sections.size() || row.hit < 0 ||
        row.hit >= results.sections[row.section].hits.size())
        return nullptr;
    return &results.sections[row.section].hits[row.hit];
}

SearchTextRanges mergedSearchRanges(SearchTextRanges ranges, qsizetype length)
{
    // Sorting comes first because the loop compares each range with the last one written only.
    // With length 12, {5,9} {0,3} {3,4} {8,20} becomes {0,4} {5,12}.
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const SearchTextRange& a, const SearchTextRange& b) { return a.first < b.first; });
    SearchTextRanges out;
    for (auto [s, e] : ranges) {
        s = std::max<qsizetype>(s, 0);
        e = std::min(e, length);
        if (e <= s)
            continue;
        if (!out.isEmpty() && s <= out.back().second) {
            const SearchTextRange last = out.takeLast();
            s = last.first;
            // The larger end is kept because a range can lie inside the one before it: {0,10}
            // followed by {2,4} must stay {0,10}.
            e = std::max(e, last.second);
        }
        out.append({s, e});
    }
    return out;
}

SearchTextRanges searchQueryRanges(const QString& text, const QString& query)
{
    if (!isSearchableQuranQuery(query))
        return {};
    // A query that passes the first check may still fail to compile, which also means no
    // highlights. The matches are returned as found; the model merges and clips them.
    const std::optional<QuranQuery> compiled = QuranQuery::compile(query.trimmed());
    if (!compiled)
        return {};
    return findQuranMatches(text, *compiled);
}

SearchTextRanges nearSpellingRanges(const QString& text, const NearSpelling& spelling)
{
    SearchTextRanges out;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpaceForNear(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < text.size() && !isSpaceForNear(text[i]))
            ++i;
        // Text ending in spaces leaves an empty last run, which the first condition drops. The
        // whole run is compared, so a spelling inside a longer word isn't marked. In "ab cd" the
        // word "cd" gives {3,5}, the end being exclusive.
        if (i > start && spelling.spellings.contains(QStringView(text).sliced(start, i - start)))
            out.append({start, i});
    }
    return out;
}

QString searchAyahLabel(const SearchHit& hit)
{
    const auto* ayah = searchTargetAs<AyahTarget>(hit.target);
    if (!ayah)
        return hit.title;
    const QString name = hit.title.isEmpty() ? u"آية"_s : hit.title;
    // The whole label is converted, not just the ayah number, while the plain titles returned
    // above skip this step.
    return formatNumerals(name + u" · آية "_s + QString::number(ayah->ayah));
}

SearchHitLook searchHitLook(const SearchHit& hit)
{
    SearchHitLook look;
    const bool mark = hit.kind == SearchHitKind::mark;
    // A mark swaps its lines: the place becomes the title and the trimmed ayah text the second
    // line.
    look.title = mark ? searchAyahLabel(hit) : hit.title;
    look.subtitle = mark ? hit.body.value_or(QString()).trimmed() : hit.subtitle;

    std::optional<StudyTool> tool;
    // The tool is found through the target, not the kind, and may be missing when the id is
    // unknown.
    if (const auto* target = searchTargetAs<StudyToolTarget>(hit.target))
        tool = studyToolById(target->tool);

    switch (hit.kind) {
    case SearchHitKind::page:
        look.glyph = Islamicon::surahPage;
        break;
    case SearchHitKind::surah:
        look.glyph = Islamicon::surah;
        break;
    case SearchHitKind::place:
        look.glyph = searchTargetAs<JuzTarget>(hit.target) ? Islamicon::juz : Islamicon::rubElHizb;
        break;
    case SearchHitKind::tool:
        if (tool)
            look.glyph = tool->glyph;
        // The icon is filled in even when the tool has a glyph, which then takes precedence; an
        // unknown tool gets a fixed icon.
        look.icon = tool ? char32_t(tool->icon.codePoint) : 0xF1DE;
        look.regularIcon = tool && tool->icon.regular;
        break;
    case SearchHitKind::mark:
        look.icon = 0xF591;
        break;
    case SearchHitKind::topic:
        look.icon = 0xF558;
        break;
    case SearchHitKind::book:
        look.icon = 0xF518;
        break;
    case SearchHitKind::reciter:
        look.icon = 0xF025;
        look.regularIcon = true;
        break;
    // Ayah hits keep no glyph or icon, since the model asks for a look only for entry rows.
    case SearchHitKind::ayah:
        break;
    }
    if (tool)
        look.toolColor = tool->color;
    return look;
}

} // namespace sq
