/*
 * Converts colours between Qt's forms and floating components, and does the contrast arithmetic
 * that picks readable ones. contrast rests on luminance, which first undoes the sRGB curve of each
 * channel. The pickers at the end test candidates with contrast, and readableOn and fillFor make
 * theirs with lerp.
 */
#include "core/theme/chrome_color.h"

#include <algorithm>
#include <cmath>

namespace sq {

ChromeColor ChromeColor::fromArgb(QRgb argb)
{
    return {qAlpha(argb) / 255.0, qRed(argb) / 255.0, qGreen(argb) / 255.0, qBlue(argb) / 255.0};
}

ChromeColor ChromeColor::fromQColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return {rgb.alphaF(), rgb.redF(), rgb.greenF(), rgb.blueF()};
}

QRgb ChromeColor::toArgb() const
{
    // Clamped before scaling, so a component outside 0..1 cannot spill into its neighbours' bits;
    // 0.5 gives 127.5 and rounds to 128.
    const auto channel = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return qRgba(channel(r), channel(g), channel(b), channel(a));
}

namespace chrome {

namespace {

double linearChannel(double c)
{
    // The sRGB curve is a straight line near black and a power above it.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

ChromeColor lerp(const ChromeColor& from, const ChromeColor& to, double t)
{
    return {from.a + (to.a - from.a) * t, from.r + (to.r - from.r) * t,
            from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t};
}

double luminance(const ChromeColor& c)
{
    return 0.2126 * linearChannel(c.r) + 0.7152 * linearChannel(c.g)
        + 0.0722 * linearChannel(c.b);
}

double contrast(const ChromeColor& x, const ChromeColor& y)
{
    const double lx = luminance(x);
    const double ly = luminance(y);
    // The 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21. The order of
    // the arguments does not matter.
    return (std::max(lx, ly) + 0.05) / (std::min(lx, ly) + 0.05);
}

ChromeColor readableOn(const ChromeColor& color, const ChromeColor& background,
                       const ChromeColor& target, double minimum)
{
    if (contrast(color, background) >= minimum)
        return color;
    for (int i = 1; i <= 24; ++i) {
        const ChromeColor candidate = lerp(color, target, i / 24.0);
        if (contrast(candidate, background) >= minimum)
            return candidate;
    }
    // Step 24 was the target itself, so a colour returned here may still miss the minimum.
    return target;
}

ChromeColor bestOn(const ChromeColor& background, std::initializer_list<ChromeColor> candidates)
{
    const ChromeColor* best = nullptr;
    double bestContrast = 0.0;
    for (const ChromeColor& candidate : candidates) {
        const double c = contrast(candidate, background);
        // The null test accepts the first candidate; an empty list leaves best null and falls
        // through to white or black.
        if (!best || c > bestContrast) {
            best = &candidate;
            bestContrast = c;
        }
    }
    if (best && bestContrast >= 4.5)
        return *best;
    return contrast(kWhite, background) >= contrast(kBlack, background) ? kWhite : kBlack;
}

std::pair<ChromeColor, ChromeColor> fillFor(const ChromeColor& accent, const ChromeColor& onAccent)
{
    // Step 0 tries the accent unchanged; step 6 is a quarter of the way to black, taking a channel
    // of 1.0 to 0.75.
    for (int i = 0; i <= 6; ++i) {
        const ChromeColor fill = lerp(accent, kBlack, i / 24.0);
        if (contrast(kWhite, fill) >= 3.0)
            return {fill, kWhite};
    }
    return {accent, onAccent};
}

} // namespace chrome

} // namespace sq
