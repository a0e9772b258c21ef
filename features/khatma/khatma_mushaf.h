#pragma once

// The mushaf as the reading plans see it: the ayah index (letter weights, start pages, thumun
// starts), the last page each ayah has ink on, the printed surah names, and the names of
// ranges the plan screens show.

#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "data/quran/quran_models.h"
#include "data/quran/thumun_model.h"
#include "packages/khatma_plan/khatma_ayah_index.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

namespace sq {

class KhatmaMushaf
{
public:
    KhatmaMushaf(KhatmaAyahIndex index, QList<int> endPages, QHash<int, QString> surahNames,
                 QStringList thumunNames = {});

    // From the verses in reading order, the surah records, the ayah regions of the printed
    // pages and the thumun table. A verse without a region starts on the page the verse
    // before it starts on (1 for the first) and ends there.
    static std::shared_ptr<const KhatmaMushaf> build(const QList<VerseModel>& verses, const QList<SurahModel>& surahs,
                                                     const QList<LibyanAyahRegion>& regions,
                                                     const QList<ThumunModel>& thumuns);

    const KhatmaAyahIndex& index() const { return m_index; }
    // The start page of the ayah at a position, and its last page with ink.
    int startPage(int position) const { return m_index.pages().at(position); }
    int endPage(int position) const { return m_endPages.at(position); }
    bool isEmpty() const { return m_index.size() == 0; }

    // The surah's printed name; empty when unknown.
    QString surah(int number) const { return m_surahNames.value(number); }
    // The opening words of the thumun at a position of the thumun table (from 0); empty past
    // its end.
    QString thumunName(int position) const { return m_thumunNames.value(position); }
    // "البقرة 5", "البقرة 5 إلى 10", "البقرة 5 إلى آل عمران 10", digits as the user's setting.
    QString rangeLabel(const KhatmaAyah& from, const KhatmaAyah& to) const;
    // The natural name of a range: "القرآن كاملًا", "جزء عمّ", "الجزء 3", "الحزب 5", "الربع 2",
    // "الثمن 7", "سورة البقرة", "من سورة البقرة إلى سورة آل عمران", else "من … إلى …".
    QString describe(const KhatmaAyah& from, const KhatmaAyah& to) const;

private:
    QString surahOrNumber(int number) const;

    KhatmaAyahIndex m_index;
    QList<int> m_endPages;
    QHash<int, QString> m_surahNames;
    QStringList m_thumunNames;
};

} // namespace sq
