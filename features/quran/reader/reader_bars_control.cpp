/*
 * Decides when the reader's bars and the page chrome show. Taps, the auto-hide timer, sheets and
 * the recitation rule all go through showControls() and hideControls(), which keep the page
 * chrome, the timer and the visibility report in step. The recitation rule compares the recited
 * ayah's bottom with the upper edge of the bottom bar. One flag remembers that the rule hid the
 * bars, so that it may bring them back; another holds it off after the bars were shown over the
 * ayah by other means. The rule's own calls run under autoSetControls(), which keeps them from
 * touching either flag.
 */
#include "features/quran/reader/reader_bars_control.h"

#include "features/quran/chrome/reader_fold.h"

#include <cmath>

namespace sq {

RecitationChromeStep recitationChromeStep(const RecitationChromeInputs& in)
{
    // A bar not measured yet (0) gives no edge to compare with; an unknown one (NaN) does.
    if (!in.recitedBottom || !(in.bottomBarHeight > 0 || std::isnan(in.bottomBarHeight)))
        return RecitationChromeStep::Nothing;
    // A screen height of 800 with an extent of 100 puts the edge at 700. A NaN extent makes both
    // comparisons below false, which ends in Nothing.
    const double edge = in.screenHeight - in.bottomExtent;
    const double bottom = *in.recitedBottom;
    if (bottom > edge - ReaderBarsControl::kHideMargin && in.controlsVisible && !in.held)
        return RecitationChromeStep::Hide;
    if (bottom < edge - ReaderBarsControl::kShowMargin && in.hiddenForRecitation && !in.controlsVisible)
        return RecitationChromeStep::Show;
    return RecitationChromeStep::Nothing;
}

ReaderBarsControl::ReaderBarsControl(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
    , m_clock(m_ports.clock ? *m_ports.clock : Clock::system())
{
}

ReaderFold& ReaderBarsControl::fold() const
{
    return m_ports.fold ? *m_ports.fold : ReaderFold::instance();
}

void ReaderBarsControl::lowerFold()
{
    fold().setRaised(false);
}

void ReaderBarsControl::setPlayerRevealed(bool on)
{
    if (on == m_playerRevealed)
        return;
    m_playerRevealed = on;
    emit playerFlagsChanged();
}

void ReaderBarsControl::setPlayerArmed(bool on)
{
    if (on == m_playerArmed)
        return;
    m_playerArmed = on;
    emit playerFlagsChanged();
}

void ReaderBarsControl::setControlsVisible(bool visible)
{
    if (visible == m_controlsVisible)
        return;
    m_controlsVisible = visible;
    emit controlsVisibleChanged();
}

void ReaderBarsControl::setPageChromeVisible(bool visible)
{
    if (visible == m_pageChromeVisible)
        return;
    m_pageChromeVisible = visible;
    emit pageChromeVisibleChanged();
}

void ReaderBarsControl::startHidden()
{
    // Through the setters: the views bound to the bars (their pointers, the stepper) follow.
    setControlsVisible(false);
    setPageChromeVisible(pageChromeSetting());
}

void ReaderBarsControl::showControls()
{
    // Runs before the early return, so asking for bars that already show still holds off the
    // recitation rule.
    noteControlsShownByReader();
    setPageChromeVisible(false);
    if (m_controlsVisible) {
        emit visibilityReported(true);
        startAutoHideTimer();
        return;
    }
    // Comes before the flag flips, so the pause is in place when the change signal reaches the
    // views.
    if (flag(m_ports.continuousInEffect) && m_ports.pauseContinuousSync)
        m_ports.pauseContinuousSync();
    setControlsVisible(true);
    emit visibilityReported(true);
    startAutoHideTimer();
}

void ReaderBarsControl::hideControls()
{
    m_autoHideTimer.cancel();
    const bool chrome = pageChromeSetting();
    // Hiding bars that are already hidden only brings the page chrome in line with its setting;
    // the player flags, the fold and the report stay untouched.
    if (m_controlsVisible) {
        if (flag(m_ports.continuousInEffect) && m_ports.pauseContinuousSync)
            m_ports.pauseContinuousSync();
        setControlsVisible(false);
        setPageChromeVisible(chrome);
        setPlayerRevealed(false);
        setPlayerArmed(false);
        lowerFold();
        emit visibilityReported(false);
        return;
    }
    setPageChromeVisible(chrome);
}

ReaderTapOutcome readerTapOutcome(bool overviewOpen, double x, double width)
{
    if (!overviewOpen)
        return {};
    const double d = x - width / 2;
    // The middle 74% closes the overview and the sides turn it, the left one forward. With a width
    // of 1000 the limit is 370: x = 100 gives d = -400 and turns by 1, x = 900 turns by -1, and x
    // = 600 closes.
    if (std::abs(d) > width * 0.74 / 2)
        return {ReaderTapKind::TurnOverview, d < 0 ? 1 : -1};
    return {ReaderTapKind::CloseOverview, 0};
}

void ReaderBarsControl::tapUp(double x, double width)
{
    const ReaderTapOutcome outcome = readerTapOutcome(flag(m_ports.overviewOpen), x, width);
    switch (outcome.kind) {
    case ReaderTapKind::ToggleBars:
        toggleControls();
        break;
    case ReaderTapKind::TurnOverview:
        if (m_ports.overviewTurn)
            m_ports.overviewTurn(outcome.turn);
        break;
    case ReaderTapKind::CloseOverview:
        if (m_ports.setOverview)
            m_ports.setOverview(false);
        break;
    }
}

void ReaderBarsControl::toggleControls()
{
    if (flag(m_ports.overviewOpen)) {
        if (m_ports.setOverview)
            m_ports.setOverview(false);
        return;
    }
    if (m_controlsVisible)
        hideControls();
    else
        showControls();
}

void ReaderBarsControl::startAutoHideTimer()
{
    // Canceled before the checks, so a call that may not start a new countdown still drops the old
    // one.
    m_autoHideTimer.cancel();
    if (flag(m_ports.overviewOpen) || flag(m_ports.tourRunning) || flag(m_ports.recitationRunning)
        || !flag(m_ports.autoHideSetting, true))
        return;
    m_autoHideTimer = m_clock.singleShot(kAutoHideMs, this, [this] {
        if (isMounted())
            hideControls();
    });
}

void ReaderBarsControl::autoSetControls(bool show)
{
    // Clears the flag on every way out, an exception included; left set, it would make
    // noteControlsShownByReader() ignore the reader's own shows.
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_autoSettingControls};
    m_autoSettingControls = true;
    if (show)
        showControls();
    else
        hideControls();
}

void ReaderBarsControl::noteControlsShownByReader()
{
    if (m_autoSettingControls)
        return;
    // Bars shown on purpose are no longer the rule's to bring back.
    m_hiddenForRecitation = false;
    if (!flag(m_ports.recitationRuleApplies) || !m_ports.recitedAyahBottom)
        return;
    const std::optional<double> bottom = m_ports.recitedAyahBottom();
    const double height = m_ports.screenHeight ? m_ports.screenHeight() : 0;
    // An ayah this close to the edge, or past it, could make the rule hide the bars again right
    // after they were asked for.
    if (bottom && *bottom >= height - bottomChromeExtent() - kShowMargin)
        m_recitationHideHeld = true;
}

void ReaderBarsControl::autoHideOnPageTurn()
{
    // The hold belongs to the page it was set on.
    m_recitationHideHeld = false;
    if (m_hiddenForRecitation && !m_controlsVisible) {
        m_hiddenForRecitation = false;
        autoSetControls(true);
    }
    // Waiting for the frame lets the ayah's position be read after the turn rather than in the
    // middle of it.
    if (m_ports.afterFrame)
        m_ports.afterFrame([this] { evaluateRecitationAutoHide(); });
    else
        evaluateRecitationAutoHide();
}

void ReaderBarsControl::evaluateRecitationAutoHide()
{
    // This can run from a queued callback, when the reader may no longer be mounted.
    if (!isMounted())
        return;
    const bool applies = flag(m_ports.recitationRuleApplies);
    RecitationChromeInputs in;
    if (applies && m_ports.recitedAyahBottom)
        in.recitedBottom = m_ports.recitedAyahBottom();
    if (!in.recitedBottom) {
        // A missing ayah position alone keeps the hold; it is dropped once the rule stops
        // applying.
        if (!applies)
            m_recitationHideHeld = false;
        return;
    }
    in.screenHeight = m_ports.screenHeight ? m_ports.screenHeight() : 0;
    in.bottomExtent = bottomChromeExtent();
    in.bottomBarHeight = m_bottomBarHeight;
    in.controlsVisible = m_controlsVisible;
    in.held = m_recitationHideHeld;
    in.hiddenForRecitation = m_hiddenForRecitation;
    switch (recitationChromeStep(in)) {
    case RecitationChromeStep::Hide:
        m_hiddenForRecitation = true;
        autoSetControls(false);
        break;
    case RecitationChromeStep::Show:
        m_hiddenForRecitation = false;
        autoSetControls(true);
        break;
    case RecitationChromeStep::Nothing:
        break;
    }
}

void ReaderBarsControl::recitationEnded()
{
    m_recitationHideHeld = false;
    // Only bars the rule hid come back; bars hidden in another way stay hidden.
    if (m_hiddenForRecitation && !m_controlsVisible)
        autoSetControls(true);
    m_hiddenForRecitation = false;
}

void ReaderBarsControl::hideControlsForSheet()
{
    // hideControls() lowers the fold only when the bars were visible, so it is lowered here for
    // the other case.
    lowerFold();
    hideControls();
}

void ReaderBarsControl::restoreReaderChromeAfterSheet(bool wasVisible, bool wasPageChrome)
{
    if (!isMounted())
        return;
    if (wasVisible) {
        showControls();
        return;
    }
    // The setting is read again, since it may have changed while the sheet was open.
    if (wasPageChrome && pageChromeSetting() && !m_pageChromeVisible)
        setPageChromeVisible(true);
}

void ReaderBarsControl::noteBottomBarHeight(double height)
{
    // The negated comparison also turns away a NaN height, for which a plain "within tolerance"
    // test would be false.
    if (!(std::abs(height - m_bottomBarHeight) > kMeasureTolerance) || !isMounted())
        return;
    m_bottomBarHeight = height;
    emit bottomBarHeightChanged();
    evaluateRecitationAutoHide();
}

void ReaderBarsControl::fadeReachedStart()
{
    if (!isMounted())
        return;
    setPageChromeVisible(!m_controlsVisible && pageChromeSetting());
}

void ReaderBarsControl::pageTrayClosed()
{
    if (!m_controlsVisible && pageChromeSetting())
        setPageChromeVisible(true);
}

double ReaderBarsControl::bottomChromeExtent() const
{
    const double inset = m_ports.shellBottomInset ? m_ports.shellBottomInset() : 0;
    const ReaderFold& f = fold();
    // Whether the bars are visible plays no part: only an active fold that isn't raised takes the
    // bar out. An inset of 20 and a bar of 80 give 100, or 20 with the fold lowered.
    const bool barCounts = !f.active() || f.raised();
    return inset + (barCounts ? m_bottomBarHeight : 0);
}

bool ReaderBarsControl::foldOwnsCorners() const
{
    return !flag(m_ports.isDesktop, true) && fold().active();
}

double ReaderBarsControl::estimatedTopChromeHeight(QSizeF screen)
{
    // Height decides first: 400 by 650 gives 50, 360 by 800 gives 58 and 320 by 800 gives 54.
    if (screen.height() < 700)
        return 50;
    return screen.width() >= 360 ? 58 : 54;
}

} // namespace sq
