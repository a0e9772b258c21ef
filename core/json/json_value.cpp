/*
 * Holds, reads, compares and writes JSON values that keep integers apart from doubles. Text goes
 * in through the parser in json_internal and comes back as a variant-based value, whose
 * alternative decides what each accessor gives. The optional accessors and the index operators
 * answer a wrong type or a missing member quietly, while the require and as functions turn the
 * same lookups into exceptions. Objects keep their members in input order and, past a small size,
 * a second list of positions sorted by key; lookups rely on that list covering all members, so
 * whatever adds a member must update it too. Writing and conversion to QVariant recurse through
 * arrays and objects.
 */
#include "core/json/json_value.h"

#include "core/json/internal/json_parser.h"

#include <QtCore/QLocale>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

// Objects this small are searched in order; bigger ones keep a sorted index.
constexpr qsizetype kLinearLookup = 8;

// Lookups that return a reference need something to refer to when nothing is found. This one
// object lives until the program ends, so such a reference stays valid even after the container it
// was asked of is gone. C++ makes its first construction safe across threads.
const JsonValue& nullValue()
{
    static const JsonValue value;
    return value;
}

QString keyLabel(QAnyStringView key)
{
    return QLatin1Char('"') + key.toString() + QLatin1Char('"');
}

// Builds messages such as "surah": expected an integer, got a double. A null `found` means the
// member is absent and gives "missing" instead. It never returns, so callers may dereference the
// value straight after the check that leads here.
[[noreturn]] void throwType(const QString& where, const char* expected, const JsonValue* found)
{
    const QString got = found ? QStringLiteral("got ") + JsonValue::typeName(found->type())
                              : QStringLiteral("missing");
    throw JsonFormatError(where + QStringLiteral(": expected ") + QLatin1StringView(expected)
                          + QStringLiteral(", ") + got);
}

void writeString(QByteArray& out, QStringView text)
{
    out += '"';
    const QByteArray utf8 = text.toUtf8(); // a lone surrogate becomes U+FFFD
    for (const char c : utf8) {
        // The cast matters where char is signed: bytes of a multi-byte UTF-8 sequence are 0x80 and
        // up, and as negative numbers they would pass the test for control characters below. As
        // unsigned values they are copied through unescaped.
        const auto byte = uchar(c);
        switch (byte) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[byte >> 4];
                out += hex[byte & 0xf];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// The type is the index of the active variant alternative, so within each case the matching
// accessor is sure to hold a value and is dereferenced unchecked. Keep the Type enum and the
// variant's alternatives in the same order, or these dereferences break.
void writeValue(QByteArray& out, const JsonValue& value)
{
    switch (value.type()) {
    case JsonValue::Type::Null: out += "null"; break;
    case JsonValue::Type::Bool: out += *value.toBool() ? "true" : "false"; break;
    case JsonValue::Type::Integer: out += QByteArray::number(*value.toInt64()); break;
    case JsonValue::Type::Double: {
        const double number = *value.toDouble();
        // JSON has no spelling for infinity or NaN, so this value does not read back as a double.
        if (!std::isfinite(number)) {
            out += "null";
            break;
        }
        // The shortest text that still reads back as exactly the same double. For 3.0 that is "3",
        // which would be parsed as an integer, so ".0" is added below; 1e+300 has an exponent and
        // stays as it is.
        const QByteArray text = QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
        out += text;
        if (!text.contains('.') && !text.contains('e'))
            out += ".0";
        break;
    }
    case JsonValue::Type::String: writeString(out, *value.toString()); break;
    case JsonValue::Type::Array: {
        out += '[';
        bool first = true;
        for (const JsonValue& item : *value.toArray()) {
            if (!first)
                out += ',';
            first = false;
            writeValue(out, item);
        }
        out += ']';
        break;
    }
    case JsonValue::Type::Object: {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : *value.toObject()) {
            if (!first)
                out += ',';
            first = false;
            writeString(out, key);
            out += ':';
            writeValue(out, member);
        }
        out += '}';
        break;
    }
    }
}

} // namespace

QString JsonError::toString() const
{
    // Without a position, line and column mean nothing, so the message stands alone.
    if (offset < 0)
        return message;
    return QStringLiteral("%1 at line %2, column %3").arg(message).arg(line).arg(column);
}

