#pragma once

// A JSON value that remembers how a number was written: 3 is an integer, 3.0 and 3e0 are
// doubles, so a reader that needs a whole number can refuse the latter. Parsed from UTF-8
// with validation and with depth and size limits; typed accessors give none on a wrong type,
// and the require* ones raise JsonFormatError with a message that names the key.
//
// Values are immutable once built and cheap to copy (arrays and objects are shared), so a
// parsed value may be handed from a worker thread to the UI thread.

#include "core/platform/error.h"

#include <QtCore/QAnyStringView>
#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace sq {

class JsonArray;
class JsonObject;

namespace json_internal {
class Parser;
}

struct JsonLimits
{
    int maxDepth = 128;                     // arrays and objects inside one another
    qsizetype maxBytes = 256 * 1024 * 1024; // of the UTF-8 text
};

struct JsonError
{
    QString message; // short English text: "invalid UTF-8", "unexpected end of input"...
    qsizetype offset = -1; // byte offset in the input, -1 when none
    int line = 0;          // 1-based, from the offset
    int column = 0;        // 1-based, in bytes

    bool isError() const { return !message.isEmpty(); }
    // "invalid UTF-8 at line 2, column 7"
    QString toString() const;
};

// Malformed JSON, or a value of the wrong type where a reader requires one. An sq::Error, so
// it crosses futures and workers as itself.
SQ_DECLARE_ERROR(JsonFormatError);

class JsonValue
{
public:
    enum class Type { Null, Bool, Integer, Double, String, Array, Object };

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool value) : m_data(value) {}
    template<typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    JsonValue(T value)
    {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(qint64)) {
            if (value > T(std::numeric_limits<qint64>::max())) {
                m_data = double(value);
                return;
            }
        }
        m_data = qint64(value);
    }
    JsonValue(double value) : m_data(value) {}
    JsonValue(const QString& value) : m_data(value) {}
    JsonValue(QString&& value) : m_data(std::move(value)) {}
    JsonValue(const char* utf8) : m_data(QString::fromUtf8(utf8)) {}
    JsonValue(JsonArray array);
    JsonValue(JsonObject object);

    // Parses one JSON text (UTF-8; a leading byte-order mark is skipped). None on failure,
    // with the reason in `error`.
    static std::optional<JsonValue> parse(QByteArrayView utf8, JsonError* error = nullptr,
                                          const JsonLimits& limits = {});
    // The same, raising JsonFormatError with JsonError::toString() as its message.
    static JsonValue parseOrThrow(QByteArrayView utf8, const JsonLimits& limits = {});

    Type type() const { return Type(m_data.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isDouble() const { return type() == Type::Double; }
    bool isNumber() const { return isInteger() || isDouble(); }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }

    std::optional<bool> toBool() const;
    // Only a number written as an integer ("3", not "3.0" or "3e0") that fits.
    std::optional<int> toInt() const;
    std::optional<qint64> toInt64() const;
    // Any number.
    std::optional<double> toDouble() const;
    std::optional<QString> toString() const;
    // Null when the value is not an array / not an object.
    const JsonArray* toArray() const;
    const JsonObject* toObject() const;

    // Members and elements; a shared null value when missing or when this is no container.
    const JsonValue& operator[](QAnyStringView key) const;
    const JsonValue& operator[](qsizetype index) const;
    bool contains(QAnyStringView key) const;
    qsizetype size() const; // of an array or object, else 0

    // Typed reads of a member (object) or element (array): none when missing or of another type.
    std::optional<int> intAt(QAnyStringView key) const { return (*this)[key].toInt(); }
    std::optional<int> intAt(qsizetype index) const { return (*this)[index].toInt(); }
    std::optional<qint64> int64At(QAnyStringView key) const { return (*this)[key].toInt64(); }
    std::optional<double> doubleAt(QAnyStringView key) const { return (*this)[key].toDouble(); }
    std::optional<double> doubleAt(qsizetype index) const { return (*this)[index].toDouble(); }
    std::optional<bool> boolAt(QAnyStringView key) const { return (*this)[key].toBool(); }
    std::optional<QString> stringAt(QAnyStringView key) const { return (*this)[key].toString(); }
    std::optional<QString> stringAt(qsizetype index) const { return (*this)[index].toString(); }
    const JsonArray* arrayAt(QAnyStringView key) const { return (*this)[key].toArray(); }
    const JsonObject* objectAt(QAnyStringView key) const { return (*this)[key].toObject(); }

    // The same reads for required members: JsonFormatError ("\"surah\": expected an integer,
    // got a double") when missing or of another type.
    int requireInt(QAnyStringView key) const;
    qint64 requireInt64(QAnyStringView key) const;
    double requireDouble(QAnyStringView key) const;
    bool requireBool(QAnyStringView key) const;
    QString requireString(QAnyStringView key) const;
    const JsonArray& requireArray(QAnyStringView key) const;
    const JsonObject& requireObject(QAnyStringView key) const;
    // This value itself as an array / object, or JsonFormatError naming `what`.
    const JsonArray& asArray(QAnyStringView what = u"the value") const;
    const JsonObject& asObject(QAnyStringView what = u"the value") const;

    // Compact UTF-8 JSON. A double is always written with a fraction or an exponent, so it
    // reads back as a double; a non-finite double is written as null.
    QByteArray toJson() const;
    // qint64 for integers, double, bool, QString, QVariantList, QVariantMap, or a null QVariant.
    QVariant toVariant() const;
    // "an integer", "a double", "a string"...
    static QString typeName(Type type);

    // Strict: the integer 3 and the double 3.0 differ.
    bool operator==(const JsonValue& other) const;

private:
    std::variant<std::monostate, bool, qint64, double, QString, std::shared_ptr<const JsonArray>,
                 std::shared_ptr<const JsonObject>>
        m_data;
};

