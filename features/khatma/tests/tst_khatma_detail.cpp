// The plan detail screen's rules: the listed wards, the rows' flags, the month grid and its
// days, and the screen's state over a plan store on a temporary file (a clock at noon of
// 10 March 2024) and a small mushaf.
#include "core/numerals/numerals.h"
#include "data/khatma/khatma_repository.h"
#include "features/khatma/khatma_detail_state.h"
#include "features/khatma/khatma_plan_service.h"
#include "features/khatma/khatma_schedule.h"
#include "features/khatma/testing/khatma_testing.h"
#include "features/khatma/tests/khatma_screen_fixtures.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;
using testing::khatmaWait;

namespace khatma_detail {

const QDate kDetailToday(2024, 3, 10);

// The shared store on a temporary file and a service over a mushaf of one ayah a page.
struct DetailPlans
{
    // Declared first so that it is destroyed last: the destructor body closes the store before the
    // folder holding its file is removed.
    QTemporaryDir dir;
    // The store is handed this clock, so the clock has to outlive it. The destructor drops the
    // store before the members go.
    ManualClock clock{QDateTime(kDetailToday, QTime(12, 0)).toMSecsSinceEpoch()};
    std::shared_ptr<const KhatmaMushaf> mushaf = testing::khatmaSmallMushaf(602);

    DetailPlans()
    {
        // Order matters: the old service is dropped before its store is replaced, and the new
        // service is built last because its ports take the address of the new store.
        KhatmaPlanService::installForTesting(nullptr);
        KhatmaRepository::installForTesting(
            std::make_unique<KhatmaRepository>(dir.filePath(u"khatma.db"_s), clock, DatabaseExecution::Inline));
        KhatmaPlanService::Ports ports;
        ports.repository = &KhatmaRepository::shared();
        ports.loadMushaf = [m = mushaf] { return QtFuture::makeReadyFuture(m); };
        KhatmaPlanService::installForTesting(std::make_unique<KhatmaPlanService>(std::move(ports)));
    }
    // The service goes before the store it points to. Both are process-wide, so leaving them in
    // place would carry this test's plans into the next one.
    ~DetailPlans()
    {
        KhatmaPlanService::installForTesting(nullptr);
        KhatmaRepository::installForTesting(nullptr);
    }
    KhatmaRepository& store() { return KhatmaRepository::shared(); }
    KhatmaPlanService& service() { return KhatmaPlanService::instance(); }

    // `wards` wards of ten ayahs (ten pages), started `daysAgo` days ago, `done` done.
    KhatmaModel make(int wards, int daysAgo = 0, int done = 0, bool continuous = false)
    {
        // Ward i starts at position i * 10, so ward index 11 starts at position 110, which is ayah
        // 111 on page 111. The mushaf has 602 ayahs, so at most 60 wards fit.
        QList<KhatmaAyah> starts;
        for (int i = 0; i < wards; ++i)
            starts.append(mushaf->index()[i * 10]);
        KhatmaCreation creation;
        creation.title = u"ختمة"_s;
        creation.unit = KhatmaUnit::Ayah;
        creation.amount = 10;
        creation.continuous = continuous;
        // Today counts as a day of the plan: started 4 days ago means 6 March, and 10 March is day
        // 5.
        creation.startDate = khatmaDateText(kDetailToday.addDays(-daysAgo));
        // The scope ends on the last ayah of the last ward. For 30 wards that is position 299,
        // which is ayah 14 of surah 3, as surah 2 stops at 286.
        const KhatmaWards cut(starts, mushaf->index()[wards * 10 - 1]);
        KhatmaModel plan = khatmaWait(store().createScopedKhatma(cut, creation));
        if (done > 0)
            khatmaWait(service().setPosition(plan, done));
        // The plan is read again because the copy from its creation predates the position just
        // set.
        return read(plan.id);
    }
    // Takes the value without checking it, so the id must be of a plan that still exists.
    KhatmaModel read(qint64 id) { return *khatmaWait(store().getKhatma(id)); }

