// The precompiled pages of the built sample assets, loaded through the mushaf asset source as
// the page-picture cache loads them: every page has one, packed; they decode, carry only the
// layers' sentinel colours, and are exactly what compiling the pages' own art gives. Skipped
// when the sample assets have not been built.
#include "core/assets/asset_bundle.h"
#include "data/mushaf/mushaf_asset_source.h"
#include "packages/mushaf_share/inflate.h"
#include "packages/mushaf_share/inks.h"
#include "packages/mushaf_share/page_compile.h"
#include "packages/vector_stream/vector_picture.h"
#include "packages/vector_stream/vector_stream_pack.h"
#include "tools/sample_assets/asset_build.h"

#include <QtCore/QFile>
#include <QtTest/QTest>

#include <set>

using namespace sq::sample_assets;

namespace {

// Blocks without running an event loop, so this suits only loads that finish without help from the
// calling thread.
QByteArray loadThroughSource(const QString& key, bool evict = false)
{
    QFuture<QByteArray> future = sq::MushafAssetSource::load(key, evict);
    future.waitForFinished();
    return future.result();
}

} // namespace

// Five chosen pages are decoded and recompiled in full; for the whole range of 602 only the files'
// presence is checked, which keeps the run short.
class PrecompiledPagesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString dir = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        // Page 1 alone decides whether the assets count as built. If a later page is missing the
        // run isn't skipped: everyPageHasOne fails and names it.
        if (dir.isEmpty() || !QFile::exists(dir + QLatin1Char('/') + precompiledPageKey(1)))
            QSKIP("sample assets not built: scripts/test builds them and sets SQ_SAMPLE_ASSET_DIR");
        qputenv("SQ_ASSET_DIR", dir.toUtf8());
        sq::MushafAssetSource::setBundle(nullptr);
    }

    // The variable belongs to the whole process, so it is taken back once the class is done.
    void cleanupTestCase() { qunsetenv("SQ_ASSET_DIR"); }

    void pageDecodesAsItsArtCompiles_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QSizeF>("size");
        // The rows cover both page sizes and, through the page <= 2 test below, both sets of
        // expected layers.
        QTest::newRow("Al-Fatiha") << 1 << QSizeF(4800, 7020);
        QTest::newRow("opening of Al-Baqarah") << 2 << QSizeF(4800, 7020);
        QTest::newRow("the first full page") << 3 << QSizeF(3904, 5504);
        QTest::newRow("mid-book") << 301 << QSizeF(3904, 5504);
        QTest::newRow("the last page") << 602 << QSizeF(3904, 5504);
    }

    void pageDecodesAsItsArtCompiles()
    {
        QFETCH(int, page);
        QFETCH(QSizeF, size);
        const QByteArray packed = sq::inflatePageBytes(loadThroughSource(precompiledPageKey(page), true));
        // Checked before unpacking, so an asset stored as a plain stream fails here with a clear
        // cause.
        QVERIFY(sq::isPackedVectorStream(packed));
        const QByteArray stream = sq::unpackVectorStream(packed, sq::kMushafPageInflateCap);
        const QByteArray svgz = loadThroughSource(pageArtKey(page));
        // Compiles the art afresh with the compiler linked into this test. Assets built before a
        // change to the compiler's output therefore fail until they are rebuilt.
        QCOMPARE(stream, sq::compileMushafPage(svgz, pageArtKey(page)));

        const std::shared_ptr<const sq::VectorPicture> picture = sq::decodeVectorPicture(stream);
        QCOMPARE(picture->size(), size);
        std::set<QRgb> sentinels;
        for (const sq::MushafPageSentinel& s : sq::kMushafPageSentinels)
            sentinels.insert(s.sentinel);
        std::set<QRgb> drawn;
        // The check runs both ways: each drawn colour must be a known sentinel, and below each
        // expected layer must have been drawn.
        for (QRgb colour : picture->drawnColours()) {
            QVERIFY2(sentinels.count(colour), qPrintable(QString::number(colour, 16)));
            drawn.insert(colour);
        }
        // Paper and text are on every page; gold, green and ornament on an opening page too.
        const QList<QRgb> layers = page <= 2 ? QList<QRgb>{0xFF000101u, 0xFF000102u, 0xFF000103u, 0xFF000104u, 0xFF000105u}
                                             : QList<QRgb>{0xFF000101u, 0xFF000105u};
        // Only asks that these layers are present. Page 3 needs 0xFF000101 and 0xFF000105, but
        // drawing another sentinel from the table as well would still pass.
        for (QRgb layer : layers)
            QVERIFY2(drawn.count(layer), qPrintable(QString::number(layer, 16)));
    }

    void everyPageHasOne()
    {
        for (int page = 1; page <= 602; ++page)
            QVERIFY2(QFile::exists(qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR") + QLatin1Char('/') + precompiledPageKey(page)),
                     qPrintable(precompiledPageKey(page)));
        // The first number past the end must have no file, so the build stops at exactly 602
        // pages.
        QVERIFY(!QFile::exists(qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR") + QLatin1Char('/') + precompiledPageKey(603)));
    }
};

QTEST_GUILESS_MAIN(PrecompiledPagesTest)
#include "tst_precompiled_pages.moc"
