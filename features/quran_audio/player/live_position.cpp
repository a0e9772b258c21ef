/*
 * Gives QML a position, duration and progress that come from the engine while one is being
 * listened to and from the fallback properties otherwise. Both setters lead to evaluate(), which
 * alone decides whether the engine is connected; tick() then passes each state change on as
 * valueChanged. The values are not stored but read from the engine's current state when asked.
 */
#include "features/quran_audio/player/live_position.h"

#include "packages/quran_audio/quran_audio_service.h"

namespace sq {

LivePosition::LivePosition(QObject* parent)
    : QObject(parent)
{
}

QObject* LivePosition::source() const
{
    return m_source.data();
}

void LivePosition::setSource(QObject* source)
{
    // An object of another type casts to null and is treated like no source.
    auto* service = qobject_cast<QuranAudioService*>(source);
    if (service == m_source)
        return;
    m_source = service;
    emit sourceChanged();
    // Has to run before valueChanged, so that bindings reading the values in response already see
    // the new target.
    evaluate();
    emit valueChanged();
}

void LivePosition::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit shownChanged();
    evaluate();
    emit valueChanged();
}

void LivePosition::evaluate()
{
    // Hidden and without a source come to the same thing: no target, no connection, fallback
    // values.
    QuranAudioService* target = m_shown ? m_source.data() : nullptr;
    if (target == m_listening)
        return;
    // Dropping the previous connection first keeps at most one alive, so one publication counts as
    // one update.
    disconnect(m_connection);
    m_listening = target;
    if (target)
        m_connection = connect(target, &QuranAudioService::stateChanged, this, &LivePosition::tick);
    emit listeningChanged();
}

void LivePosition::tick()
{
    ++m_updates;
    emit valueChanged();
}

double LivePosition::positionMs() const
{
    return m_listening ? static_cast<double>(m_listening->currentState().positionMs()) : m_fallbackPosition;
}

double LivePosition::durationMs() const
{
    if (!m_listening)
        return m_fallbackDuration;
    // A negative duration means the engine does not know it yet; the fallback is then used, itself
    // -1 by default.
    const qint64 d = m_listening->currentState().durationMs();
    return d >= 0 ? static_cast<double>(d) : m_fallbackDuration;
}

double LivePosition::progress() const
{
    return m_listening ? m_listening->currentState().progress() : m_fallbackProgress;
}

} // namespace sq
