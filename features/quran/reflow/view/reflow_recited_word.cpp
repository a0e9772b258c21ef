/*
 * Turns the playback state and the highlight settings into the ayah wash and the recited word, and
 * hands both to the owner's callbacks. Each state or setting signal runs onState, which reports
 * the wash and then looks the word up in the timings kept for one voice and surah. Without timings
 * it starts a load and reports no word; a load that brings some runs onState again. m_key tells a
 * late answer whether its pair is still wanted, and m_loading keeps loads to one at a time.
 */
#include "features/quran/reflow/view/reflow_recited_word.h"

#include "core/async/when_finished.h"
#include "core/settings/settings_controller.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "features/quran/overlays/recited_words.h"
#include "packages/quran_audio/quran_audio_service.h"

namespace sq {

ReflowRecitedWord::ReflowRecitedWord(QObject* parent, Ports ports, OnWash onWash, OnWord onWord)
    : QObject(parent)
    , m_audio(ports.audio)
    , m_settings(ports.settings)
    , m_timings(std::move(ports.timings))
    , m_words(ports.words)
    , m_onWash(std::move(onWash))
    , m_onWord(std::move(onWord))
{
    if (m_audio)
        m_subscriptions << connect(m_audio, &QuranAudioService::stateChanged, this, &ReflowRecitedWord::onState);
    if (m_settings) {
        m_subscriptions << connect(m_settings, &SettingsController::readerAudioAyahHighlightChanged, this,
                                   &ReflowRecitedWord::onState);
        m_subscriptions << connect(m_settings, &SettingsController::readerAudioWordHighlightChanged, this,
                                   &ReflowRecitedWord::onState);
    }
    // The callbacks run before the constructor returns, so the owner's own pointer to this object
    // is not set yet at their first call.
    onState();
}

ReflowRecitedWord::~ReflowRecitedWord()
{
    dispose();
}

void ReflowRecitedWord::dispose()
{
    // onState and a late load answer both check this flag, so neither calls the owner afterwards.
    m_disposed = true;
    for (const auto& c : std::as_const(m_subscriptions))
        disconnect(c);
    m_subscriptions.clear();
}

std::optional<RecitedAyah> ReflowRecitedWord::washOf(const QuranAudioPlaybackState& state, bool highlightOn)
{
    return highlightOn ? recitedAyahOf(state) : std::nullopt;
}

std::optional<MushafWordKey> ReflowRecitedWord::wordOf(const QList<WordTiming>& timings,
                                                       const QuranAudioPlaybackState& state, const MushafWordAsset* asset)
{
    if (!state.surahNumber)
        return std::nullopt;
    // At a position of 9,950 ms the lookup is made for 10,010, so a word starting at 10,000 is
    // already found.
    const std::optional<WordTiming> w = recitedWordAt(timings, state.position + std::chrono::milliseconds(kLookAheadMs));
    if (!w)
        return std::nullopt;
    const int surah = *state.surahNumber;
    const int position = asset ? asset->spokenIndexForTiming(surah, w->ayah, w->position) : w->position;
    return MushafWordKey{surah, w->ayah, position};
}

void ReflowRecitedWord::onState()
{
    if (m_disposed)
        return;
    const QuranAudioPlaybackState state = m_audio ? m_audio->currentState() : QuranAudioPlaybackState();
    // Without a settings object both highlights count as on.
    m_wash = washOf(state, !m_settings || m_settings->readerAudioAyahHighlight());
    if (m_onWash)
        m_onWash(m_wash);
    const bool wordsOn = !m_settings || m_settings->readerAudioWordHighlight();
    std::optional<MushafWordKey> word;
    // When this fails the word is reported as none, but m_key and m_list stay, so resuming the
    // same surah needs no new load.
    if (m_audio && state.surahNumber && framesRecitedWords(state.status) && !state.playingOutdatedCopy && wordsOn) {
        const QString key = state.voiceId + u':' + QString::number(*state.surahNumber);
        if (key != m_key) {
            m_key = key;
            // The old pair's timings would otherwise place words of the wrong surah or voice.
            m_list.clear();
        }
        // A load still running for another pair holds this one back; the first state change after
        // it ends starts the new one.
        if (!m_list.isEmpty())
            word = wordOf(m_list, state, m_asset.get());
        else if (!m_loading)
            load(state.voiceId, *state.surahNumber);
    }
    m_word = word;
    if (m_onWord)
        m_onWord(m_word);
}

void ReflowRecitedWord::load(const QString& voiceId, int surah)
{
    const RecitationWordTimings::Source source = m_timings ? m_timings : RecitationWordTimings::current();
    // m_loading is not set yet, so a source that turns up later is used at the next state change.
    if (!source)
        return;
    m_loading = true;
    ++m_loadsStarted;
    QFuture<std::optional<DoreSurahAlignment>> answer;
    try {
        answer = source(voiceId, surah);
    } catch (...) {
    }
    // A source that throws or gives no valid future counts as an empty answer, so the steps below
    // still clear m_loading. Left set, it would block every later load.
    if (!answer.isValid())
        answer = QtFuture::makeReadyFuture(std::optional<DoreSurahAlignment>());
    const QString key = m_key;
    whenFinished(this, answer, [key](ReflowRecitedWord& self, QFuture<std::optional<DoreSurahAlignment>> done) {
        const std::optional<DoreSurahAlignment> alignment = recitationAnswerOf(done).value_or(std::nullopt);
        const auto take = [key, alignment](ReflowRecitedWord& self) {
            if (self.m_key == key)
                self.m_list = alignment ? recitedWordsInOrder(alignment->words) : QList<WordTiming>();
            // Cleared for an outdated pair too, or the present pair could never load.
            self.m_loading = false;
            // An empty list must not run onState, which would start the same load again at once.
            if (!self.m_disposed && self.m_key == key && !self.m_list.isEmpty())
                self.onState();
        };
        // The word numbers of the timings are spoken ones; the asset maps them to printed words.
        if (self.m_asset || !self.m_words || !alignment) {
            take(self);
            return;
        }
        QFuture<AssetPtr> asset;
        try {
            asset = self.m_words->load();
        } catch (...) {
        }
        if (!asset.isValid()) {
            // Without the asset the timings are still used, with their own word numbers.
            take(self);
            return;
        }
        whenFinished(&self, asset, [take](ReflowRecitedWord& self, QFuture<AssetPtr> loaded) {
            if (!self.m_asset)
                self.m_asset = recitationAnswerOf(loaded).value_or(nullptr);
            // Taken only after the asset has answered, so the first word reported already has its
            // mapped number.
            take(self);
        });
    });
}

} // namespace sq
