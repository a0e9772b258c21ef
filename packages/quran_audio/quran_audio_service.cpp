/*
 * Plays surahs through one audio player and publishes the resulting state. Play and resume
 * commands are queued on a chain, where a body starts after the previous command has ended; pause,
 * stop, seek and speed act at once. A command that takes playback over raises an intent number,
 * and coroutines check theirs after waits to learn whether they were overtaken. The player's
 * signals feed back into the state, end units and passages, and move the queue on when a surah
 * completes.
 */
#include "packages/quran_audio/quran_audio_service.h"

#include "core/audio/mpv_audio_player.h"
#include "core/audio/session_safe_audio_player.h"
#include "core/platform/debug_log.h"
#include "packages/quran_audio/qaloon_defaults_table.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_messages.h"
#include "packages/quran_audio/quran_audio_metadata_repository.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

#include <QtCore/QFileInfo>

#include <algorithm>

namespace sq {

using namespace std::chrono_literals;
namespace msg = audio_messages;

namespace {

constexpr std::chrono::milliseconds kStreamOpenLimit = 20s;
// Shorter than the usual limit because an older local copy is at hand to try when the stream does
// not open.
constexpr std::chrono::milliseconds kStreamOpenLimitWithFallback = 10s;
constexpr std::chrono::milliseconds kFileOpenLimit = 12s;
constexpr qint64 kSeekLimitMs = 8000;
constexpr qint64 kSessionSwitchLimitMs = 2000;
constexpr qint64 kShortestLocalFile = 8192;

// Rethrowing is how the type inside an exception pointer is tested. Types derived from E match
// too, and a null pointer gives false.
template <class E>
bool holdsError(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const E&) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace

QuranAudioService::QuranAudioService(QObject* parent)
    : QObject(parent)
{
    // No timings or sources are supplied on this path; loadSurah checks for missing sources and
    // throws.
    construct({});
}

QuranAudioService::QuranAudioService(QuranAudioMetadataRepository& timings, QuranAudioSourceProvider& sources,
                                     QObject* parent)
    : QuranAudioService(timings, sources, Ports{}, parent)
{
}

QuranAudioService::QuranAudioService(QuranAudioMetadataRepository& timings, QuranAudioSourceProvider& sources,
                                     Ports ports, QObject* parent)
    : QObject(parent)
    , m_timingsRepo(&timings)
    , m_sources(&sources)
{
    construct(std::move(ports));
}

QuranAudioService::~QuranAudioService()
{
    // Waiting commands are dropped, not resumed, from here on.
    m_life.end();
    // Raising the intent marks work in flight as overtaken, and the timers are cancelled so that
    // their callbacks do not run during teardown.
    ++m_intent;
    m_fadeTimer.cancel();
    m_recoveryTimer.cancel();
    m_stallTimer.cancel();
    // Disconnected before it is destroyed, so signals sent while the player shuts down do not
    // reach the handlers of this object.
    if (m_player)
        m_player->disconnect(this);
    m_player.reset();
}

QString QuranAudioService::defaultVoiceId()
{
    return QString::fromUtf16(qaloon_defaults::kRows[0].id);
}

void QuranAudioService::construct(Ports ports)
{
    // The clock is borrowed, not owned, so a clock passed in must outlive the service. The player
    // and session from the ports are moved in and owned.
    m_clock = ports.clock ? ports.clock : &Clock::system();
    m_voiceId = defaultVoiceId();
    m_chain = doneFuture();
    std::unique_ptr<AudioPlayer> base = ports.player ? std::move(ports.player) : std::make_unique<MpvAudioPlayer>();
    // The signals below are connected to this wrapper, not to the player inside it.
    m_player = std::make_unique<SessionSafeAudioPlayer>(std::move(base));
    m_player->setBuffering(AudioBufferingSettings{});
    m_session = ports.session ? std::move(ports.session) : std::make_unique<DesktopAudioSession>();
    // Both records get the voice directly and without a signal; otherwise they would lack it until
    // the first published change.
    m_state.voiceId = m_voiceId;
    m_snapshot.voiceId = m_voiceId;

    connect(m_player.get(), &AudioPlayer::positionChanged, this, &QuranAudioService::onPosition);
    connect(m_player.get(), &AudioPlayer::bufferedPositionChanged, this,
            [this](AudioTime at) { emitChange({.bufferedPosition = at}); });
    connect(m_player.get(), &AudioPlayer::durationChanged, this, [this](std::optional<AudioTime> duration) {
        // A report without a duration keeps the last one.
        if (duration)
            emitChange({.duration = duration});
    });
    connect(m_player.get(), &AudioPlayer::playerStateChanged, this, &QuranAudioService::onPlayerState);
    connect(m_player.get(), &AudioPlayer::playbackError, this, &QuranAudioService::onPlaybackError);
    m_session->configureForMusic();
    m_art = std::make_unique<QuranAudioArt>(ports.http, this);
    connect(m_art.get(), &QuranAudioArt::fetched, this, [this](const QString& voice, bool downloaded) {
        // Fetched art: the item of the voice's loaded surah is prepared again with it.
        if (downloaded && m_loadedSurah && voice == m_voiceId)
            prepareMediaItem(*m_loadedSurah, QStringLiteral("سورة ") + surahNameOf(*m_loadedSurah), m_state.ayahNumber);
    });
}

AudioPlayer& QuranAudioService::player() const
{
    return *m_player;
}

void QuranAudioService::setContinueToNextSurah(bool on)
{
    if (on == m_continueToNextSurah)
        return;
    m_continueToNextSurah = on;
    emit continueToNextSurahChanged();
}

// --- publication -------------------------------------------------------------------------

QuranStateFacts QuranAudioService::facts(QuranPlaybackStatus status, std::optional<AudioDuration> position)
{
    // The status and position passed in are those the change is about to bring, so the step flags
    // match the state being published and not the one before it.
    QuranStateFacts f;
    f.voiceId = m_voiceId;
    f.queue = m_queue.items();
    f.queueIndex = m_queue.currentIndex();
    f.repeatMode = m_queue.repeatMode();
    f.shuffle = m_queue.shuffle();
    f.playingOutdatedCopy = m_outdatedCopyLoaded && m_loadedSurah.has_value();
    f.talqeenActive = m_cycle.talqeen.isOn();
    f.canStepBack = canStepAyah(-1, status, position);
    f.canStepForward = canStepAyah(+1, status, position);
    return f;
}

// Replaces the state as a whole, without a merge and without refreshing the queue snapshot.
void QuranAudioService::setStateForTesting(const QuranAudioPlaybackState& state)
{
    m_state = state;
    emit stateChanged();
}

void QuranAudioService::emitChange(const QuranStateChange& change)
{
    // Nothing is published once the destructor has ended the life token.
    if (!m_life.alive())
        return;
    // The state is replaced before the signal, so a slot that reads it sees the new value. The
    // queue snapshot is built afterwards from that merged state.
    m_state = mergePlaybackState(m_state, change, facts(change.status.value_or(m_state.status), change.position));
    emit stateChanged();
    publishQueueSnapshot();
}

void QuranAudioService::publishQueueSnapshot()
{
    QuranQueueSnapshot next;
    next.items = m_queue.items();
    next.currentIndex = m_queue.currentIndex();
    next.repeatMode = m_queue.repeatMode();
    next.shuffle = m_queue.shuffle();
    next.status = m_state.status;
    next.voiceId = m_state.voiceId;
    next.surahNumber = m_state.surahNumber;
    next.duration = m_state.duration;
    next.errorMessage = m_state.errorMessage;
    // The snapshot has no position, so ordinary position reports end here and do not wake the
    // queue's views.
    if (next == m_snapshot)
        return;
    m_snapshot = std::move(next);
    emit queueSnapshotChanged();
}

// --- the chain ---------------------------------------------------------------------------

CoFuture<void> QuranAudioService::runAfter(QuranAudioService* self, QFuture<void> previous, qint64 stops,
                                           std::function<QFuture<void>()> body, bool evenAfterStop)
{
    // The wait is inside a try because the previous command's failure belongs to its own caller.
    try {
        co_await awaitWhile(self->m_life, previous);
    } catch (...) {
        // A failed command never stops the chain.
    }
    // The user stopped after this command was asked for: it ends without playing.
    if (self->m_stopGeneration != stops && !evenAfterStop)
        co_return;
    // The body is called here and not when the command was asked for, so it works on the state its
    // predecessor left behind.
    co_await awaitWhile(self->m_life, body());
}

// The stop count is read at the moment of asking. If three commands wait with count 4 and stop
// raises it to 5, those three end without running their bodies unless they were queued with
// evenAfterStop; a command asked for later carries 5 and runs.
QFuture<void> QuranAudioService::enqueuePlayback(std::function<QFuture<void>()> body, bool evenAfterStop)
{
    // The chain and the caller each follow a future of their own: a future keeps only one
    // continuation.
    auto [forCaller, forChain] = forkFuture(runAfter(this, m_chain, m_stopGeneration, std::move(body), evenAfterStop).future());
    m_chain = forChain;
    return forCaller;
}

// Pending recovery is dropped first, so it does not compete with the new command. Coroutines
// holding an older number find that they are no longer current.
qint64 QuranAudioService::takeIntent()
{
    dropRecovery();
    return ++m_intent;
}

void QuranAudioService::resetCycle()
{
    // The timer is part of the record that the next line replaces, so it is cancelled while it can
    // still be reached.
    m_cycle.waitTimer.cancel();
    m_cycle = CycleState{};
}

// The four fields describe one open source and are cleared together. The timings stay, because
// loadSurahTimingsIfAvailable can reuse them when the same surah is opened again in the same
// voice.
void QuranAudioService::forgetOpenSource()
{
    m_loadedSurah.reset();
    m_loadedKind.reset();
    m_loadedSource.reset();
    m_outdatedCopyLoaded = false;
}

// The timings, their surah and the entry points belong together, since timingForPosition looks a
// position up in both lists at once.
void QuranAudioService::forgetTimings()
{
    ++m_timingsGeneration;
    m_timings.reset();
    m_timingsSurah.reset();
    m_entryPoints.clear();
}

// Takes its text from the published state, so the error must be published before this is called.
void QuranAudioService::throwPublished()
{
    throw QuranAudioException(m_state.errorMessage.value_or(msg::kAudioFailed));
}

CoFuture<void> QuranAudioService::haltActivePlayback()
{
    cancelWait();
    if (m_player->playing())
        co_await awaitWhile(m_life, m_player->pause());
}

// --- loading -----------------------------------------------------------------------------

CoFuture<bool> QuranAudioService::loadSurah(int surah, qint64 intent, bool outdatedFallback)
{
    // Gives false when the player already holds the wanted source and true otherwise. True also
    // covers an opening interrupted by a newer command, so callers must check the intent before
    // relying on the source. A source that fails to open is published as an error and then thrown.
    m_loadingStream = false;
    if (!m_sources)
        throw QuranAudioException(QStringLiteral("no recitation sources"));
    // Copied because the current voice can change during the waits below, while the later calls
    // must name the voice that was resolved.
    const QString voice = m_voiceId;
    const ResolvedSurahAudioSource resolved = co_await awaitWhile(m_life, m_sources->resolveSurahAudioSource(voice, surah));
    // A player that has gone idle does not count as holding its source, so the surah is opened
    // again.
    const bool playerHolds = m_player->hasSource() && m_player->processingState() != AudioProcessingState::idle;

    // An older copy that is already open is kept when fallback is allowed and the same path is
    // still offered. Without this test each play command would try the stream again and interrupt
    // the copy.
    if (outdatedFallback && resolved.outdatedLocalPath && m_outdatedCopyLoaded && m_loadedSurah == surah
        && m_loadedSource == resolved.outdatedLocalPath && !m_sourceBroken && playerHolds) {
        emitChange({.duration = m_player->duration(), .sourceKind = QuranAudioSourceKind::localFile});
        co_return false;
    }
    const bool stream = resolved.kind == QuranAudioSourceKind::streamUrl;
    // Kind and key together identify the open source. If a surah was streamed and has since been
    // downloaded, the kind differs and the file is opened in its place.
    const QString key = stream ? resolved.info.remoteUrl : resolved.info.localPath.value_or(QString());
    if (m_loadedSurah == surah && !m_outdatedCopyLoaded && !m_sourceBroken && playerHolds
        && m_loadedKind == resolved.kind && m_loadedSource == key) {
        emitChange({.duration = m_player->duration(), .sourceKind = resolved.kind});
        co_return false;
    }

    emitChange({.status = QuranPlaybackStatus::loading, .surahNumber = surah, .clearAyah = true, .clearDuration = true,
                .clearError = true});
    // While this is set, onPlayerState publishes no status, so the states the player passes
    // through while opening do not replace the loading status. It must be cleared on success and
    // failure alike.
    m_loading = true;
    // Forgotten before the attempt, so a failed opening leaves no record of a source the player no
    // longer holds.
    forgetOpenSource();
    m_loadingStream = stream;

    std::optional<QString> message;
    // The exception is carried out of the handler because co_await is not allowed inside a catch
    // block, and the fallback below has to wait.
    std::exception_ptr failure;
    try {
        if (stream) {
            co_await awaitWhile(m_life, m_player->setSource(AudioSource::stream(resolved.uri),
                                                            resolved.outdatedLocalPath ? kStreamOpenLimitWithFallback
                                                                                       : kStreamOpenLimit));
        } else {
            const std::optional<QString>& path = resolved.info.localPath;
            if (!path || !QFileInfo::exists(*path))
                throw QuranAudioException(msg::kLocalMissing);
            const qint64 size = QFileInfo(*path).size();
            // A file of 8191 bytes is refused as incomplete and one of 8192 is passed to the
            // player.
            if (size < kShortestLocalFile)
                throw QuranAudioException(msg::localIncomplete(size));
            co_await awaitWhile(m_life, m_player->setSource(AudioSource::file(*path), kFileOpenLimit));
        }
        // Recorded after the player has accepted the source, so these fields describe something
        // that really opened.
        m_loadedSurah = surah;
        m_loadedKind = resolved.kind;
        m_loadedSource = key;
        m_sourceBroken = false;
        m_loadingStream = false;
        emitChange({.duration = m_player->duration(), .sourceKind = resolved.kind});
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // An interruption caused by a newer command leaves the message empty, and so the overtaken
        // load ends without showing an error.
        if (holdsError<AudioInterrupted>(failure)) {
            if (current(intent))
                message = msg::kLoadInterrupted;
        } else if (holdsError<QuranAudioException>(failure)) {
            message = msg::playerErrorMessage(failure);
            m_loadingStream = false;
        } else {
            message = msg::playerErrorMessage(failure);
        }
    }
    m_loading = false;

    // With fallback allowed, the older copy is tried and its own message replaces the stream's.
    // Without it, the message explains that ayah timings are not available for the saved copy.
    if (message && resolved.outdatedLocalPath) {
        m_sources->forgetStreamHop(voice, surah);
        if (outdatedFallback) {
            const std::optional<QString> fallback =
                co_await awaitWhile(m_life, loadOutdatedCopy(surah, *resolved.outdatedLocalPath, intent).future());
            message = fallback;
        } else {
            message = msg::kOutdatedNoTimings;
        }
        // No message from the fallback means that the copy opened or that a newer command
        // interrupted it.
        if (!message)
            co_return true;
    }
    if (!message) {
        // The status was set to loading above, so an error found here was published while the
        // source was opening. It is thrown with the text already shown.
        if (m_state.status == QuranPlaybackStatus::error)
            throwPublished();
        co_return true;
    }
    if (stream)
        m_sources->forgetStreamHop(voice, surah);
    fail(*message);
    throw QuranAudioException(*message);
}

CoFuture<std::optional<QString>> QuranAudioService::loadOutdatedCopy(int surah, QString path, qint64 intent)
{
    // Set again because loadSurah cleared it before calling. A failure is returned as text and not
    // published here; loadSurah does that.
    m_loading = true;
    std::optional<QString> message;
    std::exception_ptr failure;
    try {
        co_await awaitWhile(m_life, m_player->setSource(AudioSource::file(path), kFileOpenLimit));
    } catch (...) {
        failure = std::current_exception();
    }
    m_loading = false;
    if (!failure) {
        m_loadedSurah = surah;
        m_loadedKind = QuranAudioSourceKind::localFile;
        m_loadedSource = path;
        // This mark keeps timings from being used with the copy: timedSurahLoaded and
        // loadSurahTimingsIfAvailable both test it.
        m_outdatedCopyLoaded = true;
        m_sourceBroken = false;
        m_loadingStream = false;
        // The old recording does not match the current timings.
        ++m_timingsGeneration;
        m_timings.reset();
        m_timingsSurah.reset();
        m_entryPoints.clear();
        emitChange({.duration = m_player->duration(), .sourceKind = QuranAudioSourceKind::localFile});
    } else if (holdsError<AudioInterrupted>(failure)) {
        if (current(intent))
            message = msg::kLoadInterrupted;
    } else {
        message = msg::playerErrorMessage(failure);
    }
    co_return message;
}

// The general repository is dereferenced without a test, so the caller must know it is set, as
// loadSurahTimingsIfAvailable does.
QuranAudioMetadataRepository& QuranAudioService::metadataFor(const QString& voiceId) const
{
    if (m_tafsirTimings && isTafsirVoice(voiceId))
        return *m_tafsirTimings;
    return *m_timingsRepo;
}

// Timings are an addition to playback: an older copy, a voice without ayah timings or a failed
// request leaves the service without timings and lets the surah play.
CoFuture<void> QuranAudioService::loadSurahTimingsIfAvailable(int surah)
{
    auto drop = [this] { forgetTimings(); };
    if (m_outdatedCopyLoaded && m_loadedSurah == surah) {
        drop();
        co_return;
    }
    const QString voice = m_voiceId;
    const Recitation recitation = m_sources->getRecitation(voice);
    if (!recitation.isAyahTimed() || !m_timingsRepo) {
        drop();
        co_return;
    }
    // Reuse needs actual timings for this voice. When the last answer was none, m_timings is empty
    // and the sources are asked again.
    if (m_timingsSurah == surah && m_timings && m_timings->reciterId == voice)
        co_return;
    std::optional<SurahAyahTimings> answer;
    bool failed = false;
    try {
        answer = co_await awaitWhile(m_life, metadataFor(voice).getSurahTimings(voice, surah));
    } catch (...) {
        failed = true; // never reported: the surah plays without following
    }
    if (failed) {
        drop();
        co_return;
    }
    m_timings = answer;
    ++m_timingsGeneration;
    // Set even when the answer is none, so a recorded surah does not prove that timings exist;
    // timedSurahLoaded tests both.
    m_timingsSurah = surah;
    m_entryPoints = answer ? entryPointsOf(answer->ayahs, surah) : QList<AudioDuration>{};
    m_lookup.reset();
}

bool QuranAudioService::timedSurahLoaded() const
{
    // The voice is compared as well as the surah, because a switch of voice can leave timings of
    // the earlier one in place.
    return !(m_outdatedCopyLoaded && m_loadedSurah) && m_timings && m_loadedSurah && m_timingsSurah == m_loadedSurah
        && m_timings->reciterId == m_voiceId && !m_timings->ayahs.isEmpty();
}

std::optional<AudioDuration> QuranAudioService::heardAyahLength() const
{
    if (!m_state.ayahNumber || !timedSurahLoaded())
        return std::nullopt;
    const std::optional<AyahTiming> t = m_timings->timingForAyah(*m_state.ayahNumber);
    // An ayah whose end does not lie after its start has no usable length, and none is returned
    // instead of zero or a negative time.
    if (!t || t->start >= t->end)
        return std::nullopt;
    return t->end - t->start;
}

bool QuranAudioService::isTafsirVoice(const QString& id) const
{
    if (!m_sources)
        return false;
    const std::optional<Recitation> r = m_sources->recitationOrNull(id);
    return r && r->isTafsir;
}

bool QuranAudioService::holds(const QString& voiceId, int surah) const
{
    return voiceId == m_voiceId && m_loadedSurah == surah && m_state.status != QuranPlaybackStatus::idle;
}

// --- starting play -----------------------------------------------------------------------

CoFuture<void> QuranAudioService::playOrFail(qint64 intent)
{
    // The intent is checked again after each wait before playback starts, so a command overtaken
    // meanwhile ends quietly and does not start the player.
    if (!current(intent))
        co_return;
    co_await awaitWhile(m_life, setSessionActive(true));
    if (!current(intent))
        co_return;
    // The request for a fade serves one start. It is cleared before the wait so that a later start
    // does not fade again.
    if (m_fadeInNext) {
        m_fadeInNext = false;
        co_await awaitWhile(m_life, fadeIn(m_player->position()).future());
    }
    if (!current(intent))
        co_return;

    // play() finishes only when playback stops, so it is raced against a check queued right
    // after the call: an error by then fails this command; a later one is a playback error
    // of this intent, if it is still current.
    struct Race
    {
        bool settled = false;
        std::exception_ptr early;
    };
    // The record and the gate are shared because the player's continuation can run long after this
    // coroutine has ended.
    auto race = std::make_shared<Race>();
    auto gate = std::make_shared<QPromise<void>>();
    gate->start();
    // The first caller decides the outcome and opens the gate. A later caller gets false, which
    // tells the player's continuation that its error came after the start was accepted.
    auto settle = [race, gate](std::exception_ptr error) {
        if (race->settled)
            return false;
        race->settled = true;
        race->early = error;
        gate->finish();
        return true;
    };
    QPointer<QuranAudioService> self = this;
    const std::shared_ptr<const bool> alive = m_life.token();
    m_player->play()
        .then([settle, self, alive, intent](QFuture<void> done) {
            std::exception_ptr error;
            try {
                done.waitForFinished();
            } catch (...) {
                error = std::current_exception();
            }
            // settle is called first, so an early error goes to this command alone. A late one is
            // passed to onPlaybackError if the service still lives and the intent is current.
            if (!settle(error) && error && *alive && self && self->current(intent))
                self->onPlaybackError(error);
        })
        .onCanceled([settle] { settle(nullptr); });
    QMetaObject::invokeMethod(this, [settle] { settle(nullptr); }, Qt::QueuedConnection);
    co_await awaitWhile(m_life, gate->future());

    const std::exception_ptr failure = race->early;
    if (!failure) {
        if (current(intent))
            emitChange({.status = QuranPlaybackStatus::playing, .clearError = true});
        co_return;
    }
    if (holdsError<AudioInterrupted>(failure)) {
        // Stopped by a newer command: nothing is published, since the state now belongs to that
        // command.
        if (!current(intent))
            co_return;
        fail(msg::kPlayInterrupted);
    } else {
        fail(msg::playerErrorMessage(failure));
    }
    throwPublished();
}

// Finishes once the volume is down, not when the fade is over, so playback can begin silent while
// the timer raises the volume.
CoFuture<void> QuranAudioService::fadeIn(AudioDuration position)
{
    m_fadeTimer.cancel();
    const AudioDuration length = fadeLengthAt(position, timedSurahLoaded() ? &m_timings->ayahs : nullptr);
    // A fade shorter than one step has nothing to ramp, so full volume is set at once. This also
    // keeps the step count below at 1 or more.
    if (length < kFadeStep) {
        m_player->setVolume(1.0);
        co_return;
    }
    bool silenced = true;
    try {
        co_await awaitWhile(m_life, m_player->setVolume(0.0));
    } catch (...) {
        silenced = false;
    }
    // If the volume could not be lowered, no ramp is started and playback begins at the volume it
    // had.
    if (!silenced)
        co_return;
    fadeStep(0, static_cast<int>(length.count() / kFadeStep.count()));
}

// Each tick schedules the next through the same timer, so cancelling that timer ends the ramp.
// With 10 steps the first tick sets 0.1, the ninth 0.9, and the tenth sets exactly 1.0 and
// schedules no more.
void QuranAudioService::fadeStep(int step, int steps)
{
    m_fadeTimer = m_clock->singleShot(kFadeStep.count() / 1000, this, [this, step, steps] {
        const int next = step + 1;
        if (next >= steps) {
            m_player->setVolume(1.0);
            return;
        }
        m_player->setVolume(static_cast<double>(next) / steps);
        fadeStep(next, steps);
    });
}

// --- whole surahs ------------------------------------------------------------------------

void QuranAudioService::lineUpQueue(int surah)
{
    // A queue whose current item is this surah in this voice is left alone, which preserves the
    // rest of its list.
    if (const std::optional<QuranQueueItem> item = m_queue.current();
        item && item->surah == surah && item->reciterId == m_voiceId)
        return;
    if (m_continueToNextSurah) {
        QList<QuranQueueItem> all;
        all.reserve(114);
        for (int s = 1; s <= 114; ++s)
            all << QuranQueueItem{m_voiceId, s};
        // List indexes start at 0 and surahs at 1, so surah 3 starts at index 2.
        m_queue.replace(std::move(all), surah - 1);
    } else {
        m_queue.replace({QuranQueueItem{m_voiceId, surah}}, 0);
    }
}

QFuture<void> QuranAudioService::playSurah(int surah)
{
    // The body receives no place to resume from, so the surah starts at its beginning, and the
    // queue may be lined up again to match it.
    return enqueuePlayback([this, surah] { return playSurahBody(surah, false, std::nullopt).future(); });
}

CoFuture<void> QuranAudioService::playSurahBody(int surah, bool keepQueue, std::optional<ResumePlace> from)
{
    QuranAudioSourceProvider::checkSurah(surah);
    const std::optional<QuranQueueItem> queued = m_queue.current();
    const bool resumesQueued = from && queued && queued->surah == surah && queued->reciterId == m_voiceId;
    if (!keepQueue && !resumesQueued)
        lineUpQueue(surah);
    // Taken before the first wait, so older work is already overtaken while this command halts the
    // player and loads.
    const qint64 intent = takeIntent();
    resetCycle();
    co_await awaitWhile(m_life, haltActivePlayback().future());
    const bool opened = co_await awaitWhile(m_life, loadSurah(surah, intent, true).future());
    if (!current(intent))
        co_return;
    // Lets the completion of this surah advance the queue even if it was also the last one to do
    // so, as when the same surah is played twice.
    m_advanceGate.forgetKey();
    // A source that was already open may stand anywhere from its last use, so it is taken back to
    // the start. When resuming, the seek to the saved place does this instead.
    if (!from && !opened && m_player->position() > AudioTime{0})
        co_await awaitWhile(m_life, seek(AudioTime{0}).future());
    co_await awaitWhile(m_life, loadSurahTimingsIfAvailable(surah).future());
    if (from) {
        // The saved place is worked out after loading, because it depends on the timings and on
        // the duration the player now reports.
        const bool timed = timedSurahLoaded();
        const AudioDuration place = placeOf(from->position, from->ayah, timed ? &m_timings->ayahs : nullptr,
                                            timed ? &m_entryPoints : nullptr, m_player->duration());
        co_await awaitWhile(m_life, seek(place).future());
        m_fadeInNext = true;
        if (!current(intent))
            co_return;
    }
    publishMediaItem(QStringLiteral("سورة ") + surahNameOf(surah), std::nullopt, surah);
    if (!current(intent))
        co_return;
    const std::optional<AyahTiming> t = timingForPosition(m_player->position());
    // Either an ayah number is given or the clear flag is set, so an ayah from earlier playback
    // does not linger. Playing is published before the start itself; if that fails, playOrFail
    // publishes the error.
    emitChange({.status = QuranPlaybackStatus::playing, .surahNumber = surah, .ayahNumber = readerAyah(t),
                .repeatRemaining = 0, .repeatCount = 0, .clearAyah = !t, .clearError = true});
    co_await awaitWhile(m_life, playOrFail(intent).future());
}

CoFuture<void> QuranAudioService::advanceQuietly()
{
    // Read before the wait, because the queue may have moved by the time the failure is handled.
    const std::optional<QuranQueueItem> item = m_queue.current();
    try {
        co_await awaitWhile(m_life, playCurrentBody().future());
    } catch (const QuranAudioException&) {
        // Published already; the queue stays on the failed item, unless it is a broken
        // stream of the current voice, which recovery takes up from its start.
        if (item && item->reciterId == m_voiceId && lastLoadWasStream() && !m_recovery
            && m_state.status == QuranPlaybackStatus::error)
            beginRecovery(snapshotOf(item->surah, true, AudioDuration{0}), m_state.errorMessage.value_or(QString()));
    }
}

// --- transport ---------------------------------------------------------------------------

QFuture<void> QuranAudioService::pause()
{
    // Runs outside the chain, so a pause does not wait behind a command that is still loading.
    return pauseBody().future();
}

CoFuture<void> QuranAudioService::pauseBody()
{
    takeIntent();
    // The rest of a pending wait stays, so that resuming ends it.
    m_cycle.waitTimer.cancel();
    if (m_state.status == QuranPlaybackStatus::idle)
        co_return;
    // The resume point is noted while the player is still at the place being left.
    noteResumePoint();
    co_await awaitWhile(m_life, m_player->pause());
    // Ending the repeat wait in this change also clears its end time in the merge. The session is
    // released after the pause, since a release is skipped while the player plays.
    emitChange({.status = QuranPlaybackStatus::paused, .repeatWaiting = false});
    setSessionActive(false);
}

QFuture<void> QuranAudioService::resume()
{
    return enqueuePlayback([this] { return resumeBody().future(); });
}

CoFuture<void> QuranAudioService::resumeBody()
{
    try {
        // The cases go from most to least specific: a passage wait, a broken or missing source, an
        // ayah wait, a completed surah, then a plain pause. A player that is already playing is
        // left alone.
        if (m_cycle.passageWaiting) {
            m_cycle.passageWaiting = false;
            co_await awaitWhile(m_life, playQueuedRange(0).future());
            co_return;
        }
        const bool broken = m_state.status == QuranPlaybackStatus::error || m_sourceBroken;
        if (broken || !m_loadedSurah) {
            // A point saved in another voice is not used, and resume then does nothing.
            if (m_resumePoint && m_resumePoint->reciterId == m_voiceId) {
                const QuranResumePoint point = *m_resumePoint;
                // Clearing the loaded surah makes loadSurah open the source again instead of
                // keeping the broken one.
                if (broken)
                    m_loadedSurah.reset();
                co_await awaitWhile(m_life, playSurahBody(point.surah, false, placeOfPoint(point)).future());
            }
            co_return;
        }
        if (m_cycle.waitEntry || m_cycle.afterWait) {
            co_await awaitWhile(m_life, endWait(takeIntent()).future());
        } else if (m_player->processingState() == AudioProcessingState::completed) {
            // A completed player stands at its end, so it goes back to the start first. Forgetting
            // the key lets this second completion advance the queue.
            const qint64 intent = takeIntent();
            co_await awaitWhile(m_life, seek(AudioTime{0}).future());
            m_advanceGate.forgetKey();
            co_await awaitWhile(m_life, playOrFail(intent).future());
        } else if (!m_player->playing()) {
            co_await awaitWhile(m_life, playOrFail(takeIntent()).future());
        }
    } catch (const QuranAudioException&) {
        // The failure is published already.
    }
}

QFuture<void> QuranAudioService::stop()
{
    // Raised at once and not inside the chain, so commands already waiting there find a different
    // count and end without playing.
    ++m_stopGeneration;
    return stopBody().future();
}

CoFuture<void> QuranAudioService::stopBody()
{
    takeIntent();
    // The place is noted before the cycle, the queue and the open source are cleared below.
    noteResumePoint();
    cancelWait();
    resetCycle();
    m_queue.clear();
    m_advanceGate.reset();
    co_await awaitWhile(m_life, m_player->stop());
    forgetOpenSource();
    emitChange({.status = QuranPlaybackStatus::idle, .repeatRemaining = 0, .repeatCount = 0, .clearAyah = true,
                .clearError = true});
    setSessionActive(false);
}

// A seek that gets no answer within 8 seconds is logged and treated as finished, so it cannot hold
// up the commands queued behind it.
CoFuture<void> QuranAudioService::seek(AudioDuration position)
{
    const bool answered =
        co_await awaitWhile(m_life, withTimeLimit(m_player->seek(position), *m_clock, kSeekLimitMs, this));
    if (!answered)
        debugLog(QStringLiteral("[QuranAudioService] "),
                 QStringLiteral("seek to %1 ms went unanswered").arg(position.count() / 1000));
}

QFuture<void> QuranAudioService::seekToPosition(AudioDuration position)
{
    return seekBody(position).future();
}

QFuture<void> QuranAudioService::seekBy(AudioDuration offset)
{
    // Measured from the player's own position, since the published one may be older. The limits
    // are applied in seekBody.
    return seekBody(m_player->position() + offset).future();
}

CoFuture<void> QuranAudioService::seekBody(AudioDuration target)
{
    AudioDuration lower{0};
    std::optional<AudioDuration> upper = m_player->duration();
    // While a single unit plays, a seek stays inside it. If it runs from 10 s to 16 s, a target of
    // 20 s becomes 16 s and a target of 4 s becomes 10 s.
    if (m_cycle.unit) {
        lower = entryOf(*m_cycle.unit);
        upper = unitEnd(*m_cycle.unit);
    }
    target = std::max(target, lower);
    if (upper)
        target = std::min(target, *upper);
    // Read before the wait is cancelled. A seek made during a running wait ends it and starts
    // playing from the target.
    const bool waiting = m_cycle.waitTimer.isActive();
    if (m_cycle.waitPending())
        cancelRepeatWait();
    co_await awaitWhile(m_life, seek(target).future());
    if (waiting) {
        try {
            co_await awaitWhile(m_life, playOrFail(takeIntent()).future());
        } catch (const QuranAudioException&) {
            // Published already.
        }
    }
    // The unit takes precedence over a lookup, because a target at its end may already count as
    // the next ayah.
    const std::optional<AyahTiming> t = m_cycle.unit ? m_cycle.unit : timingForPosition(target);
    emitChange({.ayahNumber = readerAyah(t), .position = target, .clearAyah = !t, .clearError = true});
}

QFuture<void> QuranAudioService::setPlaybackSpeed(double speed)
{
    // Listeners receive the speed as asked for, while the player and the published state get the
    // clamped one.
    emit playbackSpeedRequested(speed);
    return speedBody(speed).future();
}

CoFuture<void> QuranAudioService::speedBody(double speed)
{
    const double clamped = std::clamp(speed, kMinSpeed, kMaxSpeed);
    co_await awaitWhile(m_life, m_player->setSpeed(clamped));
    emitChange({.playbackSpeed = clamped});
}

// --- the player's reports ----------------------------------------------------------------

std::optional<AyahTiming> QuranAudioService::timingForPosition(AudioDuration position)
{
    // The timings must be those of the loaded surah; after a change of surah the old ones may
    // still be held, and they would name wrong ayahs.
    if (!m_timings || !m_loadedSurah || m_timingsSurah != m_loadedSurah || m_timings->ayahs.isEmpty())
        return std::nullopt;
    const int index = m_lookup.indexAt(m_timings->ayahs, m_entryPoints, position);
    if (index < 0)
        return std::nullopt;
    return m_timings->ayahs.at(index);
}

std::optional<int> QuranAudioService::readerAyah(const std::optional<AyahTiming>& timing) const
{
    if (!timing || !m_loadedSurah)
        return std::nullopt;
    return timing->ayah;
}

void QuranAudioService::onPosition(AudioDuration position)
{
    settleRecovery(position);
    // While a list opens its next range, the reports are of the range it left: measured
    // against the new range's bounds they would end it before it began.
    const bool opening = m_cycle.openingIntent != 0 && current(m_cycle.openingIntent);
    // An opening intent of 0 means that no range is being opened. Otherwise the playing unit is
    // preferred, then the passage end, then a lookup by position.
    std::optional<AyahTiming> t = opening ? std::nullopt : m_cycle.unit;
    // A passage's end may lie on the next ayah's entry: what was heard there is its last ayah.
    if (!t && !opening && m_cycle.inPassage() && position >= unitEnd(*m_cycle.passageEnd))
        t = m_cycle.passageEnd;
    if (!t)
        t = timingForPosition(position);
    // The resume point follows while playing, not while paused or loading, and it gets an ayah
    // when the timings belong to the loaded surah.
    if (m_state.status == QuranPlaybackStatus::playing)
        followResumePoint(position, timedSurahLoaded() ? t : std::nullopt);
    // Published before the cycle acts on the same position, so a unit's last position is shown
    // before the cycle ends or repeats it.
    emitChange({.ayahNumber = readerAyah(t), .position = position, .clearAyah = !t});
    // A whole surah plays on until the player completes it; units and passages end here.
    if (!m_cycle.waitPending() && !opening)
        driveCycle(position);
}

bool QuranAudioService::endedShort() const
{
    if (m_loadedKind != QuranAudioSourceKind::streamUrl || !timedSurahLoaded())
        return false;
    // Ranges, passages and units stop before the end of the surah on purpose, so they say nothing
    // about a broken stream.
    if (!m_cycle.ranges.isEmpty() || m_cycle.passageStart || m_cycle.stopAtUnitEnd)
        return false;
    // Uses the later of the published and the player's position, in case one of them lags behind
    // at completion.
    const AudioDuration reached = std::max(m_state.position, m_player->position());
    return streamEndedShort(reached, m_timings->ayahs);
}

void QuranAudioService::onPlayerState(bool playing, AudioProcessingState state)
{
    // The stall watch sees each report, including those the tests below ignore.
    watchForStall(playing, state);
    // These reports would overwrite a status that something else controls, such as a shown error,
    // a recovery under way or a pause between repeats.
    if (m_loading || m_state.status == QuranPlaybackStatus::error || m_recovery || m_sourceBroken
        || m_cycle.waitTimer.isActive())
        return;
    // A unit or passage that completed paused the player there: that pause is not news.
    if (m_state.status == QuranPlaybackStatus::completed && state == AudioProcessingState::ready && !playing)
        return;
    QuranPlaybackStatus status = QuranPlaybackStatus::idle;
    switch (state) {
    case AudioProcessingState::idle: status = QuranPlaybackStatus::idle; break;
    case AudioProcessingState::loading: status = QuranPlaybackStatus::loading; break;
    case AudioProcessingState::buffering: status = QuranPlaybackStatus::buffering; break;
    case AudioProcessingState::ready:
        status = playing ? QuranPlaybackStatus::playing : QuranPlaybackStatus::paused;
        break;
    case AudioProcessingState::completed: status = QuranPlaybackStatus::completed; break;
    }
    // Tested before completion is published, so a stream that broke off neither clears the resume
    // point nor moves the queue on.
    if (state == AudioProcessingState::completed && endedShort()) {
        onPlaybackError(std::make_exception_ptr(QuranAudioException(msg::kStreamEndedShort)));
        return;
    }
    emitChange({.status = status});
    if (state == AudioProcessingState::completed) {
        // A surah heard to its end needs no resume point, but a point for another surah or voice
        // is kept.
        if (m_resumePoint && m_resumePoint->reciterId == m_voiceId && m_resumePoint->surah == m_loadedSurah)
            setResumePoint(std::nullopt);
        onSurahCompleted();
    }
}

void QuranAudioService::onSurahCompleted()
{
    if (!m_cycle.ranges.isEmpty() || m_cycle.passageStart || m_cycle.stopAtUnitEnd)
        return;
    // The gate is asked before the queue moves, so a repeated completion report cannot skip an
    // item.
    if (!m_advanceGate.shouldAdvance(m_loading, m_loadedSurah))
        return;
    // At the end of the queue the gate is freed but keeps its key, so the same completion reported
    // again is still refused.
    if (!m_queue.advance()) {
        m_advanceGate.finishAdvance();
        return;
    }
    QPointer<QuranAudioService> self = this;
    // This continuation takes the future itself, so it runs after a failure too. Without it the
    // gate would stay busy and later completions would be refused.
    enqueuePlayback([this] { return advanceQuietly().future(); }).then([self](QFuture<void>) {
        if (self)
            self->m_advanceGate.finishAdvance();
    });
}

// --- the audio session -------------------------------------------------------------------

QFuture<void> QuranAudioService::setSessionActive(bool active)
{
    return sessionSwitchBody(active).future();
}

CoFuture<void> QuranAudioService::sessionSwitchBody(bool active)
{
    // Numbers the requests, so that a release can tell after its wait whether a newer request has
    // come in.
    const qint64 request = ++m_sessionRequests;
    // A loop and not a single wait, because another waiting request may have started its own
    // switch in the meantime.
    while (m_sessionSwitch) {
        const auto pending = m_sessionSwitch;
        try {
            co_await awaitWhile(m_life, pending->future());
        } catch (...) {
        }
        // Cleared if it is still the switch that was waited for; a newer one must stay visible to
        // the other waiters.
        if (m_sessionSwitch == pending)
            m_sessionSwitch.reset();
    }
    // A release never overtakes a later request, nor stops audio that plays.
    if (!active && (request != m_sessionRequests || m_player->playing()))
        co_return;
    QFuture<void> platform;
    try {
        platform = m_session->setActive(active);
    } catch (...) {
        co_return;
    }
    // Shared because later requests wait on the same switch. The limit of 2 seconds keeps a silent
    // platform from blocking playback.
    const auto shared = SharedResult<bool>::follow(withTimeLimit(platform, *m_clock, kSessionSwitchLimitMs, this));
    m_sessionSwitch = shared;
    try {
        co_await awaitWhile(m_life, shared->future());
    } catch (...) {
        // A session that refuses does not hold playback back.
    }
    if (m_sessionSwitch == shared)
        m_sessionSwitch.reset();
}

} // namespace sq
