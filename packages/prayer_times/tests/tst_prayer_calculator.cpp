/*
 * Checks the solar position against published values and the prayer calculator against its rules
 * for rounding, adjustments, high latitudes, zones and unusable input. Most calculator tests
 * compute two timetables that differ in one parameter and compare the instants in milliseconds, so
 * few expected clock times are written down. Times are asked for in UTC unless the zone itself is
 * under test.
 */
#include "packages/prayer_times/prayer_times.h"
#include "packages/prayer_times/solar_position.h"

#include <QtTest/QtTest>

using namespace sq;

namespace {

const QTimeZone kUtc(QByteArrayLiteral("UTC"));

// The angles are spelled out although they equal the defaults, so a change of defaults would not
// move these tests. Rounding is left at nearest and the high-latitude rule at none.
PrayerParameters plain()
{
    PrayerParameters p;
    p.fajrAngle = 18;
    p.ishaAngle = 17;
    return p;
}

// Calculated times are whole minutes, multiples of 60,000 ms, so -1 cannot be mistaken for one of
// them.
qint64 msOf(const CalculatedPrayerTimes& t, PrayerEvent e)
{
    return t[e] ? t[e]->toMSecsSinceEpoch() : -1;
}

} // namespace

class TestPrayerCalculator : public QObject
{
    Q_OBJECT

private slots:
    void theSunMatchesTheWorkedExample()
    {
        // Meeus, example 25.a: 1992 October 13.0 TD, declination -7.78507 degrees; the equation
        // of time that day (example 28.b) 13 min 42.6 s.
        const SolarPosition sun = solarPosition(2448908.5);
        QVERIFY2(std::abs(sun.declinationDegrees - -7.78507) < 0.0005, qPrintable(QString::number(sun.declinationDegrees, 'f', 6)));
        // 42.6 s is 0.71 of a minute, hence 13.710; the tolerance of 0.05 minutes is 3 seconds.
        QVERIFY2(std::abs(sun.equationOfTimeMinutes - 13.710) < 0.05,
                 qPrintable(QString::number(sun.equationOfTimeMinutes, 'f', 4)));
        // Julian days begin at noon, so a midnight ends in .5. The second date, in January, takes
        // the branch that moves the month into the year before.
        QCOMPARE(julianDayAtMidnight(1992, 10, 13), 2448908.5);
        QCOMPARE(julianDayAtMidnight(2000, 1, 1), 2451544.5);
    }

    void everyTimeIsAWholeMinute()
    {
        for (const PrayerRounding rounding : {PrayerRounding::Nearest, PrayerRounding::Up}) {
            PrayerParameters p = plain();
            p.rounding = rounding;
            const CalculatedPrayerTimes t = calculatePrayerTimes(32.9, 13.18, QDate(2024, 5, 1), p, kUtc);
            for (const auto& time : t.times) {
                // Must come before the dereference below; QVERIFY leaves the test function when a
                // time is absent.
                QVERIFY(time);
                QCOMPARE(time->toMSecsSinceEpoch() % 60000, 0);
            }
        }
    }

    // Rounding up never gives an earlier minute, and at most one later.
    void roundingUpIsTheSameOrTheNextMinute_data()
    {
        QTest::addColumn<QDate>("date");
        // Twelve dates spread over the year, so the seconds to be rounded differ from row to row.
        for (int month = 1; month <= 12; ++month)
            QTest::addRow("month %d", month) << QDate(2024, month, 7);
    }
    void roundingUpIsTheSameOrTheNextMinute()
    {
        QFETCH(QDate, date);
        PrayerParameters up = plain();
        up.rounding = PrayerRounding::Up;
        const CalculatedPrayerTimes nearest = calculatePrayerTimes(-6.2, 106.8, date, plain(), kUtc);
        const CalculatedPrayerTimes ceiling = calculatePrayerTimes(-6.2, 106.8, date, up, kUtc);
        for (int i = 0; i < kPrayerEventCount; ++i) {
            // 10:00:20 gives 10:00 and 10:01, a gap of one minute; 10:00:40 gives 10:01 both ways,
            // a gap of 0.
            const qint64 gap = msOf(ceiling, PrayerEvent(i)) - msOf(nearest, PrayerEvent(i));
            QVERIFY2(gap == 0 || gap == 60000, qPrintable(QString::number(i)));
        }
    }

    void adjustmentsMoveOnlyTheirOwnPrayer_data()
    {
        QTest::addColumn<int>("event");
        for (int i = 0; i < kPrayerEventCount; ++i)
            QTest::addRow("%d", i) << i;
    }
    void adjustmentsMoveOnlyTheirOwnPrayer()
    {
        QFETCH(int, event);
        PrayerParameters moved = plain();
        // Moves a single slot of the adjustments; the loop below then expects 420,000 ms for that
        // event and exactly 0 for the other five.
        moved.adjustments.minutes[size_t(event)] = 7;
        const QDate day(2024, 9, 1);
        const CalculatedPrayerTimes base = calculatePrayerTimes(31.9, 35.9, day, plain(), kUtc);
        const CalculatedPrayerTimes shifted = calculatePrayerTimes(31.9, 35.9, day, moved, kUtc);
        for (int i = 0; i < kPrayerEventCount; ++i)
            QCOMPARE(msOf(shifted, PrayerEvent(i)) - msOf(base, PrayerEvent(i)), i == event ? 7 * 60000 : 0);
    }

