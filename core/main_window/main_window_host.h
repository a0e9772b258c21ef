#pragma once

#include "core/main_window/window_placement_record.h"
#include "core/main_window/window_placement_store.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtGui/QWindow>

#include <memory>

class QQuickWindow;

namespace sq {

// Places the program's one main window before it is first shown: at least 760 × 620, centred
// on the work area, or back at its remembered place, size and maximised state; then shows it
// once. The placement is written when the window closes, while the native window still
// exists. With `remember` off (test runs) nothing is read or written, but centring and the
// minimum size still apply, so a test never moves the user's window.
class MainWindowHost : public QObject
{
    Q_OBJECT
public:
    MainWindowHost(std::unique_ptr<WindowPlacementStore> store, bool remember, QObject* parent = nullptr);

    // The host of this process: the platform's store, remembering outside test mode. It lives
    // as long as the window.
    static MainWindowHost* attachTo(QQuickWindow* window);

    // A start size that replaces the centred one (test screenshots ask for one).
    void setStartSize(QSize size) { m_startSize = size; }

    void prepareAndShow(QQuickWindow* window);

    // The window's last normal (not maximised, not minimised) geometry, in logical pixels.
    QRect normalGeometry() const { return m_normal; }
    // What a close now would write.
    WindowPlacementRecord currentPlacement() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void track(QWindow* window);
    void save();

    std::unique_ptr<WindowPlacementStore> m_store;
    bool m_remember = false;
    QPointer<QWindow> m_window;
    QRect m_normal;
    QSize m_startSize;
    bool m_restoreToMaximized = false;
};

} // namespace sq
