/*
 * Decides how far the band's section is open and where it goes after a tap, a drag or a change of
 * the host's request. The static functions hold the thresholds and the object holds the state. A
 * drag moves the openness directly between dragStart and dragEnd or dragCancel; otherwise follow()
 * asks the view to animate, and the view writes the values back through setReveal. A change of the
 * expanded state leads to follow() by itself, so code that finds the state unchanged has to call
 * follow() directly.
 */
#include "features/quran_audio/player/player_band_reveal.h"

#include <algorithm>

namespace sq {

PlayerBandReveal::Toggle PlayerBandReveal::toggleOf(double reveal, bool expandable)
{
    if (!expandable)
        return Toggle::runOpenAction;
    return reveal < 0.5 ? Toggle::open : Toggle::close;
}

double PlayerBandReveal::dragTo(double reveal, double dy, double sectionHeight)
{
    const double h = sectionHeight > 0 ? sectionHeight : kUnmeasuredSection;
    return std::clamp(reveal - dy / h, 0.0, 1.0);
}

PlayerBandReveal::DragEnd PlayerBandReveal::dragEndOf(double reveal, double v, bool playing, bool busy)
{
    // A fling faster than 300 decides by its direction alone, even against the current openness; a
    // slower release goes to the nearer end, with exactly 0.5 closing.
    const bool open = v < -kFling ? true : v > kFling ? false : reveal > 0.5;
    // Dismissing takes a nearly collapsed band, a downward fling above 700 and an engine neither
    // playing nor busy. At reveal 0.01, a velocity of 500 merely closes.
    if (!open && reveal <= kDismissReveal && v > kDismissFling && !playing && !busy)
        return {true, false};
    return {false, open};
}

PlayerBandReveal::PlayerBandReveal(QObject* parent)
    : QObject(parent)
{
}

void PlayerBandReveal::setReveal(double value)
{
    value = std::clamp(value, 0.0, 1.0);
    if (value == m_reveal)
        return;
    m_reveal = value;
    emit revealChanged();
}

void PlayerBandReveal::setExpanded(bool on)
{
    // The first call sets the openness without animation and emits expandedChanged even when the
    // value equals the default.
    if (!m_started) {
        // The first value opens at once when it may.
        m_started = true;
        m_expanded = on;
        setReveal(on && m_expandable ? 1 : 0);
        emit expandedChanged();
        return;
    }
    if (on == m_expanded)
        return;
    m_expanded = on;
    emit expandedChanged();
    follow();
}

void PlayerBandReveal::setExpandable(bool on)
{
    if (on == m_expandable)
        return;
    m_expandable = on;
    emit expandableChanged();
    // A band that stops being active closes its section.
    if (!on && m_reveal > 0 && !m_dragging)
        follow();
}

void PlayerBandReveal::toggle()
{
    switch (toggleOf(m_reveal, m_expandable)) {
    case Toggle::open:
        // Already requested open yet mostly collapsed, as when an animation is interrupted:
        // setExpanded would see no change and return, so the animation is asked for here.
        if (m_expanded)
            follow();
        setExpanded(true);
        break;
    case Toggle::close:
        if (!m_expanded)
            follow();
        setExpanded(false);
        break;
    case Toggle::runOpenAction:
        emit openRequested();
        break;
    }
}

void PlayerBandReveal::dragStart()
{
    if (!m_expandable)
        return;
    m_dragging = true;
    // A running animation would keep writing reveal and fight the finger.
    emit stopAnimationRequested();
    emit draggingChanged();
}

void PlayerBandReveal::dragUpdate(double dy, double sectionHeight)
{
    if (!m_dragging)
        return;
    setReveal(dragTo(m_reveal, dy, sectionHeight));
}

void PlayerBandReveal::dragEnd(double velocity)
{
    if (!m_dragging)
        return;
    // Cleared before anything below, because follow() does nothing while a drag is on.
    m_dragging = false;
    emit draggingChanged();
    const DragEnd end = dragEndOf(m_reveal, velocity, m_playing, m_busy);
    if (end.dismiss) {
        emit dismissRequested();
        return;
    }
    // With the request unchanged setExpanded would return early and leave the section where the
    // finger let go.
    if (end.expanded == m_expanded)
        follow();
    else
        setExpanded(end.expanded);
}

void PlayerBandReveal::dragCancel()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    emit draggingChanged();
    follow();
}

void PlayerBandReveal::follow()
{
    if (m_dragging)
        return;
    if (m_expanded && m_expandable)
        emit animateRequested(1, kOpenMs, QStringLiteral("outCubic"));
    else
        emit animateRequested(0, kCloseMs, QStringLiteral("inOutCubic"));
}

} // namespace sq
