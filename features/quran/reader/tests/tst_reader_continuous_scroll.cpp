// The continuous scroll's rules over fake ports: the slots, the page that follows the column
// (one page at a time while it moves, the rest at rest), a drag pausing the auto-scroll, the
// layout choice, the reflow hooks and the hoisted chrome's index tabs.

#include "features/quran/reader/reader_continuous_scroll.h"

#include <QtTest/QtTest>

#include <memory>

using namespace sq;

namespace {

constexpr double kColumnSlot = 1000;

struct ColumnRig
{
    bool mounted = true;
    bool ignoring = false;
    bool attached = true;
    double slot = kColumnSlot;
    int page = 10;
    QList<int> navigated;
    QList<int> precached;
    QList<int> arrived;
    bool autoScrolling = false;
    int pauses = 0;
    bool setting = false;
    bool reflowOn = false;
    double reflowZoom = 1.0;
    bool applied = false;
    QList<bool> switches;
    bool trayActive = false;
    QList<int> pressed;
    QList<int> bookmarks;
    int bookmarkSheets = 0;
    QList<int> tabs;
    bool trayKept = false;
    ManualClock clock;
    std::unique_ptr<ReaderContinuousScroll> scroll;

    ColumnRig()
    {
        ReaderContinuousScroll::Ports p;
        p.mounted = [this] { return mounted; };
        p.ignoring = [this] { return ignoring; };
        p.attached = [this] { return attached; };
        p.slotHeight = [this] { return slot; };
        p.currentPage = [this] { return page; };
        p.navigate = [this](int to) {
            navigated << to;
            page = to;
        };
        p.precache = [this](int to) { precached << to; };
        p.arrive = [this](int to) { arrived << to; };
        p.autoScrolling = [this] { return autoScrolling; };
        p.pauseAutoScroll = [this] { ++pauses; };
        p.effective = [this](bool on) { return mounted && (on || reflowOn); };
        p.applied = [this] { return applied; };
        p.applySwitch = [this](bool continuous) {
            switches << continuous;
            applied = continuous;
        };
        p.settingOn = [this] { return setting; };
        p.reflowZoom = [this] { return reflowZoom; };
        p.trayActive = [this] { return trayActive; };
        p.reflowPress = [this](int at, QPointF, bool) { pressed << at; };
        p.reflowTrayKept = [this] { return trayKept; };
        p.toggleBookmark = [this](int at) { bookmarks << at; };
        p.openBookmarks = [this] { ++bookmarkSheets; };
        p.openIndexAt = [this](int tab) { tabs << tab; };
        scroll = std::make_unique<ReaderContinuousScroll>(std::move(p), clock);
    }
    // The offset at which `gone` slots of the column have left the top.
    static double at(double gone) { return gone * kColumnSlot; }
};

} // namespace

