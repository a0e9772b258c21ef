/*
 * Reads and deletes the stored recitation history without blocking the caller. A public query
 * waits for the database future, runs its SQL in a continuation, flattens the nested future with
 * unwrap and, where rows come back, turns them into records. A failure at any step skips the later
 * continuations and reaches the caller through the returned future. Work that takes several
 * statements runs in one transaction, so its parts agree with each other. Rows without their
 * identifying columns are logged and left out, so a list may be shorter than the query's result.
 */
#include "data/tasmee_history/tasmee_history_repository.h"

#include "core/folders/app_folders.h"
#include "core/platform/debug_log.h"
#include "data/tasmee_history/tasmee_history_schema.h"

#include <QtCore/QDir>
#include <QtCore/QSet>

namespace sq {

namespace {

// Returns a reference to the pointer itself, so that instance and installForTesting can both
// replace what it holds.
TasmeeHistoryRepository*& tasmeeHistorySlot()
{
    static TasmeeHistoryRepository* repository = nullptr;
    return repository;
}

void logSkipped(const char* what)
{
    debugLog(u"[TasmeeHistory] ", QStringLiteral("skipped row ") + QString::fromLatin1(what));
}

QDateTime localAt(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime();
}

// Has to name each column that TasmeeUnitRecord::fromRow reads. One left out here would not be
// filled from the table.
const QString kUnitColumns = QStringLiteral(
    "sitting_id, surah, ayah, label, page, reason, flagged, missed, flags, verified, word_marks, clip_start, clip_length");

// A unit counts as troubled when it has flagged words or was not passed by reciting. With a null
// reason the comparison is null, so only flagged can qualify the row, which fits tasmeeReasonOf
// reading null as Recited. The placeholders are the minimum number of occasions, then the limit.
const QString kTroubledGroups = QStringLiteral(
    "SELECT surah, ayah, MAX(page) AS page, COUNT(*) AS occasions, MAX(sitting_started_at) AS last_at "
    "FROM tasmee_units "
    "WHERE sitting_started_at IS NOT NULL AND (flagged > 0 OR reason <> 'recited') "
    "GROUP BY surah, ayah HAVING COUNT(*) >= ? "
    "ORDER BY occasions DESC, last_at DESC, surah, ayah LIMIT ?");

// Finds the unit behind a group's last_at by matching the exact stored time. LIMIT 1 settles the
// case of several units of one ayah sharing that time.
const QString kSpotDetail = QStringLiteral(
    "SELECT u.sitting_id AS sitting_id, u.clip_start AS clip_start, u.clip_length AS clip_length, "
    "u.label AS label, u.reason AS reason, u.flags AS flags, u.verified AS verified "
    "FROM tasmee_units u WHERE u.surah = ? AND u.ayah = ? AND u.sitting_started_at = ? LIMIT 1");

// The age test is on the latest recitation of any kind, while the SUM only asks for one clean
// recitation at some time. An ayah recited cleanly long ago but with mistakes after the cut-off is
// therefore not stale. The placeholders are the cut-off, then the limit.
const QString kStaleGroups = QStringLiteral(
    "SELECT surah, ayah, MAX(page) AS page, MAX(sitting_started_at) AS last_at "
    "FROM tasmee_units WHERE sitting_started_at IS NOT NULL "
    "GROUP BY surah, ayah "
    "HAVING MAX(sitting_started_at) < ? AND SUM(CASE WHEN flagged = 0 AND reason = 'recited' THEN 1 ELSE 0 END) > 0 "
    "ORDER BY last_at ASC, surah, ayah LIMIT ?");

QList<TasmeeTroubleSpot> spotsOf(Transaction& t)
{
    QList<TasmeeTroubleSpot> spots;
    // One query finds the groups and one more per group fetches the details. Both use the same
    // transaction, so the unit that supplied last_at cannot disappear in between.
    for (const SqlRow& row : t.rawQuery(kTroubledGroups, {TasmeeHistoryRepository::kSpotMinimumOccasions,
                                                          TasmeeHistoryRepository::kSpotLimit})) {
        const std::optional<qint64> surah = row.integer(u"surah");
        const std::optional<qint64> ayah = row.integer(u"ayah");
        const std::optional<qint64> lastAt = row.integer(u"last_at");
        if (!surah || !ayah || !lastAt) {
            logSkipped("of the trouble spots without its ayah or time");
            continue;
        }
        TasmeeTroubleSpot spot;
        spot.surah = int(*surah);
        spot.ayah = int(*ayah);
        spot.page = int(row.integer(u"page").value_or(0));
        spot.occasions = int(row.integer(u"occasions").value_or(0));
        spot.lastAt = localAt(*lastAt);
        // Takes the raw milliseconds from the row and not spot.lastAt, because the SQL compares
        // them for equality.
        const SqlRows detail = t.rawQuery(kSpotDetail, {*surah, *ayah, *lastAt});
        // Without a matching unit the spot is still listed with its counts, and the detail fields
        // keep their defaults, including a clip length of 0 that means no clip.
        if (!detail.isEmpty()) {
            const SqlRow& unit = detail.first();
            spot.sittingId = unit.text(u"sitting_id").value_or(QString());
            spot.clipStart = unit.integer(u"clip_start").value_or(0);
            spot.clipLength = unit.integer(u"clip_length").value_or(0);
            spot.label = unit.text(u"label").value_or(QString());
            spot.reason = tasmeeReasonOf(unit.text(u"reason").value_or(QString()));
            spot.flags = tasmeeDecodeFlags(unit.text(u"flags").value_or(QString()));
            spot.verified = unit.integer(u"verified").value_or(0) == 1;
        }
        spots.append(spot);
    }
    return spots;
}

TasmeeStats statsOf(Transaction& t, QDate today)
{
    TasmeeStats stats;
    // SUM over no rows is NULL in SQL, so COALESCE is what makes an empty history total 0 seconds.
    const SqlRows totals =
        t.rawQuery(QStringLiteral("SELECT COUNT(*) AS n, COALESCE(SUM(seconds), 0) AS total FROM tasmee_sittings"));
    if (!totals.isEmpty()) {
        stats.sittings = int(totals.first().integer(u"n").value_or(0));
        stats.totalSeconds = totals.first().integer(u"total").value_or(0);
    }
    const SqlRows distinct =
        // The pairs straight off the ayah index: the same count as distinct "surah:ayah" texts of
        // these NOT NULL columns, without building a text a row.
        t.rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM (SELECT DISTINCT surah, ayah FROM tasmee_units)"));
    if (!distinct.isEmpty())
        stats.distinctAyahs = int(distinct.first().integer(u"n").value_or(0));
    // A set, because several sittings on one day count once towards the streak. The dates are
    // worked out here and not in SQL so that they are local days, like the today they are compared
    // with.
    QSet<QDate> days;
    for (const SqlRow& row : t.rawQuery(QStringLiteral("SELECT started_at FROM tasmee_sittings ORDER BY started_at DESC"))) {
        if (const std::optional<qint64> at = row.integer(u"started_at"))
            days.insert(localAt(*at).date());
    }
    stats.streakDays = tasmeeStreakOf(days, today);
    return stats;
}

} // namespace

TasmeeHistoryRepository::TasmeeHistoryRepository(QString path, Clock& clock, DatabaseExecution execution)
    : m_path(std::move(path))
    , m_clock(clock)
    , m_execution(execution)
    , m_database([this] {
        return Database::open(m_path.isEmpty() ? defaultPath() : m_path, TasmeeHistorySchema::openOptions(m_execution));
    })
{
}

TasmeeHistoryRepository::~TasmeeHistoryRepository() = default;

TasmeeHistoryRepository& TasmeeHistoryRepository::instance()
{
    TasmeeHistoryRepository*& slot = tasmeeHistorySlot();
    // Created with default arguments on first use, unless a test has installed its own before
    // that.
    if (!slot)
        slot = new TasmeeHistoryRepository;
    return *slot;
}

void TasmeeHistoryRepository::installForTesting(std::unique_ptr<TasmeeHistoryRepository> repository)
{
    TasmeeHistoryRepository*& slot = tasmeeHistorySlot();
    // The former repository is destroyed here, so references obtained earlier from instance become
    // dangling. Installing null empties the slot, and the next call to instance creates the
    // default repository again.
    delete slot;
    slot = repository.release();
}

QString TasmeeHistoryRepository::defaultPath()
{
    return QDir(AppFolders::documents()).filePath(QLatin1String(kFileName));
}

QFuture<QList<TasmeeSittingRecord>> TasmeeHistoryRepository::recent()
{
    return database()
        .then([](Database db) {
            // The limit applies before rows are decoded, so a skipped row is not made up for by an
            // older sitting.
            return db.rawQuery(QStringLiteral("SELECT * FROM tasmee_sittings ORDER BY started_at DESC LIMIT ?"),
                               {kRecentLimit});
        })
        .unwrap()
        .then([](const SqlRows& rows) {
            QList<TasmeeSittingRecord> sittings;
            sittings.reserve(rows.size());
            for (const SqlRow& row : rows) {
                if (std::optional<TasmeeSittingRecord> record = TasmeeSittingRecord::fromRow(row))
                    sittings.append(std::move(*record));
                else
                    logSkipped("of tasmee_sittings without its id or start");
            }
            return sittings;
        });
}

QFuture<QList<TasmeeUnitRecord>> TasmeeHistoryRepository::unitsFor(const QString& sittingId)
{
    return database()
        .then([sittingId](Database db) {
            return db.rawQuery(QStringLiteral("SELECT ") + kUnitColumns +
                                   QStringLiteral(" FROM tasmee_units WHERE sitting_id = ? ORDER BY surah, ayah"),
                               {sittingId});
        })
        .unwrap()
        .then([](const SqlRows& rows) {
            QList<TasmeeUnitRecord> units;
            units.reserve(rows.size());
            for (const SqlRow& row : rows) {
                if (std::optional<TasmeeUnitRecord> record = TasmeeUnitRecord::fromRow(row))
                    units.append(std::move(*record));
                else
                    logSkipped("of tasmee_units without its sitting, surah or ayah");
            }
            return units;
        });
}

QFuture<TasmeeStats> TasmeeHistoryRepository::stats()
{
    // The day is fixed when the caller asks, so a slow opening of the database across midnight
    // does not shift the streak.
    const QDate today = m_clock.now().toLocalTime().date();
    // The transaction makes the totals, the ayah count and the days come from the same state, even
    // if a sitting is written meanwhile.
    return database()
        .then([today](Database db) { return db.transaction([today](Transaction& t) { return statsOf(t, today); }); })
        .unwrap();
}

QFuture<QList<TasmeeTroubleSpot>> TasmeeHistoryRepository::troubleSpots()
{
    return database()
        .then([](Database db) { return db.transaction([](Transaction& t) { return spotsOf(t); }); })
        .unwrap();
}

QFuture<QList<TasmeeStaleAyah>> TasmeeHistoryRepository::stale()
{
    // Taken at the call, like the day in stats. The query compares strictly, so an ayah last
    // recited exactly at the cut-off is not yet stale.
    const qint64 cutOff = m_clock.nowMs() - kStaleAfterMs;
    return database()
        .then([cutOff](Database db) { return db.rawQuery(kStaleGroups, {cutOff, kStaleLimit}); })
        .unwrap()
        .then([](const SqlRows& rows) {
            QList<TasmeeStaleAyah> ayahs;
            for (const SqlRow& row : rows) {
                const std::optional<qint64> surah = row.integer(u"surah");
                const std::optional<qint64> ayah = row.integer(u"ayah");
                const std::optional<qint64> lastAt = row.integer(u"last_at");
                if (!surah || !ayah || !lastAt) {
                    logSkipped("of the stale ayahs without its ayah or time");
                    continue;
                }
                // Filled by position, so the values must follow the order of the fields in
                // TasmeeStaleAyah: surah, ayah, page, lastAt.
                ayahs.append({int(*surah), int(*ayah), int(row.integer(u"page").value_or(0)), localAt(*lastAt)});
            }
            return ayahs;
        });
}

QFuture<void> TasmeeHistoryRepository::deleteSitting(const QString& sittingId)
{
    return database()
        .then([sittingId](Database db) {
            // Both deletes share one transaction, so a failure cannot leave a sitting stripped of
            // its units. An unknown id matches no rows and deletes nothing.
            return db.transaction([sittingId](Transaction& t) {
                t.rawDelete(QStringLiteral("DELETE FROM tasmee_units WHERE sitting_id = ?"), {sittingId});
                t.rawDelete(QStringLiteral("DELETE FROM tasmee_sittings WHERE id = ?"), {sittingId});
            });
        })
        .unwrap();
}

QFuture<QStringList> TasmeeHistoryRepository::clearAll()
{
    return database()
        .then([](Database db) {
            return db.transaction([](Transaction& t) {
                // The ids have to be collected before the deletes, since afterwards nothing tells
                // which sittings existed. Reading them in the same transaction keeps the list in
                // line with what is removed. A row with a null id is deleted but not reported.
                QStringList ids;
                for (const SqlRow& row : t.rawQuery(QStringLiteral("SELECT id FROM tasmee_sittings")))
                    if (const std::optional<QString> id = row.text(u"id"))
                        ids.append(*id);
                t.rawDelete(QStringLiteral("DELETE FROM tasmee_units"));
                t.rawDelete(QStringLiteral("DELETE FROM tasmee_sittings"));
                return ids;
            });
        })
        .unwrap();
}

} // namespace sq
