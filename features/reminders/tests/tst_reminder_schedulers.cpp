// The reminder schedulers over fakes: the plan store's answers, a settings controller over a
// memory store, a manual clock in a fixed zone and the notification service's recording sink.
// What each pass leaves scheduled: a plan's days, the bodies that name today's ward, the share of
// the 52 notifications, the switches, the folded passes, and the Friday, ayah-of-the-day and
// come-back reminders.

#include "core/app_services/notification_service.h"
#include "core/async/clock.h"
#include "core/numerals/numerals.h"
#include "core/prefs/preference_store.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "features/reminders/reminder_schedulers.h"
#include "packages/qirfa_l10n/app_language.h"

#include <QtCore/QPromise>
#include <QtTest/QTest>

using namespace sq;

namespace {

// Has to stand before `kNow`, which is built from it: globals of one file are initialised in the
// order they are written.
const QTimeZone kTestZone("Africa/Tripoli");
// Wednesday 12 March 2025, 10:00 in Tripoli.
const QDateTime kNow(QDate(2025, 3, 12), QTime(10, 0), kTestZone);

// The future is finished from the start, so a fake that answers with it does not keep a pass
// waiting.
template <class T>
QFuture<T> ready(T value)
{
    return QtFuture::makeReadyFuture(std::move(value));
}

// The id goes into the title and the title into the notification's body, so a body tells which
// plan it belongs to. The default 21:30 is still ahead at `kNow`, so today counts as one of the
// plan's days.
KhatmaModel fixedPlan(qint64 id, const QString& time = QStringLiteral("21:30"))
{
    KhatmaModel plan;
    plan.id = id;
    plan.title = QStringLiteral("ختمة ") + QString::number(id);
    plan.reminderMode = KhatmaReminderMode::Fixed;
    plan.reminderTime = time;
    return plan;
}

// Everything a scheduler touches in a test. The ports capture `this` and hand out pointers to
// members, so a `World` is declared before its scheduler and outlives it. The fakes read the
// members at each call, so a test can change the answers after the scheduler is made.
struct World
{
    // The values are in the store before the settings load, so a switch given here holds from the
    // first pass.
    explicit World(PreferenceStore::Values values = {})
        : store(std::move(values))
        , settings([this] { return ready<PreferenceStore*>(&store); }, &registry)
        , clock(kNow.toMSecsSinceEpoch())
    {
        settings.onInit();
        // Runs the event loop until the settings have loaded; a pass started earlier could miss
        // the switches the test has set.
        QTRY_VERIFY(settings.isReady());
        services.putUnowned(settings);
        services.putUnowned(NotificationService::shared());
        // The notification service is shared by the whole process, so the sink set here takes the
        // notifications of whichever `World` was made last. Only one should live at a time.
        NotificationService::shared().setSinkForTesting(&sink);
    }
    // The body of a destructor runs before the members go, so the shared service lets go of the
    // sink while it still exists.
    ~World() { NotificationService::shared().setSinkForTesting(nullptr); }

    // Each call returns a fresh set of ports, so a test can replace one before making its
    // scheduler, as the daylight-saving test does with the zone.
    KhatmaNotificationScheduler::Ports planPorts()
    {
        KhatmaNotificationScheduler::Ports ports;
        ports.registry = &services;
        ports.clock = &clock;
        ports.zone = kTestZone;
        // Every read is counted, held or not, which is how a test tells how many passes ran.
        ports.activePlans = [this] {
            ++planReads;
            // While a promise is set, the pass waits on it until the test finishes it.
            if (heldPlans)
                return heldPlans->future();
            return ready(plans);
        };
        // A plan listed as completed gets a completed entry for whatever date is asked. If the
        // scheduler applied the answer to later days too, those would vanish as well.
        ports.dayEntry = [this](qint64 id, const QString& date) {
            return ready(completedToday.contains(id) ? std::optional(KhatmaDayEntry{date, 3, true})
                                                     : std::optional<KhatmaDayEntry>());
        };
        // Wards count from 0 and labels from 1, so ward 2 reads as the third.
        ports.wardLabel = [](const KhatmaModel&, int ward) {
            return ready(QStringLiteral("الورد ") + QString::number(ward + 1));
        };
        return ports;
    }
    QuranReminderScheduler::Ports quranPorts()
    {
        QuranReminderScheduler::Ports ports;
        ports.registry = &services;
        ports.clock = &clock;
        ports.zone = kTestZone;
        ports.lastReadDate = [this] { return ready(lastRead); };
        ports.lastPage = [this] { return ready(lastPage); };
        return ports;
    }
    // Both schedulers write to the same sink; the block tells their notifications apart.
    QList<ScheduledNotification> plansScheduled() const { return sink.inBlock(NotificationService::kKhatmaReminderBlock); }
    QList<ScheduledNotification> quranScheduled() const { return sink.inBlock(NotificationService::kQuranReminderBlock); }

