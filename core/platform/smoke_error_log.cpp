/*
 * Records critical failures in a flushed text file by hooking Qt's message handler and the C++
 * terminate handler. install() opens the file and sets the hooks once; both hooks build a record
 * through append() and then pass control to the handlers they replaced. The file pointer is shared
 * between threads, and g_mutex guards its writes, its replacement and its closing.
 */
#include "core/platform/smoke_error_log.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QtGlobal>

#include <cstdio>
#include <exception>
#include <mutex>

namespace sq {

namespace {

std::mutex g_mutex;
std::FILE* g_file = nullptr;
QtMessageHandler g_previousHandler = nullptr;
std::terminate_handler g_previousTerminate = nullptr;
bool g_hooksInstalled = false;
// One flag per thread, so a message logged by another thread during a write is still recorded.
thread_local bool t_inHandler = false;

QString localTime()
{
    return QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
}

// The caller must hold g_mutex. It takes no lock itself because install() calls it with the mutex
// already held, and std::mutex is not recursive.
void writeLocked(const QByteArray& bytes)
{
    if (!g_file)
        return;
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), g_file);
    std::fflush(g_file);
}

bool isEngineWarning(const char* category)
{
    const QByteArrayView name(category ? category : "");
    return name == "qml" || name == "js" || name.startsWith("qt.qml");
}

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // A write that itself logs must not come back here.
    if (!t_inHandler) {
        t_inHandler = true;
        QString label;
        if (type == QtCriticalMsg)
            label = QStringLiteral("QtCritical");
        else if (type == QtFatalMsg)
            label = QStringLiteral("QtFatal");
        else if (type == QtWarningMsg && isEngineWarning(context.category))
            label = QStringLiteral("QtWarning");
        // Messages without a label, such as debug output or a warning outside the QML engine, skip
        // the record but are still forwarded below.
        if (!label.isEmpty()) {
            const QByteArrayView category(context.category ? context.category : "");
            if (!category.isEmpty() && category != "default")
                label += QLatin1Char(' ') + QString::fromUtf8(category);
            QString stack;
            if (context.file)
                stack = QStringLiteral("at %1:%2").arg(QString::fromUtf8(context.file)).arg(context.line);
            // Recorded before forwarding, since a fatal message may end the process once the
            // handlers have run.
            SmokeErrorLog::append(label, message, stack);
        }
        t_inHandler = false;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void terminateHandler()
{
    QString text = QStringLiteral("terminate called without an active exception");
    // For an uncaught exception the runtime keeps it current here, so rethrowing it gives access
    // to its text. A direct call to std::terminate leaves the pointer null and the default text in
    // place.
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            text = QString::fromUtf8(e.what());
        } catch (...) {
            text = QStringLiteral("unknown exception");
        }
    }
    SmokeErrorLog::append(QStringLiteral("Uncaught"), text, QString());
    if (g_previousTerminate)
        g_previousTerminate();
    // A terminate handler must not return, so this ends the process if no earlier handler did.
    std::abort();
}

} // namespace

void SmokeErrorLog::installFromEnvironment()
{
    const QString path = qEnvironmentVariable("SQ_SMOKE_LOG");
    if (path.isEmpty())
        return;
    install(path);
}

bool SmokeErrorLog::install(const QString& path)
{
    {
        std::lock_guard lock(g_mutex);
        if (g_file)
            std::fclose(g_file);
#if defined(Q_OS_WIN)
        g_file = _wfopen(reinterpret_cast<const wchar_t*>(path.utf16()), L"wb");
#else
        g_file = std::fopen(QFile::encodeName(path).constData(), "wb");
#endif
        if (!g_file) {
            std::fprintf(stderr, "smoke log: cannot write %s\n", qPrintable(path));
            return false;
        }
        writeLocked(QStringLiteral("started %1\n").arg(localTime()).toUtf8());
        // A second install only changes the file. Hooking again would save messageHandler as its
        // own predecessor, and forwarding would then recurse without end.
        if (g_hooksInstalled)
            return true;
        g_hooksInstalled = true;
    }
    g_previousHandler = qInstallMessageHandler(messageHandler);
    g_previousTerminate = std::set_terminate(terminateHandler);
    return true;
}

void SmokeErrorLog::append(const QString& label, const QString& text, const QString& stack)
{
    // The four values are substituted in one pass, so a "%1" inside an error's text stays as it
    // is.
    const QString record = QStringLiteral("--- %1 %2\n%3\n%4\n").arg(label, localTime(), text, stack);
    std::lock_guard lock(g_mutex);
    writeLocked(record.toUtf8());
}

void SmokeErrorLog::uninstallForTesting()
{
    std::lock_guard lock(g_mutex);
    if (g_hooksInstalled) {
        qInstallMessageHandler(g_previousHandler);
        std::set_terminate(g_previousTerminate);
        g_previousHandler = nullptr;
        g_previousTerminate = nullptr;
        g_hooksInstalled = false;
    }
    if (g_file) {
        std::fclose(g_file);
        g_file = nullptr;
    }
}

} // namespace sq
