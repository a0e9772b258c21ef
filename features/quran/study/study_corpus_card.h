#pragma once

// The corpus words card's rules: each word of the extras' corpus words as its list row draws
// it (the printed word's edition place or none, the grammar line, the segments line, the
// chips and which of them open a screen), the head's count and the closing note. The card and
// the list bind; these decide.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <utility>

namespace sq {

// The edition's [ayah, word] of a word the corpus numbers in Hafs, none when the numberings do
// not map its ayah one to one.
using CorpusPlaceLookup = std::function<std::optional<std::pair<int, int>>(int surah, int hafsAyah, int word)>;

// The features alone when they begin with the part of speech, else both, those present, joined
// by "، ".
QString corpusGrammarLine(const QVariant& posAr, const QVariant& featuresAr);
// One row per word: {text, surah, ayah, word (the edition's, -1 for typed), grammar, segments
// (empty unless two or more), chips: [{kind "root"|"lemma"|"relation", label, root, chapterId
// (-1 for none), tappable}]}.
QVariantList corpusWordRows(const QVariantList& words, const CorpusPlaceLookup& place);

// In QML: the singleton StudyCorpusRules.
class StudyCorpusRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The corpus words of the extras section's value.
    Q_INVOKABLE static QVariantList words(const QVariant& extras);
    // Through the printed page's own map of the numberings.
    Q_INVOKABLE static QVariantList rows(const QVariantList& words);
    // The head's count as a counted word noun; empty for none.
    Q_INVOKABLE static QString countText(const QVariantList& words);
    Q_INVOKABLE static QString closingNote();
    // The root's and the grammar chapter's screens, pushed as new pages.
    Q_INVOKABLE static bool openRoot(QObject* context, const QString& root);
    Q_INVOKABLE static bool openChapter(QObject* context, int chapterId);
};

} // namespace sq
