/*
 * Binds every loader of the universal search, and the reader's page calls, to one service
 * registry. The lambdas keep only its address, so it must outlive the returned value and any copy
 * of it.
 */
#include "features/search/search_sources.h"

#include "core/registry/service_registry.h"

namespace sq {

UniversalSearchSources UniversalSearchSources::fromRegistry(ServiceRegistry& registry)
{
    UniversalSearchSources sources;
    ServiceRegistry* r = &registry;
    sources.ayat = [r] { return loadAyatCandidates(*r); };
    sources.places = [r] { return loadPlaceCandidates(*r); };
    sources.topics = [] { return loadTopicCandidates(); };
    sources.books = [r] { return loadBookCandidates(*r); };
    sources.reciters = [r] { return loadReciterCandidates(*r); };
    sources.marks = [r] { return loadMarkCandidates(*r); };
    // Without a controller the count is nullopt; describePage takes its controller through find
    // and so needs a registered one.
    sources.pages.pageCount = [r]() -> std::optional<int> {
        QuranController* controller = r->tryFind<QuranController>();
        return controller ? std::optional(controller->totalPages()) : std::nullopt;
    };
    sources.pages.describePage = [r](int page) { return r->find<QuranController>().describePage(page); };
    return sources;
}

} // namespace sq
