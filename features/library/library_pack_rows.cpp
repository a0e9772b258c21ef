/*
 * Turns pack records into the texts of a list row, where a part the pack lacks leaves no stray
 * separator, and works out which catalogue entries are left to download.
 */
#include "features/library/library_pack_rows.h"

#include "core/numerals/numerals.h"

#include <QtCore/QSet>
#include <QtCore/QStringList>

namespace sq {

using namespace Qt::Literals::StringLiterals;

QString libraryPackSizeText(qint64 bytes)
{
    constexpr qint64 kMiB = 1024 * 1024;
    if (bytes < 1)
        return {};
    if (bytes >= kMiB)
        return formatNumerals(QString::number(double(bytes) / double(kMiB), 'f', 1)) + u" م.ب"_s;
    // Rounds up, so a small pack never shows 0: 1 byte gives 1, 1025 bytes give 2, and 1,048,575
    // bytes give 1024.
    return formatNumerals(QString::number((bytes + 1023) / 1024)) + u" ك.ب"_s;
}

QString libraryPackDetailLine(const LibraryPackInfo& pack)
{
    QStringList parts;
    if (pack.kind == LibraryPackKind::translation && pack.languageAr && !pack.languageAr->trimmed().isEmpty())
        parts.append(pack.languageAr->trimmed());
    if (pack.author && !pack.author->trimmed().isEmpty())
        parts.append(pack.author->trimmed());
    if (pack.deathYear)
        parts.append(formatNumerals(u"ت "_s + QString::number(*pack.deathYear) + u" هـ"_s));
    if (pack.vocalised)
        parts.append(u"مشكول"_s);
    const QString size = libraryPackSizeText(pack.bytes);
    if (!size.isEmpty())
        parts.append(size);
    return parts.join(u" · "_s);
}

QList<LibraryPackInfo> libraryPacksToDownload(const QList<LibraryPackInfo>& catalogue,
                                              const QList<LibraryPackInfo>& installed)
{
    QSet<QString> ids;
    for (const LibraryPackInfo& pack : installed)
        ids.insert(pack.id);
    QList<LibraryPackInfo> out;
    for (const LibraryPackInfo& pack : catalogue) {
        // Compared by id alone: a catalogue entry whose title or size differs from the installed
        // one is still left out.
        if (!ids.contains(pack.id))
            out.append(pack);
    }
    return out;
}

} // namespace sq
