/*
 * Works out the kit's colour, layout and gesture rules from the arguments of each call. The free
 * colour functions build on one another: glassSurfaceColors settles dark or light through
 * estimateIsDark, then derives its shades with lerpColor, atOpacity and alphaBlend. The KitRules
 * statics face QML, packing those results and the shared toast and sheet calculations into maps,
 * lists and plain values. Nothing is stored between calls, so they may come in any order.
 */
#include "core/kit/kit_rules.h"

#include "core/kit/kit_painters.h"
#include "core/kit/sheet_physics.h"
#include "core/platform/platform_flags.h"
#include "core/platform/test_mode.h"
#include "core/kit/toast_queue.h"
#include "packages/glass_tab_bar/tab_bar_metrics.h"

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

// Undoes the sRGB encoding of a channel in 0..1, since the luminance weights hold for linear light
// only; values near black use the straight part of the curve.
double linear(double channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

bool estimateIsDark(const QColor& color)
{
    const double luminance = 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF())
                             + 0.0722 * linear(color.blueF());
    // The threshold amounts to a luminance of about 0.337, so mid grey #808080 (about 0.216) still
    // counts as dark.
    return (luminance + 0.05) * (luminance + 0.05) <= 0.15;
}

QColor lerpColor(const QColor& a, const QColor& b, double t)
{
    // Rounds to the nearest step and saturates, so t may leave 0..1: from 100 to 200 at t = 2
    // gives 300, cut to 255.
    const auto mix = [t](int x, int y) { return std::clamp(int(std::lround(x + (y - x) * t)), 0, 255); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()),
                  mix(a.alpha(), b.alpha()));
}

QColor alphaBlend(const QColor& fg, const QColor& bg)
{
    const double fa = fg.alphaF();
    if (fa >= 1)
        return fg;
    const double ba = bg.alphaF();
    const double inv = 1 - fa;
    const double alpha = fa + ba * inv;
    // Two fully transparent colours would make mix divide by zero.
    if (alpha <= 0)
        return QColor(0, 0, 0, 0);
    // Each channel is weighted by its layer's visible share, then divided by the total alpha
    // because QColor keeps channels unmultiplied.
    const auto mix = [&](double f, double b) { return std::clamp((f * fa + b * ba * inv) / alpha, 0.0, 1.0); };
    QColor out;
    out.setRgbF(float(mix(fg.redF(), bg.redF())), float(mix(fg.greenF(), bg.greenF())),
                float(mix(fg.blueF(), bg.blueF())), float(alpha));
    return out;
}

QColor atOpacity(const QColor& color, double opacity)
{
    QColor out = color;
    out.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return out;
}

GlassColors glassSurfaceColors(const std::optional<QColor>& tint, bool themeDark)
{
    GlassColors c;
    c.dark = tint ? estimateIsDark(*tint) : themeDark;
    c.tint = tint ? *tint : QColor::fromRgba(c.dark ? 0xFF201D18u : 0xFFFDFBF6u);
    c.base = c.dark ? lerpColor(c.tint, Qt::black, 0.28) : lerpColor(c.tint, Qt::white, 0.72);
    c.fill = atOpacity(c.base, c.dark ? 0.72 : 0.78);
    // Blends over the translucent fill, not the opaque base, so the result stays translucent: 0.08
    // over 0.72 gives an alpha of 0.08 + 0.72 * 0.92 = 0.7424.
    c.top = alphaBlend(atOpacity(Qt::white, c.dark ? 0.08 : 0.30), c.fill);
    c.rim = atOpacity(Qt::white, c.dark ? 0.14 : 0.55);
    return c;
}

EdgeFade edgeFade(const QColor& color, double inset, double extent, bool top)
{
    // f is the inset's share of the band. Inset 20 and extent 30 give 0.4, hence stops 0, 0.24,
    // 0.4, 0.73 and 1.
    const double f = std::clamp(inset / (extent + inset), 0.0, 1.0);
    EdgeFade fade;
    fade.stops = {0, 0.6 * f, f, f + (1 - f) * 0.55, 1};
    // Alphas pair with the stops by index, so both lists must keep the same length. The -1 keeps
    // the colour's own alpha; the others replace it.
    const QList<double> alphas = top ? QList<double>{-1, 0.94, 0.72, 0.30, 0}
                                     : QList<double>{0.94, 0.80, 0.55, 0.18, 0};
    for (double a : alphas)
        fade.colors.append(a < 0 ? color : atOpacity(color, a));
    return fade;
}

int KitRules::clampSegment(int index, int count)
{
    // With a count of 0 the upper bound is raised to 0, which keeps the clamp bounds in order and
    // yields index 0.
    return std::clamp(index, 0, std::max(0, count - 1));
}

