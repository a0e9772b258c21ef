/*
 * Checks the shadow drawn along the binding edge of a mushaf leaf and the thin line drawn on the
 * opposite side of the page image. The first tests call plain functions that turn a page number, a
 * palette or some rectangles into insets, inks and spans. Later ones set properties on the two
 * items and read back the band or line they would draw, which needs no window. The last test shows
 * both items in a real window and samples pixels of a grab, so it depends on a platform that can
 * render.
 */
#include "features/quran/page_view/mushaf_spread_crease.h"

#include "core/theme/mushaf_palettes.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_boxes.h"

#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

using namespace sq;

namespace {

// Takes everything but the paper from default_dark, so the rows built with it differ in paper
// brightness alone. The lookup is dereferenced directly, so default_dark has to exist.
MushafPalette darkOn(QRgb paper)
{
    const MushafPalette& d = *MushafPalettes::byId(u"default_dark");
    return MushafPalette(QStringLiteral("test"), QStringLiteral("test"), paper, d.ink(), d.gold(), d.ornament(), d.green(),
                         d.frame(), d.accent(), true);
}

// Builds the geometry of one leaf of a spread. The binding lies at x = 0 for an odd page and at
// the leaf's width for an even one, so leafWidth has no effect when odd is true. The box and the
// geometry must get the same spine.
SdqFullPageGeometryPtr spreadGeometry(const QRectF& body, bool odd, double leafWidth)
{
    SdqPagePlacement p;
    p.matrix = SdqMat3::scaleTranslate(1, 658, 1, 893.5);
    p.odd = odd;
    const SdqFrameLayout layout = SdqFrameLayout::of(odd, true);
    const double spine = odd ? 0 : leafWidth;
    return std::make_shared<const SdqFullPageGeometry>(body, layout, sdqFullPageBox(body, layout.size(), odd, spine), p,
                                                       spine, sdqSpreadStart(p, std::nullopt, body));
}

} // namespace

class TestMushafSpreadCrease : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data, so the two have to be
    // renamed together.
    void insets_data();
    void insets();
    void creaseInks_data();
    void creaseInks();
    void fadeLengths_data();
    void fadeLengths();
    void spanAlongTheImage();
    void spanStretchesToTheFrame();
    void onlyOddPagesDraw();
    void overviewFadesTheCrease();
    void edgeLine_data();
    void edgeLine();
    void edgeLineColours_data();
    void edgeLineColours();
    void edgeLineFadesWithTheFrame();
    void bandsOnScreen();
};

void TestMushafSpreadCrease::insets_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("inset");
    QTest::addColumn<double>("crease");
    QTest::newRow("1") << 1 << 0 << 0.0;
    QTest::newRow("2") << 2 << 0 << 0.0;
    // Where there is a binding inset, the crease inset is 6 units less: 106 gives 100 and 8 gives
    // 2.
    QTest::newRow("3") << 3 << 106 << 100.0;
    QTest::newRow("4") << 4 << 76 << 70.0;
    QTest::newRow("12") << 12 << 32 << 26.0;
    QTest::newRow("60") << 60 << 136 << 130.0;
    QTest::newRow("138") << 138 << 136 << 130.0;
    QTest::newRow("282") << 282 << 8 << 2.0;
    QTest::newRow("400") << 400 << 96 << 90.0;
    // With no binding inset the 6 is not taken off, which would otherwise give a crease of -6.
    QTest::newRow("0") << 0 << 0 << 0.0;
    QTest::newRow("603") << 603 << 0 << 0.0;
}

void TestMushafSpreadCrease::insets()
{
    QFETCH(int, page);
    QFETCH(int, inset);
    QFETCH(double, crease);
    QCOMPARE(mushafBindingInset(page), inset);
    QCOMPARE(mushafCreaseInset(page), crease);
}

