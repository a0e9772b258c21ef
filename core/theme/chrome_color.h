#pragma once

#include <QtCore/QHashFunctions>
#include <QtGui/QColor>

#include <initializer_list>
#include <utility>

namespace sq {

// An ARGB colour with floating components in 0..1. The chrome derivation works in doubles so
// that a colour it found readable stays readable when measured again.
struct ChromeColor
{
    double a = 1.0;
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;

    static ChromeColor fromArgb(QRgb argb);
    static ChromeColor fromQColor(const QColor& color);
    QColor toQColor() const { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }
    operator QColor() const { return toQColor(); }
    // Rounded to 8 bits a channel.
    QRgb toArgb() const;
    ChromeColor withAlpha(double alpha) const { return {alpha, r, g, b}; }

    friend bool operator==(const ChromeColor&, const ChromeColor&) = default;
};

inline size_t qHash(const ChromeColor& c, size_t seed = 0)
{
    return qHashMulti(seed, c.a, c.r, c.g, c.b);
}

namespace chrome {

constexpr ChromeColor kWhite{1.0, 1.0, 1.0, 1.0};
constexpr ChromeColor kBlack{1.0, 0.0, 0.0, 0.0};

// Per-component linear interpolation, alpha included.
ChromeColor lerp(const ChromeColor& from, const ChromeColor& to, double t);
// Relative luminance (alpha ignored).
double luminance(const ChromeColor& color);
// Contrast ratio of two colours, 1 to 21.
double contrast(const ChromeColor& x, const ChromeColor& y);
// The colour itself when it reaches `minimum` contrast on the background, else the first of 24
// steps toward `target` that does, else the target.
ChromeColor readableOn(const ChromeColor& color, const ChromeColor& background,
                       const ChromeColor& target, double minimum);
// The candidate with the highest contrast on the background (earlier wins ties) when it reaches
// 4.5; otherwise white or black, whichever shows more (white on a tie).
ChromeColor bestOn(const ChromeColor& background, std::initializer_list<ChromeColor> candidates);
// A fill darkened from the accent in up to six 1/24 steps until white reads on it at contrast 3,
// with white as its content colour; the accent and its own content colour when none does.
std::pair<ChromeColor, ChromeColor> fillFor(const ChromeColor& accent, const ChromeColor& onAccent);

} // namespace chrome

} // namespace sq
