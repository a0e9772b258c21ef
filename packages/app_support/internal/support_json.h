#pragma once

// The small JSON reading steps the support records, the state file and the replies share: a
// wrong type anywhere is a SupportFormatError naming the key.

#include "core/json/json_value.h"
#include "packages/app_support/support_models.h"

#include <QtCore/QString>

#include <optional>

namespace sq::support_internal {

[[noreturn]] inline void formatFault(const QString& what)
{
    throw SupportFormatError(what);
}

inline JsonValue textOrNull(const std::optional<QString>& text)
{
    return text ? JsonValue(*text) : JsonValue(nullptr);
}

// Text, or none when absent or null; another type is a fault.
inline std::optional<QString> optionalText(const JsonObject& object, const char* key)
{
    const JsonValue* value = object.find(QLatin1String(key));
    if (!value || value->isNull())
        return std::nullopt;
    if (!value->isString())
        formatFault(QStringLiteral("\"%1\": expected text").arg(QLatin1String(key)));
    return *value->toString();
}

inline QString requiredText(const JsonObject& object, const char* key)
{
    std::optional<QString> text = optionalText(object, key);
    if (!text)
        formatFault(QStringLiteral("\"%1\": missing").arg(QLatin1String(key)));
    return *text;
}

// A whole number (reals truncated), or none when absent or null; another type is a fault.
inline std::optional<qint64> optionalNumber(const JsonObject& object, const char* key)
{
    const JsonValue* value = object.find(QLatin1String(key));
    if (!value || value->isNull())
        return std::nullopt;
    std::optional<qint64> number = supportWholeNumber(*value);
    if (!number)
        formatFault(QStringLiteral("\"%1\": expected a number").arg(QLatin1String(key)));
    return number;
}

inline qint64 requiredNumber(const JsonObject& object, const char* key)
{
    std::optional<qint64> number = optionalNumber(object, key);
    if (!number)
        formatFault(QStringLiteral("\"%1\": missing").arg(QLatin1String(key)));
    return *number;
}

inline const JsonObject& requiredObject(const JsonObject& object, const char* key)
{
    const JsonObject* value = object.value(QLatin1String(key)).toObject();
    if (!value)
        formatFault(QStringLiteral("\"%1\": missing").arg(QLatin1String(key)));
    return *value;
}

// A list, or null when absent or null; another type is a fault.
inline const JsonArray* optionalArray(const JsonObject& object, const char* key)
{
    const JsonValue& value = object.value(QLatin1String(key));
    if (value.isNull())
        return nullptr;
    const JsonArray* array = value.toArray();
    if (!array)
        formatFault(QStringLiteral("\"%1\": expected a list").arg(QLatin1String(key)));
    return array;
}

// A service id that will become part of a path or a header.
inline QString requiredServiceId(const JsonObject& object, const char* key)
{
    QString id = requiredText(object, key);
    if (!isSupportServiceId(id))
        formatFault(QStringLiteral("\"%1\": not an id").arg(QLatin1String(key)));
    return id;
}

} // namespace sq::support_internal
