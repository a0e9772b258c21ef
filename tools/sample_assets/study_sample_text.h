#pragma once

// What the sample study set is derived from, and the rules every derived text follows. No
// real source exists for commentary, grammar, reasons of revelation or rulings, so each such
// sample only restates real data (the ayah in ﴿﴾, its English translation, its numbers,
// page and divisions) and says that it is a sample: its text begins "عيّنة: ", a title ends
// " (عيّنة)", and a person, book or site field reads "عيّنة".

#include "tools/sample_assets/asset_build.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace sq::sample_assets {

// The Brotli quality of the study set's compressed files.
inline constexpr int kStudyBrotliQuality = 9;
inline const QString kSampleLabel = QStringLiteral("عيّنة: ");
inline const QString kSampleField = QStringLiteral("عيّنة");
inline const QString kSampleSecondField = QStringLiteral("عيّنة ثانية");

QString sampleText(const QString& body);
QString sampleTitle(const QString& title);
QString quotedAyah(const QString& text);

// One place in Hafs numbering.
struct HafsAyah
{
    int surah = 0;
    int ayah = 0;
    bool operator==(const HafsAyah&) const = default;
};

// The real texts per Hafs ayah: Uthmani text, its words, the English translation and the
// transliteration (quran-json), read once for every study writer.
struct StudySources
{
    QList<QList<QStringList>> words; // [surah - 1][ayah - 1]
    QList<QStringList> english;
    QList<QStringList> transliteration;

    static const StudySources& of(const AssetBuild& build);

    QString text(int surah, int ayah) const { return words[surah - 1][ayah - 1].join(u' '); }
    const QStringList& wordsOf(int surah, int ayah) const { return words[surah - 1][ayah - 1]; }
    QString translation(int surah, int ayah) const { return english[surah - 1][ayah - 1]; }
    // The transliteration split in words, when it has as many words as the ayah; else empty.
    QStringList transliteratedWords(int surah, int ayah) const;
    int ayahCount(int surah) const { return int(words[surah - 1].size()); }
    // Every Hafs ayah in order, and beside it its words.
    void everyAyah(QList<HafsAyah>& ayahs, QList<QStringList>& ayahWords) const;
};

// A picture a sample note names: drawn with the label, the ayah's place and its words.
struct StudyNotePicture
{
    QString file; // "ahkam_notes-5.webp"
    int surah = 0;
    int ayah = 0; // Hafs
    QString words;
};
// The pictures the study database writer's notes named, in order.
const QList<StudyNotePicture>& studyNotePictures(const AssetBuild& build);

// The first Hafs ayah of each thumun's opening ayah, in mushaf order.
QList<HafsAyah> thumunOpeningsInHafs(const AssetBuild& build);

// A run of identical consecutive words that several ayahs share: its words and, per place,
// the ayah (index into the caller's list) and the first word's position (0-based).
struct SharedRun
{
    QStringList words;
    QList<std::pair<int, int>> places; // (ayah index, first word), one per ayah, in order
};

// The runs of at least `minimum` words that two to `mostPlaces` ayahs share, each extended
// as far as all its places agree; a word already inside an earlier run starts no run. In the
// order of their first place.
QList<SharedRun> sharedRuns(const QList<QStringList>& ayahs, int minimum, int mostPlaces);

} // namespace sq::sample_assets
