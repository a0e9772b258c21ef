#include "tools/sample_assets/mark_settling.h"
#include "tools/sample_assets/parallel_work.h"

#include "packages/mushaf_share/ink_builder.h"
#include "tools/sample_assets/ayah_segments.h"
#include "tools/sample_assets/output_folder.h"
#include "tools/sample_assets/page_document.h"
#include "tools/sample_assets/word_spreading.h"
#include "tools/sample_assets/word_squashing.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <set>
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
// Times the squashing pass runs over the pages still off (a squash can put a neighbour off).
constexpr int kSquashPasses = 3;
// From this squash step on, a word off shares the squash with the other line's word nearest it
// when that one is squashed less, so neither is flattened alone.
constexpr int kShareFrom = 4;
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
    double centreY = 0;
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
                OffContour o{i, g, c, (bounds[4 * c] + bounds[4 * c + 2]) / 2 * page.width,
                             (bounds[4 * c + 1] + bounds[4 * c + 3]) / 2 * page.height};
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
    int squashedWords = 0;
    double leastFactor = 1;
    QStringList remaining;
};

// A page while it settles: its placement as typeset, the contours still off, its words' room
// to move sideways and its squashed words.
struct PageState
{
    QList<PrintedItem> original;
    QList<OffContour> off;
    std::optional<WordSpreading> spreading;
    std::map<int, SquashedWord> squashed; // by item
    int offBefore = 0;                    // contours off as typeset
    int rounds = 0;                       // rounds of moving marks and words
    std::map<std::pair<int, int>, int> markShifts; // (item, glyph): how far a mark moved over its word
};

// Squashes a word a step further, when its outlines are made and it has a step left; the first
// step chooses the middle it is squashed about: its baseline, or its line's centre when most
// of its contours off lie below that centre (a mark under a deep letter).
bool squashFurther(const MushafLayout& layout, const WordSquashing& squashing, PageLayout& page, PageState& state,
                   int i)
{
    const auto it = state.squashed.find(i);
    if (it == state.squashed.end() || !it->second.prepared || it->second.step >= WordSquashing::kSteps)
        return false;
    SquashedWord& word = it->second;
    PrintedItem& item = page.items[i];
    if (word.step == 0) {
        word.unsquashed = item;
        int below = 0;
        for (const OffContour& o : state.off)
            if (o.item == i)
                below += o.centreY > page.lines[item.line].centre ? 1 : -1;
        word.aboutCentre = below > 0;
    }
    squashWord(layout, squashing, page, item, word.scale, word.step, word.step + 1, word.aboutCentre);
    ++word.step;
    return true;
}

// Moves marks towards their letters and words sideways, round by round (see settleMarks).
void settlePage(const MushafLayout& layout, PageLayout& page, PageState& state, const QSet<quint32>& marks)
{
    if (!state.spreading) {
        state.original = page.items;
        state.spreading.emplace(page);
        state.off = offContours(layout, page);
        state.offBefore = int(state.off.size());
    }
    WordSpreading& spreading = *state.spreading;
    QList<OffContour> off = state.off;
    QList<PrintedItem> best = page.items; // the placement with the fewest contours off so far
    QList<OffContour> bestOff = off;
    std::map<std::pair<int, int>, int> pushes; // (item, glyph): rounds it moved in
    int sinceBest = 0;
    int rounds = 0;
    while (!off.isEmpty() && rounds < kMostRounds && sinceBest < kRoundsWithoutGain) {
        ++rounds;
        bool any = false;
        std::map<std::pair<int, int>, bool> seen; // (item, glyph), in order
        std::map<int, int> votes;                 // word group: the directions asked of it, summed
        QList<std::pair<int, int>> inward;        // marks that may move over their own word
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
            if (marks.contains(item.glyphs[o.glyph].glyph))
                inward.append({o.item, o.glyph});
            const int away = o.centreX >= o.nearestX ? 1 : -1;
            votes[spreading.groupOf(o.item)] += away;
            votes[spreading.groupOf(o.nearest)] -= away;
        }
        for (const auto& [key, unused] : seen)
            refreshInk(layout, page.items[key.first]);
        std::set<int> still;
        for (const auto& [group, vote] : votes)
            if (group >= 0 && vote != 0) {
                if (spreading.shift(page, group, vote > 0 ? kSideStep : -kSideStep) != 0)
                    any = true;
                else
                    still.insert(group);
            }
        // A mark whose word cannot move moves over its word, towards its middle.
        for (const auto& [i, g] : inward) {
            if (!still.count(spreading.groupOf(i)))
                continue;
            PrintedItem& item = page.items[i];
            const InkBox box = glyphBox(layout, item, g);
            const int dir = (box.left + box.right) / 2 < (item.ink.left + item.ink.right) / 2 ? 1 : -1;
            int& shifted = state.markShifts[{i, g}];
            if (std::abs(shifted + dir * kSideStep) > WordSpreading::kFarthestShift)
                continue;
            const InkBox moved = box.translated(dir * kSideStep, 0);
            bool clear = true;
            for (int k = 0; k < item.glyphs.size() && clear; ++k) {
                if (k == g)
                    continue;
                const InkBox other = glyphBox(layout, item, k);
                const auto overlaps = [&](const InkBox& a) {
                    return a.left < other.right && other.left < a.right && a.top < other.bottom && other.top < a.bottom;
                };
                if (!other.isEmpty() && overlaps(moved) && !overlaps(box))
                    clear = false;
            }
            if (!clear)
                continue;
            item.glyphs[g].origin.x += dir * kSideStep;
            shifted += dir * kSideStep;
            refreshInk(layout, item);
            any = true;
        }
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
    state.rounds = std::max(state.rounds, rounds);
    if (off.size() > bestOff.size()) {
        page.items = best;
        off = bestOff;
    }
    state.off = off;
}

