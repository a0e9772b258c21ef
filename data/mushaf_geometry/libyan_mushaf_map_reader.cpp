// The geometry asset read straight from its text into the map, token by token. A parsed tree of
// the file would be some eleven times the text in small blocks, freed only once the map has
// been built among them, and its pages would stay with the process.
//
// The rules are those of the tree reading (libyan_mushaf_map_json.cpp), fault for fault: a
// member's value is checked as it is read, but its fault is kept until its object ends, since
// a later member of the same name replaces it; at the end the faults are raised in the order
// the tree reading asks for the members. The whole text is read before a fault of shape is
// raised, so a syntax error anywhere is the one reported, as a parse of the tree would.

#include "data/mushaf_geometry/libyan_mushaf_map.h"

#include "core/json/json_asset.h"
#include "core/json/json_reader.h"

#include <QtCore/QVarLengthArray>

#include <vector>

namespace sq {

namespace {

using Token = JsonReader::Token;

// A syntax error of the text; its reason is the reader's.
struct TextError
{
};

QString keyLabel(QLatin1StringView key)
{
    return QLatin1Char('"') + key + QLatin1Char('"');
}

// One member of an object as read so far: not seen, a value, or the fault its value raised.
template <class T>
struct Member
{
    explicit Member(const char* name) : key(name) {}

    const char* key;
    bool seen = false;
    T value{};
    QString fault;

    QLatin1StringView name() const { return QLatin1StringView(key); }

