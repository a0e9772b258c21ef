/*
 * Checks the city list, its filter, the method labels, the countdown text and the prayer
 * controller, with no device position and no real waiting. Plain functions are tested through
 * tables: a slot ending in _data fills the rows, and the slot of the same name runs once per row.
 * The controller tests go through one struct that joins a preference store owned by the test, a
 * clock moved by hand and stubs for location and timetable. Times are either handed straight to
 * the controller or left to it after a city is chosen. The digit setting is shared by the whole
 * process, so it is put back after every test.
 */
#include "core/async/clock.h"
#include "core/numerals/numerals.h"
#include "core/prefs/preference_store.h"
#include "data/libya_prayer_times/libya_prayer_times_repository.h"
#include "features/muslim_tools/controller/prayer_countdown.h"
#include "features/muslim_tools/controller/prayer_times_controller.h"
#include "features/muslim_tools/location/world_cities.h"
#include "features/muslim_tools/methods/prayer_methods.h"

#include <QtCore/QPromise>
#include <QtCore/QSet>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

namespace {

// Never asked in these tests: places come from the list.
class NoLocation final : public LocationService
{
public:
    QFuture<bool> servicesEnabled() override { return QtFuture::makeReadyFuture(false); }
    QFuture<LocationPermission> checkPermission() override
    {
        return QtFuture::makeReadyFuture(LocationPermission::DeniedForever);
    }
    QFuture<LocationPermission> requestPermission() override
    {
        return QtFuture::makeReadyFuture(LocationPermission::DeniedForever);
    }
    QFuture<GeoPosition> currentPosition() override
    {
        // A future that already failed: reading its result throws, so a caller has to handle an
        // exception here and not an empty position.
        return QtFuture::makeExceptionalFuture<GeoPosition>(std::make_exception_ptr(std::runtime_error("off")));
    }
};

// A timetable with no rows and no cities, so the controller calculates.
class EmptyTimetable final : public PrayerTimetable
{
public:
    // Builds the answer for the four lookups below: a finished future holding an empty optional.
    // That means "read, and nothing found", which is not the same as a failed read, where the
    // future would carry an exception. T has to be named by the caller, as no argument gives it.
    template <class T>
    static QFuture<std::optional<T>> none()
    {
        return QtFuture::makeReadyFuture(std::optional<T>());
    }
    QFuture<std::optional<LibyaDayRow>> prayerTimesForDate(qint64, int, int) override { return none<LibyaDayRow>(); }
    QFuture<std::optional<LibyaTableCity>> nearestCity(double, double) override { return none<LibyaTableCity>(); }
    QFuture<std::optional<qint64>> cityIdByName(const QString&) override { return none<qint64>(); }
    QFuture<std::optional<QString>> label() override { return none<QString>(); }
};

// The order of the members matters. The controller is declared last, so the clock and the promise
// exist when its constructor receives them, and it is destroyed before them. The store is only
// referred to, so it must outlive this struct; that also lets two controllers, one after the
// other, work on the same stored values.
struct Controller
{
    MemoryPreferenceStore& prefs;
    // Milliseconds since the epoch. Tests reach other moments by advancing from here, so the
    // moments they use have to lie later.
    ManualClock clock{1'700'000'000'000};
    // A store that never comes: nothing is read and nothing computed.
    QPromise<PreferenceStore*> never;
    PrayerTimesController prayer;

    explicit Controller(MemoryPreferenceStore& store, bool storeReady = true)
        : prefs(store)
        , prayer(std::make_shared<NoLocation>(),
                 [this, storeReady] {
                     // The promise is started but not finished, so its future stays pending and
                     // whatever waits for the store does not run. The controller then remains in
                     // its loading state, with only what a test hands it.
                     if (!storeReady) {
                         never.start();
                         return never.future();
                     }
                     return QtFuture::makeReadyFuture<PreferenceStore*>(&prefs);
                 },
                 nullptr, clock, std::make_shared<EmptyTimetable>())
    {
        // Delivers what the constructor left in the event queue, so a test can check the place and
        // method read from the store right after building this object.
        QCoreApplication::processEvents();
    }
};

// Keeps the order of the input, so an index in the result is the index of the same city in the
// list. The check of the filter's order relies on that.
QStringList arabicNames(const QList<WorldCity>& cities)
{
    QStringList names;
    for (const WorldCity& city : cities)
        names << city.nameAr;
    return names;
}

} // namespace