// The step a word of the page is squashed to; -1 when it cannot be squashed further.
int stepOf(const PageLayout& page, const PageState& state, int i)
{
    if (i < 0 || page.items[i].kind != ItemKind::Word)
        return -1;
    const auto it = state.squashed.find(i);
    return it == state.squashed.end() || !it->second.prepared || it->second.step >= WordSquashing::kSteps
               ? -1
               : it->second.step;
}

// Squashes a step a round each word of the page that is off, or the word of the other line
// whose ink is nearest to it when that one is squashed less (so the two share the squash),
// until every word lands or none can be squashed further.
void squashPage(const MushafLayout& layout, const WordSquashing& squashing, PageLayout& page, PageState& state)
{
    for (int round = 0; round < 2 * WordSquashing::kSteps; ++round) {
        std::set<int> words;   // the words off, each once
        std::set<int> squashed; // this round
        for (const OffContour& o : state.off) {
            if (!words.insert(o.item).second)
                continue;
            const int own = stepOf(page, state, o.item);
            const int other = stepOf(page, state, o.nearest);
            const int pick = other >= 0 && (own < 0 || (own >= kShareFrom && other < own)) ? o.nearest : o.item;
            if (!squashed.count(pick) && squashFurther(layout, squashing, page, state, pick))
                squashed.insert(pick);
        }
        if (squashed.empty())
            break;
        state.off = offContours(layout, page);
    }
}

// The words of a page whose outlines squashing needs: each word with contours off, and the word
// of the other line whose ink is nearest to them.
QList<int> wordsToSquash(const PageLayout& page, const PageState& state)
{
    std::set<int> words;
    for (const OffContour& o : state.off)
        for (int i : {o.item, o.nearest}) {
            const auto it = state.squashed.find(i);
            if (i >= 0 && page.items[i].kind == ItemKind::Word && (it == state.squashed.end() || !it->second.prepared))
                words.insert(i);
        }
    return QList<int>(words.begin(), words.end());
}

// On a page still off, the words squashed in vain go back to their placement before squashing,
// one by one, where that puts no more contours off.
void unsquashInVain(const MushafLayout& layout, PageLayout& page, PageState& state)
{
    for (auto& [i, word] : state.squashed) {
        if (state.off.isEmpty())
            return;
        if (word.step == 0)
            continue;
        const PrintedItem squashed = page.items[i];
        page.items[i] = word.unsquashed;
        const QList<OffContour> off = offContours(layout, page);
        if (off.size() <= state.off.size()) {
            state.off = off;
            word.step = 0;
        } else {
            page.items[i] = squashed;
        }
    }
}

// Each squashed word steps back towards its typeset height while that puts no more contours
// off: a word squashed until its marks could be moved may need less once they have moved.
void relaxSquashes(const MushafLayout& layout, const WordSquashing& squashing, PageLayout& page, PageState& state)
{
    for (auto& [i, word] : state.squashed) {
        while (word.step > 0) {
            const PrintedItem squashed = page.items[i];
            squashWord(layout, squashing, page, page.items[i], word.scale, word.step, word.step - 1, word.aboutCentre);
            const QList<OffContour> off = offContours(layout, page);
            if (off.size() > state.off.size()) {
                page.items[i] = squashed;
                break;
            }
            state.off = off;
            --word.step;
        }
    }
}

