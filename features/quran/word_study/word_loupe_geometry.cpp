/*
 * Picks the part of a page that magnifies one word with its neighbours, and finds the ink contour
 * a point refers to. The constructor settles the line, neighbours, crop and contour list once, in
 * fractions of the page; the later methods only read them. Those taking a size map the page
 * through pageRectIn, so pathsIn and ringBoxFor line up only when given the same size. The index
 * nearestContourAt returns is a key of the paths, and it is what ownerOf, ringBoxFor and
 * onWordLine expect.
 */
#include "features/quran/word_study/word_loupe_geometry.h"

#include "data/mushaf_words/format/mushaf_word_format.h"

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

// The share of the page a crop keeps as its height's unit when neither the page nor the word
// gives one (a word without ink on a page whose lines were not measured).
constexpr double kLoupeFallbackPitch = 0.05;

// The median gap between neighbouring line centres; none with fewer than two lines.
std::optional<double> loupeCentrePitch(const QList<double>& centres)
{
    // Zero and non-finite gaps are dropped, so two lines sharing a centre cannot pull the pitch to
    // nothing. An even count takes the upper of the middle two: gaps of 0.08 and 0.10 give 0.10.
    QList<double> gaps;
    for (qsizetype i = 1; i < centres.size(); ++i) {
        const double gap = std::abs(centres[i] - centres[i - 1]);
        if (gap > 0 && std::isfinite(gap))
            gaps.append(gap);
    }
    if (gaps.isEmpty())
        return std::nullopt;
    std::sort(gaps.begin(), gaps.end());
    return gaps[gaps.size() / 2];
}

MushafInkRect loupeUnite(const MushafInkRect& a, const MushafInkRect& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The sub-paths of a path, each as a path of its own.
QList<QPainterPath> loupeSubpaths(const QPainterPath& path)
{
    QList<QPainterPath> parts;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo() || parts.isEmpty()) {
            parts.append(QPainterPath());
            parts.last().moveTo(e.x, e.y);
            if (e.isMoveTo())
                continue;
        }
        if (e.isLineTo()) {
            parts.last().lineTo(e.x, e.y);
        } else if (e.isCurveTo() && i + 2 < count) {
            // QPainterPath stores a cubic as three elements: e is the first control point, and the
            // next two hold the second control point and the end. The index then skips those two
            // so that they are not read as elements of their own.
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            parts.last().cubicTo(e.x, e.y, c2.x, c2.y, end.x, end.y);
            i += 2;
        }
    }
    return parts;
}

} // namespace

