#pragma once

// Which ayah lies under a point of a printed page. Runs on every pointer move: it allocates
// nothing and keeps no cache.

#include "data/mushaf_geometry/libyan_mushaf_map.h"

#include <QtCore/QList>
#include <QtCore/QPointF>

namespace sq {

// The tolerance of the hit test, in page fractions: wider on the two opening pages, whose
// text is set smaller inside the decoration.
double libyanAyahHitTolerance(int page);

// The candidate under the point (page-normalised) on the page, or null. Only regions on that
// page count. An end marker under the point wins over everything (the nearest marker centre
// first), then a touch area, then text (the tightest bounding box first); on equal scores the
// segment met first wins. The pointer is into `candidates`.
const LibyanAyahRegion* hitTestLibyanAyahs(const QList<LibyanAyahRegion>& candidates, QPointF point,
                                           int page);

} // namespace sq
