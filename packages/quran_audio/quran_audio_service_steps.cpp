// One-ayah steps of QuranAudioService: whether a step is possible now (asked on every
// publication) and the step itself, inside a passage that plays or across a surah's edge.

#include "packages/quran_audio/quran_audio_service.h"

#include "core/audio/session_safe_audio_player.h"
#include "packages/quran_audio/internal/answer_on_chain.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_audio/quran_ayah_steps.h"

namespace sq {

namespace {

// Every delta shrinks to one ayah: 5 gives 1, -3 gives -1, and 0 stays 0, which stepAyahBody
// answers with nothing.
int signOf(int delta)
{
    return delta > 0 ? 1 : delta < 0 ? -1 : 0;
}

bool idleOrFailed(QuranPlaybackStatus status)
{
    return status == QuranPlaybackStatus::idle || status == QuranPlaybackStatus::error;
}

} // namespace

// The result is an index into m_timings->ayahs, not an ayah number, and -1 when no timed surah is
// loaded. The order of the tests matters: a unit being played on its own wins over the position,
// then the passage start during a wait, and the position decides last.
int QuranAudioService::heardIndex(std::optional<AudioDuration> position)
{
    if (!timedSurahLoaded())
        return -1;
    const QList<AyahTiming>& list = m_timings->ayahs;
    if (m_cycle.unit)
        return indexOfAyah(list, m_cycle.unit->ayah);
    // While a wait is pending the passage's first ayah counts as the one heard, wherever the
    // player stands.
    if (m_cycle.passageStart && m_cycle.waitPending())
        return indexOfAyah(list, m_cycle.passageStart->ayah);
    return m_lookup.indexAt(list, m_entryPoints, position.value_or(m_player->position()));
}

// Follows the order of heardIndex but hands back the timing itself. The voice switch uses it to
// learn which ayah to look for in the new voice.
std::optional<AyahTiming> QuranAudioService::heardTiming()
{
    if (m_cycle.unit)
        return m_cycle.unit;
    if (m_cycle.passageStart && m_cycle.waitPending())
        return m_cycle.passageStart;
    return timingForPosition(m_player->position());
}

// Both ends are inclusive indexes into the loaded timings. Outside a passage, or without timings,
// the result is the default one, so callers ask found() before they compare.
QuranAudioService::PassageBounds QuranAudioService::passageBounds() const
{
    if (!m_cycle.inPassage() || !timedSurahLoaded())
        return {};
    const QList<AyahTiming>& list = m_timings->ayahs;
    return {indexOfAyah(list, m_cycle.passageStart->ayah), indexOfAyah(list, m_cycle.passageEnd->ayah)};
}

// Callers may pass the loaded surah plus or minus one without checking: 114 + 1 = 115 and 1 - 1 =
// 0 both fail the range test here.
bool QuranAudioService::voiceOffers(int surah) const
{
    if (surah < 1 || surah > 114 || !m_sources)
        return false;
    const std::optional<Recitation> voice = m_sources->recitationOrNull(m_voiceId);
    return voice && voice->hasSurah(surah);
}

// A voice with ayah timing is not enough; without the timings repository there is nothing to read
// the timings from.
bool QuranAudioService::voiceIsAyahTimed() const
{
    const std::optional<Recitation> voice = m_sources ? m_sources->recitationOrNull(m_voiceId) : std::nullopt;
    return voice && voice->isAyahTimed() && m_timingsRepo;
}

// Answers for the status and position the caller passes in, and takes no intent, so asking does
// not overtake a command. Its tests on the target, the bounds and the neighbour surah match those
// in stepAyahBody; change them together, or the answer and the step will disagree.
bool QuranAudioService::canStepAyah(int direction, QuranPlaybackStatus status, std::optional<AudioDuration> position)
{
    if (!timedSurahLoaded() || idleOrFailed(status) || m_cycle.passageWaiting)
        return false;
    const std::optional<int> target = ayahStepIndex(m_timings->ayahs, direction, heardIndex(position));
    const PassageBounds bounds = passageBounds();
    // A passage is never left by a step. With bounds 3 to 5, target 5 is allowed and 6 is not. A
    // list of ranges whose current bounds are not found refuses the step too.
    if (bounds.found() || !m_cycle.ranges.isEmpty())
        return target && bounds.found() && *target >= bounds.first && *target <= bounds.last;
    if (target)
        return true;
    // No target means the step would cross the surah's edge, so it depends on whether the voice
    // has the neighbour.
    return voiceOffers(*m_loadedSurah + direction);
}

// Only the direction is fixed here. Everything about the playback is read in stepAyahBody, when
// the body handed to enqueuePlayback runs.
QFuture<std::optional<QuranStepPlace>> QuranAudioService::stepAyah(int delta)
{
    const int direction = signOf(delta);
    return quran_audio_detail::enqueueAnswer<std::optional<QuranStepPlace>>(
        [this](std::function<QFuture<void>()> body) { return enqueuePlayback(std::move(body)); },
        [this, direction]() -> CoFuture<std::optional<QuranStepPlace>> { return stepAyahBody(direction); },
        std::nullopt);
}

// An empty answer covers both a step that was refused and one that a newer command overtook after
// it had begun.
CoFuture<std::optional<QuranStepPlace>> QuranAudioService::stepAyahBody(int direction)
{
    if (direction == 0 || !m_loadedSurah || idleOrFailed(m_state.status) || !voiceIsAyahTimed())
        co_return std::nullopt;
    const int loaded = *m_loadedSurah;
    try {
        // The timings may not be loaded yet, and loading may bring none, so timedSurahLoaded is
        // asked after the wait.
        co_await awaitWhile(m_life, loadSurahTimingsIfAvailable(loaded).future());
        if (!timedSurahLoaded())
            co_return std::nullopt;

        // Later awaits let other commands in; each current(intent) below tells whether this step
        // is still the latest. A step refused for lack of timings takes no intent.
        const qint64 intent = takeIntent();
        // Kept before anything is published, because the loading state sent on the way to another
        // surah overwrites m_state.status, and the step must end as it began, playing or paused.
        const QuranPlaybackStatus status = m_state.status;
        // The pause between repeats counts as active through its timer, so a step taken during it
        // goes on playing.
        const bool active = status == QuranPlaybackStatus::playing || status == QuranPlaybackStatus::buffering
            || status == QuranPlaybackStatus::loading || m_cycle.waitTimer.isActive();
        const bool ended = status == QuranPlaybackStatus::completed
            || m_player->processingState() == AudioProcessingState::completed;
        std::optional<int> target = ayahStepIndex(m_timings->ayahs, direction, heardIndex());
        const PassageBounds bounds = passageBounds();
        if (bounds.found() || !m_cycle.ranges.isEmpty()) {
            if (!target || !bounds.found() || *target < bounds.first || *target > bounds.last)
                co_return std::nullopt;
        }
        // A count of -1 stands for endless and is also not 0, so it passes as repeating.
        const bool unitRepeats = m_cycle.unit && (m_cycle.repeatCount != 0 || m_cycle.eachAyah != 0);
        const bool singleUnit = m_cycle.unit && m_cycle.stopAtUnitEnd;
        // Has to follow heardIndex and the test of the timer above, since both look at the wait
        // that this ends.
        cancelWait();

        int surah = loaded;
        if (!target) {
            // The step leaves the surah: through the queue when it holds the neighbour next.
            surah = loaded + direction;
            if (!voiceOffers(surah))
                co_return std::nullopt;
            // The queue's neighbour is accepted only if it is the expected surah in the current
            // voice. A queue that holds something else next is put back where it was and a new one
            // is lined up.
            const bool moved = m_queue.step(direction);
            const std::optional<QuranQueueItem> item = m_queue.current();
            if (!moved || !item || item->surah != surah || item->reciterId != m_voiceId) {
                if (moved)
                    m_queue.step(-direction);
                lineUpQueue(surah);
            }
            emitChange({.status = QuranPlaybackStatus::loading, .surahNumber = surah, .clearError = true});
            co_await awaitWhile(m_life, haltActivePlayback().future());
            co_await awaitWhile(m_life, loadSurah(surah, intent, false).future());
            if (!current(intent))
                co_return std::nullopt;
            m_advanceGate.forgetKey();
            co_await awaitWhile(m_life, loadSurahTimingsIfAvailable(surah).future());
            const QString title = QStringLiteral("سورة ") + surahNameOf(surah);
            // Without timings there is no ayah to hold or repeat, so the cycle is cleared and the
            // surah starts at 0. The place is then ayah 1, even for a step backwards.
            if (!timedSurahLoaded()) {
                m_cycle.unit.reset();
                m_cycle.repeatCount = 0;
                m_cycle.repeatRemaining = 0;
                m_cycle.clearEachAyah();
                m_cycle.stopAtUnitEnd = false;
                co_await awaitWhile(m_life, seek(AudioDuration{0}).future());
                m_fadeInNext = true;
                publishMediaItem(title, 1);
                if (!current(intent))
                    co_return std::nullopt;
                emitChange({.status = active ? QuranPlaybackStatus::playing : QuranPlaybackStatus::paused,
                            .surahNumber = surah, .ayahNumber = 1, .position = AudioDuration{0}, .repeatRemaining = 0,
                            .repeatCount = 0, .clearError = true});
                if (active)
                    co_await awaitWhile(m_life, playOrFail(intent).future());
                co_return QuranStepPlace{1, surah};
            }
            // Going back from surah 3 lands on the last ayah of surah 2; going forward lands on
            // the first playable ayah of surah 4.
            target = direction < 0 ? lastAyahStart(m_timings->ayahs) : firstPlayableAyah(m_timings->ayahs);
            if (!target)
                co_return std::nullopt;
            publishMediaItem(title, m_timings->ayahs.at(*target).ayah);
            if (!current(intent))
                co_return std::nullopt;
        } else if (ended) {
            // A finished player is paused before it is moved. If the status was completed and no
            // wait was running, active is false, so the step lands paused.
            co_await awaitWhile(m_life, m_player->pause());
            m_advanceGate.forgetKey();
        }

        const AyahTiming landed = m_timings->ayahs.at(*target);
        if (unitRepeats) {
            m_cycle.unit = landed;
            // The count for each ayah goes before the general one. Landing is itself the first
            // play, so a count of 3 leaves 2, while -1 stays -1.
            const qint64 count = m_cycle.eachAyah != 0 ? m_cycle.eachAyah : m_cycle.repeatCount;
            m_cycle.repeatRemaining = count == -1 ? -1 : count - 1;
        } else if (singleUnit) {
            m_cycle.unit = landed;
        } else {
            m_cycle.unit.reset();
        }
        m_lookup.hint(*target);

        const AudioDuration entry = entryOf(landed);
        // A silent or finished player is moved first and fades in at its next play. One that is
        // sounding begins its fade before the seek.
        if (!m_player->playing() || ended) {
            co_await awaitWhile(m_life, seek(entry).future());
            m_fadeInNext = true;
        } else {
            fadeIn(entry);
            co_await awaitWhile(m_life, seek(entry).future());
        }
        // The seek has been made even if a newer command came during it. The place is then still
        // published, but with that command's status; after a stop nothing is published.
        const bool stale = !current(intent);
        if (stale && m_state.status == QuranPlaybackStatus::idle)
            co_return std::nullopt;
        const QuranPlaybackStatus shown =
            stale ? m_state.status : active ? QuranPlaybackStatus::playing : QuranPlaybackStatus::paused;
        emitChange({.status = shown, .surahNumber = surah, .ayahNumber = readerAyah(landed), .position = entry,
                    .repeatRemaining = m_cycle.repeatRemaining, .repeatCount = m_cycle.repeatCount,
                    .clearError = true});
        if (active && current(intent) && !m_player->playing())
            co_await awaitWhile(m_life, playOrFail(intent).future());
        // The caller gets the timing's own ayah number, while the published state shows what
        // readerAyah makes of it.
        co_return QuranStepPlace{landed.ayah, surah};
    } catch (const QuranAudioException&) {
        // Published already.
    }
    co_return std::nullopt;
}

} // namespace sq
