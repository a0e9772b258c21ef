#include "features/quran/reader/reader_zoom_hand_off.h"

#include "features/quran/page_view/mushaf_zoom_glide.h"
#include "features/quran/reader/reader_layout_rules.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_controller.h"

#include <cmath>

namespace sq {

namespace {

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

ReaderZoomHandOff::ReaderZoomHandOff(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
    , m_spreadZoom(m_ports.spreadZoom ? m_ports.spreadZoom : new MushafTransformationController(this))
{
    connect(m_spreadZoom, &MushafTransformationController::valueChanged, this, &ReaderZoomHandOff::onSpreadZoomChanged);
}

void ReaderZoomHandOff::onSpreadZoomChanged()
{
    if (call(m_ports.spreadMode) && call(m_ports.mounted))
        setZoomed(m_spreadZoom->zoom() > kZoomedAbove);
}

void ReaderZoomHandOff::setZoomed(bool on)
{
    if (on == m_zoomed)
        return;
    m_zoomed = on;
    call(m_ports.zoomedChanged, on);
}

void ReaderZoomHandOff::registerPageZoom(int page, MushafTransformationController* zoom, bool attach)
{
    if (attach) {
        if (!zoom)
            return;
        m_pageZooms.insert(page, zoom);
        // A zoomed leaf that is destroyed ends the zoom of the page in view.
        connect(zoom, &QObject::destroyed, this, &ReaderZoomHandOff::followZoomInView, Qt::UniqueConnection);
        connect(zoom, &QObject::destroyed, this, &ReaderZoomHandOff::pageZoomsChanged, Qt::UniqueConnection);
        emit pageZoomsChanged();
    } else if (m_pageZooms.value(page) == zoom) {
        m_pageZooms.remove(page);
        if (zoom) {
            disconnect(zoom, &QObject::destroyed, this, &ReaderZoomHandOff::followZoomInView);
            disconnect(zoom, &QObject::destroyed, this, &ReaderZoomHandOff::pageZoomsChanged);
        }
        followZoomInView();
        emit pageZoomsChanged();
    }
}

MushafTransformationController* ReaderZoomHandOff::activeZoom() const
{
    if (call(m_ports.spreadMode))
        return m_spreadZoom;
    return m_pageZooms.value(call(m_ports.currentPage)).data();
}

void ReaderZoomHandOff::followZoomInView()
{
    if (!call(m_ports.mounted) || call(m_ports.continuous))
        return;
    MushafTransformationController* zoom = activeZoom();
    setZoomed(zoom && zoom->zoom() > kZoomedAbove);
}

void ReaderZoomHandOff::leafZoomChanged(int page, bool zoomed)
{
    if (!call(m_ports.mounted))
        return;
    const int current = call(m_ports.currentPage);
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
    if (call(m_ports.spreadMode)) {
        if (m_spreadZoom->zoom() > 1.001)
            m_spreadZoom->reset();
        setZoomed(false);
        return;
    }
    MushafTransformationController* zoom = m_pageZooms.value(page).data();
    setZoomed(zoom && zoom->zoom() > kZoomedAbove);
}

void ReaderZoomHandOff::zoomReset()
{
    if (!call(m_ports.mounted))
        return;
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
    glide->to(zoom, QMatrix4x4(), [self = QPointer<ReaderZoomHandOff>(this)] {
        if (self && call(self->m_ports.mounted) && self->m_zoomed)
            self->setZoomed(false);
    });
}

void ReaderZoomHandOff::spreadInteractionStart()
{
    if (MushafZoomGlide* glide = call(m_ports.glide))
        glide->stop();
    m_overviewPinching = false;
    m_framePinching = false;
    m_touchPinch = false;
    m_pinchFromRest = m_spreadZoom->zoom() <= kZoomedAbove;
}

void ReaderZoomHandOff::spreadInteractionUpdate(double scale, int pointers)
{
    SdqFullPageController* frame = call(m_ports.fullPage);
    m_touchPinch = m_touchPinch || pointers >= 2;
    if (m_framePinching) {
        m_spreadZoom->reset();
        if (frame)
            frame->pinchUpdate(scale);
        return;
    }
    if (!m_overviewPinching) {
        if (!m_pinchFromRest || pointers < 2)
            return; // the zoom viewer's own
        const bool overview = call(m_ports.overviewOpen);
        if (!overview && frame && call(m_ports.fullPageHere) && std::abs(scale - 1) > 0.01 && frame->pinchWants(scale)) {
            m_framePinching = true;
            frame->pinchBegin();
            m_spreadZoom->reset();
            frame->pinchUpdate(scale);
            return;
        }
        if (!overview && scale > kSnapBackTo) {
            m_pinchFromRest = false; // an ordinary zoom in
            return;
        }
        if (!overview && scale >= 1)
            return; // undecided yet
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
    // Small accidental pinches snap back.
    if (!m_touchPinch || m_spreadZoom->zoom() > kSnapBackTo)
        return;
    if (MushafZoomGlide* glide = call(m_ports.glide))
        glide->to(m_spreadZoom, QMatrix4x4());
}

void ReaderZoomHandOff::handleZoomedEdgeSwipe(double direction)
{
    const int target = call(m_ports.currentPage) + (direction > 0 ? 1 : -1);
    if (target >= 1 && target <= 602)
        call(m_ports.jumpToPage, target);
}

} // namespace sq
