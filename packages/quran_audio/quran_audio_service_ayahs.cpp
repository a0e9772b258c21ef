// Ayah-level recitation of QuranAudioService: one ayah, one word, a repeated ayah, a surah
// from an ayah on, passages and passage lists; what happens at the end of each unit and
// passage, the waits between repeats (the listener's turn among them) and the each-ayah walk.

#include "packages/quran_audio/quran_audio_service.h"

#include "core/audio/session_safe_audio_player.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_messages.h"
#include "packages/quran_audio/quran_audio_metadata_repository.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

#include <algorithm>

namespace sq {

using namespace std::chrono_literals;
namespace msg = audio_messages;

// Carries one ayah command from its public method through the playback chain to ayahCommandBody.
// There it is checked, its ayahs are turned into timings, and setCommandValues writes them into
// m_cycle. From then on driveCycle compares player positions with that cycle state and decides
// whether to repeat, walk on, wait or complete. Lists of several passages take another path,
// through playAyahRanges and playQueuedRange. Each command takes an intent, and after every
// suspension the code checks that it is still the current one before acting further.
struct QuranAudioService::AyahRequest
{
    AyahCommand command = AyahCommand::ayah;
    // The ayah (fromAyah) or the passage; for a word, start and end are the clip.
    QuranAudioRange range;
    // Read only for fromAyah and passage. fromAyah fills in just eachAyah and eachAyahGap and
    // leaves the rest at their defaults.
    PassageOptions options;
    // repeatAyah's count, playWord's times.
    int count = 1;
    // The wait between rounds of a word or a repeated ayah. The other commands carry their gaps in
    // options.
    QuranRepeatGap gap;
    // Used by fromAyah alone. When empty, playback starts at the entry point of the ayah.
    std::optional<AudioDuration> startAt;
};

namespace {

// Turns a total number of plays into the plays still due after the first: 3 gives 2, while both 1
// and 0 give 0. The endless value -1 stays -1.
qint64 remainingOf(qint64 count)
{
    return count == -1 ? -1 : std::max<qint64>(count - 1, 0);
}

// Accepts 0 (no walk), -1 (endless) and 2 or more. A caller's 1 is refused, although the cycle
// itself uses 1 for a walk that plays each ayah once for the listener's turn.
void checkEachAyah(int eachAyah)
{
    if (eachAyah != 0 && eachAyah != -1 && eachAyah < 2)
        throw QuranAudioException(msg::kEachAyahTooLow);
}

void checkPassageOptions(const QuranAudioService::PassageOptions& options)
{
    checkEachAyah(options.eachAyah);
    if (options.repeatCount < -1)
        throw QuranAudioException(msg::kRepeatCountTooLow);
}

// The listener's turn comes after single ayahs, so it needs the walk even when eachAyah is 0.
// Callers then store eachAyah as 1, because a nonzero value is what marks a walk in the cycle.
bool walksEachAyah(const QuranAudioService::PassageOptions& options)
{
    return options.eachAyah != 0 || options.talqeen.isOn();
}

// Drops the fraction, so 1999 becomes 1 and anything under 1000 becomes 0. Code that arms a timer
// therefore raises the result to at least 1.
qint64 wholeMs(AudioDuration d)
{
    return d.count() / 1000;
}

} // namespace

// Ends the walk but leaves the current unit, its repeat counters and unitGap alone. Callers that
// are finishing altogether must clear those themselves.
void QuranAudioService::CycleState::clearEachAyah()
{
    eachAyah = 0;
    walkEnd.reset();
    passageRemaining = 0;
    passageGap = {};
    talqeen = QuranTalqeen::off();
}

// Leaves the unit, the walk and the list of ranges in place. finishWalk and advanceRangeQueue
// clear those parts separately.
void QuranAudioService::CycleState::endPassage()
{
    passageStart.reset();
    passageEnd.reset();
    repeatCount = 0;
    repeatRemaining = 0;
    heardLength = AudioDuration{0};
}

// Refills the counters for a fresh ayah of the walk: eachAyah 3 gives count 3 with 2 remaining, 1
// gives 0 and 0, and -1 gives -1 and -1. Must not be called with eachAyah 0, since that would
// leave -1 remaining, which means endless.
void QuranAudioService::CycleState::countsFromEachAyah()
{
    repeatCount = eachAyah == 1 ? 0 : eachAyah;
    repeatRemaining = eachAyah == -1 ? -1 : eachAyah - 1;
}

// --- commands ----------------------------------------------------------------------------

QFuture<void> QuranAudioService::playAyah(int surah, int ayah)
{
    return enqueueAyahCommand({.command = AyahCommand::ayah, .range = {surah, ayah, ayah}});
}

QFuture<void> QuranAudioService::playWord(int surah, int ayah, AudioDuration start, AudioDuration end,
                                          QuranRepeatGap gap, int times)
{
    // The range takes its end before its start. Swapping the two would make ayahCommandBody reject
    // a valid word, because it requires start to be less than end.
    return enqueueAyahCommand(
        {.command = AyahCommand::word, .range = {surah, ayah, ayah, end, start}, .count = times, .gap = gap});
}

QFuture<void> QuranAudioService::repeatAyah(int surah, int ayah, int repeatCount, QuranRepeatGap gap)
{
    return enqueueAyahCommand(
        {.command = AyahCommand::repeat, .range = {surah, ayah, ayah}, .count = repeatCount, .gap = gap});
}

QFuture<void> QuranAudioService::playFromAyah(int surah, int ayah, int eachAyah, QuranRepeatGap eachAyahGap,
                                              std::optional<AudioDuration> startAt)
{
    PassageOptions options;
    options.eachAyah = eachAyah;
    options.eachAyahGap = eachAyahGap;
    return enqueueAyahCommand(
        {.command = AyahCommand::fromAyah, .range = {surah, ayah, ayah}, .options = options, .startAt = startAt});
}

QFuture<void> QuranAudioService::playAyahRange(const QuranAudioRange& range, const PassageOptions& options)
{
    return enqueueAyahCommand({.command = AyahCommand::passage, .range = range, .options = options});
}

QFuture<void> QuranAudioService::playAyahRanges(const QList<QuranAudioRange>& ranges, const PassageOptions& options)
{
    // All checks run before any cycle state changes, so a bad surah in a later range is refused
    // before the first one starts. Failures reach the caller through the returned future and are
    // not thrown from the call.
    try {
        if (ranges.isEmpty())
            throw QuranAudioException(msg::kNoPassage);
        checkPassageOptions(options);
        // A single range needs no list handling and goes through the playback chain as an ordinary
        // passage command.
        if (ranges.size() == 1)
            return playAyahRange(ranges.first(), options);
        ensureTimedRecitation();
        for (const QuranAudioRange& r : ranges)
            QuranAudioSourceProvider::checkSurah(r.surah);
    } catch (...) {
        return QtFuture::makeExceptionalFuture(std::current_exception());
    }
    // Started at once, off the chain: the passage takes its own intent, so any later command
    // overtakes it.
    cancelRepeatWait();
    lineUpQueue(ranges.first().surah);
    resetCycle();
    // The list and its counters must be in the cycle before playQueuedRange runs, because it reads
    // the range from m_cycle.ranges and tests m_cycle.eachAyah to decide whether to walk.
    m_cycle.ranges = ranges;
    m_cycle.rangeIndex = 0;
    if (walksEachAyah(options)) {
        m_cycle.eachAyah = options.eachAyah != 0 ? options.eachAyah : 1;
        m_cycle.talqeen = options.talqeen;
        // In a walk repeatRemaining counts the plays of one ayah, so rounds of the whole list need
        // their own counter. With eachAyah 3 and repeatCount 2, each ayah starts with 2 repeats
        // left and the list with 1 round left.
        m_cycle.passageRemaining = remainingOf(options.repeatCount);
        m_cycle.passageGap = options.gap;
        m_cycle.unitGap = options.eachAyahGap;
        m_cycle.countsFromEachAyah();
    } else {
        m_cycle.unitGap = options.gap;
        m_cycle.repeatCount = options.repeatCount;
        m_cycle.repeatRemaining = remainingOf(options.repeatCount);
    }
    return playQueuedRange(0).future();
}

QFuture<void> QuranAudioService::endRepeat()
{
    return enqueuePlayback([this] { return endRepeatBody().future(); });
}

QFuture<void> QuranAudioService::enqueueAyahCommand(AyahRequest request)
{
    // The shared pointer is passed by value into the coroutine, which keeps the request alive
    // while ayahCommandBody is suspended and still holds a reference to it.
    auto shared = std::make_shared<AyahRequest>(std::move(request));
    return enqueuePlayback([this, shared] { return ayahCommandBody(shared).future(); });
}

// Throws unless the current voice is known, has ayah timings and a timings repository exists.
// playQueuedRange calls it again for each range, since the voice may have changed since the list
// began.
void QuranAudioService::ensureTimedRecitation() const
{
    const std::optional<Recitation> voice = m_sources ? m_sources->recitationOrNull(m_voiceId) : std::nullopt;
    if (!voice || !voice->isAyahTimed() || !m_timingsRepo)
        throw QuranAudioException(msg::kSurahOnlyVoice);
}

// Each way of failing, including a missing timing, is reported through fail before the exception
// leaves. Callers can therefore let it pass without publishing it again.
CoFuture<AyahTiming> QuranAudioService::requiredTiming(int surah, int ayah)
{
    // Copied so that the lookup keeps one voice even if m_voiceId changes while it is awaited.
    const QString voice = m_voiceId;
    std::optional<AyahTiming> timing;
    try {
        timing = co_await awaitWhile(m_life, metadataFor(voice).getAyahTiming(voice, surah, ayah));
    } catch (const QuranAudioException& e) {
        fail(e.message());
        throw;
    } catch (...) {
        fail(msg::kAyahTimingsUnavailable);
        throw QuranAudioException(msg::kAyahTimingsUnavailable);
    }
    if (!timing) {
        const QString text = msg::noAyahTiming(surah, ayah);
        fail(text);
        throw QuranAudioException(text);
    }
    co_return *timing;
}

// Expects a freshly reset cycle, because each command sets only the fields it needs and relies on
// the defaults for the others.
void QuranAudioService::setCommandValues(const AyahRequest& r, const AyahTiming& first, const AyahTiming& last)
{
    CycleState& c = m_cycle;
    switch (r.command) {
    case AyahCommand::ayah:
        c.unit = first;
        // Makes driveCycle pause and complete at the end of this ayah. Without it the recitation
        // would run on into the next one.
        c.stopAtUnitEnd = true;
        break;
    case AyahCommand::word:
        c.unit = first;
        c.wordClip = first;
        // One play counts as no repeat: 1 gives count 0 with 0 remaining, 3 gives 3 with 2
        // remaining, and -1 stays endless.
        c.repeatCount = r.count == 1 ? 0 : r.count;
        c.repeatRemaining = r.count == -1 ? -1 : r.count - 1;
        c.unitGap = r.gap;
        c.stopAtUnitEnd = true;
        break;
    case AyahCommand::repeat:
        // stopAtUnitEnd stays off here, so after the last repeat the recitation carries on into
        // the following ayah.
        c.unit = first;
        c.repeatCount = r.count;
        c.repeatRemaining = r.count == -1 ? -1 : r.count - 1;
        c.unitGap = r.gap;
        break;
    case AyahCommand::fromAyah:
        // With eachAyah 0 neither a unit nor a passage is set, so driveCycle has nothing to do and
        // the surah simply plays on. Otherwise the walk has no walkEnd and runs as far as the
        // timed ayahs go.
        if (r.options.eachAyah != 0) {
            c.unit = first;
            c.eachAyah = r.options.eachAyah;
            c.unitGap = r.options.eachAyahGap;
            c.countsFromEachAyah();
        }
        break;
    case AyahCommand::passage:
        c.passageStart = first;
        c.passageEnd = last;
        // Lets entryOf recognise a passage that begins inside an ayah and enter it exactly at that
        // start, not at the entry point of the whole ayah.
        if (r.range.start)
            c.startAtTiming = first;
        if (walksEachAyah(r.options)) {
            // Setting a unit sends driveCycle through its ayah branch. Without one, only the end
            // of the whole passage is watched.
            c.unit = first;
            c.eachAyah = r.options.eachAyah != 0 ? r.options.eachAyah : 1;
            c.talqeen = r.options.talqeen;
            c.walkEnd = last.ayah;
            c.passageRemaining = remainingOf(r.options.repeatCount);
            c.passageGap = r.options.gap;
            c.unitGap = r.options.eachAyahGap;
            c.countsFromEachAyah();
        } else {
            c.repeatCount = r.options.repeatCount;
            c.repeatRemaining = remainingOf(r.options.repeatCount);
            c.unitGap = r.options.gap;
        }
        break;
    }
}

CoFuture<void> QuranAudioService::ayahCommandBody(std::shared_ptr<AyahRequest> request)
{
    const AyahRequest& r = *request;
    const int surah = r.range.surah;
    const int ayah = r.range.fromAyah;
    switch (r.command) {
    case AyahCommand::word:
        if (r.count != -1 && r.count < 1)
            throw QuranAudioException(msg::kTimesTooLow);
        if (!r.range.start || !r.range.end || !(*r.range.start < *r.range.end))
            throw QuranAudioException(msg::kNoWordTiming);
        break;
    case AyahCommand::repeat:
        if (r.count != -1 && r.count < 1)
            throw QuranAudioException(msg::kRepeatCountTooLow);
        break;
    case AyahCommand::fromAyah:
        checkEachAyah(r.options.eachAyah);
        break;
    case AyahCommand::passage:
        checkEachAyah(r.options.eachAyah);
        if (r.range.toAyah < r.range.fromAyah)
            throw QuranAudioException(msg::kPassageEndsBeforeStart);
        checkPassageOptions(r.options);
        break;
    case AyahCommand::ayah:
        break;
    }
    QuranAudioSourceProvider::checkSurah(surah);
    ensureTimedRecitation();
    emitChange({.status = QuranPlaybackStatus::loading, .surahNumber = surah, .clearError = true});

    AyahTiming first;
    AyahTiming last;
    if (r.command == AyahCommand::word) {
        // A word brings its own clip as the unit, so no ayah timing is looked up for it.
        first = last = AyahTiming{ayah, *r.range.start, *r.range.end};
    } else {
        first = co_await awaitWhile(m_life, requiredTiming(surah, ayah).future());
        // Copied before first is trimmed, so in a passage of one ayah the start trim applies only
        // to first and the end trim only to last.
        last = first;
        if (r.command == AyahCommand::passage) {
            if (r.range.toAyah != ayah)
                last = co_await awaitWhile(m_life, requiredTiming(surah, r.range.toAyah).future());
            first = startingAt(first, r.range.start);
            last = endingAt(last, r.range.end);
        }
    }

    // Taken after the lookups, so a missing timing ends this command before it has touched the
    // queue or the cycle.
    const qint64 intent = takeIntent();
    lineUpQueue(surah);
    // The unit gap outlives the reset. Words, repeats, passages and each-ayah walks then overwrite
    // it, while a single ayah or a plain fromAyah leaves it as it was.
    const QuranRepeatGap keptGap = m_cycle.unitGap;
    resetCycle();
    m_cycle.unitGap = keptGap;
    setCommandValues(r, first, last);

    // These two commands still move the player to their start if they are overtaken by a pause, so
    // that resuming begins there.
    const bool parks = r.command == AyahCommand::fromAyah || r.command == AyahCommand::passage;
    co_await awaitWhile(m_life, haltActivePlayback().future());
    co_await awaitWhile(m_life, loadSurah(surah, intent, false).future());
    // Another command may have taken the intent during the awaits. Going on would seek and play
    // over it, so the check is repeated after each later stage.
    if (!current(intent)) {
        if (parks)
            co_await awaitWhile(m_life, parkOvertaken(surah, first, ayah).future());
        co_return;
    }
    if (r.command == AyahCommand::fromAyah)
        m_advanceGate.forgetKey();
    co_await awaitWhile(m_life, loadSurahTimingsIfAvailable(surah).future());
    if (!current(intent)) {
        if (parks)
            co_await awaitWhile(m_life, parkOvertaken(surah, first, ayah).future());
        co_return;
    }

    const QString name = surahNameOf(surah);
    switch (r.command) {
    case AyahCommand::ayah:
    case AyahCommand::word:
        publishMediaItem(QStringLiteral("سورة ") + name + QStringLiteral(" - الآية ") + QString::number(ayah), ayah);
        break;
    case AyahCommand::repeat:
        publishMediaItem(QStringLiteral("تكرار سورة ") + name + QStringLiteral(" - الآية ") + QString::number(ayah),
                         ayah);
        break;
    case AyahCommand::fromAyah:
        publishMediaItem(QStringLiteral("سورة ") + name + QStringLiteral(" - من الآية ") + QString::number(ayah),
                         ayah);
        break;
    case AyahCommand::passage:
        publishMediaItem(QStringLiteral("سورة ") + name + QStringLiteral(" - الآيات ") + QString::number(ayah)
                             + u'-' + QString::number(r.range.toAyah),
                         ayah);
        break;
    }

    if (r.command == AyahCommand::fromAyah && r.startAt) {
        // Starts slightly ahead of the requested time, and at zero when that time is shorter than
        // the lead. Later repeats of the ayah use entryOf and not this position.
        co_await awaitWhile(m_life, seek(std::max(*r.startAt - kWordClipLead, AudioDuration{0})).future());
        m_fadeInNext = true;
    } else {
        co_await awaitWhile(m_life, seekToEntry(first).future());
    }
    if (!current(intent)) {
        if (parks)
            co_await awaitWhile(m_life, parkOvertaken(surah, first, ayah).future());
        co_return;
    }
    emitChange({.status = QuranPlaybackStatus::playing, .surahNumber = surah, .ayahNumber = ayah,
                .repeatRemaining = m_cycle.repeatRemaining, .repeatCount = m_cycle.repeatCount, .clearError = true});
    co_await awaitWhile(m_life, playOrFail(intent).future());
}

// Acts only if the same surah is still loaded and the state is paused, so it does not disturb a
// newer command that is loading or playing. It moves the position and the shown ayah but never
// starts playback.
CoFuture<void> QuranAudioService::parkOvertaken(int surah, AyahTiming unit, int ayah)
{
    if (m_loadedSurah != surah || m_state.status != QuranPlaybackStatus::paused)
        co_return;
    co_await awaitWhile(m_life, loadSurahTimingsIfAvailable(surah).future());
    co_await awaitWhile(m_life, seek(entryOf(unit)).future());
    emitChange({.surahNumber = surah, .ayahNumber = ayah, .clearError = true});
}

CoFuture<void> QuranAudioService::seekToEntry(const AyahTiming& unit)
{
    co_await awaitWhile(m_life, seek(entryOf(unit)).future());
    m_fadeInNext = true;
}

// Opens one range of the list: at the start of the list, on moving to the next range and on
// starting another round. An index outside the list finishes without doing anything.
CoFuture<void> QuranAudioService::playQueuedRange(int index)
{
    ensureTimedRecitation();
    if (index < 0 || index >= m_cycle.ranges.size())
        co_return;
    const QuranAudioRange range = m_cycle.ranges.at(index);
    // Taken before the timings are read, so that the reports meanwhile end no range again.
    const qint64 intent = takeIntent();
    // Marks the range as still opening. It goes back to 0 only once the seek to the start is done,
    // so an early return or a failure before that leaves it set.
    m_cycle.openingIntent = intent;
    emitChange({.status = QuranPlaybackStatus::loading, .surahNumber = range.surah, .clearError = true});
    const AyahTiming fromTiming = co_await awaitWhile(m_life, requiredTiming(range.surah, range.fromAyah).future());
    AyahTiming toTiming = fromTiming;
    if (range.toAyah != range.fromAyah)
        toTiming = co_await awaitWhile(m_life, requiredTiming(range.surah, range.toAyah).future());
    if (!current(intent))
        co_return;
    const AyahTiming first = startingAt(fromTiming, range.start);
    const AyahTiming last = endingAt(toTiming, range.end);

    m_cycle.startAtTiming = range.start ? std::optional<AyahTiming>(first) : std::nullopt;
    // A unit left from the previous range would send driveCycle into its ayah branch and hide the
    // end of this passage.
    m_cycle.unit.reset();
    m_cycle.passageStart = first;
    m_cycle.passageEnd = last;
    if (m_cycle.eachAyah != 0) {
        m_cycle.unit = first;
        m_cycle.walkEnd = last.ayah;
        // The walk starts afresh in each range, so its first ayah gets the full number of plays
        // again.
        m_cycle.countsFromEachAyah();
    }
    m_cycle.stopAtUnitEnd = false;
    m_cycle.rangeIndex = index;
    // Where a broken stream is recovered to.
    VoiceSnapshot snapshot = snapshotOf(range.surah, true, first.start);

    try {
        co_await awaitWhile(m_life, loadSurah(range.surah, intent, false).future());
    } catch (const QuranAudioException&) {
        // A broken stream is taken up by recovery; other failures end the command.
        if (current(intent) && lastLoadWasStream() && m_state.status == QuranPlaybackStatus::error && !m_recovery) {
            beginRecovery(std::move(snapshot), m_state.errorMessage.value_or(QString()));
            co_return;
        }
        throw;
    }
    if (!current(intent))
        co_return;
    co_await awaitWhile(m_life, loadSurahTimingsIfAvailable(range.surah).future());
    publishMediaItem(QStringLiteral("سورة ") + surahNameOf(range.surah) + QStringLiteral(" - الآيات ")
                         + QString::number(range.fromAyah) + u'-' + QString::number(range.toAyah),
                     range.fromAyah);
    if (!current(intent))
        co_return;
    co_await awaitWhile(m_life, seekToEntry(first).future());
    if (!current(intent))
        co_return;
    m_cycle.openingIntent = 0;
    emitChange({.status = QuranPlaybackStatus::playing, .surahNumber = range.surah, .ayahNumber = range.fromAyah,
                .repeatRemaining = m_cycle.repeatRemaining, .repeatCount = m_cycle.repeatCount, .clearError = true});
    co_await awaitWhile(m_life, playOrFail(intent).future());
}

// --- unit geometry -----------------------------------------------------------------------

AudioDuration QuranAudioService::entryOf(const AyahTiming& unit) const
{
    // The special starts are tried first: a trimmed passage start is used exactly, and a word clip
    // gets a lead that cannot go below zero. Both match on the whole timing, so other ayahs fall
    // through to the entry points.
    if (m_cycle.startAtTiming && unit == *m_cycle.startAtTiming)
        return unit.start;
    if (m_cycle.wordClip && unit == *m_cycle.wordClip)
        return std::max(unit.start - kWordClipLead, AudioDuration{0});
    if (timedSurahLoaded()) {
        const int i = indexOfAyah(m_timings->ayahs, unit.ayah);
        // m_entryPoints is indexed in step with the timings list. If it is shorter or the ayah is
        // not found, the unit's own start is used.
        if (i >= 0 && i < m_entryPoints.size())
            return m_entryPoints.at(i);
    }
    return unit.start;
}

// Remembers the last result, since driveCycle asks for the same end on every position it is given.
// Whatever the end depends on must be part of the comparison below, or a stale end would be
// returned.
AudioDuration QuranAudioService::unitEnd(const AyahTiming& unit)
{
    const bool clip = m_cycle.wordClip && unit == *m_cycle.wordClip;
    const std::optional<AudioTime> duration = m_player->duration();
    const SurahAyahTimings* timings = timedSurahLoaded() ? &*m_timings : nullptr;
    // The timings address alone is not enough, because new timings can occupy the same storage, so
    // the generation is compared too. The duration is included because it may become known only
    // after the first call.
    if (const UnitEndMemo* memo = m_unitEndMemo ? &*m_unitEndMemo : nullptr;
        memo && memo->unit == unit && memo->wordClip == clip && memo->timings == timings
        && memo->timingsGeneration == m_timingsGeneration && memo->duration == duration)
        return memo->end;
    const AudioDuration end = unitEndOf(unit, clip, timings ? &timings->ayahs : nullptr,
                                        timings ? &m_entryPoints : nullptr, duration);
    m_unitEndMemo = UnitEndMemo{unit, clip, timings, m_timingsGeneration, duration, end};
    return end;
}

// Publishes the counters as they stand, so countsFromEachAyah must run first when the walk moves
// to a new ayah.
void QuranAudioService::becomeActive(const AyahTiming& timing)
{
    m_cycle.unit = timing;
    emitChange({.ayahNumber = readerAyah(timing), .repeatRemaining = m_cycle.repeatRemaining,
                .repeatCount = m_cycle.repeatCount});
}

// --- the end of a unit or passage --------------------------------------------------------

void QuranAudioService::driveCycle(AudioDuration position)
{
    CycleState& c = m_cycle;
    // The unit goes before the passage, because a walk has both set and must finish its ayahs one
    // by one. With neither set there is no end to watch for.
    if (c.unit || !c.inPassage()) {
        if (!c.unit)
            return;
        const AyahTiming unit = *c.unit;
        const AudioDuration end = unitEnd(unit);
        if (position < end)
            return;
        // Endless repeats are never counted down. With 3 plays, remaining starts at 2, the first
        // two ends lower it to 1 and 0, and the third end falls through to what comes next.
        if (c.repeatRemaining == -1 || c.repeatRemaining > 0) {
            if (c.repeatRemaining > 0)
                --c.repeatRemaining;
            emitChange({.repeatRemaining = c.repeatRemaining, .repeatCount = c.repeatCount});
            const AudioDuration entry = entryOf(unit);
            repeatAfterGap(entry, waitAfter(c.unitGap, end - entry));
            return;
        }
        // walkOn returns true when it has arranged what follows. False means the walk is over with
        // nothing to wait for, and the unit is then closed below.
        if (c.eachAyah != 0 && walkOn(unit, end))
            return;
        c.unit.reset();
        c.repeatCount = 0;
        c.repeatRemaining = 0;
        // Only the repeat state is closed here. The player is not paused and goes on into what
        // follows.
        if (!c.stopAtUnitEnd) {
            emitChange({.status = QuranPlaybackStatus::playing, .position = end, .repeatRemaining = 0,
                        .repeatCount = 0});
            return;
        }
        c.stopAtUnitEnd = false;
        c.wordClip.reset();
        completeAt(end);
        return;
    }

    const AudioDuration end = unitEnd(*c.passageEnd);
    if (position < end)
        return;
    // For a list this adds up over its ranges, so the gap between rounds is measured against the
    // whole list and not just its last range.
    c.heardLength += end - entryOf(*c.passageStart);
    if (!c.ranges.isEmpty()) {
        advanceRangeQueue(end); // its failures are published already
        return;
    }
    if (c.repeatRemaining == -1 || c.repeatRemaining > 0) {
        if (c.repeatRemaining > 0)
            --c.repeatRemaining;
        emitChange({.repeatRemaining = c.repeatRemaining, .repeatCount = c.repeatCount});
        // Reset while being read, so the next round measures only itself. Without a walk, unitGap
        // holds the gap of the passage.
        const AudioDuration heard = std::exchange(c.heardLength, AudioDuration{0});
        repeatAfterGap(entryOf(*c.passageStart), c.unitGap.after(heard));
        return;
    }
    c.endPassage();
    completeAt(end);
}

void QuranAudioService::completeAt(AudioDuration end)
{
    // Published first: the player's report of the pause then finds the unit completed.
    emitChange({.status = QuranPlaybackStatus::completed, .position = end, .repeatRemaining = 0, .repeatCount = 0});
    m_player->pause();
}

AudioDuration QuranAudioService::waitAfter(QuranRepeatGap gap, AudioDuration length) const
{
    // With the listener's turn on, the turn replaces the gap between an ayah's repeats.
    return m_cycle.talqeen.isOn() ? m_cycle.talqeen.turnAfter(length) : gap.after(length);
}

// With no wait it acts at once and leaves the player running. Otherwise it stores the next step in
// the cycle, arms a timer and pauses. The step is either after, which does everything itself, or a
// seek to entry, and then is the ayah that becomes active first.
void QuranAudioService::repeatAfterGap(AudioDuration entry, AudioDuration wait, std::function<QFuture<void>()> after,
                                       std::optional<AyahTiming> then)
{
    if (wait <= AudioDuration{0}) {
        if (then)
            becomeActive(*then);
        if (after)
            after(); // its failures are published already
        else
            seek(entry);
        return;
    }
    m_cycle.waitEntry = entry;
    m_cycle.waitThen = then;
    m_cycle.afterWait = std::move(after);
    const qint64 intent = m_intent;
    // A wait shorter than a millisecond would round down to 0, so it is raised to 1.
    const qint64 waitMs = std::max<qint64>(wholeMs(wait), 1);
    // Started before the pause: the player's report of it is ignored while the timer runs.
    m_cycle.waitTimer = m_clock->singleShot(waitMs, this, [this, intent] {
        if (!current(intent))
            return;
        emitChange({.repeatWaiting = false});
        // Goes through the playback chain, so commands already queued run first. endWait therefore
        // checks the intent again.
        enqueuePlayback([this, intent] { return endWait(intent).future(); });
    });
    emitChange({.repeatWaiting = true, .repeatWaitEndsAt = QDateTime::fromMSecsSinceEpoch(m_clock->nowMs() + waitMs)});
    m_player->pause();
}

CoFuture<void> QuranAudioService::endWait(qint64 intent)
{
    if (!current(intent))
        co_return;
    // The pending step is taken out of the cycle before anything is awaited, because after may arm
    // a new wait and clearing the fields later would erase it.
    const std::optional<AudioDuration> entry = std::exchange(m_cycle.waitEntry, std::nullopt);
    const std::optional<AyahTiming> then = std::exchange(m_cycle.waitThen, std::nullopt);
    const std::function<QFuture<void>()> after = std::exchange(m_cycle.afterWait, nullptr);
    if (m_state.repeatWaiting)
        emitChange({.repeatWaiting = false});
    if (then)
        becomeActive(*then);
    try {
        if (after) {
            co_await awaitWhile(m_life, after());
        } else {
            if (entry)
                co_await awaitWhile(m_life, seek(*entry).future());
            // The wait paused the player, so this path has to start it again. An after callback
            // handles playback itself.
            m_fadeInNext = true;
            co_await awaitWhile(m_life, playOrFail(intent).future());
        }
    } catch (const QuranAudioException&) {
        // Published already.
    }
}

// Drops the timer and the pending step together, and the heard length as well. Repeat counters are
// left to the caller, and endRepeatBody must read the wait fields before calling this.
void QuranAudioService::cancelRepeatWait()
{
    m_cycle.waitTimer.cancel();
    m_cycle.waitTimer = {};
    m_cycle.waitEntry.reset();
    m_cycle.waitThen.reset();
    m_cycle.afterWait = nullptr;
    m_cycle.passageWaiting = false;
    m_cycle.heardLength = AudioDuration{0};
    if (m_state.repeatWaiting)
        emitChange({.repeatWaiting = false});
}

// Called when an ayah of the walk has had all its plays. It moves to the next ayah, or at the end
// of the walk to the next range, another round of the passage or completion. Returns false only
// when an open-ended walk is over without a turn.
bool QuranAudioService::walkOn(const AyahTiming& unit, AudioDuration end)
{
    CycleState& c = m_cycle;
    static const QList<AyahTiming> kNone;
    const QList<AyahTiming>& list = timedSurahLoaded() ? m_timings->ayahs : kNone;
    const int i0 = indexOfAyah(list, unit.ayah);
    int next = -1;
    if (i0 >= 0) {
        for (int i = i0 + 1; i < list.size(); ++i) {
            // Skips ayahs whose timing is empty, since they have no audio to repeat.
            if (list.at(i).start < list.at(i).end) {
                next = i;
                break;
            }
        }
    }
    // The next usable ayah is checked as well as the current one. With walkEnd 7, standing on 6
    // while 7 has an empty timing makes 8 the next, and the walk is over.
    const bool over = i0 < 0 || next < 0 || (c.walkEnd && (unit.ayah >= *c.walkEnd || list.at(next).ayah > *c.walkEnd));
    // The listener's turn is also due after the last play of an ayah. driveCycle covers only the
    // waits between its repeats.
    const AudioDuration turn = c.talqeen.turnAfter(end - entryOf(unit));
    const bool hasTurn = turn > AudioDuration{0};

    if (!over && m_loadedSurah) {
        const AyahTiming following = list.at(next);
        // Refilled before the next ayah becomes active, so that the published counters belong to
        // it.
        c.countsFromEachAyah();
        if (!hasTurn)
            becomeActive(following); // the player plays on into it
        else
            repeatAfterGap(entryOf(following), turn, {}, following);
        return true;
    }
    if (!c.walkEnd) {
        if (!hasTurn) {
            c.clearEachAyah();
            return false;
        }
        repeatAfterGap(end, turn, [this, end] { return finishWalk(end); });
        return true;
    }
    const AyahTiming p = c.passageStart.value_or(unit);
    // Adds the passage once, however often its ayahs were repeated. A passage entered at 10 s and
    // ending at 40 s adds 30 s even if each ayah was played three times.
    c.heardLength += end - entryOf(p);
    if (!c.ranges.isEmpty()) {
        auto advance = [this, end] {
            // Cleared before the list moves on. If a wait between rounds follows, endRepeatBody
            // finds no unit and completes the list.
            m_cycle.unit.reset();
            return advanceRangeQueue(end);
        };
        if (!hasTurn)
            advance();
        else
            repeatAfterGap(end, turn, advance);
        return true;
    }
    if (c.passageRemaining == -1 || c.passageRemaining > 0) {
        if (c.passageRemaining > 0)
            --c.passageRemaining;
        c.countsFromEachAyah();
        const AudioDuration heard = std::exchange(c.heardLength, AudioDuration{0});
        // Both waits apply here: a passage gap of 5 s and a turn of 4 s make one wait of 9 s.
        const AudioDuration wait = c.passageGap.after(heard) + turn;
        if (hasTurn) {
            // During a turn the ayah just heard stays active, and the first one takes over when
            // the wait ends. Without a turn the switch comes before the gap.
            repeatAfterGap(entryOf(p), wait, {}, p);
        } else {
            becomeActive(p);
            repeatAfterGap(entryOf(p), wait);
        }
        return true;
    }
    if (!hasTurn)
        finishWalk(end);
    else
        repeatAfterGap(end, turn, [this, end] { return finishWalk(end); });
    return true;
}

// Clears the walk, the unit and the passage before completing, so a later position finds nothing
// to end again. The finished future lets it serve as the step after a wait.
QFuture<void> QuranAudioService::finishWalk(AudioDuration end)
{
    m_cycle.clearEachAyah();
    m_cycle.unit.reset();
    m_cycle.endPassage();
    completeAt(end);
    return doneFuture();
}

// Opens the next range if there is one, otherwise starts another round of the list, and otherwise
// clears the list and completes.
QFuture<void> QuranAudioService::advanceRangeQueue(AudioDuration end)
{
    CycleState& c = m_cycle;
    if (c.rangeIndex + 1 < c.ranges.size())
        return playQueuedRange(c.rangeIndex + 1).future();
    const bool each = c.eachAyah != 0;
    // A reference, so the countdown below changes the cycle itself. In a walk repeatRemaining
    // belongs to the single ayah, which is also why that case publishes no new count here.
    qint64& remaining = each ? c.passageRemaining : c.repeatRemaining;
    if (remaining == -1 || remaining > 0) {
        if (remaining > 0)
            --remaining;
        if (!each)
            emitChange({.repeatRemaining = c.repeatRemaining, .repeatCount = c.repeatCount});
        const AudioDuration heard = std::exchange(c.heardLength, AudioDuration{0});
        const AudioDuration wait = (each ? c.passageGap : c.unitGap).after(heard);
        if (wait <= AudioDuration{0})
            return playQueuedRange(0).future();
        // Marks a wait between rounds of a list, which has no waitEntry. The timer checks it along
        // with the intent, and endRepeatBody uses it to see that a wait is under way.
        c.passageWaiting = true;
        const qint64 intent = m_intent;
        c.waitTimer = m_clock->singleShot(std::max<qint64>(wholeMs(wait), 1), this, [this, intent] {
            if (!current(intent) || !m_cycle.passageWaiting)
                return;
            m_cycle.passageWaiting = false;
            emitChange({.repeatWaiting = false});
            playQueuedRange(0); // its failures are published already
        });
        // A list's wait publishes no end time.
        emitChange({.repeatWaiting = true});
        m_player->pause();
        return doneFuture();
    }
    c.endPassage();
    c.ranges.clear();
    c.rangeIndex = 0;
    c.clearEachAyah();
    completeAt(end);
    return doneFuture();
}

CoFuture<void> QuranAudioService::endRepeatBody()
{
    CycleState& c = m_cycle;
    // With no repeat count and no wait pending there is nothing to end, and the state is left as
    // it is.
    if (c.repeatCount == 0 && !c.waitEntry && !c.passageWaiting)
        co_return;
    // Both flags are read before cancelRepeatWait, which clears everything they are taken from.
    const bool waited = c.waitEntry || c.passageWaiting;
    const bool timerRan = c.waitTimer.isActive();
    c.repeatRemaining = 0;
    c.clearEachAyah();
    c.repeatCount = 0;
    cancelRepeatWait();
    emitChange({.repeatRemaining = 0, .repeatCount = 0});
    // The current play is still running. With the counters at zero it finishes normally, and
    // driveCycle deals with its end.
    if (!waited)
        co_return;
    // A wait without a unit lies between rounds of a passage or list that has already been heard
    // in full, so it counts as completed and the player stays paused.
    if (!c.unit) {
        c.passageStart.reset();
        c.passageEnd.reset();
        c.ranges.clear();
        c.rangeIndex = 0;
        emitChange({.status = QuranPlaybackStatus::completed});
        co_return;
    }
    c.unit.reset();
    // A running timer was cancelled, so the paused player must be started here. If the timer had
    // already fired, endWait is still queued with its intent, finds no entry and starts the player
    // itself.
    if (timerRan)
        co_await awaitWhile(m_life, startWhereItStands().future());
}

// Continues from the paused position without seeking. The new intent makes callbacks that hold the
// earlier one drop out.
CoFuture<void> QuranAudioService::startWhereItStands()
{
    try {
        co_await awaitWhile(m_life, playOrFail(takeIntent()).future());
    } catch (const QuranAudioException&) {
        // Published already.
    }
}

} // namespace sq
