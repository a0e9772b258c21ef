// Voice changes of QuranAudioService: a new voice before a new play command (setReciter),
// and re-voicing what is under way at the same place (switchReciter), with the old voice
// restored where it was when the new one cannot take over.

#include "packages/quran_audio/quran_audio_service.h"

#include "core/audio/session_safe_audio_player.h"
#include "packages/quran_audio/internal/answer_on_chain.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_messages.h"
#include "packages/quran_audio/quran_audio_metadata_repository.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

namespace sq {

using namespace std::chrono_literals;
namespace msg = audio_messages;

namespace {

// Before this much of a surah nothing of the place is lost by starting it again.
constexpr AudioDuration kVoiceSwitchOpening = 2s;

QuranReciterSwitch switchOutcome(QuranReciterSwitchOutcome outcome)
{
    return {outcome, std::nullopt};
}

QuranReciterSwitch keptWith(QString message)
{
    return {QuranReciterSwitchOutcome::kept, std::move(message)};
}

// An empty name counts as missing, so the English one is tried next. With neither, the result is
// an empty string.
QString voiceNameOf(const Recitation& r)
{
    if (r.arabicName && !r.arabicName->isEmpty())
        return *r.arabicName;
    if (r.englishName && !r.englishName->isEmpty())
        return *r.englishName;
    return {};
}

} // namespace

// The lookup comes first because it throws for an unknown id, which leaves the old voice and its
// data in place. The open source and the timings belong to the old voice and must go together with
// it. Playback is not stopped here.
void QuranAudioService::adoptReciter(const QString& id)
{
    if (!m_sources)
        throw QuranAudioException(QStringLiteral("no recitation sources"));
    m_sources->getRecitation(id);
    m_voiceId = id;
    forgetOpenSource();
    forgetTimings();
}

// Runs at once, without enqueuePlayback, unlike switchReciter.
QFuture<void> QuranAudioService::setReciter(const QString& id)
{
    return setReciterBody(id).future();
}

// The id is taken by value because the coroutine may go on after the caller's string is gone.
CoFuture<void> QuranAudioService::setReciterBody(QString id)
{
    if (!m_sources)
        throw QuranAudioException(QStringLiteral("no recitation sources"));
    // An unknown id has to fail here, before stopBody, so that what is playing goes on
    // undisturbed.
    m_sources->getRecitation(id);
    if (id == m_voiceId)
        co_return;
    // Playback stops while the old voice is still set; only then is the voice replaced.
    co_await awaitWhile(m_life, stopBody().future());
    adoptReciter(id);
    // The first state in the new voice, not a merge: the queue's mode and shuffle show again
    // at the next publication.
    m_state = QuranAudioPlaybackState{};
    m_state.voiceId = m_voiceId;
    emit stateChanged();
    publishQueueSnapshot();
}

QFuture<QuranReciterSwitch> QuranAudioService::switchReciter(const QString& id)
{
    return quran_audio_detail::enqueueAnswer<QuranReciterSwitch>(
        // A stop after the switch was asked for drops the plays queued with it, but the voice is
        // still the one chosen: with nothing under way by then the switch adopts it and plays
        // nothing, so the service's voice and the selection agree.
        [this](std::function<QFuture<void>()> body) { return enqueuePlayback(std::move(body), true); },
        [this, id]() -> CoFuture<QuranReciterSwitch> { return switchReciterBody(id); },
        keptWith(msg::kGeneral));
}

// Paused counts as under way, since its place can be carried over. Idle, completed and error do
// not, and neither does tafsir audio, whatever its status.
bool QuranAudioService::somethingUnderWay() const
{
    const QuranPlaybackStatus s = m_state.status;
    const bool busy = s == QuranPlaybackStatus::playing || s == QuranPlaybackStatus::paused
        || s == QuranPlaybackStatus::loading || s == QuranPlaybackStatus::buffering;
    return m_loadedSurah && busy && !holdsTafsir();
}

// Failures become an answer of kept with a message, so the caller needs no handler of its own for
// them.
CoFuture<QuranReciterSwitch> QuranAudioService::switchReciterBody(QString id)
{
    std::optional<Recitation> next;
    // The id is looked up before it is compared with the current voice, so an unknown one is
    // answered with the lookup's message.
    try {
        if (!m_sources)
            throw QuranAudioException(QStringLiteral("no recitation sources"));
        next = m_sources->getRecitation(id);
    } catch (const QuranAudioException& e) {
        co_return keptWith(e.message());
    }
    if (id == m_voiceId)
        co_return switchOutcome(QuranReciterSwitchOutcome::unchanged);
    std::exception_ptr unexpected;
    try {
        if (!somethingUnderWay())
            co_return co_await awaitWhile(m_life, switchWithNothingUnderWay(id).future());
        co_return co_await awaitWhile(m_life, switchAfterLookups(*next).future());
    } catch (...) {
        unexpected = std::current_exception();
    }
    co_return keptWith(msg::playerErrorMessage(unexpected));
}

// Works in three stages: look up the place in the new voice while the old one is still set, then
// halt and swap, then load and seek. Nothing is changed in the first stage, so a refusal there
// costs nothing. A QuranAudioException in the last stage leads to restoreVoice.
CoFuture<QuranReciterSwitch> QuranAudioService::switchAfterLookups(Recitation next)
{
    const QString id = next.id;
    const int surah = *m_loadedSurah;
    // Every surah of the passage list is checked as well as the loaded one, so a list does not
    // break off later at a surah the new voice lacks.
    QList<int> needed{surah};
    for (const QuranAudioRange& r : std::as_const(m_cycle.ranges))
        needed << r.surah;
    for (int s : std::as_const(needed)) {
        if (!next.hasSurah(s))
            co_return keptWith(msg::voiceLacksSurah(voiceNameOf(next), s));
    }
    const bool cycleActive = m_cycle.unit || m_cycle.passageStart;
    const bool timed = next.isAyahTimed() && m_timingsRepo;

    // Between two passages there is no place to carry over, so the voice is swapped without a
    // halt, a load or a seek.
    if (m_cycle.passageWaiting && timed) {
        // The next passage of the list loads in the new voice.
        adoptReciter(id);
        emitChange({});
        // The now-playing item names the voice heard now (its art too).
        republishMediaItem();
        emit mediaItemChanged();
        co_return switchOutcome(QuranReciterSwitchOutcome::continued);
    }

    // Read now, because the player's position means nothing for this question once playback is
    // halted and another file is loaded.
    const std::optional<AyahTiming> heard = heardTiming();
    std::optional<AyahTiming> newUnit;
    std::optional<AyahTiming> newStart;
    std::optional<AyahTiming> newEnd;
    std::optional<AyahTiming> target;
    bool carried = false;
    if (timed) {
        const bool passage = m_cycle.inPassage();
        if (passage) {
            // The same ayah starts at a different time in each voice, so the place is carried by
            // ayah number and timed anew. A lookup that fails gives an empty timing, not an
            // exception.
            newStart = co_await awaitWhile(m_life, timingIn(id, surah, m_cycle.passageStart->ayah).future());
            newEnd = co_await awaitWhile(m_life, timingIn(id, surah, m_cycle.passageEnd->ayah).future());
        }
        if (m_cycle.unit) {
            // A unit of a passage's walk carries the passage with it.
            newUnit = co_await awaitWhile(m_life, timingIn(id, surah, m_cycle.unit->ayah).future());
            // Carrying is all or nothing: a unit inside a passage needs its own timing and both
            // ends of the passage. With any of them missing the cycle is dropped below, though the
            // found unit still serves as the target.
            carried = newUnit && (!passage || (newStart && newEnd));
            target = newUnit;
        } else if (passage) {
            carried = newStart && newEnd;
            if (carried) {
                if (heard)
                    target = co_await awaitWhile(m_life, timingIn(id, surah, heard->ayah).future());
                // If the ayah heard has no timing in the new voice, the passage begins again at
                // its start.
                if (!target)
                    target = newStart;
            }
        } else if (heard) {
            target = co_await awaitWhile(m_life, timingIn(id, surah, heard->ayah).future());
        }
    }
    const bool timingsOfLoaded = m_timings && m_timingsSurah == m_loadedSurah;
    // Without a target the surah starts again. That still counts as continued when no cycle ran,
    // no ayah was being heard, and either the loaded surah had timings or less than two seconds
    // had passed. At 1.5 s without timings the answer is continued; at 40 s it is fromSurahStart.
    const bool continued = target
        || (!cycleActive && !heard && (timingsOfLoaded || m_player->position() < kVoiceSwitchOpening));
    const QuranReciterSwitch outcome = switchOutcome(continued ? QuranReciterSwitchOutcome::continued
                                                               : QuranReciterSwitchOutcome::fromSurahStart);

    // Asked a second time because the lookups above await, and a stop may have come in the
    // meantime.
    if (!somethingUnderWay())
        co_return co_await awaitWhile(m_life, switchWithNothingUnderWay(id).future());

    // Must be taken before the intent, the halt and the new voice, all of which disturb what it
    // records. A running wait counts as playing, so restoring resumes it as such.
    const VoiceSnapshot snapshot =
        snapshotOf(surah, m_player->playing() || m_cycle.waitTimer.isActive(), m_player->position());
    // A copy, since adoptReciter overwrites m_voiceId and revoiceQueue still needs the old id.
    const QString oldVoice = m_voiceId;
    const qint64 intent = takeIntent();
    co_await awaitWhile(m_life, haltActivePlayback().future());
    adoptReciter(id);
    if (carried) {
        // The unit is replaced only if there was one; a passage playing straight through stays
        // without a unit.
        m_cycle.unit = m_cycle.unit ? newUnit : std::nullopt;
        if (newStart && newEnd) {
            m_cycle.passageStart = newStart;
            m_cycle.passageEnd = newEnd;
        }
    } else {
        // The old timings do not fit the new voice's audio, so the unit, the passage, the list and
        // the repeats all go together.
        m_cycle.unit.reset();
        m_cycle.passageStart.reset();
        m_cycle.passageEnd.reset();
        m_cycle.ranges.clear();
        m_cycle.rangeIndex = 0;
        m_cycle.repeatCount = 0;
        m_cycle.repeatRemaining = 0;
        m_cycle.clearEachAyah();
        m_cycle.stopAtUnitEnd = false;
        m_cycle.startAtTiming.reset();
        m_cycle.wordClip.reset();
    }
    // Also when the place was carried: a queue left in the old voice would take the old
    // voice back at the next surah.
    revoiceQueue(oldVoice, id, surah);

    // The message is kept for use after the handler, because C++ does not allow co_await inside a
    // catch block and restoreVoice has to be awaited.
    std::optional<QString> failure;
    try {
        co_await awaitWhile(m_life, loadSurah(surah, intent, !target).future());
        // A newer command took over during the load. The place is still set, but only if the same
        // surah is loaded and nothing stopped it. The outcome stands, since the voice has changed
        // by now.
        if (!current(intent)) {
            if (m_state.status != QuranPlaybackStatus::idle && m_loadedSurah == surah)
                co_await awaitWhile(m_life, seek(target ? target->start : AudioDuration{0}).future());
            co_return outcome;
        }
        if (!carried)
            m_advanceGate.forgetKey();
        co_await awaitWhile(m_life, loadSurahTimingsIfAvailable(surah).future());
        // The now-playing item names the voice heard now (its art too).
        republishMediaItem();
        emit mediaItemChanged();
        if (!current(intent))
            co_return outcome;
        co_await awaitWhile(m_life, seek(target ? entryOf(*target) : AudioDuration{0}).future());
        // Without a target no ayah is known, so the one shown before is cleared instead of being
        // left on the screen.
        emitChange({.status = snapshot.wasPlaying ? QuranPlaybackStatus::playing : QuranPlaybackStatus::paused,
                    .surahNumber = surah, .ayahNumber = readerAyah(target),
                    .repeatRemaining = m_cycle.repeatRemaining, .repeatCount = m_cycle.repeatCount,
                    .clearAyah = !target, .clearError = true});
        if (snapshot.wasPlaying)
            co_await awaitWhile(m_life, playOrFail(intent).future());
    } catch (const QuranAudioException& e) {
        failure = e.message();
    }
    if (failure)
        co_return co_await awaitWhile(m_life, restoreVoice(snapshot, *failure).future());
    co_return outcome;
}

// A finished, failed or tafsir playback can still hold a source, so it is stopped before the voice
// changes. Nothing is played afterwards.
CoFuture<QuranReciterSwitch> QuranAudioService::switchWithNothingUnderWay(QString id)
{
    if (m_state.status != QuranPlaybackStatus::idle || m_loadedSurah)
        co_await awaitWhile(m_life, stopBody().future());
    adoptReciter(id);
    emitChange({.status = QuranPlaybackStatus::idle, .clearAyah = true, .clearError = true});
    co_return switchOutcome(QuranReciterSwitchOutcome::nothingPlaying);
}

// Copies the cycle field by field, because the switch overwrites or clears it. The ayah comes from
// the published state, so restoring shows the reader the same one.
QuranAudioService::VoiceSnapshot QuranAudioService::snapshotOf(int surah, bool wasPlaying,
                                                               AudioDuration position) const
{
    const CycleState& c = m_cycle;
    VoiceSnapshot s;
    s.voiceId = m_voiceId;
    s.surah = surah;
    s.position = position;
    s.wasPlaying = wasPlaying;
    s.ayah = m_state.ayahNumber;
    s.unit = c.unit;
    s.passageStart = c.passageStart;
    s.passageEnd = c.passageEnd;
    s.ranges = c.ranges;
    s.rangeIndex = c.rangeIndex;
    s.repeatRemaining = c.repeatRemaining;
    s.repeatCount = c.repeatCount;
    s.eachAyah = c.eachAyah;
    s.walkEnd = c.walkEnd;
    s.passageRemaining = c.passageRemaining;
    s.passageGap = c.passageGap;
    s.talqeen = c.talqeen;
    s.stopAtUnitEnd = c.stopAtUnitEnd;
    // The shared list is held, not copied; restoreVoice compares its pointer to see whether the
    // queue was replaced since.
    s.queueItems = m_queue.items();
    s.queueIndex = m_queue.currentIndex();
    return s;
}

// A queue wholly in the old voice moves to the new one as a whole. In a mixed queue only the
// current item changes, and the other items keep their own voices.
void QuranAudioService::revoiceQueue(const QString& oldVoice, const QString& newVoice, int surah)
{
    const std::optional<QuranQueueItem> current = m_queue.current();
    // A queue that does not stand at the playing surah cannot be revoiced in place, so one is
    // lined up for that surah.
    if (!current || current->surah != surah) {
        lineUpQueue(surah);
        return;
    }
    const int currentIndex = m_queue.currentIndex();
    const QList<QuranQueueItem>& items = *m_queue.items();
    const bool oneVoice =
        std::all_of(items.begin(), items.end(), [&oldVoice](const QuranQueueItem& i) { return i.reciterId == oldVoice; });
    const std::optional<Recitation> voice = m_sources ? m_sources->recitationOrNull(newVoice) : std::nullopt;
    QList<QuranQueueItem> out;
    out.reserve(items.size());
    int start = 0;
    for (int i = 0; i < items.size(); ++i) {
        const QuranQueueItem& item = items.at(i);
        if (i == currentIndex) {
            // The current item's place in the new list, which differs once earlier items were left
            // out: with index 3 and one dropped before it, start is 2.
            start = static_cast<int>(out.size());
            out << QuranQueueItem{newVoice, item.surah};
        } else if (!oneVoice) {
            out << item;
        } else if (voice && voice->hasSurah(item.surah)) {
            // Surahs the new voice does not have are left out of the queue.
            out << QuranQueueItem{newVoice, item.surah};
        }
    }
    // Comes last because items refers to the list the queue holds, which this call replaces.
    m_queue.replace(std::move(out), start);
}

// The answer is kept with the message of the failed switch, even when the old voice cannot be
// loaded again or a newer command takes over.
CoFuture<QuranReciterSwitch> QuranAudioService::restoreVoice(VoiceSnapshot snapshot, QString message)
{
    const qint64 intent = takeIntent();
    try {
        adoptReciter(snapshot.voiceId);
        restoreCycleFrom(snapshot);
        const CycleState& c = m_cycle;
        // An untouched queue is left alone. An index below 0, meaning no current item, is raised
        // to 0.
        if (m_queue.items().get() != snapshot.queueItems.get())
            m_queue.replace(*snapshot.queueItems, std::max(snapshot.queueIndex, 0));
        const bool plain = !snapshot.unit && !snapshot.passageStart;
        co_await awaitWhile(m_life, loadSurah(snapshot.surah, intent, plain).future());
        if (!current(intent))
            co_return keptWith(message);
        if (plain)
            m_advanceGate.forgetKey();
        co_await awaitWhile(m_life, loadSurahTimingsIfAvailable(snapshot.surah).future());
        // The now-playing item names the voice heard now (its art too).
        republishMediaItem();
        emit mediaItemChanged();
        // The exact position can be used here, since it was measured in this same voice's audio.
        // The switch to a new voice has to go by ayah instead.
        co_await awaitWhile(m_life, seek(snapshot.position).future());
        emitChange({.status = snapshot.wasPlaying ? QuranPlaybackStatus::playing : QuranPlaybackStatus::paused,
                    .surahNumber = snapshot.surah, .ayahNumber = snapshot.ayah,
                    .repeatRemaining = c.repeatRemaining, .repeatCount = c.repeatCount,
                    .clearAyah = !snapshot.ayah, .clearError = true});
        if (snapshot.wasPlaying)
            co_await awaitWhile(m_life, playOrFail(intent).future());
    } catch (const QuranAudioException&) {
        // Published already; the error stays.
    }
    co_return keptWith(message);
}

// The voice is a parameter, so timings can be asked for before the voice is adopted. A failed
// lookup counts as no timing, so the switch can go on with a coarser place.
CoFuture<std::optional<AyahTiming>> QuranAudioService::timingIn(QString voice, int surah, int ayah)
{
    std::optional<AyahTiming> timing;
    try {
        if (m_timingsRepo)
            timing = co_await awaitWhile(m_life, metadataFor(voice).getAyahTiming(voice, surah, ayah));
    } catch (...) {
        timing.reset();
    }
    co_return timing;
}

} // namespace sq
