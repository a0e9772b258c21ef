#pragma once

// The door of the Libyan timetable room: the packaged, read-only database of one row of
// prayer times per Libyan city and calendar day ("libya_prayer_times.db"), copied into the
// packaged-database folder once per version, with the day's times, the nearest table city,
// a city by name and the timetable's own label.

#include "core/database/database.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace sq {

template <class T>
class Memo;

struct LibyaTableCity
{
    qint64 id = 0;
    QString name;
    friend bool operator==(const LibyaTableCity&, const LibyaTableCity&) = default;
};

// One day's row: "fajr", "shurouq", "dhuhr", "asr", "maghrib" and "isha" to the table's clock
// texts ("5:12"), as stored.
using LibyaDayRow = QHash<QString, QString>;

// What the prayer-times controller reads of a timetable (tests hand in their own).
class PrayerTimetable
{
public:
    virtual ~PrayerTimetable() = default;
    // The row of that city and day (any year); none when the table has none.
    virtual QFuture<std::optional<LibyaDayRow>> prayerTimesForDate(qint64 cityId, int month, int day) = 0;
    // The nearest Libyan table city by great-circle distance, the first of equally near ones;
    // rows without a position are skipped; none without a Libyan row.
    virtual QFuture<std::optional<LibyaTableCity>> nearestCity(double latitude, double longitude) = 0;
    // The Libyan city of exactly that name, else the first whose name contains it (the name's
    // "%" and "_" taken as themselves); none when nothing matches.
    virtual QFuture<std::optional<qint64>> cityIdByName(const QString& name) = 0;
    // The label the timetable gives itself (its meta table's "label"); none without one.
    virtual QFuture<std::optional<QString>> label() = 0;
};

// Every read opens the database on first use, one open however many callers wait for it; a
// failed open is forgotten, so the next call tries again from the copy. Database failures
// reach the caller.
class LibyaPrayerTimesRepository final : public PrayerTimetable
{
public:
    static constexpr auto kAssetKey = "assets/data/libya_prayer_times.db";
    static constexpr auto kFileName = "libya_prayer_times.db";
    static constexpr auto kMarkerName = "libya_prayer_times_v4";
    static constexpr auto kMarkerText = "4";
    static constexpr auto kLogTag = "[LibyaPrayerTimes] ";

    explicit LibyaPrayerTimesRepository(DatabaseExecution execution = DatabaseExecution::Auto);
    ~LibyaPrayerTimesRepository() override;

    QFuture<std::optional<LibyaDayRow>> prayerTimesForDate(qint64 cityId, int month, int day) override;
    QFuture<std::optional<LibyaTableCity>> nearestCity(double latitude, double longitude) override;
    QFuture<std::optional<qint64>> cityIdByName(const QString& name) override;
    QFuture<std::optional<QString>> label() override;

private:
    QFuture<Database> database();

    std::unique_ptr<Memo<Database>> m_database;
};

// The great-circle distance in km on a sphere of diameter 12742 km.
double libyaTableDistanceKm(double lat1, double lng1, double lat2, double lng2);

// The text with "\", "%" and "_" escaped by "\", for a LIKE pattern with ESCAPE '\'.
QString escapedForLike(const QString& text);

} // namespace sq
