/*
 * Checks the guide's registries of targets, states and actions, and the pure layout, motion and
 * painting rules beside them. A registry test puts functions under a "t." key through
 * Registrations and then queries that key. The registries are reached through static functions and
 * outlive a test, so whatever it adds must be gone before the next one starts. The rule tests are
 * mostly tables: a _data slot supplies rows and the slot of the same name compares each one.
 */
#include "core/guide/guide_actions.h"
#include "core/guide/guide_motion.h"
#include "core/guide/guide_painters.h"
#include "core/guide/guide_targets.h"

#include <QtCore/QPromise>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <vector>

using namespace sq;

namespace {

GuideTargets::RectFn fixed(QRectF r)
{
    return [r]() -> std::optional<QRectF> { return r; };
}

// Unregisters everything a test registered, even when it fails half-way.
struct Registrations
{
    std::vector<GuideRemover> removers;
    ~Registrations()
    {
        for (auto& r : removers)
            if (r)
                r();
    }
    // The reference points into the vector, so it holds only until the next add(). A test that
    // calls a remover early must then empty it, or the destructor would call it a second time.
    GuideRemover& add(GuideRemover r)
    {
        removers.push_back(std::move(r));
        return removers.back();
    }
};

} // namespace

class TestGuideRegistries : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this pair around each test function and each data row, so the clipping rows
    // can rely on a window of exactly 800 x 600.
    void init() { GuideTargets::setWindowRectForTesting(QRectF(0, 0, 800, 600)); }
    void cleanup() { GuideTargets::setWindowRectForTesting(std::nullopt); }

    void bestSourceIsTheLargestVisibleNewestAmongEquals()
    {
        Registrations regs;
        regs.add(GuideTargets::provide("t.key", fixed(QRectF(10, 10, 100, 50))));
        // Both rectangles cover 100 x 50 = 5000, so size cannot decide and the later registration
        // must win.
        GuideRemover& newer = regs.add(GuideTargets::provide("t.key", fixed(QRectF(300, 10, 100, 50))));
        QCOMPARE(GuideTargets::rectOf("t.key"), QRectF(300, 10, 100, 50));
        newer();
        newer = {};
        QCOMPARE(GuideTargets::rectOf("t.key"), QRectF(10, 10, 100, 50));
        // A larger copy wins over the newer smaller one.
        regs.add(GuideTargets::provide("t.key", fixed(QRectF(0, 100, 50, 50))));
        QCOMPARE(GuideTargets::rectOf("t.key"), QRectF(10, 10, 100, 50));
    }

    void rectanglesAreClippedToTheWindow_data()
    {
        QTest::addColumn<QRectF>("raw");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QRectF>("clipped");
        QTest::newRow("half outside") << QRectF(-50, 100, 100, 40) << true << QRectF(0, 100, 50, 40);
        // The window ends at y = 600, so 600 - 592.1 = 7.9 remains here and 600 - 592 = 8 in the
        // next row. The pair puts the smallest visible height that still counts at 8.
        QTest::newRow("7.9 inside is absent") << QRectF(100, 592.1, 100, 40) << false << QRectF();
        QTest::newRow("8 inside is kept") << QRectF(100, 592, 100, 40) << true << QRectF(100, 592, 100, 8);
        QTest::newRow("empty") << QRectF(10, 10, 0, 40) << false << QRectF();
        QTest::newRow("not finite") << QRectF(10, 10, qInf(), 40) << false << QRectF();
    }
    void rectanglesAreClippedToTheWindow()
    {
        QFETCH(QRectF, raw);
        QFETCH(bool, present);
        QFETCH(QRectF, clipped);
        Registrations regs;
        regs.add(GuideTargets::provide("t.clip", fixed(raw)));
        const auto r = GuideTargets::rectOf("t.clip");
        QCOMPARE(r.has_value(), present);
        if (present)
            QCOMPARE(*r, clipped);
    }

    void outlineAndIdentityFollowTheBestSource()
    {
        Registrations regs;
        QPainterPath path;
        path.addEllipse(QRectF(10, 10, 40, 40));
        regs.add(GuideTargets::provide("t.out", fixed(QRectF(10, 10, 40, 40)),
                                       [path]() -> std::optional<QPainterPath> { return path; }));
        QVERIFY(GuideTargets::outlineOf("t.out").has_value());
        // This source covers 40000 against 1600 and has no outline function. The outline must come
        // from the best source alone, so the smaller source's ellipse may not stand in for it.
        regs.add(GuideTargets::provide("t.out", fixed(QRectF(100, 100, 200, 200))));
        QVERIFY(!GuideTargets::outlineOf("t.out").has_value());
        const GuideSourceRef a = GuideTargets::identityOf("t.out");
        QVERIFY(a);
        QCOMPARE(GuideTargets::identityOf("t.out"), a);
        QVERIFY(!GuideTargets::identityOf("t.never"));
        QVERIFY(!GuideTargets::rectOf("t.never"));
    }

    void stateIsTheNewestFunctionsValue()
    {
        Registrations regs;
        regs.add(GuideTargets::provideState("t.state", [] { return QVariant(1); }));
        // States have no size to compare, so registration order alone decides: 2 hides 1 until its
        // remover runs.
        GuideRemover& newer = regs.add(GuideTargets::provideState("t.state", [] { return QVariant(2); }));
        QCOMPARE(GuideTargets::stateOf("t.state"), QVariant(2));
        newer();
        newer = {};
        QCOMPARE(GuideTargets::stateOf("t.state"), QVariant(1));
        QVERIFY(!GuideTargets::stateOf("t.none").isValid());
    }

    void itemRectanglesHonourHidingAncestors()
    {
        QQuickWindow window;
        window.resize(400, 300);
        auto* outer = new QQuickItem(window.contentItem());
        outer->setSize(QSizeF(400, 300));
        auto* inner = new QQuickItem(outer);
        inner->setPosition(QPointF(20, 30));
        auto* item = new QQuickItem(inner);
        item->setPosition(QPointF(5, 5));
        item->setSize(QSizeF(60, 40));
        // Positions add up through the parents: 20 + 5 = 25 and 30 + 5 = 35. The middle item has
        // no size of its own, and that must not hide its child.
        QCOMPARE(GuideTargets::rectOfContext(item), QRectF(25, 35, 60, 40));
        // A nearly transparent ancestor, at 0.001, must still yield a rectangle; at 0 it must not.
        outer->setOpacity(0.001);
        QVERIFY(GuideTargets::rectOfContext(item).has_value());
        outer->setOpacity(0);
        QVERIFY(!GuideTargets::rectOfContext(item).has_value());
        outer->setOpacity(1);
        // Not visible (offstage) hides even under a nearer ancestor at full opacity.
        outer->setVisible(false);
        QVERIFY(GuideTargets::hiddenByAncestor(item));
        outer->setVisible(true);
        item->setSize(QSizeF(0, 40));
        QVERIFY(!GuideTargets::rectOfContext(item).has_value());
    }

    void actionsRunOneAfterAnother()
    {
        Registrations regs;
        QStringList log;
        auto first = std::make_shared<QPromise<void>>();
        regs.add(GuideActions::provide("t.act", [&log, first] {
            log << "A";
            first->start();
            return first->future();
        }));
        regs.add(GuideActions::provide("t.act", [&log] {
            log << "B";
            return guideDone();
        }));
        QFuture<void> run = GuideActions::run("t.act");
        // run() calls the first action before it returns, and the second must wait until the first
        // one's future finishes.
        QCOMPARE(log, QStringList{"A"});
        QVERIFY(!run.isFinished());
        first->finish();
        QTRY_VERIFY(run.isFinished());
        QCOMPARE(log, (QStringList{"A", "B"}));
        QVERIFY(GuideActions::run("t.nothing").isFinished());
    }

    void aFailingActionEndsTheRun()
    {
        Registrations regs;
        bool secondRan = false;
        // The action throws instead of returning a failed future; run() must turn that into a
        // finished future carrying the message. The return type is spelled out because a body that
        // only throws would deduce void.
        regs.add(GuideActions::provide("t.fail", []() -> QFuture<void> { throw std::runtime_error("tray gone"); }));
        regs.add(GuideActions::provide("t.fail", [&secondRan] {
            secondRan = true;
            return guideDone();
        }));
        QFuture<void> run = GuideActions::run("t.fail");
        QVERIFY(run.isFinished());
        QCOMPARE(guideFailureOf(run), QStringLiteral("tray gone"));
        QVERIFY(!secondRan);
    }

    // --- pure rules -------------------------------------------------------------------------

    void spotlightRadius_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("shape");
        QTest::addColumn<double>("radius");
        // The rows fit half the shorter side with a ceiling of 26: 40 / 2 = 20, while 80 / 2 = 40
        // is cut to 26. The circle takes 50 / 2 = 25.
        QTest::newRow("300x40 rect") << QRectF(0, 0, 300, 40) << int(GuideShape::Rect) << 20.0;
        QTest::newRow("300x80 rect") << QRectF(0, 0, 300, 80) << int(GuideShape::Rect) << 26.0;
        QTest::newRow("50x50 circle") << QRectF(0, 0, 50, 50) << int(GuideShape::Circle) << 25.0;
    }
    void spotlightRadius()
    {
        QFETCH(QRectF, rect);
        QFETCH(int, shape);
        QFETCH(double, radius);
        QCOMPARE(guideSpotlightRadius(rect, GuideShape(shape)), radius);
    }

    void spotlightRectangleGrowsMakesCirclesSquareAndStaysInside()
    {
        const QSizeF window(800, 600);
        QCOMPARE(guideSpotlightRect(QRectF(100, 100, 60, 20), 8, GuideShape::Rect, window), QRectF(92, 92, 76, 36));
        // The circle's side is the longer one, 60, about the same centre (130, 110), so y becomes
        // 110 - 30 = 80.
        QCOMPARE(guideSpotlightRect(QRectF(100, 100, 60, 20), 0, GuideShape::Circle, window), QRectF(100, 80, 60, 60));
        QCOMPARE(guideSpotlightRect(QRectF(0, 0, 800, 600), -24, GuideShape::Rect, window), QRectF(24, 24, 752, 552));
        // Growing by 8 would span -8 to 808 across; the result is held 4 inside each window edge,
        // so the width is 800 - 8 = 792.
        QCOMPARE(guideSpotlightRect(QRectF(0, 0, 800, 600), 8, GuideShape::Rect, window), QRectF(4, 4, 792, 592));
    }

    void trackingMovesThirtyPercentAndSnapsWithinHalfAPixel()
    {
        const QRectF target(100, 0, 50, 50);
        QCOMPARE(guideTrackStep(QRectF(0, 0, 50, 50), target), QRectF(30, 0, 50, 50));
        // 0.6 away is more than half a pixel, so the snap is judged after the step: 99.4 + 0.18 =
        // 99.58 leaves 0.42.
        QCOMPARE(guideTrackStep(QRectF(99.4, 0, 50, 50), target), target);
    }

    void cardWidth_data()
    {
        QTest::addColumn<double>("window");
        QTest::addColumn<double>("width");
        // The rows fit the window's width less 32, kept between 0 and 420: 360 - 32 = 328, 1200 -
        // 32 = 1168 is cut to 420, and 20 - 32 = -12 becomes 0.
        QTest::newRow("360") << 360.0 << 328.0;
        QTest::newRow("1200") << 1200.0 << 420.0;
        QTest::newRow("20") << 20.0 << 0.0;
    }
    void cardWidth()
    {
        QFETCH(double, window);
        QFETCH(double, width);
        QCOMPARE(guideCardWidth(window), width);
    }

    void cardPlacement_data()
    {
        QTest::addColumn<QRectF>("target");
        QTest::addColumn<bool>("hasTarget");
        QTest::addColumn<QPointF>("place");
        // Window 800 x 600, card 300 x 150, bottom inset 10.
        QTest::newRow("no target: centred") << QRectF() << false << QPointF(250, 225);
        // The card goes 18 below the target's bottom, 150 + 18 = 168, and is centred on it: 400 -
        // 150 = 250.
        QTest::newRow("below the target") << QRectF(300, 100, 200, 50) << true << QPointF(250, 168);
        // Below would need 530 + 18 + 150 = 698, past the window, so the card sits above: 480 - 18
        // - 150 = 312.
        QTest::newRow("near the bottom: above") << QRectF(300, 480, 200, 50) << true << QPointF(250, 312);
        // Neither side has room, so the card is pinned 16 above the bottom inset: 600 - 10 - 16 -
        // 150 = 424.
        QTest::newRow("filling the window: pinned") << QRectF(4, 4, 792, 592) << true << QPointF(250, 424);
        QTest::newRow("near the left edge") << QRectF(0, 100, 40, 40) << true << QPointF(16, 158);
    }
    void cardPlacement()
    {
        QFETCH(QRectF, target);
        QFETCH(bool, hasTarget);
        QFETCH(QPointF, place);
        const auto t = hasTarget ? std::optional<QRectF>(target) : std::nullopt;
        QCOMPARE(guideCardPlacement(QSizeF(800, 600), QSizeF(300, 150), t, 0, 10), place);
    }

    void poses_data()
    {
        QTest::addColumn<int>("gesture");
        QTest::addColumn<double>("x");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<double>("press");
        QTest::addColumn<double>("wave");
        QTest::addColumn<double>("ring");
        QTest::addColumn<double>("visible");
        QTest::addColumn<double>("sweep");
        // Spotlight (100, 100, 200, 100): centre (200, 150); travel = min(72, 120) = 72.
        QTest::newRow("tap pressed") << int(GuideGesture::Tap) << 0.3 << QPointF(200, 150) << 1.0 << -1.0 << -1.0
                                     << 1.0 << -1.0;
        QTest::newRow("tap released, ripple") << int(GuideGesture::Tap) << 0.56 << QPointF(200, 150) << 0.0 << 0.5
                                              << -1.0 << 1.0 << -1.0;
        QTest::newRow("long press arc") << int(GuideGesture::LongPress) << 0.44 << QPointF(200, 150) << 1.0 << -1.0
                                        << 0.5 << 1.0 << -1.0;
        // Swipes and drags run half the travel, 36, to either side of the centre: 200 - 36 = 164
        // here, then 200 + 36 = 236, and 150 - 36 = 114 for the drag up.
        QTest::newRow("swipe starts left") << int(GuideGesture::SwipeForward) << 0.1 << QPointF(164, 150) << 0.0
                                           << -1.0 << -1.0 << 1.0 << -1.0;
        QTest::newRow("swipe ends right") << int(GuideGesture::SwipeForward) << 0.75 << QPointF(236, 150) << 0.5
                                          << -1.0 << -1.0 << 1.0 << -1.0;
        QTest::newRow("drag up ends high") << int(GuideGesture::DragUp) << 0.7 << QPointF(200, 114) << 1.0 << -1.0
                                           << -1.0 << 1.0 << -1.0;
        // The end point (-0.8, 0.8) counts in half sizes from the centre: 200 - 0.8 * 100 = 120
        // and 150 + 0.8 * 50 = 190.
        QTest::newRow("hold drag arrives") << int(GuideGesture::HoldDrag) << 0.8 << QPointF(120, 190) << 1.0 << -1.0
                                           << -1.0 << 1.0 << 1.0;
    }
    void poses()
    {
        QFETCH(int, gesture);
        QFETCH(double, x);
        QFETCH(QPointF, point);
        QFETCH(double, press);
        QFETCH(double, wave);
        QFETCH(double, ring);
        QFETCH(double, visible);
        QFETCH(double, sweep);
        const auto pose = guidePoseOf(GuideGesture(gesture), QRectF(100, 100, 200, 100), QPointF(0, 0),
                                      QPointF(-0.8, 0.8), x);
        QVERIFY(pose);
        QVERIFY2(QLineF(pose->point, point).length() < 1e-6, qPrintable(QStringLiteral("%1,%2").arg(pose->point.x()).arg(pose->point.y())));
        QCOMPARE(pose->press, press);
        QCOMPARE(pose->wave, wave);
        QCOMPARE(pose->ring, ring);
        QCOMPARE(pose->visible, visible);
        QCOMPARE(pose->sweep, sweep);
    }

    void pinchSpreadsTwoFingersThenTapsWithOne()
    {
        const QRectF s(100, 100, 200, 100); // span = min(32, 84) = 32
        const auto start = guidePoseOf(GuideGesture::Pinch, s, {}, {}, 0.1);
        QVERIFY(start && start->second);
        // The fingers start half the span apart, 32 / 2 = 16, and have reached the full 32 by 0.5.
        QVERIFY(qAbs(QLineF(start->point, *start->second).length() - 16) < 0.01); // u is unit to three places
        const auto spread = guidePoseOf(GuideGesture::Pinch, s, {}, {}, 0.5);
        QVERIFY(qAbs(QLineF(spread->point, *spread->second).length() - 32) < 0.01);
        const auto tapping = guidePoseOf(GuideGesture::Pinch, s, {}, {}, 0.7);
        QVERIFY(!tapping->second);
        QCOMPARE(tapping->point, QPointF(200, 150));
        QVERIFY(!guidePoseOf(GuideGesture::None, s, {}, {}, 0.5));
    }

    void aSpotlightUnderOnePixelDimsTheWholeWindow()
    {
        QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        GuideFrame frame;
        // A width of 0.5 is below one pixel, so no hole may be cut: the pixel at (50, 50), where
        // the spotlight lies, must go dark like the rest.
        frame.spotlight = QRectF(50, 20, 0.5, 60);
        {
            QPainter p(&image);
            paintGuideSpotlight(p, image.size(), frame, guideScrimColor(false), QColor(Qt::red));
        }
        QVERIFY(qGray(image.pixel(50, 50)) < 120);
        frame.spotlight = QRectF(40, 20, 80, 60);
        frame.radius = 20;
        image.fill(Qt::white);
        {
            QPainter p(&image);
            paintGuideSpotlight(p, image.size(), frame, guideScrimColor(false), QColor(Qt::red));
        }
        // (80, 50) is the centre of the 80 x 60 spotlight and must keep the original white, while
        // the corner is dimmed.
        QCOMPARE(image.pixel(80, 50), QColor(Qt::white).rgb());
        QVERIFY(qGray(image.pixel(5, 5)) < 120);
    }
};

QTEST_MAIN(TestGuideRegistries)
#include "tst_guide_registries.moc"
