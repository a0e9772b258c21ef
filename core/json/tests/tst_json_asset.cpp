/*
 * Checks JsonAsset from an asset path to a converted result or a typed failure. initTestCase()
 * writes small files into a temporary directory and points SQ_ASSET_DIR at it, so it has to run
 * before any load by relative path. The table-driven tests then load those files with wholePages()
 * as the conversion, and failureOf() turns what a future throws into text that names both the
 * error type and its message. The last two tests use no files and hand bytes straight to
 * decodeBytes() and decode().
 */
#include "core/json/json_asset.h"

#include "core/compression/compression.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtTest/QTest>

using sq::JsonArray;
using sq::JsonAsset;
using sq::JsonValue;

namespace {

// One page is an integer and the other a double with a whole value, so wholePages() gives 1, not
// 2. The text is 45 bytes long, and the column expected for cut.json depends on that length.
const QByteArray kList = R"([{"surah":1,"page":1},{"surah":2,"page":2.0}])";

// The number of entries whose "page" is a whole number: the conversion of the tests.
int wholePages(const JsonValue& value)
{
    int count = 0;
    // intAt() gives an optional, so this tests for presence and a page 0 would count too.
    // asArray() throws JsonFormatError for anything but an array, and that becomes the failure of
    // the future.
    for (const JsonValue& entry : value.asArray())
        count += entry.intAt("page") ? 1 : 0;
    return count;
}

// What a failed future carries, as "<type>: <message>".
template <class T>
QString failureOf(QFuture<T> future)
{
    // std::exception comes last because, placed first, it would take any sq error that derives
    // from it. An exception of another kind leaves the function.
    try {
        future.waitForFinished();
        future.result();
        return QStringLiteral("no failure");
    } catch (const sq::AssetError& error) {
        return QStringLiteral("AssetError: ") + error.message();
    } catch (const sq::CompressionError& error) {
        return QStringLiteral("CompressionError: ") + error.message();
    } catch (const sq::JsonFormatError& error) {
        return QStringLiteral("JsonFormatError: ") + error.message();
    } catch (const std::exception& error) {
        return QStringLiteral("other: ") + QString::fromUtf8(error.what());
    }
}

} // namespace

class JsonAssetTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;

    void put(const QString& key, const QByteArray& bytes)
    {
        const QString path = m_root.filePath(key);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        qputenv("SQ_ASSET_DIR", m_root.path().toUtf8());
        put(QStringLiteral("assets/data/list.json"), kList);
        put(QStringLiteral("assets/data/list.json.gz"), sq::gzipCompress(kList));
        put(QStringLiteral("assets/data/list.json.br"), sq::brotliCompress(kList));
        put(QStringLiteral("assets/data/gzip-bytes.json"), sq::gzipCompress(kList));
        // A gzip stream ends with a 4-byte checksum and a 4-byte length, so taking off 6 bytes
        // leaves the packed data whole and cuts only the trailer. The load must fail all the same.
        put(QStringLiteral("assets/data/cut.json.gz"), sq::gzipCompress(kList).chopped(6));
        // 43 of the 45 bytes stay, without the last brace and bracket, so the parser meets the end
        // at column 44.
        put(QStringLiteral("assets/data/cut.json"), kList.chopped(2));
        put(QStringLiteral("assets/data/object.json.br"), sq::brotliCompress("{\"a\":1}"));
    }

    void cleanupTestCase() { qunsetenv("SQ_ASSET_DIR"); }

    void loadsEveryVariant_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "assets/data/list.json";
        QTest::newRow("gzip") << "assets/data/list.json.gz";
        QTest::newRow("brotli") << "assets/data/list.json.br";
    }

    void loadsEveryVariant()
    {
        QFETCH(QString, path);
        QVERIFY(!JsonAsset::offThread());
        const QFuture<int> pages = JsonAsset::load(path, wholePages);
        // In test mode the work is done by the time load() returns.
        QVERIFY(pages.isFinished());
        QCOMPARE(pages.result(), 1); // 2.0 is no whole page number
    }

    void failsWithTheLayerThatFailed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("failure");

        QTest::newRow("missing") << "assets/data/none.json" << "AssetError: asset not found: assets/data/none.json";
        // The name picks the decoder, not the content: the gzip bytes reach the parser as they
        // are, and it stops at the first one.
        QTest::newRow("gzip bytes under a plain name") << "assets/data/gzip-bytes.json" << "JsonFormatError: unexpected character at line 1, column 1";
        QTest::newRow("truncated gzip") << "assets/data/cut.json.gz" << "CompressionError: gzip: truncated input";
        QTest::newRow("truncated JSON") << "assets/data/cut.json" << "JsonFormatError: unexpected end of input at line 1, column 44";
        QTest::newRow("wrong type for the conversion") << "assets/data/object.json.br" << "JsonFormatError: the value: expected an array, got an object";
    }

    void failsWithTheLayerThatFailed()
    {
        QFETCH(QString, path);
        QFETCH(QString, failure);
        QCOMPARE(failureOf(JsonAsset::load(path, wholePages)), failure);
    }

    void decodesBytesInWorkerOffTheCallingThread()
    {
        QThread* decodedOn = nullptr;
        const QFuture<int> pages = JsonAsset::decodeBytes(
            QStringLiteral("assets/data/list.json.br"), sq::brotliCompress(kList),
            [&decodedOn](const JsonValue& value) {
                decodedOn = QThread::currentThread();
                return wholePages(value);
            },
            sq::WorkerPlacement::Background);
        // result() waits for the worker, so decodedOn, captured by reference, is written before
        // the next line reads it.
        QCOMPARE(pages.result(), 1);
        QVERIFY(decodedOn && decodedOn != QThread::currentThread());

        const QFuture<int> broken = JsonAsset::decodeBytes(QStringLiteral("x.json"), "[1,", wholePages,
                                                           sq::WorkerPlacement::Background);
        QCOMPARE(failureOf(broken), QStringLiteral("JsonFormatError: unexpected end of input at line 1, column 4"));
    }

    void decodeChoosesByEnding()
    {
        const JsonValue value = JsonAsset::decode(QStringLiteral("a.json.gz"), sq::gzipCompress("[3,3.0]"));
        QVERIFY(value == JsonValue(JsonArray{3, 3.0}));
        QVERIFY_THROWS_EXCEPTION(sq::JsonFormatError, JsonAsset::decode(QStringLiteral("a.json"), sq::gzipCompress("[3]")));
        // The ending .br is enough without .json before it, and this plain text is no brotli
        // stream.
        QVERIFY_THROWS_EXCEPTION(sq::CompressionError, JsonAsset::decode(QStringLiteral("a.br"), "[3]"));
    }
};

QTEST_GUILESS_MAIN(JsonAssetTest)
#include "tst_json_asset.moc"
