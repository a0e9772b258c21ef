/*
 * Checks the rules behind the reader's bars as plain functions and small objects, without building
 * any QML. Inputs such as a hit count, zoom scale, page or window size go in, and the returned
 * state is compared field by field, mostly from data tables. The fold tests are the stateful ones:
 * a fold and its idle timer share a hand-driven clock, so waits of seconds pass at once and the
 * order of restart, advance and page turn decides the result. The numerals setting is shared by
 * the whole process and is put back after each test.
 */
#include "core/async/clock.h"
#include "core/numerals/numerals.h"
#include "core/prefs/preference_store.h"
#include "features/quran/chrome/reader_auto_scroll.h"
#include "features/quran/chrome/reader_bar_rules.h"
#include "features/quran/chrome/reader_fold.h"
#include "features/quran/chrome/recitation_follow.h"
#include "features/quran/chrome/tab_bar_aligned.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QRawFont>
#include <QtGui/QFontMetricsF>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

// Data columns and QFETCH carry values by metatype, so these types are registered at global scope
// before the first addColumn that names them.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QSet<int>>)
Q_DECLARE_METATYPE(std::optional<sq::TabBarFrame>)
Q_DECLARE_METATYPE(sq::TabBarAlignPass::Outcome)
Q_DECLARE_METATYPE(sq::TabBarInsets)

class TestReaderBarRules : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this after every test function and every data row, even a failed one. Without
    // it, the Eastern digits switched on by the stepper test would leak into the zoom rows, which
    // expect Western digits such as 125٪.
    void cleanup() { setNumeralsUseEastern(false); }

    // QtTest pairs a slot with its table by name: the _data slot fills the rows and the slot
    // without the suffix runs once per row. Renaming one of the two breaks the pair.
    void theStepperFollowsTheCursor_data();
    void theStepperFollowsTheCursor();
    void theCounterBoxIsAsWideAsTheLastHitsCounter();
    void theZoomControlCountsAsZoomedAboveOnePointZeroOne_data();
    void theZoomControlCountsAsZoomedAboveOnePointZeroOne();
    void thePercentageFollowsTheNumerals();

    void levelsClampToTheirBounds_data();
    void levelsClampToTheirBounds();
    void theStoredLevelBeatsTheOlderSpeed_data();
    void theStoredLevelBeatsTheOlderSpeed();
    void theStoredLevelIsReadFromTheStore();
    void stepsGoThroughTheClamp();

    void pagesInViewCoverTheSpread_data();
    void pagesInViewCoverTheSpread();
    void followingTurnsOnlyWhenTheReaderStayedWithTheRecitation_data();
    void followingTurnsOnlyWhenTheReaderStayedWithTheRecitation();

    void theFoldStartsLoweredAndDisabled();
    void theIdleTimerLowersTheFoldAfterFourSeconds();
    void aHeldFlagKeepsTheFoldRaised();
    void aPageTurnLowersTheFoldAtOnceUnlessHeld();
    void aLateTimerOnlyLowersTheFoldAgain();
    void theIdleTimerDoesNothingWhileTheFoldIsDisabled();

    void theLaneGuessUsesAPlausibleFrameOnPortraitPhones_data();
    void theLaneGuessUsesAPlausibleFrameOnPortraitPhones();
    void theLanePassAlignsWithTheFrame_data();
    void theLanePassAlignsWithTheFrame();
    void aBoxTooNarrowForItsInsetsDropsBackToTheGuess();

    void theIconFontHasEveryGlyphTheBarsDraw();
};

// --- search stepper ---------------------------------------------------------------------

void TestReaderBarRules::theStepperFollowsTheCursor_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<bool>("back");
    QTest::addColumn<bool>("forward");
    // The index is zero-based and the counter one-based. A single hit is both first and last, so
    // neither step is allowed.
    QTest::newRow("one hit") << 1 << 0 << u"1 / 1"_s << false << false;
    QTest::newRow("first of 120") << 120 << 0 << u"1 / 120"_s << false << true;
    // Index 59 reads as 60, with hits on both sides, so both steps are open.
    QTest::newRow("middle of 120") << 120 << 59 << u"60 / 120"_s << true << true;
    QTest::newRow("last of 120") << 120 << 119 << u"120 / 120"_s << true << false;
}