    // Loads the screen's state for a plan and runs the event loop until loading ends. After 5
    // seconds it warns and still returns the state, so the test's own comparisons are what fail.
    std::unique_ptr<KhatmaDetailState> open(qint64 id)
    {
        auto state = std::make_unique<KhatmaDetailState>();
        state->setPlanId(id);
        state->reload();
        if (!QTest::qWaitFor([&] { return !state->loading(); }, 5000))
            qWarning("the detail did not load");
        return state;
    }
    // Waits for the service's queued changes, then lets the event loop run once for what they
    // posted. The state may refresh later still, so tests check it with the QTRY macros but read
    // the store directly.
    void settle() { khatmaWait(service().idle()); QTest::qWait(0); }
};

// Rows carry the ward's index from 0. Adding 1 gives the numbers a reader sees, so index 9 is
// listed as 10.
QList<int> numbers(const QVariantList& rows)
{
    QList<int> out;
    for (const QVariant& row : rows)
        out.append(row.toMap().value(u"ward"_s).toInt() + 1);
    return out;
}

} // namespace khatma_detail

using namespace khatma_detail;

// The first tests call the schedule and calendar functions on plan rows built in memory, with no
// store. Those that make a DetailPlans go through the service and the store, and check both what
// the screen's state shows and what was saved.
class TestKhatmaDetail : public QObject
{
    Q_OBJECT

private slots:
    // The digit style is a process-wide setting, and the expected texts below are written with
    // Western digits.
    void init() { setNumeralsUseEastern(false); }

    void theListedWards_data()
    {
        QTest::addColumn<int>("wards");
        QTest::addColumn<int>("done");
        QTest::addColumn<bool>("all");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("end");
        // The window runs from two wards before the current one and holds ten, with the end
        // exclusive: 11 done makes index 11 current, giving 9 up to 19.
        QTest::newRow("ward 12 of 30") << 30 << 11 << false << 9 << 19;
        QTest::newRow("all of 30") << 30 << 11 << true << 0 << 30;
        // Nothing lies before the first ward, so the window starts at 0 and still holds ten.
        QTest::newRow("the first current") << 30 << 0 << false << 0 << 10;
        // With no current ward left, the window shows the last three.
        QTest::newRow("all done") << 30 << 30 << false << 27 << 30;
        // Index 4 is current, so the window starts at 2. Ten rows would reach 12, and the end is
        // cut to the 8 wards there are.
        QTest::newRow("8 wards, ward 5 current") << 8 << 4 << false << 2 << 8;
    }

    void theListedWards()
    {
        QFETCH(int, wards);
        QFETCH(int, done);
        QFETCH(bool, all);
        QFETCH(int, first);
        QFETCH(int, end);
        const KhatmaModel plan = testing::khatmaPlanRow(wards, done, u"2024-03-01"_s);
        QCOMPARE(khatmaScheduleWindow(plan, all), (KhatmaWardWindow{first, end}));
    }

    void rowsSayLateAndNext()
    {
        // Day 5 with one ward done: ward 2 is current (and late), wards 3 and 4 late.
        const KhatmaModel plan = testing::khatmaPlanRow(10, 1, u"2024-03-06"_s);
        // Ward indexes count from 0 and each ward is due its index in days after the start, so
        // index 1 is due on 7 March.
        const KhatmaDayRow current = khatmaDayRow(plan, 1, kDetailToday);
        QVERIFY(current.current && current.late && !current.done);
        QCOMPARE(current.date, QDate(2024, 3, 7));
        // Index 3 was due on 9 March, yesterday, while index 4 is due today and so is not late
        // yet.
        QVERIFY(khatmaDayRow(plan, 3, kDetailToday).late);
        QVERIFY(!khatmaDayRow(plan, 4, kDetailToday).late);
        QVERIFY(khatmaDayRow(plan, 0, kDetailToday).done);
        QVERIFY(!khatmaDayRow(plan, 0, kDetailToday).late);
        // The same ward stops being late once the plan is no longer active.
        QVariantMap row = plan.toMap();
        row.insert(u"is_active"_s, 0);
        QVERIFY(!khatmaDayRow(KhatmaModel::fromMap(row), 3, kDetailToday).late);
    }

