/*
 * Narrows a list of saved pages to those whose number, surah name or juz contains the typed text,
 * asking the peek callback for each page's header.
 */
#include "data/bookmarks/saved_pages_filter.h"

#include "core/numerals/numerals.h"

namespace sq {

QList<int> filterSavedPages(const QList<int>& pages, const QString& query, const PeekSavedPageHeader& peek)
{
    const QString typed = query.trimmed();
    const QString western = toWesternNumerals(typed);
    if (western.isEmpty())
        return pages;
    QList<int> matches;
    for (int page : pages) {
        const std::optional<SavedPageHeader> header = peek ? peek(page) : std::nullopt;
        // For page 12 in juz 1 the text is "12 name 1". It is searched for substrings, so "2"
        // finds page 12 as well as page 2.
        const QString candidate = QString::number(page) + u' ' + (header ? header->surahName : QString()) + u' '
            + (header ? QString::number(header->juz) : QString());
        if (candidate.contains(western) || candidate.contains(typed))
            matches << page;
    }
    return matches;
}

} // namespace sq
