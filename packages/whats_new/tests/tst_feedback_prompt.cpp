/*
 * Runs FeedbackPrompt against a hand-moved clock, in-memory preferences and sheets that are
 * promises the test answers. PromptWorld hands the prompt lambdas that read its fields at each
 * call, so a test changes the home mid-run by assigning a field. The usual order is to build the
 * world, seed preferences, make the prompt, start it, then pass time and look at what was shown
 * and stored. The world is declared before the prompt because the lambdas and the clock pointer
 * refer back to it. Offers are limited per process, so launch state is reset for each world.
 */
#include "packages/whats_new/feedback_prompt.h"
#include "packages/whats_new/feedback_sheet_state.h"
#include "packages/whats_new/notice_sheets.h"
#include "packages/whats_new/whats_new_gate.h"

#include "core/async/clock.h"
#include "core/prefs/preference_store.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <memory>

using namespace sq;

// QTest keeps data columns as QVariant, so these enums need a metatype before addColumn and QFETCH
// can use them.
Q_DECLARE_METATYPE(sq::FeedbackEligibility)
Q_DECLARE_METATYPE(sq::FeedbackChoice)

namespace {

constexpr qint64 kFeedbackDay = 24LL * 3600 * 1000;
// Where the manual clock starts. Ages in the data rows are subtracted from it, so 14 days ago is
// exactly kFeedbackNow - 14 * kFeedbackDay.
constexpr qint64 kFeedbackNow = 1'800'000'000'000LL;

// A prompt over a home whose cover, front state and quiet the test sets, on a manual clock;
// its sheets are kept open until the test answers them.
struct PromptWorld
{
    // Held by pointer in the config, so it has to outlive the prompt.
    ManualClock clock{kFeedbackNow};
    MemoryPreferenceStore preferences;
    bool onTop = true;
    std::optional<bool> active = true;
    bool quiet = true;
    bool othersClear = true;
    // The launch's real turns decide instead of `othersClear`.
    bool defaultOthers = false;
    // The part after `+` is the build; the version stored as asked is 1.5.0 alone.
    QString installed = QStringLiteral("1.5.0+60");
    QList<double> sizes;
    // What the preferences held when each sheet was asked for.
    QList<FeedbackRecord> recordsAtShow;
    // One promise per call of `present`, in the same order as `sizes` and `recordsAtShow`. A sheet
    // counts as open for as long as its promise is unfinished.
    QList<std::shared_ptr<QPromise<std::optional<FeedbackChoice>>>> sheets;
    QList<QString> notes;
    // Declared last, so it is destroyed first, while the fields the ports read still exist.
    std::unique_ptr<QObject> home = std::make_unique<QObject>();

    // An offer is made once per process; without this reset, a test that offered would keep later
    // ones from offering.
    PromptWorld() { FeedbackPrompt::resetLaunchForTesting(); }
    // A QPromise destroyed unfinished cancels its future. Answering with nullopt ends a sheet left
    // open as a dismissal instead.
    ~PromptWorld()
    {
        for (const auto& sheet : std::as_const(sheets))
            answer(sheet, std::nullopt);
    }

    static void answer(const std::shared_ptr<QPromise<std::optional<FeedbackChoice>>>& sheet,
                       std::optional<FeedbackChoice> choice)
    {
        // The destructor goes over sheets the test has already answered; this check keeps a second
        // result from being added to them.
        if (sheet->future().isFinished())
            return;
        sheet->addResult(choice);
        sheet->finish();
    }

    // A settled user: first use 15 days back, 10 days of use.
    void seedSettled()
    {
        // Just enough for decide: 14 days since first use pass and 13 do not, 10 days of use pass
        // and 9 do not. Starting the prompt counts one more day of use, making 11.
        preferences.setInt(FeedbackKeys::firstOpen, kFeedbackNow - 15 * kFeedbackDay);
        preferences.setInt(FeedbackKeys::daysUsed, 10);
    }

