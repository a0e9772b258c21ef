#pragma once

#include <QtGui/QMatrix4x4>

namespace sq::testing {

// A page zoom of scale s, moved panX to the right.
inline QMatrix4x4 scaledZoom(double s, double panX = 0)
{
    QMatrix4x4 m;
    m.translate(float(panX), 0);
    m.scale(float(s), float(s), 1);
    return m;
}

} // namespace sq::testing
