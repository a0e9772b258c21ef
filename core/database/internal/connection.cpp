/*
 * Does the SQLite work and the queueing behind a database handle. A Channel passes jobs to its one
 * Connection, on a worker thread or on the caller's, and withExecutor() wraps a job's function in
 * a Transaction, with or without BEGIN and COMMIT. Statements pass through prepareOne(), bind()
 * and stepping, and SQLite failures leave as DatabaseError. open() has to succeed before any
 * statement, since requireOpen() throws while m_db is null.
 */
#include "core/database/internal/sqlite_connection.h"

#include <sqlite3.h>

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <limits>

namespace sq::internal {

namespace {

DatabaseError misuse(const QString& message)
{
    return DatabaseError(SQLITE_MISUSE, message);
}

// Finalizes a statement on every exit path.
struct StatementGuard
{
    sqlite3_stmt* statement;
    ~StatementGuard() { sqlite3_finalize(statement); }
};

// Lets SQLite judge the text left after the first statement, since blanks and comments compile to
// no statement. "SELECT 1; -- x" leaves a tail that yields a null `next` and passes; "SELECT 1;
// SELECT 2" yields a second statement and fails. A tail that does not compile fails too.
bool onlyWhitespaceOrComments(sqlite3* db, const char* tail, const char* end)
{
    while (tail < end) {
        sqlite3_stmt* next = nullptr;
        const char* rest = nullptr;
        if (sqlite3_prepare_v2(db, tail, int(end - tail), &next, &rest) != SQLITE_OK)
            return false;
        if (next) {
            sqlite3_finalize(next);
            return false;
        }
        // Without progress the loop would never end.
        if (rest == tail)
            break;
        tail = rest;
    }
    return true;
}

QVariant columnValue(sqlite3_stmt* statement, int i)
{
    switch (sqlite3_column_type(statement, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, i));
    case SQLITE_TEXT: {
        // The text is fetched before its size, because the fetch may convert the value and the
        // size must be that of the UTF-8 form.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, i)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, i));
        const int size = sqlite3_column_bytes(statement, i);
        // SQLite gives a null pointer for a zero-length blob; QByteArray("") is empty but not
        // null, which keeps it apart from SQL NULL, returned as an invalid QVariant.
        return QVariant(size > 0 ? QByteArray(data, size) : QByteArray(""));
    }
    default:
        return QVariant();
    }
}

} // namespace

Connection::Connection(QString path, const OpenOptions& options, bool inlineMode)
    : m_path(std::move(path)), m_readOnly(options.readOnly), m_inline(inlineMode)
{
}

Connection::~Connection()
{
    close();
}