double KitRules::segmentWidth(double width, int count)
{
    // The 4 is the 2 pixels left free at both ends, the same 2 that segmentThumbLeft starts from.
    return count > 0 ? (width - 4) / count : 0;
}

double KitRules::segmentThumbLeft(double width, int count, int index)
{
    const double w = segmentWidth(width, count);
    // Width 304 with 3 segments gives w = 100: index 0 lands at 202 and index 2 at 2.
    return 2 + (width - 4) - (clampSegment(index, count) + 1) * w;
}

QString KitRules::joinTooltips(const QStringList& tooltips)
{
    QStringList present;
    for (const QString& t : tooltips) {
        if (!t.isEmpty())
            present.append(t);
    }
    return present.join(QStringLiteral("، "));
}

QList<int> KitRules::alertButtonOrder(const QStringList& styles)
{
    // Holds positions in `styles`: primary, cancel, destructive gives 1, 0, 2.
    QList<int> order;
    const auto cancel = std::find(styles.begin(), styles.end(), QLatin1String("cancel"));
    if (cancel != styles.end())
        order.append(int(cancel - styles.begin()));
    for (int i = 0; i < styles.size(); ++i) {
        if (styles[i] != QLatin1String("cancel"))
            order.append(i);
    }
    return order;
}

QVariantMap KitRules::glassColors(const QVariant& tint, bool themeDark)
{
    std::optional<QColor> given;
    if (tint.isValid() && !tint.isNull()) {
        const QColor c = tint.value<QColor>();
        // A value that does not convert to a colour counts as no tint, so the theme decides.
        if (c.isValid())
            given = c;
    }
    const GlassColors c = glassSurfaceColors(given, themeDark);
    return {{QStringLiteral("dark"), c.dark},   {QStringLiteral("tint"), c.tint},
            {QStringLiteral("base"), c.base},   {QStringLiteral("fill"), c.fill},
            {QStringLiteral("top"), c.top},     {QStringLiteral("rim"), c.rim},
            {QStringLiteral("rimWidth"), c.rimWidth}};
}

QVariantMap KitRules::edgeFade(const QColor& color, double inset, double extent, bool top)
{
    // The sq:: is needed: the bare name would find this method before the free function.
    const EdgeFade fade = sq::edgeFade(color, inset, extent, top);
    QVariantList stops, alphas;
    for (double s : fade.stops)
        stops.append(s);
    for (const QColor& c : fade.colors)
        alphas.append(c.alphaF());
    return {{QStringLiteral("stops"), stops}, {QStringLiteral("alphas"), alphas}};
}

QVariantMap KitRules::toastPlacement(double width, double height, double safeBottom, double bottomLift)
{
    const QSizeF window(width, height);
    const ToastPlacement p = sq::toastPlacement(window, safeBottom, bottomLift, TabBarMetrics::forWindow(window));
    return {{QStringLiteral("left"), p.left}, {QStringLiteral("right"), p.right},
            {QStringLiteral("bottom"), p.bottom}};
}

double KitRules::appBarLeadingWidth(double given, bool hasLeading)
{
    if (given >= 0)
        return given;
    return hasLeading ? 64 : 56;
}

QList<double> KitRules::defaultSnapSizes(double initialSize, double minSize, double maxSize)
{
    return defaultSheetSnapSizes(initialSize, minSize, maxSize);
}

double KitRules::clampSize(double size, double minSize, double maxSize)
{
    // Reversed bounds are undefined for std::clamp; here the minimum wins when it exceeds the
    // maximum.
    return std::clamp(size, minSize, std::max(minSize, maxSize));
}

bool KitRules::sheetDragDismisses(double dragged, double height, double velocity)
{
    // Written as a negation so that a NaN height is rejected too, along with zero, before the
    // division below.
    if (!(height > 0) || !std::isfinite(dragged))
        return false;
    // A fling decides by direction alone, whatever the distance. A velocity that is not finite
    // falls through to the distance rule, where 200 of 400 stays and 201 goes.
    if (std::isfinite(velocity) && std::abs(velocity) > kSheetDismissVelocity)
        return velocity > 0;
    return dragged / height > 0.5;
}

bool KitRules::isDesktop()
{
    return kIsDesktop();
}

QString KitRules::testEnvironment(const QString& name)
{
    return isTestMode() ? qEnvironmentVariable(name.toUtf8().constData()) : QString();
}

bool KitRules::isIOS26OrHigher()
{
    return kIsIOS26OrHigher;
}

bool KitRules::isMacOS26OrHigher()
{
    return kIsMacOS26OrHigher;
}

double KitRules::blurSigma(double blurRadius)
{
    return sq::blurSigma(blurRadius);
}

} // namespace sq
