// Drawing reflow units: a unit of only a cut piece, the two pieces of a shared contour making
// the whole again, contours of one layer under two fill rules drawn as printed, one colour for a
// unit and units left out, the tint layer, a row's extent at a scale; and over sample pages,
// every unit drawn at its printed place against the page's own picture.

#include "features/quran/reflow/reflow_painting.h"
#include "features/quran/reflow/reflow_source.h"
#include "packages/mushaf_reflow/tests/reflow_page_fixture.h"
#include "packages/mushaf_reflow/tests/reflow_sample_pages.h"
#include "packages/mushaf_share/inflate.h"
#include "packages/mushaf_share/page_image.h"

#include "core/theme/mushaf_palettes.h"

#include <QtCore/QStringDecoder>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>

using namespace sq;
using Fixture = sq::testing::ReflowPageFixture;

namespace {

// In these inks marks and sajda signs look like text, so a test that must tell the roles apart
// sets its own colours.
MushafInks lightInks()
{
    return MushafInks::of(MushafPalettes::defaultLight());
}

// Reads the same art bytes the reflow geometry is built from, so the printed picture and the drawn
// units share one source.
std::shared_ptr<const MushafSvgDocument> documentOf(const QByteArray& art)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString svg = decoder.decode(inflatePageBytes(art));
    return readMushafSvg(svg);
}

QImage paper(QSize size, const MushafInks& inks)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor::fromRgba(inks.paper));
    return image;
}

// The page's own picture, `scale` pixels a page unit.
QImage printed(const MushafSvgDocument& document, double scale, const MushafInks& inks)
{
    // The size is rounded to whole pixels. Callers hand this image's size to inPlace(), so the two
    // pictures can be compared pixel by pixel.
    QImage image = paper(QSize(qRound(document.size.width() * scale), qRound(document.size.height() * scale)), inks);
    QPainter painter(&image);
    paintMushafPage(painter, QRectF(QPointF(0, 0), image.size()), document, {1, 0, 1}, inks, {});
    return image;
}

// Every unit of the page drawn at its printed place (or only those `keep` accepts).
QImage inPlace(const ReflowPageGeomPtr& geom, QSize size, double scale, const MushafInks& inks,
               const std::function<bool(const ReflowUnitGeom&)>& keep = {})
{
    QImage image = paper(size, inks);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int u = 0; u < geom->units.size(); ++u) {
        const ReflowUnitGeom& unit = geom->units[u];
        // An empty `keep` accepts every unit; it is tested before the call because calling an
        // empty std::function throws.
        if (!unit.hasInk() || (keep && !keep(unit)))
            continue;
        painter.save();
        // Unit paths start at the unit's own left top corner, so the corner is moved in pixels
        // before the scale is applied. At scale 0.5 a unit with left 1150 starts at pixel 575, and
        // its path point x 150 lands at 575 + 75 = 650.
        painter.translate(unit.left * scale, unit.top * scale);
        painter.scale(scale, scale);
        for (const ReflowRolePath& p : reflowUnitPaths(geom, u))
            painter.fillPath(p.path, reflowColour(p.role, inks));
        painter.restore();
    }
    return image;
}

// The largest gap of the three colour channels, alpha ignored: (200, 100, 0) against (110, 145,
// 45) gives 90.
int difference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Matches the word number alone, not surah or ayah, so it suits pages that hold a single ayah. The
// pointer leads into geom.units and lives no longer than it; null when no unit matches.
const ReflowUnitGeom* wordUnit(const ReflowPageGeom& geom, int word)
{
    for (const ReflowUnitGeom& u : geom.units)
        if (u.kind == ReflowUnitKind::word && u.word == word)
            return &u;
    return nullptr;
}

// Plain pointer distance, so `unit` must be an element of this very geom.units and not null.
int unitIndex(const ReflowPageGeom& geom, const ReflowUnitGeom* unit)
{
    return int(unit - geom.units.constData());
}

