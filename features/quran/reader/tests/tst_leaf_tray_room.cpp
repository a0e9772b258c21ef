// The room a tall leaf makes for its docked tray: the plan's key (planned again on another
// word, detent, fit height or mode, not during a hold), the spring to the dock's shift (a
// jump with reduced motion), the drag within the limits and beyond them, the fling, the
// reveal, the hidden-line counts, and a low ayah on a 500 × 900 leaf with the tray's rules.

#include "features/quran/reader/leaf_tray_room.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;

namespace {

// Ten lines of 30 from y = 100; the ayah's three lines low on the page.
QList<QRectF> leafRoomLines()
{
    return {QRectF(40, 640, 420, 30), QRectF(40, 680, 420, 30), QRectF(40, 720, 420, 30)};
}

LeafTrayRoom::Inputs leafRoomInputs()
{
    LeafTrayRoom::Inputs in;
    in.wanted = true;
    in.surah = 2;
    in.ayah = 30;
    in.words = {4};
    in.size = QSizeF(500, 900);
    in.lines = leafRoomLines();
    in.anchor = QRectF(200, 670, 52, 52);
    return in;
}

// A fixed dock: the band 100..500, the shift 200 within 0..300.
AyahTrayRoom leafRoomFixedDock(const AyahTrayRoomInputs&)
{
    AyahTrayDock dock;
    dock.bandTop = 100;
    dock.bandBottom = 500;
    dock.shift = 200;
    dock.minShift = 0;
    dock.maxShift = 300;
    return AyahTrayRoom{std::nullopt, dock};
}

struct LeafRoomRig
{
    bool reduced = false;
    int tickingOn = 0;
    LeafTrayRoom room;
    explicit LeafRoomRig(bool realRules = false)
        : room(ports(realRules))
    {
    }
    LeafTrayRoom::Ports ports(bool realRules)
    {
        LeafTrayRoom::Ports p;
        p.reducedMotion = [this] { return reduced; };
        p.ticking = [this](bool on) { tickingOn += on ? 1 : 0; };
        if (!realRules)
            p.resolve = leafRoomFixedDock;
        return p;
    }
    void settle()
    {
        for (int i = 0; i < 400 && room.animating(); ++i)
            room.advance(1.0 / 60);
    }
};

} // namespace

