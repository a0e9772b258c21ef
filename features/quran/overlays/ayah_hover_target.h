#pragma once

#include "data/mushaf_geometry/libyan_mushaf_map.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QPointF>

namespace sq {

// The ayah under the mouse pointer and the pointer's position in the page body's
// coordinates. Two targets are equal when they name the same surah and ayah at the same
// position, so moving within one ayah gives a new target and the glow follows the pointer.
struct AyahHoverTarget
{
    LibyanAyahRegion region;
    QPointF position;

    friend bool operator==(const AyahHoverTarget& a, const AyahHoverTarget& b)
    {
        return a.region.surah == b.region.surah && a.region.ayah == b.region.ayah && a.position == b.position;
    }
};

inline size_t qHash(const AyahHoverTarget& target, size_t seed = 0)
{
    return qHashMulti(seed, target.region.surah, target.region.ayah, target.position.x(), target.position.y());
}

} // namespace sq
