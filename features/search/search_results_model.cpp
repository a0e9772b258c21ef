/*
 * Serves the rows of one search answer to a list view and turns taps back into hits. Its state is
 * the answer, the show-all flag and the chosen near spelling; a change to them ends in rebuild,
 * which derives all rows anew within a model reset. data computes role values on request from a
 * row and the hit it points at, and only the highlight ranges are cached.
 */
#include "features/search/search_results_model.h"

#include "core/numerals/numerals.h"

#include <QtGui/QColor>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

// These strings are the values of the kind role, so changing one means changing whatever compares
// against it.
QString kindName(SearchRowKind kind)
{
    switch (kind) {
    case SearchRowKind::heading: return u"heading"_s;
    case SearchRowKind::subHeading: return u"subHeading"_s;
    case SearchRowKind::entry: return u"entry"_s;
    case SearchRowKind::ayah: return u"ayah"_s;
    case SearchRowKind::showAll: return u"showAll"_s;
    case SearchRowKind::nearNote: return u"nearNote"_s;
    case SearchRowKind::nearChips: return u"nearChips"_s;
    }
    return {};
}

QString numerals(int n)
{
    return formatNumerals(QString::number(n));
}

} // namespace

SearchResultsModel::SearchResultsModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int SearchResultsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has no children, so a valid parent must report zero rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QHash<int, QByteArray> SearchResultsModel::roleNames() const
{
    return {{KindRole, "kind"},       {TitleRole, "title"},         {CountRole, "count"},
            {SubtitleRole, "subtitle"}, {TextRole, "text"},         {RangesRole, "ranges"},
            {GlyphRole, "glyph"},     {IconRole, "icon"},           {IconRegularRole, "iconRegular"},
            {ToolColorRole, "toolColor"}, {ChipsRole, "chips"},     {NearRole, "near"}};
}

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const SearchResultRow& row = m_rows[index.row()];
    // Null for headings, notes, chips and the show-all row, which is why the roles below test the
    // hit as well as the kind.
    const SearchHit* hit = searchRowHit(m_results, row);
    switch (role) {
    case KindRole:
        return kindName(row.kind);
    case TitleRole:
        if (row.kind == SearchRowKind::showAll)
            return u"عرض "_s + numerals(row.remaining) + u" آية أخرى"_s;
        if (row.kind == SearchRowKind::nearNote)
            return u"لم ترد الكلمة بهذا الرسم. هذه ألفاظ قريبة منها في الرسم."_s;
        if (row.kind == SearchRowKind::ayah && hit)
            return searchAyahLabel(*hit);
        if (row.kind == SearchRowKind::entry && hit)
            return searchHitLook(*hit).title;
        return row.title;
    case CountRole:
        // No count gives an empty string, which stays distinct from a count of zero.
        return row.count ? numerals(*row.count) : QString();
    case SubtitleRole:
        return row.kind == SearchRowKind::entry && hit ? searchHitLook(*hit).subtitle : QString();
    case TextRole:
        return row.kind == SearchRowKind::ayah && hit ? hit->body.value_or(QString()) : QString();
    case RangesRole:
        return rangesOf(index.row());
    case GlyphRole: {
        if (row.kind != SearchRowKind::entry || !hit)
            return QString();
        const SearchHitLook look = searchHitLook(*hit);
        return look.glyph ? islamiconName(*look.glyph) : QString();
    }
    case IconRole:
        return row.kind == SearchRowKind::entry && hit ? int(searchHitLook(*hit).icon) : 0;
    case IconRegularRole:
        return row.kind == SearchRowKind::entry && hit && searchHitLook(*hit).regularIcon;
    case ToolColorRole: {
        if (row.kind != SearchRowKind::entry || !hit)
            return QColor();
        const SearchHitLook look = searchHitLook(*hit);
        // fromRgba keeps the alpha of the stored colour, where fromRgb would make it opaque. An
        // invalid colour means the hit has none of its own.
        return look.toolColor ? QColor::fromRgba(*look.toolColor) : QColor();
    }
    case ChipsRole: {
        if (row.kind != SearchRowKind::nearChips)
            return QVariantList();
        QVariantList chips;
        // With no spelling chosen, m_near equals no index, so no chip is marked as selected.
        for (int n = 0; n < m_results.near.size(); ++n) {
            const NearSpelling& spelling = m_results.near[n];
            const QString count = numerals(spelling.count);
            chips.append(QVariantMap{{u"form"_s, spelling.form},
                                     {u"count"_s, count},
                                     {u"selected"_s, m_near == n},
                                     {u"name"_s, spelling.form + u"، "_s + count + u" مرة"_s}});
        }
        return chips;
    }
    case NearRole:
        return row.near >= 0;
    default:
        return {};
    }
}

