/*
 * Gives the synchronous cache files an asynchronous face: each operation hands one call on
 * QuranAudioCacheFiles to a worker and returns a future delivered on the interface thread. The
 * store keeps no state beyond the shared files object, whose own mutex guards what concurrent
 * workers share. Calls are not chained to one another here, so a caller that needs a write to be
 * seen by a later read has to wait for the write's future first.
 */
#include "features/quran_audio/cache/local_quran_audio_cache_store.h"

#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"

#include <QtCore/QDateTime>

namespace sq {

namespace {

// The one route to the disk for every method below. The callables capture m_files as a shared_ptr
// copy, not this, so a job still running when the store is destroyed keeps its files object alive.
// Arguments are captured by value as well, since the caller's references may be gone by the time
// the worker runs. The label names the job and is read as Latin-1.
template <class Fn>
auto inCacheWorker(const char* label, Fn&& fn)
{
    return onUiThread(runInWorker(QStringLiteral("quran audio cache: ") + QLatin1String(label), std::forward<Fn>(fn)));
}

} // namespace

LocalQuranAudioCacheStore::LocalQuranAudioCacheStore(const QString& root)
    : m_files(std::make_shared<QuranAudioCacheFiles>(root))
{
}

LocalQuranAudioCacheStore::~LocalQuranAudioCacheStore() = default;

QFuture<std::optional<LocalSurahAudio>> LocalQuranAudioCacheStore::describeLocalSurah(const QString& id, int surah)
{
    return inCacheWorker("describe", [files = m_files, id, surah] { return files->describeLocalSurah(id, surah); });
}

// Answers a path only when the audio passes inspection, so a present but damaged file counts as
// none.
QFuture<std::optional<QString>> LocalQuranAudioCacheStore::getLocalSurahPath(const QString& id, int surah)
{
    return inCacheWorker("surah path", [files = m_files, id, surah] { return files->localSurahPath(id, surah); });
}

// Checks that the file exists and isn't empty; its content is not parsed here.
QFuture<std::optional<QString>> LocalQuranAudioCacheStore::getLocalTimingPath(const QString& id, int surah)
{
    return inCacheWorker("timing path", [files = m_files, id, surah] { return files->localTimingPath(id, surah); });
}

QFuture<std::optional<QString>> LocalQuranAudioCacheStore::getLocalWordTimingPath(const QString& id, int surah)
{
    return inCacheWorker("word timing path",
                         [files = m_files, id, surah] { return files->localWordTimingPath(id, surah); });
}

// Stores the text as given, in UTF-8, replacing an earlier alignment whole.
QFuture<void> LocalQuranAudioCacheStore::saveWordTiming(const QString& id, int surah, const QString& text)
{
    return inCacheWorker("save word timing",
                         [files = m_files, id, surah, text] { files->saveWordTiming(id, surah, text); });
}

QFuture<QString> LocalQuranAudioCacheStore::root()
{
    return inCacheWorker("root", [files = m_files] { return files->root(); });
}

// This and the path builders after it name where a file belongs, whether or not it exists yet.
// They run in a worker too because building the path may create the voice's folder.
QFuture<QString> LocalQuranAudioCacheStore::surahFile(const QString& id, int surah)
{
    return inCacheWorker("surah file", [files = m_files, id, surah] { return files->surahFile(id, surah); });
}

QFuture<QString> LocalQuranAudioCacheStore::surahRecordFile(const QString& id, int surah)
{
    return inCacheWorker("record file", [files = m_files, id, surah] { return files->surahRecordFile(id, surah); });
}

QFuture<QString> LocalQuranAudioCacheStore::timingFile(const QString& id, int surah)
{
    return inCacheWorker("timing file", [files = m_files, id, surah] { return files->timingFile(id, surah); });
}

QFuture<QString> LocalQuranAudioCacheStore::wordTimingFile(const QString& id, int surah)
{
    return inCacheWorker("word timing file",
                         [files = m_files, id, surah] { return files->wordTimingFile(id, surah); });
}

QFuture<std::optional<SurahAudioRecord>> LocalQuranAudioCacheStore::readSurahRecord(const QString& id, int surah)
{
    return inCacheWorker("read record", [files = m_files, id, surah] { return files->readSurahRecord(id, surah); });
}

QFuture<void> LocalQuranAudioCacheStore::writeSurahRecord(const QString& id, int surah, const SurahAudioRecord& record)
{
    return inCacheWorker("write record",
                         [files = m_files, id, surah, record] { files->writeSurahRecord(id, surah, record); });
}

// The recitation's own id chooses the folder, and readDownloadedRecitations() later accepts the
// record only where the two agree.
QFuture<void> LocalQuranAudioCacheStore::writeRecitationRecord(const Recitation& recitation)
{
    return inCacheWorker("write recitation", [files = m_files, recitation] { files->writeRecitationRecord(recitation); });
}

QFuture<QList<Recitation>> LocalQuranAudioCacheStore::readDownloadedRecitations()
{
    return inCacheWorker("downloaded recitations", [files = m_files] { return files->readDownloadedRecitations(); });
}

QFuture<void> LocalQuranAudioCacheStore::writeTimingRevision(const QString& id, const QString& revision)
{
    return inCacheWorker("write timing revision",
                         [files = m_files, id, revision] { files->writeTimingRevision(id, revision); });
}

QFuture<std::optional<QString>> LocalQuranAudioCacheStore::readTimingRevision(const QString& id)
{
    return inCacheWorker("read timing revision", [files = m_files, id] { return files->readTimingRevision(id); });
}

// The time is taken on the calling thread, so the saved moment is that of the request and not of
// the worker's turn.
QFuture<void> LocalQuranAudioCacheStore::writeCatalog(const QList<Recitation>& recitations)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return inCacheWorker("write catalog", [files = m_files, recitations, now] { files->writeCatalog(recitations, now); });
}

