/*
 * Lets QML control a QuranAudioService and read its current state. Commands first call
 * ensureService(), which picks up the registered service if none is set; the getters are const and
 * do no lookup, returning neutral defaults until a service is there. The service's stateChanged is
 * forwarded as changed, on which QML reads the properties again. A failed play request is kept
 * separately as text, next to the error that the service publishes itself.
 */
#include "features/quran_audio/audio_playback_panel.h"

#include "core/platform/error.h"
#include "core/registry/service_registry.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <array>

namespace sq {

namespace {
// Must stay in ascending order, because nextSpeed() takes the first entry above the current speed.
constexpr std::array<double, 6> kSpeedSteps{0.75, 1.0, 1.25, 1.5, 1.75, 2.0};
}

AudioPlaybackPanel::AudioPlaybackPanel(QObject* parent)
    : QObject(parent)
{
}

void AudioPlaybackPanel::setService(QuranAudioService* service)
{
    // Uses the stored handle, so it works when the old service is already gone; on the first call
    // the handle is empty and this has no effect.
    QObject::disconnect(m_connection);
    m_service = service;
    if (m_service)
        m_connection = connect(m_service, &QuranAudioService::stateChanged, this, &AudioPlaybackPanel::changed);
    emit changed();
}

// Searches again on each call while there is no service, so one registered late, or registered
// anew after the old one was destroyed, is still found.
bool AudioPlaybackPanel::ensureService()
{
    if (!m_service) {
        if (auto* found = ServiceRegistry::global().tryFind<QuranAudioService>())
            setService(found);
    }
    return m_service != nullptr;
}

QString AudioPlaybackPanel::status() const
{
    return m_service ? statusName(m_service->currentState().status) : QString();
}

QString AudioPlaybackPanel::voiceId() const
{
    return m_service ? m_service->currentState().voiceId : QString();
}

int AudioPlaybackPanel::surah() const
{
    return m_service ? m_service->currentState().surahOrZero() : 0;
}

QString AudioPlaybackPanel::surahName() const
{
    return surah() > 0 ? QuranAudioService::surahNameOf(surah()) : QString();
}

int AudioPlaybackPanel::ayah() const
{
    return m_service ? m_service->currentState().ayahOrZero() : 0;
}

qint64 AudioPlaybackPanel::positionMs() const
{
    return m_service ? m_service->currentState().positionMs() : 0;
}

// Without a service the duration is -1 rather than 0, which clock() shows as a dash.
qint64 AudioPlaybackPanel::durationMs() const
{
    return m_service ? m_service->currentState().durationMs() : -1;
}

QString AudioPlaybackPanel::sourceKind() const
{
    return m_service ? m_service->currentState().sourceKindText() : QString();
}

QString AudioPlaybackPanel::error() const
{
    return m_service ? m_service->currentState().errorText() : QString();
}

double AudioPlaybackPanel::speed() const
{
    return m_service ? m_service->currentState().playbackSpeed : 1.0;
}

// Cuts off part seconds and pads the rest to two digits: 65,900 ms gives 65 s and so "1:05".
// Minutes are not split into hours, so 3,600,000 ms reads "60:00".
QString AudioPlaybackPanel::clock(qint64 ms)
{
    if (ms < 0)
        return QStringLiteral("–");
    const qint64 seconds = ms / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void AudioPlaybackPanel::noteFailure(const QString& text)
{
    m_lastFailure = text;
    emit changed();
}

void AudioPlaybackPanel::play(int surah)
{
    if (!ensureService())
        return;
    m_lastFailure.clear();
    QPointer<AudioPlaybackPanel> self = this;
    // The panel is the context object, so the handler runs in the panel's thread and may change
    // its state and emit.
    m_service->playSurah(surah).onFailed(this, [self](const std::exception& e) {
        if (self)
            self->noteFailure(QString::fromUtf8(e.what()));
    });
}

void AudioPlaybackPanel::pause()
{
    if (ensureService())
        m_service->pause();
}

void AudioPlaybackPanel::resume()
{
    if (ensureService())
        m_service->resume();
}

void AudioPlaybackPanel::stop()
{
    if (ensureService())
        m_service->stop();
}

void AudioPlaybackPanel::seekBy(int seconds)
{
    if (ensureService())
        m_service->seekBy(std::chrono::seconds(seconds));
}

void AudioPlaybackPanel::setSpeed(double speed)
{
    if (ensureService())
        m_service->setPlaybackSpeed(speed);
}

// Picks the first step above the current speed: 1.0 and 1.1 both lead to 1.25. At 2.0 no step is
// higher, so the preset first step, 0.75, remains. Without a service speed() reports 1.0, so the
// first press asks for 1.25.
void AudioPlaybackPanel::nextSpeed()
{
    const double now = speed();
    double next = kSpeedSteps.front();
    for (double step : kSpeedSteps) {
        // The small margin keeps a speed that differs from a step only by floating-point rounding
        // from selecting that same step again.
        if (step > now + 1e-9) {
            next = step;
            break;
        }
    }
    setSpeed(next);
}

} // namespace sq
