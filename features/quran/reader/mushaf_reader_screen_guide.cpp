// The reader's part in the guided tour: the actions and states it offers the tour, and the
// tour it shows once after onboarding or on request (ReaderGuideStart, wired in _sheets.cpp).

#include "features/quran/reader/mushaf_reader_screen_state.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_controller.h"

#include "core/guide/guide_actions.h"
#include "core/guide/guide_service.h"
#include "core/guide/guide_targets.h"
#include "core/platform/platform_flags.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/reader/reader_auto_scroll.h"
#include "features/quran/tray/ayah_tray_cards.h"
#include "features/quran/reader/stand_ins/reader_services.h"

#include <algorithm>

namespace sq {

void MushafReaderScreenState::registerGuide()
{
    // The reader's actions complete at once.
    const auto provide = [this](const char* id, std::function<void()> action) {
        m_guideRemovers.push_back(GuideActions::provide(QString::fromLatin1(id), [action = std::move(action)] {
            action();
            return guideDone();
        }));
    };
    provide("reader.bars.show", [this] { showControls(); });
    provide("reader.bars.hide", [this] { hideControls(); });
    provide("reader.closeTray", [this] { closeTrays(); });
    provide("reader.overview.show", [this] { setOverview(true); });
    provide("reader.overview.hide", [this] { setOverview(false); });
    provide("reader.zoom.reset", [this] {
        if (overviewOpen() || m_zoomed || (fullPage() && fullPage()->target()))
            zoomReset();
    });
    provide("reader.clearPassage", [this] {
        if (m_ctrl && m_ctrl->rangeSelection()->isActive())
            m_ctrl->rangeSelection()->clear();
    });
    provide("reader.autoScroll.stop", [this] { pauseAutoScroll(); });
    m_guideRemovers.push_back(GuideTargets::provideState(QStringLiteral("reader.state"), [this]() -> QVariant {
        return QVariantList{currentPage(), m_zoomed, false, overviewOpen(), m_selection->pageTrayOpen(), QVariant(), false, false,
                            effectiveContinuousScroll()};
    }));
    m_guideRemovers.push_back(
        GuideTargets::provideState(QStringLiteral("tray.card"), []() -> QVariant { return AyahTrayCards::shownCard(); }));
}

void MushafReaderScreenState::setGuideContext(QQuickItem* item)
{
    if (item == m_guideContext)
        return;
    m_guideContext = item;
    emit guideContextChanged();
    if (mounted())
        watchWindow();
}

GuideTour MushafReaderScreenState::guideTour() const
{
    const bool continuous = effectiveContinuousScroll();
    // The tour shows the auto-scroll steps exactly where the bars offer its controls.
    const bool autoScroll = m_autoScroll->controlsAvailable();
    // On Windows the mouse wording always.
    const bool desktop = kIsWindows || m_isDesktop;
    const ReaderTrayMode tray = TrayTools::mode() == TrayTools::Mode::Full ? ReaderTrayMode::Full : ReaderTrayMode::Compact;
    return readerGuideTour(autoScroll, continuous, desktop, m_searchPull->enabled(), tray);
}

void MushafReaderScreenState::showGuideFrom(int step)
{
    if (m_guideContext)
        GuideService::instance().show(m_guideContext, guideTour(), step);
}

} // namespace sq
