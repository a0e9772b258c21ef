/*
 * Runs the prayer controller from its start to its displayed texts, and checks the calculator, the
 * method parameters, the outline of Libya and the settling of a stored place on their own. A
 * controller test builds a Rig at a chosen instant, fills its timetable or preferences, and calls
 * start(), which creates the controller and lets its first computation run; anything prepared
 * later misses that computation. Further actions are followed by processEvents before their
 * results are checked. The device's zone is fixed to Tripoli, so the machine's own zone does not
 * matter. The reminder hook and the widget counters are shared by the process and are reset before
 * every test.
 */
#include "core/app_services/khatma_reminder_hook.h"
#include "core/app_services/widget_service.h"
#include "core/async/clock.h"
#include "core/database/database_error.h"
#include "core/prefs/preference_store.h"
#include "data/libya_prayer_times/libya_prayer_times_repository.h"
#include "features/muslim_tools/controller/prayer_place.h"
#include "features/muslim_tools/controller/prayer_times_controller.h"
#include "features/muslim_tools/location/libya_outline.h"
#include "features/muslim_tools/location/world_cities.h"
#include "features/muslim_tools/methods/prayer_methods.h"

#include <QtCore/QPromise>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

namespace {

// Built once and then shared. It serves both as the zone of the pretended device and for turning
// Tripoli's wall-clock times into instants, so the two cannot drift apart.
const QTimeZone& tripoliZone()
{
    static const QTimeZone zone(QByteArrayLiteral("Africa/Tripoli"));
    return zone;
}

// A future that is finished before it is returned. The promise needs this order: start, then the
// result, then finish; its local end does no harm, as the future keeps the shared result.
template <class T>
QFuture<T> readyValue(T value)
{
    QPromise<T> p;
    p.start();
    p.addResult(std::move(value));
    p.finish();
    return p.future();
}

// The counterpart of readyValue: a finished future whose result() throws a DatabaseError. The code
// 26 reappears in the log lines that the failing tests expect. T cannot be deduced, so each call
// names it.
template <class T>
QFuture<T> failing()
{
    QPromise<T> p;
    p.start();
    p.setException(DatabaseError(26, u"file is not a database"_s));
    p.finish();
    return p.future();
}

// A timetable in memory: rows of city 1 by (month, day), the cities given, an optional label;
// it can fail every read, or hold day reads until released.
class FakeTimetable final : public PrayerTimetable
{
public:
    // Keyed by month and day without a year, so one row serves that date in every year.
    QHash<QPair<int, int>, LibyaDayRow> rows;
    QList<LibyaTableCity> cities{{1, u"طرابلس"_s}, {2, u"مصراتة"_s}};
    // LibyaTableCity is filled with an id and a name only, so the coordinates for nearestCity are
    // kept here. A city added to the list needs an entry here too, or it would be measured from a
    // default position.
    QHash<qint64, GeoPosition> positions{{1, {32.8813, 13.1925}}, {2, {32.3724, 15.1083}}};
    std::optional<QString> tableLabel = u"جداول عيّنة محسوبة، ليست جداول الأوقاف"_s;
    bool fail = false;
    bool holdDays = false;
    // Day reads not yet answered, in call order. Each has its row at the same index in heldRows,
    // so the two lists have to grow and be cleared together.
    QList<std::shared_ptr<QPromise<std::optional<LibyaDayRow>>>> held;
    // Counts failed and held reads as well, since it goes up before either case is looked at. A
    // test can thus prove that the table was not asked for a day at all.
    int dayReads = 0;

    QFuture<std::optional<LibyaDayRow>> prayerTimesForDate(qint64 cityId, int month, int day) override
    {
        ++dayReads;
        if (fail)
            return failing<std::optional<LibyaDayRow>>();
        std::optional<LibyaDayRow> row;
        // Rows belong to city 1 alone. Any other city gets an empty answer even when the date is
        // present, which leads the controller to calculate.
        if (cityId == 1 && rows.contains({month, day}))
            row = rows.value({month, day});
        // The row is settled at the time of the call and only its delivery waits. Changing the
        // rows before releaseHeld does not alter an answer already held.
        if (holdDays) {
            auto promise = std::make_shared<QPromise<std::optional<LibyaDayRow>>>();
            promise->start();
            held.append(promise);
            heldRows.append(row);
            return promise->future();
        }
        return readyValue(row);
    }
    // Plain search for the smallest distance, with no upper limit: a far position still gets a
    // city. The first city is taken without looking at bestKm, a tie keeps the earlier one, and an
    // empty list gives an empty answer.
    QFuture<std::optional<LibyaTableCity>> nearestCity(double lat, double lng) override
    {
        if (fail)
            return failing<std::optional<LibyaTableCity>>();
        std::optional<LibyaTableCity> best;
        double bestKm = 0;
        for (const LibyaTableCity& city : cities) {
            const double km = libyaTableDistanceKm(lat, lng, positions[city.id].latitude, positions[city.id].longitude);
            if (!best || km < bestKm) {
                best = city;
                bestKm = km;
            }
        }
        return readyValue(best);
    }
    QFuture<std::optional<qint64>> cityIdByName(const QString& name) override
    {
        if (fail)
            return failing<std::optional<qint64>>();
        for (const LibyaTableCity& city : cities) {
            if (city.name == name)
                return readyValue(std::optional(city.id));
        }
        // An unknown name is an ordinary empty answer. Only the fail flag makes this lookup throw.
        return readyValue(std::optional<qint64>());
    }
    QFuture<std::optional<QString>> label() override
    {
        if (fail)
            return failing<std::optional<QString>>();
        return readyValue(tableLabel);
    }

