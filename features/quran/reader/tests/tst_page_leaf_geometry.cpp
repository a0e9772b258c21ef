/*
 * Checks the geometry that places a Quran page in its leaf: the aspect, the insets, the image
 * rectangle and the mapping from a point to a fraction of the page. Most tests build their inputs
 * with leaf(), adjust single fields, call pageInsets() and hand its result to imageRect() along
 * with an aspect, so the insets have to be worked out first. Table-driven tests take their rows
 * from the slot of the same name ending in _data. The tests share no state.
 */
#include "features/quran/reader/mushaf_page_fit.h"
#include "features/quran/reader/page_leaf_geometry.h"
#include "features/quran/chrome/reader_chrome_metrics.h"

#include <QtTest/QtTest>

using namespace sq;
using namespace sq::PageLeafGeometry;

namespace {

// In a spread the leaf gets half of the window's width while window keeps the full one: a 2400
// wide window gives a 1200 wide leaf. Fields not set here keep their defaults, so a test that
// needs a safe area or a continuous slot sets it afterwards.
LeafInputs leaf(QSizeF window, int page = 3, bool spread = false)
{
    LeafInputs in;
    in.page = page;
    in.window = window;
    in.size = spread ? QSizeF(window.width() / 2, window.height()) : window;
    in.twoPageSpread = spread;
    return in;
}

} // namespace

class TestPageLeafGeometry : public QObject
{
    Q_OBJECT

private slots:
    void aspectWaitsForMetrics();
    void insetsFollowTheDeviceAndTheSpine_data();
    void insetsFollowTheDeviceAndTheSpine();
    void phonePageStretchesBetweenTheBands_data();
    void phonePageStretchesBetweenTheBands();
    void containedPageHugsTheSpine_data();
    void containedPageHugsTheSpine();
    void wideTabletPageIsAtMost1100Wide();
    void phoneLandscapeKeepsThePortraitBody();
    void continuousSlotCentresThePage();
    void normalizedPointIsHalfOpen_data();
    void normalizedPointIsHalfOpen();
    void bodyTransformIsIdentityWithoutGeometry();
};

void TestPageLeafGeometry::aspectWaitsForMetrics()
{
    QCOMPARE(aspectOf(1, std::nullopt), 80.0 / 117.0);
    QCOMPARE(aspectOf(2, std::nullopt), 80.0 / 117.0);
    QCOMPARE(aspectOf(3, std::nullopt), 61.0 / 86.0);
    QCOMPARE(aspectOf(3, QSizeF(400, 500)), 0.8);
    // A size without width falls back to the same aspect as no size at all; 0 / 500 would give a
    // page of no width.
    QCOMPARE(aspectOf(3, QSizeF(0, 500)), 61.0 / 86.0);
}

void TestPageLeafGeometry::insetsFollowTheDeviceAndTheSpine_data()
{
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("spread");
    QTest::addColumn<QMarginsF>("insets");

    const QSizeF landscape(1366, 1024);
    // The margin comes from the production helper, so these rows check how the insets are put
    // together, not the value of the margin.
    const double m = tabletMushafHorizontalMargin({landscape});
    const double g = m / 2;
    // With the safe area the test sets: 10 + 2 at the sides, 30 + 12 above and 20 + 4 below.
    QTest::newRow("phone") << QSizeF(400, 800) << 3 << false << QMarginsF(12, 42, 12, 24);
    QTest::newRow("tablet landscape") << landscape << 3 << false << QMarginsF(10 + m, 42, 10 + m, 24);
    // On the spine side the inset is half the margin without the safe area's 10, as that side
    // meets the other page and not the window's edge. Page 3 has the spine on its left, page 4 on
    // its right.
    QTest::newRow("spread odd page") << landscape << 3 << true << QMarginsF(g, 42, 10 + m, 24);
    QTest::newRow("spread even page") << landscape << 4 << true << QMarginsF(10 + m, 42, g, 24);
    const QSizeF portrait(1024, 1366);
    const double mp = tabletMushafHorizontalMargin({portrait});
    // An upright tablet leaves the safe area out above and below, where the bare 12 and 4 remain,
    // but keeps it at the sides.
    QTest::newRow("tablet portrait") << portrait << 3 << false << QMarginsF(10 + mp, 12, 10 + mp, 4);
}

