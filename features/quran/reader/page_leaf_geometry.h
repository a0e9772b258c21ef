#pragma once

// The geometry of one page leaf: its insets, where the page image sits, page-normalised
// points and the mapping into the text body of the full-page frame. Pure functions of the
// leaf's inputs; MushafPageLeafState keeps the results of the last layout.

#include <QtCore/QMarginsF>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <functional>
#include <optional>

namespace sq {

namespace PageLeafGeometry {

// Width over height before the page's metrics are known: 80/117 for the two opening pages,
// 61/86 for the others.
double defaultAspect(int page);
// The metrics' aspect when they are usable, else the default.
double aspectOf(int page, std::optional<QSizeF> metrics);

struct LeafInputs
{
    int page = 1;
    QSizeF size;            // the leaf
    QSizeF window;          // the screen, for the phone/tablet and portrait rules
    QMarginsF safeArea;     // the screen's safe-area insets
    bool twoPageSpread = false;
    bool pageChromeEnabled = true;
    // Set in a continuous slot: the slot's page width, stretch and reserved height.
    std::optional<double> continuousWidth;
    double continuousStretch = 1.0;
    double continuousReserve = 0.0;
};

bool isTablet(const LeafInputs& in);
bool isTabletPortrait(const LeafInputs& in);
// A phone wider than tall (the landscape scroll layout's case).
bool isPhoneLandscape(const LeafInputs& in);

// The leaf's insets. Phone: the safe area plus 2, 12, 2, 4. Tablet: the page margin at the
// sides (in a spread the gutter margin on the spine side), 12 and 4 above and below (plus
// the safe area in landscape).
QMarginsF pageInsets(const LeafInputs& in);

// Where the page image sits in the leaf. A single page on a phone in landscape takes the
// leaf's landscape scroll layout instead (leaf_landscape_layout.h); here it is fitted whole.
QRectF imageRect(const LeafInputs& in, QMarginsF insets, double aspect);

// The phone page's vertical stretch: at most 1.35.
inline constexpr double kPhoneMaxStretch = 1.35;

// A leaf point as fractions (0..1) of the image rectangle, after mapping it into the text
// body; none outside the image (its right and bottom edges are outside).
std::optional<QPointF> normalizedPoint(QPointF point, const QRectF& image,
                                       const std::function<QPointF(QPointF)>& toBody = {});

// The rectangle grown by 0.3 of its height above and below.
QRectF stretchRectVertically(const QRectF& rect);

} // namespace PageLeafGeometry

// The leaf's mapping between its own coordinates and the text body of the full-page frame
// at the frame's current amount. Without a frame geometry (or at amount 0) it is the
// identity; the full-page frame hands in its maps once it draws.
class LeafBodyTransform
{
public:
    using PointMap = std::function<std::optional<QPointF>(QPointF, double amount)>;
    using RectMap = std::function<std::optional<QRectF>(QRectF, double amount)>;

    LeafBodyTransform() = default;
    LeafBodyTransform(PointMap toBody, PointMap fromBody, RectMap rectFromBody);

    QPointF toBody(QPointF point, double amount) const;
    QPointF fromBody(QPointF point, double amount) const;
    QRectF rectFromBody(QRectF rect, double amount) const;
    bool hasGeometry() const { return bool(m_toBody); }

private:
    PointMap m_toBody;
    PointMap m_fromBody;
    RectMap m_rectFromBody;
};

} // namespace sq
