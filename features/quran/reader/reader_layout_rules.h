#pragma once

// Which layout the reader shows (single pages, two-page spreads or the continuous scroll),
// the leaf arithmetic of the spread, and what a change of the window asks of the pagers.
// Pure functions; MushafReaderScreenState applies them.

#include <QtCore/QList>
#include <QtCore/QMarginsF>
#include <QtCore/QSizeF>

#include <optional>

namespace sq {

namespace ReaderLeaves {

inline constexpr int kTotalPages = 602;
inline constexpr int kLastLeaf = 300; // 301 leaves of two pages
// Each page or leaf takes this share of the pager's width.
inline constexpr double kViewportFraction = 0.74;

int clampPage(int page);
// Leaf L shows page 2L + 1 on the right and 2L + 2 on the left.
int leafOfPage(int page);
// The page a leaf stands for: its odd page.
int pageOfLeaf(int leaf);
// The pager's fractional position as a 1-based page for the page ticker.
double pagerPosition(double fractionalIndex, bool spread);
// The pages a leaf shows (the second only when it exists).
QList<int> pagesOfLeaf(int leaf);
// Whether a page is on screen in the pagers (the continuous scroll answers false, reflow
// true for every page).
bool pageOnScreen(int page, int currentPage, bool spread, bool continuous, bool reflowOn);
// Whether a pager index lies at the pager's position.
bool leafInReader(double position, int index);
// The pages whose pictures the reader holds: those on screen, the leaves the pager builds on
// either side (`builtAround`) and the pages warmed `warmRadius` either side of the current one.
// The continuous scroll shows up to two pages at once and builds a page above and below.
int readerHeldPages(bool spread, bool continuous, bool builtAround, int warmRadius);

} // namespace ReaderLeaves

struct ReaderSpreadInputs
{
    QSizeF window;
    QMarginsF safeArea;
    // The desktop shell's content lane, else the window width.
    std::optional<double> contentLaneWidth;
    bool pageChromeEnabled = true;
    bool android = false;
};

namespace ReaderLayoutRules {

// The continuous scroll is in force when its setting or reflow is on, and only while the
// screen is mounted.
bool effectiveContinuousScroll(bool settingOn, bool reflowOn, bool mounted);
// Two pages fit side by side: never on a phone; else MushafPageFit::prefersSpread with the
// tablet margins as insets and the page chrome's strips reserved.
bool spreadFits(const ReaderSpreadInputs& inputs);

} // namespace ReaderLayoutRules

// What a new window size (or a change of an inherited setting) asks of the reader.
struct ReaderLayoutReconcile
{
    enum class Pager {
        None,            // nothing moves, no rebuild
        Switch,          // switch between the pagers and the continuous scroll
        ContinuousSync,  // re-measure the slots, then put the scroll on the page after the frame
        LockViewport,    // hold the pager on the page through the resize
        SyncAfterFrame,  // a spread/single change: put the new pager on the page after the frame
    };

    bool dropOverview = false;
    int leafSpan = 1;
    bool spread = false;
    bool continuous = false;
    Pager pager = Pager::None;
    // With ContinuousSync: the page changes of the relayout are ignored (the width changed).
    bool lockWhileSyncing = false;

    bool operator==(const ReaderLayoutReconcile&) const = default;

    struct Inputs
    {
        std::optional<QSizeF> previousWindow;
        QSizeF window;
        bool overviewOpen = false;
        bool overviewAvailable = true;
        bool continuous = false; // the continuous scroll is wanted
        bool spreadFits = false;
        bool spreadMode = false;     // in force before
        bool continuousMode = false; // in force before
    };
    static ReaderLayoutReconcile decide(const Inputs& in);
};

} // namespace sq
