/*
 * Keeps the placement and liveness of a floating lane. Setters record their input and signal it;
 * visibility also drives t, and through it the live flag, but only once begin() has run. The
 * bottom edge is computed on demand from t and lift.
 */
#include "features/quran_shell/phone/shell_floating_transport_state.h"

#include "core/registry/service_registry.h"
#include "features/quran_shell/phone/shell_easing.h"
#include "packages/quran_audio/quran_audio_service.h"

namespace sq {

ShellFloatingTransportState::ShellFloatingTransportState(QObject* parent)
    : QObject(parent)
    , m_service(ServiceRegistry::global().tryFind<QuranAudioService>())
{
}

double ShellFloatingTransportState::bottomAt(double t, double lift)
{
    // With a lift of 50, t = 1 gives 50 and t = 0 gives 50 - 146 = -96: the lift cancels out, so
    // the hidden position is the same for any lift.
    return lift - (1 - shell_easing::outCubic(t)) * (kOffstage + lift);
}

void ShellFloatingTransportState::begin()
{
    if (m_begun)
        return;
    m_begun = true;
    m_live = m_visible;
    emit liveChanged();
    setT(m_visible ? 1 : 0);
}

void ShellFloatingTransportState::setVisible(bool visible)
{
    const bool changed = visible != m_visible;
    m_visible = visible;
    if (changed)
        emit visibleChanged();
    if (!m_begun)
        return;
    // Goes live before t moves, so placement handlers already see a live lane.
    if (visible)
        setLive(true);
    if (changed) {
        setT(visible ? 1 : 0);
        // inLayout() also depends on the visible flag and notifies through this signal, so it is
        // sent even if t did not change.
        emit placementChanged();
    }
}

void ShellFloatingTransportState::setOnMushafTab(bool on)
{
    if (on == m_onMushafTab)
        return;
    m_onMushafTab = on;
    emit onMushafTabChanged();
}

void ShellFloatingTransportState::setLift(double lift)
{
    if (lift == m_lift)
        return;
    m_lift = lift;
    emit placementChanged();
}

void ShellFloatingTransportState::setExpandedOwner(QObject* owner)
{
    if (owner == m_expandedOwner)
        return;
    m_expandedOwner = owner;
    // The counter only grows, so each change of owner yields a new number.
    ++m_laneGeneration;
    emit laneGenerationChanged();
}

void ShellFloatingTransportState::setService(QObject* service)
{
    if (service == m_service)
        return;
    m_service = service;
    emit serviceChanged();
}

void ShellFloatingTransportState::setT(double t)
{
    // Only the signal depends on t changing; liveness is re-evaluated either way, since visibility
    // may have changed alone.
    if (t != m_t) {
        m_t = t;
        emit placementChanged();
    }
    // Frozen only while at rest out of view.
    setLive(!(m_t == 0 && !m_visible));
}

void ShellFloatingTransportState::setLive(bool live)
{
    if (live == m_live)
        return;
    m_live = live;
    emit liveChanged();
}

} // namespace sq
