/*
 * Reads JSON text as a stream of tokens, one per next() call, without building a tree. m_state
 * holds what may come next and m_open one flag per open container, true for an object. A value
 * that ends goes through closed(), which picks the next state from m_open, and a fault goes
 * through fail(), after which next() keeps returning Error. Strings are checked when their token
 * is read but decoded only when string() is asked for, from pointers into the caller's bytes, so
 * those bytes must outlive the reader.
 */
#include "core/json/json_reader.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace sq {

namespace {

// Readers that recurse into what they read (the tree parser) would overflow a worker's stack
// long before any real document needs more.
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

// Where and why a string is refused.
struct StringFault
{
    const char* message = nullptr;
    const uchar* at = nullptr;
};

// The length of the UTF-8 sequence at `p` (a lead byte >= 0x80), or 0 when it is not valid.
int utf8SequenceLength(const uchar* p, const uchar* end)
{
    const uchar lead = *p;
    int length = 0;
    // These bounds apply to the second byte alone, the only one whose range depends on the lead.
    // E0 9F BF, for example, would spell U+07FF, which fits in two bytes, and is refused because
    // 0x9F is below 0xA0.
    uchar low = 0x80;
    uchar high = 0xBF;
    // 0x80 to 0xBF cannot start a sequence, and 0xC0 or 0xC1 could only start an overlong form of
    // an ASCII character, so the two-byte range begins at 0xC2.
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
        return 0;
    }
    if (end - p < length)
        return 0;
    if (p[1] < low || p[1] > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    }
    return length;
}

bool readHex4(const uchar*& p, const uchar* end, char16_t* unit)
{
    if (end - p < 4)
        return false;
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexValue(p[i]);
        if (digit < 0)
            return false;
        value = value * 16 + digit;
    }
    p += 4;
    *unit = char16_t(value);
    return true;
}

// One escape at `p` (its backslash): checked, stepped over and, with `out`, decoded.
bool readEscape(const uchar*& p, const uchar* end, QString* out, StringFault* fault)
{
    // Faults in an escape are reported at its backslash, not where checking stopped; only input
    // that ends right after the backslash is reported at the end.
    const uchar* start = p;
    ++p; // backslash
    if (p == end) {
        *fault = {"unexpected end of input", p};
        return false;
    }
    char16_t unit = 0;
    switch (*p++) {
    case '"': unit = u'"'; break;
    case '\\': unit = u'\\'; break;
    case '/': unit = u'/'; break;
    case 'b': unit = u'\b'; break;
    case 'f': unit = u'\f'; break;
    case 'n': unit = u'\n'; break;
    case 'r': unit = u'\r'; break;
    case 't': unit = u'\t'; break;
    case 'u': {
        if (!readHex4(p, end, &unit)) {
            *fault = {"invalid \\u escape", start};
            return false;
        }
        if (QChar::isLowSurrogate(unit)) {
            *fault = {"lone surrogate in \\u escape", start};
            return false;
        }
        if (!QChar::isHighSurrogate(unit))
            break;
        char16_t low = 0;
        if (end - p < 2 || p[0] != '\\' || p[1] != 'u') {
            *fault = {"lone surrogate in \\u escape", start};
            return false;
        }
        p += 2;
        if (!readHex4(p, end, &low) || !QChar::isLowSurrogate(low)) {
            *fault = {"lone surrogate in \\u escape", start};
            return false;
        }
        if (out) {
            *out += QChar(unit);
            *out += QChar(low);
        }
        return true;
    }
    default: *fault = {"invalid escape", start}; return false;
    }
    if (out)
        *out += QChar(unit);
    return true;
}

// A string's body from `p` (just past its opening quote) up to its closing quote, which it
// returns; null on a fault. With `out`, the decoded text is appended to it.
const uchar* scanString(const uchar* p, const uchar* end, QString* out, bool* escaped, StringFault* fault)
{
    // Start of the plain bytes not yet copied out. For ab\ncd the backslash flushes ab,
    // readEscape() appends the newline, and the closing quote flushes cd. Flushes happen at ASCII
    // bytes, so no multi-byte sequence is cut in two.
    const uchar* segment = p;
    const auto flush = [&] {
        if (out)
            *out += QString::fromUtf8(reinterpret_cast<const char*>(segment), p - segment);
    };
    while (true) {
        if (p == end) {
            *fault = {"unexpected end of input", p};
            return nullptr;
        }
        const uchar c = *p;
        if (c == '"') {
            flush();
            return p;
        }
        if (c == '\\') {
            flush();
            *escaped = true;
            if (!readEscape(p, end, out, fault))
                return nullptr;
            segment = p;
            continue;
        }
        if (c < 0x20) {
            *fault = {"control character in string", p};
            return nullptr;
        }
        if (c < 0x80) {
            ++p;
            continue;
        }
        const int length = utf8SequenceLength(p, end);
        if (length == 0) {
            *fault = {"invalid UTF-8", p};
            return nullptr;
        }
        p += length;
    }
}

} // namespace

