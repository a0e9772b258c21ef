/*
 * Takes ownership of the data source to which the repository forwards its calls.
 */
#include "data/library/library_repository.h"

namespace sq {

LibraryRepository::LibraryRepository(std::unique_ptr<LibraryJsonDataSource> source)
    : m_source(std::move(source))
{
}

LibraryRepository::~LibraryRepository() = default;

} // namespace sq
