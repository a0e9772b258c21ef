#include "core/main_window/frame_incubation_controller.h"

#include <QtCore/QTimerEvent>
#include <QtGui/QScreen>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cmath>

namespace sq {

FrameIncubationController::FrameIncubationController(QQuickWindow* window)
    : QObject(window)
    , m_window(window)
{
    // Queued: the swap is told on the render thread where there is one, and where there is
    // none, inside the frame; the slice belongs after it.
    if (window)
        connect(window, &QQuickWindow::frameSwapped, this, &FrameIncubationController::afterSwap, Qt::QueuedConnection);
}

FrameIncubationController* FrameIncubationController::installOn(QQmlEngine* engine, QQuickWindow* window)
{
    if (!engine || !window)
        return nullptr;
    if (FrameIncubationController* current = of(engine); current && current->window() == window)
        return current;
    auto* controller = new FrameIncubationController(window);
    engine->setIncubationController(controller);
    return controller;
}

FrameIncubationController* FrameIncubationController::of(QQmlEngine* engine)
{
    return engine ? dynamic_cast<FrameIncubationController*>(engine->incubationController()) : nullptr;
}

QQuickWindow* FrameIncubationController::window() const
{
    return m_window;
}

double FrameIncubationController::frameIntervalMs() const
{
    const QScreen* screen = m_window ? m_window->screen() : nullptr;
    const double rate = screen ? screen->refreshRate() : 0;
    return rate >= 1 ? 1000.0 / rate : 1000.0 / 60;
}

int FrameIncubationController::sliceMs() const
{
    return std::max(1, int(frameIntervalMs() / 5));
}

void FrameIncubationController::incubateSlice()
{
    if (incubatingObjectCount() == 0)
        return;
    ++m_slices;
    // Qt looks at the time after each step (an object made, one of its bindings, one of its
    // completions), so the slice ends within the step that crosses its end.
    incubateFor(sliceMs());
}

void FrameIncubationController::afterSwap()
{
    m_sinceSwap.start();
    incubateSlice();
    schedule();
}

void FrameIncubationController::schedule()
{
    if (incubatingObjectCount() == 0) {
        m_timer.stop();
        return;
    }
    // While frames come, the next swap brings the next slice and the timer only stands in
    // once they stop; without frames, a slice, then a pause as long, for events and input.
    const int frameWait = int(std::ceil(frameIntervalMs() * 1.5));
    const bool framesComing = m_sinceSwap.isValid() && m_sinceSwap.elapsed() < frameWait;
    m_timer.start(framesComing ? frameWait : sliceMs(), Qt::PreciseTimer, this);
}

void FrameIncubationController::incubatingObjectCountChanged(int count)
{
    if (count == 0)
        m_timer.stop();
    else if (!m_timer.isActive())
        schedule();
}

void FrameIncubationController::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    m_timer.stop();
    incubateSlice();
    schedule();
}

} // namespace sq
