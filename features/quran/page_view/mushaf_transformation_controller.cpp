/*
 * Holds the matrix and viewport shared by the code that zooms a page, signalling real changes
 * only, and reads zoom and offset back out of a matrix.
 */
#include "features/quran/page_view/mushaf_transformation_controller.h"

#include <algorithm>
#include <cmath>

namespace sq {

double mushafMaxAxisScale(const QMatrix4x4& m)
{
    double best = 0;
    // The page's plane: the depth axis keeps its scale of 1, which would hide a page shrunk
    // below fit.
    for (int col = 0; col < 2; ++col) {
        const double x = m(0, col), y = m(1, col), z = m(2, col);
        // Squared lengths are compared, so one square root at the end is enough.
        best = std::max(best, x * x + y * y + z * z);
    }
    return std::sqrt(best);
}

QPointF mushafTranslation(const QMatrix4x4& m)
{
    return QPointF(m(0, 3), m(1, 3));
}

bool mushafMatricesNear(const QMatrix4x4& a, const QMatrix4x4& b, double tolerance)
{
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            // Written as a negated <= so that a NaN entry counts as a difference.
            if (!(std::abs(double(a(row, col)) - double(b(row, col))) <= tolerance))
                return false;
        }
    }
    return true;
}

MushafTransformationController::MushafTransformationController(QObject* parent)
    : QObject(parent)
{
}

void MushafTransformationController::setValue(const QMatrix4x4& value)
{
    if (value == m_value)
        return;
    // Stored before the signal, so that listeners reading zoom() see the new matrix.
    m_value = value;
    emit valueChanged();
}

void MushafTransformationController::noteViewport(QSizeF size)
{
    if (size == m_viewport)
        return;
    m_viewport = size;
    emit viewportChanged();
}

} // namespace sq
