/*
 * Gives each card shape its size and label, makes changed copies of the options and converts them
 * to and from the saved JSON. toJson and readMushafCardOptions mirror each other key by key, so a
 * key or type changed in one must change in the other. Reading goes through three small typed
 * readers that throw Malformed, which is caught in the same function, so a caller sees a wrong
 * type as an empty result.
 */
#include "packages/mushaf_share/card_options.h"

#include "core/json/json_value.h"
#include "packages/mushaf_share/share_backgrounds.h"

namespace sq {

QSizeF mushafCardShapeSize(MushafCardShape shape)
{
    switch (shape) {
    case MushafCardShape::portrait:
        return {1080, 1350};
    case MushafCardShape::story:
        return {1080, 1920};
    case MushafCardShape::square:
        break;
    }
    // Square leaves the switch for this return, which also serves a value outside the enumeration,
    // so there is no path without a size.
    return {1080, 1080};
}

QString mushafCardShapeLabel(MushafCardShape shape)
{
    switch (shape) {
    case MushafCardShape::portrait:
        return QStringLiteral("طولي");
    case MushafCardShape::story:
        return QStringLiteral("قصة");
    case MushafCardShape::square:
        break;
    }
    return QStringLiteral("مربّع");
}

// Starts from a full copy, so members without a counterpart in Changes (caption, marker and mark)
// carry over. Replacing the background leaves the old luminance in place; a caller that changes
// one should give the other too.
MushafCardOptions MushafCardOptions::copyWith(const Changes& changes) const
{
    MushafCardOptions copy = *this;
    if (changes.backgroundId)
        copy.backgroundId = *changes.backgroundId;
    if (changes.backgroundLuminance)
        copy.backgroundLuminance = *changes.backgroundLuminance;
    if (changes.dim)
        copy.dim = *changes.dim;
    if (changes.scale)
        copy.scale = *changes.scale;
    if (changes.shape)
        copy.shape = *changes.shape;
    if (changes.showHeader)
        copy.showHeader = *changes.showHeader;
    return copy;
}

// An unset background or luminance still gets its key, with an empty value, which textOf and
// numberOf read back as none.
QByteArray MushafCardOptions::toJson() const
{
    JsonObject object;
    object.insert(QStringLiteral("background"), backgroundId ? JsonValue(*backgroundId) : JsonValue());
    object.insert(QStringLiteral("luminance"), backgroundLuminance ? JsonValue(*backgroundLuminance) : JsonValue());
    object.insert(QStringLiteral("dim"), JsonValue(dim));
    object.insert(QStringLiteral("scale"), JsonValue(scale));
    object.insert(QStringLiteral("caption"), JsonValue(showCaption));
    object.insert(QStringLiteral("marker"), JsonValue(showMarker));
    object.insert(QStringLiteral("mark"), JsonValue(showMark));
    object.insert(QStringLiteral("header"), JsonValue(showHeader));
    return JsonValue(std::move(object)).toJson();
}

namespace {

struct Malformed
{
};

// A member that is missing or null is none; one of another type is malformed.
std::optional<double> numberOf(const JsonObject& object, const char* key)
{
    const JsonValue& value = object.value(QLatin1StringView(key));
    if (value.isNull())
        return std::nullopt;
    if (!value.isNumber())
        throw Malformed();
    return *value.toDouble();
}

// Takes the fallback itself, while numberOf leaves it to the caller's value_or. A number such as 1
// does not pass for true; it is malformed.
bool boolOf(const JsonObject& object, const char* key, bool fallback)
{
    const JsonValue& value = object.value(QLatin1StringView(key));
    if (value.isNull())
        return fallback;
    if (!value.isBool())
        throw Malformed();
    return *value.toBool();
}

std::optional<QString> textOf(const JsonObject& object, const char* key)
{
    const JsonValue& value = object.value(QLatin1StringView(key));
    if (value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw Malformed();
    return *value.toString();
}

} // namespace

std::optional<MushafCardOptions> readMushafCardOptions(QByteArrayView json,
                                                       const std::function<bool(const QString& path)>& fileExists)
{
    const std::optional<JsonValue> parsed = JsonValue::parse(json);
    if (!parsed || !parsed->toObject())
        return std::nullopt;
    const JsonObject& object = *parsed->toObject();
    try {
        MushafCardOptions options;
        options.backgroundId = textOf(object, "background");
        options.backgroundLuminance = numberOf(object, "luminance");
        // An empty fileExists function counts as a denial. The luminance goes with the lost photo,
        // since it would otherwise decide the ink over the default picture.
        if (const std::optional<QString> path = customBackgroundPath(options.backgroundId)) {
            if (!fileExists || !fileExists(*path)) {
                options.backgroundId = QString::fromLatin1(kDefaultCardBackgroundId);
                options.backgroundLuminance.reset();
            }
        } else if (options.backgroundId && !shareBackgroundById(options.backgroundId)) {
            options.backgroundId = QString::fromLatin1(kDefaultCardBackgroundId);
        }
        // These fallbacks repeat the member initialisers of MushafCardOptions, so a new default
        // must be set in both places.
        options.dim = numberOf(object, "dim").value_or(0.45);
        options.scale = numberOf(object, "scale").value_or(0.92);
        options.showCaption = boolOf(object, "caption", true);
        options.showMarker = boolOf(object, "marker", true);
        options.showMark = boolOf(object, "mark", true);
        options.showHeader = boolOf(object, "header", false);
        options.shape = MushafCardShape::square;
        return options;
    } catch (const Malformed&) {
        return std::nullopt;
    }
}

} // namespace sq
