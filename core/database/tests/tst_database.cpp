/*
 * Exercises the database layer through its public handle, checking that stored values, errors,
 * schema versions, transactions and queued work behave as promised. Tests open a fresh file, often
 * with openNotes(), block on the returned futures with await(), and use failure() to turn an
 * expected DatabaseError into a value they can inspect. After a failure they commonly count the
 * rows or reopen the file, to show that nothing was left behind. Where a test must hold in both
 * execution modes, addExecutions() supplies the mode as test data.
 */
#include "core/database/database.h"

#include "tests/support/temp_app_folders.h"

#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QThread>
#include <QtTest/QTest>

#include <optional>
#include <stdexcept>

using sq::Batch;
using sq::Conflict;
using sq::Database;
using sq::DatabaseError;
using sq::DatabaseExecution;
using sq::OpenOptions;
using sq::SqlRows;
using sq::SqlType;
using sq::Transaction;

// Qt Test carries data columns as QVariants, so these types must be known to the meta-type system
// before addColumn() and QFETCH can use them.
Q_DECLARE_METATYPE(DatabaseExecution)
Q_DECLARE_METATYPE(SqlType)
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

template <typename T>
T await(QFuture<T> future)
{
    // waitForFinished() rethrows an exception held by the future. failure() and the checks for
    // thrown exceptions depend on this, and it is the only way an error of a QFuture<void> shows
    // up here.
    future.waitForFinished();
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

// The DatabaseError the future failed with; none when it succeeded or failed otherwise.
template <typename T>
std::optional<DatabaseError> failure(QFuture<T> future)
{
    try {
        await(future);
    } catch (const DatabaseError& e) {
        return e;
    } catch (...) {
    }
    return std::nullopt;
}

// Opens the file at version 1 and creates the table only when the file is new. Reopening a path
// that already has version 1 keeps its rows, which the tests that look at a file again rely on.
Database openNotes(const QString& path, DatabaseExecution execution = DatabaseExecution::Auto)
{
    OpenOptions options;
    options.version = 1;
    options.execution = execution;
    // body has no declared type, so SQLite gives it no affinity and keeps each bound value in its
    // own class. With a TEXT column 3.0 would come back as the text '3.0'. id is an alias of the
    // rowid, so the ids that inserts return are the values of this column.
    options.onCreate = [](Transaction& t, int) {
        t.execute("CREATE TABLE notes (id INTEGER PRIMARY KEY, body, tag TEXT)");
    };
    const Database db = await(Database::open(path, options));
    // Hundreds of one-row commits: skip the disk flushes, which test nothing here.
    await(db.execute("PRAGMA synchronous = OFF"));
    return db;
}

qint64 count(const Database& db, const QString& table = QStringLiteral("notes"))
{
    // The alias lets the value be fetched by name. If it were not an integer the result would be
    // -1, which matches no expected count.
    return await(db.rawQuery("SELECT COUNT(*) AS n FROM " + table)).first().integer(u"n").value_or(-1);
}

int storedVersion(const QString& path)
{
    // Opens a separate read-only handle without asking for a version, so the number comes from the
    // file itself and not from what the tested Database reports through version().
    OpenOptions options;
    options.readOnly = true;
    const Database db = await(Database::open(path, options));
    return int(await(db.rawQuery("PRAGMA user_version")).first().at(0).toLongLong());
}

bool hasColumn(const Database& db, const QString& table, const QString& column)
{
    for (const auto& row : await(db.rawQuery("PRAGMA table_info(" + table + ")")))
        if (row.text(u"name") == column)
            return true;
    return false;
}

// Makes a test run once per execution mode. The test has to fetch the mode under the same name,
// "execution".
void addExecutions()
{
    QTest::addColumn<DatabaseExecution>("execution");
    QTest::newRow("inline") << DatabaseExecution::Inline;
    QTest::newRow("worker") << DatabaseExecution::Worker;
}

} // namespace

// Qt Test calls each private slot once for every row added by the slot of the same name ending in
// _data, and once if there is no such slot. A single object serves the whole run, so m_next keeps
// counting across tests.
class DatabaseTest : public QObject
{
    Q_OBJECT

private:
    sq::testing::TempAppFolders m_folders;
    int m_next = 0;

