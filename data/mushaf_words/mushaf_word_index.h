#pragma once

// The word layer of one printed page: the page's words joined with its ink map, with a box
// and a text line for every word, and what the page view, the word views and export ask of
// printed words (the word under a point, a word's box, the outline of some words). Built once
// per page and ink map and shared; immutable but for the cache of cut contours' holes.
// Coordinates are page-normalised, but contour start points and cut polygons (page-art units).

#include "data/mushaf_words/mushaf_word_asset.h"
#include "packages/mushaf_share/ink_map.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSet>
#include <QtGui/QPainterPath>

#include <memory>
#include <optional>

namespace sq {

class MushafWordIndex;
using MushafWordIndexPtr = std::shared_ptr<const MushafWordIndex>;

class MushafWordIndex
{
public:
    // The index, or null unless the record's page, contour count and ink fingerprint are the map's.
    static MushafWordIndexPtr join(MushafPageWordsPtr words, MushafInkMapPtr map);

    int size() const { return int(m_words->words.size()); }
    // Word indexes outside the page's words throw MushafWordRangeError, here and below.
    const MushafWord& operator[](int i) const;
    const MushafPageWords& words() const { return *m_words; }
    const MushafInkMapPtr& inkMap() const { return m_map; }

    // The word under a normalised point: the smallest box holding it, else the nearest word of
    // the nearest line within reach; none far from any word.
    std::optional<int> wordAt(QPointF point) const;
    std::optional<int> indexOf(const MushafWordKey& key) const;
    QList<int> wordsOfAyah(int surah, int ayah) const;
    int lineOf(int i) const;
    MushafInkRect boundsOf(int i) const;
    // The box of the word's primary contours not in `contours`; its full box when none remains.
    MushafInkRect boundsWithout(int i, const QSet<int>& contours) const;
    // The filled outline of the words with the whole page mapped onto `target`; even-odd.
    // `skip` leaves out primary contours; `star` adds the words' star contours.
    QPainterPath pathForWords(const QList<int>& words, const QRectF& target, const QSet<int>& skip = {},
                              bool star = false) const;
    // The contours that are holes of a cut contour, ascending; computed once per contour.
    QList<int> holesInCut(int contour) const;
    // The contours of the word's detached first letter, in primary order; empty when none.
    QList<int> leadingWawContours(int i) const;

    MushafWordIndex(MushafPageWordsPtr words, MushafInkMapPtr map);

private:
    void check(int i) const;
    QPainterPath contourPath(int contour, const QRectF& target) const;

    MushafPageWordsPtr m_words;
    MushafInkMapPtr m_map;
    QList<MushafInkRect> m_bounds;
    QList<int> m_line;
    QHash<MushafWordKey, int> m_byKey;

    mutable QMutex m_holesLock;
    mutable QHash<int, QList<int>> m_holes;
};

// FNV-1a over the contour count and every contour's start point rounded half away from zero
// (a NaN as 0, values past the 32-bit range saturated), four bytes each, least significant first.
quint32 mushafInkFingerprint(const MushafPageInkMap& map);

// A copy of the map whose contours take kind, line and ayah from the words (the rest of the map
// shared), or null unless the words were made for this map.
MushafInkMapPtr inkOwnedByWords(const MushafPageWords& words, const MushafPageInkMap& map);

} // namespace sq
