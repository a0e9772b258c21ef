/*
 * Checks when the reader's bars show and hide, by driving a ReaderBarsControl whose surroundings
 * are all replaced by plain values. A test sets the bench's flags, calls the control and reads
 * back its state; the ports are lambdas over those flags, so a change is seen at the control's
 * next query. Time moves through the manual clock and deferred work through frame(), so nothing
 * here waits or needs an event loop. The recitation rule is tested twice: as a pure function over
 * a table of inputs, then through the control, where holds, page turns and measurements also take
 * part.
 */
#include "core/async/clock.h"
#include "features/quran/chrome/reader_fold.h"
#include "features/quran/reader/reader_bars_control.h"

#include <QtTest/QtTest>

#include <stdexcept>

using namespace sq;

namespace {

// The bars over fake ports: settings, tour, recitation and overview as plain flags, the
// recited ayah's bottom as a value, frames run when told.
struct BarsBench
{
    ManualClock clock{1'000'000};
    ReaderFold fold;
    // The defaults let the idle timer hide the bars: the setting is on and no tour, recitation or
    // overview blocks it. A test changes just the flag it is about.
    bool pageChrome = true;
    bool autoHide = true;
    bool tour = false;
    bool reciting = false;
    bool overview = false;
    bool continuous = false;
    bool throwOnSync = false;
    int syncPauses = 0;
    // Off by default, so measuring the bar or placing an ayah hides nothing until a test turns the
    // rule on.
    bool ruleApplies = false;
    // Empty means there is no recited ayah to place, which is different from a bottom of 0.
    std::optional<double> recitedBottom;
    double height = 1000;
    double inset = 0;
    bool desktop = true;
    // Work handed to afterFrame waits here until frame() is called, so a test can look at the
    // state before and after it.
    std::vector<std::function<void()>> frames;
    QList<bool> reports;
    // Declared last so that it is destroyed first, while the clock, the fold and the flags its
    // ports point to are still alive.
    std::unique_ptr<ReaderBarsControl> bars;

    // The ports capture this, so a bench must stay where it was built; the tests keep it as a
    // local and never move it.
    BarsBench()
    {
        ReaderBarsControl::Ports p;
        p.clock = &clock;
        p.mounted = [] { return true; };
        p.pageChromeSetting = [this] { return pageChrome; };
        p.autoHideSetting = [this] { return autoHide; };
        p.tourRunning = [this] { return tour; };
        p.recitationRunning = [this] { return reciting; };
        p.overviewOpen = [this] { return overview; };
        p.continuousInEffect = [this] { return continuous; };
        // Counts before it throws, so a failed pause is still counted.
        p.pauseContinuousSync = [this] {
            ++syncPauses;
            if (throwOnSync)
                throw std::runtime_error("sync");
        };
        p.recitationRuleApplies = [this] { return ruleApplies; };
        p.recitedAyahBottom = [this] { return recitedBottom; };
        p.screenHeight = [this] { return height; };
        p.shellBottomInset = [this] { return inset; };
        p.afterFrame = [this](std::function<void()> fn) { frames.push_back(std::move(fn)); };
        p.fold = &fold;
        p.isDesktop = [this] { return desktop; };
        bars = std::make_unique<ReaderBarsControl>(std::move(p));
        // Keeps the reported values in order, so a test can tell a missing report from a repeated
        // one.
        QObject::connect(bars.get(), &ReaderBarsControl::visibilityReported, bars.get(),
                         [this](bool visible) { reports.append(visible); });
    }
    // Takes the queue out before running it. A callback that asks for another frame then lands in
    // the emptied list and waits for the next call, and the loop never walks a vector that is
    // growing.
    void frame()
    {
        auto run = std::move(frames);
        frames.clear();
        for (auto& fn : run)
            fn();
    }
    // A measured bar of 80 under a 1000-high screen: the edge at 920.
    void measured() { bars->noteBottomBarHeight(80); }
};

} // namespace

