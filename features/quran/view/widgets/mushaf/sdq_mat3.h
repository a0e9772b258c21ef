#pragma once

// The plane algebra of the full-page frame: a 3×3 matrix (row-major, possibly projective)
// that maps between a page's body art, the frame canvas and the leaf. Immutable; every
// operation gives a new matrix.

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QMatrix4x4>

#include <array>

namespace sq {

class SdqMat3
{
public:
    // The identity.
    SdqMat3() = default;
    // Row-major: [a, b, c, d, e, f, g, h, i] for the rows (a b c), (d e f), (g h i).
    explicit SdqMat3(const std::array<double, 9>& values) : m_v(values) {}

    // [sx, 0, tx, 0, sy, ty, 0, 0, 1]: mind the order, a scale before its translation.
    static SdqMat3 scaleTranslate(double sx, double tx, double sy, double ty);
    // The scale and translation that take src onto dst.
    static SdqMat3 rectToRect(const QRectF& src, const QRectF& dst);
    // The entry-wise blend m + (I − m) × t: m at t = 0, the identity at t = 1.
    static SdqMat3 lerp(const SdqMat3& m, double t);

    const std::array<double, 9>& values() const { return m_v; }
    double operator[](int index) const { return m_v[size_t(index)]; }

    // a · b: applying it maps by b first, then by a.
    SdqMat3 operator*(const SdqMat3& b) const;
    bool operator==(const SdqMat3& other) const { return m_v == other.m_v; }

    // Divides by w when it is not 0.
    QPointF apply(QPointF p) const;
    // The box of the four mapped corners.
    QRectF applyRect(const QRectF& r) const;
    // The adjugate over the determinant; the identity when the determinant is 0, infinite
    // or not a number.
    SdqMat3 inverse() const;
    // Itself when i is 0 or 1, else every entry over i.
    SdqMat3 normalised() const;
    // Rows (a, b, 0, c), (d, e, 0, f), (0, 0, 1, 0), (g, h, 0, i).
    QMatrix4x4 toMatrix4() const;
    // "SdqMat3(1.000000, 0.000000, …)".
    QString toString() const;

private:
    std::array<double, 9> m_v{1, 0, 0, 0, 1, 0, 0, 0, 1};
};

} // namespace sq
