// The strict reading of the geometry asset from a parsed tree: one missing required key or value
// of another type anywhere fails the whole file, so a half-understood map is never served. The
// asset itself is read from its text (libyan_mushaf_map_reader.cpp) by these same rules; this
// reading is the one it is checked against.

#include "data/mushaf_geometry/libyan_mushaf_map.h"

#include "core/json/json_value.h"

namespace sq {

namespace {

// Being noreturn, it lets optionalInt end on this call without a return statement.
[[noreturn]] void wrongType(QLatin1StringView key, const JsonValue& value, const char* expected)
{
    throw JsonFormatError(QStringLiteral("\"%1\": expected %2, got %3")
                              .arg(key, QLatin1StringView(expected), JsonValue::typeName(value.type())));
}

// An optional member: absent or null gives null; any other type than the one asked is a fault.
const JsonValue* optionalMember(const JsonValue& object, QLatin1StringView key)
{
    const JsonValue& value = object[key];
    return value.isNull() ? nullptr : &value;
}

// A null result passes on to readElements, which turns it into an empty list, so "segments": null
// reads the same as no "segments" at all.
const JsonArray* optionalArray(const JsonValue& object, QLatin1StringView key)
{
    const JsonValue* value = optionalMember(object, key);
    if (!value)
        return nullptr;
    if (!value->isArray())
        wrongType(key, *value, "an array");
    return value->toArray();
}

std::optional<int> optionalInt(const JsonValue& object, QLatin1StringView key)
{
    const JsonValue* value = optionalMember(object, key);
    if (!value)
        return std::nullopt;
    // A member that is present but not an integer is a fault, whereas an absent one is simply no
    // value.
    if (const std::optional<int> n = value->toInt())
        return n;
    wrongType(key, *value, "an integer");
}

std::optional<bool> optionalBool(const JsonValue& object, QLatin1StringView key)
{
    const JsonValue* value = optionalMember(object, key);
    if (!value)
        return std::nullopt;
    if (!value->isBool())
        wrongType(key, *value, "a boolean");
    return value->toBool();
}

std::optional<QString> optionalString(const JsonValue& object, QLatin1StringView key)
{
    const JsonValue* value = optionalMember(object, key);
    if (!value)
        return std::nullopt;
    if (!value->isString())
        wrongType(key, *value, "a string");
    return value->toString();
}

// Reads every element of an array, naming the failing element in the error.
template <class T, class Read>
QList<T> readElements(const JsonArray* array, QLatin1StringView key, Read read)
{
    QList<T> out;
    if (!array)
        return out;
    out.reserve(array->size());
    // Declared outside the try so that the handler can still name the element that failed.
    qsizetype i = 0;
    try {
        for (; i < array->size(); ++i)
            out.append(read(array->at(i)));
    } catch (const JsonFormatError& error) {
        // Nested arrays each add their own step as the error climbs, giving a path such as
        // ayahs[7]: regions[1]: segments[0]: polygon[2]: a point needs two numbers. The inner
        // message is inserted last, so a placeholder in it would not be filled by a later
        // argument.
        throw JsonFormatError(QStringLiteral("%1[%2]: %3").arg(key).arg(i).arg(error.message()));
    }
    return out;
}

// The object readers call this before they look up any key, so a value of the wrong shape is
// reported as such and not as a missing member.
void requireObject(const JsonValue& value)
{
    if (!value.isObject())
        throw JsonFormatError(QStringLiteral("expected an object, got %1").arg(JsonValue::typeName(value.type())));
}

QPointF readPoint(const JsonValue& value)
{
    if (!value.isArray())
        throw JsonFormatError(QStringLiteral("a point: expected an array, got %1").arg(JsonValue::typeName(value.type())));
    // Only the first two elements are read: [0.1, 0.2, 5] gives (0.1, 0.2). The numbers are not
    // checked against the 0 to 1 range.
    const std::optional<double> x = value.doubleAt(0);
    const std::optional<double> y = value.doubleAt(1);
    if (!x || !y)
        throw JsonFormatError(QStringLiteral("a point needs two numbers"));
    return {*x, *y};
}

LibyanPageMetrics readMetrics(const JsonValue& value)
{
    requireObject(value);
    // The order must match the fields of LibyanPageMetrics. Braces evaluate from left to right, so
    // a faulty page is reported before a faulty width or height.
    return {value.requireInt(u"page"), value.requireInt(u"width"), value.requireInt(u"height")};
}

} // namespace

LibyanRegionSegment LibyanRegionSegment::fromJson(const JsonValue& json)
{
    requireObject(json);
    // The polygon is read in its own statement, so its faults surface before those of "kind".
    // Without a polygon the segment is empty and its bounds are the zero rectangle.
    QList<QPointF> polygon = readElements<QPointF>(optionalArray(json, QLatin1StringView("polygon")),
                                                   QLatin1StringView("polygon"), readPoint);
    return LibyanRegionSegment(std::move(polygon), optionalString(json, QLatin1StringView("kind")));
}

LibyanPageRegion LibyanPageRegion::fromJson(const JsonValue& json)
{
    requireObject(json);
    LibyanPageRegion region;
    region.page = json.requireInt(u"page");
    region.segments = readElements<LibyanRegionSegment>(optionalArray(json, QLatin1StringView("segments")),
                                                        QLatin1StringView("segments"),
                                                        &LibyanRegionSegment::fromJson);
    return region;
}

LibyanCanonicalAyah LibyanCanonicalAyah::fromJson(const JsonValue& json)
{
    requireObject(json);
    return {json.requireInt(u"surah"), json.requireInt(u"ayah")};
}

LibyanAyahRegion LibyanAyahRegion::fromJson(const JsonValue& json)
{
    requireObject(json);
    LibyanAyahRegion entry;
    entry.surah = json.requireInt(u"surah");
    entry.ayah = json.requireInt(u"ayah");
    // Required even when "regions" is present, and not compared with the pages given there.
    entry.page = json.requireInt(u"page");
    // Checked so that a file of another shape is refused, though the reader does not keep them.
    optionalInt(json, QLatin1StringView("printed_surah"));
    optionalInt(json, QLatin1StringView("printed_ayah"));
    readElements<LibyanCanonicalAyah>(optionalArray(json, QLatin1StringView("canonical_ayahs")),
                                      QLatin1StringView("canonical_ayahs"), &LibyanCanonicalAyah::fromJson);
    optionalString(json, QLatin1StringView("reconciliation_source"));
    optionalBool(json, QLatin1StringView("shared_print_region"));
    // An entry without regions is still found by its key, but the page index, built from regions,
    // does not list it.
    entry.regions = readElements<LibyanPageRegion>(optionalArray(json, QLatin1StringView("regions")),
                                                   QLatin1StringView("regions"), &LibyanPageRegion::fromJson);
    return entry;
}

LibyanMushafMap LibyanMushafMap::fromJson(const JsonValue& json)
{
    requireObject(json);
    // Static, so that the reference to it below stays valid. Both arms of the conditional are then
    // lvalues of one type, and meta is bound without a copy.
    static const JsonValue kEmptyObject = JsonObject();
    const JsonValue* metaMember = optionalMember(json, QLatin1StringView("meta"));
    if (metaMember && !metaMember->isObject())
        wrongType(QLatin1StringView("meta"), *metaMember, "an object");
    // With no meta the optional reads below find nothing, so the map is unverified and will not be
    // served.
    const JsonValue& meta = metaMember ? *metaMember : kEmptyObject;

    QHash<int, LibyanPageMetrics> metrics;
    // Only page_metrics is read inside this block, so its errors come out as meta.page_metrics[3]:
    // and so on, while those of "verified" and "ayah_count" carry no such prefix.
    try {
        const QList<LibyanPageMetrics> list = readElements<LibyanPageMetrics>(
            optionalArray(meta, QLatin1StringView("page_metrics")), QLatin1StringView("page_metrics"), readMetrics);
        // A page that occurs twice keeps its last metrics, because insert replaces the value of an
        // existing key.
        for (const LibyanPageMetrics& m : list)
            metrics.insert(m.page, m);
    } catch (const JsonFormatError& error) {
        throw JsonFormatError(QStringLiteral("meta.%1").arg(error.message()));
    }
    const bool verified = optionalBool(meta, QLatin1StringView("verified")).value_or(false);
    const std::optional<int> declared = optionalInt(meta, QLatin1StringView("ayah_count"));

    // Read whether or not the file is verified, so a malformed entry fails an unverified file as
    // well. Repeated keys stay in this list and are folded by the LibyanMushafMap constructor.
    const QList<LibyanAyahRegion> ayahs = readElements<LibyanAyahRegion>(
        optionalArray(json, QLatin1StringView("ayahs")), QLatin1StringView("ayahs"), &LibyanAyahRegion::fromJson);
    return LibyanMushafMap(verified, declared, std::move(metrics), ayahs);
}

} // namespace sq
