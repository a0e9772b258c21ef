#pragma once

// How healthy a surah's audio in the store is, judged from at most two files and the first 16
// bytes of audio, so that every surah of a voice can be judged whenever states refresh.

#include "core/json/json_value.h"

#include <QtCore/QString>

#include <optional>

namespace sq {

enum class QuranAudioCacheHealth { valid, partial, corrupt, missing, downloading };

// "QuranAudioCacheHealth.valid".
QString toString(QuranAudioCacheHealth health);
// "valid".
QString quranAudioCacheHealthName(QuranAudioCacheHealth health);

// Below this an NNN.mp3 counts as partial, and a folder's audio as absent.
inline constexpr qint64 kMinSurahAudioBytes = 8192;

struct QuranAudioCacheInspection
{
    QuranAudioCacheHealth health = QuranAudioCacheHealth::missing;
    std::optional<QString> path; // NNN.mp3, or NNN.mp3.part for a partial download
    qint64 bytes = 0;
    std::optional<qint64> expectedTotal; // what a partial download's meta announces
    bool resumable = false;              // the partial download has a readable meta

    static const QuranAudioCacheInspection& missing();
    bool operator==(const QuranAudioCacheInspection& other) const = default;
};

// Judges `mp3Path` and, when it is absent, `mp3Path` + ".part" with its ".meta".
// QuranAudioCacheError when a file that exists cannot be read.
QuranAudioCacheInspection inspectSurahAudioFile(const QString& mp3Path);
// At least kMinSurahAudioBytes and MP3 data.
bool isValidSurahAudioFile(const QString& mp3Path);
// Begins with the ID3 marker or an MPEG frame sync.
bool looksLikeMp3(const QString& path);
// The partial download's meta object, or none (missing, unreadable, not an object).
std::optional<JsonValue> partialDownloadMeta(const QString& partPath);

} // namespace sq
