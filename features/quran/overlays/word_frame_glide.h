#pragma once

// The motion of the recitation word frame: a rectangle that moves from word to word as the
// recitation goes on. Along a printed line it slides to the next word on a critically damped
// spring; to any other word (another line, a jump, a seek) it fades out where it is, reappears
// a little right of the new word and springs into it while fading in. It fades in when a word
// first shows and out when there is none. It knows nothing of audio or pages: its owner hands
// it targets and the elapsed times of a frame ticker, and paints `rect` at `opacity`.
// The page's frame works in page fractions (scale 1); a caller in pixels sets `scale` to a
// width of its own layout, which the hop shift and the settle tolerances are measured in.

#include <QtCore/QRectF>

#include <array>
#include <optional>

namespace sq {

class WordFrameGlide
{
public:
    static constexpr double kStiffness = 385;
    // 2 × √385: critical damping for a unit mass.
    static constexpr double kDamping = 39.242833740697165;
    static constexpr double kFirstStep = 1.0 / 60;
    static constexpr double kLongestStep = 1.0 / 30;
    static constexpr double kFadeIn = 0.16;
    static constexpr double kFadeOut = 0.18;
    static constexpr double kHopFadeOut = 0.09;
    static constexpr double kHopFadeIn = 0.14;
    // The hop lands this share of the destination's width (plus 0.004 × scale) to its right.
    static constexpr double kHopShiftOfWidth = 0.35;
    static constexpr double kHopShiftUnits = 0.004;
    static constexpr double kSettleEdge = 1e-5;
    static constexpr double kSettleSpeed = 1e-4;

    // The size of one unit of the caller's coordinates.
    double scale = 1;

    // What is shown now (none: nothing), and how strongly.
    std::optional<QRectF> rect() const;
    double opacity() const { return m_opacity; }
    // Where the frame is going; none while it fades out for good.
    const std::optional<QRectF>& target() const { return m_target; }
    const std::optional<int>& line() const { return m_line; }
    // A hop is under way (fading out, or landed and fading in).
    bool hopping() const { return m_hopDestination.has_value(); }
    // True once the frame shows something at an opacity above 0.
    bool shows() const { return m_rect.has_value() && m_opacity > 0; }

    // The new destination (none: fade out) on the given line. True when the owner must run
    // ticks (and start its ticker if it is stopped). `travel` allows the spring along a line;
    // `reduceMotion` jumps at once, at full opacity.
    bool retarget(std::optional<QRectF> rect, std::optional<int> line, bool reduceMotion = false, bool travel = true);
    // Advances the motion to the ticker's elapsed time (seconds since the ticker started).
    // False when the frame is at rest or gone: the owner stops its ticker then.
    bool tick(double elapsedSeconds);
    // The next tick takes the first step (1/60 s). Called whenever the owner starts its
    // ticker, whose elapsed time begins again at zero.
    void restartClock() { m_lastTick = 0; }

private:
    using Edges = std::array<double, 4>; // left, top, right, bottom

    static Edges edgesOf(const QRectF& r) { return {r.left(), r.top(), r.right(), r.bottom()}; }
    void spring(double dt);
    bool settle();

    std::optional<Edges> m_rect;
    double m_opacity = 0;
    std::optional<QRectF> m_target;
    Edges m_speed{0, 0, 0, 0};
    std::optional<int> m_line;
    double m_lastTick = 0;
    std::optional<double> m_hopStart;
    std::optional<QRectF> m_hopDestination;
    bool m_landed = false;
};

} // namespace sq
