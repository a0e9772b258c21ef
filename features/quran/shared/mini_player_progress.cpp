/*
 * Turns the player's position, duration and fallback progress into slider values and time labels,
 * and a finished drag into a seek request. Inputs arrive as variants that may be empty, and each
 * real change emits both signals. While a drag is held, its value replaces the position in the
 * slider and the label.
 */
#include "features/quran/shared/mini_player_progress.h"

#include "core/numerals/numerals.h"

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

// Gives nullopt for an invalid or null variant, for one that does not convert to a number, and for
// infinity or NaN.
std::optional<double> msOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    bool ok = false;
    const double ms = v.toDouble(&ok);
    if (!ok || !std::isfinite(ms))
        return std::nullopt;
    return ms;
}

} // namespace

QString miniPlayerTimeLabel(std::optional<double> ms)
{
    if (!ms)
        return QStringLiteral("--:--");
    // The clamp comes before the cast, so the integer stays within 0 and one day. 125900 ms gives
    // 125 seconds, shown as 2:05; negative times show 0:00, and minutes run on past 60.
    const double seconds = std::clamp(std::trunc(*ms / 1000.0), 0.0, 86400.0);
    const qint64 s = static_cast<qint64>(seconds);
    return formatNumerals(QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0')));
}

void MiniPlayerProgress::setPosition(const QVariant& position)
{
    if (position == m_position)
        return;
    m_position = position;
    emit inputsChanged();
    emit stateChanged();
}

void MiniPlayerProgress::setDuration(const QVariant& duration)
{
    if (duration == m_duration)
        return;
    // Must be read before the assignment, or reconsiderDrag would compare the new duration with
    // itself.
    const qint64 previous = wholeDuration();
    m_duration = duration;
    reconsiderDrag(previous);
    emit inputsChanged();
    emit stateChanged();
}

void MiniPlayerProgress::setFallbackProgress(const QVariant& progress)
{
    if (progress == m_fallback)
        return;
    m_fallback = progress;
    emit inputsChanged();
    emit stateChanged();
}

void MiniPlayerProgress::setSeekable(bool seekable)
{
    if (seekable == m_seekable)
        return;
    const qint64 previous = wholeDuration();
    m_seekable = seekable;
    reconsiderDrag(previous);
    emit inputsChanged();
    emit stateChanged();
}

// 0 stands for unknown, and a length below one millisecond truncates to it as well.
qint64 MiniPlayerProgress::wholeDuration() const
{
    const auto ms = msOf(m_duration);
    return ms ? static_cast<qint64>(std::trunc(*ms)) : 0;
}

qint64 MiniPlayerProgress::wholePosition() const
{
    const auto ms = msOf(m_position);
    return ms ? static_cast<qint64>(std::trunc(*ms)) : 0;
}

// A drag value belongs to the duration it was made on, so a new length or a lost seek ability
// drops it. No signal is sent here; the setters emit afterwards.
void MiniPlayerProgress::reconsiderDrag(qint64 previousDuration)
{
    if (m_drag && (!scrubbable() || wholeDuration() != previousDuration))
        m_drag.reset();
}

bool MiniPlayerProgress::scrubbable() const
{
    return wholeDuration() >= 1 && m_seekable;
}

// With no known duration the slider runs from 0 to 1, the range of the fallback progress.
double MiniPlayerProgress::sliderTo() const
{
    const qint64 t = wholeDuration();
    return t < 1 ? 1.0 : static_cast<double>(t);
}

double MiniPlayerProgress::sliderValue() const
{
    const qint64 t = wholeDuration();
    if (t < 1)
        return std::clamp(msOf(m_fallback).value_or(0.0), 0.0, 1.0);
    const double v = m_drag ? *m_drag : static_cast<double>(wholePosition());
    return std::clamp(v, 0.0, static_cast<double>(t));
}

QString MiniPlayerProgress::positionLabel() const
{
    // Without a duration sliderValue() is a fraction, not milliseconds, so the label reads the
    // position directly.
    if (wholeDuration() < 1)
        return miniPlayerTimeLabel(msOf(m_position));
    return miniPlayerTimeLabel(std::round(sliderValue()));
}

QString MiniPlayerProgress::durationLabel() const
{
    return miniPlayerTimeLabel(msOf(m_duration));
}

void MiniPlayerProgress::dragTo(double value)
{
    if (!scrubbable())
        return;
    m_drag = value;
    emit stateChanged();
}

void MiniPlayerProgress::endDrag(double value)
{
    if (!scrubbable())
        return;
    // The drag is cleared before the seek request goes out, so the slider already follows the
    // position again when listeners run.
    m_drag.reset();
    emit stateChanged();
    emit seekRequested(static_cast<qint64>(std::llround(value)));
}

} // namespace sq