    // Each call gives a new name, test1.db and then test2.db, so no test or data row sees the rows
    // of another.
    QString freshPath() { return m_folders.file(QStringLiteral("db/test%1.db").arg(++m_next)); }

private slots:
    void storesValuesVerbatim_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<SqlType>("type");
        QTest::newRow("single quotes") << QVariant(QStringLiteral("O'Brien's 'note'")) << SqlType::Text;
        QTest::newRow("drop table") << QVariant(QStringLiteral("x'); DROP TABLE notes; --")) << SqlType::Text;
        QTest::newRow("or 1=1") << QVariant(QStringLiteral("' OR '1'='1")) << SqlType::Text;
        QTest::newRow("double quotes") << QVariant(QStringLiteral("\"body\" = \"body\"")) << SqlType::Text;
        QTest::newRow("placeholder") << QVariant(QStringLiteral("?; ?1 :name")) << SqlType::Text;
        QTest::newRow("arabic") << QVariant(QStringLiteral("بِسْمِ ٱللَّهِ ۩")) << SqlType::Text;
        // Three characters with a NUL in the middle. Binding or reading that stopped at the first
        // NUL would give back just "a".
        QTest::newRow("embedded nul") << QVariant(QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << SqlType::Text;
        // A default QString inside a QVariant is a valid, empty text and must not turn into NULL
        // on the way.
        QTest::newRow("empty text") << QVariant(QString()) << SqlType::Text;
        QTest::newRow("null") << QVariant() << SqlType::Null;
        // This is 2^53 + 1, which a double cannot hold; a detour through double would return
        // 9007199254740992.
        QTest::newRow("big integer") << QVariant(qint64(9007199254740993LL)) << SqlType::Integer;
        QTest::newRow("int") << QVariant(-7) << SqlType::Integer;
        QTest::newRow("real") << QVariant(0.1) << SqlType::Real;
        // Has to come back as REAL, although it could be written as the integer 3 without loss.
        QTest::newRow("whole real") << QVariant(3.0) << SqlType::Real;
        // The length is given because the literal begins with a NUL byte; without it the array
        // would be empty.
        QTest::newRow("blob") << QVariant(QByteArray("\x00\x01'\xff", 4)) << SqlType::Blob;
        QTest::newRow("empty blob") << QVariant(QByteArray()) << SqlType::Blob;
    }

    void storesValuesVerbatim()
    {
        QFETCH(QVariant, value);
        QFETCH(SqlType, type);
        const Database db = openNotes(freshPath());
        // The value is stored twice, once through the statement built by insert() and once through
        // hand-written SQL, and both rows must read back alike.
        const qint64 id = await(db.insert("notes", {{"body", value}}));
        QCOMPARE(id, 1);
        await(db.rawInsert("INSERT INTO notes (body) VALUES (?)", {value}));

        const SqlRows rows = await(db.query("notes", {.columns = {"id", "body"}, .orderBy = "id"}));
        QCOMPARE(rows.size(), 2);
        for (const auto& row : rows) {
            QCOMPARE(sq::sqlTypeOf(row.value(u"body")), type);
            // The input may hold an int, such as -7, while the row holds a qint64, so integers are
            // compared by number.
            if (type == SqlType::Integer)
                QCOMPARE(row.integer(u"body"), value.toLongLong());
            else if (type != SqlType::Null)
                QCOMPARE(row.value(u"body"), value);
        }
        // The value finds itself through a bound comparison, and nothing else happened.
        if (type != SqlType::Null)
            QCOMPARE(await(db.query("notes", {.where = "body = ?", .whereArgs = {value}})).size(), 2);
        QCOMPARE(count(db), 2);
        // The schema still lists one entry, the notes table, so the text containing DROP TABLE was
        // stored and never run. An INTEGER PRIMARY KEY adds no index of its own to this list.
        QCOMPARE(await(db.rawQuery("SELECT name FROM sqlite_master")).size(), 1);
        await(db.close());
    }

