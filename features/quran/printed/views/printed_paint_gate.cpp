/*
 * A repaint request is stored with the store's preparation already under way, then check() either
 * updates the item or hooks the window's frame signal and tries again each frame. A newer request
 * replaces the waiting words and keeps the same hook.
 */
#include "features/quran/printed/views/printed_paint_gate.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace sq {

PrintedPaintGate::PrintedPaintGate(QQuickItem* item)
    : m_item(item)
{
}

PrintedPaintGate::~PrintedPaintGate()
{
    // The frame callback captures this gate but is tied to the item's lifetime, so it must be cut
    // here or it could run on a destroyed gate.
    QObject::disconnect(m_frames);
}

bool PrintedPaintGate::inWindow(const QQuickItem& item)
{
    const QQuickWindow* window = item.window();
    if (!window)
        return false;
    const QRectF scene = item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
    return scene.intersects(QRectF(QPointF(0, 0), window->size()));
}

void PrintedPaintGate::wait(const QList<PrintedWordPaths::Request>& words)
{
    m_words = words;
    check();
}

void PrintedPaintGate::repaint(const QList<PrintedWordItem::Inputs>& words, const QList<QPointF>& origins)
{
    const QQuickWindow* window = m_item->window();
    const QList<PrintedWordPaths::Request> requests =
        PrintedWordItem::requestsFor(words, origins, window ? window->effectiveDevicePixelRatio() : 1.0);
    PrintedWordPaths::shared().prepare(requests);
    wait(requests);
}

void PrintedPaintGate::check()
{
    QQuickWindow* window = m_item->window();
    if (!window || inWindow(*m_item) || PrintedWordPaths::shared().ready(m_words)) {
        m_words.clear();
        QObject::disconnect(m_frames);
        m_frames = {};
        m_item->update();
        return;
    }
    // One connection serves the whole wait. It is direct so that an update asked for here still
    // belongs to the frame about to be taken in.
    if (!m_frames)
        m_frames = QObject::connect(window, &QQuickWindow::afterAnimating, m_item, [this] { check(); },
                                    Qt::DirectConnection);
}

} // namespace sq
