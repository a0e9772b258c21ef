// The pure rules of the reminders: a plan's fire time on a day (clock times, prayers, rolled
// over parts, a daylight-saving day), the days each plan gets, the Friday mornings, the
// come-back reminder's time and text in both languages and digit sets, the ayah of the day.

#include "core/numerals/numerals.h"
#include "features/reminders/reminder_schedulers.h"
#include "packages/qirfa_l10n/app_localizations.h"

#include <QtTest/QTest>

using namespace sq;

namespace {

// Fixed zone for the expected wall times, so the results do not depend on the zone of the machine
// that runs the tests.
const QTimeZone kTripoli("Africa/Tripoli");

// Fills an id, a title and the fields that decide a fire time. Mode, time and prayer are
// independent here, so a case can build an incomplete plan, such as a prayer reminder that names
// no prayer.
KhatmaModel planWith(KhatmaReminderMode mode, std::optional<QString> time = std::nullopt,
                     std::optional<KhatmaReminderPrayer> prayer = std::nullopt, int offset = -5)
{
    KhatmaModel plan;
    plan.id = 1;
    plan.title = QStringLiteral("ختمة");
    plan.reminderMode = mode;
    plan.reminderTime = std::move(time);
    plan.reminderPrayer = prayer;
    plan.reminderOffsetMinutes = offset;
    return plan;
}

// The seconds are zero, so comparing a fire time with this value also checks that the fire time
// carries no seconds.
QDateTime at(QDate day, int h, int m, const QTimeZone& zone = kTripoli)
{
    return QDateTime(day, QTime(h, m), zone);
}

// The seconds make dropping and rounding give different minutes: 18:31:59 would round to 18:32.
// Only two prayers have a time, and the Isha row relies on that gap.
PrayerDayTimes dayTimes(QDate day)
{
    PrayerDayTimes t;
    t.insert(SalatName::Fajr, QDateTime(day, QTime(5, 12, 40), kTripoli));
    t.insert(SalatName::Maghrib, QDateTime(day, QTime(18, 31, 59), kTripoli));
    return t;
}

} // namespace