void TestMushafSpreadCrease::creaseInks_data()
{
    QTest::addColumn<MushafPalette>("palette");
    QTest::addColumn<QRgb>("line");
    QTest::addColumn<bool>("multiply");
    // Black ink cannot show on black paper, so this row expects a faint white line instead of the
    // black one at alpha 140.
    QTest::newRow("black paper") << darkOn(0xFF000000) << qRgba(255, 255, 255, 19) << false;
    // Relative luminance just over 0.002 (about #0c0c0c).
    QTest::newRow("near-black paper") << darkOn(0xFF0C0C0C) << qRgba(0, 0, 0, 140) << false;
    QTest::newRow("dark paper") << *MushafPalettes::byId(u"default_dark") << qRgba(0, 0, 0, 140) << false;
    const MushafPalette& light = MushafPalettes::defaultLight();
    // Moves a paper channel 62 % of the way to the brown target, rounded to the nearest integer. A
    // red of 255 would give 255 - 197 × 0.62 = 132.86, so 133.
    const auto mix = [](int a, int b) { return int(std::lround(a + (b - a) * 0.62)); };
    QTest::newRow("light") << light
                           << qRgba(mix(qRed(light.paper()), 0x3A), mix(qGreen(light.paper()), 0x28),
                                    mix(qBlue(light.paper()), 0x12), 56)
                           << true;
}

void TestMushafSpreadCrease::creaseInks()
{
    QFETCH(MushafPalette, palette);
    QFETCH(QRgb, line);
    QFETCH(bool, multiply);
    const MushafCreaseInks inks = MushafCreaseInks::of(palette);
    QCOMPARE(inks.line, line);
    QCOMPARE(inks.blend == MushafCreaseInks::Blend::Multiply, multiply);
    // Only the line ink carries visible colour: the shade and the highlight must have zero alpha
    // in each row.
    QCOMPARE(qAlpha(inks.shade), 0);
    QCOMPARE(qAlpha(inks.highlight), 0);
    // Over the paper a multiplying line darkens by its own colour; a covering one is itself.
    const QRgb over = inks.drawnOver(palette.paper());
    // The comparison is strict, so it relies on the light paper's red being below 255; multiplying
    // by a full channel would leave the line's red as it was.
    if (multiply)
        QVERIFY(qRed(over) < qRed(line) && qAlpha(over) == qAlpha(line));
    else
        QCOMPARE(over, line);
    QVERIFY(MushafCreaseInks::of(palette) == inks);
}

// The fade is 6 % of the height, held between 8 and 48. A height of 100 gives 6 and is raised to
// 8, 500 gives 30, and 1000 gives 60 and is cut to 48.
void TestMushafSpreadCrease::fadeLengths_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("fade");
    QTest::newRow("100: 8, not 6") << 100.0 << 8.0;
    QTest::newRow("500") << 500.0 << 30.0;
    QTest::newRow("1000: 48, not 60") << 1000.0 << 48.0;
}

void TestMushafSpreadCrease::fadeLengths()
{
    QFETCH(double, height);
    QFETCH(double, fade);
    QCOMPARE(MushafSpreadCrease::fadeLength(height), fade);
}

void TestMushafSpreadCrease::spanAlongTheImage()
{
    const QRectF image(30, 50, 390.4, 550.4);
    // With no geometry there is no frame to stretch to, so the progress of 0.7 must leave top and
    // bottom on the image.
    const MushafCreaseSpan odd = mushafCreaseSpan(QSizeF(450, 650), true, image, 100, nullptr, 0.7);
    QCOMPARE(odd.top, 50.0);
    QCOMPARE(odd.bottom, 600.4);
    // The inset counts in units of an image 3904 wide. At 390.4 px, 100 units are 10 px, so the
    // crease reaches 30 + 10 = 40 px from the binding.
    QVERIFY(qAbs(odd.width - (30 + 100 * 390.4 / 3904)) < 1e-9);
    const MushafCreaseSpan even = mushafCreaseSpan(QSizeF(450, 650), false, image, 0, nullptr, 0);
    // An even page has its binding on the right, so the width is the strip past the image: 450 -
    // 420.4 = 29.6 px.
    QVERIFY(qAbs(even.width - (450 - 420.4)) < 1e-9);
}

void TestMushafSpreadCrease::spanStretchesToTheFrame()
{
    const QRectF image(18, 60, 550, 776);
    const SdqFullPageGeometryPtr g = spreadGeometry(image, true, 700);
    const MushafCreaseSpan rest = mushafCreaseSpan(QSizeF(700, 900), true, image, 100, g.get(), 0);
    QCOMPARE(rest.top, 60.0);
    const MushafCreaseSpan full = mushafCreaseSpan(QSizeF(700, 900), true, image, 100, g.get(), 1);
    // At the full page it runs along the frame's border, 548 to 6736 canvas units.
    const SdqMat3 m = g->canvasToPage(1);
    QVERIFY(qAbs(full.top - m.apply(QPointF(276, 548)).y()) < 1e-9);
    QVERIFY(qAbs(full.bottom - m.apply(QPointF(276, 6736)).y()) < 1e-9);
    // Growing to the full page must not widen the crease; the allowance only absorbs rounding.
    QVERIFY(full.width <= rest.width + 1e-9);
    // Half way through the frame's fade it is half way there.
    const MushafCreaseSpan faded = mushafCreaseSpan(QSizeF(700, 900), true, image, 100, g.get(), 0.16);
    // By 0.16 the body has itself moved, so half way is measured from its rectangle at that moment
    // and not from the resting top of 60.
    const QRectF r = g->rectFromBody(image, 0.16);
    QVERIFY(qAbs(faded.top - (r.top() + (g->canvasToPage(0.16).apply(QPointF(276, 548)).y() - r.top()) * 0.5)) < 1e-9);
}

