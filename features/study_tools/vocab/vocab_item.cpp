/*
 * Turns quiz questions into VocabItems: each word of a question is looked up in a word-to-page
 * table built from the asset, then the options are shuffled and the list is sorted. An item's id,
 * its word keys, its option seed and its place in the order all derive from the question's surah,
 * ayah and first word, so a change to one of those three shifts all of them.
 */
#include "features/study_tools/vocab/vocab_item.h"

#include "data/mushaf_words/mushaf_word_index.h"

#include <QtCore/QHash>

#include <algorithm>
#include <tuple>

namespace sq {

QString VocabItem::id() const
{
    return QStringLiteral("%1:%2:%3").arg(question.surah).arg(question.ayah).arg(question.firstWord);
}

QList<MushafWordKey> VocabItem::keys() const
{
    QList<MushafWordKey> out;
    for (int i = 0; i < question.wordCount; ++i)
        out.append({question.surah, question.ayah, question.firstWord + i});
    return out;
}

std::optional<QList<int>> VocabItem::wordsOn(const MushafWordIndex& index) const
{
    QList<int> out;
    for (const MushafWordKey& key : keys()) {
        const std::optional<int> at = index.indexOf(key);
        if (!at)
            return std::nullopt;
        out.append(*at);
    }
    return out;
}

int VocabItem::rightOption() const
{
    return int(options.indexOf(question.answer));
}

bool VocabItem::compare(const VocabItem& a, const VocabItem& b)
{
    return std::tie(a.question.surah, a.question.ayah, a.question.firstWord)
        < std::tie(b.question.surah, b.question.ayah, b.question.firstWord);
}

std::uint32_t vocabOptionSeed(int surah, int ayah, int firstWord)
{
    // For 2:5:3 this gives 2000006 + 5045 + 3 = 2005054. Other factors would reorder the options
    // of existing questions.
    return std::uint32_t(surah) * 1000003u + std::uint32_t(ayah) * 1009u + std::uint32_t(firstWord);
}

QList<VocabItem> placeVocabQuestions(const QList<QuizQuestion>& questions, const MushafWordAsset& asset)
{
    QHash<MushafWordKey, int> pageOf;
    for (int page : asset.pages()) {
        const MushafPageWordsPtr words = asset.page(page);
        if (!words)
            continue;
        for (const MushafWord& w : words->words)
            pageOf.insert(w.key, page);
    }
    QList<VocabItem> items;
    for (const QuizQuestion& q : questions) {
        if (q.wordCount <= 0)
            continue;
        int page = 0;
        bool placed = true;
        for (int i = 0; i < q.wordCount && placed; ++i) {
            const auto it = pageOf.constFind(MushafWordKey{q.surah, q.ayah, q.firstWord + i});
            // Page 0 stands for no word found yet: the first word sets the page and later words
            // must match it, so no asset page may be numbered 0.
            placed = it != pageOf.cend() && (page == 0 || *it == page);
            if (placed)
                page = *it;
        }
        if (!placed)
            continue;
        VocabItem item{q, page, QStringList{q.answer} + q.wrongAnswers};
        std::mt19937 generator(vocabOptionSeed(q.surah, q.ayah, q.firstWord));
        vocabShuffle(item.options, generator);
        items.append(std::move(item));
    }
    // Stable, so questions that start at the same word keep their quiz order.
    std::stable_sort(items.begin(), items.end(), &VocabItem::compare);
    return items;
}

} // namespace sq
