/*
 * Turns the stored entries of the word meanings section into what the card and its reader show.
 * The section is first read into a flat list of meanings, which is then gathered into groups by
 * word; the groups become either the card's maps or the reader's sections, so both show the same
 * words and glosses in the same order. Nothing is kept between calls.
 */
#include "features/quran/study/study_word_meanings_card.h"

#include "core/numerals/arabic_noun.h"
#include "features/quran/shared/reader_study_text.h"

#include <QtCore/QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sq {

QList<WordMeaning> wordMeaningsOf(const QVariant& section)
{
    QList<WordMeaning> meanings;
    // A section that is no map, or has no entries, reads as an empty list, so it ends in no
    // groups.
    for (const QVariant& item : section.toMap().value(u"entries"_s).toList())
        meanings << WordMeaning::fromMap(item.toMap());
    return meanings;
}

QList<WordMeaningGroup> wordMeaningGroups(const QList<WordMeaning>& meanings)
{
    QList<WordMeaningGroup> groups;
    // Holds positions, not pointers, since the list may move its groups as it grows.
    QHash<QString, qsizetype> byKey;
    for (const WordMeaning& meaning : meanings) {
        const QString key = studyWordKey(meaning.word);
        if (key.isEmpty())
            continue;
        const auto found = byKey.constFind(key);
        if (found == byKey.cend()) {
            byKey.insert(key, groups.size());
            groups << WordMeaningGroup{meaning.word.trimmed(), {meaning}};
            continue;
        }
        QList<WordMeaning>& glosses = groups[*found].glosses;
        // Two missing book names count as equal here; the author is not compared.
        const bool repeated = std::any_of(glosses.cbegin(), glosses.cend(), [&meaning](const WordMeaning& gloss) {
            return gloss.bookName == meaning.bookName && gloss.meaning == meaning.meaning;
        });
        if (!repeated)
            glosses << meaning;
    }
    return groups;
}

QString wordMeaningBookChip(const std::optional<QString>& bookName)
{
    if (!bookName || bookName->isEmpty())
        return u"مصدر"_s;
    const qsizetype at = bookName->indexOf(u" في "_s);
    // A name opening with the separator gives 0, and cutting there would leave an empty chip; -1
    // means no match.
    return at >= 1 ? bookName->left(at) : *bookName;
}

QVariantList wordMeaningReaderSections(const QList<WordMeaningGroup>& groups)
{
    QVariantList sections;
    for (const WordMeaningGroup& group : groups) {
        for (const WordMeaning& gloss : group.glosses) {
            QStringList source;
            for (const std::optional<QString>& part : {gloss.bookName, gloss.bookAuthor}) {
                if (part && !part->isEmpty())
                    source << *part;
            }
            // Without book and author the source is an invalid value, not an empty text.
            sections << QVariantMap{{u"body"_s, gloss.meaning},
                                    {u"heading"_s, group.word},
                                    {u"source"_s, source.isEmpty() ? QVariant() : QVariant(source.join(u"، "_s))},
                                    {u"direction"_s, u"rtl"_s}};
        }
    }
    return sections;
}

QVariantList StudyWordMeaningsRules::groups(const QVariant& section)
{
    QVariantList out;
    for (const WordMeaningGroup& group : wordMeaningGroups(wordMeaningsOf(section))) {
        QVariantList glosses;
        for (const WordMeaning& gloss : group.glosses)
            glosses << QVariantMap{{u"chip"_s, wordMeaningBookChip(gloss.bookName)}, {u"meaning"_s, gloss.meaning}};
        out << QVariantMap{{u"word"_s, group.word}, {u"glosses"_s, glosses}};
    }
    return out;
}

QString StudyWordMeaningsRules::wordCount(int groups)
{
    return nouns::word.count(groups);
}

} // namespace sq
