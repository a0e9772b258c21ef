#pragma once

// When the reader's guided tour starts: on request (the guide service's requested value
// "reader", taken while the screen is mounted and its route, if any, is current), 450 ms
// later over a content page with the trays closed; and on the first run, 1400 ms after the
// screen started, once, when no tray is open, a content page shows, the route is current or
// absent and onboarding is complete. Each timer is replaced when started again and both go
// at tear-down. The screen state composes one. UI thread only.

#include "core/async/clock.h"
#include "core/guide/guide_step.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace sq {

class ReaderGuideStart : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kRequestDelayMs = 450;
    static constexpr qint64 kFirstRunDelayMs = 1400;

    // Empty ports count as mounted, no tray, a content page, no route, onboarding not done.
    struct Ports
    {
        Clock* clock = nullptr;
        std::function<bool()> mounted;
        // Whether the reader's route is the current one; none when the reader has no route.
        std::function<std::optional<bool>()> routeCurrent;
        std::function<bool()> contentPage;
        std::function<bool()> trayOpen;
        std::function<void()> closeTrays;
        // The stored "onboarding_complete".
        std::function<bool()> onboardingComplete;
        std::function<GuideTour()> tour;
        std::function<void(const GuideTour&)> show;
        std::function<void(const GuideTour&)> showOnce;
        // The guide service's requested value, and its clearing.
        std::function<QString()> requested;
        std::function<void()> clearRequest;
    };

    explicit ReaderGuideStart(Ports ports, QObject* parent = nullptr);

    // The first-run check, kFirstRunDelayMs from now.
    void start();
    // The guide service's requested value changed.
    void onGuideRequested();
    // Tear-down: both timers go.
    void dispose();

    bool requestPending() const { return m_requestTimer.isActive(); }
    bool firstRunPending() const { return m_firstRunTimer.isActive(); }

private:
    bool isMounted() const { return !m_disposed && (!m_ports.mounted || m_ports.mounted()); }
    bool contentPage() const { return !m_ports.contentPage || m_ports.contentPage(); }
    bool trayOpen() const { return m_ports.trayOpen && m_ports.trayOpen(); }
    GuideTour tour() const { return m_ports.tour ? m_ports.tour() : GuideTour(); }
    void maybeShowOnce();

    Ports m_ports;
    Clock& m_clock;
    bool m_disposed = false;
    TimerHandle m_requestTimer;
    TimerHandle m_firstRunTimer;
};

} // namespace sq
