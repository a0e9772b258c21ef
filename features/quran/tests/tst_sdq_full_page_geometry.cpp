#include "features/quran/view/widgets/mushaf/sdq_frame_layout.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_boxes.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_geometry.h"
#include "features/quran/view/widgets/mushaf/sdq_mat3.h"

#include <QtTest/QtTest>

#include <cmath>
#include <limits>

using namespace sq;

namespace {

bool near(double a, double b, double eps = 1e-6)
{
    return std::abs(a - b) <= eps * std::max(1.0, std::abs(b));
}

bool nearPoint(QPointF a, QPointF b, double eps = 1e-6)
{
    return near(a.x(), b.x(), eps) && near(a.y(), b.y(), eps);
}

bool nearMatrix(const SdqMat3& a, const SdqMat3& b, double eps = 1e-9)
{
    for (int k = 0; k < 9; ++k) {
        if (!near(a[k], b[k], eps))
            return false;
    }
    return true;
}

// A table page: the 3904 by 5504 body centred on the canvas, its text block inside.
SdqPagePlacement centredPage(bool odd, const SdqMat3& matrix = SdqMat3::scaleTranslate(1, 658, 1, 893.5))
{
    SdqPagePlacement p;
    p.matrix = matrix;
    p.odd = odd;
    p.corners = {QPointF(828, 998), QPointF(4392, 998), QPointF(4392, 6293), QPointF(828, 6293)};
    SdqMedallion m;
    m.bounds = m.dot = QRectF(QPointF(4640, 2000), QPointF(4880, 2240));
    m.thumn = 7;
    p.medallions = {m};
    return p;
}

// A body rectangle as a leaf gives it: 61/86 of the width.
const QRectF kBody(20, 40, 390.4, 550.4);

// A narrow odd spread leaf with room to grow: its body, and the inputs of its spread box.
const QRectF narrowOddBody(12, 80, 300, 423);

SdqSpreadBoxInputs narrowOddLeaf()
{
    SdqSpreadBoxInputs in;
    in.layoutSize = QSizeF(5163.5, 7291);
    in.box = sdqFullPageBox(narrowOddBody, in.layoutSize, true, 0.0);
    in.safe = SdqExtent{0, 800};
    in.odd = true;
    in.band = SdqExtent{60, 740};
    in.span = SdqTextSpan{998, 6293};
    in.bodyWidth = narrowOddBody.width();
    in.spineX = 0;
    in.outerLimit = 620;
    in.outerEdge = 620;
    in.reach = 4392 - 56.5;
    return in;
}

} // namespace

Q_DECLARE_METATYPE(sq::SdqMat3)

class TestSdqFullPageGeometry : public QObject
{
    Q_OBJECT

private slots:
    void matrixOperations();
    void inverseOfDegenerateMatrices_data();
    void inverseOfDegenerateMatrices();
    void projectiveMatrix();
    void layouts_data();
    void layouts();
    void layoutSides();
    void layoutKeysAndHashes();
    void frameOpacity_data();
    void frameOpacity();
    void affineStarts();
    void singleLeafEnds();
    void zoomKeepsOneCanvasPointStill();
    void equalScalesMoveLinearly();
    void projectiveResidualFadesOnSingleLeavesOnly();
    void spreadLeafStartsFromTheSharedFit();
    void bodyMapsRoundTrip();
    void medallionUnderThePoint();
    void paintBoundsAndClip();
    void fullPageBox_data();
    void fullPageBox();
    void fullPageBoxAnchors();
    void spreadBoxGrows();
    void spreadBoxLimits_data();
    void spreadBoxLimits();
};