PageSettling summary(const MushafLayout& layout, const PageLayout& page, const PageState& state)
{
    PageSettling result;
    result.offBefore = state.offBefore;
    result.rounds = state.rounds;
    for (const PrintedItem& item : page.items)
        if (item.kind == ItemKind::Word)
            for (const GlyphPlacement& g : item.glyphs)
                result.wordContours += int(layout.outline(item.scale, g.glyph).contours.size());
    result.offAfter = int(state.off.size());
    for (const OffContour& o : state.off.mid(0, 3))
        result.remaining << describe(page, o);
    const QList<PrintedItem>& original = state.original;
    for (int i = 0; i < page.items.size(); ++i) {
        const PrintedItem& item = page.items[i];
        const auto squashed = state.squashed.find(i);
        if (squashed != state.squashed.end() && squashed->second.step > 0) {
            ++result.squashedWords;
            result.leastFactor = std::min(result.leastFactor, WordSquashing::factorOf(squashed->second.step));
            continue;
        }
        for (int g = 0; g < item.glyphs.size(); ++g) {
            const int d = std::abs(item.glyphs[g].origin.y - original[i].glyphs[g].origin.y);
            if (d > 0) {
                ++result.moved;
                result.largestMove = std::max(result.largestMove, double(d));
            }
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

// Runs `work(i)` for every page index in parallel; the first failure is thrown after.
template <typename Work>
void forEachPage(const QList<int>& indexes, Work work)
{
    forEachInParallel(indexes, work);
}

} // namespace

MarkSettling settleMarks(MushafLayout& layout, GlyphShaper& shaper, const QSet<quint32>& marks)
{
    QList<int> indexes;
    for (int i = 0; i < layout.pages.size(); ++i)
        indexes << i;
    PageLayout* pages = layout.pages.data(); // detached here, once
    QList<PageState> states(layout.pages.size());
    // Each page is settled alone: the outlines are shared read-only, each page's items are its own.
    {
        const MushafLayout& shared = layout;
        forEachPage(indexes, [&](int i) { settlePage(shared, pages[i], states[i], marks); });
    }
    // Then the words still off may be squashed: their outlines are made first, and the pages
    // settle again; a word a neighbour's squash put off gets its outlines on the next pass.
    WordSquashing squashing(layout, shaper);
    QList<int> squashedPages;
    for (int pass = 0; pass < kSquashPasses; ++pass) {
        QList<int> pending;
        for (int p : indexes) {
            const QList<int> words = wordsToSquash(pages[p], states[p]);
            for (int i : words) {
                SquashedWord& word = states[p].squashed[i];
                word.scale = pages[p].items[i].scale;
                squashing.prepare(pages[p].items[i], word.scale);
                word.prepared = true;
            }
            if (!words.isEmpty()) {
                pending << p;
                if (!squashedPages.contains(p))
                    squashedPages << p;
            }
        }
        if (pending.isEmpty())
            break;
        const MushafLayout& shared = layout;
        forEachPage(pending, [&](int p) {
            squashPage(shared, squashing, pages[p], states[p]);
            // The marks of a squashed word may now come nearer its letters.
            settlePage(shared, pages[p], states[p], marks);
        });
    }
    {
        const MushafLayout& shared = layout;
        forEachPage(squashedPages, [&](int p) {
            unsquashInVain(shared, pages[p], states[p]);
            relaxSquashes(shared, squashing, pages[p], states[p]);
        });
    }
    MarkSettling total;
    for (int p : indexes) {
        const PageSettling page = summary(layout, pages[p], states[p]);
        total.wordContours += page.wordContours;
        total.offBefore += page.offBefore;
        total.offAfter += page.offAfter;
        total.movedGlyphs += page.moved;
        total.rounds = std::max(total.rounds, page.rounds);
        total.largestMove = std::max(total.largestMove, page.largestMove);
        total.shiftedWords += page.shiftedWords;
        total.largestShift = std::max(total.largestShift, page.largestShift);
        total.squashedWords += page.squashedWords;
        total.leastFactor = std::min(total.leastFactor, page.leastFactor);
        if (total.remaining.size() < 12)
            total.remaining += page.remaining;
    }
    return total;
}

} // namespace sq::sample_assets
