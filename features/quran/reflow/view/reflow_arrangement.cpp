/*
 * Lays the rows of neighbouring surahs in two lists that meet at offset 0, the top of the split
 * row in the centre surah. The lower list runs down from that row and the upper one runs up from
 * it, nearest row first, so adding surahs above moves nothing below. Recentring or extending sets
 * the range and rebuilds both lists with their running heights. The lookups between offsets,
 * entries and words rest on the last rebuild.
 */
#include "features/quran/reflow/view/reflow_arrangement.h"

#include <algorithm>

namespace sq {

ReflowSplit ReflowSplit::of(const ReflowItem& item)
{
    const ReflowUnitGeom& u = item.geom();
    return {item.pageNumber(), u.kind, u.wordIndex, u.surah, u.ayah, u.word};
}

// The first word decides, even when items of another kind stand before it; a row without words
// uses its first item, and an empty row gives 0.
int ReflowEntry::page() const
{
    const ReflowRow& r = row();
    for (const ReflowPlaced& p : r.placed)
        if (p.item.geom().kind == ReflowUnitKind::word)
            return p.item.pageNumber();
    return r.placed.isEmpty() ? 0 : r.placed.first().item.pageNumber();
}

void ReflowArrangement::recentre(int surah, std::optional<ReflowSplit> split, const ReflowRowsBySurah& rows)
{
    m_centre = m_first = m_last = surah;
    m_split = split;
    // Grows on every call, even when the surah and the split stay the same.
    ++m_centreKey;
    rebuild(rows);
}

// The range only grows: a surah already inside it changes no bound, though the lists are still
// rebuilt from the given rows.
void ReflowArrangement::extend(int surah, bool down, const ReflowRowsBySurah& rows)
{
    if (!open())
        return;
    if (down)
        m_last = std::max(m_last, surah);
    else
        m_first = std::min(m_first, surah);
    rebuild(rows);
}

int ReflowArrangement::splitIndexOf(const QList<ReflowRow>& rows, const std::optional<ReflowSplit>& split)
{
    if (!split)
        return 0;
    for (int i = 0; i < rows.size(); ++i)
        if (!rows[i].placed.isEmpty() && ReflowSplit::of(rows[i].placed.first().item) == *split)
            return i;
    // A split that no longer starts a row falls back to the first row, which puts the whole surah
    // in the lower list.
    return 0;
}

void ReflowArrangement::rebuild(const ReflowRowsBySurah& rows)
{
    if (!open())
        return;
    m_lower.clear();
    m_upper.clear();
    const auto rowsOf = [&rows](int s) -> ReflowSurahRowsPtr {
        const ReflowSurahRowsPtr r = rows.value(s);
        return r && !r->rows.isEmpty() ? r : nullptr;
    };
    const ReflowSurahRowsPtr centre = rowsOf(m_centre);
    m_splitIndex = centre ? splitIndexOf(centre->rows, m_split) : 0;
    // Without rows for the centre both lists stay empty, even if its neighbours have theirs.
    if (centre) {
        for (int i = m_splitIndex; i < centre->rows.size(); ++i)
            m_lower.append({m_centre, centre, i});
        for (int s = m_centre + 1; s <= m_last; ++s) {
            const ReflowSurahRowsPtr r = rowsOf(s);
            if (!r)
                break;
            for (int i = 0; i < r->rows.size(); ++i)
                m_lower.append({s, r, i});
        }
        // Backwards, to keep the nearest row first: a split at 3 appends rows 2, 1, 0.
        for (int i = m_splitIndex - 1; i >= 0; --i)
            m_upper.append({m_centre, centre, i});
        for (int s = m_centre - 1; s >= m_first; --s) {
            const ReflowSurahRowsPtr r = rowsOf(s);
            if (!r)
                break;
            for (int i = int(r->rows.size()) - 1; i >= 0; --i)
                m_upper.append({s, r, i});
        }
    }
    m_lowerPrefix = prefixOf(m_lower);
    m_upperPrefix = prefixOf(m_upper);
}

// Has one value more than the list: heights 10 and 20 at scale 2 give 0, 20, 60.
QList<double> ReflowArrangement::prefixOf(const QList<ReflowEntry>& list) const
{
    QList<double> prefix;
    prefix.reserve(list.size() + 1);
    prefix.append(0);
    for (const ReflowEntry& e : list)
        prefix.append(prefix.last() + e.row().height * m_scale);
    return prefix;
}

// With 0, 20, 60, an x of 5 gives entry 0, 20 gives entry 1, and 100 is clamped to entry 1.
int ReflowArrangement::search(const QList<double>& prefix, double x)
{
    if (prefix.size() < 2)
        return 0;
    const int count = int(prefix.size()) - 1;
    // The first value past x, less one; clamped into the entries.
    const auto it = std::upper_bound(prefix.cbegin(), prefix.cbegin() + count, x);
    return std::clamp(int(it - prefix.cbegin()) - 1, 0, count - 1);
}

std::optional<ReflowEntry> ReflowArrangement::entryAt(double y) const
{
    if (y >= 0) {
        if (m_lower.isEmpty())
            return std::nullopt;
        return m_lower[search(m_lowerPrefix, y)];
    }
    if (m_upper.isEmpty())
        return std::nullopt;
    return m_upper[search(m_upperPrefix, -y)];
}

double ReflowArrangement::offsetOf(const ReflowEntry& entry) const
{
    if (const qsizetype i = m_lower.indexOf(entry); i >= 0)
        return m_lowerPrefix[i];
    // The top edge of an upper entry includes its own height: scaled heights 20 and 40 give -20
    // and -60.
    if (const qsizetype j = m_upper.indexOf(entry); j >= 0)
        return -m_upperPrefix[j + 1];
    return 0;
}

std::optional<ReflowEntry> ReflowArrangement::entryOf(const MushafWordKey& key) const
{
    const auto holds = [&key](const ReflowEntry& e) {
        if (e.surah != key.surah)
            return false;
        for (const ReflowPlaced& p : e.row().placed) {
            const ReflowUnitGeom& u = p.item.geom();
            if (u.kind == ReflowUnitKind::word && u.ayah == key.ayah && u.word == key.word)
                return true;
        }
        return false;
    };
    for (const QList<ReflowEntry>* list : {&m_lower, &m_upper})
        for (const ReflowEntry& e : *list)
            if (holds(e))
                return e;
    return std::nullopt;
}

// The offset is relative to y: a row at 100 with y at 130 gives -30. A row without words gives
// nothing, and no other row is tried.
std::optional<ReflowPlace> ReflowArrangement::topWord(double y) const
{
    if (!open())
        return std::nullopt;
    const std::optional<ReflowEntry> entry = entryAt(y);
    if (!entry)
        return std::nullopt;
    for (const ReflowPlaced& p : entry->row().placed) {
        const ReflowUnitGeom& u = p.item.geom();
        if (u.kind == ReflowUnitKind::word)
            return ReflowPlace{{u.surah, u.ayah, u.word}, offsetOf(*entry) - y};
    }
    return std::nullopt;
}

} // namespace sq
