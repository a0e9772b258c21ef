/*
 * Tests the timetable repository against small SQLite files written for the purpose. init() points
 * SQ_ASSET_DIR at a temporary folder, creates new app folders and writes the default table as the
 * asset; a repository then copies that asset into the cache's db folder on its first read. A test
 * that wants a different table must therefore change the asset before a marked copy exists.
 * await() and fails() turn the futures into plain results while events keep being processed.
 */
#include "data/libya_prayer_times/libya_prayer_times_repository.h"

#include "core/database/database.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

namespace {

// Waits up to 20 seconds and returns the result; an exception stored in the future is thrown again
// here and ends the test.
template <class T>
T await(QFuture<T> future)
{
    // QVERIFY leaves its function with a plain return, which a function returning T does not
    // allow, so it sits in a lambda. A timeout is recorded as a failure, but execution goes on and
    // the call below blocks until the future finishes.
    [&] { QVERIFY(QTest::qWaitFor([&] { return future.isFinished(); }, 20000)); }();
    // QFuture<void> has no result(), so that case only waits.
    if constexpr (std::is_void_v<T>)
        future.waitForFinished();
    else
        return future.result();
}

template <class T>
bool fails(QFuture<T> future)
{
    // A timeout counts as not having failed, so a future that hangs makes the calling QVERIFY
    // report an error.
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20000))
        return false;
    try {
        // Rethrows the stored exception without needing a result, so it works for every T, void
        // included.
        future.waitForFinished();
    } catch (...) {
        return true;
    }
    return false;
}

struct CityRow
{
    qint64 id;
    QString name;
    QString country;
    // Variants rather than doubles, so that a city without a position can be bound as NULL.
    QVariant lat;
    QVariant lng;
};

// A small timetable: the cities given, one day row for city 1 on 29 February and one on
// 1 March, and the label when asked.
void writeTimetable(const QString& path, const QList<CityRow>& cities, bool withLabel)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The tables are created without IF NOT EXISTS, so a file left from an earlier call has to go
    // first.
    QFile::remove(path);
    const Database db = await(Database::open(path));
    // The inserts below bind by position, so this column order must match the field order of
    // CityRow.
    await(db.execute(u"CREATE TABLE cities (id INTEGER PRIMARY KEY, name_ar TEXT, country_code TEXT, lat REAL, lng REAL)"_s));
    await(db.execute(u"CREATE TABLE prayer_times (city_id INTEGER, month INTEGER, day INTEGER, fajr TEXT, "
                     "shurouq TEXT, dhuhr TEXT, asr TEXT, maghrib TEXT, isha TEXT)"_s));
    for (const CityRow& c : cities)
        await(db.rawInsert(u"INSERT INTO cities VALUES (?, ?, ?, ?, ?)"_s, {c.id, c.name, c.country, c.lat, c.lng}));
    await(db.rawInsert(u"INSERT INTO prayer_times VALUES (1, 2, 29, '5:31', '6:55', '12:40', '15:52', '18:25', '19:42')"_s));
    await(db.rawInsert(u"INSERT INTO prayer_times VALUES (1, 3, 1, '5:30', '6:54', '12:40', '15:53', '18:26', '19:43')"_s));
    if (withLabel) {
        await(db.execute(u"CREATE TABLE meta (key TEXT, value TEXT)"_s));
        await(db.rawInsert(u"INSERT INTO meta VALUES ('label', 'جداول عيّنة')"_s));
    }
    // Closed before returning, because the repository copies this file as plain bytes of an asset.
    await(db.close());
}

// The data rows below refer to these ids. Row 4 has no position, row 5 is outside Libya, and row 6
// is the only name with an underscore, which the LIKE cases rely on.
const QList<CityRow> kCities{
    {1, u"طرابلس"_s, u"LY"_s, 32.8813, 13.1925},
    {2, u"بنغازي"_s, u"LY"_s, 32.101, 20.0864},
    // A twin of Benghazi's position: the first of equally near rows wins.
    {3, u"بنغازي الجديدة"_s, u"LY"_s, 32.101, 20.0864},
    {4, u"مكان بلا موقع"_s, u"LY"_s, QVariant(), QVariant()},
    {5, u"القاهرة"_s, u"EG"_s, 30.0444, 31.2357},
    {6, u"حقل_تجريبي"_s, u"LY"_s, 28.0, 17.0},
};

} // namespace

