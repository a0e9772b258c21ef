#pragma once

// The tray's surface and motion: the sheet form (corner radii, whether it floats above the
// screen's rounded bottom edge), its shape and shadows, the spring curve and carousel spring
// that every tray movement uses, and the small rules of the grabbers, clippers and rise.

#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QPainterPath>

#include <array>

namespace sq {

// 2π / 0.35 s: the spring's angular frequency.
inline constexpr double kAyahTraySpringOmega = 17.951958020513104;

// The critically damped step from 0 to 1 that starts with a velocity (in distances per
// second), mapped so that it ends exactly at 1 after its span.
class AyahTraySpringCurve
{
public:
    constexpr AyahTraySpringCurve() = default;
    constexpr AyahTraySpringCurve(double velocity, int spanMs) : m_velocity(velocity), m_spanMs(spanMs) {}

    // A curve for a move of `distance` starting at `velocity` (pixels per second); a move
    // shorter than half a pixel starts at rest.
    static AyahTraySpringCurve from(double distance, double velocity, int spanMs = 450);

    // The start velocity clamped into [0, ω].
    double velocity() const;
    int spanMs() const { return m_spanMs; }
    double transform(double t) const;

    bool operator==(const AyahTraySpringCurve& other) const
    {
        return velocity() == other.velocity() && m_spanMs == other.m_spanMs;
    }

private:
    double m_velocity = 0;
    int m_spanMs = 450;
};

size_t qHash(const AyahTraySpringCurve& curve, size_t seed = 0);

inline constexpr AyahTraySpringCurve kAyahTrayRestingCurve{0, 450};
inline constexpr AyahTraySpringCurve kAyahTrayCardJumpCurve{0, 320};

// The carousel's spring: critically damped, stiffness ω², damping 2ω.
struct AyahTraySpringPhysics
{
    static constexpr double mass = 1;
    static constexpr double stiffness = 322.27279677026473;
    static constexpr double damping = 35.90391604102621;
};

struct AyahTrayCornerRadii
{
    double topLeft = 0, topRight = 0, bottomLeft = 0, bottomRight = 0;
    bool operator==(const AyahTrayCornerRadii&) const = default;
};

// The docked tray's sheet form.
struct AyahTraySheet
{
    bool floating = false;
    double top = 38;
    double bottom = 38;
    double inset = 0;

    enum class Platform { Windows, Linux, MacOS, IOS, Android };

    static AyahTraySheet plain() { return {}; }
    // The sheet for a docked tray: only a portrait phone of the one platform that gets a
    // floating sheet, with a bottom inset, floats; everything else is the plain form.
    static AyahTraySheet onFoot(Platform platform, QSizeF size, double bottomInset);

    AyahTrayCornerRadii radius(bool topRound = true, bool bottomRound = true) const;
    QString toString() const;

    bool operator==(const AyahTraySheet& o) const
    {
        return floating == o.floating && bottom == o.bottom && inset == o.inset;
    }
};

size_t qHash(const AyahTraySheet& sheet, size_t seed = 0);

// The display's corner radius for a screen size (sides sorted), 44 for unknown sizes.
double displayCornerRadiusFor(QSizeF size);

// A rounded superellipse border in `rect` with the given corner radii.
QPainterPath ayahTrayShape(const QRectF& rect, const AyahTrayCornerRadii& radii);

struct AyahTrayShadow
{
    QColor color;
    double blur = 0;
    double spread = 0;
    QPointF offset;
    bool operator==(const AyahTrayShadow&) const = default;
};

// The tray surface's two shadows: a glow in the chrome's tint and a dark drop.
std::array<AyahTrayShadow, 2> ayahTrayShadows(const QColor& glow, bool dark);

// Values the tray writes and the sheet switch reads (process-wide): whether the last laid-out
// tray was docked at the bottom edge, and the downward velocity it was flung away with.
struct AyahTrayExit
{
    static bool& docked();
    static double& velocity();
};

// The sheet switch's look at exit progress q (0 shown .. 1 gone): a floating tray fades out
// over the first 7/18 of its exit; a docked one slides down by its own height along the
// spring with the fling's momentum.
struct AyahTraySwitchFrame
{
    double opacity = 1;
    double translation = 0; // fraction of the tray's own height
    bool acceptsPointers = true;
};
AyahTraySwitchFrame ayahTraySwitchFrame(bool going, bool dockedAtExit, double exitVelocity, double screenHeight,
                                        double value);

// "تكبير البطاقة" below detent 2, "إعادة البطاقة إلى حجمها" otherwise.
QString ayahTrayGrabberLabel(int detent);

// The open-edge clip: the box widened by 60 left and right and 60 beyond the free edge.
QRectF ayahTrayOpenEdgeClip(QSizeF size, bool joinedOnTop);
// The side clip: the box's width, 60 beyond its top and bottom.
QRectF ayahTraySideClip(QSizeF size);
// The rise: how far a layer sits below its place while the tray comes into view.
double ayahTrayRiseOffset(double presence, double rise);

} // namespace sq
