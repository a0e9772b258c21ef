#pragma once

#include "core/guide/guide_overlay_state.h"

#include <QtGui/QColor>
#include <QtGui/QPainter>

namespace sq {

// The tour's scrim: black at 0.72 in a dark theme, 0.62 otherwise.
QColor guideScrimColor(bool dark);

// Paints the dimmed layer over the whole window: the hole, the target's outline as the hole
// tightens, the drag wash and the pulsing halo.
void paintGuideSpotlight(QPainter& painter, QSizeF window, const GuideFrame& frame, const QColor& scrim,
                         const QColor& accent);

// The fingertip of a hint, centred at c: ripples, shadow, disc, rim and the hold arc.
struct GuideTouch
{
    double press = 0;
    double wave = -1;
    double wave2 = -1;
    double ring = -1;
    friend bool operator==(const GuideTouch&, const GuideTouch&) = default;
};
void paintGuideTouch(QPainter& painter, QPointF c, const GuideTouch& touch, const QColor& accent);

} // namespace sq
