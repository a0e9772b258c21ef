#pragma once

// Placing the words a spelling rule cites in the mushaf. The book cites words in its own
// spelling, often without the conjunction or preposition the mushaf word carries, with other
// marks, and sometimes as morphological templates that are no Quranic words at all. Words are
// compared by two keys: the skeleton (marks removed, letters folded, alifs dropped) finds the
// candidates, and the full key (alifs and shadda kept, hamza seats dropped) weighs them by edit
// distance. Everything here is pure; a built finder is immutable and may come from a worker.

#include "data/rasm/rasm_data.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace sq {

struct RasmStatementPiece
{
    bool quran = false; // a Quranic word from between the brackets
    QString text;

    bool operator==(const RasmStatementPiece&) const = default;
};

struct RasmAyahWords
{
    int surah = 0;
    int ayah = 0;
    QStringList words; // as RasmData::ayahWords gives them
};

struct RasmFinderWord
{
    int surah = 0;
    int ayah = 0;
    int word = 0;
    QString full;
};

struct RasmPlace
{
    int surah = 0;
    int ayah = 0;
    int word = 0;
    // The mushaf word carries one leading "و" the cited word lacks: the view drops it.
    bool dropWaw = false;

    bool operator==(const RasmPlace&) const = default;
};

QString foldRasmLetters(const QString& text);
QString rasmSkeleton(const QString& word);
QString rasmBareSkeleton(const QString& word);
QString rasmFullKey(const QString& word);
// A template built on ف, ع and ل, written without marks.
bool isRasmPattern(const QString& word);
// Levenshtein distance over UTF-16 units.
int rasmDistance(const QString& a, const QString& b);

QList<RasmStatementPiece> splitRasmStatement(const QString& statement);
QList<RasmStatementPiece> dropJoiningWaw(const QList<RasmStatementPiece>& pieces);
// The statement's Quranic pieces, then the examples, then the exceptions; duplicates stay.
QStringList rasmBookWords(const RasmRule& rule);

class RasmWordFinder
{
public:
    static constexpr int kMaxSpellings = 12;

    static RasmWordFinder build(const QList<RasmAyahWords>& ayahs);

    // One place per word of `text`, or none when any word cannot be placed (or there is none).
    // `near` is the rule's known places, weighed first.
    std::optional<QList<RasmPlace>> place(const QString& text, const QList<RasmKnownPlace>& near) const;

    const QHash<QString, QList<RasmFinderWord>>& bySkeleton() const { return m_bySkeleton; }
    const QHash<QString, QList<RasmFinderWord>>& byBareSkeleton() const { return m_byBareSkeleton; }
    const QHash<QString, RasmFinderWord>& byFullKey() const { return m_byFullKey; }

private:
    std::optional<RasmPlace> placeWord(const QString& word, const QList<RasmKnownPlace>& near) const;

    QHash<QString, QList<RasmFinderWord>> m_bySkeleton;
    QHash<QString, QList<RasmFinderWord>> m_byBareSkeleton;
    QHash<QString, RasmFinderWord> m_byFullKey;
};

} // namespace sq
