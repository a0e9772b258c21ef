#pragma once

// The tray's frame on every build: which of its forms it takes (a wide spread, a side panel,
// a column or dock, phone landscape), and every height and position the layers are placed at,
// from the host's inputs and the fitting's fields. Pure; the view places what it computes.

#include "features/quran/tray/ayah_tray_host.h"
#include "features/quran/tray/ayah_tray_layout.h"
#include "features/quran/tray/ayah_tray_motion.h"

#include <QtCore/QMarginsF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace sq {

enum class AyahTrayForm { WideSpread, SidePanel, Column, PhoneLandscape };

// The fitting's fields that the frame reads (they are written between builds).
struct AyahTrayFrameFit
{
    std::optional<double> fitHeight;
    bool fitGrown = false;
    std::optional<QSizeF> fitSize;
    double dragOffset = 0;      // the grabber's accumulated drag, down positive
    double previousCardHeight = 0;
};

struct AyahTrayFrameInputs
{
    const AyahTrayInputs* tray = nullptr;
    bool compact = true;
    bool hasDetent = false;       // the host moves a docked tray between detents
    QMarginsF safePadding;        // the window's safe area (none on the desktop)
    QSizeF windowSize;            // empty: the area's
    AyahTraySheet::Platform platform = AyahTraySheet::Platform::Linux;
    int ayahGeneration = 0;
    double viewportFraction = 1;
    AyahTrayFrameFit fit;
};

struct AyahTrayFrame
{
    AyahTrayForm form = AyahTrayForm::Column;
    bool wide() const { return form == AyahTrayForm::WideSpread; }
    bool phoneLandscape() const { return form == AyahTrayForm::PhoneLandscape; }

    QMarginsF insets;
    double usableHeight = 1;
    QRectF ayahBox;
    bool railInsideFirstCard = false;
    bool grabAllowed = false;
    double railHeight = 0;
    AyahTraySheet sheet;
    double footGap = 0;
    double sideMargin = 0;
    double edgeGap = 0;
    double railGap = 10;
    double detailGap = 14;
    double bottomReserve = 12;
    double detailMinHeight = 0;
    double detailMaxHeight = 0;
    double trayWidth = 0;
    QString shortAyahText;
    QString layerKey;

    // Self-sizing and the fit it keeps.
    bool selfSizing = false;
    bool spreadFit = false;
    bool resetFit = false;                 // the fitted height and the grown flag are cleared
    std::optional<double> fitMaxHeight;
    std::optional<double> fittedHeight;

    std::optional<bool> preferDetailAbove;
    AyahTrayPlacement placement;
    std::optional<AyahTrayDock> dock;
    double baseHeight = 0;
    double cardHeight = 0;                 // before the drag
    bool clearScrollMemo = false;
    std::optional<double> tallestHeight;

    double railTop = 0;
    double detailTop = 0;                  // the first card's top
    bool detailShown = false;
    bool docked() const { return dock.has_value(); }
    bool exitDocked = false;               // docked at the bottom edge

    bool cardAbove = false;
    double grabMin = 0;                    // the drag's clamp, in the growing direction
    double grabMax = 0;
    double grow = 0;
    double cardHeightNow = 0;              // drag included

    bool railJoinedOnTop = false;
    double joinGap = 0;
    double firstTop = 0;
    bool edgeToEdge = false;
    double railSideInset = 0;
    double rise = 0;
    double detailBoxHeight = 0;            // card + first top + foot gap
    double detailLayerTop = 0;
    bool spaceAfterBox = false;            // 16 points after the box

    // The wide form: the carousel (widened by 24 each side) and a separate rail.
    QRectF carouselRect;
    QRectF railRect;
    double slideFrom = 0;                  // of the carousel's height, negative from above

    // The side panel.
    QRectF panelRect;
    QRectF panelRailRect;
};

// The ayah text cut to its first 90 UTF-16 code units and "…" when longer.
QString ayahTrayShortText(const QString& text);

// Whether a card of height `h` at `topLimit` covers the ayah no more than one ending at
// `bottomLimit`.
bool ayahTrayOverAyahAtTop(const QRectF& ayah, double h, double topLimit, double bottomLimit);

AyahTrayFrame layOutAyahTrayFrame(const AyahTrayFrameInputs& in);

} // namespace sq