// The array is moved into a const shared block. Copies of the value share that block, and since
// nobody can change it through them, no copy on write is needed.
JsonValue::JsonValue(JsonArray array)
    : m_data(std::make_shared<const JsonArray>(std::move(array)))
{
}

JsonValue::JsonValue(JsonObject object)
    : m_data(std::make_shared<const JsonObject>(std::move(object)))
{
}

std::optional<JsonValue> JsonValue::parse(QByteArrayView utf8, JsonError* error, const JsonLimits& limits)
{
    return json_internal::parse(utf8, error, limits);
}

JsonValue JsonValue::parseOrThrow(QByteArrayView utf8, const JsonLimits& limits)
{
    JsonError error;
    std::optional<JsonValue> value = json_internal::parse(utf8, &error, limits);
    if (!value)
        throw JsonFormatError(error.toString());
    return std::move(*value);
}

std::optional<bool> JsonValue::toBool() const
{
    if (const bool* value = std::get_if<bool>(&m_data))
        return *value;
    return std::nullopt;
}

// Checks both ends of the int range before narrowing, so 3000000000 gives none rather than a
// wrapped number. A double gives none even when it is whole.
std::optional<int> JsonValue::toInt() const
{
    const qint64* value = std::get_if<qint64>(&m_data);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

std::optional<qint64> JsonValue::toInt64() const
{
    if (const qint64* value = std::get_if<qint64>(&m_data))
        return *value;
    return std::nullopt;
}

std::optional<double> JsonValue::toDouble() const
{
    if (const double* value = std::get_if<double>(&m_data))
        return *value;
    // An integer is accepted as a number too, but a double holds whole numbers exactly only up to
    // 2^53: 9007199254740993 comes out as 9007199254740992.
    if (const qint64* value = std::get_if<qint64>(&m_data))
        return double(*value);
    return std::nullopt;
}

std::optional<QString> JsonValue::toString() const
{
    if (const QString* value = std::get_if<QString>(&m_data))
        return *value;
    return std::nullopt;
}

// The pointer leads into the shared block and is owned by it: it stays valid as long as some copy
// of this value keeps the block alive.
const JsonArray* JsonValue::toArray() const
{
    const auto* value = std::get_if<std::shared_ptr<const JsonArray>>(&m_data);
    return value ? value->get() : nullptr;
}

const JsonObject* JsonValue::toObject() const
{
    const auto* value = std::get_if<std::shared_ptr<const JsonObject>>(&m_data);
    return value ? value->get() : nullptr;
}

const JsonValue& JsonValue::operator[](QAnyStringView key) const
{
    const JsonObject* object = toObject();
    return object ? object->value(key) : nullValue();
}

const JsonValue& JsonValue::operator[](qsizetype index) const
{
    const JsonArray* array = toArray();
    return array ? array->at(index) : nullValue();
}

// Tells a member that is present with the value null from one that is absent; operator[] gives a
// null value for both.
bool JsonValue::contains(QAnyStringView key) const
{
    const JsonObject* object = toObject();
    return object && object->contains(key);
}

qsizetype JsonValue::size() const
{
    if (const JsonArray* array = toArray())
        return array->size();
    if (const JsonObject* object = toObject())
        return object->size();
    return 0;
}

int JsonValue::requireInt(QAnyStringView key) const
{
    const JsonValue* member = toObject() ? toObject()->find(key) : nullptr;
    // An integer too big for int is tested first, because the type message would then read
    // "expected an integer, got an integer". With 3000000000 the error says it is out of range
    // instead.
    if (member && member->isInteger() && !member->toInt())
        throw JsonFormatError(keyLabel(key) + QStringLiteral(": integer out of range"));
    if (!member || !member->toInt())
        throwType(keyLabel(key), "an integer", member);
    return *member->toInt();
}

qint64 JsonValue::requireInt64(QAnyStringView key) const
{
    const JsonValue* member = toObject() ? toObject()->find(key) : nullptr;
    if (!member || !member->isInteger())
        throwType(keyLabel(key), "an integer", member);
    return *member->toInt64();
}

double JsonValue::requireDouble(QAnyStringView key) const
{
    // Accepts an integer as well as a double, so a file may write 3 where 3.0 is meant.
    const JsonValue* member = toObject() ? toObject()->find(key) : nullptr;
    if (!member || !member->isNumber())
        throwType(keyLabel(key), "a number", member);
    return *member->toDouble();
}

bool JsonValue::requireBool(QAnyStringView key) const
{
    const JsonValue* member = toObject() ? toObject()->find(key) : nullptr;
    if (!member || !member->isBool())
        throwType(keyLabel(key), "a boolean", member);
    return *member->toBool();
}

QString JsonValue::requireString(QAnyStringView key) const
{
    const JsonValue* member = toObject() ? toObject()->find(key) : nullptr;
    if (!member || !member->isString())
        throwType(keyLabel(key), "a string", member);
    return *member->toString();
}

// The reference points into data this value shares. Calling it on a temporary, such as the direct
// result of parseOrThrow, leaves the reference dangling once the statement ends.
const JsonArray& JsonValue::requireArray(QAnyStringView key) const
{
    const JsonValue* member = toObject() ? toObject()->find(key) : nullptr;
    if (!member || !member->isArray())
        throwType(keyLabel(key), "an array", member);
    return *member->toArray();
}

const JsonObject& JsonValue::requireObject(QAnyStringView key) const
{
    const JsonValue* member = toObject() ? toObject()->find(key) : nullptr;
    if (!member || !member->isObject())
        throwType(keyLabel(key), "an object", member);
    return *member->toObject();
}

// Checks this value itself rather than a member, so `what` is put into the message without the
// quotes a key gets.
const JsonArray& JsonValue::asArray(QAnyStringView what) const
{
    if (!isArray())
        throwType(what.toString(), "an array", this);
    return *toArray();
}

const JsonObject& JsonValue::asObject(QAnyStringView what) const
{
    if (!isObject())
        throwType(what.toString(), "an object", this);
    return *toObject();
}

QByteArray JsonValue::toJson() const
{
    QByteArray out;
    writeValue(out, *this);
    return out;
}

QVariant JsonValue::toVariant() const
{
    switch (type()) {
    case Type::Null: return QVariant();
    case Type::Bool: return *toBool();
    case Type::Integer: return *toInt64();
    case Type::Double: return *toDouble();
    case Type::String: return *toString();
    case Type::Array: {
        QVariantList list;
        list.reserve(toArray()->size());
        for (const JsonValue& item : *toArray())
            list.append(item.toVariant());
        return list;
    }
    case Type::Object: {
        // QVariantMap sorts by key, so the input order of the members is lost here.
        QVariantMap map;
        for (const auto& [key, member] : *toObject())
            map.insert(key, member.toVariant());
        return map;
    }
    }
    return QVariant();
}

QString JsonValue::typeName(Type type)
{
    switch (type) {
    case Type::Null: return QStringLiteral("null");
    case Type::Bool: return QStringLiteral("a boolean");
    case Type::Integer: return QStringLiteral("an integer");
    case Type::Double: return QStringLiteral("a double");
    case Type::String: return QStringLiteral("a string");
    case Type::Array: return QStringLiteral("an array");
    case Type::Object: return QStringLiteral("an object");
    }
    return QString();
}

bool JsonValue::operator==(const JsonValue& other) const
{
    if (type() != other.type())
        return false;
    // Arrays and objects are compared by content. Comparing the variants directly would compare
    // the shared pointers, and two equal arrays parsed separately would differ.
    switch (type()) {
    case Type::Array: return *toArray() == *other.toArray();
    case Type::Object: return *toObject() == *other.toObject();
    default: return m_data == other.m_data;
    }
}

const JsonValue& JsonArray::at(qsizetype index) const
{
    if (index < 0 || index >= size())
        return nullValue();
    return m_items[size_t(index)];
}

JsonObject::JsonObject(std::initializer_list<Member> members)
{
    for (const Member& member : members)
        insert(member.first, member.second);
}

// The result points into the member vector, so a later insert that makes the vector grow
// invalidates it.
const JsonValue* JsonObject::find(QAnyStringView key) const
{
    // An empty index means the object is still small enough to scan. QAnyStringView::equal
    // compares across encodings without converting the key.
    if (m_sorted.empty()) {
        for (const Member& member : m_members) {
            if (QAnyStringView::equal(key, member.first))
                return &member.second;
        }
        return nullptr;
    }
    // The index is ordered by UTF-16 code units, so the key is compared in UTF-16 too.
    QString converted;
    const QStringView wanted = key.visit([&converted](auto view) -> QStringView {
        if constexpr (std::is_same_v<decltype(view), QStringView>) {
            return view;
        } else {
            converted = view.toString();
            return QStringView(converted);
        }
    });
    // Finds the first position whose key is not less than the wanted one. That may be a greater
    // key or the end, hence the equality check that follows.
    const auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), wanted, [this](qint32 index, QStringView value) {
        return QStringView(m_members[size_t(index)].first).compare(value) < 0;
    });
    if (it != m_sorted.end() && QStringView(m_members[size_t(*it)].first) == wanted)
        return &m_members[size_t(*it)].second;
    return nullptr;
}

