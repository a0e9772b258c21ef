/*
 * Moves one leaf between its text view (t = 0) and the full printed page (t = 1). The constructor
 * works out the exact starting map, an axis-aligned fit of it and the residual that the fit leaves
 * out; zoom() then carries the fit to the final map while the residual fades to the identity.
 * canvasToPage() joins these, and the frame, body, hit-test and bounds methods are all built on
 * it. In a spread the frame drops the residual and only the body keeps it, so the two use
 * different maps between the ends.
 */
#include "features/quran/view/widgets/mushaf/sdq_full_page_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sq {

namespace {

// The least-squares line y ≈ scale · x + offset over four samples; with a given scale only
// the offset.
std::pair<double, double> fitAxis(const std::array<double, 4>& x, const std::array<double, 4>& y,
                                  std::optional<double> givenScale)
{
    // For x = 0, 10, 10, 0 and y = 5, 25, 25, 5 the means are 5 and 15, sxx is 100 and sxy is 200,
    // which gives scale 2 and offset 15 - 2 × 5 = 5. A given scale still passes the line through
    // the means. Samples that all share one x have no slope, so the scale is then 1.
    double mx = 0, my = 0;
    for (size_t k = 0; k < 4; ++k) {
        mx += x[k];
        my += y[k];
    }
    mx /= 4;
    my /= 4;
    if (givenScale)
        return {*givenScale, my - *givenScale * mx};
    double sxx = 0, sxy = 0;
    for (size_t k = 0; k < 4; ++k) {
        sxx += (x[k] - mx) * (x[k] - mx);
        sxy += (y[k] - my) * (x[k] - mx);
    }
    const double scale = sxx != 0 ? sxy / sxx : 1;
    return {scale, my - scale * mx};
}

// Takes the frame art's canvas into layout space, a move along x only. It has to stand to the left
// of the placement's matrix, which yields canvas points.
SdqMat3 layoutShift(const SdqFrameLayout& layout)
{
    return SdqMat3::scaleTranslate(1, layout.shift(), 1, 0);
}

} // namespace

SdqAffineStart sdqAffineStart(const SdqPagePlacement& placement, const QRectF& bodyRect, const SdqFrameLayout& layout,
                              std::optional<double> sx)
{
    const SdqMat3 toLayout = layoutShift(layout) * placement.matrix;
    const QRectF body(QPointF(0, 0), placement.bodySize);
    const SdqMat3 toPage = SdqMat3::rectToRect(body, bodyRect);
    const QPointF corners[4] = {body.topLeft(), QPointF(body.right(), body.top()), body.bottomRight(),
                                QPointF(body.left(), body.bottom())};
    std::array<double, 4> cx{}, cy{}, px{}, py{};
    // Each body corner is sent both ways, into the layout and onto the page, and the pairs become
    // the samples. As x is fitted against x alone and y against y alone, any rotation, shear or
    // perspective stays out of the fit.
    for (size_t k = 0; k < 4; ++k) {
        const QPointF c = toLayout.apply(corners[k]);
        const QPointF p = toPage.apply(corners[k]);
        cx[k] = c.x();
        cy[k] = c.y();
        px[k] = p.x();
        py[k] = p.y();
    }
    const auto [xScale, xOffset] = fitAxis(cx, px, sx);
    const auto [yScale, yOffset] = fitAxis(cy, py, std::nullopt);
    return SdqAffineStart{xScale, yScale, xOffset, yOffset};
}

// The x offset is left out on purpose of the averaging: leaves share scales and vertical offset,
// while each fits its own tx to the shared sx.
SdqSpreadStart sdqSpreadStart(const SdqPagePlacement& placement, const std::optional<SdqPagePlacement>& facing,
                              const QRectF& bodyRect)
{
    const SdqAffineStart a = sdqAffineStart(placement, bodyRect);
    if (!facing)
        return SdqSpreadStart{a.sx, a.sy, a.ty};
    const SdqAffineStart b = sdqAffineStart(*facing, bodyRect);
    return SdqSpreadStart{(a.sx + b.sx) / 2, (a.sy + b.sy) / 2, (a.ty + b.ty) / 2};
}

// Smoothstep on u = t / 0.32: t = 0.16 gives u = 0.5 and an opacity of 0.25 × 2 = 0.5. The clamp
// keeps the cubic within 0 to 1 for any t outside the ramp.
double sdqFrameOpacity(double t)
{
    const double u = std::clamp(t / 0.32, 0.0, 1.0);
    return u * u * (3 - 2 * u);
}

