// Stream recovery of QuranAudioService: a streamed surah that breaks (a player error, a
// stream that stalls in buffering or ends before its last ayah) is retried from where the
// listener was, after growing delays, at once when the surah was downloaded meanwhile; six
// attempts, then the place message. Also the failure path every error ends in.

#include "packages/quran_audio/quran_audio_service.h"

#include "core/audio/session_safe_audio_player.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_messages.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

namespace sq {

using namespace std::chrono_literals;
namespace msg = audio_messages;

namespace {

// The waits before attempt 1..6.
constexpr qint64 kRecoveryDelaysMs[] = {1000, 2000, 4000, 8000, 15000, 30000};
// Taken from the table's length, so m_recoveryAttempt stays a valid index from 0 to 5 while below
// it. The six waits add up to 60 s.
constexpr qint64 kRecoveryAttempts = static_cast<qint64>(std::size(kRecoveryDelaysMs));
constexpr qint64 kStallMs = 30000;
// Played this far past the place it resumed at, a recovered stream counts as healthy.
constexpr AudioDuration kRecoverySettles = 20s;
// The lost place lies this much before the last known one.
constexpr AudioDuration kLostLead = 1500ms;

// The type of a stored exception can only be tested by rethrowing it; a null pointer or another
// type gives false.
bool isAbortOfPlatform(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const AudioPlatformException& e) {
        return e.code() == QLatin1String("abort");
    } catch (...) {
    }
    return false;
}

} // namespace

void QuranAudioService::fail(const QString& message)
{
    // A recovery's own attempts report through their exceptions.
    if (m_recovery)
        return;
    // Noted first, while m_state still holds the status from before the failure, which
    // noteResumePoint checks.
    noteResumePoint();
    cancelWait();
    resetCycle();
    emitChange({.status = QuranPlaybackStatus::error, .errorMessage = message, .repeatRemaining = 0, .repeatCount = 0});
}

AudioDuration QuranAudioService::lostAt() const
{
    // The larger of the published and the player's position counts, so a player that has already
    // fallen back to zero does not lose the place. A known 61 s gives 59.5 s; a known 1 s gives 0,
    // not a negative position.
    const AudioDuration known = std::max(m_state.position, m_player->position());
    return std::max(known - kLostLead, AudioDuration{0});
}

void QuranAudioService::onPlaybackError(std::exception_ptr error)
{
    // During a recovery the running attempt deals with its own failures, so a player error here
    // must not start a second one.
    if (isAbortOfPlatform(error) || m_recovery)
        return;
    cancelStallWatch();
    const QuranPlaybackStatus s = m_state.status;
    // Loading and buffering count as playing, so a stream that breaks while it waits for data
    // plays on once recovered.
    const bool wasPlaying = m_player->playing() || s == QuranPlaybackStatus::playing
        || s == QuranPlaybackStatus::loading || s == QuranPlaybackStatus::buffering;
    const bool loaded = !m_loading && m_loadedSurah;
    if (loaded)
        m_sourceBroken = true;
    // Only a loaded stream with a transient error is retried. A local file, a surah still loading
    // or a lasting error goes straight to fail.
    if (loaded && m_loadedKind == QuranAudioSourceKind::streamUrl && msg::isTransient(error)) {
        beginRecovery(snapshotOf(*m_loadedSurah, wasPlaying, lostAt()), msg::playerErrorMessage(error));
        return;
    }
    fail(msg::playerErrorMessage(error));
}

// The shared snapshot is also the identity of this recovery: timers and coroutines compare their
// pointer with m_recovery and quit when it was dropped or replaced. m_recoveryAttempt is not reset
// here, so a stream that breaks again before settleRecovery clears the count goes on with the
// longer waits.
void QuranAudioService::beginRecovery(VoiceSnapshot snapshot, const QString& reason)
{
    cancelWait();
    auto kept = std::make_shared<const VoiceSnapshot>(std::move(snapshot));
    m_recovery = kept;
    m_recoveryReason = reason;
    m_sourceBroken = true;
    if (m_sources)
        m_sources->forgetStreamHop(kept->voiceId, kept->surah);
    emitChange({.status = QuranPlaybackStatus::buffering, .surahNumber = kept->surah, .reconnecting = true,
                .clearError = true});
    emit recoveryChanged();
    scheduleRecoveryAttempt();
}

