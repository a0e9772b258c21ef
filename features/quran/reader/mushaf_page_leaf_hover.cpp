// The leaf's hover glow over the reader's state (the desktop flag, the page data, the
// selection and its tray, the range's arming and the page chrome's bands), and its hooks
// for the guided tour.

#include "features/quran/reader/mushaf_page_leaf_state.h"

#include "core/platform/platform_flags.h"
#include "features/quran/chrome/reader_chrome_metrics.h"
#include "features/quran/controller/ayah_range.h"
#include "features/quran/tray/ayah_tray_cards.h"
#include "features/quran/tray_tools/tray_tools.h"

#include <QtQuick/QQuickItem>

namespace sq {

// Gives the hover glow its view of the leaf. Each lambda reads the state when called, so the glow
// follows page, layout and screen changes without being rebuilt.
LeafHover::Ports MushafPageLeafState::hoverPorts()
{
    LeafHover::Ports ports;
    // The platform must be a desktop, and a screen, when there is one, can still say no; a leaf
    // without a screen goes by the platform alone.
    ports.desktop = [this] { return kIsDesktop() && (!m_screen || m_screen->isDesktop()); };
    ports.page = [this] { return m_page; };
    ports.regions = [this]() -> const QList<LibyanAyahRegion>& { return m_regions; };
    ports.imageRect = [this] { return m_imageRect; };
    // In the landscape layout this is the height of the scrolled page, not of the leaf that shows
    // a part of it.
    ports.leafHeight = [this] { return pageSize().height(); };
    ports.selectionOrTray = [this] {
        return m_selection->active() || m_selection->trayOpen() || (m_screen && m_screen->selection()->pageTrayOpen());
    };
    ports.rangeArming = [this] { return m_controller && m_controller->rangeSelection()->isArming(); };
    // No bands are given while the chrome is hidden or in the landscape layout, which keeps its
    // header room in the layout itself.
    ports.chromeBands = [this]() -> std::optional<std::pair<double, double>> {
        if (!m_screen || !m_screen->pageChromeVisible() || m_landscapeLayout)
            return std::nullopt;
        const MushafPortraitOverlayBands bands =
            mushafPortraitOverlayBands(ReaderChromeWindow{m_inputs.window, m_inputs.safeArea}, m_inputs.pageChromeEnabled);
        return std::pair(bands.top, bands.bottom);
    };
    ports.toBody = [this](QPointF local) -> std::optional<QPointF> {
        // The point goes from the leaf to the scene, then back through the frame's transform to
        // the unframed page, where the ayah regions are placed.
        return bodyTransform().toBody(m_selection->sceneOf(local), frameAmount());
    };
    ports.mounted = [this] { return m_shown && m_view; };
    return ports;
}

// A missing rectangle becomes an invalid QVariant, which QML reads as undefined and not as an
// empty rectangle.
QVariant MushafPageLeafState::guideHeaderRect() const
{
    const std::optional<QRectF> rect = m_guideHooks->guideHeaderRect();
    return rect ? QVariant(*rect) : QVariant();
}

QVariant MushafPageLeafState::guideAyahRect() const
{
    const std::optional<QRectF> rect = m_guideHooks->guideBounds(1);
    return rect ? QVariant(*rect) : QVariant();
}

QQuickItem* MushafPageLeafState::gestureItem() const
{
    // Found by object name at each call, so a replaced view is followed; null while there is no
    // view or no such item in it.
    return m_view ? m_view->findChild<QQuickItem*>(QStringLiteral("gestureSurface")) : nullptr;
}

LeafGuideHooks::Ports MushafPageLeafState::guideHookPorts()
{
    LeafGuideHooks::Ports ports;
    ports.page = [this] { return m_page; };
    ports.regions = [this]() -> const QList<LibyanAyahRegion>& { return m_regions; };
    ports.imageRect = [this] { return m_imageRect; };
    ports.gestureArea = [this] { return GuideTargets::rectOfContext(gestureItem()); };
    ports.toWindow = [this](QRectF rect) -> std::optional<QRectF> {
        QQuickItem* area = gestureItem();
        // Scene coordinates have no meaning for an item outside a window, so the tour gets no
        // rectangle until the item is in one.
        if (!area || !area->window())
            return std::nullopt;
        return area->mapRectToScene(bodyTransform().rectFromBody(rect, frameAmount()));
    };
    ports.currentPage = [this] { return m_screen && m_screen->currentPage() == m_page; };
    ports.trayOpen = [this] { return m_selection->trayOpen(); };
    ports.compactPastFirstCard = [] { return TrayTools::compact() && AyahTrayCards::shownCard() > 0; };
    ports.trayBack = [] { AyahTrayCards::back(); };
    ports.selectAyah = [this](const LibyanAyahRegion& region) {
        AyahTrayCards::forgetKeptCard();
        m_selection->selectAyahByKey(region);
    };
    return ports;
}

} // namespace sq
