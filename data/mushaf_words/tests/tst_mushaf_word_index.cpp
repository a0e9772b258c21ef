// The word index over small hand-made ink maps: the join, the fingerprint's rounding, word
// boxes and lines, the word under a point, the outline of a cut's words by point containment,
// holes, the detached first letter and the ownership the words give the ink.

#include "data/mushaf_words/format/mushaf_word_format.h"
#include "data/mushaf_words/mushaf_word_index.h"
#include "packages/mushaf_share/path_data.h"

#include <QtTest/QTest>

#include <cmath>
#include <limits>

using namespace sq;

namespace {

// The fixtures' pages are 1000 units square, so a normalised value is units / 1000.
constexpr double kSide = 1000;

struct Ink
{
    QRect box; // page units
    // An index into the map's lineCentres; -1 stands for ink on no line.
    int line = 0;
    // An index into ayahKeys, so 0 is "2:5" and 1 is "2:6"; -1 stands for no ayah.
    int ayah = 0;
    MushafInkKind kind = MushafInkKind::ayah;
};

// Builds the map from real path text and lets splitContours cut it up again, so the offsets and
// start points in the contours are those the splitter reports, not numbers typed by hand. Lines
// default to 0.2 and 0.6 of the page height.
std::shared_ptr<MushafPageInkMap> inkMap(const QList<Ink>& ink, const QList<double>& lines = {0.2, 0.6},
                                         double pitch = 0.2, int page = 10)
{
    auto map = std::make_shared<MushafPageInkMap>();
    map->page = page;
    map->canvas = QSizeF(kSide, kSide);
    map->linePitch = pitch;
    map->lineCentres = lines;
    map->ayahKeys = {u"2:5"_qs, u"2:6"_qs};
    // Each box becomes one closed subpath: {100, 100, 50, 100} gives "M100 100H150V200H100Z". The
    // far edges are computed as left + width and top + height because QRect::right() and bottom()
    // fall one unit short of them.
    for (const Ink& i : ink)
        map->pathData += QStringLiteral("M%1 %2H%3V%4H%1Z")
                             .arg(i.box.left())
                             .arg(i.box.top())
                             .arg(i.box.left() + i.box.width())
                             .arg(i.box.top() + i.box.height());
    const QList<MushafSubpath> parts = splitContours(map->pathData);
    // parts[n] is paired with ink[n] by position. This holds because each box wrote exactly one
    // subpath, in list order; a box that gave two would read past the end of ink.
    for (int n = 0; n < parts.size(); ++n) {
        const MushafSubpath& s = parts[n];
        // The bounds are divided by the page side, while startX and startY stay in page units.
        // Tests that move a start point therefore add 0.3 or 1 of a unit, not a fraction of the
        // page.
        map->contours.append({{s.left / kSide, s.top / kSide, s.right / kSide, s.bottom / kSide},
                              ink[n].kind,
                              ink[n].line,
                              ink[n].ayah,
                              int(s.start),
                              int(s.end),
                              s.startX,
                              s.startY,
                              s.relative});
    }
    return map;
}

// The words of a page through the writer and the reader, made for `map`.
MushafPageWordsPtr wordsFor(const MushafPageInkMap& map, const QList<MushafWordEntry>& words,
                            const QList<quint16>& owners, const QList<MushafWordCutEntry>& cuts = {})
{
    // The fingerprint is taken from the map as it is now, so a map changed afterwards no longer
    // has to match these words. `owners` has one entry per contour, in contour order.
    MushafWordAssetContent content;
    content.pages = {{map.page, mushafInkFingerprint(map), words, owners, cuts}};
    return MushafWordAsset::parse(encodeMushafWordAsset(content))->page(map.page);
}

// The first three values form the key that indexOf looks up, here (2, ayah, position); the last
// two repeat ayah and position.
MushafWordEntry word(int ayah, int position)
{
    return {2, ayah, position, ayah, position};
}

MushafInkRect rect(double l, double t, double r, double b)
{
    return {l, t, r, b};
}

// Bounds come from divisions by 1000, which binary doubles can't hold exactly, so edges are
// compared within 1e-9 instead of with ==.
bool near(const MushafInkRect& a, const MushafInkRect& b)
{
    return std::abs(a.left - b.left) < 1e-9 && std::abs(a.top - b.top) < 1e-9 && std::abs(a.right - b.right) < 1e-9 &&
           std::abs(a.bottom - b.bottom) < 1e-9;
}

// A shared contour 300..500 × 100..200 with a hole 340..360 × 140..160, divided at x = 400:
// word 0 owns the part right of it (inside the polygon), word 1 the part left; word 0 also
// has a contour of its own at 700..750 and word 1 one at 100..150.
struct CutPage
{
    // Declared before `index` on purpose: members are initialised in declaration order, and the
    // initialiser of `index` reads *map.
    std::shared_ptr<MushafPageInkMap> map = inkMap({{{300, 100, 200, 100}, 0},
                                                    {{340, 140, 20, 20}, 0},
                                                    {{700, 100, 50, 100}, 0},
                                                    {{100, 100, 50, 100}, 0},
                                                    {{450, 120, 10, 10}, 0}});
    // An owner value is the word's index plus one, so 1 is word 0 and 2 is word 1. The shared
    // contour 0 has owner 0 and gets its two words from the cut entry instead. The small contour 4
    // lies inside the shared one but is marked special.
    MushafWordIndexPtr index = MushafWordIndex::join(
        wordsFor(*map, {word(5, 1), word(5, 2)}, {0, 0, 1, 2, kMushafOwnerSpecial},
                 {{0, 0, 1, {{400, 50}, {600, 50}, {600, 250}, {400, 250}}}}),
        map);
};

} // namespace

