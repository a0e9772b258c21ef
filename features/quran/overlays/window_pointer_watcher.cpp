/*
 * Keeps one event filter on the window the item is in, moves it when the scene changes, and hands
 * that window's events to windowEvent() while letting them all pass on.
 */
#include "features/quran/overlays/window_pointer_watcher.h"

#include <QtQuick/QQuickWindow>

namespace sq {

WindowPointerWatcher::WindowPointerWatcher(QQuickItem* parent)
    : QQuickItem(parent)
{
    // A parent given here put the item in its window before itemChange could run.
    watch(window());
}

WindowPointerWatcher::~WindowPointerWatcher()
{
    watch(nullptr);
}

void WindowPointerWatcher::watch(QQuickWindow* window)
{
    // The constructor and itemChange can both report the same window, which needs no second
    // installation.
    if (window == m_watched)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = window;
    if (m_watched)
        m_watched->installEventFilter(this);
}

void WindowPointerWatcher::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemSceneChange)
        watch(value.window);
    QQuickItem::itemChange(change, value);
}

bool WindowPointerWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watched && m_watched)
        windowEvent(event);
    return false;
}

} // namespace sq