    // Members are made in this order and destroyed in reverse: the settings controller uses the
    // store and the registry, so both come before it.
    MemoryPreferenceStore store;
    // Belongs to the settings controller; the schedulers get `services` instead.
    ServiceRegistry registry;
    SettingsController settings;
    ManualClock clock;
    RecordingNotificationSink sink;
    // What the schedulers look up; gone before the settings it holds.
    ServiceRegistry services;
    QList<KhatmaModel> plans;
    QSet<qint64> completedToday;
    // Null in most tests, which makes the plan store answer at once.
    std::shared_ptr<QPromise<QList<KhatmaModel>>> heldPlans;
    int planReads = 0;
    std::optional<QDate> lastRead;
    std::optional<int> lastPage;
};

// Runs the event loop while waiting, since the steps of a pass may need it to go on, and gives up
// after five seconds.
void settle(QFuture<void> future)
{
    QVERIFY(QTest::qWaitFor([&] { return future.isFinished(); }, 5000));
}

} // namespace

// A test sets up a `World`, runs a pass to its end and then reads what the sink holds. Times are
// judged from `kNow` unless the test moves the clock.
class TestReminderSchedulers : public QObject
{
    Q_OBJECT

private slots:
    // Digits and language are global and outlast a `World`: the come-back test turns on eastern
    // digits and the English test adopts another language, while the remaining tests expect
    // Arabic.
    void cleanup()
    {
        setNumeralsUseEastern(false);
        AppLanguage::adopt(QLocale(QStringLiteral("ar")));
    }

    // A single plan has seven days, 12 to 18 March. Today's reading is done, so the 12th drops out
    // and six are left.
    void readPlanGetsTheNextSixDays()
    {
        World world;
        world.plans = {fixedPlan(1)};
        world.completedToday = {1};
        KhatmaNotificationScheduler scheduler(world.planPorts());
        settle(scheduler.reschedule());
        const QList<ScheduledNotification> got = world.plansScheduled();
        QCOMPARE(got.size(), 6);
        // Starting at `j + 1` shows that the missing day is today and not the last one.
        for (int j = 0; j < 6; ++j) {
            QCOMPARE(got.at(j).at, QDateTime(kNow.date().addDays(j + 1), QTime(21, 30), kTestZone));
            QCOMPARE(got.at(j).body, QStringLiteral("لم تُكمل قراءة اليوم من «ختمة 1» بعد."));
            QCOMPARE(got.at(j).title, QStringLiteral("وردك اليوم"));
            QVERIFY(got.at(j).vibrate);
        }
        // One pass cancels its own block once and leaves the block of the other reminders alone.
        QCOMPARE(world.sink.cancelled, QList<int>{NotificationService::kKhatmaReminderBlock});
    }