// Two words sharing one large contour (with a counter of it), cut by a vertical polygon at x
// 1150; the first word's own glyph right of it, the second's left of it.
Fixture sharedContourPage(bool ownGlyphs)
{
    Fixture page;
    const quint16 a = page.word(1, 1, 1);
    const quint16 b = page.word(1, 1, 2);
    // Without these glyphs the cut pieces are the only ink the two words have.
    if (ownGlyphs) {
        page.text(Fixture::rect(1400, 1000, 1500, 1100), a);
        page.text(Fixture::rect(800, 1000, 900, 1100), b);
    }
    // Taken before the path is added, as the cut below must name the row of the path's first
    // contour.
    const int shared = page.nextRow();
    // One path: the shared contour and its counter (owned by the second word, as the word data
    // lists a counter), which goes with whichever piece holds it.
    page.path(u"text"_qs, Fixture::rect(1000, 900, 1300, 1200) + Fixture::rectReversed(1050, 1000, 1100, 1050));
    // One owner for each contour in path order. The shared contour belongs to neither word as a
    // whole, since the cut divides it.
    page.owners << Fixture::kExcluded << b;
    // The polygon reaches past the contour above, below and on the right, so only its left edge
    // divides it: x 1150 to 1300 falls inside, for the first word, and 1000 to 1150 stays outside,
    // for the second. The counter at 1050 to 1100 lies wholly in the second piece.
    page.cuts.append({shared, 0, 1, {1150, 800, 1350, 800, 1350, 1250, 1150, 1250}});
    return page;
}

} // namespace

// Qt Test runs each private slot as a test, once for each row of the matching _data slot where
// there is one. Some tests check paths and colours exactly; the others paint the units and compare
// pixels with a tolerance for blended edges.
class TestReflowPainting : public QObject
{
    Q_OBJECT

private slots:
    void aUnitOfOnlyACutPieceDrawsThatPiece()
    {
        const ReflowPageGeomPtr geom = buildReflowPage(sharedContourPage(false).request());
        QVERIFY(geom);
        const ReflowUnitGeom* first = wordUnit(*geom, 1);
        // Checked before use, because the index is worked out from this pointer.
        QVERIFY(first);
        const QList<ReflowRolePath> paths = reflowUnitPaths(geom, unitIndex(*geom, first));
        QCOMPARE(paths.size(), 1);
        QCOMPARE(paths[0].role, MushafLayerRole::text);
        // The part inside the polygon, in unit coordinates: x from 1150 to 1300.
        QCOMPARE(paths[0].path.boundingRect(), QRectF(0, 0, 150, 300));
        // Kept: the same paths the second time.
        QCOMPARE(reflowUnitPaths(geom, unitIndex(*geom, first))[0].path, paths[0].path);
    }

