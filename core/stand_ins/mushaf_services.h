#pragma once

// Stand-ins for the services the root view's binding registers lazily: the export service and
// the library repository. Each is replaced by the work that builds it, registered under the
// same type.

#include <memory>

namespace sq {

class LibyanMushafGeometryRepository;
class MushafInkRepository;
class QuranRepository;

class MushafExportService
{
public:
    MushafExportService(LibyanMushafGeometryRepository& geometry, MushafInkRepository& ink, QuranRepository& quran);
};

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
