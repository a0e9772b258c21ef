// The leaf kept by its list for another page: what it lets go of while it waits hidden, and
// what it takes up again when it is shown, perhaps for another page. A leaf made anew costs
// the reader most of a page turn; one taken from the pool costs a page's data and layout.

#include "features/quran/reader/mushaf_page_leaf_state.h"

#include "features/quran/page_view/mushaf_transformation_controller.h"

namespace sq {

void MushafPageLeafState::setPooled(bool pooled)
{
    if (pooled == m_pooled)
        return;
    m_pooled = pooled;
    if (m_completed) {
        if (pooled)
            letGoOfScreen();
        else
            takeUpScreen();
    }
    emit pooledChanged();
}

void MushafPageLeafState::takeUpScreen()
{
    if (m_shown)
        return;
    m_shown = true;
    // The tour's targets are the newest leaf's, as they are a leaf made anew's.
    m_guideHooks->start();
    // 1. The zoom under this page; then the page data (the page's tour target is its view's).
    registerZoomUnder(m_page, true);
    if (!m_dataLoaded)
        loadPageData();
    relayout();
    // A tray handed to this page while the leaf waited.
    takeHandedTray();
}

void MushafPageLeafState::letGoOfScreen()
{
    if (!m_shown)
        return;
    // Hidden, the leaf holds no selection, tray, glow or zoom: a page it shows next starts at
    // rest, as it does on a leaf made anew.
    m_selection->resetForPage();
    m_hover->clear();
    if (auto* zoom = qobject_cast<MushafTransformationController*>(m_zoom.data()); zoom && !zoom->value().isIdentity())
        zoom->reset();
    registerZoomUnder(m_page, false);
    m_guideHooks->stop();
    m_shown = false;
}

void MushafPageLeafState::forgetPageData()
{
    // Answers still on their way are for the page the leaf had.
    ++m_loadGeneration;
    m_handedWords.reset();
    const bool had = m_dataLoaded || !m_regions.isEmpty() || m_chrome;
    m_dataLoaded = false;
    m_regions.clear();
    // The page's chrome when it is known already; the metrics stay until the page's own
    // arrive (the pages' sizes differ little, so the page does not jump meanwhile).
    m_chrome = m_controller ? m_controller->peekChromeForLibyanPage(m_page) : std::nullopt;
    if (had || m_chrome) {
        emit dataChanged();
        pickPageMarks();
    }
}

} // namespace sq
