#pragma once

// The reader's two bars (top and bottom) shown and hidden: the 30-second auto-hide, the page
// chrome that takes their place while they are hidden, the rule that hides them while the
// recited ayah would lie under the bottom bar, the bracket around a sheet, and the bottom
// bar's measured height that the screen lays out against. The screen state composes one and
// hands it its ports; the views bind to the screen's values. UI thread only.

#include <QtCore/QObject>
#include <QtCore/QSizeF>

#include <functional>
#include <optional>

#include "core/async/clock.h"

namespace sq {

class ReaderFold;

// What the recitation rule asks of the bars.
enum class RecitationChromeStep { Nothing, Hide, Show };

struct RecitationChromeInputs
{
    // The recited ayah's lowest ink line on screen; none when the rule does not apply.
    std::optional<double> recitedBottom;
    double screenHeight = 0;
    // The shell's bottom inset plus the bottom bar (the bottom chrome extent).
    double bottomExtent = 0;
    double bottomBarHeight = 0;
    bool controlsVisible = true;
    bool held = false;
    bool hiddenForRecitation = false;
};

// Hide once the ayah comes within 2 px of the bars' top edge (unless the reader holds them
// shown); show again once it is more than 32 px above that edge, only when this rule hid them.
RecitationChromeStep recitationChromeStep(const RecitationChromeInputs& in);

// What a tap on the page does: outside the overview the bars toggle; in it a tap farther than
// 0.37 of the width from the centre (beside the centred page card) turns the overview, +1
// left of the centre and -1 right of it, and a nearer one closes it.
enum class ReaderTapKind { ToggleBars, TurnOverview, CloseOverview };
struct ReaderTapOutcome
{
    ReaderTapKind kind = ReaderTapKind::ToggleBars;
    int turn = 0;
    bool operator==(const ReaderTapOutcome&) const = default;
};
ReaderTapOutcome readerTapOutcome(bool overviewOpen, double x, double width);

class ReaderBarsControl : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY controlsVisibleChanged)
    Q_PROPERTY(bool pageChromeVisible READ pageChromeVisible NOTIFY pageChromeVisibleChanged)
    Q_PROPERTY(double bottomBarHeight READ bottomBarHeight NOTIFY bottomBarHeightChanged)
    Q_PROPERTY(bool playerRevealed READ playerRevealed WRITE setPlayerRevealed NOTIFY playerFlagsChanged)
    Q_PROPERTY(bool playerArmed READ playerArmed WRITE setPlayerArmed NOTIFY playerFlagsChanged)

public:
    static constexpr qint64 kAutoHideMs = 30000;
    static constexpr double kHideMargin = 2;
    static constexpr double kShowMargin = 32;
    static constexpr double kMeasureTolerance = 0.5;

    // Every port may be empty: an empty flag counts as false, an empty action does nothing,
    // an empty setting as on.
    struct Ports
    {
        Clock* clock = nullptr;
        std::function<bool()> mounted;
        // "reader_page_chrome" and "reader_auto_hide_controls" (both on without settings).
        std::function<bool()> pageChromeSetting;
        std::function<bool()> autoHideSetting;
        std::function<bool()> tourRunning;
        // Playing or buffering.
        std::function<bool()> recitationRunning;
        std::function<bool()> overviewOpen;
        std::function<bool()> continuousInEffect;
        // Pauses the continuous scroll's page sync while the chrome changes.
        std::function<void()> pauseContinuousSync;
        // The recitation rule: whether it applies (playing, one unzoomed page, no tray) and
        // the recited ayah's lowest line on screen (none when a piece is missing).
        std::function<bool()> recitationRuleApplies;
        std::function<std::optional<double>()> recitedAyahBottom;
        std::function<double()> screenHeight;
        std::function<double()> shellBottomInset;
        std::function<void(std::function<void()>)> afterFrame;
        // Null: the process-wide fold.
        ReaderFold* fold = nullptr;
        // Empty: a desktop.
        std::function<bool()> isDesktop;
        // The overview's close and turn (the overview's own work).
        std::function<void(bool open)> setOverview;
        std::function<void(int step)> overviewTurn;
    };

    explicit ReaderBarsControl(Ports ports, QObject* parent = nullptr);

    bool controlsVisible() const { return m_controlsVisible; }
    bool pageChromeVisible() const { return m_pageChromeVisible; }
    double bottomBarHeight() const { return m_bottomBarHeight; }
    bool playerRevealed() const { return m_playerRevealed; }
    bool playerArmed() const { return m_playerArmed; }
    void setPlayerRevealed(bool on);
    void setPlayerArmed(bool on);
    bool autoSettingControls() const { return m_autoSettingControls; }
    bool hiddenForRecitation() const { return m_hiddenForRecitation; }
    bool recitationHideHeld() const { return m_recitationHideHeld; }
    bool autoHidePending() const { return m_autoHideTimer.isActive(); }

    // The state a screen opens in (bars hidden under a search cursor): notified, but not
    // reported as the reader hiding them.
    void startHidden();

    void showControls();
    void hideControls();
    // An open overview closes; else the bars hide when shown and show when hidden.
    void toggleControls();
    // A tap on the page at x of a screen `width` wide (readerTapOutcome).
    void tapUp(double x, double width);
    void startAutoHideTimer();
    void cancelAutoHide() { m_autoHideTimer.cancel(); }
    // The recitation rule's own show or hide: not counted as the reader's.
    void autoSetControls(bool show);
    void noteControlsShownByReader();
    // At every settled page: the hold ends, bars the rule hid come back, the rule runs again
    // after the next frame.
    void autoHideOnPageTurn();
    void evaluateRecitationAutoHide();
    // Playback ended (idle, stopped or failed): the hold ends and the bars come back.
    void recitationEnded();

    // The bracket around a sheet: record controlsVisible() and pageChromeVisible() first.
    void hideControlsForSheet();
    void restoreReaderChromeAfterSheet(bool wasVisible, bool wasPageChrome);

    // The bottom bar's laid-out height; changes of 0.5 or less are ignored.
    void noteBottomBarHeight(double height);
    // The bars' fade came to rest hidden: the page chrome follows the setting.
    void fadeReachedStart();
    // A page tray closed with the bars hidden: the page chrome comes back.
    void pageTrayClosed();

    // The shell inset plus the bottom bar (while the fold is inactive or raised).
    double bottomChromeExtent() const;
    bool foldOwnsCorners() const;
    static double estimatedTopChromeHeight(QSizeF screen);

signals:
    void controlsVisibleChanged();
    void pageChromeVisibleChanged();
    void bottomBarHeightChanged();
    void playerFlagsChanged();
    // Every show and hide, for the shell's callback.
    void visibilityReported(bool visible);

private:
    bool flag(const std::function<bool()>& f, bool empty = false) const { return f ? f() : empty; }
    bool isMounted() const { return flag(m_ports.mounted, true); }
    bool pageChromeSetting() const { return flag(m_ports.pageChromeSetting, true); }
    ReaderFold& fold() const;
    void lowerFold();
    void setControlsVisible(bool visible);
    void setPageChromeVisible(bool visible);

    Ports m_ports;
    Clock& m_clock;
    bool m_controlsVisible = true;
    bool m_pageChromeVisible = false;
    bool m_autoSettingControls = false;
    bool m_hiddenForRecitation = false;
    bool m_recitationHideHeld = false;
    bool m_playerRevealed = false;
    bool m_playerArmed = false;
    double m_bottomBarHeight = 0;
    TimerHandle m_autoHideTimer;
};

} // namespace sq
