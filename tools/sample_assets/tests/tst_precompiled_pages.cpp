// The precompiled opening pages of the built sample assets, loaded through the mushaf asset
// source as the page-picture cache loads them: they decode, carry only the layers' sentinel
// colours, and are exactly what compiling the pages' own art gives. Skipped when the sample
// assets have not been built.
#include "core/assets/asset_bundle.h"
#include "data/mushaf/mushaf_asset_source.h"
#include "packages/mushaf_share/inflate.h"
#include "packages/mushaf_share/inks.h"
#include "packages/mushaf_share/page_compile.h"
#include "packages/vector_stream/vector_picture.h"
#include "tools/sample_assets/asset_build.h"

#include <QtCore/QFile>
#include <QtTest/QTest>

#include <set>

using namespace sq::sample_assets;

namespace {

QByteArray loadThroughSource(const QString& key, bool evict = false)
{
    QFuture<QByteArray> future = sq::MushafAssetSource::load(key, evict);
    future.waitForFinished();
    return future.result();
}

} // namespace

class PrecompiledPagesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString dir = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        if (dir.isEmpty() || !QFile::exists(dir + QLatin1Char('/') + precompiledPageKey(1)))
            QSKIP("sample assets not built: scripts/test builds them and sets SQ_SAMPLE_ASSET_DIR");
        qputenv("SQ_ASSET_DIR", dir.toUtf8());
        sq::MushafAssetSource::setBundle(nullptr);
    }

    void cleanupTestCase() { qunsetenv("SQ_ASSET_DIR"); }

    void openingPageDecodesAsItsArtCompiles_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("Al-Fatiha") << 1;
        QTest::newRow("opening of Al-Baqarah") << 2;
    }

    void openingPageDecodesAsItsArtCompiles()
    {
        QFETCH(int, page);
        const QByteArray stream = sq::inflatePageBytes(loadThroughSource(precompiledPageKey(page), true));
        const QByteArray svgz = loadThroughSource(pageArtKey(page));
        QCOMPARE(stream, sq::compileMushafPage(svgz, pageArtKey(page)));

        const std::shared_ptr<const sq::VectorPicture> picture = sq::decodeVectorPicture(stream);
        QCOMPARE(picture->size(), QSizeF(4800, 7020));
        std::set<QRgb> sentinels;
        for (const sq::MushafPageSentinel& s : sq::kMushafPageSentinels)
            sentinels.insert(s.sentinel);
        std::set<QRgb> drawn;
        for (QRgb colour : picture->drawnColours()) {
            QVERIFY2(sentinels.count(colour), qPrintable(QString::number(colour, 16)));
            drawn.insert(colour);
        }
        // Paper, gold, green, ornament and text are all on an opening page.
        for (QRgb layer : {0xFF000101u, 0xFF000102u, 0xFF000103u, 0xFF000104u, 0xFF000105u})
            QVERIFY2(drawn.count(layer), qPrintable(QString::number(layer, 16)));
    }

    // The reader compiles every later page from its art.
    void laterPagesHaveNoPrecompiledStream()
    {
        QFuture<QByteArray> future = sq::MushafAssetSource::load(precompiledPageKey(3));
        QVERIFY_THROWS_EXCEPTION(sq::AssetError, future.waitForFinished());
    }
};

QTEST_GUILESS_MAIN(PrecompiledPagesTest)
#include "tst_precompiled_pages.moc"
