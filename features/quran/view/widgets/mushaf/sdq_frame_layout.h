#pragma once

// Which part of the frame canvas a leaf shows and how: a spread's leaf is cut at the spine so
// that the two leaves meet; a single page is widened on its spine side and made symmetric
// about a mirror axis, the printed outer half drawn up to the fold and its mirror image beyond.

#include "features/quran/view/widgets/mushaf/sdq_mat3.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace sq {

class SdqFrameLayout
{
public:
    // The frame canvas: 5220 by 7291 art units; every layout is that tall.
    static constexpr double kCanvasWidth = 5220;
    static constexpr double kCanvasHeight = 7291;

    // The plain layout: the whole canvas, no mirror, no shift.
    SdqFrameLayout() = default;
    SdqFrameLayout(double left, double right, std::optional<double> mirrorAxis = std::nullopt,
                   std::optional<double> fold = std::nullopt, double shift = 0);

    // The layout of an odd (right-hand, bound on its left) or even page, in a spread or alone.
    static SdqFrameLayout of(bool odd, bool spread);
    static SdqFrameLayout plain() { return SdqFrameLayout(); }

    double left() const { return m_left; }
    double right() const { return m_right; }
    std::optional<double> mirrorAxis() const { return m_mirrorAxis; }
    std::optional<double> fold() const { return m_fold; }
    // How far the text side (text box, margin art, text body) sits right of the canvas.
    double shift() const { return m_shift; }
    // The single-page layouts are the ones with a mirror axis.
    bool isSinglePage() const { return m_mirrorAxis.has_value(); }

    QSizeF size() const { return QSizeF(m_right - m_left, kCanvasHeight); }
    QRectF rect() const { return QRectF(QPointF(m_left, 0), QPointF(m_right, kCanvasHeight)); }
    // The canvas x of the page's bound edge.
    double spineEdge(bool odd) const;
    // The reflection about the mirror axis (about x = 0 without one).
    SdqMat3 mirror() const;
    // Where the printed art is drawn and where its mirror image is (mirrored layouts only).
    std::optional<QRectF> printedSide() const;
    std::optional<QRectF> mirroredSide() const;

    // "left|right|mirrorAxis|fold|shift", an absent value written "null".
    QString key() const;
    QString toString() const;
    bool operator==(const SdqFrameLayout& other) const { return key() == other.key(); }
    bool operator!=(const SdqFrameLayout& other) const { return !(*this == other); }

private:
    double m_left = 0;
    double m_right = kCanvasWidth;
    std::optional<double> m_mirrorAxis;
    std::optional<double> m_fold;
    double m_shift = 0;
};

inline size_t qHash(const SdqFrameLayout& layout, size_t seed = 0)
{
    return qHash(layout.key(), seed);
}

} // namespace sq
