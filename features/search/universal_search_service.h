#pragma once

// One typed query answered over everything the user can reach by name: a page, the ayat, the
// places of the mushaf, the user's marks, the study tools, the encyclopedia's topics, the tafsir
// books and the reciters, ranked and grouped, with near spellings of a one-word Quran query.
// Shared by the Quran search screen and the study tools hub, each under its own owner name: a
// newer search of one owner supersedes its older one (answered with none), never another
// owner's. The expensive sources are loaded once per process and shared; marks and reciters are
// read on every search. UI thread only.

#include "core/async/co_future.h"
#include "core/async/shared_result.h"
#include "features/search/search_sources.h"
#include "packages/quran_search/near_form_index.h"
#include "packages/quran_search/search_ranking.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace sq {

class UniversalSearchService
{
public:
    // The process-wide service over the registered services.
    static UniversalSearchService& instance();
    explicit UniversalSearchService(UniversalSearchSources sources);
    ~UniversalSearchService();
    UniversalSearchService(const UniversalSearchService&) = delete;
    UniversalSearchService& operator=(const UniversalSearchService&) = delete;

    // The query as the caller trimmed it; `lead` the section the caller wants first (after a
    // page hit). None when a later search of the same owner started before this one finished.
    QFuture<std::optional<UniversalSearchResults>> search(const QString& query, const QString& owner,
                                                          std::optional<SearchHitKind> lead = std::nullopt);

private:
    struct PageHit
    {
        std::optional<SearchHit> hit;
        std::optional<int> missing;
    };
    // The ayat corpus joined for matching, and its near-spelling index once a lookup needs it;
    // kept while the cached ayat list is the same list (compared by identity).
    struct AyatIndex
    {
        const SearchCorpus corpus;
        std::optional<NearFormIndex> near;
    };

    // `lead` is a kind's index, or -1: gcc 12 mishandles a by-value std::optional parameter
    // of a coroutine.
    CoFuture<std::optional<UniversalSearchResults>> run(QString query, QString owner, int lead);
    CoFuture<PageHit> pageHit(QString query);
    QFuture<CandidateList> corpus(const QString& key, const CandidateLoad& load);
    CoFuture<CandidateList> cachedLoad(QString key, CandidateLoad load);
    CoFuture<CandidateList> guarded(CandidateLoad load);
    AyatIndex& ayatIndex(const CandidateList& ayat);
    QList<NearSpelling> nearSpellings(const std::optional<QuranQuery>& quran, AyatIndex& ayat);

    UniversalSearchSources m_sources;
    QHash<QString, int> m_generations;
    QHash<QString, std::shared_ptr<SharedResult<CandidateList>>> m_corpora;
    std::unique_ptr<AyatIndex> m_ayat;
    CoLifetime m_life;
};

} // namespace sq
