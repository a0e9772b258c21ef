/*
 * Builds a book's author line from the trimmed author and the death label, leaving out whichever
 * is absent; the downloaded deaths are asked only when the built-in years are empty.
 */
#include "features/library/tafsir_book_labels.h"

#include "core/numerals/numerals.h"
#include "data/library/library_index.h"

#include <QtCore/QStringList>

namespace sq {

using namespace Qt::Literals::StringLiterals;

QList<int> builtInTafsirDeathYears(const QString& bookId)
{
    (void)bookId;
    // Empty for every id, so tafsirDeathLabel() always goes on to the downloaded deaths.
    return {};
}

std::optional<QString> tafsirDeathLabel(const LibraryBook& book)
{
    QList<int> years = builtInTafsirDeathYears(book.id);
    if (years.isEmpty()) {
        // A listed id may still carry no year, so both the lookup and the value are checked before
        // the double dereference (iterator, then optional).
        const auto downloaded = downloadedTafsirDeaths().constFind(book.id);
        if (downloaded != downloadedTafsirDeaths().constEnd() && downloaded->has_value())
            years.append(**downloaded);
    }
    if (years.isEmpty())
        return std::nullopt;
    QStringList shown;
    for (int year : std::as_const(years))
        shown.append(formatNumerals(QString::number(year)));
    return u"ت "_s + shown.join(u" و"_s) + u" هـ"_s;
}

QString tafsirAuthorLine(const LibraryBook& book)
{
    QStringList parts;
    if (book.authorAr && !book.authorAr->trimmed().isEmpty())
        parts.append(book.authorAr->trimmed());
    if (const std::optional<QString> death = tafsirDeathLabel(book))
        parts.append(*death);
    return parts.join(u" · "_s);
}

} // namespace sq
