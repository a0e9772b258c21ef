/*
 * Works out the tray's geometry for one build from the host's inputs and the fitting's fields,
 * keeping no state between calls. layOutAyahTrayFrame picks the form, then the insets, rail and
 * card limits, then the base and fitted heights and a first position. Last it hands the
 * half-filled frame to one of three helpers: wide spread, side panel, or column (which also serves
 * phone landscape). The helpers read what was set before them, such as cardHeight, railHeight,
 * firstTop's inputs and detailTop, and may overwrite it, so the order of the steps matters.
 */
#include "features/quran/tray/ayah_tray_frame_layout.h"

#include <algorithm>
#include <cmath>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// The width steps of this function, frameEdgeGap and frameColumnWidthCap combine into the column's
// tray width. At width 400 that is min(400 - 2 * (10 + 20), 338) = 338, while at 320 the margins
// decide: 320 - 2 * (4 + 10) = 292, under the cap of 300.
double frameSideMargin(double width)
{
    if (width < 360)
        return 4;
    if (width < 390)
        return 6;
    if (width < 430)
        return 10;
    if (width < 600)
        return 14;
    return 18;
}

double frameEdgeGap(double width)
{
    if (width >= 390)
        return 20;
    if (width >= 360)
        return 12;
    return 10;
}

double frameColumnWidthCap(double width)
{
    if (width < 360)
        return 300;
    if (width < 390)
        return 312;
    if (width < 430)
        return 338;
    return 370;
}

// The ayah's box grown by 24 above and below, kept within the area's height.
QRectF frameAyahBox(const QRectF& r, double areaHeight)
{
    // The inner max keeps the upper bound from dropping below 0, as std::clamp needs low <= high.
    // A top of 10 becomes 0, not -14, and an ayah wholly outside the area ends as a box of zero
    // height at the edge.
    const double top = std::clamp(r.top() - 24, 0.0, std::max(0.0, areaHeight));
    const double bottom = std::clamp(r.bottom() + 24, 0.0, std::max(0.0, areaHeight));
    return QRectF(r.left(), top, r.width(), std::max(0.0, bottom - top));
}

// Places the spread's carousel and rail through resolveAyahTraySpreadPlacement. A joined rail
// counts as part of the carousel's height, so the cards start firstTop below the carousel's top;
// otherwise firstTop is 0 and the rail takes the separate rect that the placement returns.
void layOutWideForm(const AyahTrayFrameInputs& in, AyahTrayFrame& f)
{
    const AyahTrayInputs& t = *in.tray;
    f.railJoinedOnTop = in.compact && !f.railInsideFirstCard;
    f.firstTop = f.railJoinedOnTop ? f.railHeight : 0;
    AyahTraySpreadInputs spread;
    spread.ayah = t.ayahRect.value_or(t.anchorRect);
    spread.lines = t.ayahLineRects;
    spread.insets = f.insets;
    spread.size = t.areaSize;
    spread.bottomReserve = f.bottomReserve;
    spread.carouselHeight = f.cardHeight + f.firstTop;
    spread.gap = f.railGap;
    spread.sideMargin = f.sideMargin;
    spread.railHeight = f.railHeight;
    spread.railWidth = f.trayWidth;
    const AyahTraySpreadPlacement placed = resolveAyahTraySpreadPlacement(spread);
    // The sides are compared by their centres: an ayah centred lower than the carousel means the
    // card is above it, and the slide then starts from above (negative).
    f.cardAbove = spread.ayah.center().y() > placed.carousel.center().y();
    f.slideFrom = f.cardAbove ? -0.06 : 0.06;
    const QRectF widened = placed.carouselRect();
    // Only the position and width come from the widened rect; the height is set again from the
    // card and the joined rail.
    f.carouselRect = QRectF(widened.left(), widened.top(), widened.width(), f.cardHeight + f.firstTop);
    f.railRect = f.railJoinedOnTop ? QRectF(placed.carousel.left(), placed.carousel.top(), placed.carousel.width(),
                                            f.railHeight)
                                   : placed.rail;
    f.cardHeightNow = f.cardHeight;
    f.railTop = f.railRect.top();
    f.detailTop = f.carouselRect.top() + f.firstTop;
    f.detailLayerTop = f.carouselRect.top();
    f.detailBoxHeight = f.cardHeight + f.firstTop;
    f.detailShown = true;
}

