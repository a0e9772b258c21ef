// The printed-labels reader: the labels and catchwords tables, and each label's path language,
// which refuses only with its own error.

#include "fuzz/targets/fuzz_support.h"

#include "core/json/json_value.h"
#include "core/print_labels/mushaf_print_labels.h"
#include "core/print_labels/print_label.h"

using namespace sq;

namespace {

// Requires each label of a parsed table to be valid, then asks for its path and bounds and drops
// the results, so there only a crash or an escaping exception can show a fault.
void drawAll(const MushafPrintLabels::LabelTable& table)
{
    for (const PrintLabel& label : table) {
        SQ_FUZZ_CHECK(label.isValid());
        (void)label.path();
        (void)label.bounds();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    const QByteArrayView input = sq::fuzz::bytesOf(data, size);
    // The raw bytes go to the path reader before the JSON gate below, so input that is no JSON
    // still exercises it.
    try {
        (void)PrintLabel::parsePath(QString::fromUtf8(input));
    } catch (const PrintLabelFormatError&) {
    }
    const std::optional<JsonValue> json = JsonValue::parse(input);
    if (!json)
        return 0;
    try {
        const MushafPrintLabels::Labels labels = MushafPrintLabels::parseLabels(*json);
        drawAll(labels.surahs);
        drawAll(labels.hizbs);
        drawAll(labels.digits);
    } catch (const JsonFormatError&) {
    }
    // The same document is read again as catchwords in its own try block, so a refusal by the
    // labels reader doesn't skip this one.
    try {
        drawAll(MushafPrintLabels::parseCatchwords(*json));
    } catch (const JsonFormatError&) {
    }
    return 0;
}