QFuture<QList<Recitation>> LocalQuranAudioCacheStore::readCatalog()
{
    return inCacheWorker("read catalog", [files = m_files] { return files->readCatalog(); });
}

// Replaces the saved queue as a whole; an empty list deletes its file, which readDownloadQueue()
// then reads as an empty queue.
QFuture<void> LocalQuranAudioCacheStore::writeDownloadQueue(const QList<QuranAudioQueueEntry>& entries)
{
    return inCacheWorker("write queue", [files = m_files, entries] { files->writeDownloadQueue(entries); });
}

QFuture<QList<QuranAudioQueueEntry>> LocalQuranAudioCacheStore::readDownloadQueue()
{
    return inCacheWorker("read queue", [files = m_files] { return files->readDownloadQueue(); });
}

// Goes by file names alone, so a listed surah may still fail isValidSurahFile().
QFuture<QSet<int>> LocalQuranAudioCacheStore::surahsOnDisk(const QString& id)
{
    return inCacheWorker("surahs on disk", [files = m_files, id] { return files->surahsOnDisk(id); });
}

QFuture<QStringList> LocalQuranAudioCacheStore::reciterIdsOnDisk()
{
    return inCacheWorker("voices on disk", [files = m_files] { return files->reciterIdsOnDisk(); });
}

// Answers zero bytes for an absent folder, without creating it.
QFuture<QuranAudioFolderUsage> LocalQuranAudioCacheStore::reciterFolderUsage(const QString& id)
{
    return inCacheWorker("folder usage", [files = m_files, id] { return files->reciterFolderUsage(id); });
}

// Succeeds when there is nothing to delete; a refused id or a failed removal comes back as the
// future's failure.
QFuture<void> LocalQuranAudioCacheStore::deleteReciterFolder(const QString& id)
{
    return inCacheWorker("delete folder", [files = m_files, id] { files->deleteReciterFolder(id); });
}

QFuture<QuranAudioCacheInspection> LocalQuranAudioCacheStore::inspectSurahAudio(const QString& id, int surah)
{
    return inCacheWorker("inspect", [files = m_files, id, surah] { return files->inspectSurahAudio(id, surah); });
}

QFuture<bool> LocalQuranAudioCacheStore::isValidSurahFile(const QString& id, int surah)
{
    return inCacheWorker("validate", [files = m_files, id, surah] { return files->isValidSurahFile(id, surah); });
}

} // namespace sq
