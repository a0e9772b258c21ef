// The tafsir books of the library index that can be read now.
#include "features/search/search_sources.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/registry/service_registry.h"
#include "features/search/search_targets.h"

namespace sq {
namespace {

// Built outside the coroutine below: gcc 12 destroys a temporary of a co_await expression twice.
QFuture<LibraryIndex> libraryIndex(ServiceRegistry& registry)
{
    return onUiThread(registry.find<LibraryRepository>().getIndex());
}

CoFuture<CandidateList> loadBooks(ServiceRegistry& registry)
{
    QFuture<LibraryIndex> reading = libraryIndex(registry);
    const LibraryIndex index = co_await std::move(reading);
    co_return bookCandidates(index);
}

} // namespace

CandidateList bookCandidates(const LibraryIndex& index)
{
    CandidateList out;
    for (const LibraryBook& book : index.books) {
        if (book.type != LibraryBookType::tafsirBook || book.status != LibraryBookStatus::available)
            continue;
        out.append(SearchCandidate(SearchHitKind::book, std::make_shared<LibraryBookTarget>(book),
                                   {book.titleAr, book.authorAr.value_or(QString()), book.subtitleAr}, book.titleAr,
                                   book.authorAr ? *book.authorAr : book.subtitleAr));
    }
    return out;
}

QFuture<CandidateList> loadBookCandidates(ServiceRegistry& registry)
{
    return loadBooks(registry).future();
}

} // namespace sq