class TestMuslimTools : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row. Without it a row that
    // switched to eastern digits would change the texts expected by the next one.
    void cleanup() { setNumeralsUseEastern(false); }

    void theCityTableKeepsItsShape()
    {
        const QList<WorldCity>& cities = WorldCities::all();
        QCOMPARE(cities.size(), 181);
        QSet<QString> arabic;
        QSet<QString> ids;
        QSet<QString> countries;
        // Gathers the country names for the check of each city below. The codes must be two
        // upper-case characters because the map of methods by country is keyed by upper-case
        // codes.
        for (const auto& [name, code] : WorldCities::countryCodes()) {
            QCOMPARE(code.size(), 2);
            QCOMPARE(code, code.toUpper());
            countries.insert(name);
        }
        QCOMPARE(WorldCities::countryCodes().size(), 39);
        for (qsizetype i = 0; i < cities.size(); ++i) {
            const WorldCity& city = cities.at(i);
            // Index and English name of the city, shown when a check fails, since the loop would
            // otherwise not tell which of the 181 entries broke.
            const QByteArray where = QByteArray::number(i) + ' ' + city.nameEn.toUtf8();
            // The Libyan places fill the first kLibyanCount positions without a gap, and the flag,
            // the position and the country name must agree. An entry added in the wrong part of
            // the list fails here.
            QVERIFY2(city.isLibya == (i < WorldCities::kLibyanCount), where);
            QVERIFY2(city.isLibya == (city.country == QStringLiteral("ليبيا")), where);
            QVERIFY2(countries.contains(city.country), where);
            // No two cities may share an Arabic name. A stored place is recognised by its name,
            // and the order check further down looks cities up by it, where a duplicate would give
            // the index of the first one.
            QVERIFY2(!arabic.contains(city.nameAr), where);
            arabic.insert(city.nameAr);
            // byId returns at most one city, so an empty or repeated id would leave an entry that
            // cannot be reached.
            QVERIFY2(!city.id.isEmpty() && !ids.contains(city.id), where);
            ids.insert(city.id);
            // Typed names only: precomposed hamza forms, so what a keyboard types is found.
            QVERIFY2(city.nameAr == city.nameAr.normalized(QString::NormalizationForm_C), where);
            QVERIFY2(city.lat >= -90 && city.lat <= 90 && city.lng >= -180 && city.lng <= 180, where);
            if (city.isLibya) {
                // Libya with its offshore fields (Bouri lies at 34.08 N).
                QVERIFY2(city.lat >= 19.5 && city.lat <= 34.5 && city.lng >= 9.3 && city.lng <= 25.2, where);
            }
        }
    }

    void theGivenCoordinatesStand_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        QTest::newRow("Tripoli") << "tripoli" << 32.8813 << 13.1925;
        QTest::newRow("Benghazi") << "benghazi" << 32.101 << 20.0864;
        QTest::newRow("Rabat") << "rabat" << 34.0209 << -6.8417;
        QTest::newRow("Jakarta") << "jakarta" << -6.2088 << 106.8456;
        QTest::newRow("Melbourne") << "melbourne" << -37.8136 << 144.9631;
        // The id of the fixed-city service from before the list grew.
        QTest::newRow("Makkah") << "makkah" << 21.3891 << 39.8579;
    }
    void theGivenCoordinatesStand()
    {
        QFETCH(QString, id);
        QFETCH(double, lat);
        QFETCH(double, lng);
        const std::optional<WorldCity> city = WorldCities::byId(id);
        // QVERIFY leaves the function when it fails, so the optional is not dereferenced empty
        // below.
        QVERIFY(city);
        // For doubles QCOMPARE allows a tiny relative difference, far smaller than the last
        // decimal given in the table.
        QCOMPARE(city->lat, lat);
        QCOMPARE(city->lng, lng);
    }

    // A count of -1, in either column, means the number is not checked. The names under "includes"
    // must be among the results but need not be all of them.
    void theFilterMatchesAsTyped_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("includes");
        QTest::addColumn<int>("libyan");
        QTest::newRow("empty") << "" << 181 << QStringList{u"طرابلس"_s, u"ملبورن"_s} << 124;
        QTest::newRow("Libya") << "ليبيا" << 124 << QStringList{u"الشعواء"_s} << 124;
        // The query is looked for in city names and country names alike: two cities match through
        // their country, Egypt, and Misrata because its own Arabic name begins with the same
        // letters. Hence 3 results, of which 1 is Libyan.
        QTest::newRow("Egypt") << "مصر" << 3 << QStringList{u"مصراتة"_s, u"القاهرة"_s, u"الإسكندرية"_s} << 1;
        QTest::newRow("tri") << "tri" << -1 << QStringList{u"طرابلس"_s} << -1;
        QTest::newRow("Tripoli") << "Tripoli" << 1 << QStringList{u"طرابلس"_s} << 1;
        QTest::newRow("TRIPOLI") << "TRIPOLI" << 1 << QStringList{u"طرابلس"_s} << 1;
        QTest::newRow("tRiPoLi") << "tRiPoLi" << 1 << QStringList{u"طرابلس"_s} << 1;
        // The query is not trimmed. With the space at its end it is no part of the name, so even
        // an otherwise exact name finds nothing.
        QTest::newRow("trailing space") << "طرابلس " << 0 << QStringList{} << 0;
        QTest::newRow("bare alef is not folded") << "ابو" << 0 << QStringList{} << 0;
        QTest::newRow("world only") << "Lon" << 1 << QStringList{u"لندن"_s} << 0;
    }
    void theFilterMatchesAsTyped()
    {
        QFETCH(QString, query);
        QFETCH(int, count);
        QFETCH(QStringList, includes);
        QFETCH(int, libyan);
        const QList<WorldCity> found = WorldCities::matching(query);
        if (count >= 0)
            QCOMPARE(found.size(), count);
        const QStringList names = arabicNames(found);
        for (const QString& name : includes)
            QVERIFY2(names.contains(name), qPrintable(name));
        if (libyan >= 0)
            QCOMPARE(std::count_if(found.begin(), found.end(), [](const WorldCity& c) { return c.isLibya; }), libyan);
    }

    void aSingleSpaceMatchesOnlyNamesWithASpace()
    {
        // A space is a real query here. If it were trimmed to nothing, it would match all 181
        // places like the empty query, which is why the size must lie strictly between 0 and 181.
        const QList<WorldCity> found = WorldCities::matching(QStringLiteral(" "));
        QVERIFY(found.size() > 0 && found.size() < 181);
        QVERIFY(arabicNames(found).contains(QStringLiteral("بني وليد")));
        for (const WorldCity& city : found)
            QVERIFY(city.nameAr.contains(u' ') || city.nameEn.contains(u' ') || city.country.contains(u' '));
        // Libya's name has no space: the Libyan places listed are those with a space of their own.
        QVERIFY(!arabicNames(found).contains(QStringLiteral("طرابلس")));
        // Kept in list order.
        qsizetype last = -1;
        // The indexes in the full list must rise strictly. Starting from -1 lets index 0 pass,
        // while a name that is not found also gives -1 and fails.
        for (const WorldCity& city : found) {
            const qsizetype at = arabicNames(WorldCities::all()).indexOf(city.nameAr);
            QVERIFY(at > last);
            last = at;
        }
    }

    void methodsAndTheirLabels_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("resolved");
        QTest::addColumn<QString>("label");
        QTest::newRow("auto, lower-case Saudi code") << "auto" << "sa" << "umm_al_qura" << u"تلقائي · أم القرى"_s;
        QTest::newRow("auto, no code") << "auto" << "" << "muslim_world_league"
                                       << u"تلقائي · رابطة العالم الإسلامي"_s;
        QTest::newRow("auto, Libya") << "auto" << "LY" << "muslim_world_league"
                                     << u"تلقائي · رابطة العالم الإسلامي"_s;
        QTest::newRow("auto, Oman") << "auto" << "OM" << "gulf" << u"تلقائي · منطقة الخليج"_s;
        QTest::newRow("auto, Pakistan") << "auto" << "PK" << "karachi" << u"تلقائي · جامعة العلوم الإسلامية بكراتشي"_s;
        QTest::newRow("chosen method") << "egyptian" << "SA" << "egyptian" << u"الهيئة المصرية العامة للمساحة"_s;
        // Two fallbacks differ here: the id passes through unresolved and unchanged, while its
        // label is that of the "auto" option. The "تلقائي · " form with a resolved method is kept
        // for the id "auto" itself.
        QTest::newRow("unknown id") << "nowhere" << "SA" << "nowhere" << u"تلقائي حسب البلد"_s;
    }
    void methodsAndTheirLabels()
    {
        QFETCH(QString, method);
        QFETCH(QString, country);
        QFETCH(QString, resolved);
        QFETCH(QString, label);
        QCOMPARE(resolvedPrayerMethodId(method, country), resolved);
        QCOMPARE(prayerMethodLabel(method, country), label);
    }

    void theMethodListAndTheAutoDescription()
    {
        const QList<PrayerMethodOption>& options = prayerMethodOptions();
        QCOMPARE(options.size(), 21);
        QCOMPARE(options.front().id, QStringLiteral("auto"));
        QCOMPARE(options.back().id, QStringLiteral("north_america"));
        QCOMPARE(countryPrayerMethods().size(), 26);
        // Iterating a QHash gives its values, here the method ids. None may be "auto", or
        // resolving "auto" for that country would give "auto" again and no concrete method.
        for (const QString& method : countryPrayerMethods())
            QVERIFY2(isKnownPrayerMethod(method) && method != QStringLiteral("auto"), qPrintable(method));
        QCOMPARE(prayerMethodById(QStringLiteral("nowhere")).id, QStringLiteral("auto"));
        QCOMPARE(prayerMethodById(QStringLiteral("kuwait")).label, QStringLiteral("الكويت"));
        QCOMPARE(prayerMethodPickerDescription(options.front(), QStringLiteral("sa")),
                 QStringLiteral("طريقة الجهة الرسمية في بلد المدينة، وتتغيّر معه. هنا: أم القرى."));
        QCOMPARE(prayerMethodPickerDescription(options.front(), QString()),
                 QStringLiteral("طريقة الجهة الرسمية في بلد المدينة، وتتغيّر معه. هنا: رابطة العالم الإسلامي."));
        // Any option but the first would do: its description has to come back unchanged, with no
        // part about the country.
        QCOMPARE(prayerMethodPickerDescription(options.at(6), QStringLiteral("sa")), options.at(6).description);
    }

    void theCountdownRule_data()
    {
        QTest::addColumn<qint64>("remainingMs");
        QTest::addColumn<bool>("eastern");
        QTest::addColumn<QString>("text");
        // 45 * 60 + 5 = 2705 seconds, less than an hour, so the text has minutes and seconds only.
        QTest::newRow("45 min 5 s") << qint64((45 * 60 + 5) * 1000) << false << "45:05";
        // The 999 ms are cut off, not rounded: 3545.999 seconds still read 59:05.
        QTest::newRow("59 min 5 s, a part second") << qint64((59 * 60 + 5) * 1000 + 999) << false << "59:05";
        QTest::newRow("2 h 3 min 4 s") << qint64((2 * 3600 + 3 * 60 + 4) * 1000) << false << "2:03:04";
        // Exactly 3600 seconds is the first value written with an hour. The hour has no leading
        // zero, the minutes and seconds do.
        QTest::newRow("just an hour") << qint64(3600 * 1000) << false << "1:00:00";
        QTest::newRow("eastern digits") << qint64((2 * 3600 + 3 * 60 + 4) * 1000) << true << u"٢:٠٣:٠٤"_s;
        // Any negative number in this column stands for "no next prayer" and is turned into an
        // empty optional by the test.
        QTest::newRow("no time") << qint64(-1) << false << "--:--:--";
    }
    void theCountdownRule()
    {
        QFETCH(qint64, remainingMs);
        QFETCH(bool, eastern);
        QFETCH(QString, text);
        setNumeralsUseEastern(eastern);
        QCOMPARE(prayerCountdownText(remainingMs < 0 ? std::nullopt : std::optional(remainingMs)), text);
    }

    void theControllerShowsNoTimesUntilHandedSome()
    {
        MemoryPreferenceStore prefs;
        // The store does not arrive, so no computation can replace the times shown by hand further
        // down.
        Controller c(prefs, false);
        QVERIFY(c.prayer.isLoading());
        QCOMPARE(c.prayer.calcMethod(), QStringLiteral("auto"));
        QVERIFY(!c.prayer.usingLibyaTable());
        QVERIFY(!c.prayer.nextPrayer());
        QVERIFY(c.prayer.prayerTimesMap().isEmpty());
        QCOMPARE(c.prayer.displayTime(QStringLiteral("fajr")), QStringLiteral("--:--"));
        QCOMPARE(c.prayer.methodLabel(), QStringLiteral("تلقائي · رابطة العالم الإسلامي"));

        const QDateTime now = c.clock.now();
        PrayerDayTimes times;
        // Only fajr and isha are filled in, so that the check of dhuhr below shows what a missing
        // time looks like.
        times.insert(SalatName::Fajr, QDateTime(now.date(), QTime(5, 7)));
        times.insert(SalatName::Isha, QDateTime(now.date(), QTime(19, 30)));
        setNumeralsUseEastern(true);
        QSignalSpy countdown(&c.prayer, &PrayerTimesController::countdownChanged);
        c.prayer.showTimes(times, SalatName::Isha, now.addSecs(45 * 60 + 5));
        QCOMPARE(c.prayer.nextPrayerKey(), QStringLiteral("isha"));
        QCOMPARE(c.prayer.displayTime(QStringLiteral("fajr")), u"٠٥:٠٧"_s);
        // A prayer missing from the map gives the placeholder, which keeps its plain form even
        // with eastern digits on.
        QCOMPARE(c.prayer.displayTime(QStringLiteral("dhuhr")), QStringLiteral("--:--"));
        QCOMPARE(c.prayer.countdown(), u"٤٥:٠٥"_s);
        c.clock.advance(1000);
        QCOMPARE(c.prayer.countdown(), u"٤٥:٠٤"_s);
        // One signal comes from showing the times and one from the second that passed.
        QCOMPARE(countdown.size(), 2);
        // Shurouq is never the next prayer.
        c.prayer.showTimes(times, SalatName::Shurouq, now.addSecs(60));
        QVERIFY(!c.prayer.nextPrayer());
        QCOMPARE(c.prayer.countdown(), QStringLiteral("--:--:--"));
        // Without a next prayer there is nothing to count down, so no timer may stay behind in the
        // clock.
        QCOMPARE(c.clock.pendingTimers(), 0);
        // The Libyan table names its own label.
        c.prayer.showTimes(times, SalatName::Fajr, now.addSecs(60), true);
        QCOMPARE(c.prayer.methodLabel(), QStringLiteral("جداول الهيئة العامة للأوقاف (ليبيا)"));
    }

    void theFixedDayNamesTheNextPrayer_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QString>("next");
        QTest::addColumn<int>("daysAhead");
        QTest::addColumn<QTime>("at");
        QTest::newRow("before fajr") << QTime(3, 0) << u"fajr"_s << 0 << QTime(5, 12);
        // Shurouq is passed over.
        QTest::newRow("after fajr") << QTime(5, 30) << u"dhuhr"_s << 0 << QTime(12, 31);
        // A prayer whose time equals the present moment counts as passed: at 12:31 the next one is
        // asr, not dhuhr.
        QTest::newRow("at dhuhr") << QTime(12, 31) << u"asr"_s << 0 << QTime(15, 44);
        // Past the last prayer the search goes on to fajr of the following date, so the expected
        // moment is 5:12 one day ahead.
        QTest::newRow("after isha") << QTime(21, 0) << u"fajr"_s << 1 << QTime(5, 12);
    }
    void theFixedDayNamesTheNextPrayer()
    {
        QFETCH(QTime, now);
        QFETCH(QString, next);
        QFETCH(int, daysAhead);
        QFETCH(QTime, at);
        const QDate day(2026, 12, 16);
        const auto found = nextPrayerAfter(fixedPrayerDayForTesting(day), QDateTime(day, now));
        QVERIFY(found);
        QCOMPARE(salatKey(found->first), next);
        QCOMPARE(found->second, QDateTime(day.addDays(daysAhead), at));

        MemoryPreferenceStore prefs;
        Controller c(prefs, false);
        // Moves the clock from its fixed start to the moment of this row. The difference is
        // positive because the day tested lies after that start. The controller must then find the
        // same next prayer as the plain function above.
        c.clock.advance(QDateTime(day, now).toMSecsSinceEpoch() - c.clock.nowMs());
        c.prayer.showFixedDayForTesting();
        QCOMPARE(c.prayer.nextPrayerKey(), next);
        QCOMPARE(c.prayer.nextPrayerTimeValue(), QDateTime(day.addDays(daysAhead), at));
        QCOMPARE(c.prayer.displayTime(SalatName::Isha), u"19:33"_s);
    }

    void theChoicesAreStoredAndReadBack()
    {
        MemoryPreferenceStore prefs;
        {
            // The first controller ends with this block, so what the checks below find can only
            // have come through the store.
            Controller c(prefs);
            c.prayer.selectCity(*WorldCities::byId(QStringLiteral("riyadh")));
            c.prayer.setCalcMethod(QStringLiteral("egyptian"));
            QCoreApplication::processEvents();
            QCOMPARE(c.prayer.countryCode(), QStringLiteral("SA"));
            QVERIFY(!c.prayer.inLibya());
            QCOMPARE(c.prayer.methodLabel(), QStringLiteral("الهيئة المصرية العامة للمساحة"));
        }
        QCOMPARE(prefs.getString(QStringLiteral("prayer_city_name")), std::optional<QString>(u"الرياض"_s));
        QCOMPARE(prefs.getString(QStringLiteral("prayer_country_code")), std::optional<QString>(u"SA"_s));
        QCOMPARE(prefs.getDouble(QStringLiteral("prayer_lat")), std::optional<double>(24.7136));
        QCOMPARE(prefs.getString(QStringLiteral("prayer_calc_method")), std::optional<QString>(u"egyptian"_s));

        Controller again(prefs);
        QCOMPARE(again.prayer.cityName(), QStringLiteral("الرياض"));
        QCOMPARE(again.prayer.countryCode(), QStringLiteral("SA"));
        QVERIFY(!again.prayer.inLibya());
        QCOMPARE(again.prayer.calcMethod(), QStringLiteral("egyptian"));

        // A Libyan place is Libyan by its name; an unknown stored method is labelled as "auto".
        prefs.setString(QStringLiteral("prayer_city_name"), QStringLiteral("غات"));
        // The stored coordinates are still those of Riyadh and the code is now gone, so the name
        // alone makes this place Libyan.
        prefs.remove(QStringLiteral("prayer_country_code"));
        prefs.setString(QStringLiteral("prayer_calc_method"), QStringLiteral("gone"));
        Controller libyan(prefs);
        QVERIFY(libyan.prayer.inLibya());
        QCOMPARE(libyan.prayer.methodLabel(), QStringLiteral("تلقائي حسب البلد"));
    }
};

// Creates a QCoreApplication, which processEvents needs, but no GUI application, so the tests run
// without a display. The .moc include below is needed because the Q_OBJECT class is defined in a
// source file.
QTEST_GUILESS_MAIN(TestMuslimTools)
#include "tst_muslim_tools.moc"
