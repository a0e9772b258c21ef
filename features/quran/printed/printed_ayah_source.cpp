/*
 * Finds the printed words of an ayah by chaining asynchronous sources: the ayah's region names its
 * pages, a page's regions lead to an ink map, and the word repository turns that map into a word
 * index. A single static State holds the caches without a lock, so the code relies on running on
 * one thread, and service futures are passed through onUi before a coroutine goes on. Ayah loads
 * are built on page loads, and both layers share a running load with later callers. A generation,
 * a word revision and a per-page id tell a late coroutine whether it may still store its result.
 * Slots can be had sooner, from the baselines table, without any ink.
 */
#include "features/quran/printed/printed_ayah_source.h"

#include "core/async/co_future.h"
#include "core/async/shared_result.h"
#include "features/quran/printed/internal/on_ui.h"
#include "features/quran/printed/printed_baselines.h"
#include "features/quran/printed/printed_services.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <cmath>
#include <deque>

namespace sq {
namespace {

using printed::onUi;
using AyahKey = std::pair<int, int>;
using PageResult = SharedResult<MushafWordIndexPtr>;
using AyahResult = SharedResult<PrintedAyahWordsPtr>;

struct PageEntry
{
    // Null only while pageIndex is still starting the load; it is filled in afterwards if the
    // entry has survived.
    std::shared_ptr<PageResult> result;
    quint64 id = 0; // which load: a settled load touches only its own entry
};

struct State
{
    // Raised by resetForTesting. A coroutine that began under an older number leaves the state
    // alone.
    int generation = 0;
    quint64 nextPageId = 0;
    QHash<int, PageEntry> pages;
    QList<int> pageOrder; // least recently used first
    // Settled pages. A null value is a page that loaded without giving an index, so contains()
    // means finished, not that there are words.
    QHash<int, MushafWordIndexPtr> read;
    // Pages made urgent while loading. A mark stays until a load of that page settles, even across
    // a change of revision.
    QSet<int> promoted;
    QHash<AyahKey, PrintedAyahWordsPtr> ayahs; // null: no printed words
    QList<AyahKey> ayahOrder;
    QHash<AyahKey, std::shared_ptr<AyahResult>> loading;
    QHash<AyahKey, PrintedWordSlots> slotList;
    QList<AyahKey> slotOrder;
    std::deque<AyahKey> ahead;
    // Look-ahead loads begun and not yet finished. A change of revision must not zero it, because
    // their continuations still count it down.
    int aheadInFlight = 0;
    int revision = -1;
};

State& state()
{
    static State s;
    return s;
}

// Called at the start of a request so that it never answers from old word data. Without a
// repository there is nothing to compare with and the caches stay. The loading map is left alone
// on purpose: running loads take out their own keys, and loadAyah compares revisions before it
// stores.
void checkRevision()
{
    State& s = state();
    MushafWordRepository* words = PrintedServices::current().words();
    if (!words || words->revision() == s.revision)
        return;
    s.revision = words->revision();
    s.pages.clear();
    s.pageOrder.clear();
    s.read.clear();
    s.ayahs.clear();
    s.ayahOrder.clear();
    s.slotList.clear();
    s.slotOrder.clear();
    s.ahead.clear();
    PrintedBaselines::forgetPlaces();
}

// Expects a page that has an entry; the linear search is cheap because trimPages keeps the list
// near kKeepPages.
void touchPage(int page)
{
    State& s = state();
    s.pageOrder.removeOne(page);
    s.pageOrder.append(page);
}

// Acts only on a page with a load under way. A page already read would otherwise stay marked,
// since it is settlePage that clears the mark.
void makeUrgent(int page)
{
    State& s = state();
    if (!s.pages.contains(page) || s.read.contains(page))
        return;
    s.promoted.insert(page);
    PrintedServices& services = PrintedServices::current();
    if (services.hasInk())
        services.promoteInk(page);
}

// The ayah's slots are kept: they are plain numbers and hold no page index alive.
void dropAyah(const AyahKey& key)
{
    State& s = state();
    s.ayahs.remove(key);
    s.ayahOrder.removeOne(key);
}

// Drops the least recently used pages together with the ayahs that point into them, as those
// shared pointers would keep the page's index in memory. With 48 pages kept, a 49th pushes out the
// first in the order. An ayah on pages 3 and 4 goes as soon as either page does.
void trimPages()
{
    State& s = state();
    while (s.pageOrder.size() > PrintedAyahSource::kKeepPages) {
        const int page = s.pageOrder.takeFirst();
        s.pages.remove(page);
        const MushafWordIndexPtr index = s.read.take(page);
        // A page still loading, or read as null, has no ayah pointing into it. If its load ends
        // later, settlePage finds no entry and stores nothing.
        if (!index)
            continue;
        // Works on a copy, because dropAyah removes keys from ayahOrder during the loop.
        const QList<AyahKey> keys = s.ayahOrder;
        for (const AyahKey& key : keys) {
            const PrintedAyahWordsPtr words = s.ayahs.value(key);
            if (words && std::any_of(words->cbegin(), words->cend(),
                                     [&](const PrintedAyahWord& w) { return w.index == index; }))
                dropAyah(key);
        }
    }
}

// The order is that of first storing: replacing an answer does not move it to the back. With trim
// off the cache may grow past kKeepAyahs, and the next trimmed store takes off the whole excess.
void storeAyah(const AyahKey& key, PrintedAyahWordsPtr words, bool trim)
{
    State& s = state();
    if (!s.ayahs.contains(key))
        s.ayahOrder.append(key);
    s.ayahs.insert(key, std::move(words));
    while (trim && s.ayahOrder.size() > PrintedAyahSource::kKeepAyahs)
        s.ayahs.remove(s.ayahOrder.takeFirst());
}

// Replacing slots keeps their place in the order too, so the ones first stored leave first.
void storeSlots(const AyahKey& key, const PrintedWordSlots& slotList)
{
    State& s = state();
    if (!s.slotList.contains(key))
        s.slotOrder.append(key);
    s.slotList.insert(key, slotList);
    while (s.slotOrder.size() > PrintedAyahSource::kKeepSlots)
        s.slotList.remove(s.slotOrder.takeFirst());
}

// The load's end, on its own entry only: read, or gone so that a later request tries again.
void settlePage(int page, quint64 id, const MushafWordIndexPtr& index, bool failed)
{
    State& s = state();
    s.promoted.remove(page);
    const auto entry = s.pages.constFind(page);
    // The entry may have been trimmed, cleared by a new revision or replaced by a newer load with
    // another id. The late result then reaches only those already waiting for it.
    if (entry == s.pages.cend() || entry->id != id)
        return;
    if (failed) {
        s.pages.remove(page);
        s.pageOrder.removeOne(page);
    } else {
        s.read.insert(page, index);
    }
}

// Gives null, not an error, for a page without regions or without an ink map; loadPageIndex then
// records the page as read.
CoFuture<MushafWordIndexPtr> fetchIndex(int page, bool urgent)
{
    PrintedServices& services = PrintedServices::current();
    const QList<LibyanAyahRegion> regions = co_await onUi(services.ayahsOnPage(page));
    if (regions.isEmpty())
        co_return nullptr;
    const MushafInkMapPtr map = co_await onUi(services.inkMap(page, regions, urgent));
    // The repository is looked up only after the waits, since a pointer taken before them might no
    // longer be valid.
    MushafWordRepository* words = PrintedServices::current().words();
    if (!map || !words)
        co_return nullptr;
    co_return co_await onUi(words->indexFor(page, map));
}

// Settles the cache entry on success and on failure alike before the waiting callers get the
// outcome. That is why the exception is held and thrown again only after settlePage has run.
CoFuture<MushafWordIndexPtr> loadPageIndex(int page, bool urgent, quint64 id, int generation)
{
    MushafWordIndexPtr index;
    bool failed = false;
    std::exception_ptr error;
    try {
        index = co_await fetchIndex(page, urgent).future();
    } catch (...) {
        failed = true;
        error = std::current_exception();
    }
    if (generation == state().generation)
        settlePage(page, id, index, failed);
    if (error)
        std::rethrow_exception(error);
    co_return index;
}

// Returns the page's shared load, starting one if there is none. A failed load has removed its
// entry, so the next request starts afresh.
QFuture<MushafWordIndexPtr> pageIndex(int page, bool urgent)
{
    State& s = state();
    if (const auto entry = s.pages.constFind(page); entry != s.pages.cend()) {
        const std::shared_ptr<PageResult> result = entry->result;
        touchPage(page);
        if (urgent)
            makeUrgent(page);
        return result->future();
    }
    const quint64 id = ++s.nextPageId;
    // A mark left from an entry that has since been cleared makes the new load urgent from the
    // start.
    const bool asUrgent = urgent || s.promoted.contains(page);
    PageEntry entry{nullptr, id};
    s.pages.insert(page, entry);
    s.pageOrder.append(page);
    // Entered first, so that a load that needs no wait settles its own entry.
    const std::shared_ptr<PageResult> result = PageResult::follow(loadPageIndex(page, asUrgent, id, s.generation));
    // The load may have failed at once and removed the entry, so it is looked up again by page and
    // id instead of being written through an older reference.
    if (auto placed = s.pages.find(page); placed != s.pages.end() && placed->id == id)
        placed->result = result;
    // The new page is last in the order, so trimming takes older ones first.
    trimPages();
    return result->future();
}

CoFuture<PrintedAyahWordsPtr> loadAyah(AyahKey key, bool urgent, int generation)
{
    PrintedServices& services = PrintedServices::current();
    // Remembered before the first wait, so that words built from data replaced in the meantime are
    // handed to the callers but not cached.
    const int revision = state().revision;
    const std::optional<LibyanAyahRegion> region = co_await onUi(services.ayahRegion(key.first, key.second));
    PrintedAyahWordsPtr result;
    if (region) {
        QList<int> pages;
        for (const LibyanPageRegion& part : region->regions)
            pages.append(part.page);
        // Several regions may lie on the same page. Sorting and removing repeats loads each page
        // once and puts the words in page order.
        std::sort(pages.begin(), pages.end());
        pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
        // All loads are started before the first wait, so the pages of an ayah load side by side;
        // the waits below only collect them in order.
        QList<QFuture<void>> bases;
        QList<QFuture<MushafWordIndexPtr>> indexes;
        for (int page : pages) {
            if (!PrintedBaselines::known(page))
                bases.append(PrintedBaselines::load(page));
            indexes.append(pageIndex(page, urgent));
        }
        for (const QFuture<void>& wait : bases)
            co_await wait;
        PrintedAyahWords words;
        for (const QFuture<MushafWordIndexPtr>& wait : indexes) {
            const MushafWordIndexPtr index = co_await wait;
            if (!index)
                continue;
            for (int w : index->wordsOfAyah(key.first, key.second))
                words.append({index, w});
        }
        if (!words.isEmpty())
            result = std::make_shared<const PrintedAyahWords>(std::move(words));
    }
    // A null result is stored as well, so an ayah without printed words is not loaded again.
    if (generation == state().generation && revision == state().revision)
        storeAyah(key, result, true);
    co_return result;
}

// Wraps loadAyah so that its key leaves the loading map whether it succeeds or throws. After a
// failure nothing is kept and a later request tries again.
CoFuture<PrintedAyahWordsPtr> runAyahLoad(AyahKey key, bool urgent, int generation)
{
    PrintedAyahWordsPtr result;
    std::exception_ptr error;
    try {
        result = co_await loadAyah(key, urgent, generation).future();
    } catch (...) {
        error = std::current_exception();
    }
    if (generation == state().generation)
        state().loading.remove(key);
    if (error)
        std::rethrow_exception(error);
    co_return result;
}

// One load more than the ink pool has workers: a pool of 4 allows 5 at a time. Without ink the
// limit is 2.
int aheadLimit()
{
    PrintedServices& services = PrintedServices::current();
    return services.hasInk() ? services.inkPoolSize() + 1 : 2;
}

void pump()
{
    State& s = state();
    while (s.aheadInFlight < aheadLimit() && !s.ahead.empty()) {
        // Copied, because load() runs checkRevision, which may clear this queue.
        const AyahKey key = s.ahead.front();
        s.ahead.pop_front();
        if (s.ayahs.contains(key) || s.loading.contains(key))
            continue;
        // Counted before the load starts, so that a continuation that runs at once has its own
        // count to take back.
        ++s.aheadInFlight;
        const int generation = s.generation;
        // The continuation takes the future itself rather than its value, so it also runs after a
        // failure; otherwise the count would never come down and look-ahead would stall.
        PrintedAyahSource::load(key.first, key.second, false)
            .then(QCoreApplication::instance(), [generation](QFuture<PrintedAyahWordsPtr>) {
                // Failures of look-ahead loads are of no interest.
                if (generation != state().generation)
                    return;
                --state().aheadInFlight;
                pump();
            });
    }
}

// All or nothing, and without waiting: an asset not yet loaded, a page out of range, or a single
// word without a placement or base gives no slots, so that a view never lays out part of an ayah.
std::optional<PrintedWordSlots> slotsFromTable(int surah, int ayah)
{
    MushafWordRepository* words = PrintedServices::current().words();
    const std::shared_ptr<const MushafWordAsset> asset = words ? words->loaded() : nullptr;
    if (!asset)
        return std::nullopt;
    const QList<int> pages = PrintedBaselines::pagesOfAyahNow(surah, ayah);
    PrintedWordSlots slotList;
    for (int page : pages) {
        const PrintedPagePlacementsPtr places = PrintedBaselines::placesNow(page);
        MushafPageWordsPtr pageWords;
        try {
            pageWords = asset->page(page);
        } catch (const MushafWordRangeError&) {
            return std::nullopt;
        }
        if (!places || !pageWords)
            return std::nullopt;
        for (int i = 0; i < pageWords->words.size(); ++i) {
            const MushafWordKey& key = pageWords->words[i].key;
            if (key.surah != surah || key.ayah != ayah)
                continue;
            const auto placement = places->words.constFind(key);
            if (placement == places->words.cend() || !placement->base)
                return std::nullopt;
            slotList.append({page, i, key.word, placement->width, *placement->base, placement->gapBefore, places->canvas});
        }
    }
    if (slotList.isEmpty())
        return std::nullopt;
    return slotList;
}

// Measures the slots from the ink boxes, for words whose page index is at hand. Every entry must
// have a non-null index, which holds for the kept lists.
PrintedWordSlots slotsFromWords(const PrintedAyahWords& entries)
{
    PrintedWordSlots slotList;
    slotList.reserve(entries.size());
    for (const PrintedAyahWord& entry : entries) {
        const MushafWordIndex& index = *entry.index;
        const int i = entry.word;
        const MushafInkRect box = index.boundsOf(i);
        PrintedWordSlot slot;
        slot.page = index.words().page;
        slot.index = i;
        slot.word = index[i].key.word;
        slot.width = box.width();
        slot.base = PrintedBaselines::baseOf(index, i);
        // Lines run from right to left, so the gap is the previous word's left edge less this
        // word's right edge: 0.62 and 0.60 give 0.02, and overlapping boxes give a negative gap.
        // The previous word is the page's, so it may belong to another ayah.
        if (i > 0 && index.lineOf(i - 1) == index.lineOf(i))
            slot.gapBefore = index.boundsOf(i - 1).left - box.right;
        if (index.inkMap())
            slot.canvas = index.inkMap()->canvas;
        slotList.append(slot);
    }
    return slotList;
}

CoFuture<void> runWarmUp()
{
    PrintedServices& services = PrintedServices::current();
    if (!services.hasGeometry() || !services.hasInk() || !services.words())
        co_return;
    try {
        // The regions themselves are not used; asking for one page is enough to set the geometry
        // to work.
        co_await onUi(services.ayahsOnPage(1));
        // The registry may have let the repository go while the regions loaded (a test's
        // clean-up, the end of the run): ask for it again instead of keeping it from before.
        MushafWordRepository* words = PrintedServices::current().words();
        if (!words)
            co_return;
        co_await onUi(words->load());
        co_await PrintedBaselines::warmUp();
        co_await onUi(services.warmInk());
    } catch (...) {
        // A warm-up that fails leaves the loads to do the work.
    }
}

} // namespace

// Tries the kept answer, then a running load, and only then starts a new one. A kept null counts
// as an answer.
QFuture<PrintedAyahWordsPtr> PrintedAyahSource::load(int surah, int ayah, bool urgent)
{
    checkRevision();
    State& s = state();
    const AyahKey key{surah, ayah};
    if (const auto kept = s.ayahs.constFind(key); kept != s.ayahs.cend())
        return QtFuture::makeReadyFuture(*kept);
    if (const auto running = s.loading.constFind(key); running != s.loading.cend()) {
        const std::shared_ptr<AyahResult> shared = *running;
        // The running load may have been started by look-ahead, without urgency. Now that a caller
        // waits for it, those of its pages already loading are promoted.
        if (urgent)
            for (int page : PrintedBaselines::pagesOfAyahNow(surah, ayah))
                makeUrgent(page);
        return shared->future();
    }
    PrintedServices& services = PrintedServices::current();
    if (!services.hasGeometry() || !services.hasInk() || !services.words())
        return QtFuture::makeReadyFuture(PrintedAyahWordsPtr());
    const std::shared_ptr<AyahResult> shared = AyahResult::follow(runAyahLoad(key, urgent, s.generation));
    // A load that finished at once has already tried to remove its key; inserting it now would
    // leave it in the map for good.
    if (!shared->isFinished())
        s.loading.insert(key, shared);
    return shared->future();
}

PrintedAyahWordsPtr PrintedAyahSource::peek(int surah, int ayah)
{
    checkRevision();
    return state().ayahs.value({surah, ayah});
}

bool PrintedAyahSource::known(int surah, int ayah)
{
    checkRevision();
    return state().ayahs.contains({surah, ayah});
}

// Only the queue is replaced. Loads already in flight run on and still count against the limit.
void PrintedAyahSource::prefetch(const QList<std::pair<int, int>>& ayahs)
{
    checkRevision();
    State& s = state();
    s.ahead.clear();
    for (const AyahKey& key : ayahs)
        if (!s.ayahs.contains(key) && !s.loading.contains(key))
            s.ahead.push_back(key);
    pump();
}

QFuture<void> PrintedAyahSource::warmUp()
{
    return runWarmUp();
}

// Collects everything before changing any state, so a page not yet read leaves the caches as they
// were. Finding no words returns false and stores nothing, which leaves that verdict to load().
bool PrintedAyahSource::resolveNow(int surah, int ayah)
{
    checkRevision();
    State& s = state();
    const AyahKey key{surah, ayah};
    if (s.ayahs.contains(key))
        return true;
    const QList<int> pages = PrintedBaselines::pagesOfAyahNow(surah, ayah);
    if (pages.isEmpty())
        return false;
    PrintedAyahWords words;
    for (int page : pages) {
        const MushafWordIndexPtr index = s.read.value(page);
        if (!index)
            return false;
        for (int w : index->wordsOfAyah(surah, ayah))
            words.append({index, w});
    }
    if (words.isEmpty())
        return false;
    for (int page : pages) {
        if (s.pages.contains(page)) {
            touchPage(page);
        } else {
            // Gives the page an entry with a ready result, so that pageIndex can share it and
            // trimPages can later drop it.
            s.pages.insert(page, {PageResult::ready(s.read.value(page)), ++s.nextPageId});
            s.pageOrder.append(page);
        }
    }
    // Stored untrimmed, so resolving many ayahs in a row does not push out those just resolved.
    storeAyah(key, std::make_shared<const PrintedAyahWords>(std::move(words)), false);
    return true;
}

std::optional<PrintedWordSlots> PrintedAyahSource::slotsNow(int surah, int ayah)
{
    checkRevision();
    State& s = state();
    const AyahKey key{surah, ayah};
    if (const auto kept = s.slotList.constFind(key); kept != s.slotList.cend())
        return *kept;
    const auto words = s.ayahs.constFind(key);
    if (words != s.ayahs.cend() && !*words)
        return std::nullopt;
    std::optional<PrintedWordSlots> slotList = slotsFromTable(surah, ayah);
    // The iterator from before the table lookup is used again here, so slotsFromTable must not
    // change s.ayahs.
    if (!slotList && words != s.ayahs.cend())
        slotList = slotsFromWords(**words);
    if (slotList && !slotList->isEmpty())
        storeSlots(key, *slotList);
    return slotList;
}

// Measures again even when slots from the table are kept; slotsNow returns these measured ones
// from then on.
std::optional<PrintedWordSlots> PrintedAyahSource::slotsFromInk(int surah, int ayah)
{
    const PrintedAyahWordsPtr words = state().ayahs.value({surah, ayah});
    if (!words)
        return std::nullopt;
    PrintedWordSlots slotList = slotsFromWords(*words);
    storeSlots({surah, ayah}, slotList);
    return slotList;
}

// Compares page, position and width, but not base or gap. The tolerance is about 0.00018, so
// widths of 0.0500 and 0.0501 fit while 0.0500 and 0.0503 do not.
bool PrintedAyahSource::slotsFit(const PrintedWordSlots& slotList, const PrintedAyahWords& entries)
{
    if (slotList.size() != entries.size())
        return false;
    for (qsizetype i = 0; i < slotList.size(); ++i) {
        const PrintedWordSlot& slot = slotList[i];
        const PrintedAyahWord& entry = entries[i];
        if (!entry.index || slot.page != entry.index->words().page || slot.index != entry.word ||
            std::abs(slot.width - entry.index->boundsOf(entry.word).width()) > kFitTolerance)
            return false;
    }
    return true;
}

QList<int> PrintedAyahSource::keptPages()
{
    return state().pageOrder;
}

bool PrintedAyahSource::pageRead(int page)
{
    return state().read.contains(page);
}

QList<int> PrintedAyahSource::promotedPages()
{
    QList<int> pages = state().promoted.values();
    std::sort(pages.begin(), pages.end());
    return pages;
}

int PrintedAyahSource::aheadInFlight()
{
    return state().aheadInFlight;
}

QList<std::pair<int, int>> PrintedAyahSource::aheadQueue()
{
    return {state().ahead.cbegin(), state().ahead.cend()};
}

void PrintedAyahSource::resetForTesting()
{
    State& s = state();
    // Carried over and raised, since a fresh State starts at 0 and coroutines from before the
    // reset could then match it.
    const int generation = s.generation + 1;
    s = State();
    s.generation = generation;
}

} // namespace sq