void TestSdqFullPageGeometry::matrixOperations()
{
    // scaleTranslate takes a scale before its translation, per axis.
    const SdqMat3 m = SdqMat3::scaleTranslate(2, 10, 3, 20);
    QCOMPARE(m.values(), (std::array<double, 9>{2, 0, 10, 0, 3, 20, 0, 0, 1}));
    QCOMPARE(m.apply(QPointF(1, 1)), QPointF(12, 23));
    // rectToRect maps corners onto corners.
    const SdqMat3 r = SdqMat3::rectToRect(QRectF(10, 20, 100, 50), QRectF(0, 0, 300, 100));
    QCOMPARE(r.apply(QPointF(10, 20)), QPointF(0, 0));
    QCOMPARE(r.apply(QPointF(110, 70)), QPointF(300, 100));
    // a * b maps by b first.
    const SdqMat3 shift = SdqMat3::scaleTranslate(1, 5, 1, 0);
    QCOMPARE((m * shift).apply(QPointF(0, 0)), QPointF(20, 20));
    QCOMPARE((shift * m).apply(QPointF(0, 0)), QPointF(15, 20));
    QCOMPARE(m.applyRect(QRectF(0, 0, 1, 1)), QRectF(10, 20, 2, 3));
    QVERIFY(nearMatrix(m * m.inverse(), SdqMat3()));
    // lerp runs toward the identity.
    QCOMPARE(SdqMat3::lerp(m, 0), m);
    QCOMPARE(SdqMat3::lerp(m, 1), SdqMat3());
    QCOMPARE(SdqMat3::lerp(m, 0.5).values(), (std::array<double, 9>{1.5, 0, 5, 0, 2, 10, 0, 0, 1}));
    // normalised divides by i unless it is 0 or 1.
    QCOMPARE(SdqMat3({2, 0, 4, 0, 2, 6, 0, 0, 2}).normalised(), SdqMat3::scaleTranslate(1, 2, 1, 3));
    const SdqMat3 zeroI({1, 2, 3, 4, 5, 6, 7, 8, 0});
    QCOMPARE(zeroI.normalised(), zeroI);
    // apply where w = 0 gives x′ and y′ undivided.
    QCOMPARE(SdqMat3({1, 0, 0, 0, 1, 0, 1, 0, 0}).apply(QPointF(0, 3)), QPointF(0, 3));
    QCOMPARE(SdqMat3::scaleTranslate(1, 0.5, 1, 0).toString(),
             QStringLiteral("SdqMat3(1.000000, 0.000000, 0.500000, 0.000000, 1.000000, 0.000000, 0.000000, 0.000000, "
                            "1.000000)"));
}

void TestSdqFullPageGeometry::inverseOfDegenerateMatrices_data()
{
    QTest::addColumn<SdqMat3>("m");
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("zero") << SdqMat3({0, 0, 0, 0, 0, 0, 0, 0, 0});
    QTest::newRow("flat") << SdqMat3({1, 2, 3, 2, 4, 6, 0, 0, 1});
    QTest::newRow("infinite") << SdqMat3({inf, 0, 0, 0, 1, 0, 0, 0, 1});
    QTest::newRow("nan") << SdqMat3({nan, 0, 0, 0, 1, 0, 0, 0, 1});
}

void TestSdqFullPageGeometry::inverseOfDegenerateMatrices()
{
    QFETCH(SdqMat3, m);
    QCOMPARE(m.inverse(), SdqMat3());
}

void TestSdqFullPageGeometry::projectiveMatrix()
{
    const SdqMat3 p({1.1, 0.05, 30, -0.02, 0.95, 12, 1e-5, -2e-5, 1});
    for (const QPointF& q : {QPointF(0, 0), QPointF(3904, 0), QPointF(1000, 5504), QPointF(-50, 77)}) {
        QVERIFY(nearPoint(p.inverse().apply(p.apply(q)), q, 1e-9));
        // The 4×4 form maps as the matrix does (in floats).
        const QPointF mapped = p.toMatrix4().map(q);
        QVERIFY2(nearPoint(mapped, p.apply(q), 1e-5), qPrintable(QStringLiteral("%1,%2").arg(mapped.x()).arg(mapped.y())));
    }
    const QMatrix4x4 four = SdqMat3::scaleTranslate(2, 10, 3, 20).toMatrix4();
    QCOMPARE(four.row(0), QVector4D(2, 0, 0, 10));
    QCOMPARE(four.row(2), QVector4D(0, 0, 1, 0));
    QCOMPARE(four.row(3), QVector4D(0, 0, 0, 1));
}