class TestReaderBarsControl : public QObject
{
    Q_OBJECT

private slots:
    // Each row is one set of inputs for the pure rule. Screen height and bottom extent are fixed
    // in the test body, so the rows vary the ayah's bottom, the bar height and the state flags.
    void recitationStep_data()
    {
        QTest::addColumn<std::optional<double>>("bottom");
        QTest::addColumn<double>("barHeight");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("hiddenForRecitation");
        QTest::addColumn<int>("step");
        // H = 1000, E = 80: the hide edge is above 918, the show edge below 888.
        const int nothing = int(RecitationChromeStep::Nothing);
        // The steps travel as int so that the column and the comparison use a plain type.
        const int hide = int(RecitationChromeStep::Hide);
        const int show = int(RecitationChromeStep::Show);
        QTest::newRow("no ayah") << std::optional<double>() << 80.0 << true << false << false << nothing;
        // 990 is well past the hide edge, yet a bar height of 0 means there is no measurement to
        // act on.
        QTest::newRow("bar not measured") << std::optional<double>(990) << 0.0 << true << false << false << nothing;
        // NaN is not treated like 0: with the same bottom of 990 the rule still hides. A guard
        // rewritten as "not greater than 0" would catch NaN too and break this row.
        QTest::newRow("bar height unknown") << std::optional<double>(990) << qQNaN() << true << false << false << hide;
        QTest::newRow("just under the edge") << std::optional<double>(918.5) << 80.0 << true << false << false << hide;
        // The comparison is strict: 1000 - 80 - 2 = 918 itself does not hide, while 918.5 above
        // does.
        QTest::newRow("at H - E - 2") << std::optional<double>(918) << 80.0 << true << false << false << nothing;
        // 950 would hide, but a hold keeps bars that were brought back on show.
        QTest::newRow("held shown") << std::optional<double>(950) << 80.0 << true << true << false << nothing;
        QTest::newRow("already hidden") << std::optional<double>(950) << 80.0 << false << false << true << nothing;
        QTest::newRow("above H - E - 32") << std::optional<double>(887) << 80.0 << false << false << true << show;
        // Strict on this side as well: 1000 - 80 - 32 = 888 stays hidden and 887 shows.
        QTest::newRow("at H - E - 32") << std::optional<double>(888) << 80.0 << false << false << true << nothing;
        // 500 is far above the show edge, but the rule brings back only what it hid itself. Here
        // hiddenForRecitation is false, so the bars stay down.
        QTest::newRow("hidden by the reader") << std::optional<double>(500) << 80.0 << false << false << false << nothing;
        // The 30 between 888 and 918 changes nothing in either direction, so an ayah that ends
        // near one edge does not make the bars flip back and forth.
        QTest::newRow("between the edges") << std::optional<double>(900) << 80.0 << true << false << false << nothing;
    }
    void recitationStep()
    {
        QFETCH(std::optional<double>, bottom);
        QFETCH(double, barHeight);
        QFETCH(bool, visible);
        QFETCH(bool, held);
        QFETCH(bool, hiddenForRecitation);
        QFETCH(int, step);
        RecitationChromeInputs in;
        in.recitedBottom = bottom;
        in.screenHeight = 1000;
        in.bottomExtent = 80;
        in.bottomBarHeight = barHeight;
        in.controlsVisible = visible;
        in.held = held;
        in.hiddenForRecitation = hiddenForRecitation;
        QCOMPARE(int(recitationChromeStep(in)), step);
    }

