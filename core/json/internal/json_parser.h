#pragma once

#include "core/json/json_value.h"

namespace sq::json_internal {

// The reader behind JsonValue::parse.
std::optional<JsonValue> parse(QByteArrayView utf8, JsonError* error, const JsonLimits& limits);

} // namespace sq::json_internal