void TestPageLeafGeometry::insetsFollowTheDeviceAndTheSpine()
{
    QFETCH(QSizeF, window);
    QFETCH(int, page);
    QFETCH(bool, spread);
    LeafInputs in = leaf(window, page, spread);
    in.safeArea = QMarginsF(10, 30, 10, 20);
    QTEST(pageInsets(in), "insets");
}

void TestPageLeafGeometry::phonePageStretchesBetweenTheBands_data()
{
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<double>("scale");

    // 400 wide: the page is 396 wide; the room between the bands is h - 16 - 68.
    const double natural = 396 / (61.0 / 86.0);
    // The room is 616 and the natural height about 558.3, so the stretch is 0.99 × 616 / 558.3,
    // about 1.09.
    QTest::newRow("room to spare") << QSizeF(400, 700) << 0.99 * (700 - 16 - 68) / natural;
    // Unlimited, the 1316 of room would stretch the page about 2.33 times.
    QTest::newRow("never beyond 1.35") << QSizeF(400, 1400) << 1.35;
    // The 476 of room would ask for about 0.84, but the page is not squeezed below its natural
    // height.
    QTest::newRow("too little room keeps the height") << QSizeF(400, 560) << 1.0;
}

void TestPageLeafGeometry::phonePageStretchesBetweenTheBands()
{
    QFETCH(QSizeF, window);
    QFETCH(double, scale);
    const LeafInputs in = leaf(window);
    const QMarginsF insets = pageInsets(in);
    const double aspect = 61.0 / 86.0;
    const QRectF rect = imageRect(in, insets, aspect);
    QCOMPARE(rect.width(), 396.0);
    QVERIFY(std::abs(rect.height() - 396 / aspect * scale) < 1e-6);
    // Centred between the bands.
    const double avail = window.height() - 4 - 34 - (12 + 34);
    // This holds even where the page is taller than the room: in the 560 row it is 558.3 tall
    // around a centre at 284, so it reaches equally far into both bands.
    QVERIFY(std::abs(rect.center().y() - (12 + 34 + avail / 2)) < 1e-6);
}

void TestPageLeafGeometry::containedPageHugsTheSpine_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<double>("align");

    QTest::newRow("odd page hugs the left") << 3 << -1.0;
    QTest::newRow("even page hugs the right") << 4 << 1.0;
}

void TestPageLeafGeometry::containedPageHugsTheSpine()
{
    QFETCH(int, page);
    QFETCH(double, align);
    // A leaf much wider than its page, so the slack shows where the page goes.
    LeafInputs in = leaf(QSizeF(2400, 900), page, true);
    const QMarginsF insets = pageInsets(in);
    const double aspect = 61.0 / 86.0;
    const QRectF rect = imageRect(in, insets, aspect);
    // The gutter is worked out from the whole window, 2400 wide here, not from the 1200 wide leaf.
    const double gutter = tabletMushafGutterMargin({in.window});
    if (align < 0)
        QVERIFY(std::abs(rect.left() - (insets.left() + gutter)) < 1e-6);
    else
        QVERIFY(std::abs(rect.right() - (in.size.width() - insets.right() - gutter)) < 1e-6);
    // The slack stays empty beside the page; unlike the phone page, this one is not stretched.
    QVERIFY(std::abs(rect.width() / rect.height() - aspect) < 1e-9);
}

void TestPageLeafGeometry::wideTabletPageIsAtMost1100Wide()
{
    // By height alone the page would be 3984 × 61/86, about 2826 wide, so it is the limit that
    // gives 1100. The side insets are equal, which puts the centre at half of 3000.
    const QRectF rect = MushafPageFit::containedPage(QSizeF(3000, 4000), QMarginsF(20, 12, 20, 4), 61.0 / 86.0, 0, 0);
    QCOMPARE(rect.width(), 1100.0);
    QCOMPARE(rect.center().x(), 1500.0);
    // No room at all: a one-unit page, not a division by zero.
    const QRectF none = MushafPageFit::containedPage(QSizeF(10, 10), QMarginsF(20, 20, 20, 20), 61.0 / 86.0, 0, 0);
    QVERIFY(none.width() > 0 && std::isfinite(none.top()));
}

