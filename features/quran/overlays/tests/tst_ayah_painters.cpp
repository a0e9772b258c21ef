/*
 * Checks what the ayah highlight, range highlight and hover glow put on screen, and when they ask
 * to be redrawn. Painting is tested through static functions that take a plain Inputs struct: the
 * result goes into a transparent 1000 × 1000 image and alpha is read back at chosen pixels. The
 * live items are tested through their setters, with repaintRequests counted before and after a
 * change. Fades also need a running event loop, which the main macro at the end provides.
 */
#include "features/quran/overlays/ayah_highlight_item.h"
#include "features/quran/overlays/ayah_hover_glow_item.h"
#include "features/quran/overlays/ayah_hover_target.h"
#include "features/quran/overlays/ayah_range_highlight_item.h"
#include "features/quran/overlays/tests/overlay_fixtures.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::testing;

namespace {

// Ayah text on page 3 from y 100 to 140 (inset 7.2 each side: a line 25.6 high about 120).
LibyanAyahRegion lineAyah(int ayah, double left, double right)
{
    // The marker lies at x 20 to 50, left of the text used in these tests, so a probe at x 30
    // tells whether it was painted by mistake.
    return ayahOn(3, {box(left, 0.1, right, 0.14), box(0.02, 0.1, 0.05, 0.14, u"marker"_qs)}, 2, ayah);
}

// A new QImage has undefined pixels, so it must be cleared before alpha can be read as what was
// painted.
QImage canvas()
{
    QImage image(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Tests read alpha rather than colour: on a transparent canvas it equals the opacity of the paint,
// whatever the colour.
int alphaAt(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

// Samples every seventh pixel in both directions, which is quicker than a full scan and still
// meets any solid block of 7 × 7 pixels or more.
bool untouched(const QImage& image)
{
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

// Runs a paint function on a fresh canvas with antialiasing on, so every image is made under the
// same conditions and can be compared pixel by pixel.
template <class Paint>
QImage painted(Paint paint)
{
    QImage image = canvas();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    // Ended by hand because the painter is destroyed only after the return value is formed, and it
    // must no longer be active on the image by then.
    painter.end();
    return image;
}

} // namespace

// Grouped by painter: the single ayah highlight, the range highlight, then the hover glow. Each
// slot builds its own items and inputs.
class TestAyahPainters : public QObject
{
    Q_OBJECT

private slots:
    void washAlphaGrowsWithProgress_data();
    void washAlphaGrowsWithProgress();
    void highlightFillsItsLinesAtTheWashAlpha();
    void washInItsBoundsPaintsThePagePixels_data();
    void washInItsBoundsPaintsThePagePixels();
    void hitTestCoversTheStretchedLines_data();
    void hitTestCoversTheStretchedLines();
    void ayahWithoutTextPaintsNothingAndNeverHits();
    void highlightRepaintsOnItsInputs();
    void entranceShowsTheWashAlphaThroughTheOpacity_data();
    void entranceShowsTheWashAlphaThroughTheOpacity();
    void newFadeKeyReplaysTheEntrance();

    void rangeFusesConsecutiveAyahsIntoOneWash();
    void emptyOrInvisibleRangePaintsNothing();
    void rangeRepaintsOnARebuiltEqualList();

    void glowNeedsMoreThanAHundredthOfStrength_data();
    void glowNeedsMoreThanAHundredthOfStrength();
    void glowIsBrightestUnderThePointer();
    void glowRadiusFollowsTheBounds_data();
    void glowRadiusFollowsTheBounds();
    void hoverTargetsDifferWhenOnlyThePositionMoves();
    void glowRepaintsWhenTheTargetMoves();
};

void TestAyahPainters::washAlphaGrowsWithProgress_data()
{
    QTest::addColumn<double>("progress");
    QTest::addColumn<double>("alpha");
    // Linear between the default base 0.1 and peak 0.22: halfway gives 0.1 + 0.5 × 0.12 = 0.16.
    QTest::newRow("start") << 0.0 << 0.1;
    QTest::newRow("halfway") << 0.5 << 0.16;
    QTest::newRow("full") << 1.0 << 0.22;
}

void TestAyahPainters::washAlphaGrowsWithProgress()
{
    QFETCH(double, progress);
    QFETCH(double, alpha);
    QCOMPARE(AyahHighlightItem::washAlpha(AyahHighlightItem::kDefaultBaseAlpha, AyahHighlightItem::kDefaultPeakAlpha,
                                          progress),
             alpha);
}

void TestAyahPainters::highlightFillsItsLinesAtTheWashAlpha()
{
    AyahHighlightItem::Inputs inputs;
    inputs.region = lineAyah(1, 0.1, 0.6);
    inputs.page = 3;
    inputs.pageRect = kPage;
    inputs.progress = 0.5;
    inputs.colour = Qt::black;
    const QImage image = painted([&](QPainter& p) { AyahHighlightItem::paintWash(p, inputs); });
    // 0.16 × 255 = 40.8, so about 41. One step of tolerance allows for rounding in the blend.
    QVERIFY(std::abs(alphaAt(image, 300, 120) - qRound(0.16 * 255)) <= 1);
    // The wash reaches 1.75 × the line's height: 22.4 above and below the centre.
    QVERIFY(alphaAt(image, 300, 99) > 0);
    // The stretched line ends at 120 - 22.4 = 97.6, so row 99 is covered and row 95 is not.
    QCOMPARE(alphaAt(image, 300, 95), 0);
    // The marker is not washed.
    QCOMPARE(alphaAt(image, 30, 120), 0);
}

void TestAyahPainters::washInItsBoundsPaintsThePagePixels_data()
{
    QTest::addColumn<LibyanAyahRegion>("region");
    QTest::addColumn<QRectF>("pageRect");
    QTest::newRow("one line") << lineAyah(1, 0.1, 0.6) << kPage;
    // Moves the page off the pixel grid, so the edges get other antialiasing coverage and the
    // bounds must still hold every touched pixel.
    QTest::newRow("a page at a fraction") << lineAyah(1, 0.1, 0.6) << kPage.translated(0.4, 0.3);
    // The second line starts at x 500 instead of 100, so the bounds must be the union of both
    // lines and not those of one.
    QTest::newRow("two lines, the second shorter")
        << ayahOn(3, {box(0.1, 0.1, 0.9, 0.14), box(0.5, 0.15, 0.9, 0.19)}) << kPage;
}

void TestAyahPainters::washInItsBoundsPaintsThePagePixels()
{
    QFETCH(LibyanAyahRegion, region);
    QFETCH(QRectF, pageRect);
    AyahHighlightItem::Inputs inputs;
    inputs.region = region;
    inputs.page = 3;
    inputs.pageRect = pageRect;
    inputs.colour = QColor(20, 120, 60);
    const QImage page = painted([&](QPainter& p) { AyahHighlightItem::paintWash(p, inputs); });
    // The bounds are used as whole pixels, both as the size of the small image and as the offset
    // of the page.
    const QRect bounds = AyahHighlightItem::washBoundsOf(region, 3, pageRect).toRect();
    QVERIFY(!bounds.isEmpty());
    // The bounds have to lie within the canvas, because copying an area beyond the image would
    // fill in transparent pixels and spoil the comparison below.
    QVERIFY(QRect(0, 0, 1000, 1000).contains(bounds));
    // Nothing painted outside the bounds.
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1000; ++x)
            if (!bounds.contains(x, y) && qAlpha(page.pixel(x, y)) != 0)
                QFAIL(qPrintable(QStringLiteral("painted outside the bounds at %1, %2").arg(x).arg(y)));
    // Painted in a pixmap of the bounds' size with the page moved by their corner: the
    // same pixels.
    AyahHighlightItem::Inputs moved = inputs;
    // A shift by whole pixels keeps each edge at the same fraction of a pixel, so antialiasing
    // gives identical coverage. A fractional shift would change the edge pixels.
    moved.pageRect = pageRect.translated(-bounds.topLeft());
    QImage local(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    local.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is compared.
        QPainter p(&local);
        p.setRenderHint(QPainter::Antialiasing);
        AyahHighlightItem::paintWash(p, moved);
    }
    QCOMPARE(local, page.copy(bounds));
    // No ink of the ayah on another page: no bounds.
    QVERIFY(AyahHighlightItem::washBoundsOf(region, 4, pageRect).isEmpty());
}

void TestAyahPainters::hitTestCoversTheStretchedLines_data()
{
    // The line (100, 100)–(300, 120): centre 110, reach 0.875 × 20 = 17.5.
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("hit");
    // Edges are half open: left and top belong to the line, right and bottom do not. A point on a
    // border shared by two areas then hits only one.
    QTest::newRow("left edge") << QPointF(100, 110) << true;
    QTest::newRow("right edge") << QPointF(300, 110) << false;
    QTest::newRow("c - 0.875h") << QPointF(200, 92.5) << true;
    QTest::newRow("c + 0.875h") << QPointF(200, 127.5) << false;
    // 110 - 17.5 = 92.5 is the topmost y that hits, so 92.4 misses by a tenth.
    QTest::newRow("just above the reach") << QPointF(200, 92.4) << false;
    QTest::newRow("inside") << QPointF(299.9, 127.4) << true;
    QTest::newRow("left of the line") << QPointF(99.9, 110) << false;
}

void TestAyahPainters::hitTestCoversTheStretchedLines()
{
    QFETCH(QPointF, point);
    QFETCH(bool, hit);
    QCOMPARE(AyahHighlightItem::hitsLines({ltrb(100, 100, 300, 120), ltrb(100, 300, 300, 320)}, point), hit);
}

void TestAyahPainters::ayahWithoutTextPaintsNothingAndNeverHits()
{
    AyahHighlightItem item;
    // Only marker and hit boxes, neither of which counts as text, so the ayah has no lines at all.
    item.setRegion(ayahOn(3, {box(0.1, 0.1, 0.5, 0.2, u"marker"_qs), box(0.1, 0.3, 0.5, 0.4, u"hit"_qs)}));
    item.setPage(3);
    item.setPageRect(kPage);
    item.setColour(Qt::black);
    // Full progress, so an empty image cannot be put down to a wash that is still faint.
    item.setProgress(1);
    const QImage image = painted([&](QPainter& p) { AyahHighlightItem::paintWash(p, item.inputs()); });
    QVERIFY(untouched(image));
    for (int y = 0; y < 1000; y += 10) {
        for (int x = 0; x < 1000; x += 10)
            QVERIFY(!item.hits(QPointF(x, y)));
    }
    // Text on another page only.
    item.setRegion(ayahOn(4, {box(0.1, 0.1, 0.5, 0.2)}));
    // The item still shows page 3 while the text is on page 4. After setPage the same point hits,
    // so the lines used for hit testing must follow the page as well as the region.
    QVERIFY(!item.hits(QPointF(300, 150)));
    item.setPage(4);
    QVERIFY(item.hits(QPointF(300, 150)));
}

void TestAyahPainters::highlightRepaintsOnItsInputs()
{
    AyahHighlightItem item;
    const LibyanAyahRegion region = lineAyah(1, 0.1, 0.6);
    item.setRegion(region);
    // Counts are taken relative to this point, because setting the region above may already have
    // asked for a repaint.
    const int start = item.repaintRequests();
    // The very same region (a copy shares its lists): nothing to do.
    item.setRegion(LibyanAyahRegion(region));
    QCOMPARE(item.repaintRequests(), start);
    // The same ayah built again is another region.
    item.setRegion(lineAyah(1, 0.1, 0.6));
    // The rebuilt region describes the same ayah with the same boxes, yet it repaints: the setter
    // goes by shared storage, not by content.
    QCOMPARE(item.repaintRequests(), start + 1);
    item.setBaseAlpha(0.12);
    item.setPeakAlpha(0.18);
    item.setColour(Qt::red);
    item.setPageRect(QRectF(0, 0, 500, 700));
    item.setPage(2);
    // One request for the rebuilt region and one for each of the five setters above.
    QCOMPARE(item.repaintRequests(), start + 6);
    // Setting the value it already has must not ask for another repaint.
    item.setPeakAlpha(0.18);
    QCOMPARE(item.repaintRequests(), start + 6);
    // The entrance's progress moves the opacity, never the page-sized picture.
    item.setProgress(0.3);
    item.setProgress(0.8);
    QCOMPARE(item.repaintRequests(), start + 6);
}

void TestAyahPainters::entranceShowsTheWashAlphaThroughTheOpacity_data()
{
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("peak");
    QTest::addColumn<double>("progress");
    // The picture is painted at the peak alpha and the item's opacity scales it down. At the start
    // that means 0.1 / 0.12, about 0.83.
    QTest::newRow("start") << 0.1 << 0.12 << 0.0;
    QTest::newRow("midway") << 0.1 << 0.12 << 0.5;
    QTest::newRow("at rest") << 0.1 << 0.12 << 1.0;
    // The wash is 0.12 + 0.3 × 0.06 = 0.138, so the opacity must be 0.138 / 0.18, about 0.77, and
    // the pixel's alpha about 35.
    QTest::newRow("recited, playing") << 0.12 << 0.18 << 0.3;
    // With a base of 0 the opacity is simply the progress: 0.25 of 0.2 gives 0.05.
    QTest::newRow("no base") << 0.0 << 0.2 << 0.25;
}

// What the item paints, shown at its opacity, is the wash at the progress; at rest it is the
// wash itself.
void TestAyahPainters::entranceShowsTheWashAlphaThroughTheOpacity()
{
    QFETCH(double, base);
    QFETCH(double, peak);
    QFETCH(double, progress);
    AyahHighlightItem item;
    item.setRegion(lineAyah(1, 0.1, 0.6));
    item.setPage(3);
    item.setPageRect(kPage);
    item.setColour(Qt::black);
    item.setBaseAlpha(base);
    item.setPeakAlpha(peak);
    item.setProgress(progress);
    const QImage image = painted([&](QPainter& p) {
        // No scene is there to apply the item's opacity, so the test puts it on the painter, as a
        // scene would when showing the item.
        p.setOpacity(item.opacity());
        item.paint(&p);
    });
    QVERIFY2(std::abs(alphaAt(image, 300, 120) - qRound(AyahHighlightItem::washAlpha(base, peak, progress) * 255)) <= 1,
             qPrintable(QString::number(alphaAt(image, 300, 120))));
    QCOMPARE(alphaAt(image, 300, 95), 0);
    // At rest the opacity must be exactly 1, so the picture is shown unscaled.
    if (progress == 1)
        QCOMPARE(item.opacity(), 1.0);
}

void TestAyahPainters::newFadeKeyReplaysTheEntrance()
{
    AyahHighlightItem item;
    // A short fade, well inside the time QTRY_COMPARE is ready to wait.
    item.setFadeDuration(40);
    item.setFadeKey(u"2:255-42-1"_qs);
    // Read before the event loop has run, so this sees the value the new key set and not a step of
    // the animation.
    QCOMPARE(item.progress(), 0.0);
    // Spins the event loop until the fade ends; a plain QCOMPARE would never let the animation
    // advance.
    QTRY_COMPARE(item.progress(), 1.0);
    // The same key again: nothing replays.
    item.setFadeKey(u"2:255-42-1"_qs);
    // Checked at once, since a replay would have put the progress back to 0.
    QCOMPARE(item.progress(), 1.0);
    // Highlighting the same ayah again comes with a new serial.
    item.setFadeKey(u"2:255-42-2"_qs);
    QCOMPARE(item.progress(), 0.0);
    QTRY_COMPARE(item.progress(), 1.0);
}

void TestAyahPainters::rangeFusesConsecutiveAyahsIntoOneWash()
{
    AyahRangeHighlightItem::Inputs inputs;
    // Ayahs 1 and 2 side by side on one line, 20 apart; ayah 3 on the next line.
    inputs.regions = {lineAyah(1, 0.1, 0.3), lineAyah(2, 0.32, 0.5),
                      ayahOn(3, {box(0.1, 0.145, 0.4, 0.185)}, 2, 3)};
    inputs.page = 3;
    inputs.pageRect = kPage;
    inputs.colour = Qt::black;
    const QImage image = painted([&](QPainter& p) { AyahRangeHighlightItem::paintWash(p, inputs); });
    // Separate fills would show up here: overlaps would be darker than this and gaps lighter.
    const int expected = qRound(AyahRangeHighlightItem::kWashAlpha * 255);
    // One fill: the same alpha inside an ayah, between the two and where lines meet.
    QVERIFY(std::abs(alphaAt(image, 200, 120) - expected) <= 1);
    // x 310 lies in the space between the ayahs, which end at 300 and begin at 320.
    QVERIFY(std::abs(alphaAt(image, 310, 120) - expected) <= 1);
    // Stretched, the upper line ends at 142.4 and the lower begins at 142.6. Pixel row 142 holds
    // that seam, so full alpha here proves the lines are joined and not merely close.
    QVERIFY(std::abs(alphaAt(image, 200, 142) - expected) <= 1);
    // The lower line ends at x 400, so the wash must not fill out to the upper line's right edge
    // at 500.
    QCOMPARE(alphaAt(image, 450, 165), 0);
}

void TestAyahPainters::emptyOrInvisibleRangePaintsNothing()
{
    AyahRangeHighlightItem::Inputs inputs;
    inputs.page = 3;
    inputs.pageRect = kPage;
    inputs.colour = Qt::black;
    // A page and a colour are set but no regions, so nothing may be painted.
    QVERIFY(untouched(painted([&](QPainter& p) { AyahRangeHighlightItem::paintWash(p, inputs); })));
    inputs.regions = {lineAyah(1, 0.1, 0.3)};
    // Regions are present now, so only the zero opacity keeps the image empty.
    inputs.opacity = 0;
    QVERIFY(untouched(painted([&](QPainter& p) { AyahRangeHighlightItem::paintWash(p, inputs); })));
}

void TestAyahPainters::rangeRepaintsOnARebuiltEqualList()
{
    AyahRangeHighlightItem item;
    const QList<LibyanAyahRegion> first{lineAyah(1, 0.1, 0.3), lineAyah(2, 0.32, 0.5)};
    item.setRegions(first);
    const int start = item.repaintRequests();
    // A copied QList shares its storage with the original, which marks it as the same list.
    item.setRegions(QList<LibyanAyahRegion>(first));
    QCOMPARE(item.repaintRequests(), start);
    QList<LibyanAyahRegion> rebuilt;
    for (const LibyanAyahRegion& r : first)
        rebuilt.append(r);
    // Establishes that the two lists are equal in value, so the repaint that follows can come only
    // from the list being a different one.
    QCOMPARE(rebuilt, first);
    item.setRegions(rebuilt);
    QCOMPARE(item.repaintRequests(), start + 1);
    // Through QML's variant the list keeps its identity.
    item.setRegionsValue(QVariant::fromValue(rebuilt));
    // The variant carries a list that shares storage with the one just set, so wrapping and
    // unwrapping it must not count as a change.
    QCOMPARE(item.repaintRequests(), start + 1);
}

void TestAyahPainters::glowNeedsMoreThanAHundredthOfStrength_data()
{
    QTest::addColumn<double>("strength");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<double>("centre");
    QTest::addColumn<double>("rim");
    QTest::newRow("0") << 0.0 << false << 0.0 << 0.0;
    // The threshold is exclusive: 0.01 itself draws nothing.
    QTest::newRow("0.01") << 0.01 << false << 0.0 << 0.0;
    // Both alphas scale with the strength: 0.02 × 0.09 = 0.0018 at the centre and 0.02 × 0.04 =
    // 0.0008 at the rim.
    QTest::newRow("0.02") << 0.02 << true << 0.0018 << 0.0008;
    QTest::newRow("full") << 1.0 << true << 0.09 << 0.04;
}

void TestAyahPainters::glowNeedsMoreThanAHundredthOfStrength()
{
    QFETCH(double, strength);
    QFETCH(bool, drawn);
    QFETCH(double, centre);
    QFETCH(double, rim);
    const auto alphas = AyahHoverGlowItem::glowAlphas(strength);
    QCOMPARE(alphas.has_value(), drawn);
    if (alphas) {
        QCOMPARE(alphas->centre, centre);
        QCOMPARE(alphas->rim, rim);
    }
    AyahHoverGlowItem::Inputs inputs;
    inputs.target = AyahHoverTarget{lineAyah(1, 0.1, 0.9), QPointF(500, 120)};
    inputs.strength = strength;
    inputs.page = 3;
    inputs.pageRect = kPage;
    inputs.colour = Qt::black;
    const QImage image = painted([&](QPainter& p) { AyahHoverGlowItem::paintGlow(p, inputs); });
    // Only the undrawn rows are checked in the image. At strength 0.02 the centre alpha is 0.0018
    // × 255, less than half a step, so a drawn glow may leave no visible pixel.
    if (!drawn)
        QVERIFY(untouched(image));
}

void TestAyahPainters::glowIsBrightestUnderThePointer()
{
    AyahHoverGlowItem::Inputs inputs;
    // The pointer is near the left end of a line from 100 to 900, which leaves room to see the
    // glow fall off to the right.
    inputs.target = AyahHoverTarget{lineAyah(1, 0.1, 0.9), QPointF(150, 120)};
    inputs.strength = 1;
    inputs.page = 3;
    inputs.pageRect = kPage;
    inputs.colour = Qt::black;
    const QImage image = painted([&](QPainter& p) { AyahHoverGlowItem::paintGlow(p, inputs); });
    // 0.09 × 255 = 22.95, so about 23 under the pointer; the rim's 0.04 gives about 10.
    QVERIFY(std::abs(alphaAt(image, 150, 120) - qRound(0.09 * 255)) <= 1);
    // For a width of 800 glowRadius gives 0.55 × 800 = 440. x 500 is 350 from the pointer and
    // still on the slope, while x 850 is beyond the rim.
    QVERIFY(alphaAt(image, 850, 120) < alphaAt(image, 500, 120));
    QVERIFY(alphaAt(image, 500, 120) < alphaAt(image, 150, 120));
    // Clamped at the rim: the far end keeps the rim's alpha.
    QVERIFY(std::abs(alphaAt(image, 890, 120) - qRound(0.04 * 255)) <= 1);
    // Only 80 below the pointer, well within the radius, but off the line: the glow is confined to
    // the ayah's shape.
    QCOMPARE(alphaAt(image, 150, 200), 0);
    // Without a target, or with an empty page rectangle, nothing.
    inputs.pageRect = QRectF();
    QVERIFY(untouched(painted([&](QPainter& p) { AyahHoverGlowItem::paintGlow(p, inputs); })));
    inputs.pageRect = kPage;
    inputs.target.reset();
    QVERIFY(untouched(painted([&](QPainter& p) { AyahHoverGlowItem::paintGlow(p, inputs); })));
}

void TestAyahPainters::glowRadiusFollowsTheBounds_data()
{
    QTest::addColumn<QRectF>("bounds");
    QTest::addColumn<double>("radius");
    // The larger of the two measures wins: 0.55 × 200 = 110 against a height of 40. In the next
    // row 0.55 × 100 = 55 loses to the height of 90.
    QTest::newRow("wide: 0.55 of the width") << QRectF(0, 0, 200, 40) << 110.0;
    QTest::newRow("tall: the height") << QRectF(0, 0, 100, 90) << 90.0;
    // Empty bounds still give a radius of 1, never 0.
    QTest::newRow("nothing: 1") << QRectF() << 1.0;
}

void TestAyahPainters::glowRadiusFollowsTheBounds()
{
    QFETCH(QRectF, bounds);
    QFETCH(double, radius);
    QCOMPARE(AyahHoverGlowItem::glowRadius(bounds), radius);
}

void TestAyahPainters::hoverTargetsDifferWhenOnlyThePositionMoves()
{
    const LibyanAyahRegion region = lineAyah(1, 0.1, 0.9);
    const AyahHoverTarget here{region, QPointF(150, 120)};
    const AyahHoverTarget there{region, QPointF(400, 120)};
    QVERIFY(!(here == there));
    // Equal targets must hash alike; here the position has to enter the hash too, so that a moved
    // pointer gives another value.
    QVERIFY(qHash(here) != qHash(there));
    // The same ayah built again at the same position is the same target.
    const AyahHoverTarget again{lineAyah(1, 0.3, 0.5), QPointF(150, 120)};
    // This region spans 0.3 to 0.5 instead of 0.1 to 0.9 and the targets are still equal, so
    // equality looks at which ayah it is and at the position, not at the boxes.
    QVERIFY(here == again);
    QCOMPARE(qHash(here), qHash(again));
    QVERIFY(!(here == AyahHoverTarget{lineAyah(2, 0.1, 0.9), QPointF(150, 120)}));
}

void TestAyahPainters::glowRepaintsWhenTheTargetMoves()
{
    AyahHoverGlowItem item;
    const LibyanAyahRegion region = lineAyah(1, 0.1, 0.9);
    item.setTarget(AyahHoverTarget{region, QPointF(150, 120)});
    const int start = item.repaintRequests();
    // A newly made but equal target must not repaint.
    item.setTarget(AyahHoverTarget{region, QPointF(150, 120)});
    QCOMPARE(item.repaintRequests(), start);
    item.setTarget(AyahHoverTarget{region, QPointF(151, 120)});
    item.setStrength(0.5);
    item.setTargetValue(QVariant());
    // One request each for the moved pointer, the new strength and the cleared target. Unlike the
    // highlight's progress, the strength does repaint.
    QCOMPARE(item.repaintRequests(), start + 3);
    // An invalid variant, as passed above, clears the target instead of leaving the last one in
    // place.
    QVERIFY(!item.inputs().target);
}

// Creates the application object and event loop that the fade test's waiting relies on.
QTEST_MAIN(TestAyahPainters)
#include "tst_ayah_painters.moc"