    // Answers the held reads in the order they were made. The waiting code receives its row only
    // now, so a test can let something newer happen first.
    void releaseHeld()
    {
        for (qsizetype i = 0; i < held.size(); ++i) {
            held[i]->addResult(heldRows[i]);
            held[i]->finish();
        }
        held.clear();
        heldRows.clear();
    }

private:
    QList<std::optional<LibyaDayRow>> heldRows;
};

// A device whose answers a test changes between calls. Checking and requesting give the same
// permission, so a refusal stays a refusal even after asking.
class ScriptedLocation final : public LocationService
{
public:
    std::optional<GeoPosition> position;
    LocationPermission permission = LocationPermission::WhileInUse;

    QFuture<bool> servicesEnabled() override { return readyValue(true); }
    QFuture<LocationPermission> checkPermission() override { return readyValue(permission); }
    QFuture<LocationPermission> requestPermission() override { return readyValue(permission); }
    QFuture<GeoPosition> currentPosition() override
    {
        // No position set means the fix fails with an exception, the path of a device that has
        // permission but cannot find itself.
        if (!position) {
            QPromise<GeoPosition> p;
            p.start();
            p.setException(std::make_exception_ptr(Error(u"no fix"_s)));
            p.finish();
            return p.future();
        }
        return readyValue(*position);
    }
};

// The form in which the table delivers a day: texts by prayer key, the hour without a leading
// zero. The tests compare them with real times, for example "5:12" with QTime(5, 12).
LibyaDayRow tripoliRow()
{
    return {{u"fajr"_s, u"5:12"_s},   {u"shurouq"_s, u"6:38"_s}, {u"dhuhr"_s, u"12:31"_s},
            {u"asr"_s, u"15:44"_s},   {u"maghrib"_s, u"18:09"_s}, {u"isha"_s, u"19:33"_s}};
}

// Turns a wall-clock time in a zone into the milliseconds the clock takes, so a test can say
// "09:00 in Tripoli" on a machine set to any zone.
qint64 msAt(QDate day, QTime time, const QTimeZone& zone)
{
    return QDateTime(day, time, zone).toMSecsSinceEpoch();
}

// Holds everything a controller works with. The controller comes last among the members and is
// therefore destroyed first, while the clock and the store still exist. It is created only in
// start(), which leaves time to set rows, flags and stored values.
struct Rig
{
    MemoryPreferenceStore prefs;
    ManualClock clock;
    std::shared_ptr<FakeTimetable> table = std::make_shared<FakeTimetable>();
    std::shared_ptr<ScriptedLocation> location = std::make_shared<ScriptedLocation>();
    std::unique_ptr<PrayerTimesController> prayer;

    explicit Rig(qint64 nowMs)
        : clock(nowMs)
    {
    }
    // Creates the controller and drains the event queue, so with finished futures the first day is
    // computed on return. The reference stays valid as long as the Rig lives and start() is not
    // called again.
    PrayerTimesController& start()
    {
        // The lambda keeps the address of this Rig, so a Rig must not be moved once started. The
        // last argument supplies the zone of the device.
        prayer = std::make_unique<PrayerTimesController>(
            location, [this] { return readyValue<PreferenceStore*>(&prefs); }, nullptr, clock, table,
            [] { return tripoliZone(); });
        QCoreApplication::processEvents();
        return *prayer;
    }
};

// Gives the six times in the order of the day, each as HH:mm, with a placeholder for a missing
// one. The fixed order lets a result be compared by index with the lists of expected texts.
QStringList clockTexts(const PrayerDayTimes& times)
{
    QStringList texts;
    for (const SalatName name : {SalatName::Fajr, SalatName::Shurouq, SalatName::Dhuhr, SalatName::Asr,
                                 SalatName::Maghrib, SalatName::Isha})
        texts << (times.contains(name) ? times.value(name).toString(u"HH:mm"_s) : u"--:--"_s);
    return texts;
}

} // namespace

