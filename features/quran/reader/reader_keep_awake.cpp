/*
 * Holds the view, setting and foreground flags and passes changes of the wake state to a switch
 * port. The setters store a flag and call apply(), which compares wanted() with the last state the
 * switch accepted. watch() routes application and window changes through followWindow() into
 * noteLifecycle(), which also emits the foreground signals. After release() nothing is switched or
 * emitted.
 */
#include "features/quran/reader/reader_keep_awake.h"

#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "core/platform/keep_awake.h"

#include <QtGui/QGuiApplication>

namespace sq {

// An inactive application still counts as in the foreground, so losing the focus to another window
// changes nothing here.
bool readerInForeground(Qt::ApplicationState state, QWindow::Visibility visibility)
{
    if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended)
        return false;
    return visibility != QWindow::Minimized && visibility != QWindow::Hidden;
}

ReaderKeepAwake::ReaderKeepAwake(Switch switchPort, QObject* parent)
    : QObject(parent)
    , m_switch(switchPort ? std::move(switchPort) : Switch([](bool awake) { KeepAwake::set(awake); }))
{
}

void ReaderKeepAwake::setInView(bool inView)
{
    m_inView = inView;
    apply();
}

void ReaderKeepAwake::setSettingOn(bool on)
{
    m_settingOn = on;
    apply();
}

void ReaderKeepAwake::noteLifecycle(Qt::ApplicationState state, std::optional<QWindow::Visibility> visibility)
{
    const bool foreground = readerInForeground(state, visibility.value_or(QWindow::Windowed));
    // Compared before m_foreground is overwritten, so the signals mark a real change and not each
    // repeated report.
    const bool changed = foreground != m_foreground;
    m_known = true;
    m_foreground = foreground;
    if (m_released)
        return;
    if (foreground) {
        apply();
        if (changed)
            emit resumed();
    } else {
        switchTo(false);
        if (changed)
            emit leftForeground();
    }
}

void ReaderKeepAwake::watch(QWindow* window)
{
    if (!m_appConnection) {
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            m_appConnection = connect(app, &QGuiApplication::applicationStateChanged, this, [this] { followWindow(); });
    }
    // The same window again keeps its connection; a different one drops the old connection first,
    // so one window at a time is followed. With no window, noteLifecycle() assumes Windowed and
    // the application state decides.
    if (window != m_window) {
        disconnect(m_windowConnection);
        m_window = window;
        if (window)
            m_windowConnection = connect(window, &QWindow::visibilityChanged, this, [this] { followWindow(); });
    }
    followWindow();
}

void ReaderKeepAwake::followWindow()
{
    std::optional<QWindow::Visibility> visibility;
    if (m_window)
        visibility = m_window->visibility();
    noteLifecycle(QGuiApplication::applicationState(), visibility);
}

void ReaderKeepAwake::apply()
{
    if (m_released)
        return;
    const bool want = wanted();
    if (want != m_awake)
        switchTo(want);
}

void ReaderKeepAwake::release()
{
    if (m_released)
        return;
    if (m_awake)
        switchTo(false);
    m_released = true;
    disconnect(m_windowConnection);
    disconnect(m_appConnection);
}

void ReaderKeepAwake::switchTo(bool awake)
{
    if (awake == m_awake)
        return;
    try {
        m_switch(awake);
        // Stored only once the port has returned. If it throws, the old value stays and a later
        // apply() tries again.
        m_awake = awake;
    } catch (...) {
        debugLog(QStringLiteral("[MushafReader] "), QStringLiteral("wakelock %1 failed: %2")
                                                        .arg(awake ? QStringLiteral("enable") : QStringLiteral("disable"),
                                                             exceptionText(std::current_exception())));
    }
}

} // namespace sq
