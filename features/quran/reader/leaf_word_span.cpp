/*
 * Turns a first and last selected word into one clip of a surah's recitation. Each word key is
 * looked up in the timing list through the spoken-index function, then the found start and end go
 * to the clip rule with the timings on either side.
 */
#include "features/quran/reader/leaf_word_span.h"

#include "features/quran/word_study/word_study_rules.h"

namespace sq {

SpokenWordIndex spokenWordIndexOf(std::shared_ptr<const MushafWordAsset> asset)
{
    // The closure shares ownership of the asset and dereferences it unchecked, so it must not be
    // null.
    return [asset = std::move(asset)](int surah, int ayah, int position) {
        return asset->spokenIndexForTiming(surah, ayah, position);
    };
}

std::optional<qsizetype> timingIndexOf(const QList<WordTiming>& words, const MushafWordKey& key,
                                       const SpokenWordIndex& spoken)
{
    // The surah is not compared, so the list must belong to the key's surah. If a word is timed
    // twice, the earlier entry wins.
    for (qsizetype i = 0; i < words.size(); ++i) {
        const WordTiming& timing = words.at(i);
        if (timing.ayah == key.ayah && spoken(key.surah, key.ayah, timing.position) == key.word)
            return i;
    }
    return std::nullopt;
}

std::optional<LeafWordSpan> leafWordSpan(const DoreSurahAlignment& alignment, const MushafWordKey& first,
                                         const MushafWordKey& last, const SpokenWordIndex& spoken)
{
    const QList<WordTiming>& words = alignment.words;
    const std::optional<qsizetype> f = timingIndexOf(words, first, spoken);
    if (!f)
        return std::nullopt;
    const std::optional<qsizetype> l = first == last ? f : timingIndexOf(words, last, spoken);
    if (!l)
        return std::nullopt;
    const WordTiming& tf = words.at(*f);
    const WordTiming& tl = words.at(*l);
    if (!(tf.start < tl.end))
        return std::nullopt;
    // Neighbours are taken by list position: for a selection at indexes 4 to 6 they are 3 and 7.
    // At either end of the list that side stays empty.
    std::optional<ClipWord> previous;
    if (*f > 0)
        previous = ClipWord{words.at(*f - 1).start, words.at(*f - 1).end};
    std::optional<ClipWord> next;
    if (*l + 1 < words.size())
        next = ClipWord{words.at(*l + 1).start, words.at(*l + 1).end};
    const auto [start, end] = wordClipSpan(tf.start, tl.end, previous, next);
    return LeafWordSpan{first.surah, first.ayah, start, end};
}

} // namespace sq
