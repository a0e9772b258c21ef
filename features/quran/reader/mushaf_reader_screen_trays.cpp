// The reader screen's trays over more than one leaf (ReaderTrayHosts) and the tray's walk
// and recitation steps (ReaderTrayWalk).
#include "features/quran/reader/mushaf_reader_screen_state.h"

#include "core/kit/app_toast.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "features/quran/chrome/recitation_follow.h"
#include "features/quran/reader/reader_auto_scroll.h"
#include "features/quran/reader/reader_recitation_audio.h"
#include "features/quran/tray/ayah_tray_cards.h"
#include "features/quran/tray_tools/tray_tools.h"
#include "features/quran/reader/stand_ins/reader_services.h"
#include "features/quran/reflow/reflow_prefs.h"
#include "packages/quran_audio/quran_audio_service.h"

namespace sq {

// Builds the two bundles of callbacks through which the tray hosts and the tray walk reach the
// reader screen. The lambdas capture the screen and read its state when called, so a bundle stays
// current after the layout or the settings change. A step in a host's tray goes to m_trayWalk,
// whose own bundle leads back to the page controller, the selection and the recitation audio.
// Building the hosts' bundle also connects two selection signals, so m_selection must exist by
// then and a second call would connect them twice; m_trayWalk is looked up only when a signal or a
// step arrives.
ReaderTrayHosts::Ports MushafReaderScreenState::trayHostPorts()
{
    // A tray opening takes a pending rebase of the recitation following.
    connect(m_selection, &ReaderSelection::trayOpeningsChanged, this,
            [this] { m_trayWalk->follow().noteTrayOpening(m_selection->trayOpenings()); });
    // Playback started from an ayah or a word: its first recited ayah is followed afresh.
    connect(m_selection, &ReaderSelection::followNewRecitationAsked, this, [this] { m_trayWalk->follow().forgetFollowed(); });
    ReaderTrayHosts::Ports p;
    p.mounted = [this] { return mounted(); };
    // False until a screen size is known, and a square screen counts as portrait: 800 x 800 gives
    // false, 915 x 412 gives true.
    p.landscape = [this] { return m_lastScreenSize && m_lastScreenSize->width() > m_lastScreenSize->height(); };
    p.stepFromTray = [this](int surah, int step) { m_trayWalk->stepFromTray(surah, step); };
    ReaderColumnTrayRoom::Ports& room = p.columnRoom;
    room.shiftEnabled = [this] {
        // Without settings the shift counts as on; only a stored choice can turn it off.
        SettingsController* s = settings();
        return !s || s->readerShiftPageForAyah();
    };
    room.tablet = [this] {
        // The shorter side decides, so turning the device does not change the answer: 600 x 1024
        // and 1024 x 600 both pass, 915 x 412 does not.
        return m_lastScreenSize && std::min(m_lastScreenSize->width(), m_lastScreenSize->height()) >= 600;
    };
    room.reflowZoom = [] { return ReflowPrefs::instance().zoom(); };
    room.scrollOffset = [this]() -> std::optional<double> {
        // Empty means that no view is attached, which a caller can tell from a real offset of 0 at
        // the top.
        if (!m_scrollCtrl || !m_scrollCtrl->attached())
            return std::nullopt;
        return m_scrollCtrl->position();
    };
    room.maxExtent = [this] { return m_scrollCtrl ? m_scrollCtrl->maxExtent() : 0.0; };
    room.animateTo = [this](double offset, int durationMs) {
        if (m_scrollCtrl)
            m_scrollCtrl->animateTo(offset, durationMs);
    };
    room.afterFrame = [this](std::function<void()> fn) { afterFrame(std::move(fn)); };
    room.mounted = [this] { return mounted(); };
    room.trayOpenings = [this] { return m_selection->trayOpenings(); };
    room.compact = [] { return TrayTools::compact(); };
    return p;
}

// Gives the walk its way back into the screen. Where the page controller or the player is missing,
// the ports answer with an empty result, false or no action, so the walk needs no checks of its
// own for them.
ReaderTrayWalk::Ports MushafReaderScreenState::trayWalkPorts()
{
    ReaderTrayWalk::Ports p;
    p.mounted = [this] { return mounted(); };
    p.anyTrayOpen = [this] { return anyTrayOpen(); };
    p.trayPage = [this] { return m_selection->trayPageIfAny(); };
    p.trayOpenings = [this] { return m_selection->trayOpenings(); };
    p.ayahsOnPage = [this](int page) {
        // A ready future with an empty list still runs the caller's continuation when there is no
        // controller.
        return m_ctrl ? m_ctrl->listAyahsOnPage(page) : QtFuture::makeReadyFuture(QList<LibyanAyahRegion>());
    };
    p.ayahRegion = [this](int surah, int ayah) {
        return m_ctrl ? m_ctrl->ayahRegion(surah, ayah) : QtFuture::makeReadyFuture(std::optional<LibyanAyahRegion>());
    };
    p.closeTrays = [this] { closeTrays(); };
    p.handTo = [this](ReaderSelection::HandedTray tray) { m_selection->handTo(std::move(tray)); };
    p.pageOnScreen = [this](int page) { return pageOnScreen(page); };
    p.navigateToPage = [this](int page) {
        if (m_ctrl)
            m_ctrl->navigateToPage(page);
    };
    p.recitationCanStep = [this](int surah, int step) {
        if (!m_recitationAudio || !m_recitationAudio->hasPlayer())
            return false;
        const QuranAudioPlaybackState state = m_recitationAudio->playback();
        using S = QuranPlaybackStatus;
        // Paused counts as running, so a paused recitation can still be stepped; other states,
        // such as stopped, refuse.
        const bool running = state.status == S::playing || state.status == S::loading || state.status == S::buffering
                             || state.status == S::paused;
        // The recitation must be in the tray's surah: with surah 2 playing, a tray on surah 3 gets
        // false for either direction. A negative step asks canStepBack, anything else
        // canStepForward.
        return running && state.surahNumber == surah && (step < 0 ? state.canStepBack : state.canStepForward);
    };
    p.stepAyah = [this](int step) -> QFuture<std::optional<ReaderTrayWalk::Place>> {
        if (!m_recitationAudio || !m_recitationAudio->hasPlayer())
            return QtFuture::makeReadyFuture(std::optional<ReaderTrayWalk::Place>());
        // The continuation captures nothing, so it does not depend on the screen still being there
        // when the step finishes. An empty place stays empty.
        return m_recitationAudio->stepAyah(step).then([](std::optional<QuranStepPlace> place) {
            return place ? std::optional(ReaderTrayWalk::Place{place->surah, place->ayah}) : std::nullopt;
        });
    };
    // The running auto-scroll leads the column: a step does not move the reader.
    p.autoScrollRunning = [this] { return m_autoScroll && m_autoScroll->running(); };
    p.toast = [this](const ToastRequest& request) {
        if (m_guideContext)
            AppToast::instance()->show(m_guideContext, request);
    };
    p.followPage = [this](const QSet<int>& pages, int start, const std::optional<QSet<int>>& before) -> std::optional<int> {
        SettingsController* s = settings();
        // Following the recited page hangs on the highlight setting: switched off, no page is
        // named and the reader stays put. Missing settings count as on.
        if (s && !s->readerAudioAyahHighlight())
            return std::nullopt;
        // The pages in view are worked out at each call, so the decision uses the leaf shown now
        // and not the one shown when the ports were built.
        return recitationFollowPage(pages, pagesInView(currentPage(), m_spreadMode), before, start);
    };
    p.jumpToPage = [this](int page) { jumpTo(page); };
    p.keepTrayCard = [] { AyahTrayCards::keepShownCard(); };
    p.forgetTrayCard = [] { AyahTrayCards::forgetKeptCard(); };
    return p;
}

} // namespace sq
