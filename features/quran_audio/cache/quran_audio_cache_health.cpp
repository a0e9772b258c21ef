/*
 * Judges one surah's audio from the file system alone, keeping no state between calls.
 * inspectSurahAudioFile looks at the finished file first and turns to the ".part" download and its
 * meta only when that file is absent, so a leftover ".part" beside a finished file is ignored. The
 * cheap size test comes before looksLikeMp3, the one step that opens the audio and can throw.
 */
#include "features/quran_audio/cache/quran_audio_cache_health.h"

#include "features/quran_audio/cache/quran_audio_cache_files.h"
#include "packages/quran_audio/surah_audio_identity.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace sq {

QString quranAudioCacheHealthName(QuranAudioCacheHealth health)
{
    switch (health) {
    case QuranAudioCacheHealth::valid: return QStringLiteral("valid");
    case QuranAudioCacheHealth::partial: return QStringLiteral("partial");
    case QuranAudioCacheHealth::corrupt: return QStringLiteral("corrupt");
    case QuranAudioCacheHealth::missing: return QStringLiteral("missing");
    case QuranAudioCacheHealth::downloading: return QStringLiteral("downloading");
    }
    // Reached only by a value outside the enumerators, which a cast can produce.
    return QStringLiteral("missing");
}

QString toString(QuranAudioCacheHealth health)
{
    return QStringLiteral("QuranAudioCacheHealth.") + quranAudioCacheHealthName(health);
}

const QuranAudioCacheInspection& QuranAudioCacheInspection::missing()
{
    static const QuranAudioCacheInspection none;
    return none;
}

std::optional<JsonValue> partialDownloadMeta(const QString& partPath)
{
    std::optional<JsonValue> meta = readCacheJsonFile(partPath + QStringLiteral(".meta"));
    if (!meta || !meta->isObject())
        return std::nullopt;
    return meta;
}

bool looksLikeMp3(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw QuranAudioCacheError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    const QByteArray head = file.read(16);
    if (head.size() < 3)
        return false;
    if (head.startsWith("ID3"))
        return true;
    // A frame sync is eleven set bits: all of the first byte and the top three of the second. FF
    // FB passes because FB & E0 is E0; FF 1B fails because 1B & E0 is 0.
    return quint8(head[0]) == 0xFF && (quint8(head[1]) & 0xE0) == 0xE0;
}

QuranAudioCacheInspection inspectSurahAudioFile(const QString& mp3Path)
{
    const QFileInfo audio(mp3Path);
    if (!audio.exists()) {
        const QString partPath = mp3Path + QStringLiteral(".part");
        const QFileInfo part(partPath);
        if (!part.exists())
            return QuranAudioCacheInspection::missing();
        QuranAudioCacheInspection inspection;
        inspection.health = QuranAudioCacheHealth::partial;
        inspection.path = partPath;
        inspection.bytes = part.size();
        if (const std::optional<JsonValue> meta = partialDownloadMeta(partPath)) {
            // Any meta object makes the download resumable, even when its "total" is absent;
            // expectedTotal then stays empty.
            inspection.resumable = true;
            if (const std::optional<QString> total = jsonTextForm((*meta)[u"total"]))
                inspection.expectedTotal = parseDecimalInteger(*total);
        }
        return inspection;
    }
    QuranAudioCacheInspection inspection;
    inspection.path = mp3Path;
    inspection.bytes = audio.size();
    // A file of 8191 bytes is partial without being opened; from 8192 on, its first bytes decide
    // between valid and corrupt.
    if (inspection.bytes < kMinSurahAudioBytes)
        inspection.health = QuranAudioCacheHealth::partial;
    else
        inspection.health = looksLikeMp3(mp3Path) ? QuranAudioCacheHealth::valid : QuranAudioCacheHealth::corrupt;
    return inspection;
}

bool isValidSurahAudioFile(const QString& mp3Path)
{
    const QFileInfo audio(mp3Path);
    if (!audio.exists() || audio.size() < kMinSurahAudioBytes)
        return false;
    return looksLikeMp3(mp3Path);
}

} // namespace sq
