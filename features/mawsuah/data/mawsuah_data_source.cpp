/*
 * Loads a collection's files on demand and keeps their models. A request goes from the asset
 * bundle to a worker that inflates and parses, then back to the UI thread, where the result is
 * stored before the caller receives it. The two indexes sit behind memos, and articles in a small
 * cache ordered by last use. That cache lives in State, which has no lock and so belongs to one
 * thread. Pending loads hold State weakly, so they may finish after the data source is gone.
 */
#include "features/mawsuah/data/mawsuah_data_source.h"

#include "core/assets/asset_bundle.h"
#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "core/compression/compression.h"


namespace sq {

using namespace Qt::Literals::StringLiterals;

// What the UI thread keeps: the article cache, and the ayah index once in, so that lookups
// answer at once.
struct MawsuahDataSource::State
{
    QHash<int, std::shared_ptr<const MawsuahArticle>> articles;
    // Holds the same ids as `articles`, each once; eviction depends on the two staying in step.
    QList<int> recency; // oldest first
    std::shared_ptr<const MawsuahAyahIndex> ayahIndex;

    void touch(int id)
    {
        // Removing first keeps the id unique; for a new id this does nothing.
        recency.removeOne(id);
        recency.append(id);
    }
    void store(int id, std::shared_ptr<const MawsuahArticle> article)
    {
        // Two overlapping loads of one topic both arrive here; the second replaces the first
        // without taking another place. With 1, 2, 3, 4 cached, storing 5 drops 1, the id at the
        // front.
        articles.insert(id, std::move(article));
        touch(id);
        while (recency.size() > kCachedArticles)
            articles.remove(recency.takeFirst());
    }
};

namespace {

// Reads an asset and builds its model in a worker; the outcome finishes on the UI thread.
template <class T>
QFuture<T> readAndBuild(const QString& key, T (*build)(const QByteArray&))
{
    // The continuation itself returns a future, so unwrap() is needed to make the result wait for
    // the build, not just for the read. If the read fails, the build is skipped and the failure
    // passes on.
    return onUiThread(AssetBundle::load(key)
                          .then([key, build](const QByteArray& bytes) {
                              return runInWorker(
                                  u"mawsuah "_s + key, [bytes, build] { return build(bytes); },
                                  WorkerPlacement::InlineInTestMode);
                          })
                          .unwrap());
}

std::shared_ptr<const MawsuahIndex> buildIndex(const QByteArray& bytes)
{
    // This file is plain JSON, so it is not inflated, unlike the two below.
    return MawsuahIndex::fromJson(JsonValue::parseOrThrow(bytes));
}

std::shared_ptr<const MawsuahArticle> buildArticle(const QByteArray& bytes)
{
    return MawsuahArticle::fromJson(
        JsonValue::parseOrThrow(unbrotli(bytes, MawsuahDataSource::kMaxInflated)));
}

std::shared_ptr<const MawsuahAyahIndex> buildAyahIndex(const QByteArray& bytes)
{
    return MawsuahAyahIndex::fromJson(
        JsonValue::parseOrThrow(unbrotli(bytes, MawsuahDataSource::kMaxInflated)));
}

// Neighbouring ayahs may cite the same heading: hits A, B for one and B, C for the next give A, B,
// C. A damaged entry makes lookup() throw, which abandons the hits gathered so far.
QList<MawsuahAyahHit> mergedHits(const MawsuahAyahIndex& index, int surah, const QList<int>& hafsAyahs)
{
    QList<MawsuahAyahHit> hits;
    for (int ayah : hafsAyahs) {
        for (const MawsuahAyahHit& hit : index.lookup(MawsuahAyahIndex::keyOf(surah, ayah))) {
            // A handful of hits at most: a scan is cheaper than a set.
            if (!hits.contains(hit))
                hits.append(hit);
        }
    }
    return hits;
}

} // namespace

MawsuahDataSource::MawsuahDataSource(QString dir)
    : m_dir(std::move(dir))
    , m_index([key = m_dir + u"/_index.json"_s] { return readAndBuild(key, &buildIndex); }, MemoFailure::Keep)
    , m_ayahIndex(
          [this] {
              // m_state is declared after the memo and does not exist yet while the memo is
              // constructed. It can be read here because this runs at the first request. The
              // continuation takes the weak pointer instead of `this`, which may be gone by then.
              std::weak_ptr<State> state = m_state;
              return readAndBuild(m_dir + u"/_ayah_topics.json.br"_s, &buildAyahIndex)
                  .then([state](std::shared_ptr<const MawsuahAyahIndex> index) {
                      if (std::shared_ptr<State> alive = state.lock())
                          alive->ayahIndex = index;
                      return index;
                  });
          },
          MemoFailure::Keep)
    , m_state(std::make_shared<State>())
{
}

MawsuahDataSource::~MawsuahDataSource() = default;

QFuture<std::shared_ptr<const MawsuahIndex>> MawsuahDataSource::index()
{
    return m_index.get();
}

QFuture<std::shared_ptr<const MawsuahArticle>> MawsuahDataSource::article(int topicId)
{
    // value() gives null for an id that is not cached. A hit counts as a use, so it moves the
    // article away from eviction.
    if (std::shared_ptr<const MawsuahArticle> cached = m_state->articles.value(topicId)) {
        m_state->touch(topicId);
        return QtFuture::makeReadyFuture(std::move(cached));
    }
    const QString key = m_dir + u'/' + QString::number(topicId) + u".json.br"_s;
    std::weak_ptr<State> cache = m_state;
    // This step is skipped when the load fails, so a failure leaves the cache untouched. The
    // caller gets the article even if the cache has gone.
    return readAndBuild(key, &buildArticle).then([cache, topicId](std::shared_ptr<const MawsuahArticle> article) {
        if (std::shared_ptr<State> alive = cache.lock())
            alive->store(topicId, article);
        return article;
    });
}

QFuture<QList<MawsuahAyahHit>> MawsuahDataSource::topicsForHafsAyah(int surah, int hafsAyah)
{
    return topicsForHafsAyahs(surah, {hafsAyah});
}

QFuture<QList<MawsuahAyahHit>> MawsuahDataSource::topicsForHafsAyahs(int surah, const QList<int>& hafsAyahs)
{
    // A lookup that throws in here turns into a failed future.
    return m_ayahIndex.get().then([surah, hafsAyahs](const std::shared_ptr<const MawsuahAyahIndex>& index) {
        return mergedHits(*index, surah, hafsAyahs);
    });
}

std::optional<QList<MawsuahAyahHit>> MawsuahDataSource::loadedTopicsForHafsAyahs(int surah, const QList<int>& hafsAyahs) const
{
    // This does not start a load; until some other call has brought the index in, the answer stays
    // none.
    if (!m_state->ayahIndex)
        return std::nullopt;
    return mergedHits(*m_state->ayahIndex, surah, hafsAyahs);
}

QList<int> MawsuahDataSource::cachedArticleIds() const
{
    return m_state->recency;
}

} // namespace sq