    void theTwoPiecesOfASharedContourMakeTheWhole()
    {
        const Fixture page = sharedContourPage(true);
        const ReflowPageGeomPtr geom = buildReflowPage(page.request());
        QVERIFY(geom);
        // Half scale puts the cut on a pixel boundary, so the seam stays within the columns 574 to
        // 576 left out below.
        const double scale = 0.5;
        const QImage own = printed(*documentOf(page.bytes()), scale, lightInks());
        const QImage drawn = inPlace(geom, own.size(), scale, lightInks());
        int differing = 0, inked = 0;
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x) {
                const int d = difference(own.pixel(x, y), drawn.pixel(x, y));
                // Counts the printed picture's ink. The shapes cover about 26,900 pixels: 150 x
                // 150 less a 25 x 25 counter, and two glyphs of 50 x 50.
                inked += difference(own.pixel(x, y), lightInks().paper) > 64;
                // Only the seam at the cut (x 1150, pixel 575) may show its anti-aliasing.
                if (d > 64 && std::abs(x - 575) > 1)
                    ++differing;
            }
        // Two blank pictures would agree as well, so there must be ink to compare.
        QVERIFY(inked > 1000);
        QCOMPARE(differing, 0);
    }

    void aLayerUnderTwoFillRulesIsDrawnAsPrinted()
    {
        Fixture page;
        const quint16 a = page.word(1, 1, 1);
        // Non-zero: an inner square wound the same way stays filled. Even-odd: it is a hole.
        page.text(Fixture::rect(1000, 1000, 1400, 1400) + Fixture::rect(1100, 1100, 1300, 1300), a, u"text"_qs, false);
        page.text(Fixture::rect(1600, 1000, 2000, 1400) + Fixture::rect(1700, 1100, 1900, 1300), a, u"text"_qs, true);
        const ReflowPageGeomPtr geom = buildReflowPage(page.request());
        QVERIFY(geom);
        const int unit = unitIndex(*geom, wordUnit(*geom, 1));
        const QList<ReflowRolePath> paths = reflowUnitPaths(geom, unit);
        // A QPainterPath has a single fill rule, so contours of one layer under different rules
        // need a path each.
        QCOMPARE(paths.size(), 2);
        QCOMPARE(paths[0].path.fillRule(), Qt::WindingFill);
        QCOMPARE(paths[1].path.fillRule(), Qt::OddEvenFill);
        const double scale = 0.25;
        const QImage own = printed(*documentOf(page.bytes()), scale, lightInks());
        const QImage drawn = inPlace(geom, own.size(), scale, lightInks());
        const QColor text = QColor::fromRgba(lightInks().text);
        // At scale 0.25 pixel 300 is page unit 1200, the middle of the first pair of squares;
        // pixel 450 is 1800, the middle of the second. Both inner squares give a winding count of
        // 2, which fills under non-zero and leaves a hole under even-odd.
        QCOMPARE(drawn.pixelColor(300, 300), text);         // the non-zero square's middle
        QCOMPARE(drawn.pixelColor(450, 300).rgb(), lightInks().paper); // the even-odd hole
        int differing = 0;
        // Nothing is cut on this page, so no column is left out of the comparison.
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x)
                differing += difference(own.pixel(x, y), drawn.pixel(x, y)) > 64;
        QCOMPARE(differing, 0);
    }

    void recolourAndOnlyChooseHowUnitsAreDrawn()
    {
        Fixture page;
        const quint16 a = page.word(1, 1, 1);
        const quint16 b = page.word(1, 1, 2);
        page.text(Fixture::lens(2400, 2800, 1040, 120, 40), a);
        page.text(Fixture::rect(2600, 800, 2640, 840), a, u"mark"_qs);
        page.text(Fixture::lens(1800, 2200, 1040, 120, 40), b);
        const ReflowPageGeomPtr geom = buildReflowPage(page.request());
        QVERIFY(geom);
        QList<ReflowItem> items;
        for (int u = 0; u < geom->units.size(); ++u)
            items.append({geom, u});
        const ReflowLayoutParams params = ReflowLayoutParams::forZoom(1.0);
        const QList<ReflowRow> rows = layoutReflow(items, params);
        // The checks below look at rows[0] alone, so both words must fit in it.
        QCOMPARE(rows.size(), 1);
        const double scale = 0.2;
        MushafInks inks = lightInks();
        // Unlike both the text and the recolour. The first word has a piece in the mark layer, and
        // if that kept its own ink it would come out green and be counted in `other`.
        inks.mark = qRgb(0, 160, 0);
        QImage image = paper(QSize(qCeil(params.width * scale), qCeil(rows[0].height * scale)), inks);
        {
            QPainter painter(&image);
            paintReflowRow(painter, rows[0], inks, scale,
                           [](const ReflowItem& item) { return item.geom().word == 1; },
                           [](const ReflowItem&) { return QColor(200, 0, 0); });
        }
        const QList<ReflowBox> boxes = rows[0].boxes();
        int red = 0, other = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                if (c == inks.paper)
                    continue;
                // The pixel's centre in row units: pixel 0 is at 2.5 when the scale is 0.2. The
                // slack of 10 units around the box is therefore 2 pixels.
                const QPointF at((x + 0.5) / scale, (y + 0.5) / scale);
                const ReflowBox& first = boxes[0];
                QVERIFY2(at.x() >= first.left - 10 && at.x() <= first.right + 10, "ink outside the chosen unit");
                // Every pixel lies between the paper and the one colour (its edges blend them).
                const double a = double(qGreen(inks.paper) - qGreen(c)) / qGreen(inks.paper);
                // `a` is how much of the pixel the colour covers, read from green because (200, 0,
                // 0) has none. With a paper green of 240, a pixel green of 120 gives 0.5, so red
                // must be halfway to 200 and blue half the paper's.
                const QRgb blend = qRgb(qRound(qRed(inks.paper) + (200 - qRed(inks.paper)) * a),
                                        qRound(qGreen(inks.paper) * (1 - a)), qRound(qBlue(inks.paper) * (1 - a)));
                // A pixel off the blend by more than 16 has some other colour in it. Edge pixels
                // on the blend but at most 0.9 covered are counted in neither total.
                if (difference(c, blend) > 16)
                    ++other;
                else if (a > 0.9)
                    ++red;
            }
        // Shows that the chosen word was painted at all; an empty row would pass the other checks.
        QVERIFY(red > 100);
        QCOMPARE(other, 0);
    }

    void theTintLiesFortyFivePercentTowardTheGold()
    {
        // Each colour differs from the rest, so a role that took the wrong ink would fail.
        MushafInks inks;
        inks.paper = qRgb(200, 100, 0);
        inks.gold = qRgb(0, 200, 100);
        inks.text = qRgb(1, 2, 3);
        inks.mark = qRgb(4, 5, 6);
        // Each channel goes 0.45 of the way from paper to gold: red 200 - 90 = 110, green 100 + 45
        // = 145, blue 0 + 45 = 45.
        QCOMPARE(reflowColour(MushafLayerRole::tint, inks).rgb(), qRgb(110, 145, 45));
        QCOMPARE(reflowColour(MushafLayerRole::rule, inks).rgb(), inks.text);
        QCOMPARE(reflowColour(MushafLayerRole::literal, inks).rgb(), inks.text);
        QCOMPARE(reflowColour(MushafLayerRole::mark, inks).rgb(), inks.mark);
        QCOMPARE(reflowColour(MushafLayerRole::background, inks).rgb(), inks.paper);
        // From a palette, marks and sajda signs take the text colour.
        const MushafInks fromPalette = lightInks();
        QCOMPARE(reflowColour(MushafLayerRole::mark, fromPalette), reflowColour(MushafLayerRole::text, fromPalette));
        QCOMPARE(reflowColour(MushafLayerRole::sajda, fromPalette), reflowColour(MushafLayerRole::text, fromPalette));
    }

    void aRowAtAScaleCoversItsWidthAndHeightTimesTheScale_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("0.1") << 0.1;
        QTest::newRow("0.35") << 0.35;
    }
    void aRowAtAScaleCoversItsWidthAndHeightTimesTheScale()
    {
        QFETCH(double, scale);
        Fixture page;
        // Six words of 400 units come to 2400 before any spacing, more than one row's 1819.7, so
        // the text has to wrap.
        for (int w = 1; w <= 6; ++w) {
            const quint16 owner = page.word(1, 1, w);
            const double x = 3300 - 520 * (w - 1);
            page.text(Fixture::lens(x, x + 400, 1040, 150, 60), owner);
        }
        const ReflowPageGeomPtr geom = buildReflowPage(page.request());
        QList<ReflowItem> items;
        for (int u = 0; u < geom->units.size(); ++u)
            items.append({geom, u});
        const ReflowLayoutParams params = ReflowLayoutParams::forZoom(2.0); // rows of 1819.7
        const QList<ReflowRow> rows = layoutReflow(items, params);
        QVERIFY(rows.size() >= 2);
        for (const ReflowRow& row : rows) {
            // The scale is recorded into the picture, so its bounds are in pixels and it is
            // replayed without scaling.
            const QPicture picture = recordReflowRow(row, lightInks(), scale);
            const QRect bounds = picture.boundingRect();
            QVERIFY(!bounds.isEmpty());
            // One pixel of slack each way, since the bounds are whole pixels and the row's size is
            // not: at 0.1 a row is 181.97 wide.
            QVERIFY2(bounds.left() >= -1 && bounds.right() <= params.width * scale + 1 && bounds.top() >= -1
                         && bounds.bottom() <= row.height * scale + 1,
                     qPrintable(QStringLiteral("%1,%2 %3x%4 in %5 x %6")
                                    .arg(bounds.x()).arg(bounds.y()).arg(bounds.width()).arg(bounds.height())
                                    .arg(params.width * scale).arg(row.height * scale)));
            // Replayed, it draws the same as painting the row.
            QImage replayed = paper(QSize(qCeil(params.width * scale) + 2, qCeil(row.height * scale) + 2), lightInks());
            // A QImage copy is detached when first painted on, so both start from the same blank
            // paper and stay independent.
            QImage direct = replayed;
            {
                QPainter p(&replayed);
                p.drawPicture(0, 0, picture);
            }
            {
                QPainter p(&direct);
                paintReflowRow(p, row, lightInks(), scale);
            }
            // Exact equality, with no tolerance: a recorded row must not differ from a painted one
            // in a single pixel.
            QCOMPARE(replayed, direct);
        }
    }

    void samplePagesDrawnInPlaceMatchTheirPicture_data()
    {
        QTest::addColumn<int>("page");
        for (int page : {1, 3, 50, 187, 582, 602})
            QTest::newRow(qPrintable(QString::number(page))) << page;
    }
    void samplePagesDrawnInPlaceMatchTheirPicture()
    {
        QFETCH(int, page);
        // Static, so the assets are opened once for all rows; a failed opening is kept too, and
        // each row is then skipped.
        static const std::optional<testing::ReflowSamplePages> samples = testing::ReflowSamplePages::open();
        if (!samples)
            QSKIP("sample assets not built: scripts/test builds them and sets SQ_SAMPLE_ASSET_DIR");
        const QByteArray art = samples->art(page);
        // The request comes from the function declared beside the reflow source, not from a
        // fixture, so this also exercises owners, cuts and regions taken from real page data.
        const ReflowPageGeomPtr geom =
            buildReflowPage(reflowPageRequest(page, *samples->wordsOf(page), art, samples->regions().ayahsOnPage(page)));
        QVERIFY(geom);
        const std::shared_ptr<const MushafSvgDocument> document = documentOf(art);
        const MushafInks inks = lightInks();
        // Makes the picture 1000 pixels wide whatever the page's own units are.
        const double scale = 1000.0 / geom->width;
        const QImage own = printed(*document, scale, inks);
        const QImage drawn = inPlace(geom, own.size(), scale, inks);
        // Inside every word and roundel box the two agree; elsewhere the reflow only lacks ink
        // (what no unit takes: the frame, hizb and sajda signs, rules), never adds it.
        QImage inBox(own.size(), QImage::Format_Grayscale8);
        // A mask of the boxes: black is outside, white inside.
        inBox.fill(0);
        {
            QPainter p(&inBox);
            // Only words and roundels are marked. Each box is drawn in by a pixel on every side,
            // so blended edges do not count as inside: a box 10 pixels wide marks 8.
            for (const ReflowUnitGeom& u : geom->units)
                if (u.hasInk() && (u.kind == ReflowUnitKind::word || u.kind == ReflowUnitKind::roundel))
                    p.fillRect(QRectF(u.left * scale, u.top * scale, u.width() * scale, u.height() * scale).adjusted(1, 1, -1, -1),
                               Qt::white);
        }
        int boxPixels = 0, boxDiffering = 0, added = 0;
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x) {
                const QRgb o = own.pixel(x, y), d = drawn.pixel(x, y);
                // Looser than the 64 used for the synthetic pages above.
                const bool differs = difference(o, d) > 96;
                if (qGray(inBox.pixel(x, y)) > 0) {
                    ++boxPixels;
                    boxDiffering += differs;
                } else if (differs && difference(o, inks.paper) <= 32) {
                    // The printed pixel is within 32 of bare paper while the drawn one is far from
                    // it, so the reflow put ink where the page has none. Ink missing outside the
                    // boxes is not counted.
                    ++added;
                }
            }
        // The pictures are saved before the checks because a failing QVERIFY2 returns from the
        // test at once. The allowance is one pixel in 2000: 200,000 box pixels may hold 100 that
        // differ, and fewer than 2000 may hold none.
        if (boxDiffering > boxPixels / 2000 || added > 0) {
            own.save(QStringLiteral("reflow_inplace_%1_printed.png").arg(page));
            drawn.save(QStringLiteral("reflow_inplace_%1_drawn.png").arg(page));
        }
        QVERIFY2(boxDiffering <= boxPixels / 2000,
                 qPrintable(QStringLiteral("%1 of %2 pixels in the boxes differ").arg(boxDiffering).arg(boxPixels)));
        QCOMPARE(added, 0);
    }
};

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is defined in a
// source file, not in a header.
QTEST_MAIN(TestReflowPainting)
#include "tst_reflow_painting.moc"
