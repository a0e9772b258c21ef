/*
 * Tests the path from page number to asset key, SVG text and document, with an in-memory bundle in
 * place of the application's assets. A table of stored bytes drives the main test, and its failure
 * column picks which outcome is expected. The tests block on result() in the main thread, so they
 * also need the chain to finish without that thread's event loop.
 */
#include "data/mushaf/mushaf_page_source.h"

#include "core/compression/compression.h"
#include "data/mushaf/mushaf_asset_source.h"
#include "data/mushaf/tests/memory_asset_bundle.h"

#include <QtTest/QTest>

using namespace sq;

namespace {

const QByteArray kPageSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1000 1400\">"
    "<path fill=\"var(--mushaf-text,#101010)\" d=\"M10 10H20V20H10Z\"/></svg>";

} // namespace

class TestMushafPageSource : public QObject
{
    Q_OBJECT

    std::shared_ptr<sq::testing::MemoryAssetBundle> m_bundle;

private slots:
    void init()
    {
        // A new bundle for each test and data row, so no page stored earlier can answer a later
        // read.
        m_bundle = std::make_shared<sq::testing::MemoryAssetBundle>();
        MushafAssetSource::setBundle(m_bundle);
    }
    void cleanup() { MushafAssetSource::setBundle(nullptr); }

    void pageAssetKeys_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("key");
        // One, two and three digits: 7 needs two leading zeros, 50 needs one and 602 none.
        QTest::newRow("7") << 7 << "assets/images/mushaf_libya/pages_svgz/007.svgz";
        QTest::newRow("50") << 50 << "assets/images/mushaf_libya/pages_svgz/050.svgz";
        QTest::newRow("602") << 602 << "assets/images/mushaf_libya/pages_svgz/602.svgz";
    }
    void pageAssetKeys()
    {
        QFETCH(int, page);
        QFETCH(QString, key);
        QCOMPARE(mushafPageSvgAsset(page), key);
    }

    void readsAndInflatesThePageText_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("failure"); // "" reads, "none" gives none, else the error kind
        QTest::newRow("gzip") << gzipCompress(kPageSvg) << "";
        QTest::newRow("brotli") << brotliCompress(kPageSvg) << "";
        QTest::newRow("only 1F 8B goes to brotli") << QByteArray("\x1f\x8b", 2) << "compression";
        // The length is given as 10: three header bytes and the seven of "garbage". The g is no
        // hex digit, so the \x08 escape ends before it.
        QTest::newRow("corrupt gzip") << QByteArray("\x1f\x8b\x08garbage", 10) << "compression";
        // FF and FE occur in no valid UTF-8. The gzip itself is sound, so the bytes inflate and
        // the error comes from decoding.
        QTest::newRow("not UTF-8") << gzipCompress("<svg>\xff\xfe</svg>") << "utf8";
        QTest::newRow("missing asset") << QByteArray() << "none";
    }
    void readsAndInflatesThePageText()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, failure);
        // The "none" row stores nothing, so the bundle lacks the key and its load fails.
        if (failure != "none")
            m_bundle->files.insert(mushafPageSvgAsset(7), stored);
        QFuture<MushafPageMarkupPtr> read = readBundledMushafPage(7);
        if (failure == "compression") {
            QVERIFY_THROWS_EXCEPTION(CompressionError, read.waitForFinished());
        } else if (failure == "utf8") {
            QVERIFY_THROWS_EXCEPTION(MushafPageTextError, read.waitForFinished());
        } else if (failure == "none") {
            QCOMPARE(read.result(), MushafPageMarkupPtr());
            // The null markup must pass through the parse step as a null document, not as an
            // error.
            QCOMPARE(loadMushafPageArtwork(7).result(), nullptr);
        } else {
            QCOMPARE(read.result()->svg, QString::fromUtf8(kPageSvg));
            const auto document = loadMushafPageArtwork(7).result();
            QVERIFY(document);
            // The size is the width and height of the viewBox "0 0 1000 1400".
            QCOMPARE(document->size, QSizeF(1000, 1400));
        }
    }

    void rejectedMarkupHasNoDocument()
    {
        // A markup that is present but rejected, then a null one: both give null, through
        // different branches.
        QCOMPARE(readMushafPageDocument(std::make_shared<const MushafPageMarkup>(MushafPageMarkup{"<svg></svg>"})), nullptr);
        QCOMPARE(readMushafPageDocument(nullptr), nullptr);
        // The same rejection through the whole chain: these bytes inflate and decode, so only the
        // parse can turn them down.
        m_bundle->files.insert(mushafPageSvgAsset(3), gzipCompress("<svg>no viewBox</svg>"));
        QCOMPARE(loadMushafPageArtwork(3).result(), nullptr);
    }
};

QTEST_MAIN(TestMushafPageSource)
#include "tst_mushaf_page_source.moc"
