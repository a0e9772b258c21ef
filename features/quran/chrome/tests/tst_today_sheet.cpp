/*
 * Checks the sheet of today's prayer times and the pill that shows the next prayer.
 * buildTodaySheet() turns plain inputs from dayAt() into rows, date lines, a hint and a line for
 * tomorrow; the later tests drive a PrayerTimesController with a ManualClock and check that the
 * sheet and pill models follow it. The prayer times come from one fixed day, so rows and
 * countdowns can be compared as exact strings. Digit style and time zone are process-wide, and a
 * test that changes either relies on its being put back.
 */
#include "core/async/clock.h"
#include "core/numerals/hijri_date.h"
#include "core/numerals/numerals.h"
#include "core/prefs/preference_store.h"
#include "core/registry/service_registry.h"
#include "features/quran/chrome/reader_prayer_pill_model.h"
#include "features/quran/chrome/today_sheet_model.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtCore/QTimeZone>
#include <QtTest/QTest>

#include <ctime>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

// Lets a data table hold an optional prayer, where the empty optional means that no prayer is
// next.
Q_DECLARE_METATYPE(std::optional<sq::SalatName>)

namespace {

const QDate kDay(2026, 12, 16);

// `now` is local time on the fixed day. `countdown` is ready text, not worked out from the two
// times, so a test can also pass dashes.
TodaySheetInputs dayAt(QTime now, std::optional<SalatName> next, std::optional<QDateTime> nextTime,
                       const QString& countdown, const QString& city = u"طرابلس"_s)
{
    TodaySheetInputs in;
    in.now = QDateTime(kDay, now);
    in.times = fixedPrayerDayForTesting(kDay);
    in.nextPrayer = next;
    in.nextPrayerTime = nextTime;
    in.countdown = countdown;
    in.city = city;
    return in;
}

// The rows as "name time" with "*" on the marked one and "(countdown)" where one stands.
QStringList describe(const QList<TodaySheetRow>& rows)
{
    QStringList out;
    for (const TodaySheetRow& row : rows) {
        QString line = row.name + u' ' + row.time;
        // Mark and countdown are added separately because a row can be marked without a countdown.
        // Isha with both ends in "19:33 * (1:03:00)".
        if (row.next)
            line += u" *"_s;
        if (!row.countdown.isEmpty())
            line += u" ("_s + row.countdown + u')';
        out << line;
    }
    return out;
}

} // namespace

class TestTodaySheet : public QObject
{
    Q_OBJECT

private slots:
    // Runs after failed tests too, so eastern digits never reach the next one.
    void cleanup() { setNumeralsUseEastern(false); }

    void theNextPrayerIsMarkedOnlyWhenItFallsToday();
    void afterIshaTheLineNamesTomorrowsFirstPrayer();
    void aCountdownOfDashesCountsAsNone();
    void withoutTimesOnlyTheDatesAndTheHint();
    void theDateLines_data();
    void theDateLines();
    void theModelFollowsTheController();
    void thePillShowsTheNextPrayerOrNothing_data();
    void thePillShowsTheNextPrayerOrNothing();
    void aNextPrayerLateInTheUtcEveningIsTomorrowsHere();
    void thePillRedrawsItsDigitsWithTheNumeralsSetting();
    void thePillTakesUpAControllerRegisteredAfterIt();
};

