/*
 * Keeps one zoomed flag for whatever is in view and decides who gets a pinch on the spread. Single
 * pages register their zoom controllers by page, while spread mode shares one controller;
 * activeZoom picks between them. A pinch runs as start, updates and end: start clears the state,
 * the updates settle whether it is an ordinary zoom, the full-page frame's or the overview's, and
 * end releases whichever took it.
 */
#include "features/quran/reader/reader_zoom_hand_off.h"

#include "features/quran/page_view/mushaf_zoom_glide.h"
#include "features/quran/reader/reader_layout_rules.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_controller.h"

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

// A port that is not set answers with its type's default: false, 0 or null, or nothing for void.
// An unset mounted port therefore counts as unmounted.
template <class Fn, class... Args>
auto call(const Fn& fn, Args&&... args)
{
    using R = decltype(fn(std::forward<Args>(args)...));
    if constexpr (std::is_void_v<R>) {
        if (fn)
            fn(std::forward<Args>(args)...);
    } else {
        return fn ? fn(std::forward<Args>(args)...) : R();
    }
}

} // namespace

// Without a spread controller from outside, one is made with this object as its parent. The choice
// reads m_ports, so that member has to be initialized before m_spreadZoom.
ReaderZoomHandOff::ReaderZoomHandOff(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
    , m_spreadZoom(m_ports.spreadZoom ? m_ports.spreadZoom : new MushafTransformationController(this))
{
    connect(m_spreadZoom, &MushafTransformationController::valueChanged, this, &ReaderZoomHandOff::onSpreadZoomChanged);
}

void ReaderZoomHandOff::onSpreadZoomChanged()
{
    // Outside spread mode the shared controller must not overwrite the state of the page in view.
    if (call(m_ports.spreadMode) && call(m_ports.mounted))
        setZoomed(m_spreadZoom->zoom() > kZoomedAbove);
}

void ReaderZoomHandOff::setZoomed(bool on)
{
    if (on == m_zoomed)
        return;
    // Stored before the port is called, so a callback that comes back here sees the new state.
    m_zoomed = on;
    call(m_ports.zoomedChanged, on);
}

void ReaderZoomHandOff::registerPageZoom(int page, MushafTransformationController* zoom, bool attach, bool column)
{
    if (!zoom)
        return;
    QList<PageZoom>& zooms = m_pageZooms[page];
    // One entry per zoom: a zoom attached again becomes the page's newest.
    const qsizetype removed = zooms.removeIf([zoom](const PageZoom& entry) { return !entry.zoom || entry.zoom == zoom; });
    if (attach) {
        zooms.append({zoom, column});
        // A zoomed leaf that is destroyed ends the zoom of the page in view.
        connect(zoom, &QObject::destroyed, this, &ReaderZoomHandOff::followZoomInView, Qt::UniqueConnection);
        // Unique, because one zoom may be registered under several pages and should still be
        // followed once.
        connect(zoom, &QObject::destroyed, this, &ReaderZoomHandOff::pageZoomsChanged, Qt::UniqueConnection);
        emit pageZoomsChanged();
        return;
    }
    // The lookup above creates a list even when detaching, so an empty one is removed again.
    if (zooms.isEmpty())
        m_pageZooms.remove(page);
    if (removed == 0)
        return;
    // The connections belong to the zoom, not to a page, so they stay while another page still
    // lists it.
    const bool elsewhere = std::any_of(m_pageZooms.cbegin(), m_pageZooms.cend(), [zoom](const QList<PageZoom>& list) {
        return std::any_of(list.cbegin(), list.cend(), [zoom](const PageZoom& entry) { return entry.zoom == zoom; });
    });
    if (!elsewhere) {
        disconnect(zoom, &QObject::destroyed, this, &ReaderZoomHandOff::followZoomInView);
        disconnect(zoom, &QObject::destroyed, this, &ReaderZoomHandOff::pageZoomsChanged);
    }
    // The page in view may have lost its zoom or fallen back to an older one, so the flag is read
    // afresh.
    followZoomInView();
    emit pageZoomsChanged();
}

MushafTransformationController* ReaderZoomHandOff::pageZoom(int page) const
{
    const auto found = m_pageZooms.constFind(page);
    if (found == m_pageZooms.cend())
        return nullptr;
    const bool column = call(m_ports.continuous);
    // Newest first, skipping destroyed zooms and those of the other layout: a page with a pager
    // leaf and a column leaf gives the column's zoom only in continuous mode.
    for (auto entry = found->crbegin(); entry != found->crend(); ++entry) {
        if (entry->zoom && entry->column == column)
            return entry->zoom.data();
    }
    return nullptr;
}

MushafTransformationController* ReaderZoomHandOff::activeZoom() const
{
    if (call(m_ports.spreadMode))
        return m_spreadZoom;
    return pageZoom(call(m_ports.currentPage));
}

void ReaderZoomHandOff::followZoomInView()
{
    if (!call(m_ports.mounted))
        return;
    MushafTransformationController* zoom = activeZoom();
    // A page without a registered zoom counts as not zoomed.
    setZoomed(zoom && zoom->zoom() > kZoomedAbove);
}

void ReaderZoomHandOff::leafZoomChanged(int page, bool zoomed, const MushafTransformationController* zoom)
{
    if (!call(m_ports.mounted))
        return;
    // A pager's leaf left standing behind the column (or the other way round) is not in view.
    if (zoom && !call(m_ports.spreadMode) && zoom != pageZoom(page))
        return;
    const int current = call(m_ports.currentPage);
    // In spread mode either page of the leaf in view counts; otherwise it must be the current page
    // itself.
    const bool inView = call(m_ports.spreadMode) ? ReaderLeaves::leafOfPage(page) == ReaderLeaves::leafOfPage(current)
                                                  : page == current;
    // A leaf beside the one in view (built ahead, or left behind) does not freeze the pager.
    if (inView)
        setZoomed(zoomed);
}

void ReaderZoomHandOff::settleZoomForNewLeaf(int page)
{
    if (!call(m_ports.mounted))
        return;
    // The spread's controller is shared, so its zoom would carry over to the next spread. A page
    // has its own, which is only read.
    if (call(m_ports.spreadMode)) {
        if (m_spreadZoom->zoom() > 1.001)
            m_spreadZoom->reset();
        setZoomed(false);
        return;
    }
    MushafTransformationController* zoom = pageZoom(page);
    setZoomed(zoom && zoom->zoom() > kZoomedAbove);
}

void ReaderZoomHandOff::zoomReset()
{
    if (!call(m_ports.mounted))
        return;
    // An open overview takes the reset alone: it closes, and the frame and the zoom stay as they
    // are.
    if (call(m_ports.overviewOpen)) {
        call(m_ports.setOverview, false);
        return;
    }
    if (SdqFullPageController* frame = call(m_ports.fullPage); frame && frame->target() && !frame->always())
        frame->animateTo(false);
    resetPageZoom();
}

void ReaderZoomHandOff::resetPageZoom()
{
    MushafTransformationController* zoom = activeZoom();
    MushafZoomGlide* glide = call(m_ports.glide);
    if (!zoom || !glide)
        return;
    // The identity matrix is zoom 1. The glide can end after this object is gone, hence the
    // guarded pointer.
    glide->to(zoom, QMatrix4x4(), [self = QPointer<ReaderZoomHandOff>(this)] {
        if (self && call(self->m_ports.mounted) && self->m_zoomed)
            self->setZoomed(false);
    });
}

void ReaderZoomHandOff::spreadInteractionStart()
{
    // A glide still running would move the zoom against the fingers.
    if (MushafZoomGlide* glide = call(m_ports.glide))
        glide->stop();
    m_overviewPinching = false;
    m_framePinching = false;
    // Only a pinch that starts unzoomed may turn into a frame or overview pinch.
    m_pinchFromRest = m_spreadZoom->zoom() <= kZoomedAbove;
}

void ReaderZoomHandOff::spreadInteractionUpdate(double scale, int pointers)
{
    SdqFullPageController* frame = call(m_ports.fullPage);
    if (m_framePinching) {
        // Undone at each update, so the spread does not scale while the frame follows the pinch.
        m_spreadZoom->reset();
        if (frame)
            frame->pinchUpdate(scale);
        return;
    }
    if (!m_overviewPinching) {
        if (!m_pinchFromRest || pointers < 2)
            return; // the zoom viewer's own
        const bool overview = call(m_ports.overviewOpen);
        // The frame is asked before the overview, and only once the scale is more than 0.01 from
        // 1: 1.005 still waits, 1.02 is offered.
        if (!overview && frame && call(m_ports.fullPageHere) && std::abs(scale - 1) > 0.01 && frame->pinchWants(scale)) {
            m_framePinching = true;
            frame->pinchBegin();
            m_spreadZoom->reset();
            frame->pinchUpdate(scale);
            return;
        }
        // Clearing m_pinchFromRest leaves the rest of this gesture to the zoom viewer, even if the
        // fingers close again.
        if (!overview && scale > kSnapBackTo) {
            m_pinchFromRest = false; // an ordinary zoom in
            return;
        }
        if (!overview && scale >= 1)
            return; // undecided yet
        // A refused start is not asked again during this gesture.
        if (!call(m_ports.overviewPinchStart)) {
            m_pinchFromRest = false;
            return;
        }
        m_overviewPinching = true;
    }
    // The spread itself does not shrink.
    m_spreadZoom->reset();
    call(m_ports.overviewPinchUpdate, scale);
}

void ReaderZoomHandOff::spreadInteractionEnd(double scaleVelocity)
{
    if (m_framePinching) {
        m_framePinching = false;
        m_spreadZoom->reset();
        if (SdqFullPageController* frame = call(m_ports.fullPage))
            frame->pinchEnd(scaleVelocity);
        return;
    }
    if (m_overviewPinching) {
        m_overviewPinching = false;
        m_spreadZoom->reset();
        call(m_ports.overviewPinchEnd, scaleVelocity);
        return;
    }
    // Small accidental zooms snap back, whether fingers, a wheel or a trackpad made them.
    if (m_spreadZoom->zoom() > kSnapBackTo)
        return;
    // Glides the small leftover zoom back to 1.
    if (MushafZoomGlide* glide = call(m_ports.glide))
        glide->to(m_spreadZoom, QMatrix4x4());
}

void ReaderZoomHandOff::handleZoomedEdgeSwipe(double direction)
{
    // A direction of 0 counts as back. From page 602 a swipe forward gives 603, which the range
    // check drops.
    const int target = call(m_ports.currentPage) + (direction > 0 ? 1 : -1);
    if (target >= 1 && target <= 602)
        call(m_ports.jumpToPage, target);
}

} // namespace sq
