/*
 * Builds a fixed surah list from a table of ayah counts, so screens and tests can run without the
 * real data. The table's length decides how many surahs are made.
 */
#include "features/quran/listening/listening_sample_data.h"

namespace sq {

const QList<int>& listeningSampleAyahCounts()
{
    // Entry i belongs to surah i + 1, so the second value, 286, is surah 2. Built on first use and
    // shared by reference.
    static const QList<int> counts = {
        7,  286, 200, 176, 120, 165, 206, 75, 129, 109, 123, 111, 43, 52, 99, 128, 111, 110, 98, 135, 112, 78, 118,
        64, 77,  227, 93,  88,  69,  60,  34, 30,  73,  54,  45,  83, 182, 88, 75, 85, 54, 53, 89, 59, 37, 35,
        38, 29,  18,  45,  60,  49,  62,  55, 78,  96,  29,  22,  24, 13, 14, 11, 11, 18, 12, 12, 30, 52, 52,
        44, 28,  28,  20,  56,  40,  31,  50, 40,  46,  42,  29,  19, 36, 25, 22, 17, 19, 26, 30, 20, 15, 21,
        11, 8,   8,   19,  5,   8,   8,   11, 11,  8,   3,   9,   5,  4,  7,  3,  6,  3,  5,  4,  5,  6};
    return counts;
}

QList<SurahModel> listeningSampleSurahs()
{
    QList<SurahModel> surahs;
    const QList<int>& counts = listeningSampleAyahCounts();
    for (int i = 0; i < counts.size(); ++i) {
        SurahModel surah;
        surah.num = i + 1;
        surah.ayahCount = counts.at(i);
        surah.nameAr = QStringLiteral("سورة%1").arg(i + 1);
        surah.nameEn = QStringLiteral("Surah %1").arg(i + 1);
        surah.revelationType = QStringLiteral("M");
        surahs << surah;
    }
    // Overrides by index, one less than the surah number. Index 113 needs all 114 counts to be in
    // the table.
    surahs[0].nameAr = QStringLiteral("الفاتحة");
    surahs[0].nameEn = QStringLiteral("Al-Fatihah");
    surahs[1].nameAr = QStringLiteral("البقرة");
    surahs[1].revelationType = QStringLiteral("D");
    surahs[77].nameAr = QStringLiteral("النبأ");
    surahs[113].nameAr = QStringLiteral("الناس");
    return surahs;
}

} // namespace sq
