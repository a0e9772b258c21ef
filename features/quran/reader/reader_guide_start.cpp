/*
 * Arms two timers that end in the same tour, one from start() and one from a guide request. Page
 * and mount checks run when a timer fires, since the screen can change during the delay. dispose()
 * ends both paths for good through the flag that isMounted() and start() read.
 */
#include "features/quran/reader/reader_guide_start.h"

namespace sq {

ReaderGuideStart::ReaderGuideStart(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
    , m_clock(m_ports.clock ? *m_ports.clock : Clock::system())
{
}

void ReaderGuideStart::start()
{
    if (m_disposed)
        return;
    m_firstRunTimer.cancel();
    m_firstRunTimer = m_clock.singleShot(kFirstRunDelayMs, this, [this] { maybeShowOnce(); });
}

void ReaderGuideStart::maybeShowOnce()
{
    if (!isMounted() || trayOpen() || !contentPage())
        return;
    // An empty optional is not equal to false, so a reader without a route passes; only a route
    // known not to be current stops here.
    if (m_ports.routeCurrent && m_ports.routeCurrent() == false)
        return;
    if (!m_ports.onboardingComplete || !m_ports.onboardingComplete())
        return;
    if (m_ports.showOnce)
        m_ports.showOnce(tour());
}

void ReaderGuideStart::onGuideRequested()
{
    if (!m_ports.requested || m_ports.requested() != u"reader" || !isMounted())
        return;
    if (m_ports.routeCurrent && m_ports.routeCurrent() == false)
        return;
    // Cleared before the delay, so the request is used up even if the page check below then shows
    // nothing.
    if (m_ports.clearRequest)
        m_ports.clearRequest();
    m_requestTimer.cancel();
    m_requestTimer = m_clock.singleShot(kRequestDelayMs, this, [this] {
        if (!isMounted() || !contentPage())
            return;
        // The tour points at the page itself: no tray stays over it.
        if (m_ports.closeTrays)
            m_ports.closeTrays();
        if (m_ports.show)
            m_ports.show(tour());
    });
}

void ReaderGuideStart::dispose()
{
    m_disposed = true;
    m_requestTimer.cancel();
    m_firstRunTimer.cancel();
}

} // namespace sq
