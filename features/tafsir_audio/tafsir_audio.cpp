/*
 * Holds the tafsir voice catalogue, the chosen voice and the listening mode, and turns a request
 * to play an ayah or surah into ranges for the shared playback engine. A request is checked
 * against the voice's recorded surahs, its timings are fetched, the passage is found, and
 * tafsirRanges builds what the engine plays. onPlayback then watches the engine and starts the
 * next surah when a continuation mark was left. Catalogues from the build, the disk and the
 * network all enter through adopt(). The coroutines tie each wait to m_life, which the destructor
 * ends first.
 */
#include "features/tafsir_audio/tafsir_audio.h"

#include "core/async/on_ui_thread.h"
#include "core/async/ready_future.h"
#include "core/async/run_in_worker.h"
#include "core/folders/atomic_file.h"
#include "core/json/json_value.h"
#include "core/platform/debug_log.h"
#include "features/tafsir_audio/tafsir_audio_store.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_playback_state.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

using namespace Qt::StringLiterals;

namespace sq {

namespace {

// Continuation stops here, as the Quran has no surah after 114.
constexpr int kLastSurah = 114;
// Larger than any catalogue the fetch accepts.
constexpr qint64 kCatalogFileMaxBytes = 1024 * 1024;

// Worker steps, built outside the coroutines (gcc 12).
QFuture<std::optional<QByteArray>> readCatalogFile(const QString& path)
{
    return onUiThread(runInWorker(u"tafsir catalogue file"_s, [path]() -> std::optional<QByteArray> {
        const QFileInfo info(path);
        // The size is tested before the file is read, so an oversized file never enters memory. A
        // file of exactly 1,048,576 bytes still passes.
        if (!info.isFile() || info.size() > kCatalogFileMaxBytes)
            return std::nullopt;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }));
}

QFuture<bool> writeCatalogFile(const QString& path, const QByteArray& text)
{
    // The path and text are captured by value because the worker can run after the caller's
    // references have ended. A failed write is logged and reported as false, not thrown.
    return onUiThread(runInWorker(u"tafsir catalogue write"_s, [path, text] {
        QString error;
        if (writeFileAtomically(path, text, &error))
            return true;
        debugLog(u"[TafsirAudio] "_s, u"catalogue not written: "_s + error);
        return false;
    }));
}

std::optional<TafsirAudioCatalog> readCatalog(const QByteArray& text)
{
    const std::optional<JsonValue> json = JsonValue::parse(text);
    if (!json)
        return std::nullopt;
    return TafsirAudioCatalog::fromJson(*json);
}

// Thrown inside the coroutine bodies, so the refusal reaches the caller as a failed future. Being
// noreturn, it lets the code after a check rely on the value being there.
[[noreturn]] void refuse(const char16_t* message)
{
    throw QuranAudioException(QString::fromUtf16(message));
}

// Passage k is recited together with the one before it, ahead of that one's explanation.
bool isHosted(const TafsirSurahTimings& timings, int k)
{
    if (k <= 0 || k >= timings.groups().size())
        return false;
    // Compares when the passage's first ayah is recited with when the previous explanation begins.
    // If that explanation starts at 40 s, a recitation at 30 s is hosted and one at 90 s is not.
    // Without spans for the ayah the passage counts as not hosted.
    const TafsirAyahSpans* spans = timings.ayahSpans(timings.groups().at(k).fromAyah);
    return spans && spans->reciteStart < timings.groups().at(k - 1).tafsirStart;
}

} // namespace

// A missing ayah is hashed as -1, which no real ayah number can equal.
size_t qHash(const TafsirNowPlaying& value, size_t seed)
{
    return qHashMulti(seed, value.voice.id, value.surah, int(value.phase), value.fromAyah.value_or(-1),
                      value.toAyah.value_or(-1));
}

// Walks the passages from `start` and makes one range per step. Take passages 1..3, 4..5 and 6..7,
// the second hosted by the first: continuing from index 0 with recitation gives 1..5 and 6..7,
// while tafsirOnly gives three ranges. An index outside the list gives no ranges.
QList<QuranAudioRange> tafsirRanges(const TafsirSurahTimings& timings, int start, bool continueOn,
                                    std::optional<int> fromAyah, TafsirListenMode mode)
{
    const QList<TafsirGroup>& groups = timings.groups();
    if (start < 0 || start >= groups.size())
        return {};
    const int last = continueOn ? int(groups.size()) - 1 : start;
    const bool spans = !timings.ayahs().isEmpty();
    QList<QuranAudioRange> ranges;
    for (int k = start; k <= last;) {
        const TafsirGroup& group = groups.at(k);
        int first = group.fromAyah;
        AudioDuration startAt = group.tafsirStart;
        // Only the first step can begin inside a passage. For ayah 4 in passage 3..6 the range
        // starts at 4, and at that ayah's own explanation if it has spans; otherwise the time
        // stays at the passage's start. An ayah outside the passage is ignored.
        if (k == start && fromAyah && group.holds(*fromAyah)) {
            first = *fromAyah;
            if (const TafsirAyahSpans* own = timings.ayahSpans(*fromAyah))
                startAt = own->tafsirStart;
        }
        int stepLast = k;
        // Hosted passages are merged because their recitation lies before the host's explanation,
        // so separate ranges would cut across each other. The bound on `last` keeps a
        // single-passage request to its one passage.
        if (mode == TafsirListenMode::withRecitation) {
            while (stepLast + 1 <= last && isHosted(timings, stepLast + 1))
                ++stepLast;
        }
        QuranAudioRange range;
        range.surah = timings.surah();
        range.fromAyah = first;
        range.toAyah = groups.at(stepLast).toAyah;
        // In other modes the start time stays unset and the range is given by its ayahs alone.
        if (mode == TafsirListenMode::tafsirOnly)
            range.start = startAt;
        // The end time is set only when the timings carry ayah spans.
        if (spans)
            range.end = groups.at(stepLast).tafsirEnd;
        ranges << range;
        // Steps past all merged passages, which would otherwise be played a second time.
        k = stepLast + 1;
    }
    return ranges;
}

TafsirAudio::TafsirAudio(QuranAudioService& engine, QuranAudioSourceProvider& sources, TafsirAudioStore& store,
                         Options options, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
    , m_sources(sources)
    , m_store(store)
    , m_options(std::move(options))
{
    // The lookup captures `this` and is handed to both the timing repository and the downloads,
    // which this object owns. The repository is built first because the downloads take a reference
    // to it.
    auto lookup = [this](const QString& id) { return voice(id); };
    m_timings = std::make_unique<TafsirTimingRepository>(m_store, lookup, m_options.clients);
    TafsirDownloadOptions downloads = m_options.downloads;
    // Downloads use the general clients unless they were given their own.
    if (!downloads.clients)
        downloads.clients = m_options.clients;
    m_downloads = std::make_unique<TafsirAudioDownloads>(m_store, *m_timings, lookup, std::move(downloads));
    const TafsirAudioCatalog builtIn = builtInTafsirCatalog(m_options.audioHost);
    if (!builtIn.voices.isEmpty())
        m_voiceId = builtIn.voices.first().id;
    adopt(builtIn);
    // The engine receives a raw pointer to the repository, and dispose() takes it back before the
    // repository is freed.
    m_engine.setTafsirTimings(m_timings.get());
    m_sources.setTafsirStore(m_store);
    m_playbackHook = connect(&m_engine, &QuranAudioService::stateChanged, this, &TafsirAudio::onPlayback);
}

TafsirAudio::~TafsirAudio()
{
    // Ended before the teardown, since the waiting coroutines use members that are about to go.
    m_life.end();
    dispose();
}

void TafsirAudio::dispose()
{
    // The destructor calls this again after an explicit dispose(), so the second call must do
    // nothing.
    if (m_disposed)
        return;
    m_disposed = true;
    disconnect(m_playbackHook);
    m_downloads->dispose();
    // Cleared only if the engine still points at this object's repository; another owner may have
    // set its own since. Left in place, the pointer would dangle.
    if (m_engine.tafsirTimings() == m_timings.get())
        m_engine.setTafsirTimings(nullptr);
}

// Returns a copy because a pointer into the catalogue would go stale when adopt() replaces it.
std::optional<TafsirVoice> TafsirAudio::voice(const QString& id) const
{
    const TafsirVoice* found = m_catalog.voice(id);
    return found ? std::optional<TafsirVoice>(*found) : std::nullopt;
}

// Falls back to the first voice, then to a default one; playFromAyahBody refuses a voice with an
// empty id.
TafsirVoice TafsirAudio::currentVoice() const
{
    if (const TafsirVoice* found = m_catalog.voice(m_voiceId))
        return *found;
    return m_catalog.voices.isEmpty() ? TafsirVoice() : m_catalog.voices.first();
}

// An id the catalogue does not hold is ignored without a signal.
void TafsirAudio::setVoiceId(const QString& id)
{
    if (id == m_voiceId || !m_catalog.voice(id))
        return;
    m_voiceId = id;
    emit changed();
}

// The mode is read when playback starts, so ranges already given to the engine keep the old one.
void TafsirAudio::setMode(TafsirListenMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit changed();
}

void TafsirAudio::setContinueOn(bool on)
{
    if (on == m_continueOn)
        return;
    m_continueOn = on;
    emit changed();
}

void TafsirAudio::adopt(const TafsirAudioCatalog& catalog)
{
    // An empty catalogue is ignored, so it cannot displace the one in use.
    if (catalog.voices.isEmpty())
        return;
    m_catalog = catalog;
    QList<Recitation> recitations;
    recitations.reserve(catalog.voices.size());
    for (const TafsirVoice& voice : catalog.voices)
        recitations << voice.toRecitation();
    m_sources.registerTafsirVoices(recitations);
    // A chosen voice that the new catalogue lacks gives way to its first voice. This happens
    // before the signals, so listeners find the catalogue, the registered voices and the choice in
    // agreement.
    if (!m_catalog.voice(m_voiceId))
        m_voiceId = m_catalog.voices.first().id;
    emit catalogAdopted();
    emit changed();
}

QFuture<void> TafsirAudio::load()
{
    return loadBody().future();
}

CoFuture<void> TafsirAudio::loadBody()
{
    try {
        const std::optional<QByteArray> text = co_await awaitWhile(m_life, readCatalogFile(m_store.catalogFile()));
        const std::optional<TafsirAudioCatalog> cached = text ? readCatalog(*text) : std::nullopt;
        // The disk copy is adopted first, so its voices are available while the network is still
        // being asked, or when it cannot be reached.
        if (cached && cached->loaded)
            adopt(*cached);
    } catch (...) {
        // A cached catalogue that cannot be read leaves the one in use.
    }
    // Stands outside the try block, so an unreadable cache does not prevent the fetch.
    co_await awaitWhile(m_life, refresh());
}

QFuture<void> TafsirAudio::refresh()
{
    return refreshBody().future();
}

CoFuture<void> TafsirAudio::refreshBody()
{
    try {
        QUrl address = m_options.audioHost;
        address.setPath(u"/api/v3/tafsir"_s);
        const std::optional<QByteArray> body =
            co_await awaitWhile(m_life, fetchTafsirText(m_options.clients, address, m_options.catalogLimits));
        const std::optional<TafsirAudioCatalog> catalog = body ? readCatalog(*body) : std::nullopt;
        // A reply that does not parse, or does not count as loaded, changes neither the catalogue
        // nor the file.
        if (!catalog || !catalog->loaded)
            co_return;
        adopt(*catalog);
        // Written after adoption, so a failed write still leaves the new catalogue in use. The
        // parsed catalogue is written back out, not the raw reply.
        co_await awaitWhile(m_life, writeCatalogFile(m_store.catalogFile(), catalog->toJson().toJson()));
    } catch (...) {
        // Offline, refused or unreadable: the catalogue in use stays.
    }
}

QFuture<void> TafsirAudio::playFromAyah(int surah, int ayah)
{
    return playFromAyahBody(surah, ayah).future();
}

CoFuture<void> TafsirAudio::playFromAyahBody(int surah, int ayah)
{
    // Checked before any waiting, so an unrecorded surah is refused without asking for timings.
    if (!currentVoice().hasSurah(surah) || currentVoice().id.isEmpty())
        refuse(kTafsirSurahNotRecorded);
    const std::optional<Group> group = co_await awaitWhile(m_life, groupOf(surah, ayah));
    if (!group)
        refuse(kTafsirTimingsUnavailable);
    co_await awaitWhile(m_life, playFrom(group->second, group->first, ayah));
}

QFuture<std::optional<TafsirAudio::Group>> TafsirAudio::groupOf(int surah, int ayah)
{
    return m_timings->tafsirTimings(m_voiceId, surah).then([ayah](const TafsirTimingRepository::Timings& timings) {
        if (!timings)
            return std::optional<Group>();
        const int index = timings->groupIndexOfAyah(ayah);
        // A negative index means no passage holds the ayah. The caller cannot tell this from
        // missing timings and gives the same refusal for both.
        return index < 0 ? std::optional<Group>() : std::optional<Group>(Group{index, *timings});
    });
}

QFuture<void> TafsirAudio::playSurahTafsir(int surah, std::optional<QString> voiceId)
{
    // The voice is settled at the call, so a change of choice during the waits does not affect
    // this request.
    return playSurahBody(surah, voiceId.value_or(m_voiceId)).future();
}

CoFuture<void> TafsirAudio::playSurahBody(int surah, QString voiceId)
{
    const std::optional<TafsirVoice> chosen = voice(voiceId);
    if (!chosen || !chosen->hasSurah(surah))
        refuse(kTafsirSurahNotRecorded);
    // With recitation the whole surah goes to the engine, so no timings or ranges are needed here.
    // The mark is dropped first, because one left for the same voice and surah would also match
    // this playback.
    if (m_mode == TafsirListenMode::withRecitation) {
        m_continuation.reset();
        co_await awaitWhile(m_life, m_engine.setReciter(voiceId));
        co_await awaitWhile(m_life, m_engine.playSurah(surah));
        co_return;
    }
    const TafsirTimingRepository::Timings timings = co_await awaitWhile(m_life, m_timings->tafsirTimings(voiceId, surah));
    if (!timings)
        refuse(kTafsirTimingsUnavailable);
    // Index 0 starts at the surah's first passage.
    co_await awaitWhile(m_life, playFrom(*timings, 0));
}

QFuture<void> TafsirAudio::playFrom(const TafsirSurahTimings& timings, int index, std::optional<int> fromAyah)
{
    return playFromBody(timings, index, fromAyah).future();
}

// The timings are taken by value because the coroutine goes on using them after its waits, when
// the caller's object may be gone.
CoFuture<void> TafsirAudio::playFromBody(TafsirSurahTimings timings, int index, std::optional<int> fromAyah)
{
    const QList<QuranAudioRange> ranges = tafsirRanges(timings, index, m_continueOn, fromAyah, m_mode);
    // Nothing to play leaves the current playback and its mark untouched.
    if (ranges.isEmpty())
        co_return;
    // Cleared before the engine is touched, so states reported during the change are not matched
    // against the old mark.
    m_continuation.reset();
    co_await awaitWhile(m_life, m_engine.setReciter(timings.voiceId()));
    co_await awaitWhile(m_life, m_engine.playAyahRanges(ranges));
    // The mark is set only when the last range reaches the surah's final ayah. Playing from the
    // third of ten passages with continuation on ends at the tenth, so it qualifies.
    if (m_continueOn && m_engine.continueToNextSurah() && ranges.last().toAyah == timings.groups().last().toAyah)
        m_continuation = std::pair<int, QString>(timings.surah(), timings.voiceId());
}

void TafsirAudio::onPlayback()
{
    if (!m_continuation)
        return;
    const QuranAudioPlaybackState& state = m_engine.currentState();
    // Copies the pair, because the reset below would destroy what a reference pointed to.
    const auto [surah, voiceId] = *m_continuation;
    if (state.voiceId == voiceId && state.surahNumber == surah) {
        if (state.status != QuranPlaybackStatus::completed)
            return;
        // Cleared before the next start, so a repeated completed state cannot start it twice.
        // playFromBody may set a new mark, which carries playback on from surah to surah.
        m_continuation.reset();
        const int next = surah + 1;
        const std::optional<TafsirVoice> marked = voice(voiceId);
        // After surah 114 the next would be 115, so playback ends there, as it does when the voice
        // lacks the next surah.
        if (next > kLastSurah || !marked || !marked->hasSurah(next))
            return;
        // A failed start of the next surah stays silent.
        playSurahTafsir(next, voiceId).onFailed([] {});
        return;
    }
    // The idle state of a change of voice keeps the mark; any other playback took over.
    if (state.status != QuranPlaybackStatus::idle)
        m_continuation.reset();
}

std::optional<TafsirNowPlaying> TafsirAudio::nowPlaying(const QuranAudioPlaybackState& state) const
{
    if (!state.surahNumber || !m_engine.isTafsirVoice(state.voiceId))
        return std::nullopt;
    TafsirNowPlaying now;
    // A voice the catalogue no longer holds is shown as the current one.
    now.voice = voice(state.voiceId).value_or(currentVoice());
    now.surah = *state.surahNumber;
    const std::shared_ptr<const TafsirSurahTimings> timings = m_timings->cached(state.voiceId, now.surah);
    // Without cached timings the answer still names the voice and surah, with the ayahs left
    // empty.
    if (!timings)
        return now;
    now.phase = timings->phaseAt(state.position);
    // A position that falls in no passage also leaves the ayahs empty, though the phase is set.
    if (const TafsirGroup* group = timings->groupHeardAt(state.position)) {
        now.fromAyah = group->fromAyah;
        now.toAyah = group->toAyah;
    }
    return now;
}

std::optional<std::pair<int, int>> TafsirAudio::heardPassage(const QString& voiceId, int surah, int ayah) const
{
    const std::shared_ptr<const TafsirSurahTimings> timings = m_timings->cached(voiceId, surah);
    const TafsirGroup* group = timings ? timings->groupOfAyah(ayah) : nullptr;
    // Both Hafs ends are required, so callers never receive half a range.
    if (!group || !group->hafsFrom || !group->hafsTo)
        return std::nullopt;
    return std::pair<int, int>(*group->hafsFrom, *group->hafsTo);
}

} // namespace sq
