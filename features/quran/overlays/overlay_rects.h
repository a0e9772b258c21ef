// Rectangle helpers the overlay geometry shares.
#pragma once

#include <QtCore/QPointF>
#include <QtCore/QRectF>

#include <algorithm>

namespace sq::overlay_rects {

// True for a rectangle without area (also one whose edges are reversed).
inline bool isEmptyRect(const QRectF& r)
{
    return r.left() >= r.right() || r.top() >= r.bottom();
}

// The bounding rectangle of both, empty ones included.
inline QRectF unite(const QRectF& a, const QRectF& b)
{
    return QRectF(QPointF(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                  QPointF(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

} // namespace sq::overlay_rects
