/*
 * Holds the one shared thread pool and turns what a job threw into an error with readable text.
 */
#include "core/async/run_in_worker.h"

#include <QtCore/QThread>

#include <algorithm>

namespace sq {

QThreadPool& workerPool()
{
    // Destroyed at exit, which waits for the bodies still running.
    static QThreadPool pool;
    // A static initialiser runs once, even when several threads make the first call together.
    static const bool configured = [] {
        pool.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        pool.setObjectName(QStringLiteral("sq workers"));
        return true;
    }();
    Q_UNUSED(configured);
    return pool;
}

namespace detail {

std::exception_ptr workerFailure(const QString& label, std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception&) {
        // The original pointer keeps the concrete type; only other throws are replaced.
        return error;
    } catch (...) {
        return std::make_exception_ptr(WorkerError(label + QStringLiteral(": unknown error")));
    }
}

} // namespace detail

} // namespace sq