// Has a value only while a wait is running, not during the attempt itself.
std::optional<qint64> QuranAudioService::recoveryDueAt() const
{
    if (!m_recovery || !m_recoveryTimer.isActive())
        return std::nullopt;
    return m_recoveryDueAt;
}

CoFuture<void> QuranAudioService::scheduleRecoveryAttempt()
{
    if (!m_recovery)
        co_return;
    if (m_recoveryAttempt >= kRecoveryAttempts) {
        giveUpRecovery();
        co_return;
    }
    // Read before the count is raised: the first call waits 1000 ms, the sixth 30000 ms, and a
    // seventh gives up above.
    qint64 delay = kRecoveryDelaysMs[m_recoveryAttempt];
    ++m_recoveryAttempt;
    const std::shared_ptr<const VoiceSnapshot> snapshot = m_recovery;
    std::optional<QString> local;
    try {
        if (m_sources)
            local = co_await awaitWhile(m_life, m_sources->getLocalSurahPath(snapshot->voiceId, snapshot->surah));
    } catch (...) {
        // A failed lookup counts as not downloaded, so the ordinary delay stands.
        local.reset();
    }
    // The recovery may have been dropped or replaced during the lookup; arming the timer then
    // would revive it.
    if (m_recovery != snapshot)
        co_return;
    // Downloaded meanwhile: no reason to wait.
    if (local && !local->trimmed().isEmpty())
        delay = 0;
    m_recoveryTimer.cancel();
    m_recoveryDueAt = m_clock->nowMs() + delay;
    // Even a delay of 0 goes through the timer, so each attempt enters the playback queue the same
    // way.
    m_recoveryTimer = m_clock->singleShot(delay, this, [this, snapshot] {
        // Cleared before the signal, so a listener that asks recoveryDueAt finds no wait left.
        m_recoveryTimer = {};
        if (m_recovery != snapshot)
            return;
        emit recoveryChanged();
        enqueuePlayback([this, snapshot] { return attemptRecovery(snapshot).future(); });
    });
    emit recoveryChanged();
}

// Puts the repeat and passage state back as it was at the break, so an attempt does not start from
// what an earlier one left.
void QuranAudioService::restoreCycleFrom(const VoiceSnapshot& snapshot)
{
    CycleState& c = m_cycle;
    c.unit = snapshot.unit;
    c.passageStart = snapshot.passageStart;
    c.passageEnd = snapshot.passageEnd;
    c.ranges = snapshot.ranges;
    c.rangeIndex = snapshot.rangeIndex;
    c.repeatRemaining = snapshot.repeatRemaining;
    c.repeatCount = snapshot.repeatCount;
    c.eachAyah = snapshot.eachAyah;
    c.walkEnd = snapshot.walkEnd;
    c.passageRemaining = snapshot.passageRemaining;
    c.passageGap = snapshot.passageGap;
    c.talqeen = snapshot.talqeen;
    c.stopAtUnitEnd = snapshot.stopAtUnitEnd;
}

