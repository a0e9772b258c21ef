#pragma once

// What the tafsir reader's sheets list over a book read into entries: the contents' surah and
// passage rows under a filter, the text search's results and snippets, the saved entries, and
// the settings sheet's value labels. Pure functions over values; indices are entry indices.

#include "features/library/tafsir_reader_data.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

namespace sq {

// One row of the contents: choosing it shows the entry at `index`.
struct TafsirSheetRow
{
    QString title;
    QString subtitle;
    int index = 0;

    friend bool operator==(const TafsirSheetRow&, const TafsirSheetRow&) = default;
};

// The contents' filter: the query trimmed and lower-cased against a key that ends in Western
// digits (so a typed ayah number finds its passage whatever digits the labels show); a plain
// substring test, nothing folded. An empty query lists everything.
// Surahs: title and count of the surah's ayah entries; the index of its first entry (0 without).
QList<TafsirSheetRow> tafsirSurahRows(const TafsirReaderData& data, const QString& query);
// Passages: the position label and "موضع i من n".
QList<TafsirSheetRow> tafsirPassageRows(const TafsirReaderData& data, const QString& query);

// The entries whose position label, a space and stored text hold the trimmed query exactly
// (case and marks as typed), in reading order, at most `limit`. An empty query finds none.
QList<int> tafsirSearchResults(const TafsirReaderData& data, const QString& query, int limit = 80);
// A result's line: 45 units before the first match to 90 after it, "..." where cut; without a
// match in the text (it was in the label) the text's start as a compact snippet would cut it.
QString tafsirSearchSnippet(const QString& text, const QString& query);

// The entries whose id is saved, in reading order; ids no entry carries are passed over.
QList<int> tafsirSavedEntries(const TafsirReaderData& data, const QSet<QString>& ids);

// The settings sheet's values: "١٠٠٪" (digits as the numerals setting says), and
// "مضغوط" / "عادي" / "مريح" for the line spacing.
QString tafsirTextSizeLabel(double fontScale);
QString tafsirLineSpacingLabel(double lineHeightScale);

} // namespace sq
