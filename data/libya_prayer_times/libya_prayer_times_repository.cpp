/*
 * Answers questions about a packaged SQLite table of Libyan prayer times. Each public read starts
 * from database(), whose memo holds one chain: discard a legacy copy, install the packaged file,
 * open it read-only. The read then adds its own queries to that future, as then() continuations or
 * as a coroutine, so a failure in an earlier step skips the later ones and reaches the caller's
 * future. City lookups only consider rows with country code LY.
 */
#include "data/libya_prayer_times/libya_prayer_times_repository.h"

#include "core/async/co_future.h"
#include "core/async/memo.h"
#include "data/database_assets/database_assets.h"

#include <cmath>
#include <numbers>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

PackagedDatabase packagedTimetable()
{
    PackagedDatabase database;
    database.assetKey = QString::fromLatin1(LibyaPrayerTimesRepository::kAssetKey);
    database.fileName = QString::fromLatin1(LibyaPrayerTimesRepository::kFileName);
    // A copy whose marker is in place is kept even when the asset differs, so a new table reaches
    // existing installs only with a new marker.
    database.markerName = QString::fromLatin1(LibyaPrayerTimesRepository::kMarkerName);
    database.markerText = QString::fromLatin1(LibyaPrayerTimesRepository::kMarkerText);
    database.markerFailureTag = QString::fromLatin1(LibyaPrayerTimesRepository::kLogTag);
    return database;
}

// One list gives both the selected columns and the keys of LibyaDayRow, so the two cannot drift
// apart.
const QStringList& dayColumns()
{
    static const QStringList columns{u"fajr"_s, u"shurouq"_s, u"dhuhr"_s, u"asr"_s, u"maghrib"_s, u"isha"_s};
    return columns;
}

// Runs on the database's thread between its queries; touches nothing but its own values.
CoFuture<std::optional<qint64>> cityIdIn(QFuture<Database> opening, QString name)
{
    // The parameters are taken by value because the coroutine outlives the call that starts it; a
    // reference to the caller's name could dangle after this suspension.
    const Database db = co_await opening;
    QueryOptions query;
    query.columns = {u"id"_s};
    query.where = u"name_ar = ? AND country_code = ?"_s;
    query.whereArgs = {name, u"LY"_s};
    query.limit = 1;
    SqlRows rows = co_await db.query(u"cities"_s, query);
    if (rows.isEmpty()) {
        // The column list and the limit of 1 carry over from the exact search. No order is set, so
        // SQLite decides which of several partial matches comes first.
        query.where = u"name_ar LIKE ? ESCAPE '\\' AND country_code = ?"_s;
        // The name is escaped before the outer wild cards are added, so only those two stay
        // active: "a_b" becomes "%a\_b%". An empty name gives "%%", which matches any name.
        query.whereArgs = {QString(u'%' + escapedForLike(name) + u'%'), u"LY"_s};
        rows = co_await db.query(u"cities"_s, query);
    }
    if (rows.isEmpty())
        co_return std::optional<qint64>();
    co_return std::optional<qint64>(rows.first().value(u"id").toLongLong());
}

CoFuture<std::optional<QString>> labelIn(QFuture<Database> opening)
{
    const Database db = co_await opening;
    // Selecting from a missing meta table would be an SQL error and fail the future, so its
    // existence is checked first.
    const SqlRows tables = co_await db.rawQuery(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'meta'"_s);
    if (tables.isEmpty())
        co_return std::optional<QString>();
    const QVariantList args{QVariant(u"label"_s)};
    const SqlRows rows = co_await db.rawQuery(u"SELECT value FROM meta WHERE key = ? LIMIT 1"_s, args);
    const QString text = rows.isEmpty() ? QString() : rows.first().value(u"value").toString();
    // A missing key and an empty text both count as having no label.
    co_return text.isEmpty() ? std::optional<QString>() : std::optional<QString>(text);
}

} // namespace

