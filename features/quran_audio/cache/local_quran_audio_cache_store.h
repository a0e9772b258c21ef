#pragma once

// The on-disk store of downloaded recitations ("quran_audio" in the documents folder): one
// folder per voice with its surah files, records and timings, plus the saved catalogue and
// download queue. Every operation runs its file work in a worker and answers as a future
// finished on the interface thread. Readers never fail: they answer none or empty. Writers
// and path builders fail with QuranAudioCacheError.

#include "features/quran_audio/cache/quran_audio_cache_files.h"
#include "packages/quran_audio/quran_audio_cache_store.h"

#include <QtCore/QFuture>

#include <memory>

namespace sq {

class LocalQuranAudioCacheStore final : public QuranAudioCacheStore
{
public:
    // An empty root is AppFolders::documents() + "/quran_audio", resolved on first use.
    explicit LocalQuranAudioCacheStore(const QString& root = {});
    ~LocalQuranAudioCacheStore() override;

    // QuranAudioCacheStore.
    QFuture<std::optional<LocalSurahAudio>> describeLocalSurah(const QString& id, int surah) override;
    QFuture<std::optional<QString>> getLocalSurahPath(const QString& id, int surah) override;
    QFuture<std::optional<QString>> getLocalTimingPath(const QString& id, int surah) override;
    QFuture<std::optional<QString>> getLocalWordTimingPath(const QString& id, int surah) override;
    QFuture<void> saveWordTiming(const QString& id, int surah, const QString& text) override;

    QFuture<QString> root();
    QFuture<QString> surahFile(const QString& id, int surah);
    QFuture<QString> surahRecordFile(const QString& id, int surah);
    QFuture<QString> timingFile(const QString& id, int surah);
    QFuture<QString> wordTimingFile(const QString& id, int surah);

    QFuture<std::optional<SurahAudioRecord>> readSurahRecord(const QString& id, int surah);
    QFuture<void> writeSurahRecord(const QString& id, int surah, const SurahAudioRecord& record);
    QFuture<void> writeRecitationRecord(const Recitation& recitation);
    QFuture<QList<Recitation>> readDownloadedRecitations();
    QFuture<void> writeTimingRevision(const QString& id, const QString& revision);
    QFuture<std::optional<QString>> readTimingRevision(const QString& id);
    QFuture<void> writeCatalog(const QList<Recitation>& recitations);
    QFuture<QList<Recitation>> readCatalog();
    QFuture<void> writeDownloadQueue(const QList<QuranAudioQueueEntry>& entries);
    QFuture<QList<QuranAudioQueueEntry>> readDownloadQueue();

    QFuture<QSet<int>> surahsOnDisk(const QString& id);
    QFuture<QStringList> reciterIdsOnDisk();
    QFuture<QuranAudioFolderUsage> reciterFolderUsage(const QString& id);
    QFuture<void> deleteReciterFolder(const QString& id);

    QFuture<QuranAudioCacheInspection> inspectSurahAudio(const QString& id, int surah);
    QFuture<bool> isValidSurahFile(const QString& id, int surah);

    // The synchronous files, for worker bodies of other rooms.
    const std::shared_ptr<QuranAudioCacheFiles>& files() const { return m_files; }

private:
    std::shared_ptr<QuranAudioCacheFiles> m_files;
};

} // namespace sq