void TestReaderBarRules::theStepperFollowsTheCursor()
{
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(QString, counter);
    QFETCH(bool, back);
    QFETCH(bool, forward);
    // The counter keeps Western digits whatever the numerals setting.
    setNumeralsUseEastern(true);
    // The call comes after the switch to Eastern digits, so a counter that followed the setting
    // would fail the comparison below.
    const SearchStepperState state = searchStepperState(count, index);
    QVERIFY(state.visible);
    QCOMPARE(state.counter, counter);
    QCOMPARE(state.canStepBack, back);
    QCOMPARE(state.canStepForward, forward);
    // The widest counter depends on the count alone: for 120 hits it is "120 / 120" at every
    // index.
    QCOMPARE(state.widestCounter, QString::number(count) + u" / "_s + QString::number(count));
    // The section call cuts out the position before the slash, so for "60 / 120" the spoken name
    // holds 60 and then the total 120.
    QCOMPARE(state.accessibleName, u"النتيجة "_s + counter.section(u" / "_s, 0, 0) + u" من "_s + QString::number(count));

    // The QML face reads the controller's cursor value.
    QVariantList hits;
    // No count is passed to the QML face, so the list needs exactly as many entries as the row
    // says for the counter to come out right.
    for (int i = 0; i < count; ++i)
        hits << QVariantMap{{u"surah"_s, 2}, {u"ayah"_s, i + 1}};
    // Both entry points must agree: this map is held to the same expected values as the plain
    // struct above.
    const QVariantMap map = ReaderBarRules::stepper(QVariantMap{{u"hits"_s, hits}, {u"index"_s, index}});
    QCOMPARE(map.value(u"counter"_s).toString(), counter);
    QCOMPARE(map.value(u"canStepBack"_s).toBool(), back);
    QCOMPARE(map.value(u"canStepForward"_s).toBool(), forward);
}

void TestReaderBarRules::theCounterBoxIsAsWideAsTheLastHitsCounter()
{
    // An empty result and a null cursor both hide the stepper instead of showing "0 / 0".
    QVERIFY(!searchStepperState(0, 0).visible);
    QVERIFY(!ReaderBarRules::stepper(QVariant::fromValue(nullptr)).value(u"visible"_s).toBool());
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const SearchStepperState first = searchStepperState(120, 0);
    const SearchStepperState last = searchStepperState(120, 119);
    // Equal widest counters at the first and last hit mean the box keeps its width while the
    // reader steps through.
    QCOMPARE(first.widestCounter, last.widestCounter);
    const double width = searchStepperCounterWidth(first.widestCounter, font);
    // The text advance is rounded up to a whole pixel before the 8 is added, so an advance of 61.2
    // would give 62 + 8 = 70.
    QCOMPARE(width, std::ceil(QFontMetricsF(font).horizontalAdvance(u"120 / 120"_s)) + 8);
    // The short "1 / 120" must fit the same box with its 8 to spare.
    QVERIFY(width >= QFontMetricsF(font).horizontalAdvance(first.counter) + 8);
}

// --- zoom control -----------------------------------------------------------------------

void TestReaderBarRules::theZoomControlCountsAsZoomedAboveOnePointZeroOne_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("zoomed");
    QTest::addColumn<QString>("percent");
    QTest::newRow("rest") << 1.0 << false << u"100٪"_s;
    // The threshold is strict: 1.01 itself still counts as unzoomed, although its label already
    // reads 101.
    QTest::newRow("exactly 101 %") << 1.01 << false << u"101٪"_s;
    // Flag and label are worked out separately: 101.1 rounds to 101, the same label as the row
    // above, yet this scale counts as zoomed.
    QTest::newRow("just above") << 1.011 << true << u"101٪"_s;
    QTest::newRow("125 %") << 1.25 << true << u"125٪"_s;
    // 1.125 is exact in binary, so the product is exactly 112.5 and tests the tie; rounding half
    // to even would give 112.
    QTest::newRow("a half rounds away from zero") << 1.125 << true << u"113٪"_s;
    // NaN stands for the absence of a zoom. It has to be caught before rounding, because it has no
    // integer value, and it reads as the resting 100.
    QTest::newRow("no zoom in use") << std::numeric_limits<double>::quiet_NaN() << false << u"100٪"_s;
}

