#pragma once

// The files of the local audio cache, worked on synchronously: every path of the store, its
// records and JSON files, its scans and the removal of a voice's folder. Thread-safe, so the
// store runs each operation in a worker. Layout under the root ("quran_audio" in the
// documents folder):
//   catalog.json, download_queue.json
//   ID/NNN.mp3 (+ ".part", ".part.meta"), ID/NNN.audio.json, ID/NNN.json, ID/NNN.words.json,
//   ID/recitation.json, ID/timings_revision.json
// ID is a recitation id that passes isSafeRecitationId; NNN a surah 001..114.

#include "core/json/json_value.h"
#include "core/platform/error.h"
#include "features/quran_audio/cache/quran_audio_cache_health.h"
#include "features/quran_audio/cache/surah_audio_record.h"
#include "packages/quran_audio/ayah_timing.h" // surahFileStem
#include "packages/quran_audio/recitation.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace sq {

// A file of the store could not be written or removed, or a path was asked for an id or a
// surah the store never names.
SQ_DECLARE_ERROR(QuranAudioCacheError);

struct QuranAudioQueueEntry
{
    QString reciterId;
    int surah = 0;
    bool operator==(const QuranAudioQueueEntry& other) const = default;
};

struct QuranAudioFolderUsage
{
    qint64 bytes = 0;
    bool recordings = false; // any ".mp3"
    bool operator==(const QuranAudioFolderUsage& other) const = default;
};

// The decoded file, or none (missing, unreadable, malformed); never raises.
std::optional<JsonValue> readCacheJsonFile(const QString& path);
// bytes to TARGET.<microseconds>.part, flushed to the device, renamed over TARGET. Raises
// QuranAudioCacheError; a failed write leaves the old target and no temporary file.
void writeCacheFileAtomically(const QString& target, const QByteArray& bytes);

class QuranAudioCacheFiles
{
public:
    // An empty root is AppFolders::documents() + "/quran_audio", resolved on first use.
    explicit QuranAudioCacheFiles(QString root = {});

    // Made with its parents when missing (a failure is logged and tried again next time; the
    // folder is handed out all the same).
    QString root();
    // The voice's folder, made when missing. QuranAudioCacheError for an unsafe id.
    QString reciterDir(const QString& reciterId);

    // QuranAudioCacheError for an unsafe id or a surah outside 1..114.
    QString surahFile(const QString& reciterId, int surah);
    QString surahRecordFile(const QString& reciterId, int surah);
    QString timingFile(const QString& reciterId, int surah);
    QString wordTimingFile(const QString& reciterId, int surah);
    QString recitationRecordFile(const QString& reciterId);
    QString timingRevisionFile(const QString& reciterId);
    QString catalogFile();
    QString queueFile();

    // The readers answer none or empty for anything they cannot read, a bad id included.
    std::optional<QString> localTimingPath(const QString& reciterId, int surah);
    std::optional<QString> localWordTimingPath(const QString& reciterId, int surah);
    std::optional<SurahAudioRecord> readSurahRecord(const QString& reciterId, int surah);
    QList<Recitation> readDownloadedRecitations();
    std::optional<QString> readTimingRevision(const QString& reciterId);
    QList<Recitation> readCatalog();
    QList<QuranAudioQueueEntry> readDownloadQueue();

    // The writers raise QuranAudioCacheError.
    void writeSurahRecord(const QString& reciterId, int surah, const SurahAudioRecord& record);
    void writeRecitationRecord(const Recitation& recitation);
    void saveWordTiming(const QString& reciterId, int surah, const QString& text);
    void writeTimingRevision(const QString& reciterId, const QString& revision);
    void writeCatalog(const QList<Recitation>& recitations, const QDateTime& savedAt);
    // An empty queue deletes the file.
    void writeDownloadQueue(const QList<QuranAudioQueueEntry>& entries);

    // What the folder holds, by name only ("000.mp3" gives 0; callers filter).
    QSet<int> surahsOnDisk(const QString& reciterId);
    QStringList reciterIdsOnDisk();
    QuranAudioFolderUsage reciterFolderUsage(const QString& reciterId);
    // Removes root/ID and everything in it, never following a link (a link standing as the
    // folder is removed itself).
    void deleteReciterFolder(const QString& reciterId);

    // Health: QuranAudioCacheError when a file that exists cannot be read.
    QuranAudioCacheInspection inspectSurahAudio(const QString& reciterId, int surah);
    bool isValidSurahFile(const QString& reciterId, int surah);
    std::optional<QString> localSurahPath(const QString& reciterId, int surah);
    std::optional<LocalSurahAudio> describeLocalSurah(const QString& reciterId, int surah);

private:
    QString folderOf(const QString& reciterId); // not made
    QString surahPath(const QString& reciterId, int surah, QStringView suffix);
    std::optional<QString> nonEmptyFile(const QString& path);

    QMutex m_mutex;
    QString m_rootSetting;
    std::optional<QString> m_root;
    QSet<QString> m_madeFolders;
};

} // namespace sq
