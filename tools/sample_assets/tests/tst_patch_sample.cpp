/*
 * Exercises both halves of a page patch's life against the built sample assets. The first test
 * writes a patch straight into a temporary support folder, activates it, and compares the patched
 * page with the packaged one; it then boots as a different build. The second lets the boot fetch
 * the catalogue over a loopback server and looks for the staged record. Both hand the boot its
 * surroundings through a Ports struct, and both depend on initTestCase having found the assets and
 * set SQ_ASSET_DIR.
 */
#include "tools/sample_assets/patch_sample.h"

#include "core/compression/compression.h"
#include "core/net/qt_http_client.h"
#include "data/mushaf/mushaf_asset_source.h"
#include "data/mushaf/mushaf_page_source.h"
#include "data/mushaf/page_patch_boot.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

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
        // One file stands for the whole build here. QSKIP inside initTestCase skips every test of
        // the class, so the tests may take m_assets as filled.
        if (m_assets.isEmpty() || !QFile::exists(m_assets + "/assets/data/mushaf_libya_words.bin.br"))
            QSKIP("sample assets not built: scripts/test builds them and sets SQ_SAMPLE_ASSET_DIR");
        qputenv("SQ_ASSET_DIR", m_assets.toUtf8());
    }

    void thePatchedPageThreeIsInUseAtTheNextLaunch()
    {
        // Locals are destroyed in reverse order: the boot goes first, then the client it points
        // to, then the folders both have used. Keep this order of declaration.
        sq::testing::TempAppFolders folders;
        // The patch is written for build 9.9.9+9, the same text buildText reports below; the
        // second boot differs from it on purpose.
        sample_assets::writePatchSample(m_assets, folders.appSupport(), QStringLiteral("9.9.9+9"));
        QtHttpClient http;
        PagePatchBoot::Ports ports;
        ports.supportFolder = folders.appSupport();
        ports.http = &http;
        ports.buildText = [] { return QtFuture::makeReadyFuture(QStringLiteral("9.9.9+9")); };
        PagePatchBoot boot(std::move(ports));
        // Must come before activate(). It is also a check: Qt fails the test when an announced
        // message never arrives.
        QTest::ignoreMessage(QtDebugMsg, "page patch: #1 in use");
        QFuture<void> launch = boot.activate();
        // qWaitFor keeps the event loop running, so work that reports back through this thread can
        // finish; a blocking wait would hold it up.
        QVERIFY(QTest::qWaitFor([&] { return launch.isFinished(); }, 20000));

        QFuture<QByteArray> patched = MushafAssetSource::load(mushafPageSvgAsset(3));
        // Asks the application's own bundle directly, past the source that the patch has changed,
        // to get the packaged page for comparison.
        QFuture<QByteArray> own = applicationMushafAssetBundle()->load(mushafPageSvgAsset(3));
        QVERIFY(QTest::qWaitFor([&] { return patched.isFinished() && own.isFinished(); }, 20000));
        const QByteArray svg = pageSvg(patched.result());
        QByteArray expected = pageSvg(own.result());
        QVERIFY(svg.contains("<g fill=\"var(--mushaf-gold,#B8912F)\"><path d=\"M0 0H"));
        // Only the paper's fill differs: the geometry is the packaged page's.
        expected.replace("<g fill=\"var(--mushaf-bg,#FBF6E9)\">", "<g fill=\"var(--mushaf-gold,#B8912F)\">");
        // Compared byte for byte after the one substitution, so any other change in the patched
        // page fails.
        QCOMPARE(svg, expected);
        // The bundle is static state of MushafAssetSource and would outlive this test; put the
        // application's own back.
        MushafAssetSource::setBundle(applicationMushafAssetBundle());

        // Another build drops it.
        PagePatchBoot::Ports later;
        // The same support folder as before, so this boot meets the record that the first one left
        // active.
        later.supportFolder = folders.appSupport();
        later.http = &http;
        later.buildText = [] { return QtFuture::makeReadyFuture(QStringLiteral("9.9.10+10")); };
        PagePatchBoot next(std::move(later));
        QFuture<void> second = next.activate();
        QVERIFY(QTest::qWaitFor([&] { return second.isFinished(); }, 20000));
        QVERIFY(!QFile::exists(folders.appSupport() + "/mushaf_patch/page-patch-active.json"));
    }

    // The content service's catalogue, signed by the build's key that the server exports,
    // stages the patch; a program trusting another key refuses it.
    void theServedCatalogueStagesThePatch_data()
    {
        QTest::addColumn<bool>("exportedKey");
        QTest::newRow("the exported key") << true;
        QTest::newRow("another key") << false;
    }
    void theServedCatalogueStagesThePatch()
    {
        QFETCH(bool, exportedKey);
        QFile exportsFile(m_assets + "/sample_server/exports.json");
        QVERIFY(exportsFile.open(QIODevice::ReadOnly));
        const QJsonObject exports = QJsonDocument::fromJson(exportsFile.readAll()).object();
        const QByteArray key = QByteArray::fromBase64(exports.value("SQ_PACK_CATALOGUE_KEYS").toString().toLatin1());
        // fromBase64 skips characters it doesn't know and a missing entry gives empty bytes, so
        // the length is what shows that a whole key was read.
        QCOMPARE(key.size(), 32);
        QFile words(m_assets + "/assets/data/mushaf_libya_words.bin.br");
        QVERIFY(words.open(QIODevice::ReadOnly));
        const quint32 artwork = sample_assets::samplePatchArtwork(words.readAll()).toUInt(nullptr, 16);

        sq::testing::TempAppFolders folders;
        sq::testing::LoopbackHttpServer server;
        server.setFallback(sq::testing::LoopbackHttpServer::folderHandler(m_assets + "/sample_server/content"));
        QtHttpClient http;
        PagePatchBoot::Ports ports;
        ports.supportFolder = folders.appSupport();
        ports.table.catalogueName = QStringLiteral("mushaf_packs.json");
        ports.table.sources = {server.url("/mushaf/packs/").toString()};
        // The wrong key has the right length, 32 bytes, so the refusal row doesn't turn on a
        // malformed key.
        ports.trustedKeys = {exportedKey ? key : QByteArray(32, '\x07')};
        ports.http = &http;
        ports.buildText = [] { return QtFuture::makeReadyFuture(QStringLiteral("9.9.9+9")); };
        ports.bundledArtwork = [artwork] { return QtFuture::makeReadyFuture(std::optional<quint32>(artwork)); };
        PagePatchBoot boot(std::move(ports));
        // Each row expects its own message, so the refusal must be reported as well as leave no
        // staged file.
        if (exportedKey)
            QTest::ignoreMessage(QtDebugMsg, "page patch: staged for the next launch");
        else
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("catalogue: "));
        QFuture<void> check = boot.check(0);
        QVERIFY(QTest::qWaitFor([&] { return check.isFinished(); }, 20000));
        QCOMPARE(QFile::exists(folders.appSupport() + "/mushaf_patch/page-patch-staged.json"), exportedKey);
    }
};

QTEST_MAIN(TestPatchSample)
#include "tst_patch_sample.moc"
