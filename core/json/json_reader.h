#pragma once

// Reads JSON text one token at a time, without building a tree: for a large asset whose reader
// keeps only part of what it reads, or turns it straight into its own values. It is exactly as
// strict as JsonValue::parse, which is built on it: the same UTF-8 rules, byte-order mark,
// limits, messages and error positions, and the first error in the text is the one reported.
//
// A reader walks the text forward only. next() steps to the following token; the current
// token's value is read with the accessors below. Once next() has given Error it gives Error
// again, with the reason in error().

#include "core/json/json_value.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QLatin1StringView>
#include <QtCore/QString>
#include <QtCore/QVarLengthArray>

namespace sq {

class JsonReader
{
public:
    enum class Token : quint8 {
        Error,
        End, // after the one value of the text, and nothing but space behind it
        BeginObject,
        EndObject,
        BeginArray,
        EndArray,
        Key, // an object member's name; its value follows
        Null,
        Bool,
        Integer, // written as an integer and fits 64 bits
        Double,
        String,
    };

    explicit JsonReader(QByteArrayView utf8, const JsonLimits& limits = {});

    Token next();
    Token token() const { return m_token; }
    // The objects and arrays open at the current token, counting one a Begin token opens and
    // not one an End token closes.
    int depth() const { return int(m_open.size()); }

    // Steps on until no more than `depth` containers are open: the rest of the value that
    // began at that depth is read (and checked) and thrown away. False on an error.
    bool skipToDepth(int depth);

    // Of the current token.
    bool boolean() const { return m_bool; }
    // Integer only.
    qint64 integer() const { return m_integer; }
    // Integer or Double.
    double number() const { return m_token == Token::Integer ? double(m_integer) : m_double; }
    // String or Key, escapes decoded.
    QString string() const;
    // String or Key, compared with an ASCII text without making a QString.
    bool stringIs(QLatin1StringView text) const;
    // The kind of value a value token starts (Null for a token that starts none).
    JsonValue::Type valueType() const;

    const JsonError& error() const { return m_error; }

private:
    enum class State : quint8 { Value, ObjectStart, ArrayStart, Key, AfterValue, AfterTop, Done, Failed };

    Token fail(const char* message, const uchar* at);
    Token readValue();
    Token readKey();
    Token afterValue();
    Token closed(Token token);
    Token readLiteral(const char* word, Token token, bool value);
    Token readNumber();
    bool readString();
    void skipSpace();

    const uchar* m_begin;
    const uchar* m_p;
    const uchar* m_end;
    int m_maxDepth;
    State m_state = State::Value;
    Token m_token = Token::Error;
    bool m_bool = false;
    bool m_escaped = false;
    qint64 m_integer = 0;
    double m_double = 0;
    // The current String or Key between its quotes.
    const uchar* m_textBegin = nullptr;
    const uchar* m_textEnd = nullptr;
    // True for an open object, false for an open array, innermost last.
    QVarLengthArray<bool, 32> m_open;
    JsonError m_error;
};

} // namespace sq