    void autoHideAfterThirtySeconds_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<bool>("hides");
        QTest::newRow("nothing") << QString() << true;
        QTest::newRow("setting off") << QStringLiteral("setting") << false;
        QTest::newRow("recitation") << QStringLiteral("recitation") << false;
        QTest::newRow("tour") << QStringLiteral("tour") << false;
        QTest::newRow("overview") << QStringLiteral("overview") << false;
    }
    // One blocker at a time is set before the timer starts; the row with an empty name sets none
    // and is the one that hides.
    void autoHideAfterThirtySeconds()
    {
        QFETCH(QString, blocker);
        QFETCH(bool, hides);
        BarsBench b;
        b.autoHide = blocker != u"setting";
        b.reciting = blocker == u"recitation";
        b.tour = blocker == u"tour";
        b.overview = blocker == u"overview";
        b.bars->startAutoHideTimer();
        // 29,999 + 1 = 30,000 ms: the bars must still be there one millisecond before the limit
        // and go exactly on it.
        b.clock.advance(29'999);
        QVERIFY(b.bars->controlsVisible());
        b.clock.advance(1);
        QCOMPARE(b.bars->controlsVisible(), !hides);
        // Page chrome and bars trade places, so a blocked hide must also leave the page chrome
        // off.
        QCOMPARE(b.bars->pageChromeVisible(), hides);
    }

    void aPressRestartsTheThirtySeconds()
    {
        BarsBench b;
        b.bars->startAutoHideTimer();
        b.clock.advance(20'000);
        b.bars->startAutoHideTimer();
        // 40 s after the first start but 20 s after the second: a first timer left running would
        // have hidden the bars at 30 s.
        b.clock.advance(20'000);
        QVERIFY(b.bars->controlsVisible());
        // 50 s in total, 30 s after the restart.
        b.clock.advance(10'000);
        QVERIFY(!b.bars->controlsVisible());
    }

    void hidingShowsThePageChromeBySetting_data()
    {
        QTest::addColumn<bool>("setting");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void hidingShowsThePageChromeBySetting()
    {
        QFETCH(bool, setting);
        BarsBench b;
        b.pageChrome = setting;
        // Armed, revealed and raised beforehand, so the checks below prove that hiding clears them
        // and not that they began clear.
        b.bars->setPlayerArmed(true);
        b.bars->setPlayerRevealed(true);
        b.fold.setRaised(true);
        b.bars->hideControls();
        QVERIFY(!b.bars->controlsVisible());
        QCOMPARE(b.bars->pageChromeVisible(), setting);
        QVERIFY(!b.bars->playerArmed() && !b.bars->playerRevealed());
        QVERIFY(!b.fold.raised());
        QCOMPARE(b.reports, QList<bool>{false});
        // The fade at rest follows the setting too; showing takes the page chrome away.
        b.bars->fadeReachedStart();
        QCOMPARE(b.bars->pageChromeVisible(), setting);
        b.bars->showControls();
        QVERIFY(b.bars->controlsVisible() && !b.bars->pageChromeVisible());
        QCOMPARE(b.reports, (QList<bool>{false, true}));
    }

    // Four calls make two real changes. Hiding hidden bars or showing shown ones must not pause
    // the sync again, hence 2 and not 4.
    void theContinuousSyncPausesForEveryChange()
    {
        BarsBench b;
        b.continuous = true;
        b.bars->hideControls();
        b.bars->hideControls();
        b.bars->showControls();
        b.bars->showControls();
        QCOMPARE(b.syncPauses, 2);
    }

    void recitationHidesNearTheBarsAndShowsHigher()
    {
        BarsBench b;
        b.ruleApplies = true;
        b.measured();
        b.recitedBottom = 919; // past H - E - 2
        b.bars->evaluateRecitationAutoHide();
        QVERIFY(!b.bars->controlsVisible());
        QVERIFY(b.bars->hiddenForRecitation());
        // Its own hide is not the reader's: the page chrome shows as for any hide.
        QVERIFY(b.bars->pageChromeVisible());
        b.recitedBottom = 890; // between the edges: nothing
        b.bars->evaluateRecitationAutoHide();
        QVERIFY(!b.bars->controlsVisible());
        b.recitedBottom = 887; // above H - E - 32
        b.bars->evaluateRecitationAutoHide();
        QVERIFY(b.bars->controlsVisible());
        QVERIFY(!b.bars->hiddenForRecitation());
        // The flag marks a change the rule is making itself, so it must be down again once the
        // call has returned.
        QVERIFY(!b.bars->autoSettingControls());
    }

    void aReaderShowHoldsTheBarsUntilThePageSettles()
    {
        BarsBench b;
        b.ruleApplies = true;
        b.measured();
        b.recitedBottom = 919;
        b.bars->evaluateRecitationAutoHide();
        QVERIFY(!b.bars->controlsVisible());
        // The reader taps the bars back while the ayah is still low: they stay.
        b.bars->showControls();
        // A show by the reader turns the rule's own hide into a hold: hiddenForRecitation drops,
        // and the next evaluation leaves the bars alone although 919 is still past 918.
        QVERIFY(b.bars->recitationHideHeld());
        QVERIFY(!b.bars->hiddenForRecitation());
        b.bars->evaluateRecitationAutoHide();
        QVERIFY(b.bars->controlsVisible());
        // A settled page ends the hold; the rule runs after the next frame.
        b.bars->autoHideOnPageTurn();
        QVERIFY(!b.bars->recitationHideHeld());
        // The page turn alone does not hide. The rule waits for the frame, and then hides because
        // the ayah is still at 919.
        QVERIFY(b.bars->controlsVisible());
        b.frame();
        QVERIFY(!b.bars->controlsVisible());
    }

    void aSettledPageOrThePlaybacksEndBringsTheBarsBack_data()
    {
        QTest::addColumn<bool>("byPageTurn");
        QTest::newRow("settled page") << true;
        QTest::newRow("playback end") << false;
    }
    // Both ways out undo a hide made by the rule at once. No frame is run after the page turn, so
    // the check sees the bars before the rule could look at 950 again.
    void aSettledPageOrThePlaybacksEndBringsTheBarsBack()
    {
        QFETCH(bool, byPageTurn);
        BarsBench b;
        b.ruleApplies = true;
        b.measured();
        b.recitedBottom = 950;
        b.bars->evaluateRecitationAutoHide();
        QVERIFY(!b.bars->controlsVisible());
        if (byPageTurn) {
            b.bars->autoHideOnPageTurn();
        } else {
            // The inputs go away before the end is announced, so bringing the bars back cannot
            // depend on an ayah or on the rule still applying.
            b.ruleApplies = false;
            b.recitedBottom.reset();
            b.bars->recitationEnded();
        }
        QVERIFY(b.bars->controlsVisible());
        QVERIFY(!b.bars->hiddenForRecitation());
    }

    void theRuleDoesNotApplyWithoutItsPieces()
    {
        BarsBench b;
        b.measured();
        // Past the edge of 918 with the bar measured, so only the missing piece under test can
        // keep the bars up.
        b.recitedBottom = 990;
        b.bars->evaluateRecitationAutoHide(); // not playing, or zoomed, or two pages
        QVERIFY(b.bars->controlsVisible());
        b.ruleApplies = true;
        b.recitedBottom.reset(); // no region or no page rectangle
        b.bars->evaluateRecitationAutoHide();
        QVERIFY(b.bars->controlsVisible());
    }

    void aThrowingShowClearsTheAutoFlag()
    {
        BarsBench b;
        // Hidden before the throwing port is switched on, so this call succeeds and the show below
        // is a real change that reaches the port.
        b.bars->hideControls();
        b.continuous = true;
        b.throwOnSync = true;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, b.bars->autoSetControls(true));
        // The flag must be cleared on the exception path too; left set, it would make later
        // changes by the reader look like the rule's own.
        QVERIFY(!b.bars->autoSettingControls());
    }

    void aSheetOverHiddenBarsGivesThePageChromeBack()
    {
        BarsBench b;
        b.bars->hideControls();
        // The state is read before the sheet hides anything, since restoring works from these two
        // values.
        const bool wasVisible = b.bars->controlsVisible();
        const bool wasChrome = b.bars->pageChromeVisible();
        QVERIFY(!wasVisible && wasChrome);
        b.fold.setRaised(true);
        b.bars->hideControlsForSheet();
        QVERIFY(!b.fold.raised());
        // While the sheet is open the page chrome went away (its setting off for a while).
        b.pageChrome = false;
        b.bars->fadeReachedStart();
        QVERIFY(!b.bars->pageChromeVisible());
        b.pageChrome = true;
        // The bars were hidden before the sheet, so they stay hidden and just the page chrome
        // returns.
        b.bars->restoreReaderChromeAfterSheet(wasVisible, wasChrome);
        QVERIFY(!b.bars->controlsVisible());
        QVERIFY(b.bars->pageChromeVisible());
    }

    void aSheetOverShownBarsShowsThemAgain()
    {
        BarsBench b;
        b.bars->hideControlsForSheet();
        QVERIFY(!b.bars->controlsVisible());
        b.bars->restoreReaderChromeAfterSheet(true, false);
        QVERIFY(b.bars->controlsVisible());
        QVERIFY(!b.bars->pageChromeVisible());
    }

    // Heights are compared with the last accepted one: 80.5 and 79.6 lie 0.5 and 0.4 from 80 and
    // are dropped, 80.6 lies 0.6 away and is taken. The first 80 is itself the first change.
    void smallBarHeightChangesAreIgnored()
    {
        BarsBench b;
        QSignalSpy changed(b.bars.get(), &ReaderBarsControl::bottomBarHeightChanged);
        b.bars->noteBottomBarHeight(80);
        b.bars->noteBottomBarHeight(80.5);
        b.bars->noteBottomBarHeight(79.6);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(b.bars->bottomBarHeight(), 80.0);
        b.bars->noteBottomBarHeight(80.6);
        QCOMPARE(changed.count(), 2);
    }

    void aMeasurementRunsTheRule()
    {
        BarsBench b;
        b.ruleApplies = true;
        b.recitedBottom = 950;
        b.bars->evaluateRecitationAutoHide(); // not measured yet
        QVERIFY(b.bars->controlsVisible());
        // No second evaluation is asked for: the new height runs the rule, and 950 is past 918.
        b.measured();
        QVERIFY(!b.bars->controlsVisible());
    }

    // The rows sit on both sides of the limits: height 699 against 700, and, for a tall screen,
    // width 359 against 360.
    void topChromeEstimates_data()
    {
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<double>("height");
        QTest::newRow("short") << QSizeF(1200, 699) << 50.0;
        QTest::newRow("tall") << QSizeF(360, 700) << 58.0;
        QTest::newRow("tall and narrow") << QSizeF(359, 900) << 54.0;
    }
    void topChromeEstimates()
    {
        QFETCH(QSizeF, screen);
        QFETCH(double, height);
        QCOMPARE(ReaderBarsControl::estimatedTopChromeHeight(screen), height);
    }

    // Inset 20 plus bar 80 gives 100. An enabled fold leaves just the inset until it is raised,
    // when the bar counts again.
    void theBottomExtentCountsTheBarUnlessFolded()
    {
        BarsBench b;
        b.inset = 20;
        b.measured();
        QCOMPARE(b.bars->bottomChromeExtent(), 100.0);
        b.fold.setEnabled(true);
        QCOMPARE(b.bars->bottomChromeExtent(), 20.0);
        b.fold.setRaised(true);
        QCOMPARE(b.bars->bottomChromeExtent(), 100.0);
        QVERIFY(!b.bars->foldOwnsCorners());
        b.desktop = false;
        QVERIFY(b.bars->foldOwnsCorners());
    }
};

QTEST_GUILESS_MAIN(TestReaderBarsControl)
#include "tst_reader_bars_control.moc"
