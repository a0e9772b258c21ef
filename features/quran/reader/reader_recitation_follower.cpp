/*
 * Keeps the reader on the ayah being heard. Every playback change leads to followRecitation, which
 * keeps, replaces or forgets the followed ayah according to the status. A new ayah is first
 * written to the shared m_follow, and then two independent coroutines look up its region, one to
 * turn the page and one to inform the bars. Each compares its ayah with m_follow once the answer
 * is in, so late answers for an older ayah have no effect.
 */
#include "features/quran/reader/reader_recitation_follower.h"

#include "core/async/on_ui_thread.h"
#include "features/quran/chrome/recitation_follow.h"
#include "features/quran/reader/reader_bars_control.h"
#include "features/quran/reader/reader_recitation_audio.h"
#include "features/quran_audio/player/listening_hints.h"

namespace sq {

ReaderRecitationFollower::ReaderRecitationFollower(ReaderRecitationAudio& audio, RecitationFollowState& follow,
                                                   ReaderBarsControl& bars, Ports ports, QObject* parent)
    : QObject(parent)
    , m_audio(audio)
    , m_follow(follow)
    , m_bars(bars)
    , m_ports(std::move(ports))
{
}

ReaderRecitationFollower::~ReaderRecitationFollower()
{
    m_life.end();
}

void ReaderRecitationFollower::start()
{
    if (!m_audio.hasPlayer())
        return;
    // The unique connection lets start be called twice without the listener running twice for each
    // change.
    connect(&m_audio, &ReaderRecitationAudio::playbackChanged, this, &ReaderRecitationFollower::followRecitation,
            Qt::UniqueConnection);
    // Called directly as well, so that a recitation already running is followed without waiting
    // for its next change.
    followRecitation();
}

// An ayah on page 12 with parts on 12 and 13 gives the set {12, 13}.
QSet<int> ReaderRecitationFollower::pagesOf(const LibyanAyahRegion& region)
{
    QSet<int> pages{region.page};
    for (const LibyanPageRegion& part : region.regions)
        pages.insert(part.page);
    return pages;
}

// Without the port the answer is ready at once and empty: turnBody then stops, and noteBody clears
// the noted region.
QFuture<std::optional<LibyanAyahRegion>> ReaderRecitationFollower::regionOf(int surah, int ayah) const
{
    // The geometry may answer from its worker: the follower goes on on this thread.
    return m_ports.ayahRegion ? onUiThread(m_ports.ayahRegion(surah, ayah))
                              : QtFuture::makeReadyFuture(std::optional<LibyanAyahRegion>());
}

void ReaderRecitationFollower::followRecitation()
{
    if (!mounted() || !m_audio.hasPlayer())
        return;
    const QuranAudioPlaybackState state = m_audio.playback();
    using S = QuranPlaybackStatus;
    const bool active = state.status == S::playing || state.status == S::buffering;
    // Only a change of activity touches the timer: playing to buffering does nothing, playing to
    // paused starts it if the bars show. This stands before the check for recitation steps, so the
    // bars stay right during a step too.
    if (active != m_audioActive) {
        m_audioActive = active;
        if (active)
            m_bars.cancelAutoHide();
        else if (m_bars.controlsVisible())
            m_bars.startAutoHideTimer();
    }
    // A recitation step in flight follows its own ayah.
    if (m_follow.recitationSteps > 0)
        return;
    switch (state.status) {
    case S::loading:
    case S::paused:
        return;
    case S::buffering:
    case S::playing: {
        // Repeated states for the ayah already followed stop here, so each new ayah causes one
        // turn and one hint offer.
        if (!state.surahNumber || !state.ayahNumber || m_follow.followsAyah(*state.surahNumber, *state.ayahNumber))
            return;
        // No followed surah means that following begins now, so the tray count is taken once. If
        // it is 3 here, a tray open at count 3 does not hold the page later, but one opened as the
        // fourth does.
        if (!m_follow.followedSurah)
            m_follow.followTrayGeneration = m_ports.trayOpenings ? m_ports.trayOpenings() : 0;
        // Copied before turnBody can store the new ayah's pages, since the turn must compare the
        // view with the earlier ones.
        const std::optional<QSet<int>> previous = m_follow.followedPages;
        // Both fields must be set before the two calls below, or their followsAyah checks would
        // reject their own ayah.
        m_follow.followedSurah = state.surahNumber;
        m_follow.followedAyah = state.ayahNumber;
        turnToRecitedAyah(*state.surahNumber, *state.ayahNumber, previous);
        noteRecitedAyah(*state.surahNumber, *state.ayahNumber);
        m_audio.offerLongAyahHint(state, this, [this] {
            if (!m_ports.toast)
                return;
            ToastRequest hint{LongAyahSeekHint::text(), kNextAyahIcon, kLongAyahHintMs};
            hint.dismissOnTouch = true;
            m_ports.toast(hint);
        });
        return;
    }
    case S::idle:
    case S::completed:
    case S::error:
        m_follow.forgetFollowed();
        // Cleared before the bars are told, so that recitedRegion is already empty when
        // recitationEnded runs.
        m_recitedRegion.reset();
        m_bars.recitationEnded();
        return;
    }
}

QFuture<void> ReaderRecitationFollower::turnToRecitedAyah(int surah, int ayah, std::optional<QSet<int>> previousPages)
{
    return turnBody(surah, ayah, std::move(previousPages)).future();
}

CoFuture<void> ReaderRecitationFollower::turnBody(int surah, int ayah, std::optional<QSet<int>> previousPages)
{
    // An empty port counts as on here, so flag(), which would take it as off, does not fit.
    // noteBody does not ask this setting, so the bars learn the region either way.
    if (m_ports.highlightSetting && !m_ports.highlightSetting())
        co_return;
    const std::optional<LibyanAyahRegion> region = co_await awaitWhile(m_life, regionOf(surah, ayah));
    // A newer ayah arrived meanwhile: this answer is dropped.
    if (!mounted() || !region || !m_follow.followsAyah(surah, ayah))
        co_return;
    // Read after the lookup, because the user may have opened a tray during the wait.
    const bool trayOpen = flag(m_ports.anyTrayOpen);
    const int openings = m_ports.trayOpenings ? m_ports.trayOpenings() : 0;
    // The reader does not move away from a tray the user opened since following began, nor
    // from under auto-scroll.
    if (trayOpen && openings != m_follow.followTrayGeneration)
        co_return;
    if (flag(m_ports.autoScrolling))
        co_return;
    const QSet<int> pages = pagesOf(*region);
    const int current = m_ports.currentPage ? m_ports.currentPage() : 0;
    const std::optional<int> target =
        recitationFollowPage(pages, pagesInView(current, flag(m_ports.spread)), previousPages, region->startPage());
    // Stored even when no turn is needed, so the next ayah is compared with this one's pages. The
    // early returns above leave the older pages in place.
    m_follow.followedPages = pages;
    if (!target)
        co_return;
    // Reached only with a target, so an open tray is left alone when the page does not have to
    // turn.
    if (trayOpen && m_ports.closeTrays)
        m_ports.closeTrays();
    if (m_ports.jumpToPage)
        m_ports.jumpToPage(*target);
}

QFuture<void> ReaderRecitationFollower::noteRecitedAyah(int surah, int ayah)
{
    return noteBody(surah, ayah).future();
}

CoFuture<void> ReaderRecitationFollower::noteBody(int surah, int ayah)
{
    const std::optional<LibyanAyahRegion> region = co_await awaitWhile(m_life, regionOf(surah, ayah));
    if (!mounted() || !m_follow.followsAyah(surah, ayah))
        co_return;
    // An empty answer is stored as well, so the region of an earlier ayah does not linger. The
    // bars are asked to evaluate only after this.
    m_recitedRegion = region;
    m_bars.evaluateRecitationAutoHide();
}

} // namespace sq