void TestTodaySheet::theNextPrayerIsMarkedOnlyWhenItFallsToday()
{
    // At 18:30 the next prayer, Isha at 19:33, still falls on the same day: its row takes the mark
    // and the countdown, and no line for tomorrow is needed.
    const TodaySheetContent content =
        buildTodaySheet(dayAt(QTime(18, 30), SalatName::Isha, QDateTime(kDay, QTime(19, 33)), u"1:03:00"_s));
    QCOMPARE(describe(content.rows),
             (QStringList{u"الفجر 05:12"_s, u"الشروق 06:38"_s, u"الظهر 12:31"_s, u"العصر 15:44"_s,
                          u"المغرب 18:09"_s, u"العشاء 19:33 * (1:03:00)"_s}));
    // The spoken label says in words that this prayer is next; a row without the mark speaks only
    // its name and time.
    QCOMPARE(content.rows.last().spokenLabel, u"العشاء 19:33، الصلاة التالية"_s);
    QCOMPARE(content.rows.first().spokenLabel, u"الفجر 05:12"_s);
    // QString() compares equal to any empty string, so this asks for no text, not for a null
    // string.
    QCOMPARE(content.tomorrowLine, QString());
    QCOMPARE(content.hint, QString());
}

void TestTodaySheet::afterIshaTheLineNamesTomorrowsFirstPrayer()
{
    // Fajr is next, but on the following day, so today's Fajr row must stay unmarked although the
    // prayer is the same. Its name and countdown go to the tomorrow line: from 21:00 to 05:12 is
    // 8:12:00.
    const TodaySheetContent content = buildTodaySheet(
        dayAt(QTime(21, 0), SalatName::Fajr, QDateTime(kDay.addDays(1), QTime(5, 12)), u"8:12:00"_s));
    QCOMPARE(content.rows.size(), 6);
    for (const TodaySheetRow& row : content.rows) {
        QVERIFY2(!row.next, qPrintable(row.name));
        QVERIFY(row.countdown.isEmpty());
    }
    QCOMPARE(content.tomorrowLine, u"التالية الفجر غداً · بعد 8:12:00"_s);
}

void TestTodaySheet::aCountdownOfDashesCountsAsNone()
{
    // Next prayer known but no time: its countdown reads "--:--:--".
    const TodaySheetContent noTime = buildTodaySheet(dayAt(QTime(21, 0), SalatName::Fajr, std::nullopt, u"--:--:--"_s));
    QCOMPARE(noTime.tomorrowLine, QString());
    for (const TodaySheetRow& row : noTime.rows)
        QVERIFY(!row.next && row.countdown.isEmpty());
    // A marked row keeps its mark without a countdown.
    const TodaySheetContent marked =
        buildTodaySheet(dayAt(QTime(18, 30), SalatName::Isha, QDateTime(kDay, QTime(19, 33)), u"-00:01"_s));
    // "-00:01" starts with a dash like the placeholder and is dropped in the same way. The mark
    // depends on the prayer and its day, not on the countdown.
    QVERIFY(marked.rows.last().next);
    QCOMPARE(marked.rows.last().countdown, QString());
}

void TestTodaySheet::withoutTimesOnlyTheDatesAndTheHint()
{
    TodaySheetInputs in = dayAt(QTime(21, 0), SalatName::Fajr, QDateTime(kDay.addDays(1), QTime(5, 12)), u"8:12:00"_s);
    // The other inputs are those that gave a tomorrow line after Isha, so its absence here comes
    // from the missing times alone.
    in.times.reset();
    const TodaySheetContent content = buildTodaySheet(in);
    QVERIFY(content.rows.isEmpty());
    QCOMPARE(content.hint, u"لم تُحسب مواقيت اليوم بعد. اختر مدينتك من الإعدادات."_s);
    QCOMPARE(content.tomorrowLine, QString());
    QVERIFY(!content.hijriLine.isEmpty());
    QVERIFY(!content.gregorianLine.isEmpty());
}

void TestTodaySheet::theDateLines_data()
{
    QTest::addColumn<bool>("eastern");
    QTest::addColumn<QString>("city");
    QTest::addColumn<int>("correction");
    QTest::addColumn<QString>("gregorian");
    QTest::addColumn<QString>("fajr");
    QTest::newRow("with a city") << false << u"طرابلس"_s << 0 << u"16 ديسمبر 2026 · طرابلس"_s << u"05:12"_s;
    QTest::newRow("an empty city leaves out the dot") << false << QString() << 0 << u"16 ديسمبر 2026"_s << u"05:12"_s;
    QTest::newRow("Arabic-Indic digits") << true << u"بنغازي"_s << 1 << u"١٦ ديسمبر ٢٠٢٦ · بنغازي"_s << u"٠٥:١٢"_s;
}

