/*
 * Turns the playback state into a target for the word frame. Playback, settings and word asset
 * signals, page changes and finished fetches or loads lead to evaluate(), which works out the
 * current word afresh and hands it, or nothing, to retarget(). When the timings or the page's
 * index are not there yet, evaluate() starts the request and hides the frame, and the answer calls
 * it again. The glide owns the drawn rectangle, and runTicker(), tick() and noteFrame() carry its
 * movement to the view.
 */
#include "features/quran/overlays/recitation_word_frame_state.h"

#include "core/async/when_finished.h"
#include "core/platform/reduced_motion.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "features/quran/overlays/recited_words.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <cstdlib>

namespace sq {

// Stays idle until componentComplete(); before that, the setters only store their values.
RecitationWordFrameState::RecitationWordFrameState(QObject* parent)
    : QObject(parent)
{
}

RecitationWordFrameState::RecitationWordFrameState(Ports ports, std::function<QFuture<MushafWordIndexPtr>()> loader,
                                                   QObject* parent)
    : QObject(parent)
    , m_loader(std::move(loader))
{
    start(std::move(ports));
}

RecitationWordFrameState::~RecitationWordFrameState()
{
    // The callbacks use members that are gone by the time QObject's own destructor would
    // disconnect, so signals and timers are stopped here first.
    for (const auto& c : std::as_const(m_subscriptions))
        disconnect(c);
    m_retry.cancel();
    for (TimerHandle& timer : m_backOff)
        timer.cancel();
}

void RecitationWordFrameState::componentComplete()
{
    ServiceRegistry& registry = ServiceRegistry::global();
    Ports ports;
    ports.audio = registry.tryFind<QuranAudioService>();
    ports.words = registry.tryFind<MushafWordRepository>();
    ports.settings = registry.tryFind<SettingsController>();
    start(std::move(ports));
}

void RecitationWordFrameState::start(Ports ports)
{
    m_started = true;
    // Without a source of its own the frame asks the registry at each fetch, so timings
    // registered (or installed) after the page was built still count.
    m_timingsFromRegistry = !ports.timings;
    m_audio = ports.audio;
    m_timings = std::move(ports.timings);
    m_words = ports.words;
    m_settings = ports.settings;
    m_clock = ports.clock ? ports.clock : &Clock::system();
    m_reduceMotion = ports.reduceMotion ? std::move(ports.reduceMotion) : std::function<bool()>(&ReducedMotion::enabled);
    if (m_audio)
        m_subscriptions << connect(m_audio, &QuranAudioService::stateChanged, this, &RecitationWordFrameState::evaluate);
    if (m_words) {
        // Another word asset: every index built from the old one is stale.
        m_subscriptions << connect(m_words, &MushafWordRepository::revisionChanged, this, [this] {
            forgetIndex();
            evaluate();
        });
    }
    if (m_settings) {
        m_subscriptions << connect(m_settings, &SettingsController::readerAudioWordHighlightChanged, this,
                                   &RecitationWordFrameState::evaluate);
        m_subscriptions << connect(m_settings, &SettingsController::readerAudioAyahHighlightChanged, this,
                                   &RecitationWordFrameState::evaluate);
    }
    evaluate();
}

QVariant RecitationWordFrameState::wordIndexLoaderValue() const
{
    return QVariant::fromValue(WordIndexLoader{m_loader});
}

void RecitationWordFrameState::setWordIndexLoaderValue(const QVariant& value)
{
    // A value of another type clears the loader, and load() then treats the page as having no
    // index.
    setWordIndexLoader(value.canConvert<WordIndexLoader>() ? value.value<WordIndexLoader>().load : nullptr);
}

void RecitationWordFrameState::setWordIndexLoader(std::function<QFuture<MushafWordIndexPtr>()> loader)
{
    m_loader = std::move(loader);
    emit configurationChanged();
    // A new configuration: ask again for an index that is neither loaded nor loading.
    if (m_started && !m_index && !m_loading) {
        // evaluate() does not load while a retry is waiting, so the wait is dropped to ask the new
        // loader at once.
        m_retry.cancel();
        evaluate();
    }
}

void RecitationWordFrameState::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    emit configurationChanged();
    if (!m_started)
        return;
    forgetIndex();
    evaluate();
}

void RecitationWordFrameState::forgetIndex()
{
    // The new number marks a load still under way as stale, and clearing the loading flag lets
    // evaluate() start the next one without waiting for it.
    ++m_generation;
    m_index.reset();
    m_asset.reset();
    m_lastWord.reset();
    m_loading = false;
    m_retry.cancel();
}

