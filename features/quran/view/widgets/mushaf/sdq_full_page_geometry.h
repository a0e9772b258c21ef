#pragma once

// One leaf's full-page geometry: the frame amount t moves the leaf from its text body filling
// the page rectangle (t = 0) to the whole printed page fitted in its full-page box (t = 1),
// zooming geometrically about a fixed point. Maps between the canvas (layout space), the
// body and the leaf (page space) at any t; immutable once built.

#include "features/quran/view/widgets/mushaf/sdq_frame_layout.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_data.h"
#include "features/quran/view/widgets/mushaf/sdq_mat3.h"

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QPointF>
#include <QtCore/QRectF>

#include <memory>
#include <optional>

namespace sq {

// page ≈ (sx · x + tx, sy · y + ty) for layout-space points of a placement's body.
struct SdqAffineStart
{
    double sx = 1, sy = 1, tx = 0, ty = 0;
};

// The scales and vertical offset both leaves of a spread start with.
struct SdqSpreadStart
{
    double sx = 1, sy = 1, ty = 0;
};

// The least-squares axis-aligned fit of the placement's start (its body corners in the
// layout against the same corners in bodyRect); with `sx` given, only the x offset is fitted.
SdqAffineStart sdqAffineStart(const SdqPagePlacement& placement, const QRectF& bodyRect,
                              const SdqFrameLayout& layout = SdqFrameLayout::plain(),
                              std::optional<double> sx = std::nullopt);
// The mean of the two leaves' plain fits (the placement's alone without a facing page).
SdqSpreadStart sdqSpreadStart(const SdqPagePlacement& placement, const std::optional<SdqPagePlacement>& facing,
                              const QRectF& bodyRect);

// The frame art's opacity at t: 0 at t = 0, a smooth step up to 1 at t = 0.32 and beyond.
double sdqFrameOpacity(double t);

class SdqFullPageGeometry
{
public:
    // In a two-page spread give both spineX (0 on the odd leaf, the leaf's width on the even
    // one) and spreadStart; then the frame zooms without the placement's residual.
    SdqFullPageGeometry(const QRectF& bodyRect, const SdqFrameLayout& layout, const QRectF& fullRect,
                        const SdqPagePlacement& placement, std::optional<double> spineX = std::nullopt,
                        std::optional<SdqSpreadStart> spreadStart = std::nullopt);

    const SdqPagePlacement& placement() const { return m_placement; }
    const QRectF& bodyRect() const { return m_bodyRect; }
    const QRectF& fullRect() const { return m_fullRect; }
    const SdqFrameLayout& layout() const { return m_layout; }
    std::optional<double> spineX() const { return m_spineX; }
    QRectF canvasRect() const { return m_layout.rect(); }
    bool spread() const { return m_spread; }
    const SdqMat3& bodyToCanvas() const { return m_bodyToCanvas; }
    const SdqMat3& bodyToPage() const { return m_bodyToPage; }
    const SdqMat3& canvasToFull() const { return m_canvasToFull; }
    // What the start has beyond its axis-aligned fit (the identity for a pure scale and
    // translation, up to rounding).
    const SdqMat3& residual() const { return m_residual; }

    // Layout space to page space at t.
    SdqMat3 canvasToPage(double t) const;
    // Moves what is drawn in fullRect (the frame picture) to its place at t.
    SdqMat3 frameTransform(double t) const;
    // Moves a page point as the body shows it at t = 0 to where the body shows it at t.
    SdqMat3 bodyTransform(double t) const;

    // Unchanged for t ≤ 0.
    QRectF rectFromBody(const QRectF& rect, double t) const;
    QPointF fromBody(QPointF point, double t) const;
    QPointF toBody(QPointF point, double t) const;
    // The layout-space point under a page point at t.
    QPointF toCanvas(QPointF point, double t) const;
    std::optional<SdqMedallion> medallionAt(QPointF point, double t) const;
    // The page-space box of the whole layout at t.
    QRectF pageBoundsAt(double t) const;
    // The half plane on the leaf's own side of the spine (the whole plane outside a spread).
    QRectF paintBounds() const;
    // The text block's polygon in page space at t = 0 (empty for the opening pages).
    QList<QPointF> bodyClip() const;

private:
    SdqMat3 zoom(double t) const;

    SdqPagePlacement m_placement;
    QRectF m_bodyRect;
    QRectF m_fullRect;
    SdqFrameLayout m_layout;
    std::optional<double> m_spineX;
    bool m_spread = false;
    SdqMat3 m_bodyToCanvas;
    SdqMat3 m_bodyToPage;
    SdqMat3 m_canvasToFull;
    SdqMat3 m_start;
    SdqMat3 m_residual;
    QPointF m_s0, m_t0, m_s1, m_t1;
};

using SdqFullPageGeometryPtr = std::shared_ptr<const SdqFullPageGeometry>;

} // namespace sq

Q_DECLARE_METATYPE(sq::SdqFullPageGeometryPtr)
