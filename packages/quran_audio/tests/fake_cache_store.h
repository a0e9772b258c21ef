/*
 * Answers the cache store's questions from hash maps, with futures that are already finished.
 * Tests fill the maps under the text that key() builds, and the lookups use the same key. Each
 * kind of path has its own map, and failDescribe affects describeLocalSurah alone.
 */
#pragma once

#include "packages/quran_audio/quran_audio_cache_store.h"

#include <QtCore/QHash>

namespace sq::testing {

// A store whose answers the test sets; unknown keys give none. Counts what it was asked.
class FakeCacheStore : public QuranAudioCacheStore
{
public:
    // Voice "a" and surah 2 give "a:2".
    static QString key(const QString& id, int surah) { return id + u':' + QString::number(surah); }

    QHash<QString, QString> surahPaths;
    QHash<QString, QString> timingPaths;
    QHash<QString, QString> wordTimingPaths;
    QHash<QString, QString> savedWordTimings;
    QHash<QString, LocalSurahAudio> described;
    bool failDescribe = false;
    int describeCalls = 0;
    int pathCalls = 0;

    QFuture<std::optional<LocalSurahAudio>> describeLocalSurah(const QString& id, int surah) override
    {
        // Counted before the failure is chosen, so failed questions count too.
        ++describeCalls;
        // The failure travels in the future instead of being thrown at the caller.
        if (failDescribe)
            return QtFuture::makeExceptionalFuture<std::optional<LocalSurahAudio>>(
                std::make_exception_ptr(QuranAudioFakeError(QStringLiteral("store failed"))));
        const auto it = described.constFind(key(id, surah));
        return QtFuture::makeReadyFuture(it == described.cend() ? std::optional<LocalSurahAudio>() : *it);
    }
    QFuture<std::optional<QString>> getLocalSurahPath(const QString& id, int surah) override
    {
        ++pathCalls;
        const auto it = surahPaths.constFind(key(id, surah));
        return QtFuture::makeReadyFuture(it == surahPaths.cend() ? std::optional<QString>() : *it);
    }
    QFuture<std::optional<QString>> getLocalTimingPath(const QString& id, int surah) override
    {
        return pathIn(timingPaths, id, surah);
    }
    QFuture<std::optional<QString>> getLocalWordTimingPath(const QString& id, int surah) override
    {
        return pathIn(wordTimingPaths, id, surah);
    }
    QFuture<void> saveWordTiming(const QString& id, int surah, const QString& text) override
    {
        // Goes to a map of its own: a saved text does not make getLocalWordTimingPath find a path.
        savedWordTimings.insert(key(id, surah), text);
        return QtFuture::makeReadyFuture();
    }

    // Usable in describeLocalSurah above because member bodies are compiled against the complete
    // class.
    SQ_DECLARE_ERROR(QuranAudioFakeError);

private:
    static QFuture<std::optional<QString>> pathIn(const QHash<QString, QString>& paths, const QString& id, int surah)
    {
        const auto it = paths.constFind(key(id, surah));
        return QtFuture::makeReadyFuture(it == paths.cend() ? std::optional<QString>() : *it);
    }
};

} // namespace sq::testing