class TestLeafTrayRoom : public QObject
{
    Q_OBJECT

private slots:
    void keyDecidesAPlan_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("planned");
        QTest::newRow("the same inputs") << "same" << false;
        QTest::newRow("another word") << "word" << true;
        QTest::newRow("another detent") << "detent" << true;
        QTest::newRow("a fit height") << "fit" << true;
        QTest::newRow("the tray mode") << "mode" << true;
        QTest::newRow("another size") << "size" << true;
        QTest::newRow("another word during a hold") << "holdWord" << false;
        QTest::newRow("another ayah during a hold") << "holdAyah" << true;
    }
    void keyDecidesAPlan()
    {
        QFETCH(QString, change);
        QFETCH(bool, planned);
        LeafRoomRig rig;
        LeafTrayRoom::Inputs in = leafRoomInputs();
        QVERIFY(rig.room.planRoom(in));
        QCOMPARE(rig.room.planCount(), 1);
        if (change == "word")
            in.words = {5};
        else if (change == "detent")
            in.detent = 1;
        else if (change == "fit")
            in.fitHeight = 320;
        else if (change == "mode")
            in.compact = false;
        else if (change == "size")
            in.size = QSizeF(500, 880);
        else if (change == "holdWord") {
            in.holding = true;
            in.words = {6};
        } else if (change == "holdAyah") {
            in.holding = true;
            in.ayah = 31;
        }
        QVERIFY(rig.room.planRoom(in));
        QCOMPARE(rig.room.planCount(), planned ? 2 : 1);
    }

    void springsToTheDockAndBack()
    {
        LeafRoomRig rig;
        QSignalSpy shifts(&rig.room, &LeafTrayRoom::shiftChanged);
        rig.room.planRoom(leafRoomInputs());
        QVERIFY(rig.room.animating());
        QCOMPARE(rig.tickingOn, 1);
        rig.room.advance(0.05);
        QVERIFY(rig.room.shift() > 0 && rig.room.shift() < 200);
        rig.settle();
        QCOMPARE(rig.room.shift(), 200.0);
        QVERIFY(shifts.count() > 3); // it moved through the frames
        // The conditions go: the page returns.
        LeafTrayRoom::Inputs gone = leafRoomInputs();
        gone.wanted = false;
        QVERIFY(!rig.room.planRoom(gone));
        rig.settle();
        QCOMPARE(rig.room.shift(), 0.0);
        QVERIFY(!rig.room.planRoom(gone)); // nothing to do
    }

    void reducedMotionJumps()
    {
        LeafRoomRig rig;
        rig.reduced = true;
        rig.room.planRoom(leafRoomInputs());
        QVERIFY(!rig.room.animating());
        QCOMPARE(rig.room.shift(), 200.0);
        rig.room.reset(false);
        QCOMPARE(rig.room.shift(), 0.0);
    }

    // From the dock's shift of 200 (limits 0..300, band 100..500).
    void dragFlingAndReveal_data()
    {
        QTest::addColumn<QList<double>>("drags");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<int>("reveal");
        QTest::addColumn<double>("afterDrag");
        QTest::addColumn<double>("target");
        using D = QList<double>;
        QTest::newRow("within the limits: all of the travel") << D{50} << 0.0 << 0 << 150.0 << 150.0;
        // 200 − 250 = −50 is outside: the next 40 counts for 14.
        QTest::newRow("beyond the limits: 0.35 of it, snapped back") << D{250, 40} << 0.0 << 0 << -64.0 << 0.0;
        QTest::newRow("a fling adds 0.18 of the velocity") << D{10} << -500.0 << 0 << 190.0 << 280.0;
        QTest::newRow("a fling is clamped") << D{10} << 2000.0 << 0 << 190.0 << 0.0;
        QTest::newRow("reveal below: 0.8 of the band, clamped") << D{} << 0.0 << 1 << 200.0 << 300.0;
        QTest::newRow("reveal above") << D{} << 0.0 << -1 << 200.0 << 0.0;
    }
    void dragFlingAndReveal()
    {
        QFETCH(QList<double>, drags);
        QFETCH(double, velocity);
        QFETCH(int, reveal);
        QFETCH(double, afterDrag);
        QFETCH(double, target);
        LeafRoomRig rig;
        rig.room.planRoom(leafRoomInputs());
        rig.settle();
        for (double dy : drags)
            rig.room.drag(dy);
        QCOMPARE(rig.room.shift(), afterDrag);
        if (reveal)
            rig.room.reveal(reveal);
        else
            rig.room.dragEnd(velocity);
        QVERIFY(!rig.room.dragging());
        QCOMPARE(*rig.room.userTarget(), target);
        rig.settle();
        QCOMPARE(rig.room.shift(), target);
    }

    void withoutADockNothingMoves()
    {
        LeafTrayRoom::Ports p;
        p.resolve = [](const AyahTrayRoomInputs&) { return AyahTrayRoom{QRectF(0, 0, 200, 300), std::nullopt}; };
        LeafTrayRoom room(p);
        QVERIFY(room.planRoom(leafRoomInputs()));
        QVERIFY(!room.docked());
        room.drag(50);
        room.reveal(1);
        room.dragEnd(100);
        QCOMPARE(room.shift(), 0.0);
        QVERIFY(!room.userTarget());
    }

    // The lines at 655, 695 and 735 (centres), seen at y − shift against the band 100..500.
    void hiddenLinesFollowTheShift()
    {
        LeafRoomRig rig;
        QSignalSpy counted(&rig.room, &LeafTrayRoom::hiddenLinesChanged);
        rig.room.planRoom(leafRoomInputs());
        // At the dock's shift of 200: 455, 495 shown, 535 below.
        QCOMPARE(rig.room.hiddenLines(), (AyahTrayHiddenLines{0, 1}));
        QCOMPARE(counted.count(), 1);
        rig.settle();
        QCOMPARE(counted.count(), 1); // the pair did not change on the way
        rig.room.reveal(1); // target 300: 355, 395, 435
        QCOMPARE(rig.room.hiddenLines(), (AyahTrayHiddenLines{0, 0}));
        rig.room.drag(-600); // live shift while dragging: 800 → all above
        QCOMPARE(rig.room.hiddenLines(), (AyahTrayHiddenLines{3, 0}));
        rig.room.reset(false);
        QCOMPARE(rig.room.hiddenLines(), (AyahTrayHiddenLines{0, 0}));
    }

    void focusTakesTheNearestLineAndItsNeighbour()
    {
        const QList<QRectF> lines = leafRoomLines();
        QCOMPARE(LeafTrayRoom::focusRect(lines, 650), QRectF(36, 636, 428, 78));
        QCOMPARE(LeafTrayRoom::focusRect(lines, 740), QRectF(36, 676, 428, 78)); // the last: with the one before
        QCOMPARE(LeafTrayRoom::focusRect({QRectF(0, 0, 10, 10)}, 900), QRectF(-4, -4, 18, 18));
    }

    // The tray's own rules on a 500 × 900 leaf: a low ayah docks the tray and moves the page up.
    void aLowAyahOnATallLeafDocks()
    {
        LeafRoomRig rig(true);
        const auto room = rig.room.planRoom(leafRoomInputs());
        QVERIFY(room && room->isDock());
        rig.settle();
        QVERIFY(rig.room.shift() > 0);
        QCOMPARE(rig.room.shift(), room->dock->shift);
    }

    // The open tray's detent and held height reach the plan: a taller detent leaves a smaller
    // band; each ask is notified once, a closed tray's is forgotten quietly.
    void theTraysAskPlansTheRoom()
    {
        LeafRoomRig rig(true);
        QSignalSpy asked(&rig.room, &LeafTrayRoom::trayAskChanged);
        const auto low = rig.room.planRoom(leafRoomInputs());
        QVERIFY(low && low->isDock());

        rig.room.setTrayAsk(1, QVariant());
        rig.room.setTrayAsk(1, QVariant());
        QCOMPARE(asked.count(), 1);
        LeafTrayRoom::Inputs in = leafRoomInputs();
        in.detent = rig.room.askedDetent();
        in.fitHeight = rig.room.askedFitHeight();
        const auto taller = rig.room.planRoom(in);
        QVERIFY(taller && taller->isDock());
        QCOMPARE(rig.room.planCount(), 2);
        QVERIFY(taller->dock->bandBottom < low->dock->bandBottom - 20);

        rig.room.setTrayAsk(0, 230.0);
        QCOMPARE(asked.count(), 2);
        QCOMPARE(rig.room.askedDetent(), 0);
        QCOMPARE(rig.room.askedFitHeight(), std::optional<double>(230.0));
        in.detent = rig.room.askedDetent();
        in.fitHeight = rig.room.askedFitHeight();
        QVERIFY(rig.room.planRoom(in));
        QCOMPARE(rig.room.planCount(), 3);

        // Out of range or not a height: the nearest detent, no held height.
        rig.room.setTrayAsk(7, QStringLiteral("tall"));
        QCOMPARE(rig.room.askedDetent(), 2);
        QCOMPARE(rig.room.askedFitHeight(), std::nullopt);
        QCOMPARE(asked.count(), 3);

        rig.room.forgetTrayAsk();
        QCOMPARE(rig.room.askedDetent(), 0);
        QCOMPARE(asked.count(), 3);
    }

    void groundDarkensThePaperWhileSelected()
    {
        const QColor paper(200, 200, 200);
        QCOMPARE(LeafTrayRoom::groundOver(paper, false, 0), paper);
        QVERIFY(LeafTrayRoom::groundOver(paper, true, 0).red() < 200);
        QCOMPARE(LeafTrayRoom::groundOver(paper, true, 0.34), paper);
    }
};

QTEST_MAIN(TestLeafTrayRoom)
#include "tst_leaf_tray_room.moc"
