#pragma once

// Where the offer to go back to the page being read stands, and whether it shows: only with
// "reader_return_card" on, the ticker closed, a return page other than the current one, no
// tray and no ayah range. It stands toward the return page (at the left when that page is
// later, as later pages lie to the left), above the bottom bar while the bars show and the bar
// has been measured, else low over the page's edge. Pure values.

#include <optional>

namespace sq {

struct ReaderReturnCardInputs
{
    bool enabled = false;
    bool tickerOpen = false;
    std::optional<int> returnPage;
    int currentPage = 1;
    bool trayOpen = false;
    bool rangeSelected = false;
    bool controlsVisible = true;
    double bottomBarHeight = 0;
    double shellBottomInset = 0;
    double safeBottom = 0;
    double edgePadding = 0;
};

struct ReaderReturnCardPlacement
{
    static constexpr double kSideMargin = 12;
    static constexpr double kThumbnailWidth = 64;
    static constexpr int kSideMoveMs = 160;
    static constexpr int kCrossFadeMs = 220;
    static constexpr double kEnterScale = 0.86;

    bool shown = false;
    int page = 0;
    bool atLeft = false;
    double bottomOffset = 0;

    static ReaderReturnCardPlacement of(const ReaderReturnCardInputs& in);
};

} // namespace sq
