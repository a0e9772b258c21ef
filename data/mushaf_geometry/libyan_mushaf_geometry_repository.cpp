/*
 * Serves geometry queries as futures chained on one shared load of the map. The bytes are parsed
 * into a map, from which a page index and a sorted list are derived on demand; page queries start
 * from the index, surah queries from the sorted list, and single lookups from the map. State holds
 * these results behind one mutex, and later calls reuse them. A failed load becomes an empty
 * unverified map, and each query turns an unverified map into an empty answer.
 */
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"

#include "data/mushaf_geometry/libyan_ayah_hit_test.h"

#include "data/mushaf/mushaf_asset_source.h"
#include "core/async/shared_result.h"
#include "core/async/run_in_worker.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <mutex>

namespace sq {

namespace {

using MapPtr = std::shared_ptr<const LibyanMushafMap>;
// Page number to the entries with a region there; an entry with two regions on a page is
// listed twice.
using PageIndex = QHash<int, QList<LibyanAyahRegion>>;
using IndexPtr = std::shared_ptr<const PageIndex>;

const auto kLogPrefix = u"mushaf ayah regions: ";

IndexPtr buildPageIndex(const MapPtr& map)
{
    auto index = std::make_shared<PageIndex>();
    // An empty index for an unverified map means that the page queries find nothing without
    // testing the flag themselves.
    if (!map->isVerified())
        return index;
    for (const LibyanAyahRegion& entry : map->ayahs()) {
        // Each listing is the whole entry, including its regions on other pages, so users of the
        // index must filter regions by page again. An entry with regions on pages 5, 5 and 6 is
        // listed twice under 5 and once under 6.
        for (const LibyanPageRegion& region : entry.regions)
            (*index)[region.page].append(entry);
    }
    return index;
}

QList<LibyanAyahRegion> distinctOnPage(const PageIndex& index, int page)
{
    // A page that is not in the index gives an empty list here, and so an empty result.
    const QList<LibyanAyahRegion> listed = index.value(page);
    QList<LibyanAyahRegion> out;
    out.reserve(listed.size());
    QSet<qint64> seen;
    for (const LibyanAyahRegion& entry : listed) {
        // Packs surah into the high 32 bits and ayah into the low ones, so 2:255 becomes
        // 8589934847. The quint32 cast keeps a negative ayah from spreading its sign bits over the
        // surah.
        if (!seen.contains((qint64(entry.surah) << 32) | quint32(entry.ayah))) {
            seen.insert((qint64(entry.surah) << 32) | quint32(entry.ayah));
            out.append(entry);
        }
    }
    return out;
}

// Calls visit(y) for every point of the ink segments (text and markers) on the page of the
// entries that `take` picks.
template <class Take, class Visit>
void visitInk(const QList<LibyanAyahRegion>& entries, int page, Take take, Visit visit)
{
    for (const LibyanAyahRegion& entry : entries) {
        if (!take(entry))
            continue;
        for (const LibyanPageRegion& region : entry.regions) {
            // An entry also carries its regions on other pages, whose y values are measured on
            // those pages and would distort the result.
            if (region.page != page)
                continue;
            for (const LibyanRegionSegment& segment : region.segments) {
                if (!segment.isInk())
                    continue;
                for (const QPointF& p : segment.polygon())
                    visit(p.y());
            }
        }
    }
}

} // namespace

// Held through a shared pointer so that a continuation can keep it alive after the repository is
// gone. The mutex guards mapLoad, indexBuild and sorted; source is const and is read without it.
struct LibyanMushafGeometryRepository::State
{
    explicit State(ByteSource source)
        : source(std::move(source))
    {
    }

    // Both slots are filled before anything waits, so concurrent first calls share one load
    // and one index build. A failed load is the empty map: it is kept for the run.
    QFuture<MapPtr> map()
    {
        std::lock_guard lock(mutex);
        if (!mapLoad)
            mapLoad = SharedResult<MapPtr>::follow(loadMap());
        return mapLoad->future();
    }

    QFuture<IndexPtr> index()
    {
        std::lock_guard lock(mutex);
        if (!indexBuild) {
            // Starts the load directly instead of calling map(), which would lock the same
            // non-recursive mutex a second time.
            if (!mapLoad)
                mapLoad = SharedResult<MapPtr>::follow(loadMap());
            // If the load has already finished, then() runs buildPageIndex at once on this thread,
            // with the mutex held. The index build must therefore never lock State.
            indexBuild = SharedResult<IndexPtr>::follow(
                mapLoad->future().then([](MapPtr m) { return buildPageIndex(m); }));
        }
        return indexBuild->future();
    }

