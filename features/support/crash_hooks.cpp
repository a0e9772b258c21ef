/*
 * Feeds errors from four sources to one crash reporter: critical and fatal log messages, uncaught
 * exceptions, and QML engine warnings, the last two turned into a common form by helpers.
 * Installing saves the previous message and terminate handlers, and ours call them after
 * recording, so existing output continues. Ordinary errors from other threads are queued to the UI
 * thread, while those that end the program are recorded on the spot. A per-thread flag stops an
 * error raised during recording from being recorded again.
 */
#include "features/support/crash_hooks.h"

#include "core/registry/service_registry.h"
#include "packages/app_support/crash_reporter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QtGlobal>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlError>

#include <cstdio>
#include <typeinfo>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif __has_include(<execinfo.h>)
#include <execinfo.h>
#define SQ_HAS_EXECINFO 1
#endif

namespace sq {

namespace {

// Not owned: it has to outlive the hooks, which use it until uninstallForTesting. Null means not
// installed.
CrashReporter* g_hookedReporter = nullptr;
QtMessageHandler g_handlerBeforeCrashes = nullptr;
std::terminate_handler g_terminateBeforeCrashes = nullptr;
QList<QPointer<QQmlEngine>> g_watchedEngines;
QList<QMetaObject::Connection> g_engineConnections;
// An error met while this thread records (the reporter's own) is only handed on.
thread_local bool t_recording = false;

bool onCrashUiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Records on the calling thread, or does nothing when no reporter is installed or this thread is
// already recording. Without that check, a critical message logged by the reporter would come back
// through crashMessageHandler and recurse.
void recordNow(const CaughtError& error, const QString& stack)
{
    if (!g_hookedReporter || t_recording)
        return;
    t_recording = true;
    try {
        // Exceptions stop here because callers include the message handler, where a throw would
        // surface in whatever code happened to log.
        g_hookedReporter->record(error, stack);
    } catch (...) {
    }
    t_recording = false;
}

// The reporter is the UI thread's: errors of other threads go there in turn.
void recordOnUiThread(const CaughtError& error, const QString& stack)
{
    if (onCrashUiThread()) {
        recordNow(error, stack);
        return;
    }
    // The lambda copies both values, since the caller's references are gone when the event runs.
    // With no application object there is no thread to send to, and the error is dropped.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [error, stack] { recordNow(error, stack); }, Qt::QueuedConnection);
}

void crashMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Lower levels, warnings included, are only handed on.
    if ((type == QtCriticalMsg || type == QtFatalMsg) && !t_recording) {
        QString stack;
        // Builds a single frame from the log call's place. The column is given as 0 because the
        // log context has none. Without a file name the stack stays empty.
        if (context.file)
            stack = QStringLiteral("#0 %1 (%2:%3:0)")
                        .arg(context.function ? QString::fromUtf8(context.function) : QStringLiteral("log"),
                             crashFramePlace(QString::fromUtf8(context.file)))
                        .arg(context.line);
        const CaughtError error{std::nullopt, message};
        // A fatal message ends the program when the handlers return: only the UI thread can
        // still write its report.
        if (type == QtFatalMsg) {
            // On another thread a queued call would not run before the program ends, so there the
            // message is only handed on.
            if (onCrashUiThread())
                recordNow(error, stack);
        } else {
            recordOnUiThread(error, stack);
        }
    }
    // Reached for every message, recorded or not, so the log is the same as without the hooks.
    if (g_handlerBeforeCrashes)
        g_handlerBeforeCrashes(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Raw return addresses: the report keeps them as they are.
QString platformBacktrace()
{
    QString lines;
#if defined(Q_OS_WIN) || defined(SQ_HAS_EXECINFO)
    // At most 40 frames are taken; deeper callers are left out.
    void* frames[40];
#if defined(Q_OS_WIN)
    // The first argument skips this function's own frame.
    const int count = int(RtlCaptureStackBackTrace(1, 40, frames, nullptr));
#else
    const int count = backtrace(frames, 40);
#endif
    // Each address is padded to 16 hex digits: 0x401000 in frame 0 gives "#0 abs
    // 0000000000401000".
    for (int i = 0; i < count; ++i)
        lines += QStringLiteral("#%1 abs %2\n").arg(i).arg(quintptr(frames[i]), 16, 16, QLatin1Char('0'));
#endif
    return lines;
}

void crashTerminateHandler()
{
    // Recorded where the program ends, at once: the queue is written before the handler
    // before ours runs.
    if (g_hookedReporter && !t_recording) {
        // Set by hand because recordNow is not used here; it keeps messages logged during the
        // recording from being recorded as well.
        t_recording = true;
        try {
            g_hookedReporter->record(caughtException(std::current_exception()), platformBacktrace());
        } catch (...) {
        }
        t_recording = false;
    }
    if (g_terminateBeforeCrashes)
        g_terminateBeforeCrashes();
    // Reached when there was no earlier handler or it returned: a terminate handler must not
    // return.
    std::abort();
}

} // namespace

CaughtError caughtException(std::exception_ptr error)
{
    if (!error)
        return {std::nullopt, QStringLiteral("terminate called without an active exception")};
    try {
        // Rethrowing is the way to look inside an exception_ptr. As the catch is by reference,
        // typeid gives the real type, for example std::runtime_error rather than std::exception.
        // Anything not derived from std::exception yields an empty error.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return {detail::demangledTypeName(typeid(e)), QString::fromUtf8(e.what())};
    } catch (...) {
    }
    return {};
}

// Shortens a path to start at the first segment named in ownCrashPackages. If "features" is one,
// "C:\src\features\a\b.cpp" becomes "package:features/a/b.cpp". With no match only the file name
// is kept, so folders of the build machine stay out, and an empty path gives "unknown".
QString crashFramePlace(const QString& path)
{
    QString clean = path;
    clean.replace(u'\\', u'/');
    // "qrc:/qt/qml/Qirfa/…" and the files of this tree both name their room.
    const QStringList segments = clean.split(u'/', Qt::SkipEmptyParts);
    // Stops before the last segment, so a file that merely has a package's name does not match.
    for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
        if (ownCrashPackages().contains(segments.at(i)))
            return QStringLiteral("package:") + segments.mid(i).join(u'/');
    }
    return segments.isEmpty() ? QStringLiteral("unknown") : segments.last();
}

QString crashFramePlace(const QUrl& url)
{
    // A "qrc:" address is not a local file, so its path part is used.
    return crashFramePlace(url.isLocalFile() ? url.toLocalFile() : url.path());
}

CaughtViewError caughtViewError(const QQmlError& error)
{
    CaughtViewError caught;
    caught.error.text = error.description();
    // Debug and information messages are marked so that watch skips them.
    caught.silent = error.messageType() == QtDebugMsg || error.messageType() == QtInfoMsg;
    // Unknown lines and columns are negative in QQmlError and are written as 0.
    if (!error.url().isEmpty())
        caught.stack = QStringLiteral("#0 qml (%1:%2:%3)")
                           .arg(crashFramePlace(error.url()))
                           .arg(qMax(error.line(), 0))
                           .arg(qMax(error.column(), 0));
    return caught;
}

void CrashHooks::install(CrashReporter* reporter)
{
    // The first reporter wins; a second install would save our own handlers as the earlier ones,
    // and they would then call themselves without end.
    if (g_hookedReporter || !reporter)
        return;
    g_hookedReporter = reporter;
    g_handlerBeforeCrashes = qInstallMessageHandler(crashMessageHandler);
    g_terminateBeforeCrashes = std::set_terminate(crashTerminateHandler);
}

bool CrashHooks::isInstalled()
{
    return g_hookedReporter != nullptr;
}

void CrashHooks::watch(QQmlEngine* engine)
{
    if (!engine)
        return;
    // An engine watched twice would have each warning recorded twice. The guarded pointers turn
    // null when an engine dies, so a new one at the same address is not taken for it.
    for (const QPointer<QQmlEngine>& known : std::as_const(g_watchedEngines)) {
        if (known == engine)
            return;
    }
    g_watchedEngines.append(engine);
    // Heard from now on, recorded once a reporter is installed. Listening changes nothing: the
    // engine prints its warnings as before.
    g_engineConnections.append(QObject::connect(engine, &QQmlEngine::warnings, engine, [](const QList<QQmlError>& errors) {
        for (const QQmlError& error : errors) {
            const CaughtViewError caught = caughtViewError(error);
            if (!caught.silent)
                recordNow(caught.error, caught.stack);
        }
    }));
}

void CrashHooks::uninstallForTesting()
{
    // Only after an install are the saved handlers meaningful; otherwise the nulls would replace
    // handlers set by others.
    if (g_hookedReporter) {
        qInstallMessageHandler(g_handlerBeforeCrashes);
        std::set_terminate(g_terminateBeforeCrashes);
    }
    for (const QMetaObject::Connection& connection : std::as_const(g_engineConnections))
        QObject::disconnect(connection);
    g_engineConnections.clear();
    // Forgetting the engines along with their connections lets a later watch connect them again.
    g_watchedEngines.clear();
    g_handlerBeforeCrashes = nullptr;
    g_terminateBeforeCrashes = nullptr;
    g_hookedReporter = nullptr;
}

} // namespace sq
