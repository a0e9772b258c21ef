// The ayah-regions reader: the map read from the text agrees with the one read from its parsed
// tree, fault for fault; a map it accepts answers every query of every page it names, and the
// hit test finds only ayahs on the page it is asked about.

#include "fuzz/targets/fuzz_support.h"

#include "core/json/json_value.h"
#include "data/mushaf_geometry/libyan_ayah_hit_test.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"

#include <QtCore/QSet>

using namespace sq;

namespace {

// The map, or the message of the fault that refused the text.
std::pair<LibyanMushafMap, QString> readFromTree(QByteArrayView text)
{
    try {
        return {LibyanMushafMap::fromJson(JsonValue::parseOrThrow(text)), QString()};
    } catch (const JsonFormatError& fault) {
        return {LibyanMushafMap(), fault.message()};
    }
}

std::pair<LibyanMushafMap, QString> readFromText(QByteArrayView text)
{
    try {
        return {LibyanMushafMap::fromJsonText(text), QString()};
    } catch (const JsonFormatError& fault) {
        return {LibyanMushafMap(), fault.message()};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    const QByteArrayView text = sq::fuzz::bytesOf(data, size);
    const auto [map, fault] = readFromTree(text);
    const auto [streamed, streamedFault] = readFromText(text);
    SQ_FUZZ_CHECK(fault == streamedFault);
    SQ_FUZZ_CHECK(streamed.isVerified() == map.isVerified());
    SQ_FUZZ_CHECK(streamed.declaredAyahCount() == map.declaredAyahCount());
    SQ_FUZZ_CHECK(streamed.pageMetrics() == map.pageMetrics());
    SQ_FUZZ_CHECK(streamed.ayahs() == map.ayahs());
    if (!fault.isEmpty())
        return 0;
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
