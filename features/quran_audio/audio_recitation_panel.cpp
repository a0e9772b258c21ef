/*
 * Starts single ayahs, words, repeats and passages on a QuranAudioService and shows the progress
 * of the repetition. The chosen ayah is kept here and combined with the surah that the caller
 * passes to most commands. A command obtains the service through ensureService() and gives the
 * returned future to follow(), which turns a failure into text for the view. The remaining
 * properties are read straight from the service, with neutral values when there is none.
 */
#include "features/quran_audio/audio_recitation_panel.h"

#include "core/registry/service_registry.h"
#include "packages/quran_audio/quran_audio_error.h"

namespace sq {

AudioRecitationPanel::AudioRecitationPanel(QObject* parent)
    : QObject(parent)
{
}

void AudioRecitationPanel::setService(QuranAudioService* service)
{
    for (const auto& c : std::as_const(m_connections))
        QObject::disconnect(c);
    m_connections.clear();
    m_service = service;
    if (m_service) {
        m_connections << connect(m_service, &QuranAudioService::stateChanged, this, &AudioRecitationPanel::changed);
        // The media title is read from the service itself rather than from its state, so it needs
        // its own change signal.
        m_connections << connect(m_service, &QuranAudioService::mediaItemChanged, this, &AudioRecitationPanel::changed);
    }
    emit changed();
}

bool AudioRecitationPanel::ensureService()
{
    if (!m_service) {
        if (auto* found = ServiceRegistry::global().tryFind<QuranAudioService>())
            setService(found);
    }
    return m_service != nullptr;
}

// Clamps before comparing: with the ayah at 1, setting 0 or -3 becomes 1 and emits nothing. There
// is no upper limit here, so a number beyond the surah's end reaches the service as it is.
void AudioRecitationPanel::setAyah(int ayah)
{
    ayah = std::max(ayah, 1);
    if (ayah == m_ayah)
        return;
    m_ayah = ayah;
    emit ayahChanged();
}

int AudioRecitationPanel::repeatCount() const
{
    return m_service ? int(m_service->currentState().repeatCount) : 0;
}

int AudioRecitationPanel::repeatRemaining() const
{
    return m_service ? int(m_service->currentState().repeatRemaining) : 0;
}

bool AudioRecitationPanel::repeatWaiting() const
{
    return m_service && m_service->currentState().repeatWaiting;
}

// Empty when no end of a wait is published, so the optional is not dereferenced without a value.
QString AudioRecitationPanel::waitEndsAt() const
{
    if (!m_service || !m_service->currentState().repeatWaitEndsAt)
        return {};
    return m_service->currentState().repeatWaitEndsAt->toString(QStringLiteral("HH:mm:ss.zzz"));
}

bool AudioRecitationPanel::talqeenActive() const
{
    return m_service && m_service->currentState().talqeenActive;
}

QString AudioRecitationPanel::mediaTitle() const
{
    return m_service ? m_service->mediaTitle() : QString();
}

void AudioRecitationPanel::noteFailure(const QString& text)
{
    m_lastFailure = text;
    emit changed();
}

// Tracks one command's failure. The old text is cleared before the handlers are attached, so the
// clearing cannot wipe out this command's own error.
void AudioRecitationPanel::follow(QFuture<void> command)
{
    m_lastFailure.clear();
    emit changed();
    QPointer<AudioRecitationPanel> self = this;
    // An exception of another type passes through this handler's future to the one chained after
    // it. The specific type comes first so that its own message() is used instead of what().
    command.onFailed(this, [self](const QuranAudioException& e) {
        if (self)
            self->noteFailure(e.message());
    }).onFailed(this, [self](const std::exception& e) {
        if (self)
            self->noteFailure(QString::fromUtf8(e.what()));
    });
}

void AudioRecitationPanel::playAyah(int surah)
{
    if (ensureService())
        follow(m_service->playAyah(surah, m_ayah));
}

// Takes the ayah from the caller, unlike the other commands, which use the one chosen in the
// panel.
void AudioRecitationPanel::playWord(int surah, int ayah, qint64 startMs, qint64 endMs)
{
    if (!ensureService())
        return;
    // An empty or reversed span, such as 0 to 0, is reported as a failure right here without
    // calling the service.
    if (ayah < 1 || endMs <= startMs) {
        noteFailure(QStringLiteral("لا توجد كلمات لهذه السورة"));
        return;
    }
    follow(m_service->playWord(surah, ayah, std::chrono::milliseconds(startMs), std::chrono::milliseconds(endMs)));
}

void AudioRecitationPanel::repeatAyah(int surah)
{
    if (ensureService())
        follow(m_service->repeatAyah(surah, m_ayah, kRepeatTimes));
}

void AudioRecitationPanel::playFromAyah(int surah)
{
    if (ensureService())
        follow(m_service->playFromAyah(surah, m_ayah, kEachAyah));
}

// Both ends of the range are inclusive, hence the - 1: from ayah 5 a length of 3 would cover 5 to
// 7.
void AudioRecitationPanel::playPassage(int surah)
{
    if (!ensureService())
        return;
    QuranPassageOptions options;
    options.repeatCount = kPassageRepeats;
    options.gap = QuranRepeatGap::seconds(kPassageGapSeconds);
    options.talqeen = QuranTalqeen::fromPercent(kTurnPercent);
    follow(m_service->playAyahRange({surah, m_ayah, m_ayah + kPassageLength - 1}, options));
}

void AudioRecitationPanel::playPassageList(int surah)
{
    if (!ensureService())
        return;
    QuranPassageOptions options;
    options.repeatCount = kPassageRepeats;
    options.gap = QuranRepeatGap::seconds(kPassageGapSeconds);
    // Splits the range used by playPassage() into its first ayah and the rest, to exercise the
    // list form. kPassageLength must be at least 2, or the second range would end before it
    // starts.
    follow(m_service->playAyahRanges({{surah, m_ayah, m_ayah}, {surah, m_ayah + 1, m_ayah + kPassageLength - 1}},
                                     options));
}

// Sets only the talqeen option; repeat count and gap keep the defaults of QuranPassageOptions,
// unlike in playPassage().
void AudioRecitationPanel::playTurns(int surah)
{
    if (!ensureService())
        return;
    QuranPassageOptions options;
    options.talqeen = QuranTalqeen::fromPercent(kTurnPercent);
    follow(m_service->playAyahRange({surah, m_ayah, m_ayah + kPassageLength - 1}, options));
}

void AudioRecitationPanel::endRepeat()
{
    if (ensureService())
        follow(m_service->endRepeat());
}

} // namespace sq
