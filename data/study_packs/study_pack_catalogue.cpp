/*
 * Turns the bytes of a pack's catalogue into a StudyPackCatalogue, member by member. Bytes that
 * are no JSON object, or that pass the depth or size limit, give nothing at all; a member that
 * cannot be used stays at its default or is flagged, and the rest is still read.
 */
#include "data/study_packs/study_pack_catalogue.h"

#include "core/json/json_value.h"

#include <QtCore/QRegularExpression>

namespace sq {

std::optional<StudyPackCatalogue> parseStudyPackCatalogue(const QByteArray& bytes)
{
    JsonLimits limits;
    limits.maxDepth = 8;
    limits.maxBytes = 1024 * 1024;
    const std::optional<JsonValue> parsed = JsonValue::parse(bytes, nullptr, limits);
    if (!parsed || !parsed->isObject())
        return std::nullopt;
    const JsonValue& root = *parsed;
    StudyPackCatalogue catalogue;
    const JsonValue& version = root["version"];
    // The bounds are tested before the cast, since casting a double outside qint64 is undefined.
    if (const std::optional<qint64> whole = version.toInt64())
        catalogue.version = whole;
    else if (const std::optional<double> real = version.toDouble(); real && *real > -9e15 && *real < 9e15)
        catalogue.version = qint64(*real);
    if (const std::optional<QString> file = root.stringAt("file"); file && isStudyPackFileName(*file))
        catalogue.file = file;
    const JsonValue& size = root["bytes"];
    // value_or(-1) lets a failed conversion end as Invalid, just as -5 does.
    if (size.isInteger() && size.toInt64().value_or(-1) >= 0) {
        catalogue.size = StudyPackCatalogue::Size::Given;
        catalogue.bytes = *size.toInt64();
    } else if (!size.isNull() && root.contains("bytes")) {
        catalogue.size = StudyPackCatalogue::Size::Invalid;
    }
    catalogue.sha256 = root.stringAt("sha256");
    catalogue.sample = root["sample"].toBool().value_or(false);
    return catalogue;
}

bool isStudyPackFileName(const QString& name)
{
    static const QRegularExpression rule(QStringLiteral("^[A-Za-z0-9_.-]+\\.br$"));
    return rule.match(name).hasMatch();
}

} // namespace sq