SdqFullPageGeometry::SdqFullPageGeometry(const QRectF& bodyRect, const SdqFrameLayout& layout, const QRectF& fullRect,
                                         const SdqPagePlacement& placement, std::optional<double> spineX,
                                         std::optional<SdqSpreadStart> spreadStart)
    : m_placement(placement)
    , m_bodyRect(bodyRect)
    , m_fullRect(fullRect)
    , m_layout(layout)
    , m_spineX(spineX)
    , m_spread(spineX.has_value() && spreadStart.has_value())
{
    m_bodyToCanvas = layoutShift(layout) * placement.matrix;
    m_bodyToPage = SdqMat3::rectToRect(QRectF(QPointF(0, 0), placement.bodySize), bodyRect);
    m_canvasToFull = SdqMat3::rectToRect(layout.rect(), fullRect);
    // Goes from a layout point back to the body and from there to the page, which is the leaf
    // exactly as it stands at t = 0.
    m_start = m_bodyToPage * m_bodyToCanvas.inverse();
    const SdqAffineStart r =
        sdqAffineStart(placement, bodyRect, layout, m_spread ? std::optional<double>(spreadStart->sx) : std::nullopt);
    const double sy0 = m_spread ? spreadStart->sy : r.sy;
    const double ty0 = m_spread ? spreadStart->ty : r.ty;
    m_s0 = QPointF(r.sx, sy0);
    m_t0 = QPointF(r.tx, ty0);
    m_s1 = QPointF(m_canvasToFull[0], m_canvasToFull[4]);
    m_t1 = QPointF(m_canvasToFull[2], m_canvasToFull[5]);
    // Chosen so that residual × fit gives back m_start, which makes the motion begin without a
    // jump. Normalising sets the last entry to 1 where it is not 0, so that blending towards the
    // identity compares entries of the same scale.
    m_residual = (m_start * SdqMat3::scaleTranslate(r.sx, r.tx, sy0, ty0).inverse()).normalised();
}

SdqMat3 SdqFullPageGeometry::zoom(double t) const
{
    const auto axis = [t](double s0, double t0, double s1, double t1) {
        // Equal steps in t multiply the scale by equal factors: from 1 to 0.25, the scale at t =
        // 0.5 is 0.5. Both end scales must share a sign and differ from 0 for the power to be
        // defined.
        const double s = s0 * std::pow(s1 / s0, t);
        // Keeps one canvas point still on the page for every t: the zoom's fixed point.
        const double tr = std::abs(s0 - s1) >= std::abs(s0) * 1e-9 ? t0 + (t1 - t0) * (s0 - s) / (s0 - s1)
                                                                    : t0 + (t1 - t0) * t;
        return std::pair(s, tr);
    };
    const auto [sx, tx] = axis(m_s0.x(), m_t0.x(), m_s1.x(), m_t1.x());
    const auto [sy, ty] = axis(m_s0.y(), m_t0.y(), m_s1.y(), m_t1.y());
    return SdqMat3::scaleTranslate(sx, tx, sy, ty);
}

SdqMat3 SdqFullPageGeometry::canvasToPage(double t) const
{
    // Returns the final map itself rather than a computed one, so the end is free of rounding and
    // t above 1 does not overshoot.
    if (t >= 1)
        return m_canvasToFull;
    if (m_spread)
        return zoom(std::max(t, 0.0));
    if (t > 0)
        return SdqMat3::lerp(m_residual, t) * zoom(t);
    return m_start;
}

// Takes a point of the full-page picture back to the layout and then to its place at t, so a
// picture drawn once for fullRect can be reused throughout.
SdqMat3 SdqFullPageGeometry::frameTransform(double t) const
{
    return canvasToPage(t) * m_canvasToFull.inverse();
}

SdqMat3 SdqFullPageGeometry::bodyTransform(double t) const
{
    if (t <= 0)
        return SdqMat3();
    // In a spread the body still blends in its residual, unlike the frame. Plain zoom(t) would
    // make the text jump as t leaves 0, where this method returns the identity.
    const SdqMat3 m = !m_spread || t >= 1 ? canvasToPage(t) : SdqMat3::lerp(m_residual, t) * zoom(t);
    return m * m_bodyToCanvas * m_bodyToPage.inverse();
}

QRectF SdqFullPageGeometry::rectFromBody(const QRectF& rect, double t) const
{
    return t <= 0 ? rect : bodyTransform(t).applyRect(rect);
}

QPointF SdqFullPageGeometry::fromBody(QPointF point, double t) const
{
    return t <= 0 ? point : bodyTransform(t).apply(point);
}

QPointF SdqFullPageGeometry::toBody(QPointF point, double t) const
{
    return t <= 0 ? point : bodyTransform(t).inverse().apply(point);
}

// Inverts the frame's map, not the body's, so in a spread the hit test follows the frame art and
// its medallions.
QPointF SdqFullPageGeometry::toCanvas(QPointF point, double t) const
{
    return canvasToPage(t).inverse().apply(point);
}

std::optional<SdqMedallion> SdqFullPageGeometry::medallionAt(QPointF point, double t) const
{
    // Layout space back to the frame art's own canvas.
    return m_placement.medallionAt(toCanvas(point, t) - QPointF(m_layout.shift(), 0));
}

QRectF SdqFullPageGeometry::pageBoundsAt(double t) const
{
    return canvasToPage(t).applyRect(canvasRect());
}

// Depends on spineX alone, whether or not a spread start was given. The odd leaf lies to the right
// of its spine and the even leaf to the left; 1e9 stands in for an unbounded side.
QRectF SdqFullPageGeometry::paintBounds() const
{
    constexpr double far = 1e9;
    if (!m_spineX)
        return QRectF(QPointF(-far, -far), QPointF(far, far));
    if (m_placement.odd)
        return QRectF(QPointF(*m_spineX, -far), QPointF(far, far));
    return QRectF(QPointF(-far, -far), QPointF(*m_spineX, far));
}

QList<QPointF> SdqFullPageGeometry::bodyClip() const
{
    QList<QPointF> points;
    points.reserve(m_placement.corners.size());
    // Corners are stored in the frame art's canvas, while m_start expects layout points, hence the
    // shift first. Their order is kept, as it defines the polygon.
    for (const QPointF& corner : m_placement.corners)
        points.append(m_start.apply(QPointF(corner.x() + m_layout.shift(), corner.y())));
    return points;
}

} // namespace sq
