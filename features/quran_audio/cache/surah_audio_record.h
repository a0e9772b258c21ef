#pragma once

// NNN.audio.json: which file the store holds for a surah and for which catalogue identity it
// was fetched, so that a copy the catalogue has replaced since is recognised.

#include "core/json/json_value.h"
#include "packages/quran_audio/surah_audio_identity.h"

#include <QtCore/QString>

#include <optional>

namespace sq {

struct SurahAudioRecord
{
    qint64 bytes = 0;                 // greater than 0
    std::optional<QString> md5Prefix; // 4..64 lowercase hexadecimal digits
    std::optional<SurahAudioIdentity> identity;

    // {"bytes": ..., "md5": ..., "for": ...}, the optional keys left out when absent.
    JsonValue toJson() const;
    // None unless a map whose "bytes" is a number above 0 (a fraction is truncated); a bad
    // "md5" or "for" is dropped while the record stays.
    static std::optional<SurahAudioRecord> fromJson(const JsonValue& value);

    // None for a missing, unreadable or malformed file; never raises.
    static std::optional<SurahAudioRecord> read(const QString& path);
    // Atomically (a stamped ".part" beside it); raises QuranAudioCacheError.
    void write(const QString& path) const;

    // What the record says of a file of `currentBytes`: its hash and identity only while the
    // length still matches.
    LocalSurahAudio describe(qint64 currentBytes) const;

    bool operator==(const SurahAudioRecord& other) const = default;
};

} // namespace sq
