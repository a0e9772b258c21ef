// End to end over the sample assets (SQ_SAMPLE_ASSET_DIR, which scripts/test builds): a check
// that installs a newer build of the sample word asset moves the repository's revision, the
// ink repository drops its maps, the new asset is current, and a new repository over the same
// folder chooses the installed copy.

#include "core/async/clock.h"
#include "core/net/qt_http_client.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_words/mushaf_word_updates.h"
#include "data/mushaf_words/tests/word_store_fixture.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::words_test;

namespace {

// The sample assets from their folder, and the packaged word asset from memory.
class SampleFolderBundle final : public MushafAssetBundle
{
public:
    explicit SampleFolderBundle(QString root)
        : m_root(std::move(root))
    {
    }
    // Does its work before returning, so the future is already finished. A file that can't be
    // opened gives an exception rather than empty bytes, which a caller could take for an asset.
    QFuture<QByteArray> load(const QString& key) override
    {
        QPromise<QByteArray> promise;
        promise.start();
        QFile file(QDir(m_root).filePath(key));
        if (file.open(QIODevice::ReadOnly))
            promise.addResult(file.readAll());
        else
            promise.setException(std::make_exception_ptr(QUnhandledException()));
        promise.finish();
        return promise.future();
    }
    // Nothing is kept between loads; each one reads the file again, so there is nothing to drop.
    void evict(const QString&) override {}

private:
    QString m_root;
};

// A missing or unreadable file gives an empty array, which the test takes as the sign to skip.
QByteArray readSampleFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestMushafWordUpdatesSample : public QObject
{
    Q_OBJECT

private slots:
    void installingANewerSampleBuildReachesEveryHolder()
    {
        const QString root = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        const QByteArray packaged = readSampleFile(QDir(root).filePath(MushafWordRepository::kAssetKey));
        if (packaged.isEmpty())
            QSKIP("sample assets not built: scripts/test builds them and sets SQ_SAMPLE_ASSET_DIR");
        testing::TempAppFolders folders;
        MushafAssetSource::setBundle(std::make_shared<SampleFolderBundle>(root));
        // QVERIFY and QCOMPARE return from the function when they fail, so the bundle is reset by
        // a guard. The repositories are declared later and are gone by the time it runs.
        const auto restore = qScopeGuard([] { MushafAssetSource::setBundle(nullptr); });

        // The newer build: the sample asset with the next version in its header.
        QByteArray raw = unbrotli(packaged, kMushafWordInflateCap);
        const auto sample = MushafWordAsset::parse(raw);
        const quint32 next = quint32(sample->version() + 1);
        // The bytes patched below sit at a fixed place in the header, so the format is confirmed
        // before anything is overwritten.
        QCOMPARE(sample->format(), 2);
        // Writes the version as four bytes from offset 6, lowest first: 258 = 0x0102 becomes 02 01
        // 00 00.
        for (int i = 0; i < 4; ++i)
            raw[6 + i] = char((next >> (8 * i)) & 0xFF);
        // Compressed only after the patch, and the build is made from the result, so the listed
        // hash fits the bytes the server sends.
        const QByteArray newer = brotliCompress(raw, 9);
        // Lists the sample's own artwork; with another one the build would be passed over and the
        // check would end UpToDate.
        const MushafWordBuild build = buildOf(newer, next, QStringLiteral("mushaf_libya_words_next.bin.br"),
                                              sample->artwork());

        testing::LoopbackHttpServer server;
        JsonArray builds;
        builds.append(build.toJson());
        server.setReply("/mushaf/words/manifest.json",
                        testing::HttpReply::ok(JsonValue(JsonObject{{QStringLiteral("builds"), builds}}).toJson()));
        server.setReply("/mushaf/words/mushaf_libya_words_next.bin.br", testing::HttpReply::ok(newer));

        const MushafWordStore store = MushafWordStore::appSupport();
        MushafWordRepository words(store);
        MushafInkRepository ink(words);
        LibyanMushafGeometryRepository geometry;
        const QList<LibyanAyahRegion> regions = waitFor(geometry.listAyahsOnPage(3));
        QVERIFY(!regions.isEmpty());
        const MushafInkMapPtr map = waitFor(ink.mapFor(3, regions), 120000);
        QVERIFY(map);
        // The map and the word index for page 3 must both exist before the install, or finding
        // them gone afterwards would prove nothing.
        QCOMPARE(ink.cachedPages(), QList<int>{3});
        QVERIFY(waitFor(words.indexFor(3, map)));
        QCOMPARE(words.current()->version(), sample->version());

        QtHttpClient http;
        ManualClock clock(1797400800000);
        MushafWordUpdates updates(words, store, server.url(QStringLiteral("/mushaf/words/")), http, clock);
        // Set up before the check so that no signal is missed; the count below must be exactly
        // one.
        QSignalSpy revisions(&words, &MushafWordRepository::revisionChanged);
        // The folder is fresh and holds no mark, so the check is due whatever time the clock
        // shows.
        QCOMPARE(waitFor(updates.check(), 120000), MushafWordUpdateResult::Installed);

        QCOMPARE(revisions.count(), 1);
        QCOMPARE(words.current()->version(), qint64(next));
        QVERIFY(ink.cachedPages().isEmpty());
        // The index was built from the old asset, so peek must find nothing until indexFor builds
        // it again.
        QVERIFY(!words.peek(3));
        // The new asset joins the ink it was made for.
        QVERIFY(waitFor(words.indexFor(3, waitFor(ink.mapFor(3, regions), 120000))));

        // Stands for the next start of the program: it has only the folder to go by and must
        // prefer the installed version to the packaged one. Its revision stays 0, since loading is
        // not a change.
        MushafWordRepository later(store);
        QCOMPARE(waitFor(later.load(), 120000)->version(), qint64(next));
        QCOMPARE(later.revision(), 0);
    }
};

QTEST_GUILESS_MAIN(TestMushafWordUpdatesSample)
#include "tst_mushaf_word_updates_sample.moc"
