#pragma once

// The reader's frame amount t (0: the text body fills the leaf; 1: the whole framed page),
// moved by pinches, wheel and keyboard zoom steps, commands and the always-full-page
// setting. One per reader screen, shared by its leaves; `value` notifies on every tick.
//
// t is tied to a nominal zoom: the page's scale relative to the reading view is r^t, with
// r = 3904 / 5220 (the body's width over the canvas's), so a zoom step by r spans the whole
// range. Ends are reached on a critically damped spring (stiffness 260) driven by frame ticks.

#include "core/async/clock.h"
#include "features/quran/view/widgets/mushaf/mushaf_tick_source.h"

#include <QtCore/QObject>

#include <memory>

namespace sq {

class SdqFullPageController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double value READ value NOTIFY valueChanged)
    Q_PROPERTY(bool always READ always NOTIFY alwaysChanged)
    // The end last asked for: true for the full page.
    Q_PROPERTY(bool target READ target NOTIFY targetChanged)
    // Moves when a pinch begins and whenever t comes to rest at 0 or 1.
    Q_PROPERTY(int restSignal READ restSignal NOTIFY restSignalChanged)

public:
    static constexpr double kRatio = 3904.0 / 5220.0;
    static constexpr double kStiffness = 260;
    static constexpr qint64 kNudgeSettleMs = 180;

    // Null ticks: Qt's animation timer.
    explicit SdqFullPageController(bool always, std::unique_ptr<MushafTickSource> ticks = {},
                                   Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~SdqFullPageController() override;

    double value() const { return m_t; }
    bool always() const { return m_always; }
    bool target() const { return m_target; }
    int restSignal() const { return m_restSignal; }
    bool animating() const { return m_spring.has_value(); }
    bool disposed() const { return m_disposed; }

    // Springs t to 1 (full) or 0 with an initial velocity in t per second.
    Q_INVOKABLE void animateTo(bool full, double velocity = 0);
    void setAlways(bool always);
    // One wheel or keyboard zoom step (scale > 1 zooms in); true when the frame took it.
    Q_INVOKABLE bool nudge(double scale);
    // Ends a series of steps at the end it was heading for.
    Q_INVOKABLE void settleNudge();

    // A pinch: asked once its scale left 1 by more than 0.01 with two pointers, then begun,
    // updated with the scale since it began, and ended with its scale velocity per second.
    bool pinchWants(double scale) const;
    void pinchBegin();
    void pinchUpdate(double scale);
    void pinchEnd(double scaleVelocity);

    // Stops any spring or step and holds t there (test screens hold a frame amount).
    Q_INVOKABLE void holdAt(double t);

    // Stops everything; later calls do nothing.
    void dispose();

signals:
    void valueChanged();
    void alwaysChanged();
    void targetChanged();
    void restSignalChanged();

private:
    enum class Status { Dismissed, Moving, Completed };
    struct Spring
    {
        double end = 0;
        double c1 = 0; // offset from the end at the start
        double c2 = 0; // its rate term: velocity + ω·c1
    };

    void stop();
    void setTarget(bool full);
    // Sets t (clamped to 0..1) and notifies; at an end the status moves to rest.
    void setValue(double t);
    void updateStatus(Status status);
    void bumpRest();
    void tick(qint64 elapsedMs);

    std::unique_ptr<MushafTickSource> m_ticks;
    Clock& m_clock;
    double m_t = 0;
    bool m_always = false;
    bool m_target = false;
    int m_restSignal = 0;
    bool m_disposed = false;
    bool m_pinching = false;
    double m_pinchStart = 0;
    TimerHandle m_settleTimer;
    double m_nudgeDirection = 0;
    Status m_status = Status::Dismissed;
    std::optional<Spring> m_spring;
};

} // namespace sq
