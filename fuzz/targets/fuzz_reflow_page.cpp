// The reflow page build. The first byte chooses what the input is: even, the page art itself
// (SVG text, compressed here as the asset would be), with an owner table made to fit its text
// contours; odd, a page's art followed by the word data as binary lists (owners, words, cuts,
// markers) read off the input as they come. Whatever builds must hold together: every row
// inside the joined path data, every unit's rows, cuts and profile inside their lists.

#include "fuzz/targets/fuzz_support.h"

#include "core/compression/compression.h"
#include "packages/mushaf_reflow/reflow_page.h"
#include "packages/mushaf_share/path_data.h"
#include "packages/mushaf_share/svg_document.h"

#include <cmath>

using namespace sq;

namespace {

bool isTextLayer(MushafLayerRole role)
{
    return role == MushafLayerRole::text || role == MushafLayerRole::mark || role == MushafLayerRole::sajda;
}

// The number of text-layer contours of the art; -1 when it is no document.
qsizetype textContoursOf(const QByteArray& svg)
{
    try {
        const std::shared_ptr<const MushafSvgDocument> document = readMushafSvg(QString::fromUtf8(svg));
        if (!document)
            return -1;
        qsizetype count = 0;
        for (const MushafSvgPath& path : document->paths)
            if (isTextLayer(path.role))
                count += splitContours(path.d).size();
        return count;
    } catch (const sq::Error&) {
        return -1;
    }
}

void checkGeometry(const ReflowPageGeom& geom)
{
    SQ_FUZZ_CHECK(geom.contours.size() % 5 == 0);
    const int rows = geom.rowCount();
    SQ_FUZZ_CHECK(geom.starts.size() == 2 * rows);
    for (int row = 0; row < rows; ++row) {
        const qint32* c = geom.contours.constData() + 5 * row;
        SQ_FUZZ_CHECK(0 <= c[0] && c[0] <= c[1] && c[1] <= geom.pathData.size());
        SQ_FUZZ_CHECK(c[2] == 0 || c[2] == 1);
        SQ_FUZZ_CHECK(0 <= c[3] && c[3] < kMushafLayerRoleCount);
        SQ_FUZZ_CHECK(c[4] == 0 || c[4] == 1);
    }
    for (const ReflowUnitGeom& unit : geom.units) {
        for (qint32 row : unit.contours)
            SQ_FUZZ_CHECK(0 <= row && row < rows);
        for (const ReflowCut& cut : unit.cuts) {
            SQ_FUZZ_CHECK(0 <= cut.contour && cut.contour < rows);
            SQ_FUZZ_CHECK(cut.polygon.size() % 2 == 0 && cut.polygon.size() >= 6);
            for (qint32 row : cut.nested)
                SQ_FUZZ_CHECK(0 <= row && row < rows);
        }
        SQ_FUZZ_CHECK(unit.hasInk());
        SQ_FUZZ_CHECK(unit.profile.size() % 2 == 0);
        if (unit.kind == ReflowUnitKind::word)
            SQ_FUZZ_CHECK(unit.wordIndex >= 0);
        else
            SQ_FUZZ_CHECK(unit.wordIndex == -1 && unit.cuts.isEmpty());
    }
}

void buildAndCheck(const ReflowPageRequest& request)
{
    ReflowPageGeomPtr geom;
    try {
        geom = buildReflowPage(request);
    } catch (const sq::Error&) {
        return;
    }
    if (geom)
        checkGeometry(*geom);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    if (size < 1)
        return 0;
    ReflowPageRequest request;
    request.page = 3;
    if ((data[0] & 1) == 0) {
        const QByteArray svg = sq::fuzz::bytesOf(data + 1, size - 1).toByteArray();
        const qsizetype contours = textContoursOf(svg);
        if (contours < 0 || contours > 100000)
            return 0;
        // Three words, and owners cycling through every kind of entry.
        const quint16 cycle[] = {1, 2, 0x8001, 3, 0, 0xFFFF, 4, 0x8000};
        for (qsizetype i = 0; i < contours; ++i)
            request.owners.append(cycle[i % 8]);
        request.words = {1, 1, 1, 1, 1, 2, 1, 2, 1};
        request.cuts.append({int(contours / 2), 0, 1, {0, 0, 2000, 0, 2000, 6000, 0, 6000}});
        request.markers = {1, 1, 0.4, 0.2, 0.45, 0.23, 1, 2, 0.1, 0.5, 0.15, 0.53};
        request.svg = gzipCompress(svg, 1);
        buildAndCheck(request);
        return 0;
    }
    sq::fuzz::FuzzInput input(data + 1, size - 1);
    const QByteArray svg = input.bytes(4 << 20);
    const qsizetype contours = textContoursOf(svg);
    if (contours < 0 || contours > 100000)
        return 0;
    // The owner table fits the art (else nothing builds); its entries come from the input.
    for (qsizetype i = 0; i < contours; ++i)
        request.owners.append(quint16(input.bits(2)));
    const int words = int(input.whole(0, 400));
    for (int i = 0; i < 3 * words; ++i)
        request.words.append(qint32(input.bits(2)) - 100);
    const int cuts = int(input.whole(0, 8));
    for (int i = 0; i < cuts; ++i) {
        ReflowPageCut cut;
        cut.contour = int(input.bits(2)) - 4;
        cut.first = int(input.bits(2)) - 4;
        cut.second = int(input.bits(2)) - 4;
        const int values = int(input.whole(0, 16));
        for (int v = 0; v < values; ++v)
            cut.polygon.append(input.real());
        request.cuts.append(cut);
    }
    const int markers = int(input.whole(0, 60));
    for (int i = 0; i < markers; ++i)
        request.markers.append(input.real());
    request.svg = gzipCompress(svg, 1);
    buildAndCheck(request);
    return 0;
}
