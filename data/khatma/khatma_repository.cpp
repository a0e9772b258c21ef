/*
 * Keeps reading plans and their day rows in SQLite by chaining futures: a method takes the
 * connection from database(), runs its statement in a continuation, flattens the nested future
 * with unwrap() and maps the rows to models or plain values. Errors travel down the chain to the
 * caller. Of the writes, only createScopedKhatma() raises the revision itself; after
 * updateKhatma(), deleteKhatma() or a day write, listeners reload only once the caller runs
 * raiseRevision(). Day rows are matched by plan id and date text, so writers and readers must use
 * the same yyyy-MM-dd form.
 */
#include "data/khatma/khatma_repository.h"

#include "core/database/query_options.h"
#include "core/folders/app_folders.h"
#include "data/khatma/khatma_schema.h"

#include <QtCore/QDir>
#include <QtCore/QRandomGenerator>
#include <QtCore/QSet>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// Hands out the static pointer by reference, so shared() and installForTesting() fill and replace
// the same slot. Being a raw pointer, it does not destroy the store at process exit.
KhatmaRepository*& repositorySlot()
{
    static KhatmaRepository* repository = nullptr;
    return repository;
}

// A row that fromRow() rejects throws out of the loop, so one bad plan fails the whole list and
// not just its own entry.
QList<KhatmaModel> modelsOf(const SqlRows& rows)
{
    QList<KhatmaModel> plans;
    plans.reserve(rows.size());
    for (const SqlRow& row : rows)
        plans.append(KhatmaModel::fromRow(row));
    return plans;
}

KhatmaDayEntry dayOf(const SqlRow& row)
{
    // The query must select these three columns. Nulls become an empty date or 0, and only a
    // stored 1 counts as completed.
    return {row.text(u"date").value_or(QString()), int(row.integer(u"pages_read").value_or(0)),
            row.integer(u"is_completed").value_or(0) == 1};
}

// created_at is fixed-width text with the largest unit first, so text order is time order; id
// settles ties between equal texts.
const QString kActiveSql = u"SELECT * FROM khatmas WHERE is_active = 1 ORDER BY created_at DESC, id DESC"_s;
const QString kCompletedSql = u"SELECT * FROM khatmas WHERE is_active = 0 ORDER BY completed_date DESC, id DESC"_s;

} // namespace

KhatmaRepository::KhatmaRepository(QString path, Clock& clock, DatabaseExecution execution, QObject* parent)
    : QObject(parent)
    , m_path(std::move(path))
    , m_clock(clock)
    , m_execution(execution)
    , m_database([this] {
        // Runs at the first open, not during construction, and reads the members through the
        // captured pointer.
        return Database::open(m_path.isEmpty() ? defaultPath() : m_path, KhatmaSchema::openOptions(m_execution));
    })
{
}

KhatmaRepository::~KhatmaRepository() = default;

KhatmaRepository& KhatmaRepository::shared()
{
    KhatmaRepository*& slot = repositorySlot();
    if (!slot)
        slot = new KhatmaRepository;
    return *slot;
}

void KhatmaRepository::installForTesting(std::unique_ptr<KhatmaRepository> repository)
{
    // The old store is destroyed before the new one takes its place, so a reference obtained from
    // shared() earlier must not be used after this call.
    KhatmaRepository*& slot = repositorySlot();
    delete slot;
    slot = repository.release();
}

QString KhatmaRepository::defaultPath()
{
    return QDir(AppFolders::documents()).filePath(QLatin1String(kFileName));
}

QString KhatmaRepository::newUid()
{
    // The buffer can start uninitialised because generate() fills the whole range. The khatmas_uid
    // index is unique, so a repeated value would make the insert fail instead of giving two plans
    // one uid.
    QByteArray bytes(8, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toHex());
}

