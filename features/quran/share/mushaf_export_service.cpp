/*
 * Turns a surah into a list of PNG images or into one PDF. Both paths ask the planner for the
 * surah's bands, then take the bands in plan order: fetch the page's art, skip the band when there
 * is none, and render it before starting the next. The PDF path also packs each band's pixels in a
 * worker and writes the document in a last worker job once all the bands are packed. The work is
 * done by coroutines that the public methods start and hand back as futures.
 */
#include "features/quran/share/mushaf_export_service.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "data/mushaf/mushaf_page_source.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "packages/mushaf_share/page_image.h"

#include <cstring>

namespace sq {

namespace {

MushafArtworkSource bundledArtwork()
{
    return [](int page) { return loadMushafPageArtwork(page); };
}

// The page's art, none when it is missing or does not load.
CoFuture<MushafArtworkPtr> artOf(const MushafArtworkSource& artwork, int page)
{
    // An empty source counts as a book without art. Only the service's constructor swaps in the
    // bundled pages, so buildMushafPdf can be given one.
    if (!artwork)
        co_return nullptr;
    try {
        // The source is called inside the try, so one that throws before returning a future ends
        // the same way as one whose future fails.
        co_return co_await onUiThread(artwork(page));
    } catch (...) {
        co_return nullptr;
    }
}

MushafPdfPixels pixelsOf(const QImage& image)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    MushafPdfPixels pixels;
    pixels.width = rgba.width();
    pixels.height = rgba.height();
    // The buffer has no padding between rows: a band 1200 wide and 10 high takes 48000 bytes, and
    // row 3 starts at byte 14400. A QImage row may be longer than width * 4, hence the copy row by
    // row.
    pixels.rgba = QByteArray(qsizetype(pixels.width) * pixels.height * 4, Qt::Uninitialized);
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(pixels.rgba.data() + qsizetype(y) * pixels.width * 4, rgba.constScanLine(y), size_t(pixels.width) * 4);
    return pixels;
}

// A band's pixels packed in a worker. Out of the coroutine: gcc 12 destroys a lambda built
// inside a co_await expression twice.
QFuture<QByteArray> packInWorker(MushafPdfPixels pixels)
{
    return onUiThread(runInWorker(
        QStringLiteral("mushaf pdf page"), [pixels = std::move(pixels)] { return packMushafPdfPage(pixels); },
        WorkerPlacement::InlineInTestMode));
}

// Every band with art, rendered and packed one after the other.
CoFuture<MushafPdfRequest> packBands(MushafArtworkSource artwork, MushafInks inks, MushafExportRange range)
{
    // surahPdf comes through here as well, so it is held to the same band limit as buildMushafPdf.
    checkMushafExportRange(range);
    MushafPdfRequest request;
    for (const MushafExportPage& band : range.pages) {
        const MushafArtworkPtr art = co_await artOf(artwork, band.page);
        if (!art)
            continue;
        MushafPdfPixels pixels;
        {
            // The image lives only in this block, so it is released before the packing is awaited
            // and does not sit in memory beside its copy.
            const QImage image = co_await onUiThread(renderMushafPageImage(art, inks, band));
            if (image.isNull())
                throw MushafPageImageError(QStringLiteral("page image: the band gave no pixels"));
            pixels = pixelsOf(image);
        }
        // The size is read first because the pixels are moved into the worker on the next step,
        // while the request still needs both numbers.
        const int width = pixels.width;
        const int height = pixels.height;
        QFuture<QByteArray> packing = packInWorker(std::move(pixels));
        const QByteArray packed = co_await packing;
        request.pages.append({band, packed, width, height});
    }
    co_return request;
}

QFuture<QByteArray> writeInWorker(MushafPdfRequest request, const QString& label)
{
    return onUiThread(runInWorker(
        QStringLiteral("mushaf pdf ") + label, [request = std::move(request)] { return writeMushafPdf(request); },
        WorkerPlacement::InlineInTestMode));
}

CoFuture<QByteArray> buildBody(MushafArtworkSource artwork, MushafInks inks, MushafExportRange range)
{
    // The range is copied, not moved, because its label is still needed to name the writing job.
    QFuture<MushafPdfRequest> packing = packBands(std::move(artwork), inks, range).future();
    MushafPdfRequest request = co_await packing;
    QFuture<QByteArray> written = writeInWorker(std::move(request), range.label);
    co_return co_await written;
}

} // namespace

