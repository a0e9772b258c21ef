/*
 * Finds, for the words a rule cites, their places in the mushaf and their print cuts, and
 * remembers each answer. loadCuts() and finder() load the two sources asynchronously, and callers
 * that arrive during a load share it. cutNow() and placeNow() never wait: they answer from what is
 * already in memory. warm() ties these together by loading the sources, placing every cited word
 * and then requesting the printed ayahs those places fall in.
 */
#include "data/rasm_ink/rasm_book_ink.h"

#include "core/assets/asset_bundle.h"
#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "core/async/shared_result.h"
#include "core/platform/debug_log.h"
#include "core/registry/service_registry.h"
#include "data/quran/quran_repository.h"
#include "data/rasm/rasm_repository.h"

#include <QtCore/QSet>

#include <tuple>

namespace sq {

namespace {

// No value means that no Quran repository is registered, which buildFinder() treats as having no
// finder rather than as an error.
std::optional<QFuture<QList<VerseModel>>> registeredVerses()
{
    ServiceRegistry& registry = ServiceRegistry::global();
    if (!registry.isRegistered<QuranRepository>())
        return std::nullopt;
    return registry.find<QuranRepository>().getAllVerses();
}

// One key format, such as "r1|word", serves the cut table, m_cuts and m_places, so it must match
// the keys parseRasmCutTable() returns.
QString inkKey(const QString& ruleId, const QString& word)
{
    return ruleId + u'|' + word;
}

// The worker jobs are made here rather than inside the coroutines: gcc 12 destroys a lambda's
// copied capture twice when the lambda is built inside a co_await of a block within a try.
QFuture<QHash<QString, QJsonObject>> parseTableInWorker(const QByteArray& bytes)
{
    return runInWorker(
        QStringLiteral("rasm cuts"), [bytes] { return parseRasmCutTable(bytes); }, WorkerPlacement::InlineInTestMode);
}

QFuture<RasmWordFinderPtr> buildFinderInWorker(const QList<VerseModel>& rows)
{
    return runInWorker(
        QStringLiteral("rasm finder"),
        [rows] {
            // The words come from RasmData::ayahWords(), so signs and ayah numbers take no word
            // number.
            QList<RasmAyahWords> ayahs;
            ayahs.reserve(rows.size());
            for (const VerseModel& verse : rows)
                ayahs.append(RasmAyahWords{verse.surahNum, verse.ayahNum, RasmData::ayahWords(verse.textAr)});
            return std::make_shared<const RasmWordFinder>(RasmWordFinder::build(ayahs));
        },
        WorkerPlacement::InlineInTestMode);
}

} // namespace

RasmBookInk& RasmBookInk::instance()
{
    static RasmBookInk ink;
    return ink;
}

RasmBookInk::RasmBookInk()
    : RasmBookInk(Sources{})
{
}

// m_rasm reads m_sources, not the moved-from parameter, which relies on m_sources being declared
// first. Absent rasm and verse sources get the process-wide ones; printedAyah gets no default, and
// without it warming ends once the words are placed.
RasmBookInk::RasmBookInk(Sources sources)
    : m_sources(std::move(sources))
    , m_rasm(m_sources.rasm ? m_sources.rasm : &RasmRepository::instance())
{
    if (!m_sources.verses)
        m_sources.verses = registeredVerses;
}

RasmBookInk::~RasmBookInk() = default;

void RasmBookInk::setPrintedAyahLoader(std::function<QFuture<void>(int, int)> load)
{
    m_sources.printedAyah = std::move(load);
}

QFuture<void> RasmBookInk::loadCuts()
{
    if (m_table)
        return QtFuture::makeReadyFuture();
    // A load still under way is joined instead of starting a second read.
    if (!m_tablePending || m_tablePending->isFinished())
        m_tablePending = SharedResult<bool>::follow(readTable());
    return m_tablePending->future().then([](bool) {});
}

CoFuture<bool> RasmBookInk::readTable()
{
    ++m_tableLoads;
    QHash<QString, QJsonObject> table;
    try {
        const QByteArray bytes = co_await onUiThread(AssetBundle::load(m_sources.asset));
        table = co_await onUiThread(parseTableInWorker(bytes));
    } catch (...) {
        debugLog(u"[RasmBookInk] cuts: ", exceptionText(std::current_exception()));
        table.clear();
    }
    // A failed read stores an empty table, so loadCuts() counts it as loaded and does not try
    // again; cutNow() then finds no entry for any word.
    m_table = std::move(table);
    co_return true;
}

QFuture<RasmWordFinderPtr> RasmBookInk::finder()
{
    if (m_finder)
        return QtFuture::makeReadyFuture(m_finder);
    if (!m_finderPending || m_finderPending->isFinished())
        m_finderPending = SharedResult<RasmWordFinderPtr>::follow(buildFinder());
    return m_finderPending->future();
}

CoFuture<RasmWordFinderPtr> RasmBookInk::buildFinder()
{
    RasmWordFinderPtr finder;
    try {
        // The source is called inside the try, so an exception thrown before it returns a future
        // is handled like a failed load.
        std::optional<QFuture<QList<VerseModel>>> verses = m_sources.verses();
        if (verses) {
            ++m_finderBuilds;
            const QList<VerseModel> rows = co_await onUiThread(std::move(*verses));
            finder = co_await onUiThread(buildFinderInWorker(rows));
        }
    } catch (...) {
        debugLog(u"[RasmBookInk] ", exceptionText(std::current_exception()));
        finder.reset();
    }
    // A failure stores null, which finder() does not take for a result, so the next call builds
    // again. The cut table behaves differently and keeps its failure.
    m_finder = finder;
    co_return finder;
}

RasmPrintCutPtr RasmBookInk::cutNow(const QString& ruleId, const QString& word)
{
    // This null is not cached, so the same word can still get its cut once the table has loaded.
    if (!m_table)
        return nullptr;
    const QString key = inkKey(ruleId, word);
    const auto known = m_cuts.constFind(key);
    if (known != m_cuts.constEnd())
        return known.value();
    RasmPrintCutPtr cut;
    const auto entry = m_table->constFind(key);
    if (entry != m_table->constEnd()) {
        try {
            cut = RasmPrintCut::fromJson(entry.value());
        } catch (const RasmInkFormatError& error) {
            debugLog(u"[RasmBookInk] cuts: ", QStringLiteral("bad entry %1 (%2)").arg(key, error.message()));
        }
    }
    // Null is cached as well, so a missing entry is looked up once and a bad one is logged once.
    m_cuts.insert(key, cut);
    return cut;
}

std::optional<QList<RasmPlace>> RasmBookInk::placeNow(const QString& word, const std::shared_ptr<const RasmRule>& rule,
                                                     const RasmData& data, const std::optional<RasmHere>& here)
{
    if (!rule)
        return std::nullopt;
    const QString trimmed = word.trimmed();
    // When the cited word has the same skeleton as the word at hand, that word is the answer:
    // الصلوٰة and ٱلصَّلَوٰةَ both give لصلوه. This needs no finder, and it is not cached because
    // the cache key says nothing about the position.
    if (here) {
        const bool oneWord = std::none_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.isSpace(); });
        // The emptiness check is needed because none_of() is true for an empty string.
        if (oneWord && !trimmed.isEmpty() && rasmSkeleton(trimmed) == rasmSkeleton(here->text))
            return QList<RasmPlace>{RasmPlace{here->surah, here->ayah, here->word, false}};
    }
    if (!m_finder)
        return std::nullopt;
    const QString key = inkKey(rule->id, word);
    const auto known = m_places.constFind(key);
    if (known != m_places.constEnd())
        return known.value();
    std::optional<QList<RasmPlace>> places = m_finder->place(word, data.placesOf(rule));
    // A word that cannot be placed is cached as nullopt, so the search is not repeated.
    m_places.insert(key, places);
    return places;
}