void TestMushafSpreadCrease::onlyOddPagesDraw()
{
    MushafSpreadCrease crease;
    crease.setSize(QSizeF(450, 650));
    crease.setImageRect(QRectF(30, 50, 390.4, 550.4));
    crease.setPalette(MushafPalettes::defaultLight());
    // Size, image and palette already suffice to draw, as page 5 shows below, so the even page
    // number alone suppresses the band.
    crease.setPage(4);
    QVERIFY(!crease.band());
    crease.setPage(5);
    const auto band = crease.band();
    QVERIFY(band);
    QCOMPARE(band->rect.left(), 0.0);
    QCOMPARE(band->rect.top(), 50.0);
    QCOMPARE(band->rect.height(), 550.4);
    // 6 % of the band's height: 550.4 × 0.06 = 33.024, between the limits of 8 and 48.
    QCOMPARE(band->fade, 33.024);
    // Page 1 has no inset: the crease reaches only to the image edge (30 > 1: it shows).
    crease.setPage(1);
    QVERIFY(crease.band());
    crease.setImageRect(QRectF(0.5, 50, 390.4, 550.4));
    QVERIFY(!crease.band()); // reaches less than a pixel
}

void TestMushafSpreadCrease::overviewFadesTheCrease()
{
    MushafSpreadCrease crease;
    crease.setSize(QSizeF(450, 650));
    crease.setImageRect(QRectF(30, 50, 390.4, 550.4));
    crease.setPalette(MushafPalettes::defaultLight());
    crease.setPage(7);
    crease.setOverview(0.5);
    QCOMPARE(crease.band()->opacity, 0.5);
    // At 1 the band is absent rather than present with zero opacity, so a caller must test band()
    // before reading it.
    crease.setOverview(1);
    QVERIFY(!crease.band());
}

void TestMushafSpreadCrease::edgeLine_data()
{
    QTest::addColumn<bool>("odd");
    QTest::addColumn<QRectF>("image");
    QTest::addColumn<bool>("gilt");
    QTest::addColumn<double>("x");
    // 0.022 × 390.4 = 8.59 of gap.
    QTest::newRow("odd with room") << true << QRectF(30, 50, 390.4, 550.4) << true << 420.4 + 390.4 * 0.022;
    // The image ends at 445, so the full gap would start the line at 453.59, beyond the leaf. It
    // is pulled in to 447, where its 3 px end exactly at 450.
    QTest::newRow("odd, little room") << true << QRectF(54.6, 50, 390.4, 550.4) << true << 447.0;
    // The image reaches the leaf's edge, so the line lies over it, from 447.5 to 450.5.
    QTest::newRow("odd at the leaf's edge") << true << QRectF(59.6, 50, 390.4, 550.4) << true << 450 - 1 - 1.5;
    // x is the line's left edge, so on an even page the 3 px width comes off as well as the gap:
    // 30 - 3 - 8.59 = 18.41.
    QTest::newRow("even with room") << false << QRectF(30, 50, 390.4, 550.4) << true << 27 - 390.4 * 0.022;
    // The line runs from -2 to 1, which keeps one pixel of it inside the leaf.
    QTest::newRow("even at the leaf's edge") << false << QRectF(0, 50, 390.4, 550.4) << true << -3 + 1.0;
    QTest::newRow("plain hairline") << true << QRectF(30, 50, 390.4, 550.4) << false << 420.4 + 390.4 * 0.022;
}