    // The value, or the kept fault raised with `prefix` before it.
    T take(QLatin1StringView prefix = {})
    {
        if (!fault.isEmpty())
            throw JsonFormatError(prefix + fault);
        return std::move(value);
    }
};

// A required integer: also a fault when missing.
int required(Member<int>& member)
{
    if (!member.seen)
        throw JsonFormatError(keyLabel(member.name()) + QStringLiteral(": expected an integer, missing"));
    return member.take();
}

template <class T>
QList<T> toList(std::vector<T>&& items)
{
    return QList<T>(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
}

struct Meta
{
    std::vector<LibyanPageMetrics> pageMetrics;
    bool verified = false;
    std::optional<int> declaredAyahCount;
};

class MapReader
{
public:
    explicit MapReader(QByteArrayView utf8) : m_reader(utf8, limits()) {}

    LibyanMushafMap read()
    {
        next();
        if (m_reader.token() != Token::BeginObject) {
            const JsonValue::Type type = m_reader.valueType();
            skipTo(0);
            next(); // nothing but space after the value
            throw JsonFormatError(QStringLiteral("expected an object, got %1").arg(JsonValue::typeName(type)));
        }
        Member<std::optional<Meta>> meta{"meta"};
        Member<std::vector<LibyanAyahRegion>> ayahs{"ayahs"};
        members([&] {
            return readInto(meta, [this] { return this->meta(); }) || readList(ayahs, &MapReader::ayah);
        });
        next(); // nothing but space after the value

        const Meta given = meta.take().value_or(Meta());
        QHash<int, LibyanPageMetrics> metrics;
        for (const LibyanPageMetrics& m : given.pageMetrics)
            metrics.insert(m.page, m);
        return LibyanMushafMap(given.verified, given.declaredAyahCount, std::move(metrics), toList(ayahs.take()));
    }

    const JsonError& error() const { return m_reader.error(); }

private:
    static JsonLimits limits()
    {
        JsonLimits limits;
        limits.maxBytes = JsonAsset::kMaxDecodedBytes;
        return limits;
    }

    Token next()
    {
        const Token token = m_reader.next();
        if (token == Token::Error)
            throw TextError();
        return token;
    }

    void skipTo(int depth)
    {
        if (!m_reader.skipToDepth(depth))
            throw TextError();
    }

    QString gotType() const { return JsonValue::typeName(m_reader.valueType()); }

    [[noreturn]] void wrongType(QLatin1StringView key, const char* expected) const
    {
        throw JsonFormatError(QStringLiteral("\"%1\": expected %2, got %3").arg(key, QLatin1StringView(expected), gotType()));
    }

    // Each member of the object whose BeginObject is the current token: `read` reads the value
    // of a member it knows and gives true; the others are read past. Ends on the EndObject.
    template <class Read>
    void members(Read read)
    {
        while (next() == Token::Key) {
            if (!read()) {
                const int depth = m_reader.depth();
                next();
                skipTo(depth);
            }
        }
    }

    // When the current key is the member's, reads the value after it with `read`. A fault of
    // shape is kept and the rest of the value read past; a later member of the name replaces
    // either.
    template <class T, class Read>
    bool readInto(Member<T>& member, Read read)
    {
        if (!m_reader.stringIs(member.name()))
            return false;
        const int depth = m_reader.depth();
        next();
        member.seen = true;
        member.fault.clear();
        try {
            member.value = read();
        } catch (const JsonFormatError& fault) {
            member.value = T{};
            member.fault = fault.message();
            skipTo(depth);
        }
        return true;
    }

    bool read(Member<int>& member)
    {
        return readInto(member, [&] { return requiredInt(member.name()); });
    }
    bool read(Member<std::optional<int>>& member)
    {
        return readInto(member, [&] { return optionalInt(member.name()); });
    }
    bool read(Member<std::optional<bool>>& member)
    {
        return readInto(member, [&] {
            return optional(member.name(), Token::Bool, "a boolean", [this] { return m_reader.boolean(); });
        });
    }
    bool read(Member<std::optional<QString>>& member)
    {
        return readInto(member, [&] {
            return optional(member.name(), Token::String, "a string", [this] { return m_reader.string(); });
        });
    }
    template <class T>
    bool readList(Member<std::vector<T>>& member, T (MapReader::*element)())
    {
        return readInto(member, [&] { return optionalList(member.name(), element); });
    }

    // The reads of one value at the current token, which they leave on the value's last token.

    void requireObject() const
    {
        if (m_reader.token() != Token::BeginObject)
            throw JsonFormatError(QStringLiteral("expected an object, got %1").arg(gotType()));
    }

    int requiredInt(QLatin1StringView key) const
    {
        if (m_reader.token() == Token::Integer) {
            const qint64 value = m_reader.integer();
            if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
                throw JsonFormatError(keyLabel(key) + QStringLiteral(": integer out of range"));
            return int(value);
        }
        throw JsonFormatError(keyLabel(key) + QStringLiteral(": expected an integer, got ") + gotType());
    }

    std::optional<int> optionalInt(QLatin1StringView key) const
    {
        if (m_reader.token() == Token::Null)
            return std::nullopt;
        if (m_reader.token() == Token::Integer) {
            const qint64 value = m_reader.integer();
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
                return int(value);
        }
        wrongType(key, "an integer");
    }

    // A value of the kind `wanted` (null reads as none), taken with `get`.
    template <class Get>
    auto optional(QLatin1StringView key, Token wanted, const char* expected, Get get) const -> std::optional<decltype(get())>
    {
        if (m_reader.token() == Token::Null)
            return std::nullopt;
        if (m_reader.token() != wanted)
            wrongType(key, expected);
        return get();
    }

    // An array of which every element is read with `element`; null reads as an empty one. A
    // fault in an element names it ("regions[2]: ...").
    template <class T>
    std::vector<T> optionalList(QLatin1StringView key, T (MapReader::*element)())
    {
        std::vector<T> out;
        if (m_reader.token() == Token::Null)
            return out;
        if (m_reader.token() != Token::BeginArray)
            wrongType(key, "an array");
        const int depth = m_reader.depth();
        try {
            while (next() != Token::EndArray)
                out.push_back((this->*element)());
        } catch (const JsonFormatError& fault) {
            const qsizetype index = qsizetype(out.size());
            skipTo(depth - 1);
            throw JsonFormatError(QStringLiteral("%1[%2]: %3").arg(key).arg(index).arg(fault.message()));
        }
        return out;
    }

    std::optional<Meta> meta()
    {
        if (m_reader.token() == Token::Null)
            return std::nullopt;
        if (m_reader.token() != Token::BeginObject)
            wrongType(QLatin1StringView("meta"), "an object");
        Member<std::vector<LibyanPageMetrics>> pageMetrics{"page_metrics"};
        Member<std::optional<bool>> verified{"verified"};
        Member<std::optional<int>> ayahCount{"ayah_count"};
        members([&] { return readList(pageMetrics, &MapReader::metrics) || read(verified) || read(ayahCount); });
        Meta meta;
        meta.pageMetrics = pageMetrics.take(QLatin1StringView("meta."));
        meta.verified = verified.take().value_or(false);
        meta.declaredAyahCount = ayahCount.take();
        return meta;
    }

    LibyanPageMetrics metrics()
    {
        requireObject();
        Member<int> page{"page"}, width{"width"}, height{"height"};
        members([&] { return read(page) || read(width) || read(height); });
        return {required(page), required(width), required(height)};
    }

    LibyanAyahRegion ayah()
    {
        requireObject();
        Member<int> surah{"surah"}, ayah{"ayah"}, page{"page"};
        Member<std::optional<int>> printedSurah{"printed_surah"}, printedAyah{"printed_ayah"};
        Member<std::vector<LibyanCanonicalAyah>> canonical{"canonical_ayahs"};
        Member<std::optional<QString>> source{"reconciliation_source"};
        Member<std::optional<bool>> shared{"shared_print_region"};
        Member<std::vector<LibyanPageRegion>> regions{"regions"};
        members([&] {
            return read(surah) || read(ayah) || read(page) || read(printedSurah) || read(printedAyah)
                || readList(canonical, &MapReader::canonicalAyah) || read(source) || read(shared)
                || readList(regions, &MapReader::region);
        });
        LibyanAyahRegion entry;
        entry.surah = required(surah);
        entry.ayah = required(ayah);
        entry.page = required(page);
        // Checked so that a file of another shape is refused, though the map does not keep them.
        printedSurah.take();
        printedAyah.take();
        canonical.take();
        source.take();
        shared.take();
        entry.regions = toList(regions.take());
        return entry;
    }

    LibyanCanonicalAyah canonicalAyah()
    {
        requireObject();
        Member<int> surah{"surah"}, ayah{"ayah"};
        members([&] { return read(surah) || read(ayah); });
        return {required(surah), required(ayah)};
    }

    LibyanPageRegion region()
    {
        requireObject();
        Member<int> page{"page"};
        Member<std::vector<LibyanRegionSegment>> segments{"segments"};
        members([&] { return read(page) || readList(segments, &MapReader::segment); });
        LibyanPageRegion region;
        region.page = required(page);
        region.segments = toList(segments.take());
        return region;
    }

    LibyanRegionSegment segment()
    {
        requireObject();
        Member<std::vector<QPointF>> polygon{"polygon"};
        Member<std::optional<QString>> kind{"kind"};
        members([&] { return readList(polygon, &MapReader::point) || read(kind); });
        QList<QPointF> points = toList(polygon.take());
        return LibyanRegionSegment(std::move(points), kind.take());
    }

    // [x, y], any values after the two numbers read past.
    QPointF point()
    {
        if (m_reader.token() != Token::BeginArray)
            throw JsonFormatError(QStringLiteral("a point: expected an array, got %1").arg(gotType()));
        const int depth = m_reader.depth();
        double xy[2] = {0, 0};
        for (double& coordinate : xy) {
            const Token token = next();
            if (token != Token::Integer && token != Token::Double)
                throw JsonFormatError(QStringLiteral("a point needs two numbers"));
            coordinate = m_reader.number();
        }
        skipTo(depth - 1);
        return {xy[0], xy[1]};
    }

    JsonReader m_reader;
};

} // namespace

LibyanMushafMap LibyanMushafMap::fromJsonText(QByteArrayView utf8)
{
    MapReader reader(utf8);
    try {
        return reader.read();
    } catch (const TextError&) {
        throw JsonFormatError(reader.error().toString());
    }
}

LibyanMushafMap parseLibyanMushafMap(const QByteArray& gzippedJson)
{
    // The name's ".gz" ending picks gzip.
    return LibyanMushafMap::fromJsonText(JsonAsset::inflate(QStringLiteral("mushaf_libya_ayah_regions.json.gz"), gzippedJson));
}

} // namespace sq