    QFuture<MapPtr> loadMap() const
    {
        const auto parse = [](const QByteArray& bytes) -> MapPtr {
            auto map = std::make_shared<const LibyanMushafMap>(parseLibyanMushafMap(bytes));
            // An unverified map is logged but still returned with its content, so whoever receives
            // it has to check isVerified().
            if (!map->isVerified())
                debugLog(kLogPrefix, QStringLiteral("the map is not verified; no geometry is served"));
            return map;
        };
        QFuture<MapPtr> parsed;
        if (source) {
            // The worker gets its own copy of the source and does not refer to State.
            parsed = runInWorker(QStringLiteral("mushaf ayah regions"), [read = source, parse] { return parse(read()); });
        } else {
            // Through the mushaf asset source, like the page art, so that a page patch
            // activated at launch reaches the regions too.
            parsed = MushafAssetSource::load(QString::fromLatin1(kAssetKey))
                         .then(QtFuture::Launch::Async, [parse](QByteArray bytes) { return parse(bytes); });
        }
        // The order of the handlers matters: the first takes standard exceptions and logs their
        // text, the second takes whatever else was thrown. With the handler without arguments
        // first, it would take every failure and the text would be lost.
        return parsed
            .onFailed([](const std::exception& error) -> MapPtr {
                debugLog(kLogPrefix, QStringLiteral("load failed, no geometry is served: %1")
                                         .arg(QString::fromUtf8(error.what())));
                return std::make_shared<const LibyanMushafMap>();
            })
            .onFailed([]() -> MapPtr {
                debugLog(kLogPrefix, QStringLiteral("load failed, no geometry is served"));
                return std::make_shared<const LibyanMushafMap>();
            });
    }

