#pragma once

// The reader of one collection folder of the asset bundle: "_index.json", one
// "<topic id>.json.br" per article and "_ayah_topics.json.br". Nothing is read until asked.
// Each file is read through the asset bundle, its Brotli inflated (at most 64 MiB) and parsed
// and built in one worker (inline in test mode); the raw bytes are not kept.
//
// The index and the ayah index load once: callers during the load share it, and a failed
// load stays failed (every later call gets the same failure, nothing is read again). Articles
// have no shared load: the four used last are cached, and a failed one is read again next time.
// The cache is the UI thread's; the futures finish there.

#include "core/async/memo.h"
#include "features/mawsuah/data/mawsuah_article.h"
#include "features/mawsuah/data/mawsuah_ayah_index.h"
#include "features/mawsuah/data/mawsuah_index.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace sq {

class MawsuahDataSource
{
public:
    static constexpr qint64 kMaxInflated = 64 * 1024 * 1024;
    static constexpr int kCachedArticles = 4;

    explicit MawsuahDataSource(QString dir);
    ~MawsuahDataSource();
    MawsuahDataSource(const MawsuahDataSource&) = delete;
    MawsuahDataSource& operator=(const MawsuahDataSource&) = delete;

    const QString& dir() const { return m_dir; }

    QFuture<std::shared_ptr<const MawsuahIndex>> index();
    // The article of a topic; the file's own "id" is not compared with the one asked for.
    QFuture<std::shared_ptr<const MawsuahArticle>> article(int topicId);
    // The hits of one Hafs ayah, in the order of the pairs.
    QFuture<QList<MawsuahAyahHit>> topicsForHafsAyah(int surah, int hafsAyah);
    // The hits of several Hafs ayahs of a surah one after another, each hit once, where it
    // first occurs.
    QFuture<QList<MawsuahAyahHit>> topicsForHafsAyahs(int surah, const QList<int>& hafsAyahs);
    // The same at once once the ayah index is in (throws MawsuahFormatError for a damaged
    // part of it); none before.
    std::optional<QList<MawsuahAyahHit>> loadedTopicsForHafsAyahs(int surah, const QList<int>& hafsAyahs) const;

    // The cached article ids, least recently used first.
    QList<int> cachedArticleIds() const;

private:
    struct State;

    QString m_dir;
    Memo<std::shared_ptr<const MawsuahIndex>> m_index;
    Memo<std::shared_ptr<const MawsuahAyahIndex>> m_ayahIndex;
    std::shared_ptr<State> m_state;
};

} // namespace sq
