#pragma once

// The connection and its queue, seen only by the room's own sources.

#include "core/database/database.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct sqlite3;
struct sqlite3_stmt;

namespace sq::internal {

struct StepResult
{
    qint64 changes = 0;
    qint64 lastRowId = 0;
};

// One sqlite3 handle. Used by one thread at a time: the channel's worker, or in inline mode
// the callers' thread.
class Connection
{
public:
    Connection(QString path, const OpenOptions& options, bool inlineMode);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the file and brings its schema to the wanted version; throws.
    void open(const OpenOptions& options);
    void close();

    SqlRows query(const QString& sql, const QVariantList& args);
    StepResult run(const QString& sql, const QVariantList& args);
    void script(const QString& sql);
    void runInTransaction(const std::function<void(Transaction&)>& fn);
    void runWithoutTransaction(const std::function<void(Transaction&)>& fn);

    const QString& path() const { return m_path; }
    bool readOnly() const { return m_readOnly; }
    int version() const { return m_version.load(); }

private:
    [[noreturn]] void fail(int rc) const;
    sqlite3_stmt* prepareOne(const QString& sql);
    void bind(sqlite3_stmt* statement, const QVariantList& args);
    void requireOpen() const;
    int readVersion();
    void migrate(const OpenOptions& options);

    QString m_path;
    bool m_readOnly;
    bool m_inline;
    sqlite3* m_db = nullptr;
    std::atomic<int> m_version{0};
};

class Channel
{
public:
    Channel(std::shared_ptr<Connection> connection, bool inlineMode);
    ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // False once closing has begun.
    bool post(Job job);
    // Queues the last job; nothing is accepted after it. False when already closing.
    bool postFinal(Job job);
    bool isAccepting() const;
    const Connection& connection() const { return *m_connection; }

private:
    struct Queue
    {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<Job> jobs;
        bool accepting = true;
    };
    static void workerLoop(std::shared_ptr<Queue> queue, std::shared_ptr<Connection> connection);

    std::shared_ptr<Connection> m_connection;
    std::shared_ptr<Queue> m_queue;
    bool m_inline;
    std::recursive_mutex m_inlineMutex;  // serialises inline jobs; a job may post another
    std::thread m_thread;
};

} // namespace sq::internal