    void keepsStorageClassesApart()
    {
        const Database db = openNotes(freshPath());
        // One literal per storage class, so each getter can be tried on its own class and on a
        // neighbouring one.
        const SqlRows rows = await(db.rawQuery("SELECT 3 AS i, 3.0 AS r, '3' AS t, x'03' AS b, NULL AS n"));
        const auto& row = rows.first();
        QCOMPARE(row.columns(), QStringList({"i", "r", "t", "b", "n"}));
        QCOMPARE(row.integer(u"i"), 3);
        QCOMPARE(row.real(u"i"), std::nullopt);
        QCOMPARE(row.real(u"r"), 3.0);
        QCOMPARE(row.integer(u"r"), std::nullopt);
        QCOMPARE(row.text(u"t"), QStringLiteral("3"));
        QCOMPARE(row.integer(u"t"), std::nullopt);
        QCOMPARE(row.blob(u"b"), QByteArray("\x03"));
        QVERIFY(row.isNull(u"n"));
        QVERIFY(row.contains(u"n"));
        QVERIFY(row.isNull(u"missing"));
        QVERIFY(!row.contains(u"missing"));
        QCOMPARE(row.toMap().value("i"), QVariant(qint64(3)));
    }

    // In each row just one of the two names is bad, so a rejection can be put down to that name.
    void rejectsNamesThatAreNotIdentifiers_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("table with statement") << "notes; DROP TABLE notes" << "body";
        QTest::newRow("table with space") << "notes x" << "body";
        QTest::newRow("quoted table") << "\"notes\"" << "body";
        QTest::newRow("empty table") << "" << "body";
        QTest::newRow("table starting with digit") << "1notes" << "body";
        QTest::newRow("column with quote") << "notes" << "body\" = 1 --";
        QTest::newRow("column with paren") << "notes" << "body) VALUES (1); --";
        // Quoted, SQLite itself would accept this name; isSqlIdentifier() is stricter and takes
        // ASCII letters, digits and underscores only.
        QTest::newRow("column with arabic") << "notes" << "نص";
        QTest::newRow("empty column") << "notes" << "";
    }

    void rejectsNamesThatAreNotIdentifiers()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        const Database db = openNotes(freshPath());
        await(db.insert("notes", {{"body", "kept"}}));
        // The column under test is the map's key, so the same map serves for bad tables and for
        // bad columns.
        const QVariantMap values{{column, "x"}};
        QList<std::optional<DatabaseError>> errors{failure(db.insert(table, values)),
                                                   failure(db.update(table, values)),
                                                   failure(db.query(table, {.columns = {column}}))};
        // deleteRows() takes no column name, so it can be expected to fail only when the table is
        // bad. With the valid table, the condition "1" holds for every row and would delete the
        // one counted below.
        if (!sq::isSqlIdentifier(table))
            errors << failure(db.deleteRows(table, "1"));
        for (const auto& error : errors) {
            QVERIFY(error);
            QCOMPARE(error->code(), DatabaseError::kMisuse);
        }
        QCOMPARE(count(db), 1);
        QVERIFY(sq::isSqlIdentifier(u"ayah_notes_v2"));
    }

    void rejectsBadStatementsAndArguments_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<int>("code");
        QTest::newRow("too few arguments") << "SELECT * FROM notes WHERE id = ?" << QVariantList{} << DatabaseError::kRange;
        QTest::newRow("too many arguments") << "SELECT * FROM notes" << QVariantList{1} << DatabaseError::kRange;
        QTest::newRow("unsupported type") << "SELECT ?" << QVariantList{QDate(2025, 3, 7)} << 20;
        // ~0ULL is 2^64 - 1, beyond the largest signed 64-bit integer, so it must be refused and
        // not wrap to -1.
        QTest::newRow("unsigned too big") << "SELECT ?" << QVariantList{~0ULL} << DatabaseError::kRange;
        // The DELETE must not run either; the row count after the failure would reveal it.
        QTest::newRow("two statements") << "SELECT 1; DELETE FROM notes" << QVariantList{} << DatabaseError::kMisuse;
        // A comment alone leaves no statement to run, which is an error and not an empty result.
        QTest::newRow("empty") << "  -- nothing" << QVariantList{} << DatabaseError::kMisuse;
        QTest::newRow("syntax") << "SELEKT 1" << QVariantList{} << DatabaseError::kError;
        QTest::newRow("missing table") << "SELECT * FROM nothere" << QVariantList{} << DatabaseError::kError;
    }

    void rejectsBadStatementsAndArguments()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, args);
        QFETCH(int, code);
        const Database db = openNotes(freshPath());
        await(db.insert("notes", {{"body", "kept"}}));
        const auto error = failure(db.rawQuery(sql, args));
        QVERIFY(error);
        QCOMPARE(error->primaryCode(), code);
        QVERIFY(!error->message().isEmpty());
        QCOMPARE(count(db), 1);
        // A trailing semicolon and comment are still one statement.
        QCOMPARE(await(db.rawQuery("SELECT 1; -- done")).size(), 1);
    }

    void failureKindsNameNoMessage_data()
    {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("kind");
        // The code belongs in the kind but the message does not, since it can quote stored data:
        // 'secret' must not appear in the result.
        QTest::newRow("database") << std::make_exception_ptr(DatabaseError(2067, "UNIQUE: notes.body 'secret'"))
                                  << "database error 2067";
        QTest::newRow("our own") << std::make_exception_ptr(sq::Error("bad 'secret'")) << "error";
        QTest::newRow("standard") << std::make_exception_ptr(std::runtime_error("secret")) << "unknown error";
        // An int can be thrown too, so the function must cope with exceptions that do not derive
        // from std::exception.
        QTest::newRow("anything") << std::make_exception_ptr(42) << "unknown error";
    }

    void failureKindsNameNoMessage()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, kind);
        QCOMPARE(sq::failureKind(error), kind);
    }

    void failureKindOfARealFailure()
    {
        const Database db = openNotes(freshPath());
        auto future = db.rawQuery("SELECT * FROM nothere");
        std::exception_ptr error;
        // Gets the exception as a caller would, from the future itself. current_exception() keeps
        // it alive after the handler has ended.
        try {
            future.waitForFinished();
        } catch (...) {
            error = std::current_exception();
        }
        QVERIFY(error);
        QCOMPARE(sq::failureKind(error), QStringLiteral("database error 1"));
    }

    // The steps build on each other. Row 5 is inserted, kept by Ignore, left alone by the failed
    // insert and then replaced, so its body ends as "d"; row 6 comes from an insert without
    // values.
    void helpersReportRowsChanged()
    {
        const Database db = openNotes(freshPath());
        QCOMPARE(await(db.insert("notes", {{"id", 5}, {"body", "a"}})), 5);
        // Id 5 is taken, so nothing is inserted, and the result is 0 and not the id of the earlier
        // insert.
        QCOMPARE(await(db.insert("notes", {{"id", 5}, {"body", "b"}}, Conflict::Ignore)), 0);
        QCOMPARE(failure(db.insert("notes", {{"id", 5}, {"body", "c"}}))->primaryCode(), DatabaseError::kConstraint);
        QCOMPARE(await(db.insert("notes", {{"id", 5}, {"body", "d"}}, Conflict::Replace)), 5);
        // An empty map still inserts a row of defaults; its id is one above the largest so far, 5
        // + 1.
        QCOMPARE(await(db.insert("notes", {})), 6);
        QCOMPARE(await(db.update("notes", {{"tag", "t"}}, "id >= ?", {5})), 2);
        QCOMPARE(await(db.rawUpdate("UPDATE notes SET tag = ? WHERE id = ?", {"u", 99})), 0);
        QCOMPARE(await(db.query("notes", {.where = "id = ?", .whereArgs = {5}})).first().text(u"body"), "d");
        QCOMPARE(await(db.query("notes", {.orderBy = "id DESC", .limit = 1})).first().integer(u"id"), 6);
        // An offset without a limit: skipping row 5 leaves row 6 first.
        QCOMPARE(await(db.query("notes", {.orderBy = "id", .offset = 1})).first().integer(u"id"), 6);
        QCOMPARE(await(db.deleteRows("notes", "id = ?", {5})), 1);
        // Without a condition every row goes, and only row 6 is left by now.
        QCOMPARE(await(db.deleteRows("notes")), 1);
    }

    void createsOrUpgradesWithTheVersion_data()
    {
        QTest::addColumn<int>("storedBefore");  // -1: no file
        QTest::addColumn<int>("wanted");
        QTest::addColumn<QString>("expectedCalls");
        QTest::addColumn<int>("storedAfter");
        QTest::newRow("new file") << -1 << 3 << "create 3" << 3;
        QTest::newRow("older file") << 1 << 3 << "upgrade 1 3" << 3;
        QTest::newRow("same version") << 3 << 3 << "" << 3;
        // Without a downgrade hook the file opens as it is, and both version() and the stored
        // number stay at 5 even though 3 was asked for.
        QTest::newRow("newer file, no downgrade hook") << 5 << 3 << "" << 5;
    }

    void createsOrUpgradesWithTheVersion()
    {
        QFETCH(int, storedBefore);
        QFETCH(int, wanted);
        QFETCH(QString, expectedCalls);
        QFETCH(int, storedAfter);
        const QString path = freshPath();
        if (storedBefore >= 0) {
            const Database seed = await(Database::open(path));
            await(seed.execute(QStringLiteral("CREATE TABLE t (a); PRAGMA user_version = %1").arg(storedBefore)));
            await(seed.close());
        }
        QStringList calls;
        OpenOptions options;
        options.version = wanted;
        // The hooks write to the local list by reference. That works because they run as part of
        // opening, and await() returns only once that is over.
        options.onCreate = [&](Transaction& t, int v) {
            calls << QStringLiteral("create %1").arg(v);
            t.execute("CREATE TABLE t (a, b)");
        };
        options.onUpgrade = [&](Transaction& t, int from, int to) {
            calls << QStringLiteral("upgrade %1 %2").arg(from).arg(to);
            t.execute("ALTER TABLE t ADD COLUMN b");
        };
        const Database db = await(Database::open(path, options));
        QCOMPARE(calls.join(", "), expectedCalls);
        QCOMPARE(db.version(), storedAfter);
        // The seeded table has only column a, while either hook leaves a column b, so b is there
        // exactly when a hook ran.
        QCOMPARE(hasColumn(db, "t", "b"), !expectedCalls.isEmpty());
        await(db.close());
        QCOMPARE(storedVersion(path), storedAfter);
    }

    void failedUpgradeLeavesFileAsItWas_data()
    {
        QTest::addColumn<bool>("sqlError");
        QTest::newRow("sql error in the hook") << true;
        QTest::newRow("exception of the hook") << false;
    }

    void failedUpgradeLeavesFileAsItWas()
    {
        QFETCH(bool, sqlError);
        const QString path = freshPath();
        const Database seed = openNotes(path);
        await(seed.insert("notes", {{"body", "before"}}));
        await(seed.close());

        OpenOptions options;
        options.version = 2;
        // The hook changes both the schema and a row before it fails, so the checks below show
        // that the rollback covers both kinds of change.
        options.onUpgrade = [sqlError](Transaction& t, int, int) {
            t.execute("ALTER TABLE notes ADD COLUMN colour INTEGER NOT NULL DEFAULT 0");
            t.update("notes", {{"body", "changed"}});
            if (sqlError)
                t.execute("ALTER TABLE nothere ADD COLUMN x");
            throw std::runtime_error("upgrade failed");
        };
        QFuture<Database> opening = Database::open(path, options);
        if (sqlError) {
            const auto error = failure(opening);
            QVERIFY(error);
            QCOMPARE(error->primaryCode(), DatabaseError::kError);
        } else {
            // An exception that is not a DatabaseError must reach the caller with its own type,
            // which failure() would hide.
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, await(opening));
        }

        QCOMPARE(storedVersion(path), 1);
        // The file is still at version 1, so this open creates nothing and shows the old table as
        // it was left.
        const Database after = openNotes(path);
        QVERIFY(!hasColumn(after, "notes", "colour"));
        QCOMPARE(await(after.query("notes")).first().text(u"body"), "before");
        QCOMPARE(after.version(), 1);
    }

    void failedCreateLeavesNoSchema()
    {
        const QString path = freshPath();
        OpenOptions options;
        options.version = 1;
        // The second statement fails because the table exists by then, so the first one, which
        // succeeded, has to be undone.
        options.onCreate = [](Transaction& t, int) {
            t.execute("CREATE TABLE a (x)");
            t.execute("CREATE TABLE a (x)");
        };
        QVERIFY(failure(Database::open(path, options)));
        // Version 0 means the next open can run onCreate again from a clean start, provided that
        // the schema is empty too.
        QCOMPARE(storedVersion(path), 0);
        const Database db = await(Database::openReadOnly(path));
        QCOMPARE(await(db.rawQuery("SELECT name FROM sqlite_master")).size(), 0);
    }

    void transactionCommitsOrRollsBack_data()
    {
        addExecutions();
    }

    void transactionCommitsOrRollsBack()
    {
        QFETCH(DatabaseExecution, execution);
        const Database db = openNotes(freshPath(), execution);

        // The function's return value becomes the future's result: the second insert into an empty
        // table gets id 2.
        const qint64 id = await(db.transaction([](Transaction& t) {
            t.insert("notes", {{"body", "one"}});
            return t.insert("notes", {{"body", "two"}});
        }));
        QCOMPARE(id, 2);

        // A failing statement ends the transaction: the insert before it is undone.
        const auto constraint = failure(db.transaction([](Transaction& t) {
            t.insert("notes", {{"body", "three"}});
            t.insert("notes", {{"id", 1}, {"body", "duplicate"}});
        }));
        QVERIFY(constraint);
        QCOMPARE(constraint->primaryCode(), DatabaseError::kConstraint);
        QCOMPARE(count(db), 2);

        // The function's own exception comes back as it was thrown.
        QFuture<void> thrown = db.transaction([](Transaction& t) {
            t.deleteRows("notes");
            throw std::logic_error("changed my mind");
        });
        QVERIFY_THROWS_EXCEPTION(std::logic_error, await(thrown));
        QCOMPARE(count(db), 2);

        // An error caught inside the function does not undo the rest.
        await(db.transaction([](Transaction& t) {
            // Id 1 is taken. SQLite's default conflict handling undoes only the failing statement
            // and keeps the transaction open, so the next insert still commits and the count goes
            // from 2 to 3.
            try {
                t.insert("notes", {{"id", 1}});
            } catch (const DatabaseError&) {
            }
            t.insert("notes", {{"body", "after a caught error"}});
        }));
        QCOMPARE(count(db), 3);

        // A function that ends the transaction itself is misuse, reported as an error.
        QVERIFY(failure(db.transaction([](Transaction& t) { t.execute("COMMIT"); })));
        // A later transaction must still work, so the misuse before it may not leave the
        // connection stuck in a half-ended state.
        QVERIFY(await(db.transaction([](Transaction& t) { return t.rawQuery("SELECT 1").size(); })) == 1);
    }

    void batchRunsAsOneUnit_data()
    {
        addExecutions();
    }

    void batchRunsAsOneUnit()
    {
        QFETCH(DatabaseExecution, execution);
        const Database db = openNotes(freshPath(), execution);
        Batch batch;
        batch.insert("notes", {{"body", "a"}});
        batch.rawInsert("INSERT INTO notes (body) VALUES (?)", {"b"});
        batch.update("notes", {{"tag", "x"}}, "body = ?", {"a"});
        batch.execute("CREATE INDEX notes_tag ON notes (tag)");
        batch.query("notes", {.columns = {"body"}, .orderBy = "id"});
        batch.deleteRows("notes", "body = ?", {"b"});
        // There is one result per operation, in the order they were added, so positions in the
        // list match the calls above.
        const QVariantList results = await(db.batch(batch));
        QCOMPARE(results.size(), 6);
        QCOMPARE(results.at(0).toLongLong(), 1);
        QCOMPARE(results.at(1).toLongLong(), 2);
        QCOMPARE(results.at(2).toInt(), 1);
        // A plain statement has nothing to report; its invalid entry keeps the later results in
        // their places.
        QVERIFY(!results.at(3).isValid());
        // The query stands before the delete and therefore still sees both rows.
        QCOMPARE(results.at(4).value<SqlRows>().size(), 2);
        QCOMPARE(results.at(5).toInt(), 1);

        Batch failing;
        failing.insert("notes", {{"body", "c"}});
        failing.insert("notes", {{"id", 1}, {"body", "duplicate"}});
        failing.insert("notes", {{"body", "d"}});
        QCOMPARE(failure(db.batch(failing))->primaryCode(), DatabaseError::kConstraint);
        // The first batch left only row "a". "c" was inserted before the duplicate id failed and
        // had to be rolled back, and "d" was never reached.
        QCOMPARE(count(db), 1);
    }

    // The numbers select the case in the test's switch, so both lists must be changed together.
    void readOnlyRejectsWrites_data()
    {
        QTest::addColumn<int>("operation");
        QTest::newRow("insert") << 0;
        QTest::newRow("update") << 1;
        QTest::newRow("delete") << 2;
        QTest::newRow("create table") << 3;
        QTest::newRow("write in a transaction") << 4;
        QTest::newRow("batch") << 5;
    }

    void readOnlyRejectsWrites()
    {
        QFETCH(int, operation);
        const QString path = freshPath();
        // The file has to be created by a writable handle first, as a read-only open does not
        // create one.
        const Database writer = openNotes(path);
        await(writer.insert("notes", {{"body", "packaged"}}));
        await(writer.close());

        const Database db = await(Database::openReadOnly(path));
        QVERIFY(db.isReadOnly());
        std::optional<DatabaseError> error;
        switch (operation) {
        case 0: error = failure(db.insert("notes", {{"body", "x"}})); break;
        case 1: error = failure(db.update("notes", {{"body", "x"}})); break;
        case 2: error = failure(db.deleteRows("notes")); break;
        case 3: error = failure(db.execute("CREATE TABLE more (x)")); break;
        // Here the write fails inside the function, and the error still has to come out through
        // the transaction's future.
        case 4: error = failure(db.transaction([](Transaction& t) { t.deleteRows("notes"); })); break;
        case 5: {
            Batch batch;
            batch.deleteRows("notes");
            error = failure(db.batch(batch));
            break;
        }
        }
        QVERIFY(error);
        QCOMPARE(error->primaryCode(), DatabaseError::kReadOnly);
        QCOMPARE(await(db.query("notes")).first().text(u"body"), "packaged");
    }

    void openFailuresAreErrors()
    {
        const QString missing = m_folders.file("db/missing.db");
        const auto notThere = failure(Database::openReadOnly(missing));
        QVERIFY(notThere);
        QCOMPARE(notThere->primaryCode(), DatabaseError::kCantOpen);
        // The failed attempt must not leave an empty file behind, which a later open would take
        // for a new database.
        QVERIFY(!QFile::exists(missing));

        const QString garbage = m_folders.file("db/garbage.db");
        QFile file(garbage);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The content matters: SQLite treats a zero-length file as an empty database, whereas
        // these bytes lack its header.
        file.write(QByteArray(4096, 'g'));
        file.close();
        const auto notADatabase = failure(Database::open(garbage, 1, nullptr, nullptr));
        QVERIFY(notADatabase);
        QCOMPARE(notADatabase->primaryCode(), DatabaseError::kNotADatabase);

        // A handle that was never opened still returns a future, and the error arrives through it
        // like any other.
        QCOMPARE(failure(Database().rawQuery("SELECT 1"))->code(), DatabaseError::kMisuse);
        QVERIFY(!Database().isOpen());
    }

    void runsInlineInTestMode()
    {
        const Database db = openNotes(freshPath());
        QFuture<SqlRows> rows = db.rawQuery("SELECT 1");
        // Checked without waiting, because the work has to be finished by the time the call
        // returns.
        QVERIFY(rows.isFinished());
        QFuture<qint64> inserted = db.insert("notes", {{"body", "x"}});
        QVERIFY(inserted.isFinished());
        QCOMPARE(inserted.result(), 1);
    }

    void queuedWorkKeepsItsOrder()
    {
        const Database db = openNotes(freshPath(), DatabaseExecution::Worker);
        QList<QFuture<qint64>> inserts;
        QList<QFuture<SqlRows>> counts;
        // The continuations run in whichever thread finishes the future, or in this one if it is
        // finished already, so the list needs a lock.
        QMutex mutex;
        QList<int> finished;
        for (int i = 0; i < 200; ++i) {
            // Each insert is followed at once by a count without waiting. If the order holds, the
            // count queued in round i sees exactly i + 1 rows.
            inserts << db.insert("notes", {{"body", i}});
            counts << db.rawQuery("SELECT COUNT(*) FROM notes");
            counts.last().then(QtFuture::Launch::Sync, [&, i](const SqlRows&) {
                QMutexLocker lock(&mutex);
                finished << i;
            });
        }
        for (int i = 0; i < 200; ++i) {
            QCOMPARE(await(inserts.at(i)), i + 1);
            QCOMPARE(await(counts.at(i)).first().at(0).toLongLong(), i + 1);
        }
        // A count can be seen as finished before its continuation has run, so the list is read
        // only after the close, which waits for the work queued ahead of it.
        await(db.close());
        QMutexLocker lock(&mutex);
        QCOMPARE(finished.size(), 200);
        QVERIFY(std::is_sorted(finished.cbegin(), finished.cend()));
    }

    void takesWorkFromManyThreads()
    {
        const Database db = openNotes(freshPath(), DatabaseExecution::Worker);
        QList<QThread*> threads;
        for (int t = 0; t < 4; ++t) {
            // Each thread captures its own copy of the handle, and all the copies work on the same
            // database: 4 threads with 50 inserts each make 200 rows.
            threads << QThread::create([db, t] {
                for (int i = 0; i < 50; ++i)
                    await(db.insert("notes", {{"body", t}, {"tag", QString::number(i)}}));
            });
            threads.last()->start();
        }
        for (QThread* thread : threads) {
            // The time limit turns a deadlock into a failed test. The thread must have ended
            // before it is deleted.
            QVERIFY(thread->wait(30000));
            delete thread;
        }
        QCOMPARE(count(db), 200);
    }

    void closeFinishesPendingWorkFirst()
    {
        const QString path = freshPath();
        const Database db = openNotes(path, DatabaseExecution::Worker);
        QList<QFuture<qint64>> pending;
        for (int i = 0; i < 50; ++i)
            pending << db.insert("notes", {{"body", i}});
        QFuture<void> closing = db.close();
        // The handle counts as closed as soon as close() is called, even while queued inserts are
        // still running, so the late insert is refused and not queued behind them.
        QVERIFY(!db.isOpen());
        const auto late = failure(db.insert("notes", {{"body", "late"}}));
        QVERIFY(late);
        QCOMPARE(late->code(), DatabaseError::kMisuse);
        await(closing);
        // No waiting here: once the close is done, each earlier insert must already hold its
        // result.
        for (const auto& f : pending)
            QVERIFY(f.isFinished() && f.resultCount() == 1);
        await(db.close());  // closing again is harmless

        const Database again = openNotes(path);
        // Read back from the file, the 50 accepted rows are there and the late one is not.
        QCOMPARE(count(again), 50);
    }

    void droppingTheLastHandleFinishesPendingWork_data()
    {
        addExecutions();
    }

    void droppingTheLastHandleFinishesPendingWork()
    {
        QFETCH(DatabaseExecution, execution);
        const QString path = freshPath();
        QList<QFuture<qint64>> pending;
        {
            // The only handle ends with this block while its futures live on, so the queued
            // inserts have to finish without it.
            const Database db = openNotes(path, execution);
            for (int i = 0; i < 50; ++i)
                pending << db.insert("notes", {{"body", i}});
        }
        // Ids start at 1 in a new table, so a positive id means that the insert really ran.
        for (const auto& f : pending)
            QVERIFY(await(f) > 0);
        QCOMPARE(count(openNotes(path)), 50);
    }
};

// The class is defined in a .cpp file, so moc's output has to be included after it for Q_OBJECT to
// link.
QTEST_GUILESS_MAIN(DatabaseTest)
#include "tst_database.moc"
