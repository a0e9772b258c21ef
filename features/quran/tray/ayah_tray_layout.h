#pragma once

// Where the ayah tray goes for a selected ayah: floating beside it (a rail hugging the ayah,
// the detail beyond it), docked at the bottom with the page shifted so the ayah stays visible
// above, or on a two-page spread on the page opposite the ayah. Pure functions over screen
// rectangles (logical pixels, y down), the screen size and the insets; no allocation.

#include <QtCore/QMarginsF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QVariantMap>

#include <array>
#include <optional>
#include <span>

namespace sq {

struct AyahTrayPhoneMetrics
{
    double railHeight = 0;
    double railGap = 0;
    double detailGap = 0;
    double detailHeight = 0;
    double detailMaxHeight = 0;
    double bottomMargin = 12;
    double dockMargin = 16;
    double detailMinHeight = 204;

    bool operator==(const AyahTrayPhoneMetrics&) const = default;
};

struct AyahTrayDock
{
    bool atTop = false;
    double detailTop = 0;
    double detailHeight = 0;
    double railTop = 0;
    double bandTop = 0;
    double bandBottom = 0;
    double shift = 0;
    double minShift = 0;
    double maxShift = 0;

    bool operator==(const AyahTrayDock&) const = default;
};

// Exactly one of the two is set.
struct AyahTrayRoom
{
    std::optional<QRectF> beside;
    std::optional<AyahTrayDock> dock;

    bool isDock() const { return dock.has_value(); }
};

struct AyahTrayPlacement
{
    double railTop = 0;
    double detailTop = 0;
    double detailHeight = 0;
    bool detailShown = false;
    bool detailAbove = false;
};

struct AyahTraySpreadPlacement
{
    QRectF carousel;
    QRectF rail;
    QRectF carouselRect() const { return carousel.adjusted(-24, 0, 24, 0); }
};

// A vertical span (start, end) on screen.
struct AyahTraySpan
{
    double start = 0;
    double end = 0;
    bool operator==(const AyahTraySpan&) const = default;
};
using AyahTrayBesideSpans = std::array<AyahTraySpan, 2>; // rail span, detail span

// `value` clamped into [minimum, max(minimum, maximum)]. A NaN minimum gives the value (0 when
// that is NaN too), a NaN value the minimum, a NaN maximum the minimum as the upper bound.
double clampAyahTrayExtent(double minimum, double value, double maximum);

AyahTrayPhoneMetrics ayahTrayPhoneMetrics(QSizeF size, QMarginsF insets);

// Detail height of detent 0 (resting), 1 (middle) or 2 (tallest).
double ayahTrayDetentHeight(int detent, bool compact, const AyahTrayPhoneMetrics& metrics, QMarginsF insets,
                            QSizeF size);

struct AyahTrayPlacementInputs
{
    double bottomReserve = 12;
    double detailGap = 14;
    double detailMaxHeight = 0;
    double detailHeight = 0;
    double railGap = 10;
    double railHeight = 0;
    double detailMinVisibleHeight = 140;
    std::optional<bool> preferDetailAbove;
};

AyahTrayPlacement resolveAyahTrayPlacement(const QRectF& anchor, QMarginsF insets, QSizeF size,
                                           const AyahTrayPlacementInputs& in);

std::optional<AyahTrayBesideSpans> ayahTrayBesideSpans(const QRectF& rect, bool compact,
                                                       const AyahTrayPhoneMetrics& metrics, QMarginsF insets,
                                                       QSizeF size);

// True when some span overlaps the rectangle's vertical extent by more than 2 at both ends.
bool spansCover(std::span<const AyahTraySpan> spans, const QRectF& rect);

double ayahTrayShiftFor(const QRectF& target, double bandTop, double bandBottom, double shift);

// Keeps a printed line from being cut in half at `cut` (the dock passes its band bottom),
// extending the line grid by its pitch beyond the listed lines.
double ayahTraySnapShift(std::span<const QRectF> lines, const QRectF& target, double bandBottom, double bandTop,
                         double cut, double shift);

AyahTrayDock ayahTrayDockFor(const QRectF& ayahBox, int detent, bool compact, std::span<const QRectF> lines,
                             const AyahTrayPhoneMetrics& metrics, std::optional<double> heldHeight, double shift,
                             QMarginsF insets, QSizeF size, const QRectF& target);

struct AyahTrayRoomInputs
{
    QRectF ayahBox;
    int detent = 0;
    QRectF focus;
    bool compact = true;
    std::span<const QRectF> lines;
    QRectF anchor;
    double shift = 0;
    std::optional<double> heldHeight;
    QMarginsF insets;
    QSizeF size;
    bool keepDocked = false;
};

AyahTrayRoom resolveAyahTrayRoom(const AyahTrayRoomInputs& in);

// A room handed through QML ({beside: rect} or {dock: {atTop, detailTop, …}}; empty: none),
// for a host that plans the room of a tray it does not own.
QVariantMap ayahTrayRoomToMap(const std::optional<AyahTrayRoom>& room);
std::optional<AyahTrayRoom> ayahTrayRoomFromMap(const QVariantMap& map);
// A held height handed through QML: a finite positive number, else none (null, undefined, text).
std::optional<double> ayahTrayHeldHeightOf(const QVariant& value);

struct AyahTraySpreadInputs
{
    QRectF ayah;
    std::span<const QRectF> lines;
    QMarginsF insets;
    QSizeF size;
    double bottomReserve = 52;
    double carouselHeight = 0;
    double gap = 10;
    double sideMargin = 20;
    double railHeight = 68;
    double railWidth = 400;
};

AyahTraySpreadPlacement resolveAyahTraySpreadPlacement(const AyahTraySpreadInputs& in);

bool ayahTrayIsPhoneLandscape(QSizeF size, bool inSpread);
bool isWideBookSpreadLayout(QSizeF size, bool inSpread);
double ayahTrayCarouselViewportFraction(bool phoneLandscape, bool tablet, double width);

} // namespace sq
