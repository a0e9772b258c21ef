/*
 * Lays out ayahs on a card and paints them by one of two routes. When the subject is not set, the
 * contours of the page's ink map are grouped by page line, layoutCardInk finds one scale for the
 * block and an offset for each line, and the ink, halo and marker are mapped with those same
 * numbers. Set text instead gets a font size bisected over cardTextHeight to fit the area, then
 * scaled. Both routes paint the halos before the ink. The fitted sizes and the split marker layers
 * are cached per thread.
 */
#include "packages/mushaf_share/card_ink.h"

#include "core/theme/app_text_styles.h"
#include "packages/mushaf_share/card_halo.h"
#include "packages/mushaf_share/card_text.h"
#include "packages/mushaf_share/path_data.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace sq {

namespace {

// Only indices that name one of the map's ayahs.
QSet<int> validAyahs(const MushafPageInkMap& map, const QList<int>& ayahIndices)
{
    QSet<int> set;
    for (int index : ayahIndices) {
        if (index >= 0 && index < map.ayahKeys.size())
            set.insert(index);
    }
    return set;
}

// A NaN that came in as a line's first bound would stay there, since later min and max comparisons
// with it are false, and an infinity would spoil the scale of the whole block.
bool finiteBounds(const MushafInkRect& r)
{
    return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom);
}

// An empty range passes; one reaching outside pathData would be read out of bounds.
bool readable(const MushafPageInkMap& map, const MushafInkContour& contour)
{
    return contour.start >= 0 && contour.start <= contour.end && contour.end <= map.pathData.size();
}

// Numerals count towards the bounds, so switching the marker off does not move or rescale the
// text. layoutCardInk relies on the map's ascending keys for its line order.
QMap<int, MushafInkRect> lineBoundsOf(const MushafPageInkMap& map, const QSet<int>& ayahs)
{
    QMap<int, MushafInkRect> lines;
    for (const MushafInkContour& contour : map.contours) {
        if (contour.line < 0 || !ayahs.contains(contour.ayah) || !finiteBounds(contour.bounds)
            || !readable(map, contour))
            continue;
        auto it = lines.find(contour.line);
        if (it == lines.end()) {
            lines.insert(contour.line, contour.bounds);
            continue;
        }
        it->left = std::min(it->left, contour.bounds.left);
        it->top = std::min(it->top, contour.bounds.top);
        it->right = std::max(it->right, contour.bounds.right);
        it->bottom = std::max(it->bottom, contour.bounds.bottom);
    }
    return lines;
}

struct BlockExtent
{
    double widest = 0; // page units
    double top = 0;    // normalised
    double bottom = 0;
};

BlockExtent extentOf(const QMap<int, MushafInkRect>& lines, double pageWidth)
{
    BlockExtent e;
    e.top = std::numeric_limits<double>::infinity();
    e.bottom = -std::numeric_limits<double>::infinity();
    for (const MushafInkRect& r : lines) {
        e.widest = std::max(e.widest, r.width() * pageWidth);
        e.top = std::min(e.top, r.top);
        e.bottom = std::max(e.bottom, r.bottom);
    }
    return e;
}

} // namespace

QMap<int, MushafInkRect> cardLineBounds(const MushafPageInkMap& map, const QList<int>& ayahIndices)
{
    return lineBoundsOf(map, validAyahs(map, ayahIndices));
}

