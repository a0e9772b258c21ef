#pragma once

// What the support tests share: waiting for a future on the event loop, and a log catcher that
// keeps every line the code under test writes.

#include <QtCore/QFuture>
#include <QtCore/QMutex>
#include <QtCore/QStringList>
#include <QtTest/QTest>

#include <exception>
#include <stdexcept>

namespace sq::support_testing {

template <class T>
T awaitFuture(QFuture<T> future, int ms = 20000)
{
    if (!QTest::qWaitFor([&future] { return future.isFinished(); }, ms))
        throw std::runtime_error("the future did not finish");
    if constexpr (!std::is_void_v<T>)
        return future.result();
    else
        future.waitForFinished();
}

// The failure a future ended with, rethrown inside a caller's try, or null.
template <class T>
std::exception_ptr failureOf(QFuture<T> future, int ms = 20000)
{
    try {
        awaitFuture(future, ms);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Every message Qt's log receives while it lives (then passed on to the handler before it).
class LogCatcher
{
public:
    LogCatcher()
    {
        current() = this;
        m_previous = qInstallMessageHandler(&LogCatcher::handle);
    }
    ~LogCatcher()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    QString all() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines.join(u'\n');
    }

private:
    static LogCatcher*& current()
    {
        static LogCatcher* catcher = nullptr;
        return catcher;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (LogCatcher* c = current()) {
            {
                QMutexLocker lock(&c->m_mutex);
                c->m_lines.append(message);
            }
            if (c->m_previous)
                c->m_previous(type, context, message);
        }
    }

    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};

} // namespace sq::support_testing