double libyaTableDistanceKm(double lat1, double lng1, double lat2, double lng2)
{
    constexpr double rad = std::numbers::pi / 180.0;
    const double dLat = (lat2 - lat1) * rad;
    // The difference needs no wrapping at the date line, since the squared sine repeats: 179 and
    // -179 differ by 358 degrees, which gives the same result as 2.
    const double dLng = (lng2 - lng1) * rad;
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2)
                   + std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::sin(dLng / 2) * std::sin(dLng / 2);
    // atan2 yields half the central angle, hence the diameter rather than the radius. One degree
    // of latitude: 12742 * 0.0087266 is about 111.2 km.
    return 12742.0 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

QString escapedForLike(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        // The backslash is escaped too; otherwise one in the text would act on the character after
        // it.
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

LibyaPrayerTimesRepository::LibyaPrayerTimesRepository(DatabaseExecution execution)
    : m_database(std::make_unique<Memo<Database>>([execution] {
        const QString legacy = QString::fromLatin1(kFileName);
        return discardLegacyDocumentsCopy(legacy)
            .then([] { return installPackagedDatabase(packagedTimetable()); })
            .unwrap()
            .then([execution](const QString& path) {
                OpenOptions options;
                options.readOnly = true;
                options.execution = execution;
                return Database::open(path, std::move(options));
            })
            .unwrap();
    }))
{
}

// Defined here because the header only declares Memo, and unique_ptr needs the complete type to
// delete it.
LibyaPrayerTimesRepository::~LibyaPrayerTimesRepository() = default;

QFuture<Database> LibyaPrayerTimesRepository::database()
{
    return m_database->get();
}

QFuture<std::optional<LibyaDayRow>> LibyaPrayerTimesRepository::prayerTimesForDate(qint64 cityId, int month, int day)
{
    return database()
        .then([cityId, month, day](const Database& db) {
            QueryOptions options;
            options.columns = dayColumns();
            options.where = u"city_id = ? AND month = ? AND day = ?"_s;
            options.whereArgs = {cityId, month, day};
            options.limit = 1;
            return db.query(u"prayer_times"_s, options);
        })
        .unwrap()
        .then([](const SqlRows& rows) -> std::optional<LibyaDayRow> {
            if (rows.isEmpty())
                return std::nullopt;
            LibyaDayRow row;
            for (const QString& column : dayColumns())
                row.insert(column, rows.first().value(column).toString());
            return row;
        });
}

QFuture<std::optional<LibyaTableCity>> LibyaPrayerTimesRepository::nearestCity(double latitude, double longitude)
{
    return database()
        .then([](const Database& db) {
            QueryOptions options;
            options.columns = {u"id"_s, u"name_ar"_s, u"lat"_s, u"lng"_s};
            options.where = u"country_code = ?"_s;
            options.whereArgs = {u"LY"_s};
            return db.query(u"cities"_s, options);
        })
        .unwrap()
        .then([latitude, longitude](const SqlRows& rows) -> std::optional<LibyaTableCity> {
            std::optional<LibyaTableCity> best;
            double bestKm = 0;
            for (const SqlRow& row : rows) {
                // A null position would read as 0, 0 and compete as a real place.
                if (row.isNull(u"lat") || row.isNull(u"lng"))
                    continue;
                const double km = libyaTableDistanceKm(latitude, longitude, row.value(u"lat").toDouble(),
                                                       row.value(u"lng").toDouble());
                // The strict comparison keeps the earlier row on a tie. The first usable row
                // enters through !best, so the initial bestKm of 0 is never compared.
                if (!best || km < bestKm) {
                    best = LibyaTableCity{row.value(u"id").toLongLong(), row.value(u"name_ar").toString()};
                    bestKm = km;
                }
            }
            return best;
        });
}

QFuture<std::optional<qint64>> LibyaPrayerTimesRepository::cityIdByName(const QString& name)
{
    return cityIdIn(database(), name);
}

QFuture<std::optional<QString>> LibyaPrayerTimesRepository::label()
{
    return labelIn(database());
}

} // namespace sq
