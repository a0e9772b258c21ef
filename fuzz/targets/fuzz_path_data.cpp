// Path data: the contours' ranges stay inside the text and their bounds are ordered, every
// contour draws, and data that bakes (made absolute through a transform) splits into as many
// contours as before.

#include "fuzz/targets/fuzz_support.h"

#include "packages/mushaf_share/path_data.h"

#include <QtGui/QPainterPath>

#include <cmath>

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    const QString text = QString::fromUtf8(sq::fuzz::bytesOf(data, size));
    try {
        const QList<MushafSubpath> contours = splitContours(text);
        QPainterPath drawn;
        for (const MushafSubpath& contour : contours) {
            SQ_FUZZ_CHECK(0 <= contour.start && contour.start <= contour.end && contour.end <= text.size());
            if (!std::isnan(contour.left) && !std::isnan(contour.right))
                SQ_FUZZ_CHECK(contour.left <= contour.right);
            if (!std::isnan(contour.top) && !std::isnan(contour.bottom))
                SQ_FUZZ_CHECK(contour.top <= contour.bottom);
            writeSubpath(text, contour.start, contour.end, contour.relative, drawn, contour.startX,
                         contour.startY, 0, 0, 1, 1);
        }
        const MushafAffine shift{2, 0.5, 10, -3};
        if (const std::optional<QString> baked = bakeAffine(text, shift)) {
            // What the baker writes reads back: a throw here is a finding, not a refusal.
            qsizetype bakedContours = -1;
            try {
                bakedContours = splitContours(*baked).size();
            } catch (const MushafFormatError&) {
            }
            SQ_FUZZ_CHECK(bakedContours == contours.size());
        }
    } catch (const MushafFormatError&) {
    }
    // The same text as a transform list and as a lone number.
    (void)MushafAffine::parse(text);
    (void)parseMushafDecimal(text);
    return 0;
}