// Qt Test runs init() and cleanup() around each data row as well as each plain test, so every case
// starts from the default asset. m_assets lasts for the whole run, while m_folders is replaced
// each time.
class TestLibyaPrayerTimes : public QObject
{
    Q_OBJECT

    QTemporaryDir m_assets;
    std::unique_ptr<testing::TempAppFolders> m_folders;

    QString assetPath() const { return m_assets.filePath(u"assets/data/libya_prayer_times.db"_s); }
    QString dbDir() const { return QDir(m_folders->cache()).filePath(u"db"_s); }
    QString copyPath() const { return QDir(dbDir()).filePath(u"libya_prayer_times.db"_s); }
    // The file and marker names are spelled out again here, so a new marker version in the
    // repository has to be repeated in this path.
    QString markerPath() const { return QDir(dbDir()).filePath(u"libya_prayer_times_v4"_s); }

private slots:
    void init()
    {
        QVERIFY(m_assets.isValid());
        // Set before any repository exists, since the first read looks for the asset under this
        // folder.
        qputenv("SQ_ASSET_DIR", m_assets.path().toUtf8());
        m_folders = std::make_unique<testing::TempAppFolders>();
        writeTimetable(assetPath(), kCities, true);
    }
    // Resetting here ends the old folders before init() constructs new ones; assignment alone
    // would build the new object first, and the two would overlap.
    void cleanup() { m_folders.reset(); }

    void theFirstUseCopiesTheTableAndMarksIt()
    {
        {
            // The inner scope destroys this repository before the files are inspected and a second
            // one is opened.
            LibyaPrayerTimesRepository repository;
            QVERIFY(await(repository.prayerTimesForDate(1, 3, 1)));
        }
        QVERIFY(QFileInfo::exists(copyPath()));
        QFile marker(markerPath());
        QVERIFY(marker.open(QIODevice::ReadOnly));
        QCOMPARE(marker.readAll(), QByteArray("4"));
        // A second run opens the copy as it is: a changed asset is not copied again.
        writeTimetable(assetPath(), {{1, u"مكان آخر"_s, u"LY"_s, 30.0, 15.0}}, false);
        LibyaPrayerTimesRepository again;
        // Tripoli is missing from the rewritten asset, so finding id 1 shows that the earlier copy
        // answered.
        QCOMPARE(await(again.cityIdByName(u"طرابلس"_s)), std::optional<qint64>(1));
    }

    void aCopyWithoutItsMarkerIsMadeAnew()
    {
        QDir().mkpath(dbDir());
        QFile stale(copyPath());
        QVERIFY(stale.open(QIODevice::WriteOnly));
        // These bytes are no SQLite database, so the lookup below could not succeed if the file
        // were kept.
        stale.write("half a database");
        stale.close();
        LibyaPrayerTimesRepository repository;
        QCOMPARE(await(repository.cityIdByName(u"بنغازي"_s)), std::optional<qint64>(2));
        QVERIFY(QFileInfo::exists(markerPath()));
    }

    void aFailedOpenIsTriedAgain()
    {
        QFile::remove(assetPath());
        LibyaPrayerTimesRepository repository;
        QVERIFY(fails(repository.nearestCity(32, 13)));
        writeTimetable(assetPath(), kCities, true);
        // The same object is asked again, which succeeds only if the memo has let go of the failed
        // open.
        QCOMPARE(await(repository.nearestCity(32.88, 13.19))->id, 1);
    }

