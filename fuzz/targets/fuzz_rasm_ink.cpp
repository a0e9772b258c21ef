// The rasm book's cut table: it reads or refuses as a whole, and every entry of a table that
// reads gives a cut or refuses alone; a cut's outline is even-odd and its numbers finite.

#include "fuzz/targets/fuzz_support.h"

#include "data/rasm_ink/rasm_print_cut.h"

#include <cmath>

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    const QByteArray input = sq::fuzz::bytesOf(data, size).toByteArray();
    QHash<QString, QJsonObject> table;
    try {
        table = parseRasmCutTable(input);
    } catch (const RasmInkFormatError&) {
        return 0;
    }
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        try {
            const RasmPrintCutPtr cut = RasmPrintCut::fromJson(it.value());
            SQ_FUZZ_CHECK(cut);
            SQ_FUZZ_CHECK(cut->path().fillRule() == Qt::OddEvenFill);
            SQ_FUZZ_CHECK(cut->size() > 0);
            const RasmCutGeometry geometry = rasmCutGeometry(cut->width(), cut->size(), 30);
            SQ_FUZZ_CHECK(std::isfinite(geometry.scale) && geometry.scale > 0);
        } catch (const RasmInkFormatError&) {
        }
    }
    return 0;
}