void TestSdqFullPageGeometry::layouts_data()
{
    QTest::addColumn<bool>("odd");
    QTest::addColumn<bool>("spread");
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("spineEdge");
    QTest::newRow("spread odd") << true << true << "56.5|5220|null|null|0" << 5163.5 << 0.0;
    QTest::newRow("spread even") << false << true << "0|5163.5|null|null|0" << 5163.5 << 5220.0;
    QTest::newRow("single odd") << true << false << "-734|5220|2243|2121.5|-17.5" << 5954.0 << -734.0;
    QTest::newRow("single even") << false << false << "0|5952|2976|3097.5|19.25" << 5952.0 << 5952.0;
}

void TestSdqFullPageGeometry::layouts()
{
    QFETCH(bool, odd);
    QFETCH(bool, spread);
    QFETCH(QString, key);
    QFETCH(double, width);
    QFETCH(double, spineEdge);
    const SdqFrameLayout layout = SdqFrameLayout::of(odd, spread);
    QCOMPARE(layout.key(), key);
    QCOMPARE(layout.size(), QSizeF(width, 7291));
    QCOMPARE(layout.rect().height(), 7291.0);
    QCOMPARE(layout.spineEdge(odd), spineEdge);
    QCOMPARE(layout.isSinglePage(), !spread);
    QCOMPARE(layout.toString(), QStringLiteral("SdqFrameLayout(%1)").arg(key));
    if (!spread) {
        // The mirror axis is the middle of the widened layout.
        QCOMPARE(*layout.mirrorAxis(), (layout.left() + layout.right()) / 2);
        const QPointF edge(layout.left(), 100);
        QCOMPARE(layout.mirror().apply(edge), QPointF(layout.right(), 100));
    }
    QCOMPARE(SdqFrameLayout::plain().key(), QStringLiteral("0|5220|null|null|0"));
    QCOMPARE(SdqFrameLayout::plain().spineEdge(true), 0.0);
    QCOMPARE(SdqFrameLayout::plain().spineEdge(false), 5220.0);
}

void TestSdqFullPageGeometry::layoutSides()
{
    // Odd single page: the fold lies before the axis, the printed outer half to its right.
    const SdqFrameLayout odd = SdqFrameLayout::of(true, false);
    QCOMPARE(*odd.printedSide(), QRectF(QPointF(2121.5, -50), QPointF(5270, 7391)));
    QCOMPARE(*odd.mirroredSide(), QRectF(QPointF(-784, -50), QPointF(2121.5, 7391)));
    const SdqFrameLayout even = SdqFrameLayout::of(false, false);
    QCOMPARE(*even.printedSide(), QRectF(QPointF(-50, -50), QPointF(3097.5, 7391)));
    QCOMPARE(*even.mirroredSide(), QRectF(QPointF(3097.5, -50), QPointF(6002, 7391)));
    QVERIFY(!SdqFrameLayout::of(true, true).printedSide());
    QVERIFY(!SdqFrameLayout::plain().mirroredSide());
    // Without an axis the mirror is about x = 0.
    QCOMPARE(SdqFrameLayout::plain().mirror().apply(QPointF(5, 1)), QPointF(-5, 1));
}

void TestSdqFullPageGeometry::layoutKeysAndHashes()
{
    const SdqFrameLayout a = SdqFrameLayout::of(true, false);
    const SdqFrameLayout b = SdqFrameLayout::of(true, false);
    QCOMPARE(a, b);
    QCOMPARE(qHash(a), qHash(b));
    QVERIFY(a != SdqFrameLayout::of(false, false));
    QVERIFY(SdqFrameLayout::of(true, true) != SdqFrameLayout::of(false, true));
    QVERIFY(SdqFrameLayout(0, 5220) == SdqFrameLayout::plain());
}

