#pragma once

// Near spellings of a one-word query: printed words of the mushaf that look like it once
// alifs, yeh forms, ta marbuta and hamza seats are ignored, but that the query's own tolerant
// pattern does not match. One index is built over a list of printed ayah texts and used from
// one thread (its cache of canonical forms grows on lookups).

#include "packages/quran_search/quran_query.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace sq {

// The printed word without its marks.
QString quranWordSkeleton(const QString& word);
// The skeleton with every alif removed and yeh, ta marbuta and seated hamza forms folded.
QString alifBlindKey(const QString& word);

struct NearForm
{
    QString form;           // the group's most frequent printed spelling
    QStringList spellings;  // every printed spelling of the group, most frequent first
    int count = 0;          // all occurrences of all of them
    QList<int> indices;     // the positions of the texts holding any of them, ascending, once each

    friend bool operator==(const NearForm&, const NearForm&) = default;
};

class NearFormIndex
{
public:
    // The positions in `texts` are the indices lookups report.
    static NearFormIndex build(const QList<QString>& texts);

    // Best first; nothing for a phrase, a key under three units, or a key no word has.
    QList<NearForm> lookup(const QuranQuery& query);

private:
    struct Occurrences
    {
        int count = 0;
        QList<int> indices;
    };
    // A key's printed spellings in the order first met.
    struct Spellings
    {
        QList<std::pair<QString, Occurrences>> entries;
        QHash<QString, qsizetype> at;
    };

    QList<Spellings> m_keys;
    QHash<QString, qsizetype> m_keyAt;
    QHash<QString, QString> m_canonical; // printed spelling -> canonical form, filled by lookups
};

} // namespace sq
