/*
 * Builds a tiny mushaf in which pages, ayahs, thumuns and verse texts are few enough to work out
 * expected values by hand. Each call to smallMushaf() gives new sources with their own store, so a
 * test may change them freely; the thumun table still has to be loaded through initThumuns(). Some
 * entries are left incomplete on purpose, so that lookups which find nothing can be tested.
 */
#pragma once

// The small mushaf the controller tests read.

#include "features/quran/controller/tests/fake_reader_sources.h"

namespace sq::testing {

inline const QString kFatiha = QStringLiteral("الفَاتِحَةِ");
inline const QString kBaqara = QStringLiteral("البَقَرَةِ");
inline const QString kImran = QStringLiteral("آلِ عِمۡرَانَ");

inline ThumunModel thumun(int id, std::optional<std::pair<int, int>> opening, int hizb, int quarter, int juz, int naqza,
                   const QString& name = QStringLiteral("الحمد"))
{
    ThumunModel t;
    t.id = id;
    t.name = name;
    t.surah = QStringLiteral("البقرة");
    // The same for each thumun, so it says nothing about where one opens; that follows from
    // openingAyah and the ayah's region.
    t.page = 1;
    t.hizb = hizb;
    t.quarter = quarter;
    t.juz = juz;
    t.naqza = naqza;
    if (opening)
        t.openingAyah = ThumunAyahRef{opening->first, opening->second};
    return t;
}

// Six pages: surah 1 on page 1; surah 2 on pages 2 to 4, its ayah 12 running from page 3 onto
// page 4; surah 3 on pages 5 and 6. Pages 7 and beyond have no geometry.
inline std::shared_ptr<FakeReaderSources> smallMushaf()
{
    auto m = std::make_shared<FakeReaderSources>();
    m->surahs = {
        SurahModel{1, kFatiha, QStringLiteral("Al-Fatiha"), 7, QStringLiteral("M")},
        SurahModel{2, kBaqara, QStringLiteral("Al-Baqara"), 20, QStringLiteral("D")},
        SurahModel{3, kImran, QStringLiteral("Al-Imran"), 10, QStringLiteral("D")},
    };
    for (int a = 1; a <= 7; ++a)
        m->ayahs.append(fakeRegion(1, a, 1));
    for (int a = 1; a <= 5; ++a)
        m->ayahs.append(fakeRegion(2, a, 2));
    for (int a = 6; a <= 11; ++a)
        m->ayahs.append(fakeRegion(2, a, 3));
    m->ayahs.append(fakeRegion(2, 12, 4, 3));
    for (int a = 13; a <= 20; ++a)
        m->ayahs.append(fakeRegion(2, a, 4));
    for (int a = 1; a <= 5; ++a)
        m->ayahs.append(fakeRegion(3, a, 5));
    for (int a = 6; a <= 10; ++a)
        m->ayahs.append(fakeRegion(3, a, 6));
    // A page not listed here, such as 8 or 9, has no display surah.
    m->displaySurahs = {{1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 3}, {6, 3}};
    // Listed by opening ayah. Thumun 10 has no opening reference, and thumun 18 opens at 3:99, an
    // ayah with a text below but no region above: its verse can be read but not placed on a page.
    m->thumuns = {
        thumun(1, std::pair(1, 1), 1, 1, 1, 1),
        thumun(2, std::pair(2, 6), 1, 1, 1, 1),
        thumun(3, std::pair(2, 13), 1, 2, 1, 1, QStringLiteral("ومن الناس")),
        thumun(9, std::pair(3, 1), 2, 5, 2, 1),
        thumun(10, std::nullopt, 2, 5, 2, 1),
        thumun(17, std::pair(3, 6), 3, 9, 3, 2),
        thumun(18, std::pair(3, 99), 3, 9, 3, 2),
    };
    m->verseTexts = {
        {2013, QStringLiteral("وَمِنَ ٱلنَّاسِ مَن يَقُولُ ءَامَنَّا بِٱللَّهِ")},
        {1001, QStringLiteral("بِسۡمِ ٱللَّهِ ٱلرَّحۡمَٰنِ ٱلرَّحِيمِ")},
        {2006, QStringLiteral("إِنَّ ٱلَّذِينَ كَفَرُواْ سَوَآءٌ عَلَيۡهِمۡ")},
        {3001, QStringLiteral("الٓمٓ")},
        {3006, QStringLiteral("هُوَ ٱلَّذِي يُصَوِّرُكُمۡ")},
        {3099, QStringLiteral("قُلۡ يَٰٓأَهۡلَ ٱلۡكِتَٰبِ")},
    };
    // Agrees with the thumuns: surah 3 starts in juz 2, where thumun 9 opens at 3:1.
    m->surahStartJuz = {{1, 1}, {2, 1}, {3, 2}};
    return m;
}

} // namespace sq::testing