const QStringList& KhatmaRepository::columns()
{
    // Also the list of names updateKhatma() accepts: a column added to the table but not here
    // cannot be written through it.
    static const QStringList names{
        u"id"_s, u"title"_s, u"plan_type"_s, u"daily_pages"_s, u"daily_thumuns"_s, u"duration_days"_s,
        u"start_date"_s, u"completed_date"_s, u"current_page"_s, u"is_active"_s, u"created_at"_s,
        u"is_continuous"_s, u"reminder_mode"_s, u"reminder_prayer"_s, u"reminder_offset_minutes"_s,
        u"reminder_time"_s, u"uid"_s, u"schema"_s, u"scope_kind"_s, u"scope_from"_s, u"scope_to"_s, u"unit"_s,
        u"amount"_s, u"snap"_s, u"ward_starts"_s, u"done_wards"_s, u"read_through"_s, u"cycle"_s, u"mushaf_id"_s,
        u"pages_left"_s};
    return names;
}

QString KhatmaRepository::createdAtText(const QDateTime& now)
{
    // Converted to local time first, so the text follows the user's calendar, for example
    // 2024-03-05T07:08:09.012.
    const QDateTime local = now.toLocalTime();
    // Qt's clock counts milliseconds: the microseconds are always 0 and never written.
    return local.date().toString(u"yyyy-MM-dd") + u'T' + local.time().toString(u"HH:mm:ss.zzz");
}

QDate KhatmaRepository::today() const
{
    return m_clock.now().toLocalTime().date();
}

void KhatmaRepository::raiseRevision()
{
    // Counted up before the signal, so a slot that reads revision() already sees the new number.
    ++m_revision;
    emit revisionChanged();
}

QFuture<Database> KhatmaRepository::database()
{
    // The checks below run in this order so that result() neither blocks nor throws: an open still
    // pending is returned as it is, and a failed one counts as cancelled and has no result to look
    // at.
    QFuture<Database> opened = m_database.get();
    // A connection closed since it was opened is dropped: the next open starts afresh.
    if (opened.isFinished() && !opened.isCanceled() && opened.resultCount() > 0 && !opened.result().isOpen()) {
        m_database.reset();
        opened = m_database.get();
    }
    return opened;
}

QFuture<QList<KhatmaModel>> KhatmaRepository::plans(const QString& sql)
{
    // The query itself returns a future, so the first then() yields a future within a future;
    // unwrap() makes it one again before the rows are converted.
    return database().then([sql](Database db) { return db.rawQuery(sql); }).unwrap().then(&modelsOf);
}

QFuture<QList<KhatmaModel>> KhatmaRepository::getActiveKhatmas()
{
    return plans(kActiveSql);
}

QFuture<QList<KhatmaModel>> KhatmaRepository::getCompletedKhatmas()
{
    return plans(kCompletedSql);
}

QFuture<QList<KhatmaModel>> KhatmaRepository::getAllKhatmas()
{
    return database()
        .then([](Database db) {
            // Both queries share one transaction, so a plan finished between them cannot turn up
            // in both lists or in neither.
            return db.transaction([](Transaction& t) {
                SqlRows rows = t.rawQuery(kActiveSql);
                rows.append(t.rawQuery(kCompletedSql));
                return rows;
            });
        })
        .unwrap()
        .then(&modelsOf);
}

QFuture<std::optional<KhatmaModel>> KhatmaRepository::getKhatma(qint64 id)
{
    return database()
        .then([id](Database db) { return db.rawQuery(u"SELECT * FROM khatmas WHERE id = ?"_s, {id}); })
        .unwrap()
        .then([](const SqlRows& rows) {
            // An unknown id gives an empty optional, not an error.
            return rows.isEmpty() ? std::optional<KhatmaModel>() : std::optional(KhatmaModel::fromRow(rows.first()));
        });
}

