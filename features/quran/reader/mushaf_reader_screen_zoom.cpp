// The reader's zoom: the zoom of the page in view, the zoom keys' steps and reset, and the
// leaves' zoom reports.

#include "features/quran/reader/mushaf_reader_screen_state.h"

#include "features/quran/page_view/mushaf_zoom_viewer.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlEngine>

namespace sq {

MushafTransformationController* MushafReaderScreenState::activeZoom() const
{
    const int page = currentPage();
    return m_spreadMode ? m_spreadZooms.value(ReaderLeaves::leafOfPage(page)).data() : m_leafZooms.value(page).data();
}

QObject* MushafReaderScreenState::activeZoomObject() const
{
    MushafTransformationController* zoom = activeZoom();
    // The leaf owns its zoom; QML must never collect it.
    if (zoom)
        QQmlEngine::setObjectOwnership(zoom, QQmlEngine::CppOwnership);
    return zoom;
}

MushafZoomGlide* MushafReaderScreenState::zoomGlide()
{
    if (!m_zoomGlide)
        m_zoomGlide = m_ports.zoomGlide ? m_ports.zoomGlide : new MushafZoomGlide(this);
    return m_zoomGlide;
}

void MushafReaderScreenState::zoomStep(double factor)
{
    if (!mounted() || effectiveContinuousScroll() || !(factor > 0))
        return;
    if (overviewOpen()) {
        if (factor > 1)
            setOverview(false);
        return;
    }
    // The full-page frame would take the step first; its controller never frames yet.
    if (factor < 1 && !m_zoomed && overviewAvailable()) {
        setOverview(true);
        return;
    }
    MushafZoomViewer::zoomAtCentre(activeZoom(), zoomGlide(), factor);
}

void MushafReaderScreenState::zoomReset()
{
    if (!mounted())
        return;
    if (overviewOpen()) {
        setOverview(false);
        return;
    }
    resetPageZoom();
}

void MushafReaderScreenState::resetPageZoom()
{
    MushafTransformationController* zoom = activeZoom();
    if (!zoom)
        return;
    zoomGlide()->to(zoom, QMatrix4x4(), [self = QPointer<MushafReaderScreenState>(this)] {
        if (self && self->mounted() && self->m_zoomed)
            self->setZoomed(false);
    });
}

void MushafReaderScreenState::leafZoomChanged(int page, bool zoomed)
{
    if (!mounted())
        return;
    const int current = currentPage();
    const bool inView = m_spreadMode ? ReaderLeaves::leafOfPage(page) == ReaderLeaves::leafOfPage(current)
                                     : page == current;
    // A leaf beside the one in view (built ahead, or left behind) does not freeze the pager.
    if (inView)
        setZoomed(zoomed);
}

} // namespace sq
