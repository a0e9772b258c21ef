/*
 * Holds one process-wide State behind static lookups: the table, the baselines of loaded pages and
 * the placements worked out from the table. A page load awaits the table and the word asset, asks
 * the table for baselines, and turns to the reflow geometry when that gives nothing or throws; the
 * answer, even an empty one, is stored. The lookups ending in Now do not wait and read only what
 * is there, so they need the table loaded first. A generation number keeps loads begun before a
 * reset from writing into the state after it.
 */
#include "features/quran/printed/printed_baselines.h"

#include "core/async/co_future.h"
#include "core/async/shared_result.h"
#include "core/platform/debug_log.h"
#include "features/quran/printed/internal/on_ui.h"
#include "features/quran/printed/printed_services.h"
#include "features/quran/reflow/reflow_source.h"

#include <QtCore/QHash>

#include <optional>

namespace sq {
namespace {

using namespace Qt::Literals::StringLiterals;
using printed::onUi;

// Keeps at most `bound` entries, the earliest inserted going first.
template <class V>
struct InsertionBounded
{
    QHash<int, V> values;
    QList<int> order;

    // Putting a key again replaces its value but not its place in the order, so eviction goes by
    // first insertion and not by use. With a bound of 2, putting 5, 6, 5, 7 drops 5.
    void put(int key, V value, int bound)
    {
        if (!values.contains(key))
            order.append(key);
        values.insert(key, std::move(value));
        while (order.size() > bound)
            values.remove(order.takeFirst());
    }
    void clear()
    {
        values.clear();
        order.clear();
    }
};

struct State
{
    // Goes up by one at each reset; a load compares the number it started with to this one before
    // it stores anything.
    int generation = 0;
    std::function<QFuture<PrintedBaselineTablePtr>()> loader;
    // Stays set after the load ends, so a table that could not be read is not tried again until a
    // reset.
    std::shared_ptr<SharedResult<PrintedBaselineTablePtr>> tableLoad;
    PrintedBaselineTablePtr table;
    InsertionBounded<std::optional<PrintedPageBases>> pages; // nullopt: known to have none
    QHash<int, std::shared_ptr<SharedResult<bool>>> pending;
    InsertionBounded<PrintedPagePlacementsPtr> places; // null: known to have none
};

State& state()
{
    static State s;
    return s;
}

CoFuture<PrintedBaselineTablePtr> readTable(int generation)
{
    State& s = state();
    PrintedBaselineTablePtr table;
    try {
        // Chosen before the wait: GCC 12 miscompiles a conditional inside a co_await operand.
        QFuture<PrintedBaselineTablePtr> loading;
        if (s.loader)
            loading = s.loader();
        else
            loading = PrintedBaselineTable::loadBundled();
        table = co_await onUi(loading);
    } catch (...) {
        debugLog(u"printed baselines: ", u"no table ("_s + exceptionText(std::current_exception()) + u')');
    }
    // After a reset during the wait, the table still goes to those who awaited it but not into the
    // new state.
    if (generation == state().generation)
        state().table = table;
    co_return table;
}

QFuture<PrintedBaselineTablePtr> tableLoad()
{
    State& s = state();
    if (!s.tableLoad)
        s.tableLoad = SharedResult<PrintedBaselineTablePtr>::follow(readTable(s.generation));
    return s.tableLoad->future();
}

CoFuture<std::optional<PrintedPageBases>> tableBases(int page)
{
    // The table answers only for a matching contour count and ink fingerprint, which come from the
    // page's words, so without a repository it is not even loaded here.
    MushafWordRepository* words = PrintedServices::current().words();
    if (!words)
        co_return std::nullopt;
    const PrintedBaselineTablePtr table = co_await tableLoad();
    if (!table)
        co_return std::nullopt;
    const std::shared_ptr<const MushafWordAsset> asset = co_await onUi(words->load());
    const MushafPageWordsPtr pageWords = asset ? asset->page(page) : nullptr;
    if (!pageWords)
        co_return std::nullopt;
    co_return table->basesFor(page, pageWords->contourCount, pageWords->inkFingerprint);
}

CoFuture<std::optional<PrintedPageBases>> reflowBases(int page)
{
    const ReflowPageGeomPtr geom = co_await onUi(reflowSource().page(page));
    // Written as a negation so that a NaN height is turned away along with zero and negative ones
    // before it divides.
    if (!geom || !(geom->height > 0))
        co_return std::nullopt;
    PrintedPageBases bases;
    // Baselines become fractions of the height: 150 on a page 600 high gives 0.25. A page without
    // such words still gives an empty map, not nullopt.
    for (const ReflowUnitGeom& unit : geom->units)
        if (unit.kind == ReflowUnitKind::word && unit.line >= 0)
            bases.insert({unit.surah, unit.ayah, unit.word}, unit.baseline / geom->height);
    co_return bases;
}

// Both sources may throw without failing the load. A page neither can answer is stored as nullopt,
// which makes it known and stops further loads until it is evicted.
CoFuture<bool> loadPage(int page, int generation)
{
    std::optional<PrintedPageBases> bases;
    try {
        bases = co_await tableBases(page).future();
    } catch (...) {
        // No answer from the table.
    }
    if (!bases) {
        try {
            bases = co_await reflowBases(page).future();
        } catch (...) {
            // No baselines for the page.
        }
    }
    State& s = state();
    // After a reset, a pending entry for this page would belong to a newer load, so it is left
    // alone.
    if (generation == s.generation) {
        s.pages.put(page, std::move(bases), PrintedBaselines::kKeepPages);
        s.pending.remove(page);
    }
    co_return true;
}

} // namespace

QFuture<void> PrintedBaselines::warmUp()
{
    return tableLoad().then([](const PrintedBaselineTablePtr&) {});
}

QFuture<void> PrintedBaselines::load(int page)
{
    State& s = state();
    if (s.pages.values.contains(page))
        return QtFuture::makeReadyFuture();
    std::shared_ptr<SharedResult<bool>> shared = s.pending.value(page);
    if (!shared) {
        shared = SharedResult<bool>::follow(loadPage(page, s.generation));
        // A load that needed no wait has stored its page already.
        if (!s.pages.values.contains(page))
            s.pending.insert(page, shared);
    }
    return shared->future().then([](bool) {});
}

bool PrintedBaselines::known(int page)
{
    return state().pages.values.contains(page);
}

PrintedPagePlacementsPtr PrintedBaselines::placesNow(int page)
{
    State& s = state();
    if (const auto found = s.places.values.constFind(page); found != s.places.values.cend())
        return *found;
    if (!s.table || s.table->version() < 2)
        return nullptr;
    MushafWordRepository* words = PrintedServices::current().words();
    const std::shared_ptr<const MushafWordAsset> asset = words ? words->loaded() : nullptr;
    if (!asset)
        return nullptr;
    MushafPageWordsPtr pageWords;
    try {
        pageWords = asset->page(page);
    } catch (const MushafWordRangeError&) {
        return nullptr;
    }
    if (!pageWords)
        return nullptr;
    PrintedPagePlacementsPtr places;
    try {
        if (auto found = s.table->placesFor(page, pageWords->contourCount, pageWords->inkFingerprint))
            places = std::make_shared<const PrintedPagePlacements>(std::move(*found));
    } catch (const PrintedBaselinesFormatError& error) {
        debugLog(u"printed baselines: ", u"page "_s + QString::number(page) + u": "_s + error.message());
    }
    // A null is kept too, so a page that does not match, or whose records are broken, is decoded
    // and logged once until it is evicted or forgotten. The early returns above keep nothing, so
    // the next call asks again.
    s.places.put(page, places, kKeepPages);
    return places;
}

QList<int> PrintedBaselines::pagesOfAyahNow(int surah, int ayah)
{
    const PrintedBaselineTablePtr& table = state().table;
    return table ? table->pagesOf(surah, ayah) : QList<int>();
}

double PrintedBaselines::baseOf(const MushafWordIndex& index, int i)
{
    const State& s = state();
    const auto page = s.pages.values.constFind(index.words().page);
    if (page != s.pages.values.cend() && page->has_value()) {
        const auto base = (*page)->constFind(index[i].key);
        if (base != (*page)->cend())
            return *base;
    }
    const int line = index.lineOf(i);
    if (const MushafInkMapPtr& map = index.inkMap(); map && line >= 0 && line < map->lineCentres.size())
        return map->lineCentres[line];
    return index.boundsOf(i).centreY();
}

void PrintedBaselines::forgetPlaces()
{
    state().places.clear();
}

PrintedBaselineTablePtr PrintedBaselines::table()
{
    return state().table;
}

QList<int> PrintedBaselines::keptPages()
{
    return state().pages.order;
}

QList<int> PrintedBaselines::keptPlaces()
{
    return state().places.order;
}

void PrintedBaselines::resetForTesting(std::function<QFuture<PrintedBaselineTablePtr>()> loader)
{
    State& s = state();
    const int generation = s.generation + 1;
    // The number is carried over because a fresh State starts at 0 again, and a load begun in
    // generation 0 would then pass for a current one.
    s = State();
    s.generation = generation;
    s.loader = std::move(loader);
}

} // namespace sq