QFuture<KhatmaModel> KhatmaRepository::createScopedKhatma(const KhatmaWards& wards, const KhatmaCreation& plan)
{
    // This map is both the inserted row and the source of the returned model, so its keys must be
    // exact column names. The wards must hold at least one start, since scope_from is taken from
    // the first. current_page is the page after readThrough: with readThrough 49 the plan opens at
    // page 50. duration_days holds the number of wards.
    QVariantMap row{
        {u"title"_s, plan.title},
        {u"plan_type"_s, u"scoped"_s},
        {u"daily_pages"_s, qint64(0)},
        {u"daily_thumuns"_s, qint64(0)},
        {u"duration_days"_s, qint64(wards.count())},
        {u"start_date"_s, plan.startDate.value_or(khatmaDateText(today()))},
        {u"completed_date"_s, QVariant()},
        {u"current_page"_s, qint64(plan.readThrough + 1)},
        {u"is_active"_s, qint64(1)},
        {u"created_at"_s, createdAtText(m_clock.now())},
        {u"is_continuous"_s, qint64(plan.continuous ? 1 : 0)},
        {u"reminder_mode"_s, khatmaReminderModeName(plan.reminderMode)},
        {u"reminder_prayer"_s, plan.reminderPrayer ? QVariant(khatmaReminderPrayerKey(*plan.reminderPrayer)) : QVariant()},
        {u"reminder_offset_minutes"_s, qint64(plan.reminderOffsetMinutes)},
        {u"reminder_time"_s, plan.reminderTime ? QVariant(*plan.reminderTime) : QVariant()},
        {u"uid"_s, newUid()},
        {u"schema"_s, qint64(2)},
        {u"scope_kind"_s, khatmaScopeKindKey(plan.scopeKind)},
        {u"scope_from"_s, wards.starts().first().text()},
        {u"scope_to"_s, wards.end().text()},
        {u"unit"_s, khatmaUnitKey(plan.unit)},
        {u"amount"_s, qint64(plan.amount)},
        {u"snap"_s, khatmaSnapKey(plan.snap)},
        {u"ward_starts"_s, wards.encodeStarts()},
        {u"done_wards"_s, KhatmaDoneSet(wards.count()).encode()},
        {u"read_through"_s, qint64(plan.readThrough)},
        {u"cycle"_s, qint64(0)},
        {u"mushaf_id"_s, QString::fromLatin1(kMushafId)},
        {u"pages_left"_s, plan.pagesLeft ? QVariant(qint64(*plan.pagesLeft)) : QVariant()},
    };
    // The last step names this object as its context: it runs in the repository's thread, and is
    // dropped if the repository is destroyed first.
    return database()
        .then([row](Database db) { return db.insert(u"khatmas"_s, row); })
        .unwrap()
        .then(this, [this, row](qint64 id) mutable {
            // The database assigned the id, so it is added before the model is built. The row is
            // already stored when the revision rises, so a listener that reloads at once will find
            // it.
            row.insert(u"id"_s, id);
            raiseRevision();
            return KhatmaModel::fromMap(row);
        });
}

QFuture<void> KhatmaRepository::updateKhatma(qint64 id, const QVariantMap& values)
{
    // Column names cannot be bound as parameters and end up in the SQL text, so each key is
    // checked before the database is touched. "id" is a real column but is refused too, because it
    // identifies the row. The message quotes at most 40 characters of the key.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!columns().contains(it.key()) || !isSqlIdentifier(it.key()) || it.key() == u"id") {
            return QtFuture::makeExceptionalFuture<void>(
                std::make_exception_ptr(KhatmaRowError(u"not a plan column: %1"_s.arg(it.key().left(40)))));
        }
    }
    // With nothing to set there is no valid UPDATE to send, so the call succeeds without opening
    // the database.
    if (values.isEmpty())
        return QtFuture::makeReadyFuture();
    // The count of changed rows is discarded, so an id that matches no plan still completes
    // normally.
    return database()
        .then([id, values](Database db) { return db.update(u"khatmas"_s, values, u"id = ?"_s, {id}); })
        .unwrap()
        .then([](int) {});
}

QFuture<void> KhatmaRepository::deleteKhatma(qint64 id)
{
    return database()
        .then([id](Database db) {
            // khatma_days has no foreign key to khatmas, so its rows must be deleted explicitly;
            // the transaction prevents a plan from vanishing while its days stay behind.
            return db.transaction([id](Transaction& t) {
                t.rawDelete(u"DELETE FROM khatmas WHERE id = ?"_s, {id});
                t.rawDelete(u"DELETE FROM khatma_days WHERE khatma_id = ?"_s, {id});
            });
        })
        .unwrap();
}

