#pragma once

// The reflow scroll's arrangement: the rows of the loaded surahs placed around a split point.
// The centre surah's rows from the split on, then every later surah's, run down from offset 0
// (the lower list); the centre's rows before the split, nearest first, then every earlier
// surah's from its last row up, run up from offset 0 (the upper list). Offsets are pixels
// (a row's extent is its height × scale), held as prefix sums so a lookup is a binary search.
// Growing either end or splicing a whole surah in after its part leaves every row at offset 0
// and below where it was. Pure: no view, no loading.

#include "data/mushaf_words/mushaf_word_asset.h"
#include "packages/mushaf_reflow/reflow_layout.h"

#include <QtCore/QHash>
#include <QtCore/QList>

#include <memory>
#include <optional>

namespace sq {

// One surah's rows as laid out once; `id` tells one layout from the next (row pictures are
// kept by it).
struct ReflowSurahRows
{
    quint64 id = 0;
    QList<ReflowRow> rows;
};
using ReflowSurahRowsPtr = std::shared_ptr<const ReflowSurahRows>;
using ReflowRowsBySurah = QHash<int, ReflowSurahRowsPtr>;

// A placed unit by value: the item a part begins with, found again in the whole surah.
struct ReflowSplit
{
    int page = 0;
    ReflowUnitKind kind = ReflowUnitKind::word;
    int wordIndex = -1;
    int surah = 0;
    int ayah = 0;
    int word = 0;

    static ReflowSplit of(const ReflowItem& item);
    bool operator==(const ReflowSplit&) const = default;
};

// One row placed in the scroll.
struct ReflowEntry
{
    int surah = 0;
    ReflowSurahRowsPtr rows;
    int index = 0; // into rows->rows

    const ReflowRow& row() const { return rows->rows[index]; }
    // The row's key for its picture: its layout and its place in it.
    quint64 key() const { return (rows->id << 16) | quint64(index); }
    // The page of the row's first word, else of its first unit.
    int page() const;
    bool operator==(const ReflowEntry& o) const { return rows == o.rows && index == o.index; }
};

// Where the reading is: the first word of the row at a point and that row's top less the point.
struct ReflowPlace
{
    MushafWordKey key;
    double offset = 0;
};

class ReflowArrangement
{
public:
    // None open.
    bool open() const { return m_centre > 0; }
    int centre() const { return m_centre; }
    int first() const { return m_first; }
    int last() const { return m_last; }
    int splitIndex() const { return m_splitIndex; }
    // A new value on every recentre.
    int centreKey() const { return m_centreKey; }
    double scale() const { return m_scale; }
    void setScale(double scale) { m_scale = scale; }

    // The centre, first and last become `surah`, the split item `split`; the lists are built.
    void recentre(int surah, std::optional<ReflowSplit> split, const ReflowRowsBySurah& rows);
    // Grows the arrangement to take `surah` at its lower (down) or upper end.
    void extend(int surah, bool down, const ReflowRowsBySurah& rows);
    // Builds both lists again from the rows now loaded: each walk stops at the first surah
    // without rows; the split index is found again in the centre's rows.
    void rebuild(const ReflowRowsBySurah& rows);

    const QList<ReflowEntry>& lower() const { return m_lower; }
    const QList<ReflowEntry>& upper() const { return m_upper; }
    const QList<double>& lowerPrefix() const { return m_lowerPrefix; }
    const QList<double>& upperPrefix() const { return m_upperPrefix; }
    // The extents below and above offset 0.
    double lowerExtent() const { return m_lowerPrefix.last(); }
    double upperExtent() const { return m_upperPrefix.last(); }

    // The largest index with prefix(i) <= x among the entries (the last one past the end);
    // 0 with fewer than two values.
    static int search(const QList<double>& prefix, double x);
    // The row at offset y (the upper list for negative ones); none in an empty list.
    std::optional<ReflowEntry> entryAt(double y) const;
    // The entry's top (0 when it is in neither list).
    double offsetOf(const ReflowEntry& entry) const;
    // The first entry (lower list, then upper) holding the word.
    std::optional<ReflowEntry> entryOf(const MushafWordKey& key) const;
    // The first word of the row at y and that row's offset less y; none over a row without words.
    std::optional<ReflowPlace> topWord(double y) const;

    // How many of the rows begin before the split item (0 without one, or when no row begins
    // with it), compared by value.
    static int splitIndexOf(const QList<ReflowRow>& rows, const std::optional<ReflowSplit>& split);

private:
    QList<double> prefixOf(const QList<ReflowEntry>& list) const;

    int m_centre = 0;
    int m_first = 0;
    int m_last = 0;
    std::optional<ReflowSplit> m_split;
    int m_splitIndex = 0;
    int m_centreKey = 0;
    double m_scale = 1;
    QList<ReflowEntry> m_lower;
    QList<ReflowEntry> m_upper;
    QList<double> m_lowerPrefix{0.0};
    QList<double> m_upperPrefix{0.0};
};

} // namespace sq