    void aDayRowServesEveryYear_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        // An empty text means that no row is expected.
        QTest::addColumn<QString>("fajr");
        QTest::newRow("29 February") << 2 << 29 << u"5:31"_s;
        QTest::newRow("1 March") << 3 << 1 << u"5:30"_s;
        QTest::newRow("a day the table lacks") << 3 << 2 << QString();
    }
    void aDayRowServesEveryYear()
    {
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QString, fajr);
        LibyaPrayerTimesRepository repository;
        const std::optional<LibyaDayRow> row = await(repository.prayerTimesForDate(1, month, day));
        QCOMPARE(row.has_value(), !fajr.isEmpty());
        if (row) {
            QCOMPARE(row->value(u"fajr"_s), fajr);
            QCOMPARE(row->size(), 6);
            QCOMPARE(row->value(u"isha"_s).isEmpty(), false);
        }
    }

    void theNearestCity_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        QTest::addColumn<qint64>("id");
        QTest::newRow("Tripoli") << 32.9 << 13.2 << qint64(1);
        // Rows 2 and 3 share one position, so their distances are identical and only the row order
        // decides.
        QTest::newRow("equally near: the first row") << 32.1 << 20.1 << qint64(2);
        // Cairo is nearer, but not Libyan; the row without a position is never chosen.
        QTest::newRow("far east") << 30.0 << 31.0 << qint64(2);
        // The nearest row, 6, is roughly 2,800 km away and is still returned.
        QTest::newRow("no distance limit") << 6.5 << 3.4 << qint64(6);
    }
    void theNearestCity()
    {
        QFETCH(double, lat);
        QFETCH(double, lng);
        QFETCH(qint64, id);
        LibyaPrayerTimesRepository repository;
        const std::optional<LibyaTableCity> city = await(repository.nearestCity(lat, lng));
        // Returns from the test when there is no city, so the next line never dereferences an
        // empty optional.
        QVERIFY(city);
        QCOMPARE(city->id, id);
    }

    void noLibyanRowNoNearestCity()
    {
        // One Egyptian row and no meta table cover both empty answers. The rewrite comes before
        // the first read, so this is the table that gets copied.
        writeTimetable(assetPath(), {{5, u"القاهرة"_s, u"EG"_s, 30.0444, 31.2357}}, false);
        LibyaPrayerTimesRepository repository;
        QVERIFY(!await(repository.nearestCity(30, 31)));
        QVERIFY(!await(repository.label()));
    }

    void aCityByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("id"); // 0: none
        QTest::newRow("exact") << u"طرابلس"_s << qint64(1);
        QTest::newRow("exact before partial") << u"بنغازي"_s << qint64(2);
        QTest::newRow("part of a name") << u"الجديدة"_s << qint64(3);
        QTest::newRow("not Libyan") << u"القاهرة"_s << qint64(0);
        QTest::newRow("the country") << u"ليبيا"_s << qint64(0);
        QTest::newRow("a detected place") << u"موقعك الحالي"_s << qint64(0);
        // LIKE's wild cards are letters here.
        QTest::newRow("a lone percent") << u"%"_s << qint64(0);
        // No name equals "_", so the partial search runs with "%\_%" and finds only row 6;
        // unescaped, the underscore would match any character.
        QTest::newRow("an underscore is itself") << u"_"_s << qint64(6);
        QTest::newRow("an underscore matches no other letter") << u"حقل_"_s << qint64(6);
        // Row 4 has a space where this text has the underscore, so an unescaped pattern would find
        // it.
        QTest::newRow("nor does it stand for one") << u"مكان_بلا"_s << qint64(0);
        // The name is bound as an argument and never becomes part of the SQL.
        QTest::newRow("quotes are text") << u"' OR 1=1 --"_s << qint64(0);
    }
    void aCityByName()
    {
        QFETCH(QString, name);
        QFETCH(qint64, id);
        LibyaPrayerTimesRepository repository;
        const std::optional<qint64> found = await(repository.cityIdByName(name));
        // Id 0 is free to mean none because the fixture's ids start at 1.
        QCOMPARE(found, id ? std::optional(id) : std::nullopt);
    }

    void theTimetableNamesItself()
    {
        LibyaPrayerTimesRepository repository;
        QCOMPARE(await(repository.label()), std::optional<QString>(u"جداول عيّنة"_s));
    }

    void likeEscapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("plain") << u"طرابلس"_s << u"طرابلس"_s;
        // Without the C++ escaping, the expected text reads a\%b\_c.
        QTest::newRow("wild cards") << u"a%b_c"_s << u"a\\%b\\_c"_s;
        QTest::newRow("the escape itself") << u"a\\b"_s << u"a\\\\b"_s;
    }
    void likeEscapes()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(escapedForLike(text), escaped);
    }
};

// The guiless main supplies a QCoreApplication, whose event processing qWaitFor needs. The moc
// include follows because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestLibyaPrayerTimes)
#include "tst_libya_prayer_times.moc"
