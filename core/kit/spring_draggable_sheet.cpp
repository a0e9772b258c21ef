/*
 * Runs a draggable bottom sheet: pointer and wheel input becomes pixel deltas, and each delta
 * either resizes the sheet or scrolls the attached list. Both the child event filter and the
 * sheet's own mouse handlers feed pointerDown, pointerMove and pointerUp, which end in dragBy and
 * release. A release either flicks the list or starts a driver that moves m_extent frame by frame
 * until its run ends. m_extent holds the size as a fraction, and layoutExtent must give it the
 * pixel height before deltas mean anything. New pointer or wheel input first calls beginActivity,
 * so a settle and a finger don't move the sheet together.
 */
#include "core/kit/spring_draggable_sheet.h"

#include "core/schedule/frame_scheduler.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QStyleHints>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cmath>

namespace sq {

// The animation has no fixed duration, so ms keeps growing from the start until the tick returns
// false; 250 ms arrives as 0.25 s. The stop() here triggers the stateChanged handler that release
// connects.
void SheetSettleDriver::updateCurrentTime(int ms)
{
    if (!m_tick(ms / 1000.0))
        stop();
}

// m_extent is built from m_min, m_max and m_initial, so those must stay declared before it in the
// class. With the defaults the first snap sizes are 0.25 and 1.0.
SpringDraggableScrollableSheet::SpringDraggableScrollableSheet(QQuickItem* parent)
    : QQuickItem(parent)
    , m_extent(m_min, m_max, m_initial, impliedSnapSizes(m_min, m_max, {}))
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setFiltersChildMouseEvents(true);
    // A wheel sends no release, so 160 ms without a further wheel event stands in for one; each
    // event restarts the timer.
    m_wheelQuiet.setSingleShot(true);
    m_wheelQuiet.setInterval(160);
    connect(&m_wheelQuiet, &QTimer::timeout, this, [this] { release(0); });
}

SpringDraggableScrollableSheet::~SpringDraggableScrollableSheet()
{
    // A running driver reports its stop while it is destroyed: cut it off first.
    const auto settles = std::move(m_settles);
    // The drivers are children of the sheet, and QObject would delete them only after the sheet's
    // own members are gone, so they are deleted here.
    m_settles.clear();
    for (const auto& driver : settles) {
        if (driver) {
            driver->disconnect(this);
            delete driver.data();
        }
    }
}

void SpringDraggableScrollableSheet::setInitialSize(double size)
{
    if (size == m_initial)
        return;
    m_initial = size;
    replaceExtent(false);
}

void SpringDraggableScrollableSheet::setMinSize(double size)
{
    if (size == m_min)
        return;
    m_min = size;
    replaceExtent(false);
}

void SpringDraggableScrollableSheet::setMaxSize(double size)
{
    if (size == m_max)
        return;
    m_max = size;
    replaceExtent(false);
}

void SpringDraggableScrollableSheet::setSnapSizes(const QList<double>& sizes)
{
    m_snaps = sizes;
    replaceExtent(true);
}

void SpringDraggableScrollableSheet::setFlickable(QQuickItem* flickable)
{
    if (flickable == m_flickable)
        return;
    m_flickable = flickable;
    // The sheet routes every drag itself: the list only scrolls when told.
    if (m_flickable)
        m_flickable->setProperty("interactive", false);
    emit flickableChanged();
}

void SpringDraggableScrollableSheet::attachFirstFlickable(QQuickItem* root)
{
    // A null root is queued and then skipped. When nothing matches, the current flickable stays.
    // Matching by class name also finds subclasses such as ListView.
    QList<QQuickItem*> queue{root};
    while (!queue.isEmpty()) {
        QQuickItem* item = queue.takeFirst();
        if (!item)
            continue;
        if (item->inherits("QQuickFlickable")) {
            setFlickable(item);
            return;
        }
        queue.append(item->childItems());
    }
}

Tolerance SpringDraggableScrollableSheet::tolerance() const
{
    return Tolerance::forDevicePixelRatio(window() ? window()->effectiveDevicePixelRatio() : 1.0);
}

void SpringDraggableScrollableSheet::componentComplete()
{
    QQuickItem::componentComplete();
    // Until this point the setters only store their values, so a half-applied set of bounds from
    // QML never reaches the extent.
    m_complete = true;
    m_extent = DraggableSheetExtent(m_min, m_max, m_initial, impliedSnapSizes(m_min, m_max, m_snaps));
    layoutExtent();
    emit configurationChanged();
    emit currentSizeChanged();
}

void SpringDraggableScrollableSheet::replaceExtent(bool newSnapList)
{
    if (!m_complete) {
        emit configurationChanged();
        return;
    }
    // The copy comes back without a pixel height, so layoutExtent has to run before the signals
    // let bindings or handlers read the extent.
    m_extent = m_extent.copyWith(m_min, m_max, m_initial, impliedSnapSizes(m_min, m_max, m_snaps));
    layoutExtent();
    emit configurationChanged();
    emit currentSizeChanged();
    if (newSnapList && m_flickable)
        FrameScheduler::instance().runAfterFrame(this, [this] { release(0); });
}

