#pragma once

// The feature browse screen's rules: each feature's face (label, subtitle, glyph, colour), the
// surah and ayah filters, and the content shapes the cards draw (the readings grouped by word
// and readers, the similar ayahs grouped by the phrase they share, the typed fallback of a
// similar ayah with that phrase marked).

#include "core/study_marks/study_places.h"
#include "data/quran/quran_models.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantList>

namespace sq {

struct BrowseFeatureMeta
{
    QString label;
    QString subtitle;
    int glyph = 0;
    // The glyph's face: the icon font's regular one rather than its solid one.
    bool regular = false;
    // 0xAARRGGBB, before the chrome's tint.
    quint32 rgb = 0;

    QVariantMap toMap() const;
};

BrowseFeatureMeta browseFeatureMeta(BrowseFeature feature);

// The surahs a query shows: all for a blank one; else those whose Arabic name holds it, whose
// English name holds it ignoring case, or whose number in Western digits is exactly it.
QList<SurahModel> filterBrowseSurahs(const QList<SurahModel>& surahs, const QString& query);
// The verses a query shows: all for a blank one; else those whose typed text holds it or whose
// ayah number in Western digits is exactly it. Plain substring tests, nothing folded.
QList<VerseModel> filterBrowseVerses(const QList<VerseModel>& verses, const QString& query);

struct ReadingEntry
{
    QString word;
    // Who read it, and what they read.
    QString readers;
    QString reading;
};
// [{word, groups: [{readers, count, readings: [non-empty readings]}]}], words and groups in
// first-seen order, an empty word under "·".
QVariantList groupReadings(const QList<ReadingEntry>& entries);

struct SimilarEntry
{
    int surah = 0;
    int ayah = 0;
    QString text;
    QString surahName;
};
// [{phrase, entries: [{surah, ayah, text, surahName, positions}]}]: each entry under the phrase
// it shares with the verse (its whole text when it shares no run of two words), groups told
// apart by their exact text, in first-seen order; `positions` are the 1-based words of the
// entry's text that the phrase covers (as the printed words count them), empty when the
// printed words cannot be marked.
QVariantList groupSimilarAyahs(const QString& verseText, const QList<SimilarEntry>& entries);

struct HighlightSpan
{
    QString text;
    bool marked = false;
    bool operator==(const HighlightSpan&) const = default;
};
// The ayah's words with the first run matching the phrase's words (compared folded) marked:
// up to three spans; the whole text unmarked when the phrase is not found.
QList<HighlightSpan> buildHighlighted(const QString& ayahText, const QString& phrase);

} // namespace sq
