// The full-page placement table's reader: the table it builds from any JSON answers every
// query of every page it holds, and the stored form (brotli) of the same bytes decodes to the
// same table or the empty one, never throwing.

#include "fuzz/targets/fuzz_support.h"

#include "core/compression/compression.h"
#include "core/json/json_value.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_art.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_data.h"

#include <cmath>

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    const QByteArrayView bytes = sq::fuzz::bytesOf(data, size);

    // As stored: compressed, through the reader the app uses. Anything wrong is the empty table.
    const SdqFullPageDataPtr stored = SdqFullPageArt::decodePlacement(brotliCompress(bytes, 1, 16));
    SQ_FUZZ_CHECK(stored != nullptr);
    // Raw bytes are not brotli: they must not take the reader down either.
    SQ_FUZZ_CHECK(SdqFullPageArt::decodePlacement(bytes.toByteArray()) != nullptr);

    const std::optional<JsonValue> json = JsonValue::parse(bytes);
    if (!json)
        return 0;
    SdqFullPageData table;
    try {
        table = SdqFullPageData::parse(*json);
    } catch (const JsonFormatError&) {
        SQ_FUZZ_CHECK(stored->placements().isEmpty());
        return 0;
    }
    SQ_FUZZ_CHECK(stored->placements().size() == table.placements().size());
    SQ_FUZZ_CHECK(!table.hasFrame(1) && !table.hasFrame(2));
    const SdqTextSpan span = table.textSpan();
    (void)span;
    (void)table.textReach(true);
    (void)table.textReach(false);
    for (int page : {1, 2})
        (void)table.placementOf(page);
    for (auto it = table.placements().cbegin(); it != table.placements().cend(); ++it) {
        const SdqPagePlacement& placement = it.value();
        if (it.key() >= 3)
            SQ_FUZZ_CHECK(table.hasFrame(it.key()));
        for (const SdqMedallion& medallion : placement.medallions) {
            // A medallion answers a tap at its own centre unless a nearer one takes it.
            const QPointF centre = medallion.bounds.center();
            if (std::isfinite(centre.x()) && std::isfinite(centre.y()))
                (void)placement.medallionAt(centre);
        }
        (void)placement.medallionAt(QPointF(0, 0));
        (void)placement.medallionAt(QPointF(2610, 3645));
    }
    return 0;
}
