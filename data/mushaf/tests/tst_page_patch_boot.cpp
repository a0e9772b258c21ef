/*
 * Runs the patch boot from end to end against a loopback HTTP server, a temporary application
 * folder and a clock moved by hand. servePatch publishes a signed catalogue and one pack, and
 * portsFor builds ports that point at them. The tests then switch off one condition at a time and
 * look for requests or files that should not be there. The last one plays two launches on the same
 * folder: the first stages the patch and the second puts it into use.
 */
#include "data/mushaf/page_patch_boot.h"

#include "core/compression/compression.h"
#include "core/net/qt_http_client.h"
#include "data/mushaf/mushaf_asset_source.h"
#include "data/mushaf/mushaf_page_source.h"
#include "data/mushaf/pack_overlay_bundle.h"
#include "packages/mushaf_pack/page_patches.h"
#include "packages/mushaf_share/page_compile.h"
#include "packages/vector_stream/vector_picture.h"
#include "packages/mushaf_pack/testing/catalogue_signer.h"
#include "packages/mushaf_pack/testing/mushaf_pack_writer.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QTest>

using namespace sq;
using sq::testing::CatalogueSigner;
using sq::testing::HttpReply;
using sq::testing::LoopbackHttpServer;
using sq::testing::TempAppFolders;

namespace {

// Page art as the packaged pages carry it: gzip of the page's SVG.
const QByteArray kBootPageArt = gzipCompress(
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 140\">"
    "<g fill=\"var(--mushaf-gold,#B8912F)\"><path d=\"M0 0H100V140H0Z\"/></g>"
    "<g fill=\"var(--mushaf-text,#101010)\"><path d=\"M10 10H60V20H10Z\"/></g></svg>");

template <class T>
T bootAwait(QFuture<T> f)
{
    // Spins the event loop while waiting, since the HTTP client and the server both work in this
    // thread and would stall under a blocking wait. After 20 seconds the run is aborted.
    if (!QTest::qWaitFor([&] { return f.isFinished(); }, 20000))
        qFatal("the boot never finished");
    if constexpr (!std::is_void_v<T>)
        return f.result();
    else
        f.waitForFinished();
}

QFuture<std::optional<quint32>> bootArtwork(std::optional<quint32> value)
{
    return QtFuture::makeReadyFuture(value);
}

} // namespace

class TestPagePatchBoot : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempAppFolders> m_folders;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<QtHttpClient> m_http;
    CatalogueSigner m_signer;
    // Time stands still until a test calls advance, so a delay of 40000 ms costs no real waiting.
    ManualClock m_clock;

    // The same path that the boot derives from supportFolder.
    QString patchFolder() const { return m_folders->appSupport() + "/mushaf_patch"; }

    PagePatchBoot::Ports portsFor(bool withCatalogue)
    {
        PagePatchBoot::Ports ports;
        ports.supportFolder = m_folders->appSupport();
        if (withCatalogue) {
            ports.table.catalogueName = "mushaf_packs.json";
            ports.table.sources = {m_server->url("/mushaf/packs/").toString()};
            // The public half of the key that signs the catalogue in servePatch.
            ports.trustedKeys = {m_signer.publicKey()};
        }
        ports.http = m_http.get();
        ports.clock = &m_clock;
        ports.buildText = [] { return QtFuture::makeReadyFuture(QStringLiteral("2.0.0+78")); };
        // 0xabcd corresponds to the base "0000abcd" in servePatch: the number as eight hex digits.
        // With another value the patch would not fit this application.
        ports.bundledArtwork = [] { return bootArtwork(0xabcdu); };
        return ports;
    }

    // A signed catalogue naming one patch of page 3's art, and the patch itself.
    void servePatch()
    {
        sq::testing::MushafPackSpec spec;
        // The oid, seq, base and artwork are the same as in the catalogue row below, which
        // describes this pack.
        spec.manifest = JsonObject{{"oid", QStringLiteral("p-2")}, {"seq", 2}, {"base", QStringLiteral("0000abcd")},
                                   {"artwork", QStringLiteral("0000abcd")}};
        spec.members = {{mushafPageSvgAsset(3), kBootPageArt}};
        const QByteArray pack = sq::testing::mushafPackBytes(spec);
        m_server->setReply("/mushaf/packs/p-2", HttpReply::ok(pack));
        // Size and hash are taken from the finished pack bytes, so the row matches what the server
        // sends.
        const QByteArray catalogue =
            JsonValue(JsonObject{
                          {"seq", 1},
                          {"packs", JsonArray{JsonValue(JsonObject{
                                        {"kind", QStringLiteral("patch")},
                                        {"oid", QStringLiteral("p-2")},
                                        {"app", QStringLiteral("quran")},
                                        {"seq", 2},
                                        {"bytes", qint64(pack.size())},
                                        {"sha256", QString::fromLatin1(QCryptographicHash::hash(pack, QCryptographicHash::Sha256).toHex())},
                                        {"base", QStringLiteral("0000abcd")},
                                        {"artwork", QStringLiteral("0000abcd")}})}}})
                .toJson();
        m_server->setReply("/mushaf/packs/mushaf_packs.json", HttpReply::ok(catalogue, "application/json"));
        // The signature covers these exact bytes, so the catalogue is turned into JSON once and
        // the same array is both served and signed.
        m_server->setReply("/mushaf/packs/mushaf_packs.json.sig", HttpReply::ok(m_signer.sign(catalogue)));
    }