void SpringDraggableScrollableSheet::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The size is a fraction and stays as it is, but boxHeight depends on the height and shares
    // the currentSizeChanged signal.
    if (newGeometry.height() != oldGeometry.height()) {
        layoutExtent();
        emit currentSizeChanged();
    }
}

void SpringDraggableScrollableSheet::layoutExtent()
{
    // With a maximum of 0.9 and a height of 800 this gives 720 pixels, so a size of 0.45 is 360
    // pixels, the same as 0.45 of the host.
    m_extent.setAvailablePixels(m_extent.maxSize() * height());
}

bool SpringDraggableScrollableSheet::listShouldScroll() const
{
    if (!m_flickable)
        return false;
    // A ListView may move its originY away from 0, so contentY alone doesn't tell whether the list
    // is at its top.
    return m_flickable->property("contentY").toDouble() - m_flickable->property("originY").toDouble() > 0;
}

void SpringDraggableScrollableSheet::dragBy(double delta)
{
    const auto route = routeSheetDrag(delta, listShouldScroll(), m_extent.isAtMin(), m_extent.isAtMax());
    // A finger moving down is positive but shrinks the sheet, hence the sign change. The whole
    // delta goes to one side; it is not split when the sheet reaches a bound.
    if (route == SheetDragRoute::Sheet)
        addPixelDelta(-delta);
    else
        scrollList(delta);
}

void SpringDraggableScrollableSheet::addPixelDelta(double delta)
{
    if (m_extent.addPixelDelta(delta))
        sizeChanged();
}

void SpringDraggableScrollableSheet::updateSize(double size)
{
    if (m_extent.updateSize(size))
        sizeChanged();
}

void SpringDraggableScrollableSheet::sizeChanged()
{
    // Layout and configuration changes emit currentSizeChanged alone; sizeNotification is added
    // when a drag or settle really changed the size.
    emit currentSizeChanged();
    emit sizeNotification(m_extent.currentSize(), m_extent.minSize(), m_extent.initialSize());
}

void SpringDraggableScrollableSheet::scrollList(double delta)
{
    if (!m_flickable || delta == 0)
        return;
    const double origin = m_flickable->property("originY").toDouble();
    const double contentHeight = m_flickable->property("contentHeight").toDouble();
    // Content shorter than the list makes end equal origin, so nothing scrolls and the clamp range
    // stays valid. With origin 0, content 1000 and height 600, end is 400: from 390, a delta of
    // -30 stops at 400.
    const double end = origin + std::max(0.0, contentHeight - m_flickable->height());
    const double y = m_flickable->property("contentY").toDouble();
    const double next = std::clamp(y - delta, origin, end);
    if (next != y)
        m_flickable->setProperty("contentY", next);
}

void SpringDraggableScrollableSheet::listRelease(double velocity)
{
    if (!m_flickable || velocity == 0)
        return;
    // The list's velocity is that of its content: positive toward its top.
    QMetaObject::invokeMethod(m_flickable, "flick", Q_ARG(qreal, 0.0), Q_ARG(qreal, -velocity));
}

void SpringDraggableScrollableSheet::beginActivity()
{
    stopSettles();
    if (m_flickable)
        QMetaObject::invokeMethod(m_flickable, "cancelFlick");
}

void SpringDraggableScrollableSheet::stopSettles()
{
    const auto settles = std::move(m_settles);
    m_settles.clear();
    for (const auto& driver : settles) {
        if (driver) {
            // Disconnecting first keeps stop() from running the stateChanged handler for a driver
            // already taken out of m_settles. deleteLater is needed because a handler of a signal
            // sent during a tick can get here while that driver is still on the call stack.
            driver->disconnect(this);
            driver->stop();
            driver->deleteLater();
        }
    }
    if (!settles.empty())
        emit settlingChanged();
}

void SpringDraggableScrollableSheet::release(double velocity)
{
    const Tolerance tol = tolerance();
    const auto route = routeSheetRelease(velocity, m_extent.shouldSnap(tol.distance), listShouldScroll(),
                                         m_extent.isAtMax());
    if (route == SheetReleaseRoute::List) {
        listRelease(velocity);
        return;
    }
    // The run keeps state between ticks, and sharing it means that copies of the callback still
    // advance the same run.
    auto run = std::make_shared<SheetSettleRun>(m_extent, velocity, tol);
    QPointer<SpringDraggableScrollableSheet> self(this);
    auto* driver = new SheetSettleDriver(
        [self, run](double seconds) {
            if (!self)
                return false;
            const SheetSettleRun::Step step = run->tick(seconds, self->m_extent);
            if (step.sizeChanged)
                self->sizeChanged();
            switch (step.kind) {
            case SheetSettleRun::Step::Continue:
                return true;
            case SheetSettleRun::Step::HandOff:
                self->listRelease(step.listVelocity);
                return false;
            case SheetSettleRun::Step::Finished:
                self->listRelease(0);
                return false;
            }
            return false;
        },
        this);
    QPointer<SheetSettleDriver> guard(driver);
    connect(driver, &QAbstractAnimation::stateChanged, this,
            [this, guard](QAbstractAnimation::State state) {
                if (state != QAbstractAnimation::Stopped || !guard)
                    return;
                // This handler runs inside the driver's own stop(), so the driver is removed from
                // the list now but deleted later.
                const auto it = std::find(m_settles.begin(), m_settles.end(), guard);
                if (it == m_settles.end())
                    return;
                m_settles.erase(it);
                guard->deleteLater();
                emit settlingChanged();
            });
    // Register before starting: start() may tick at time 0 at once, and a run that ends there must
    // already be in m_settles to be cleaned up.
    m_settles.push_back(guard);
    emit settlingChanged();
    driver->start();
}