QFuture<QByteArray> buildMushafPdf(MushafArtworkSource artwork, MushafInks inks, MushafExportRange range)
{
    return buildBody(std::move(artwork), inks, std::move(range)).future();
}

// m_planner is built from m_artwork, after the default has been filled in, so m_artwork must stay
// declared before m_planner. The repositories are kept as pointers and have to outlive the
// service.
MushafExportService::MushafExportService(LibyanMushafGeometryRepository& geometry, MushafInkRepository& ink,
                                         QuranRepository& quran, MushafArtworkSource artwork)
    : m_geometry(&geometry)
    , m_ink(&ink)
    , m_quran(&quran)
    , m_artwork(artwork ? std::move(artwork) : bundledArtwork())
    , m_planner(geometry, m_artwork)
{
}

QFuture<int> MushafExportService::surahPageCount(int surah) const
{
    // Both ends count: pages 50 to 76 give 27. A range whose last page comes before its first
    // gives 0, like an unknown surah.
    return onUiThread(m_geometry->pageRangeForSurah(surah).then([](std::optional<LibyanPageRange> range) {
        return range && range->last >= range->first ? range->last - range->first + 1 : 0;
    }));
}

namespace {

// The label and the source are taken by value because a reference could dangle once the coroutine
// has suspended. The planner is borrowed from the service, which must stay alive while the plan is
// made.
CoFuture<QList<QByteArray>> imagesBody(const MushafExportPlanner* planner, MushafArtworkSource artwork,
                                       std::function<void(int, int)> progress, MushafInks inks, int surah, QString label)
{
    const std::optional<MushafExportRange> range = co_await planner->planSurah(surah, label);
    QList<QByteArray> images;
    if (!range)
        co_return images;
    const int total = int(range->pages.size());
    for (int i = 0; i < total; ++i) {
        const MushafExportPage band = range->pages.at(i);
        const MushafArtworkPtr art = co_await artOf(artwork, band.page);
        if (!art)
            continue;
        // A failed render is not caught: it fails the whole export, and the images made so far are
        // lost.
        images.append(co_await onUiThread(renderMushafPagePng(art, inks, band)));
        // Bands without art report nothing. With three bands and no art for the second, the calls
        // are (1, 3) and (3, 3) and two images come back; without art for the last, the total is
        // never reached.
        if (progress)
            progress(i + 1, total);
    }
    co_return images;
}

CoFuture<std::optional<QByteArray>> pdfBody(const MushafExportPlanner* planner, MushafArtworkSource artwork,
                                            MushafInks inks, int surah, QString label)
{
    const std::optional<MushafExportRange> range = co_await planner->planSurah(surah, label);
    if (!range || range->isEmpty())
        co_return std::nullopt;
    // The packing and writing steps are run here and not through buildMushafPdf, which would write
    // an empty document where this method has to answer with none.
    QFuture<MushafPdfRequest> packing = packBands(std::move(artwork), inks, *range).future();
    MushafPdfRequest request = co_await packing;
    // A document of no pages is never shared.
    if (request.pages.isEmpty())
        co_return std::nullopt;
    QFuture<QByteArray> written = writeInWorker(std::move(request), range->label);
    co_return co_await written;
}

} // namespace

QFuture<QList<QByteArray>> MushafExportService::surahImages(std::function<void(int, int)> progress, MushafInks inks,
                                                            int surah, const QString& label) const
{
    return imagesBody(&m_planner, m_artwork, std::move(progress), inks, surah, label).future();
}

QFuture<std::optional<QByteArray>> MushafExportService::surahPdf(MushafInks inks, int surah, const QString& label) const
{
    return pdfBody(&m_planner, m_artwork, inks, surah, label).future();
}

} // namespace sq