void TestTodaySheet::theDateLines()
{
    QFETCH(bool, eastern);
    QFETCH(QString, city);
    QFETCH(int, correction);
    QFETCH(QString, gregorian);
    QFETCH(QString, fajr);
    // Has to come before the build, which writes the digits into the strings.
    setNumeralsUseEastern(eastern);
    TodaySheetInputs in = dayAt(QTime(9, 0), SalatName::Dhuhr, QDateTime(kDay, QTime(12, 31)), u"3:31:00"_s, city);
    in.hijriCorrection = correction;
    const TodaySheetContent content = buildTodaySheet(in);
    QCOMPARE(content.gregorianLine, gregorian);
    QCOMPARE(content.rows.first().time, fajr);
    QCOMPARE(content.hijriLine, HijriDate::label(in.now, correction));
    // Looks for ٠, ١ or ٢ in the Hijri line, which must hold one of them exactly when eastern
    // digits are on.
    QCOMPARE(content.hijriLine.contains(u'٠') || content.hijriLine.contains(u'١') || content.hijriLine.contains(u'٢'),
             eastern);
    QCOMPARE(gregorianMonthName(1), u"يناير"_s);
    // A month out of range gives empty text and doesn't wrap round to January.
    QCOMPARE(gregorianMonthName(13), QString());
}

void TestTodaySheet::theModelFollowsTheController()
{
    ManualClock clock(QDateTime(kDay, QTime(21, 0)).toMSecsSinceEpoch());
    // A store that never comes: the controller computes nothing of its own.
    QPromise<PreferenceStore*> never;
    // Started but not finished, the promise keeps the controller waiting for its store. It is
    // declared before the controller, whose lambda refers to it, and so outlives it.
    never.start();
    PrayerTimesController prayer(nullptr, [&never] { return never.future(); }, nullptr, clock);
    TodaySheetModel model(&prayer, nullptr);
    QVERIFY(model.rows().isEmpty());
    QVERIFY(!model.hint().isEmpty());

    QSignalSpy changed(&model, &TodaySheetModel::changed);
    prayer.showFixedDayForTesting();
    QCOMPARE(model.rows().size(), 6);
    QCOMPARE(model.tomorrowLine(), u"التالية الفجر غداً · بعد 8:12:00"_s);
    // The countdown moves every second, and the sheet with it.
    const qsizetype before = changed.size();
    // One second gives exactly one more signal, and 8:12:00 becomes 8:11:59. The clock is moved by
    // hand, so the test doesn't wait.
    clock.advance(1000);
    QCOMPARE(changed.size(), before + 1);
    QCOMPARE(model.tomorrowLine(), u"التالية الفجر غداً · بعد 8:11:59"_s);

    // Built after the day was shown, the pill has to read the controller's present state and not
    // wait for the next signal.
    ReaderPrayerPillModel pill(&prayer, nullptr);
    QCOMPARE(pill.text(), u"الفجر  05:12"_s);
    QVERIFY(pill.shown());
}

void TestTodaySheet::thePillShowsTheNextPrayerOrNothing_data()
{
    using Next = std::optional<SalatName>;
    QTest::addColumn<bool>("registered");
    QTest::addColumn<bool>("setting");
    QTest::addColumn<Next>("next");
    QTest::addColumn<QString>("text");
    // The text needs a controller, the setting and a next prayer. Each later row takes away one of
    // the three and expects empty text.
    QTest::newRow("the next prayer and its time") << true << true << Next(SalatName::Asr) << u"العصر  15:44"_s;
    QTest::newRow("no controller") << false << true << Next(SalatName::Asr) << QString();
    QTest::newRow("the setting off") << true << false << Next(SalatName::Asr) << QString();
    QTest::newRow("no next prayer") << true << true << Next() << QString();
}

