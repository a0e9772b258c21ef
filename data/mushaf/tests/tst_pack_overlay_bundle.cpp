/*
 * Tests the overlay against real pack files written to a temporary folder, with an in-memory
 * bundle as the application's assets. Some requests go through MushafAssetSource, to cover the
 * installed path, and others straight to the overlay. Members and application files carry distinct
 * texts, so each result names its source.
 */
#include "data/mushaf/pack_overlay_bundle.h"
#include "data/mushaf/tests/memory_asset_bundle.h"

#include "packages/mushaf_pack/mushaf_pack_file.h"
#include "packages/mushaf_pack/testing/mushaf_pack_writer.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace sq;

namespace {

// Writes a pack with the given members and opens it. The file is closed first, so that all its
// bytes are written before the reader sees it. The folder must outlast the reads made through the
// returned pack.
std::shared_ptr<MushafPackFile> openOverlayPack(const QTemporaryDir& dir, const QString& name,
                                                QList<QPair<QString, QByteArray>> members)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write pack");
    file.write(sq::testing::mushafPackBytes({.members = std::move(members)}));
    file.close();
    // Blocks until the pack is open, and rethrows if opening fails.
    return MushafPackFile::open(file.fileName()).result();
}

} // namespace

class TestPackOverlayBundle : public QObject
{
    Q_OBJECT

private slots:
    // Drops the installed overlay, and with it the source's hold on the packs, before the next
    // test.
    void cleanup() { MushafAssetSource::setBundle(nullptr); }

    void firstPackNamingTheKeyWinsElseTheFallback()
    {
        QTemporaryDir dir;
        auto app = std::make_shared<sq::testing::MemoryAssetBundle>();
        // Page 003 is in all three places, 004 only in the application and 005 only in the second
        // pack; 006 is nowhere.
        app->files = {{"assets/p/003.svgz", "app page"}, {"assets/p/004.svgz", "app four"}};
        auto first = openOverlayPack(dir, "a.pack", {{"assets/p/003.svgz", "first pack"}});
        auto second = openOverlayPack(dir, "b.pack", {{"assets/p/003.svgz", "second pack"}, {"assets/p/005.svgz", "five"}});
        MushafAssetSource::setBundle(std::make_shared<PackOverlayBundle>(QList{first, second}, app));

        QCOMPARE(MushafAssetSource::load("assets/p/003.svgz").result(), QByteArray("first pack"));
        QCOMPARE(MushafAssetSource::load("assets/p/005.svgz").result(), QByteArray("five"));
        QCOMPARE(MushafAssetSource::load("assets/p/004.svgz").result(), QByteArray("app four"));
        // The fallback's own error must come through the overlay unchanged.
        QVERIFY_THROWS_EXCEPTION(AssetError, MushafAssetSource::load("assets/p/006.svgz").waitForFinished());
        // Only what a pack names is laid over the application's assets.
        QVERIFY(MushafAssetSource::overlays("assets/p/003.svgz"));
        QVERIFY(MushafAssetSource::overlays("assets/p/005.svgz"));
        // The application has 004, but serving a key is not overlaying it.
        QVERIFY(!MushafAssetSource::overlays("assets/p/004.svgz"));
        QVERIFY(!MushafAssetSource::overlays("assets/p/006.svgz"));
    }

    void readsThePackAnewAndEvictsToTheFallback()
    {
        QTemporaryDir dir;
        auto app = std::make_shared<sq::testing::MemoryAssetBundle>();
        auto pack = openOverlayPack(dir, "a.pack", {{"assets/p/003.svgz", "one"}});
        PackOverlayBundle overlay({pack}, app);
        QCOMPARE(overlay.load("assets/p/003.svgz").result(), QByteArray("one"));
        // Overwrite the member's bytes in place: a cache would still answer "one".
        QFile file(dir.filePath("a.pack"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Three bytes from the end is where "one" starts, as the only member's data closes the
        // file. "two" is just as long, so the pack's layout stays valid.
        QVERIFY(file.seek(file.size() - 3));
        file.write("two");
        file.close();
        QCOMPARE(overlay.load("assets/p/003.svgz").result(), QByteArray("two"));
        MushafAssetSource::setBundle(std::make_shared<PackOverlayBundle>(QList{pack}, app));
        // Asks for an eviction with the load. The pack serves the key itself, yet the fallback
        // must still be told to drop it.
        MushafAssetSource::load("assets/p/003.svgz", true).waitForFinished();
        QCOMPARE(app->evicted, QStringList{"assets/p/003.svgz"});
    }
};

QTEST_MAIN(TestPackOverlayBundle)
#include "tst_pack_overlay_bundle.moc"
