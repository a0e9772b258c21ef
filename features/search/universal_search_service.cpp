/*
 * Answers a query by loading lists of candidates, ranking them together and grouping the hits into
 * sections. A search first settles whether the query names a page, then starts its sources, waits
 * for them, and ranks and groups without a further wait. A generation number per owner, compared
 * after the waits, lets a newer search turn an older one into an empty optional. Loads pass
 * through one guard that turns a failure into an empty list, and the costly ones are also shared
 * through a cache that keeps no empty answer.
 */
#include "features/search/universal_search_service.h"

#include "core/async/on_ui_thread.h"
#include "core/numerals/numerals.h"
#include "core/registry/service_registry.h"
#include "features/search/search_targets.h"

#include <array>

namespace sq {

using namespace Qt::StringLiterals;

// Built on the first call from what the global registry holds then, so the services must be
// registered before. The object is never deleted, and its destructor does not run at exit.
UniversalSearchService& UniversalSearchService::instance()
{
    static UniversalSearchService* service =
        new UniversalSearchService(UniversalSearchSources::fromRegistry(ServiceRegistry::global()));
    return *service;
}

UniversalSearchService::UniversalSearchService(UniversalSearchSources sources)
    : m_sources(std::move(sources))
{
}

// Ends the lifetime that the awaits are tied to while the members still exist, so a suspended
// search does not resume into a destroyed service.
UniversalSearchService::~UniversalSearchService()
{
    m_life.end();
}

QFuture<std::optional<UniversalSearchResults>> UniversalSearchService::search(const QString& query,
                                                                              const QString& owner,
                                                                              std::optional<SearchHitKind> lead)
{
    // An absent lead travels as -1, which run() tells from a kind by its sign.
    return run(query, owner, lead ? int(*lead) : -1).future();
}

CoFuture<std::optional<UniversalSearchResults>> UniversalSearchService::run(QString query, QString owner, int lead)
{
    // Taken before the first wait, so calling search() is enough to outdate the owner's earlier
    // searches.
    const int generation = ++m_generations[owner];
    const SearchQueryPlan plan = planSearchQuery(query);
    const PageHit page = co_await awaitWhile(m_life, pageHit(query).future());
    if (m_generations.value(owner) != generation)
        co_return std::nullopt;

    // A query with too little to match can still name a page; that hit is then the whole answer,
    // and no source is loaded.
    if (!isSearchablePlan(plan)) {
        if (page.hit)
            co_return groupSearchHits(query, {*page.hit}, SearchHitKind::page);
        UniversalSearchResults results;
        results.missingPage = page.missing;
        results.query = query;
        co_return results;
    }

    // All seven sources start together.
    QFuture<CandidateList> ayatLoad = corpus(u"ayat"_s, m_sources.ayat);
    QFuture<CandidateList> places = corpus(u"places"_s, m_sources.places);
    QFuture<CandidateList> topics = corpus(u"topics"_s, m_sources.topics);
    QFuture<CandidateList> books = corpus(u"books"_s, m_sources.books);
    QFuture<CandidateList> reciters = guarded(m_sources.reciters).future();
    QFuture<CandidateList> marks = guarded(m_sources.marks).future();
    const CandidateList tools = toolCandidates();
    // The loads are already running, so waiting in turn costs about as long as the slowest one,
    // not the sum. A later search may have begun meanwhile, hence the second check of the
    // generation.
    const CandidateList ayatList = co_await awaitWhile(m_life, ayatLoad);
    const CandidateList placeList = co_await awaitWhile(m_life, places);
    const CandidateList topicList = co_await awaitWhile(m_life, topics);
    const CandidateList bookList = co_await awaitWhile(m_life, books);
    const CandidateList reciterList = co_await awaitWhile(m_life, reciters);
    const CandidateList markList = co_await awaitWhile(m_life, marks);
    if (m_generations.value(owner) != generation)
        co_return std::nullopt;

    // The reference points into m_ayat, which another search may replace. It holds because nothing
    // below suspends.
    AyatIndex& ayat = ayatIndex(ayatList);
    const std::array<SearchCorpus, 6> others = {SearchCorpus(placeList), SearchCorpus(topicList),
                                                SearchCorpus(bookList),  SearchCorpus(reciterList),
                                                SearchCorpus(markList),  SearchCorpus(tools)};
    // Holds bare pointers, so the array of the other corpora has to live until the ranking is
    // done.
    QList<const SearchCorpus*> corpora = {&ayat.corpus};
    for (const SearchCorpus& corpus : others)
        corpora.append(&corpus);
    QList<SearchHit> ranked = rankSearchCandidates(corpora, query);
    QList<NearSpelling> near = nearSpellings(plan.quran, ayat);

    QList<SearchHit> hits;
    if (page.hit) {
        hits.reserve(ranked.size() + 1);
        hits.append(*page.hit);
        for (SearchHit& hit : ranked)
            hits.append(std::move(hit));
    } else {
        hits = std::move(ranked);
    }
    std::optional<SearchHitKind> leading;
    if (lead >= 0)
        leading = SearchHitKind(lead);
    // A page hit beats the caller's lead, and the caller's lead beats the reciter intent read from
    // the query.
    if (page.hit)
        leading = SearchHitKind::page;
    else if (!leading && plan.reciterIntent)
        leading = SearchHitKind::reciter;
    UniversalSearchResults results = groupSearchHits(query, std::move(hits), leading, std::move(near));
    results.missingPage = page.missing;
    co_return results;
}

// Gives three outcomes: a hit, a missing page number, or neither when the query names no page or
// the count is unknown. With 602 pages, 12 gives a hit and 700 is missing.
CoFuture<UniversalSearchService::PageHit> UniversalSearchService::pageHit(QString query)
{
    const std::optional<PageQuery> asked = parsePageQuery(query);
    const std::optional<int> count =
        asked && m_sources.pages.pageCount ? m_sources.pages.pageCount() : std::optional<int>();
    if (!asked || !count)
        co_return PageHit{};
    const int page = asked->page;
    if (*count < page)
        co_return PageHit{std::nullopt, page};

    PageDescription description;
    try {
        description = co_await awaitWhile(m_life, onUiThread(m_sources.pages.describePage(page)));
    } catch (...) {
        // A failed description costs the subtitle, not the hit: title and target need just the
        // number.
        description = {};
    }
    // Absent parts are left out, so the separator appears only between two, as in سورة البقرة ·
    // الجزء ٢.
    QStringList parts;
    if (!description.surah.isEmpty())
        parts.append(u"سورة "_s + description.surah);
    if (description.juz > 0)
        parts.append(u"الجزء "_s + formatNumerals(QString::number(description.juz)));
    SearchHit hit;
    hit.kind = SearchHitKind::page;
    hit.title = u"صفحة "_s + formatNumerals(QString::number(page));
    hit.subtitle = parts.join(u" · "_s);
    hit.target = std::make_shared<PageTarget>(page);
    co_return PageHit{hit, std::nullopt};
}

QFuture<CandidateList> UniversalSearchService::corpus(const QString& key, const CandidateLoad& load)
{
    if (const auto cached = m_corpora.constFind(key); cached != m_corpora.cend())
        return (*cached)->future();
    // Stored while still pending, so searches that arrive during the load share it instead of
    // starting another.
    auto shared = SharedResult<CandidateList>::follow(cachedLoad(key, load).future());
    // A load that already answered nothing is not kept (the chained step found no entry).
    const std::optional<CandidateList> done = shared->isFinished() ? shared->value() : std::nullopt;
    // An unfinished load has no value yet and is kept; one that finished empty is not.
    if (!done || !done->isEmpty())
        m_corpora.insert(key, shared);
    return shared->future();
}

CoFuture<CandidateList> UniversalSearchService::cachedLoad(QString key, CandidateLoad load)
{
    const CandidateList list = co_await awaitWhile(m_life, guarded(std::move(load)).future());
    // Nothing (or a failure) is not kept: the next search loads the source again.
    if (list.isEmpty())
        m_corpora.remove(key);
    co_return list;
}

// The load is called inside the try, so an exception thrown by the call and one carried by its
// future both end as an empty list.
CoFuture<CandidateList> UniversalSearchService::guarded(CandidateLoad load)
{
    CandidateList list;
    bool failed = false;
    try {
        list = co_await awaitWhile(m_life, onUiThread(load()));
    } catch (...) {
        failed = true;
    }
    if (failed)
        list.clear();
    co_return list;
}

UniversalSearchService::AyatIndex& UniversalSearchService::ayatIndex(const CandidateList& ayat)
{
    // Compares the address of the data, not the contents: copies of a QList share one buffer until
    // changed. A reloaded list has another buffer and drops the near index along with the old
    // corpus.
    if (!m_ayat || m_ayat->corpus.candidates().constData() != ayat.constData())
        m_ayat = std::make_unique<AyatIndex>(AyatIndex{SearchCorpus(ayat), std::nullopt});
    return *m_ayat;
}

QList<NearSpelling> UniversalSearchService::nearSpellings(const std::optional<QuranQuery>& quran, AyatIndex& ayat)
{
    const CandidateList& candidates = ayat.corpus.candidates();
    if (!quran || quran->isPhrase() || candidates.isEmpty())
        return {};
    // Built on the first one-word query and kept for later ones, as it goes through the text of
    // every ayah.
    if (!ayat.near) {
        QList<QString> bodies;
        // A candidate without a body still adds an empty string. That keeps positions equal to
        // candidate indices, which the lookup's results rely on.
        bodies.reserve(candidates.size());
        for (const SearchCandidate& candidate : candidates)
            bodies.append(candidate.body().value_or(QString()));
        ayat.near = NearFormIndex::build(bodies);
    }
    QList<NearSpelling> near;
    for (const NearForm& form : ayat.near->lookup(*quran)) {
        NearSpelling spelling{form.form, form.count, form.spellings, {}};
        spelling.hits.reserve(form.indices.size());
        // The index p both picks the candidate and becomes the hit's order, and the score is 0 as
        // these hits are not ranked.
        for (const int p : form.indices)
            spelling.hits.append(SearchHit::of(candidates[p], p, 0));
        near.append(std::move(spelling));
    }
    return near;
}

} // namespace sq
