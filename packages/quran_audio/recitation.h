#pragma once

// One playable voice: a Quran reciter in one riwayah, or a tafsir voice, with the place its
// surah files live, how they are named, which surahs exist and where its timings come from.

#include "core/json/json_value.h"
#include "packages/quran_audio/surah_audio_identity.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <optional>

namespace sq {

enum class QuranAudioType { surahOnly, surahWithAyahTimestamps };

// "surahOnly", "surahWithAyahTimestamps" (the JSON form).
QString quranAudioTypeName(QuranAudioType type);
// "QuranAudioType.surahOnly".
QString toString(QuranAudioType type);

// Ids become folder names, asset keys, file names and address segments: a letter or digit,
// then up to 127 letters, digits, ".", "_" or "-", and never "..".
bool isSafeRecitationId(QStringView id);

struct Recitation
{
    static inline const QString kDefaultSource = QStringLiteral("MP3Quran");
    static inline const QString kDefaultFilePattern = QStringLiteral("{SURAH_3_DIGITS}.mp3");

    QString id;
    QString reciterId;
    QString riwayah;
    QuranAudioType audioType = QuranAudioType::surahOnly;
    QString source = kDefaultSource;
    QString server; // base address of the surah files
    QString filePattern = kDefaultFilePattern;
    QMap<int, int> ayahCounts;
    std::optional<QString> arabicName;
    std::optional<QString> englishName;
    std::optional<qint64> mp3quranReciterId;
    std::optional<qint64> timingReadId;
    std::optional<QString> wordTimingSlug;
    QList<int> availableSurahs; // a set in first-seen order; empty means every surah
    std::optional<QString> imageUrl;
    bool isTafsir = false;
    QMap<int, QString> surahFiles;
    QMap<int, SurahAudioIdentity> surahAudio;

    // None when the id is empty or unsafe, or the server empty or not an address we fetch
    // from (logged); other values of a wrong type are skipped.
    static std::optional<Recitation> fromJson(const JsonValue& value);
    JsonValue toJson() const;

    bool hasSurah(int surah) const;
    bool isIncomplete() const;
    std::optional<int> ayahCountForSurah(int surah) const;
    // Whether single ayahs can be played: ayah timestamps and a timing source.
    bool isAyahTimed() const;

    bool operator==(const Recitation& other) const = default;
};

} // namespace sq