// Fills the height left under the rail and replaces the cardHeight worked out by the caller. The
// ayah's position plays no part, so cardAbove is false.
void layOutSidePanel(const AyahTrayFrameInputs& in, AyahTrayFrame& f)
{
    const AyahTrayInputs& t = *in.tray;
    const double top = in.safePadding.top();
    const double bottom = in.safePadding.bottom();
    const double gap = top > 0 ? 4 : 8;
    f.railJoinedOnTop = in.compact;
    f.firstTop = in.compact ? f.railHeight : 0;
    // With a compact tray the panel begins firstTop above this, exactly at the rail's top, so the
    // two share one block; otherwise 10 more separates them. In an 800 high area with no safe
    // padding and a compact rail of 50, start is 58 and the height 800 - 6 - 58 = 736.
    const double start = f.railHeight + top + gap + (in.compact ? 0 : 10);
    const double height = std::max(120.0, t.areaSize.height() - bottom - (bottom == 0 ? 6 : 8) - start);
    const double left = in.safePadding.left() + 12;
    const double width = t.panelWidth.value_or(360);
    f.panelRect = QRectF(left, start - f.firstTop, width, height + f.firstTop);
    f.panelRailRect = in.compact ? QRectF(left + 6, top + gap, width - 12, f.railHeight)
                                 : QRectF(left, top + gap, width, f.railHeight);
    f.cardHeight = height;
    f.cardHeightNow = height;
    f.railTop = top + gap;
    f.detailTop = start;
    f.detailLayerTop = f.panelRect.top();
    f.detailBoxHeight = f.panelRect.height();
    f.detailShown = true;
    f.cardAbove = false;
}

// Finishes columns, docks and phone landscape in a fixed order: the side of the ayah, the drag,
// the joining of rail and cards, then the layer and box sizes that depend on all of these.
void layOutColumnForm(const AyahTrayFrameInputs& in, AyahTrayFrame& f)
{
    const AyahTrayInputs& t = *in.tray;
    const double areaHeight = t.areaSize.height();
    const double topLimit = f.insets.top() + 6;
    const double bottomLimit = areaHeight - f.insets.bottom() - f.bottomReserve;

    // Which side of the ayah the card lies on, and the drag's clamp.
    f.cardAbove = !f.dock && f.detailShown && t.anchorPoint.y() >= f.detailTop + f.cardHeight;
    // Limits on growth, not on finger movement. A card of 200 with a tallest height of 320 may
    // shrink by 90 or grow by 120, so dragging one below the ayah up by 150 gives grow = 120.
    f.grabMin = -0.45 * f.cardHeight;
    f.grabMax = std::max(0.0, f.tallestHeight.value_or(0) - f.cardHeight);
    if (f.grabAllowed)
        f.grow = std::clamp(f.cardAbove ? in.fit.dragOffset : -in.fit.dragOffset, f.grabMin, f.grabMax);
    double card = f.cardHeight + f.grow;
    // A card below the ayah or in a dock keeps its bottom edge, so growth moves its top up. A card
    // above keeps its top and grows downwards.
    if (!f.cardAbove)
        f.detailTop -= f.grow;
    if (f.dock)
        f.railTop -= f.grow;

    // A compact tray puts its rail on top of its cards.
    if (in.compact && !f.railInsideFirstCard && f.detailShown) {
        f.railJoinedOnTop = true;
        if (!f.dock) {
            const double anchorY = t.anchorPoint.y();
            const bool detailBelow = !f.cardAbove;
            const bool railBelowAnchor = f.railTop >= anchorY;
            const bool detailBelowAnchor = f.detailTop >= anchorY;
            const bool sameSide = railBelowAnchor == detailBelowAnchor;
            if (detailBelow) {
                // The joined block starts at the rail if the rail was already on the card's side
                // and higher, otherwise at the card. With the rail at 400, 54 high, and the card
                // at 464, the block starts at 400 and the cards at 454.
                const double blockTop = sameSide && f.railTop < f.detailTop ? f.railTop : f.detailTop;
                f.railTop = blockTop;
                f.detailTop = blockTop + f.railHeight;
                // The card gives up height to stay 16 clear of the bottom limit, but never goes
                // under 120.
                card = std::max(120.0, std::min(card, bottomLimit - 16 - f.detailTop));
            } else {
                // Above the ayah the block is held by its bottom edge. With a bottom of 300, a
                // rail of 54, a card of 260 and a top limit of 30, the rail would land at -14, so
                // it stops at 30 and the card shrinks to 300 - 84 = 216.
                const double blockBottom = sameSide && f.railTop > f.detailTop ? f.railTop + f.railHeight
                                                                                : f.detailTop + card;
                f.railTop = std::max(topLimit, blockBottom - f.railHeight - card);
                f.detailTop = f.railTop + f.railHeight;
                card = std::max(120.0, blockBottom - f.detailTop);
            }
            // During a drag `card` includes the growth, so it must not be stored as the height
            // before the drag.
            if (in.fit.dragOffset == 0)
                f.cardHeight = card;
        }
    }
    f.cardHeightNow = card;

    // The grabber sits between a joined rail and the cards.
    if (f.railJoinedOnTop && f.grabAllowed) {
        f.railTop -= 44;
        f.joinGap = 18;
    }
    // The gap for the grabber counts in firstTop, so the box height and the layer's top below make
    // room for it as well.
    f.firstTop = f.railJoinedOnTop ? f.railHeight + f.joinGap : 0;
    f.edgeToEdge = std::min(t.areaSize.width(), t.areaSize.height()) >= 600;
    // On large areas a joined rail lines up with a card that fills only part of the viewport:
    // width 800 at fraction 0.9 gives 800 * 0.1 / 2 + 6 = 46.
    if (f.railJoinedOnTop)
        f.railSideInset = f.edgeToEdge ? t.areaSize.width() * (1 - in.viewportFraction) / 2 + 6 : 6;
    else
        f.railSideInset = f.edgeGap;
    f.rise = f.dock ? areaHeight - f.insets.top() : 0;
    f.detailBoxHeight = card + f.firstTop + f.footGap;
    f.detailLayerTop = f.detailTop - f.firstTop;
    f.spaceAfterBox = !f.phoneLandscape() && f.footGap == 0;
}

} // namespace

