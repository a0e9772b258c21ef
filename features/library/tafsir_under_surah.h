#pragma once

// One surah laid out for the tafsir under the ayahs: its verse rows by ayah, and each passage
// of a book placed under the last mushaf ayah it explains, so a passage shared by several
// ayahs is shown once, under its last one, and the ayahs before it point there. The book's
// own (Hafs) ayahs are brought to the edition's numbering here. Pure; any thread.

#include "data/quran/quran_models.h"
#include "data/tafsir/tafsir_content.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

namespace sq {

struct TafsirUnderPassage
{
    QString text; // trimmed, never empty
    int firstAyah = 0; // the smallest mushaf ayah it covers
    int lastAyah = 0; // the largest: it is shown under this one
    friend bool operator==(const TafsirUnderPassage&, const TafsirUnderPassage&) = default;
};

struct TafsirUnderSurah
{
    QMap<int, VerseModel> verses;
    // By the mushaf ayah a passage ends on; in book order.
    QMap<int, QList<TafsirUnderPassage>> passagesByLastAyah;
    // An ayah inside a passage that ends later: the largest such end.
    QMap<int, int> continuesTo;
};

// The book's entries may hold other surahs (a whole-book read): only `surah`'s are used.
TafsirUnderSurah tafsirUnderSurah(int surah, const QList<VerseModel>& verses, const QList<TafsirAyah>& entries);

} // namespace sq