void TestPageLeafGeometry::phoneLandscapeKeepsThePortraitBody()
{
    const LeafInputs in = leaf(QSizeF(900, 420));
    // Makes sure the inputs take the phone landscape path before its result is judged.
    QVERIFY(isPhoneLandscape(in));
    const QMarginsF insets = pageInsets(in);
    const QRectF rect = imageRect(in, insets, 61.0 / 86.0);
    // The whole page is in view.
    QVERIFY(rect.top() >= insets.top() - 1e-9);
    QVERIFY(rect.bottom() <= 420 - insets.bottom() + 1e-9);
    QVERIFY(std::abs(rect.center().x() - 450) < 1e-6);
}

void TestPageLeafGeometry::continuousSlotCentresThePage()
{
    LeafInputs in = leaf(QSizeF(1200, 900));
    // The slot is taller than the window, which stays 1200 by 900. At the full 820 the page would
    // be 1199.25 tall, more than the 1195 left, so the width limit does not decide.
    in.size = QSizeF(1200, 1231);
    in.continuousWidth = 820;
    in.continuousReserve = 36;
    const QRectF rect = imageRect(in, pageInsets(in), 80.0 / 117.0);
    // The height left after the reserve decides: 1195 tall, 1195 × 80/117 wide.
    QVERIFY(std::abs(rect.width() - 1195 * 80.0 / 117.0) < 1e-6);
    QVERIFY(std::abs(rect.center().x() - 600) < 1e-6);
    QVERIFY(std::abs(rect.center().y() - 1231 / 2.0) < 1e-6);
    QVERIFY(rect.height() <= 1231 - 36 + 1e-6);
}

void TestPageLeafGeometry::normalizedPointIsHalfOpen_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<QPointF>("fraction");

    QTest::newRow("top-left corner") << QPointF(100, 50) << true << QPointF(0, 0);
    QTest::newRow("centre") << QPointF(300, 350) << true << QPointF(0.5, 0.5);
    // x = 500 would be a fraction of exactly 1, which belongs to the outside. The fraction column
    // is not compared in rows that lie outside.
    QTest::newRow("right edge") << QPointF(500, 100) << false << QPointF();
    QTest::newRow("bottom edge") << QPointF(200, 650) << false << QPointF();
    QTest::newRow("outside") << QPointF(20, 20) << false << QPointF();
}

void TestPageLeafGeometry::normalizedPointIsHalfOpen()
{
    QFETCH(QPointF, point);
    QFETCH(bool, inside);
    const auto got = normalizedPoint(point, QRectF(100, 50, 400, 600));
    QCOMPARE(got.has_value(), inside);
    if (inside)
        QTEST(*got, "fraction");
}

void TestPageLeafGeometry::bodyTransformIsIdentityWithoutGeometry()
{
    const LeafBodyTransform none;
    QCOMPARE(none.toBody(QPointF(3, 4), 0.5), QPointF(3, 4));
    QCOMPARE(none.rectFromBody(QRectF(1, 2, 3, 4), 1), QRectF(1, 2, 3, 4));
    // A geometry that has no answer leaves the point unchanged.
    const LeafBodyTransform shift([](QPointF p, double t) -> std::optional<QPointF> {
        if (t <= 0)
            return std::nullopt;
        return p + QPointF(10 * t, 0);
    }, {}, {});
    QCOMPARE(shift.toBody(QPointF(3, 4), 0), QPointF(3, 4));
    QCOMPARE(shift.toBody(QPointF(3, 4), 1), QPointF(13, 4));
    // The raw point lies 5 left of the rectangle and is moved to x = 105 first, so it has a value
    // only if the mapping runs before the bounds are tested.
    const auto viaBody = normalizedPoint(QPointF(95, 60), QRectF(100, 50, 400, 600),
                                         [&](QPointF p) { return shift.toBody(p, 1); });
    QVERIFY(viaBody.has_value());
}

QTEST_GUILESS_MAIN(TestPageLeafGeometry)
#include "tst_page_leaf_geometry.moc"
