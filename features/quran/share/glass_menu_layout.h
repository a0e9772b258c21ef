#pragma once

// Where the glass menu's card sits and where it seems to grow from. Pure; the view binds it
// (GlassMenuRules in QML) and redoes it whenever the window or its insets change.

#include "features/quran/share/share_theme.h"

#include <QtCore/QMarginsF>
#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

struct GlassMenuLayout
{
    static constexpr double kMargin = 12;
    static constexpr double kMaxWidth = 300;
    static constexpr double kMinRowHeight = 60;
    static constexpr int kDurationMs = 230;
    static constexpr double kStartScale = 0.94;
    static constexpr double kBarrierOpacity = 0.18;

    QRectF card;
    // Whether the natural height was cut to the margins (the rows then scroll).
    bool scrolls = false;
};

// The safe-area insets plus kMargin on every side.
QMarginsF glassMenuMargins(const QMarginsF& safeArea);

// The card: min(kMaxWidth, window − side margins) wide (never below 0), its natural height at
// most the window less the top and bottom margins; centred inside the margins, kept to the left
// and top margins when the area is too small.
GlassMenuLayout layOutGlassMenu(QSizeF window, const QMarginsF& safeArea, double naturalHeight);

// The growth point in alignment space ((−1, −1) the top-left corner, (1, 1) the bottom-right):
// the anchor's centre, clamped to −1..1; (0, 0) without an anchor or for a window without size.
QPointF glassMenuGrowthPoint(QSizeF window, std::optional<QRectF> anchor);

// The growth point in the card's own coordinates, which the view's scale turns around.
QPointF glassMenuScaleOrigin(const QRectF& card, QPointF alignment);

// The opening's curve (ease-out cubic) at a linear progress t in 0..1.
double glassMenuCurve(double t);

// In QML: GlassMenuRules.layout(width, height, insets, naturalHeight) → {x, y, width, height,
// scrolls}; growth(width, height, anchor) → {x, y}; origin(card, alignment) → {x, y}.
class GlassMenuRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // `insets` {left, top, right, bottom}, each optional.
    Q_INVOKABLE QVariantMap layout(double width, double height, const QVariantMap& insets, double naturalHeight) const;
    // `anchor` a rect, or null/undefined for none.
    Q_INVOKABLE QPointF growth(double width, double height, const QVariant& anchor) const;
    Q_INVOKABLE QPointF origin(const QRectF& card, QPointF alignment) const;
    Q_INVOKABLE double curve(double t) const { return glassMenuCurve(t); }
    // A fresh reader share theme, for menus opened from QML.
    Q_INVOKABLE sq::ShareStudioTheme readerTheme() const;
};

} // namespace sq
