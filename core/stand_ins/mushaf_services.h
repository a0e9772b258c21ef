#pragma once

// Stand-ins for the services the root view's binding registers lazily: the export service and
// the library repository. Each is replaced by the work that builds it, registered under the
// same type.

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <memory>

namespace sq {

class LibyanMushafGeometryRepository;
class MushafInkRepository;
class QuranRepository;

// The page export: it counts a surah's printed pages from the geometry, and fails every
// rendering (no page is drawn for export yet).
class MushafExportService
{
public:
    MushafExportService(LibyanMushafGeometryRepository& geometry, MushafInkRepository& ink, QuranRepository& quran);

    static QString unavailableMessage() { return QStringLiteral("page export is not available yet"); }

    // The number of printed pages the surah spans; 0 when unknown.
    QFuture<int> surahPageCount(int surah) const;
    // The surah's pages as one PDF (empty: none). Fails.
    QFuture<QByteArray> surahPdf(int surah, const QString& name) const;
    // The surah's pages as PNG images, reporting (pages done, total). Fails.
    QFuture<QList<QByteArray>> surahImages(std::function<void(int done, int total)> progress, int surah,
                                           const QString& name) const;

private:
    LibyanMushafGeometryRepository* m_geometry;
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
