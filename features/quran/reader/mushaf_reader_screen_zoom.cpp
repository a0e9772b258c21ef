// The reader's zoom: the screen's side of ReaderZoomHandOff and ReaderFullPage, and the
// leaves' zoom reports.

#include "features/quran/reader/mushaf_reader_screen_state.h"

#include "core/settings/settings_controller.h"
#include "features/quran/reader/reader_full_page.h"
#include "features/quran/reader/reader_search_pull.h"
#include "features/quran/reader/reader_zoom_hand_off.h"
#include "features/quran/reader/reader_zoom_steps.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_controller.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlEngine>

namespace sq {

// Builds the screen's three zoom helpers and passes zoom calls on to them. Each helper gets
// lambdas that ask the screen for its state at call time, so the helpers reach one another through
// the screen: the steps find the active zoom through the hand-off, and both reach the full page
// through m_fullPage. One dependency is not deferred: building the hand-off reads the spread zoom
// from m_zoomSteps, so the steps must be made and stored first. The other helpers need to exist
// only once a port that uses them is called. The glide is a single object, made on first use and
// shared by the steps and the hand-off.
ReaderFullPage* MushafReaderScreenState::makeFullPage()
{
    ReaderFullPage::Ports ports;
    ports.settings = [this] { return settings(); };
    ports.mounted = [this] { return mounted(); };
    ports.afterFrame = [this](std::function<void()> fn) { afterFrame(std::move(fn)); };
    ports.ticks = m_ports.ticks;
    ports.spreadMode = [this] { return spreadLayoutInUse(); };
    ports.currentPage = [this] { return currentPage(); };
    ports.overviewOpen = [this] { return overviewOpen(); };
    auto* fullPage = new ReaderFullPage(std::move(ports), m_clock, this);
    // The placement table arrived: the leaves lay their frames out.
    connect(fullPage, &ReaderFullPage::tableArrived, this, &MushafReaderScreenState::layoutChanged);
    return fullPage;
}

// Connects the hand-off to the full page, the overview and the page jumps. Pinch calls for the
// overview pass straight to m_overview, while changes of the zoomed state come back to the screen
// through setZoomed.
ReaderZoomHandOff* MushafReaderScreenState::makeZoomHandOff()
{
    ReaderZoomHandOff::Ports ports;
    ports.mounted = [this] { return mounted(); };
    ports.spreadMode = [this] { return spreadLayoutInUse(); };
    // The layout shown: its leaves' zooms are the ones in view.
    ports.continuous = [this] { return m_continuousMode; };
    ports.currentPage = [this] { return currentPage(); };
    ports.glide = [this] { return zoomGlide(); };
    ports.zoomedChanged = [this](bool zoomed) { setZoomed(zoomed); };
    ports.fullPage = [this] { return fullPage(); };
    ports.fullPageHere = [this] { return m_fullPage->here(); };
    ports.fullPageNudge = [this](double factor) { return m_fullPage->nudge(factor); };
    ports.overviewOpen = [this] { return overviewOpen(); };
    ports.overviewAvailable = [this] { return overviewAvailable(); };
    ports.setOverview = [this](bool open) { m_overview->setOverview(open); };
    ports.overviewPinchStart = [this] { return m_overview->pinchStart(); };
    ports.overviewPinchUpdate = [this](double scale) { m_overview->pinchUpdate(scale); };
    ports.overviewPinchEnd = [this](double scaleVelocity) { m_overview->pinchEnd(scaleVelocity); };
    ports.jumpToPage = [this](int page) { jumpTo(page); };
    // Taken as a value here, unlike the lambdas above: m_zoomSteps must already be set, and a
    // spread zoom replaced later would not be noticed.
    ports.spreadZoom = m_zoomSteps->spreadZoom();
    return new ReaderZoomHandOff(std::move(ports), this);
}

// Must run before makeZoomHandOff, which reads the spread zoom from the stored result.
ReaderZoomSteps* MushafReaderScreenState::makeZoomSteps()
{
    ReaderZoomSteps::Ports ports;
    ports.mounted = [this] { return mounted(); };
    ports.spreadMode = [this] { return spreadLayoutInUse(); };
    ports.zoomed = [this] { return m_zoomed; };
    ports.overviewOpen = [this] { return overviewOpen(); };
    ports.overviewAvailable = [this] { return overviewAvailable(); };
    ports.setOverview = [this](bool open) { m_overview->setOverview(open); };
    ports.frame = [this] { return fullPage(); };
    ports.frameHere = [this] { return m_fullPage->here(); };
    // Goes through m_handOff, which does not exist yet while the steps are being built. The lambda
    // puts the lookup off until a step needs it; reading it here would close a circle between the
    // two helpers.
    ports.activeZoom = [this] { return activeZoom(); };
    ports.glide = [this] { return zoomGlide(); };
    ports.pauseAutoScroll = [this] { pauseAutoScroll(); };
    ports.cancelSearchPull = [this] {
        // The search pull may be absent, and then there is nothing to cancel.
        if (m_searchPull)
            m_searchPull->cancel();
    };
    return new ReaderZoomSteps(std::move(ports), m_clock, this);
}

SdqFullPageController* MushafReaderScreenState::fullPage() const
{
    return m_fullPage->controller();
}

MushafTransformationController* MushafReaderScreenState::spreadZoom() const
{
    return m_handOff->spreadZoom();
}

MushafTransformationController* MushafReaderScreenState::activeZoom() const
{
    return m_handOff->activeZoom();
}

// Hands the active zoom to QML as a plain QObject, or null when there is none. QML takes ownership
// of a parentless object returned from an invokable call unless ownership was set explicitly, so
// it is set before the pointer leaves.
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
    // A glide supplied through m_ports wins; otherwise one is made with the screen as its parent.
    // The pointer is kept, so later calls return the same glide.
    if (!m_zoomGlide)
        m_zoomGlide = m_ports.zoomGlide ? m_ports.zoomGlide : new MushafZoomGlide(this);
    return m_zoomGlide;
}

void MushafReaderScreenState::zoomStep(double factor)
{
    m_zoomSteps->zoomStep(factor);
}

void MushafReaderScreenState::zoomReset()
{
    m_handOff->zoomReset();
}

void MushafReaderScreenState::resetPageZoom()
{
    m_handOff->resetPageZoom();
}

void MushafReaderScreenState::spreadInteractionStart()
{
    m_handOff->spreadInteractionStart();
}

void MushafReaderScreenState::spreadInteractionUpdate(double scale, int pointers)
{
    m_handOff->spreadInteractionUpdate(scale, pointers);
}

void MushafReaderScreenState::spreadInteractionEnd(double scaleVelocity)
{
    m_handOff->spreadInteractionEnd(scaleVelocity);
}

bool MushafReaderScreenState::fullPageNudge(double factor)
{
    // Once unmounted, the answer is false and the nudge is not tried, because && stops at the
    // first false.
    return mounted() && m_fullPage->nudge(factor);
}

void MushafReaderScreenState::settleFullPageNudge()
{
    m_fullPage->settleNudge();
}

void MushafReaderScreenState::handleZoomedEdgeSwipe(double direction)
{
    if (mounted())
        m_handOff->handleZoomedEdgeSwipe(direction);
}

void MushafReaderScreenState::leafZoomChanged(int page, bool zoomed, QObject* zoom)
{
    // The cast gives null for a null pointer or an object of another type, so the hand-off has to
    // accept a report without a zoom.
    m_handOff->leafZoomChanged(page, zoomed, qobject_cast<MushafTransformationController*>(zoom));
}

} // namespace sq
