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
    struct NearIndex
    {
        CandidateList ayat; // the list the index was built over, compared by identity
        NearFormIndex index;
    };

    CoFuture<std::optional<UniversalSearchResults>> run(QString query, QString owner,
                                                        std::optional<SearchHitKind> lead);
    CoFuture<PageHit> pageHit(QString query);
    QFuture<CandidateList> corpus(const QString& key, const CandidateLoad& load);
    CoFuture<CandidateList> cachedLoad(QString key, CandidateLoad load);
    CoFuture<CandidateList> guarded(CandidateLoad load);
    QList<NearSpelling> nearSpellings(const std::optional<QuranQuery>& quran, const CandidateList& ayat);

    UniversalSearchSources m_sources;
    QHash<QString, int> m_generations;
    QHash<QString, std::shared_ptr<SharedResult<CandidateList>>> m_corpora;
    std::unique_ptr<NearIndex> m_near;
    CoLifetime m_life;
};

} // namespace sq
