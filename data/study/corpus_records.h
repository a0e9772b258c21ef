#pragma once

// The records of the morphology and grammar corpus, in Hafs numbering and the Hafs script:
// plain immutable values with the map of their field names the tray's cards read. Texts said
// to be cleaned pass through cleanCorpusText.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace sq {

// The corpus's Arabic made ready to show: every alef wasla becomes a plain alef and the
// marks U+06ED, U+06EB and U+06E3 are removed.
QString cleanCorpusText(const QString& text);

struct CorpusRoot
{
    QString root;
    int occurrences = 0;
    int ayahs = 0;
    int surahs = 0;

    bool operator==(const CorpusRoot&) const = default;
};

// One derived form of a root (cleaned) and how often it occurs.
struct CorpusRootForm
{
    QString form;
    int occurrences = 0;

    bool operator==(const CorpusRootForm&) const = default;
};

struct CorpusName
{
    int id = 0;
    QString name; // cleaned
    std::optional<QString> description;
    int occurrences = 0;
    int ayahs = 0;

    bool operator==(const CorpusName&) const = default;
};

struct NahwChapter
{
    int id = 0;
    QString title;
    std::optional<QString> definition;
    std::optional<QString> explanation;
    int occurrences = 0;

    bool operator==(const NahwChapter&) const = default;
};

struct CorpusPlace
{
    int surah = 0;
    int ayah = 0; // Hafs
    int word = 0;
    QString text; // cleaned
    std::optional<QString> lemma; // cleaned

    // The edition's ayah to open the place at: the first edition ayah of its Hafs ayah.
    int mushafAyah() const;

    bool operator==(const CorpusPlace&) const = default;
};

struct CorpusSegment
{
    QString text; // cleaned; empty when missing
    std::optional<QString> posAr;
    std::optional<QString> featuresAr;

    QVariantMap toMap() const;
    bool operator==(const CorpusSegment&) const = default;
};

// A grammatical relation of a word: its text ("relation_ar", with ": " and the part when the
// row has one) and the grammar chapter it falls under.
struct CorpusRelation
{
    std::optional<int> chapterId;
    QString relation;

    QVariantMap toMap() const;
    bool operator==(const CorpusRelation&) const = default;
};

struct CorpusWord
{
    int surah = 0; // as asked
    int ayah = 0;  // Hafs
    int word = 0;
    QString text; // cleaned
    std::optional<QString> posAr;
    std::optional<QString> root;
    std::optional<QString> lemma; // cleaned
    std::optional<QString> featuresAr;
    QList<CorpusSegment> segments;
    QList<CorpusRelation> relations;
    std::optional<QString> glossEn;

    QVariantMap toMap() const;
    bool operator==(const CorpusWord&) const = default;
};

} // namespace sq
