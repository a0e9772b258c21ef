// The ink payload as it crosses from a worker: toMap trusts nothing, so any arrays and strings
// give a map whose ranges, lines and ayahs all point inside it, and every query on it draws.

#include "fuzz/targets/fuzz_support.h"

#include "packages/mushaf_share/ink_map.h"

#include <QtGui/QPainterPath>

using namespace sq;

namespace {

// The extra 0 to 2 values can leave the last group incomplete: with a stride of 6, two groups and
// one extra give 13 values, so toMap also meets arrays that don't divide evenly.
template<typename T>
QList<T> listOf(sq::fuzz::FuzzInput& in, int stride)
{
    QList<T> list;
    const int count = int(in.whole(0, 8)) * stride + int(in.whole(0, 2));
    for (int i = 0; i < count; ++i) {
        // The small ranges mix usable indices with ones below zero or past the short lists built
        // here.
        if constexpr (std::is_same_v<T, double>)
            list.append(in.flag() ? double(in.whole(-4, 40)) : in.real());
        else
            list.append(qint32(in.whole(-3, 60)));
    }
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    sq::fuzz::FuzzInput in(data, size);
    MushafInkPayload payload;
    payload.page = int(in.whole(-2, 700));
    payload.width = in.real();
    payload.height = in.real();
    payload.linePitch = in.real();
    payload.lineCentres = listOf<double>(in, 1);
    // The count is drawn once, in the initializer; counting down keeps the loop from drawing a new
    // bound on each pass.
    for (int i = int(in.whole(0, 3)); i > 0; --i)
        payload.ayahKeys.append(QStringLiteral("%1:%2").arg(in.whole(0, 120)).arg(in.whole(0, 300)));
    // Each array draws its own length, so bounds, contour numbers and start points may disagree on
    // how many contours there are.
    payload.bounds = listOf<double>(in, 4);
    payload.contourInts = listOf<qint32>(in, 6);
    payload.startPoints = listOf<double>(in, 2);
    payload.roundelTable = listOf<double>(in, kMushafRoundelStride);
    payload.pathData = QString::fromUtf8(in.bytes(200));
    // This read comes last because it takes all the input that is left.
    payload.roundelPathData = QString::fromUtf8(in.rest());

    const MushafInkMapPtr map = payload.toMap();
    SQ_FUZZ_CHECK(map);
    for (const MushafInkContour& contour : map->contours) {
        SQ_FUZZ_CHECK(0 <= contour.start && contour.start <= contour.end && contour.end <= map->pathData.size());
        // -1 is the one index accepted outside the list, and the only one that passes when the
        // list is empty. The sizes are signed, so comparing -1 with them works.
        SQ_FUZZ_CHECK(contour.line >= -1 && contour.line < map->lineCentres.size());
        SQ_FUZZ_CHECK(contour.ayah >= -1 && contour.ayah < map->ayahKeys.size());
    }
    for (const MushafRoundelPiece& piece : map->roundelPieces) {
        // Roundel ranges index their own path string, not pathData.
        SQ_FUZZ_CHECK(0 <= piece.contour.start && piece.contour.start <= piece.contour.end
                      && piece.contour.end <= map->roundelPathData.size());
        SQ_FUZZ_CHECK(piece.contour.ayah >= -1 && piece.contour.ayah < map->ayahKeys.size());
    }
    const QRectF rect(0, 0, 100, 150);
    try {
        (void)map->pathWhere(rect, [](const MushafInkContour&) { return true; });
        // Runs from one before the list to one past it: two keys give -1, 0, 1 and 2.
        for (int ayah = -1; ayah <= map->ayahKeys.size(); ++ayah) {
            (void)map->roundelBounds(ayah);
            (void)map->roundelPath(ayah, rect, false);
            (void)map->roundelDigits(ayah, rect);
        }
    } catch (const sq::Error&) {
        // Path data that does not parse is refused with its own error.
    }
    (void)map->lineOfCentreNearest(0.25);
    return 0;
}
