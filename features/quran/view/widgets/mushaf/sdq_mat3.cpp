/*
 * Implements a small 3×3 matrix for points of the plane, treated as columns (x, y, 1), so in a
 * product the right-hand factor acts first. Each operation builds a new matrix and leaves its
 * operands unchanged. The bottom row may carry perspective, which is why apply() divides by w and
 * why normalised() can rescale a matrix without moving the points it maps.
 */
#include "features/quran/view/widgets/mushaf/sdq_mat3.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>

namespace sq {

SdqMat3 SdqMat3::scaleTranslate(double sx, double tx, double sy, double ty)
{
    return SdqMat3({sx, 0, tx, 0, sy, ty, 0, 0, 1});
}

// Scales first, then shifts so that the left and top edges meet: x from 10 to 110 onto 50 to 250
// gives scale 2 and offset 50 - 10 × 2 = 30. src needs a width and height other than 0, as both
// are divisors.
SdqMat3 SdqMat3::rectToRect(const QRectF& src, const QRectF& dst)
{
    const double sx = dst.width() / src.width();
    const double sy = dst.height() / src.height();
    return scaleTranslate(sx, dst.left() - src.left() * sx, sy, dst.top() - src.top() * sy);
}

SdqMat3 SdqMat3::lerp(const SdqMat3& m, double t)
{
    static const SdqMat3 identity;
    std::array<double, 9> out{};
    // An entry of 4 on the diagonal becomes 4 + (1 - 4) × 0.25 = 3.25 at t = 0.25. t is not
    // clamped here.
    for (size_t k = 0; k < 9; ++k)
        out[k] = m.m_v[k] + (identity.m_v[k] - m.m_v[k]) * t;
    return SdqMat3(out);
}

SdqMat3 SdqMat3::operator*(const SdqMat3& b) const
{
    std::array<double, 9> out{};
    for (size_t row = 0; row < 3; ++row) {
        for (size_t col = 0; col < 3; ++col) {
            double sum = 0;
            for (size_t k = 0; k < 3; ++k)
                sum += m_v[row * 3 + k] * b.m_v[k * 3 + col];
            out[row * 3 + col] = sum;
        }
    }
    return SdqMat3(out);
}

QPointF SdqMat3::apply(QPointF p) const
{
    const double x = m_v[0] * p.x() + m_v[1] * p.y() + m_v[2];
    const double y = m_v[3] * p.x() + m_v[4] * p.y() + m_v[5];
    // w stays 1 for a plain scale and translation; only a projective bottom row makes it vary from
    // point to point.
    const double w = m_v[6] * p.x() + m_v[7] * p.y() + m_v[8];
    if (w == 0)
        return QPointF(x, y);
    return QPointF(x / w, y / w);
}

QRectF SdqMat3::applyRect(const QRectF& r) const
{
    const QPointF corners[4] = {apply(r.topLeft()), apply(QPointF(r.right(), r.top())), apply(r.bottomRight()),
                                apply(QPointF(r.left(), r.bottom()))};
    double left = corners[0].x(), right = left, top = corners[0].y(), bottom = top;
    // A rotation or mirroring can turn any corner into an extreme one, so all four take part and
    // the result has no negative size.
    for (const QPointF& c : corners) {
        left = std::min(left, c.x());
        right = std::max(right, c.x());
        top = std::min(top, c.y());
        bottom = std::max(bottom, c.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

SdqMat3 SdqMat3::inverse() const
{
    const auto& [a, b, c, d, e, f, g, h, i] = m_v;
    // Cofactors of the first row, used both for the determinant and as the first column of the
    // adjugate. Scale 2 with offset 10 on x inverts to scale 0.5 and offset -5.
    const double A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const double det = a * A + b * B + c * C;
    // The identity returned here looks like any valid result, so a caller cannot tell from it that
    // there was no inverse.
    if (det == 0 || !std::isfinite(det))
        return SdqMat3();
    const std::array<double, 9> adjugate{A, -(b * i - c * h), b * f - c * e, B, a * i - c * g, -(a * f - c * d),
                                         C, -(a * h - b * g), a * e - b * d};
    std::array<double, 9> out{};
    for (size_t k = 0; k < 9; ++k)
        out[k] = adjugate[k] / det;
    return SdqMat3(out);
}

SdqMat3 SdqMat3::normalised() const
{
    const double i = m_v[8];
    if (i == 0 || i == 1)
        return *this;
    std::array<double, 9> out{};
    for (size_t k = 0; k < 9; ++k)
        out[k] = m_v[k] / i;
    return SdqMat3(out);
}

// Inserts a z row and column that pass z through unchanged and moves the translation to the fourth
// column. Entries narrow from double to float.
QMatrix4x4 SdqMat3::toMatrix4() const
{
    const auto& v = m_v;
    return QMatrix4x4(float(v[0]), float(v[1]), 0, float(v[2]), //
                      float(v[3]), float(v[4]), 0, float(v[5]), //
                      0, 0, 1, 0,                               //
                      float(v[6]), float(v[7]), 0, float(v[8]));
}

QString SdqMat3::toString() const
{
    QStringList parts;
    for (double v : m_v)
        parts << QString::number(v, 'f', 6);
    return QStringLiteral("SdqMat3(%1)").arg(parts.join(QStringLiteral(", ")));
}

} // namespace sq
