#pragma once

// Every size the reader's chrome and the page layout must agree on, as pure functions of the
// window: its logical size, safe-area and view insets, and whether it runs on Android (never
// here; the phone measures of that platform stay in the rules so the tables read whole).
// Landscape means wider than tall; a tablet's shortest side is at least 600.

#include <QtCore/QMarginsF>
#include <QtCore/QMetaType>
#include <QtCore/QSizeF>
#include <QtCore/QString>

namespace sq {

struct ReaderChromeWindow
{
    QSizeF size = {};
    QMarginsF safeArea = {};
    QMarginsF viewInsets = {};
    bool android = false;

    bool landscape() const;
    bool tablet() const;
    double shortestSide() const;
};

// The heights of the bands at the top and bottom of the page area that the chrome covers.
struct MushafPortraitOverlayBands
{
    double top = 0;
    double bottom = 0;
    bool operator==(const MushafPortraitOverlayBands&) const = default;
};

// Where the persistent chrome sits.
enum class ReaderChromeLayoutMode {
    overlay,
    portraitOverlayHeader,
    landscapeOverlayHeader,
    scrollHeader,
    scrollFooter,
};
// "ReaderChromeLayoutMode." and the value's name.
QString toString(ReaderChromeLayoutMode mode);

// 16 on Android, 10 elsewhere: the edge of the chrome before the tablet scale.
double readerChromeEdgeBase(const ReaderChromeWindow& window);
// 1.28 on a tablet, else 1.
double readerChromeTabletScale(const ReaderChromeWindow& window);
// The edge base × the tablet scale.
double readerChromeEdgePadding(const ReaderChromeWindow& window);
// The shortest side × 0.016 clamped to 10..20, × the tablet scale.
double tabletMushafHorizontalMargin(const ReaderChromeWindow& window);
// Half the horizontal margin: what each page of a spread keeps from the fold.
double tabletMushafGutterMargin(const ReaderChromeWindow& window);
// The page chrome's strip over a page: (edge base + 24 + 8) × the tablet scale.
double readerPageChromeStripHeight(const ReaderChromeWindow& window);
// None with the chrome off or on a phone in landscape; (edge base + 24) × s on a phone in
// portrait; the strip on a tablet, plus the safe insets when it stands upright.
MushafPortraitOverlayBands mushafPortraitOverlayBands(const ReaderChromeWindow& window, bool chromeEnabled);
// The landscape header's height: safe top + (edge base + 24 + 18) × s + 8.
double landscapeOverlayHeaderReserve(const ReaderChromeWindow& window);
// The slot of one page in the landscape phone's continuous layout; the window height
// elsewhere.
double landscapePhoneMushafPageItemExtent(const ReaderChromeWindow& window, bool chromeEnabled);
// The bottom bar's band: by the window's shape and size, plus `extra`.
double readerBottomChromeBandHeight(QSizeF size, double extra);
// The room the auto-scroll row takes in the bottom bar: 40 in a compact window, else 52.
double readerAutoScrollChromeExtra(const ReaderChromeWindow& window);
// The bottom height the chrome covers over `base` (the shell's own bottom room).
double readerBottomOverlayReserve(const ReaderChromeWindow& window, bool autoScrollRowShown, QSizeF size,
                                  double base);
// The height fraction of a reader sheet: 0.96 in compact landscape, else by the height.
double readerSheetHeightFactor(const ReaderChromeWindow& window, double small, double medium, double large);
// The widest a reader sheet's content may be.
double readerSheetMaxContentWidth(const ReaderChromeWindow& window);
// Sheet insets: the sides at least `horizontalBase` and never inside a notched side.
QMarginsF readerSheetPageInsets(const ReaderChromeWindow& window, double bottom, double top,
                                double horizontalBase = 18);

} // namespace sq
