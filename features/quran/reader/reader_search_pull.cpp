#include "features/quran/reader/reader_search_pull.h"

#include "core/theme/app_breakpoints.h"
#include "features/quran/page_view/mushaf_touches.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPointerEvent>
#include <QtQuick/QQuickWindow>

#include <cmath>

namespace sq {

ReaderSearchPull::ReaderSearchPull(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
{
}

bool ReaderSearchPull::enabledFor(bool trayOpen, bool continuous, QSizeF window)
{
    return !trayOpen && !continuous && !AppBreakpoints::isCompactLandscape(window);
}

bool ReaderSearchPull::enabled() const
{
    return enabledFor(m_ports.trayOpen && m_ports.trayOpen(), m_ports.continuous && m_ports.continuous(),
                      m_ports.window ? m_ports.window() : QSizeF());
}

QRectF ReaderSearchPull::area() const
{
    const QSizeF window = m_ports.window ? m_ports.window() : QSizeF();
    if (!enabled() || window.isEmpty())
        return {};
    const double top = m_ports.topSafeInset ? m_ports.topSafeInset() : 0;
    const double chrome = m_ports.estimatedTopChromeHeight ? m_ports.estimatedTopChromeHeight() : 0;
    return QRectF(0, top, window.width(), chrome + kAreaBelowChrome);
}

void ReaderSearchPull::refresh()
{
    const bool on = enabled();
    const QRectF now = area();
    if (on == m_lastEnabled && now == m_lastArea)
        return;
    m_lastEnabled = on;
    m_lastArea = now;
    emit changed();
}

void ReaderSearchPull::pointerDown(QPointF position)
{
    ++m_pointers;
    if (m_pointers == 1) {
        m_start = position;
        m_fired = false;
    } else {
        m_start.reset();
    }
}

void ReaderSearchPull::pointerMove(QPointF position, int touchesOnReader, bool secondFinger)
{
    if (!m_start || m_fired || m_pointers != 1)
        return;
    if ((m_ports.trayOpen && m_ports.trayOpen()) || touchesOnReader > 1 || secondFinger)
        return;
    const double dy = position.y() - m_start->y();
    const double dx = std::abs(position.x() - m_start->x());
    if (dy < kPullDistance || dx > kMaxDrift * dy)
        return;
    m_fired = true;
    m_start.reset();
    if (m_ports.selectionClick)
        m_ports.selectionClick();
    if (m_ports.openSearch)
        m_ports.openSearch();
}

void ReaderSearchPull::pointerUp()
{
    if (m_pointers > 0)
        --m_pointers;
    if (m_pointers == 0) {
        m_start.reset();
        m_fired = false;
    }
}

void ReaderSearchPull::cancel()
{
    m_start.reset();
}

// ---------------------------------------------------------------------------------------

ReaderSearchPullArea::ReaderSearchPullArea(QQuickItem* parent)
    : WindowPointerWatcher(parent)
{
}

void ReaderSearchPullArea::setPull(ReaderSearchPull* pull)
{
    if (pull == m_pull)
        return;
    m_pull = pull;
    m_down.clear();
    m_outside.clear();
    emit pullChanged();
}

void ReaderSearchPullArea::setTouches(MushafTouches* touches)
{
    if (touches == m_touches)
        return;
    m_touches = touches;
    emit touchesChanged();
}

void ReaderSearchPullArea::startAt(const QEventPoint& point)
{
    // Only a pointer that lands in the area takes part; it is followed until it lifts.
    if (isVisible() && contains(mapFromScene(point.scenePosition()))) {
        m_down.insert(point.id());
        m_pull->pointerDown(point.scenePosition());
    } else {
        m_outside.insert(point.id());
    }
}

void ReaderSearchPullArea::route(const QPointerEvent& event)
{
    const int touchesOnReader = m_touches ? m_touches->count() : 1;
    const bool secondFinger = m_touches && m_touches->multiTouch();
    for (const QEventPoint& point : event.points()) {
        switch (point.state()) {
        case QEventPoint::Pressed:
            if (!m_down.contains(point.id()))
                startAt(point);
            break;
        case QEventPoint::Updated:
            if (m_down.contains(point.id()))
                m_pull->pointerMove(point.scenePosition(), std::max(touchesOnReader, 1), secondFinger);
            break;
        case QEventPoint::Released:
            m_outside.remove(point.id());
            if (m_down.remove(point.id()))
                m_pull->pointerUp();
            break;
        default:
            break;
        }
    }
}

void ReaderSearchPullArea::windowEvent(QEvent* event)
{
    if (!m_pull)
        return;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        // A mouse event made from a touch carries the touch screen: the touch counts already.
        // Any other device pulls as a mouse does (a trackpad, a pen, or a pointer the window
        // system does not name, as a remote or scripted one).
        const auto* mouse = static_cast<QSinglePointEvent*>(event);
        if (mouse->device() && mouse->device()->type() == QInputDevice::DeviceType::TouchScreen)
            break;
        // On X11 the window's filters may see the moves and the release of a button held
        // down but never its press: the first move with a button held counts as the press.
        if (event->type() == QEvent::MouseMove && mouse->buttons() != Qt::NoButton && mouse->pointCount() == 1) {
            const QEventPoint& point = mouse->points().first();
            if (!m_down.contains(point.id()) && !m_outside.contains(point.id()))
                startAt(point);
        }
        route(*mouse);
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        route(*static_cast<QPointerEvent*>(event));
        break;
    case QEvent::TouchCancel:
        // A cancel may name no points: every pointer the pull follows is lifted.
        for (qsizetype i = m_down.size(); i > 0; --i)
            m_pull->pointerUp();
        m_down.clear();
        m_outside.clear();
        break;
    default:
        break;
    }
}

} // namespace sq