    // An isha by interval counts from sunset, before maghrib's own adjustment.
    void anIshaIntervalCountsFromSunset()
    {
        PrayerParameters p = plain();
        p.ishaAngle = std::nullopt;
        p.ishaIntervalMinutes = 77;
        // Shifts the shown maghrib but not the sunset the interval starts from, so the two shown
        // times end up 74 minutes apart instead of 77.
        p.adjustments[PrayerEvent::Maghrib] = 3;
        const CalculatedPrayerTimes t = calculatePrayerTimes(38.7, -9.1, QDate(2024, 7, 1), p, kUtc);
        // Exact, because a whole-minute interval leaves the seconds alone and both times round the
        // same way.
        QCOMPARE(msOf(t, PrayerEvent::Isha) - msOf(t, PrayerEvent::Maghrib), (77 - 3) * 60000);
    }

    // Far north in midsummer the sun never sinks 18 degrees: no fajr or isha, unless the
    // middle-of-the-night rule bounds them, and then at its bound exactly.
    void theMiddleOfTheNightBoundsAnUnreachedAngle()
    {
        // With the declination near 23.4 degrees, the midnight sun here is about 90 - 59.33 - 23.4
        // = 7.2 degrees below the horizon: enough for a sunset, far too little for 17 or 18.
        const QDate day(2024, 6, 21);
        const CalculatedPrayerTimes open = calculatePrayerTimes(59.33, 18.07, day, plain(), kUtc);
        QVERIFY(!open[PrayerEvent::Fajr]);
        QVERIFY(!open[PrayerEvent::Isha]);
        QVERIFY(open[PrayerEvent::Sunrise] && open[PrayerEvent::Maghrib]);

        PrayerParameters p = plain();
        p.highLatitudeRule = HighLatitudeRule::MiddleOfTheNight;
        const CalculatedPrayerTimes bound = calculatePrayerTimes(59.33, 18.07, day, p, kUtc);
        const CalculatedPrayerTimes next = calculatePrayerTimes(59.33, 18.07, day.addDays(1), p, kUtc);
        // The same night the calculator halves, from this date's sunset to the next date's
        // sunrise, which takes a second timetable to measure.
        const qint64 night = msOf(next, PrayerEvent::Sunrise) - msOf(bound, PrayerEvent::Maghrib);
        // Each side is rounded on its own: a minute of slack.
        QVERIFY(std::abs(msOf(bound, PrayerEvent::Fajr) - (msOf(bound, PrayerEvent::Sunrise) - night / 2)) <= 60000);
        QVERIFY(std::abs(msOf(bound, PrayerEvent::Isha) - (msOf(bound, PrayerEvent::Maghrib) + night / 2)) <= 60000);
        // Where the angle is reached early enough the rule changes nothing.
        const CalculatedPrayerTimes winter = calculatePrayerTimes(59.33, 18.07, QDate(2024, 12, 21), plain(), kUtc);
        const CalculatedPrayerTimes winterBound = calculatePrayerTimes(59.33, 18.07, QDate(2024, 12, 21), p, kUtc);
        // In December the sun sinks far past 18 degrees, and fajr by angle comes later than the
        // bound, so it must stay untouched.
        QCOMPARE(msOf(winterBound, PrayerEvent::Fajr), msOf(winter, PrayerEvent::Fajr));
    }

    void thePolarNightHasNoSunriseAndNoSunset()
    {
        // Even at noon the sun is about 11.6 degrees below the horizon, and the cosine of the hour
        // angle comes out near 2, outside its range.
        const CalculatedPrayerTimes t = calculatePrayerTimes(78.2, 15.6, QDate(2024, 12, 21), plain(), kUtc);
        QVERIFY(!t[PrayerEvent::Sunrise]);
        QVERIFY(!t[PrayerEvent::Maghrib]);
        // Dhuhr needs only the transit, which depends on longitude and the equation of time and
        // not on any altitude.
        QVERIFY(t[PrayerEvent::Dhuhr]);
    }

    // The same instants, shown in the zone asked for.
    void theZoneOnlyChangesHowTheTimesRead()
    {
        const QDate day(2024, 6, 21);
        const QTimeZone sydney(QByteArrayLiteral("Australia/Sydney"));
        const CalculatedPrayerTimes utc = calculatePrayerTimes(-33.87, 151.21, day, plain(), kUtc);
        const CalculatedPrayerTimes local = calculatePrayerTimes(-33.87, 151.21, day, plain(), sydney);
        QCOMPARE(msOf(local, PrayerEvent::Dhuhr), msOf(utc, PrayerEvent::Dhuhr));
        // Noon is near 12 - 151.21 / 15 = 1.9 h UTC, which is around midday in Sydney, so the
        // local date is the one asked for.
        QCOMPARE(local[PrayerEvent::Dhuhr]->date(), day);
        QCOMPARE(local[PrayerEvent::Dhuhr]->timeZone(), sydney);
        // Sydney's fajr of the 21st is the evening of the 20th in UTC.
        QCOMPARE(utc[PrayerEvent::Fajr]->date(), day.addDays(-1));
    }

    void nonsenseGivesNothing()
    {
        // Dhuhr does not use the latitude, so only the check at the calculator's entry keeps a NaN
        // latitude from still giving one.
        const CalculatedPrayerTimes t = calculatePrayerTimes(qQNaN(), 13, QDate(2024, 1, 1), plain(), kUtc);
        for (const auto& time : t.times)
            QVERIFY(!time);
        // A default QDate is invalid and must be turned away before its year, month and day are
        // used.
        const CalculatedPrayerTimes noDate = calculatePrayerTimes(32, 13, QDate(), plain(), kUtc);
        QVERIFY(!noDate[PrayerEvent::Dhuhr]);
    }
};

// Runs on a core application without a GUI; the moc file is included because the Q_OBJECT class is
// declared in this source file.
QTEST_GUILESS_MAIN(TestPrayerCalculator)
#include "tst_prayer_calculator.moc"
