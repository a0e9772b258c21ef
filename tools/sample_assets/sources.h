#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace sq::sample_assets {

// Where the pinned sources of the builder are found: the npm packages installed by
// scripts/setup into tools/sample_assets/node_modules, and the Debian font files.
struct SourcePaths
{
    QString nodeModules;
    QString amiriQuranFont;
    QStringList notoFonts;
    QStringList fontLicences; // Debian copyright files of the font packages
    QString ffmpeg;           // the encoder of the sample recordings (Debian ffmpeg)
    QString espeak;           // the speaker of the sample tafsir recordings' labels (Debian espeak-ng)

    static SourcePaths defaults();
    QString quranJson() const;
    QString quranJsonLicence() const;
    // The text package's translation of a language ("en") and its transliteration.
    QString quranJsonTranslation(const QString& language) const;
    QString quranJsonTransliteration() const;
    QString quranMetaLists(const QString& riwaya) const; // "Qalun" or "Hafs"
    QString quranMetaLicence() const;
    // Every file whose content decides the outputs, for the build stamp.
    QStringList inputFiles() const;
};

struct HafsSurah
{
    int number = 0;
    QString transliteration;
    QStringList ayahs; // the Uthmani text of each Hafs ayah
};

// One row of a riwaya's surah list in the metadata package.
struct MetaSurah
{
    int firstAyahId = 0; // cumulative ayah id of the surah's first ayah
    int ayahCount = 0;
    bool makki = true;
    int revelationOrder = 0;
    int rukuCount = 0;
};

// The numbered lists of the metadata package, in its own ayah ids (1-based, cumulative).
struct RiwayaLists
{
    QList<MetaSurah> surahs; // index 0 is surah 1
    QList<int> hizbEighths;  // first ayah id of each eighth, 480 entries
    QList<int> pages;        // first ayah id of each page
    QList<int> sajdas;       // ayah ids
    QList<int> rukus;        // first ayah id of each ruku
    QList<int> juzs;         // first ayah id of each juz, when the list has them

    // The (surah, ayah) of a cumulative ayah id; surah 0 when the id is out of range.
    std::pair<int, int> surahAyahOf(int ayahId) const;
    int ayahIdOf(int surah, int ayah) const;
    // The 1-based page holding the ayah id.
    int pageOfAyahId(int ayahId) const;
};

// The bytes of a source file; throws std::runtime_error when it cannot be read.
QByteArray readSourceFile(const QString& path);

// Reads the Hafs text of the text package; throws std::runtime_error on malformed input.
QList<HafsSurah> readHafsText(const QString& quranJsonPath);

// Reads the lists of one riwaya ("Qalun", "Hafs") from the metadata package's source.
RiwayaLists readRiwayaLists(const QString& listsPath);

} // namespace sq::sample_assets