WordLoupeGeometry::WordLoupeGeometry(MushafWordIndexPtr index, int word)
    : m_index(std::move(index))
    , m_word(word)
{
    // Read through m_index, because the parameter was moved from in the initialiser list.
    const MushafWordIndex& words = *m_index;
    const MushafPageInkMap& map = *words.inkMap();
    m_line = words.lineOf(word);

    struct Placed
    {
        int word = 0;
        double centre = 0;
    };
    QList<Placed> lineWords;
    for (int i = 0; i < words.size(); ++i) {
        if (words.lineOf(i) != m_line)
            continue;
        // Only words with ink take part, so a neighbour is the nearest inked word on the line,
        // passing over those without.
        const MushafInkRect b = words.boundsOf(i);
        if (b.width() > 0 && b.height() > 0)
            lineWords.append({i, b.centreX()});
    }
    // Right to left.
    std::stable_sort(lineWords.begin(), lineWords.end(),
                     [](const Placed& a, const Placed& b) { return a.centre > b.centre; });
    // Stays -1 when the word itself has no ink; then neither neighbour is set.
    qsizetype at = -1;
    for (qsizetype i = 0; i < lineWords.size(); ++i) {
        if (lineWords[i].word == word) {
            at = i;
            break;
        }
    }
    // The list runs from right to left, so the entry before is the word to the right.
    if (at >= 1)
        m_before = lineWords[at - 1].word;
    if (at >= 0 && at + 1 < lineWords.size())
        m_after = lineWords[at + 1].word;

    // A word without ink has an empty box, which adds nothing; with no box at all the crop
    // centres on the word's line across the middle of the page.
    std::optional<MushafInkRect> boxes;
    for (const std::optional<int>& w : {std::optional<int>(word), m_before, m_after}) {
        if (!w)
            continue;
        const MushafInkRect b = words.boundsOf(*w);
        // An empty box must not reach loupeUnite, where its coordinates would stretch the union
        // towards it.
        if (b.width() > 0 || b.height() > 0)
            boxes = boxes ? loupeUnite(*boxes, b) : b;
    }
    const bool lineKnown = m_line >= 0 && m_line < map.lineCentres.size();
    const double y = lineKnown ? map.lineCentres[m_line] : (boxes ? boxes->centreY() : 0.5);
    const MushafInkRect r = boxes.value_or(MushafInkRect{0.5, y, 0.5, y});
    // The height unit is the measured pitch, else the height of the united boxes, else the median
    // gap between lines, else the fixed fallback. It must be positive for the margins below to
    // open the crop.
    double h = map.linePitch > 0 ? map.linePitch : r.height();
    // Without a measured line height and without ink the crop would have no height at all.
    if (!(h > 0))
        h = loupeCentrePitch(map.lineCentres).value_or(kLoupeFallbackPitch);

    // The crop spans at least 1.1 units around the line's centre and grows if ink reaches farther.
    // With h 0.1, y 0.13 and ink from 0.10 to 0.16 this gives 0.075 to 0.185, and the margin below
    // makes it 0.063 to 0.197.
    double top = std::min(r.top, y - 0.55 * h);
    double bottom = std::max(r.bottom, y + 0.55 * h);
    double left = r.left - 0.014;
    double right = r.right + 0.014;
    // A narrow crop is widened about its middle: 0.706 to 0.914 is 0.208 wide and becomes 0.69 to
    // 0.93.
    if (right - left < 0.24) {
        const double middle = (left + right) / 2;
        left = middle - 0.12;
        right = middle + 0.12;
    }
    // Clamping comes last and does not shift the crop, so beside a page edge it may end up
    // narrower than 0.24.
    left = std::max(left, 0.0);
    top = std::max(top - 0.12 * h, 0.0);
    right = std::min(right, 1.0);
    bottom = std::min(bottom + 0.12 * h, 1.0);
    m_crop = {left, top, right, bottom};

    // Crop sides are fractions of different page sides, so the aspect is taken in canvas units.
    const double a = m_crop.width() * map.canvas.width();
    const double b = m_crop.height() * map.canvas.height();
    m_aspect = a > 0 && b > 0 && std::isfinite(a / b) ? a / b : 1.0;

    for (int c = 0; c < map.contours.size(); ++c) {
        const MushafInkRect& k = map.contours[c].bounds;
        // Strict comparisons leave out contours that merely touch the crop's edge. Ink of other
        // lines that overlaps it is kept, which is why onWordLine exists.
        if (k.right > m_crop.left && m_crop.right > k.left && k.bottom > m_crop.top && m_crop.bottom > k.top)
            m_contours.append(c);
    }
}

double WordLoupeGeometry::heightForAspect(double width, double aspect)
{
    // A zero aspect with a positive width gives infinity, which clamps to 196; only NaN needs its
    // own answer, as clamp would pass it through.
    const double h = width / aspect;
    return std::isnan(h) ? 116.0 : std::clamp(h, 116.0, 196.0);
}

QRectF WordLoupeGeometry::pageRectIn(QSizeF size) const
{
    const QSizeF page = m_index->inkMap()->canvas;
    const double w = std::max(0.0, size.width());
    const double h = std::max(0.0, size.height());
    const double a = m_crop.width() * page.width();
    const double b = m_crop.height() * page.height();
    if (!(a > 0 && b > 0))
        return QRectF(w / 2, h / 2, 0, 0);
    // One scale for both axes keeps the letters' shape. A crop of 308 by 134 canvas units in a
    // size of 616 by 300 gets scale 2, leaving 16 above and below.
    const double s = std::min(w / a, h / b);
    return QRectF((w - a * s) / 2 - m_crop.left * page.width() * s, (h - b * s) / 2 - m_crop.top * page.height() * s,
                  page.width() * s, page.height() * s);
}