JsonReader::JsonReader(QByteArrayView utf8, const JsonLimits& limits)
    : m_begin(reinterpret_cast<const uchar*>(utf8.data()))
    , m_p(m_begin)
    , m_end(m_begin + utf8.size())
    , m_maxDepth(qBound(1, limits.maxDepth, kDepthCeiling))
{
    if (utf8.size() > limits.maxBytes) {
        m_error.message = QStringLiteral("input too large (%1 bytes, the limit is %2)").arg(utf8.size()).arg(limits.maxBytes);
        m_state = State::Failed;
        return;
    }
    // A leading UTF-8 byte order mark is skipped, but m_begin stays before it, so error offsets
    // count its three bytes.
    if (m_end - m_p >= 3 && m_p[0] == 0xEF && m_p[1] == 0xBB && m_p[2] == 0xBF)
        m_p += 3;
}

JsonReader::Token JsonReader::next()
{
    switch (m_state) {
    case State::Value: return readValue();
    case State::ObjectStart:
    case State::ArrayStart: {
        const bool object = m_state == State::ObjectStart;
        // Only a container that has just opened may close here without a value. After a comma,
        // afterValue() goes straight to readKey() or readValue(), so "[1,]" fails at the bracket.
        skipSpace();
        if (m_p < m_end && *m_p == (object ? '}' : ']')) {
            ++m_p;
            m_open.removeLast();
            return closed(object ? Token::EndObject : Token::EndArray);
        }
        return object ? readKey() : readValue();
    }
    case State::Key: return readKey();
    case State::AfterValue: return afterValue();
    case State::AfterTop:
        skipSpace();
        if (m_p != m_end)
            return fail("trailing data after the value", m_p);
        m_state = State::Done;
        return m_token = Token::End;
    case State::Done: return m_token = Token::End;
    case State::Failed: return m_token = Token::Error;
    }
    return m_token = Token::Error;
}

bool JsonReader::skipToDepth(int depth)
{
    while (this->depth() > depth) {
        // A failed reader closes no more containers, so without this return the loop would not
        // end.
        if (next() == Token::Error)
            return false;
    }
    return m_token != Token::Error;
}

QString JsonReader::string() const
{
    if (!m_escaped)
        return QString::fromUtf8(reinterpret_cast<const char*>(m_textBegin), m_textEnd - m_textBegin);
    QString text;
    bool escaped = false;
    StringFault fault;
    // The range includes the closing quote, because scanString() adds the last stretch of text and
    // succeeds only when it meets one.
    scanString(m_textBegin, m_textEnd + 1, &text, &escaped, &fault); // checked when it was read
    return text;
}

// Without escapes this compares raw bytes and builds no string. UTF-8 and Latin-1 agree only below
// 0x80, so the text passed in has to be ASCII.
bool JsonReader::stringIs(QLatin1StringView text) const
{
    if (m_escaped)
        return string() == text;
    return m_textEnd - m_textBegin == text.size() && std::memcmp(m_textBegin, text.data(), size_t(text.size())) == 0;
}

JsonValue::Type JsonReader::valueType() const
{
    switch (m_token) {
    case Token::BeginObject: return JsonValue::Type::Object;
    case Token::BeginArray: return JsonValue::Type::Array;
    case Token::Bool: return JsonValue::Type::Bool;
    case Token::Integer: return JsonValue::Type::Integer;
    case Token::Double: return JsonValue::Type::Double;
    case Token::String: return JsonValue::Type::String;
    // Null is also the answer for keys, closing tokens, End and Error, so check token() before
    // taking it for a null value.
    default: return JsonValue::Type::Null;
    }
}

JsonReader::Token JsonReader::fail(const char* message, const uchar* at)
{
    m_error.message = QString::fromLatin1(message);
    m_error.offset = at - m_begin;
    // Lines and columns are worked out only on failure. The column counts bytes from 1: for "{", a
    // line break, two spaces and a faulty x, the offset is 4 and the line starts at 2, so the
    // column is 4 - 2 + 1 = 3.
    m_error.line = 1;
    const uchar* lineStart = m_begin;
    for (const uchar* c = m_begin; c < at; ++c) {
        if (*c == '\n') {
            ++m_error.line;
            lineStart = c + 1;
        }
    }
    m_error.column = int(at - lineStart) + 1;
    m_state = State::Failed;
    return m_token = Token::Error;
}

void JsonReader::skipSpace()
{
    while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
        ++m_p;
}