    // Today's next ward is known when the pass runs; which ward a later day will have reached is
    // not, so those days get the general body.
    void onlyTodayNamesTheWard()
    {
        World world;
        KhatmaModel plan = fixedPlan(1);
        // A scoped plan of four wards, the first two read.
        plan = KhatmaModel::fromMap([] {
            // Takes the map of a plain plan and lays the scoped fields over it, so the plan is
            // built through `fromMap`.
            QVariantMap row = fixedPlan(1).toMap();
            // Four wards of one ayah each, starting at 2:1 to 2:4 and ending at 2:4. The done set
            // below has the same size, one mark per ward.
            const KhatmaWards cut({{2, 1}, {2, 2}, {2, 3}, {2, 4}}, {2, 4});
            KhatmaDoneSet done(4);
            // Wards 0 and 1 are done, so the first unread is ward 2, which the fake labels with a
            // 3.
            done.set(0);
            done.set(1);
            row.insert(QStringLiteral("schema"), 2);
            row.insert(QStringLiteral("unit"), QStringLiteral("ayah"));
            row.insert(QStringLiteral("amount"), 1);
            row.insert(QStringLiteral("scope_from"), QStringLiteral("2:1"));
            // Taken from the cut itself, so the scope and its wards end at the same ayah.
            row.insert(QStringLiteral("scope_to"), cut.end().text());
            row.insert(QStringLiteral("ward_starts"), cut.encodeStarts());
            row.insert(QStringLiteral("done_wards"), done.encode());
            return row;
        }());
        // Stops here if the row was not taken as scoped, before the bodies are compared.
        QVERIFY(plan.isScoped());
        world.plans = {plan};
        KhatmaNotificationScheduler scheduler(world.planPorts());
        settle(scheduler.reschedule());
        const QList<ScheduledNotification> got = world.plansScheduled();
        // Nothing is completed and 21:30 is ahead, so today stays among the seven.
        QCOMPARE(got.size(), 7);
        QCOMPARE(got.first().body, QStringLiteral("قراءة اليوم من «ختمة 1»: الورد 3."));
        QCOMPARE(got.at(1).body, QStringLiteral("لم تُكمل قراءة اليوم من «ختمة 1» بعد."));
    }

    void manyPlansShareTheNotifications_data()
    {
        QTest::addColumn<int>("plans");
        QTest::addColumn<int>("each");
        QTest::addColumn<int>("total");
        // 52 / 9 rounds down to 5 days each, 45 in all. With 51 plans each share is one day, and
        // only 50 plans get it.
        QTest::newRow("9 plans") << 9 << 5 << 45;
        QTest::newRow("51 plans: the oldest gets none") << 51 << 1 << 50;
    }
    void manyPlansShareTheNotifications()
    {
        QFETCH(int, plans);
        QFETCH(int, each);
        QFETCH(int, total);
        World world;
        // Newest first, as the store answers; 19:00 is still ahead today.
        for (int i = plans; i >= 1; --i)
            world.plans.append(fixedPlan(i, QStringLiteral("19:00")));
        KhatmaNotificationScheduler scheduler(world.planPorts());
        settle(scheduler.reschedule());
        const QList<ScheduledNotification> got = world.plansScheduled();
        QCOMPARE(got.size(), total);
        // Counting by body works because each title carries its plan's id and these plans are not
        // scoped; a scoped plan would have a different body today and be counted twice.
        QHash<QString, int> perPlan;
        for (const ScheduledNotification& n : got)
            ++perPlan[n.body];
        QCOMPARE(perPlan.size(), qMin(plans, 50));
        for (int count : perPlan)
            QCOMPARE(count, each);
        // Past the fiftieth, the oldest plans (last in the store's order) get nothing.
        const QString oldest = QStringLiteral("لم تُكمل قراءة اليوم من «ختمة 1» بعد.");
        QCOMPARE(perPlan.contains(oldest), plans <= 50);
    }

