#pragma once

// The folder of tafsir audio: the cached catalogue ("catalog.json") and one folder per voice
// with its surah files ("NNN.mp3", counted as downloaded from 8192 bytes), their partial
// downloads (".part", ".part.meta") and the timing files ("NNN.json"). It is also the engine's
// cache store for tafsir voices: the engine plays a downloaded surah before it streams.
// Voice ids become folder names, so every path is checked to stay under the root. File work
// runs in workers; answers come back on the UI thread.

#include "core/platform/error.h"
#include "packages/quran_audio/quran_audio_cache_store.h"

#include <QtCore/QFuture>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace sq {

// A file of the store could not be made, written or removed.
SQ_DECLARE_ERROR(TafsirAudioFileError);

// A surah file shorter than this is an unfinished one.
inline constexpr qint64 kTafsirShortestSurahFile = 8192;

// What one voice folder holds.
struct TafsirVoiceFiles
{
    QSet<int> downloaded;
    QMap<int, qint64> partials; // surah -> bytes of its partial file
};

class TafsirAudioStore final : public QuranAudioCacheStore
{
public:
    using RootProvider = std::function<QString()>;

    // The provider is asked once, when a path is first needed.
    explicit TafsirAudioStore(RootProvider root);
    ~TafsirAudioStore() override;

    // The application's folder: documents + "/tafsir_audio".
    static QString defaultRoot();

    // The root folder, created with its parents.
    QFuture<QString> root();
    // Paths only, nothing touched; none for an id that is not a safe tafsir id or a path
    // that would leave the root.
    QString rootPath();
    std::optional<QString> voiceDir(const QString& voiceId);
    std::optional<QString> surahFile(const QString& voiceId, int surah);
    std::optional<QString> timingFile(const QString& voiceId, int surah);
    QString catalogFile();

    // The voice folder, created when missing.
    QFuture<QString> makeVoiceDir(const QString& voiceId);
    QFuture<QSet<int>> downloadedSurahs(const QString& voiceId);
    QFuture<TafsirVoiceFiles> voiceFiles(const QString& voiceId);
    // The audio, its partial file and resume record, each when present; the timings stay.
    QFuture<void> deleteSurah(const QString& voiceId, int surah);

    // QuranAudioCacheStore, with the voice id as reciter id.
    QFuture<std::optional<LocalSurahAudio>> describeLocalSurah(const QString& id, int surah) override;
    QFuture<std::optional<QString>> getLocalSurahPath(const QString& id, int surah) override;
    QFuture<std::optional<QString>> getLocalTimingPath(const QString& id, int surah) override;
    QFuture<std::optional<QString>> getLocalWordTimingPath(const QString& id, int surah) override;
    QFuture<void> saveWordTiming(const QString& id, int surah, const QString& text) override;

private:
    std::optional<QString> underRoot(const QString& relative);

    RootProvider m_provider;
    std::optional<QString> m_root;
};

// The surahs a voice folder counts as downloaded: files named "NNN.mp3" (three digits, lower
// case) of at least 8192 bytes. On the calling thread, for worker bodies.
TafsirVoiceFiles readTafsirVoiceFiles(const QString& voiceDir);

// Whether a finished download is audio: at least 8192 bytes beginning with an ID3 tag or an
// MPEG frame sync. On the calling thread.
bool looksLikeTafsirAudio(const QString& path);

} // namespace sq