void TestTodaySheet::thePillShowsTheNextPrayerOrNothing()
{
    using Next = std::optional<SalatName>;
    QFETCH(bool, registered);
    QFETCH(bool, setting);
    QFETCH(Next, next);
    QFETCH(QString, text);
    QCOMPARE(readerPrayerPillText(registered, setting, next, u"15:44"_s), text);
}

// 22:30 UTC is 00:30 of the next day in Tripoli (UTC+2): the sheet marks no row of today and
// names the prayer as tomorrow's.
void TestTodaySheet::aNextPrayerLateInTheUtcEveningIsTomorrowsHere()
{
    // A null array means TZ was not set at all, which differs from set but empty and decides how
    // it is restored below.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Africa/Tripoli");
    // Makes the C library take up the new TZ before local dates are worked out.
    tzset();
    TodaySheetInputs in = dayAt(QTime(21, 0), SalatName::Fajr, QDateTime(kDay, QTime(22, 30), Qt::UTC),
                                u"1:30:00"_s);
    // Both instants now carry the same UTC date. Comparing the dates as stored would mark today's
    // Fajr; in local time they are 21:00 today and 00:30 tomorrow.
    in.now = QDateTime(kDay, QTime(19, 0), Qt::UTC); // 21:00 here
    const TodaySheetContent content = buildTodaySheet(in);
    // TZ goes back before the checks, because a failed check returns at once and would leave later
    // tests on Tripoli time.
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
    for (const TodaySheetRow& row : content.rows)
        QVERIFY2(!row.next, qPrintable(row.name));
    QCOMPARE(content.tomorrowLine, u"التالية الفجر غداً · بعد 1:30:00"_s);
}

void TestTodaySheet::thePillRedrawsItsDigitsWithTheNumeralsSetting()
{
    ManualClock clock(QDateTime(kDay, QTime(21, 0)).toMSecsSinceEpoch());
    // Declared before the controller, whose lambda refers to it, so that the store is destroyed
    // after it.
    MemoryPreferenceStore prefs;
    PrayerTimesController prayer(
        nullptr, [&prefs] { return QtFuture::makeReadyFuture<PreferenceStore*>(&prefs); }, nullptr, clock);
    prayer.showFixedDayForTesting();
    ReaderPrayerPillModel pill(&prayer, nullptr);
    QCOMPARE(pill.text(), u"الفجر  05:12"_s);
    QSignalSpy changed(&pill, &ReaderPrayerPillModel::textChanged);
    setNumeralsUseEastern(true);
    // The controller's times haven't changed, so this single signal comes from the digit switch
    // alone.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(pill.text(), u"الفجر  ٠٥:١٢"_s);
}

void TestTodaySheet::thePillTakesUpAControllerRegisteredAfterIt()
{
    ManualClock clock(QDateTime(kDay, QTime(21, 0)).toMSecsSinceEpoch());
    MemoryPreferenceStore prefs;
    ServiceRegistry registry;
    // The registry is still empty, so the pill starts hidden and has to notice the controller when
    // it is registered.
    ReaderPrayerPillModel pill(registry);
    QVERIFY(!pill.shown());
    // The registry owns the controller and `prayer` only refers to it. The pill, declared after
    // the registry, is destroyed first.
    auto& prayer = registry.put(std::make_unique<PrayerTimesController>(
        nullptr, [&prefs] { return QtFuture::makeReadyFuture<PreferenceStore*>(&prefs); }, nullptr, clock));
    prayer.showFixedDayForTesting();
    // Checked without running the event loop, so the pill must have caught up directly and not
    // through a queued call.
    QCOMPARE(pill.text(), u"الفجر  05:12"_s);
    QVERIFY(pill.shown());
}

QTEST_MAIN(TestTodaySheet)
#include "tst_today_sheet.moc"
