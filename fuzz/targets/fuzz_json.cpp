// The strict JSON reader: what it accepts writes back as text it reads again to the same value,
// and that text is a fixed point; the depth limit holds.

#include "fuzz/targets/fuzz_support.h"

#include "core/json/json_value.h"

using namespace sq;

namespace {

int depthOf(const JsonValue& value)
{
    int deepest = 0;
    if (const JsonArray* array = value.toArray()) {
        for (const JsonValue& item : *array)
            deepest = qMax(deepest, depthOf(item));
        return deepest + 1;
    }
    if (const JsonObject* object = value.toObject()) {
        for (const auto& member : *object)
            deepest = qMax(deepest, depthOf(member.second));
        return deepest + 1;
    }
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    JsonLimits limits;
    limits.maxDepth = 16;
    JsonError error;
    const std::optional<JsonValue> value = JsonValue::parse(sq::fuzz::bytesOf(data, size), &error, limits);
    if (!value) {
        SQ_FUZZ_CHECK(error.isError());
        SQ_FUZZ_CHECK(error.offset >= -1 && error.offset <= qsizetype(size));
        return 0;
    }
    SQ_FUZZ_CHECK(depthOf(*value) <= limits.maxDepth);
    const QByteArray written = value->toJson();
    const std::optional<JsonValue> reread = JsonValue::parse(written, nullptr, limits);
    SQ_FUZZ_CHECK(reread.has_value());
    SQ_FUZZ_CHECK(reread->toJson() == written);
    SQ_FUZZ_CHECK(*reread == *value);
    return 0;
}
