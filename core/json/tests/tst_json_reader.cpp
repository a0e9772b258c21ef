/*
 * Checks JsonReader, which hands out JSON one token at a time, by pulling tokens with next() and
 * reading the value that belongs to the current one. tokensOf() flattens a whole run into one line
 * of text, so a table row can state tokens, depths and the final fault together. Another table
 * runs the reader and JsonValue::parse over the same faulty text and requires the same error from
 * both. The remaining tests step by hand through skipToDepth() and stringIs(), which act on the
 * token read last.
 */
#include "core/json/json_reader.h"

#include <QtTest/QTest>

using sq::JsonError;
using sq::JsonLimits;
using sq::JsonReader;
using sq::JsonValue;
using Token = sq::JsonReader::Token;

namespace {

// Every token up to End or Error, one word each, with the depth after it: "{1 a:1 [2 3 ]1 }0 end".
QString tokensOf(QByteArrayView text, const JsonLimits& limits = {})
{
    JsonReader reader(text, limits);
    QStringList words;
    while (true) {
        const Token token = reader.next();
        QString word;
        switch (token) {
        // Error and End return from inside the switch, so neither word carries a depth.
        case Token::Error: return words.join(u' ') + QStringLiteral(" error: ") + reader.error().toString();
        case Token::End: words << QStringLiteral("end"); return words.join(u' ');
        case Token::BeginObject: word = QStringLiteral("{"); break;
        case Token::EndObject: word = QStringLiteral("}"); break;
        case Token::BeginArray: word = QStringLiteral("["); break;
        case Token::EndArray: word = QStringLiteral("]"); break;
        case Token::Key: word = reader.string() + u':'; break;
        case Token::Null: word = QStringLiteral("null"); break;
        case Token::Bool: word = reader.boolean() ? QStringLiteral("true") : QStringLiteral("false"); break;
        case Token::Integer: word = QString::number(reader.integer()); break;
        case Token::Double: word = QString::number(reader.number()) + u'd'; break;
        case Token::String: word = u'"' + reader.string() + u'"'; break;
        }
        // The depth follows the word with no space: 31 is the integer 3 at depth 1, and 12 is the
        // integer 1 at depth 2.
        words << word + QString::number(reader.depth());
    }
}

} // namespace

class JsonReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void givesTheTokensInTextOrder_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("tokens");

        QTest::newRow("scalar") << QByteArray(" 3 ") << "30 end";
        // -0 is an integer and prints as 0. The last number is 2^63, one past the largest qint64,
        // so it arrives as a double and is printed with six significant digits.
        QTest::newRow("integer and double kept apart") << QByteArray("[3, 3.0, 3e0, -0, 9223372036854775808]")
                                                       << "[1 31 3d1 3d1 01 9.22337e+18d1 ]0 end";
        QTest::newRow("nested") << QByteArray(R"({"a": [1, {"b": null}, []], "c": {}})")
                                << "{1 a:1 [2 12 {3 b:3 null3 }2 [3 ]2 ]1 c:1 {2 }1 }0 end";
        QTest::newRow("escapes decoded") << QByteArray(R"({"k\u0065y": "a\nb\u0628", "\"": true})")
                                         << "{1 key:1 \"a\nbب\"1 \":1 true1 }0 end";
        QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf[false]") << "[1 false1 ]0 end";
        // The tokens before a fault are given; the fault is the parser's, with its position.
        QTest::newRow("fault after tokens") << QByteArray("[1, {\"a\" 2}]")
                                            << "[1 11 {2 error: expected ':' at line 1, column 10";
        QTest::newRow("trailing data") << QByteArray("{} x") << "{1 }0 error: trailing data after the value at line 1, column 4";
        // With maxDepth at 3 the fourth bracket is refused at its own column and gives no token.
        QTest::newRow("too deep") << QByteArray("[[[[1]]]]") << "[1 [2 [3 error: nesting too deep at line 1, column 4";
    }

    // A key is given only once its colon has been read: in the row "fault after tokens" the words
    // stop at {2, with no a: before the error. The row "nested" goes exactly as deep as the limit
    // of 3 allows.
    void givesTheTokensInTextOrder()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, tokens);
        JsonLimits limits;
        limits.maxDepth = 3;
        QCOMPARE(tokensOf(text, limits), tokens);
    }

    // Read to its end, the reader stops at the fault JsonValue::parse reports, wherever it is.
    void stopsAtTheParsersFault_data()
    {
        QTest::addColumn<QByteArray>("text");

        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("truncated object") << QByteArray("{\"a\":[1,{\"b\":2}");
        QTest::newRow("trailing comma in an object") << QByteArray("{\"a\":1,}");
        QTest::newRow("no comma in an array") << QByteArray("[1 2]");
        QTest::newRow("invalid UTF-8 in a key") << QByteArray("{\"\xc0\xaf\":1}");
        QTest::newRow("lone surrogate") << QByteArray("[\"\\udc00\"]");
        QTest::newRow("number out of range") << QByteArray("{\"a\":[1e400]}");
        QTest::newRow("deep inside a skipped value") << QByteArray("{\"skip\":[[[[x]]]],\"b\":1}");
        QTest::newRow("error on line 3") << QByteArray("[\n  1,\n  x]");
        // Spaces alone would otherwise end in "unexpected end of input"; 2000 of them exceed the
        // maxBytes of 1000 set in the test, which the other rows stay under.
        QTest::newRow("too large") << QByteArray(2000, ' ');
    }

    void stopsAtTheParsersFault()
    {
        QFETCH(QByteArray, text);
        JsonLimits limits;
        limits.maxBytes = 1000;
        JsonError parsed;
        QVERIFY(!JsonValue::parse(text, &parsed, limits));

        JsonReader reader(text, limits);
        // The check for End in the body stops the test if the reader accepts the text, where the
        // loop might otherwise wait for an Error that does not come.
        while (reader.next() != Token::Error)
            QVERIFY(reader.token() != Token::End);
        QCOMPARE(reader.error().toString(), parsed.toString());
        QCOMPARE(reader.error().offset, parsed.offset);
        QCOMPARE(reader.next(), Token::Error); // an error sticks
    }

    void skipsTheRestOfAValue()
    {
        JsonReader reader(R"({"a": [1, [2, {"x": "y"}]], "b": 4})");
        QCOMPARE(reader.next(), Token::BeginObject);
        QCOMPARE(reader.next(), Token::Key);
        QVERIFY(reader.stringIs(QLatin1StringView("a")));
        QCOMPARE(reader.next(), Token::BeginArray);
        QCOMPARE(reader.next(), Token::Integer);
        // The reader stands at depth 2, after the 1. The inner array closes at depth 2 as well, so
        // reading goes on to the bracket that closes the array of "a" and brings the depth to 1.
        QVERIFY(reader.skipToDepth(1));
        QCOMPARE(reader.token(), Token::EndArray);
        QCOMPARE(reader.next(), Token::Key);
        QVERIFY(reader.stringIs(QLatin1StringView("b")));
        // The whole key has to match, not just its beginning.
        QVERIFY(!reader.stringIs(QLatin1StringView("bb")));
        QCOMPARE(reader.next(), Token::Integer);
        QVERIFY(reader.skipToDepth(1)); // a scalar: nothing more to read
        QCOMPARE(reader.integer(), 4);
        QCOMPARE(reader.next(), Token::EndObject);
        QCOMPARE(reader.next(), Token::End);
    }

    void comparesKeysWithTheirEscapesDecoded()
    {
        JsonReader reader(R"({"p\u0061ge": 1})");
        reader.next();
        QCOMPARE(reader.next(), Token::Key);
        QVERIFY(reader.stringIs(QLatin1StringView("page")));
        QVERIFY(!reader.stringIs(QLatin1StringView("p\\u0061ge")));
    }
};

QTEST_GUILESS_MAIN(JsonReaderTest)
#include "tst_json_reader.moc"
