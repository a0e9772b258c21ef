/*
 * Derives the rail's rectangles from a height, three insets and a selected index, and picks its
 * colours. The static functions keep no state and can be called alone; the object adds stored
 * inputs and one cached layout. A setter that really changes an input ends in relayout(), which
 * rebuilds the cache through layoutOf(), and the getters read from there.
 */
#include "features/quran_shell/phone/floating_rail_geometry.h"

#include <QtCore/QVariantMap>

#include <algorithm>
#include <cmath>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

QVariantMap insetsMap(const QMarginsF& m)
{
    return {{u"left"_s, m.left()}, {u"top"_s, m.top()}, {u"right"_s, m.right()}, {u"bottom"_s, m.bottom()}};
}

double linearChannel(double c)
{
    // The sRGB transfer curve undone: a linear stretch near black, a power curve above it.
    // Luminance weights are only valid on linear light.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

FloatingRailGeometry::FloatingRailGeometry(QObject* parent)
    : QObject(parent)
{
    // Fills the cache from the default inputs, so getters return a real layout before any setter
    // runs.
    relayout();
}

FloatingRailLayout FloatingRailGeometry::layoutOf(double railHeight, double topInset, double bottomInset,
                                                  double rightInset, int selectedIndex)
{
    FloatingRailLayout out;
    out.width = rightInset + kClearance;
    const double laneTop = topInset + kLaneVertical;
    // Floored at zero, so a rail height of 0 or large insets cannot give a negative lane.
    const double laneHeight = std::max(0.0, railHeight - laneTop - (bottomInset + kLaneVertical));
    out.lane = QRectF(kLaneLeft, laneTop, kCapsuleWidth, laneHeight);
    // A lane of 744 gives (744 - 16) / 5 = 145.6, cut to 62; a lane of 200 gives 36.8, raised to
    // 50.
    out.extent = std::clamp((laneHeight - 2 * kPanelPadding) / kItemCount, kMinExtent, kMaxExtent);
    // Centred in the lane; a lane too short for five items at their least lets the capsule
    // reach past it equally at both ends.
    const double capsuleHeight = kItemCount * out.extent + 2 * kPanelPadding;
    // With a lane of 200 the capsule is 266 high and starts 33 above the lane's top.
    out.capsule = QRectF(kLaneLeft, laneTop + (laneHeight - capsuleHeight) / 2, kCapsuleWidth, capsuleHeight);
    // An index outside 0 to 4 lands on the nearest end item, so the pill stays inside the capsule.
    const int selected = std::clamp(selectedIndex, 0, kItemCount - 1);
    out.pill = QRectF(kPillSide, kPanelPadding + selected * out.extent + kPillInset, kCapsuleWidth - 2 * kPillSide,
                      out.extent - 2 * kPillInset);
    // The extra 108 exceeds the clearance of 92, so at full travel the capsule lies wholly past
    // the column's right edge, whatever the right inset.
    out.travel = rightInset + kTravelExtra;
    return out;
}

double FloatingRailGeometry::offsetAt(double shown, double travel)
{
    return (1 - shown) * travel;
}

QMarginsF FloatingRailGeometry::clearOf(const QMarginsF& insets)
{
    return insets + QMarginsF(kClearance, 0, kClearance, 0);
}

QMarginsF FloatingRailGeometry::readerMedia(QSizeF window, const QMarginsF& insets)
{
    // A square window counts as wide and gets the clearance.
    return window.height() > window.width() ? insets : clearOf(insets);
}

double FloatingRailGeometry::relativeLuminance(const QColor& color)
{
    const QColor c = color.toRgb();
    return 0.2126 * linearChannel(c.redF()) + 0.7152 * linearChannel(c.greenF()) + 0.0722 * linearChannel(c.blueF());
}

bool FloatingRailGeometry::isDarkChrome(const QColor& background)
{
    // Comparing squares avoids a root; the switch falls at a luminance of about 0.337. Alpha is
    // ignored.
    const double l = relativeLuminance(background) + 0.05;
    return l * l <= 0.15;
}

QColor FloatingRailGeometry::pillColor(bool dark)
{
    return QColor::fromRgbF(1, 1, 1, dark ? 0.12f : 0.5f);
}

QColor FloatingRailGeometry::itemColor(bool selected, bool dark, const QColor& accent, const QColor& textPrimary)
{
    if (selected)
        return accent;
    return dark ? QColor(Qt::white) : textPrimary;
}

QVariantList FloatingRailGeometry::liftShadowLayers(bool dark)
{
    const auto layer = [](double alpha, double blur, double dy) {
        return QVariantMap{{u"color"_s, QColor::fromRgbF(0, 0, 0, float(alpha))},
                           {u"blur"_s, blur},
                           {u"dx"_s, 0.0},
                           {u"dy"_s, dy}};
    };
    // Both modes share blur and offset; only the opacity differs.
    if (dark)
        return {layer(0.3, 4, 1), layer(0.45, 30, 10)};
    return {layer(0.07, 4, 1), layer(0.13, 30, 10)};
}

QColor FloatingRailGeometry::rimColor(bool dark)
{
    return dark ? QColor::fromRgbF(1, 1, 1, 0.1f) : QColor::fromRgbF(0, 0, 0, 0.06f);
}

QVariantMap FloatingRailGeometry::clearOfInsets(double left, double top, double right, double bottom)
{
    return insetsMap(clearOf(QMarginsF(left, top, right, bottom)));
}

QVariantMap FloatingRailGeometry::readerInsets(double width, double height, double left, double top, double right,
                                               double bottom)
{
    return insetsMap(readerMedia(QSizeF(width, height), QMarginsF(left, top, right, bottom)));
}

void FloatingRailGeometry::relayout()
{
    m_layout = layoutOf(m_railHeight, m_topInset, m_bottomInset, m_rightInset, m_selected);
    // Sent for every changed input, even `shown`, because offsetX depends on it and notifies
    // through this signal.
    emit layoutChanged();
}

} // namespace sq