QFuture<void> KhatmaRepository::recordDay(qint64 id, const QString& date, int wards, int pages)
{
    // Reading pages without finishing a ward leaves the day open. MAX in the update keeps a
    // completed day completed: after a call with 1 ward, a later one with 0 wards and 3 pages adds
    // the pages and leaves the flag at 1.
    const qint64 completed = wards > 0 ? 1 : 0;
    return database()
        .then([id, date, wards, pages, completed](Database db) {
            return db.transaction([id, date, wards, pages, completed](Transaction& t) {
                // The primary key allows at most one row per plan and day, so a count of 0 means
                // the row is missing and has to be inserted.
                const int changed = t.rawUpdate(
                    u"UPDATE khatma_days SET pages_read = pages_read + ?, wards_done = wards_done + ?, "
                    "is_completed = MAX(is_completed, ?) WHERE khatma_id = ? AND date = ?"_s,
                    {qint64(pages), qint64(wards), completed, id, date});
                if (changed == 0) {
                    t.rawInsert(u"INSERT INTO khatma_days (khatma_id, date, pages_read, is_completed, wards_done) "
                                "VALUES (?, ?, ?, ?, ?)"_s,
                                {id, date, qint64(pages), completed, qint64(wards)});
                }
            });
        })
        .unwrap();
}

QFuture<void> KhatmaRepository::unrecordDayWard(qint64 id, const QString& date)
{
    return database()
        .then([id, date](Database db) {
            // SQL evaluates both right-hand sides against the old row, which is why the CASE
            // subtracts 1 again. From 2 wards the row goes to 1 and stays completed; from 1 it
            // goes to 0 and is no longer completed. pages_read is left alone.
            return db.rawUpdate(u"UPDATE khatma_days SET wards_done = MAX(wards_done - 1, 0), "
                                "is_completed = CASE WHEN wards_done - 1 > 0 THEN 1 ELSE 0 END "
                                "WHERE khatma_id = ? AND date = ?"_s,
                                {id, date});
        })
        .unwrap()
        .then([](int) {});
}

QFuture<std::optional<KhatmaDayEntry>> KhatmaRepository::getDayEntry(qint64 id, const QString& date)
{
    return database()
        .then([id, date](Database db) {
            return db.rawQuery(u"SELECT date, pages_read, is_completed FROM khatma_days WHERE khatma_id = ? AND date = ?"_s,
                               {id, date});
        })
        .unwrap()
        .then([](const SqlRows& rows) {
            return rows.isEmpty() ? std::optional<KhatmaDayEntry>() : std::optional(dayOf(rows.first()));
        });
}

QFuture<QMap<QString, KhatmaDayEntry>> KhatmaRepository::getMonthEntries(qint64 id, int year, int month)
{
    // The month is padded to two digits to match the stored text: 2024 and 3 give "2024-03-%",
    // which matches the days of that March.
    const QString pattern = QString::number(year) + u'-' + u"%1"_s.arg(month, 2, 10, QChar(u'0')) + u"-%"_s;
    return database()
        .then([id, pattern](Database db) {
            return db.rawQuery(
                u"SELECT date, pages_read, is_completed FROM khatma_days WHERE khatma_id = ? AND date LIKE ?"_s,
                {id, pattern});
        })
        .unwrap()
        .then([](const SqlRows& rows) {
            QMap<QString, KhatmaDayEntry> days;
            for (const SqlRow& row : rows) {
                const KhatmaDayEntry day = dayOf(row);
                // The date text is the key, so iterating the map runs through the month in
                // calendar order.
                days.insert(day.date, day);
            }
            return days;
        });
}

QFuture<int> KhatmaRepository::getStreak(qint64 id)
{
    // Fixed when the call is made, so a midnight that passes while the query runs does not shift
    // the day the streak is counted from.
    const QDate day = today();
    return database()
        .then([id](Database db) {
            return db.rawQuery(u"SELECT date FROM khatma_days WHERE khatma_id = ? AND is_completed = 1"_s, {id});
        })
        .unwrap()
        .then([day](const SqlRows& rows) {
            QSet<QString> dates;
            for (const SqlRow& row : rows)
                dates.insert(row.text(u"date").value_or(QString()));
            return khatmaStreak(dates, day);
        });
}

} // namespace sq
