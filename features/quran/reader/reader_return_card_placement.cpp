/*
 * Computes the return card's values independently from one snapshot of inputs, so page, side and
 * offset are filled even while it is hidden.
 */
#include "features/quran/reader/reader_return_card_placement.h"

namespace sq {

ReaderReturnCardPlacement ReaderReturnCardPlacement::of(const ReaderReturnCardInputs& in)
{
    ReaderReturnCardPlacement out;
    out.shown = in.enabled && !in.tickerOpen && in.returnPage && *in.returnPage != in.currentPage && !in.trayOpen
             && !in.rangeSelected;
    out.page = in.returnPage.value_or(0);
    out.atLeft = in.returnPage && in.currentPage < *in.returnPage;
    // An inset of 20 with a bar of 60 gives 20 + 60 + 10 = 90.
    out.bottomOffset = in.controlsVisible && in.bottomBarHeight > 0
                         ? in.shellBottomInset + in.bottomBarHeight + 10
                         : in.safeBottom + in.edgePadding + 44;
    return out;
}

} // namespace sq
