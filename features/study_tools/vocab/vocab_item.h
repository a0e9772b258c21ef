#pragma once

// A question of the word quiz placed on the printed page that holds all its words, with its
// three meanings in an order that never changes for that question: not between rounds, runs,
// builds or platforms. std::shuffle and the standard distributions are free to differ between
// standard libraries, so the order comes from vocabShuffle below, which uses nothing but the
// raw draws of a std::mt19937 (whose sequence the standard fixes).

#include "data/mushaf_words/mushaf_word_asset.h"
#include "data/study/study_content_repository.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>
#include <random>

namespace sq {

class MushafWordIndex;

struct VocabItem
{
    QuizQuestion question;
    int page = 0;
    // The right meaning and the two wrong ones, in the question's own order.
    QStringList options;

    // "surah:ayah:first word": the key of the reader's memory of the question.
    QString id() const;
    // One key a word, from the first word on.
    QList<MushafWordKey> keys() const;
    // The positions of the keys in a page's word index, in key order; none as soon as one key
    // is not there.
    std::optional<QList<int>> wordsOn(const MushafWordIndex& index) const;
    // The first option holding the right meaning.
    int rightOption() const;
    // Mushaf order: surah, ayah, first word.
    static bool compare(const VocabItem& a, const VocabItem& b);

    bool operator==(const VocabItem&) const = default;
};

// surah × 1000003 + ayah × 1009 + first word, in unsigned 32-bit arithmetic (it wraps).
std::uint32_t vocabOptionSeed(int surah, int ayah, int firstWord);

// Fisher–Yates from the back: for i = n − 1 down to 1, one draw d of the generator and the
// swap of i with d mod (i + 1).
template <class T>
void vocabShuffle(QList<T>& list, std::mt19937& generator)
{
    for (qsizetype i = list.size() - 1; i > 0; --i) {
        const qsizetype j = qsizetype(generator() % std::uint32_t(i + 1));
        if (j != i)
            list.swapItemsAt(i, j);
    }
}

// The questions whose words all lie on one page of the asset's table, placed there, in mushaf
// order; a question of no words, with a word the asset lacks, or running over a page break is
// left out.
QList<VocabItem> placeVocabQuestions(const QList<QuizQuestion>& questions, const MushafWordAsset& asset);

} // namespace sq