void TestMushafSpreadCrease::edgeLine()
{
    QFETCH(bool, odd);
    QFETCH(QRectF, image);
    QFETCH(bool, gilt);
    QFETCH(double, x);
    MushafBindingEdgeLine line;
    line.setSize(QSizeF(450, 650));
    line.setImageRect(image);
    line.setOdd(odd);
    line.setGilt(gilt);
    line.setPalette(MushafPalettes::defaultLight());
    const QRectF r = line.lineRect();
    QVERIFY2(qAbs(r.left() - x) < 1e-9, qPrintable(QString::number(r.left())));
    QCOMPARE(r.width(), gilt ? 3.0 : 1.0);
    QCOMPARE(r.top(), image.top());
    QCOMPARE(r.height(), image.height());
}

// The alpha column is a fraction that the test scales to 255 and rounds: 0.42 gives 107.1, so 107,
// and 0.72 gives 183.6, so 184.
void TestMushafSpreadCrease::edgeLineColours_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("gilt");
    QTest::addColumn<double>("alpha");
    QTest::newRow("dark gilt") << true << true << 0.42;
    QTest::newRow("dark plain") << true << false << 0.3;
    QTest::newRow("light gilt") << false << true << 0.72;
    QTest::newRow("light plain") << false << false << 0.45;
}

void TestMushafSpreadCrease::edgeLineColours()
{
    QFETCH(bool, dark);
    QFETCH(bool, gilt);
    QFETCH(double, alpha);
    const MushafPalette& palette = dark ? *MushafPalettes::byId(u"default_dark") : MushafPalettes::defaultLight();
    MushafBindingEdgeLine line;
    line.setPalette(palette);
    line.setGilt(gilt);
    QCOMPARE(line.colour().rgb(), QColor::fromRgba(palette.accentColor()).rgb());
    QCOMPARE(line.colour().alpha(), int(std::lround(alpha * 255)));
}

void TestMushafSpreadCrease::edgeLineFadesWithTheFrame()
{
    MushafBindingEdgeLine line;
    QCOMPARE(line.opacityNow(), 1.0);
    // The same progress of 0.16 at which the crease is half way to the frame, so line and crease
    // change in step.
    line.setT(0.16);
    QCOMPARE(line.opacityNow(), 0.5);
    line.setT(0.5);
    QCOMPARE(line.opacityNow(), 0.0);
}

void TestMushafSpreadCrease::bandsOnScreen()
{
    QQuickWindow window;
    window.resize(450, 650);
    window.setColor(QColor::fromRgba(MushafPalettes::defaultLight().paper()));
    auto* crease = new MushafSpreadCrease(window.contentItem());
    auto* line = new MushafBindingEdgeLine(window.contentItem());
    for (QQuickItem* item : {static_cast<QQuickItem*>(crease), static_cast<QQuickItem*>(line)})
        item->setSize(QSizeF(450, 650));
    const QRectF image(30, 50, 390.4, 550.4);
    crease->setImageRect(image);
    crease->setPage(9);
    crease->setPalette(MushafPalettes::defaultLight());
    line->setImageRect(image);
    line->setPalette(MushafPalettes::defaultLight());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QImage shot;
    const QRgb paper = MushafPalettes::defaultLight().paper();
    // The crease darkens the leaf's left column in the middle, not at its faded ends.
    QTRY_VERIFY((shot = window.grabWindow(), qRed(shot.pixel(0, 325)) < qRed(paper)));
    const int middle = qRed(paper) - qRed(shot.pixel(0, 325));
    // Row 51 is about one pixel into a fade of 33, so hardly any ink may show there.
    QVERIFY(qRed(paper) - qRed(shot.pixel(0, 51)) < middle / 3);
    QCOMPARE(shot.pixel(0, 40), paper);
    // Column 5 is still inside the band, which is at least 30 px wide, yet must show bare paper:
    // the dark line keeps to the binding edge.
    QCOMPARE(shot.pixel(5, 325), paper);
    // The gilt line stands past the right edge of the image.
    const int x = int(line->lineRect().center().x());
    QVERIFY(shot.pixel(x, 325) != paper);
    const int strong = qBlue(paper) - qBlue(shot.pixel(x, 325));
    QVERIFY(qBlue(paper) - qBlue(shot.pixel(x, 52)) < strong / 3);
    QCOMPARE(shot.pixel(x, 45), paper);
    line->setT(1);
    QTRY_VERIFY((shot = window.grabWindow(), shot.pixel(x, 325) == paper));
}

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file
// and not in a header.
QTEST_MAIN(TestMushafSpreadCrease)
#include "tst_mushaf_spread_crease.moc"
