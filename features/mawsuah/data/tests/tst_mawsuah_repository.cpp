// A collection folder's reader and its repository over collections the writer puts in a
// temporary asset root: the article cache, the loads that fail once and for good, the Qalun
// ayah lookup and the one repository per folder.
#include "core/ayah_numbering/ayah_numbering.h"
#include "features/mawsuah/data/mawsuah_repository.h"
#include "features/mawsuah/data/testing/collection_writer.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::mawsuah_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// Waits in a running event loop, up to ten seconds, so answers delivered to this thread can still
// arrive. A load that failed throws here, because result() rethrows the stored exception.
template <class T>
T awaited(QFuture<T> future)
{
    // Calling result() on an unfinished future would block with no limit; throwing ends the test
    // instead.
    if (!QTest::qWaitFor([&future] { return future.isFinished(); }, 10000))
        throw std::runtime_error("unfinished");
    return future.result();
}

// The counterpart of awaited for loads that should throw. A load still running after ten seconds
// counts as not failed, so a hang cannot pass for the expected failure.
template <class T>
bool fails(QFuture<T> future)
{
    if (!QTest::qWaitFor([&future] { return future.isFinished(); }, 10000))
        return false;
    try {
        // The future is finished by now, so this does not block; it is called to rethrow a stored
        // exception.
        future.waitForFinished();
    } catch (...) {
        return true;
    }
    return false;
}

// The article sits in section 1 and has one 'p' block with a single text run, the run textOf reads
// back.
ArticleDescription articleOf(int id, const QString& text)
{
    return {id, 1, u"موضوع "_s + QString::number(id), {textBlock('p', {textRun(text)})}, {}};
}

// A collection of topics 1..count in one section, each article holding its own number.
CollectionDescription described(int count, QList<AyahCitation> citations = {})
{
    CollectionDescription c;
    c.title = u"عيّنة تجريبية"_s;
    SectionDescription section{1, u"الباب"_s, {}};
    // Index and articles are filled together under the same ids and titles. The article's text is
    // its id, so a test can tell from the text which file was read.
    for (int id = 1; id <= count; ++id) {
        section.topics.append({id, u"موضوع "_s + QString::number(id), {u"أ"_s, u"ب"_s, u"ج"_s}});
        c.articles.append(articleOf(id, QString::number(id)));
    }
    c.sections = {section};
    c.citations = std::move(citations);
    return c;
}

// A missing article and one without text both give an empty string, so comparing with a non-empty
// text also proves that the article is there.
QString textOf(const std::shared_ptr<const MawsuahArticle>& article)
{
    if (!article || article->blocks.isEmpty() || article->blocks[0].runs.isEmpty())
        return QString();
    return std::get<MawsuahText>(article->blocks[0].runs[0]).text;
}

using Pairs = QList<std::pair<int, int>>;

// Order and repeats are kept, so a comparison checks both the sequence of the hits and that
// doubles were dropped.
Pairs pairsOf(const QList<MawsuahAyahHit>& hits)
{
    Pairs out;
    for (const MawsuahAyahHit& hit : hits)
        out.append({hit.topicId, hit.headingIndex});
    return out;
}

// An asset root of its own; every collection gets a folder of a name never used before,
// since repositories are kept per folder for the life of the process.
struct Fixture
{
    QTemporaryDir root;
    // Read while the members are initialised, before the constructor's body overwrites the
    // variable.
    QByteArray previous = qgetenv("SQ_ASSET_DIR");

    Fixture() { qputenv("SQ_ASSET_DIR", root.path().toUtf8()); }
    // The body runs before the members are destroyed, so the variable stops naming the folder
    // before the folder is deleted.
    ~Fixture() { qputenv("SQ_ASSET_DIR", previous); }

    QString folder(const QString& dir) const { return root.filePath(dir); }
    static QString freshDir()
    {
        // Shared by all fixtures of the process: in process 4711 the folders end in test_4711_1,
        // then test_4711_2, whichever test asks.
        static int n = 0;
        return u"assets/data/library/test_%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(++n);
    }
    // Returns the folder relative to the asset root, the form the repository takes; folder() makes
    // it a full path for writing or removing files.
    QString write(const CollectionDescription& c) const
    {
        const QString dir = freshDir();
        writeCollection(c, folder(dir));
        return dir;
    }
    void remove(const QString& dir, const QString& name) const { QFile::remove(QDir(folder(dir)).filePath(name)); }
};

} // namespace

// Lets the citations travel through the data table's QVariant columns. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(sq::mawsuah_testing::AyahCitation)

