#pragma once

// The reading rules the three collection files share: a number is any JSON number truncated
// toward zero, but one that is not finite or leaves 32 bits is refused; "text or null" and
// the other optional types accept null or a missing key and refuse every other JSON type.
// Every refusal throws MawsuahFormatError naming the key.

#include "core/json/json_value.h"

#include <QtCore/QString>

#include <optional>

namespace sq::mawsuah_rules {

// The value as a number; `what` names it in the error.
qint32 number(const JsonValue& value, QStringView what);
// A required number member.
qint32 requiredNumber(const JsonObject& object, QStringView key);
// A number member that may be null or missing.
std::optional<qint32> optionalNumber(const JsonObject& object, QStringView key);
// A text member that may be null or missing; empty when so.
QString text(const JsonObject& object, QStringView key);
// The same, none for null or missing.
std::optional<QString> optionalText(const JsonObject& object, QStringView key);
// A boolean member that may be null or missing; false when so.
bool flag(const JsonObject& object, QStringView key);
// An array member that may be null or missing: null when so.
const JsonArray* optionalArray(const JsonObject& object, QStringView key);
// A required array member.
const JsonArray& requiredArray(const JsonObject& object, QStringView key);
// The element as an object; `what` names the list.
const JsonObject& element(const JsonValue& value, QStringView what);
// The whole file's top level as an object.
const JsonObject& topLevel(const JsonValue& value);

} // namespace sq::mawsuah_rules
