// The word repository over a packaged asset served through the mushaf asset source and a
// store on a temporary application-support folder: the choice among installed copies, the
// memoised load, the page index cache and reloads.

#include "data/mushaf_words/mushaf_word_choice.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "data/mushaf_words/tests/word_store_fixture.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::words_test;

namespace {

// Describes one installed copy and what is wrong with it. The record and the file have separate
// versions so that a row can make them disagree.
struct RepositoryCopySpec
{
    // Also names the file, "w30.bin.br" for 30, so two copies in a row need different record
    // versions or the second overwrites the first.
    qint64 recordVersion = 0;
    quint32 fileVersion = 0; // 0: the file is damaged
    bool otherArtwork = false; // in the record
    // The record's digest isn't that of the bytes in the file.
    bool badHash = false;
    // The copy is listed with its path, but nothing is written there.
    bool missing = false;
};

// Writes the copy's file (unless missing) and returns it as the store would list it.
MushafWordCopy writeRepositoryCopy(const QString& folder, const RepositoryCopySpec& spec)
{
    const QString name = QStringLiteral("w%1.bin.br").arg(spec.recordVersion);
    // The record below is built from these same bytes, damaged or not, so a damaged copy is a case
    // of its own, apart from `badHash`.
    const QByteArray stored = spec.fileVersion ? storedAsset(spec.fileVersion) : QByteArray("not brotli at all");
    // Flipping the lowest bit gives an artwork number that is certain to differ from the standard
    // one.
    MushafWordBuild build = buildOf(stored, spec.recordVersion, name,
                                    spec.otherArtwork ? std::optional<quint32>(standardArtwork() ^ 1) : std::nullopt);
    if (spec.badHash)
        build.sha256 = QString(64, u'0');
    const QString path = QDir(folder).filePath(name);
    if (!spec.missing) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(stored);
    }
    return MushafWordCopy{build, path};
}


} // namespace

// Lets the list be a test data column, which is stored and fetched by its meta type.
Q_DECLARE_METATYPE(QList<RepositoryCopySpec>)

class TestMushafWordRepository : public QObject
{
    Q_OBJECT

    std::unique_ptr<WordsLogCapture> m_log;

private slots:
    // Runs before every test function and every data row, so the lines a test sees are those of
    // its own run.
    void init() { m_log = std::make_unique<WordsLogCapture>(); }
    void cleanup()
    {
        m_log.reset();
        // The bundle is set through a static call and outlives the test, so it is taken away here;
        // otherwise the next test would read this one's packaged asset.
        MushafAssetSource::setBundle(nullptr);
    }

    // The packaged asset has version 10 in every row, which is why 10 is the answer whenever no
    // copy is fit to use.
    void choice_data()
    {
        QTest::addColumn<QList<RepositoryCopySpec>>("copies");
        QTest::addColumn<QString>("chosen"); // empty: the packaged asset
        QTest::addColumn<qint64>("version");

        using Copies = QList<RepositoryCopySpec>;
        QTest::newRow("no copies") << Copies{} << QString() << qint64(10);
        // The copies are listed oldest first, so the choice has to order them by version itself.
        QTest::newRow("newest first") << Copies{{20, 20}, {30, 30}} << "w30.bin.br" << qint64(30);
        QTest::newRow("30 damaged, 20 used") << Copies{{30, 0}, {20, 20}} << "w20.bin.br" << qint64(20);
        // Version 90 would win on number alone; words made for other artwork are left out before
        // versions matter.
        QTest::newRow("another artwork, whatever its version") << Copies{{90, 90, true}} << QString() << qint64(10);
        // The record promises 30 but the file says 31. The copy is passed over and the search goes
        // on to the next newest.
        QTest::newRow("file of another version") << Copies{{30, 31}, {20, 20}} << "w20.bin.br" << qint64(20);
        QTest::newRow("hash differs") << Copies{{30, 30, false, true}} << QString() << qint64(10);
        QTest::newRow("file missing") << Copies{{30, 30, false, false, true}, {20, 20}} << "w20.bin.br" << qint64(20);
        // An equal version isn't enough: 10 against 10 stays with the packaged asset.
        QTest::newRow("not newer than packaged") << Copies{{10, 10}, {5, 5}} << QString() << qint64(10);
    }
    void choice()
    {
        QFETCH(QList<RepositoryCopySpec>, copies);
        QFETCH(QString, chosen);
        QFETCH(qint64, version);
        testing::TempAppFolders folders;
        QList<MushafWordCopy> listed;
        for (const RepositoryCopySpec& spec : copies)
            listed.append(writeRepositoryCopy(folders.appSupport(), spec));

        const MushafWordChoice choice = chooseMushafWords(storedAsset(10), listed);
        // The packaged version and artwork are reported whichever asset was chosen.
        QCOMPARE(choice.bundledVersion, qint64(10));
        QCOMPARE(choice.bundledArtwork, standardArtwork());
        QCOMPARE(choice.file.value_or(QString()), chosen);
        // `raw` is already inflated, so it goes straight to the parser. Its version shows that the
        // bytes belong to the file named above.
        QCOMPARE(MushafWordAsset::parse(choice.raw)->version(), version);
    }

