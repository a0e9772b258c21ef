/*
 * Checks JsonValue as a parser, a tree of typed values and a writer. Most tests are tables that
 * give a JSON text with the value, or the message and position, expected from it; parsed() serves
 * the tests whose text is meant to be valid. One rule runs through them: a number written as an
 * integer and one written with a point or exponent stay different kinds, in parsing, access,
 * comparison and output. The accessors come in two forms, those that give none or a null pointer
 * on a wrong type and the require ones that throw JsonFormatError.
 */
#include "core/json/json_value.h"

#include <QtTest/QTest>

#include <cmath>

using sq::JsonArray;
using sq::JsonError;
using sq::JsonFormatError;
using sq::JsonLimits;
using sq::JsonObject;
using sq::JsonValue;

// Lets the enum be a column of test data. The macro has to stand outside any namespace, hence the
// full name and the place above the anonymous one.
Q_DECLARE_METATYPE(sq::JsonValue::Type)

namespace {

// On a fault this warns and returns a default JsonValue, so the caller goes on to a failed
// comparison instead of reading an empty optional.
JsonValue parsed(QByteArrayView text)
{
    JsonError error;
    std::optional<JsonValue> value = JsonValue::parse(text, &error);
    if (!value)
        qWarning() << "parse failed:" << error.toString();
    return value.value_or(JsonValue());
}

// Wraps the number 1 in the given count of containers: nested(2, '[', ']') is [[1]], and with
// braces it is {"k":{"k":1}}. Only the opening character is tested, to decide whether a key is
// needed.
QByteArray nested(int depth, char open, char close)
{
    QByteArray text;
    for (int i = 0; i < depth; ++i)
        text += open == '{' ? QByteArray("{\"k\":") : QByteArray(1, open);
    text += "1";
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

} // namespace

class JsonValueTest : public QObject
{
    Q_OBJECT

private slots:
    void keepsIntegersApartFromDoubles_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<JsonValue::Type>("type");
        QTest::addColumn<bool>("hasInt");
        QTest::addColumn<double>("number");

        using T = JsonValue::Type;
        QTest::newRow("3") << QByteArray("3") << T::Integer << true << 3.0;
        QTest::newRow("3.0") << QByteArray("3.0") << T::Double << false << 3.0;
        QTest::newRow("3e0") << QByteArray("3e0") << T::Double << false << 3.0;
        QTest::newRow("3E+0") << QByteArray("3E+0") << T::Double << false << 3.0;
        QTest::newRow("-12") << QByteArray("-12") << T::Integer << true << -12.0;
        // The sign of a zero is dropped with the integer kind; no negative zero is kept as a
        // double.
        QTest::newRow("-0") << QByteArray("-0") << T::Integer << true << 0.0;
        QTest::newRow("0.5") << QByteArray("0.5") << T::Double << false << 0.5;
        QTest::newRow("int max") << QByteArray("2147483647") << T::Integer << true << 2147483647.0;
        // The kind depends on the 64-bit range and toInt() on the range of int: 2147483648 is one
        // past the largest int, so it is an Integer for which toInt() gives none and toInt64()
        // gives a value.
        QTest::newRow("past int") << QByteArray("2147483648") << T::Integer << false << 2147483648.0;
        // This is 2^63, too large for qint64. It falls back to a double, which holds this power of
        // two exactly.
        QTest::newRow("past int64") << QByteArray("9223372036854775808") << T::Double << false << 9223372036854775808.0;
        // A number too small for a double becomes 0.0 and is accepted, whereas 1e400 in the next
        // table is refused as out of range.
        QTest::newRow("underflow") << QByteArray("1e-400") << T::Double << false << 0.0;
    }

    void keepsIntegersApartFromDoubles()
    {
        QFETCH(QByteArray, text);
        QFETCH(JsonValue::Type, type);
        QFETCH(bool, hasInt);
        QFETCH(double, number);

        const JsonValue value = parsed(text);
        QCOMPARE(value.type(), type);
        QCOMPARE(value.toInt().has_value(), hasInt);
        QCOMPARE(value.toDouble(), std::optional<double>(number));
        QCOMPARE(value.toInt64().has_value(), type == JsonValue::Type::Integer);
        // Written back, the value keeps its kind.
        QCOMPARE(JsonValue::parse(value.toJson())->type(), type);
    }

    // The position follows a rule: a text that ends too early is faulted one column past its last
    // byte, while a bad number, literal or escape is faulted where it begins. So [1,2 gives column
    // 5, but 1. gives column 1.
    void rejectsMalformedText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");