// Each `_data` slot fills the table for the slot of the same name, which Qt Test runs once per
// row. The rules are static calls that take the day, the present moment and the zone as arguments,
// so no clock, store or scheduler is needed.
class TestReminderRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every row, so the eastern digits one row turns on do not reach the
    // next.
    void cleanup() { setNumeralsUseEastern(false); }

    // Fixed rows pass no prayer times because a clock time needs none. The "no reminder" row
    // passes both a usable time and the day's times, which shows that the mode is decided before
    // either is looked at.
    void planFiresAtItsTime_data()
    {
        QTest::addColumn<KhatmaModel>("plan");
        QTest::addColumn<bool>("withTimes");
        QTest::addColumn<QDateTime>("expected"); // invalid: none
        const QDate day(2025, 3, 12);
        QTest::newRow("fixed 21:30") << planWith(KhatmaReminderMode::Fixed, u"21:30"_qs) << false << at(day, 21, 30);
        // An hour that does not parse becomes 20 while the minute is still read, hence 20:15 and
        // not a missing reminder.
        QTest::newRow("hour not a number, minute 15")
            << planWith(KhatmaReminderMode::Fixed, u"x:15"_qs) << false << at(day, 20, 15);
        QTest::newRow("an hour alone") << planWith(KhatmaReminderMode::Fixed, u"7"_qs) << false << at(day, 7, 0);
        // A minute that does not parse counts as 0, the same as a missing one.
        QTest::newRow("minute not a number") << planWith(KhatmaReminderMode::Fixed, u"6:ab"_qs) << false << at(day, 6, 0);
        // Hours past 23 carry over: 25:10 is one day and 1:10, so the reminder lands at 01:10 on
        // 13 March, a day after the one asked for.
        QTest::newRow("rolled into the next day")
            << planWith(KhatmaReminderMode::Fixed, u"25:10"_qs) << false << at(day.addDays(1), 1, 10);
        // Absent and empty texts both give no reminder; the fallbacks for hour and minute apply
        // only when there is some text to read.
        QTest::newRow("no time") << planWith(KhatmaReminderMode::Fixed) << false << QDateTime();
        QTest::newRow("empty time") << planWith(KhatmaReminderMode::Fixed, u""_qs) << false << QDateTime();
        QTest::newRow("no reminder") << planWith(KhatmaReminderMode::None, u"21:30"_qs) << true << QDateTime();
        // 18:31:59 becomes 18:31, and five minutes less is 18:26. Rounding up would have given
        // 18:27.
        QTest::newRow("maghrib less five, seconds dropped")
            << planWith(KhatmaReminderMode::Prayer, std::nullopt, KhatmaReminderPrayer::Maghrib, -5) << true
            << at(day, 18, 26);
        QTest::newRow("fajr plus ten")
            << planWith(KhatmaReminderMode::Prayer, std::nullopt, KhatmaReminderPrayer::Fajr, 10) << true
            << at(day, 5, 22);
        // This row and the two after it each lack one thing a prayer reminder needs: the day's
        // times, an entry for that prayer, the prayer itself. Each gives no reminder instead of
        // falling back to a clock time.
        QTest::newRow("a prayer without the day's times")
            << planWith(KhatmaReminderMode::Prayer, std::nullopt, KhatmaReminderPrayer::Maghrib) << false << QDateTime();
        QTest::newRow("a prayer the day has no time for")
            << planWith(KhatmaReminderMode::Prayer, std::nullopt, KhatmaReminderPrayer::Isha) << true << QDateTime();
        QTest::newRow("a prayer reminder without its prayer")
            << planWith(KhatmaReminderMode::Prayer) << true << QDateTime();
    }
    void planFiresAtItsTime()
    {
        QFETCH(KhatmaModel, plan);
        QFETCH(bool, withTimes);
        QFETCH(QDateTime, expected);
        const QDate day(2025, 3, 12);
        const std::optional<PrayerDayTimes> times = withTimes ? std::optional(dayTimes(day)) : std::nullopt;
        const std::optional<QDateTime> fire = KhatmaReminderFireTime::forKhatma(day, plan, times, kTripoli);
        // Rows without a reminder end here, since there is no value to dereference below.
        if (!expected.isValid()) {
            QVERIFY(!fire);
            return;
        }
        QVERIFY(fire);
        QCOMPARE(*fire, expected);
    }

    void clockTimeHoldsAcrossADaylightSavingChange()
    {
        // Berlin moves its clocks on 30 March 2025: 21:30 is still 21:30 on the wall.
        const QTimeZone berlin("Europe/Berlin");
        const KhatmaModel plan = planWith(KhatmaReminderMode::Fixed, u"21:30"_qs);
        // The day before the change, the day of it and the day after. Berlin goes from UTC+1 to
        // UTC+2, so 21:30 is 20:30 UTC on the 29th and 19:30 UTC from the 30th. Stepping 24 hours
        // from the first fire time would give 22:30.
        for (const QDate day : {QDate(2025, 3, 29), QDate(2025, 3, 30), QDate(2025, 3, 31)}) {
            const std::optional<QDateTime> fire = KhatmaReminderFireTime::forKhatma(day, plan, std::nullopt, berlin);
            QVERIFY(fire);
            QCOMPARE(fire->toTimeZone(berlin).time(), QTime(21, 30));
            QCOMPARE(fire->toTimeZone(berlin).date(), day);
        }
    }

    // The rows follow 52 divided by the plans, rounded down and held to 7: 8 plans get 6 days (48
    // notifications), 13 get 4 (exactly 52), 27 get 1. No plans still gives 7.
    void daysAheadShareFiftyTwoNotifications_data()
    {
        QTest::addColumn<int>("plans");
        QTest::addColumn<int>("days");
        for (const auto& [plans, days] : QList<std::pair<int, int>>{
                 {0, 7}, {1, 7}, {7, 7}, {8, 6}, {9, 5}, {10, 5}, {13, 4}, {17, 3}, {26, 2}, {27, 1}, {50, 1}})
            QTest::newRow(qPrintable(QString::number(plans))) << plans << days;
    }
    void daysAheadShareFiftyTwoNotifications()
    {
        QFETCH(int, plans);
        QFETCH(int, days);
        QCOMPARE(KhatmaNotificationScheduler::daysAhead(plans), days);
        // Checks the total apart from the table, so a row with too large an expected value fails
        // too: 8 plans at 7 days would be 56.
        QVERIFY(plans == 0 || plans * KhatmaNotificationScheduler::daysAhead(plans) <= 52);
    }

    void fridayMornings_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QList<QDateTime>>("expected");
        // 14 March 2025 is a Friday.
        const QDate friday(2025, 3, 14);
        // Today's 09:00 has passed, so the list starts a week later, with 21 and 28 March. The
        // list holds two mornings in each row, earliest first.
        QTest::newRow("friday 10:00: the next two")
            << at(friday, 10, 0) << QList<QDateTime>{at(friday.addDays(7), 9, 0), at(friday.addDays(14), 9, 0)};
        QTest::newRow("friday 08:00: today's too")
            << at(friday, 8, 0) << QList<QDateTime>{at(friday, 9, 0), at(friday.addDays(7), 9, 0)};
        QTest::newRow("wednesday") << at(friday.addDays(-2), 23, 0)
                                   << QList<QDateTime>{at(friday, 9, 0), at(friday.addDays(7), 9, 0)};
    }
    void fridayMornings()
    {
        QFETCH(QDateTime, now);
        QFETCH(QList<QDateTime>, expected);
        QCOMPARE(QuranReminderRules::fridaysAt(now, kTripoli), expected);
    }

    void comeBackTime_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDate>("lastRead"); // invalid: never read
        QTest::addColumn<QDateTime>("expected");
        const QDate today(2025, 3, 12);
        // Never having read counts like having read today: three days on, at 20:00.
        QTest::newRow("never read") << at(today, 10, 0) << QDate() << at(today.addDays(3), 20, 0);
        QTest::newRow("read today") << at(today, 10, 0) << today << at(today.addDays(3), 20, 0);
        // Three days after the last read is 10 March, already past, so the reminder moves to the
        // next 20:00 still ahead. At 10:00 that is today's; at 21:00, in the next row, it is
        // tomorrow's.
        QTest::newRow("five days ago, morning") << at(today, 10, 0) << today.addDays(-5) << at(today, 20, 0);
        QTest::newRow("five days ago, late") << at(today, 21, 0) << today.addDays(-5) << at(today.addDays(1), 20, 0);
    }
    void comeBackTime()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDate, lastRead);
        QFETCH(QDateTime, expected);
        const std::optional<QDate> last = lastRead.isValid() ? std::optional(lastRead) : std::nullopt;
        QCOMPARE(QuranReminderRules::inactivityFireTime(now, last, kTripoli), expected);
    }

    void comeBackText_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("eastern");
        QTest::addColumn<int>("daysAgo"); // -1: never read
        QTest::addColumn<int>("page");    // 0: unknown
        QTest::addColumn<QString>("expected");
        // The sentence with a day count needs a last read, a known page and at least one day
        // between. This row and the next two each lack one of these and get the general sentence.
        QTest::newRow("never read") << u"ar"_qs << false << -1 << 10 << u"صفحة واحدة في اليوم تكفي لتبقى مع القرآن."_qs;
        QTest::newRow("no page") << u"ar"_qs << false << 3 << 0 << u"صفحة واحدة في اليوم تكفي لتبقى مع القرآن."_qs;
        QTest::newRow("same day") << u"ar"_qs << false << 0 << 10 << u"صفحة واحدة في اليوم تكفي لتبقى مع القرآن."_qs;
        QTest::newRow("three days, page 10")
            << u"ar"_qs << false << 3 << 10 << u"مضى 3 أيام على آخر قراءة لك، ووقفت عند الصفحة 10. صفحة واحدة تكفي لتعود."_qs;
        QTest::newRow("five days, page 120, eastern")
            << u"ar"_qs << true << 5 << 120 << u"مضى ٥ أيام على آخر قراءة لك، ووقفت عند الصفحة ١٢٠. صفحة واحدة تكفي لتعود."_qs;
        // Arabic has a word of its own for two days, so no digit appears. Three and five take the
        // plural and eleven takes another form, so these rows cover separate plural branches.
        QTest::newRow("two days") << u"ar"_qs << false << 2 << 7 << u"مضى يومان على آخر قراءة لك، ووقفت عند الصفحة 7. صفحة واحدة تكفي لتعود."_qs;
        QTest::newRow("eleven days")
            << u"ar"_qs << false << 11 << 7 << u"مضى 11 يومًا على آخر قراءة لك، ووقفت عند الصفحة 7. صفحة واحدة تكفي لتعود."_qs;
        QTest::newRow("english, one day")
            << u"en"_qs << false << 1 << 40 << u"1 day since you last read; you stopped at page 40. One page is enough to come back."_qs;
        QTest::newRow("english, never") << u"en"_qs << false << -1 << 40 << u"One page a day is enough to stay with the Quran."_qs;
    }
    void comeBackText()
    {
        QFETCH(QString, language);
        QFETCH(bool, eastern);
        QFETCH(int, daysAgo);
        QFETCH(int, page);
        QFETCH(QString, expected);
        // The digit set is global state and has to be in place before the text is made.
        setNumeralsUseEastern(eastern);
        // Days are counted back from the fire date, not from the present: 3 puts the last read on
        // 9 March.
        const QDateTime fire = at(QDate(2025, 3, 12), 20, 0);
        const std::optional<QDate> last = daysAgo >= 0 ? std::optional(fire.date().addDays(-daysAgo)) : std::nullopt;
        const std::optional<int> lastPage = page > 0 ? std::optional(page) : std::nullopt;
        const AppLocalizations& texts = lookupAppLocalizations(QLocale(language));
        QCOMPARE(QuranReminderRules::readingCopy(fire, last, lastPage, texts), expected);
    }

    // The surah is the days since 1 January 2020, modulo 114, plus one: day 113 gives 114 and day
    // 114 starts again at 1. Earlier dates give 1; a plain remainder of -1 plus one would give 0,
    // which is no surah.
    void ayahOfTheDayGoesRoundTheSurahs_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("surah");
        QTest::newRow("the first day") << QDate(2020, 1, 1) << 1;
        QTest::newRow("the next day") << QDate(2020, 1, 2) << 2;
        QTest::newRow("114 days later") << QDate(2020, 1, 1).addDays(114) << 1;
        QTest::newRow("113 days later") << QDate(2020, 1, 1).addDays(113) << 114;
        QTest::newRow("before the epoch") << QDate(2019, 12, 31) << 1;
    }
    void ayahOfTheDayGoesRoundTheSurahs()
    {
        QFETCH(QDate, day);
        QFETCH(int, surah);
        QCOMPARE(QuranReminderRules::ayahOfDaySurah(day), surah);
    }
};

// Runs on a core application without a GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestReminderRules)
#include "tst_reminder_rules.moc"
