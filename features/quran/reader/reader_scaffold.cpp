/*
 * Settles whether the bars lie over the content first, since the reserves depend on it; both
 * reserves stay 0 when no room is held.
 */
#include "features/quran/reader/reader_scaffold.h"

#include "features/quran/reader/reader_bars_control.h"

namespace sq {

ReaderScaffold ReaderScaffold::of(const ReaderScaffoldInputs& in)
{
    ReaderScaffold out;
    out.barsOverContent = in.controlsVisible && !in.pageTrayOpen && in.contentPage;
    // The continuous layout keeps its room with the bars hidden, so toggling them leaves the top
    // reserve unchanged.
    const bool topReserved = in.contentPage && (in.continuous || out.barsOverContent);
    if (topReserved) {
        out.topReserve = ReaderBarsControl::estimatedTopChromeHeight(in.screen);
        out.bottomReserve = in.folded ? in.shellBottomInset : in.bottomOverlayReserve;
    }
    out.searchStepperShown = !in.controlsVisible && !in.pageTrayOpen && !in.screenTray && !in.rangeSelected;
    out.barsTakePointers = in.controlsVisible && !in.pageTrayOpen;
    return out;
}

} // namespace sq