    const ByteSource source;
    std::mutex mutex;
    std::shared_ptr<SharedResult<MapPtr>> mapLoad;
    std::shared_ptr<SharedResult<IndexPtr>> indexBuild;
    // Filled by listAyahsInOrder from a verified map only, and not changed afterwards.
    std::optional<QList<LibyanAyahRegion>> sorted;
};

LibyanMushafGeometryRepository::LibyanMushafGeometryRepository(ByteSource source)
    : m_state(std::make_shared<State>(std::move(source)))
{
}

LibyanMushafGeometryRepository::~LibyanMushafGeometryRepository() = default;

QFuture<std::shared_ptr<const LibyanMushafMap>> LibyanMushafGeometryRepository::map() const
{
    return m_state->map();
}

QFuture<std::optional<LibyanAyahRegion>> LibyanMushafGeometryRepository::getAyah(int surah, int ayah) const
{
    // The entry is copied into the result because find() points into the map, which this result
    // does not keep alive.
    return m_state->map().then([surah, ayah](MapPtr map) -> std::optional<LibyanAyahRegion> {
        if (!map->isVerified())
            return std::nullopt;
        const LibyanAyahRegion* entry = map->find(surah, ayah);
        return entry ? std::optional(*entry) : std::nullopt;
    });
}

QFuture<std::optional<LibyanPageMetrics>> LibyanMushafGeometryRepository::getPageMetrics(int page) const
{
    return m_state->map().then([page](MapPtr map) -> std::optional<LibyanPageMetrics> {
        if (!map->isVerified())
            return std::nullopt;
        const auto it = map->pageMetrics().constFind(page);
        return it == map->pageMetrics().cend() ? std::nullopt : std::optional(*it);
    });
}

QFuture<QList<LibyanAyahRegion>> LibyanMushafGeometryRepository::listAyahsOnPage(int page) const
{
    return m_state->index().then([page](IndexPtr index) { return distinctOnPage(*index, page); });
}

QFuture<QList<LibyanAyahRegion>> LibyanMushafGeometryRepository::listAyahsInOrder() const
{
    // The continuation captures this pointer rather than the repository, which may be destroyed
    // before the map arrives.
    std::shared_ptr<State> state = m_state;
    {
        // The inner scope releases the mutex before state->map() below, which locks it again;
        // holding it across that call would deadlock.
        std::lock_guard lock(state->mutex);
        if (state->sorted)
            return QtFuture::makeReadyFuture(*state->sorted);
    }
    return state->map().then([state](MapPtr map) {
        if (!map->isVerified())
            return QList<LibyanAyahRegion>();
        QList<LibyanAyahRegion> sorted = map->ayahs();
        // Sorts a copy, because the map is const and shared, and does so before taking the lock.
        // Two early callers may both sort.
        std::stable_sort(sorted.begin(), sorted.end(), [](const LibyanAyahRegion& a, const LibyanAyahRegion& b) {
            return a.surah != b.surah ? a.surah < b.surah : a.ayah < b.ayah;
        });
        std::lock_guard lock(state->mutex);
        // The first list stored wins, and a caller that sorted at the same time returns that one
        // too.
        if (!state->sorted)
            state->sorted = sorted;
        return *state->sorted;
    });
}

QFuture<QList<LibyanAyahRegion>> LibyanMushafGeometryRepository::listAyahsInSurah(int surah) const
{
    // Filtering keeps the order of the sorted list, so the result runs by ayah. An unknown surah
    // gives an empty list.
    return listAyahsInOrder().then([surah](const QList<LibyanAyahRegion>& all) {
        QList<LibyanAyahRegion> out;
        for (const LibyanAyahRegion& entry : all) {
            if (entry.surah == surah)
                out.append(entry);
        }
        return out;
    });
}

QFuture<std::optional<LibyanPageRange>> LibyanMushafGeometryRepository::pageRangeForSurah(int surah) const
{
    return listAyahsInSurah(surah).then([](const QList<LibyanAyahRegion>& entries) -> std::optional<LibyanPageRange> {
        std::optional<LibyanPageRange> range;
        // At least one region must have a page above zero for there to be a range, but the range
        // then spans the pages of all regions. Pages 0 and 0 give none; pages 0 and 12 give 0 to
        // 12.
        bool anyAboveZero = false;
        for (const LibyanAyahRegion& entry : entries) {
            for (const LibyanPageRegion& region : entry.regions) {
                anyAboveZero = anyAboveZero || region.page > 0;
                // Seeds both ends from the first region; the default first of 0 would otherwise
                // win every minimum.
                if (!range)
                    range = LibyanPageRange{region.page, region.page};
                range->first = std::min(range->first, region.page);
                range->last = std::max(range->last, region.page);
            }
        }
        return anyAboveZero ? range : std::nullopt;
    });
}

QFuture<std::optional<int>> LibyanMushafGeometryRepository::getDisplaySurahForPage(int page) const
{
    return m_state->index().then([page](IndexPtr index) -> std::optional<int> {
        const auto it = index->constFind(page);
        if (it == index->cend() || it->isEmpty())
            return std::nullopt;
        // Repeated listings cannot change a maximum, so the raw index list is used without
        // removing duplicates. Entries of surahs 112, 113 and 114 give 114.
        int surah = it->first().surah;
        for (const LibyanAyahRegion& entry : *it)
            surah = std::max(surah, entry.surah);
        return surah;
    });
}

QFuture<std::optional<LibyanInkExtent>> LibyanMushafGeometryRepository::surahInkExtentOnPage(int surah, int page) const
{
    return listAyahsOnPage(page).then([surah, page](const QList<LibyanAyahRegion>& entries) -> std::optional<LibyanInkExtent> {
        // Starts inverted, so that the first point within 0 to 1 sets both ends: y values 0.30 and
        // 0.35 give top 0.30 and bottom 0.35. The flag tells an untouched extent from a real one.
        LibyanInkExtent extent{1.0, 0.0};
        bool seen = false;
        visitInk(entries, page, [surah](const LibyanAyahRegion& e) { return e.surah == surah; },
                 [&](double y) {
                     seen = true;
                     extent.top = std::min(extent.top, y);
                     extent.bottom = std::max(extent.bottom, y);
                 });
        return seen ? std::optional(extent) : std::nullopt;
    });
}

QFuture<std::optional<double>> LibyanMushafGeometryRepository::inkBottomBeforeSurahOnPage(int surah, int page) const
{
    return listAyahsOnPage(page).then([surah, page](const QList<LibyanAyahRegion>& entries) -> std::optional<double> {
        double bottom = 0.0;
        bool seen = false;
        // Strictly smaller, so the surah's own ink is left out. If surah 2 has ink down to 0.42 on
        // the page where surah 3 starts, asking for 3 gives 0.42; without earlier ink the answer
        // is none.
        visitInk(entries, page, [surah](const LibyanAyahRegion& e) { return e.surah < surah; },
                 [&](double y) {
                     seen = true;
                     bottom = std::max(bottom, y);
                 });
        return seen ? std::optional(bottom) : std::nullopt;
    });
}

QFuture<std::optional<LibyanAyahRegion>> LibyanMushafGeometryRepository::hitTest(QPointF point, int page) const
{
    return m_state->index().then([point, page](IndexPtr index) -> std::optional<LibyanAyahRegion> {
        const auto it = index->constFind(page);
        if (it == index->cend())
            return std::nullopt;
        // The hit points into the list inside the index, so it is copied before the continuation
        // lets go of the index.
        const LibyanAyahRegion* hit = hitTestLibyanAyahs(*it, point, page);
        return hit ? std::optional(*hit) : std::nullopt;
    });
}

} // namespace sq