QFuture<void> RasmBookInk::warm(const QList<std::shared_ptr<const RasmRule>>& rules)
{
    if (rules.isEmpty())
        return QtFuture::makeReadyFuture();
    return warmRules(rules);
}

// The rules are taken by value because the coroutine suspends before reading them, and a reference
// could outlive the caller's list.
CoFuture<void> RasmBookInk::warmRules(QList<std::shared_ptr<const RasmRule>> rules)
{
    std::shared_ptr<const RasmData> data;
    try {
        data = co_await m_rasm->load();
    } catch (...) {
        data.reset();
    }
    // The cuts are loaded before the data is checked, since cutNow() works without the rasm data.
    co_await loadCuts();
    if (!data)
        co_return;
    const RasmWordFinderPtr built = co_await finder();
    if (!built)
        co_return;
    // The list keeps the order in which ayahs are first met and the set filters repeats, so two
    // words in 2:3 request that ayah once.
    QList<std::pair<int, int>> ayahs;
    QSet<std::pair<int, int>> seen;
    for (const std::shared_ptr<const RasmRule>& rule : rules) {
        if (!rule)
            continue;
        for (const QString& word : rasmBookWords(*rule)) {
            // Placing the word here also fills m_places for later calls.
            const std::optional<QList<RasmPlace>> places = placeNow(word, rule, *data);
            if (!places)
                continue;
            for (const RasmPlace& place : *places) {
                const std::pair<int, int> ayah{place.surah, place.ayah};
                if (!seen.contains(ayah)) {
                    seen.insert(ayah);
                    ayahs.append(ayah);
                }
            }
        }
    }
    if (!m_sources.printedAyah)
        co_return;
    // Every load is started before the first is awaited, so they can overlap. Each is then awaited
    // in its own try, so one failure does not end the loop.
    QList<QFuture<void>> loads;
    loads.reserve(ayahs.size());
    for (const auto& [surah, ayah] : ayahs)
        loads.append(m_sources.printedAyah(surah, ayah));
    for (QFuture<void>& load : loads) {
        try {
            co_await onUiThread(std::move(load));
        } catch (...) {
            // A printed ayah that fails to load draws its fallback later; warming goes on.
        }
    }
}

} // namespace sq
