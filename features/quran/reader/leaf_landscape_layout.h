#pragma once

// The landscape scroll layout of a page leaf: on a short window wider than tall (not a
// tablet) the page is laid out at the full width and scrolls vertically under the chrome's
// header, with the chrome's strip after it; in the single-page layout an open tray fits the
// page beside a 360-wide tray column (the side fit) and scrolls the selected lines into view.
// Pure rules; the leaf's view carries them out.

#include <QtCore/QList>
#include <QtCore/QMarginsF>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace sq {

struct LeafLandscapeInputs
{
    QSizeF size;        // the leaf, wider than tall
    QMarginsF safeArea; // the screen's safe-area insets
    // Width over height of the page image.
    double aspect = 61.0 / 86.0;
    // The chrome header's reserve over the page (0 without the page chrome).
    double headerReserve = 0;
    bool continuous = false;
    bool spread = false;
};

struct LeafLandscapeLayout
{
    static constexpr double kTrayWidth = 360;
    static constexpr double kMinScale = 0.3;
    static constexpr double kMaxScale = 1.0;
    static constexpr double kMinZoom = 0.86;

    QMarginsF insets;
    // At the full width, taller than the leaf.
    QRectF image;
    double headerReserve = 0;
    // The scroll content: the width by the image's bottom plus the bottom inset.
    QSizeF layoutSize;
    double panMargin = 72;
    // The chrome strip's gaps beside the page.
    double leftGap = 0;
    double rightGap = 0;
    // The side fit: only a leaf of the single-page layout.
    bool sideFitAllowed = false;
    double sideFitScale = 1;
    double sideShift = 0;

    static LeafLandscapeLayout of(const LeafLandscapeInputs& in);
    // Whether a leaf of this size takes the layout: wider than tall and not a tablet.
    static bool applies(QSizeF leaf, bool tablet) { return leaf.width() > leaf.height() && !tablet; }
    // The page's insets: the side safe areas plus 2, 8 above, 4 below.
    static QMarginsF pageInsets(QMarginsF safeArea);
    // The scaled height for the side fit: the leaf's height over the scale.
    double scaledHeight(double leafHeight) const { return leafHeight / sideFitScale; }
    // The viewport the selection is scrolled into, in unscaled content pixels.
    double sideFitViewport(double leafHeight, QMarginsF safeArea) const;
};

// The key of the selection last scrolled into view: "surah:ayah|w1,w2|width". A new ayah, new
// words or a new width scroll again; the same selection does not.
QString landscapeSideFitScrollKey(const QString& ayahKey, const QList<int>& words, double width);

// Where the scroll goes to show the selection (lines in content coordinates below the header
// reserve, `offset` added): the focus is the line nearest the selected word's centre (else
// the ayah's centre) with its next one (the previous one for the last line), or the whole
// ayah when it fits the viewport; brought in with a 12 px margin, clamped to 0..extent. None
// when nothing needs to move (less than 1 px) or there are no lines.
std::optional<double> landscapeScrollTarget(const QList<QRectF>& lines, std::optional<double> wordCentreY,
                                            double offset, double viewport, double current, double extent);

inline constexpr double kLandscapeScrollMargin = 12;
inline constexpr int kLandscapeScrollMs = 420;

// Where the tray anchors over the scrolled page: the anchor moved down by the reserve less the
// scroll offset and kept inside the leaf; `low` when the point lies below 0.52 of its height.
struct LandscapeTrayGeometry
{
    QPointF point;
    QRectF anchor;
    bool low = false;
    bool operator==(const LandscapeTrayGeometry&) const = default;
};
std::optional<LandscapeTrayGeometry> landscapeScrollTrayGeometry(std::optional<QRectF> anchor,
                                                                 std::optional<QPointF> point, QSizeF size,
                                                                 double headerReserve, double scrollOffset);

} // namespace sq
