/*
 * Reads the release notes from JSON into a list of releases, newest first, and answers which
 * release fits an installed version and which ones came before it. Loaded bytes go through parse
 * to fromJson, whose helpers throw on a value of the wrong type; parse turns that into an empty
 * catalogue. The sort and both queries rest on compareWhatsNewVersions, and latestFor also relies
 * on the order the sort leaves.
 */
#include "packages/whats_new/whats_new_catalogue.h"

#include "core/json/json_asset.h"

#include <algorithm>

namespace sq {

namespace {

struct ParsedVersion
{
    QList<qint64> numbers;
    std::optional<qint64> build;
};

// "1.4.x+27" gives the numbers 1, 4, 0 and the build 27: a piece that is no number counts as 0,
// while an unreadable build stays unset. An empty text gives the single number 0, since split
// returns at least one piece.
ParsedVersion parseVersion(const QString& text)
{
    ParsedVersion parsed;
    const QStringList pieces = text.trimmed().split(u'+');
    for (const QString& piece : pieces.first().split(u'.')) {
        bool ok = false;
        const qint64 number = piece.toLongLong(&ok);
        parsed.numbers << (ok ? number : 0);
    }
    if (pieces.size() >= 2) {
        bool ok = false;
        const qint64 build = pieces.at(1).toLongLong(&ok);
        if (ok)
            parsed.build = build;
    }
    return parsed;
}

// A text or null (empty); anything else is no catalogue.
QString textOrEmpty(const JsonObject& object, QAnyStringView key)
{
    const JsonValue& value = object.value(key);
    if (value.isNull())
        return {};
    if (!value.isString())
        throw JsonFormatError(QStringLiteral("a text was expected"));
    return *value.toString();
}

// The objects of an array or null; anything else is no catalogue.
QList<const JsonObject*> objectsOf(const JsonObject& object, QAnyStringView key)
{
    // The pointers lead into the given object, so they are valid only while it lives unchanged.
    QList<const JsonObject*> objects;
    const JsonValue& value = object.value(key);
    if (value.isNull())
        return objects;
    const JsonArray* array = value.toArray();
    if (!array)
        throw JsonFormatError(QStringLiteral("a list was expected"));
    for (const JsonValue& element : *array) {
        const JsonObject* item = element.toObject();
        if (!item)
            throw JsonFormatError(QStringLiteral("an object was expected"));
        objects << item;
    }
    return objects;
}

} // namespace

int compareWhatsNewVersions(const QString& a, const QString& b)
{
    const ParsedVersion left = parseVersion(a);
    const ParsedVersion right = parseVersion(b);
    // The shorter version is filled up with zeros, so "2.1" equals "2.1.0". Pieces compare as
    // numbers, which puts "1.10" after "1.9".
    const qsizetype length = std::max(left.numbers.size(), right.numbers.size());
    for (qsizetype i = 0; i < length; ++i) {
        const qint64 x = left.numbers.value(i, 0);
        const qint64 y = right.numbers.value(i, 0);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // The build decides only when both sides have one: "1.2+5" comes before "1.2+7", but equals
    // "1.2".
    if (!left.build || !right.build || *left.build == *right.build)
        return 0;
    return *left.build < *right.build ? -1 : 1;
}

WhatsNewItem WhatsNewItem::fromJson(const JsonObject& object)
{
    return {textOrEmpty(object, u"icon"), textOrEmpty(object, u"title"), textOrEmpty(object, u"subtitle"),
            textOrEmpty(object, u"body")};
}

QString WhatsNewRelease::label() const
{
    // Without a label of its own, "3.2.0+41" is shown as "3.2.0".
    return shownLabel ? *shownLabel : version.section(u'+', 0, 0);
}

WhatsNewRelease WhatsNewRelease::fromJson(const JsonObject& object)
{
    WhatsNewRelease release;
    release.version = textOrEmpty(object, u"version");
    if (!object.value(u"label").isNull())
        release.shownLabel = textOrEmpty(object, u"label");
    // A date of the wrong type throws here, which costs the whole catalogue and not just this
    // release.
    textOrEmpty(object, u"date"); // checked, not kept
    for (const JsonObject* item : objectsOf(object, u"items"))
        release.items << WhatsNewItem::fromJson(*item);
    return release;
}

WhatsNewCatalogue WhatsNewCatalogue::fromJson(const JsonValue& root)
{
    const JsonObject& object = root.asObject(u"the release notes");
    WhatsNewCatalogue catalogue;
    for (const JsonObject* entry : objectsOf(object, u"releases")) {
        WhatsNewRelease release = WhatsNewRelease::fromJson(*entry);
        // An entry without a version or without items is dropped quietly, and the others are kept.
        if (!release.version.isEmpty() && !release.items.isEmpty())
            catalogue.releases << std::move(release);
    }
    std::stable_sort(catalogue.releases.begin(), catalogue.releases.end(),
                     [](const WhatsNewRelease& a, const WhatsNewRelease& b) {
                         // Greater than zero puts the newest first. The sort is stable, so
                         // releases that compare equal keep their order from the file.
                         return compareWhatsNewVersions(a.version, b.version) > 0;
                     });
    return catalogue;
}

WhatsNewCatalogue WhatsNewCatalogue::parse(QByteArrayView bytes)
{
    try {
        return fromJson(JsonValue::parseOrThrow(bytes));
    } catch (...) {
        // A caller cannot tell a broken file from one without releases; both give an empty list.
        return {};
    }
}

QFuture<WhatsNewCatalogue> WhatsNewCatalogue::load(const QString& path)
{
    return JsonAsset::bytes(path)
        .then([](const QByteArray& bytes) { return parse(bytes); })
        .onFailed([] { return WhatsNewCatalogue{}; });
}

std::optional<WhatsNewRelease> WhatsNewCatalogue::latestFor(const QString& installed) const
{
    for (const WhatsNewRelease& release : releases) {
        // The first match is the newest because of the order. With 3.2, 3.1 and 3.0 listed, an
        // installed 3.1.5 passes over 3.2 and gets 3.1; an installed 2.9 gets none.
        if (compareWhatsNewVersions(release.version, installed) <= 0)
            return release;
    }
    return std::nullopt;
}

QList<WhatsNewRelease> WhatsNewCatalogue::before(const WhatsNewRelease& release) const
{
    QList<WhatsNewRelease> older;
    for (const WhatsNewRelease& other : releases) {
        // Strictly older, so the release itself and others that compare equal are left out. The
        // result stays newest first.
        if (compareWhatsNewVersions(other.version, release.version) < 0)
            older << other;
    }
    return older;
}

} // namespace sq
