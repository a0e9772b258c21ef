#pragma once

// The word loupe's geometry: the part of the printed page that shows one word magnified from
// its line, with the words before and after it, and the ink contours lying in it. Computed
// once from the page's word index; a loupe of any size maps the page through pageRectIn and
// draws each contour as its own path. nearestContourAt picks the contour a tap points at.

#include "data/mushaf_words/mushaf_word_index.h"

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtGui/QPainterPath>

#include <map>
#include <memory>
#include <optional>

namespace sq {

// Contour index → its even-odd outline in loupe pixels, in the ink map's order.
using LoupeContourPaths = std::map<int, QPainterPath>;

class WordLoupeGeometry
{
public:
    // Throws MushafWordRangeError for a word that is not on the index's page.
    WordLoupeGeometry(MushafWordIndexPtr index, int word);

    const MushafWordIndexPtr& index() const { return m_index; }
    int word() const { return m_word; }
    int line() const { return m_line; }
    std::optional<int> before() const { return m_before; } // to the word's right
    std::optional<int> after() const { return m_after; }   // to its left
    const MushafInkRect& crop() const { return m_crop; }
    double aspect() const { return m_aspect; }
    const QList<int>& contours() const { return m_contours; }

    // The loupe's height at a width: width ÷ aspect, kept within 116..196.
    double heightFor(double width) const { return heightForAspect(width, m_aspect); }
    static double heightForAspect(double width, double aspect);
    // The whole page's rectangle at the scale that fits the crop into the size, the crop centred.
    QRectF pageRectIn(QSizeF size) const;
    // One even-odd path per contour of the crop, for the size.
    LoupeContourPaths pathsIn(QSizeF size) const;

    // The word owning the contour, as a primary or a star contour; none for unowned ink.
    std::optional<int> ownerOf(int contour) const;
    // The box the pick ring goes around: the contour path's bounds, or with `wholeWord` the
    // owning word's box on the page mapped into the size; none when the paths lack the contour.
    std::optional<QRectF> ringBoxFor(int contour, const LoupeContourPaths& paths, QSizeF size, bool wholeWord) const;
    // The pick ring's oval around a box: 14 wider and taller, at least 24 each way.
    static QRectF ringOvalAround(const QRectF& box);
    // Whether a contour is ink of the word's own line (or of no line) rather than a neighbour's.
    bool onWordLine(int contour) const;

private:
    MushafWordIndexPtr m_index;
    int m_word = 0;
    int m_line = -1;
    std::optional<int> m_before;
    std::optional<int> m_after;
    MushafInkRect m_crop;
    double m_aspect = 1;
    QList<int> m_contours;
};

using WordLoupeGeometryPtr = std::shared_ptr<const WordLoupeGeometry>;

// The contour a tap at `position` (loupe pixels) points at: among the paths holding it, the
// smallest by bounding-box area for an odd count and the second smallest for an even one (a tap
// in a letter's hole picks the letter); else the nearest outline within 16 pixels, each outline
// sampled every 1.5 pixels, the first one reached keeping a tie; none farther off.
std::optional<int> nearestContourAt(QPointF position, const LoupeContourPaths& paths);

} // namespace sq

Q_DECLARE_METATYPE(sq::WordLoupeGeometryPtr)
