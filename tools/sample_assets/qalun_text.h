#pragma once

#include "tools/sample_assets/sources.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace sq::sample_assets {

// One word of a Qalun ayah, with the Hafs ayah and word position it comes from.
struct QalunWord
{
    QString text; // Uthmani spelling, without the hizb sign and the sajda sign
    int hafsAyah = 0;
    int hafsWord = 0; // 1-based position in the Hafs ayah
};

struct QalunAyah
{
    int surah = 0;
    int ayah = 0;
    QList<QalunWord> words;
    bool sajda = false;
    bool opensThumun = false;
    int referencePage = 0; // page of the first Hafs ayah in the reference page numbering

    // The text kept in the database: "۞ " before an ayah that opens a thumun, the words, the
    // sajda sign after the last word of a sajda ayah, then a space and the ayah number in
    // Arabic-Indic digits.
    QString databaseText() const;
    QString key() const { return QString::number(surah) + QLatin1Char(':') + QString::number(ayah); }
};

struct QalunSurah
{
    int number = 0;
    QString transliteration;
    bool makki = true;
    QList<QalunAyah> ayahs; // ayah n at index n - 1
};

struct QalunText
{
    QList<QalunSurah> surahs; // surah n at index n - 1
    QStringList basmala;      // the words of the basmala line printed above surahs 2..114 but 9

    QalunAyah& ayah(int surah, int ayah) { return surahs[surah - 1].ayahs[ayah - 1]; }
    const QalunAyah& ayah(int surah, int ayah) const { return surahs[surah - 1].ayahs[ayah - 1]; }
    int ayahCount() const;
};

// Splits an ayah text into its words: white space separates them; the hizb sign (U+06DE) and
// the sajda sign (U+06E9) are dropped from them, and the source's open-tanween marks become
// the standard U+08F0..U+08F2.
QStringList sourceWords(const QString& text);

// Where a Hafs ayah that two Qalun ayahs share is cut: the index of the first word of the
// second part, at the word boundary nearest the middle by letters (the earlier on a tie).
int splitNearMiddle(const QStringList& words);

// The Qalun ayahs of the Hafs text, numbered by the Qalun/Hafs conversion tables: a Hafs
// ayah that the tables give two Qalun ayahs is cut near its middle, and Hafs ayahs that one
// Qalun ayah covers are joined. Throws std::runtime_error when the tables and the text
// disagree (a Qalun ayah left without words).
QalunText buildQalunText(const QList<HafsSurah>& hafs, const RiwayaLists& qalunLists);

// A number in Arabic-Indic digits.
QString arabicIndicNumber(int n);

} // namespace sq::sample_assets
