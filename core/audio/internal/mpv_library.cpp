/*
 * Finds libmpv, loads it at run time and fills the table of its client functions, once for the
 * process. chooseLocked() settles the names, then load() tries them in order and keeps the first
 * library that has every function. Both results, good or bad, stay in one static Loaded behind
 * stateMutex(), so later calls only read them back.
 */
#include "core/audio/internal/mpv_library.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QLibrary>
#include <QtCore/QMutex>
#include <QtCore/QStringList>
#include <QtCore/QThread>

namespace sq::mpv {

namespace {

// chosen and tried turn true once and are not reset, so a failed load is as final as a good one.
struct Loaded
{
    bool chosen = false;
    // The names load() tries, and why there are none.
    QStringList names;
    QStringList passedOver;
    QString chooseWhy;
    bool tried = false;
    bool ok = false;
    bool inWorker = false;
    QString why;
    Library library;
    // Keeps the library mapped; the function pointers in the field above lead into it and would
    // dangle after an unload.
    QLibrary handle;
};

Loaded& loaded()
{
    static Loaded instance;
    return instance;
}

QMutex& stateMutex()
{
    static QMutex mutex;
    return mutex;
}

QStringList& namesForTesting()
{
    static QStringList names;
    return names;
}

QStringList candidateNames()
{
    // Test names replace the whole list, the environment's path included, so a test of a missing
    // library cannot find an installed one.
    if (!namesForTesting().isEmpty())
        return namesForTesting();
    QStringList names;
    // The path asked for only goes first; the platform's names still follow it as a fallback.
    const QString asked = qEnvironmentVariable("LIBMPV_LIBRARY_PATH");
    if (!asked.isEmpty())
        names << asked;
#ifdef Q_OS_WIN
    names << QStringLiteral("libmpv-2.dll") << QStringLiteral("mpv-2.dll") << QStringLiteral("mpv-1.dll");
#elif defined(Q_OS_MACOS)
    names << QStringLiteral("libmpv.2.dylib") << QStringLiteral("libmpv.dylib");
#else
    names << QStringLiteral("libmpv.so.2");
#endif
    return names;
}

template <class F>
bool resolve(QLibrary& lib, const char* name, F& out)
{
    out = reinterpret_cast<F>(lib.resolve(name));
    return out != nullptr;
}

bool resolveAll(QLibrary& lib, Library& l)
{
    // Stops at the first missing function and may leave the table half filled, which is why load()
    // passes a local one and copies it only when complete.
    return resolve(lib, "mpv_create", l.create) && resolve(lib, "mpv_initialize", l.initialize)
        && resolve(lib, "mpv_terminate_destroy", l.terminateDestroy)
        && resolve(lib, "mpv_set_option_string", l.setOptionString)
        && resolve(lib, "mpv_set_property_string", l.setPropertyString)
        && resolve(lib, "mpv_set_property_async", l.setPropertyAsync)
        && resolve(lib, "mpv_command_async", l.commandAsync)
        && resolve(lib, "mpv_observe_property", l.observeProperty)
        && resolve(lib, "mpv_wait_event", l.waitEvent)
        && resolve(lib, "mpv_set_wakeup_callback", l.setWakeupCallback)
        && resolve(lib, "mpv_error_string", l.errorString) && resolve(lib, "mpv_free", l.free)
        && resolve(lib, "mpv_get_property", l.getProperty)
        && resolve(lib, "mpv_request_log_messages", l.requestLogMessages);
}

// A name with a folder in it is a path; a bare one is the loader's to look for.
bool isPath(const QString& name)
{
    return name.contains(u'/') || name.contains(u'\\');
}

// Under the state's lock.
void chooseLocked(Loaded& state)
{
    if (state.chosen)
        return;
    state.chosen = true;
    for (const QString& name : candidateNames()) {
        if (isPath(name) && !QFileInfo::exists(name))
            state.passedOver << name + QStringLiteral(": no such file");
        else
            state.names << name;
    }
    // The platform's own names are bare and are not passed over, so only test names can leave the
    // list empty.
    if (state.names.isEmpty())
        state.chooseWhy = QStringLiteral("libmpv not loaded (") + state.passedOver.join(QStringLiteral("; ")) + u')';
}

} // namespace

bool Library::choose(QString* why)
{
    // load() holds this lock for its whole run, so this and the other queries wait while a first
    // load is under way.
    QMutexLocker lock(&stateMutex());
    Loaded& state = loaded();
    chooseLocked(state);
    if (why)
        *why = state.chooseWhy;
    return !state.names.isEmpty();
}

bool Library::wasChosen()
{
    QMutexLocker lock(&stateMutex());
    return loaded().chosen;
}

const Library* Library::load(QString* why)
{
    QMutexLocker lock(&stateMutex());
    Loaded& state = loaded();
    if (!state.tried) {
        chooseLocked(state);
        // Set before the attempt, so a failure is not retried; a second thread waits at the lock
        // and then gets the first one's result.
        state.tried = true;
        const QCoreApplication* app = QCoreApplication::instance();
        // Without an application object there is no thread to compare with, and the load counts as
        // not in a worker.
        state.inWorker = app && QThread::currentThread() != app->thread();
        // Starting from the paths passed over, the final reason names every candidate that failed,
        // whether in the file check or in loading.
        QStringList reasons = state.passedOver;
        for (const QString& name : std::as_const(state.names)) {
            state.handle.setFileName(name);
            if (!state.handle.load()) {
                reasons << state.handle.errorString();
                continue;
            }
            Library l;
            if (resolveAll(state.handle, l)) {
                state.library = l;
                state.ok = true;
                break;
            }
            reasons << name + QStringLiteral(": a client function is missing");
            // Dropped before the next round, which gives the same QLibrary another file name.
            state.handle.unload();
        }
        if (!state.ok)
            state.why = QStringLiteral("libmpv not loaded (") + reasons.join(QStringLiteral("; ")) + u')';
    }
    if (why)
        *why = state.why;
    // Points into the static state, so it stays valid for later callers and is not theirs to free.
    return state.ok ? &state.library : nullptr;
}

void Library::setNamesForTesting(const QStringList& names)
{
    namesForTesting() = names;
}

bool Library::wasTried()
{
    QMutexLocker lock(&stateMutex());
    return loaded().tried;
}

bool Library::isLoaded()
{
    QMutexLocker lock(&stateMutex());
    return loaded().ok;
}

bool Library::wasLoadedInWorker()
{
    QMutexLocker lock(&stateMutex());
    // Also false before any load, so it tells something only once wasTried() is true.
    return loaded().inWorker;
}

} // namespace sq::mpv