void TestReaderBarRules::theZoomControlCountsAsZoomedAboveOnePointZeroOne()
{
    QFETCH(double, scale);
    QFETCH(bool, zoomed);
    QFETCH(QString, percent);
    const ReaderZoomState state = readerZoomState(scale);
    QCOMPARE(state.zoomed, zoomed);
    QCOMPARE(state.percent, percent);
    // The reset tooltip names its shortcut only when a tap would reset; the shortcuts read as
    // the tour writes them, isolated left to right.
    const QString lri(QChar(0x2066)), pdi(QChar(0x2069));
    QCOMPARE(state.resetTooltip, zoomed ? u"الحجم الأصلي ("_s + lri + u"Ctrl0"_s + pdi + u")"_s : u"الحجم الأصلي"_s);
    // The zoom in and zoom out texts take no scale, so their shortcuts show in every row, unlike
    // the reset text.
    QCOMPARE(readerZoomInTooltip(), u"تكبير ("_s + lri + u"Ctrl="_s + pdi + u")"_s);
    QCOMPARE(readerZoomOutTooltip(), u"تصغير ("_s + lri + u"Ctrl-"_s + pdi + u")"_s);
}

void TestReaderBarRules::thePercentageFollowsTheNumerals()
{
    setNumeralsUseEastern(true);
    QCOMPARE(readerZoomState(1.0).percent, u"١٠٠٪"_s);
    // Levels are stored from 0 and shown from 1. The second argument picks the digits for this
    // call, so level 11 reads as Western "12" below even while the setting is Eastern.
    QCOMPARE(ReaderBarRules::shownLevel(0, true), u"١"_s);
    QCOMPARE(ReaderBarRules::shownLevel(11, false), u"12"_s);
    QCOMPARE(ReaderBarRules::zoom(1.5, false).value(u"percent"_s).toString(), u"150٪"_s);
}

// --- auto-scroll ------------------------------------------------------------------------

void TestReaderBarRules::levelsClampToTheirBounds_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("clamped");
    QTest::addColumn<double>("speed");
    // The scale runs from 0 to 12. Anything outside takes the nearest end, so -3 gets the speed of
    // level 0 and 40 that of level 12.
    QTest::newRow("below the scale") << -3 << 0 << 6.0;
    QTest::newRow("first") << 0 << 0 << 6.0;
    QTest::newRow("fifth") << 5 << 5 << 24.0;
    QTest::newRow("medium") << 8 << 8 << 48.0;
    QTest::newRow("eleventh") << 11 << 11 << 80.0;
    QTest::newRow("last") << 12 << 12 << 96.0;
    QTest::newRow("above the scale") << 40 << 12 << 96.0;
}

void TestReaderBarRules::levelsClampToTheirBounds()
{
    QFETCH(int, level);
    QFETCH(int, clamped);
    QFETCH(double, speed);
    QCOMPARE(readerAutoScrollClampLevel(level), clamped);
    // The speed lookup gets the raw level, not the clamped one, so it has to clamp for itself: 40
    // must give 96 and not read past the last speed.
    QCOMPARE(readerAutoScrollPxPerSec(level), speed);
}

void TestReaderBarRules::theStoredLevelBeatsTheOlderSpeed_data()
{
    QTest::addColumn<std::optional<int>>("stored");
    QTest::addColumn<std::optional<int>>("older");
    QTest::addColumn<int>("level");
    // With neither value present the level is 8, the medium one.
    QTest::newRow("nothing stored") << std::optional<int>() << std::optional<int>() << 8;
    // The older setting had three speeds, and 0, 1 and 2 map to levels 5, 8 and 11. Any other
    // number, such as 7 below, falls back to 8.
    QTest::newRow("older slow") << std::optional<int>() << std::optional<int>(0) << 5;
    QTest::newRow("older medium") << std::optional<int>() << std::optional<int>(1) << 8;
    QTest::newRow("older fast") << std::optional<int>() << std::optional<int>(2) << 11;
    QTest::newRow("older unknown") << std::optional<int>() << std::optional<int>(7) << 8;
    QTest::newRow("a stored level wins") << std::optional<int>(3) << std::optional<int>(2) << 3;
    // A present level shuts out the older speed even when it is out of range: 30 becomes 12, not
    // the 5 that the older 0 would give.
    QTest::newRow("a stored level is clamped") << std::optional<int>(30) << std::optional<int>(0) << 12;
}