// Each test builds its own map and words, so no state passes between them. Tests with a _data
// partner run once for every row.
class TestMushafWordIndex : public QObject
{
    Q_OBJECT

private slots:
    // The `change` number picks the edit that the test makes to a copy of the map: 0 leaves it
    // alone, 1 adds a contour, 2 and 3 move a start point, 4 changes the page.
    void joinsOnlyItsOwnMap_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("joins");
        QTest::newRow("the same map") << 0 << true;
        QTest::newRow("one more contour") << 1 << false;
        QTest::newRow("a start point moved by 0.3, the same rounded") << 2 << true;
        QTest::newRow("a start point moved by one") << 3 << false;
        QTest::newRow("another page") << 4 << false;
    }

    void joinsOnlyItsOwnMap()
    {
        QFETCH(int, change);
        QFETCH(bool, joins);
        const auto made = inkMap({{{100, 100, 50, 100}}, {{200, 100, 50, 100}}});
        const MushafPageWordsPtr words = wordsFor(*made, {word(5, 1)}, {1, 1});
        // The words keep the fingerprint of `made`; the edits below touch this copy alone, so any
        // refusal comes from the edit.
        auto map = std::make_shared<MushafPageInkMap>(*made);
        if (change == 1)
            map->contours.append(map->contours.last());
        // The second contour starts at x = 200, so this makes 200.3, which still rounds to 200 and
        // leaves the fingerprint as it was.
        if (change == 2)
            map->contours[1].startX += 0.3;
        if (change == 3)
            map->contours[1].startY += 1;
        // The contours are untouched here, so the page number by itself has to stop the join.
        if (change == 4)
            map->page = 11;
        // Both ways of using the words must agree: a map that can't be joined can't have its ink
        // reassigned either.
        QCOMPARE(bool(MushafWordIndex::join(words, map)), joins);
        QCOMPARE(bool(inkOwnedByWords(*words, *map)), joins);
    }

    // Each row gives a start coordinate and the whole number it must count as; two maps that
    // differ only in this must have equal fingerprints.
    void fingerprintRoundsHalvesAwayFromZero_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("as");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("10.5") << 10.5 << 11.0;
        // Tells rounding away from zero apart from floor(x + 0.5), which would turn -10.5 into
        // -10.
        QTest::newRow("-10.5") << -10.5 << -11.0;
        QTest::newRow("10.4999") << 10.4999 << 10.0;
        // Tells it apart from rounding halves to even, which would give 2.
        QTest::newRow("2.5") << 2.5 << 3.0;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0.0;
        // Values outside the 32-bit signed range are held at its ends. A bare cast from such a
        // double to int is undefined in C++, so the clamp has to come before the conversion.
        QTest::newRow("infinite") << inf << 2147483647.0;
        QTest::newRow("minus infinite") << -inf << -2147483648.0;
        QTest::newRow("huge") << 1e300 << 2147483647.0;
    }

    void fingerprintRoundsHalvesAwayFromZero()
    {
        QFETCH(double, start);
        QFETCH(double, as);
        // Both maps are default-made apart from the contours, so the second contour's startX is
        // the sole difference between them.
        MushafPageInkMap a;
        a.contours = {MushafInkContour{}, MushafInkContour{}};
        MushafPageInkMap b = a;
        a.contours[1].startX = start;
        b.contours[1].startX = as;
        QCOMPARE(mushafInkFingerprint(a), mushafInkFingerprint(b));
        // The counter-check: without it, a fingerprint that ignored start points altogether would
        // pass every row.
        b.contours[1].startX = 12345;
        QVERIFY(mushafInkFingerprint(a) != mushafInkFingerprint(b));
    }

    void findsTheWordUnderAPoint_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("word"); // -1: none
        QTest::newRow("inside one box") << QPointF(0.15, 0.2) << 0;
        // Word 0 ends at x = 0.20 and word 1 begins at 0.28, so 0.23 is 0.03 from the first and
        // 0.05 from the second. The smaller gap wins.
        QTest::newRow("0.03 from one box, 0.05 from the other") << QPointF(0.23, 0.2) << 0;
        QTest::newRow("0.05 from one box, 0.03 from the other") << QPointF(0.25, 0.2) << 1;
        QTest::newRow("0.07 from the nearest word") << QPointF(0.77, 0.2) << -1;
        // Word 2 spans 0.50 to 0.70 and word 3, lying within it, 0.55 to 0.60. The point is in
        // both, and the smaller box is taken so that the inner word can still be reached.
        QTest::newRow("inside two boxes: the smaller") << QPointF(0.57, 0.2) << 3;
        QTest::newRow("inside two equal boxes: the lower index") << QPointF(0.15, 0.6) << 4;
        // The lines are at 0.2 and 0.6 and the pitch is 0.2, so the reach is 0.12; y = 0.4 is 0.2
        // from both.
        QTest::newRow("farther than 0.6 pitch from any line") << QPointF(0.15, 0.4) << -1;
        // A box doesn't contain its right edge, yet the word is still found through the
        // nearest-gap rule, since a gap of 0 beats word 1's 0.08.
        QTest::newRow("on a right edge: outside the box, at gap 0") << QPointF(0.2, 0.2) << 0;
    }

    void findsTheWordUnderAPoint()
    {
        QFETCH(QPointF, point);
        QFETCH(int, word);
        const auto map = inkMap({{{100, 150, 100, 100}, 0},
                                 {{280, 150, 120, 100}, 0},
                                 {{500, 150, 200, 100}, 0},
                                 {{550, 180, 50, 40}, 0},
                                 {{100, 550, 100, 100}, 1},
                                 {{100, 550, 100, 100}, 1}});
        // The `::` is needed because the fetched variable `word` hides the helper function of that
        // name.
        const auto index = MushafWordIndex::join(
            wordsFor(*map, {::word(5, 1), ::word(5, 2), ::word(5, 3), ::word(5, 4), ::word(6, 1), ::word(6, 2)},
                     {1, 2, 3, 4, 5, 6}),
            map);
        QVERIFY(index);
        const std::optional<int> found = index->wordAt(point);
        QCOMPARE(found.value_or(-1), word);
    }

    // `lines` gives the line of each contour of a single word, -1 for none; `line` is what the
    // word must report.
    void wordTakesItsMostFrequentLine_data()
    {
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<int>("line");
        QTest::newRow("3, 3, none") << QList<int>{3, 3, -1} << 3;
        QTest::newRow("none, none, 3: the line nearest its box") << QList<int>{-1, -1, 3} << 1;
        QTest::newRow("equal counts: the first met") << QList<int>{4, 3} << 4;
    }

    void wordTakesItsMostFrequentLine()
    {
        QFETCH(QList<int>, lines);
        QFETCH(int, line);
        QList<Ink> ink;
        QList<quint16> owners;
        // Steps of 60 with a width of 50 keep the boxes apart. They share one height, so the
        // fallback to the nearest line doesn't depend on how many there are.
        for (int i = 0; i < lines.size(); ++i) {
            ink.append({{100 + 60 * i, 180, 50, 50}, lines[i]}); // centred near 0.205
            owners.append(1);
        }
        const auto map = inkMap(ink, {0.1, 0.2, 0.3, 0.4, 0.5}, 0.1);
        const auto index = MushafWordIndex::join(wordsFor(*map, {word(5, 1)}, owners), map);
        QCOMPARE(index->lineOf(0), line);
    }

    void cutDividesTheSharedBox()
    {
        // Points at exactly 0.30 and 0.50 are not inside the shared contour's span.
        const auto map = inkMap({{{300, 100, 200, 100}, 0}});
        // Only 400 and 420 lie strictly between the contour's edges 300 and 500. Word 0 runs from
        // the lowest of them to the right edge, 0.40 to 0.50, and word 1 from the left edge to the
        // highest, 0.30 to 0.42, so the two boxes overlap by 0.02.
        const auto index = MushafWordIndex::join(
            wordsFor(*map, {word(5, 1), word(5, 2)}, {0},
                     {{0, 0, 1, {{400, 0}, {420, 0}, {300, 500}, {500, 500}}}}),
            map);
        QVERIFY(near(index->boundsOf(0), rect(0.40, 0.1, 0.5, 0.2)));
        QVERIFY(near(index->boundsOf(1), rect(0.30, 0.1, 0.42, 0.2)));

        // With points at 300 and 700 none is strictly inside the span. There is nothing to divide
        // by, and both words get the whole box.
        const auto whole = MushafWordIndex::join(
            wordsFor(*map, {word(5, 1), word(5, 2)}, {0}, {{0, 0, 1, {{300, 0}, {700, 0}}}}), map);
        QVERIFY(near(whole->boundsOf(0), rect(0.3, 0.1, 0.5, 0.2)));
        QVERIFY(near(whole->boundsOf(1), rect(0.3, 0.1, 0.5, 0.2)));
    }

    void outlinesACutsWords_data()
    {
        QTest::addColumn<QList<int>>("words");
        QTest::addColumn<QList<QPointF>>("inside");
        QTest::addColumn<QList<QPointF>>("outside");
        // Test points in page units. `right` and `left` lie either side of the cut at x = 400, and
        // `hole` lies in the 340 to 360 hole. `right` has y = 180 to stay clear of the special
        // contour at 450 to 460, 120 to 130.
        const QPointF right(450, 180), left(320, 150), hole(350, 150), own0(720, 150), own1(120, 150);
        QTest::newRow("the first word: the part inside the polygon")
            << QList<int>{0} << QList<QPointF>{right, own0} << QList<QPointF>{left, hole, own1};
        QTest::newRow("the second word: the part outside")
            << QList<int>{1} << QList<QPointF>{left, own1} << QList<QPointF>{right, hole, own0};
        // The words are given out of order to show that the result depends on which words are
        // asked for, not on their sequence.
        QTest::newRow("both words: the shared contour whole")
            << QList<int>{1, 0} << QList<QPointF>{left, right, own0, own1} << QList<QPointF>{hole};
    }

    void outlinesACutsWords()
    {
        QFETCH(QList<int>, words);
        QFETCH(QList<QPointF>, inside);
        QFETCH(QList<QPointF>, outside);
        const CutPage page;
        QVERIFY(page.index);
        // The page drawn twice its size, moved by (10, 20).
        const QPainterPath path = page.index->pathForWords(words, QRectF(10, 20, 2 * kSide, 2 * kSide));
        // The hole depends on this rule: the point (350, 150) is enclosed by both the outer
        // contour and the hole's, and an even count means not filled.
        QCOMPARE(path.fillRule(), Qt::OddEvenFill);
        // Takes a point from page units to the target rectangle: x = 450 becomes 10 + 2 * 450 =
        // 910 and y = 180 becomes 380.
        auto mapped = [](QPointF p) { return QPointF(10 + 2 * p.x(), 20 + 2 * p.y()); };
        for (QPointF p : inside)
            QVERIFY2(path.contains(mapped(p)), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        for (QPointF p : outside)
            QVERIFY2(!path.contains(mapped(p)), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    }

    void holesOfACutLeaveOutSpecialContours()
    {
        const CutPage page;
        // Contour 1 is inside and starts inside; contour 4 too, but it is special (0xFFFF).
        QCOMPARE(page.index->holesInCut(0), QList<int>{1});
        // Asked twice so that a repeated call is shown to give the same list, not an empty or
        // doubled one.
        QCOMPARE(page.index->holesInCut(0), QList<int>{1});
        // The argument is a contour number. Contour 2 exists but has no cut, which gives an empty
        // list; 5 is one past the last contour and throws.
        QVERIFY(page.index->holesInCut(2).isEmpty());
        QVERIFY_THROWS_EXCEPTION(MushafWordRangeError, page.index->holesInCut(5));
    }

    void skipAndStarChooseContours()
    {
        const auto map = inkMap({{{100, 100, 50, 50}}, {{200, 100, 50, 50}}, {{300, 100, 50, 50}}});
        // The star flag is combined with the owner value, so the third contour still belongs to
        // word 0 but counts as a star.
        const auto index = MushafWordIndex::join(
            wordsFor(*map, {word(5, 1)}, {1, 1, quint16(kMushafOwnerStar | 1)}), map);
        const QRectF page(0, 0, kSide, kSide);
        // Without the star argument, contour 2 stays out although it is the word's own; contour 1
        // is left out by the skip list.
        const QPainterPath plain = index->pathForWords({0}, page, {1});
        QVERIFY(plain.contains(QPointF(120, 120)));
        QVERIFY(!plain.contains(QPointF(220, 120)));
        QVERIFY(!plain.contains(QPointF(320, 120)));
        const QPainterPath starred = index->pathForWords({0}, page, {0, 2}, true);
        QVERIFY(starred.contains(QPointF(320, 120))); // skip leaves star contours alone
        QVERIFY(!starred.contains(QPointF(120, 120)));
        // The page has one word, so index 1 is already out of range.
        QVERIFY_THROWS_EXCEPTION(MushafWordRangeError, index->pathForWords({1}, page));
    }

    void findsTheDetachedFirstLetter()
    {
        // A tall letter on the right with a dot under it, and the word's body on the left.
        const auto map = inkMap({{{600, 100, 40, 100}}, {{610, 210, 10, 10}}, {{400, 100, 150, 100}},
                                 {{450, 210, 10, 10}}, {{800, 100, 40, 100}}});
        // Contours 0 to 3 belong to word 0 and contour 4 to word 1. Script runs from right to
        // left, so the first letter is the rightmost piece, at 600 to 640, clear of the body that
        // ends at 550.
        const auto index = MushafWordIndex::join(
            wordsFor(*map, {word(5, 1), word(5, 2)}, {1, 1, 1, 1, 2}), map);
        // The dot at 610 to 620 comes along because it sits within the letter's width; the dot at
        // 450 stays with the body.
        QCOMPARE(index->leadingWawContours(0), (QList<int>{0, 1}));
        QVERIFY(index->leadingWawContours(1).isEmpty()); // one contour
        // What remains is the body, 400 to 550, and its own dot, whose lower edge at 220 sets the
        // bottom.
        QVERIFY(near(index->boundsWithout(0, {0, 1}), rect(0.4, 0.1, 0.55, 0.22)));
        QVERIFY(near(index->boundsWithout(0, {}), index->boundsOf(0)));
        // Leaving out every contour gives the word's full bounds, so a caller never gets an empty
        // box.
        QVERIFY(near(index->boundsWithout(0, {0, 1, 2, 3}), index->boundsOf(0)));

        const CutPage cut;
        QVERIFY(cut.index->leadingWawContours(0).isEmpty()); // a word with a cut
    }

    void looksUpWordsByKeyAndAyah()
    {
        const auto map = inkMap({{{100, 100, 50, 50}}, {{200, 100, 50, 50}}, {{300, 100, 50, 50}}});
        // The first and third words share a key on purpose.
        const auto index = MushafWordIndex::join(
            wordsFor(*map, {word(5, 1), word(6, 1), word(5, 1)}, {1, 2, 3}), map);
        QCOMPARE(index->indexOf({2, 5, 1}).value_or(-1), 2); // the later word of a key
        QVERIFY(!index->indexOf({2, 5, 2}));
        // Both words with the repeated key are listed, in index order, although a lookup by key
        // finds just the later one.
        QCOMPARE(index->wordsOfAyah(2, 5), (QList<int>{0, 2}));
        QVERIFY(index->wordsOfAyah(2, 7).isEmpty());
        QCOMPARE((*index)[1].key, (MushafWordKey{2, 6, 1}));
        // There are three words, so 3 is the first index past the end. A lookup by key answers
        // with an empty optional, but a wrong index throws.
        QVERIFY_THROWS_EXCEPTION(MushafWordRangeError, (*index)[3]);
        QVERIFY_THROWS_EXCEPTION(MushafWordRangeError, index->lineOf(-1));
    }

    void wordsGiveTheInkItsOwners()
    {
        // Contour 0 and 1 of word 0 (ayah 2:6) on lines 1 and 1, contour 2 without a word,
        // contour 3 special, contour 4 a star of word 0, contour 5 other ink without a word.
        const auto map = inkMap({{{100, 100, 50, 50}, 1, 0},
                                 {{200, 100, 50, 50}, 1, 0},
                                 {{300, 100, 50, 50}, 0, 1},
                                 {{400, 100, 50, 50}, 0, 1, MushafInkKind::numeral},
                                 {{500, 100, 50, 50}, -1, -1, MushafInkKind::other},
                                 {{600, 100, 50, 50}, -1, -1, MushafInkKind::other}});
        // In contour order: word 0 twice, no word, special, a star of word 0, no word.
        const auto words = wordsFor(*map, {word(6, 1)}, {1, 1, 0, kMushafOwnerSpecial, quint16(kMushafOwnerStar | 1), 0});
        const MushafInkMapPtr owned = inkOwnedByWords(*words, *map);
        QVERIFY(owned);
        QCOMPARE(owned->contours.size(), 6);
        // Also checks that start and bounds are unchanged, since ownership may alter a contour's
        // kind, line and ayah but not where its ink is.
        auto is = [&](int i, MushafInkKind kind, int line, int ayah) {
            const MushafInkContour& c = owned->contours[i];
            return c.kind == kind && c.line == line && c.ayah == ayah && c.start == map->contours[i].start &&
                   c.bounds == map->contours[i].bounds;
        };
        // The map had this contour under ayah 0; it moves to ayah 1 because its word is in 2:6,
        // the second key.
        QVERIFY(is(0, MushafInkKind::ayah, 1, 1));
        QVERIFY(is(1, MushafInkKind::ayah, 1, 1));
        // Ayah ink that no word claims becomes other ink and loses its ayah, but keeps its line.
        QVERIFY(is(2, MushafInkKind::other, 0, -1));
        // A special contour keeps everything the map said about it.
        QVERIFY(is(3, MushafInkKind::numeral, 0, 1));
        // This contour came in as other ink without line or ayah; the star takes all three values
        // from word 0, including the line its letters are on.
        QVERIFY(is(4, MushafInkKind::ayah, 1, 1));
        QVERIFY(is(5, MushafInkKind::other, -1, -1));
        // Everything but the contours is the map's own, shared.
        QCOMPARE(owned->pathData.constData(), map->pathData.constData());
        // The ayah numbers written into the contours are indices into this list, so it has to stay
        // the same.
        QCOMPARE(owned->ayahKeys, map->ayahKeys);
        QCOMPARE(owned->lineCentres, map->lineCentres);
        QCOMPARE(owned->canvas, map->canvas);
        QCOMPARE(owned->page, map->page);
    }
};

// Starts without a GUI application; the painter paths used here are plain geometry and don't need
// one.
QTEST_GUILESS_MAIN(TestMushafWordIndex)
#include "tst_mushaf_word_index.moc"
