/*
 * Joins a page's word records to the contours of its ink map and answers hit tests, box queries
 * and outline requests from the result. Both join and inkOwnedByWords first compare page, counts,
 * fingerprint and contour numbers, so the code behind them can index contours by the words'
 * numbers without checking again. The constructor derives a box and a line for each word, which
 * the queries then only read; the hole cache alone is written later, under its mutex. Boxes are
 * fractions of the page, while cut polygons and start points are in page-art units and are scaled
 * where the two meet.
 */
#include "data/mushaf_words/mushaf_word_index.h"

#include "data/mushaf_words/format/mushaf_word_format.h"

#include <QtCore/QMutexLocker>
#include <QtGui/QPolygonF>

#include <cmath>
#include <limits>

namespace sq {
namespace {

// A value a patched page's art may give: NaN as 0, halves away from zero, saturated.
qint32 roundedStart(double v)
{
    // NaN has to be caught first: it fails both range comparisons below and would reach the
    // integer cast, which is undefined for it.
    if (std::isnan(v))
        return 0;
    const double r = std::round(v);
    // The limits are compared as doubles before the cast, since converting a double outside the
    // range of qint32 is undefined.
    if (r <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    if (r >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    return qint32(r);
}

// Mixes in the low byte first whatever the machine's byte order: 258 goes in as 2, 1, 0, 0.
// Working on unsigned values keeps the shifts of negative numbers well defined and lets the
// product wrap at 32 bits.
void feed(quint32& hash, qint32 value)
{
    const quint32 bits = quint32(value);
    for (int i = 0; i < 4; ++i) {
        hash ^= (bits >> (8 * i)) & 0xFF;
        hash *= 0x01000193u;
    }
}

// No box yet is kept apart from an empty box, so the first rectangle is taken as it is and not
// stretched to the page's origin.
MushafInkRect unite(const std::optional<MushafInkRect>& a, const MushafInkRect& b)
{
    if (!a)
        return b;
    return {std::min(a->left, b.left), std::min(a->top, b.top), std::max(a->right, b.right),
            std::max(a->bottom, b.bottom)};
}

// Under this rule a contour drawn inside another leaves a gap whichever way either one runs, which
// is what keeps the holes of letters open.
QPainterPath evenOdd()
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

// The value with the highest count, the first met on equal counts; `none` without values.
int mostFrequent(const QList<int>& values, int none)
{
    int best = none;
    int bestCount = 0;
    for (int i = 0; i < values.size(); ++i) {
        // Each distinct value is counted once, at its first position. With the strict comparison
        // below, 3, 5, 5, 3 gives 3.
        if (values.indexOf(values[i]) != i)
            continue;
        const int count = int(values.count(values[i]));
        if (count > bestCount) {
            bestCount = count;
            best = values[i];
        }
    }
    return best;
}

// The words were made for this map: same page, contour count and fingerprint, and every cut
// names one of the map's contours.
bool matches(const MushafPageWords& words, const MushafPageInkMap& map)
{
    // The owners are measured too because later loops index them by contour number. The
    // fingerprint comes last, as it has to walk the whole map.
    if (words.page != map.page || words.contourCount != map.contours.size() ||
        words.owners.size() != map.contours.size() || words.inkFingerprint != mushafInkFingerprint(map))
        return false;
    for (const MushafWord& w : words.words) {
        for (int c : w.primary)
            if (c < 0 || c >= map.contours.size())
                return false;
        for (int c : w.secondary)
            if (c < 0 || c >= map.contours.size())
                return false;
        for (const MushafWordCutPtr& cut : w.cuts)
            if (cut->contour < 0 || cut->contour >= map.contours.size())
                return false;
    }
    return true;
}

} // namespace

// The order of the contours matters as well as their positions, since words refer to contours by
// number: the same outlines listed differently must not match.
quint32 mushafInkFingerprint(const MushafPageInkMap& map)
{
    quint32 hash = 0x811C9DC5u;
    feed(hash, qint32(map.contours.size()));
    for (const MushafInkContour& c : map.contours) {
        feed(hash, roundedStart(c.startX));
        feed(hash, roundedStart(c.startY));
    }
    return hash;
}

// This check is what the constructor relies on. An index constructed directly from words and a map
// that do not match could read contours out of range.
MushafWordIndexPtr MushafWordIndex::join(MushafPageWordsPtr words, MushafInkMapPtr map)
{
    if (!words || !map || !matches(*words, *map))
        return nullptr;
    return std::make_shared<const MushafWordIndex>(std::move(words), std::move(map));
}

MushafWordIndex::MushafWordIndex(MushafPageWordsPtr words, MushafInkMapPtr map)
    : m_words(std::move(words))
    , m_map(std::move(map))
{
    const QList<MushafInkContour>& contours = m_map->contours;
    const double pageWidth = m_map->canvas.width();
    const int count = size();
    m_bounds.reserve(count);
    m_line.reserve(count);
    for (int i = 0; i < count; ++i) {
        const MushafWord& w = m_words->words[i];
        std::optional<MushafInkRect> bounds;
        QList<int> lines;
        for (int c : w.primary) {
            bounds = unite(bounds, contours[c].bounds);
            lines.append(contours[c].line);
        }
        // A cut contour is shared, so the word gets only its part of the box. Polygon points
        // strictly inside the box mark the divide: for a box from 0.40 to 0.60 with inner points
        // at 0.48 and 0.50, the cut's first word takes 0.48 to 0.60 and the other 0.40 to 0.50.
        // With no point inside, either word takes the whole box.
        for (const MushafWordCutPtr& cut : w.cuts) {
            const MushafInkRect b = contours[cut->contour].bounds;
            std::optional<double> least;
            std::optional<double> most;
            for (const QPointF& p : cut->points) {
                const double x = p.x() / pageWidth;
                if (x > b.left && x < b.right) {
                    least = std::min(least.value_or(x), x);
                    most = std::max(most.value_or(x), x);
                }
            }
            MushafInkRect part = b;
            if (least && cut->first == i)
                part.left = *least;
            else if (least)
                part.right = *most;
            bounds = unite(bounds, part);
        }
        m_bounds.append(bounds.value_or(MushafInkRect{}));
        m_line.append(mostFrequent(lines, -1));
        // If a key occurs twice, the later word replaces the earlier one in the lookup.
        m_byKey.insert(w.key, i);
    }
    // Cut contours give no line above, so a word made only of cuts still has -1 here, as does one
    // whose primary contours mostly have no line. Such words take the line nearest the middle of
    // their box, which is why this pass needs the finished boxes.
    for (int i = 0; i < count; ++i) {
        if (m_line[i] == -1)
            m_line[i] = m_map->lineOfCentreNearest(m_bounds[i].top + m_bounds[i].height() / 2);
    }
}

void MushafWordIndex::check(int i) const
{
    if (i < 0 || i >= size())
        throw MushafWordRangeError(QStringLiteral("no word %1 on page %2").arg(i).arg(m_words->page));
}

const MushafWord& MushafWordIndex::operator[](int i) const
{
    check(i);
    return m_words->words[i];
}

std::optional<int> MushafWordIndex::wordAt(QPointF point) const
{
    const double x = point.x();
    const double y = point.y();
    std::optional<int> best;
    double bestArea = 0;
    for (int i = 0; i < m_bounds.size(); ++i) {
        const MushafInkRect& b = m_bounds[i];
        // Left and top edges belong to a box, right and bottom do not, so a point on the border
        // between two adjoining boxes hits just one of them. Where boxes overlap, the smaller
        // wins, so a short word is not hidden by a large neighbour's box.
        if (b.left <= x && x < b.right && b.top <= y && y < b.bottom && (!best || b.area() < bestArea)) {
            best = i;
            bestArea = b.area();
        }
    }
    if (best)
        return best;
    if (m_map->lineCentres.isEmpty())
        return std::nullopt;
    const int line = m_map->lineOfCentreNearest(y);
    // With a line pitch of 0.05, a point up to 0.03 above or below the nearest line's centre still
    // belongs to that line; further off there is no word.
    if (std::abs(y - m_map->lineCentres[line]) > 0.6 * m_map->linePitch)
        return std::nullopt;
    double bestGap = 0;
    for (int i = 0; i < m_bounds.size(); ++i) {
        if (m_line[i] != line)
            continue;
        const MushafInkRect& b = m_bounds[i];
        // Only the horizontal distance counts, and it is 0 within the box's width. A point at 0.35
        // is 0.05 from a box starting at 0.40 and so within the reach of 0.06 tested below; on
        // equal gaps the lower index stays.
        const double gap = x < b.left ? b.left - x : (x > b.right ? x - b.right : 0.0);
        if (!best || gap < bestGap) {
            best = i;
            bestGap = gap;
        }
    }
    if (best && bestGap <= 0.06)
        return best;
    return std::nullopt;
}

std::optional<int> MushafWordIndex::indexOf(const MushafWordKey& key) const
{
    const auto found = m_byKey.constFind(key);
    if (found == m_byKey.cend())
        return std::nullopt;
    return *found;
}

QList<int> MushafWordIndex::wordsOfAyah(int surah, int ayah) const
{
    QList<int> found;
    for (int i = 0; i < size(); ++i) {
        const MushafWordKey& key = m_words->words[i].key;
        if (key.surah == surah && key.ayah == ayah)
            found.append(i);
    }
    return found;
}

int MushafWordIndex::lineOf(int i) const
{
    check(i);
    return m_line[i];
}

MushafInkRect MushafWordIndex::boundsOf(int i) const
{
    check(i);
    return m_bounds[i];
}

MushafInkRect MushafWordIndex::boundsWithout(int i, const QSet<int>& contours) const
{
    check(i);
    if (contours.isEmpty())
        return m_bounds[i];
    // Once any contour is named, cuts no longer count: the box comes from the remaining primary
    // contours alone, even if none of those named belongs to the word.
    std::optional<MushafInkRect> bounds;
    for (int c : m_words->words[i].primary)
        if (!contours.contains(c))
            bounds = unite(bounds, m_map->contours[c].bounds);
    return bounds.value_or(m_bounds[i]);
}

// Geometry alone decides here; which letter it is goes unexamined. Among contours at least three
// tenths of the word's height, the one reaching furthest right is taken as the letter, and lower
// contours whose centre lies within its width join it as its marks. In a word 0.050 high the
// threshold is 0.015.
QList<int> MushafWordIndex::leadingWawContours(int i) const
{
    check(i);
    const MushafWord& w = m_words->words[i];
    if (w.primary.size() < 2 || !w.cuts.isEmpty())
        return {};
    const QList<MushafInkContour>& contours = m_map->contours;
    const double tallest = 0.3 * m_bounds[i].height();
    int chosen = -1;
    for (int c : w.primary) {
        const MushafInkRect& b = contours[c].bounds;
        if (b.height() >= tallest && (chosen < 0 || b.right > contours[chosen].bounds.right))
            chosen = c;
    }
    if (chosen < 0)
        return {};
    const MushafInkRect& letter = contours[chosen].bounds;
    QList<int> result;
    for (int c : w.primary) {
        const MushafInkRect& b = contours[c].bounds;
        if (c == chosen ||
            (b.height() < tallest && b.centreX() >= letter.left && b.centreX() <= letter.right))
            result.append(c);
    }
    return result;
}

QList<int> MushafWordIndex::holesInCut(int contour) const
{
    const QList<MushafInkContour>& contours = m_map->contours;
    if (contour < 0 || contour >= contours.size())
        throw MushafWordRangeError(QStringLiteral("no contour %1 on page %2").arg(contour).arg(m_words->page));
    {
        // Held only for the lookup, so the path work below runs unlocked. Two threads may compute
        // the same contour at once; both reach the same list, so the second insert changes
        // nothing.
        const QMutexLocker lock(&m_holesLock);
        if (const auto cached = m_holes.constFind(contour); cached != m_holes.cend())
            return *cached;
    }
    // Built unscaled and unshifted, so that the contours' start points, which are in the same
    // units, can be tested against it directly.
    QPainterPath outline = evenOdd();
    m_map->appendContour(outline, contours[contour], 0, 0, 1, 1);
    const MushafInkRect& outer = contours[contour].bounds;
    QList<int> holes;
    for (int i = 0; i < contours.size(); ++i) {
        // The box comparison is cheap and spares nearly all contours that lie elsewhere the path
        // test below.
        if (i == contour || m_words->owners[i] == kMushafOwnerSpecial || !outer.contains(contours[i].bounds))
            continue;
        if (outline.contains(QPointF(contours[i].startX, contours[i].startY)))
            holes.append(i);
    }
    const QMutexLocker lock(&m_holesLock);
    m_holes.insert(contour, holes);
    return holes;
}

QPainterPath MushafWordIndex::pathForWords(const QList<int>& words, const QRectF& target, const QSet<int>& skip,
                                           bool star) const
{
    // All indexes are checked before anything is drawn or divided, so a bad one throws even when
    // the canvas is empty.
    for (int i : words)
        check(i);
    QPainterPath result = evenOdd();
    const QSizeF canvas = m_map->canvas;
    if (canvas.width() <= 0 || canvas.height() <= 0)
        return result;
    const double sx = target.width() / canvas.width();
    const double sy = target.height() / canvas.height();
    const double dx = target.left();
    const double dy = target.top();
    const QList<MushafInkContour>& contours = m_map->contours;
    auto append = [&](QPainterPath& path, int c) { m_map->appendContour(path, contours[c], dx, dy, sx, sy); };

    // Cuts in the order first met, each with bit 1 when its first word is asked for, bit 2
    // when its second is.
    QList<std::pair<const MushafWordCut*, int>> cuts;
    for (int i : words) {
        for (const MushafWordCutPtr& cut : m_words->words[i].cuts) {
            const int bit = cut->first == i ? 1 : 2;
            auto met = std::find_if(cuts.begin(), cuts.end(), [&](const auto& e) { return e.first == cut.get(); });
            if (met == cuts.end())
                cuts.append({cut.get(), bit});
            else
                met->second |= bit;
        }
    }
    // Holes are drawn later, together with their cut contour. Appended here as well, they would be
    // crossed twice more and come out filled under the even-odd rule.
    QSet<int> holes;
    for (const auto& [cut, mask] : cuts)
        for (int h : holesInCut(cut->contour))
            holes.insert(h);

    // Remembers contours already appended whole, because adding the same cut contour again would
    // cancel it out.
    QSet<int> drawn;
    for (int i : words) {
        const MushafWord& w = m_words->words[i];
        for (int c : w.primary)
            if (!holes.contains(c) && !skip.contains(c)) {
                append(result, c);
                drawn.insert(c);
            }
        if (star)
            for (int c : w.secondary)
                if (!holes.contains(c)) {
                    append(result, c);
                    drawn.insert(c);
                }
    }
    // Only the shared contours go through the boolean operations, which flatten curves; the
    // rest is appended as drawn. Pieces of a cut do not overlap the words' other ink, so
    // appending them is their union under the even-odd rule.
    for (const auto& [cut, mask] : cuts) {
        if (drawn.contains(cut->contour))
            continue; // already whole
        QPainterPath shared = evenOdd();
        append(shared, cut->contour);
        for (int h : holesInCut(cut->contour))
            append(shared, h);
        // Both words sharing the contour are wanted, so it goes in uncut and keeps its curves.
        if (mask == 3) {
            result.addPath(shared);
            continue;
        }
        QPolygonF polygon;
        polygon.reserve(cut->points.size() + 1);
        for (const QPointF& p : cut->points)
            polygon.append(QPointF(dx + p.x() * sx, dy + p.y() * sy));
        QPainterPath inside;
        inside.addPolygon(polygon);
        inside.closeSubpath();
        // The polygon encloses the first word's side: mask 1 keeps what lies inside and mask 2
        // what lies outside, so the two pieces together make up the contour.
        result.addPath(mask == 1 ? shared.intersected(inside) : shared.subtracted(inside));
    }
    return result;
}

MushafInkMapPtr inkOwnedByWords(const MushafPageWords& words, const MushafPageInkMap& map)
{
    if (!matches(words, map))
        return nullptr;
    const QList<MushafInkContour>& contours = map.contours;
    QList<int> wordLine;
    QList<int> wordAyah;
    wordLine.reserve(words.words.size());
    wordAyah.reserve(words.words.size());
    // Contours without a line have no vote here, and cut contours do, unlike in the index's
    // constructor: lines -1, -1, 7 give 7.
    for (const MushafWord& w : words.words) {
        QList<int> lines;
        for (int c : w.primary)
            if (contours[c].line >= 0)
                lines.append(contours[c].line);
        for (const MushafWordCutPtr& cut : w.cuts)
            if (contours[cut->contour].line >= 0)
                lines.append(contours[cut->contour].line);
        wordLine.append(mostFrequent(lines, -1));
        wordAyah.append(map.indexOfAyah(w.key.surah, w.key.ayah));
    }
    QList<MushafInkContour> owned = contours; // shared until a contour changes
    for (int i = 0; i < contours.size(); ++i) {
        const quint16 v = words.owners[i];
        const MushafInkContour& c = contours[i];
        MushafInkContour changed = c;
        if (v == kMushafOwnerSpecial)
            continue;
        // Ink without an owner stops counting as part of an ayah but keeps its line.
        if (v == kMushafOwnerNone) {
            if (c.kind != MushafInkKind::ayah)
                continue;
            changed.kind = MushafInkKind::other;
            changed.ayah = -1;
        } else {
            // The low fifteen bits hold the word's index plus one and the top bit is ignored:
            // 0x0003 and 0x8003 both name word 2.
            const int w = int(v & 0x7FFF) - 1;
            if (w < 0 || w >= wordLine.size())
                continue; // not a word of these words: the record reader never gives one
            changed.kind = MushafInkKind::ayah;
            changed.line = wordLine[w];
            // An ayah the map does not list has a negative index; the contour then keeps the ayah
            // it had.
            if (wordAyah[w] >= 0)
                changed.ayah = wordAyah[w];
        }
        // Writing through owned detaches the list from the map's, so it happens only for a real
        // change.
        if (changed.kind != c.kind || changed.line != c.line || changed.ayah != c.ayah)
            owned[i] = changed;
    }
    auto copy = std::make_shared<MushafPageInkMap>(map);
    copy->contours = std::move(owned);
    return copy;
}

} // namespace sq
