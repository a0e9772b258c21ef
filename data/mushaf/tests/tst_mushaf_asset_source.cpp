/*
 * Checks that MushafAssetSource hands loads to whichever bundle is installed, and to the
 * application's assets when none is. Two small bundles stand in for a patch overlay and a caching
 * application bundle, chained so that a request the overlay cannot serve reaches the second. The
 * installed bundle is shared by the whole process, so it is cleared before each test.
 */
#include "data/mushaf/mushaf_asset_source.h"

#include "core/assets/asset_bundle.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace sq;

namespace {

// An overlay that holds some keys and falls back to another bundle for the rest.
class OverlayBundle final : public MushafAssetBundle
{
public:
    OverlayBundle(QHash<QString, QByteArray> members, std::shared_ptr<MushafAssetBundle> fallback)
        : m_members(std::move(members)), m_fallback(std::move(fallback))
    {
    }
    QFuture<QByteArray> load(const QString& key) override
    {
        if (m_members.contains(key))
            return QtFuture::makeReadyFuture(m_members.value(key));
        return m_fallback->load(key);
    }
    // Passed on even for a key in m_members, since this class has no cache of its own.
    void evict(const QString& key) override { m_fallback->evict(key); }

private:
    QHash<QString, QByteArray> m_members;
    std::shared_ptr<MushafAssetBundle> m_fallback;
};

// An application bundle with a cache, to see evictions.
class CachingBundle final : public MushafAssetBundle
{
public:
    QStringList cached{"assets/a.bin"};
    // The answer carries the key behind "app:", so a result shows which bundle served it. Loading
    // leaves the cached list alone; only evict shortens it.
    QFuture<QByteArray> load(const QString& key) override { return QtFuture::makeReadyFuture(QByteArray("app:" + key.toUtf8())); }
    void evict(const QString& key) override { cached.removeAll(key); }
};

QByteArray wait(QFuture<QByteArray> f)
{
    // Blocks the test's thread; a failed future rethrows its exception here.
    f.waitForFinished();
    return f.result();
}

} // namespace

class TestMushafAssetSource : public QObject
{
    Q_OBJECT

private slots:
    void init() { MushafAssetSource::setBundle(nullptr); }

    void servesTheApplicationAssetsBeforeAnyPatch()
    {
        QTemporaryDir root;
        QDir(root.path()).mkpath("assets/data");
        QFile file(root.filePath("assets/data/x.bin"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("page bytes");
        file.close();
        // Points the application's assets at the temporary folder for the loads below.
        qputenv("SQ_ASSET_DIR", root.path().toUtf8());
        QCOMPARE(wait(MushafAssetSource::load("assets/data/x.bin")), wait(AssetBundle::load("assets/data/x.bin")));
        QFuture<QByteArray> missing = MushafAssetSource::load("assets/data/none.bin");
        // Waiting rethrows the stored exception, so the failure is seen without asking for a
        // result.
        QVERIFY_THROWS_EXCEPTION(AssetError, missing.waitForFinished());
        qunsetenv("SQ_ASSET_DIR");
    }

    void overlayServesItsMembersFirst()
    {
        auto app = std::make_shared<CachingBundle>();
        // Only p.svgz is a member, so the q.svgz request below must come back with the "app:"
        // prefix.
        MushafAssetSource::setBundle(std::make_shared<OverlayBundle>(QHash<QString, QByteArray>{{"assets/p.svgz", "patched"}}, app));
        QCOMPARE(wait(MushafAssetSource::load("assets/p.svgz")), QByteArray("patched"));
        QCOMPARE(wait(MushafAssetSource::load("assets/q.svgz")), QByteArray("app:assets/q.svgz"));
    }

    void evictingLoadDropsTheKeyFromTheApplicationCache()
    {
        auto app = std::make_shared<CachingBundle>();
        MushafAssetSource::setBundle(std::make_shared<OverlayBundle>(QHash<QString, QByteArray>{}, app));
        // A plain load comes first, to show that it evicts nothing.
        QCOMPARE(wait(MushafAssetSource::load("assets/a.bin")), QByteArray("app:assets/a.bin"));
        QCOMPARE(app->cached, QStringList{"assets/a.bin"});
        // The second argument asks for an eviction, which must pass through the overlay to the
        // application bundle behind it.
        wait(MushafAssetSource::load("assets/a.bin", true));
        QVERIFY(app->cached.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMushafAssetSource)
#include "tst_mushaf_asset_source.moc"
