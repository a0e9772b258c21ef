/*
 * Makes two delayed offers on the reader screen: to continue a stopped recitation, and to delete
 * leftover audio. Starting arms a timer for each, and the conditions are checked when the timer
 * fires, not when it is armed. The resume offer gets one try per start, while a leftover offer
 * that comes at a bad moment is scheduled again. The cleanup question is held as a promise in
 * m_leftoverAnswer, which is settled by an answer, a newer question or the end of the screen.
 */
#include "features/quran/reader/reader_resume_offers.h"

#include "core/async/on_ui_thread.h"
#include "core/numerals/numerals.h"
#include "features/quran/reader/reader_recitation_audio.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_service.h"

namespace sq {

namespace {

// Set once the resume offer was shown in this process.
bool resumeOfferShownFlag = false;

} // namespace

ReaderResumeOffers::ReaderResumeOffers(ReaderRecitationAudio& audio, Ports ports, QObject* parent)
    : QObject(parent)
    , m_audio(audio)
    , m_ports(std::move(ports))
    , m_clock(m_ports.clock ? *m_ports.clock : Clock::system())
{
}

// Does the same clearing as dispose, for an object destroyed without it. After dispose the promise
// is already null and the block is skipped.
ReaderResumeOffers::~ReaderResumeOffers()
{
    m_life.end();
    m_resumeTimer.cancel();
    m_leftoverTimer.cancel();
    if (auto answer = std::exchange(m_leftoverAnswer, nullptr)) {
        // Cancelled before it is finished, so whoever waits sees a cancelled question and not an
        // answer of false.
        answer->future().cancel();
        answer->finish();
    }
}

bool ReaderResumeOffers::resumeOfferShown()
{
    return resumeOfferShownFlag;
}

void ReaderResumeOffers::resetForTesting()
{
    resumeOfferShownFlag = false;
}

void ReaderResumeOffers::start()
{
    // Must come first, because scheduleLeftoverOffer returns at once while this is set. It also
    // lets the object start again after dispose.
    m_disposed = false;
    m_resumeTimer.cancel();
    m_resumeTimer = m_clock.singleShot(kResumeOfferMs, this, [this] { maybeOfferResume(); });
    connect(&m_audio, &ReaderRecitationAudio::leftoversChanged, this, &ReaderResumeOffers::scheduleLeftoverOffer,
            Qt::UniqueConnection);
    scheduleLeftoverOffer();
}

void ReaderResumeOffers::dispose()
{
    m_disposed = true;
    m_resumeTimer.cancel();
    m_leftoverTimer.cancel();
    disconnect(&m_audio, &ReaderRecitationAudio::leftoversChanged, this, &ReaderResumeOffers::scheduleLeftoverOffer);
    // An unanswered question goes with the screen (the offer ends without deleting).
    if (auto answer = std::exchange(m_leftoverAnswer, nullptr)) {
        answer->future().cancel();
        answer->finish();
    }
}

// Only a route known to be covered holds an offer back; with no port or no answer the reader
// counts as current.
bool ReaderResumeOffers::routeMissingOrCurrent() const
{
    const std::optional<bool> current = m_ports.routeCurrent ? m_ports.routeCurrent() : std::nullopt;
    return !current || *current;
}

// With an ayah, the text names the surah and the ayah number in the chosen numerals; without one,
// it names only the surah.
QString ReaderResumeOffers::resumeText(int surah, std::optional<int> ayah)
{
    const QString name = QuranAudioService::surahNameOf(surah);
    const QString place = ayah ? QStringLiteral("عند سورة ") + name + QStringLiteral("، الآية ")
                                     + formatNumerals(QString::number(*ayah))
                               : QStringLiteral("في سورة ") + name;
    return QStringLiteral("توقفت التلاوة ") + place;
}

void ReaderResumeOffers::maybeOfferResume()
{
    if (resumeOfferShownFlag || m_disposed || !mounted() || flag(m_ports.guideRunning) || !routeMissingOrCurrent())
        return;
    const std::optional<QuranResumeOffer> offer = m_audio.hasPlayer() ? m_audio.resumeOffer() : std::nullopt;
    if (!offer)
        return;
    // Set only once there is an offer, so a try that found none leaves the chance to a later
    // start.
    resumeOfferShownFlag = true;
    ToastRequest toast{resumeText(offer->surah, offer->ayah), kHeadphonesIcon, kResumeToastMs};
    toast.actionLabel = continueLabel();
    // The toast may outlive this object, so the action holds a guarded pointer and a late tap does
    // nothing. Surah and ayah are copied for the same reason.
    toast.onAction = [self = QPointer<ReaderResumeOffers>(this), surah = offer->surah, ayah = offer->ayah] {
        if (self)
            self->continueListening(surah, ayah);
    };
    if (m_ports.toast)
        m_ports.toast(toast);
}

QFuture<void> ReaderResumeOffers::continueListening(int surah, std::optional<int> ayah)
{
    return continueBody(surah, ayah).future();
}

// Moves the page first, then starts following, and only then the sound, so the reader is in place
// when playback begins. Without a region the jump is skipped and the recitation still starts.
CoFuture<void> ReaderResumeOffers::continueBody(int surah, std::optional<int> ayah)
{
    if (!m_audio.hasPlayer())
        co_return;
    std::optional<LibyanAyahRegion> region;
    // An offer without an ayah looks up ayah 1, the start of the surah.
    if (m_ports.ayahRegion)
        region = co_await awaitWhile(m_life, onUiThread(m_ports.ayahRegion(surah, ayah.value_or(1))));
    if (!mounted())
        co_return;
    if (region && m_ports.jumpTo)
        co_await awaitWhile(m_life, onUiThread(m_ports.jumpTo(region->startPage())));
    if (m_ports.followNewRecitation)
        m_ports.followNewRecitation();
    // Only the engine's own exception becomes a toast; other failures leave through the future.
    std::optional<QString> refused;
    try {
        co_await awaitWhile(m_life, onUiThread(m_audio.resumeOrPlaySurahAsSaved(surah)));
    } catch (const QuranAudioException& audio) {
        refused = audio.message();
    }
    if (refused && mounted() && m_ports.toast)
        m_ports.toast({*refused, kInfoIcon});
}

void ReaderResumeOffers::scheduleLeftoverOffer()
{
    if (m_disposed)
        return;
    // Each change restarts the wait, so several changes in quick succession lead to one check,
    // kLeftoverRetryMs after the last.
    m_leftoverTimer.cancel();
    m_leftoverTimer = m_clock.singleShot(kLeftoverRetryMs, this, [this] { leftoverTimerFired(); });
}

// Nothing left to offer ends the matter until the leftovers change again, whereas a running guide,
// a hidden reader or a covering route only puts it off by another wait.
void ReaderResumeOffers::leftoverTimerFired()
{
    if (m_disposed || !mounted() || !m_audio.hasDownloads() || !m_audio.leftovers())
        return;
    const bool inView = !m_ports.inView || m_ports.inView();
    if (!flag(m_ports.guideRunning) && inView && routeMissingOrCurrent()) {
        if (m_ports.offerLeftoverCleanup)
            m_ports.offerLeftoverCleanup();
        return;
    }
    scheduleLeftoverOffer();
}

QFuture<bool> ReaderResumeOffers::askLeftoverCleanup(const QString& megabytes, const QString& reciter)
{
    // An earlier question still open is answered with false, so its caller is not left waiting
    // when the new one takes its place.
    if (auto earlier = std::exchange(m_leftoverAnswer, nullptr)) {
        earlier->addResult(false);
        earlier->finish();
    }
    m_leftoverAnswer = std::make_shared<QPromise<bool>>();
    m_leftoverAnswer->start();
    // Taken before the signal, because a listener may answer at once, and that empties
    // m_leftoverAnswer.
    QFuture<bool> answer = m_leftoverAnswer->future();
    emit leftoverCleanupAsked(megabytes, reciter);
    return answer;
}

void ReaderResumeOffers::answerLeftoverCleanup(bool remove)
{
    // The exchange empties the member, so a second answer, or one given with no question open,
    // does nothing.
    if (auto answer = std::exchange(m_leftoverAnswer, nullptr)) {
        answer->addResult(remove);
        answer->finish();
    }
}

} // namespace sq
