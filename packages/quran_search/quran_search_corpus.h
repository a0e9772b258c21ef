#pragma once

// Many canonical search texts joined by line breaks, which no query pattern matches, so one
// query runs over all of them in a single pass and finds what a run over each text finds; a
// query's rarest required letter, found first, skips the texts without it. Immutable once
// built; thread-safe.

#include "packages/quran_search/quran_query.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>
#include <utility>

namespace sq {

class QuranSearchCorpus
{
public:
    QuranSearchCorpus() = default;
    // Canonical texts (QuranSearchText::canonicalOf); a text holding a line break is refused
    // with QuranSearchError.
    explicit QuranSearchCorpus(const QList<QString>& canonicalTexts);

    qsizetype size() const { return m_starts.size(); }
    QStringView text(qsizetype index) const;
    // The text holding a position of the joined texts (a line break belongs to the text before it).
    qsizetype indexAt(qsizetype position) const;

    // How many texts hold the unit.
    qsizetype textsHolding(char16_t unit) const { return m_holding.value(unit); }

    // Every text the query matches, in index order, with the shape matchShapeIn reports for it.
    // When one of the query's required units is in fewer than half the texts, only the texts
    // holding the rarest of them are matched.
    QList<std::pair<qsizetype, QuranMatchShape>> shapes(const QuranQuery& query) const;

private:
    qsizetype endOf(qsizetype index) const;

    QString m_joined;
    QList<qsizetype> m_starts;
    QHash<char16_t, qsizetype> m_holding;
    bool m_validUtf16 = true;
};

} // namespace sq
