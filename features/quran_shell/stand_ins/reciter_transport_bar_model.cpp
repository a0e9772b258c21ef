/*
 * Condenses the audio service's queue and playback status into the three values a bar binds to:
 * shown, title and playing. Every trigger leads to rebuild(), which computes all three anew and
 * emits barChanged() only if one differs.
 */
#include "features/quran_shell/stand_ins/reciter_transport_bar_model.h"

#include "features/quran_shell/phone/shell_player_accessory.h"
#include "packages/quran_audio/quran_audio_service.h"

namespace sq {

ReciterTransportBarModel::ReciterTransportBarModel(QObject* parent)
    : QObject(parent)
{
}

QObject* ReciterTransportBarModel::service() const
{
    return m_service;
}

void ReciterTransportBarModel::setService(QObject* service)
{
    // An object of another type casts to null and so acts like clearing the service.
    auto* audio = qobject_cast<QuranAudioService*>(service);
    if (audio == m_service)
        return;
    // The old service may live on, and without this its signals would keep rebuilding the bar.
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_service = audio;
    if (audio) {
        m_connections << connect(audio, &QuranAudioService::queueSnapshotChanged, this, &ReciterTransportBarModel::rebuild);
        m_connections << connect(audio, &QuranAudioService::stateChanged, this, [this] {
            if (m_live)
                rebuild();
        });
    }
    emit serviceChanged();
    rebuild();
}

void ReciterTransportBarModel::setLive(bool live)
{
    if (live == m_live)
        return;
    m_live = live;
    emit liveChanged();
    // Catches up on playback changes skipped while the bar was not live; turning live off keeps
    // the values as they are.
    if (live)
        rebuild();
}

void ReciterTransportBarModel::rebuild()
{
    bool shown = false;
    QString title;
    bool playing = false;
    if (m_service) {
        const QuranQueueSnapshot& snapshot = m_service->queueSnapshot();
        shown = ShellPlayerAccessory::isQueueActive(snapshot);
        if (shown) {
            title = QStringLiteral("سورة ") + QuranAudioService::surahNameOf(*snapshot.surahNumber);
            const QuranPlaybackStatus status = m_service->currentState().status;
            // Loading and buffering count as playing, so a short stall does not flip the flag.
            playing = status == QuranPlaybackStatus::playing || status == QuranPlaybackStatus::loading
                      || status == QuranPlaybackStatus::buffering;
        }
    }
    // Counted before the comparison, so a rebuild that changes nothing counts too.
    ++m_rebuilds;
    if (shown == m_shown && title == m_title && playing == m_playing)
        return;
    m_shown = shown;
    m_title = title;
    m_playing = playing;
    emit barChanged();
}

void ReciterTransportBarModel::togglePlay()
{
    if (!m_service)
        return;
    if (m_service->currentState().status == QuranPlaybackStatus::playing)
        m_service->pause();
    else
        m_service->resume();
}

} // namespace sq
