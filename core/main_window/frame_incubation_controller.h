#pragma once

#include <QtCore/QBasicTimer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/QQmlIncubationController>

class QQmlEngine;
class QQuickWindow;

namespace sq {

// Makes the engine's asynchronous objects (list cards made ahead of the view, asynchronous
// loaders) in short slices fitted between the window's frames: one slice right after each
// frame is swapped, while the window waits for its next update, so a frame is never held up
// by more than the object being made when the slice's time is up. When no frame comes, slices
// go on with pauses as long as themselves between them. Qt's own controller for a window
// without a render thread makes objects for two thirds of a frame at a time, on a timer of
// its own, and the frames that fall behind such a slice come late.
class FrameIncubationController : public QObject, public QQmlIncubationController
{
    Q_OBJECT
public:
    explicit FrameIncubationController(QQuickWindow* window);

    // Makes a controller of `window` the engine's, in place of the one the window gave it; it
    // lives as long as the window. Installing again on the same window keeps the first.
    static FrameIncubationController* installOn(QQmlEngine* engine, QQuickWindow* window);
    // The engine's controller when it is one of these, else null.
    static FrameIncubationController* of(QQmlEngine* engine);

    QQuickWindow* window() const;
    // What one slice may take: a fifth of the screen's frame interval, at least a millisecond.
    int sliceMs() const;
    // One slice now.
    void incubateSlice();
    int slicesRun() const { return m_slices; }

protected:
    void incubatingObjectCountChanged(int count) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void afterSwap();
    void schedule();
    double frameIntervalMs() const;

    QPointer<QQuickWindow> m_window;
    QBasicTimer m_timer;
    QElapsedTimer m_sinceSwap;
    int m_slices = 0;
};

} // namespace sq
