/*
 * Lets a thumb move continuously while handing whole steps to the owner's write callback;
 * release() only drops the drag value, since move() has already written.
 */
#include "features/settings/stepped_slider.h"

#include "core/platform/haptics.h"

#include <algorithm>
#include <cmath>

namespace sq {

SteppedSlider::SteppedSlider(int from, int to, Read read, Write write, QObject* parent)
    : QObject(parent)
    , m_from(from)
    , m_to(to)
    , m_read(std::move(read))
    , m_write(std::move(write))
{
}

int SteppedSlider::clampStep(int step) const
{
    return std::clamp(step, m_from, m_to);
}

double SteppedSlider::value() const
{
    if (m_drag)
        return std::clamp(*m_drag, double(m_from), double(m_to));
    return clampStep(m_read());
}

void SteppedSlider::move(double value)
{
    // Rounding NaN or infinity to an integer has no meaningful result.
    if (!std::isfinite(value))
        return;
    m_drag = value;
    emit valueChanged();
    const int step = clampStep(int(std::lround(value)));
    // With 3 stored, a drag to 3.4 rounds to 3 and writes nothing, while 3.6 writes 4.
    if (step == clampStep(m_read()))
        return;
    Haptics::selectionClick();
    m_write(step);
}

void SteppedSlider::release()
{
    if (!m_drag)
        return;
    m_drag.reset();
    emit valueChanged();
}

} // namespace sq