// Clearing m_db makes a repeated call do nothing, so the destructor can follow an explicit
// close().
void Connection::close()
{
    if (m_db) {
        // close_v2 never fails; statements are all finalized by their guards.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

// Reads code and message from the handle, so call it right after the failing call, before another
// SQLite call replaces them.
void Connection::fail(int rc) const
{
    const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw DatabaseError(m_db ? sqlite3_extended_errcode(m_db) : rc, message);
}

void Connection::requireOpen() const
{
    if (!m_db)
        throw notOpenError();
}

void Connection::open(const OpenOptions& options)
{
    if (options.version < 0)
        throw misuse(QStringLiteral("database version must not be negative"));
    // ":memory:" names no file and so needs no folder. mkpath() also succeeds when the folder
    // already exists.
    if (!m_readOnly && m_path != QLatin1String(":memory:")) {
        const QString folder = QFileInfo(m_path).absolutePath();
        if (!QDir().mkpath(folder))
            throw DatabaseError(SQLITE_CANTOPEN, QStringLiteral("cannot create folder ") + folder);
    }
    int flags = m_readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // A worker's handle is only ever touched by its worker; inline handles may be reached
    // from whichever thread calls.
    flags |= m_inline ? SQLITE_OPEN_FULLMUTEX : SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(m_path.toUtf8().constData(), &m_db, flags, nullptr);
    // SQLite usually hands back a handle even when opening fails, so the code and message are read
    // from it before close() releases it.
    if (rc != SQLITE_OK) {
        const int code = m_db ? sqlite3_extended_errcode(m_db) : rc;
        const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        close();
        throw DatabaseError(code, message + QStringLiteral(": ") + m_path);
    }
    try {
        sqlite3_extended_result_codes(m_db, 1);
        // Set before the first read, so that a lock held by another connection is waited for
        // instead of failing at once.
        sqlite3_busy_timeout(m_db, options.busyTimeoutMs);
        // Reading the version also proves the file is a database.
        m_version = readVersion();
        // This check holds no lock; it only avoids a write transaction when the versions already
        // agree, and migrate() decides again.
        if (!m_readOnly && options.version > 0 && m_version != options.version)
            migrate(options);
    } catch (...) {
        close();
        throw;
    }
}

int Connection::readVersion()
{
    const SqlRows rows = query(QStringLiteral("PRAGMA user_version"), {});
    return rows.isEmpty() ? 0 : int(rows.first().at(0).toLongLong());
}

// With wanted = 3, a stored 0 calls onCreate(t, 3) and a stored 1 calls onUpgrade(t, 1, 3) once,
// not once per step. A stored 5 calls onDowngrade(t, 5, 3) or, without that hook, returns before
// the bump and stays 5. A missing create or upgrade hook does not stop the bump.
void Connection::migrate(const OpenOptions& options)
{
    runInTransaction([&](Transaction& t) {
        // Read again inside the write lock: another connection may have migrated meanwhile.
        const int stored = readVersion();
        const int wanted = options.version;
        // Leaves only the lambda; runInTransaction() still commits the empty transaction.
        if (stored == wanted)
            return;
        if (stored == 0) {
            if (options.onCreate)
                options.onCreate(t, wanted);
        } else if (stored < wanted) {
            if (options.onUpgrade)
                options.onUpgrade(t, stored, wanted);
        } else if (options.onDowngrade) {
            options.onDowngrade(t, stored, wanted);
        } else {
            qDebug().noquote() << QStringLiteral("database: %1 has version %2, newer than %3; opened as it is")
                                      .arg(m_path).arg(stored).arg(wanted);
            return;
        }
        // The version is an int of our own code, never outside text.
        script(QStringLiteral("PRAGMA user_version = %1").arg(wanted));
    });
    m_version = readVersion();
}

// The caller owns the returned statement and must finalize it; query() and run() do so through
// StatementGuard.
sqlite3_stmt* Connection::prepareOne(const QString& sql)
{
    requireOpen();
    // Kept in a variable because `tail` points into these bytes and is scanned after the prepare
    // call.
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &statement, &tail);
    if (rc != SQLITE_OK)
        fail(rc);
    if (!statement)
        throw misuse(QStringLiteral("empty statement"));
    if (!onlyWhitespaceOrComments(m_db, tail, utf8.constData() + utf8.size())) {
        sqlite3_finalize(statement);
        throw misuse(QStringLiteral("more than one statement where one is expected"));
    }
    return statement;
}

void Connection::bind(sqlite3_stmt* statement, const QVariantList& args)
{
    // The count must match exactly, because SQLite would read an unbound placeholder as NULL
    // without complaint. "a = ? AND b = ?" takes 2, so a single argument throws.
    const int expected = sqlite3_bind_parameter_count(statement);
    if (expected != args.size())
        throw DatabaseError(SQLITE_RANGE,
                            QStringLiteral("statement takes %1 arguments, %2 given").arg(expected).arg(args.size()));
    for (int i = 0; i < args.size(); ++i) {
        const QVariant& v = args.at(i);
        const int index = i + 1;
        int rc = SQLITE_OK;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(statement, index);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(statement, index, v.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
                rc = sqlite3_bind_int64(statement, index, v.toLongLong());
                break;
            case QMetaType::ULong:
            case QMetaType::ULongLong: {
                // SQLite integers are signed: 9223372036854775807 still binds, and one more is
                // refused rather than wrapped to a negative number.
                const qulonglong u = v.toULongLong();
                if (u > qulonglong(std::numeric_limits<qint64>::max()))
                    throw DatabaseError(SQLITE_RANGE, QStringLiteral("argument %1 does not fit in 64 bits").arg(index));
                rc = sqlite3_bind_int64(statement, index, qint64(u));
                break;
            }
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(statement, index, v.toDouble());
                break;
            case QMetaType::QString: {
                // An empty text must stay '' (a null pointer would bind NULL).
                const QByteArray utf8 = v.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `utf8` is
                // gone before the statement is stepped.
                rc = sqlite3_bind_text64(statement, index, utf8.isEmpty() ? "" : utf8.constData(),
                                         sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                // A zero-length zeroblob stores an empty blob, where a null data pointer would
                // store NULL.
                rc = bytes.isEmpty() ? sqlite3_bind_zeroblob(statement, index, 0)
                                     : sqlite3_bind_blob64(statement, index, bytes.constData(),
                                                           sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            default:
                // Other types, such as QDateTime, are refused rather than converted, so the caller
                // has to choose how they are stored.
                throw DatabaseError(SQLITE_MISMATCH, QStringLiteral("argument %1 has unsupported type %2")
                                                          .arg(index)
                                                          .arg(QString::fromLatin1(v.typeName())));
            }
        }
        if (rc != SQLITE_OK)
            fail(rc);
    }
}

// Reads the whole result into memory before returning. If stepping fails midway, the rows read so
// far are dropped and the error is thrown.
SqlRows Connection::query(const QString& sql, const QVariantList& args)
{
    StatementGuard guard{prepareOne(sql)};
    bind(guard.statement, args);
    const int count = sqlite3_column_count(guard.statement);
    QStringList columns;
    columns.reserve(count);
    for (int i = 0; i < count; ++i)
        columns.append(QString::fromUtf8(sqlite3_column_name(guard.statement, i)));
    SqlRows rows;
    int rc;
    while ((rc = sqlite3_step(guard.statement)) == SQLITE_ROW) {
        QVariantList values;
        values.reserve(count);
        for (int i = 0; i < count; ++i)
            values.append(columnValue(guard.statement, i));
        rows.append(SqlRow(columns, std::move(values)));
    }
    if (rc != SQLITE_DONE)
        fail(rc);
    return rows;
}

StepResult Connection::run(const QString& sql, const QVariantList& args)
{
    StatementGuard guard{prepareOne(sql)};
    bind(guard.statement, args);
    int rc;
    // Rows are discarded, but a statement that returns them must still be stepped to SQLITE_DONE
    // to complete.
    while ((rc = sqlite3_step(guard.statement)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail(rc);
    StepResult result;
    // Counts belong to the statement just run only when it wrote something.
    if (!sqlite3_stmt_readonly(guard.statement)) {
        result.changes = sqlite3_changes64(m_db);
        result.lastRowId = sqlite3_last_insert_rowid(m_db);
    }
    return result;
}

// Runs every statement in the text, without arguments, and stops at the first failure. Outside a
// transaction, the statements before that failure stay in effect.
void Connection::script(const QString& sql)
{
    requireOpen();
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(error);
        throw DatabaseError(sqlite3_extended_errcode(m_db), message);
    }
}

// Does not check for an open transaction: an inline job posted from within a transaction's
// function runs as part of that transaction.
void Connection::runWithoutTransaction(const std::function<void(Transaction&)>& fn)
{
    requireOpen();
    Transaction t(*this);
    fn(t);
}

void Connection::runInTransaction(const std::function<void(Transaction&)>& fn)
{
    requireOpen();
    // Autocommit is off while a transaction is open. This refuses nesting, which inline mode could
    // otherwise reach, since its recursive mutex lets a job post another.
    if (!sqlite3_get_autocommit(m_db))
        throw misuse(QStringLiteral("a transaction is already open"));
    // IMMEDIATE takes the write lock up front, so two writers cannot deadlock on upgrade;
    // a read-only file cannot take it.
    script(m_readOnly ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    try {
        Transaction t(*this);
        fn(t);
    } catch (...) {
        // Some failures make SQLite roll back by itself, and then there is nothing left to undo.
        // The result of ROLLBACK is ignored so that the caller gets the original exception.
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // `fn` may return normally although the transaction is over, for instance after running its
    // own COMMIT. The caller is told, since later statements would have run outside it.
    if (sqlite3_get_autocommit(m_db))
        throw DatabaseError(SQLITE_ABORT, QStringLiteral("the transaction ended before its function returned"));
    try {
        script(QStringLiteral("COMMIT"));
    } catch (...) {
        // A failed COMMIT, such as one that finds the file busy, can leave the transaction open;
        // left so, the next runInTransaction() would be refused.
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

Channel::Channel(std::shared_ptr<Connection> connection, bool inlineMode)
    : m_connection(std::move(connection)), m_queue(std::make_shared<Queue>()), m_inline(inlineMode)
{
    // The worker gets its own references to the queue and connection rather than `this`, so it can
    // carry on after the Channel is gone.
    if (!m_inline)
        m_thread = std::thread(&Channel::workerLoop, m_queue, m_connection);
}

// Refuses new work but lets queued jobs run. On any thread but the worker, join() blocks until the
// queue is drained.
Channel::~Channel()
{
    {
        // Changing the flag under the mutex keeps the worker from testing it, missing the wake-up
        // and sleeping on.
        std::lock_guard lock(m_queue->mutex);
        m_queue->accepting = false;
    }
    m_queue->wake.notify_all();
    if (m_thread.joinable()) {
        // The last handle can be dropped by a job on the worker itself; it then finishes
        // the queue on its own.
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            m_thread.join();
    }
}

void Channel::workerLoop(std::shared_ptr<Queue> queue, std::shared_ptr<Connection> connection)
{
    for (;;) {
        // Declared inside the loop so that a finished job's captures are released before the next
        // wait.
        Job job;
        {
            std::unique_lock lock(queue->mutex);
            queue->wake.wait(lock, [&] { return !queue->jobs.empty() || !queue->accepting; });
            // The wait has ended, so an empty queue means that accepting is false. Testing the
            // queue rather than the flag lets the remaining jobs run first.
            if (queue->jobs.empty())
                break;
            job = std::move(queue->jobs.front());
            queue->jobs.pop_front();
        }
        try {
            job(*connection);
        } catch (...) {
            // Jobs report their own failures; nothing may end the worker.
        }
    }
    // The connection closes here, on its own thread, when the worker held the last reference.
    connection.reset();
}

// False means the job was dropped without running, so the caller must finish its own promise. In
// inline mode the job has already run when this returns true.
bool Channel::post(Job job)
{
    if (m_inline) {
        {
            std::lock_guard lock(m_queue->mutex);
            if (!m_queue->accepting)
                return false;
        }
        // The queue mutex is released by now, because the job may call post() or isAccepting(),
        // and that mutex is not recursive.
        std::lock_guard running(m_inlineMutex);
        job(*m_connection);
        return true;
    }
    {
        std::lock_guard lock(m_queue->mutex);
        if (!m_queue->accepting)
            return false;
        m_queue->jobs.push_back(std::move(job));
    }
    m_queue->wake.notify_one();
    return true;
}

bool Channel::postFinal(Job job)
{
    if (m_inline) {
        {
            std::lock_guard lock(m_queue->mutex);
            if (!m_queue->accepting)
                return false;
            // Cleared before the job runs, so work posted meanwhile is refused; an inline job
            // running on another thread still finishes first, through m_inlineMutex.
            m_queue->accepting = false;
        }
        std::lock_guard running(m_inlineMutex);
        job(*m_connection);
        return true;
    }
    {
        // Checking, appending and stopping under one lock lets no job in behind the final one, and
        // only one of two simultaneous calls gets true.
        std::lock_guard lock(m_queue->mutex);
        if (!m_queue->accepting)
            return false;
        m_queue->jobs.push_back(std::move(job));
        m_queue->accepting = false;
    }
    m_queue->wake.notify_one();
    return true;
}

// The answer can be out of date as soon as the lock is released, so callers must still handle a
// false post().
bool Channel::isAccepting() const
{
    std::lock_guard lock(m_queue->mutex);
    return m_queue->accepting;
}

// Accepts the null channel of a default-constructed handle; submit() turns the false into
// notOpenError().
bool post(Channel* channel, Job job)
{
    return channel && channel->post(std::move(job));
}

// Lets the submit() template work in a header where Connection is only declared.
void withExecutor(Connection& connection, bool inTransaction, const std::function<void(Transaction&)>& fn)
{
    if (inTransaction)
        connection.runInTransaction(fn);
    else
        connection.runWithoutTransaction(fn);
}

DatabaseError notOpenError()
{
    return DatabaseError(SQLITE_MISUSE, QStringLiteral("database is not open"));
}

} // namespace sq::internal