    std::unique_ptr<FeedbackPrompt> prompt()
    {
        FeedbackPrompt::Config config;
        config.installedVersion = [this] { return QtFuture::makeReadyFuture(installed); };
        config.preferences = [this]() -> PreferenceStore& { return preferences; };
        config.clock = &clock;
        // The preferences are read before the sheet's future is returned, so the copy shows what
        // was already stored when the sheet was requested, not what its answer wrote later.
        config.present = [this](double size) {
            sizes << size;
            recordsAtShow << FeedbackRecord::read(preferences);
            auto sheet = std::make_shared<QPromise<std::optional<FeedbackChoice>>>();
            sheet->start();
            sheets << sheet;
            return sheet->future();
        };
        config.screen = [] { return NoticeScreen{480, 1000, 1, 0}; };
        config.quiet = [this] { return quiet; };
        config.openSupport = [this](QObject*, const QString& text) {
            notes << text;
            return QtFuture::makeReadyFuture();
        };
        // This choice is made while the config is built, unlike the lambdas above, which read
        // their fields when called.
        if (!defaultOthers)
            config.othersClear = [this] { return othersClear; };
        return std::make_unique<FeedbackPrompt>(std::move(config));
    }
    NoticeHome ports()
    {
        NoticeHome ports;
        ports.onTop = [this] { return onTop; };
        ports.active = [this] { return active; };
        return ports;
    }
    void started(FeedbackPrompt& prompt)
    {
        // The installed version arrives through a future, so the event loop gets a turn before a
        // test looks at watching() or eligibility().
        prompt.start(home.get(), ports());
        QCoreApplication::processEvents();
    }
    // Moves the clock in steps, letting the continuations run between them.
    void pass(qint64 ms, qint64 step = 100)
    {
        // The last step is cut to what remains: 250 ms in steps of 100 advances 100, 100 and 50.
        // Small steps matter because a timer armed by a continuation starts at the clock's time
        // then; one large jump would already be past it.
        for (qint64 done = 0; done < ms; done += step) {
            clock.advance(std::min(step, ms - done));
            QCoreApplication::processEvents();
        }
    }
    // Away from the home for `ms`, then back, and the offer's settle and quiet tests.
    void awayAndBack(qint64 ms)
    {
        onTop = false;
        pass(ms);
        onTop = true;
        // 4400 ms in all: one 2000 ms tick to notice the return, 1200 ms to settle, and three
        // quiet tests 400 ms apart.
        pass(2000 + 1200 + 3 * 400);
    }
};

} // namespace

// QTest runs these slots in declared order; a slot with a matching `_data` slot runs once for each
// row it adds.
class TestFeedbackPrompt : public QObject
{
    Q_OBJECT

private slots:
    void decide_data();
    void decide();
    void daysAreCountedAcrossMidnight();
    void watchArmsOnlyWhenEligible();
    void aReturnAfterTenTicksAwayOffers_data();
    void aReturnAfterTenTicksAwayOffers();
    void timeInTheBackgroundIsNotCounted();
    void theShowingIsStoredBeforeTheSheet();
    void aHomeNeverQuietGivesUpUntilTheNextReturn();
    void othersClear_data();
    void othersClear();
    void othersClearWaitsForTheNotes();
    void sheetSize_data();
    void sheetSize();
    void choices_data();
    void choices();
    void theSheetKeepsTheFirstAnswer();
    void aDismissalCountsAsLater();
    void underNoVersionNothingIsOffered();
};