class TestMawsuahRepository : public QObject
{
    Q_OBJECT

private slots:
    void theFifthArticleEvictsTheLeastRecentlyUsed();
    void aFailedArticleIsReadAgainNextTime();
    void overlappingIndexLoadsShareOneAndKeepIt();
    void aMissingIndexIsRememberedWithoutFurtherReads();
    void aMissingAyahIndexOnlyEmptiesTheLookups();
    // Qt Test pairs the two by name: the _data slot fills the table, then the slot without the
    // suffix runs once per row.
    void qalunAyahsMergeTheHitsOfTheirHafsAyahs_data();
    void qalunAyahsMergeTheHitsOfTheirHafsAyahs();
    void aDamagedLookupAnswersEmptyAndLeavesTheOthers();
    void citationsPointToTheFirstQalunAyah_data();
    void citationsPointToTheFirstQalunAyah();
    void oneRepositoryPerFolder();
};

// The cached ids are listed from least to most recently used. Four articles fill the cache, a hit
// on 1 moves it to the end, and loading 5 then drops 2, not 1.
void TestMawsuahRepository::theFifthArticleEvictsTheLeastRecentlyUsed()
{
    Fixture f;
    const QString dir = f.write(described(6));
    MawsuahDataSource source(dir);
    // Each load is awaited before the next starts, which fixes the order in which the articles
    // enter the cache.
    for (int id : {1, 2, 3, 4})
        QCOMPARE(textOf(awaited(source.article(id))), QString::number(id));
    QCOMPARE(source.cachedArticleIds(), (QList<int>{1, 2, 3, 4}));
    // A cached article comes from the cache (its file is gone) and becomes the most recent.
    f.remove(dir, u"1.json.br"_s);
    QCOMPARE(textOf(awaited(source.article(1))), u"1"_s);
    QCOMPARE(source.cachedArticleIds(), (QList<int>{2, 3, 4, 1}));
    QCOMPARE(textOf(awaited(source.article(5))), u"5"_s);
    QCOMPARE(source.cachedArticleIds(), (QList<int>{3, 4, 1, 5}));
    // With its file gone, 2 could only be answered from the cache, as 1 was above. The failure
    // shows that it was evicted, and the unchanged list that a failed load evicts nothing.
    f.remove(dir, u"2.json.br"_s);
    QVERIFY(fails(source.article(2)));
    QCOMPARE(source.cachedArticleIds(), (QList<int>{3, 4, 1, 5}));
}

// The repository answers a failed article with null instead of an exception, and does not count it
// as a failure of the collection.
void TestMawsuahRepository::aFailedArticleIsReadAgainNextTime()
{
    Fixture f;
    CollectionDescription c = described(1);
    const QString dir = f.write(c);
    f.remove(dir, u"1.json.br"_s);
    MawsuahRepository& repository = MawsuahRepository::forDir(dir);
    QVERIFY(!awaited(repository.article(1)));
    QVERIFY(!repository.failed());
    // The new text differs from the "1" first written, so the answer must come from this file.
    writeCollectionFile(f.folder(dir), u"1.json.br"_s, brotliJson(articleJson(articleOf(1, u"back"_s))));
    QCOMPARE(textOf(awaited(repository.article(1))), u"back"_s);
    // A damaged article is null too, and leaves the collection working.
    writeCollectionFile(f.folder(dir), u"2.json.br"_s, brotliJson(R"({"id": 2, "sec": 1, "blocks": [{"k": "p", "r": [["q"]]}]})"));
    // The compression and the JSON are sound here; it is the run ["q"] that the article's decoding
    // has to reject.
    QVERIFY(!awaited(repository.article(2)));
    // This one already fails at decompression, a step earlier than article 2.
    writeCollectionFile(f.folder(dir), u"3.json.br"_s, "not brotli");
    QVERIFY(!awaited(repository.article(3)));
    QVERIFY(awaited(repository.index()));
}

void TestMawsuahRepository::overlappingIndexLoadsShareOneAndKeepIt()
{
    Fixture f;
    const QString dir = f.write(described(3));
    MawsuahDataSource source(dir);
    QFuture<std::shared_ptr<const MawsuahIndex>> first = source.index();
    // Asked for before the first is awaited. Comparing pointers, not contents, shows that both
    // callers get the very same index.
    QFuture<std::shared_ptr<const MawsuahIndex>> second = source.index();
    const auto a = awaited(first);
    QCOMPARE(a.get(), awaited(second).get());
    QCOMPARE(a->topicCount(), 3);
    // Without the file, a third request can only be met from the index already held.
    f.remove(dir, u"_index.json"_s);
    QCOMPARE(awaited(source.index()).get(), a.get());
}

