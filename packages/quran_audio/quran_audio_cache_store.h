#pragma once

// What the source provider asks a store of downloaded audio. Every answer is asynchronous.

#include "packages/quran_audio/surah_audio_identity.h"

#include <QtCore/QFuture>
#include <QtCore/QString>

#include <optional>

namespace sq {

class QuranAudioCacheStore
{
public:
    virtual ~QuranAudioCacheStore();

    // A valid downloaded copy of the surah, with its record.
    virtual QFuture<std::optional<LocalSurahAudio>> describeLocalSurah(const QString& id, int surah) = 0;
    virtual QFuture<std::optional<QString>> getLocalSurahPath(const QString& id, int surah) = 0;
    virtual QFuture<std::optional<QString>> getLocalTimingPath(const QString& id, int surah) = 0;
    virtual QFuture<std::optional<QString>> getLocalWordTimingPath(const QString& id, int surah) = 0;
    // Keeps a word-timing document beside the surah's audio.
    virtual QFuture<void> saveWordTiming(const QString& id, int surah, const QString& text) = 0;
};

// Holds nothing: every question gets none, and saving keeps nothing.
class NoopQuranAudioCacheStore : public QuranAudioCacheStore
{
public:
    QFuture<std::optional<LocalSurahAudio>> describeLocalSurah(const QString& id, int surah) override;
    QFuture<std::optional<QString>> getLocalSurahPath(const QString& id, int surah) override;
    QFuture<std::optional<QString>> getLocalTimingPath(const QString& id, int surah) override;
    QFuture<std::optional<QString>> getLocalWordTimingPath(const QString& id, int surah) override;
    QFuture<void> saveWordTiming(const QString& id, int surah, const QString& text) override;
};

} // namespace sq
