/*
 * Builds a JsonValue tree by pulling tokens from a JsonReader. value() starts with the reader on a
 * value's first token and leaves it on the last one, and array() and object() call back into it
 * for what they hold. A failure travels up as an empty optional, while its message and position
 * stay in the reader, where parse() fetches them.
 */
#include "core/json/internal/json_parser.h"

#include "core/json/json_reader.h"

namespace sq::json_internal {

// Builds the tree from the reader's tokens. It recurses once a container, which the reader's
// depth ceiling keeps within a worker's stack.
class Parser
{
public:
    explicit Parser(JsonReader& reader) : m_reader(reader) {}

    // The value whose first token is the current one.
    std::optional<JsonValue> value()
    {
        using Token = JsonReader::Token;
        switch (m_reader.token()) {
        case Token::Null: return JsonValue();
        case Token::Bool: return JsonValue(m_reader.boolean());
        case Token::Integer: return JsonValue(m_reader.integer());
        case Token::Double: return JsonValue(m_reader.number());
        case Token::String: return JsonValue(m_reader.string());
        case Token::BeginArray: return array();
        case Token::BeginObject: return object();
        default: return std::nullopt;
        }
    }

private:
    std::optional<JsonValue> array()
    {
        JsonArray array;
        while (m_reader.next() != JsonReader::Token::EndArray) {
            // An Error token lands here too; value() turns it into an empty result, which ends the
            // loop.
            std::optional<JsonValue> item = value();
            if (!item)
                return std::nullopt;
            array.append(std::move(*item));
        }
        return JsonValue(std::move(array));
    }

    std::optional<JsonValue> object()
    {
        std::vector<JsonObject::Member> members;
        while (m_reader.next() == JsonReader::Token::Key) {
            // Copied before next(), which moves the reader off the key's text.
            QString key = m_reader.string();
            m_reader.next();
            std::optional<JsonValue> member = value();
            if (!member)
                return std::nullopt;
            members.emplace_back(std::move(key), std::move(*member));
        }
        if (m_reader.token() != JsonReader::Token::EndObject)
            return std::nullopt;
        return JsonValue(JsonObject::fromMembers(std::move(members)));
    }

    JsonReader& m_reader;
};

std::optional<JsonValue> parse(QByteArrayView utf8, JsonError* error, const JsonLimits& limits)
{
    JsonReader reader(utf8, limits);
    reader.next();
    std::optional<JsonValue> value = Parser(reader).value();
    // Only one value is allowed: after "1 2" this call fails and the tree for 1 is dropped.
    if (value && reader.next() != JsonReader::Token::End)
        value.reset();
    if (error)
        *error = value ? JsonError() : reader.error();
    return value;
}

} // namespace sq::json_internal