void TestMawsuahRepository::aMissingIndexIsRememberedWithoutFurtherReads()
{
    Fixture f;
    const CollectionDescription c = described(2, {{1, 2, 1, 0}});
    const QString dir = f.write(c);
    f.remove(dir, u"_index.json"_s);
    MawsuahRepository& repository = MawsuahRepository::forDir(dir);
    // An article loads before the index was ever asked for; the failure takes hold only with the
    // index request that follows.
    QVERIFY(textOf(awaited(repository.article(1))) == u"1"_s);
    QVERIFY(!awaited(repository.index()));
    QVERIFY(repository.failed());
    // The files being there again changes nothing: nothing is read any more.
    writeCollection(c, f.folder(dir));
    QVERIFY(!awaited(repository.index()));
    // Article 2 was not loaded earlier, so null here cannot be explained by what the cache held.
    QVERIFY(!awaited(repository.article(2)));
    // The collection cites Hafs 1:2, which Qalun 1:1 covers, so a working repository would find a
    // hit here.
    QVERIFY(awaited(repository.topicsForQaloonAyah(1, 1)).isEmpty());
    // The data source keeps its failed load as well.
    MawsuahDataSource source(dir);
    // The files were written back above, so the index has to go again before this new source first
    // asks for it.
    f.remove(dir, u"_index.json"_s);
    QVERIFY(fails(source.index()));
    writeCollection(c, f.folder(dir));
    QVERIFY(fails(source.index()));
}

// The ayah index fails on a smaller scale than the collection's index: its loss is remembered too,
// since the lookup stays empty after the file returns, but articles and index keep working.
void TestMawsuahRepository::aMissingAyahIndexOnlyEmptiesTheLookups()
{
    Fixture f;
    const CollectionDescription c = described(2, {{1, 2, 1, 0}});
    const QString dir = f.write(c);
    f.remove(dir, u"_ayah_topics.json.br"_s);
    MawsuahRepository& repository = MawsuahRepository::forDir(dir);
    QVERIFY(awaited(repository.topicsForQaloonAyah(1, 1)).isEmpty());
    writeCollection(c, f.folder(dir));
    QVERIFY(awaited(repository.topicsForQaloonAyah(1, 1)).isEmpty());
    QVERIFY(!repository.failed());
    QCOMPARE(awaited(repository.index())->topicCount(), 2);
    QCOMPARE(textOf(awaited(repository.article(2))), u"2"_s);
}

// A citation reads surah, Hafs ayah, topic, heading. In the first row ayah 84 gives (5,1), 85
// gives (6,0) and a repeated (5,1) that is dropped, and 86 gives (5,2).
void TestMawsuahRepository::qalunAyahsMergeTheHitsOfTheirHafsAyahs_data()
{
    QTest::addColumn<QList<AyahCitation>>("citations");
    QTest::addColumn<int>("surah");
    QTest::addColumn<int>("ayah"); // Qalun
    QTest::addColumn<QList<int>>("hafs");
    QTest::addColumn<Pairs>("hits");
    using P = std::pair<int, int>;
    // Qalun 18:83 covers Hafs 84, 85 and 86.
    QTest::newRow("one hit of two Hafs ayahs once, where it first occurs")
        << QList<AyahCitation>{{18, 84, 5, 1}, {18, 85, 6, 0}, {18, 85, 5, 1}, {18, 86, 5, 2}} << 18 << 83
        << QList<int>{84, 85, 86} << QList<P>{{5, 1}, {6, 0}, {5, 2}};
    // Topic and heading together make a hit, so the same topic under another heading is no repeat.
    QTest::newRow("one topic under two headings") << QList<AyahCitation>{{10, 50, 2, 3}, {10, 50, 2, 4}} << 10 << 50
                                                  << QList<int>{50} << QList<P>{{2, 3}, {2, 4}};
    // Qalun 1:1 covers the basmala (Hafs 1) and Hafs 2.
    QTest::newRow("the second Hafs ayah alone cited") << QList<AyahCitation>{{1, 2, 1, 0}} << 1 << 1 << QList<int>{1, 2}
                                                      << QList<P>{{1, 0}};
    // The ayah index exists and has an entry, just none for this ayah.
    QTest::newRow("nothing cited") << QList<AyahCitation>{{1, 2, 1, 0}} << 10 << 51 << QList<int>{51} << QList<P>{};
}