QString ayahTrayShortText(const QString& text)
{
    return text.size() > 90 ? text.left(90) + u"…"_s : text;
}

// Compares how much of the ayah's height is covered by a card spanning t to t + h and by one
// spanning b - h to b. For an ayah from 100 to 200 with h 150, t 10 and b 300 the overlaps are 60
// and 50, so the result is false. A tie, including no overlap at all, goes to the top.
bool ayahTrayOverAyahAtTop(const QRectF& a, double h, double t, double b)
{
    const double topOverlap = std::max(0.0, std::min(t + h, a.bottom()) - std::max(t, a.top()));
    const double bottomOverlap = std::max(0.0, std::min(b, a.bottom()) - std::max(b - h, a.top()));
    return topOverlap <= bottomOverlap;
}

// `in.tray` must be set: it is dereferenced at once, and Q_ASSERT is normally compiled out of
// release builds.
AyahTrayFrame layOutAyahTrayFrame(const AyahTrayFrameInputs& in)
{
    Q_ASSERT(in.tray);
    const AyahTrayInputs& t = *in.tray;
    const QSizeF area = t.areaSize;
    const double width = area.width();
    AyahTrayFrame f;

    const bool phoneLandscape = ayahTrayIsPhoneLandscape(area, t.inSpread);
    // A panel width overrides both the spread and phone landscape; whatever matches no test stays
    // a Column.
    if (!t.panelWidth && isWideBookSpreadLayout(area, t.inSpread))
        f.form = AyahTrayForm::WideSpread;
    else if (t.panelWidth)
        f.form = AyahTrayForm::SidePanel;
    else if (phoneLandscape)
        f.form = AyahTrayForm::PhoneLandscape;
    const bool wide = f.wide();
    // A side panel on a landscape phone keeps its own form but takes the low landscape heights.
    const bool landscapeValues = f.form == AyahTrayForm::PhoneLandscape
                                 || (f.form == AyahTrayForm::SidePanel && phoneLandscape);

    f.insets = in.safePadding + QMarginsF(0, t.topInset, 0, t.bottomInset);
    f.usableHeight = std::max(1.0, area.height() - f.insets.top() - f.insets.bottom());
    const double h = f.usableHeight;
    const AyahTrayPhoneMetrics metrics = ayahTrayPhoneMetrics(area, f.insets);
    const QRectF besideOrAnchor = t.room && t.room->beside ? *t.room->beside : t.anchorRect;
    f.ayahBox = frameAyahBox(besideOrAnchor, area.height());

    const QSizeF window = in.windowSize.isEmpty() ? area : in.windowSize;
    // The first match wins: a side panel never puts the rail inside the card, and the host's
    // landscape flag outranks inSpread.
    if (t.panelWidth)
        f.railInsideFirstCard = false;
    else if (t.landscape)
        f.railInsideFirstCard = true;
    else if (t.inSpread)
        f.railInsideFirstCard = false;
    else
        f.railInsideFirstCard = window.width() > window.height() || phoneLandscape;
    f.grabAllowed = in.hasDetent && !phoneLandscape && !wide && !t.panelWidth;

    if (wide)
        f.railHeight = 68;
    else if (landscapeValues)
        f.railHeight = h >= 620 ? 54 : 50;
    else
        f.railHeight = metrics.railHeight;

    // A dock offered by the room counts only in the Column form; elsewhere it is ignored and the
    // sheet stays plain.
    const bool columnDock = f.form == AyahTrayForm::Column && t.room && t.room->dock;
    f.sheet = columnDock ? AyahTraySheet::onFoot(in.platform, area, in.safePadding.bottom()) : AyahTraySheet::plain();
    f.footGap = f.sheet.floating ? std::max(0.0, f.insets.bottom() + 12 - f.sheet.inset) : 0;
    if (f.sheet.floating)
        f.sideMargin = std::max(0.0, f.sheet.inset - 6);
    else
        f.sideMargin = wide ? 20 : frameSideMargin(width);
    f.edgeGap = wide ? 0 : frameEdgeGap(width);
    f.railGap = width >= 360 ? 10 : 8;
    f.detailGap = width >= 360 ? 14 : 10;
    f.bottomReserve = wide ? 52 : 12;

    // Self-sizing (compact, on a wide spread or a phone in landscape) and its limit.
    f.selfSizing = in.compact && (wide || (phoneLandscape && !t.panelWidth));
    f.spreadFit = f.selfSizing && wide;
    // A fit belongs to the area it was measured in. A different area, or no recorded size, drops
    // both the fitted height and the grown flag.
    f.resetFit = !f.selfSizing || in.fit.fitSize != std::optional<QSizeF>(area);
    const std::optional<double> fitHeight = f.resetFit ? std::nullopt : in.fit.fitHeight;
    const bool fitGrown = !f.resetFit && in.fit.fitGrown;
    if (f.selfSizing) {
        // The tallest a self-sized card may be. A wide spread 900 high without insets leaves 900 -
        // 6 - 52 - 28 = 814, and 68 less when the rail is outside the first card.
        double room = area.height() - f.insets.top() - f.insets.bottom() - 6 - f.bottomReserve - (wide ? 28 : 0);
        if (!f.railInsideFirstCard)
            room -= f.railHeight + (wide ? 0 : f.railGap);
        f.fitMaxHeight = room;
    }
    if (fitHeight)
        f.fittedHeight = f.fitMaxHeight ? std::min(*fitHeight, *f.fitMaxHeight) : *fitHeight;
    const double fitted = f.fittedHeight.value_or(0);

    if (wide) {
        f.detailMinHeight = 280;
        // A fitted height can raise the usual maximum but not lower it; without a fit `fitted` is
        // 0 and has no effect.
        f.detailMaxHeight = std::max(std::min(0.42 * h, 400.0), fitted);
    } else if (landscapeValues) {
        f.detailMinHeight = std::clamp(0.34 * h, 112.0, 180.0);
        f.detailMaxHeight = std::max(std::min(0.56 * h, 240.0), fitted);
    } else {
        f.detailMinHeight = metrics.detailHeight;
        f.detailMaxHeight = metrics.detailMaxHeight;
    }
    if (t.panelWidth)
        f.trayWidth = *t.panelWidth;
    else if (wide)
        f.trayWidth = std::min(width / 2 - 2 * f.sideMargin, 400.0);
    else
        f.trayWidth = std::min(width - 2 * (f.sideMargin + f.edgeGap), frameColumnWidthCap(width));
    f.shortAyahText = ayahTrayShortText(t.ayahText);
    // Surah, ayah and generation, as in "2:255:3", so a new generation gives a new key even for
    // the same ayah.
    f.layerKey = u"%1:%2:%3"_s.arg(t.surah).arg(t.ayah).arg(in.ayahGeneration);

    // Set only when the anchor is in the top 40% of the area and at least 126 (0.45 * 280) is free
    // above the ayah's box. Otherwise the option stays empty, not false.
    if (wide && t.anchorPoint.y() < 0.4 * area.height()
        && f.ayahBox.top() - f.insets.top() >= 0.45 * f.detailMinHeight)
        f.preferDetailAbove = true;
    AyahTrayPlacementInputs placing;
    placing.bottomReserve = f.bottomReserve;
    placing.detailGap = f.detailGap;
    placing.detailMaxHeight = f.detailMaxHeight;
    placing.detailHeight = f.detailMinHeight;
    placing.railGap = f.railGap;
    placing.railHeight = f.railHeight;
    placing.detailMinVisibleHeight = phoneLandscape ? 96 : 140;
    placing.preferDetailAbove = f.preferDetailAbove;
    f.placement = resolveAyahTrayPlacement(f.ayahBox, f.insets, area, placing);
    if (columnDock)
        f.dock = t.room->dock;

    const double placed = f.placement.detailHeight;
    if (f.dock)
        f.baseHeight = f.dock->detailHeight;
    else if (wide)
        f.baseHeight = std::clamp(0.42 * h, 240.0, 400.0);
    else if (phoneLandscape)
        f.baseHeight = std::clamp(std::min(placed, 0.68 * h), 140.0, 280.0);
    else
        f.baseHeight = std::max(placed, 204.0);
    // Only self-sizing forms have a fitted height, so the last two branches serve phone landscape.
    // There the base may be capped below the placed height: 300 placed with h 340 gives a base of
    // 231.2, and the card returns to 300 unless the fit has grown.
    if (!f.fittedHeight)
        f.cardHeight = f.baseHeight;
    else if (wide)
        f.cardHeight = fitted;
    else if (fitGrown)
        f.cardHeight = std::max(f.baseHeight, fitted);
    else
        f.cardHeight = std::max(placed, f.baseHeight);
    f.clearScrollMemo = std::abs(f.cardHeight - in.fit.previousCardHeight) > 0.5;
    // Detent 2 is the last of 0..2, so its height bounds upward growth in layOutColumnForm.
    if (!wide && !phoneLandscape && !t.panelWidth)
        f.tallestHeight = ayahTrayDetentHeight(2, in.compact, metrics, f.insets, area);

    f.railTop = f.dock ? f.dock->railTop : f.placement.railTop;
    if (f.dock) {
        f.detailTop = f.dock->detailTop;
    } else if (phoneLandscape) {
        const double topLimit = f.insets.top() + 6;
        const double bottom = area.height() - f.insets.bottom() - f.bottomReserve;
        const QRectF ayah = t.ayahRect.value_or(t.anchorRect);
        // A grown card goes to the top when that covers no more of the ayah than the bottom would.
        // Otherwise the placement is pulled up until the card fits: placed at 100 with a bottom of
        // 348 and a height of 300, it moves to 48, but not above topLimit.
        if (fitGrown && f.fittedHeight && ayahTrayOverAyahAtTop(ayah, f.cardHeight, topLimit, bottom))
            f.detailTop = topLimit;
        else
            f.detailTop = std::max(topLimit, std::min(f.placement.detailTop, bottom - f.cardHeight));
    } else {
        f.detailTop = f.placement.detailTop;
    }
    f.detailShown = phoneLandscape || f.dock ? true : f.placement.detailShown;
    f.exitDocked = f.dock && !f.dock->atTop;

    if (wide)
        layOutWideForm(in, f);
    else if (t.panelWidth)
        layOutSidePanel(in, f);
    else
        layOutColumnForm(in, f);
    return f;
}

} // namespace sq
