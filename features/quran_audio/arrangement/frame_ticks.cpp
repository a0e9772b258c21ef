/*
 * Calls a stored callback once per frame of an item's window, or every 16 ms when that window is
 * missing or not exposed at the start. Each tick runs the callback, then either asks the window
 * for another frame or, on the timer, moves over to the window once it is exposed.
 */
#include "features/quran_audio/arrangement/frame_ticks.h"

#include <QtCore/QTimer>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace sq {

namespace {

class WindowFrameTicks final : public FrameTicks
{
public:
    explicit WindowFrameTicks(QQuickItem* item)
        : m_item(item)
    {
        m_timer.setInterval(16);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { tick(); });
    }
    // The window connection captures this but has the window as its context, so it must be cut
    // here or a later frame would call a destroyed object.
    ~WindowFrameTicks() override { stop(); }

    void start(std::function<void()> frame) override
    {
        m_frame = std::move(frame);
        // A second start only swaps the callback; following again would add another connection and
        // double the ticks.
        if (m_running)
            return;
        m_running = true;
        follow();
    }

    void stop() override
    {
        m_running = false;
        QObject::disconnect(m_connection);
        m_timer.stop();
        m_window = nullptr;
    }

    bool running() const override { return m_running; }

private:
    void follow()
    {
        QQuickWindow* window = m_item ? m_item->window() : nullptr;
        if (window && window->isExposed()) {
            m_window = window;
            m_connection = QObject::connect(window, &QQuickWindow::afterAnimating, window, [this] { tick(); },
                                            Qt::DirectConnection);
            // afterAnimating comes only with a frame, so an idle window has to be asked for the
            // first one.
            window->update();
        } else {
            m_timer.start();
        }
    }

    void tick()
    {
        if (!m_running)
            return;
        // The callback may stop (or restart) the ticks.
        const std::function<void()> frame = m_frame;
        frame();
        if (!m_running)
            return;
        if (m_window)
            m_window->update();
        else if (m_item && m_item->window() && m_item->window()->isExposed()) {
            m_timer.stop();
            follow();
        }
    }

    QPointer<QQuickItem> m_item;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_connection;
    QTimer m_timer;
    std::function<void()> m_frame;
    bool m_running = false;
};

} // namespace

std::unique_ptr<FrameTicks> windowFrameTicks(QQuickItem* item)
{
    return std::make_unique<WindowFrameTicks>(item);
}

} // namespace sq