// A column holds one plain type, so -1 and the empty string stand for values that decide then
// leaves unset in the record. The rows pin both the limits and the order of the tests, since a
// record may fail several at once.
void TestFeedbackPrompt::decide_data()
{
    QTest::addColumn<QString>("installed");
    QTest::addColumn<qint64>("firstOpenDaysAgo"); // -1: absent
    QTest::addColumn<int>("daysUsed");
    QTest::addColumn<QString>("askedVersion"); // empty: absent
    QTest::addColumn<qint64>("snoozedDaysAgo"); // -1: absent
    QTest::addColumn<int>("shows");
    QTest::addColumn<QString>("outcome"); // empty: absent
    QTest::addColumn<FeedbackEligibility>("expected");

    using E = FeedbackEligibility;
    const QString v = QStringLiteral("1.5.0+60");
    QTest::newRow("settled") << v << qint64(15) << 10 << QString() << qint64(-1) << 0 << QString() << E::eligible;
    // This record also lacks a version and a first use, was snoozed today and has nine showings.
    // Expecting optedOut shows that the stored refusal is looked at before those.
    QTest::newRow("never, before any other test") << QString() << qint64(-1) << 0 << QStringLiteral("1.5.0") << qint64(0)
                                                  << 9 << QStringLiteral("never") << E::optedOut;
    QTest::newRow("liked") << v << qint64(15) << 10 << QString() << qint64(-1) << 0 << QStringLiteral("liked") << E::answered;
    QTest::newRow("note") << v << qint64(15) << 10 << QString() << qint64(-1) << 0 << QStringLiteral("note") << E::answered;
    QTest::newRow("no version") << QString() << qint64(15) << 10 << QString() << qint64(-1) << 0 << QString() << E::noVersion;
    // Without the build and the spaces nothing is left, which is treated as no version.
    QTest::newRow("only a build") << QStringLiteral(" +60 ") << qint64(15) << 10 << QString() << qint64(-1) << 0 << QString()
                                  << E::noVersion;
    // Only the build differs from the version asked in, 1.5.0, so it is the same version. The 90
    // days since the snooze do not help.
    QTest::newRow("asked in another build of the version") << QStringLiteral("1.5.0+61") << qint64(100) << 40
                                                           << QStringLiteral("1.5.0") << qint64(90) << 1 << QString()
                                                           << E::askedThisVersion;
    QTest::newRow("a new version after 60 days") << QStringLiteral("1.6.0") << qint64(100) << 40 << QStringLiteral("1.5.0")
                                                 << qint64(60) << 1 << QString() << E::eligible;
    // The version is new and the snooze is long over, so the count of three is what stops this
    // one.
    QTest::newRow("three showings") << QStringLiteral("1.7.0") << qint64(300) << 90 << QStringLiteral("1.6.0")
                                    << qint64(200) << 3 << QString() << E::askedEnough;
    QTest::newRow("no first use") << v << qint64(-1) << 10 << QString() << qint64(-1) << 0 << QString() << E::tooSoon;
    QTest::newRow("13 days") << v << qint64(13) << 10 << QString() << qint64(-1) << 0 << QString() << E::tooSoon;
    // The limit is inclusive: 14 full days are enough, while the row before stops at 13.
    QTest::newRow("exactly 14 days") << v << qint64(14) << 10 << QString() << qint64(-1) << 0 << QString() << E::eligible;
    QTest::newRow("nine days of use") << v << qint64(30) << 9 << QString() << qint64(-1) << 0 << QString() << E::tooFewDays;
    QTest::newRow("later 59 days ago") << v << qint64(100) << 40 << QString() << qint64(59) << 0 << QString() << E::snoozed;
    // The snooze ends at 60 days exactly; at 59, in the row before, it still holds.
    QTest::newRow("later exactly 60 days ago") << v << qint64(100) << 40 << QString() << qint64(60) << 0 << QString()
                                               << E::eligible;
}

void TestFeedbackPrompt::decide()
{
    QFETCH(QString, installed);
    QFETCH(qint64, firstOpenDaysAgo);
    QFETCH(int, daysUsed);
    QFETCH(QString, askedVersion);
    QFETCH(qint64, snoozedDaysAgo);
    QFETCH(int, shows);
    QFETCH(QString, outcome);
    QFETCH(FeedbackEligibility, expected);

    FeedbackRecord record;
    if (firstOpenDaysAgo >= 0)
        record.firstOpen = kFeedbackNow - firstOpenDaysAgo * kFeedbackDay;
    record.daysUsed = daysUsed;
    if (!askedVersion.isEmpty())
        record.askedVersion = askedVersion;
    // Zero is a real age, meaning snoozed at this moment, so the test is for negative values and
    // not for zero.
    if (snoozedDaysAgo >= 0)
        record.snoozedAt = kFeedbackNow - snoozedDaysAgo * kFeedbackDay;
    record.shows = shows;
    if (!outcome.isEmpty())
        record.outcome = outcome;
    QCOMPARE(FeedbackPrompt::decide(installed, kFeedbackNow, record), expected);
}

