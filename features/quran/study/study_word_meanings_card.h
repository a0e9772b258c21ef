#pragma once

// The rules of the word meanings card: the meanings grouped by word (one group per word as
// the glossaries spell it, a book's same meaning once), the book chip of a meaning, and the
// card reader's sections. The card binds; these decide.

#include "data/study/study_records.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sq {

struct WordMeaningGroup
{
    // The first row's word as stored, trimmed.
    QString word;
    QList<WordMeaning> glosses;
};

// The section's entries (WordMeaning::toMap) as meanings.
QList<WordMeaning> wordMeaningsOf(const QVariant& section);
// Keyed by studyWordKey (rows with an empty key left out), in order of first appearance; a
// row with the same book and meaning as one of its group's is left out.
QList<WordMeaningGroup> wordMeaningGroups(const QList<WordMeaning>& meanings);
// The book's name before its first " في " when that lies past the first character, else the
// whole name; "مصدر" without a name.
QString wordMeaningBookChip(const std::optional<QString>& bookName);
// One right-to-left section per gloss: the meaning under its group's word, its book and author
// as source (the missing and empty ones left out).
QVariantList wordMeaningReaderSections(const QList<WordMeaningGroup>& groups);

// In QML: the singleton StudyWordMeaningsRules.
class StudyWordMeaningsRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // [{word, glosses: [{chip, meaning}]}] of the section's entries.
    Q_INVOKABLE static QVariantList groups(const QVariant& section);
    // The groups' count as a counted word noun.
    Q_INVOKABLE static QString wordCount(int groups);
    Q_INVOKABLE static QVariantList readerSections(const QVariant& section)
    {
        return wordMeaningReaderSections(wordMeaningGroups(wordMeaningsOf(section)));
    }
};

} // namespace sq
