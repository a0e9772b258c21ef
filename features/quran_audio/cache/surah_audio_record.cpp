/*
 * Converts the record of a stored surah to and from JSON and compares it with the file now on
 * disk. Reading is lenient, since a bad file gives none, while writing goes through
 * writeCacheFileAtomically and lets its error pass to the caller.
 */
#include "features/quran_audio/cache/surah_audio_record.h"

#include "features/quran_audio/cache/quran_audio_cache_files.h"

#include <QtCore/QFile>

namespace sq {

JsonValue SurahAudioRecord::toJson() const
{
    JsonObject object;
    object.insert(QStringLiteral("bytes"), bytes);
    if (md5Prefix)
        object.insert(QStringLiteral("md5"), *md5Prefix);
    if (identity)
        object.insert(QStringLiteral("for"), identity->token());
    return object;
}

std::optional<SurahAudioRecord> SurahAudioRecord::fromJson(const JsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    // The sign is tested after truncation, so 0.9 becomes 0 and the record is rejected.
    const std::optional<qint64> bytes = jsonTruncatedInteger(value[u"bytes"]);
    if (!bytes || *bytes <= 0)
        return std::nullopt;
    SurahAudioRecord record;
    record.bytes = *bytes;
    if (const std::optional<QString> md5 = value.stringAt(u"md5"))
        record.md5Prefix = SurahAudioIdentity::hashOf(*md5);
    if (value.contains(u"for"))
        record.identity = SurahAudioIdentity::fromToken(value[u"for"]);
    return record;
}

std::optional<SurahAudioRecord> SurahAudioRecord::read(const QString& path)
{
    const std::optional<JsonValue> value = readCacheJsonFile(path);
    return value ? fromJson(*value) : std::nullopt;
}

void SurahAudioRecord::write(const QString& path) const
{
    writeCacheFileAtomically(path, toJson().toJson());
}

LocalSurahAudio SurahAudioRecord::describe(qint64 currentBytes) const
{
    LocalSurahAudio local;
    local.bytes = currentBytes;
    // A record of 50000 bytes says nothing of a file that now has 40000: only the current length
    // is then returned, without hash or identity.
    if (currentBytes == bytes) {
        local.md5Prefix = md5Prefix;
        local.identity = identity;
    }
    return local;
}

} // namespace sq
