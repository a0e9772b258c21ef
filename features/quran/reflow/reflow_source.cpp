/*
 * Builds page geometry from word data, page art and ayah regions, and joins pages into the unit
 * sequence of a surah or a part of it. page answers from the cache, then from a build under way,
 * and only then starts one; surah and part gather their pages through it. Page ranges and whole
 * surahs are memoised on top. A new word data revision empties all of this through evict, and each
 * build carries the revision it began under so that a late result is not cached. The coroutines'
 * waits are tied to m_life, which the destructor ends.
 */
#include "features/quran/reflow/reflow_source.h"

#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "core/async/shared_result.h"
#include "core/platform/error.h"
#include "core/registry/service_registry.h"
#include "data/mushaf/mushaf_asset_source.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_words/mushaf_word_repository.h"

#include <QtCore/QSet>

#include <algorithm>

namespace sq {
namespace {

// What a memoised lookup throws for an answer that must not be remembered (an empty sequence,
// a surah without regions); the public call turns it back into that answer.
SQ_DECLARE_ERROR(ReflowNotKept);

// The request is moved into the job, so the worker reads its own input and no member of the
// source.
QFuture<ReflowPageGeomPtr> buildInWorker(int page, ReflowPageRequest request)
{
    return runInWorker(
        QStringLiteral("reflow page %1").arg(page), [request = std::move(request)] { return buildReflowPage(request); },
        WorkerPlacement::InlineInTestMode);
}

QFuture<QByteArray> loadArt(int page)
{
    return MushafAssetSource::load(MushafInkRepository::assetFor(page), true);
}

QFuture<std::optional<LibyanPageRange>> rangeOf(LibyanMushafGeometryRepository* geometry, int surah)
{
    // Without a repository the lookup gives no range, which pagesOf reports as no pages.
    if (!geometry)
        return QtFuture::makeReadyFuture(std::optional<LibyanPageRange>());
    return geometry->pageRangeForSurah(surah);
}

// The repository must not be null here; build checks it before calling.
QFuture<QList<LibyanAyahRegion>> ayahsOn(LibyanMushafGeometryRepository* geometry, int page)
{
    return geometry->listAyahsOnPage(page);
}

QFuture<MushafWordRepository::AssetPtr> loadWords(MushafWordRepository* words)
{
    return words->load();
}

// The index of the first word unit with the ayah and position, or -1.
qsizetype indexOfWord(const QList<ReflowItem>& items, ReflowTarget target)
{
    // The surah is not compared, so the items have to come from a single surah's sequence.
    for (qsizetype i = 0; i < items.size(); ++i) {
        const ReflowUnitGeom& u = items[i].geom();
        if (u.kind == ReflowUnitKind::word && u.ayah == target.ayah && u.word == target.word)
            return i;
    }
    return -1;
}

// The index of the first part start on the page, or -1.
qsizetype indexOfPartStart(const QList<ReflowItem>& items, int page)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].partStart && items[i].pageNumber() == page)
            return i;
    return -1;
}

std::unique_ptr<ReflowSource>& slot()
{
    static std::unique_ptr<ReflowSource> source;
    return source;
}

} // namespace

// Either repository may be null: pages then come out as null geometry and revision stays 0 without
// word data. A new word revision triggers evict.
ReflowSource::ReflowSource(MushafWordRepository* words, LibyanMushafGeometryRepository* geometry, QObject* parent)
    : QObject(parent)
    , m_words(words)
    , m_geometry(geometry)
    , m_ranges([this](const int& surah) { return rangeSteps(surah).future(); })
    , m_surahs([this](const int& surah) { return surahSteps(surah).future(); })
{
    if (m_words)
        connect(m_words, &MushafWordRepository::revisionChanged, this, &ReflowSource::evict);
}

ReflowSource::~ReflowSource()
{
    m_life.end();
}

int ReflowSource::revision() const
{
    return m_words ? m_words->revision() : 0;
}

// Keeps m_order from least to most recently used, each page once.
void ReflowSource::touch(int page)
{
    m_order.removeOne(page);
    m_order.append(page);
}

// An empty optional means the page is not cached; an optional holding a null pointer means it is
// known to have no geometry. Looking a page up also marks it as recently used.
std::optional<ReflowPageGeomPtr> ReflowSource::peek(int page)
{
    const auto it = m_cache.constFind(page);
    if (it == m_cache.cend())
        return std::nullopt;
    touch(page);
    return *it;
}

