#pragma once

// The marks list's rows and their filters, apart from any view: a mark with its surah name,
// typed ayah text and start page, the colour and text filters and the counts by colour.

#include "data/quran_notes/ayah_mark.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace sq {

class LibyanMushafMap;
struct VerseModel;

// One listed mark.
struct MarkEntry
{
    AyahMark mark;
    // The surah's name, or its number as text when no surah of that number is loaded.
    QString surahName;
    // The verse's typed text, "" when the verse is not found.
    QString ayahText;
    // The printed page the ayah starts on; none without a region for it.
    std::optional<int> page;

    bool operator==(const MarkEntry&) const = default;
};

// The rows of `marks` in their order. `verses` holds each surah's verses (a surah missing
// from it gives empty texts); `map` is the page geometry (null or unverified: no pages);
// `surahName` answers "" for a surah it does not know.
QList<MarkEntry> buildMarkEntries(const QList<AyahMark>& marks, const QHash<int, QList<VerseModel>>& verses,
                                  const LibyanMushafMap* map, const std::function<QString(int surah)>& surahName);

// Whether the entry passes both filters: the colour (none: all) as stored, and the trimmed
// query as a plain case-sensitive substring of "<surah name> <ayah in Western digits> <note>
// <ayah text>" (no normalising: Arabic-Indic digits match only themselves).
bool markEntryPasses(const MarkEntry& entry, const QString& trimmedQuery, std::optional<int> colour);
QList<MarkEntry> filterMarkEntries(const QList<MarkEntry>& entries, const QString& query, std::optional<int> colour);

// Entries per stored colour index over all entries (the filters do not change it).
QMap<int, int> countMarksByColour(const QList<MarkEntry>& entries);

// "سورة <name> · الآية <ayah>", the ayah through the numerals: the mark sheet's title.
QString markSheetTitle(const QString& surahName, int ayah);

} // namespace sq