void TestReaderBarRules::theStoredLevelBeatsTheOlderSpeed()
{
    QFETCH(std::optional<int>, stored);
    QFETCH(std::optional<int>, older);
    QFETCH(int, level);
    QCOMPARE(readerAutoScrollStoredLevel(stored, older), level);
}

void TestReaderBarRules::theStoredLevelIsReadFromTheStore()
{
    // A fresh store in memory has neither key, so the first read gives the default. The steps
    // after it build on each other and must keep their order.
    MemoryPreferenceStore store;
    QCOMPARE(readerAutoScrollStoredLevel(store), 8);
    // Only the older key is set here: speed 2 maps to level 11, which runs at 80 pixels a second.
    store.setInt(u"reader_auto_scroll_speed"_s, 2);
    QCOMPARE(readerAutoScrollStoredLevel(store), 11);
    QCOMPARE(readerAutoScrollPxPerSec(readerAutoScrollStoredLevel(store)), 80.0);
    store.setInt(u"reader_auto_scroll_level"_s, 4);
    QCOMPARE(readerAutoScrollStoredLevel(store), 4);
    // A level stored as another kind is no level.
    store.setString(u"reader_auto_scroll_level"_s, u"4"_s);
    // The string has replaced the integer 4 under the same key, so the read falls through to the
    // older speed, still 2, and gives 11 rather than the default 8.
    QCOMPARE(readerAutoScrollStoredLevel(store), 11);
}

void TestReaderBarRules::stepsGoThroughTheClamp()
{
    QCOMPARE(readerAutoScrollSteppedLevel(0, -1), 0);
    QCOMPARE(readerAutoScrollSteppedLevel(0, 1), 1);
    QCOMPARE(readerAutoScrollSteppedLevel(12, 1), 12);
    // The start level is clamped before the step: 40 becomes 12, then 11. Clamping only the sum
    // would turn 39 into 12, and the tap would seem to do nothing.
    QCOMPARE(readerAutoScrollSteppedLevel(40, -1), 11);
}

// --- recitation follow ------------------------------------------------------------------

void TestReaderBarRules::pagesInViewCoverTheSpread_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("twoPage");
    QTest::addColumn<QList<int>>("pages");
    // A spread starts on an odd page, so an odd page pairs with the next one and an even page with
    // the one before: 40 gives 39 and 40.
    QTest::newRow("two-page, page 1") << 1 << true << QList<int>{1, 2};
    QTest::newRow("two-page, page 2") << 2 << true << QList<int>{1, 2};
    QTest::newRow("two-page, page 40") << 40 << true << QList<int>{39, 40};
    QTest::newRow("two-page, page 601") << 601 << true << QList<int>{601, 602};
    QTest::newRow("two-page, page 602") << 602 << true << QList<int>{601, 602};
    QTest::newRow("one-page, page 7") << 7 << false << QList<int>{7};
}

void TestReaderBarRules::pagesInViewCoverTheSpread()
{
    QFETCH(int, page);
    QFETCH(bool, twoPage);
    QFETCH(QList<int>, pages);
    // The comparison is between sets, so the order of pages in a row has no meaning.
    QCOMPARE(pagesInView(page, twoPage), QSet<int>(pages.begin(), pages.end()));
}

void TestReaderBarRules::followingTurnsOnlyWhenTheReaderStayedWithTheRecitation_data()
{
    QTest::addColumn<QList<int>>("recited");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("twoPage");
    QTest::addColumn<std::optional<QSet<int>>>("previous");
    QTest::addColumn<std::optional<int>>("turnTo");
    // Page 40 in two-page view shows 39 and 40. The previous ayah's page 40 is among them, so the
    // reader was still following, and 41 is not yet shown, so the view turns.
    QTest::newRow("the next page after the previous ayah")
        << QList<int>{41} << 40 << true << std::optional<QSet<int>>(QSet<int>{40}) << std::optional<int>(41);
    // Here the view shows 99 and 100, and the previous ayah's page 40 is not in it. The reader
    // left on purpose, so the recitation must not pull the view back.
    QTest::newRow("the reader browsed away")
        << QList<int>{41} << 100 << true << std::optional<QSet<int>>(QSet<int>{40}) << std::optional<int>();
    QTest::newRow("already on screen")
        << QList<int>{39} << 40 << true << std::optional<QSet<int>>(QSet<int>{39}) << std::optional<int>();
    // One recited page in view is enough to stay: 40 is shown, so the rest of the ayah on 41
    // causes no turn.
    QTest::newRow("an ayah across the turn, partly in view")
        << QList<int>{40, 41} << 40 << false << std::optional<QSet<int>>(QSet<int>{40}) << std::optional<int>();
    // An absent previous set means nothing was followed before, so there is no test of whether the
    // reader stayed. Only being out of view decides.
    QTest::newRow("the first followed ayah turns when not in view")
        << QList<int>{300} << 100 << false << std::optional<QSet<int>>() << std::optional<int>(300);
    QTest::newRow("the first followed ayah in view stays")
        << QList<int>{100} << 100 << false << std::optional<QSet<int>>() << std::optional<int>();
}