class JsonArray
{
public:
    using const_iterator = std::vector<JsonValue>::const_iterator;

    JsonArray() = default;
    JsonArray(std::initializer_list<JsonValue> values) : m_items(values) {}

    qsizetype size() const { return qsizetype(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    // A shared null value when out of range.
    const JsonValue& at(qsizetype index) const;
    const JsonValue& operator[](qsizetype index) const { return at(index); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

    void append(JsonValue value) { m_items.push_back(std::move(value)); }
    void reserve(qsizetype size) { m_items.reserve(size_t(size)); }

    bool operator==(const JsonArray& other) const { return m_items == other.m_items; }

private:
    std::vector<JsonValue> m_items;
};

class JsonObject
{
public:
    using Member = std::pair<QString, JsonValue>;
    using const_iterator = std::vector<Member>::const_iterator;

    JsonObject() = default;
    JsonObject(std::initializer_list<Member> members);

    qsizetype size() const { return qsizetype(m_members.size()); }
    bool isEmpty() const { return m_members.empty(); }
    bool contains(QAnyStringView key) const { return find(key) != nullptr; }
    // Null when missing.
    const JsonValue* find(QAnyStringView key) const;
    // A shared null value when missing.
    const JsonValue& value(QAnyStringView key) const;
    const JsonValue& operator[](QAnyStringView key) const { return value(key); }
    QStringList keys() const;
    // Members in the order they were written or inserted.
    const_iterator begin() const { return m_members.begin(); }
    const_iterator end() const { return m_members.end(); }

    // Replaces the value of a key that is already there (the later one wins, as in parsing).
    void insert(const QString& key, JsonValue value);

    // Order does not matter.
    bool operator==(const JsonObject& other) const;

private:
    friend class json_internal::Parser;

    // Takes members in input order; a repeated key keeps its first place and its last value.
    static JsonObject fromMembers(std::vector<Member>&& members);
    void indexLast();

    std::vector<Member> m_members;
    // Member positions sorted by key, kept once an object is big enough to need it.
    std::vector<qint32> m_sorted;
};

} // namespace sq
