/*
 * Builds one SQLite database in a scratch folder and hands it back as bytes. The constructor opens
 * the file and begins a transaction, exec() and Statement work on that same connection, and
 * finish() commits, closes and reads the file. A Statement keeps a reference to its database and
 * must be destroyed before finish(), because SQLite refuses to close a connection with live
 * statements. After finish() there is no connection left to write to.
 */
#include "tools/sample_assets/sample_sqlite.h"

#include <QtCore/QFile>

#include <sqlite3.h>
#include <stdexcept>

namespace sq::sample_assets {

SampleSqlite::SampleSqlite(const QString& name)
    : m_name(name)
{
    if (!m_scratch.isValid())
        throw std::runtime_error("no scratch folder for " + name.toStdString());
    m_path = m_scratch.filePath(name);
    if (sqlite3_open_v2(m_path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        fail("open");
    exec("PRAGMA journal_mode=OFF");
    // The page size takes effect only while the database is still empty, so it is set before
    // anything creates a table.
    exec("PRAGMA page_size=4096");
    exec("BEGIN");
}

SampleSqlite::~SampleSqlite()
{
    if (m_db)
        sqlite3_close(m_db);
}

void SampleSqlite::exec(const char* sql)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sql);
}

void SampleSqlite::fail(const std::string& what) const
{
    throw std::runtime_error(m_name.toStdString() + ": " + what + ": " + (m_db ? sqlite3_errmsg(m_db) : "no database"));
}

QByteArray SampleSqlite::finish()
{
    exec("COMMIT");
    sqlite3_close(m_db);
    // Null tells the destructor that the connection is already closed.
    m_db = nullptr;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read back " + m_name.toStdString());
    return file.readAll();
}

SampleSqlite::Statement::Statement(SampleSqlite& db, const char* sql)
    : m_db(db)
{
    if (sqlite3_prepare_v2(db.m_db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
        db.fail(sql);
}

SampleSqlite::Statement::~Statement()
{
    sqlite3_finalize(m_statement);
}

void SampleSqlite::Statement::insert(std::initializer_list<QVariant> values)
{
    // SQLite numbers its parameters from 1.
    int index = 1;
    for (const QVariant& value : values) {
        if (!value.isValid() || value.isNull()) {
            sqlite3_bind_null(m_statement, index);
        } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
            sqlite3_bind_int64(m_statement, index, value.toLongLong());
        } else if (value.typeId() == QMetaType::Double) {
            sqlite3_bind_double(m_statement, index, value.toDouble());
        } else {
            const QByteArray utf8 = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the text, since utf8 is gone before the step
            // below.
            sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        ++index;
    }
    if (sqlite3_step(m_statement) != SQLITE_DONE)
        m_db.fail("insert");
    // A stepped statement takes new bindings only after a reset; clearing them leaves null, not
    // the last row's value, wherever a shorter row follows.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

} // namespace sq::sample_assets
