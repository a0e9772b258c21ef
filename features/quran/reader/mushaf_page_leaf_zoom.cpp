// The leaf's side of LeafZoomGestures: its zooms, the screen's overview and zoomed state, the
// full-page frame and the page turn at a zoomed page's edge.

#include "features/quran/reader/mushaf_page_leaf_state.h"

#include "features/quran/page_view/mushaf_transformation_controller.h"
#include "features/quran/page_view/mushaf_zoom_glide.h"
#include "features/quran/reader/mushaf_reader_screen_state.h"
#include "features/quran/reader/reader_auto_scroll.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_controller.h"

namespace sq {

LeafZoomGestures::Ports MushafPageLeafState::zoomGesturePorts()
{
    LeafZoomGestures::Ports ports;
    ports.zoom = [this] { return qobject_cast<MushafTransformationController*>(m_zoom.data()); };
    ports.spreadZoom = [this]() -> MushafTransformationController* {
        return m_inputs.twoPageSpread && m_screen ? m_screen->spreadZoom() : nullptr;
    };
    ports.glide = [this] {
        if (!m_glide)
            m_glide = new MushafZoomGlide(this);
        return m_glide;
    };
    ports.shown = [this] { return m_shown; };
    ports.overviewPinchOffered = [this] { return m_screen && !m_continuous && !m_inputs.twoPageSpread; };
    ports.overviewShown = [this] { return m_screen && m_screen->overviewOpen(); };
    ports.overviewPinchStart = [this] { return m_screen && m_screen->overviewPinchStart(); };
    ports.overviewPinchUpdate = [this](double scale) {
        if (m_screen)
            m_screen->overviewPinchUpdate(scale);
    };
    ports.overviewPinchEnd = [this](double velocity) {
        if (m_screen)
            m_screen->overviewPinchEnd(velocity);
    };
    ports.frame = [this]() -> SdqFullPageController* { return m_screen ? m_screen->fullPage() : nullptr; };
    ports.framed = [this] { return bool(m_fullGeometry); };
    ports.fullGestures = [this] {
        return m_fullGeometry && m_screen && m_screen->fullPage() && !m_inputs.twoPageSpread && !m_screen->overviewOpen();
    };
    ports.zoomedChanged = [this](bool zoomed) {
        if (m_screen)
            m_screen->leafZoomChanged(m_page, zoomed, m_zoom);
    };
    ports.edgeSwipeOffered = [this] { return m_screen && !m_inputs.twoPageSpread && !m_continuous; };
    ports.zoomedEdgeSwipe = [this](double finger) {
        if (m_screen)
            m_screen->handleZoomedEdgeSwipe(finger);
    };
    // While the auto-scroll's controls are offered (the paged landscape scroll here; the
    // continuous column has a double tap of its own over its slots).
    ports.autoScrollDoubleTapOffered = [this] {
        return m_screen && !m_continuous && m_screen->autoScroll() && m_screen->autoScroll()->controlsAvailable();
    };
    ports.autoScrollDoubleTap = [this] {
        if (m_screen)
            m_screen->handleAutoScrollDoubleTap();
    };
    return ports;
}

} // namespace sq