void TestSdqFullPageGeometry::frameOpacity_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("opacity");
    QTest::newRow("-1") << -1.0 << 0.0;
    QTest::newRow("0") << 0.0 << 0.0;
    QTest::newRow("0.08") << 0.08 << 0.15625;
    QTest::newRow("0.16") << 0.16 << 0.5;
    QTest::newRow("0.32") << 0.32 << 1.0;
    QTest::newRow("0.9") << 0.9 << 1.0;
    QTest::newRow("2") << 2.0 << 1.0;
}

void TestSdqFullPageGeometry::frameOpacity()
{
    QFETCH(double, t);
    QFETCH(double, opacity);
    QVERIFY(near(sdqFrameOpacity(t), opacity, 1e-12));
}

void TestSdqFullPageGeometry::affineStarts()
{
    // A pure scale and translation fits exactly: page = body rect of the body.
    const SdqPagePlacement p = centredPage(true);
    const SdqAffineStart a = sdqAffineStart(p, kBody);
    const double s = kBody.width() / 3904;
    QVERIFY(near(a.sx, s) && near(a.sy, kBody.height() / 5504));
    QVERIFY(near(a.tx, kBody.left() - 658 * s));
    // The layout's shift moves the canvas under the body, and so the offset.
    const SdqAffineStart shifted = sdqAffineStart(p, kBody, SdqFrameLayout::of(true, false));
    QVERIFY(near(shifted.tx, a.tx + 17.5 * a.sx));
    // A given scale fixes x's scale; only its offset is fitted.
    const SdqAffineStart fixed = sdqAffineStart(p, kBody, SdqFrameLayout::plain(), 0.2);
    QCOMPARE(fixed.sx, 0.2);
    QVERIFY(near(fixed.tx, (kBody.left() + kBody.right()) / 2 - 0.2 * (658 + 658 + 3904) / 2));
    // The spread start is the mean of both leaves' fits.
    const SdqPagePlacement other = centredPage(false, SdqMat3::scaleTranslate(1.1, 600, 1.05, 870));
    const SdqAffineStart b = sdqAffineStart(other, kBody);
    const SdqSpreadStart both = sdqSpreadStart(p, other, kBody);
    QVERIFY(near(both.sx, (a.sx + b.sx) / 2) && near(both.sy, (a.sy + b.sy) / 2) && near(both.ty, (a.ty + b.ty) / 2));
    const SdqSpreadStart alone = sdqSpreadStart(p, std::nullopt, kBody);
    QVERIFY(near(alone.sx, a.sx) && near(alone.ty, a.ty));
}

void TestSdqFullPageGeometry::singleLeafEnds()
{
    const SdqFrameLayout layout = SdqFrameLayout::of(true, false);
    const QRectF full = sdqFullPageBox(kBody, layout.size(), true, std::nullopt);
    const SdqFullPageGeometry g(kBody, layout, full, centredPage(true));
    // t = 0: the start; the body untouched.
    const SdqMat3 start = g.bodyToPage() * g.bodyToCanvas().inverse();
    QCOMPARE(g.canvasToPage(0), start);
    QCOMPARE(g.canvasToPage(-0.5), start);
    QCOMPARE(g.bodyTransform(0), SdqMat3());
    QCOMPARE(g.toBody(QPointF(33, 44), 0), QPointF(33, 44));
    QCOMPARE(g.rectFromBody(kBody, 0), kBody);
    // t = 1 and beyond: the canvas in the full rectangle.
    QCOMPARE(g.canvasToPage(1), g.canvasToFull());
    QCOMPARE(g.canvasToPage(1.7), g.canvasToFull());
    QVERIFY(nearMatrix(g.frameTransform(1), SdqMat3()));
    QVERIFY(g.pageBoundsAt(1).toRect() == full.toRect());
    // A pure scale and translation leaves no residual, and the zoom is continuous at 0.
    QVERIFY(nearMatrix(g.residual(), SdqMat3(), 1e-9));
    QVERIFY(nearMatrix(g.canvasToPage(1e-12), start, 1e-6));
    // At t = 1 the body stands where the canvas puts it, inside the full rectangle.
    const QRectF body = g.rectFromBody(kBody, 1);
    QVERIFY(full.contains(body));
    QVERIFY(near(body.width() / full.width(), 3904 / layout.size().width()));
}