CardInkLayout layoutCardInk(const MushafPageInkMap& map, const QList<int>& ayahIndices, const QRectF& area,
                            double textScale)
{
    const QMap<int, MushafInkRect> lines = cardLineBounds(map, ayahIndices);
    const double pw = map.canvas.width();
    const double ph = map.canvas.height();
    if (lines.isEmpty() || !(pw > 0) || !(ph > 0) || !std::isfinite(pw) || !std::isfinite(ph))
        return {};
    const BlockExtent e = extentOf(lines, pw);
    const double block = (e.bottom - e.top) * ph;
    if (!(e.widest > 0) || !(block > 0))
        return {};
    // The tighter of two limits wins. In a 900 × 900 area at textScale 1, a block 600 wide and 200
    // high gets min(900 / 600, 855 / 200) = 1.5.
    const double d = std::min(textScale * area.width() / e.widest, 0.95 * area.height() / block);
    if (!(d > 0) || !std::isfinite(d))
        return {};
    const int n = int(lines.size());
    double gap = 0;
    if (n >= 2) {
        // Spare height up to 0.86 of the area is shared out between the lines, at most half a
        // scaled line pitch per gap. With that same block on 3 lines, (774 - 300) / 2 = 237 is cut
        // to 45 if the pitch is 60 page units. When height set the scale, the block already fills
        // 0.95 and the gap is 0.
        gap = 0.86 * area.height() - block * d;
        gap = gap > 0 ? std::min(gap / (n - 1), map.linePitch * ph * d * 0.5) : 0;
        if (!std::isfinite(gap) || gap < 0)
            gap = 0;
    }
    // Page coordinates still hold the block's own top, so it is taken off. With that top at 100
    // page units, y0 = 450 - (300 + 90) / 2 - 150 = 105, and the first line starts at 100 × 1.5 +
    // 105 = 255.
    const double y0 = area.center().y() - (block * d + (n - 1) * gap) / 2 - e.top * ph * d;

    CardInkLayout layout;
    layout.scale = d;
    layout.gap = gap;
    int i = 0;
    QList<int> centred; // positions in layout.lines
    for (auto it = lines.cbegin(); it != lines.cend(); ++it, ++i) {
        CardInkLine line;
        line.line = it.key();
        line.bounds = it.value();
        line.dy = y0 + i * gap;
        // Lines under a quarter of the widest are not centred on their own; beside a widest of 600
        // that means under 150.
        if (line.bounds.width() * pw >= 0.25 * e.widest) {
            line.dx = area.left() + area.width() / 2 - line.bounds.centreX() * pw * d;
            centred.append(i);
        }
        layout.lines.append(line);
    }
    // A short line takes the shift of the nearest centred line, which keeps its place on the page
    // relative to that line. This needs a second pass, as the nearest may come later.
    for (CardInkLine& line : layout.lines) {
        if (line.bounds.width() * pw >= 0.25 * e.widest)
            continue;
        // Lines are in ascending order, so the first nearest is the lower index on a tie.
        int best = -1;
        for (int c : centred) {
            const int distance = std::abs(layout.lines.at(c).line - line.line);
            if (best < 0 || distance < std::abs(layout.lines.at(best).line - line.line))
                best = c;
        }
        if (best >= 0)
            line.dx = layout.lines.at(best).dx;
    }
    return layout;
}

MushafCardShape suggestMushafCardShape(const MushafPageInkMap& map, const QList<int>& ayahIndices)
{
    const QMap<int, MushafInkRect> lines = cardLineBounds(map, ayahIndices);
    if (lines.isEmpty())
        return MushafCardShape::square;
    const BlockExtent e = extentOf(lines, map.canvas.width());
    const double block = std::max(1.0, (e.bottom - e.top) * map.canvas.height());
    // A block 600 wide and 150 high gives 4 and stays square; at 300 high it gives 2, and the line
    // count decides.
    if (!std::isfinite(block) || e.widest / block > 3.4)
        return MushafCardShape::square;
    return lines.size() < 3 ? MushafCardShape::square : MushafCardShape::portrait;
}

MushafCardShape suggestedMushafCardShape(const MushafCardSubject& subject)
{
    if (subject.isSet() || !subject.inkMap)
        return MushafCardShape::square;
    return suggestMushafCardShape(*subject.inkMap, subject.ayahIndices);
}