JsonReader::Token JsonReader::readValue()
{
    skipSpace();
    if (m_p == m_end)
        return fail("unexpected end of input", m_p);
    switch (*m_p) {
    case '{':
    case '[': {
        const bool object = *m_p == '{';
        // Checked before the container is added, so a limit of 1 allows [1] and refuses the second
        // bracket of [[1]].
        if (m_open.size() >= m_maxDepth)
            return fail("nesting too deep", m_p);
        ++m_p;
        m_open.append(object);
        m_state = object ? State::ObjectStart : State::ArrayStart;
        return m_token = object ? Token::BeginObject : Token::BeginArray;
    }
    case '"':
        if (!readString())
            return Token::Error;
        return closed(Token::String);
    case 't': return readLiteral("true", Token::Bool, true);
    case 'f': return readLiteral("false", Token::Bool, false);
    case 'n': return readLiteral("null", Token::Null, false);
    default:
        if (*m_p == '-' || isDigit(*m_p))
            return readNumber();
        return fail("unexpected character", m_p);
    }
}

JsonReader::Token JsonReader::readKey()
{
    skipSpace();
    if (m_p == m_end)
        return fail("unexpected end of input", m_p);
    if (*m_p != '"')
        return fail("expected a string key", m_p);
    if (!readString())
        return Token::Error;
    skipSpace();
    if (m_p == m_end)
        return fail("unexpected end of input", m_p);
    if (*m_p != ':')
        return fail("expected ':'", m_p);
    // The colon is consumed with the key, so a Key token promises that one was there; the value
    // itself is unchecked until the next call.
    ++m_p;
    m_state = State::Value;
    return m_token = Token::Key;
}

JsonReader::Token JsonReader::afterValue()
{
    skipSpace();
    if (m_p == m_end)
        return fail("unexpected end of input", m_p);
    const bool object = m_open.last();
    if (*m_p == (object ? '}' : ']')) {
        ++m_p;
        m_open.removeLast();
        return closed(object ? Token::EndObject : Token::EndArray);
    }
    if (*m_p != ',')
        return fail(object ? "expected ',' or '}'" : "expected ',' or ']'", m_p);
    ++m_p;
    return object ? readKey() : readValue();
}

// A value ended with `token`: what may follow depends on what holds it.
JsonReader::Token JsonReader::closed(Token token)
{
    m_state = m_open.isEmpty() ? State::AfterTop : State::AfterValue;
    return m_token = token;
}

JsonReader::Token JsonReader::readLiteral(const char* word, Token token, bool value)
{
    const qsizetype length = qsizetype(qstrlen(word));
    // The length is compared first so that memcmp() stays inside the input. What follows the word
    // is left to the next call: "truex" yields Bool and then an error at x.
    if (m_end - m_p < length || std::memcmp(m_p, word, size_t(length)) != 0)
        return fail("unexpected character", m_p);
    m_p += length;
    m_bool = value;
    return closed(token);
}

bool JsonReader::readString()
{
    ++m_p; // opening quote
    m_escaped = false;
    StringFault fault;
    // Passing no output only checks the text and notes whether it has escapes; m_p moves on only
    // once the closing quote is found.
    const uchar* close = scanString(m_p, m_end, nullptr, &m_escaped, &fault);
    if (!close) {
        fail(fault.message, fault.at);
        return false;
    }
    m_textBegin = m_p;
    m_textEnd = close;
    m_p = close + 1;
    return true;
}

JsonReader::Token JsonReader::readNumber()
{
    // The grammar is walked by hand first, because from_chars() also takes forms that JSON
    // forbids, such as a leading zero.
    const uchar* start = m_p;
    if (*m_p == '-')
        ++m_p;
    if (m_p == m_end || !isDigit(*m_p))
        return fail("invalid number", start);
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
            return fail("invalid number", start);
        while (m_p < m_end && isDigit(*m_p))
            ++m_p;
    }
    if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
        integer = false;
        ++m_p;
        if (m_p < m_end && (*m_p == '+' || *m_p == '-'))
            negativeExponent = *m_p++ == '-';
        if (m_p == m_end || !isDigit(*m_p))
            return fail("invalid number", start);
        while (m_p < m_end && isDigit(*m_p))
            ++m_p;
    }
    // A leading zero followed by more digits ("012") is not JSON.
    if (m_p < m_end && isDigit(*m_p))
        return fail("invalid number", start);

    const auto* first = reinterpret_cast<const char*>(start);
    const auto* last = reinterpret_cast<const char*>(m_p);
    if (integer) {
        // from_chars() refuses 18446744073709551616, which is 2 to the power 64, and the same text
        // is then read again as a double.
        const auto [end, ec] = std::from_chars(first, last, m_integer);
        if (ec == std::errc() && end == last)
            return closed(Token::Integer);
        // Too big for 64 bits: kept as the nearest double.
    }
    const auto [end, ec] = std::from_chars(first, last, m_double);
    // Out of range can mean too large or too small, and the exponent's sign tells which: 1e-400
    // becomes 0.0, -1e-400 becomes -0.0, and 1e400 falls through to the error below.
    if (ec == std::errc::result_out_of_range && negativeExponent) {
        m_double = *first == '-' ? -0.0 : 0.0; // underflow reads as zero
        return closed(Token::Double);
    }
    if (ec != std::errc() || end != last || !std::isfinite(m_double))
        return fail("number out of range", start);
    return closed(Token::Double);
}

} // namespace sq