LoupeContourPaths WordLoupeGeometry::pathsIn(QSizeF size) const
{
    const MushafPageInkMap& map = *m_index->inkMap();
    const QRectF p = pageRectIn(size);
    const double sx = map.canvas.width() > 0 ? p.width() / map.canvas.width() : 0;
    const double sy = map.canvas.height() > 0 ? p.height() / map.canvas.height() : 0;
    LoupeContourPaths paths;
    for (int c : m_contours) {
        QPainterPath path;
        // Pointwise tests such as contains() follow the fill rule, so nearestContourAt depends on
        // this too.
        path.setFillRule(Qt::OddEvenFill);
        map.appendContour(path, map.contours[c], p.left(), p.top(), sx, sy);
        paths.emplace(c, std::move(path));
    }
    return paths;
}

std::optional<int> WordLoupeGeometry::ownerOf(int contour) const
{
    const QList<quint16>& owners = m_index->words().owners;
    if (contour < 0 || contour >= owners.size())
        return std::nullopt;
    const quint16 entry = owners[contour];
    if (entry == kMushafOwnerNone || entry == kMushafOwnerSpecial)
        return std::nullopt;
    // An entry is the word's index plus one, perhaps with the star bit set; clearing that bit
    // leads a star contour to the same word. Entry 3 means word 2.
    const int word = int(entry & ~kMushafOwnerStar) - 1;
    if (word < 0 || word >= m_index->size())
        return std::nullopt;
    return word;
}

std::optional<QRectF> WordLoupeGeometry::ringBoxFor(int contour, const LoupeContourPaths& paths, QSizeF size,
                                                    bool wholeWord) const
{
    const auto found = paths.find(contour);
    if (found == paths.end())
        return std::nullopt;
    // Unowned ink falls through to the contour's own bounds even when the whole word is asked for.
    if (wholeWord) {
        if (const std::optional<int> owner = ownerOf(contour)) {
            const MushafInkRect box = m_index->boundsOf(*owner);
            const QRectF p = pageRectIn(size);
            return QRectF(p.left() + box.left * p.width(), p.top() + box.top * p.height(), box.width() * p.width(),
                          box.height() * p.height());
        }
    }
    return found->second.boundingRect();
}

QRectF WordLoupeGeometry::ringOvalAround(const QRectF& box)
{
    // A box of 6 by 30 gets an oval of 24 by 44 about the same centre.
    const double w = std::max(box.width() + 14, 24.0);
    const double h = std::max(box.height() + 14, 24.0);
    const QPointF c = box.center();
    return QRectF(c.x() - w / 2, c.y() - h / 2, w, h);
}

bool WordLoupeGeometry::onWordLine(int contour) const
{
    const QList<MushafInkContour>& contours = m_index->inkMap()->contours;
    if (contour < 0 || contour >= contours.size())
        return false;
    const int line = contours[contour].line;
    return line < 0 || line == m_line;
}

std::optional<int> nearestContourAt(QPointF position, const LoupeContourPaths& paths)
{
    struct Hit
    {
        int contour = 0;
        double area = 0;
    };
    QList<Hit> hits;
    for (const auto& [contour, path] : paths) {
        const QRectF b = path.boundingRect();
        if (b.contains(position) && path.contains(position))
            hits.append({contour, b.width() * b.height()});
    }
    if (!hits.isEmpty()) {
        // For a hole of area 50 inside an outline of area 400, a point in the hole hits both, and
        // the second entry is the outline. Equal areas keep the lower contour index first.
        std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.area < b.area; });
        // An even count: the point lies in a hole, and the second smallest is the ink around it.
        return hits.size() % 2 == 1 ? hits[0].contour : hits[1].contour;
    }
    constexpr double reach = 16;
    constexpr double step = 1.5;
    double limit = reach;
    std::optional<int> result;
    for (const auto& [contour, path] : paths) {
        // The grown bounding box cheaply rules out contours that have no outline point within
        // reach.
        if (!path.boundingRect().adjusted(-reach, -reach, reach, reach).contains(position))
            continue;
        for (const QPainterPath& part : loupeSubpaths(path)) {
            // Samples start at 0 and stop at or before the end: a length of 10 gives seven, from 0
            // to 9.
            const double length = part.length();
            for (int k = 0;; ++k) {
                const double at = k * step;
                if (at > length)
                    break;
                const QPointF p = part.pointAtPercent(part.percentAtLength(at));
                const double distance = std::hypot(p.x() - position.x(), p.y() - position.y());
                // The limit shrinks with each closer sample, across all the contours; being
                // strict, it also excludes a distance of exactly 16.
                if (distance < limit) {
                    limit = distance;
                    result = contour;
                }
            }
        }
    }
    return result;
}

} // namespace sq