const JsonValue& JsonObject::value(QAnyStringView key) const
{
    const JsonValue* found = find(key);
    return found ? *found : nullValue();
}

QStringList JsonObject::keys() const
{
    QStringList keys;
    keys.reserve(size());
    for (const Member& member : m_members)
        keys.append(member.first);
    return keys;
}

void JsonObject::insert(const QString& key, JsonValue value)
{
    // The search comes first to keep keys unique, which the index and operator== depend on.
    // Replacing a value in place leaves key and position alone, so the index needs no update.
    if (const JsonValue* existing = find(key)) {
        *const_cast<JsonValue*>(existing) = std::move(value);
        return;
    }
    m_members.emplace_back(key, std::move(value));
    indexLast();
}

// Takes the whole list at once, so a big object is sorted once instead of being searched and
// indexed again for each member. Only when a key repeats does it fall back to inserting one by
// one.
JsonObject JsonObject::fromMembers(std::vector<Member>&& members)
{
    JsonObject object;
    object.m_members = std::move(members);
    const size_t count = object.m_members.size();
    bool repeated = false;
    if (qsizetype(count) <= kLinearLookup) {
        for (size_t i = 1; i < count && !repeated; ++i) {
            for (size_t j = 0; j < i && !repeated; ++j)
                repeated = object.m_members[i].first == object.m_members[j].first;
        }
    } else {
        object.m_sorted.resize(count);
        for (size_t i = 0; i < count; ++i)
            object.m_sorted[i] = qint32(i);
        std::sort(object.m_sorted.begin(), object.m_sorted.end(), [&object](qint32 a, qint32 b) {
            return QStringView(object.m_members[size_t(a)].first).compare(object.m_members[size_t(b)].first) < 0;
        });
        // After sorting, equal keys are neighbours, so comparing each with the one before finds
        // any repeat.
        for (size_t i = 1; i < count && !repeated; ++i)
            repeated = object.m_members[size_t(object.m_sorted[i])].first == object.m_members[size_t(object.m_sorted[i - 1])].first;
    }
    if (!repeated)
        return object;
    // Inserting in input order settles repeats: a=1, b=2, a=3 becomes a=3, b=2. The index built
    // above refers to the old positions and is dropped with the old object.
    JsonObject merged;
    for (Member& member : object.m_members)
        merged.insert(member.first, std::move(member.second));
    return merged;
}

