#include "features/quran/view/widgets/mushaf/sdq_frame_layout.h"

#include <QtCore/QStringList>

namespace sq {

namespace {

QString layoutNumber(std::optional<double> value)
{
    return value ? QString::number(*value, 'g', 17) : QStringLiteral("null");
}

} // namespace

SdqFrameLayout::SdqFrameLayout(double left, double right, std::optional<double> mirrorAxis,
                               std::optional<double> fold, double shift)
    : m_left(left)
    , m_right(right)
    , m_mirrorAxis(mirrorAxis)
    , m_fold(fold)
    , m_shift(shift)
{
}

SdqFrameLayout SdqFrameLayout::of(bool odd, bool spread)
{
    // A spread cuts 56.5 units at the spine; a single page widens the spine side (734 to
    // the left of an odd page, 732 to the right of an even one) and moves the text side by
    // the shift toward the spine.
    if (spread)
        return odd ? SdqFrameLayout(56.5, kCanvasWidth) : SdqFrameLayout(0, 5163.5);
    return odd ? SdqFrameLayout(-734, kCanvasWidth, 2243, 2121.5, -17.5) : SdqFrameLayout(0, 5952, 2976, 3097.5, 19.25);
}

double SdqFrameLayout::spineEdge(bool odd) const
{
    if (m_mirrorAxis)
        return odd ? m_left : m_right;
    return odd ? 0 : kCanvasWidth;
}

SdqMat3 SdqFrameLayout::mirror() const
{
    return SdqMat3({-1, 0, 2 * m_mirrorAxis.value_or(0), 0, 1, 0, 0, 0, 1});
}

std::optional<QRectF> SdqFrameLayout::printedSide() const
{
    if (!m_mirrorAxis || !m_fold)
        return std::nullopt;
    if (*m_fold > *m_mirrorAxis)
        return QRectF(QPointF(m_left - 50, -50), QPointF(*m_fold, kCanvasHeight + 100));
    return QRectF(QPointF(*m_fold, -50), QPointF(m_right + 50, kCanvasHeight + 100));
}

std::optional<QRectF> SdqFrameLayout::mirroredSide() const
{
    if (!m_mirrorAxis || !m_fold)
        return std::nullopt;
    if (*m_fold > *m_mirrorAxis)
        return QRectF(QPointF(*m_fold, -50), QPointF(m_right + 50, kCanvasHeight + 100));
    return QRectF(QPointF(m_left - 50, -50), QPointF(*m_fold, kCanvasHeight + 100));
}

QString SdqFrameLayout::key() const
{
    return QStringList{layoutNumber(m_left), layoutNumber(m_right), layoutNumber(m_mirrorAxis), layoutNumber(m_fold),
                       layoutNumber(m_shift)}
        .join(QLatin1Char('|'));
}

QString SdqFrameLayout::toString() const
{
    return QStringLiteral("SdqFrameLayout(%1)").arg(key());
}

} // namespace sq
