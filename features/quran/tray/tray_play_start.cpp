/*
 * Settles which start a play tap uses, and follows a press on the play button through two timers.
 * down() starts the hold timer and move() cancels it past the slop; if it fires, the held flag is
 * set and the menu callback runs. end() leaves that flag up for kClearMs, so the tap that follows
 * the release can take it through takeHeld().
 */
#include "features/quran/tray/tray_play_start.h"

#include <QtCore/QLineF>

namespace sq {

TrayPlayStart trayEffectivePlayStart(int saved, TrayPlayActions actions)
{
    // Switches on the raw int, since a stored 7 must reach the default rather than be cast to an
    // enumerator that does not exist.
    switch (saved) {
    case int(TrayPlayStart::AyahAlone):
        return actions.ayahAlone ? TrayPlayStart::AyahAlone : TrayPlayStart::FromAyah;
    case int(TrayPlayStart::FromWord):
        return actions.fromWord ? TrayPlayStart::FromWord : TrayPlayStart::FromAyah;
    case int(TrayPlayStart::WholeSurah):
        return actions.wholeSurah ? TrayPlayStart::WholeSurah : TrayPlayStart::FromAyah;
    default:
        return TrayPlayStart::FromAyah;
    }
}

bool trayPickStartWrites(bool settingsPresent, int saved, TrayPlayStart choice)
{
    return settingsPresent && saved != int(choice);
}

TrayPlayPress::TrayPlayPress(Clock& clock, std::function<void()> openMenu)
    : m_clock(clock)
    , m_openMenu(std::move(openMenu))
{
}

TrayPlayPress::~TrayPlayPress()
{
    m_hold.cancel();
    m_clear.cancel();
}

void TrayPlayPress::down(QPointF position, bool secondary, bool enabled)
{
    if (!enabled)
        return;
    if (secondary) {
        // A clear still pending from an earlier release would drop the flag set next.
        m_clear.cancel();
        m_held = true;
        cancelHold();
        if (m_openMenu)
            m_openMenu();
        return;
    }
    m_origin = position;
    m_hold.cancel();
    m_hold = m_clock.singleShot(kHoldMs, &m_context, [this] { openFromHold(); });
}

void TrayPlayPress::openFromHold()
{
    m_clear.cancel();
    m_held = true;
    if (m_openMenu)
        m_openMenu();
}

void TrayPlayPress::move(QPointF position)
{
    if (m_origin && QLineF(*m_origin, position).length() > kSlop)
        m_hold.cancel();
}

void TrayPlayPress::end()
{
    m_hold.cancel();
    m_origin.reset();
    if (m_held) {
        // The flag outlives the release because the tap may come after it; the timer drops the
        // flag if no tap takes it.
        m_clear.cancel();
        m_clear = m_clock.singleShot(kClearMs, &m_context, [this] { m_held = false; });
    }
}

bool TrayPlayPress::takeHeld()
{
    if (!m_held)
        return false;
    m_held = false;
    m_clear.cancel();
    return true;
}

void TrayPlayPress::cancelHold()
{
    m_hold.cancel();
}

TrayPlayPress::Phase TrayPlayPress::phase() const
{
    // The held flag outranks the origin, which is still set while a held button is down.
    if (m_held)
        return m_clear.isActive() ? Phase::Releasing : Phase::Held;
    if (m_hold.isActive())
        return Phase::Pressing;
    if (m_origin)
        return Phase::Moved;
    return Phase::Idle;
}

} // namespace sq