QFuture<ReflowPageGeomPtr> ReflowSource::page(int page)
{
    if (const std::optional<ReflowPageGeomPtr> cached = peek(page))
        return QtFuture::makeReadyFuture(*cached);
    if (const auto pending = m_pending.value(page))
        return pending->future();
    const quint64 ticket = ++m_lastTicket;
    // The ticket is filed before the build starts because the build may finish within the call
    // below and remove it again.
    m_tickets.insert(page, ticket);
    auto shared = SharedResult<ReflowPageGeomPtr>::follow(buildAndForget(page, ticket, revision()).future());
    // A build that finished at once has already left the pending list.
    if (m_tickets.value(page) == ticket)
        m_pending.insert(page, shared);
    return shared->future();
}

CoFuture<ReflowPageGeomPtr> ReflowSource::buildAndForget(int page, quint64 ticket, int revision)
{
    ReflowPageGeomPtr geom;
    std::exception_ptr failure;
    // The failure is held back until the pending entry is gone. Nothing was cached for it, so the
    // next caller starts a new build instead of meeting the old error.
    try {
        geom = co_await awaitWhile(m_life, build(page, revision).future());
    } catch (...) {
        failure = std::current_exception();
    }
    // After an evict the same page may be building again under a newer ticket. If this build holds
    // 7 and the newer one 8, the entries belong to 8 and stay.
    if (m_tickets.value(page) == ticket) {
        m_tickets.remove(page);
        m_pending.remove(page);
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return geom;
}

// Missing repositories, a page without words and unreadable art each give a null page that is
// cached, so they are not tried again until it is dropped. Errors from the word data, the region
// listing or the worker go to the caller and cache nothing.
CoFuture<ReflowPageGeomPtr> ReflowSource::build(int page, int revision)
{
    if (!m_words || !m_geometry) {
        keep(page, nullptr, revision);
        co_return ReflowPageGeomPtr();
    }
    QFuture<MushafWordRepository::AssetPtr> loading = loadWords(m_words);
    const MushafWordRepository::AssetPtr asset = co_await awaitWhile(m_life, onUiThread(std::move(loading)));
    const MushafPageWordsPtr words = asset ? asset->page(page) : nullptr;
    if (!words) {
        keep(page, nullptr, revision);
        co_return ReflowPageGeomPtr();
    }
    QByteArray art;
    bool read = true;
    try {
        QFuture<QByteArray> reading = loadArt(page);
        art = co_await awaitWhile(m_life, onUiThread(std::move(reading)));
    } catch (...) {
        read = false;
    }
    if (!read) {
        keep(page, nullptr, revision);
        co_return ReflowPageGeomPtr();
    }
    QFuture<QList<LibyanAyahRegion>> listing = ayahsOn(m_geometry, page);
    const QList<LibyanAyahRegion> ayahs = co_await awaitWhile(m_life, onUiThread(std::move(listing)));
    // The worker gets plain data put together here, with the art moved in rather than copied.
    QFuture<ReflowPageGeomPtr> building = buildInWorker(page, reflowPageRequest(page, *words, std::move(art), ayahs));
    const ReflowPageGeomPtr geom = co_await awaitWhile(m_life, onUiThread(std::move(building)));
    keep(page, geom, revision);
    co_return geom;
}

void ReflowSource::keep(int page, ReflowPageGeomPtr geom, int revision)
{
    // A build begun under older word data answers its own callers but is not kept.
    if (revision != this->revision())
        return;
    m_cache.insert(page, std::move(geom));
    touch(page);
    // The page just touched is last in the order, so the pages unused for longest go first.
    while (m_order.size() > kKeepPages)
        m_cache.remove(m_order.takeFirst());
}

void ReflowSource::evict()
{
    m_cache.clear();
    m_order.clear();
    // Builds under way finish for their callers; later callers start afresh.
    m_pending.clear();
    // Without its ticket an old build can no longer remove the entries of a newer build for the
    // same page.
    m_tickets.clear();
    m_ranges.resetAll();
    m_surahs.resetAll();
    m_finished.clear();
}

QFuture<std::optional<ReflowSurahPages>> ReflowSource::pagesOf(int surah)
{
    // Only the marker error becomes an empty answer; other failures still reach the caller.
    return m_ranges.get(surah).onFailed([](const ReflowNotKept&) { return std::optional<ReflowSurahPages>(); });
}

CoFuture<std::optional<ReflowSurahPages>> ReflowSource::rangeSteps(int surah)
{
    QFuture<std::optional<LibyanPageRange>> looking = rangeOf(m_geometry, surah);
    const std::optional<LibyanPageRange> range = co_await awaitWhile(m_life, onUiThread(std::move(looking)));
    if (!range)
        throw ReflowNotKept(QStringLiteral("surah %1 has no pages").arg(surah));
    ReflowSurahPages pages;
    // Apart from surah 1, the range takes in one page before the surah's first, but never below
    // page 1: pages 50 to 76 give 49 to 76.
    pages.first = surah == 1 ? range->first : std::max(1, range->first - 1);
    pages.last = range->last;
    // The length counts the surah's own pages, without the extra one in front. The list names only
    // the parts after the first: were kPartPages 10, pages 2 to 49 would give 12, 22, 32 and 42.
    if (range->last - range->first + 1 > kLongSurah)
        for (int p = range->first + kPartPages; p <= range->last; p += kPartPages)
            pages.parts.append(p);
    co_return std::optional<ReflowSurahPages>(pages);
}

QFuture<QList<ReflowItem>> ReflowSource::surah(int surah)
{
    return m_surahs.get(surah).onFailed([](const ReflowNotKept&) { return QList<ReflowItem>(); });
}

CoFuture<QList<ReflowItem>> ReflowSource::surahSteps(int surah)
{
    // Remembered so that a sequence begun before a word data change is returned to its caller but
    // not entered in m_finished below.
    const int started = revision();
    QFuture<std::optional<ReflowSurahPages>> looking = pagesOf(surah);
    const std::optional<ReflowSurahPages> pages = co_await awaitWhile(m_life, std::move(looking));
    if (!pages)
        throw ReflowNotKept(QStringLiteral("surah %1 has no pages").arg(surah));
    QFuture<QList<ReflowItem>> sequencing = sequenceOf(surah, *pages, pages->first, pages->last, kBatch).future();
    const QList<ReflowItem> items = co_await awaitWhile(m_life, std::move(sequencing));
    // Throwing keeps the empty result out of the memo, so a later call tries again; surah turns it
    // back into an empty list.
    if (items.isEmpty())
        throw ReflowNotKept(QStringLiteral("surah %1 gave no units").arg(surah));
    if (started == revision())
        m_finished.insert(surah, items);
    co_return items;
}

// Requests a batch of pages together, then awaits them in page order, so the sequence does not
// depend on which build ends first. The next batch starts only when this one is in, which limits
// the builds running at once: 1 to 10 in fours goes 1 to 4, 5 to 8, 9 to 10. Pages without
// geometry are skipped.
CoFuture<QList<ReflowItem>> ReflowSource::sequenceOf(int surah, ReflowSurahPages pages, int from, int to, int batch)
{
    QList<ReflowPageGeomPtr> built;
    for (int start = from; start <= to; start += batch) {
        const int end = std::min(to, start + batch - 1);
        QList<QFuture<ReflowPageGeomPtr>> builds;
        for (int p = start; p <= end; ++p)
            builds.append(page(p));
        for (QFuture<ReflowPageGeomPtr>& future : builds) {
            const ReflowPageGeomPtr geom = co_await awaitWhile(m_life, std::move(future));
            if (geom)
                built.append(geom);
        }
    }
    const QSet<int> parts(pages.parts.cbegin(), pages.parts.cend());
    co_return reflowSequence(surah, built, parts);
}

QFuture<ReflowPart> ReflowSource::part(int surah, int page, ReflowTarget target)
{
    return partSteps(surah, page, target).future();
}

// Answers with the whole surah, flagged true, when it is already finished or has no parts.
// Otherwise it sequences a window of pages around the given page and cuts out the part, flagged
// false, widening the window while a boundary cannot be used.
CoFuture<ReflowPart> ReflowSource::partSteps(int surah, int page, ReflowTarget target)
{
    QFuture<std::optional<ReflowSurahPages>> looking = pagesOf(surah);
    const std::optional<ReflowSurahPages> pages = co_await awaitWhile(m_life, std::move(looking));
    if (!pages)
        co_return ReflowPart{};
    if (const auto it = m_finished.constFind(surah); it != m_finished.cend())
        co_return ReflowPart{*it, true};
    if (pages->parts.isEmpty()) {
        QFuture<QList<ReflowItem>> whole = this->surah(surah);
        QList<ReflowItem> items = co_await awaitWhile(m_life, std::move(whole));
        co_return ReflowPart{std::move(items), true};
    }
    // Candidates: 0 stands for the surah's start or end.
    QList<int> starts, ends;
    // Starts run backwards from the nearest part at or before the page; ends run forwards from two
    // pages after it. With parts at 12, 22, 32 and 42, page 25 gives starts 22, 12, 0 and ends 32,
    // 42, 0, while page 31 gives ends 42, 0.
    for (qsizetype i = pages->parts.size() - 1; i >= 0; --i)
        if (pages->parts[i] <= page)
            starts.append(pages->parts[i]);
    starts.append(0);
    for (int p : pages->parts)
        if (p >= page + 2)
            ends.append(p);
    ends.append(0);
    qsizetype s = 0, e = 0;
    while (true) {
        const int from = starts[s] ? starts[s] : pages->first;
        const int to = ends[e] ? ends[e] : pages->last;
        // Both boundaries have reached the surah's own, so the window is the whole surah; it is
        // fetched through surah below, which memoises it.
        if (!starts[s] && !ends[e])
            break;
        // The batch size equals the window, so all its pages are requested together.
        QFuture<QList<ReflowItem>> sequencing = sequenceOf(surah, *pages, from, to, to - from + 1).future();
        const QList<ReflowItem> items = co_await awaitWhile(m_life, std::move(sequencing));
        const qsizetype at = indexOfWord(items, target);
        const qsizetype first = starts[s] ? indexOfPartStart(items, starts[s]) : 0;
        // Goes back one part when the start mark is missing or the target word stands before it. A
        // target that is not found widens nothing. Start 0 gives index 0 and passes both tests, so
        // s cannot run past the list.
        if (first < 0 || (at >= 0 && at < first)) {
            ++s;
            continue;
        }
        // The page where the next part begins is loaded too, since units ahead of that start still
        // belong here. The start itself is left out: first 40 and end 95 give 55 items. End 0
        // takes the full size, so e stays within its list.
        const qsizetype end = ends[e] ? indexOfPartStart(items, ends[e]) : items.size();
        if (end < 0) {
            ++e;
            continue;
        }
        co_return ReflowPart{items.mid(first, end - first), false};
    }
    QFuture<QList<ReflowItem>> whole = this->surah(surah);
    QList<ReflowItem> items = co_await awaitWhile(m_life, std::move(whole));
    co_return ReflowPart{std::move(items), true};
}

ReflowSource& reflowSource()
{
    // The repositories are looked up once, on first use, so one registered later is not picked up
    // by this source.
    if (!slot()) {
        ServiceRegistry& registry = ServiceRegistry::global();
        slot() = std::make_unique<ReflowSource>(registry.tryFind<MushafWordRepository>(),
                                                registry.tryFind<LibyanMushafGeometryRepository>());
    }
    return *slot();
}

void installReflowSourceForTesting(std::unique_ptr<ReflowSource> source)
{
    // The previous source is destroyed here. Passing null makes the next reflowSource call create
    // one from the registry.
    slot() = std::move(source);
}

// Writes six numbers per marker: surah, ayah, left, top, right, bottom. A polygon through (3,5),
// (9,2) and (7,8) gives the box 3, 2, 9, 8.
QList<double> reflowMarkers(int page, const QList<LibyanAyahRegion>& ayahs)
{
    QList<double> out;
    for (const LibyanAyahRegion& ayah : ayahs)
        for (const LibyanPageRegion& region : ayah.regions) {
            // An ayah can have regions on several pages; only those on the requested page count.
            if (region.page != page)
                continue;
            for (const LibyanRegionSegment& segment : region.segments) {
                if (segment.kind() != QStringLiteral("marker") || segment.polygon().isEmpty())
                    continue;
                const QPointF first = segment.polygon().first();
                double l = first.x(), t = first.y(), r = l, b = t;
                for (const QPointF& p : segment.polygon()) {
                    l = std::min(l, p.x());
                    t = std::min(t, p.y());
                    r = std::max(r, p.x());
                    b = std::max(b, p.y());
                }
                out << ayah.surah << ayah.ayah << l << t << r << b;
            }
        }
    return out;
}

// Flattens the word data into plain lists for the worker, with three numbers per word: surah,
// ayah, word.
ReflowPageRequest reflowPageRequest(int page, const MushafPageWords& words, QByteArray svg,
                                    const QList<LibyanAyahRegion>& ayahs)
{
    ReflowPageRequest request;
    request.page = page;
    request.svg = std::move(svg);
    request.owners = words.owners;
    QSet<int> seen;
    for (const MushafWord& word : words.words) {
        request.words << word.key.surah << word.key.ayah << word.key.word;
        for (const MushafWordCutPtr& cut : word.cuts) {
            // Words that share a contour can each carry its cut, so only the first one met for a
            // contour is added; it already names both sides.
            if (!cut || seen.contains(cut->contour))
                continue;
            seen.insert(cut->contour);
            QList<double> polygon;
            // Two numbers per point, x then y, the layout buildPaths reads back in pairs.
            polygon.reserve(cut->points.size() * 2);
            for (const QPointF& p : cut->points)
                polygon << p.x() << p.y();
            request.cuts.append({cut->contour, cut->first, cut->second, std::move(polygon)});
        }
    }
    request.markers = reflowMarkers(page, ayahs);
    return request;
}

} // namespace sq
