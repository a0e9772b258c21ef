#include "tools/sample_assets/patch_sample.h"

#include "core/compression/compression.h"
#include "core/net/qt_http_client.h"
#include "data/mushaf/mushaf_asset_source.h"
#include "data/mushaf/mushaf_page_source.h"
#include "data/mushaf/page_patch_boot.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QFile>
#include <QtTest/QTest>

using namespace sq;

// The sample page patch of the built assets, activated as the next launch would.
class TestPatchSample : public QObject
{
    Q_OBJECT

    QString m_assets;

    static QByteArray pageSvg(const QByteArray& art) { return inflateDetected(art, 64ll << 20); }

private slots:
    void initTestCase()
    {
        m_assets = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        if (m_assets.isEmpty() || !QFile::exists(m_assets + "/assets/data/mushaf_libya_words.bin.br"))
            QSKIP("sample assets not built: scripts/test builds them and sets SQ_SAMPLE_ASSET_DIR");
        qputenv("SQ_ASSET_DIR", m_assets.toUtf8());
    }

    void thePatchedPageThreeIsInUseAtTheNextLaunch()
    {
        sq::testing::TempAppFolders folders;
        sample_assets::writePatchSample(m_assets, folders.appSupport(), QStringLiteral("9.9.9+9"));
        QtHttpClient http;
        PagePatchBoot::Ports ports;
        ports.supportFolder = folders.appSupport();
        ports.http = &http;
        ports.buildText = [] { return QtFuture::makeReadyFuture(QStringLiteral("9.9.9+9")); };
        PagePatchBoot boot(std::move(ports));
        QTest::ignoreMessage(QtDebugMsg, "page patch: #1 in use");
        QFuture<void> launch = boot.activate();
        QVERIFY(QTest::qWaitFor([&] { return launch.isFinished(); }, 20000));

        QFuture<QByteArray> patched = MushafAssetSource::load(mushafPageSvgAsset(3));
        QFuture<QByteArray> own = applicationMushafAssetBundle()->load(mushafPageSvgAsset(3));
        QVERIFY(QTest::qWaitFor([&] { return patched.isFinished() && own.isFinished(); }, 20000));
        const QByteArray svg = pageSvg(patched.result());
        QByteArray expected = pageSvg(own.result());
        QVERIFY(svg.contains("<g fill=\"var(--mushaf-gold,#B8912F)\"><path d=\"M0 0H"));
        // Only the paper's fill differs: the geometry is the packaged page's.
        expected.replace("<g fill=\"var(--mushaf-bg,#FBF6E9)\">", "<g fill=\"var(--mushaf-gold,#B8912F)\">");
        QCOMPARE(svg, expected);
        MushafAssetSource::setBundle(applicationMushafAssetBundle());

        // Another build drops it.
        PagePatchBoot::Ports later;
        later.supportFolder = folders.appSupport();
        later.http = &http;
        later.buildText = [] { return QtFuture::makeReadyFuture(QStringLiteral("9.9.10+10")); };
        PagePatchBoot next(std::move(later));
        QFuture<void> second = next.activate();
        QVERIFY(QTest::qWaitFor([&] { return second.isFinished(); }, 20000));
        QVERIFY(!QFile::exists(folders.appSupport() + "/mushaf_patch/page-patch-active.json"));
    }
};

QTEST_MAIN(TestPatchSample)
#include "tst_patch_sample.moc"
