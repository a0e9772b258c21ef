#pragma once

// The stand-in for the library repository the root view's binding registers lazily; the work
// that builds it replaces it, registered under the same type.

#include <memory>

namespace sq {

class LibraryJsonDataSource
{
};

class LibraryRepository
{
public:
    explicit LibraryRepository(std::unique_ptr<LibraryJsonDataSource> source);

private:
    std::unique_ptr<LibraryJsonDataSource> m_source;
};

} // namespace sq