// Checks run from cheapest to most dependent: highlight switched on, something recited, timings
// present, index present. The first that fails hides the frame, so a word is framed only when all
// of them hold.
void RecitationWordFrameState::evaluate()
{
    if (!m_started)
        return;
    // Without a settings service the highlight counts as on.
    const bool enabled = !m_settings || (m_settings->readerAudioWordHighlight() && m_settings->readerAudioAyahHighlight());
    if (!m_audio || !enabled) {
        retarget(std::nullopt);
        return;
    }
    const QuranAudioPlaybackState& state = m_audio->currentState();
    if (!state.surahNumber || !framesRecitedWords(state.status) || state.playingOutdatedCopy) {
        retarget(std::nullopt);
        return;
    }
    const int surah = *state.surahNumber;
    const QString key = state.voiceId + u':' + QString::number(surah);
    // Another voice or surah swaps in its stored list, or an empty one when nothing was fetched
    // yet, so going back to an earlier pair needs no new request.
    if (key != m_key) {
        m_key = key;
        m_list = m_fetched.value(key);
    }
    if (m_list.isEmpty()) {
        // One request per pair at a time, and none during its back-off. With no source nothing is
        // recorded, so the next evaluation looks for one again.
        if (!m_inFlight.contains(key) && !m_backOff.contains(key)) {
            if (RecitationWordTimings::Source source = m_timingsFromRegistry ? RecitationWordTimings::current() : m_timings)
                fetch(source, state.voiceId, surah, key);
        }
        retarget(std::nullopt);
        return;
    }
    if (m_index) {
        // At a play head of 1940 ms this asks for the word at 2000 ms.
        const std::optional<WordTiming> word
            = recitedWordAt(m_list, state.position + std::chrono::milliseconds(kLookAheadMs));
        if (!word) {
            retarget(std::nullopt);
            return;
        }
        // Timings count recited positions while the index is keyed by printed ones; the asset
        // converts them. Without an asset the position is used as it is.
        const int position = m_asset ? m_asset->spokenIndexForTiming(surah, word->ayah, word->position) : word->position;
        retarget(m_index->indexOf(MushafWordKey{surah, word->ayah, position}));
        return;
    }
    if (!m_loading && !m_retry.isActive())
        load();
    retarget(std::nullopt);
}

void RecitationWordFrameState::fetch(const RecitationWordTimings::Source& source, const QString& voiceId, int surah,
                                     const QString& key)
{
    // Marked before the source is called, so an evaluation in the meantime does not ask twice.
    m_inFlight.insert(key);
    ++m_fetches;
    QFuture<std::optional<DoreSurahAlignment>> answer;
    try {
        answer = source(voiceId, surah);
    } catch (...) {
        // A throw or an invalid future becomes an empty answer, so fetched() still runs and clears
        // the mark; otherwise the pair would count as in flight for good.
        answer = QtFuture::makeReadyFuture(std::optional<DoreSurahAlignment>());
    }
    if (!answer.isValid())
        answer = QtFuture::makeReadyFuture(std::optional<DoreSurahAlignment>());
    whenFinished(this, answer, [key](RecitationWordFrameState& self, QFuture<std::optional<DoreSurahAlignment>> done) {
        const std::optional<DoreSurahAlignment> alignment = recitationAnswerOf(done).value_or(std::nullopt);
        self.fetched(key, alignment ? recitedWordsInOrder(alignment->words) : QList<WordTiming>());
    });
}

void RecitationWordFrameState::fetched(const QString& key, QList<WordTiming> words)
{
    m_inFlight.remove(key);
    // Either the list or the back-off entry is stored before evaluate() runs below. With neither,
    // it would find the pair idle and fetch again at once.
    if (!words.isEmpty()) {
        m_fetched.insert(key, words);
    } else {
        // An empty answer is not asked again for a while.
        m_backOff.insert(key, m_clock->singleShot(kEmptyBackOffMs, this, [this, key] {
            m_backOff.remove(key);
            evaluate();
        }));
    }
    // Playback may have moved to another pair during the wait. The answer stays stored under its
    // own key but must not replace the current list.
    if (key != m_key)
        return;
    m_list = std::move(words);
    evaluate();
}

