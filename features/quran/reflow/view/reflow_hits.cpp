/*
 * Walks a row's placed units to find the word nearest a point, the area an ayah covers or its
 * first word. Indexes returned count all placed units, not words alone.
 */
#include "features/quran/reflow/view/reflow_hits.h"

#include <limits>

namespace sq {

int reflowHitIndex(const ReflowRow& row, double x, double y)
{
    int best = -1;
    double bestScore = std::numeric_limits<double>::infinity();
    for (int i = 0; i < row.placed.size(); ++i) {
        if (row.placed[i].item.geom().kind != ReflowUnitKind::word)
            continue;
        const ReflowBox b = row.boxOf(i);
        // Distance to the nearer edge, zero between them: for a box from 100 to 160, x = 90 gives
        // 10 and x = 175 gives 15.
        const double dx = x < b.left ? b.left - x : x > b.right ? x - b.right : 0;
        const double dy = y < b.top ? b.top - y : y > b.bottom ? y - b.bottom : 0;
        double score = dx + dy;
        // Inside several boxes (a word drawn over another's reach) the smaller one is meant.
        if (dx == 0 && dy == 0)
            score += (b.right - b.left) * (b.bottom - b.top) * 1e-9;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    // The reach is 105.9 for both distances together, so 60 across and 40 down still hits, while
    // 60 and 50 misses.
    return best >= 0 && bestScore <= kReflowHitReach ? best : -1;
}

QRectF reflowAyahBox(const ReflowRow& row, int ayah)
{
    QRectF box;
    bool any = false;
    for (int i = 0; i < row.placed.size(); ++i) {
        const ReflowUnitGeom& u = row.placed[i].item.geom();
        if ((u.kind != ReflowUnitKind::word && u.kind != ReflowUnitKind::roundel) || u.ayah != ayah)
            continue;
        const ReflowBox b = row.boxOf(i);
        const QRectF r(QPointF(b.left, b.top), QPointF(b.right, b.bottom));
        box = any ? box.united(r) : r;
        any = true;
    }
    return box;
}

int reflowFirstWordOf(const ReflowRow& row, int ayah)
{
    for (int i = 0; i < row.placed.size(); ++i) {
        const ReflowUnitGeom& u = row.placed[i].item.geom();
        if (u.kind == ReflowUnitKind::word && u.ayah == ayah)
            return i;
    }
    return -1;
}

} // namespace sq