void TestSdqFullPageGeometry::zoomKeepsOneCanvasPointStill()
{
    const SdqFrameLayout layout = SdqFrameLayout::of(false, false);
    const QRectF full = sdqFullPageBox(kBody, layout.size(), false, std::nullopt);
    const SdqFullPageGeometry g(kBody, layout, full, centredPage(false));
    // Per axis, x_fixed = (t1 − t0) / (s0 − s1) stays at the same page position for all t.
    const SdqMat3 a = g.canvasToPage(0), b = g.canvasToPage(1);
    const QPointF still((b[2] - a[2]) / (a[0] - b[0]), (b[5] - a[5]) / (a[4] - b[4]));
    const QPointF page = a.apply(still);
    for (double t : {0.1, 0.37, 0.5, 0.9})
        QVERIFY(nearPoint(g.canvasToPage(t).apply(still), page, 1e-9));
    // Equal steps of t are equal zoom ratios.
    QVERIFY(near(g.canvasToPage(0.5)[0] / g.canvasToPage(0.25)[0], g.canvasToPage(0.25)[0] / a[0], 1e-12));
}

void TestSdqFullPageGeometry::equalScalesMoveLinearly()
{
    // A full rectangle at the start's own scale: the x translation moves linearly.
    const SdqFrameLayout layout = SdqFrameLayout::plain();
    const SdqPagePlacement p = centredPage(true);
    const double s = kBody.width() / 3904;
    const QRectF full(kBody.left() - 658 * s + 100, 0, 5220 * s, 7291 * s * 0.5);
    const SdqFullPageGeometry g(kBody, layout, full, p);
    const double t0 = g.canvasToPage(0)[2], t1 = g.canvasToPage(1)[2];
    QVERIFY(near(t1 - t0, 100, 1e-9));
    QVERIFY(near(g.canvasToPage(0.25)[2], t0 + 25, 1e-9));
    QVERIFY(near(g.canvasToPage(0.25)[0], s, 1e-12));
}

void TestSdqFullPageGeometry::projectiveResidualFadesOnSingleLeavesOnly()
{
    const SdqMat3 tilted({1.01, 0.004, 640, -0.003, 0.99, 900, 2e-7, -1e-7, 1});
    const SdqPagePlacement p = centredPage(true, tilted);
    const SdqFrameLayout single = SdqFrameLayout::of(true, false);
    const SdqFullPageGeometry g(kBody, single, sdqFullPageBox(kBody, single.size(), true, std::nullopt), p);
    QVERIFY(!nearMatrix(g.residual(), SdqMat3(), 1e-6));
    // Single leaf: the residual fades linearly; t → 0 meets the start.
    const SdqMat3 start = g.bodyToPage() * g.bodyToCanvas().inverse();
    QVERIFY(nearMatrix(g.canvasToPage(1e-9).normalised(), start.normalised(), 1e-6));
    QCOMPARE(g.bodyTransform(0.5), g.canvasToPage(0.5) * g.bodyToCanvas() * g.bodyToPage().inverse());

    // Spread leaf: its frame never carries the residual; its body does until t = 1.
    const SdqFrameLayout spread = SdqFrameLayout::of(true, true);
    const SdqSpreadStart shared = sdqSpreadStart(p, centredPage(false), kBody);
    const SdqFullPageGeometry s(kBody, spread, sdqFullPageBox(kBody, spread.size(), true, 0.0), p, 0.0, shared);
    QVERIFY(s.spread());
    const SdqMat3 frame = s.canvasToPage(0.5);
    QCOMPARE(frame[6], 0.0);
    QCOMPARE(frame[7], 0.0);
    QVERIFY(s.bodyTransform(0.5)[6] != 0 || s.bodyTransform(0.5)[7] != 0);
    QCOMPARE(s.bodyTransform(1), s.canvasToFull() * s.bodyToCanvas() * s.bodyToPage().inverse());
    // And the body is continuous with the page at t → 0.
    QVERIFY(nearMatrix(s.bodyTransform(1e-9).normalised(), SdqMat3(), 1e-6));
}

