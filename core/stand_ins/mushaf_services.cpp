/*
 * Takes ownership of the data source, and answers getIndex() at once with an index that has no
 * books.
 */
#include "core/stand_ins/mushaf_services.h"

namespace sq {

LibraryRepository::LibraryRepository(std::unique_ptr<LibraryJsonDataSource> source)
    : m_source(std::move(source))
{
}

QFuture<LibraryIndex> LibraryRepository::getIndex() const
{
    return QtFuture::makeReadyFuture(LibraryIndex{});
}

} // namespace sq
