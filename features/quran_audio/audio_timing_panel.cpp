/*
 * Looks up a surah's timings and its word alignment in parallel and fills the panel's properties
 * as each arrives. load() takes a new generation number, clears the old results and starts up to
 * two asynchronous parts. Each part stores its result and ends in finishPart(), which announces it
 * and counts it off; the last one emits loaded(). A result carrying an older generation is
 * dropped, so a slow answer can't overwrite a newer request.
 */
#include "features/quran_audio/audio_timing_panel.h"

#include "core/async/when_finished.h"
#include "core/platform/error.h"
#include "core/registry/service_registry.h"
#include "packages/quran_audio/quran_audio_metadata_repository.h"
#include "packages/quran_audio/word_timing.h"

namespace sq {

AudioTimingPanel::AudioTimingPanel(QObject* parent)
    : QObject(parent)
{
}

// Setting m_looked makes the given sources final: load() won't go to the registry afterwards, even
// for a null one.
void AudioTimingPanel::setSources(FallbackQuranAudioMetadataRepository* chain, DoreWordTimingRepository* words)
{
    m_chain = chain;
    m_wordTimings = words;
    m_looked = true;
}

// Both parts emit timingChanged(), so the one that comes first is shown without waiting for the
// other. The count belongs to the current load alone, which is why a stale generation must leave
// before the decrement.
void AudioTimingPanel::finishPart(quint64 generation)
{
    if (generation != m_generation)
        return;
    emit timingChanged();
    if (--m_pending == 0)
        emit loaded();
}

void AudioTimingPanel::load(const QString& id, int surah)
{
    // The registry is asked once; a source registered after the first load is not picked up. The
    // chain is registered under its interface, so the cast gives null when another implementation
    // stands there.
    if (!m_looked) {
        m_looked = true;
        ServiceRegistry& registry = ServiceRegistry::global();
        m_chain = dynamic_cast<FallbackQuranAudioMetadataRepository*>(registry.tryFind<QuranAudioMetadataRepository>());
        m_wordTimings = registry.tryFind<DoreWordTimingRepository>();
    }
    // Raised before the early return below, so even a load that can't start cancels the one still
    // running.
    const quint64 generation = ++m_generation;
    m_timing.clear();
    m_words.clear();
    m_wordCount = 0;
    emit timingChanged();
    if (!m_chain || id.isEmpty()) {
        m_timing.insert(QStringLiteral("error"), QStringLiteral("no timing sources registered"));
        emit timingChanged();
        return;
    }
    // Set in full before either part starts, so the first to finish can't bring the count to zero
    // while the other is outstanding.
    m_pending = m_wordTimings ? 2 : 1;
    whenFinished(this, m_chain->getSurahTimingsFrom(id, surah),
                 [generation](AudioTimingPanel& panel, QFuture<std::optional<AnsweredSurahTimings>> done) {
                     if (generation != panel.m_generation)
                         return;
                     QVariantMap timing;
                     // result() rethrows the lookup's exception. A failure leaves just "error" in
                     // the map, while a lookup without an answer gives an empty source and 0
                     // ayahs.
                     try {
                         const std::optional<AnsweredSurahTimings> answer = done.result();
                         timing.insert(QStringLiteral("source"), answer ? answer->source : QString());
                         timing.insert(QStringLiteral("ayahCount"), answer ? int(answer->timings.ayahs.size()) : 0);
                         if (answer) {
                             const AyahTiming& first = answer->timings.ayahs.first();
                             timing.insert(QStringLiteral("firstAyah"), QStringLiteral("%1: %2–%3 ms")
                                                                            .arg(first.ayah)
                                                                            .arg(first.startMs())
                                                                            .arg(first.endMs()));
                         }
                     } catch (...) {
                         timing.insert(QStringLiteral("error"), exceptionText(std::current_exception()));
                     }
                     panel.m_timing = timing;
                     panel.finishPart(generation);
                 });
    if (!m_wordTimings)
        return;
    whenFinished(this, m_wordTimings->getAlignment(id, surah),
                 [generation](AudioTimingPanel& panel, QFuture<std::optional<DoreSurahAlignment>> done) {
                     if (generation != panel.m_generation)
                         return;
                     // A failed alignment is treated like a missing one: no words, count 0, and
                     // the part still finishes so that loaded() can come.
                     std::optional<DoreSurahAlignment> alignment;
                     try {
                         alignment = done.result();
                     } catch (...) {
                     }
                     if (alignment) {
                         // The count covers the whole alignment, the list its first kShownWords:
                         // 50 words give a count of 50 and 12 rows.
                         panel.m_wordCount = int(alignment->words.size());
                         for (const WordTiming& w : alignment->words.mid(0, kShownWords))
                             panel.m_words << QVariantMap{{QStringLiteral("text"), w.word},
                                                          {QStringLiteral("ayah"), w.ayah},
                                                          {QStringLiteral("position"), w.position},
                                                          {QStringLiteral("startMs"), w.startMs()},
                                                          {QStringLiteral("endMs"), w.endMs()}};
                     }
                     panel.finishPart(generation);
                 });
}

} // namespace sq
