/*
 * Checks the pure geometry and motion rules behind the ayah tray: spring easing, corner radii,
 * sheet form, outline, shadows, clips and the frame of the exit transition. Most tests call a
 * value function and compare its result with worked numbers, several of them from tables of rows.
 * The last test drives a stateful AyahTraySheetSwitch, which takes its exit form and fling speed
 * from static state shared across the process, so those must be set before the removal starts.
 */
#include "features/quran/tray/ayah_tray_motion.h"
#include "features/quran/tray/ayah_tray_sheet_switch.h"

#include <QtTest/QTest>

#include <limits>

using namespace sq;

// Qt Test runs each private slot as a test and pairs a slot with its table by the _data suffix, so
// rename both together. Column names are looked up as strings at run time by QFETCH, which means a
// mismatch fails the run rather than the build.
class TestAyahTrayMotion : public QObject
{
    Q_OBJECT

private slots:
    void springCurveEndsExactlyAtOne_data();
    void springCurveEndsExactlyAtOne();
    void springCurveStartsFasterWithVelocity();
    void curveFromScalesAndClampsTheVelocity();
    void carouselSpringIsCriticallyDamped();
    void displayCornerRadiusSortsTheSides_data();
    void displayCornerRadiusSortsTheSides();
    void sheetFloatsOnlyOnAPortraitPhoneWithAnInset_data();
    void sheetFloatsOnlyOnAPortraitPhoneWithAnInset();
    void sheetEqualityAndText();
    void shapeStaysInsideItsBox();
    void shadowsFollowTheTheme();
    void switchFadesAFloatingTrayAndSlidesADockedOne_data();
    void switchFadesAFloatingTrayAndSlidesADockedOne();
    void grabberLabelsAndRise();
    void clipsOpenOnTheFreeEdge();
    void switchReadsTheExitOncePerRemoval();
};

void TestAyahTrayMotion::springCurveEndsExactlyAtOne_data()
{
    QTest::addColumn<double>("velocity");
    QTest::addColumn<int>("spanMs");
    // Thirty rows: the speeds cover rest, a moderate push, the clamp limit, far above it, below
    // zero and NaN. NaN fails every ordered comparison, so its rows pass if the curve turns it
    // into an ordinary number first.
    for (double v : {0.0, 3.0, kAyahTraySpringOmega, 1e6, -50.0, std::numeric_limits<double>::quiet_NaN()}) {
        for (int span : {1, 120, 320, 450, 5000})
            QTest::addRow("v %g, %d ms", v, span) << v << span;
    }
}

void TestAyahTrayMotion::springCurveEndsExactlyAtOne()
{
    QFETCH(double, velocity);
    QFETCH(int, spanMs);
    const AyahTraySpringCurve curve(velocity, spanMs);
    // QCOMPARE on doubles is relative to the smaller magnitude, so comparing with 0.0 demands an
    // exact zero, while 1.0 leaves a tiny tolerance.
    QCOMPARE(curve.transform(0.0), 0.0);
    QCOMPARE(curve.transform(1.0), 1.0);
    double last = 0;
    for (int i = 1; i < 20; ++i) {
        const double x = curve.transform(i / 20.0);
        // Sampling 0.05 to 0.95 proves the course does not step back and does not overshoot, even
        // at the highest speeds. The strict bounds also reject a NaN result.
        QVERIFY2(x >= last && x <= 1.0, qPrintable(QString::number(x)));
        last = x;
    }
}

void TestAyahTrayMotion::springCurveStartsFasterWithVelocity()
{
    const AyahTraySpringCurve rest(0, 450);
    const AyahTraySpringCurve flung(kAyahTraySpringOmega, 450);
    QVERIFY(flung.transform(0.1) > rest.transform(0.1));
    QCOMPARE(kAyahTrayRestingCurve, rest);
    QCOMPARE(kAyahTrayCardJumpCurve.spanMs(), 320);
}

void TestAyahTrayMotion::curveFromScalesAndClampsTheVelocity()
{
    // A distance under one pixel gives speed zero. Plain division would give 500 / 0.3, about
    // 1667, and start a nearly finished movement at the limit.
    QCOMPARE(AyahTraySpringCurve::from(0.3, 500).velocity(), 0.0);
    QCOMPARE(AyahTraySpringCurve::from(-0.4, 500).velocity(), 0.0);
    // Speed is release velocity over distance: 5000 / 100 = 50 is cut to the spring's omega, while
    // 5000 / 1000 = 5 is below it and passes through.
    QCOMPARE(AyahTraySpringCurve::from(100, 5000).velocity(), kAyahTraySpringOmega);
    QCOMPARE(AyahTraySpringCurve::from(1000, 5000).velocity(), 5.0);
    QCOMPARE(AyahTraySpringCurve::from(100, 5000).spanMs(), 450);
    // Equality and the hash compare the clamped values.
    QCOMPARE(AyahTraySpringCurve::from(100, 5000), AyahTraySpringCurve(1e9, 450));
    // Equal curves must hash alike, or a hash lookup would miss a curve that compares equal.
    QCOMPARE(qHash(AyahTraySpringCurve::from(100, 5000)), qHash(AyahTraySpringCurve(1e9, 450)));
    QCOMPARE(AyahTraySpringCurve(-3, 450), AyahTraySpringCurve(0, 450));
    QVERIFY(!(AyahTraySpringCurve(0, 450) == AyahTraySpringCurve(0, 320)));
}

