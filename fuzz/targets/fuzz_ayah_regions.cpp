// The ayah-regions reader: a map it accepts answers every query of every page it names, and the
// hit test finds only ayahs on the page it is asked about.

#include "fuzz/targets/fuzz_support.h"

#include "core/json/json_value.h"
#include "data/mushaf_geometry/libyan_ayah_hit_test.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"

#include <QtCore/QSet>

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    const std::optional<JsonValue> json = JsonValue::parse(sq::fuzz::bytesOf(data, size));
    if (!json)
        return 0;
    LibyanMushafMap map;
    try {
        map = LibyanMushafMap::fromJson(*json);
    } catch (const JsonFormatError&) {
        return 0;
    }
    QSet<int> pages;
    for (const LibyanAyahRegion& ayah : map.ayahs()) {
        SQ_FUZZ_CHECK(map.find(ayah.surah, ayah.ayah) != nullptr);
        (void)ayah.startPage();
        for (const LibyanPageRegion& region : ayah.regions)
            pages.insert(region.page);
    }
    for (int page : std::as_const(pages)) {
        const QList<LibyanAyahRegion> onPage = map.ayahsOnPage(page);
        for (const QPointF point : {QPointF(0.5, 0.5), QPointF(0.1, 0.9), QPointF(0.9, 0.1)}) {
            if (const LibyanAyahRegion* hit = hitTestLibyanAyahs(onPage, point, page)) {
                SQ_FUZZ_CHECK(hit >= onPage.constData() && hit < onPage.constData() + onPage.size());
                SQ_FUZZ_CHECK(std::any_of(hit->regions.begin(), hit->regions.end(),
                                          [page](const LibyanPageRegion& r) { return r.page == page; }));
            }
        }
    }
    return 0;
}