// Reloads the surah, seeks to the lost place and, on success, publishes the state the listener
// had. After each group of awaits the snapshot and intent are checked again, so newer playback is
// not overwritten.
CoFuture<void> QuranAudioService::attemptRecovery(std::shared_ptr<const VoiceSnapshot> snapshot)
{
    if (m_recovery != snapshot)
        co_return;
    // Raised directly: taking an intent the ordinary way would drop the recovery.
    const qint64 intent = ++m_intent;
    restoreCycleFrom(*snapshot);
    // With no loaded surah, noteResumePoint and followResumePoint leave the resume point alone
    // during the load.
    m_loadedSurah.reset();
    bool failed = false;
    try {
        co_await awaitWhile(m_life, loadSurah(snapshot->surah, intent, false).future());
        if (m_recovery != snapshot || !current(intent))
            co_return;
        if (!snapshot->unit && !snapshot->passageStart)
            m_advanceGate.forgetKey();
        co_await awaitWhile(m_life, loadSurahTimingsIfAvailable(snapshot->surah).future());
        co_await awaitWhile(m_life, seek(snapshot->position).future());
        if (m_recovery != snapshot || !current(intent))
            co_return;
    } catch (const QuranAudioException&) {
        failed = true;
    }
    if (failed) {
        if (m_recovery != snapshot)
            co_return;
        // A missing file or an engine refusal will not mend by waiting.
        if (!m_loadingStream) {
            giveUpRecovery();
            co_return;
        }
        emitChange({.status = QuranPlaybackStatus::buffering, .reconnecting = true, .clearError = true});
        // The count was raised when this attempt was scheduled, so the next wait is the longer
        // one, such as 2000 ms after the first failure.
        scheduleRecoveryAttempt();
        co_return;
    }
    republishMediaItem();
    // Cleared before playback starts, because fail stays silent while m_recovery is set. The
    // attempt count is kept until the stream has proved itself in settleRecovery.
    m_recovery.reset();
    m_recoveredAt = snapshot->position;
    emitChange({.status = snapshot->wasPlaying ? QuranPlaybackStatus::playing : QuranPlaybackStatus::paused,
                .surahNumber = snapshot->surah, .ayahNumber = snapshot->ayah,
                .repeatRemaining = m_cycle.repeatRemaining, .repeatCount = m_cycle.repeatCount,
                .reconnecting = false, .clearAyah = !snapshot->ayah, .clearError = true});
    emit recoveryChanged();
    if (snapshot->wasPlaying) {
        try {
            co_await awaitWhile(m_life, playOrFail(intent).future());
        } catch (const QuranAudioException&) {
            // Published already.
        }
    }
}

void QuranAudioService::giveUpRecovery()
{
    if (!m_recovery)
        return;
    const std::shared_ptr<const VoiceSnapshot> snapshot = m_recovery;
    // Must come before fail, which would otherwise return without publishing the message. The
    // local pointer keeps the snapshot alive for the lines below.
    m_recovery.reset();
    m_recoveryAttempt = 0;
    m_recoveryTimer.cancel();
    m_sourceBroken = true;
    // A failed attempt may have left this empty, since attemptRecovery clears it before loading.
    if (!m_loadedSurah)
        m_loadedSurah = snapshot->surah;
    // The resume point stays as it was: the source is broken.
    fail(msg::recoveryGivenUp(m_recoveryReason, snapshot->ayah, snapshot->surah));
    // The error state set by fail does not touch the reconnecting flag, so it is cleared
    // separately.
    emitChange({.reconnecting = false});
    emit recoveryChanged();
    if (m_player->playing()) {
        try {
            m_player->pause();
        } catch (...) {
        }
    }
}

// Ends a recovery without an error, unlike giveUpRecovery. Pending steps notice that m_recovery
// has changed and stop.
void QuranAudioService::dropRecovery()
{
    if (!m_recovery)
        return;
    m_recovery.reset();
    m_recoveryAttempt = 0;
    m_recoveryTimer.cancel();
    if (m_state.reconnecting)
        emitChange({.reconnecting = false});
    emit recoveryChanged();
}

void QuranAudioService::settleRecovery(AudioDuration position)
{
    // A stream resumed at 59.5 s settles once it passes 79.5 s; a later break then starts again
    // with the 1000 ms wait.
    if (m_recoveredAt && !m_recovery && position > *m_recoveredAt + kRecoverySettles) {
        m_recoveredAt.reset();
        m_recoveryAttempt = 0;
    }
}

void QuranAudioService::watchForStall(bool playing, AudioProcessingState state)
{
    if (!(playing && state == AudioProcessingState::buffering && m_loadedKind == QuranAudioSourceKind::streamUrl
          && !m_recovery)) {
        cancelStallWatch();
        return;
    }
    // Further buffering reports must not restart the 30 s, or a stalled stream that keeps
    // reporting would never time out.
    if (m_stallTimer.isActive())
        return;
    const std::optional<int> surah = m_loadedSurah;
    m_stallTimer = m_clock->singleShot(kStallMs, this, [this, surah] {
        m_stallTimer = {};
        // Checked again when the time is up: the timeout is raised only if the same surah is still
        // meant to play and still buffering. It then takes the same path as a player error.
        if (m_loadedSurah == surah && m_player->playing()
            && m_player->processingState() == AudioProcessingState::buffering)
            onPlaybackError(std::make_exception_ptr(AudioTimeout(QStringLiteral("the stream stalled (30 s)"))));
    });
}

void QuranAudioService::cancelStallWatch()
{
    m_stallTimer.cancel();
    m_stallTimer = {};
}

} // namespace sq
