/*
 * Reads typed values out of parsed JSON objects, or ends the read by throwing. The optional
 * readers treat a missing key and a null alike through absent(), while the required ones refuse
 * both. The number readers meet in number(), and a failed check goes through refuse(), so callers
 * need no error path of their own. Arrays and objects come back as pointers or references into the
 * parsed value, which must outlive them.
 */
#include "features/mawsuah/data/internal/mawsuah_json_rules.h"

#include "features/mawsuah/data/mawsuah_format_error.h"

#include <cmath>
#include <limits>

namespace sq::mawsuah_rules {

namespace {

// A null `found` stands for a missing key, so a missing "id" reads: "id": expected a number,
// missing. Callers rely on this not returning, since they use the value right after their check.
[[noreturn]] void refuse(QStringView what, const char* expected, const JsonValue* found)
{
    const QString got = found ? QStringLiteral("got ") + JsonValue::typeName(found->type()) : QStringLiteral("missing");
    throw MawsuahFormatError(u'"' + what.toString() + QStringLiteral("\": expected ") + QLatin1StringView(expected)
                             + QStringLiteral(", ") + got);
}

bool absent(const JsonValue* value)
{
    return !value || value->isNull();
}

} // namespace

qint32 number(const JsonValue& value, QStringView what)
{
    constexpr double kLow = double(std::numeric_limits<qint32>::min());
    constexpr double kHigh = double(std::numeric_limits<qint32>::max());
    // Integers are compared as 64-bit values before narrowing, so 3000000000 is refused instead of
    // wrapping to a negative number.
    if (value.isInteger()) {
        const qint64 n = *value.toInt64();
        if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            refuse(what, "a 32-bit number", &value);
        return qint32(n);
    }
    if (value.isDouble()) {
        // Truncation comes before the range test: -2.7 gives -2, and 2147483647.9 still fits as
        // 2147483647. The finite test is needed for NaN, which would pass both comparisons.
        const double d = std::trunc(*value.toDouble());
        if (!std::isfinite(d) || d < kLow || d > kHigh)
            refuse(what, "a 32-bit number", &value);
        return qint32(d);
    }
    refuse(what, "a number", &value);
}

qint32 requiredNumber(const JsonObject& object, QStringView key)
{
    const JsonValue* value = object.find(key);
    // A null member is present, so it passes here and is refused by number() with its type named.
    if (!value)
        refuse(key, "a number", nullptr);
    return number(*value, key);
}

std::optional<qint32> optionalNumber(const JsonObject& object, QStringView key)
{
    const JsonValue* value = object.find(key);
    if (absent(value))
        return std::nullopt;
    return number(*value, key);
}

QString text(const JsonObject& object, QStringView key)
{
    // Missing, null and empty text compare equal here; optionalText() keeps them apart.
    return optionalText(object, key).value_or(QString());
}

std::optional<QString> optionalText(const JsonObject& object, QStringView key)
{
    const JsonValue* value = object.find(key);
    if (absent(value))
        return std::nullopt;
    if (!value->isString())
        refuse(key, "a string or null", value);
    return value->toString();
}

bool flag(const JsonObject& object, QStringView key)
{
    const JsonValue* value = object.find(key);
    if (absent(value))
        return false;
    if (!value->isBool())
        refuse(key, "a boolean or null", value);
    return *value->toBool();
}

const JsonArray* optionalArray(const JsonObject& object, QStringView key)
{
    const JsonValue* value = object.find(key);
    if (absent(value))
        return nullptr;
    if (!value->isArray())
        refuse(key, "an array or null", value);
    return value->toArray();
}

const JsonArray& requiredArray(const JsonObject& object, QStringView key)
{
    // Unlike in optionalArray(), a null is refused too.
    const JsonValue* value = object.find(key);
    if (!value || !value->isArray())
        refuse(key, "an array", value);
    return *value->toArray();
}

const JsonObject& element(const JsonValue& value, QStringView what)
{
    if (!value.isObject())
        refuse(what, "objects", &value);
    return *value.toObject();
}

const JsonObject& topLevel(const JsonValue& value)
{
    if (!value.isObject())
        refuse(u"the file", "an object", &value);
    return *value.toObject();
}

} // namespace sq::mawsuah_rules
