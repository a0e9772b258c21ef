#include "tools/sample_assets/mark_settling.h"

#include "packages/mushaf_share/ink_builder.h"
#include "tools/sample_assets/ayah_segments.h"
#include "tools/sample_assets/output_folder.h"
#include "tools/sample_assets/page_document.h"
#include "tools/sample_assets/word_spreading.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>

namespace sq::sample_assets {
namespace {

constexpr int kMostRounds = 24;
// A page stops once this many rounds in a row have not brought any contour onto its line.
constexpr int kRoundsWithoutGain = 5;
// How far an offending mark moves in its first round; each further round it moves a step more.
constexpr double kStep = 0.03 * kLinePitch;
constexpr double kClearance = 2;             // page units kept between a moved mark and the ink below it
constexpr int kSideStep = 8;                 // page units a word moves sideways in a round
// How the ink builder weighs the nearness of another line's ink: reach across and up or down
// in line pitches, and the weight of a gap across against one up or down.
constexpr double kReachAcross = 0.3;
constexpr double kReachUpDown = 0.6;
constexpr double kAcrossWeight = 1.5;

struct OffContour
{
    int item = -1;
    int glyph = -1;
    int contour = -1;
    double centreX = 0; // page units
    int nearest = -1;   // the item of the nearest ink on the line the builder gave it, if any
    double nearestX = 0;
};

// The ink builder's reading of a page and the word contours it puts elsewhere.
QList<OffContour> offContours(const MushafLayout& layout, const PageLayout& page)
{
    const QMap<std::pair<int, int>, QList<AyahSegment>> segments = ayahSegmentsOf(page);
    MushafInkRequest request;
    request.page = page.number;
    for (auto it = segments.cbegin(); it != segments.cend(); ++it) {
        const double position = double(request.ayahKeys.size());
        request.ayahKeys << QString::number(it.key().first) + u':' + QString::number(it.key().second);
        for (const AyahSegment& s : *it) {
            const InkBox f = pageFractions(s.box, page);
            request.regions << position << (s.marker ? 1.0 : 0.0) << f.left << f.top << f.right << f.bottom;
        }
    }
    request.bytes = gzip(pageSvg(layout, page), 0);
    const std::optional<MushafInkPayload> payload = buildInkPayload(request);
    if (!payload)
        throw std::runtime_error("page " + std::to_string(page.number) + " gives no ink map");
    auto lineOf = [&](double centre) {
        // The map's line nearest the line's centre as the layout record gives it.
        const double y = std::round(centre * 10) / 10 / page.height;
        int best = 0;
        double distance = std::numeric_limits<double>::infinity();
        for (int i = 0; i < payload->lineCentres.size(); ++i)
            if (std::abs(payload->lineCentres[i] - y) < distance) {
                distance = std::abs(payload->lineCentres[i] - y);
                best = i;
            }
        return best;
    };
    const qsizetype contours = payload->contourInts.size() / 6;
    const PageDocumentOrder order = documentOrder(layout, page);
    QList<int> itemOfContour(contours, -1);
    for (int i : order.items) {
        const ItemPlacement& placement = order.placements[i];
        for (int c = std::max(0, placement.firstContour); c < placement.endContour && c < contours; ++c)
            itemOfContour[c] = i;
    }
    const double* bounds = payload->bounds.constData();
    // The ink of another line nearest to a contour, as the builder weighs nearness.
    auto nearestOn = [&](OffContour& o, int line) {
        const double* b = bounds + 4 * o.contour;
        double best = std::numeric_limits<double>::infinity();
        for (qsizetype c = 0; c < contours; ++c) {
            const qint32* ints = payload->contourInts.constData() + 6 * c;
            if (ints[1] != line || ints[0] != int(MushafInkKind::ayah) || itemOfContour[c] == o.item)
                continue;
            const double* a = bounds + 4 * c;
            const double h = std::max({b[0] - a[2], a[0] - b[2], 0.0}) * page.width;
            const double v = std::max({b[1] - a[3], a[1] - b[3], 0.0}) * page.height;
            if (h > kReachAcross * kLinePitch || v > kReachUpDown * kLinePitch || v + kAcrossWeight * h >= best)
                continue;
            best = v + kAcrossWeight * h;
            o.nearest = itemOfContour[c];
            o.nearestX = (a[0] + a[2]) / 2 * page.width;
        }
    };
    QList<OffContour> off;
    for (int i : order.items) {
        const PrintedItem& item = page.items[i];
        if (item.kind != ItemKind::Word)
            continue;
        const int line = lineOf(page.lines[item.line].centre);
        const QString key = QString::number(item.surah) + u':' + QString::number(item.ayah);
        int c = order.placements[i].firstContour;
        for (int g = 0; g < item.glyphs.size(); ++g) {
            const int count = int(layout.outline(item.scale, item.glyphs[g].glyph).contours.size());
            for (int k = 0; k < count; ++k, ++c) {
                if (c >= contours) {
                    off.append({i, g, c});
                    continue;
                }
                const qint32* ints = payload->contourInts.constData() + 6 * c;
                const int ayah = ints[2];
                if (ints[0] == int(MushafInkKind::ayah) && ints[1] == line && ayah >= 0
                    && ayah < payload->ayahKeys.size() && payload->ayahKeys[ayah] == key)
                    continue;
                OffContour o{i, g, c, (bounds[4 * c] + bounds[4 * c + 2]) / 2 * page.width};
                if (ints[1] >= 0 && ints[1] != line)
                    nearestOn(o, ints[1]);
                off.append(o);
            }
        }
    }
    return off;
}

QString describe(const PageLayout& page, const OffContour& off)
{
    const PrintedItem& item = page.items[off.item];
    return QStringLiteral("page %1 contour %2 (word %3 of %4:%5)")
        .arg(page.number)
        .arg(off.contour)
        .arg(item.word)
        .arg(item.surah)
        .arg(item.ayah);
}

InkBox glyphBox(const MushafLayout& layout, const PrintedItem& item, int g)
{
    const GlyphPlacement& p = item.glyphs[g];
    return layout.outline(item.scale, p.glyph).bounds.translated(p.origin.x, p.origin.y);
}

// Moves a mark of an item towards the letters (down when `down`) by up to `wanted` page
// units, pushing along the marks in its way; gives how far it moved.
int push(const MushafLayout& layout, PrintedItem& item, int g, int wanted, bool down, const QSet<quint32>& marks,
         int depth = 0)
{
    if (wanted <= 0 || depth > 8)
        return 0;
    const InkBox box = glyphBox(layout, item, g);
    // The nearest ink of the item in the way, among the glyphs that overlap this one across.
    int blocker = -1;
    double gap = std::numeric_limits<double>::infinity();
    for (int o = 0; o < item.glyphs.size(); ++o) {
        if (o == g)
            continue;
        const InkBox other = glyphBox(layout, item, o);
        if (other.isEmpty() || other.right <= box.left || other.left >= box.right)
            continue;
        const double d = down ? other.top - box.bottom : box.top - other.bottom;
        if (d < -kClearance)
            continue; // beside it, not in its way
        if (d < gap) {
            gap = d;
            blocker = o;
        }
    }
    const int free = blocker < 0 ? wanted : std::max(0, int(std::floor(gap - kClearance)));
    int moved = std::min(wanted, free);
    if (moved < wanted && blocker >= 0 && marks.contains(item.glyphs[blocker].glyph))
        moved += push(layout, item, blocker, wanted - moved, down, marks, depth + 1);
    item.glyphs[g].origin.y += down ? moved : -moved;
    return moved;
}

void refreshInk(const MushafLayout& layout, PrintedItem& item)
{
    item.ink = InkBox();
    for (int g = 0; g < item.glyphs.size(); ++g)
        item.ink.unite(glyphBox(layout, item, g));
}

struct PageSettling
{
    int wordContours = 0;
    int offBefore = 0;
    int offAfter = 0;
    int moved = 0;
    int rounds = 0;
    double largestMove = 0;
    int shiftedWords = 0;
    double largestShift = 0;
    QStringList remaining;
};

PageSettling settlePage(const MushafLayout& layout, PageLayout& page, const QSet<quint32>& marks)
{
    PageSettling result;
    for (const PrintedItem& item : page.items)
        if (item.kind == ItemKind::Word)
            for (const GlyphPlacement& g : item.glyphs)
                result.wordContours += int(layout.outline(item.scale, g.glyph).contours.size());
    const QList<PrintedItem> original = page.items;
    QList<OffContour> off = offContours(layout, page);
    result.offBefore = int(off.size());
    WordSpreading spreading(page);
    QList<PrintedItem> best = page.items; // the placement with the fewest contours off so far
    QList<OffContour> bestOff = off;
    std::map<std::pair<int, int>, int> pushes; // (item, glyph): rounds it moved in
    int sinceBest = 0;
    while (!off.isEmpty() && result.rounds < kMostRounds && sinceBest < kRoundsWithoutGain) {
        ++result.rounds;
        bool any = false;
        std::map<std::pair<int, int>, bool> seen; // (item, glyph), in order
        std::map<int, int> votes;                 // word group: the directions asked of it, summed
        for (const OffContour& o : off) {
            PrintedItem& item = page.items[o.item];
            if (seen.count({o.item, o.glyph}))
                continue;
            seen[{o.item, o.glyph}] = true;
            if (marks.contains(item.glyphs[o.glyph].glyph)) {
                const InkBox box = glyphBox(layout, item, o.glyph);
                const bool down = (box.top + box.bottom) / 2 < page.lines[item.line].centre;
                int& count = pushes[{o.item, o.glyph}];
                if (push(layout, item, o.glyph, int(kStep * ++count), down, marks) > 0) {
                    any = true;
                    continue;
                }
            }
            // A glyph that cannot come nearer its letters: its word and the other line's ink
            // nearest to it move apart sideways.
            if (o.nearest < 0)
                continue;
            const int away = o.centreX >= o.nearestX ? 1 : -1;
            votes[spreading.groupOf(o.item)] += away;
            votes[spreading.groupOf(o.nearest)] -= away;
        }
        for (const auto& [key, unused] : seen)
            refreshInk(layout, page.items[key.first]);
        for (const auto& [group, vote] : votes)
            if (group >= 0 && vote != 0 && spreading.shift(page, group, vote > 0 ? kSideStep : -kSideStep) != 0)
                any = true;
        if (!any)
            break;
        off = offContours(layout, page);
        ++sinceBest;
        if (off.size() < bestOff.size()) {
            best = page.items;
            bestOff = off;
            sinceBest = 0;
        }
    }
    if (off.size() > bestOff.size()) {
        page.items = best;
        off = bestOff;
    }
    result.offAfter = int(off.size());
    for (const OffContour& o : off.mid(0, 3))
        result.remaining << describe(page, o);
    for (int i = 0; i < page.items.size(); ++i)
        for (int g = 0; g < page.items[i].glyphs.size(); ++g) {
            const int d = std::abs(page.items[i].glyphs[g].origin.y - original[i].glyphs[g].origin.y);
            if (d > 0) {
                ++result.moved;
                result.largestMove = std::max(result.largestMove, double(d));
            }
        }
    for (int i = 0; i < page.items.size(); ++i) {
        const PrintedItem& item = page.items[i];
        const int d = item.glyphs.isEmpty() ? 0 : std::abs(item.glyphs[0].origin.x - original[i].glyphs[0].origin.x);
        if (d > 0 && item.kind == ItemKind::Word) {
            ++result.shiftedWords;
            result.largestShift = std::max(result.largestShift, double(d));
        }
    }
    return result;
}


} // namespace

MarkSettling settleMarks(MushafLayout& layout, const QSet<quint32>& marks)
{
    QList<int> indexes;
    for (int i = 0; i < layout.pages.size(); ++i)
        indexes << i;
    PageLayout* pages = layout.pages.data(); // detached here, once
    const MushafLayout& shared = layout;
    std::mutex failureMutex;
    std::string failure;
    // Each page is settled alone: the outlines are shared read-only, each page's items are its own.
    const QList<PageSettling> settled = QtConcurrent::blockingMapped(indexes, [&](int i) {
        try {
            return settlePage(shared, pages[i], marks);
        } catch (const std::exception& e) {
            std::lock_guard lock(failureMutex);
            if (failure.empty())
                failure = e.what();
        }
        return PageSettling();
    });
    if (!failure.empty())
        throw std::runtime_error(failure);
    MarkSettling total;
    for (const PageSettling& p : settled) {
        total.wordContours += p.wordContours;
        total.offBefore += p.offBefore;
        total.offAfter += p.offAfter;
        total.movedGlyphs += p.moved;
        total.rounds = std::max(total.rounds, p.rounds);
        total.largestMove = std::max(total.largestMove, p.largestMove);
        total.shiftedWords += p.shiftedWords;
        total.largestShift = std::max(total.largestShift, p.largestShift);
        if (total.remaining.size() < 12)
            total.remaining += p.remaining;
    }
    return total;
}

} // namespace sq::sample_assets
