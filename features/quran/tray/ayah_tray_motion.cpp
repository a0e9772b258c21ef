/*
 * Supplies the tray's spring easing, its sheet form and outline, and the look of its exit.
 * AyahTraySpringCurve turns a pixel velocity into a normalised step, which ayahTraySwitchFrame
 * reuses to slide a docked tray away. AyahTraySheet::onFoot picks the corner radii from a table of
 * display sizes, and ayahTrayShape draws them. The only state that outlives a call is the pair of
 * values behind AyahTrayExit; the rest depends on arguments alone.
 */
#include "features/quran/tray/ayah_tray_motion.h"

#include <QtCore/QHashFunctions>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace sq {

namespace {

// Starts at 0 with slope v and nears 1 without reaching it. For v from 0 to w the factor (v - w)
// is not positive, so the position neither overshoots nor turns back.
double springPosition(double v, double t)
{
    const double w = kAyahTraySpringOmega;
    return 1 + ((v - w) * t - 1) * std::exp(-w * t);
}

struct CornerRadiusRow
{
    double width, height, radius;
    const char* models; // kept with the row for whoever updates the table
};

constexpr CornerRadiusRow kCornerRadii[] = {
    {375, 812, 39, "X, XS, 11 Pro (12/13 mini: 44)"},
    {414, 896, 41.5, "XR, 11 (XS Max, 11 Pro Max: 39)"},
    {390, 844, 47.33, "12, 12 Pro, 13, 13 Pro, 14, 16e"},
    {428, 926, 53.33, "12 Pro Max, 13 Pro Max, 14 Plus"},
    {393, 852, 55, "14 Pro, 15, 15 Pro, 16"},
    {430, 932, 55, "14 Pro Max, 15 Plus, 15 Pro Max, 16 Plus"},
    {402, 874, 62, "16 Pro, 17, 17 Pro"},
    {420, 912, 62, "Air"},
    {440, 956, 62, "16 Pro Max, 17 Pro Max"},
};

} // namespace

AyahTraySpringCurve AyahTraySpringCurve::from(double distance, double velocity, int spanMs)
{
    // Dividing by the distance gives moves per second: 600 over 300 pixels is 2. A velocity
    // against the direction of travel comes out negative and is later clamped to 0.
    return AyahTraySpringCurve(std::abs(distance) >= 0.5 ? velocity / distance : 0.0, spanMs);
}

double AyahTraySpringCurve::velocity() const
{
    // Tested first because std::clamp would hand a NaN straight through.
    if (std::isnan(m_velocity))
        return 0;
    return std::clamp(m_velocity, 0.0, kAyahTraySpringOmega);
}

double AyahTraySpringCurve::transform(double t) const
{
    if (t <= 0)
        return 0;
    if (t >= 1 || m_spanMs <= 0)
        return 1;
    const double span = m_spanMs / 1000.0;
    const double v = velocity();
    // Dividing by the position at the end of the span removes the small remainder the spring would
    // leave, so there is no jump when t reaches 1.
    return springPosition(v, t * span) / springPosition(v, span);
}

size_t qHash(const AyahTraySpringCurve& curve, size_t seed)
{
    // Uses the clamped velocity, as operator== does; hashing the raw one could give equal curves
    // different hashes.
    return qHashMulti(seed, curve.velocity(), curve.spanMs());
}

AyahTraySheet AyahTraySheet::onFoot(Platform platform, QSizeF size, double bottomInset)
{
    const bool portraitPhone = size.width() < size.height() && std::min(size.width(), size.height()) < 600;
    if (platform != Platform::IOS || !portraitPhone || !(bottomInset > 0))
        return plain();
    // The sheet sits 8 in from the edge, so its bottom radius is the display's less 8, which keeps
    // both curves concentric: 47.33 gives 39.33. The smallest table radius, 39, gives 31, so the
    // floor of 19 is not reached with the present rows.
    return {true, 38, std::max(19.0, displayCornerRadiusFor(size) - 8), 8};
}

AyahTrayCornerRadii AyahTraySheet::radius(bool topRound, bool bottomRound) const
{
    const double t = topRound ? top : 0;
    const double b = bottomRound ? bottom : 0;
    return {t, t, b, b};
}

QString AyahTraySheet::toString() const
{
    return u"AyahTraySheet(floating: %1, top: %2, bottom: %3, inset: %4)"_s.arg(floating ? u"true"_s : u"false"_s)
        .arg(top)
        .arg(bottom)
        .arg(inset);
}

size_t qHash(const AyahTraySheet& sheet, size_t seed)
{
    // The constant stands where top would be, because operator== ignores top and equal sheets must
    // hash alike.
    return qHashMulti(seed, sheet.floating, 38.0, sheet.bottom, sheet.inset);
}