private slots:
    void init()
    {
        m_folders = std::make_unique<TempAppFolders>();
        m_server = std::make_unique<LoopbackHttpServer>();
        m_http = std::make_unique<QtHttpClient>();
    }
    void cleanup()
    {
        // The boot goes first, because it holds a plain pointer to m_http. The bundle is replaced
        // before the folders go, as an overlay may still hold a pack stored there.
        PagePatchBoot::setShared(nullptr);
        MushafAssetSource::setBundle(applicationMushafAssetBundle());
        m_http.reset();
        m_server.reset();
        m_folders.reset();
    }

    void staticEntriesInTestModeTouchNothing()
    {
        servePatch();
        // These ports are complete and enabled, so only test mode can keep the static entries from
        // working.
        PagePatchBoot::setShared(std::make_unique<PagePatchBoot>(portsFor(true)));
        QFuture<void> launch = PagePatchBoot::activateAtLaunch();
        QFuture<void> check = PagePatchBoot::checkLater(0, m_clock);
        QVERIFY(launch.isFinished());
        QVERIFY(check.isFinished());
        // Moves well past the delay of 0 and then lets events run, so a timer or request started
        // by mistake would show up in the checks below.
        m_clock.advance(60000);
        QTest::qWait(50);
        QCOMPARE(m_server->requests().size(), 0);
        QVERIFY(!QFileInfo::exists(patchFolder()));
    }

    void anInstanceTurnedOffTouchesNothing()
    {
        servePatch();
        PagePatchBoot::Ports ports = portsFor(true);
        // Everything else is in place, so this flag alone must stop both entries. Set-up then
        // returns false before it builds the catalogue or the patch store.
        ports.enabled = false;
        PagePatchBoot boot(std::move(ports));
        bootAwait(boot.activate());
        // The check must set its timer before the clock moves, or advancing would fire nothing and
        // the wait below would run out.
        QFuture<void> check = boot.check(40000);
        m_clock.advance(40000);
        bootAwait(check);
        QCOMPARE(m_server->requests().size(), 0);
        QVERIFY(!QFileInfo::exists(patchFolder()));
    }

    void withoutAWordRepositoryTheCheckStops()
    {
        servePatch();
        PagePatchBoot::Ports ports = portsFor(true);
        ports.bundledArtwork = nullptr;
        PagePatchBoot boot(std::move(ports));
        QFuture<void> check = boot.check(40000);
        m_clock.advance(40000);
        bootAwait(check);
        // Only the pack's own address is counted. The catalogue is loaded before the missing port
        // is noticed, so the server may well have seen requests.
        QCOMPARE(m_server->requestCount("/mushaf/packs/p-2"), 0);
        QVERIFY(!QFile::exists(patchFolder() + "/page-patch-staged.json"));
    }

    void withoutATrustedKeyTheCheckEndsQuietly()
    {
        servePatch();
        PagePatchBoot::Ports ports = portsFor(true);
        ports.trustedKeys.clear();
        PagePatchBoot boot(std::move(ports));
        // The test also fails if this message does not appear, so it proves that the check got as
        // far as the catalogue.
        QTest::ignoreMessage(QtDebugMsg, "catalogue: no trusted key");
        QFuture<void> check = boot.check(40000);
        // Real time passes here, but the manual clock does not move, so the check must still be
        // waiting.
        QTest::qWait(20);
        QVERIFY(!check.isFinished()); // waits for its delay on the clock
        m_clock.advance(40000);
        bootAwait(check);
        // Without a key not even the catalogue is requested.
        QCOMPARE(m_server->requests().size(), 0);
        QVERIFY(!QFile::exists(patchFolder() + "/page-patch-staged.json"));
    }

    void aCheckedPatchIsInUseFromTheNextLaunch()
    {
        servePatch();
        {
            // The inner scope plays the first launch: its boot is destroyed at the end, and only
            // the files in the patch folder carry over to the second.
            PagePatchBoot first(portsFor(true));
            bootAwait(first.activate()); // nothing staged yet
            QVERIFY(!first.activeBase());
            QTest::ignoreMessage(QtDebugMsg, "page patch: staged for the next launch");
            // No patch is active in this run, so the base comes from the bundledArtwork port.
            QFuture<void> check = first.check(40000);
            m_clock.advance(40000);
            bootAwait(check);
            // Staged only: this run's assets stay the application's own.
            QVERIFY(!std::dynamic_pointer_cast<PackOverlayBundle>(MushafAssetSource::bundle()));
        }
        QVERIFY(QFile::exists(patchFolder() + "/page-patch-staged.json"));

        PagePatchBoot second(portsFor(true));
        // The 2 is the seq in the pack's manifest.
        QTest::ignoreMessage(QtDebugMsg, "page patch: #2 in use");
        bootAwait(second.activate());
        QCOMPARE(second.activeBase(), std::optional<QString>("0000abcd"));
        QVERIFY(QFile::exists(patchFolder() + "/page-patch-active.json"));
        // Page 3 is the pack's only member; getting the packed art back shows that the overlay is
        // installed.
        const QByteArray art = bootAwait(MushafAssetSource::load(mushafPageSvgAsset(3)));
        QCOMPARE(art, kBootPageArt);
        // The page compiler makes a picture of it, as for any packaged page.
        const QByteArray stream = compileMushafPage(art, mushafPageSvgAsset(3));
        QVERIFY(decodeVectorPicture(stream));

        // A later check takes the active patch's base and finds nothing newer.
        const int asked = m_server->requestCount("/mushaf/packs/p-2");
        QFuture<void> check = second.check(40000);
        m_clock.advance(40000);
        bootAwait(check);
        // Compared with the earlier count rather than with zero, because the first launch has
        // already downloaded the pack from this server.
        QCOMPARE(m_server->requestCount("/mushaf/packs/p-2"), asked);
    }
};

QTEST_MAIN(TestPagePatchBoot)
#include "tst_page_patch_boot.moc"
