// libya_prayer_times.db: a sample of the Libyan timetable. No official table is available, so
// every Libyan place of the built-in list gets, for each day of a leap year, the times the
// app's calculator gives with the Muslim World League method in Africa/Tripoli, and the file
// says of itself (meta "label") that it is computed, not the endowments' table.
#include "features/muslim_tools/location/world_cities.h"
#include "packages/prayer_times/prayer_times.h"
#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/sample_sqlite.h"

#include <stdexcept>

namespace sq::sample_assets {

namespace {

// The Muslim World League's settings: fajr 18 degrees, isha 17, dhuhr a minute after the
// transit; no Libyan place is far enough north for the high-latitude rule.
PrayerParameters muslimWorldLeague()
{
    PrayerParameters parameters;
    parameters.fajrAngle = 18;
    parameters.ishaAngle = 17;
    parameters.adjustments[PrayerEvent::Dhuhr] = 1;
    return parameters;
}

QString clockText(const std::optional<QDateTime>& time)
{
    if (!time)
        return {};
    const QTime t = time->time();
    return QStringLiteral("%1:%2").arg(t.hour()).arg(t.minute(), 2, 10, QLatin1Char('0'));
}

} // namespace

void writeLibyaPrayerTimes(AssetBuild&, const OutputFolder& out)
{
    const QTimeZone tripoli("Africa/Tripoli");
    if (!tripoli.isValid())
        throw std::runtime_error("libya_prayer_times.db: no Africa/Tripoli zone");
    const PrayerParameters parameters = muslimWorldLeague();
    SampleSqlite db(QStringLiteral("libya_prayer_times.db"));
    db.exec("CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    db.exec("CREATE TABLE cities (id INTEGER PRIMARY KEY, name_ar TEXT NOT NULL, name_en TEXT, "
            "country_code TEXT NOT NULL, lat REAL, lng REAL)");
    db.exec("CREATE TABLE prayer_times (city_id INTEGER NOT NULL, month INTEGER NOT NULL, day INTEGER NOT NULL, "
            "fajr TEXT NOT NULL, shurouq TEXT NOT NULL, dhuhr TEXT NOT NULL, asr TEXT NOT NULL, "
            "maghrib TEXT NOT NULL, isha TEXT NOT NULL)");
    {
        SampleSqlite::Statement meta(db, "INSERT INTO meta VALUES (?, ?)");
        meta.insert({QStringLiteral("label"), QStringLiteral("جداول عيّنة محسوبة، ليست جداول الأوقاف")});
        SampleSqlite::Statement city(db, "INSERT INTO cities VALUES (?, ?, ?, 'LY', ?, ?)");
        SampleSqlite::Statement day(db, "INSERT INTO prayer_times VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (qsizetype i = 0; i < WorldCities::kLibyanCount; ++i) {
            const WorldCity& place = WorldCities::all().at(i);
            const int id = int(i) + 1;
            city.insert({id, place.nameAr, place.nameEn, place.lat, place.lng});
            // A leap year, so the table has 29 February.
            for (QDate date(2024, 1, 1); date.year() == 2024; date = date.addDays(1)) {
                const CalculatedPrayerTimes times = calculatePrayerTimes(place.lat, place.lng, date, parameters, tripoli);
                day.insert({id, date.month(), date.day(), clockText(times[PrayerEvent::Fajr]),
                            clockText(times[PrayerEvent::Sunrise]), clockText(times[PrayerEvent::Dhuhr]),
                            clockText(times[PrayerEvent::Asr]), clockText(times[PrayerEvent::Maghrib]),
                            clockText(times[PrayerEvent::Isha])});
            }
        }
    }
    db.exec("CREATE INDEX prayer_times_by_day ON prayer_times (city_id, month, day)");
    out.write(QString::fromLatin1(kLibyaPrayerTimesKey), db.finish());
}

} // namespace sq::sample_assets
