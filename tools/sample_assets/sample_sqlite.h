#pragma once

// A small SQLite writer for the sample databases: a file in a scratch folder, written in one
// transaction with the journal off, then read back as bytes. Equal statements in equal order
// give equal files. Failures throw std::runtime_error naming the database.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVariant>

#include <initializer_list>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace sq::sample_assets {

class SampleSqlite
{
public:
    // `name` ("quran.db") names the database in errors and its file in the scratch folder.
    explicit SampleSqlite(const QString& name);
    ~SampleSqlite();
    SampleSqlite(const SampleSqlite&) = delete;
    SampleSqlite& operator=(const SampleSqlite&) = delete;

    void exec(const char* sql);

    // One prepared statement, bound and stepped row after row.
    class Statement
    {
    public:
        Statement(SampleSqlite& db, const char* sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        // Binds the values in order (int, qint64, double, QString, or a null QVariant) and steps
        // once.
        void insert(std::initializer_list<QVariant> values);

    private:
        SampleSqlite& m_db;
        sqlite3_stmt* m_statement = nullptr;
    };

    // Commits, closes and returns the file's bytes.
    QByteArray finish();

    [[noreturn]] void fail(const std::string& what) const;

private:
    friend class Statement;
    QString m_name;
    QTemporaryDir m_scratch;
    QString m_path;
    sqlite3* m_db = nullptr;
};

} // namespace sq::sample_assets