// Must run after each new member is appended. Up to eight members nothing is kept; the ninth
// builds the index for all of them, and later ones are slotted in singly.
void JsonObject::indexLast()
{
    if (size() <= kLinearLookup)
        return;
    if (m_sorted.empty()) {
        m_sorted.resize(m_members.size());
        for (size_t i = 0; i < m_members.size(); ++i)
            m_sorted[i] = qint32(i);
        std::sort(m_sorted.begin(), m_sorted.end(), [this](qint32 a, qint32 b) {
            return QStringView(m_members[size_t(a)].first).compare(m_members[size_t(b)].first) < 0;
        });
        return;
    }
    // Members are only ever appended, so the positions already in the index stay right. The new
    // one is not in it yet, so the search runs over the older keys, which are still sorted.
    const qint32 last = qint32(m_members.size() - 1);
    const QStringView key(m_members.back().first);
    const auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), key, [this](qint32 index, QStringView value) {
        return QStringView(m_members[size_t(index)].first).compare(value) < 0;
    });
    m_sorted.insert(it, last);
}

bool JsonObject::operator==(const JsonObject& other) const
{
    if (size() != other.size())
        return false;
    // Keys are unique within an object, so with equal sizes, finding each of our members in the
    // other one is enough; no check the other way is needed.
    for (const Member& member : m_members) {
        const JsonValue* theirs = other.find(member.first);
        if (!theirs || !(*theirs == member.second))
            return false;
    }
    return true;
}

} // namespace sq