void TestAyahTrayMotion::carouselSpringIsCriticallyDamped()
{
    const double w = kAyahTraySpringOmega;
    QVERIFY(qFuzzyCompare(AyahTraySpringPhysics::stiffness, w * w));
    QVERIFY(qFuzzyCompare(AyahTraySpringPhysics::damping, 2 * w));
    // Critical damping means c² = 4mk. With k = w² and c = 2w from the lines above, this also pins
    // the mass to 1, so changing one constant alone breaks the test.
    QVERIFY(qFuzzyCompare(AyahTraySpringPhysics::damping * AyahTraySpringPhysics::damping,
                          4 * AyahTraySpringPhysics::mass * AyahTraySpringPhysics::stiffness));
}

void TestAyahTrayMotion::displayCornerRadiusSortsTheSides_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<double>("radius");
    // Sides are rounded and sorted before the lookup. 390.4 × 843.6 becomes 390 × 844 and matches,
    // as does the rotated size, but 390.5 rounds up to 391 and falls back to 44.
    QTest::newRow("390 × 844") << QSizeF(390, 844) << 47.33;
    QTest::newRow("844 × 390") << QSizeF(844, 390) << 47.33;
    QTest::newRow("391 × 844") << QSizeF(391, 844) << 44.0;
    QTest::newRow("390.4 × 843.6") << QSizeF(390.4, 843.6) << 47.33;
    QTest::newRow("390.5 × 844") << QSizeF(390.5, 844) << 44.0;
    QTest::newRow("393 × 852") << QSizeF(393, 852) << 55.0;
    QTest::newRow("440 × 956") << QSizeF(440, 956) << 62.0;
    QTest::newRow("desktop") << QSizeF(1280, 860) << 44.0;
}

void TestAyahTrayMotion::displayCornerRadiusSortsTheSides()
{
    QFETCH(QSizeF, size);
    QFETCH(double, radius);
    QCOMPARE(displayCornerRadiusFor(size), radius);
}

void TestAyahTrayMotion::sheetFloatsOnlyOnAPortraitPhoneWithAnInset_data()
{
    using P = AyahTraySheet::Platform;
    QTest::addColumn<int>("platform");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<double>("inset");
    QTest::addColumn<bool>("floating");
    QTest::addColumn<double>("bottom");
    // A floating sheet's bottom radius is the display radius less the 8 margin: 55 - 8 = 47 here,
    // and the fallback 44 - 8 = 36 in the next row. Each later row spoils one condition of this
    // one, and the docked form returns with 38. A shortest side of exactly 600 no longer counts as
    // a phone.
    QTest::newRow("floating platform, portrait phone") << int(P::IOS) << QSizeF(393, 852) << 34.0 << true << 47.0;
    QTest::newRow("unknown phone keeps 36") << int(P::IOS) << QSizeF(380, 800) << 34.0 << true << 36.0;
    QTest::newRow("desktop") << int(P::Windows) << QSizeF(393, 852) << 34.0 << false << 38.0;
    QTest::newRow("landscape") << int(P::IOS) << QSizeF(852, 393) << 34.0 << false << 38.0;
    QTest::newRow("shortest side 600") << int(P::IOS) << QSizeF(600, 900) << 34.0 << false << 38.0;
    QTest::newRow("no bottom inset") << int(P::IOS) << QSizeF(393, 852) << 0.0 << false << 38.0;
}

void TestAyahTrayMotion::sheetFloatsOnlyOnAPortraitPhoneWithAnInset()
{
    QFETCH(int, platform);
    QFETCH(QSizeF, size);
    QFETCH(double, inset);
    QFETCH(bool, floating);
    QFETCH(double, bottom);
    const AyahTraySheet sheet = AyahTraySheet::onFoot(AyahTraySheet::Platform(platform), size, inset);
    QCOMPARE(sheet.floating, floating);
    QCOMPARE(sheet.top, 38.0);
    QCOMPARE(sheet.bottom, bottom);
    QCOMPARE(sheet.inset, floating ? 8.0 : 0.0);
    if (!floating)
        QCOMPARE(sheet, AyahTraySheet::plain());
}

