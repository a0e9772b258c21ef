#pragma once

// How the reader screen's layers stand over one another: the bars over the content, the top
// and bottom room handed to the body, and when the search stepper shows. The layers
// themselves, bottom to top, are in MushafReaderScreen.qml:
//   1 the body (pager or continuous scroll)   8 the fold's ticker host (never here)
//   2 the auto-scroll edge pulse              9 the search stepper
//   3 the auto-scroll tap glyph              10 the return card
//   4 the overview strips                    11 the screen tray's overlay
//   5 the ayah range bar                     12 the continuous scroll's hoisted chrome
//   6 the top bar                            13 the reflow tray page
//   7 the bottom bar (in its band)           14 the search pull area
// Pure values, so that a table test reaches every rule.

#include <QtCore/QSizeF>

namespace sq {

struct ReaderScaffoldInputs
{
    QSizeF screen;
    bool controlsVisible = true;
    bool pageTrayOpen = false;
    // A tray host is published over the screen (a spread's or the continuous scroll's).
    bool screenTray = false;
    bool rangeSelected = false;
    bool contentPage = true;
    bool continuous = false;
    // The fold is active and lowered (never in this system).
    bool folded = false;
    bool autoScrollRow = false;
    double shellBottomInset = 0;
    // The bottom room the chrome covers over the shell's inset (the chrome's overlay reserve).
    double bottomOverlayReserve = 0;
};

struct ReaderScaffold
{
    bool barsOverContent = false;
    double topReserve = 0;
    double bottomReserve = 0;
    bool searchStepperShown = false;
    // The bars take pointers only while shown over the page.
    bool barsTakePointers = false;

    static ReaderScaffold of(const ReaderScaffoldInputs& in);
};

} // namespace sq
