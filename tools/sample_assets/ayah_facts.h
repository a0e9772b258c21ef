#pragma once

#include "tools/sample_assets/asset_build.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace sq::sample_assets {

// What the study sample writers know of one Hafs ayah: its text and words, a translation, and
// where the sample mushaf prints it.
struct AyahFacts
{
    QString text;
    QStringList words;
    QString translation;
    int qalunAyah = 0;     // the first Qalun ayah holding its words
    bool oneToOne = false; // its Qalun ayah holds its words and no others
    int page = 0;          // of that Qalun ayah's first word
    int thumun = 0;
};

struct Facts
{
    QList<QList<AyahFacts>> surahs; // Hafs ayah a of surah s at [s - 1][a - 1]
};

// What the text package says of one surah.
struct SurahFacts
{
    QString name; // as quran-json writes it, without marks
    QString transliteration;
    QString englishName;
    bool medinan = false;
    int ayahCount = 0;
};

// The 114 surahs of the text package's translation file; throws std::runtime_error on an
// unreadable list.
QList<SurahFacts> readSurahFacts(const QString& path);

// The text package's translation of one language, verse by verse; throws std::runtime_error
// on an unreadable file.
QList<QStringList> readTranslation(const QString& path);
// Every Hafs ayah's facts, with the translation of the language ("en", "fr", ...).
Facts gatherFacts(const AssetBuild& build, const QString& language = QStringLiteral("en"));

} // namespace sq::sample_assets