class TestPrayerTimes : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each function and each data row. A hook set by an earlier test refers to that
    // test's local variables, so it must not be left for the next one, and the widget calls have
    // to be counted from zero.
    void init()
    {
        KhatmaReminderHook::resetForTesting();
        WidgetService::resetCallCountsForTesting();
    }

    // Expected times from tools/check_prayer_times/check_prayer_times.py (the sun by the
    // higher-accuracy method and each event by bisection on its altitude), printed by
    //   python3 tools/check_prayer_times/check_prayer_times.py
    //   Tripoli    2024-03-20 muslim_world_league  05:48  07:11  13:16  16:42  19:19  20:37
    //   Tripoli    2024-06-21 muslim_world_league  04:17  05:59~ 13:10  16:52  20:19  21:54~
    //   Cairo      2024-12-21 egyptian             05:14  06:47  11:54  14:41  17:00  18:23
    //   Mecca      2024-06-21 umm_al_qura          04:11  05:39  12:22~ 15:42  19:06  20:36
    //   Karachi    2024-01-15 karachi              05:58  07:19~ 12:42  16:28  18:04  19:24
    //   Muscat     2024-09-01 gulf                 04:24~ 05:48~ 12:06  15:34  18:24  19:54
    //   Amman      2024-09-01 jordan               04:47~ 06:12  12:36  16:11~ 19:05  20:24
    //   London     2024-06-21 muslim_world_league  01:02  04:43  13:03~ 17:25  21:22  01:03~
    //   London     2024-12-21 muslim_world_league  06:00  08:04  12:00  13:38  15:54  17:51
    //   Stockholm  2024-06-21 muslim_world_league  00:49~ 03:31  12:51  17:30  22:08  00:50
    //   New York   2024-03-09 north_america        05:02  06:17~ 12:07  15:23  17:57  19:12
    //   New York   2024-03-11 north_america        05:58  07:13  13:07  16:24  18:59  20:14
    //   Sydney     2024-06-21 muslim_world_league  05:31  07:00  11:58  14:36  16:54  18:18
    //   Jakarta    2024-04-10 kemenag              04:37  05:55~ 11:55  15:13  17:54  19:04
    // "~": the unrounded time lies within 5 s of a rounding boundary; it may differ by a minute.
    void theDayMatchesTheIndependentCheck_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QStringList>("times");
        const auto row = [](const char* name, double lat, double lng, const char* country, QDate date, const char* zone,
                            const QString& times) {
            // The date is part of the row's name because Tripoli, London and New York each appear
            // twice. The times are split at single spaces into six entries, in the order of
            // clockTexts.
            QTest::addRow("%s %s", name, qPrintable(date.toString(Qt::ISODate)))
                << lat << lng << QString::fromLatin1(country) << date << QByteArray(zone) << times.split(u' ');
        };
        row("Tripoli", 32.9022, 13.18, "LY", QDate(2024, 3, 20), "Africa/Tripoli", u"05:48 07:11 13:16 16:42 19:19 20:37"_s);
        row("Tripoli", 32.9022, 13.18, "LY", QDate(2024, 6, 21), "Africa/Tripoli", u"04:17 05:59~ 13:10 16:52 20:19 21:54~"_s);
        row("Cairo", 30.0444, 31.2357, "EG", QDate(2024, 12, 21), "Africa/Cairo", u"05:14 06:47 11:54 14:41 17:00 18:23"_s);
        // Isha here is an interval and no angle: 19:06 plus 90 minutes gives 20:36.
        row("Mecca", 21.3891, 39.8579, "SA", QDate(2024, 6, 21), "Asia/Riyadh", u"04:11 05:39 12:22~ 15:42 19:06 20:36"_s);
        // Karachi's asr uses the longer, Hanafi shadow because of the country code, which places
        // it at 16:28.
        row("Karachi", 24.8607, 67.0011, "PK", QDate(2024, 1, 15), "Asia/Karachi", u"05:58 07:19~ 12:42 16:28 18:04 19:24"_s);
        row("Muscat", 23.588, 58.3829, "OM", QDate(2024, 9, 1), "Asia/Muscat", u"04:24~ 05:48~ 12:06 15:34 18:24 19:54"_s);
        row("Amman", 31.9454, 35.9284, "JO", QDate(2024, 9, 1), "Asia/Amman", u"04:47~ 06:12 12:36 16:11~ 19:05 20:24"_s);
        // The middle-of-the-night rule at work. From sunset at 21:22 to sunrise at 04:43 is 7 h 21
        // min; half of that after sunset is about 01:02:30, so fajr and isha meet there within a
        // minute. Isha thus falls after midnight and reads as a smaller clock time than maghrib.
        row("London", 51.5074, -0.1278, "GB", QDate(2024, 6, 21), "Europe/London", u"01:02 04:43 13:03~ 17:25 21:22 01:03~"_s);
        row("London", 51.5074, -0.1278, "GB", QDate(2024, 12, 21), "Europe/London", u"06:00 08:04 12:00 13:38 15:54 17:51"_s);
        row("Stockholm", 59.3293, 18.0686, "SE", QDate(2024, 6, 21), "Europe/Stockholm", u"00:49~ 03:31 12:51 17:30 22:08 00:50"_s);
        row("New York", 40.7128, -74.006, "US", QDate(2024, 3, 9), "America/New_York", u"05:02 06:17~ 12:07 15:23 17:57 19:12"_s);
        // With the row before it, this spans the change to summer time in New York: dhuhr goes
        // from 12:07 to 13:07 although the sun has hardly moved.
        row("New York", 40.7128, -74.006, "US", QDate(2024, 3, 11), "America/New_York", u"05:58 07:13 13:07 16:24 18:59 20:14"_s);
        row("Sydney", -33.8688, 151.2093, "AU", QDate(2024, 6, 21), "Australia/Sydney", u"05:31 07:00 11:58 14:36 16:54 18:18"_s);
        row("Jakarta", -6.2088, 106.8456, "ID", QDate(2024, 4, 10), "Asia/Jakarta", u"04:37 05:55~ 11:55 15:13 17:54 19:04"_s);
    }
    void theDayMatchesTheIndependentCheck()
    {
        QFETCH(double, lat);
        QFETCH(double, lng);
        QFETCH(QString, country);
        QFETCH(QDate, date);
        QFETCH(QByteArray, zone);
        QFETCH(QStringList, times);
        const QTimeZone tz(zone);
        // An id missing from the machine's time zone data would give an invalid zone and
        // misleading differences, so the test stops here first.
        QVERIFY(tz.isValid());
        // The latitude is used twice: once to choose the parameters, where 48 degrees brings in
        // the night rule, and once for the sun itself.
        const PrayerDayTimes day = calculatedDayTimes(lat, lng, date, prayerParameters(u"auto"_s, country, lat), tz);
        const QStringList got = clockTexts(day);
        for (int i = 0; i < times.size(); ++i) {
            QString want = times.at(i);
            // The mark is read before it is cut off, since parsing needs the bare HH:mm. For an
            // unmarked time chop(0) changes nothing.
            const bool close = want.endsWith(u'~');
            want.chop(close ? 1 : 0);
            const QTime a = QTime::fromString(got.at(i), u"HH:mm"_s);
            const QTime b = QTime::fromString(want, u"HH:mm"_s);
            // Both texts have whole minutes, so the difference is a multiple of 60 seconds. 60 is
            // accepted for a marked time only; an unmarked one must match exactly.
            const int apart = std::abs(a.secsTo(b));
            QVERIFY2(apart == 0 || (close && apart == 60),
                     qPrintable(u"%1: %2, expected %3"_s.arg(i).arg(got.at(i), times.at(i))));
        }
        // Every time is shown in the place's own zone.
        for (const QDateTime& t : day)
            QCOMPARE(t.timeZone(), tz);
    }

    // The expected parameters of a method at a place. "adjust" holds the minutes added to the six
    // times, dhuhr being the third; "shadow" is the asr factor, 2 for Hanafi; "night" tells
    // whether the middle-of-the-night rule applies.
    void theMethodsGiveTheirParameters_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("country");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("fajr");
        QTest::addColumn<double>("isha"); // negative: the interval in minutes
        QTest::addColumn<QList<int>>("adjust");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("shadow");
        QTest::addColumn<bool>("night");
        using L = QList<int>;
        QTest::newRow("league") << "muslim_world_league" << "LY" << 32.9 << 18.0 << 17.0 << L{0, 0, 1, 0, 0, 0} << false << 1 << false;
        QTest::newRow("egyptian") << "egyptian" << "EG" << 30.0 << 19.5 << 17.5 << L{0, 0, 1, 0, 0, 0} << false << 1 << false;
        QTest::newRow("umm al-qura") << "umm_al_qura" << "SA" << 21.4 << 18.5 << -90.0 << L{0, 0, 0, 0, 0, 0} << false << 1 << false;
        QTest::newRow("qatar") << "qatar" << "QA" << 25.3 << 18.0 << -90.0 << L{0, 0, 0, 0, 0, 0} << false << 1 << false;
        QTest::newRow("kuwait") << "kuwait" << "KW" << 29.4 << 18.0 << 17.5 << L{0, 0, 0, 0, 0, 0} << false << 1 << false;
        QTest::newRow("dubai") << "dubai" << "AE" << 25.2 << 18.2 << 18.2 << L{0, -3, 3, 3, 3, 0} << false << 1 << false;
        QTest::newRow("turkey") << "turkey" << "TR" << 41.0 << 18.0 << 17.0 << L{0, -7, 5, 4, 7, 0} << false << 1 << false;
        // The Karachi method in Libya keeps the factor 1. The Hanafi asr comes from the country,
        // not from the method, as the later rows with PK show.
        QTest::newRow("karachi") << "karachi" << "LY" << 24.9 << 18.0 << 18.0 << L{0, 0, 1, 0, 0, 0} << false << 1 << false;
        QTest::newRow("north america") << "north_america" << "US" << 40.7 << 15.0 << 15.0 << L{0, 0, 1, 0, 0, 0} << false << 1 << false;
        QTest::newRow("jakim rounds up") << "jakim" << "MY" << 3.1 << 20.0 << 18.0 << L{0, 0, 1, 0, 0, 0} << true << 1 << false;
        QTest::newRow("kemenag rounds up") << "kemenag" << "ID" << -6.2 << 20.0 << 18.0 << L{0, 0, 1, 0, 0, 0} << true << 1 << false;
        QTest::newRow("gulf: no dhuhr minute") << "gulf" << "OM" << 23.6 << 19.5 << -90.0 << L{0, 0, 0, 0, 0, 0} << false << 1 << false;
        QTest::newRow("jordan") << "jordan" << "JO" << 31.9 << 18.0 << 18.0 << L{0, 0, 0, 0, 5, 0} << false << 1 << false;
        QTest::newRow("tunisia") << "tunisia" << "TN" << 36.8 << 18.0 << 18.0 << L{0, 0, 0, 0, 0, 0} << false << 1 << false;
        QTest::newRow("algeria") << "algeria" << "DZ" << 36.7 << 18.0 << 17.0 << L{0, 0, 0, 0, 0, 0} << false << 1 << false;
        QTest::newRow("morocco") << "morocco" << "MA" << 34.0 << 19.0 << 17.0 << L{0, 0, 0, 0, 0, 0} << false << 1 << false;
        QTest::newRow("russia") << "russia" << "RU" << 45.0 << 16.0 << 15.0 << L{0, 0, 0, 0, 0, 0} << false << 1 << false;
        // The night rule is true because 48.86 is beyond 48 degrees, not because the method is the
        // French one.
        QTest::newRow("france at Paris' latitude") << "france" << "FR" << 48.86 << 12.0 << 12.0 << L{0, 0, 0, 0, 0, 0} << false << 1 << true;
        QTest::newRow("portugal") << "portugal" << "PT" << 38.7 << 18.0 << -77.0 << L{0, 0, 0, 0, 3, 0} << false << 1 << false;
        // An unknown id is not treated like "auto": despite the code SA the angles are the
        // league's 18 and 17, not the values of umm_al_qura.
        QTest::newRow("unknown id") << "nowhere" << "SA" << 21.4 << 18.0 << 17.0 << L{0, 0, 1, 0, 0, 0} << false << 1 << false;
        QTest::newRow("auto in Oman") << "auto" << "om" << 23.6 << 19.5 << -90.0 << L{0, 0, 0, 0, 0, 0} << false << 1 << false;
        QTest::newRow("auto without a code") << "auto" << "" << 30.0 << 18.0 << 17.0 << L{0, 0, 1, 0, 0, 0} << false << 1 << false;
        QTest::newRow("Hanafi asr in Karachi") << "auto" << "PK" << 24.9 << 18.0 << 18.0 << L{0, 0, 1, 0, 0, 0} << false << 2 << false;
        QTest::newRow("Hanafi asr with a chosen method") << "egyptian" << "PK" << 24.9 << 19.5 << 17.5 << L{0, 0, 1, 0, 0, 0} << false << 2 << false;
        QTest::newRow("Hanafi in Afghanistan") << "muslim_world_league" << "AF" << 34.5 << 18.0 << 17.0 << L{0, 0, 1, 0, 0, 0} << false << 2 << false;
        QTest::newRow("London's night") << "auto" << "GB" << 51.5074 << 18.0 << 17.0 << L{0, 0, 1, 0, 0, 0} << false << 1 << true;
        // The limit itself is included and the sign of the latitude is ignored. The next row, at
        // 47.99, is still without the rule.
        QTest::newRow("48 south") << "auto" << "" << -48.0 << 18.0 << 17.0 << L{0, 0, 1, 0, 0, 0} << false << 1 << true;
        QTest::newRow("just below 48") << "auto" << "" << 47.99 << 18.0 << 17.0 << L{0, 0, 1, 0, 0, 0} << false << 1 << false;
    }
    void theMethodsGiveTheirParameters()
    {
        QFETCH(QString, method);
        QFETCH(QString, country);
        QFETCH(double, lat);
        QFETCH(double, fajr);
        QFETCH(double, isha);
        QFETCH(QList<int>, adjust);
        QFETCH(bool, up);
        QFETCH(int, shadow);
        QFETCH(bool, night);
        const PrayerParameters p = prayerParameters(method, country, lat);
        QCOMPARE(p.fajrAngle, fajr);
        // A negative number in the table is an interval. The angle must then be absent, so that a
        // method does not carry both ways of finding isha; -90 stands for 90 minutes after
        // maghrib.
        if (isha < 0) {
            QVERIFY(!p.ishaAngle);
            QCOMPARE(p.ishaIntervalMinutes, int(-isha));
        } else {
            QCOMPARE(p.ishaAngle, std::optional(isha));
        }
        // Copied into a QList so that the six minutes can be compared with the column as one
        // value.
        QCOMPARE(QList<int>(p.adjustments.minutes.begin(), p.adjustments.minutes.end()), adjust);
        QCOMPARE(p.rounding == PrayerRounding::Up, up);
        QCOMPARE(p.asrShadowFactor, shadow);
        QCOMPARE(p.highLatitudeRule == HighLatitudeRule::MiddleOfTheNight, night);
    }

    void theOutline_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        QTest::addColumn<bool>("inside");
        QTest::newRow("Tripoli") << 32.8813 << 13.1925 << true;
        QTest::newRow("Benghazi") << 32.101 << 20.0864 << true;
        QTest::newRow("Sabha") << 27.1348 << 14.425 << true;
        QTest::newRow("Kufra") << 24.2 << 23.29 << true;
        QTest::newRow("Cairo") << 30.0444 << 31.2357 << false;
        QTest::newRow("Tunis") << 36.819 << 10.1658 << false;
        // Listed as Libyan, but north of the coast's outline.
        QTest::newRow("the Bouri field") << 34.0822 << 12.7867 << false;
        QTest::newRow("Malta") << 35.9 << 14.5 << false;
    }
    // Tests the outline alone, without the city list. A place can be Libyan by name and still lie
    // outside, which is why storedPrayerPlace looks at both.
    void theOutline()
    {
        QFETCH(double, lat);
        QFETCH(double, lng);
        QFETCH(bool, inside);
        QCOMPARE(isInLibya(lat, lng), inside);
    }

    void aStoredPlaceIsSettled_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("libyan");
        QTest::addColumn<QString>("settledCode");
        QTest::addColumn<QByteArray>("zone");
        // The name is enough: it is in the Libyan list, so the place is Libyan and gets the code
        // LY although its position is out at sea. The empty zone means that the device's zone is
        // used.
        QTest::newRow("a Libyan name outside the outline") << 34.0822 << 12.7867 << u"حقل البوري"_s << "" << true << "LY" << QByteArray();
        // The position overrides the stored code: inside the outline, EG becomes LY even though
        // the name is in no list.
        QTest::newRow("inside the outline") << 32.9 << 13.2 << u"موقعك الحالي"_s << "EG" << true << "LY" << QByteArray();
        // LY is not believed for a place abroad. The name finds Cairo in the list, which supplies
        // both the right code and the zone.
        QTest::newRow("abroad stored as LY, by name") << 30.0444 << 31.2357 << u"القاهرة"_s << "LY" << false << "EG"
                                                      << QByteArray("Africa/Cairo");
        // No listed name, so the code comes from the nearest listed place, London, some 11 km
        // away. Its zone is not taken over and stays empty.
        QTest::newRow("abroad without a code, by the nearest place") << 51.6 << -0.2 << u"موقعك الحالي"_s << "" << false
                                                                      << "GB" << QByteArray();
        // With no listed place near enough, the wrong LY is dropped and nothing replaces it. An
        // empty code later makes "auto" resolve to the league's method.
        QTest::newRow("700 km from every place") << 30.0 << -40.0 << u"موقعك الحالي"_s << "LY" << false << "" << QByteArray();
        // A stored code other than LY is kept and only upper-cased, even where the list has
        // another one for that name. The zone is still taken from the listed city.
        QTest::newRow("a code of its own stays") << 51.5074 << -0.1278 << u"لندن"_s << "fr" << false << "FR"
                                                 << QByteArray("Europe/London");
    }
    void aStoredPlaceIsSettled()
    {
        QFETCH(double, lat);
        QFETCH(double, lng);
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(bool, libyan);
        QFETCH(QString, settledCode);
        QFETCH(QByteArray, zone);
        const PrayerPlace place = storedPrayerPlace(lat, lng, name, code);
        QCOMPARE(place.inLibya, libyan);
        QCOMPARE(place.countryCode, settledCode);
        QCOMPARE(place.timeZoneId, zone);
        // Settling corrects the code and the zone but leaves the name as it was stored.
        QCOMPARE(place.cityName, name);
    }

    void theFirstRunIsTripoliFromTheTable()
    {
        const QDate day(2024, 5, 6);
        // No preferences are set, so the controller has to choose its place by itself. Ten o'clock
        // lies between shurouq and dhuhr of the row.
        Rig rig(msAt(day, QTime(10, 0), tripoliZone()));
        rig.table->rows.insert({5, 6}, tripoliRow());
        int hookRuns = 0;
        // The hook answers with a finished future, so a controller waiting for it would not be
        // held up.
        KhatmaReminderHook::set([&] {
            ++hookRuns;
            return QtFuture::makeReadyFuture();
        });
        PrayerTimesController& prayer = rig.start();
        QVERIFY(!prayer.isLoading());
        QCOMPARE(prayer.cityName(), u"طرابلس"_s);
        QCOMPARE(prayer.lat(), std::optional(32.9022));
        QCOMPARE(prayer.lng(), std::optional(13.18));
        QCOMPARE(prayer.countryCode(), u"LY"_s);
        QVERIFY(prayer.inLibya());
        // The table's own id for the city, found through its name; the day's row is then read with
        // it.
        QCOMPARE(prayer.libyaCityId(), std::optional<qint64>(1));
        // Stored at once.
        QCOMPARE(rig.prefs.getString(u"prayer_city_name"_s), std::optional<QString>(u"طرابلس"_s));
        QCOMPARE(rig.prefs.getDouble(u"prayer_lat"_s), std::optional(32.9022));
        QCOMPARE(rig.prefs.getString(u"prayer_country_code"_s), std::optional<QString>(u"LY"_s));
        // Today's row, onto today.
        QVERIFY(prayer.usingLibyaTable());
        QCOMPARE(prayer.displayTime(SalatName::Dhuhr), u"12:31"_s);
        // The table has only a clock time. It is joined to today's date in Tripoli's zone to make
        // a real instant.
        QCOMPARE(prayer.prayerTimes()->value(SalatName::Fajr), QDateTime(day, QTime(5, 12), tripoliZone()));
        QCOMPARE(prayer.methodLabel(), u"جداول عيّنة محسوبة، ليست جداول الأوقاف"_s);
        QCOMPARE(prayer.nextPrayerKey(), u"dhuhr"_s);
        // From 10:00 to 12:31 is 2 h 31 min; one second later the text below reads 2:30:59.
        QCOMPARE(prayer.countdown(), u"2:31:00"_s);
        rig.clock.advance(1000);
        QCOMPARE(prayer.countdown(), u"2:30:59"_s);
        // One computed day means one run of the hook and one update of the widgets. The second
        // that passed above only changed the countdown and must not repeat them.
        QCOMPARE(hookRuns, 1);
        QCOMPARE(WidgetService::callCount(WidgetService::Call::UpdatePrayerTimes), 1);

        // A table without a label of its own is the authority's.
        rig.table->tableLabel.reset();
        // A second Rig is needed, since the label is read while a controller starts.
        Rig other(msAt(day, QTime(10, 0), tripoliZone()));
        other.table->tableLabel.reset();
        other.table->rows.insert({5, 6}, tripoliRow());
        QCOMPARE(other.start().methodLabel(), u"جداول الهيئة العامة للأوقاف (ليبيا)"_s);
    }

    void aFailingTimetableIsCalculatedInstead()
    {
        const QDate day(2024, 3, 20);
        Rig rig(msAt(day, QTime(9, 0), tripoliZone()));
        rig.table->fail = true;
        // Has to be announced before start(), which logs it. The test also fails if the line does
        // not appear, so this proves that the database error was noticed and not only survived.
        QTest::ignoreMessage(QtDebugMsg, "[PrayerTimes] timetable: database error 26");
        PrayerTimesController& prayer = rig.start();
        QVERIFY(!prayer.isLoading());
        QVERIFY(!prayer.usingLibyaTable());
        QCOMPARE(prayer.methodLabel(), u"تلقائي · رابطة العالم الإسلامي"_s);
        // The same figures as Tripoli's row for this date in the independent check: the default
        // place and the "auto" method lead to the same calculation.
        QCOMPARE(clockTexts(*prayer.prayerTimes()), QString(u"05:48 07:11 13:16 16:42 19:19 20:37"_s).split(u' '));
        QCOMPARE(prayer.nextPrayerKey(), u"dhuhr"_s);
    }

    void aTableTextThatDoesNotReadIsCalculatedInstead()
    {
        const QDate day(2024, 3, 20);
        Rig rig(msAt(day, QTime(9, 0), tripoliZone()));
        LibyaDayRow broken = tripoliRow();
        // Replaces only the asr text. One unreadable time rejects the whole row, so that table
        // times and calculated times are not mixed in one day.
        broken.insert(u"asr"_s, u"15h44"_s);
        rig.table->rows.insert({3, 20}, broken);
        QTest::ignoreMessage(QtDebugMsg, "[PrayerTimes] timetable: format error");
        PrayerTimesController& prayer = rig.start();
        QVERIFY(!prayer.usingLibyaTable());
        // 16:42 is the calculated asr; the intact row would have given 15:44.
        QCOMPARE(prayer.displayTime(SalatName::Asr), u"16:42"_s);
    }

    // The table's answer for the first place comes after the user chose Cairo: it is dropped.
    void onlyTheNewestComputationIsTaken()
    {
        const QDate day(2024, 12, 21);
        Rig rig(msAt(day, QTime(9, 0), tripoliZone()));
        rig.table->rows.insert({12, 21}, tripoliRow());
        // Set before start(), so that the very first read of a day stays open and the controller
        // is still loading when the city changes.
        rig.table->holdDays = true;
        PrayerTimesController& prayer = rig.start();
        QVERIFY(prayer.isLoading());
        QCOMPARE(rig.table->held.size(), 1);
        prayer.selectCity(*WorldCities::byId(u"cairo"_s));
        QCoreApplication::processEvents();
        // Cairo lies abroad and needs no table, so its times are there while the older read is
        // still open.
        QCOMPARE(prayer.displayTime(SalatName::Dhuhr), u"11:54"_s);
        // Now the late row for Tripoli arrives. If it were taken, dhuhr would jump to 12:31 and
        // the label would be the table's.
        rig.table->releaseHeld();
        QCoreApplication::processEvents();
        QVERIFY(!prayer.isLoading());
        QVERIFY(!prayer.usingLibyaTable());
        QCOMPARE(prayer.cityName(), u"القاهرة"_s);
        QCOMPARE(prayer.displayTime(SalatName::Dhuhr), u"11:54"_s);
        QCOMPARE(prayer.methodLabel(), u"تلقائي · الهيئة المصرية العامة للمساحة"_s);
    }

    // After isha the next prayer is fajr of the next calendar date, also on the night the clocks
    // go forward (now + 24 h would be the day after).
    void afterIshaComesTomorrowsFajr_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::newRow("a plain night") << QDate(2024, 3, 5);
        // At 23:30 the next 24 hours lose one on the clock: the result would be 00:30 two dates
        // on, and the search would skip a whole fajr. The date has to be counted by calendar days.
        QTest::newRow("the night the clocks go forward") << QDate(2024, 3, 9);
    }
    void afterIshaComesTomorrowsFajr()
    {
        QFETCH(QDate, day);
        const QTimeZone newYork(QByteArrayLiteral("America/New_York"));
        // The clock is set to late evening in New York while the device's zone stays Tripoli,
        // where it is already the next morning. The day must therefore be taken in the zone of the
        // chosen city.
        Rig rig(msAt(day, QTime(23, 30), newYork));
        PrayerTimesController& prayer = rig.start();
        const WorldCity city = *WorldCities::byId(u"new_york"_s);
        prayer.selectCity(city);
        QCoreApplication::processEvents();
        QCOMPARE(prayer.timeZone(), newYork);
        QCOMPARE(prayer.nextPrayerKey(), u"fajr"_s);
        const QDateTime next = prayer.nextPrayerTimeValue();
        QCOMPARE(next.date(), day.addDays(1));
        // Worked out here from the city, the next date and the country's method, so the
        // controller's answer is compared with a direct calculation.
        const PrayerDayTimes tomorrow =
            calculatedDayTimes(city.lat, city.lng, day.addDays(1), prayerParameters(u"auto"_s, u"US"_s, city.lat), newYork);
        QCOMPARE(next, tomorrow.value(SalatName::Fajr));
    }

    void aPassedPrayerMovesOnToTheNext()
    {
        const QDate day(2024, 3, 20);
        // Two seconds before 13:15. Dhuhr is calculated as 13:16, as the table has no row, which
        // leaves 62 seconds.
        Rig rig(msAt(day, QTime(13, 14, 58), tripoliZone()));
        PrayerTimesController& prayer = rig.start();
        QCOMPARE(prayer.nextPrayerKey(), u"dhuhr"_s);
        QCOMPARE(prayer.countdown(), u"01:02"_s);
        // At the exact moment of the prayer the countdown stands at zero and has not yet moved on.
        rig.clock.advance(62'000);
        QCOMPARE(prayer.countdown(), u"00:00"_s);
        // The step past zero makes the controller look for the next prayer; the events have to be
        // processed before it shows. Now it is 13:16:01, and asr at 16:42 is 3:25:59 away.
        rig.clock.advance(1000);
        QCoreApplication::processEvents();
        QCOMPARE(prayer.nextPrayerKey(), u"asr"_s);
        QCOMPARE(prayer.countdown(), u"3:25:59"_s);
    }

    void aPlaceAbroadShowsItsTimesInItsZone()
    {
        const QDate day(2024, 12, 21);
        Rig rig(msAt(day, QTime(9, 0), tripoliZone()));
        PrayerTimesController& prayer = rig.start();
        prayer.selectCity(*WorldCities::byId(u"sydney"_s));
        QCoreApplication::processEvents();
        const QTimeZone sydney(QByteArrayLiteral("Australia/Sydney"));
        QCOMPARE(prayer.timeZone(), sydney);
        QCOMPARE(prayer.prayerTimes()->value(SalatName::Dhuhr).timeZone(), sydney);
        // 09:00 in Tripoli is 18:00 in Sydney: its day, and its evening's maghrib next.
        QCOMPARE(prayer.prayerTimes()->value(SalatName::Dhuhr).date(), day);
        QCOMPARE(prayer.nextPrayerKey(), u"maghrib"_s);

        // A place whose zone Qt does not know follows the device's.
        WorldCity unknown = *WorldCities::byId(u"sydney"_s);
        // An empty id stands for a zone that cannot be resolved. The coordinates stay those of
        // Sydney, so only the zone in which the times are shown changes.
        unknown.timeZoneId.clear();
        prayer.selectCity(unknown);
        QCoreApplication::processEvents();
        QCOMPARE(prayer.timeZone(), tripoliZone());
        QCOMPARE(prayer.prayerTimes()->value(SalatName::Dhuhr).timeZone(), tripoliZone());
        // Midday in Sydney falls in the early morning in Tripoli, still on the same date, so the
        // day does not slip.
        QCOMPARE(prayer.prayerTimes()->value(SalatName::Dhuhr).date(), day);
    }

    void choosingAMethodRecomputes()
    {
        const QDate day(2024, 12, 21);
        Rig rig(msAt(day, QTime(9, 0), tripoliZone()));
        PrayerTimesController& prayer = rig.start();
        prayer.selectCity(*WorldCities::byId(u"cairo"_s));
        QCoreApplication::processEvents();
        QCOMPARE(prayer.displayTime(SalatName::Fajr), u"05:14"_s);
        prayer.setCalcMethod(u"muslim_world_league"_s);
        QCoreApplication::processEvents();
        // 18 degrees instead of 19.5: a later fajr.
        QVERIFY(prayer.displayTime(SalatName::Fajr) > u"05:14"_s);
        QCOMPARE(prayer.methodLabel(), u"رابطة العالم الإسلامي"_s);
    }

    void detectingSettlesThePlaceInOneStep_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<qint64>("cityId"); // 0: none
        // The table's second city is the nearest one, so its name and id are taken. It has no
        // rows, so the times are calculated.
        QTest::newRow("Misrata") << 32.37 << 15.1 << u"مصراتة"_s << "LY" << qint64(2);
        // Abroad the place keeps the general name for the present position, while its code is that
        // of the nearest listed city.
        QTest::newRow("near London") << 51.6 << -0.2 << u"موقعك الحالي"_s << "GB" << qint64(0);
        QTest::newRow("mid-Atlantic") << 30.0 << -40.0 << u"موقعك الحالي"_s << "" << qint64(0);
    }
    void detectingSettlesThePlaceInOneStep()
    {
        QFETCH(double, lat);
        QFETCH(double, lng);
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(qint64, cityId);
        Rig rig(msAt(QDate(2024, 5, 6), QTime(9, 0), tripoliZone()));
        PrayerTimesController& prayer = rig.start();
        // Set after start(), so the controller begins with Tripoli and detection has something to
        // replace.
        rig.location->position = GeoPosition{lat, lng};
        // Created after start() as well, so signals from the first run are not counted.
        QSignalSpy changes(&prayer, &PrayerTimesController::locationChanged);
        QFuture<bool> done = prayer.detectLocation();
        QCoreApplication::processEvents();
        QVERIFY(done.isFinished() && done.result());
        // One signal for the whole change: a listener must not see the new coordinates with the
        // old name or code.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(prayer.cityName(), name);
        QCOMPARE(prayer.countryCode(), code);
        QCOMPARE(prayer.libyaCityId(), cityId ? std::optional(cityId) : std::nullopt);
        QCOMPARE(prayer.lat(), std::optional(lat));
        // A detected position uses the device's zone, even near London, since the device is taken
        // to be where it was found.
        QCOMPARE(prayer.timeZone(), tripoliZone());
        QVERIFY(!prayer.detecting());
        QVERIFY(prayer.prayerTimes());
        QCOMPARE(rig.prefs.getString(u"prayer_city_name"_s), std::optional(name));
    }

    void aFailedDetectionLeavesThePlace()
    {
        Rig rig(msAt(QDate(2024, 5, 6), QTime(9, 0), tripoliZone()));
        PrayerTimesController& prayer = rig.start();
        // Must stay at zero: a failed detection may not announce a change of place.
        QSignalSpy changes(&prayer, &PrayerTimesController::locationChanged);
        QTest::ignoreMessage(QtDebugMsg, "[PrayerTimes] location could not be read");
        QFuture<bool> done = prayer.detectLocation();
        QCoreApplication::processEvents();
        QVERIFY(done.isFinished() && !done.result());
        QCOMPARE(changes.size(), 0);
        QCOMPARE(prayer.cityName(), u"طرابلس"_s);
        QVERIFY(!prayer.detecting());

        rig.location->permission = LocationPermission::DeniedForever;
        // A position is available now, so a refusal can only come from the permission. The name
        // must still be Tripoli's afterwards.
        rig.location->position = GeoPosition{51.5, 0};
        QTest::ignoreMessage(QtDebugMsg, "[PrayerTimes] location permission refused");
        done = prayer.detectLocation();
        QCoreApplication::processEvents();
        QVERIFY(done.isFinished() && !done.result());
        QCOMPARE(prayer.cityName(), u"طرابلس"_s);
    }

    // Without the timetable a detected Libyan position still gets the name of the nearest
    // Libyan place of the built-in list.
    void aDetectionWithoutTheTimetableNamesTheListedPlace()
    {
        Rig rig(msAt(QDate(2024, 5, 6), QTime(9, 0), tripoliZone()));
        rig.table->fail = true;
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("timetable: database error 26"));
        PrayerTimesController& prayer = rig.start();
        // Just beside the listed coordinates of Benghazi, 32.101 and 20.0864, so the nearest
        // Libyan place is clear.
        rig.location->position = GeoPosition{32.1, 20.08};
        QFuture<bool> done = prayer.detectLocation();
        QCoreApplication::processEvents();
        QVERIFY(done.result());
        QCOMPARE(prayer.cityName(), u"بنغازي"_s);
        // The name came from the built-in list, whose places carry no id of the table, and the
        // failed lookup gave none either.
        QVERIFY(!prayer.libyaCityId());
    }

    void timesOfAnotherDate()
    {
        const QDate day(2024, 3, 19);
        Rig rig(msAt(day, QTime(9, 0), tripoliZone()));
        // Stored under month 2 and day 29; the test below asks for it in a year that has this day.
        rig.table->rows.insert({2, 29}, tripoliRow());
        PrayerTimesController& prayer = rig.start();
        // The table's row of 29 February, in a leap year only.
        std::optional<PrayerDayTimes> leap = prayer.timesForDate(QDate(2028, 2, 29)).result();
        QVERIFY(leap);
        // The row's time is put on the date asked for, not on today, which is 19 March on this
        // clock.
        QCOMPARE(leap->value(SalatName::Isha), QDateTime(QDate(2028, 2, 29), QTime(19, 33), tripoliZone()));
        // A day the table lacks is calculated; nothing of today's state changes.
        std::optional<PrayerDayTimes> other = prayer.timesForDate(QDate(2024, 3, 20)).result();
        QVERIFY(other);
        QCOMPARE(clockTexts(*other), QString(u"05:48 07:11 13:16 16:42 19:19 20:37"_s).split(u' '));
        // The controller's own day is still today's. timesForDate hands its times back without
        // storing them as the current ones.
        QCOMPARE(prayer.prayerTimes()->value(SalatName::Dhuhr).date(), day);
    }

    void aStoredPlaceIsReadBack()
    {
        Rig rig(msAt(QDate(2024, 5, 6), QTime(9, 0), tripoliZone()));
        rig.prefs.setDouble(u"prayer_lat"_s, 30.0444);
        rig.prefs.setDouble(u"prayer_lng"_s, 31.2357);
        rig.prefs.setString(u"prayer_city_name"_s, u"القاهرة"_s);
        // Stored with the wrong code on purpose: reading it back has to settle the place as
        // Egypt's, and with it the method, the label and the zone.
        rig.prefs.setString(u"prayer_country_code"_s, u"LY"_s);
        PrayerTimesController& prayer = rig.start();
        QVERIFY(!prayer.inLibya());
        QCOMPARE(prayer.countryCode(), u"EG"_s);
        QCOMPARE(prayer.methodLabel(), u"تلقائي · الهيئة المصرية العامة للمساحة"_s);
        QCOMPARE(prayer.timeZone(), QTimeZone(QByteArrayLiteral("Africa/Cairo")));
        QVERIFY(!prayer.libyaCityId());
        // For a place abroad the table is not asked for a day at all. A read that merely found
        // nothing would also show calculated times, so only this count tells the two apart.
        QCOMPARE(rig.table->dayReads, 0);
    }
};

// Supplies the QCoreApplication whose event queue the tests drain; no display is needed.
QTEST_GUILESS_MAIN(TestPrayerTimes)
#include "tst_prayer_times.moc"