namespace {

// One contour of the page art's gold or rule layer, with its bounds in page units.
struct ArtPiece
{
    QString data; // shared with the document's path data
    MushafSubpath subpath;
};

struct MarkerLayers
{
    QList<ArtPiece> gold;
    QList<ArtPiece> rule;
};

std::shared_ptr<const MarkerLayers> splitLayers(const MushafSvgDocument& artwork)
{
    auto layers = std::make_shared<MarkerLayers>();
    for (const MushafSvgPath& path : artwork.paths) {
        QList<ArtPiece>* into = path.role == MushafLayerRole::gold ? &layers->gold
            : path.role == MushafLayerRole::rule                    ? &layers->rule
                                                                    : nullptr;
        if (!into)
            continue;
        for (const MushafSubpath& subpath : splitContours(path.d))
            into->append({path.d, subpath});
    }
    return layers;
}

// The page's roundel layers split once per page art: every line of a card and every frame of
// the studio's preview reads them again.
std::shared_ptr<const MarkerLayers> markerLayersOf(const std::shared_ptr<const MushafSvgDocument>& artwork)
{
    thread_local std::weak_ptr<const MushafSvgDocument> cachedFor;
    thread_local std::shared_ptr<const MarkerLayers> cached;
    // Ownership is compared, not the address, so a new document placed where a freed one was does
    // not match. The weak pointer names the page art without keeping the document itself alive,
    // and one copy per thread needs no lock.
    if (cached && !cachedFor.owner_before(artwork) && !artwork.owner_before(cachedFor) && cachedFor.lock())
        return cached;
    cached = splitLayers(*artwork);
    cachedFor = artwork;
    return cached;
}

void appendPieces(QPainterPath& path, const QList<ArtPiece>& pieces, const QList<QRectF>& clips, double d,
                  double dx, double dy)
{
    for (const ArtPiece& piece : pieces) {
        const MushafSubpath& s = piece.subpath;
        // The bounds go through the same x × d + dx as the contour itself, to compare with clips
        // already in the painter's units. This skips far pieces; the cropping is done by the clip
        // path in paintMarker.
        const QRectF mapped(QPointF(s.left * d + dx, s.top * d + dy), QPointF(s.right * d + dx, s.bottom * d + dy));
        const bool near = std::any_of(clips.begin(), clips.end(), [&](const QRectF& clip) {
            return mapped.right() >= clip.left() && mapped.left() <= clip.right() && mapped.bottom() >= clip.top()
                && mapped.top() <= clip.bottom();
        });
        if (near)
            writeSubpath(piece.data, s.start, s.end, s.relative, path, s.startX, s.startY, dx, dy, d, d);
    }
}

void paintMarker(QPainter& painter, const MushafCardSubject& subject, const CardInkLine& line, double d,
                 const CardInkColours& colours)
{
    if (!subject.inkMap || !subject.artwork)
        return;
    const MushafPageInkMap& map = *subject.inkMap;
    const double pw = map.canvas.width();
    const double ph = map.canvas.height();
    QList<QRectF> clips;
    for (const QRectF& box : subject.markerBoxes) {
        // Ties a marker box to a single line, so it moves by that line's dx and dy and is not
        // painted again with its neighbours.
        if (!box.isValid() || map.lineOfCentreNearest(box.center().y()) != line.line)
            continue;
        const QRectF mapped(QPointF(box.left() * pw * d + line.dx, box.top() * ph * d + line.dy),
                            QPointF(box.right() * pw * d + line.dx, box.bottom() * ph * d + line.dy));
        const double grow = mapped.width() * 0.22;
        clips.append(mapped.adjusted(-grow, -grow, grow, grow));
    }
    if (clips.isEmpty())
        return;
    QPainterPath clip;
    for (const QRectF& r : clips)
        clip.addRect(r);
    const std::shared_ptr<const MarkerLayers> layers = markerLayersOf(subject.artwork);
    // Contours are gathered into one path before filling, since odd-even filling needs an outline
    // and its inner contour together to leave the hole open.
    QPainterPath gold;
    gold.setFillRule(Qt::OddEvenFill);
    QPainterPath rule;
    rule.setFillRule(Qt::OddEvenFill);
    appendPieces(gold, layers->gold, clips, d, line.dx, line.dy);
    appendPieces(rule, layers->rule, clips, d, line.dx, line.dy);
    painter.save();
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.fillPath(gold, colours.accent);
    painter.fillPath(rule, colours.ink);
    painter.restore();
}

void appendLineContours(QPainterPath& path, const MushafPageInkMap& map, const QSet<int>& ayahs,
                        const CardInkLine& line, double d, bool numerals)
{
    for (const MushafInkContour& contour : map.contours) {
        if (contour.line != line.line || !ayahs.contains(contour.ayah) || !readable(map, contour))
            continue;
        if ((contour.kind == MushafInkKind::numeral) != numerals)
            continue;
        map.appendContour(path, contour, line.dx, line.dy, d, d);
    }
}

void paintInkAyah(QPainter& painter, const QRectF& area, const MushafCardSubject& subject,
                  const MushafCardOptions& options, const CardInkColours& colours)
{
    const MushafPageInkMap& map = *subject.inkMap;
    const CardInkLayout layout = layoutCardInk(map, subject.ayahIndices, area, options.scale);
    if (layout.isEmpty())
        return;
    const QSet<int> ayahs = validAyahs(map, subject.ayahIndices);
    const double d = layout.scale;
    // The font size that set text would have at this line pitch, as kSetLineHeight is the same
    // 1.9. A scaled pitch of 95 gives 50, and so halo radii of 6 and 2, as for set text of size
    // 50.
    const double t = map.linePitch * map.canvas.height() * d / 1.9;
    for (const CardInkLine& line : layout.lines) {
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        appendLineContours(path, map, ayahs, line, d, false);
        // The halos are drawn while the path holds no numerals, so numerals get none. fill refers
        // to the path itself, but paintBlurredShape calls it before returning.
        if (colours.halo && !path.isEmpty()) {
            const auto fill = [&path](QPainter& p) { p.fillPath(path, Qt::black); };
            QColor wide = *colours.halo;
            wide.setAlphaF(0.55f);
            paintBlurredShape(painter, path.boundingRect(), fill, wide, 0.12 * t);
            QColor close = *colours.halo;
            close.setAlphaF(0.35f);
            paintBlurredShape(painter, path.boundingRect(), fill, close, 0.04 * t);
        }
        if (options.showMarker) {
            // The roundel goes down first so that the numerals, added to the ink path after it,
            // land on top.
            paintMarker(painter, subject, line, d, colours);
            appendLineContours(path, map, ayahs, line, d, true);
        }
        painter.fillPath(path, colours.ink);
    }
}

constexpr double kSetLineHeight = 1.9;
constexpr double kSetWidthShare = 0.94;

QFont setFont(double size)
{
    return cardFont(AppFonts::kQuran, size);
}

// The text scale is not part of the key, as fitCardTextSize applies it after the lookup.
struct FitKey
{
    QString text;
    double width;
    double height;
    bool operator==(const FitKey&) const = default;
};

size_t qHash(const FitKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.width, key.height);
}