void TestReaderBarRules::followingTurnsOnlyWhenTheReaderStayedWithTheRecitation()
{
    QFETCH(QList<int>, recited);
    QFETCH(int, current);
    QFETCH(bool, twoPage);
    QFETCH(std::optional<QSet<int>>, previous);
    QFETCH(std::optional<int>, turnTo);
    // The last argument is the page to turn to, the first in the row's list. It is taken from the
    // list because a QSet has no order, and each row must therefore name at least one page.
    QCOMPARE(recitationFollowPage(QSet<int>(recited.begin(), recited.end()), pagesInView(current, twoPage), previous,
                                  recited.first()),
             turnTo);
}

// --- the fold and its idle timer --------------------------------------------------------

namespace {

// An enabled fold, raised, on a clock that moves by hand.
struct RaisedFold
{
    // The tests unpack this struct by position with structured bindings, so the clock must stay
    // ahead of the fold. They bind by reference, since a QObject such as the fold cannot be
    // copied.
    ManualClock clock;
    ReaderFold fold;
    RaisedFold()
    {
        fold.setEnabled(true);
        fold.setRaised(true);
    }
};

} // namespace

void TestReaderBarRules::theFoldStartsLoweredAndDisabled()
{
    ReaderFold fold;
    QVERIFY(!fold.enabled());
    QVERIFY(!fold.active());
    QVERIFY(!fold.raised());
    QVERIFY(!fold.tabAccessory());
    QVERIFY(fold.tickerHostKey().isEmpty());
    QVERIFY(!fold.forwarding());
    QVERIFY(!fold.lastForwardedPosition());
    QCOMPARE(fold.boundOwner(), nullptr);
    // The first forwarded gesture takes 0x7F001, each further one the next number.
    QCOMPARE(fold.lastPointer(), 0x7F000);
    // The counter moves on before it is returned: from 0x7F000 the first call yields 0x7F001, so
    // the starting value is never handed out.
    QCOMPARE(fold.takeNextPointer(), 0x7F001);
    QCOMPARE(fold.takeNextPointer(), 0x7F002);
    // The process-wide fold is one object, never enabled here.
    QCOMPARE(&ReaderFold::instance(), &ReaderFold::instance());
    QVERIFY(!ReaderFold::instance().active());
}

void TestReaderBarRules::theIdleTimerLowersTheFoldAfterFourSeconds()
{
    RaisedFold raised;
    auto& [clock, fold] = raised;
    // The empty last argument supplies no hold conditions, so only time and the fold's own state
    // count here.
    ReaderFoldIdle idle(fold, clock, {});
    idle.restart();
    clock.advance(3999);
    QVERIFY(fold.raised());
    // Activity starts the wait again.
    idle.restart();
    // 7998 ms have now passed since the first restart. If the second restart had left the first
    // wait running, it would have lowered the fold at 4000.
    clock.advance(3999);
    QVERIFY(fold.raised());
    clock.advance(1);
    QVERIFY(!fold.raised());
    // Once the fold is down nothing is left armed, so an idle fold does not keep waking the clock.
    QCOMPARE(clock.pendingTimers(), 0);
}

