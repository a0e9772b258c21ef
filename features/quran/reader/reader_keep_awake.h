#pragma once

// Keeps the display awake while the reader is read: exactly while its tab is in view,
// "reader_keep_awake" is on and the application is in the foreground. On the desktop a shown
// window without the focus (Qt's inactive state) is still in the foreground; a minimised or
// hidden window, or a hidden or suspended application, has left it. Leaving the foreground
// releases the display and is announced, so the screen can settle its page, stop the reading
// dwell and send the last-read page on. A failing switch is logged ("[MushafReader] wakelock
// enable failed: …") and never passed on. UI thread only.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QWindow>

#include <functional>
#include <optional>

namespace sq {

// In the foreground, for the reader: a shown window of an application that is active or merely
// inactive (unfocused).
bool readerInForeground(Qt::ApplicationState state, QWindow::Visibility visibility);

class ReaderKeepAwake : public QObject
{
    Q_OBJECT

public:
    // The platform's switch (KeepAwake::set); it throws to report a failure.
    using Switch = std::function<void(bool awake)>;

    explicit ReaderKeepAwake(Switch switchPort = {}, QObject* parent = nullptr);

    void setInView(bool inView);
    void setSettingOn(bool on);
    // The application's state and its window's visibility (none: no window yet, which does
    // not count against the foreground).
    void noteLifecycle(Qt::ApplicationState state, std::optional<QWindow::Visibility> visibility);
    // Follows the application's state and that window's visibility from now on.
    void watch(QWindow* window);

    bool inForeground() const { return m_foreground; }
    // Whether a life-cycle state has been noted.
    bool lifecycleKnown() const { return m_known; }
    // What the display was last switched to.
    bool awake() const { return m_awake; }
    bool wanted() const { return m_inView && m_settingOn && m_foreground; }
    // Switches the display to what is wanted now (only when it differs from the last switch).
    void apply();
    // The screen goes: the display is released.
    void release();

signals:
    // The application came back to the foreground, or left it (after the display was released).
    void resumed();
    void leftForeground();

private:
    void switchTo(bool awake);
    void followWindow();

    Switch m_switch;
    bool m_inView = true;
    bool m_settingOn = true;
    bool m_foreground = true;
    bool m_known = false;
    bool m_awake = false;
    bool m_released = false;
    QPointer<QWindow> m_window;
    QMetaObject::Connection m_windowConnection;
    QMetaObject::Connection m_appConnection;
};

} // namespace sq
