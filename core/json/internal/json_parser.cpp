#include "core/json/internal/json_parser.h"

#include <charconv>
#include <cmath>

namespace sq::json_internal {

namespace {

// Deep recursion would overflow a worker's stack long before any real document needs it.
constexpr int kDepthCeiling = 1000;

bool isDigit(uchar c)
{
    return c >= '0' && c <= '9';
}

int hexValue(uchar c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

class Parser
{
public:
    Parser(QByteArrayView input, const JsonLimits& limits)
        : m_begin(reinterpret_cast<const uchar*>(input.data()))
        , m_p(m_begin)
        , m_end(m_begin + input.size())
        , m_maxDepth(qBound(1, limits.maxDepth, kDepthCeiling))
    {
    }

    std::optional<JsonValue> run()
    {
        if (m_end - m_p >= 3 && m_p[0] == 0xEF && m_p[1] == 0xBB && m_p[2] == 0xBF)
            m_p += 3;
        std::optional<JsonValue> value = parseValue(0);
        if (!value)
            return std::nullopt;
        skipSpace();
        if (m_p != m_end)
            return fail("trailing data after the value");
        return value;
    }

    JsonError error;

    std::nullopt_t fail(const char* message) { return failAt(message, m_p); }

    std::nullopt_t failAt(const char* message, const uchar* at)
    {
        if (error.isError())
            return std::nullopt;
        error.message = QString::fromLatin1(message);
        error.offset = at - m_begin;
        error.line = 1;
        const uchar* lineStart = m_begin;
        for (const uchar* c = m_begin; c < at; ++c) {
            if (*c == '\n') {
                ++error.line;
                lineStart = c + 1;
            }
        }
        error.column = int(at - lineStart) + 1;
        return std::nullopt;
    }

private:
    void skipSpace()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    std::optional<JsonValue> parseValue(int depth)
    {
        skipSpace();
        if (m_p == m_end)
            return fail("unexpected end of input");
        switch (*m_p) {
        case '{': return parseObject(depth + 1);
        case '[': return parseArray(depth + 1);
        case '"': {
            std::optional<QString> text = parseString();
            if (!text)
                return std::nullopt;
            return JsonValue(std::move(*text));
        }
        case 't': return parseLiteral("true", JsonValue(true));
        case 'f': return parseLiteral("false", JsonValue(false));
        case 'n': return parseLiteral("null", JsonValue());
        default:
            if (*m_p == '-' || isDigit(*m_p))
                return parseNumber();
            return fail("unexpected character");
        }
    }

    std::optional<JsonValue> parseLiteral(const char* word, JsonValue value)
    {
        const qsizetype length = qsizetype(qstrlen(word));
        if (m_end - m_p < length || memcmp(m_p, word, size_t(length)) != 0)
            return fail("unexpected character");
        m_p += length;
        return value;
    }

    std::optional<JsonValue> parseObject(int depth)
    {
        if (depth > m_maxDepth)
            return fail("nesting too deep");
        ++m_p; // '{'
        std::vector<JsonObject::Member> members;
        skipSpace();
        if (m_p < m_end && *m_p == '}') {
            ++m_p;
            return JsonValue(JsonObject());
        }
        while (true) {
            skipSpace();
            if (m_p == m_end)
                return fail("unexpected end of input");
            if (*m_p != '"')
                return fail("expected a string key");
            std::optional<QString> key = parseString();
            if (!key)
                return std::nullopt;
            skipSpace();
            if (m_p == m_end)
                return fail("unexpected end of input");
            if (*m_p != ':')
                return fail("expected ':'");
            ++m_p;
            std::optional<JsonValue> value = parseValue(depth);
            if (!value)
                return std::nullopt;
            members.emplace_back(std::move(*key), std::move(*value));
            skipSpace();
            if (m_p == m_end)
                return fail("unexpected end of input");
            if (*m_p == '}') {
                ++m_p;
                return JsonValue(JsonObject::fromMembers(std::move(members)));
            }
            if (*m_p != ',')
                return fail("expected ',' or '}'");
            ++m_p;
        }
    }

    std::optional<JsonValue> parseArray(int depth)
    {
        if (depth > m_maxDepth)
            return fail("nesting too deep");
        ++m_p; // '['
        JsonArray array;
        skipSpace();
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
            return JsonValue(std::move(array));
        }
        while (true) {
            std::optional<JsonValue> value = parseValue(depth);
            if (!value)
                return std::nullopt;
            array.append(std::move(*value));
            skipSpace();
            if (m_p == m_end)
                return fail("unexpected end of input");
            if (*m_p == ']') {
                ++m_p;
                return JsonValue(std::move(array));
            }
            if (*m_p != ',')
                return fail("expected ',' or ']'");
            ++m_p;
        }
    }

    // Checks one UTF-8 sequence at m_p (a lead byte >= 0x80) and steps over it.
    bool skipUtf8Sequence()
    {
        const uchar lead = *m_p;
        int length = 0;
        uchar low = 0x80;
        uchar high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0; // no overlong forms
            if (lead == 0xED)
                high = 0x9F; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F; // nothing past U+10FFFF
        } else {
            return false;
        }
        if (m_end - m_p < length)
            return false;
        if (m_p[1] < low || m_p[1] > high)
            return false;
        for (int i = 2; i < length; ++i) {
            if (m_p[i] < 0x80 || m_p[i] > 0xBF)
                return false;
        }
        m_p += length;
        return true;
    }