class TestReaderContinuousScroll : public QObject
{
    Q_OBJECT

private slots:
    void slotsFollowTheWidth_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<double>("pageWidth");
        QTest::addColumn<double>("extent");
        // 820 × 117 ÷ 80 + 36 = 1235.25, laid out on whole pixels.
        QTest::newRow("900 wide") << 900.0 << QSizeF(900, 1200) << 820.0 << 1236.0;
        QTest::newRow("200 wide") << 200.0 << QSizeF(200, 600) << 240.0 << 387.0;
        QTest::newRow("a narrow column in a wide window") << 500.0 << QSizeF(1400, 900) << 500 - 2 * 14.4 * 1.28
                                                          << std::ceil((500 - 2 * 14.4 * 1.28) * 117 / 80 + 36);
    }
    void slotsFollowTheWidth()
    {
        QFETCH(double, width);
        QFETCH(QSizeF, window);
        QFETCH(double, pageWidth);
        QFETCH(double, extent);
        const ReaderContinuousSlot slot = ReaderContinuousSlot::of(width, window);
        QCOMPARE(slot.pageWidth, pageWidth);
        QCOMPARE(slot.extent, extent);
        QCOMPARE(slot.band, 36.0);
        QCOMPARE(slot.scale, 1.0);
        QCOMPARE(slot.top, 0.0);
        QCOMPARE(slot.shift, 0.0);
    }

    // Slowly from page 10: the page turns to 11 once half of page 10 has left the top.
    void aSlowScrollTurnsAtHalfASlot()
    {
        ColumnRig rig;
        for (double s : {9.0, 9.2, 9.49})
            rig.scroll->onScroll(ColumnRig::at(s));
        QVERIFY(rig.navigated.isEmpty());
        rig.scroll->onScroll(ColumnRig::at(9.51));
        QCOMPARE(rig.navigated, QList<int>{11});
        QCOMPARE(rig.precached, QList<int>{11});
        QCOMPARE(rig.arrived, QList<int>{11});
        rig.scroll->onScroll(ColumnRig::at(9.8), true);
        QCOMPARE(rig.navigated.size(), 1);
    }

    // A fling from page 10 to 30: its first frame passes half of page 10 (11), the next ones
    // leap more than a page each (nothing), and at rest the page is 30.
    void aFlingMovesOnePageThenLandsAtRest()
    {
        ColumnRig rig;
        rig.scroll->onScroll(ColumnRig::at(9.6));
        for (double s = 12.0; s <= 29.0; s += 2.5)
            rig.scroll->onScroll(ColumnRig::at(s));
        QCOMPARE(rig.navigated, QList<int>{11});
        rig.scroll->onScroll(ColumnRig::at(29.0), true);
        QCOMPARE(rig.navigated, (QList<int>{11, 30}));
        // Past the last page the page stays the last.
        rig.scroll->onScroll(ColumnRig::at(640), true);
        QCOMPARE(rig.navigated.last(), 602);
    }

    void nothingFollowsWhileTheColumnIsNotTheUsers_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("a jump or a lock") << "ignoring";
        QTest::newRow("no view") << "detached";
        QTest::newRow("no slot yet") << "slot";
        QTest::newRow("torn down") << "unmounted";
    }
    void nothingFollowsWhileTheColumnIsNotTheUsers()
    {
        QFETCH(QString, why);
        ColumnRig rig;
        rig.ignoring = why == u"ignoring";
        rig.attached = why != u"detached";
        rig.slot = why == u"slot" ? 0 : kColumnSlot;
        rig.mounted = why != u"unmounted";
        rig.scroll->onScroll(ColumnRig::at(9.6), true);
        rig.scroll->onScroll(std::numeric_limits<double>::quiet_NaN(), true);
        QVERIFY(rig.navigated.isEmpty());
    }

    void aDragPausesOnlyARun()
    {
        ColumnRig rig;
        rig.scroll->userDragStarted();
        QCOMPARE(rig.pauses, 0);
        rig.autoScrolling = true;
        rig.scroll->userDragStarted();
        QCOMPARE(rig.pauses, 1);
    }

    // With "reader_single_page" off, a reflow zoom from 1.0 to 1.2 brings the continuous
    // layout only when the reflow view is on; below 1.1 the reflow tray's page is forgotten.
    void theLayoutFollowsTheSettingAndTheReflowZoom()
    {
        ColumnRig rig;
        rig.scroll->onReaderModeSetting(true);
        QCOMPARE(rig.switches, QList<bool>{true});
        rig.scroll->onReaderModeSetting(true);
        QCOMPARE(rig.switches.size(), 1);
        rig.scroll->onReaderModeSetting(false);
        QCOMPARE(rig.switches, (QList<bool>{true, false}));

        rig.reflowZoom = 1.2;
        rig.scroll->onReflowZoom();
        QCOMPARE(rig.switches.size(), 2);
        rig.reflowOn = true;
        rig.scroll->onReflowZoom();
        QCOMPARE(rig.switches, (QList<bool>{true, false, true}));

        rig.scroll->trayWalkHanded(44);
        QCOMPARE(rig.scroll->reflowTrayPage(), 44);
        rig.reflowZoom = 1.0;
        rig.reflowOn = false;
        rig.scroll->onReflowZoom();
        QCOMPARE(rig.scroll->reflowTrayPage(), 0);
        QCOMPARE(rig.switches.last(), false);
        // Below the reflow zoom a walked tray moves no hidden leaf.
        rig.scroll->trayWalkHanded(45);
        QCOMPARE(rig.scroll->reflowTrayPage(), 0);
    }

    void theReflowViewsHooks()
    {
        ColumnRig rig;
        rig.scroll->reflowPageChanged(77);
        QCOMPARE(rig.navigated, QList<int>{77});
        QCOMPARE(rig.arrived, QList<int>{77});
        QVERIFY(rig.precached.isEmpty());

        rig.scroll->reflowPressed(78, QPointF(5, 5));
        QCOMPARE(rig.pauses, 1);
        QCOMPARE(rig.pressed, QList<int>{78});
        QCOMPARE(rig.scroll->reflowTrayPage(), 78);
        rig.trayActive = true;
        rig.scroll->reflowPressed(79, QPointF(5, 5));
        QCOMPARE(rig.pressed.size(), 1);
        QCOMPARE(rig.pauses, 1);
    }

    // The hidden leaf's page is let go 600 ms after its tray closed, only once nothing holds it
    // then (a tray, a range, a slide); a press in the meantime keeps it.
    void theTrayPageIsReleasedOnceSettled()
    {
        ColumnRig rig;
        rig.scroll->reflowPressed(78, QPointF(5, 5));
        rig.trayKept = true;
        rig.scroll->releaseReflowTrayPage();
        rig.clock.advance(600);
        QCOMPARE(rig.scroll->reflowTrayPage(), 78);
        rig.trayKept = false;
        rig.clock.advance(1000);
        QCOMPARE(rig.scroll->reflowTrayPage(), 78);
        rig.scroll->releaseReflowTrayPage();
        rig.clock.advance(599);
        QCOMPARE(rig.scroll->reflowTrayPage(), 78);
        rig.clock.advance(1);
        QCOMPARE(rig.scroll->reflowTrayPage(), 0);

        rig.scroll->reflowPressed(80, QPointF(5, 5));
        rig.scroll->releaseReflowTrayPage();
        rig.clock.advance(300);
        rig.scroll->reflowPressed(81, QPointF(5, 5));
        rig.clock.advance(600);
        QCOMPARE(rig.scroll->reflowTrayPage(), 81);
        QCOMPARE(rig.clock.pendingTimers(), 0);
    }

    // The hoisted chrome's chips: the surah chip opens the surahs, the juz chip the juz, the
    // page plate the thumuns and the hizb label the hizbs.
    void theHoistedChromesActions()
    {
        ColumnRig rig;
        rig.scroll->openSurahIndex();
        rig.scroll->openJuzIndex();
        rig.scroll->openThumunIndex();
        rig.scroll->openHizbIndex();
        QCOMPARE(rig.tabs, (QList<int>{0, 2, 4, 3}));
        rig.scroll->toggleCurrentBookmark();
        rig.scroll->openBookmarks();
        QCOMPARE(rig.bookmarks, QList<int>{10});
        QCOMPARE(rig.bookmarkSheets, 1);
    }
};

QTEST_GUILESS_MAIN(TestReaderContinuousScroll)
#include "tst_reader_continuous_scroll.moc"
