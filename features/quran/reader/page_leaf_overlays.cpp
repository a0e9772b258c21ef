/*
 * Keeps the ayah regions that one page leaf washes: the selected range, the highlighted ayah and
 * the recited one. setLeaf wires up the leaf, its controller, the audio service and the settings;
 * their signals lead to one of the three pick methods, or to all three when the leaf's data, page
 * or controller changes. A pick works its value out afresh, compares it with the stored one and
 * emits a signal if it counts as changed. The value methods hand the stored regions on as
 * QVariants.
 */
#include "features/quran/reader/page_leaf_overlays.h"

#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "features/quran/controller/ayah_range.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/overlays/ayah_range_highlight_item.h"
#include "features/quran/overlays/recited_ayah.h"
#include "features/quran/reader/mushaf_page_leaf_state.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <algorithm>

namespace sq {

namespace {

QVariant regionValue(const std::optional<LibyanAyahRegion>& region)
{
    // A held nullptr reaches QML as null, where an empty QVariant would be undefined.
    return region ? QVariant::fromValue(*region) : QVariant::fromValue(nullptr);
}

bool hasPieceOnPage(const LibyanAyahRegion& region, int page)
{
    return std::any_of(region.regions.cbegin(), region.regions.cend(),
                       [page](const LibyanPageRegion& piece) { return piece.page == page; });
}

} // namespace

PageLeafOverlays::RecitedAlphas PageLeafOverlays::recitedAlphas(bool wordFrameActive, bool playing)
{
    const RecitedWashAlphas alphas = RecitedWashAlphas::of(wordFrameActive, playing);
    return {alphas.base, alphas.peak};
}

PageLeafOverlays::PageLeafOverlays(QObject* parent)
    : QObject(parent)
{
    // Stands for no word frame and nothing playing, the state pickRecited first compares with.
    m_recitedAlphas = recitedAlphas(false, false);
}

void PageLeafOverlays::setLeaf(MushafPageLeafState* leaf)
{
    if (leaf == m_leaf)
        return;
    m_leaf = leaf;
    // Must come before the picks, as it looks up the services pickRecited reads. With a null leaf
    // the picks then clear what the last leaf left.
    subscribe();
    emit leafChanged();
    pickRange();
    pickHighlight();
    pickRecited();
}

void PageLeafOverlays::subscribe()
{
    // subscribe runs again for a new leaf or controller; without dropping the old connections one
    // change would be handled twice and a former controller would still be heard.
    for (const auto& c : std::as_const(m_subscriptions))
        disconnect(c);
    m_subscriptions.clear();
    m_audio = ServiceRegistry::global().tryFind<QuranAudioService>();
    m_settings = ServiceRegistry::global().tryFind<SettingsController>();
    if (!m_leaf)
        return;
    const auto regionsMoved = [this] {
        pickRange();
        pickHighlight();
        pickRecited();
    };
    m_subscriptions << connect(m_leaf, &MushafPageLeafState::dataChanged, this, regionsMoved);
    m_subscriptions << connect(m_leaf, &MushafPageLeafState::pageChanged, this, regionsMoved);
    // A new controller has its own signals to listen to, so the wiring is redone before anything
    // is picked from it.
    m_subscriptions << connect(m_leaf, &MushafPageLeafState::controllerChanged, this, [this, regionsMoved] {
        subscribe();
        regionsMoved();
    });
    if (QuranController* controller = m_leaf->controller()) {
        m_subscriptions << connect(controller->rangeSelection(), &AyahRangeSelection::changed, this,
                                   &PageLeafOverlays::pickRange);
        m_subscriptions << connect(controller, &QuranController::highlightedAyahChanged, this,
                                   &PageLeafOverlays::pickHighlight);
        // The serial is part of pickHighlight's key, so a change of it alone announces the same
        // ayah anew.
        m_subscriptions << connect(controller, &QuranController::highlightSerialChanged, this,
                                   &PageLeafOverlays::pickHighlight);
    }
    if (m_audio)
        m_subscriptions << connect(m_audio, &QuranAudioService::stateChanged, this, &PageLeafOverlays::pickRecited);
    if (m_settings)
        m_subscriptions << connect(m_settings, &SettingsController::readerAudioAyahHighlightChanged, this,
                                   &PageLeafOverlays::pickRecited);
}

const LibyanAyahRegion* PageLeafOverlays::regionOnPage(int surah, int ayah) const
{
    if (!m_leaf)
        return nullptr;
    for (const LibyanAyahRegion& region : m_leaf->regions()) {
        if (region.surah == surah && region.ayah == ayah)
            return &region;
    }
    return nullptr;
}

void PageLeafOverlays::pickRange()
{
    QList<LibyanAyahRegion> picked;
    QuranController* controller = m_leaf ? m_leaf->controller() : nullptr;
    if (controller && controller->rangeSelection()->range()) {
        const AyahRange range = *controller->rangeSelection()->range();
        for (const LibyanAyahRegion& region : m_leaf->regions()) {
            // Both ends count: a range of ayahs 5 to 7 picks those of 5, 6 and 7 that are in the
            // leaf's list.
            if (region.surah == range.surah && region.ayah >= range.fromAyah && region.ayah <= range.toAyah)
                picked.append(region);
        }
    }
    // Going from empty to empty is the one case kept silent.
    if (picked.isEmpty() && m_rangeRegions.isEmpty())
        return;
    // Always a new list: the range painter repaints on the list's identity.
    m_rangeRegions = std::move(picked);
    emit rangeChanged();
}

void PageLeafOverlays::pickHighlight()
{
    QuranController* controller = m_leaf ? m_leaf->controller() : nullptr;
    std::optional<LibyanAyahRegion> region = controller ? controller->highlightedAyah() : std::nullopt;
    // An ayah with no piece on this page washes nothing here: the other leaves of the pager
    // would each show a page-sized wash and repaint it through its whole fade.
    if (region && !hasPieceOnPage(*region, m_leaf->page()))
        region.reset();
    QString key;
    if (region) {
        // Surah 2, ayah 255 on page 42 with serial 3 gives 2:255-42-3.
        key = QStringLiteral("%1:%2-%3-%4")
                  .arg(region->surah)
                  .arg(region->ayah)
                  .arg(m_leaf->page())
                  .arg(controller->highlightSerial());
    }
    if (key == m_highlightKey && region.has_value() == m_highlight.has_value())
        return;
    m_highlight = std::move(region);
    m_highlightKey = key;
    emit highlightChanged();
}

void PageLeafOverlays::pickRecited()
{
    std::optional<LibyanAyahRegion> region;
    bool playing = false;
    // Without a settings service the wash counts as switched on.
    const bool enabled = !m_settings || m_settings->readerAudioAyahHighlight();
    if (m_audio && enabled) {
        if (const auto recited = recitedAyahOf(m_audio->currentState())) {
            // Taken even if the ayah is on another page or dismissed, since the alphas depend on
            // it too.
            playing = recited->playing;
            if (const LibyanAyahRegion* onPage = regionOnPage(recited->surah, recited->ayah);
                onPage && onPage->key() != m_dismissedAudioAyah)
                region = *onPage;
        }
    }
    // A region is found only through regionOnPage, which needs a leaf, so m_leaf is set whenever
    // region is.
    const QString key = region ? QStringLiteral("audio-%1-%2").arg(region->key()).arg(m_leaf->page()) : QString();
    const RecitedAlphas alphas = recitedAlphas(m_wordFrameActive, playing);
    if (key == m_recitedKey && alphas.base == m_recitedAlphas.base && alphas.peak == m_recitedAlphas.peak
        && region.has_value() == m_recited.has_value())
        return;
    m_recited = std::move(region);
    m_recitedKey = key;
    m_recitedAlphas = alphas;
    emit recitedChanged();
}

void PageLeafOverlays::setWordFrameActive(bool on)
{
    if (on == m_wordFrameActive)
        return;
    m_wordFrameActive = on;
    pickRecited();
    // pickRecited stays silent if neither the region nor the alphas change, so the flag's own
    // change is told here; when they do change, the signal goes out twice.
    emit recitedChanged();
}

void PageLeafOverlays::dismissRecited()
{
    if (!m_recited)
        return;
    if (QuranController* controller = m_leaf ? m_leaf->controller() : nullptr)
        controller->clearHighlight();
    // Read before pickRecited empties m_recited, and set before it so that the pick leaves this
    // ayah out. Another recited ayah is washed as usual.
    m_dismissedAudioAyah = m_recited->key();
    pickRecited();
}

QVariant PageLeafOverlays::rangeRegionsValue() const
{
    return QVariant::fromValue(AyahRegionList{m_rangeRegions});
}

QVariant PageLeafOverlays::highlightRegionValue() const
{
    return regionValue(m_highlight);
}

QVariant PageLeafOverlays::recitedRegionValue() const
{
    return regionValue(m_recited);
}

} // namespace sq
