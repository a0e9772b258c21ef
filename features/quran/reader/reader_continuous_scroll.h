#pragma once

#include "core/async/clock.h"

#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QSizeF>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace sq {

// A slot of the continuous scroll, from the width the column has: the band above the page
// (the page's own chrome), the slot's extent, the page's scale and its width.
struct ReaderContinuousSlot
{
    double top = 0;
    double band = 36;
    double extent = 0;
    double scale = 1;
    double shift = 0;
    double pageWidth = 0;

    // The page between the tablet margins (240..820 wide) in the proportion of the opening
    // pages, plus the band.
    static ReaderContinuousSlot of(double availableWidth, QSizeF window);
};

// The continuous scroll's rules: the slots, how the column's offset moves the current page
// (one page at a time while it moves, the rest once it comes to rest), a user's drag pausing
// the auto-scroll, the layout choice on "reader_single_page" and the reflow zoom, the hooks
// of the reflow view, and the chrome hoisted over the column (its bookmark and index
// actions). The screen composes it. UI thread only.
class ReaderContinuousScroll : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the reader screen")
    // The page whose hidden leaf hosts the reflow view's tray (0: the current page).
    Q_PROPERTY(int reflowTrayPage READ reflowTrayPage NOTIFY reflowTrayPageChanged)

public:
    static constexpr int kTotalPages = 602;
    static constexpr double kReflowFrom = 1.1;
    static constexpr int kReflowReleaseMs = 600;
    // The index sheet's tabs the hoisted chrome's chips open: surahs, juz, thumuns, hizbs.
    static constexpr int kSurahTab = 0;
    static constexpr int kJuzTab = 2;
    static constexpr int kThumunTab = 4;
    static constexpr int kHizbTab = 3;

    struct Ports
    {
        // The page moves are the screen's own (a jump), the viewport is locked, the pagers'
        // synchronisation is suspended; the column's controller is attached.
        std::function<bool()> mounted;
        std::function<bool()> ignoring;
        std::function<bool()> attached;
        // The slot extent for the context (0 when not known).
        std::function<double()> slotHeight;
        std::function<int()> currentPage;
        std::function<void(int page)> navigate;
        std::function<void(int page)> precache;
        // Logged as read and noted for settling.
        std::function<void(int page)> arrive;
        std::function<bool()> autoScrolling;
        std::function<void()> pauseAutoScroll;
        // The layout: the continuous one in effect for a setting, the one applied, the switch.
        std::function<bool(bool settingOn)> effective;
        std::function<bool()> applied;
        std::function<void(bool continuous)> applySwitch;
        std::function<bool()> settingOn;
        std::function<double()> reflowZoom;
        // A tray is open (a reflow press is then ignored); the press handed on to the reflow
        // view's tray host.
        std::function<bool()> trayActive;
        std::function<void(int page, QPointF position, bool hold)> reflowPress;
        // The tray page is still in use: a tray is open, a range is being picked, or the
        // hosted leaf's text has not slid back.
        std::function<bool()> reflowTrayKept;
        // The hoisted chrome's actions.
        std::function<void(int page)> toggleBookmark;
        std::function<void()> openBookmarks;
        std::function<void(int tab)> openIndexAt;
    };

    explicit ReaderContinuousScroll(Ports ports, Clock& clock = Clock::system(), QObject* parent = nullptr);

    // The column moved to an offset (settled: it came to rest).
    Q_INVOKABLE void onScroll(double offset, bool settled = false);
    // The user began dragging the column.
    Q_INVOKABLE void userDragStarted();
    // The "reader_single_page" setting changed; the reflow zoom changed.
    void onReaderModeSetting(bool on);
    void onReflowZoom();
    // The reflow view's hooks.
    Q_INVOKABLE void reflowPageChanged(int page);
    Q_INVOKABLE void reflowPressed(int page, QPointF position, bool hold = false);
    // A tray walk handed a tray to a page.
    void trayWalkHanded(int page);
    // The hosted tray closed (or its text slid back): 600 ms later, unless the tray page is
    // still in use then, the hidden leaf follows the current page again.
    void releaseReflowTrayPage();
    int reflowTrayPage() const { return m_reflowTrayPage; }

    // The hoisted chrome's actions.
    Q_INVOKABLE void toggleCurrentBookmark();
    Q_INVOKABLE void openBookmarks();
    Q_INVOKABLE void openSurahIndex() { openIndex(kSurahTab); }
    Q_INVOKABLE void openJuzIndex() { openIndex(kJuzTab); }
    Q_INVOKABLE void openThumunIndex() { openIndex(kThumunTab); }
    Q_INVOKABLE void openHizbIndex() { openIndex(kHizbTab); }

signals:
    void reflowTrayPageChanged();

private:
    void openIndex(int tab);
    void setReflowTrayPage(int page);
    bool flag(const std::function<bool()>& f) const { return f && f(); }

    Ports m_ports;
    Clock& m_clock;
    int m_reflowTrayPage = 0;
    TimerHandle m_releaseTimer;
};

} // namespace sq