    std::optional<QString> parseString()
    {
        ++m_p; // opening quote
        const uchar* segment = m_p;
        QString text;
        bool escaped = false;
        while (true) {
            if (m_p == m_end)
                return fail("unexpected end of input");
            const uchar c = *m_p;
            if (c == '"') {
                const auto* start = reinterpret_cast<const char*>(segment);
                if (!escaped) {
                    ++m_p;
                    return QString::fromUtf8(start, m_p - 1 - segment);
                }
                text += QString::fromUtf8(start, m_p - segment);
                ++m_p;
                return text;
            }
            if (c == '\\') {
                text += QString::fromUtf8(reinterpret_cast<const char*>(segment), m_p - segment);
                escaped = true;
                if (!parseEscape(text))
                    return std::nullopt;
                segment = m_p;
                continue;
            }
            if (c < 0x20)
                return fail("control character in string");
            if (c < 0x80) {
                ++m_p;
                continue;
            }
            if (!skipUtf8Sequence())
                return fail("invalid UTF-8");
        }
    }

    bool readHex4(char16_t* unit)
    {
        if (m_end - m_p < 4)
            return false;
        int value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexValue(m_p[i]);
            if (digit < 0)
                return false;
            value = value * 16 + digit;
        }
        m_p += 4;
        *unit = char16_t(value);
        return true;
    }

    bool parseEscape(QString& text)
    {
        const uchar* start = m_p;
        ++m_p; // backslash
        if (m_p == m_end) {
            fail("unexpected end of input");
            return false;
        }
        const uchar c = *m_p++;
        switch (c) {
        case '"': text += QLatin1Char('"'); return true;
        case '\\': text += QLatin1Char('\\'); return true;
        case '/': text += QLatin1Char('/'); return true;
        case 'b': text += QLatin1Char('\b'); return true;
        case 'f': text += QLatin1Char('\f'); return true;
        case 'n': text += QLatin1Char('\n'); return true;
        case 'r': text += QLatin1Char('\r'); return true;
        case 't': text += QLatin1Char('\t'); return true;
        case 'u': break;
        default: failAt("invalid escape", start); return false;
        }
        char16_t unit = 0;
        if (!readHex4(&unit)) {
            failAt("invalid \\u escape", start);
            return false;
        }
        if (QChar::isLowSurrogate(unit)) {
            failAt("lone surrogate in \\u escape", start);
            return false;
        }
        if (QChar::isHighSurrogate(unit)) {
            char16_t low = 0;
            if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u') {
                failAt("lone surrogate in \\u escape", start);
                return false;
            }
            m_p += 2;
            if (!readHex4(&low) || !QChar::isLowSurrogate(low)) {
                failAt("lone surrogate in \\u escape", start);
                return false;
            }
            text += QChar(unit);
            text += QChar(low);
            return true;
        }
        text += QChar(unit);
        return true;
    }

    std::optional<JsonValue> parseNumber()
    {
        const uchar* start = m_p;
        if (*m_p == '-')
            ++m_p;
        if (m_p == m_end || !isDigit(*m_p))
            return failAt("invalid number", start);
        if (*m_p == '0') {
            ++m_p;
        } else {
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
        }
        bool integer = true;
        bool negativeExponent = false;
        if (m_p < m_end && *m_p == '.') {
            integer = false;
            ++m_p;
            if (m_p == m_end || !isDigit(*m_p))
                return failAt("invalid number", start);
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            integer = false;
            ++m_p;
            if (m_p < m_end && (*m_p == '+' || *m_p == '-'))
                negativeExponent = *m_p++ == '-';
            if (m_p == m_end || !isDigit(*m_p))
                return failAt("invalid number", start);
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
        }
        // A leading zero followed by more digits ("012") is not JSON.
        if (m_p < m_end && isDigit(*m_p))
            return failAt("invalid number", start);

        const auto* first = reinterpret_cast<const char*>(start);
        const auto* last = reinterpret_cast<const char*>(m_p);
        if (integer) {
            qint64 value = 0;
            const auto [end, ec] = std::from_chars(first, last, value);
            if (ec == std::errc() && end == last)
                return JsonValue(value);
            // Too big for 64 bits: kept as the nearest double.
        }
        double value = 0;
        const auto [end, ec] = std::from_chars(first, last, value);
        if (ec == std::errc::result_out_of_range && negativeExponent)
            return JsonValue(*first == '-' ? -0.0 : 0.0); // underflow reads as zero
        if (ec != std::errc() || end != last || !std::isfinite(value))
            return failAt("number out of range", start);
        return JsonValue(value);
    }

    const uchar* m_begin;
    const uchar* m_p;
    const uchar* m_end;
    int m_maxDepth;
};

std::optional<JsonValue> parse(QByteArrayView utf8, JsonError* error, const JsonLimits& limits)
{
    Parser parser(utf8, limits);
    std::optional<JsonValue> value;
    if (utf8.size() > limits.maxBytes) {
        parser.error.message = QStringLiteral("input too large (%1 bytes, the limit is %2)")
                                   .arg(utf8.size())
                                   .arg(limits.maxBytes);
    } else {
        value = parser.run();
    }
    if (error)
        *error = value ? JsonError() : parser.error;
    return value;
}

} // namespace sq::json_internal