QVariant SearchResultsModel::rangesOf(int index) const
{
    const SearchResultRow& row = m_rows[index];
    if (row.kind != SearchRowKind::ayah)
        return QVariantList();
    // Keyed by row number, so an entry holds only until the next rebuild.
    if (const auto cached = m_ranges.constFind(index); cached != m_ranges.cend())
        return *cached;
    const SearchHit* hit = searchRowHit(m_results, row);
    const QString text = hit ? hit->body.value_or(QString()) : QString();
    // Ranges set on the row win even when empty; only an unset value falls back to the query.
    const SearchTextRanges found = row.ranges ? *row.ranges : searchQueryRanges(text, m_results.query);
    QVariantList out;
    for (const auto& [start, end] : mergedSearchRanges(found, text.size()))
        out.append(QVariant(QVariantList{qlonglong(start), qlonglong(end)}));
    m_ranges.insert(index, out);
    return out;
}

void SearchResultsModel::setResults(const UniversalSearchResults& results)
{
    // A fresh answer to the same query keeps the expansion and the chosen chip. m_hasResults makes
    // the first answer count as new whatever its query is.
    const bool newQuery = !m_hasResults || results.query != m_results.query;
    m_results = results;
    m_hasResults = true;
    if (newQuery) {
        m_showAll = false;
        m_near = defaultNearOf(m_results);
    } else if (m_near && *m_near >= m_results.near.size()) {
        // The choice is kept by position, so index 3 is dropped once only three spellings remain.
        m_near.reset();
    }
    // Until this runs, m_rows still index the former answer, so nothing may be emitted or read
    // from the rows before it.
    rebuild();
}

void SearchResultsModel::showAll()
{
    if (m_showAll)
        return;
    m_showAll = true;
    rebuild();
}

void SearchResultsModel::pickNear(int index)
{
    if (index < 0 || index >= m_results.near.size())
        return;
    // Picking the chosen chip again clears the choice and removes its tiles: with 1 chosen, 1
    // gives none and 2 gives 2.
    if (m_near == index)
        m_near.reset();
    else
        m_near = index;
    rebuild();
}

void SearchResultsModel::tap(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    const SearchResultRow& r = m_rows[row];
    const SearchHit* hit = searchRowHit(m_results, r);
    if (!hit)
        return;
    // Copies: whoever answers may give the model new results.
    const SearchHit tapped = *hit;
    // A near hit travels with its spelling's full hit list, copied before the signal because a
    // slot calling setResults would leave r and hit dangling.
    if (r.near >= 0) {
        const QList<SearchHit> hits = m_results.near[r.near].hits;
        emit nearHitTapped(tapped, hits);
    } else {
        emit hitTapped(tapped);
    }
}

void SearchResultsModel::rebuild()
{
    beginResetModel();
    m_rows = buildSearchResultRows(m_results, m_showAll, m_near);
    // Must happen before endResetModel, as views read the new rows from then on and would get
    // ranges of the old ones.
    m_ranges.clear();
    endResetModel();
    emit rowsChanged();
}

} // namespace sq