        QTest::newRow("empty") << QByteArray("") << "unexpected end of input" << 1 << 1;
        QTest::newRow("only space") << QByteArray("  \n") << "unexpected end of input" << 2 << 1;
        QTest::newRow("truncated array") << QByteArray("[1,2") << "unexpected end of input" << 1 << 5;
        QTest::newRow("truncated object") << QByteArray("{\"a\":1") << "unexpected end of input" << 1 << 7;
        QTest::newRow("truncated string") << QByteArray("[\"abc") << "unexpected end of input" << 1 << 6;
        // A literal cut short counts as a wrong character at its first letter, not as an early end
        // of input.
        QTest::newRow("truncated literal") << QByteArray("[tru") << "unexpected character" << 1 << 2;
        QTest::newRow("trailing comma") << QByteArray("[1,]") << "unexpected character" << 1 << 4;
        QTest::newRow("bare key") << QByteArray("{a:1}") << "expected a string key" << 1 << 2;
        QTest::newRow("no colon") << QByteArray("{\"a\" 1}") << "expected ':'" << 1 << 6;
        QTest::newRow("no comma") << QByteArray("[1 2]") << "expected ',' or ']'" << 1 << 4;
        QTest::newRow("leading zero") << QByteArray("[01]") << "invalid number" << 1 << 2;
        QTest::newRow("bare point") << QByteArray("1.") << "invalid number" << 1 << 1;
        QTest::newRow("bare exponent") << QByteArray("1e") << "invalid number" << 1 << 1;
        QTest::newRow("lone minus") << QByteArray("-") << "invalid number" << 1 << 1;
        QTest::newRow("plus sign") << QByteArray("+1") << "unexpected character" << 1 << 1;
        QTest::newRow("NaN") << QByteArray("NaN") << "unexpected character" << 1 << 1;
        QTest::newRow("overflow") << QByteArray("[1e400]") << "number out of range" << 1 << 2;
        QTest::newRow("trailing data") << QByteArray("[1] x") << "trailing data after the value" << 1 << 5;
        QTest::newRow("two values") << QByteArray("1 2") << "trailing data after the value" << 1 << 3;
        QTest::newRow("raw newline") << QByteArray("\"a\nb\"") << "control character in string" << 1 << 3;
        QTest::newRow("bad escape") << QByteArray("\"\\x\"") << "invalid escape" << 1 << 2;
        QTest::newRow("short \\u") << QByteArray("\"\\u12\"") << "invalid \\u escape" << 1 << 2;
        // A high surrogate needs a low one in the escape right after it; here an x follows. The
        // column is that of the backslash.
        QTest::newRow("lone high") << QByteArray("\"\\ud800x\"") << "lone surrogate in \\u escape" << 1 << 2;
        QTest::newRow("lone low") << QByteArray("\"\\udc00\"") << "lone surrogate in \\u escape" << 1 << 2;
        QTest::newRow("error on line 3") << QByteArray("[\n  1,\n  x]") << "unexpected character" << 3 << 3;
    }

    void rejectsMalformedText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        QFETCH(int, line);
        QFETCH(int, column);

        JsonError error;
        QVERIFY(!JsonValue::parse(text, &error));
        QCOMPARE(error.message, message);
        QCOMPARE(error.line, line);
        QCOMPARE(error.column, column);
        // The throwing form has to carry the same text as the error filled in above, position
        // included.
        try {
            JsonValue::parseOrThrow(text);
            QFAIL("no JsonFormatError");
        } catch (const JsonFormatError& thrown) {
            QCOMPARE(thrown.message(), error.toString());
        }
    }

    void validatesUtf8_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("decoded");

        QTest::newRow("arabic") << QByteArray("\"\xd8\xa8\xd8\xb3\xd9\x85\"") << true << QStringLiteral("بسم");
        QTest::newRow("four bytes") << QByteArray("\"\xf0\x9f\x98\x80\"") << true << QStringLiteral("😀");
        QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf\"a\"") << true << QStringLiteral("a");
        QTest::newRow("truncated sequence") << QByteArray("\"\xd8\"") << false << QString();
        // The text also lacks its closing quote, but the broken sequence is reported before the
        // early end.
        QTest::newRow("sequence cut by end") << QByteArray("\"\xe2\x82") << false << QString();
        // 0xC0 0xAF spells the slash, U+002F, in two bytes where one is enough; the next row does
        // so in three. UTF-8 allows only the shortest form.
        QTest::newRow("overlong slash") << QByteArray("\"\xc0\xaf\"") << false << QString();
        QTest::newRow("overlong three bytes") << QByteArray("\"\xe0\x80\xaf\"") << false << QString();
        // These bytes would be U+D800, half of a surrogate pair, which UTF-8 may not encode.
        QTest::newRow("encoded surrogate") << QByteArray("\"\xed\xa0\x80\"") << false << QString();
        // These bytes would be U+110000, the first number past the Unicode range.
        QTest::newRow("past U+10FFFF") << QByteArray("\"\xf4\x90\x80\x80\"") << false << QString();
        QTest::newRow("stray continuation") << QByteArray("\"\x80\"") << false << QString();
        QTest::newRow("0xFF") << QByteArray("\"\xff\"") << false << QString();
        // The bytes that follow an escape have to be checked too: 0xC3 opens a two-byte sequence,
        // and the quote after it cannot continue one.
        QTest::newRow("after an escape") << QByteArray("\"\\n\xc3\"") << false << QString();
    }

    void validatesUtf8()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QFETCH(QString, decoded);

        JsonError error;
        const std::optional<JsonValue> value = JsonValue::parse(text, &error);
        QCOMPARE(value.has_value(), valid);
        if (valid)
            QCOMPARE(value->toString(), std::optional<QString>(decoded));
        else
            QCOMPARE(error.message, QStringLiteral("invalid UTF-8"));
    }

    // The two surrogate escapes join into one character: 0x10000 + (0x3D << 10) + 0x200 is
    // U+1F600. Raw UTF-8 after the escapes is decoded into the same string.
    void decodesEscapes()
    {
        const JsonValue value = parsed("\"a\\u0628\\ud83d\\ude00\\n\\t\\\"\\\\\\/\xd9\x85\"");
        QCOMPARE(value.toString(), std::optional<QString>(QStringLiteral("aب😀\n\t\"\\/م")));
    }

    // Both limits are inclusive: a depth of 8 passes a limit of 8, and 5 bytes pass a limit of 5.
    // The number in the middle of nested() adds no depth.
    void limitsDepthAndSize_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("maxDepth");
        QTest::addColumn<qsizetype>("maxBytes");
        QTest::addColumn<QString>("message");

        QTest::newRow("arrays at the limit") << nested(8, '[', ']') << 8 << qsizetype(1000) << "";
        QTest::newRow("arrays past the limit") << nested(9, '[', ']') << 8 << qsizetype(1000) << "nesting too deep";
        QTest::newRow("objects at the limit") << nested(8, '{', '}') << 8 << qsizetype(1000) << "";
        QTest::newRow("objects past the limit") << nested(9, '{', '}') << 8 << qsizetype(1000) << "nesting too deep";
        // The size limit of 1048576 bytes lets these 200000 brackets through, so it is the depth
        // limit that has to stop them, at the 129th.
        QTest::newRow("hostile depth") << QByteArray(200000, '[') << 128 << qsizetype(1 << 20) << "nesting too deep";
        QTest::newRow("size at the limit") << QByteArray("[1,2]") << 8 << qsizetype(5) << "";
        // The size is that of the raw text, so even a space after the value counts.
        QTest::newRow("size past the limit") << QByteArray("[1,2] ") << 8 << qsizetype(5) << "input too large (6 bytes, the limit is 5)";
    }

    void limitsDepthAndSize()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, maxDepth);
        QFETCH(qsizetype, maxBytes);
        QFETCH(QString, message);

        JsonError error;
        const std::optional<JsonValue> value = JsonValue::parse(text, &error, JsonLimits{maxDepth, maxBytes});
        // A successful parse has to leave the message empty, since the rows at the limit expect an
        // empty string here.
        QCOMPARE(error.message, message);
        QCOMPARE(value.has_value(), message.isEmpty());
    }

    void typedAccessorsGiveNoneOnWrongType()
    {
        const JsonValue value = parsed(R"({"i":3,"d":3.0,"s":"x","b":true,"n":null,"a":[1,"2"],"o":{"k":1}})");

        QCOMPARE(value.intAt("i"), std::optional<int>(3));
        // The double 3.0 is not narrowed to an int, although the integer 3 is widened to a double
        // in the next check.
        QCOMPARE(value.intAt("d"), std::nullopt);
        QCOMPARE(value.doubleAt("i"), std::optional<double>(3.0));
        QCOMPARE(value.doubleAt(u"d"), std::optional<double>(3.0));
        QCOMPARE(value.stringAt("i"), std::nullopt);
        QCOMPARE(value.stringAt(QStringLiteral("s")), std::optional<QString>(QStringLiteral("x")));
        QCOMPARE(value.boolAt("s"), std::nullopt);
        QCOMPARE(value.boolAt("b"), std::optional<bool>(true));
        QCOMPARE(value.intAt("missing"), std::nullopt);
        // A member that is null is present: contains() tells it from a missing one, which intAt()
        // and its like answer with none.
        QVERIFY(value.contains("n"));
        QVERIFY(value["n"].isNull());
        QVERIFY(!value.contains("missing"));
        QCOMPARE(value.arrayAt("o"), nullptr);
        QCOMPARE(value.objectAt("a"), nullptr);
        QCOMPARE(value.arrayAt("a")->size(), 2);
        QCOMPARE(value["a"].intAt(0), std::optional<int>(1));
        QCOMPARE(value["a"].intAt(1), std::nullopt);
        QCOMPARE(value["a"].stringAt(1), std::optional<QString>(QStringLiteral("2")));
        // An index past the end or below zero gives none, as a missing key does.
        QCOMPARE(value["a"].intAt(7), std::nullopt);
        QCOMPARE(value["a"].intAt(-1), std::nullopt);
        QCOMPARE(value.intAt(0), std::nullopt); // an object has no elements
        QCOMPARE(value["o"]["k"].toInt(), std::optional<int>(1));
        // Indexing a string by key gives a value that can still be asked, so a chain of lookups
        // needs no check at each step.
        QCOMPARE(value["s"]["k"].toInt(), std::nullopt);
    }

    void requireNamesKeyAndType_data()
    {
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("message");

        QTest::newRow("double for integer") << "int d" << "\"d\": expected an integer, got a double";
        QTest::newRow("string for integer") << "int s" << "\"s\": expected an integer, got a string";
        // 4294967296 is 2^32: the type is right and only the range of int is exceeded, so the
        // message differs from that of a wrong type.
        QTest::newRow("past int") << "int big" << "\"big\": integer out of range";
        // A missing member is named as missing, while one that is there and null is reported as
        // "got null" in the next row.
        QTest::newRow("missing string") << "string gone" << "\"gone\": expected a string, missing";
        QTest::newRow("null for bool") << "bool n" << "\"n\": expected a boolean, got null";
        QTest::newRow("object for array") << "array o" << "\"o\": expected an array, got an object";
        QTest::newRow("whole value") << "asArray" << "the value: expected an array, got an object";
    }

    void requireNamesKeyAndType()
    {
        QFETCH(QString, read);
        QFETCH(QString, message);
        const JsonValue value = parsed(R"({"d":3.0,"s":"x","n":null,"o":{},"big":4294967296})");
        // The first word picks the call and the second is the key. "asArray" has no second word,
        // which is why only the final branch, where parts[1] is not read, may take it; a new kind
        // of read needs a branch before that one.
        const QStringList parts = read.split(u' ');
        try {
            if (parts[0] == u"int")
                value.requireInt(parts[1]);
            else if (parts[0] == u"string")
                value.requireString(parts[1]);
            else if (parts[0] == u"bool")
                value.requireBool(parts[1]);
            else if (parts[0] == u"array")
                value.requireArray(parts[1]);
            else
                value.asArray();
            QFAIL("no JsonFormatError");
        } catch (const JsonFormatError& error) {
            QCOMPARE(error.message(), message);
        }
        // The same members that fail as int or as integer give their value through the accessor of
        // the fitting type.
        QCOMPARE(value.requireInt64("big"), qint64(4294967296));
        QCOMPARE(value.requireDouble("d"), 3.0);
    }

    void laterRepeatedKeyWins_data()
    {
        QTest::addColumn<int>("otherKeys");
        QTest::newRow("small object") << 2;
        QTest::newRow("indexed object") << 30;
    }

    // The repeated key replaces the value but keeps the place of the first one. With two other
    // keys the text is {"a":1,"k0":0,"k1":1,"a":2}, which gives three members, "a" still first and
    // now 2.
    void laterRepeatedKeyWins()
    {
        QFETCH(int, otherKeys);
        QByteArray text = "{\"a\":1";
        for (int i = 0; i < otherKeys; ++i)
            text += ",\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i);
        text += ",\"a\":2}";
        const JsonValue value = parsed(text);
        QCOMPARE(value.size(), otherKeys + 1);
        QCOMPARE(value.intAt("a"), std::optional<int>(2));
        QCOMPARE(value.toObject()->keys().first(), QStringLiteral("a"));
    }

    void findsMembersOfLargeObjects()
    {
        QByteArray text = "{";
        // The keys go in from 999:1 down to 0:1, so the input order is not the sorted one. The
        // comma is left out after the last, because the next line starts with its own.
        for (int i = 999; i >= 0; --i)
            text += "\"" + QByteArray::number(i) + ":1\":" + QByteArray::number(i) + (i ? "," : "");
        // The last two keys sort differently in the two encodings: as UTF-8 the emoji (0xF0) comes
        // after U+FFFD (0xEF), but as UTF-16 its first unit 0xD83D comes before 0xFFFD. A search
        // that mixed the two orders could miss them.
        text += ",\"\xd8\xa8\":-1,\"\xf0\x9f\x98\x80\":-2,\"\xef\xbf\xbd\":-3}";
        const JsonValue value = parsed(text);
        QCOMPARE(value.size(), 1003);
        for (int i = 0; i < 1000; i += 37) {
            const QString key = QString::number(i) + QStringLiteral(":1");
            QCOMPARE(value.intAt(key), std::optional<int>(i));
            // The same key is looked up as UTF-16 and as UTF-8, and both must find the same
            // member.
            QCOMPARE(value.intAt(key.toUtf8().constData()), std::optional<int>(i));
        }
        QCOMPARE(value.intAt(u"ب"), std::optional<int>(-1));
        QCOMPARE(value.intAt("\xf0\x9f\x98\x80"), std::optional<int>(-2)); // UTF-8 key, UTF-16 index
        QCOMPARE(value.intAt(u"\uFFFD"), std::optional<int>(-3));
        QCOMPARE(value.intAt("1000:1"), std::nullopt);
        QCOMPARE(value.toObject()->keys().first(), QStringLiteral("999:1")); // input order kept
    }

    void writesJsonThatReadsBack()
    {
        JsonObject object{{QStringLiteral("z"), 3}, {QStringLiteral("a"), 3.0}};
        object.insert(QStringLiteral("text"), QStringLiteral("\"q\"\\ \n\x01 بسم"));
        object.insert(QStringLiteral("list"), JsonArray{true, nullptr, 0.1, 1e21, -7, "x"});
        // JSON has no way to write NaN, so the writer puts null in its place.
        object.insert(QStringLiteral("nan"), std::nan(""));
        const JsonValue value(object);

        const QByteArray text = value.toJson();
        // The double 3.0 keeps its point and 1e21 its exponent, and that is what makes them read
        // back as doubles. Quotes, backslashes and control characters are escaped, while the
        // Arabic letters stay raw UTF-8.
        QCOMPARE(text, QByteArray("{\"z\":3,\"a\":3.0,\"text\":\"\\\"q\\\"\\\\ \\n\\u0001 \xd8\xa8\xd8\xb3\xd9\x85\","
                                  "\"list\":[true,null,0.1,1e+21,-7,\"x\"],\"nan\":null}"));
        const JsonValue back = parsed(text);
        QCOMPARE(back["z"].type(), JsonValue::Type::Integer);
        QCOMPARE(back["a"].type(), JsonValue::Type::Double);
        QCOMPARE(back["list"][3].type(), JsonValue::Type::Double);
        QVERIFY(back["nan"].isNull());
        // NaN equals nothing, itself included, and the text holds null for it, so the member is
        // replaced before the two trees are compared.
        object.insert(QStringLiteral("nan"), nullptr);
        QVERIFY(back == JsonValue(object));
        QVERIFY(!(JsonValue(3) == JsonValue(3.0)));
    }

    void convertsToVariant()
    {
        const QVariant variant = parsed(R"({"i":3,"d":2.5,"a":[true,null],"s":"x"})").toVariant();
        const QVariantMap map = variant.toMap();
        // Even a small integer becomes a 64-bit one, so code that asks for the exact type must not
        // expect Int.
        QCOMPARE(map.value(QStringLiteral("i")).typeId(), QMetaType::LongLong);
        QCOMPARE(map.value(QStringLiteral("d")).typeId(), QMetaType::Double);
        QCOMPARE(map.value(QStringLiteral("a")).toList().size(), 2);
        QVERIFY(map.value(QStringLiteral("a")).toList().at(1).isNull());
        QCOMPARE(map.value(QStringLiteral("s")).toString(), QStringLiteral("x"));
    }
};

QTEST_GUILESS_MAIN(JsonValueTest)
#include "tst_json_value.moc"
