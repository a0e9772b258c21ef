/*
 * Produces an ink map for a mushaf page by feeding ayah rectangles and the page's SVG bytes to
 * background workers, then refining the result with word data. A request is answered from the
 * cache, joined to a build already pending for that page, or sent through region flattening, asset
 * loading, the worker build and the word join in turn. Each path through a build ends in finish or
 * fail, which clear the pending entry and complete the shared future. The cache and the pending
 * table have no lock here, so calls must not overlap across threads.
 */
#include "data/mushaf_ink/mushaf_ink_repository.h"

#include "core/async/shared_result.h"
#include "core/async/when_finished.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "data/mushaf/mushaf_asset_source.h"
#include "data/mushaf/mushaf_page_source.h"

#include <algorithm>
#include <limits>

namespace sq {

MushafInkRepository::MushafInkRepository(MushafWordRepository& words, MushafInkWorkers& workers)
    : m_words(words)
    , m_workers(workers)
{
    // Cached maps may already hold word ownership from the old data, so a new revision drops them
    // all. Builds in progress carry on; joinWords compares revisions itself.
    connect(&words, &MushafWordRepository::revisionChanged, this, &MushafInkRepository::evict);
}

MushafInkRepository::~MushafInkRepository() = default;

QString MushafInkRepository::assetFor(int page)
{
    return mushafPageSvgAsset(page);
}

MushafInkRuns MushafInkRepository::inkRunsFor(int page, const QList<LibyanAyahRegion>& regions)
{
    QList<LibyanAyahRegion> ordered = regions;
    // Sorting by surah and ayah makes the indexes independent of the caller's order; entries with
    // equal keys keep their given order.
    std::stable_sort(ordered.begin(), ordered.end(), [](const LibyanAyahRegion& a, const LibyanAyahRegion& b) {
        return std::pair(a.surah, a.ayah) < std::pair(b.surah, b.ayah);
    });
    MushafInkRuns runs;
    for (const LibyanAyahRegion& ayah : ordered) {
        // An index is assigned only at the first usable segment, so an ayah with no ink on this
        // page leaves no gap. If the second of three ayahs has none, the others get 0 and 1 and
        // ayahKeys holds two keys.
        int position = -1;
        for (const LibyanPageRegion& region : ayah.regions) {
            if (region.page != page)
                continue;
            for (const LibyanRegionSegment& segment : region.segments) {
                // An empty polygon must be skipped, as its bounds would stay infinite.
                if (segment.polygon().isEmpty() || !segment.isInk())
                    continue;
                if (position < 0) {
                    position = int(runs.ayahKeys.size());
                    runs.ayahKeys << ayah.key();
                }
                // Starting from inverted infinities lets the first point set all four bounds:
                // points (2,5) and (6,1) give left 2, top 1, right 6, bottom 5.
                double left = std::numeric_limits<double>::infinity();
                double top = left;
                double right = -left;
                double bottom = -left;
                for (const QPointF& p : segment.polygon()) {
                    left = std::min(left, p.x());
                    top = std::min(top, p.y());
                    right = std::max(right, p.x());
                    bottom = std::max(bottom, p.y());
                }
                // Each segment adds six doubles in fixed order: index into ayahKeys, marker flag,
                // then bounds. A non-marker segment of the second indexed ayah with the bounds
                // above gives 1, 0, 2, 1, 6, 5.
                runs.regions << double(position) << (segment.role() == LibyanRegionSegment::Role::Marker ? 1.0 : 0.0)
                             << left << top << right << bottom;
            }
        }
    }
    return runs;
}

MushafInkMapPtr MushafInkRepository::peek(int page)
{
    const auto it = std::find_if(m_cache.begin(), m_cache.end(), [page](const auto& e) { return e.first == page; });
    if (it == m_cache.end())
        return nullptr;
    // The entry is copied before erase invalidates the iterator, then appended, which keeps the
    // least recently used page at the front.
    std::pair<int, MushafInkMapPtr> entry = *it;
    m_cache.erase(it);
    m_cache.append(entry);
    return entry.second;
}

void MushafInkRepository::evict()
{
    m_cache.clear();
}

QList<int> MushafInkRepository::cachedPages() const
{
    QList<int> pages;
    for (const auto& [page, map] : m_cache)
        pages << page;
    return pages;
}

// The regions count only when a new build starts; a cached or pending page is returned without
// comparing them.
QFuture<MushafInkMapPtr> MushafInkRepository::mapFor(int page, const QList<LibyanAyahRegion>& regions, bool urgent)
{
    if (MushafInkMapPtr cached = peek(page))
        return QtFuture::makeReadyFuture(cached);
    if (const auto it = m_pending.constFind(page); it != m_pending.constEnd()) {
        if (urgent)
            m_workers.promote(page);
        return (*it)->future();
    }
    auto promise = std::make_shared<QPromise<MushafInkMapPtr>>();
    promise->start();
    const std::shared_ptr<SharedResult<MushafInkMapPtr>> shared = SharedResult<MushafInkMapPtr>::follow(promise->future());
    // Registration must precede build, which can finish at once when there are no runs. Inserting
    // afterwards would leave a completed entry pending for good.
    m_pending.insert(page, shared);
    QFuture<MushafInkMapPtr> future = shared->future();
    build(page, regions, urgent, promise);
    return future;
}

void MushafInkRepository::build(int page, const QList<LibyanAyahRegion>& regions, bool urgent, const Promise& promise)
{
    MushafInkRuns runs = inkRunsFor(page, regions);
    if (runs.isEmpty()) {
        finish(page, promise, nullptr);
        return;
    }
    whenFinished(this, MushafAssetSource::load(assetFor(page)),
                 [page, runs = std::move(runs), urgent, promise](MushafInkRepository& self,
                                                                 const QFuture<QByteArray>& loaded) {
                     QByteArray bytes;
                     try {
                         // The copy is there because waitForFinished is not const. That call
                         // rethrows a stored exception, and the count check avoids asking a
                         // cancelled future for a result it lacks.
                         QFuture<QByteArray> done = loaded;
                         done.waitForFinished();
                         if (done.resultCount() > 0)
                             bytes = done.result();
                     } catch (...) {
                         // An unreadable asset gives no map.
                     }
                     if (bytes.isEmpty())
                         self.finish(page, promise, nullptr);
                     else
                         self.buildFromBytes(page, runs, bytes, urgent, promise);
                 });
}

void MushafInkRepository::buildFromBytes(int page, const MushafInkRuns& runs, const QByteArray& bytes, bool urgent,
                                         const Promise& promise)
{
    MushafInkRequest request{page, bytes, runs.regions, runs.ayahKeys};
    whenFinished(this, m_workers.build(std::move(request), page, urgent),
                 [page, promise](MushafInkRepository& self, const QFuture<MushafInkWorkers::Payload>& built) {
                     MushafInkWorkers::Payload payload;
                     try {
                         QFuture<MushafInkWorkers::Payload> done = built;
                         done.waitForFinished();
                         if (done.resultCount() > 0)
                             payload = done.result();
                     } catch (...) {
                         // Unlike an unreadable asset, which yields a null map, a worker exception
                         // is passed on to whoever holds the future.
                         self.fail(page, promise, std::current_exception());
                         return;
                     }
                     if (!payload)
                         self.finish(page, promise, nullptr);
                     else
                         self.joinWords(page, payload->toMap(), promise);
                 });
}

void MushafInkRepository::joinWords(int page, MushafInkMapPtr map, const Promise& promise)
{
    // Taken before loading starts, so a change during the load can be noticed.
    const int revision = m_words.revision();
    whenFinished(this, m_words.load(),
                 [page, map, promise, revision](MushafInkRepository& self,
                                                const QFuture<std::shared_ptr<const MushafWordAsset>>& loaded) {
                     MushafInkMapPtr result = map;
                     try {
                         QFuture<std::shared_ptr<const MushafWordAsset>> done = loaded;
                         done.waitForFinished();
                         const std::shared_ptr<const MushafWordAsset> asset =
                             done.resultCount() > 0 ? done.result() : nullptr;
                         if (const auto words = asset ? asset->page(page) : nullptr)
                             if (MushafInkMapPtr owned = inkOwnedByWords(*words, *map))
                                 result = std::move(owned);
                     } catch (...) {
                         // Missing word data: the built map is used as it is.
                     }
                     // If the revision moved, the map still goes to the waiting callers but stays
                     // out of the cache, where it would outlive the eviction. Storing comes before
                     // finish so that a repeat request finds the page cached rather than starting
                     // another build.
                     if (self.m_words.revision() == revision)
                         self.store(page, result);
                     self.finish(page, promise, result);
                 });
}

void MushafInkRepository::store(int page, MushafInkMapPtr map)
{
    // Removing an older entry first keeps one per page and puts the new one at the recently used
    // end.
    m_cache.removeIf([page](const auto& e) { return e.first == page; });
    m_cache.append({page, std::move(map)});
    while (m_cache.size() > kCapacity)
        m_cache.removeFirst();
}

void MushafInkRepository::finish(int page, const Promise& promise, MushafInkMapPtr map)
{
    // The page leaves the pending table before completion, so code reacting to the result cannot
    // join a finished build. Null results are never stored, so a later request tries again.
    m_pending.remove(page);
    promise->addResult(std::move(map));
    promise->finish();
}

void MushafInkRepository::fail(int page, const Promise& promise, std::exception_ptr error)
{
    m_pending.remove(page);
    promise->setException(error);
    promise->finish();
}

} // namespace sq