void TestAyahTrayMotion::sheetEqualityAndText()
{
    const AyahTraySheet a{true, 38, 47, 8};
    AyahTraySheet b = a;
    b.top = 12; // top is always 38: equality leaves it out
    QCOMPARE(a, b);
    // The hash has to leave out the same field as equality.
    QCOMPARE(qHash(a), qHash(b));
    QVERIFY(!(a == AyahTraySheet::plain()));
    QCOMPARE(a.toString(), QStringLiteral("AyahTraySheet(floating: true, top: 38, bottom: 47, inset: 8)"));
    // The first flag keeps the top pair of radii and the second the bottom pair; with no arguments
    // both are kept.
    QCOMPARE(a.radius(false, true), (AyahTrayCornerRadii{0, 0, 47, 47}));
    QCOMPARE(a.radius(), (AyahTrayCornerRadii{38, 38, 47, 47}));
    QCOMPARE(a.radius(true, false), (AyahTrayCornerRadii{38, 38, 0, 0}));
}

void TestAyahTrayMotion::shapeStaysInsideItsBox()
{
    const QRectF box(10, 20, 300, 200);
    const QPainterPath path = ayahTrayShape(box, {38, 38, 38, 38});
    // The hundredth of a pixel absorbs rounding in the curve's control points.
    QVERIFY(box.adjusted(-0.01, -0.01, 0.01, 0.01).contains(path.boundingRect()));
    QVERIFY(!path.contains(QPointF(11, 21)));   // the corner is cut
    QVERIFY(path.contains(QPointF(160, 21)));   // the edge is straight
    const QPainterPath square = ayahTrayShape(box, {0, 0, 0, 0});
    QVERIFY(square.contains(QPointF(10.5, 20.5)));
    // Radii larger than the box never fold the path over.
    QVERIFY(ayahTrayShape(QRectF(0, 0, 40, 20), {38, 38, 38, 38}).contains(QPointF(20, 10)));
}

void TestAyahTrayMotion::shadowsFollowTheTheme()
{
    const auto light = ayahTrayShadows(QColor(200, 100, 50), false);
    // rgb() reports full alpha whatever the colour holds, so this compares the channels alone.
    // Alpha is checked separately as a rounded percentage because QColor stores it in integer
    // steps.
    QCOMPARE(light[0].color.rgb(), QColor(200, 100, 50).rgb());
    QCOMPARE(qRound(light[0].color.alphaF() * 100), 26);
    QCOMPARE(light[0].blur, 28.0);
    QCOMPARE(light[0].spread, 2.0);
    QCOMPARE(light[1].offset, QPointF(0, 8));
    QCOMPARE(qRound(light[1].color.alphaF() * 100), 12);
    const auto dark = ayahTrayShadows(QColor(200, 100, 50), true);
    QCOMPARE(qRound(dark[0].color.alphaF() * 100), 10);
    QCOMPARE(dark[0].blur, 16.0);
    QCOMPARE(dark[0].spread, 0.0);
    QCOMPARE(qRound(dark[1].color.alphaF() * 100), 22);
    QCOMPARE(dark[1].blur, 18.0);
}

void TestAyahTrayMotion::switchFadesAFloatingTrayAndSlidesADockedOne_data()
{
    QTest::addColumn<bool>("going");
    QTest::addColumn<bool>("docked");
    QTest::addColumn<double>("velocity");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<double>("translation");

    QTest::newRow("shown") << false << false << 0.0 << 0.4 << 1.0 << 0.0;
    QTest::newRow("floating, exit starts") << true << false << 0.0 << 1.0 << 1.0 << 0.0;
    // On exit the value runs from 1 down to 0, and the fade is over after 7/18 of it. At 1 - 7/36
    // half of that has passed, hence opacity 0.5.
    QTest::newRow("floating, half faded at 7/36") << true << false << 0.0 << 1 - 7.0 / 36 << 0.5 << 0.0;
    QTest::newRow("floating, gone at 7/18 (140 of 360 ms)") << true << false << 0.0 << 1 - 7.0 / 18 << 0.0 << 0.0;
    // A docked tray stays opaque and travels instead: translation 0 at value 1, and 1, its full
    // way, at value 0.
    QTest::newRow("docked, end") << true << true << 0.0 << 0.0 << 1.0 << 1.0;
    QTest::newRow("docked, start") << true << true << 900.0 << 1.0 << 1.0 << 0.0;
}

void TestAyahTrayMotion::switchFadesAFloatingTrayAndSlidesADockedOne()
{
    QFETCH(bool, going);
    QFETCH(bool, docked);
    QFETCH(double, velocity);
    QFETCH(double, value);
    QFETCH(double, opacity);
    QFETCH(double, translation);
    const AyahTraySwitchFrame f = ayahTraySwitchFrame(going, docked, velocity, 900, value);
    // An absolute tolerance is needed because a fade that ends in rounding residue would fail a
    // relative comparison with 0.0.
    QVERIFY2(qAbs(f.opacity - opacity) < 1e-9, qPrintable(QString::number(f.opacity)));
    QVERIFY2(qAbs(f.translation - translation) < 1e-9, qPrintable(QString::number(f.translation)));
    QCOMPARE(f.acceptsPointers, !going);
}