void TestSdqFullPageGeometry::spreadLeafStartsFromTheSharedFit()
{
    const SdqFrameLayout layout = SdqFrameLayout::of(true, true);
    const SdqPagePlacement p = centredPage(true);
    const SdqSpreadStart shared{0.09, 0.1, 7};
    const QRectF full = sdqFullPageBox(kBody, layout.size(), true, 0.0);
    const SdqFullPageGeometry g(kBody, layout, full, p, 0.0, shared);
    // t < 0: the axis-aligned start of the shared fit, x offset fitted at the shared scale.
    const SdqAffineStart r = sdqAffineStart(p, kBody, layout, shared.sx);
    QVERIFY(nearMatrix(g.canvasToPage(-0.3), SdqMat3::scaleTranslate(shared.sx, r.tx, shared.sy, shared.ty), 1e-12));
    // Without a spine or without a shared start the leaf is a single one.
    QVERIFY(!SdqFullPageGeometry(kBody, layout, full, p, 0.0).spread());
    QVERIFY(!SdqFullPageGeometry(kBody, layout, full, p, std::nullopt, shared).spread());
}

void TestSdqFullPageGeometry::bodyMapsRoundTrip()
{
    const SdqFrameLayout layout = SdqFrameLayout::of(true, false);
    const SdqFullPageGeometry g(kBody, layout, sdqFullPageBox(kBody, layout.size(), true, std::nullopt),
                                centredPage(true, SdqMat3({1.01, 0.004, 640, -0.003, 0.99, 900, 2e-7, -1e-7, 1})));
    for (double t : {0.2, 0.5, 1.0}) {
        for (const QPointF& p : {QPointF(100, 200), QPointF(30, 500)}) {
            QVERIFY(nearPoint(g.toBody(g.fromBody(p, t), t), p, 1e-9));
            QCOMPARE(g.fromBody(p, t), g.bodyTransform(t).apply(p));
        }
    }
    // The body shrinks toward its place on the full page.
    QVERIFY(g.rectFromBody(kBody, 1).width() < kBody.width());
}

void TestSdqFullPageGeometry::medallionUnderThePoint()
{
    const SdqFrameLayout layout = SdqFrameLayout::of(true, false);
    const QRectF full = sdqFullPageBox(kBody, layout.size(), true, std::nullopt);
    const SdqFullPageGeometry g(kBody, layout, full, centredPage(true));
    // The medallion's centre in the art's canvas, moved by the layout's shift onto the page.
    const QPointF centre(4760, 2120);
    const QPointF onPage = g.canvasToPage(1).apply(centre + QPointF(layout.shift(), 0));
    QVERIFY(g.medallionAt(onPage, 1));
    QCOMPARE(g.medallionAt(onPage, 1)->thumn, std::optional<int>(7));
    QVERIFY(nearPoint(g.toCanvas(onPage, 1), centre + QPointF(layout.shift(), 0), 1e-6));
    QVERIFY(!g.medallionAt(g.canvasToPage(1).apply(QPointF(2000, 2120)), 1));
}