void TestReaderBarRules::aHeldFlagKeepsTheFoldRaised()
{
    RaisedFold raised;
    auto& [clock, fold] = raised;
    bool tickerOpen = true;
    // Any condition that returns true holds the fold. The middle one is left empty to show that an
    // unset callback counts as not held, and the first reads the variable by reference, so a later
    // change is seen.
    ReaderFoldIdle idle(fold, clock, {[&] { return tickerOpen; }, {}, [] { return false; }});
    QVERIFY(idle.held());
    idle.restart();
    // The timer re-arms while the ticker is open.
    clock.advance(4000 * 3);
    QVERIFY(fold.raised());
    QVERIFY(idle.timerActive());
    // A page turn normally lowers the fold at once, but the hold wins over it as well as over the
    // timer.
    idle.pageTurned();
    QVERIFY(fold.raised());
    tickerOpen = false;
    // Releasing the hold does not lower the fold by itself; the wait that was armed again has to
    // run out first.
    clock.advance(4000);
    QVERIFY(!fold.raised());
}

void TestReaderBarRules::aPageTurnLowersTheFoldAtOnceUnlessHeld()
{
    RaisedFold raised;
    auto& [clock, fold] = raised;
    ReaderFoldIdle idle(fold, clock, {});
    idle.restart();
    // Made after the fold was raised, the spy counts only what the page turn emits.
    QSignalSpy lowered(&fold, &ReaderFold::raisedChanged);
    idle.pageTurned();
    QVERIFY(!fold.raised());
    QCOMPARE(lowered.count(), 1);
    // The page turn also ends the wait begun by restart, leaving no later timeout for a fold that
    // is already down.
    QVERIFY(!idle.timerActive());
}

void TestReaderBarRules::aLateTimerOnlyLowersTheFoldAgain()
{
    RaisedFold raised;
    auto& [clock, fold] = raised;
    ReaderFoldIdle idle(fold, clock, {});
    idle.restart();
    // Lowered by other means before the timer fires.
    fold.setRaised(false);
    // The spy starts after the fold was lowered by hand, so a count of 0 shows that lowering it a
    // second time emits nothing.
    QSignalSpy changes(&fold, &ReaderFold::raisedChanged);
    clock.advance(4000);
    QVERIFY(!fold.raised());
    QCOMPARE(changes.count(), 0);
    // Disposed: a pending wait never runs.
    fold.setRaised(true);
    idle.restart();
    idle.dispose();
    // 10000 ms is well past the 4000 ms wait, so a timer that survived dispose would have lowered
    // the fold.
    clock.advance(10000);
    QVERIFY(fold.raised());
}

void TestReaderBarRules::theIdleTimerDoesNothingWhileTheFoldIsDisabled()
{
    ManualClock clock;
    ReaderFold fold;
    // The shared helper is not used because it enables the fold. Raised can be set while disabled,
    // which is what lets the checks below see that nothing lowers it.
    fold.setRaised(true);
    ReaderFoldIdle idle(fold, clock, {});
    idle.restart();
    QVERIFY(!idle.timerActive());
    idle.pageTurned();
    QVERIFY(fold.raised());
}

// --- tab-bar aligned lanes --------------------------------------------------------------

namespace {

// A portrait window, 390 wide. The frame below spans 20 to 370, which leaves 20 free on either
// side.
const QSizeF kBarsPhone(390, 844);
// A floating tab bar 20 in from either side near the bottom of the phone window.
const TabBarFrame kBarsPhoneFrame{QRectF(20, 770, 350, 60), kBarsPhone};

} // namespace

namespace sq {
// QCOMPARE finds this overload by argument-dependent lookup, so it must live in the namespace of
// TabBarInsets. A failure then prints the four insets. QtTest frees the returned array, which is
// why it comes from QTest::toString.
char* toString(const TabBarInsets& insets)
{
    return QTest::toString(QStringLiteral("(%1, %2, %3, %4)").arg(insets.left).arg(insets.top).arg(insets.right).arg(insets.bottom));
}
} // namespace sq