void TestAyahTrayMotion::grabberLabelsAndRise()
{
    QCOMPARE(ayahTrayGrabberLabel(0), QStringLiteral("تكبير البطاقة"));
    QCOMPARE(ayahTrayGrabberLabel(1), QStringLiteral("تكبير البطاقة"));
    // The last detent offers the way back to normal size, in step with the grabber tap, which
    // returns to detent 0 after three taps.
    QCOMPARE(ayahTrayGrabberLabel(2), QStringLiteral("إعادة البطاقة إلى حجمها"));
    // The offset is the part of the rise still to go: (1 - 0.25) × 40 = 30. Progress past 1 is
    // held at 0, so an overshoot does not lift the tray beyond its place.
    QCOMPARE(ayahTrayRiseOffset(0.25, 40), 30.0);
    QCOMPARE(ayahTrayRiseOffset(1.5, 40), 0.0);
    QCOMPARE(ayahTrayRiseOffset(0, 0), 0.0);
    // A fling's momentum moves a docked tray further early on.
    QVERIFY(ayahTraySwitchFrame(true, true, 3000, 900, 0.9).translation
            > ayahTraySwitchFrame(true, true, 0, 900, 0.9).translation);
}

void TestAyahTrayMotion::clipsOpenOnTheFreeEdge()
{
    // The clip reaches 60 past three sides and stops flush at the fourth: width 60 + 100 + 60 =
    // 220, height 60 + 50 = 110. With true the bottom edge is flush, with false the top edge. The
    // side clip instead keeps the width and opens above and below, 60 + 50 + 60 = 170.
    QCOMPARE(ayahTrayOpenEdgeClip(QSizeF(100, 50), true), QRectF(-60, -60, 220, 110));
    QCOMPARE(ayahTrayOpenEdgeClip(QSizeF(100, 50), false), QRectF(-60, 0, 220, 110));
    QCOMPARE(ayahTraySideClip(QSizeF(100, 50)), QRectF(0, -60, 100, 170));
}

void TestAyahTrayMotion::switchReadsTheExitOncePerRemoval()
{
    AyahTraySheetSwitch sheetSwitch;
    sheetSwitch.setScreenHeight(900);
    sheetSwitch.setValue(1);
    // Both exit values are static and have to be in place before setReversing(true), which is when
    // the switch takes them.
    AyahTraySheetSwitch::setExitDocked(true);
    AyahTraySheetSwitch::setExitVelocity(1800);

    sheetSwitch.setReversing(true);
    QVERIFY(sheetSwitch.going());
    QVERIFY(sheetSwitch.dockedAtExit());
    QCOMPARE(sheetSwitch.exitVelocity(), 1800.0);
    // Taking the velocity resets the shared one to zero, so a fling cannot leak into a later
    // removal. The switch keeps its own copy for the rest of this exit.
    QCOMPARE(AyahTrayExit::velocity(), 0.0);
    sheetSwitch.setValue(0.5);
    QCOMPARE(sheetSwitch.heldValue(), 1.0); // the reader's transition stays at fully shown
    QCOMPARE(sheetSwitch.opacity(), 1.0);   // docked: slides, never fades
    QVERIFY(sheetSwitch.translation() > 0);
    QVERIFY(!sheetSwitch.acceptsPointers());

    // Shown again, then removed floating: no velocity unless another fling set one.
    sheetSwitch.setReversing(false);
    QVERIFY(!sheetSwitch.going());
    // Once the exit is called off, the held value follows the real one again.
    QCOMPARE(sheetSwitch.heldValue(), 0.5);
    QVERIFY(sheetSwitch.acceptsPointers());
    AyahTraySheetSwitch::setExitDocked(false);
    sheetSwitch.setValue(1);
    sheetSwitch.setReversing(true);
    QCOMPARE(sheetSwitch.exitVelocity(), 0.0);
    // The end of the floating fade, 7/18 into the exit; with the docked flag now false the tray
    // fades in place and its translation stays 0.
    sheetSwitch.setValue(1 - 7.0 / 18);
    QVERIFY(qAbs(sheetSwitch.opacity()) < 1e-9);
    QCOMPARE(sheetSwitch.translation(), 0.0);
}

// Runs without an application object, which suffices because these tests need no event loop or
// window. A test that does would need another main macro.
QTEST_APPLESS_MAIN(TestAyahTrayMotion)
#include "tst_ayah_tray_motion.moc"
