/*
 * Shows a broken stream's recovery and the offer to resume, holding no playback state of its own.
 * The getters read the service afresh at each call, and four of its signals are passed on as one
 * changed(), so QML re-reads them together. The getters answer neutral values while there is no
 * service; resume() is the call that looks one up.
 */
#include "features/quran_audio/audio_recovery_panel.h"

#include "core/registry/service_registry.h"
#include "features/quran_audio/audio_playback_panel.h"
#include "packages/quran_audio/quran_audio_service.h"

namespace sq {

AudioRecoveryPanel::AudioRecoveryPanel(QObject* parent)
    : QObject(parent)
{
}

// The old connections go first, or a replaced service would still fire changed(). Calling it with
// null is allowed and detaches the panel.
void AudioRecoveryPanel::setService(QuranAudioService* service)
{
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        QObject::disconnect(c);
    m_connections.clear();
    m_service = service;
    if (m_service) {
        // The braced list deduces one pointer type, so the signals named here must share a
        // signature.
        for (auto signal : {&QuranAudioService::stateChanged, &QuranAudioService::resumePointChanged,
                            &QuranAudioService::recoveryChanged, &QuranAudioService::mediaItemChanged})
            m_connections << connect(m_service, signal, this, &AudioRecoveryPanel::changed);
    }
    emit changed();
}

bool AudioRecoveryPanel::ensureService()
{
    if (!m_service) {
        if (auto* found = ServiceRegistry::global().tryFind<QuranAudioService>())
            setService(found);
    }
    return m_service != nullptr;
}

bool AudioRecoveryPanel::reconnecting() const
{
    return m_service && m_service->currentState().reconnecting;
}

int AudioRecoveryPanel::attempt() const
{
    return m_service ? static_cast<int>(m_service->recoveryAttempt()) : 0;
}

int AudioRecoveryPanel::waitSeconds() const
{
    const std::optional<qint64> left = m_service ? m_service->recoveryWaitMs() : std::nullopt;
    // Rounds up so that a wait still running never reads 0: 1 ms gives 1, 1500 ms gives 2499 /
    // 1000 = 2.
    return left ? static_cast<int>((*left + 999) / 1000) : -1;
}

bool AudioRecoveryPanel::hasOffer() const
{
    return m_service && m_service->resumeOffer().has_value();
}

QString AudioRecoveryPanel::offerText() const
{
    const std::optional<QuranResumeOffer> offer = m_service ? m_service->resumeOffer() : std::nullopt;
    if (!offer)
        return {};
    QString text = QStringLiteral("سورة ") + QuranAudioService::surahNameOf(offer->surah);
    if (offer->ayah)
        text += QStringLiteral(" · الآية ") + QString::number(*offer->ayah);
    return text + QStringLiteral(" · ") + AudioPlaybackPanel::clock(offer->position.count() / 1000);
}

QString AudioRecoveryPanel::mediaTitle() const
{
    return m_service ? m_service->nowPlayingItem().title : QString();
}

QString AudioRecoveryPanel::artFile() const
{
    return m_service ? m_service->nowPlayingItem().artUri.toLocalFile() : QString();
}

bool AudioRecoveryPanel::resume()
{
    if (!ensureService())
        return false;
    const std::optional<QuranResumeOffer> offer = m_service->resumeOffer();
    // True means the command was sent, not that the audio plays; the outcome arrives later through
    // the service's signals.
    if (!offer)
        return false;
    // A failure is published; the panel shows the state.
    m_service->resumeSurah(offer->surah).onFailed([] { return false; });
    return true;
}

} // namespace sq