void TestReaderBarRules::theLaneGuessUsesAPlausibleFrameOnPortraitPhones_data()
{
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<std::optional<TabBarFrame>>("frame");
    QTest::addColumn<TabBarInsets>("guess");
    // 16 is the fallback on either side, returned whenever the frame cannot be used.
    const TabBarInsets side = TabBarInsets::symmetric(16);
    QTest::newRow("no frame") << kBarsPhone << std::optional<TabBarFrame>() << side;
    QTest::newRow("portrait phone") << kBarsPhone << std::optional(kBarsPhoneFrame) << TabBarInsets{20, 0, 20, 0};
    // Size is matched within half a pixel: 391 against 390 is one whole pixel off and rejects the
    // frame, while 390.5 in the next row passes.
    QTest::newRow("a frame of another window size")
        << kBarsPhone << std::optional(TabBarFrame{kBarsPhoneFrame.rect, QSizeF(391, 844)}) << side;
    QTest::newRow("half a pixel off still counts")
        << kBarsPhone << std::optional(TabBarFrame{kBarsPhoneFrame.rect, QSizeF(390.5, 844)}) << TabBarInsets{20, 0, 20, 0};
    // This frame spans 60 to 380, leaving 60 on the left but 10 on the right, so it is not centred
    // and is ignored.
    QTest::newRow("an implausible frame (off centre)")
        << kBarsPhone << std::optional(TabBarFrame{QRectF(60, 770, 320, 60), kBarsPhone}) << side;
    // Spanning the window to within half a pixel counts as full width. Its edges would give insets
    // near 0, so the side value is used.
    QTest::newRow("a full-width frame")
        << kBarsPhone << std::optional(TabBarFrame{QRectF(0, 780, 389.5, 64), kBarsPhone}) << side;
    // The frame is centred with 40 free on either side, and so is the tablet's below. The window's
    // shape rules them out, not the frame.
    QTest::newRow("landscape")
        << QSizeF(844, 390) << std::optional(TabBarFrame{QRectF(40, 330, 764, 50), QSizeF(844, 390)}) << side;
    QTest::newRow("tablet")
        << QSizeF(820, 1180) << std::optional(TabBarFrame{QRectF(40, 1100, 740, 60), QSizeF(820, 1180)}) << side;
}

void TestReaderBarRules::theLaneGuessUsesAPlausibleFrameOnPortraitPhones()
{
    QFETCH(QSizeF, window);
    QFETCH(std::optional<TabBarFrame>, frame);
    QFETCH(TabBarInsets, guess);
    QCOMPARE(tabBarAlignedGuess(window, frame, TabBarInsets::symmetric(16)), guess);
    // An unknown window keeps the insets.
    QCOMPARE(tabBarAlignedGuess(std::nullopt, frame, TabBarInsets::symmetric(16)), TabBarInsets::symmetric(16));
}

void TestReaderBarRules::theLanePassAlignsWithTheFrame_data()
{
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<TabBarInsets>("current");
    QTest::addColumn<std::optional<TabBarFrame>>("frame");
    QTest::addColumn<TabBarAlignPass::Outcome>("outcome");
    QTest::addColumn<TabBarInsets>("insets");
    using O = TabBarAlignPass::Outcome;
    const TabBarInsets side = TabBarInsets::symmetric(16);
    // The box spans the full window width and ends at 750, above the frame's top at 770.
    const QRectF box(0, 700, 390, 50);
    QTest::newRow("the frame's edges") << kBarsPhone << box << side << std::optional(kBarsPhoneFrame) << O::Rebuild
                                       << TabBarInsets{20, 0, 20, 0};
    // Insets are measured from the box, not from the window: the box spans 10 to 380 and the frame
    // 20 to 370, which leaves 10 on either side.
    QTest::newRow("a box inset in the window") << kBarsPhone << QRectF(10, 700, 370, 50) << side << std::optional(kBarsPhoneFrame)
                                               << O::Rebuild << TabBarInsets{10, 0, 10, 0};
    QTest::newRow("no frame keeps the side") << kBarsPhone << box << side << std::optional<TabBarFrame>() << O::Keep << side;
    QTest::newRow("a frame of another size") << kBarsPhone << box << side
                                             << std::optional(TabBarFrame{kBarsPhoneFrame.rect, QSizeF(400, 844)}) << O::Keep
                                             << side;
    QTest::newRow("a full-width frame") << kBarsPhone << box << side
                                        << std::optional(TabBarFrame{QRectF(0, 780, 390, 64), kBarsPhone}) << O::Keep << side;
    QTest::newRow("an implausible frame") << kBarsPhone << box << side
                                          << std::optional(TabBarFrame{QRectF(20, 300, 350, 60), kBarsPhone}) << O::Keep
                                          << side;
    // The frame is the good one, but its top at 770 lies above the box's top at 790, so the lanes
    // do not follow it.
    QTest::newRow("a frame whose top is above the box")
        << kBarsPhone << QRectF(0, 790, 390, 50) << side << std::optional(kBarsPhoneFrame) << O::Keep << side;
    // The current insets are 0.4 away from the target, too little for a rebuild. The pass still
    // returns the exact 20, so Keep does not mean the returned insets equal the current ones.
    QTest::newRow("under half a pixel: no rebuild")
        << kBarsPhone << box << TabBarInsets{19.6, 0, 20.4, 0} << std::optional(kBarsPhoneFrame) << O::Keep
        << TabBarInsets{20, 0, 20, 0};
    // Landscape ignores the frame, yet the outcome is Rebuild because the current 20 differs from
    // the side value 16 by more than half a pixel.
    QTest::newRow("landscape keeps the side")
        << QSizeF(844, 390) << QRectF(0, 300, 844, 50) << TabBarInsets{20, 0, 20, 0}
        << std::optional(TabBarFrame{QRectF(40, 330, 764, 50), QSizeF(844, 390)}) << O::Rebuild << side;
}

