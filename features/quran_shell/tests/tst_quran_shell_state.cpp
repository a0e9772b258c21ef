/*
 * Tests the state object behind the reader's shell, which holds the selected tab, bar visibility,
 * the sidebar's collapsed state, tour requests and the home notices, along with the width rules
 * for tab content. Most tests build a QuranShellState over an in-memory preference store, drive it
 * with the calls the interface would make, and read its getters. The stored sidebar choice is read
 * in start(), and leave() ends the shell's work, so several tests depend on the order of these two
 * and the store's answer. The reader flags, guide service and frame scheduler are shared by the
 * whole process, and tests that use them go through their single instances.
 */
#include "core/prefs/preference_store.h"
#include "core/schedule/frame_scheduler.h"
#include "core/guide/guide_service.h"
#include "core/guide/guide_targets.h"
#include "features/quran_shell/desktop_commands/desktop_reader_commands.h"
#include "features/quran_shell/quran_shell_state.h"
#include "features/quran_shell/shell_tab_layout.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtQuick/QQuickItem>

#include <stdexcept>

using namespace sq;

namespace {

// The future is already complete, so the stored choice is there as soon as start() returns. The
// store is only pointed to, which is why each test declares it before the shell.
QuranShellState::StoreLookup storeOf(PreferenceStore* store)
{
    return [store] { return QtFuture::makeReadyFuture(store); };
}

} // namespace

// A slot ending in _data supplies the rows for the slot it is named after, and each row runs with
// its own store and shell.
class TestQuranShell : public QObject
{
    Q_OBJECT

private slots:
    // Tab numbers are clamped to 0 to 4, so -1 selects the reader and 9 the settings. Each
    // selection of the reader counts as an entry, even when it is already open, but starting on it
    // does not: the taps {9} end with 0 entries.
    void tabSwitchesAreClampedAndCountReaderEntries_data()
    {
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("readerEntries");
        QTest::newRow("reader while on it") << QList<int>{0} << 0 << 1;
        QTest::newRow("reader twice") << QList<int>{0, 0} << 0 << 2;
        QTest::newRow("below range selects the reader") << QList<int>{3, -1} << 0 << 1;
        QTest::newRow("above range selects settings") << QList<int>{9} << 4 << 0;
        QTest::newRow("saved then reader") << QList<int>{3, 0} << 0 << 1;
    }
    void tabSwitchesAreClampedAndCountReaderEntries()
    {
        QFETCH(QList<int>, taps);
        QFETCH(int, index);
        QFETCH(int, readerEntries);
        MemoryPreferenceStore prefs;
        QuranShellState shell(storeOf(&prefs));
        for (int tab : taps)
            shell.applyPageIndex(tab);
        QCOMPARE(shell.index(), index);
        QCOMPARE(shell.readerEntries(), readerEntries);
        // The bar lists the tabs in reverse, so tab 0 sits at position 4 and tab 4 at position 0.
        QCOMPARE(shell.barPosition(), 4 - index);
        QCOMPARE(shell.readerInView(), index == 0);
    }

    void barPositionsStandForTabsInReverse()
    {
        MemoryPreferenceStore prefs;
        QuranShellState shell(storeOf(&prefs));
        // onTabSelected takes a bar position and not a tab number: position 0 is tab 4 - 0 = 4.
        shell.onTabSelected(0);
        QCOMPARE(shell.index(), 4);
        shell.onTabSelected(4);
        QCOMPARE(shell.index(), 0);
        QCOMPARE(shell.barLabels(), QStringList({"الإعدادات", "المحفوظات", "القراء", "أدوات الدراسة", "المصحف"}));
        shell.setEnglish(true);
        // labels() follows the tab order, so the reader leads here, while it closes the reversed
        // barLabels() above.
        QCOMPARE(shell.labels(), QStringList({"Mushaf", "Study", "Reciters", "Saved", "Settings"}));
    }

    void destinationsCarryIsolatedShortcutHints()
    {
        MemoryPreferenceStore prefs;
        QuranShellState shell(storeOf(&prefs));
        const QVariantList d = shell.destinationsValue();
        QCOMPARE(d.size(), 5);
        // U+2066 opens a left-to-right isolate and U+2069 closes it. Without them the
        // bidirectional algorithm could move the plus or the comma of a shortcut when it stands in
        // Arabic text.
        QCOMPARE(d[0].toMap()["hint"].toString(), QString(QChar(0x2066)) + "Ctrl+1" + QChar(0x2069));
        QCOMPARE(d[4].toMap()["hint"].toString(), QString(QChar(0x2066)) + "Ctrl+," + QChar(0x2069));
        QCOMPARE(d[3].toMap()["viewKey"].toString(), QString("bookmarks-tab"));
        QCOMPARE(d[0].toMap()["icon"].toInt(), 0xF687);
    }