    // The two unusable copies have the higher versions, 40 and 30, so both are met before the good
    // one and neither may end the search.
    void choiceSkipsOversizedAndBombCopies()
    {
        testing::TempAppFolders folders;
        const QDir dir(folders.appSupport());
        // Larger than 16 MiB on disk: skipped without reading (its record even matches it).
        QFile big(dir.filePath(QStringLiteral("w40.bin.br")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // Growing the file by size alone puts it one byte over the limit without having to write
        // 16 MiB.
        QVERIFY(big.resize(kMushafWordMaxFileBytes + 1));
        big.close();
        MushafWordBuild bigBuild = buildOf(QByteArray(), 40, QStringLiteral("w40.bin.br"));
        // Inflating past the cap: unreadable, skipped.
        const QByteArray bomb = brotliCompress(QByteArray(kMushafWordInflateCap + 1, '\0'), 1);
        // Makes sure that the inflate cap is what is being tested: the compressed file is far
        // below the limit on file size and would pass that check.
        QVERIFY(bomb.size() < 1024 * 1024);
        QFile bombFile(dir.filePath(QStringLiteral("w30.bin.br")));
        QVERIFY(bombFile.open(QIODevice::WriteOnly));
        bombFile.write(bomb);
        bombFile.close();
        const QList<MushafWordCopy> copies{
            {bigBuild, big.fileName()},
            {buildOf(bomb, 30, QStringLiteral("w30.bin.br")), bombFile.fileName()},
            writeRepositoryCopy(folders.appSupport(), {20, 20}),
        };
        const MushafWordChoice choice = chooseMushafWords(storedAsset(10), copies);
        QCOMPARE(choice.file.value_or(QString()), QStringLiteral("w20.bin.br"));
    }

    // An installed copy that can't be inflated is skipped, but there is nothing to fall back on
    // behind the packaged asset, so here the error reaches the caller.
    void packagedBombFailsTheLoad()
    {
        testing::TempAppFolders folders;
        const QByteArray bomb = brotliCompress(QByteArray(kMushafWordInflateCap + 1, '\0'), 1);
        QVERIFY_THROWS_EXCEPTION(CompressionError, chooseMushafWords(bomb, {}));
    }

    void loadIsSharedAndChoosesTheInstalledCopy()
    {
        testing::TempAppFolders folders;
        auto packaged = PackagedWords::install(storedAsset(10));
        const MushafWordStore store = MushafWordStore::appSupport();
        const QByteArray newer = storedAsset(20);
        // Installed before the repository loads, since a copy added later would be noticed on a
        // reload.
        waitFor(store.install(newer, buildOf(newer, 20, QStringLiteral("w20.bin.br"))));

        MushafWordRepository repository(store);
        QVERIFY(!repository.current());
        // Both calls are made before either is waited for, so the second meets a load that may
        // still be running.
        QFuture<MushafWordRepository::AssetPtr> first = repository.load();
        QFuture<MushafWordRepository::AssetPtr> second = repository.load();
        const auto asset = waitFor(first);
        QVERIFY(asset);
        QCOMPARE(asset->version(), qint64(20));
        // Compares pointers: both callers share one asset object.
        QCOMPARE(waitFor(second), asset);
        QCOMPARE(repository.current(), asset);
        QCOMPARE(repository.bundledArtwork().value_or(0), standardArtwork());
        QCOMPARE(waitFor(repository.load()), asset);
        // Three calls to load() read the packaged asset once.
        QCOMPARE(packaged->loads, 1);
        // The first load isn't a revision; the number counts later replacements.
        QCOMPARE(repository.revision(), 0);
    }

    void failedLoadStaysFailedUntilAReloadBringsAnAsset()
    {
        testing::TempAppFolders folders;
        // Nothing is packaged and nothing installed, so the load has no asset to choose.
        auto packaged = PackagedWords::install(std::nullopt);
        MushafWordRepository repository(MushafWordStore::appSupport());
        QSignalSpy revisions(&repository, &MushafWordRepository::revisionChanged);
        QVERIFY(!waitFor(repository.load()));
        QVERIFY(!waitFor(repository.load()));
        // The failure is remembered like a result: the second call didn't try the source again.
        QCOMPARE(packaged->loads, 1);
        QVERIFY(!WordsLogCapture::lines().isEmpty());

        // The source is mended now, but load() keeps giving the remembered failure until reload()
        // tries once more.
        packaged->stored = storedAsset(10);
        QVERIFY(!waitFor(repository.load())); // still the failed load
        waitFor(repository.reload());
        QVERIFY(repository.current());
        QCOMPARE(waitFor(repository.load()), repository.current());
        // Going from no asset to one counts as a revision, so listeners hear of it once.
        QCOMPARE(revisions.count(), 1);
    }

    void reloadReplacesOnlyForAnotherVersion()
    {
        testing::TempAppFolders folders;
        PackagedWords::install(storedAsset(10));
        const MushafWordStore store = MushafWordStore::appSupport();
        MushafWordRepository repository(store);
        QSignalSpy revisions(&repository, &MushafWordRepository::revisionChanged);

        // A reload replaces something already loaded. Before any load it returns without loading,
        // which leaves the first load to whoever asks for it.
        waitFor(repository.reload()); // no load yet: nothing happens
        QVERIFY(!repository.current());

        const auto packaged = waitFor(repository.load());
        const auto map = pageMap(3);
        // Puts page 3 in the cache, to see later whether a reload keeps or drops it.
        const MushafWordIndexPtr index = waitFor(repository.indexFor(3, map));
        QVERIFY(index);

        // A copy of the same version as the packaged asset changes nothing.
        const QByteArray same = storedAsset(10);
        waitFor(store.install(same, buildOf(same, 10, QStringLiteral("w10.bin.br"))));
        waitFor(repository.reload());
        // Version 10 against 10: no signal, the same asset object and the same cached index, so
        // nobody has to rebuild a page for nothing.
        QCOMPARE(revisions.count(), 0);
        QCOMPARE(repository.current(), packaged);
        QCOMPARE(repository.peek(3), index);

        const QByteArray newer = storedAsset(30);
        waitFor(store.install(newer, buildOf(newer, 30, QStringLiteral("w30.bin.br"))));
        waitFor(repository.reload());
        QCOMPARE(revisions.count(), 1);
        QCOMPARE(repository.revision(), 1);
        QCOMPARE(repository.current()->version(), qint64(30));
        QCOMPARE(waitFor(repository.load()), repository.current());
        // The cached index was joined from the old asset's words, so it must go when the asset
        // does.
        QVERIFY(!repository.peek(3));
        QVERIFY(repository.cachedPages().isEmpty());
    }

    void indexCacheKeepsEightPagesPerMapObject()
    {
        testing::TempAppFolders folders;
        PackagedWords::install(storedAsset(10, 12));
        MushafWordRepository repository(MushafWordStore::appSupport());

        const auto map = pageMap(1);
        const MushafWordIndexPtr index = waitFor(repository.indexFor(1, map));
        QVERIFY(index);
        QCOMPARE(index->inkMap(), MushafInkMapPtr(map));
        // The same map object gives back the same index object; peek() then finds it without a
        // future.
        QCOMPARE(waitFor(repository.indexFor(1, map)), index);
        QCOMPARE(repository.peek(1), index);

        // The same ink in a new map object: a new index.
        const auto again = pageMap(1);
        const MushafWordIndexPtr other = waitFor(repository.indexFor(1, again));
        QVERIFY(other);
        // The cache goes by the identity of the map object, not by its contents. An index holds
        // the map it was made with, so one for another object wouldn't do.
        QVERIFY(other != index);
        // The new index took the place of the old one under page 1 and didn't add a second entry.
        QCOMPARE(repository.cachedPages(), QList<int>{1});

        // Eight more pages after page 1 make nine, one more than the cache keeps, so page 1, the
        // oldest, drops out.
        for (int page = 2; page <= 9; ++page)
            QVERIFY(waitFor(repository.indexFor(page, pageMap(page))));
        QCOMPARE(repository.cachedPages(), (QList<int>{2, 3, 4, 5, 6, 7, 8, 9}));
        QVERIFY(!repository.peek(1));
        QVERIFY(!waitFor(repository.indexFor(40, pageMap(40)))); // not in the asset
        QVERIFY(!repository.peek(40));
        // Page 4 is cached at this point, but without a map there is no index to give.
        QVERIFY(!waitFor(repository.indexFor(4, nullptr)));
    }

    void mismatchedPageLogsOncePerAsset()
    {
        testing::TempAppFolders folders;
        PackagedWords::install(storedAsset(10));
        MushafWordRepository repository(MushafWordStore::appSupport());
        const auto moved = pageMap(3, 7); // other start points: another fingerprint
        // Asked twice with the same map and once with a third map, so the page fails three times
        // in all.
        QVERIFY(!waitFor(repository.indexFor(3, moved)));
        QVERIFY(!waitFor(repository.indexFor(3, moved)));
        QVERIFY(!waitFor(repository.indexFor(3, pageMap(3, 9))));
        // Picks out the one message under test, so other lines in the log don't disturb the count.
        const QStringList lines = WordsLogCapture::lines().filter(u"does not match"_qs);
        QCOMPARE(lines, QStringList{u"mushaf words: page 3 ink does not match the word asset; no word layer"_qs});
        // The right map still joins: the failed entry is never reused.
        QVERIFY(waitFor(repository.indexFor(3, pageMap(3))));
    }
};

// The repository answers through futures and signals, which need an application object but no GUI.
QTEST_GUILESS_MAIN(TestMushafWordRepository)
#include "tst_mushaf_word_repository.moc"