bool SpringDraggableScrollableSheet::contains(const QPointF& point) const
{
    // Only the box at the bottom takes input. At height 800 and size 0.5, y from 400 to 800 is
    // inside, and points above belong to whatever lies behind.
    return point.x() >= 0 && point.x() <= width() && point.y() <= height()
           && point.y() >= height() - boxHeight();
}

void SpringDraggableScrollableSheet::pointerDown(QPointF scenePos, qint64 timestamp)
{
    beginActivity();
    m_pointerDown = true;
    m_dragging = false;
    m_pressScene = scenePos;
    m_lastY = scenePos.y();
    m_samples = {{double(timestamp), scenePos.y()}};
}

bool SpringDraggableScrollableSheet::pointerMove(QPointF scenePos, qint64 timestamp)
{
    if (!m_pointerDown)
        return false;
    if (!m_dragging) {
        const int threshold = QGuiApplication::styleHints()->startDragDistance();
        if (std::abs(scenePos.y() - m_pressScene.y()) <= threshold)
            return false;
        m_dragging = true;
        // Restarting from the current position keeps the sheet from jumping by the threshold. With
        // a threshold of 10 and a press at 100, a move to 111 starts the drag with delta 0, and
        // the next move to 115 gives 4.
        m_lastY = scenePos.y();
        grabMouse();
        setKeepMouseGrab(true);
    }
    const double delta = scenePos.y() - m_lastY;
    m_lastY = scenePos.y();
    m_samples.append({double(timestamp), scenePos.y()});
    if (m_samples.size() > 20)
        m_samples.removeFirst();
    dragBy(delta);
    return true;
}

void SpringDraggableScrollableSheet::pointerUp(qint64 timestamp)
{
    const bool dragged = m_dragging;
    // The velocity needs the samples, so it is taken before they are cleared. m_dragging is reset
    // before release, so a later mouseUngrabEvent doesn't settle a second time.
    const double velocity = dragged ? releaseVelocity(m_samples, double(timestamp)) : 0.0;
    m_pointerDown = false;
    m_dragging = false;
    m_samples.clear();
    if (dragged)
        setKeepMouseGrab(false);
    // A touch that froze a settle without dragging lets the sheet snap again.
    release(velocity);
}

bool SpringDraggableScrollableSheet::childMouseEventFilter(QQuickItem* item, QEvent* event)
{
    Q_UNUSED(item);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            pointerDown(mouse->scenePosition(), mouse->timestamp());
        // The press still goes on to the child, so buttons and rows in the content can be clicked.
        // If it then reaches mousePressEvent as well, pointerDown simply starts again from the
        // same position.
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        return pointerMove(mouse->scenePosition(), mouse->timestamp());
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_pointerDown)
            return false;
        // pointerUp resets m_dragging, so it is read first. Returning true after a drag keeps the
        // child from seeing the release as a click.
        const bool dragged = m_dragging;
        pointerUp(mouse->timestamp());
        return dragged;
    }
    default:
        return false;
    }
}

void SpringDraggableScrollableSheet::mousePressEvent(QMouseEvent* event)
{
    pointerDown(event->scenePosition(), event->timestamp());
    event->accept();
}

void SpringDraggableScrollableSheet::mouseMoveEvent(QMouseEvent* event)
{
    pointerMove(event->scenePosition(), event->timestamp());
    event->accept();
}

void SpringDraggableScrollableSheet::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pointerDown)
        pointerUp(event->timestamp());
    event->accept();
}

void SpringDraggableScrollableSheet::mouseUngrabEvent()
{
    // A drag whose grab is taken away gets no release event, so it settles here with no velocity.
    if (m_dragging) {
        m_pointerDown = false;
        m_dragging = false;
        m_samples.clear();
        release(0);
    }
}

void SpringDraggableScrollableSheet::wheelEvent(QWheelEvent* event)
{
    beginActivity();
    double delta = event->pixelDelta().y();
    if (delta == 0)
        delta = event->angleDelta().y() / 120.0 * 48.0;
    dragBy(delta);
    m_wheelQuiet.start();
    event->accept();
}

} // namespace sq