    void barsHideOnlyWithTheReaderControls()
    {
        MemoryPreferenceStore prefs;
        QuranShellState shell(storeOf(&prefs));
        QSignalSpy nav(&shell, &QuranShellState::navVisibleChanged);
        QVERIFY(shell.navVisible());
        shell.reportControlsVisibility(false);
        QVERIFY(!shell.navVisible());
        shell.reportControlsVisibility(false);
        // The second report repeats the same value and must not signal again.
        QCOMPARE(nav.count(), 1);
        // Only the reader can hide the bars, so another tab shows them although the last report
        // said hidden. Coming back also forgets that report.
        shell.applyPageIndex(2);
        QVERIFY(shell.navVisible());
        // Back in the reader its bars show again.
        shell.applyPageIndex(0);
        QVERIFY(shell.readerNavVisible());
        QVERIFY(shell.navVisible());
    }

    void switchingTabsFoldsThePlayer()
    {
        MemoryPreferenceStore prefs;
        QuranShellState shell(storeOf(&prefs));
        shell.setPlayerExpanded(true);
        // Selecting the tab that is already open leaves the player expanded; only a real change of
        // tab folds it.
        shell.applyPageIndex(0);
        QVERIFY(shell.playerExpanded());
        shell.applyPageIndex(1);
        QVERIFY(!shell.playerExpanded());
    }

    // The revision is a counter, so two removals in a row give 2 and each can be noticed. The
    // saved tab stays selected throughout.
    void savedPageRemovalsRaiseTheRevisionWithoutSwitching()
    {
        MemoryPreferenceStore prefs;
        QuranShellState shell(storeOf(&prefs));
        shell.applyPageIndex(3);
        shell.noteBookmarksChanged();
        shell.noteBookmarksChanged();
        QCOMPARE(shell.bookmarksRevision(), 2);
        QCOMPARE(shell.index(), 3);
    }