void TestSdqFullPageGeometry::paintBoundsAndClip()
{
    const SdqFrameLayout spread = SdqFrameLayout::of(false, true);
    const QRectF full = sdqFullPageBox(kBody, spread.size(), false, 430.0);
    const SdqFullPageGeometry even(kBody, spread, full, centredPage(false), 430.0, SdqSpreadStart{0.1, 0.1, 0});
    QCOMPARE(even.paintBounds(), QRectF(QPointF(-1e9, -1e9), QPointF(430, 1e9)));
    const SdqFullPageGeometry odd(kBody, SdqFrameLayout::of(true, true), full, centredPage(true), 0.0,
                                  SdqSpreadStart{0.1, 0.1, 0});
    QCOMPARE(odd.paintBounds(), QRectF(QPointF(0, -1e9), QPointF(1e9, 1e9)));
    const SdqFullPageGeometry single(kBody, SdqFrameLayout::plain(), full, centredPage(true));
    QCOMPARE(single.paintBounds(), QRectF(QPointF(-1e9, -1e9), QPointF(1e9, 1e9)));
    // The text block at t = 0: where the body shows it, 170 and 104.5 body units in.
    const QList<QPointF> clip = single.bodyClip();
    QCOMPARE(clip.size(), 4);
    const double s = kBody.width() / 3904;
    QVERIFY(nearPoint(clip[0], QPointF(kBody.left() + 170 * s, kBody.top() + 104.5 * kBody.height() / 5504)));
    QVERIFY(nearPoint(clip[2], QPointF(kBody.left() + 3734 * s, kBody.top() + 5399.5 * kBody.height() / 5504)));
    // The opening pages have no text block of the table.
    const SdqFullPageGeometry opening(kBody, SdqFrameLayout::plain(), full, SdqPagePlacement::opening(1));
    QVERIFY(opening.bodyClip().isEmpty());
}

void TestSdqFullPageGeometry::fullPageBox_data()
{
    QTest::addColumn<QRectF>("body");
    QTest::addColumn<QSizeF>("layout");
    QTest::addColumn<double>("room");
    QTest::addColumn<QRectF>("box");
    const QRectF body(0, 0, 390.4, 550.4);
    const double h = 7291 * 390.4 / 5220;
    QTest::newRow("canvas") << body << QSizeF(5220, 7291) << 0.0 << QRectF(0, (550.4 - h) / 2, 390.4, h);
    const double h2 = 7291 * 390.4 / 5952;
    QTest::newRow("single even layout") << body << QSizeF(5952, 7291) << 0.0
                                        << QRectF(0, (550.4 - h2) / 2, 390.4, h2);
    QTest::newRow("negative room") << body << QSizeF(5220, 7291) << -40.0 << QRectF(0, (550.4 - h) / 2, 390.4, h);
    // Room widens the page until it meets the body's height.
    const double k = 550.4 / 7291;
    QTest::newRow("room") << body << QSizeF(5220, 7291) << 300.0
                          << QRectF((390.4 - 5220 * k) / 2, 0, 5220 * k, 550.4);
    // A body drawn twice as tall as its proportions keeps that stretch in the box.
    QTest::newRow("stretched") << QRectF(0, 0, 390.4, 1100.8) << QSizeF(5220, 7291) << 0.0
                               << QRectF(0, (1100.8 - 2 * h) / 2, 390.4, 2 * h);
    QTest::newRow("empty width") << QRectF(10, 10, 0, 50) << QSizeF(5220, 7291) << 0.0 << QRectF(10, 10, 0, 50);
    QTest::newRow("empty height") << QRectF(10, 10, 50, 0) << QSizeF(5220, 7291) << 0.0 << QRectF(10, 10, 50, 0);
}

void TestSdqFullPageGeometry::fullPageBox()
{
    QFETCH(QRectF, body);
    QFETCH(QSizeF, layout);
    QFETCH(double, room);
    QFETCH(QRectF, box);
    const QRectF got = sdqFullPageBox(body, layout, true, std::nullopt, room);
    QVERIFY2(near(got.left(), box.left(), 1e-9) && near(got.top(), box.top(), 1e-9)
                 && near(got.width(), box.width(), 1e-9) && near(got.height(), box.height(), 1e-9),
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(got.left()).arg(got.top()).arg(got.width()).arg(got.height())));
}

