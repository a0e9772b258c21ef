#include "core/stand_ins/mushaf_services.h"

#include "core/platform/error.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"

namespace sq {

SQ_DECLARE_ERROR(PageExportError);

MushafExportService::MushafExportService(LibyanMushafGeometryRepository& geometry, MushafInkRepository&, QuranRepository&)
    : m_geometry(&geometry)
{
}

QFuture<int> MushafExportService::surahPageCount(int surah) const
{
    return m_geometry->pageRangeForSurah(surah).then([](std::optional<LibyanPageRange> range) {
        return range && range->last >= range->first ? range->last - range->first + 1 : 0;
    });
}

QFuture<QByteArray> MushafExportService::surahPdf(int, const QString&) const
{
    return QtFuture::makeExceptionalFuture<QByteArray>(PageExportError(unavailableMessage()));
}

QFuture<QList<QByteArray>> MushafExportService::surahImages(std::function<void(int, int)>, int, const QString&) const
{
    return QtFuture::makeExceptionalFuture<QList<QByteArray>>(PageExportError(unavailableMessage()));
}

LibraryRepository::LibraryRepository(std::unique_ptr<LibraryJsonDataSource> source)
    : m_source(std::move(source))
{
}

} // namespace sq