    // The limit is 920, and 920 itself still allows an open sidebar. Below it the sidebar is
    // collapsed whatever the choice; from there on the stored choice applies, and with none stored
    // it is open.
    void aNarrowWindowCollapsesTheSidebarWhateverIsStored_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("collapsed");
        QTest::newRow("919, stored open") << 919.0 << QVariant(false) << true;
        QTest::newRow("919, nothing stored") << 919.0 << QVariant() << true;
        QTest::newRow("920, stored open") << 920.0 << QVariant(false) << false;
        QTest::newRow("920, stored collapsed") << 920.0 << QVariant(true) << true;
        QTest::newRow("1400, nothing stored") << 1400.0 << QVariant() << false;
    }
    void aNarrowWindowCollapsesTheSidebarWhateverIsStored()
    {
        QFETCH(double, width);
        QFETCH(QVariant, stored);
        QFETCH(bool, collapsed);
        MemoryPreferenceStore prefs;
        // An invalid QVariant means that nothing is written, which is a different case from a
        // stored false.
        if (stored.isValid())
            prefs.setBool(QuranShellState::kSidebarKey, stored.toBool());
        QuranShellState shell(storeOf(&prefs));
        shell.setWindowWidth(width);
        shell.start();
        // An invalid QVariant converts to false, which matches value_or(false), so one comparison
        // serves the rows with and without a stored choice.
        QCOMPARE(shell.sidebarChoice().value_or(false), stored.toBool());
        QCOMPARE(shell.sidebarCollapsed(), collapsed);
    }

    // The choice and the effective state are separate. The toggle flips the choice, here from true
    // to false, and stores it, while the window of 800 keeps the sidebar collapsed until it is
    // widened to 1000.
    void togglingStoresTheChoiceEvenWhileANarrowWindowKeepsItCollapsed()
    {
        MemoryPreferenceStore prefs;
        prefs.setBool(QuranShellState::kSidebarKey, true);
        QuranShellState shell(storeOf(&prefs));
        shell.setWindowWidth(800);
        shell.start();
        shell.toggleSidebarCollapsed();
        QCOMPARE(prefs.getBool(QuranShellState::kSidebarKey), std::optional<bool>(false));
        QVERIFY(shell.sidebarCollapsed());
        shell.setWindowWidth(1000);
        QVERIFY(!shell.sidebarCollapsed());
        shell.toggleSidebarCollapsed();
        QVERIFY(shell.sidebarCollapsed());
        QCOMPARE(prefs.getBool(QuranShellState::kSidebarKey), std::optional<bool>(true));
    }

    void aLateSidebarReadAfterLeavingDoesNothing()
    {
        MemoryPreferenceStore prefs;
        prefs.setBool(QuranShellState::kSidebarKey, true);
        // Left unanswered until the shell has gone, to stand for a store that opens slowly.
        QPromise<PreferenceStore*> pending;
        QuranShellState shell([&] { return pending.future(); });
        shell.start();
        shell.leave();
        pending.start();
        pending.addResult(&prefs);
        pending.finish();
        // Gives a continuation queued by the late answer its chance to run; without this the check
        // below could pass too early.
        QCoreApplication::processEvents();
        QVERIFY(!shell.sidebarChoice().has_value());
        // After leave() tab changes are ignored too, so the index keeps its starting value 0.
        shell.applyPageIndex(3);
        QCOMPARE(shell.index(), 0);
    }

    // Three things must hold together: the sidebar is shown, the window is at least 920 wide, and
    // the choice is not collapsed. The test breaks and restores the width, then breaks the choice.
    void theReadingFlagIsTrueExactlyWhileAShownSidebarIsExpanded()
    {
        MemoryPreferenceStore prefs;
        QuranShellState shell(storeOf(&prefs));
        auto& flags = DesktopReaderFlags::instance();
        shell.setWindowWidth(1200);
        shell.start();
        // The flag may follow the state with a delay, so a check for false needs some waiting time
        // first, or it would pass before a wrong update could land.
        QTest::qWait(40);
        QVERIFY(!flags.sidebarShowsReading());
        shell.setSidebarShown(true);
        QTRY_VERIFY(flags.sidebarShowsReading());
        shell.setWindowWidth(900);
        QTRY_VERIFY(!flags.sidebarShowsReading());
        shell.setWindowWidth(1200);
        QTRY_VERIFY(flags.sidebarShowsReading());
        shell.toggleSidebarCollapsed();
        // Ending on false also leaves the shared flag cleared for later tests.
        QTRY_VERIFY(!flags.sidebarShowsReading());
    }

    void aTourRequestForTheReaderSelectsItsTab()
    {
        MemoryPreferenceStore prefs;
        QuranShellState shell(storeOf(&prefs));
        shell.applyPageIndex(4);
        shell.tourRequested("reader");
        QCOMPARE(shell.index(), 0);
        // A request for the reader while it is open must not count as another entry, unlike a tap
        // on its tab. Requests for other tours leave the tab alone.
        const int entries = shell.readerEntries();
        shell.tourRequested("reader");
        QCOMPARE(shell.readerEntries(), entries);
        shell.applyPageIndex(2);
        shell.tourRequested("settings");
        QCOMPARE(shell.index(), 2);
    }

    void theShellAnswersTourRequestsWhileItIsShown()
    {
        MemoryPreferenceStore prefs;
        auto shell = std::make_unique<QuranShellState>(storeOf(&prefs));
        shell->start();
        QVERIFY(GuideTargets::hasTarget("shell.tabs"));
        shell->applyPageIndex(4);
        // Clearing the request first makes "reader" a change of value even if it was already the
        // last one asked for.
        GuideService::instance().setRequested(QString());
        GuideService::instance().setRequested("reader");
        QCOMPARE(shell->index(), 0);
        shell.reset();
        QVERIFY(!GuideTargets::hasTarget("shell.tabs"));
        // There is no check after these calls: they send a request once the shell is destroyed,
        // and a connection left behind would act on a dead object here.
        GuideService::instance().setRequested(QString());
        GuideService::instance().setRequested("reader");
    }

    // The window size alone does not decide: 1000x700 gives 940 on the desktop and 680 off it. In
    // these rows the body width equals the maximum, and the narrow phone uses its full 390.
    void maxContentWidthByDeviceClass_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("body");
        QTest::newRow("desktop tablet 1000x700") << QSizeF(1000, 700) << true << 940.0 << 940.0;
        QTest::newRow("desktop tablet 1200x800") << QSizeF(1200, 800) << true << 1080.0 << 1080.0;
        QTest::newRow("tablet off the desktop") << QSizeF(1000, 700) << false << 680.0 << 680.0;
        QTest::newRow("compact landscape 900x500") << QSizeF(900, 500) << true << 594.0 << 594.0;
        QTest::newRow("portrait phone") << QSizeF(390, 844) << false << 390.0 << 390.0;
    }
    void maxContentWidthByDeviceClass()
    {
        QFETCH(QSizeF, window);
        QFETCH(bool, desktop);
        QFETCH(double, max);
        QFETCH(double, body);
        QCOMPARE(ShellTabLayoutRules::maxContentWidth(window, desktop), max);
        QCOMPARE(ShellTabLayoutRules::tabBodyWidth(window, desktop), body);
    }

    void laneHelpers()
    {
        // Each side gets the larger of the window's margin and the wanted 24, not their sum: 30
        // stays 30 on the left, and 0 becomes 24 on the right.
        QCOMPARE(ShellTabLayoutRules::pageInsets(QMarginsF(30, 0, 0, 0), 0, 0, 24), QMarginsF(30, 0, 24, 0));
        QCOMPARE(ShellTabLayoutRules::centredLaneWidth(1081), 1081.0);
        QCOMPARE(ShellTabLayoutRules::centredLaneWidth(1082), 1080.0);
        // The lane of 1080 leaves (1280 - 1080) / 2 = 100 on each side, plus the padding of 20. A
        // window of 1000 has no room to spare, so only the 20 remains.
        QCOMPARE(ShellTabLayoutRules::centredContentHPad(1280, 20, true), 120.0);
        QCOMPARE(ShellTabLayoutRules::centredContentHPad(1000, 20, true), 20.0);
        QCOMPARE(ShellTabLayoutRules::centredContentHPad(1000, 20, false), 160.0);
        // A lane needs 560, so 1120 fits two and 1680 three. The result is kept within 1 to 4:
        // 5000 would fit eight, and 300 not even one.
        QCOMPARE(ShellTabLayoutRules::lanesAcross(1119), 1);
        QCOMPARE(ShellTabLayoutRules::lanesAcross(1120), 2);
        QCOMPARE(ShellTabLayoutRules::lanesAcross(1680), 3);
        QCOMPARE(ShellTabLayoutRules::lanesAcross(5000), 4);
        QCOMPARE(ShellTabLayoutRules::lanesAcross(300), 1);
    }

    void contentLaneWidthFollowsTheNearestLane()
    {
        QQuickItem root;
        auto* lane = new ContentLane(&root);
        lane->setWidth(700);
        // A plain item lies between the lane and the child, so the lookup has to climb past
        // parents that are not lanes.
        auto* inner = new QQuickItem(lane);
        auto* child = new QQuickItem(inner);
        auto* attached = ContentLane::qmlAttachedProperties(child);
        QVERIFY(attached);
        QCOMPARE(attached->width(), 700.0);
        QSignalSpy spy(attached, &ContentLaneAttached::widthChanged);
        lane->setWidth(640);
        QCOMPARE(attached->width(), 640.0);
        lane->setWidth(640);
        // Only the change from 700 to 640 signals; setting 640 again does not.
        QCOMPARE(spy.count(), 1);
        // Moved out of the lane: no lane and no window.
        inner->setParentItem(&root);
        // setParentItem changes the visual parent only, and the lane is still the QObject parent
        // of inner. The width of 0 therefore shows that the search follows visual parents.
        QCOMPARE(attached->width(), 0.0);
    }

    // The home notices run once per run, after the frame that follows the shell's start, on
    // the shell's screen; a shell that left before that frame runs none, and a throwing hook
    // never reaches the event loop.
    void homeNoticesRunOnceAfterTheFirstFrame()
    {
        // Earlier tests have started shells in this process, so the once-per-run mark is cleared
        // before counting.
        QuranShellState::resetHomeNoticesForTesting();
        QList<QQuickItem*> homes;
        bool throwNext = false;
        // The home is recorded before the throw, so a failing call can still be counted.
        QuranShellState::setHomeNotices([&](QQuickItem* home) {
            homes << home;
            if (throwNext)
                throw std::runtime_error("a failing notice");
        });
        MemoryPreferenceStore prefs;
        QQuickItem gone;
        {
            auto* left = new QuranShellState(storeOf(&prefs), &gone);
            left->start();
            left->leave();
            // Stands in for a drawn frame. The shell left before it, so its notices must neither
            // run nor use up the single run.
            FrameScheduler::instance().frameDone();
        }
        QVERIFY(homes.isEmpty());

        QQuickItem screen;
        auto* shell = new QuranShellState(storeOf(&prefs), &screen);
        throwNext = true;
        shell->start();
        QVERIFY(homes.isEmpty());
        // If the exception were not caught on the way, it would come out of this call and end the
        // test.
        FrameScheduler::instance().frameDone();
        QCOMPARE(homes, QList<QQuickItem*>{&screen});

        QQuickItem again;
        auto* second = new QuranShellState(storeOf(&prefs), &again);
        second->start();
        FrameScheduler::instance().frameDone();
        // A notice that threw still counts as run, so the second shell adds no call.
        QCOMPARE(homes.size(), 1);
        QuranShellState::resetHomeNoticesForTesting();
    }
};

// The slots run in the order they are declared, in one process, so what a test leaves in a shared
// instance is what the next one finds.
QTEST_MAIN(TestQuranShell)
#include "tst_quran_shell_state.moc"
