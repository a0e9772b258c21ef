// The surah header a card can carry: the gilded band above a surah's first ayah on its start
// page, cut from that page's art.

#include "features/quran/share/mushaf_export_service.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "packages/mushaf_share/path_data.h"

#include <algorithm>

namespace sq {

namespace {

// A header this tall or taller is not a band but a frame (the opening pages' art).
constexpr double kHeaderMaxHeight = 0.2;
// A contour narrower than this is a medallion or a letter, not the band.
constexpr double kHeadingMinWidth = 0.3;

// The union of every segment of the region on the page.
std::optional<QRectF> boundsOn(const LibyanAyahRegion& region, int page)
{
    std::optional<QRectF> bounds;
    for (const LibyanPageRegion& part : region.regions) {
        if (part.page != page)
            continue;
        for (const LibyanRegionSegment& segment : part.segments) {
            if (segment.polygon().isEmpty())
                continue;
            bounds = bounds ? bounds->united(segment.bounds()) : segment.bounds();
        }
    }
    return bounds;
}

CoFuture<std::optional<MushafCardHeader>> headerBody(LibyanMushafGeometryRepository* geometry,
                                                     MushafArtworkSource artwork, int surah)
{
    const std::optional<LibyanAyahRegion> first = co_await onUiThread(geometry->getAyah(surah, 1));
    if (!first)
        co_return std::nullopt;
    const int page = first->startPage();
    const QList<LibyanAyahRegion> onPage = co_await onUiThread(geometry->listAyahsOnPage(page));
    double upper = 0;
    double lower = 1;
    for (const LibyanAyahRegion& region : onPage) {
        const std::optional<QRectF> bounds = boundsOn(region, page);
        if (region.surah == surah && region.ayah == 1 && bounds)
            lower = bounds->top();
        else if (region.surah < surah && bounds)
            upper = std::max(upper, bounds->bottom());
    }
    if (!artwork)
        co_return std::nullopt;
    const MushafArtworkPtr art = co_await onUiThread(artwork(page));
    if (!art)
        co_return std::nullopt;
    const std::optional<QRectF> box = MushafExportService::surahHeadingBox(*art, upper, lower);
    if (!box || box->height() >= kHeaderMaxHeight)
        co_return std::nullopt;
    co_return MushafCardHeader::fromArtwork(*art, *box);
}

} // namespace

std::optional<QRectF> MushafExportService::surahHeadingBox(const MushafSvgDocument& artwork, double upper,
                                                           double lower)
{
    const double w = artwork.size.width();
    const double h = artwork.size.height();
    if (!(w > 0) || !(h > 0))
        return std::nullopt;
    std::optional<QRectF> box;
    for (const MushafSvgPath& path : artwork.paths) {
        if (path.role != MushafLayerRole::gold && path.role != MushafLayerRole::green
            && path.role != MushafLayerRole::rule)
            continue;
        for (const MushafSubpath& contour : splitContours(path.d)) {
            const QRectF bounds(QPointF(contour.left / w, contour.top / h), QPointF(contour.right / w, contour.bottom / h));
            if (bounds.top() < upper || bounds.bottom() > lower || bounds.width() < kHeadingMinWidth)
                continue;
            box = box ? box->united(bounds) : bounds;
        }
    }
    return box;
}

QFuture<std::optional<MushafCardHeader>> MushafExportService::surahHeader(int surah)
{
    if (surah <= 2)
        return QtFuture::makeReadyFuture(std::optional<MushafCardHeader>());
    if (const auto cached = m_headers.find(surah); cached != m_headers.end())
        return QtFuture::makeReadyFuture(*cached);
    auto* service = this;
    return [](MushafExportService* service, LibyanMushafGeometryRepository* geometry, MushafArtworkSource artwork,
              int surah) -> CoFuture<std::optional<MushafCardHeader>> {
        std::optional<MushafCardHeader> header;
        try {
            QFuture<std::optional<MushafCardHeader>> finding = headerBody(geometry, std::move(artwork), surah).future();
            header = co_await finding;
        } catch (...) {
            // A page whose geometry or art cannot be read has no header, then and later.
        }
        service->m_headers.insert(surah, header);
        co_return header;
    }(service, m_geometry, m_artwork, surah)
               .future();
}

} // namespace sq