void RecitationWordFrameState::load()
{
    m_loading = true;
    ++m_loads;
    // Carried through both steps of the load, so loaded() can tell whether the index was forgotten
    // in between.
    const int generation = m_generation;
    QFuture<MushafWordIndexPtr> index;
    try {
        index = m_loader ? m_loader() : QtFuture::makeReadyFuture(MushafWordIndexPtr());
    } catch (...) {
        index = QtFuture::makeReadyFuture(MushafWordIndexPtr());
    }
    if (!index.isValid())
        index = QtFuture::makeReadyFuture(MushafWordIndexPtr());
    whenFinished(this, index, [generation](RecitationWordFrameState& self, QFuture<MushafWordIndexPtr> done) {
        const std::optional<MushafWordIndexPtr> page = recitationAnswerOf(done);
        if (!page) {
            self.loaded(generation, nullptr, nullptr);
            return;
        }
        // Without a word repository the index is used alone, with no conversion of positions.
        if (!self.m_words) {
            self.loaded(generation, *page, nullptr);
            return;
        }
        whenFinished(&self, self.m_words->load(),
                     [generation, index = *page](RecitationWordFrameState& self, QFuture<AssetPtr> asset) {
                         const std::optional<AssetPtr> loadedAsset = recitationAnswerOf(asset);
                         // A failed asset load gives up the index too, and both are retried
                         // together. An index alone would frame the wrong word wherever recited
                         // and printed positions differ.
                         if (!loadedAsset)
                             self.loaded(generation, nullptr, nullptr);
                         else
                             self.loaded(generation, index, *loadedAsset);
                     });
    });
}

void RecitationWordFrameState::loaded(int generation, MushafWordIndexPtr index, AssetPtr asset)
{
    if (generation != m_generation) {
        // Asked for before the index was forgotten: ask again.
        evaluate();
        return;
    }
    // Reached only by the current load; a stale one must leave the flag alone, since a newer load
    // may be running.
    m_loading = false;
    // An index for another page counts as missing and is asked for again after 700 ms: with page 5
    // set, one for page 4 is dropped. While no page is set (0), any index is accepted.
    if (index && m_page > 0 && index->words().page != m_page)
        index.reset();
    m_index = std::move(index);
    m_asset = std::move(asset);
    if (!m_index) {
        m_retry = m_clock->singleShot(kIndexRetryMs, this, [this] {
            // Cleared before evaluate(), which loads only while no retry is active.
            m_retry = {};
            evaluate();
        });
        return;
    }
    evaluate();
}

void RecitationWordFrameState::retarget(std::optional<int> index)
{
    if (index && m_index) {
        setActive(true);
        // Read at each move, so a changed setting takes effect with the next word.
        const bool reduceMotion = m_reduceMotion();
        bool travel = false;
        // Neighbours in the index, forwards or backwards, may travel, but only within one ayah:
        // from the last word of ayah 3 to the first of ayah 4 the numbers differ by 1, yet the
        // frame hops.
        if (m_lastWord && *m_lastWord >= 0 && *m_lastWord < m_index->size() && std::abs(*m_lastWord - *index) == 1) {
            const MushafWordKey& before = (*m_index)[*m_lastWord].key;
            const MushafWordKey& now = (*m_index)[*index].key;
            travel = before.surah == now.surah && before.ayah == now.ayah;
        }
        m_lastWord = index;
        const MushafInkRect b = m_index->boundsOf(*index);
        if (m_glide.retarget(QRectF(QPointF(b.left, b.top), QPointF(b.right, b.bottom)), m_index->lineOf(*index),
                             reduceMotion, travel))
            runTicker();
    } else {
        // The glide is told first; a rectangle it still holds afterwards needs ticks to finish
        // leaving.
        m_glide.retarget(std::nullopt, std::nullopt);
        m_lastWord.reset();
        setActive(false);
        if (m_glide.rect())
            runTicker();
    }
    // Publishes what the glide changed at once, without waiting for a tick.
    noteFrame();
}

void RecitationWordFrameState::runTicker()
{
    // A running ticker keeps its clock. The elapsed time handed to tick() starts over with each
    // run, so the glide's clock is reset only when going from stopped to running.
    if (m_ticking)
        return;
    m_glide.restartClock();
    setTicking(true);
}

void RecitationWordFrameState::tick(double elapsedSeconds)
{
    if (!m_ticking)
        return;
    const bool more = m_glide.tick(elapsedSeconds);
    // The last step is published before ticking goes off, so the view gets the final rectangle and
    // opacity.
    noteFrame();
    if (!more)
        setTicking(false);
}

void RecitationWordFrameState::noteFrame()
{
    const std::optional<QRectF> rect = m_glide.rect();
    // Playback updates arrive far more often than the frame moves; unchanged values send no
    // signal.
    if (rect == m_shownRect && m_glide.opacity() == m_shownOpacity)
        return;
    m_shownRect = rect;
    m_shownOpacity = m_glide.opacity();
    emit frameChanged();
}

void RecitationWordFrameState::setActive(bool on)
{
    if (on == m_active)
        return;
    m_active = on;
    emit activeChanged();
}

void RecitationWordFrameState::setTicking(bool on)
{
    if (on == m_ticking)
        return;
    m_ticking = on;
    emit tickingChanged();
}

} // namespace sq
