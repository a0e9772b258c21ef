/*
 * Routes each gesture on a leaf to one of three takers: the full-page frame, the overview or the
 * leaf's own zoom. The start arms the candidates and records baselines, updates let one of them
 * claim the pinch or disarm it, and the end finishes with whichever holds it. Calls must therefore
 * come as start, updates, end. Gestures are measured on the leaf's own zoom, while the glide to
 * fit, the double tap and the pan check act on the spread's zoom when there is one.
 */
#include "features/quran/reader/leaf_zoom_gestures.h"

#include "features/quran/controller/page_turn_helpers.h"
#include "features/quran/page_view/mushaf_transformation_controller.h"
#include "features/quran/page_view/mushaf_zoom_glide.h"
#include "features/quran/reader/zoom_raster_settle.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_controller.h"

#include <cmath>

namespace sq {

namespace {

// An unset port answers with a default value: false for a question, null for a controller.
// Optional features are thus off unless supplied.
template <class R, class... Args>
R ask(const std::function<R(Args...)>& fn, Args... args)
{
    return fn ? fn(args...) : R();
}

template <class... Args>
void tell(const std::function<void(Args...)>& fn, Args... args)
{
    if (fn)
        fn(args...);
}

} // namespace

LeafZoomGestures::LeafZoomGestures(Ports ports, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
{
    ZoomRasterSettle::Ports settle;
    settle.matrix = [this] {
        MushafTransformationController* zoom = ownZoom();
        return zoom ? zoom->value() : QMatrix4x4();
    };
    // An unset `shown` port counts as shown, unlike the other yes-or-no ports, where unset means
    // false.
    settle.canSettle = [this] { return !m_interacting && (!m_ports.shown || m_ports.shown()); };
    m_settle = new ZoomRasterSettle(std::move(settle), clock, this);
    connect(m_settle, &ZoomRasterSettle::settledChanged, this, &LeafZoomGestures::settledViewChanged);
}

LeafZoomGestures::~LeafZoomGestures()
{
    disconnect(m_zoomSub);
}

void LeafZoomGestures::setZoom(MushafTransformationController* zoom)
{
    // Returning early for the same controller keeps a single connection; a second one would run
    // every change twice.
    if (zoom == m_zoom)
        return;
    disconnect(m_zoomSub);
    m_zoom = zoom;
    if (zoom)
        m_zoomSub = connect(zoom, &MushafTransformationController::valueChanged, this,
                            &LeafZoomGestures::onTransformChanged);
}

MushafSettledView LeafZoomGestures::settledView() const
{
    return m_settle->settled();
}

MushafTransformationController* LeafZoomGestures::ownZoom() const
{
    // The attached controller wins; the port serves until one is attached, or after the attached
    // one has been destroyed.
    if (m_zoom)
        return m_zoom;
    return ask(m_ports.zoom);
}

MushafTransformationController* LeafZoomGestures::zoomCtrl() const
{
    if (MushafTransformationController* spread = ask(m_ports.spreadZoom))
        return spread;
    return ownZoom();
}

double LeafZoomGestures::zoomScale() const
{
    MushafTransformationController* zoom = ownZoom();
    return zoom ? zoom->zoom() : 1.0;
}

bool LeafZoomGestures::canPanZoomedPage() const
{
    MushafTransformationController* zoom = zoomCtrl();
    return zoom && zoom->zoom() > kZoomedAbove;
}

void LeafZoomGestures::setInteracting(bool on)
{
    if (on == m_interacting)
        return;
    m_interacting = on;
    emit interactingChanged();
}

void LeafZoomGestures::holdAtIdentity()
{
    if (MushafTransformationController* zoom = ownZoom())
        zoom->reset();
}

void LeafZoomGestures::interactionStart(QPointF focal)
{
    // A glide still running would go on moving the zoom under the fingers and spoil the baselines
    // read below.
    if (MushafZoomGlide* glide = ask(m_ports.glide))
        glide->stop();
    setInteracting(true);
    m_overviewPinching = false;
    m_fullPinching = false;
    // Arming is decided once, from the zoom at the start. A leaf at 1.5 arms neither pinch, so the
    // whole gesture stays its own even if it shrinks back to 1.0 on the way.
    const bool unzoomed = zoomScale() <= kZoomedAbove;
    m_overviewArmed = ask(m_ports.overviewPinchOffered) && unzoomed;
    m_fullArmed = ask(m_ports.fullGestures) && unzoomed;
    m_gestureStartX = m_gestureX = focal.x();
    MushafTransformationController* zoom = ownZoom();
    m_gestureStartPanX = zoom ? mushafTranslation(zoom->value()).x() : 0;
    m_gestureStartScale = zoomScale();
}

void LeafZoomGestures::interactionUpdate(QPointF focal, double scale, int pointers)
{
    m_gestureX = focal.x();
    SdqFullPageController* frame = ask(m_ports.frame);
    // The frame is offered the pinch first.
    if (m_fullArmed && !m_fullPinching && frame && pointers >= 2) {
        // With two fingers, a scale of 1.005 decides nothing and 1.015 starts the frame's pinch if
        // the frame wants it. If it does not, 1.015 leaves it armed for a later update, but 1.03
        // disarms it for the rest of the gesture.
        if (std::abs(scale - 1) > 0.01 && frame->pinchWants(scale)) {
            m_fullPinching = true;
            m_overviewArmed = false;
            frame->pinchBegin();
        } else if (scale > 1.02 || scale < 0.98) {
            m_fullArmed = false;
        }
    }
    // Once the frame holds the pinch, updates reach it even after a finger lifts, and the return
    // keeps the overview from seeing them.
    if (m_fullPinching && frame) {
        holdAtIdentity();
        frame->pinchUpdate(scale);
        return;
    }
    if (m_overviewArmed && !m_overviewPinching && pointers > 1) {
        if (ask(m_ports.overviewShown) || scale < 1) {
            // The overview is asked once: a refusal clears the armed flag too, so later updates of
            // this gesture fall to the leaf's zoom.
            m_overviewPinching = ask(m_ports.overviewPinchStart);
            m_overviewArmed = m_overviewPinching;
        } else if (scale > kFitUpTo) {
            m_overviewArmed = false;
        }
    }
    if (m_overviewPinching) {
        holdAtIdentity();
        tell(m_ports.overviewPinchUpdate, scale);
    }
    // Otherwise the gesture is the leaf's own zoom and pan, which the viewer applies.
}

void LeafZoomGestures::interactionEnd(double scaleVelocity)
{
    // This comes before the settle restart because settling is refused while a gesture is in
    // progress.
    setInteracting(false);
    if (m_fullPinching) {
        m_fullPinching = false;
        m_fullArmed = false;
        holdAtIdentity();
        if (SdqFullPageController* frame = ask(m_ports.frame))
            frame->pinchEnd(scaleVelocity);
        return;
    }
    if (m_overviewPinching) {
        m_overviewPinching = false;
        m_overviewArmed = false;
        holdAtIdentity();
        tell(m_ports.overviewPinchEnd, scaleVelocity);
        return;
    }
    m_settle->restart();
    // A leaf left at 1.3 is tested for the edge turn; one left at 1.015 glides back, although it
    // was already reported as zoomed.
    if (zoomScale() > kFitUpTo)
        maybeHandOffAtEdge();
    else
        glideToFit();
}

void LeafZoomGestures::maybeHandOffAtEdge()
{
    if (!ask(m_ports.edgeSwipeOffered))
        return;
    MushafTransformationController* zoom = ownZoom();
    if (!zoom)
        return;
    // Both travels are measured from the gesture's start. If the finger moved 120 and the page 30,
    // the page lagged by 90; the helper weighs this together with the change of scale. The page's
    // travel must be read before the reset below wipes the translation.
    const double finger = m_gestureX - m_gestureStartX;
    const double page = mushafTranslation(zoom->value()).x() - m_gestureStartPanX;
    if (!zoomedPanRanOutOfPage(finger, page, zoom->zoom() - m_gestureStartScale))
        return;
    // The order matters: the screen locks paging while zoomed, so it must hear that the zoom is
    // gone before it is handed the swipe.
    zoom->reset();
    tell(m_ports.zoomedChanged, false);
    tell(m_ports.zoomedEdgeSwipe, finger);
}

void LeafZoomGestures::glideToFit()
{
    MushafTransformationController* zoom = zoomCtrl();
    MushafZoomGlide* glide = ask(m_ports.glide);
    if (!zoom || !glide)
        return;
    // The glide can finish after the leaf is destroyed or hidden, so the callback holds a guarded
    // pointer and stays silent in both cases.
    glide->to(zoom, QMatrix4x4(), [self = QPointer<LeafZoomGestures>(this)] {
        if (self && (!self->m_ports.shown || self->m_ports.shown()))
            tell(self->m_ports.zoomedChanged, false);
    });
}

void LeafZoomGestures::onTransformChanged()
{
    tell(m_ports.zoomedChanged, zoomScale() > kZoomedAbove);
    m_settle->restart();
}

void LeafZoomGestures::touchesChanged(bool pinching)
{
    // Lifting the fingers leaves a running glide alone. A pinch stops it even on a hidden leaf,
    // though the signal is then withheld.
    if (pinching) {
        if (MushafZoomGlide* glide = ask(m_ports.glide))
            glide->stop();
    }
    if (!m_ports.shown || m_ports.shown())
        emit pinchingChanged(pinching);
}

bool LeafZoomGestures::doubleTap()
{
    // The action alone cannot tell a handled tap from an ignored one, since taking the frame back
    // also yields `none`; the flag separates the two.
    bool frameBack = false;
    return handleDoubleTap(&frameBack) != MushafDoubleTapAction::none || frameBack;
}

MushafDoubleTapAction LeafZoomGestures::handleDoubleTap(bool* frameBack)
{
    SdqFullPageController* frame = ask(m_ports.frame);
    // A frame that is always on, or not heading for full page, is passed over and the tap goes on
    // to the zoom. `frameBack` is only ever set to true, so the caller must initialise it.
    if (frame && ask(m_ports.framed) && !frame->always() && frame->target()) {
        frame->animateTo(false);
        if (frameBack)
            *frameBack = true;
        return MushafDoubleTapAction::none;
    }
    MushafTransformationController* zoom = zoomCtrl();
    // A leaf without a zoom controller is treated as being at fit, 1.0.
    const MushafDoubleTapAction action
        = mushafDoubleTapAction(zoom ? zoom->zoom() : 1.0, ask(m_ports.autoScrollDoubleTapOffered));
    switch (action) {
    case MushafDoubleTapAction::returnToFit:
        glideToFit();
        break;
    case MushafDoubleTapAction::toggleAutoScroll:
        tell(m_ports.autoScrollDoubleTap);
        break;
    case MushafDoubleTapAction::none:
        break;
    }
    return action;
}

} // namespace sq
