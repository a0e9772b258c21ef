#pragma once

// Where the library's answers come from: the packaged index asset with the installed tafsir
// packs, built-in books (one JSON file per book, or one Brotli file per surah) and downloaded
// packs (one Brotli file per surah), and the reading progress in the preferences. Decompressing
// and parsing run in workers; the memo and the caches live on the UI thread.

#include "core/async/co_future.h"
#include "core/async/shared_result.h"
#include "data/library/library_index.h"
#include "data/tafsir/tafsir_content.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace sq {

class LibraryPacks;
class PreferenceStore;

// Book id to a value, in the order the books were first recorded.
using LibraryProgress = QList<std::pair<QString, QString>>;
using LibraryProgressTimes = QList<std::pair<QString, qint64>>;

class LibraryJsonDataSource
{
public:
    static constexpr auto kIndexAsset = "assets/data/library/index.json";
    static constexpr auto kAyahCountsAsset = "assets/data/library/tafsir/_ayah_counts.json";
    static constexpr auto kProgressKey = "library_last_read_progress";
    static constexpr auto kProgressTouchedKey = "library_last_read_progress_touched";
    static constexpr int kCachedSurahs = 12;

    struct Ports
    {
        std::function<LibraryPacks&()> packs;
        std::function<QFuture<PreferenceStore*>()> prefs;
        std::function<qint64()> nowMs;
    };

    // Over LibraryPacks::instance(), the process-wide preferences and the wall clock.
    LibraryJsonDataSource();
    explicit LibraryJsonDataSource(Ports ports);
    ~LibraryJsonDataSource();
    LibraryJsonDataSource(const LibraryJsonDataSource&) = delete;
    LibraryJsonDataSource& operator=(const LibraryJsonDataSource&) = delete;

    // One load shared by every caller until the packs' revision moves; a failed load is
    // forgotten, so the next call tries again.
    QFuture<LibraryIndex> getIndex();
    QFuture<TafsirSurah> getTafsirSurah(const LibraryBook& book, int surah);
    QFuture<TafsirContent> getTafsirContent(const LibraryBook& book);
    static bool isLazyTafsir(const LibraryBook& book);

    QFuture<std::optional<QString>> getLastReadBlockId(const QString& bookId);
    QFuture<void> markBlockRead(const QString& blockId, const QString& bookId);
    QFuture<LibraryProgress> getProgress();
    QFuture<LibraryProgressTimes> getProgressTimestamps();

    // The keys of the surah cache, oldest first (tests).
    QStringList cachedSurahKeys() const { return m_cacheOrder; }

    // The pure parts, for tests: the progress lists read as the stored texts say.
    static LibraryProgress parseProgress(const QStringList& elements);
    static LibraryProgressTimes parseProgressTimes(const QStringList& elements);
    // A book's folder name: its asset without trailing slashes, after the last "/".
    static QString folderName(const QString& asset);

private:
    CoFuture<LibraryIndex> buildIndex();
    CoFuture<TafsirSurah> surahBody(std::shared_ptr<const LibraryBook> book, int surah);
    CoFuture<TafsirContent> contentBody(std::shared_ptr<const LibraryBook> book);
    CoFuture<QHash<QString, QList<int>>> ayahCounts();
    CoFuture<void> markBody(QString blockId, QString bookId);
    void cacheSurah(const QString& key, const TafsirSurah& surah);
    LibraryPacks& packs() const;

    Ports m_ports;
    std::shared_ptr<SharedResult<LibraryIndex>> m_index;
    int m_indexRevision = -1;
    QHash<QString, TafsirSurah> m_cache;
    QStringList m_cacheOrder;
    std::optional<QHash<QString, QList<int>>> m_ayahCounts;
    CoLifetime m_life;
};

} // namespace sq