void TestFeedbackPrompt::daysAreCountedAcrossMidnight()
{
    // Built from a local date and time, so the midnight crossed below is that of the machine's
    // zone and matches the expected day strings.
    const qint64 lateEvening = QDateTime(QDate(2027, 3, 9), QTime(23, 59, 0)).toMSecsSinceEpoch();
    PromptWorld world;
    // The clock starts in January 2027, before this evening, so the difference moves it forward.
    world.clock.advance(lateEvening - world.clock.nowMs());
    std::unique_ptr<FeedbackPrompt> prompt = world.prompt();
    prompt->recordUse();
    QCOMPARE(world.preferences.getInt(FeedbackKeys::firstOpen), std::optional<qint64>(lateEvening));
    QCOMPARE(world.preferences.getString(FeedbackKeys::lastDay), std::optional<QString>(QStringLiteral("2027-03-09")));
    QCOMPARE(world.preferences.getInt(FeedbackKeys::daysUsed), std::optional<qint64>(1));

    world.clock.advance(30'000); // 23:59:30, the same day
    prompt->recordUse();
    QCOMPARE(world.preferences.getInt(FeedbackKeys::daysUsed), std::optional<qint64>(1));

    world.clock.advance(60'000); // 00:00:30, the next day
    // The first call on the new day raises the count from 1 to 2 and the second leaves it there.
    // The first use keeps its original time.
    prompt->recordUse();
    prompt->recordUse();
    QCOMPARE(world.preferences.getString(FeedbackKeys::lastDay), std::optional<QString>(QStringLiteral("2027-03-10")));
    QCOMPARE(world.preferences.getInt(FeedbackKeys::daysUsed), std::optional<qint64>(2));
    QCOMPARE(world.preferences.getInt(FeedbackKeys::firstOpen), std::optional<qint64>(lateEvening));

    // The start and each return to the front count a use.
    world.clock.advance(kFeedbackDay);
    // Starting on a later day takes the count from 2 to 3, and the resume a day after that takes
    // it to 4, with no direct call of recordUse.
    world.started(*prompt);
    QCOMPARE(world.preferences.getInt(FeedbackKeys::daysUsed), std::optional<qint64>(3));
    world.clock.advance(kFeedbackDay);
    prompt->handleResume();
    QCOMPARE(world.preferences.getInt(FeedbackKeys::daysUsed), std::optional<qint64>(4));
}

void TestFeedbackPrompt::watchArmsOnlyWhenEligible()
{
    PromptWorld world;
    std::unique_ptr<FeedbackPrompt> early = world.prompt();
    // With empty preferences, starting stores the first use as now. Its age is zero days, hence
    // tooSoon rather than a missing record.
    world.started(*early);
    QVERIFY(!early->watching());
    QCOMPARE(early->eligibility(), FeedbackEligibility::tooSoon);
    // 30 seconds are 15 ticks, more than the ten an offer needs, so it is the missing watch that
    // prevents it.
    world.awayAndBack(30'000);
    QVERIFY(world.sizes.isEmpty());

    // Settled while the process runs: the next return to the front arms it.
    world.seedSettled();
    // Eligibility is worked out again on resume; changing the preferences alone does not arm the
    // watch.
    early->handleResume();
    QVERIFY(early->watching());
}

void TestFeedbackPrompt::aReturnAfterTenTicksAwayOffers_data()
{
    QTest::addColumn<int>("ticksAway");
    QTest::addColumn<bool>("offered");
    QTest::newRow("nine ticks (18 s)") << 9 << false;
    QTest::newRow("ten ticks (20 s)") << 10 << true;
    QTest::newRow("a minute") << 30 << true;
}

// Checks the threshold from both sides with ticks of 2000 ms. The count follows the time away
// without a cap, reaching 30 in the last row, and falls to zero on return whether or not an offer
// came of it. An offer also ends the watch, while a return that came too early leaves it armed for
// the next one.
void TestFeedbackPrompt::aReturnAfterTenTicksAwayOffers()
{
    QFETCH(int, ticksAway);
    QFETCH(bool, offered);
    PromptWorld world;
    world.seedSettled();
    std::unique_ptr<FeedbackPrompt> prompt = world.prompt();
    world.started(*prompt);
    QVERIFY(prompt->watching());
    world.pass(2000); // one tick on the home counts nothing
    world.onTop = false;
    world.pass(qint64(ticksAway) * 2000);
    QCOMPARE(prompt->awayTicks(), ticksAway);
    world.onTop = true;
    world.pass(2000 + 1200 + 3 * 400);
    QCOMPARE(world.sizes.size(), offered ? 1 : 0);
    QCOMPARE(prompt->awayTicks(), 0);
    QCOMPARE(FeedbackPrompt::offeredThisLaunch(), offered);
    QCOMPARE(prompt->watching(), !offered);
}

void TestFeedbackPrompt::timeInTheBackgroundIsNotCounted()
{
    PromptWorld world;
    world.seedSettled();
    std::unique_ptr<FeedbackPrompt> prompt = world.prompt();
    world.started(*prompt);
    world.onTop = false;
    world.pass(8000); // four ticks away in front
    world.active = false;
    // A minute would be 30 more ticks, and 34 would be enough for an offer. The count stays at 4:
    // the background neither adds to it nor clears it, and the return then finds too few.
    world.pass(60'000); // a minute in the background
    QCOMPARE(prompt->awayTicks(), 4);
    world.active = true;
    world.onTop = true;
    world.pass(2000 + 1200 + 3 * 400);
    QVERIFY(world.sizes.isEmpty());
    QCOMPARE(prompt->awayTicks(), 0);
}

void TestFeedbackPrompt::theShowingIsStoredBeforeTheSheet()
{
    PromptWorld world;
    world.seedSettled();
    // Each seeded value still allows an offer: one showing is under three, 1.4.0 is another
    // version, and 61 days outlast the snooze.
    world.preferences.setInt(FeedbackKeys::shows, 1);
    world.preferences.setString(FeedbackKeys::askedVersion, QStringLiteral("1.4.0"));
    world.preferences.setInt(FeedbackKeys::snoozedAt, kFeedbackNow - 61 * kFeedbackDay);
    std::unique_ptr<FeedbackPrompt> prompt = world.prompt();
    world.started(*prompt);
    world.awayAndBack(20'000);
    QCOMPARE(world.sizes.size(), 1);
    // The count belongs to a process-wide instance, so this also relies on earlier tests having
    // closed their sheets.
    QCOMPARE(NoticeSheets::instance().openCount(), 1);
    const FeedbackRecord atShow = world.recordsAtShow.first();
    // The second showing, its version and a new snooze time are in place before the sheet has an
    // answer. A showing therefore counts even if the process ends while the sheet is open.
    QCOMPARE(atShow.shows, 2);
    QCOMPARE(atShow.askedVersion, std::optional<QString>(QStringLiteral("1.5.0")));
    // Later than kFeedbackNow because the clock has moved on through the wait; the seeded time
    // lies 61 days before it.
    QVERIFY(atShow.snoozedAt && *atShow.snoozedAt > kFeedbackNow);
    QVERIFY(!atShow.outcome);
    QCOMPARE(prompt->eligibility(), FeedbackEligibility::askedThisVersion);

    // Once per process: another return while the sheet is up offers nothing more.
    world.awayAndBack(30'000);
    QCOMPARE(world.sizes.size(), 1);
    PromptWorld::answer(world.sheets.first(), FeedbackChoice::liked);
    // The answer reaches the preferences through the sheet's future, so the check keeps the event
    // loop turning until it arrives.
    QTRY_COMPARE(world.preferences.getString(FeedbackKeys::outcome), std::optional<QString>(QStringLiteral("liked")));
    QCOMPARE(NoticeSheets::instance().openCount(), 0);
}

void TestFeedbackPrompt::aHomeNeverQuietGivesUpUntilTheNextReturn()
{
    PromptWorld world;
    world.seedSettled();
    std::unique_ptr<FeedbackPrompt> prompt = world.prompt();
    world.started(*prompt);
    world.quiet = false; // something plays
    world.onTop = false;
    world.pass(20'000);
    world.onTop = true;
    // After the tick and the settling time, 12 seconds without quiet are enough for this attempt
    // to be given up.
    world.pass(2000 + 1200 + 12'000);
    QVERIFY(world.sizes.isEmpty());
    // The showing is stored at the offer, not at the return, so giving up costs none of the three
    // showings and the watch stays armed.
    QVERIFY(!world.preferences.contains(FeedbackKeys::shows));
    QVERIFY(prompt->watching());

    world.quiet = true;
    world.awayAndBack(20'000);
    QCOMPARE(world.sizes.size(), 1);
}

// An outcome of the notes that is not known yet blocks just as shown notes do; only a settled "not
// shown", with neither of the others holding, is clear.
void TestFeedbackPrompt::othersClear_data()
{
    QTest::addColumn<int>("notes"); // -1 unsettled, 0 not shown, 1 shown
    QTest::addColumn<bool>("updateHolds");
    QTest::addColumn<bool>("broadcastHolds");
    QTest::addColumn<bool>("clear");
    QTest::newRow("nothing else") << 0 << false << false << true;
    QTest::newRow("the notes unsettled") << -1 << false << false << false;
    QTest::newRow("the notes shown") << 1 << false << false << false;
    QTest::newRow("the update holds") << 0 << true << false << false;
    QTest::newRow("the broadcast holds") << 0 << false << true << false;
}

void TestFeedbackPrompt::othersClear()
{
    QFETCH(int, notes);
    QFETCH(bool, updateHolds);
    QFETCH(bool, broadcastHolds);
    QFETCH(bool, clear);
    const std::optional<bool> shown = notes < 0 ? std::nullopt : std::optional<bool>(notes == 1);
    QCOMPARE(FeedbackPrompt::othersClear(shown, updateHolds, broadcastHolds), clear);
}

void TestFeedbackPrompt::othersClearWaitsForTheNotes()
{
    // The notes' outcome is launch-wide state that the default test reads. It is unsettled after a
    // reset, which counts as not clear, until skipLaunch settles it as not shown.
    WhatsNewGate::resetLaunchForTesting();
    QVERIFY(!FeedbackPrompt::defaultOthersClear());
    WhatsNewGate gate(WhatsNewGate::Config{});
    gate.skipLaunch();
    QVERIFY(FeedbackPrompt::defaultOthersClear());

    // Without the notes' outcome a good moment offers nothing.
    WhatsNewGate::resetLaunchForTesting();
    PromptWorld world;
    world.seedSettled();
    // Has to be set before prompt(), which decides there whether to install the `othersClear`
    // override.
    world.defaultOthers = true;
    std::unique_ptr<FeedbackPrompt> prompt = world.prompt();
    world.started(*prompt);
    world.awayAndBack(20'000);
    QVERIFY(world.sizes.isEmpty());
    // PromptWorld resets the prompt's launch state but not the gate's, so it is put back here for
    // the tests that follow.
    WhatsNewGate::resetLaunchForTesting();
}

// The expected values fit a sheet 480 high at scale 1, plus the inset: (480 + 20) / 800 = 0.625.
// For 1400, 480 / 1400 is about 0.34 and is raised to 0.45; for 500, 0.96 is lowered to 0.9. A
// height of zero cannot be divided by and gives 0.6.
void TestFeedbackPrompt::sheetSize_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("inset");
    QTest::addColumn<double>("size");
    QTest::newRow("no height") << 0.0 << 1.0 << 0.0 << 0.6;
    QTest::newRow("a tall screen: at least 0.45") << 1400.0 << 1.0 << 0.0 << 0.45;
    QTest::newRow("in between") << 800.0 << 1.0 << 20.0 << 0.625;
    QTest::newRow("large text") << 1000.0 << 1.5 << 0.0 << 0.66;
    QTest::newRow("a short screen: at most 0.9") << 500.0 << 1.0 << 0.0 << 0.9;
}

void TestFeedbackPrompt::sheetSize()
{
    QFETCH(double, height);
    QFETCH(double, scale);
    QFETCH(double, inset);
    QFETCH(double, size);
    QCOMPARE(FeedbackPrompt::sheetSize(NoticeScreen{400, height, scale, inset}), size);
}

void TestFeedbackPrompt::choices_data()
{
    QTest::addColumn<FeedbackChoice>("choice");
    QTest::addColumn<bool>("viewShown");
    QTest::addColumn<QString>("outcome"); // empty: none stored
    QTest::addColumn<bool>("snoozedNow");
    QTest::addColumn<int>("notes");
    QTest::newRow("liked") << FeedbackChoice::liked << true << QStringLiteral("liked") << false << 0;
    QTest::newRow("a note") << FeedbackChoice::note << true << QStringLiteral("note") << false << 1;
    // The outcome is stored even when there is no view left to open support from.
    QTest::newRow("a note, the view gone") << FeedbackChoice::note << false << QStringLiteral("note") << false << 0;
    // Later stores no outcome, just a fresh snooze, so the question can return.
    QTest::newRow("later") << FeedbackChoice::later << true << QString() << true << 0;
    QTest::newRow("never") << FeedbackChoice::never << true << QStringLiteral("never") << false << 0;
}

void TestFeedbackPrompt::choices()
{
    QFETCH(FeedbackChoice, choice);
    QFETCH(bool, viewShown);
    QFETCH(QString, outcome);
    QFETCH(bool, snoozedNow);
    QFETCH(int, notes);
    PromptWorld world;
    // A snooze from yesterday tells the two cases apart: later moves it to now, and the other
    // choices must leave it as it was.
    world.preferences.setInt(FeedbackKeys::snoozedAt, kFeedbackNow - kFeedbackDay);
    std::unique_ptr<FeedbackPrompt> prompt = world.prompt();
    QObject view;
    // Called directly, with no sheet or watch involved; a null view stands for one that has gone.
    prompt->apply(choice, viewShown ? &view : nullptr);
    QCOMPARE(world.preferences.getString(FeedbackKeys::outcome),
             outcome.isEmpty() ? std::nullopt : std::optional<QString>(outcome));
    QCOMPARE(world.preferences.getInt(FeedbackKeys::snoozedAt), std::optional<qint64>(snoozedNow ? kFeedbackNow : kFeedbackNow - kFeedbackDay));
    QCOMPARE(world.notes.size(), notes);
    if (notes)
        QCOMPARE(world.notes.first(), QStringLiteral("ملاحظتي على التطبيق:\n"));
}

// Plays key presses on the sheet's state alone. Liked keeps the sheet open for a thank-you, so it
// closes only on a following ok, while note, later and never close at once. Presses after the
// first choice do not change it, and a second never does not ask to close again. An unknown key
// does nothing.
void TestFeedbackPrompt::theSheetKeepsTheFirstAnswer()
{
    struct Case
    {
        QStringList presses;
        std::optional<FeedbackChoice> kept;
        bool thanked;
        int closes;
    };
    const QList<Case> cases{
        {{QStringLiteral("liked"), QStringLiteral("never")}, FeedbackChoice::liked, true, 0},
        {{QStringLiteral("liked"), QStringLiteral("ok")}, FeedbackChoice::liked, true, 1},
        {{QStringLiteral("note"), QStringLiteral("liked")}, FeedbackChoice::note, false, 1},
        {{QStringLiteral("later")}, FeedbackChoice::later, false, 1},
        {{QStringLiteral("never"), QStringLiteral("never")}, FeedbackChoice::never, false, 1},
        {{QStringLiteral("nonsense")}, std::nullopt, false, 0},
    };
    for (const Case& c : cases) {
        FeedbackSheetState state;
        QSignalSpy closes(&state, &FeedbackSheetState::closeRequested);
        for (const QString& key : c.presses)
            state.press(key);
        const QString what = c.presses.join(u',');
        // The cases share one loop, so the presses are passed as the message to tell which of them
        // failed.
        QVERIFY2(state.choice() == c.kept, qPrintable(what));
        QVERIFY2(state.thanked() == c.thanked, qPrintable(what));
        QVERIFY2(closes.count() == c.closes, qPrintable(what));
    }

    FeedbackSheetState state;
    QStringList labels;
    for (const QVariant& button : state.buttons())
        labels << button.toMap().value(QStringLiteral("label")).toString();
    QCOMPARE(labels, (QStringList{QStringLiteral("أعجبني"), QStringLiteral("عندي ملاحظة"), QStringLiteral("لاحقًا"),
                                  QStringLiteral("لا تسألني مجددًا")}));
    state.press(QStringLiteral("liked"));
    QCOMPARE(state.title(), QStringLiteral("شكرًا لك"));
    // After liked, the four choices give way to the single button that closes the sheet.
    QCOMPARE(state.buttons().size(), 1);
    QCOMPARE(state.buttons().first().toMap().value(QStringLiteral("label")).toString(), QStringLiteral("حسنًا"));
}

void TestFeedbackPrompt::aDismissalCountsAsLater()
{
    PromptWorld world;
    world.seedSettled();
    std::unique_ptr<FeedbackPrompt> prompt = world.prompt();
    world.started(*prompt);
    world.awayAndBack(20'000);
    QCOMPARE(world.sheets.size(), 1);
    // Showing the sheet already stored a snooze time; the dismissal has to move it.
    const qint64 shownAt = *world.preferences.getInt(FeedbackKeys::snoozedAt);
    world.pass(5000);
    const qint64 draggedAt = world.clock.nowMs();
    QVERIFY(draggedAt >= shownAt + 5000);
    PromptWorld::answer(world.sheets.first(), std::nullopt);
    // The 60 days run from the dismissal, at least 5 seconds after the showing, and not from when
    // the sheet appeared.
    QTRY_COMPARE(world.preferences.getInt(FeedbackKeys::snoozedAt), std::optional<qint64>(draggedAt));
    QVERIFY(!world.preferences.contains(FeedbackKeys::outcome));
    // Still 1: the dismissal renews the snooze without counting another showing.
    QCOMPARE(world.preferences.getInt(FeedbackKeys::shows), std::optional<qint64>(1));
}

void TestFeedbackPrompt::underNoVersionNothingIsOffered()
{
    PromptWorld world;
    world.seedSettled();
    world.installed.clear();
    std::unique_ptr<FeedbackPrompt> prompt = world.prompt();
    world.started(*prompt);
    QVERIFY(!prompt->watching());
    // result() blocks until the future has one, so goodMoment must settle here without the event
    // loop; a pending future would hang the test.
    QVERIFY(!prompt->goodMoment().result());
    QVERIFY(world.sizes.isEmpty());
    // The use is still counted, 10 to 11, although there is no version to ask about.
    QCOMPARE(world.preferences.getInt(FeedbackKeys::daysUsed), std::optional<qint64>(11));
}

// Creates a QCoreApplication, which gives processEvents its event loop without needing a display.
QTEST_GUILESS_MAIN(TestFeedbackPrompt)
#include "tst_feedback_prompt.moc"