void TestReaderBarRules::theLanePassAlignsWithTheFrame()
{
    QFETCH(QSizeF, window);
    QFETCH(QRectF, box);
    QFETCH(TabBarInsets, current);
    QFETCH(std::optional<TabBarFrame>, frame);
    QFETCH(TabBarAlignPass::Outcome, outcome);
    QFETCH(TabBarInsets, insets);
    const TabBarAlignPass pass = tabBarAlignPass(box, window, current, false, 16, frame);
    QCOMPARE(pass.outcome, outcome);
    QCOMPARE(pass.insets, insets);
    // A pass that reaches a decision marks the box as measured, even when the outcome is Keep.
    QVERIFY(pass.measured);
    // Nothing is decided without a laid-out box or a window.
    QCOMPARE(tabBarAlignPass(std::nullopt, window, current, true, 16, frame).outcome, TabBarAlignPass::Outcome::Nothing);
    QCOMPARE(tabBarAlignPass(box, std::nullopt, current, true, 16, frame).outcome, TabBarAlignPass::Outcome::Nothing);
}

void TestReaderBarRules::aBoxTooNarrowForItsInsetsDropsBackToTheGuess()
{
    // The box is 40 wide and the current insets take 20 + 20, so no room is left for content.
    const QRectF narrow(0, 700, 40, 50);
    const TabBarAlignPass pass = tabBarAlignPass(narrow, kBarsPhone, TabBarInsets{20, 0, 20, 0}, true, 16, kBarsPhoneFrame);
    QCOMPARE(pass.outcome, TabBarAlignPass::Outcome::DropMeasured);
    QVERIFY(!pass.measured);
    // Not measured yet: nothing to drop.
    QCOMPARE(tabBarAlignPass(narrow, kBarsPhone, TabBarInsets{20, 0, 20, 0}, false, 16, kBarsPhoneFrame).outcome,
             TabBarAlignPass::Outcome::Nothing);
}

// --- the pinned icon font ---------------------------------------------------------------

void TestReaderBarRules::theIconFontHasEveryGlyphTheBarsDraw()
{
    const QString assets = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    const QString path = assets + u"/assets/fonts/fa-solid-900.ttf"_s;
    // Without the variable the path would start at the file system root, so the empty case is
    // tested by itself. A machine without the assets skips the test instead of failing it.
    if (assets.isEmpty() || !QFile::exists(path))
        QSKIP("no sample asset folder with the icon font");
    // QRawFont reads this one file with no font fallback, so a glyph that is missing cannot be
    // supplied by another installed font. The size plays no part in which glyphs exist.
    const QRawFont font(path, 12);
    QVERIFY(font.isValid());
    // Search pill, stepper, zoom control, auto-scroll row, landscape actions, menu button.
    const QList<char32_t> used{0xF002, 0xF054, 0xF053, 0xF00D, 0xF068, 0x2B, 0xF04B, 0xF04C,
                               0xE4B8, 0xF013, 0xF025, 0xF141};
    // The first missing glyph ends the test, and its code point is printed in hexadecimal to match
    // the list.
    for (const char32_t codePoint : used)
        QVERIFY2(font.supportsCharacter(codePoint), qPrintable(QString::number(codePoint, 16)));
}

// The font calls above need a GUI application object, which this macro creates before running the
// slots.
QTEST_MAIN(TestReaderBarRules)
#include "tst_reader_bar_rules.moc"