// The bisection's low end for a text in an area; the studio's preview repaints far more often
// than the text or the area change.
double fittedLowEnd(const QString& text, const QRectF& area)
{
    thread_local QHash<FitKey, double> cache;
    const FitKey key{text, area.width(), area.height()};
    if (const auto it = cache.constFind(key); it != cache.cend())
        return *it;
    // For an area 900 wide the search runs from 9 to 180, and 16 halvings bring the 171 between
    // them down to under 0.003.
    double low = 0.01 * area.width();
    double high = 0.2 * area.width();
    for (int round = 0; round < 16; ++round) {
        const double middle = (low + high) / 2;
        if (cardTextHeight(text, area.width(), middle) > area.height())
            high = middle;
        else
            low = middle;
    }
    if (cache.size() > 64)
        cache.clear();
    cache.insert(key, low);
    // The last size that fitted; if none did, it is still the untested 1% of the width.
    return low;
}

void paintSetAyah(QPainter& painter, const QRectF& area, const QString& text, const MushafCardOptions& options,
                  const CardInkColours& colours)
{
    if (text.trimmed().isEmpty() || !(area.width() > 0) || !(area.height() > 0))
        return;
    const double size = fitCardTextSize(text, area, options.scale);
    // Font and width share must match those in cardTextHeight, or the lines break differently from
    // the ones that were measured.
    QTextLayout layout(text, setFont(size), cardTextDevice());
    const double width = kSetWidthShare * area.width();
    const int lines = layOutCardText(layout, width);
    const double lineHeight = kSetLineHeight * size;
    const double top = area.center().y() - lines * lineHeight / 2;
    // Each line's box sits in the middle of its line height.
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        // A line box taller than its share gets a negative offset: 120 in 95 starts 12.5 higher
        // and sticks out evenly above and below.
        line.setPosition(QPointF(0, i * lineHeight + (lineHeight - line.height()) / 2));
    }
    const QPointF origin(area.center().x() - width / 2, top);
    const QRectF bounds(origin, QSizeF(width, lines * lineHeight));
    if (colours.halo) {
        const auto draw = [&](QPainter& p) { layout.draw(&p, origin); };
        QColor wide = *colours.halo;
        wide.setAlphaF(0.55f);
        paintBlurredShape(painter, bounds, draw, wide, 0.12 * size);
        QColor close = *colours.halo;
        close.setAlphaF(0.35f);
        paintBlurredShape(painter, bounds, draw, close, 0.04 * size);
    }
    painter.save();
    painter.setPen(colours.ink);
    layout.draw(&painter, origin);
    painter.restore();
}

} // namespace

double cardTextHeight(const QString& text, double width, double fontSize)
{
    QTextLayout layout(text, setFont(fontSize), cardTextDevice());
    // Three lines at size 50 give 3 × 1.9 × 50 = 285, whatever line height the font itself
    // reports.
    return layOutCardText(layout, kSetWidthShare * width) * kSetLineHeight * fontSize;
}

double fitCardTextSize(const QString& text, const QRectF& area, double textScale)
{
    // A fit of 60 at scale 0.5 gives 30. A scale above 1 counts as 1, so the fit is the upper
    // limit, and one below 0.2 counts as 0.2.
    return fittedLowEnd(text, area) * std::clamp(textScale, 0.2, 1.0);
}

void paintCardAyah(QPainter& painter, const QRectF& area, const MushafCardSubject& subject,
                   const MushafCardOptions& options, const CardInkColours& colours)
{
    if (!subject.isSet()) {
        paintInkAyah(painter, area, subject, options, colours);
        return;
    }
    if (subject.text)
        paintSetAyah(painter, area, *subject.text, options, colours);
}

} // namespace sq
