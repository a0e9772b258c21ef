/*
 * Turns a zoom step into at most one action, tried in a fixed order: close the overview, move the
 * full-page frame, open the overview, or glide the active zoom. It also listens to the spread's
 * own zoom, pausing the auto-scroll when that zoom crosses its threshold and restarting the raster
 * settle on each change. Outside state is read through the ports at the moment of use, and an
 * empty port counts as false, null or nothing to do.
 */
#include "features/quran/reader/reader_zoom_steps.h"

#include "features/quran/page_view/mushaf_transformation_controller.h"
#include "features/quran/page_view/mushaf_zoom_glide.h"
#include "features/quran/page_view/mushaf_zoom_viewer.h"
#include "features/quran/reader/zoom_raster_settle.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_controller.h"

namespace sq {

namespace {

bool holds(const std::function<bool()>& fn)
{
    return fn && fn();
}

} // namespace

ReaderZoomSteps::ReaderZoomSteps(Ports ports, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
    , m_spreadZoom(new MushafTransformationController(this))
{
    // These lambdas read members when called, so they see the zoom's current matrix and m_ports,
    // not the constructor's moved-from parameter.
    ZoomRasterSettle::Ports settle;
    settle.matrix = [this] { return m_spreadZoom->value(); };
    settle.canSettle = [this] { return holds(m_ports.mounted); };
    m_settle = new ZoomRasterSettle(std::move(settle), clock, this);
    connect(m_settle, &ZoomRasterSettle::settledChanged, this, &ReaderZoomSteps::spreadSettledChanged);
    connect(m_spreadZoom, &MushafTransformationController::valueChanged, this, &ReaderZoomSteps::onSpreadZoomChanged);
}

ReaderZoomSteps::~ReaderZoomSteps() = default;

MushafSettledView ReaderZoomSteps::spreadSettled() const
{
    return m_settle->settled();
}

void ReaderZoomSteps::zoomStep(double factor)
{
    // Written as !(factor > 0) so that NaN is refused along with zero and negative factors.
    if (!holds(m_ports.mounted) || !(factor > 0))
        return;
    // An open overview swallows the step: 1.25 closes it, 0.8 changes nothing, and neither reaches
    // the page's zoom.
    if (holds(m_ports.overviewOpen)) {
        if (factor > 1 && m_ports.setOverview)
            m_ports.setOverview(false);
        return;
    }
    const bool zoomed = holds(m_ports.zoomed);
    // From the fitted page a step out brings the frame, the next the overview; a step in
    // takes the frame back before it magnifies the page.
    SdqFullPageController* frame = m_ports.frame ? m_ports.frame() : nullptr;
    // At rest, a first 0.8 brings the frame in; a second finds target() already true and falls
    // through to the overview.
    if (!zoomed && frame && holds(m_ports.frameHere)) {
        if (factor < 1 && !frame->target()) {
            frame->animateTo(true);
            return;
        }
        if (factor > 1 && frame->target()) {
            frame->animateTo(false);
            return;
        }
    }
    if (factor < 1 && !zoomed && holds(m_ports.overviewAvailable)) {
        if (m_ports.setOverview)
            m_ports.setOverview(true);
        return;
    }
    MushafZoomViewer::zoomAtCentre(m_ports.activeZoom ? m_ports.activeZoom() : nullptr,
                                   m_ports.glide ? m_ports.glide() : nullptr, factor);
}

void ReaderZoomSteps::onSpreadZoomChanged()
{
    const bool zoomed = m_spreadZoom->zoom() > kZoomedAbove;
    // Only a crossing of 1.01 counts: going from 1 to 1.25 pauses once, and going on to 1.5 does
    // not pause again.
    if (holds(m_ports.spreadMode) && holds(m_ports.mounted) && zoomed != m_spreadZoomed) {
        m_spreadZoomed = zoomed;
        if (zoomed && m_ports.pauseAutoScroll)
            m_ports.pauseAutoScroll();
    }
    // Outside the condition above, so that the settle's wait starts over even when the zoomed
    // state stays the same.
    m_settle->restart();
}

void ReaderZoomSteps::touchesChanged(bool multiTouch)
{
    if (!multiTouch)
        return;
    if (m_ports.cancelSearchPull)
        m_ports.cancelSearchPull();
    if (MushafZoomGlide* glide = m_ports.glide ? m_ports.glide() : nullptr)
        glide->stop();
}

} // namespace sq