    // Either switch is enough to silence the plans, so each row turns off just one.
    void switchesDecide_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("notifications off") << QStringLiteral("notifications_enabled");
        QTest::newRow("plan reminders off") << QStringLiteral("khatma_reminder_enabled");
    }
    void switchesDecide()
    {
        QFETCH(QString, key);
        World world({{key, false}});
        world.plans = {fixedPlan(1)};
        KhatmaNotificationScheduler scheduler(world.planPorts());
        settle(scheduler.reschedule());
        QVERIFY(world.plansScheduled().isEmpty());
        // The block is cancelled even with the switch off, so reminders from an earlier pass do
        // not stay behind.
        QCOMPARE(world.sink.cancelled, QList<int>{NotificationService::kKhatmaReminderBlock});
    }

    void prayerReminderNeedsThePrayerTimes()
    {
        World world; // no prayer times controller in its registry
        KhatmaModel plan = fixedPlan(1);
        // The plan keeps its 21:30 from `fixedPlan`, so the empty result also shows that a prayer
        // reminder does not fall back to the clock time.
        plan.reminderMode = KhatmaReminderMode::Prayer;
        plan.reminderPrayer = KhatmaReminderPrayer::Maghrib;
        world.plans = {plan};
        KhatmaNotificationScheduler scheduler(world.planPorts());
        settle(scheduler.reschedule());
        QVERIFY(world.plansScheduled().isEmpty());
    }

    void requestsTogetherMakeOnePassMore()
    {
        World world;
        world.plans = {fixedPlan(1)};
        world.heldPlans = std::make_shared<QPromise<QList<KhatmaModel>>>();
        world.heldPlans->start();
        KhatmaNotificationScheduler scheduler(world.planPorts());
        // The first request starts a pass that waits for its plans. The second and third come in
        // meanwhile and share a single pass after it.
        const QFuture<void> first = scheduler.reschedule();
        const QFuture<void> second = scheduler.reschedule();
        const QFuture<void> third = scheduler.reschedule();
        // Waits until the first pass has asked for the plans, so the change below surely comes
        // after its read.
        QTRY_COMPARE(world.planReads, 1);
        // The data changes while the first pass waits: the folded pass sees the newest.
        world.plans = {fixedPlan(1), fixedPlan(2)};
        // Clears the member so the next pass is answered at once from `plans`, while the local
        // pointer keeps the promise alive until it is finished.
        auto held = std::exchange(world.heldPlans, nullptr);
        // The first pass gets the old list of one plan. Had the requests after it been dropped,
        // only 7 notifications would be left.
        held->addResult(QList<KhatmaModel>{fixedPlan(1)});
        held->finish();
        // Folded requests have futures of their own, and these must finish too.
        settle(first);
        settle(second);
        settle(third);
        // Three requests, two reads: the pass that was waiting and the one the others share.
        QCOMPARE(world.planReads, 2);
        QCOMPARE(world.plansScheduled().size(), 14); // both plans' 7 days, nothing twice
        QCOMPARE(world.sink.cancelled.size(), 2);
    }

    void englishBodiesInEnglish()
    {
        World world;
        world.plans = {fixedPlan(1)};
        world.completedToday = {1};
        // The language has to be adopted before the pass, since the texts are made while
        // scheduling. The plan's own title stays as it was written.
        AppLanguage::adopt(QLocale(QStringLiteral("en")));
        KhatmaNotificationScheduler scheduler(world.planPorts());
        settle(scheduler.reschedule());
        QCOMPARE(world.plansScheduled().first().body,
                 QStringLiteral("You have not finished today's reading from \"ختمة 1\" yet."));
    }

    void clockChangeKeepsTheWallTime()
    {
        World world;
        world.plans = {fixedPlan(1)};
        KhatmaNotificationScheduler::Ports ports = world.planPorts();
        // Berlin's clocks move on Sunday 30 March 2025, inside the coming week.
        const QTimeZone berlin("Europe/Berlin");
        ports.zone = berlin;
        // The manual clock moves by a distance, so the step is the target moment less the present
        // one. The seven days then run from 27 March to 2 April, with the change in between.
        world.clock.advance(QDateTime(QDate(2025, 3, 27), QTime(10, 0), berlin).toMSecsSinceEpoch() - world.clock.nowMs());
        KhatmaNotificationScheduler scheduler(ports);
        settle(scheduler.reschedule());
        const QList<ScheduledNotification> got = world.plansScheduled();
        QCOMPARE(got.size(), 7);
        // Steps of 24 hours from the first evening would read 22:30 from the 30th on.
        for (const ScheduledNotification& n : got)
            QCOMPARE(n.at.toTimeZone(berlin).time(), QTime(21, 30));
    }

    void comeBackReminder_data()
    {
        QTest::addColumn<int>("daysAgo"); // -1: never read
        QTest::addColumn<int>("page");    // 0: none stored
        QTest::addColumn<QDateTime>("fire");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("payload");
        QTest::newRow("never read")
            << -1 << 0 << QDateTime(kNow.date().addDays(3), QTime(20, 0), kTestZone)
            << QStringLiteral("صفحة واحدة في اليوم تكفي لتبقى مع القرآن.") << QString();
        // The text counts to the day it fires, not to the day of the pass: read on 12 March and
        // fired on the 15th, it says three days.
        QTest::newRow("read today, page 10")
            << 0 << 10 << QDateTime(kNow.date().addDays(3), QTime(20, 0), kTestZone)
            << QStringLiteral("مضى ٣ أيام على آخر قراءة لك، ووقفت عند الصفحة ١٠. صفحة واحدة تكفي لتعود.")
            << QStringLiteral("page:10");
        // Three days after 7 March is already past, so it fires this evening and counts five days.
        QTest::newRow("five days ago, page 120")
            << 5 << 120 << QDateTime(kNow.date(), QTime(20, 0), kTestZone)
            << QStringLiteral("مضى ٥ أيام على آخر قراءة لك، ووقفت عند الصفحة ١٢٠. صفحة واحدة تكفي لتعود.")
            << QStringLiteral("page:120");
    }
    void comeBackReminder()
    {
        QFETCH(int, daysAgo);
        QFETCH(int, page);
        QFETCH(QDateTime, fire);
        QFETCH(QString, body);
        QFETCH(QString, payload);
        // Eastern digits apply to the body only; the payload keeps western ones, as in "page:10".
        World world({{QStringLiteral("use_eastern_numerals"), true}});
        world.lastRead = daysAgo >= 0 ? std::optional(kNow.date().addDays(-daysAgo)) : std::nullopt;
        world.lastPage = page > 0 ? std::optional(page) : std::nullopt;
        QuranReminderScheduler scheduler(world.quranPorts());
        settle(scheduler.run());
        const QList<ScheduledNotification> got = world.quranScheduled();
        QCOMPARE(got.size(), 1); // the default switches: the come-back reminder only
        QCOMPARE(got.first().at, fire);
        QCOMPARE(got.first().body, body);
        // Without a stored page the payload is empty.
        QCOMPARE(got.first().payload, payload);
        QCOMPARE(got.first().title, QStringLiteral("عودة إلى القرآن"));
    }

    void fridayReminderByItsSwitch()
    {
        // The come-back reminder is on by default, so it is turned off here to leave only the
        // Friday ones in the list.
        World world({{QStringLiteral("kahf_reminder_enabled"), true}, {QStringLiteral("inactivity_reminder_enabled"), false}});
        // Friday 14 March 2025 at 10:00.
        world.clock.advance(2 * 24 * 3600 * 1000LL);
        QuranReminderScheduler scheduler(world.quranPorts());
        settle(scheduler.run());
        const QList<ScheduledNotification> got = world.quranScheduled();
        // At 10:00 on a Friday that day's 09:00 has passed, so the two are 21 and 28 March.
        QCOMPARE(got.size(), 2);
        QCOMPARE(got.at(0).at, QDateTime(QDate(2025, 3, 21), QTime(9, 0), kTestZone));
        QCOMPARE(got.at(1).at, QDateTime(QDate(2025, 3, 28), QTime(9, 0), kTestZone));
        QCOMPARE(got.at(0).title, QStringLiteral("تذكير الجمعة"));
        QCOMPARE(got.at(0).body, QStringLiteral("سورة الكهف في يوم الجمعة."));
    }

    // The general switch wins over the Friday one, and the block is still cancelled, so nothing
    // scheduled earlier remains.
    void notificationsOffCancelsAndSchedulesNothing()
    {
        World world({{QStringLiteral("notifications_enabled"), false}, {QStringLiteral("kahf_reminder_enabled"), true}});
        QuranReminderScheduler scheduler(world.quranPorts());
        settle(scheduler.run());
        QCOMPARE(world.sink.cancelled, QList<int>{NotificationService::kQuranReminderBlock});
        QVERIFY(world.quranScheduled().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestReminderSchedulers)
#include "tst_reminder_schedulers.moc"
