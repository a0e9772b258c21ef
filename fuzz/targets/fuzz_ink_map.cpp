// The ink builder over page art: a payload it builds from any page turns into a map that keeps
// every contour it built, each inside its path data, and draws.

#include "fuzz/targets/fuzz_support.h"

#include "core/compression/compression.h"
#include "packages/mushaf_share/ink_builder.h"

#include <QtGui/QPainterPath>

using namespace sq;

namespace {

void checkMap(const MushafPageInkMap& map)
{
    for (const MushafInkContour& contour : map.contours) {
        SQ_FUZZ_CHECK(0 <= contour.start && contour.start <= contour.end && contour.end <= map.pathData.size());
        SQ_FUZZ_CHECK(contour.line >= -1 && contour.line < map.lineCentres.size());
        SQ_FUZZ_CHECK(contour.ayah >= -1 && contour.ayah < map.ayahKeys.size());
    }
    for (const MushafRoundelPiece& piece : map.roundelPieces) {
        const MushafInkContour& contour = piece.contour;
        SQ_FUZZ_CHECK(0 <= contour.start && contour.start <= contour.end
                      && contour.end <= map.roundelPathData.size());
        SQ_FUZZ_CHECK(contour.ayah >= -1 && contour.ayah < map.ayahKeys.size());
    }
    const QRectF rect(0, 0, 100, 150);
    (void)map.pathWhere(rect, [](const MushafInkContour&) { return true; });
    for (int ayah = -1; ayah <= map.ayahKeys.size(); ++ayah) {
        (void)map.roundelBounds(ayah);
        (void)map.roundelPath(ayah, rect, true);
        (void)map.roundelDigits(ayah, rect);
    }
    (void)map.lineOfCentreNearest(0.5);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    MushafInkRequest request;
    request.page = 3;
    request.bytes = gzipCompress(sq::fuzz::bytesOf(data, size), 1);
    // Two ayahs splitting the page, the second with its marker at the foot.
    request.regions = {0, 0, 0, 0, 1, 0.5, 1, 0, 0, 0.5, 1, 1, 1, 1, 0.4, 0.9, 0.6, 1};
    request.ayahKeys = {QStringLiteral("2:1"), QStringLiteral("2:2")};
    std::optional<MushafInkPayload> payload;
    try {
        payload = buildInkPayload(request);
    } catch (const sq::Error&) {
        return 0;
    }
    if (!payload)
        return 0;
    SQ_FUZZ_CHECK(payload->contourInts.size() == 6 * (payload->bounds.size() / 4));
    const MushafInkMapPtr map = payload->toMap();
    SQ_FUZZ_CHECK(map);
    SQ_FUZZ_CHECK(map->contours.size() == payload->bounds.size() / 4);
    checkMap(*map);
    return 0;
}