void TestMawsuahRepository::qalunAyahsMergeTheHitsOfTheirHafsAyahs()
{
    QFETCH(QList<AyahCitation>, citations);
    QFETCH(int, surah);
    QFETCH(int, ayah);
    QFETCH(QList<int>, hafs);
    QFETCH(Pairs, hits);
    // The numbering is checked first, so a wrong ayah mapping is not mistaken for a wrong merge.
    QCOMPARE(tafsirAyahNumbersForQalun(surah, ayah), hafs);
    Fixture f;
    const QString dir = f.write(described(6, citations));
    QCOMPARE(pairsOf(awaited(MawsuahRepository::forDir(dir).topicsForQaloonAyah(surah, ayah))), hits);
}

// A key is surah times 1000 plus ayah. The offsets count pairs: 10050 takes pairs 0 to 1, the one
// pair (1,0), while 10051 would need pairs 1 to 4.
void TestMawsuahRepository::aDamagedLookupAnswersEmptyAndLeavesTheOthers()
{
    Fixture f;
    const QString dir = f.write(described(1));
    // Key 10051's offsets run past the pairs; 10050's are sound (surah 10 numbers alike).
    writeCollectionFile(f.folder(dir), u"_ayah_topics.json.br"_s,
                        brotliJson(ayahIndexJson({10050, 10051}, {0, 1, 4}, {1, 0})));
    MawsuahRepository& repository = MawsuahRepository::forDir(dir);
    QVERIFY(awaited(repository.topicsForQaloonAyah(10, 51)).isEmpty());
    QCOMPARE(pairsOf(awaited(repository.topicsForQaloonAyah(10, 50))), (Pairs{{1, 0}}));
    // The damaged key is asked before and after the sound one, so neither order lets it disturb
    // the other or fail the repository.
    QVERIFY(awaited(repository.topicsForQaloonAyah(10, 51)).isEmpty());
    QVERIFY(!repository.failed());
}

void TestMawsuahRepository::citationsPointToTheFirstQalunAyah_data()
{
    QTest::addColumn<int>("surah");
    QTest::addColumn<int>("hafsAyah");
    QTest::addColumn<int>("qalun"); // 0: not in this mushaf
    // Hafs 1:7 lies in Qalun 6 and 7; Hafs 18:84 in Qalun 83 alone.
    QTest::newRow("one of two") << 1 << 7 << 6;
    QTest::newRow("shifted") << 18 << 84 << 83;
    QTest::newRow("shifted twice") << 2 << 257 << 255;
    // The shift is not constant within a surah: 257 moves back by two, 286 by only one.
    QTest::newRow("a surah's last") << 2 << 286 << 285;
    QTest::newRow("the last surah's last") << 114 << 6 << 6;
    QTest::newRow("past the surah") << 2 << 300 << 0;
    // Surah 2 has surahs after it and 114 has none, so both kinds of running past the end are
    // covered.
    QTest::newRow("past the last surah's end") << 114 << 7 << 0;
    QTest::newRow("ayah zero") << 2 << 0 << 0;
    QTest::newRow("no surah 115") << 115 << 1 << 0;
    QTest::newRow("no surah 0") << 0 << 1 << 0;
}

void TestMawsuahRepository::citationsPointToTheFirstQalunAyah()
{
    QFETCH(int, surah);
    QFETCH(int, hafsAyah);
    QFETCH(int, qalun);
    // The table's 0 stands for no value; an optional that holds 0 would not pass.
    QCOMPARE(MawsuahRepository::qaloonAyahForCitation(surah, hafsAyah),
             qalun ? std::optional<int>(qalun) : std::nullopt);
}

// No fixture is needed: addresses and a folder name are compared, and no data is asked for.
void TestMawsuahRepository::oneRepositoryPerFolder()
{
    QCOMPARE(&MawsuahRepository::forDir(QString::fromLatin1(MawsuahRepository::kEncyclopediaDir)), &MawsuahRepository::instance());
    QCOMPARE(MawsuahRepository::instance().dir(), u"assets/data/library/mawsuah"_s);
    MawsuahRepository& a = MawsuahRepository::forDir(u"assets/data/library/awqaf/x"_s);
    QCOMPARE(&MawsuahRepository::forDir(u"assets/data/library/awqaf/x"_s), &a);
    QVERIFY(&MawsuahRepository::forDir(u"assets/data/library/awqaf/y"_s) != &a);
    // The folder's text is the key as it stands, so a trailing slash makes another repository.
    QVERIFY(&MawsuahRepository::forDir(u"assets/data/library/mawsuah/"_s) != &MawsuahRepository::instance());
}

// A core application is enough: the waits need an event loop but no window.
QTEST_GUILESS_MAIN(TestMawsuahRepository)
#include "tst_mawsuah_repository.moc"