double displayCornerRadiusFor(QSizeF size)
{
    const double s = std::min(size.width(), size.height());
    const double l = std::max(size.width(), size.height());
    for (const CornerRadiusRow& row : kCornerRadii) {
        // Rows hold the shorter side first, matching the sorted sides, so both orientations find
        // the same row.
        if (std::abs(row.width - s) < 0.5 && std::abs(row.height - l) < 0.5)
            return row.radius;
    }
    return 44;
}

QPainterPath ayahTrayShape(const QRectF& rect, const AyahTrayCornerRadii& radii)
{
    // A continuous corner: the curve starts 1.28 r from the corner (within half a side) and
    // its handles sit close to the corner, so the edge eases into the turn.
    const double half = std::min(rect.width(), rect.height()) / 2;
    // Capping at half the shorter side keeps two corners on one edge from crossing. A radius of 38
    // reaches 48.64 if there is room, and 0 gives a square corner.
    auto reach = [half](double r) { return std::clamp(r * 1.28, 0.0, half); };
    constexpr double handle = 0.24; // of the reach, measured from the corner
    const double tl = reach(radii.topLeft), tr = reach(radii.topRight);
    const double bl = reach(radii.bottomLeft), br = reach(radii.bottomRight);
    const double l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();

    QPainterPath path;
    path.moveTo(l + tl, t);
    path.lineTo(r - tr, t);
    path.cubicTo(r - tr * handle, t, r, t + tr * handle, r, t + tr);
    path.lineTo(r, b - br);
    path.cubicTo(r, b - br * handle, r - br * handle, b, r - br, b);
    path.lineTo(l + bl, b);
    path.cubicTo(l + bl * handle, b, l, b - bl * handle, l, b - bl);
    path.lineTo(l, t + tl);
    path.cubicTo(l, t + tl * handle, l + tl * handle, t, l + tl, t);
    path.closeSubpath();
    return path;
}

std::array<AyahTrayShadow, 2> ayahTrayShadows(const QColor& glow, bool dark)
{
    QColor tint = glow;
    tint.setAlphaF(dark ? 0.1f : 0.26f);
    QColor drop(Qt::black);
    drop.setAlphaF(dark ? 0.22f : 0.12f);
    return {AyahTrayShadow{tint, dark ? 16.0 : 28.0, dark ? 0.0 : 2.0, {}},
            AyahTrayShadow{drop, 18.0, 0.0, QPointF(0, 8)}};
}

bool& AyahTrayExit::docked()
{
    // The value lasts until the next write through the reference; nothing here resets it after an
    // exit.
    static bool value = false;
    return value;
}

double& AyahTrayExit::velocity()
{
    static double value = 0;
    return value;
}

AyahTraySwitchFrame ayahTraySwitchFrame(bool going, bool dockedAtExit, double exitVelocity, double screenHeight,
                                        double value)
{
    if (!going)
        return {};
    // The incoming value runs from 1 (shown) to 0 (gone). At 0.9 q is 0.1, so a floating tray has
    // an opacity of about 0.74, and below about 0.61 it is fully transparent.
    const double q = std::clamp(1 - value, 0.0, 1.0);
    AyahTraySwitchFrame frame;
    frame.acceptsPointers = false;
    if (dockedAtExit)
        frame.translation = AyahTraySpringCurve::from(screenHeight, exitVelocity, 360).transform(q);
    else
        frame.opacity = std::clamp(1 - q / (7.0 / 18.0), 0.0, 1.0);
    return frame;
}

QString ayahTrayGrabberLabel(int detent)
{
    return detent < 2 ? u"تكبير البطاقة"_s : u"إعادة البطاقة إلى حجمها"_s;
}

// With joinedOnTop the clip runs from 60 above the box to its bottom edge, otherwise from its top
// edge to 60 below.
QRectF ayahTrayOpenEdgeClip(QSizeF size, bool joinedOnTop)
{
    // Shadows show on the free sides and are cut at the joint.
    return joinedOnTop ? QRectF(-60, -60, size.width() + 120, size.height() + 60)
                       : QRectF(-60, 0, size.width() + 120, size.height() + 60);
}

QRectF ayahTraySideClip(QSizeF size)
{
    return QRectF(0, -60, size.width(), size.height() + 120);
}

double ayahTrayRiseOffset(double presence, double rise)
{
    if (rise == 0)
        return 0;
    // A presence above 1 gives 0, so the layer is not lifted past its place; 0.25 with a rise of
    // 40 gives 30.
    return std::max(0.0, 1 - presence) * rise;
}

} // namespace sq
