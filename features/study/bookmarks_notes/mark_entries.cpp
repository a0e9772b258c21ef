/*
 * Joins marks with surah names, ayah text and page numbers into entries, then filters and counts
 * them. buildMarkEntries() makes one entry for each mark and keeps their order; a missing name,
 * verse or page leaves the entry with less detail but does not drop it. The filter and the counts
 * work on those finished entries, and nothing here keeps state between calls.
 */
#include "features/study/bookmarks_notes/mark_entries.h"

#include "core/numerals/numerals.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "data/quran/quran_models.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

QList<MarkEntry> buildMarkEntries(const QList<AyahMark>& marks, const QHash<int, QList<VerseModel>>& verses,
                                  const LibyanMushafMap* map, const std::function<QString(int surah)>& surahName)
{
    // An unverified map is treated like an absent one: entry.page stays unset.
    const bool pages = map && map->isVerified();
    QList<MarkEntry> out;
    out.reserve(marks.size());
    // Lets surahName be asked once for each surah; an unknown name is stored as the number, so
    // surah 2 shows as "2".
    QHash<int, QString> names;
    for (const AyahMark& mark : marks) {
        MarkEntry entry;
        entry.mark = mark;
        auto name = names.find(mark.surah);
        if (name == names.end()) {
            QString known = surahName ? surahName(mark.surah) : QString();
            name = names.insert(mark.surah, known.isEmpty() ? QString::number(mark.surah) : known);
        }
        entry.surahName = *name;
        if (const auto found = verses.constFind(mark.surah); found != verses.cend()) {
            const QList<VerseModel>& list = *found;
            // Verses come in ayah order; the ayah number is the likely index.
            const qsizetype guess = mark.ayah - 1;
            // Ayah 5 is tried at index 4 and accepted only if its number agrees; ayah 0 gives -1,
            // fails the range test and goes to the scan.
            if (guess >= 0 && guess < list.size() && list[guess].ayahNum == mark.ayah) {
                entry.ayahText = list[guess].textAr;
            } else {
                for (const VerseModel& verse : list) {
                    if (verse.ayahNum == mark.ayah) {
                        entry.ayahText = verse.textAr;
                        break;
                    }
                }
            }
        }
        if (pages) {
            if (const LibyanAyahRegion* region = map->find(mark.surah, mark.ayah))
                entry.page = region->startPage();
        }
        out.append(std::move(entry));
    }
    return out;
}

bool markEntryPasses(const MarkEntry& entry, const QString& trimmedQuery, std::optional<int> colour)
{
    if (colour && entry.mark.colour != *colour)
        return false;
    if (trimmedQuery.isEmpty())
        return true;
    // The fields are joined with spaces into one string, so a query can run across them: "البقرة
    // 25" finds ayah 255 of that surah.
    const QString candidate = entry.surahName + u' ' + QString::number(entry.mark.ayah) + u' ' + entry.mark.note + u' '
                              + entry.ayahText;
    return candidate.contains(trimmedQuery, Qt::CaseSensitive);
}

QList<MarkEntry> filterMarkEntries(const QList<MarkEntry>& entries, const QString& query, std::optional<int> colour)
{
    // Trimmed once for all entries, as markEntryPasses() expects; a query of blanks becomes empty
    // and filters nothing out.
    const QString trimmed = query.trimmed();
    QList<MarkEntry> out;
    for (const MarkEntry& entry : entries) {
        if (markEntryPasses(entry, trimmed, colour))
            out.append(entry);
    }
    return out;
}

QMap<int, int> countMarksByColour(const QList<MarkEntry>& entries)
{
    QMap<int, int> counts;
    for (const MarkEntry& entry : entries)
        ++counts[entry.mark.colour];
    return counts;
}

QString markSheetTitle(const QString& surahName, int ayah)
{
    return u"سورة "_s + surahName + u" · الآية "_s + formatNumerals(QString::number(ayah));
}

} // namespace sq