void TestSdqFullPageGeometry::fullPageBoxAnchors()
{
    const QRectF body(0, 0, 390.4, 550.4);
    const QRectF centred = sdqFullPageBox(body, QSizeF(5220, 7291), true, std::nullopt);
    QVERIFY(near(centred.height(), 545.289, 1e-5));
    QVERIFY(near(centred.top(), 2.556, 1e-3));
    const QRectF odd = sdqFullPageBox(body, QSizeF(5163.5, 7291), true, 0.0);
    QCOMPARE(odd.left(), 0.0);
    const QRectF even = sdqFullPageBox(QRectF(40, 0, 390.4, 550.4), QSizeF(5163.5, 7291), false, 430.4);
    QVERIFY(near(even.right(), 430.4, 1e-12));
    QCOMPARE(even.width(), odd.width());
}

void TestSdqFullPageGeometry::spreadBoxGrows()
{
    // A narrow spread leaf: the fitted box grows to what the band and the body's scale allow.
    SdqSpreadBoxInputs in = narrowOddLeaf();
    const QRectF body = narrowOddBody;
    const QRectF grown = sdqSpreadFullPageBox(in);
    QVERIFY(grown.width() > in.box.width());
    QCOMPARE(grown.left(), 0.0);
    // Never at a larger scale than the body had: that is the limit here.
    const double k = grown.width() / in.layoutSize.width();
    QVERIFY(near(k, std::min(in.box.width() / in.layoutSize.width(), body.width() / 5220) / (3904.0 / 5220), 1e-9));
    // The text block is centred on the band (room to spare here).
    const double vs = grown.height() / 7291;
    QVERIFY(near(grown.top() + (998 + 6293) / 2.0 * vs, 400, 1e-9));
    // The even leaf grows leftward from its spine.
    in.odd = false;
    in.spineX = 640;
    in.box = sdqFullPageBox(QRectF(328, 80, 300, 423), in.layoutSize, false, 640.0);
    in.outerLimit = 20;
    in.outerEdge = 20;
    const QRectF left = sdqSpreadFullPageBox(in);
    QVERIFY(near(left.right(), 640, 1e-9));
    QVERIFY(left.width() > in.box.width());
}

void TestSdqFullPageGeometry::spreadBoxLimits_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("not larger: unchanged") << 0;
    QTest::newRow("short band: the text fills it") << 1;
    QTest::newRow("no reach: no outer text limit") << 2;
    QTest::newRow("empty box: unchanged") << 3;
}

void TestSdqFullPageGeometry::spreadBoxLimits()
{
    QFETCH(int, which);
    SdqSpreadBoxInputs in = narrowOddLeaf();
    switch (which) {
    case 0: {
        // The outer limit holds the page to its fitted width: returned as it was.
        in.outerLimit = in.box.width() * (1 + 1e-7);
        QCOMPARE(sdqSpreadFullPageBox(in), in.box);
        break;
    }
    case 1: {
        // A short band: the text fills it, its top at the band's top.
        in.band = SdqExtent{100, 440};
        const QRectF got = sdqSpreadFullPageBox(in);
        QVERIFY(got.width() > in.box.width());
        const double vs = got.height() / 7291;
        QVERIFY(near(got.top() + in.span.top * vs, in.band.top, 1e-9));
        QVERIFY(near(got.top() + in.span.bottom * vs, in.band.bottom, 1e-9));
        break;
    }
    case 2: {
        // A reach of zero or less must not divide: the other limits decide.
        SdqSpreadBoxInputs none = in;
        none.reach = 0;
        SdqSpreadBoxInputs negative = in;
        negative.reach = -50;
        SdqSpreadBoxInputs far = in;
        far.reach = 1e-300;
        far.outerEdge = 1e9;
        const QRectF a = sdqSpreadFullPageBox(none);
        QVERIFY(std::isfinite(a.width()) && a.width() > in.box.width());
        QCOMPARE(sdqSpreadFullPageBox(negative), a);
        QVERIFY(std::isfinite(sdqSpreadFullPageBox(far).width()));
        break;
    }
    case 3: {
        in.box = QRectF(0, 10, 0, 100);
        QCOMPARE(sdqSpreadFullPageBox(in), in.box);
        break;
    }
    }
}

QTEST_APPLESS_MAIN(TestSdqFullPageGeometry)
#include "tst_sdq_full_page_geometry.moc"
