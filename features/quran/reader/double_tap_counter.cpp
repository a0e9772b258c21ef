/*
 * Pairs taps by remembering only the latest unpaired one: a tap near enough in time and place
 * completes the pair, any other replaces it as the first.
 */
#include "features/quran/reader/double_tap_counter.h"

#include <QtCore/QLineF>
#include <QtGui/QGuiApplication>
#include <QtGui/QStyleHints>

namespace sq {

DoubleTapCounter::DoubleTapCounter(QObject* parent)
    : QObject(parent)
    , m_interval(QGuiApplication::styleHints() ? QGuiApplication::styleHints()->mouseDoubleClickInterval() : 400)
{
}

void DoubleTapCounter::setInterval(int ms)
{
    if (ms == m_interval)
        return;
    m_interval = ms;
    emit intervalChanged();
}

void DoubleTapCounter::setSlop(double slop)
{
    if (qFuzzyCompare(slop, m_slop))
        return;
    m_slop = slop;
    emit slopChanged();
}

bool DoubleTapCounter::tap(QPointF point)
{
    // Validity is tested first because elapsed() is undefined on an invalid timer. Both limits are
    // inclusive.
    const bool second = m_last.isValid() && m_last.elapsed() + m_agedBy <= m_interval
                        && QLineF(point, m_lastAt).length() <= m_slop;
    m_agedBy = 0;
    if (second) {
        // Cleared before the signal, so a third quick tap starts a new pair.
        m_last.invalidate();
        emit doubleTapped(point);
        return true;
    }
    m_last.start();
    m_lastAt = point;
    return false;
}

} // namespace sq
