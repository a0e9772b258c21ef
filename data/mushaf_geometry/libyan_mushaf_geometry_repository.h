#pragma once

#include "data/mushaf_geometry/libyan_mushaf_map.h"

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QPointF>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

// The first and last printed page of a surah.
struct LibyanPageRange
{
    int first = 0;
    int last = 0;
    bool operator==(const LibyanPageRange&) const = default;
};

// A vertical extent of ink on a page, in page-normalised y.
struct LibyanInkExtent
{
    double top = 0;
    double bottom = 0;
    bool operator==(const LibyanInkExtent&) const = default;
};

// The printed pages' ayah geometry. The asset is read and parsed once, on first demand, in a
// worker; any fault in it (a missing asset, a bad stream, one value of the wrong type) or a
// file not marked verified leaves an unverified map for the whole run, which serves nothing:
// single lookups give none, lists are empty. No operation fails. Copies of the futures may
// be awaited from any thread; give continuations that touch objects a context.
class LibyanMushafGeometryRepository
{
public:
    static constexpr auto kAssetKey = "assets/data/mushaf_libya_ayah_regions.json.gz";

    // Reads the raw asset bytes; runs in the parsing worker. The default loads kAssetKey
    // through the mushaf asset source (MushafAssetSource), patched or not.
    using ByteSource = std::function<QByteArray()>;

    explicit LibyanMushafGeometryRepository(ByteSource source = {});
    ~LibyanMushafGeometryRepository();
    LibyanMushafGeometryRepository(const LibyanMushafGeometryRepository&) = delete;
    LibyanMushafGeometryRepository& operator=(const LibyanMushafGeometryRepository&) = delete;

    QFuture<std::optional<LibyanAyahRegion>> getAyah(int surah, int ayah) const;
    QFuture<std::optional<LibyanPageMetrics>> getPageMetrics(int page) const;
    // The distinct entries with a region on the page, in file order (not reading order).
    QFuture<QList<LibyanAyahRegion>> listAyahsOnPage(int page) const;
    // Every entry by surah, then ayah.
    QFuture<QList<LibyanAyahRegion>> listAyahsInOrder() const;
    QFuture<QList<LibyanAyahRegion>> listAyahsInSurah(int surah) const;
    QFuture<std::optional<LibyanPageRange>> pageRangeForSurah(int surah) const;
    // The largest surah with a region on the page: where one surah ends and the next begins,
    // the later one.
    QFuture<std::optional<int>> getDisplaySurahForPage(int page) const;
    // The top and bottom of the surah's ink (text and markers) on the page.
    QFuture<std::optional<LibyanInkExtent>> surahInkExtentOnPage(int surah, int page) const;
    // The lowest ink of the surahs before this one on the page.
    QFuture<std::optional<double>> inkBottomBeforeSurahOnPage(int surah, int page) const;
    // The entry under the page-normalised point (see hitTestLibyanAyahs).
    QFuture<std::optional<LibyanAyahRegion>> hitTest(QPointF point, int page) const;

    // The whole map once loaded (an unverified, empty one after a failure).
    QFuture<std::shared_ptr<const LibyanMushafMap>> map() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace sq