    void monthDays_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("blanks");
        // The blanks are the empty cells before the 1st in a week that begins on Sunday. 1
        // February 2024 is a Thursday, so four cells come first.
        QTest::newRow("February 2024") << 2024 << 2 << 29 << 4;
        // 2100 divides by 100 but not by 400, so it is no leap year, while 2000 is one.
        QTest::newRow("February 2100") << 2100 << 2 << 28 << 1;
        QTest::newRow("February 2000") << 2000 << 2 << 29 << 2;
        QTest::newRow("June 2024 starts on a Saturday") << 2024 << 6 << 30 << 6;
        QTest::newRow("September 2024 starts on a Sunday") << 2024 << 9 << 30 << 0;
    }

    void monthDays()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, days);
        QFETCH(int, blanks);
        QCOMPARE(khatmaMonthDays(year, month), days);
        QCOMPARE(khatmaLeadingBlanks(year, month), blanks);
    }

    void monthNavigation()
    {
        QCOMPARE(khatmaPreviousMonth(2025, 1), std::pair(2024, 12));
        QCOMPARE(khatmaPreviousMonth(2024, 3), std::pair(2024, 2));
        // Today is in March 2024, so there is no month to move on to. From February the move to
        // March is allowed.
        QVERIFY(!khatmaNextMonth(2024, 3, kDetailToday));
        QCOMPARE(khatmaNextMonth(2023, 12, kDetailToday), std::optional(std::pair(2024, 1)));
        QCOMPARE(khatmaNextMonth(2024, 2, kDetailToday), std::optional(std::pair(2024, 3)));
        QCOMPARE(khatmaMonthName(1), u"يناير"_s);
        QCOMPARE(khatmaMonthName(12), u"ديسمبر"_s);
    }

    void calendarCells_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("entry");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("state");
        const int none = int(KhatmaDayState::None), done = int(KhatmaDayState::Completed),
                  partial = int(KhatmaDayState::Partial), missed = int(KhatmaDayState::Missed);
        // A plan of 10 wards from 1 March.
        QTest::newRow("completed") << QDate(2024, 3, 3) << 4 << true << true << true << done;
        // Reading pages without completing a ward makes a partial day.
        QTest::newRow("pages, no ward") << QDate(2024, 3, 3) << 4 << true << false << true << partial;
        QTest::newRow("past, no entry") << QDate(2024, 3, 3) << 0 << false << false << true << missed;
        // An entry with no pages and no ward counts the same as no entry.
        QTest::newRow("past, an empty entry") << QDate(2024, 3, 3) << 0 << true << false << true << missed;
        QTest::newRow("before the start") << QDate(2024, 2, 28) << 0 << false << false << true << none;
        QTest::newRow("today") << kDetailToday << 0 << false << false << true << none;
        // An inactive plan has no missed days, even for a past day within its wards.
        QTest::newRow("a finished plan") << QDate(2024, 3, 3) << 0 << false << false << false << none;
        // Ten wards from 1 March take up the 1st to the 10th, so the 11th belongs to no ward and
        // cannot be missed.
        QTest::newRow("past the last ward") << QDate(2024, 3, 11) << 0 << false << false << true << none;
    }

    void calendarCells()
    {
        QFETCH(QDate, day);
        QFETCH(int, pages);
        QFETCH(bool, entry);
        QFETCH(bool, completed);
        QFETCH(bool, active);
        QFETCH(int, state);
        QVariantMap row = testing::khatmaPlanRow(10, 0, u"2024-03-01"_s).toMap();
        row.insert(u"is_active"_s, active ? 1 : 0);
        const std::optional<KhatmaDayEntry> e
            = entry ? std::optional(KhatmaDayEntry{khatmaDateText(day), pages, completed}) : std::nullopt;
        // 10 March is today: the 11th lies ahead of it.
        QCOMPARE(int(khatmaCalendarState(KhatmaModel::fromMap(row), day, e, day == QDate(2024, 3, 11) ? QDate(2024, 3, 12) : kDetailToday)), state);
    }

    void aPlanShowsItsPanelAndSchedule()
    {
        DetailPlans p;
        // Started on 6 March with 11 of 30 wards done: day 5 of the plan, ward 12 current.
        const KhatmaModel plan = p.make(30, 4, 11);
        const auto detail = p.open(plan.id);
        QVERIFY(!detail->failed());
        QCOMPARE(detail->titleLine(), u"11 من 30 وردًا"_s);
        // 11 of 30 is 36.67 percent, shown rounded to 37.
        QCOMPARE(detail->percentText(), u"37%"_s);
        QVERIFY(detail->hasTodayCard());
        QCOMPARE(detail->wardNumberText(), u"الورد 12"_s);
        // Ward 12 covers positions 110 to 119, which are ayahs 111 to 120. With one ayah a page,
        // the page numbers are the same.
        QCOMPARE(detail->wardRange(), u"البقرة 111 إلى 120"_s);
        QCOMPARE(detail->wardPages(), u"ص 111 إلى 120"_s);
        QVERIFY(!detail->behind());
        QCOMPARE(numbers(detail->scheduleRows()), (QList<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
        QCOMPARE(detail->scheduleToggleText(), u"عرض كل الأوراد (30)"_s);
        // The row labels are waited for, while the rows themselves are compared at once. Ward 10
        // starts at position 90, hence ayah 91.
        QTRY_COMPARE(detail->scheduleRows().at(0).toMap().value(u"label"_s), u"البقرة 91 إلى 100"_s);
        detail->setShowAll(true);
        QCOMPARE(detail->scheduleRows().size(), 30);
        QCOMPARE(detail->scheduleToggleText(), u"عرض أقل"_s);
        QTRY_COMPARE(detail->scheduleRows().at(0).toMap().value(u"label"_s), u"البقرة 1 إلى 10"_s);
        // The first counter is the wards done, and the fourth the wards left: 30 - 11 = 19.
        const QVariantList counters = detail->counters();
        QCOMPARE(counters.at(0).toMap().value(u"number"_s), u"11"_s);
        QCOMPARE(counters.at(3).toMap().value(u"number"_s), u"19"_s);
        // Ahead by 6 on day 5: the pace phrase, and no reschedule.
        QCOMPARE(detail->paceLine(), u"متقدم ب6 أوراد"_s);
        QCOMPARE(detail->menuEntries().size(), 3);
    }

    void theProjectedFinish()
    {
        DetailPlans p;
        // Started yesterday with 2 wards done on day 2, the plan is neither ahead nor behind, so
        // the pace line gives the finish date instead.
        const KhatmaModel plan = p.make(5, 1, 2);
        const auto detail = p.open(plan.id);
        QCOMPARE(detail->paceLine(), u"تختم بإذن الله الثلاثاء 12-03-2024"_s);
        // Three wards are left and today's is still to read, so they fall on the 10th, 11th and
        // 12th.
        QCOMPARE(detail->projectedFinish(), kDetailToday.addDays(2));
        detail->markToday(true);
        p.settle();
        QTRY_VERIFY(detail->doneToday());
        // 2 left, today done: today + 2.
        QCOMPARE(detail->projectedFinish(), kDetailToday.addDays(2));
    }

    void markingTodayAndTakingItBack()
    {
        DetailPlans p;
        const KhatmaModel plan = p.make(10, 0, 0);
        const auto detail = p.open(plan.id);
        // "تراجع" on the first ward takes nothing back.
        detail->markToday(false);
        p.settle();
        QCOMPARE(p.read(plan.id).wardsDone(), 0);
        detail->markToday(true);
        p.settle();
        QTRY_VERIFY(detail->doneToday());
        // Marking today done moves the card on to the next ward.
        QCOMPARE(detail->wardNumberText(), u"الورد 2"_s);
        // The store is read as well, to show that the change was saved and not just displayed.
        QCOMPARE(p.read(plan.id).wardsDone(), 1);
        detail->markToday(false);
        p.settle();
        QTRY_VERIFY(!detail->doneToday());
        QCOMPARE(p.read(plan.id).wardsDone(), 0);
    }

    void theWardSheet()
    {
        DetailPlans p;
        // Seven wards done puts index 7 next: indexes 0 and 3 below are read wards, and index 8 is
        // one still ahead.
        const KhatmaModel plan = p.make(10, 0, 7);
        const auto detail = p.open(plan.id);
        QCOMPARE(detail->wardEntries(0).size(), 2);
        QCOMPARE(detail->wardEntries(3).at(1).toMap().value(u"title"_s), u"لم أقرأه بعد"_s);
        QCOMPARE(detail->wardEntries(8).at(1).toMap().value(u"title"_s), u"أتممته"_s);
        QCOMPARE(detail->wardEntries(8).at(2).toMap().value(u"title"_s), u"وصلت إلى هنا"_s);
        // Setting the position to index 4 means the four wards before it are done and it is
        // current. Here that moves the plan back from 7 done to 4.
        detail->runWardAction(4, u"position"_s);
        p.settle();
        const KhatmaModel moved = p.read(plan.id);
        QCOMPARE(moved.wardsDone(), 4);
        QCOMPARE(moved.currentWard(), std::optional(4));
        QTRY_COMPARE(detail->currentWard(), 4);
    }

    void aFinishedPlan()
    {
        DetailPlans p;
        // Three wards from 5 March were due by the 7th, but the plan is completed at the clock's
        // today, so its title line gives 10 March.
        const KhatmaModel plan = p.make(3, 5, 3);
        const auto detail = p.open(plan.id);
        QVERIFY(!detail->active());
        QVERIFY(!detail->hasTodayCard());
        QCOMPARE(detail->titleLine(), u"أُتمّت 10-03-2024"_s);
        QVERIFY(detail->paceLine().isEmpty());
        QCOMPARE(detail->wardEntries(1).size(), 1);
        QCOMPARE(detail->menuEntries().size(), 3);
        // The plan's days before today have no reading entry, yet none shows as missed because the
        // plan is finished.
        for (const QVariant& day : detail->calendarDays())
            QVERIFY(day.toMap().value(u"state"_s).toString() != u"missed"_s);
        // Restarting makes the plan active again and moves its start to today.
        detail->restart();
        p.settle();
        QTRY_VERIFY(detail->active());
        QCOMPARE(p.read(plan.id).startDate, u"2024-03-10"_s);
    }

    void aBehindPlanOffersRescheduling()
    {
        DetailPlans p;
        // Day 5 with one ward done: four wards were due before today, so the plan is 3 behind.
        // Today's own ward does not count as late.
        const KhatmaModel plan = p.make(10, 4, 1);
        const auto detail = p.open(plan.id);
        QVERIFY(detail->behind());
        QCOMPARE(detail->paceLine(), u"متأخر ب3 أوراد"_s);
        QCOMPARE(detail->menuEntries().at(0).toMap().value(u"id"_s), u"reschedule"_s);
        detail->reschedule();
        p.settle();
        QTRY_VERIFY(!detail->behind());
        // With the plan back on pace the reschedule entry is gone, leaving the three entries a
        // plan on time has.
        QCOMPARE(detail->menuEntries().size(), 3);
    }

    void renamingIgnoresABlankName()
    {
        DetailPlans p;
        const KhatmaModel plan = p.make(10);
        const auto detail = p.open(plan.id);
        detail->rename(u"   "_s);
        p.settle();
        QCOMPARE(p.read(plan.id).title, u"ختمة"_s);
        // The spaces around a name are trimmed before it is saved, which is also why a name of
        // spaces counts as blank.
        detail->rename(u"  ختمتي  "_s);
        p.settle();
        QCOMPARE(p.read(plan.id).title, u"ختمتي"_s);
        QTRY_COMPARE(detail->title(), u"ختمتي"_s);
    }

    void deletingClosesOnce()
    {
        DetailPlans p;
        const KhatmaModel plan = p.make(10);
        const auto detail = p.open(plan.id);
        QSignalSpy closed(detail.get(), &KhatmaDetailState::closeRequested);
        detail->deletePlan();
        QTRY_COMPARE(closed.size(), 1);
        // The extra wait gives a second close request time to arrive, so the count of one means
        // something.
        QTest::qWait(50);
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed.at(0).at(0).toString(), QString());
        // Asks the store directly, since read() takes the value without checking and the plan is
        // gone.
        QVERIFY(!khatmaWait(p.store().getKhatma(plan.id)));
    }

    void aFirstLoadThatFindsNoPlanSaysSo()
    {
        DetailPlans p;
        KhatmaDetailState detail;
        QSignalSpy closed(&detail, &KhatmaDetailState::closeRequested);
        // Each DetailPlans starts with an empty store, so no plan has this id.
        detail.setPlanId(99);
        detail.reload();
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(closed.at(0).at(0).toString(), u"لم تعد هذه الختمة موجودة."_s);
    }

    void readingAWardJumpsToItsResumePage()
    {
        DetailPlans p;
        const KhatmaModel plan = p.make(10, 0, 2);
        // The current ward covers pages 21 to 30. With 21 to 23 credited, reading resumes at 24.
        khatmaWait(p.service().creditPages({21, 22, 23}));
        const auto detail = p.open(plan.id);
        QSignalSpy jumps(detail.get(), &KhatmaDetailState::jumpRequested);
        QVERIFY(detail->readWard(detail->currentWard()));
        QCOMPARE(jumps.size(), 1);
        QCOMPARE(jumps.at(0).at(0).toInt(), 24);
        QVERIFY(detail->readWard(5));
        // No page of ward index 5 has been credited, so the jump goes to its first page: position
        // 50, page 51.
        QCOMPARE(jumps.at(1).at(0).toInt(), 51);
        // The plan has 10 wards, so index 40 opens nothing.
        QVERIFY(!detail->readWard(40));
    }

    void monthsMoveBackAndForwardToNow()
    {
        DetailPlans p;
        const KhatmaModel plan = p.make(10);
        const auto detail = p.open(plan.id);
        QCOMPARE(detail->monthTitle(), u"مارس 2024"_s);
        QVERIFY(!detail->canGoForward());
        // Already at the present month, so moving forward changes nothing.
        detail->nextMonth();
        QCOMPARE(detail->month(), 3);
        detail->previousMonth();
        QCOMPARE(detail->monthTitle(), u"فبراير 2024"_s);
        QCOMPARE(detail->calendarDays().size(), 29);
        QCOMPARE(detail->leadingBlanks(), 4);
        QVERIFY(detail->canGoForward());
        detail->nextMonth();
        QCOMPARE(detail->month(), 3);
        // The list starts at the 1st, without the leading blanks, so index 9 is the 10th.
        const QVariantMap today = detail->calendarDays().at(9).toMap();
        QVERIFY(today.value(u"today"_s).toBool());
    }
};

// Runs without a window system. The core application still supplies the event loop that the waits
// above need.
QTEST_GUILESS_MAIN(TestKhatmaDetail)
#include "tst_khatma_detail.moc"
