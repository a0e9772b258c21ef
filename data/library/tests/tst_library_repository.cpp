/*
 * Exercises the library through its repository, with real files in temporary folders, an in-memory
 * preference store and a clock set by hand. Tests that read or record anything build their own
 * Fixture, write the assets or pack files they need, then wait for the futures while the event
 * loop runs. They cover index filtering and order, the shared index load, the surah cache, the
 * ways of reading a book, and the progress lists. The downloaded death years are process-wide and
 * outlive a Fixture.
 */
#include "core/async/clock.h"
#include "core/compression/compression.h"
#include "core/prefs/preference_store.h"
#include "data/library/library_repository.h"
#include "data/library_packs/library_packs.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace sq;

namespace {

// Waits by running the event loop, because results are delivered on the UI thread, which is this
// one; a blocking wait would hold up that delivery. A failed future throws its exception from here
// into the test.
template <class T>
T awaited(QFuture<T> future)
{
    if (!QTest::qWaitFor([&future] { return future.isFinished(); }, 10000))
        throw std::runtime_error("unfinished");
    if constexpr (!std::is_void_v<T>)
        return future.result();
    else
        future.waitForFinished();
}

// The failure text of a future, empty when it did not fail.
template <class T>
QString failureOf(QFuture<T> future)
{
    // A timeout is reported as text too, so a test that merely expects some failure would accept
    // "unfinished", while one comparing the message would not.
    if (!QTest::qWaitFor([&future] { return future.isFinished(); }, 10000))
        return QStringLiteral("unfinished");
    try {
        // The future is already finished; this call is here to rethrow the stored exception.
        future.waitForFinished();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// Builds a surah file as the packs hold it: a JSON list of [ayah, "text"] pairs, Brotli
// compressed. Texts go in unescaped, so they must hold no quotes or backslashes.
QByteArray surahFile(const QList<std::pair<int, QString>>& entries)
{
    QString json = QStringLiteral("[");
    for (const auto& [ayah, text] : entries)
        json += QStringLiteral("[%1,\"%2\"],").arg(ayah).arg(text);
    // Drops the comma after the last pair. With no entries just "[" is there, which stays and
    // becomes "[]".
    if (json.size() > 1)
        json.chop(1);
    return brotliCompress((json + u']').toUtf8(), 5);
}

// The extra text follows directly after the title, so it must be empty or start with a comma.
QString bookJson(const QString& id, const QString& extra)
{
    return QStringLiteral(R"({"id":"%1","slug":"%1","category_id":"c","title_ar":"ت %1"%2})").arg(id, extra);
}

// An asset root, the packs and the preferences of one test.
struct Fixture
{
    QTemporaryDir assets;
    QTemporaryDir support;
    // Read as a member initializer, so before the constructor body sets the variable to the
    // temporary folder; the destructor puts this value back.
    QByteArray previousAssets = qgetenv("SQ_ASSET_DIR");
    MemoryPreferenceStore prefs;
    // When set, the prefs port answers with a null store, which the data source turns into a
    // failure.
    bool prefsFail = false;
    // The time given to the data source. It moves only when a test changes it, so recorded times
    // can be compared exactly.
    qint64 now = 1700000000000;
    // Declared after the folders and the store, and before the library. Members are destroyed in
    // reverse order, so the library goes before the packs and the store its ports refer to.
    std::unique_ptr<LibraryPacks> packs;
    std::unique_ptr<LibraryRepository> library;

    // The ports capture this fixture by address, so it must stay where it was built for as long as
    // the library lives.
    Fixture()
    {
        qputenv("SQ_ASSET_DIR", assets.path().toUtf8());
        LibraryPacks::Ports p;
        p.root = support.filePath(QStringLiteral("library_packs"));
        packs = std::make_unique<LibraryPacks>(std::move(p));
        LibraryJsonDataSource::Ports ports;
        ports.packs = [this]() -> LibraryPacks& { return *packs; };
        // The flag is looked at on each call, so a test can make the store fail after it has
        // already been used.
        ports.prefs = [this] { return QtFuture::makeReadyFuture<PreferenceStore*>(prefsFail ? nullptr : &prefs); };
        ports.nowMs = [this] { return now; };
        library = std::make_unique<LibraryRepository>(std::make_unique<LibraryJsonDataSource>(std::move(ports)));
    }
    ~Fixture() { qputenv("SQ_ASSET_DIR", previousAssets); }

    // Writes an asset under its packaged key, making the folders on the way. The file closes at
    // the end of the call, so the bytes are on disk before the library reads them.
    void write(const QString& key, const QByteArray& bytes) const
    {
        const QString path = assets.filePath(key);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Writes an index whose one category is "c", the category that bookJson gives its books.
    // Calling it again replaces the file.
    void index(const QStringList& books) const
    {
        write(QStringLiteral("assets/data/library/index.json"),
              QStringLiteral(R"({"categories":[{"id":"c","title_ar":"التفاسير"}],"books":[%1]})").arg(books.join(u',')).toUtf8());
    }
    // Writes the list of installed tafsir packs below the root given to the packs in the
    // constructor.
    void installed(const QByteArray& list) const
    {
        const QString folder = support.filePath(QStringLiteral("library_packs/tafsir"));
        QDir().mkpath(folder);
        QFile f(folder + QStringLiteral("/installed.json"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(list);
    }
    // A packaged book. Whether it is read by surah depends on the asset path, so the whole-book
    // test uses this too, and the download test changes the source kind afterwards.
    static LibraryBook perSurah(const QString& id, const QString& asset)
    {
        LibraryBook b;
        b.id = id;
        b.type = LibraryBookType::tafsirBook;
        b.status = LibraryBookStatus::available;
        b.sourceKind = LibrarySourceKind::asset;
        b.asset = asset;
        return b;
    }
};

// One line per book, such as "qp_A available 1000 «تفسير»", so that one comparison covers ids,
// statuses, sort orders, subtitles and the order of the books.
QStringList describe(const LibraryIndex& index)
{
    QStringList out;
    for (const LibraryBook& b : index.books)
        out << QStringLiteral("%1 %2 %3 «%4»").arg(b.id, libraryBookStatusName(b.status)).arg(b.sortOrder).arg(b.subtitleAr);
    return out;
}

QStringList entryIds(const QList<TafsirAyah>& ayahs)
{
    QStringList out;
    for (const TafsirAyah& a : ayahs)
        out << a.id;
    return out;
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which Qt Test then runs
// once per row.
class TestLibraryRepository : public QObject
{
    Q_OBJECT

private slots:
    void theIndexKeepsTheBuiltInBooksBySortOrder_data();
    void theIndexKeepsTheBuiltInBooksBySortOrder();
    void aMalformedIndexFailsAndIsTriedAgain_data();
    void aMalformedIndexFailsAndIsTriedAgain();
    void oneLoadIsSharedUntilThePacksChange();
    void installedPacksFollowTheBuiltInBooks();
    void surahFilesGiveEntriesNamedAfterTheBook();
    void thirteenSurahsEvictTheFirstRead();
    void aPerSurahFolderWithATrailingSlashReadsItsCountedSurahs();
    void aWholeBookIsParsedFromItsDocument();
    void aDownloadedBookLeavesOutItsMissingSurahs();
    void aBookWithoutAssetFails();
    void progressElementsAreReadAsWritten_data();
    void progressElementsAreReadAsWritten();
    void aReadBlockIsRecordedWithItsTime();
};

void TestLibraryRepository::theIndexKeepsTheBuiltInBooksBySortOrder_data()
{
    QTest::addColumn<QStringList>("books");
    QTest::addColumn<QStringList>("expected");
    // Three of the five books drop out: one for an unknown id, one for the type "book", one for
    // having no type. The other two come back as 1, 2 although the file lists them as 2, 1.
    QTest::newRow("only the nine ids of type tafsirBook")
        << QStringList{bookJson("tafsir_sample_1", R"(,"type":"tafsirBook","status":"available","sort_order":2)"),
                       bookJson("other_book", R"(,"type":"tafsirBook","status":"available")"),
                       bookJson("tafsir_sample_2", R"(,"type":"book","status":"available")"),
                       bookJson("tafsir_sample_3", R"(,"status":"available")"),
                       bookJson("tafsir_muyassar", R"(,"type":"tafsirBook","status":"available","sort_order":1,"subtitle_ar":"س")")}
        << QStringList{"tafsir_muyassar available 1 «س»", "tafsir_sample_1 available 2 «»"};
    // The sort order 3.9 is read as 3, which ties with the next book, so the file order decides
    // between them; -1 sorts before both. "soon" and a missing status both read as comingSoon.
    QTest::newRow("ties keep the file order; other statuses are coming soon")
        << QStringList{bookJson("tafsir_sample_5", R"(,"type":"tafsirBook","status":"soon","sort_order":3.9)"),
                       bookJson("tafsir_sample_4", R"(,"type":"tafsirBook","status":"downloadable","sort_order":3)"),
                       bookJson("tafsir_mukhtasar", R"(,"type":"tafsirBook","sort_order":-1)")}
        << QStringList{"tafsir_mukhtasar comingSoon -1 «»", "tafsir_sample_5 comingSoon 3 «»", "tafsir_sample_4 downloadable 3 «»"};
}

void TestLibraryRepository::theIndexKeepsTheBuiltInBooksBySortOrder()
{
    QFETCH(QStringList, books);
    QFETCH(QStringList, expected);
    Fixture f;
    f.index(books);
    QCOMPARE(describe(awaited(f.library->getIndex())), expected);
}

// The messages are fragments that the failure text must contain. The faulty books have no type, so
// the filter would leave them out anyway; that they still fail shows that fields are checked for
// such books too.
void TestLibraryRepository::aMalformedIndexFailsAndIsTriedAgain_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    // Empty bytes mean that the test writes no file at all.
    QTest::newRow("missing") << QByteArray() << QStringLiteral("asset not found");
    QTest::newRow("not JSON") << QByteArray("{") << QStringLiteral("library index");
    QTest::newRow("books not a list") << QByteArray(R"({"books":{}})") << QStringLiteral("\"books\"");
    QTest::newRow("a book without slug") << QByteArray(R"({"books":[{"id":"tafsir_muyassar","category_id":"c","title_ar":"t"}]})")
                                         << QStringLiteral("\"slug\"");
    QTest::newRow("a title of another type") << QByteArray(R"({"books":[{"id":"x","slug":"x","category_id":"c","title_ar":1}]})")
                                              << QStringLiteral("\"title_ar\"");
    QTest::newRow("an item count that is text")
        << QByteArray(R"({"books":[{"id":"x","slug":"x","category_id":"c","title_ar":"t","item_count":"3"}]})")
        << QStringLiteral("\"item_count\"");
    QTest::newRow("a category without title") << QByteArray(R"({"categories":[{"id":"c"}]})") << QStringLiteral("\"title_ar\"");
}

void TestLibraryRepository::aMalformedIndexFailsAndIsTriedAgain()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    Fixture f;
    if (!json.isEmpty())
        f.write(QStringLiteral("assets/data/library/index.json"), json);
    const QString failure = failureOf(f.library->getIndex());
    QVERIFY2(failure.contains(message), qPrintable(failure));
    // The same library is asked again with the packs untouched, so the second answer can come only
    // if the failed load was forgotten.
    f.index({bookJson("tafsir_muyassar", R"(,"type":"tafsirBook","status":"available")")});
    QCOMPARE(awaited(f.library->getIndex()).books.size(), 1);
}

// Follows the index memo through its life: shared by two calls, kept although the asset changes,
// and dropped once the packs' revision moves.
void TestLibraryRepository::oneLoadIsSharedUntilThePacksChange()
{
    Fixture f;
    f.index({bookJson("tafsir_muyassar", R"(,"type":"tafsirBook")")});
    // Both calls are made before the event loop runs, so the second one finds the memo that the
    // first has just set.
    QFuture<LibraryIndex> first = f.library->getIndex();
    QFuture<LibraryIndex> second = f.library->getIndex();
    QCOMPARE(awaited(first), awaited(second));
    // The asset changes under a kept memo: the same index until the revision moves.
    f.index({bookJson("tafsir_muyassar", R"(,"type":"tafsirBook")"), bookJson("tafsir_mukhtasar", R"(,"type":"tafsirBook")")});
    QCOMPARE(awaited(f.library->getIndex()).books.size(), 1);
    // No pack of this name was installed; the removal still moves the revision, and the next call
    // then sees both books.
    awaited(f.packs->remove(LibraryPackKind::tafsir, QStringLiteral("gone")));
    QCOMPARE(awaited(f.library->getIndex()).books.size(), 2);
}

void TestLibraryRepository::installedPacksFollowTheBuiltInBooks()
{
    Fixture f;
    // A sort order of 5000 lies above the 1000 and 1001 of the packs, so this book coming first
    // shows that packs are appended and not sorted in.
    f.index({bookJson("tafsir_muyassar", R"(,"type":"tafsirBook","status":"available","sort_order":5000)")});
    f.installed(R"([{"id":"A","title":"ألف","author":"م","death_year":310},{"id":"B","title":"باء"}])");
    const LibraryIndex index = awaited(f.library->getIndex());
    QCOMPARE(describe(index), (QStringList{"tafsir_muyassar available 5000 «»", "qp_A available 1000 «تفسير»", "qp_B available 1001 «تفسير»"}));
    const LibraryBook& a = index.books.at(1);
    QCOMPARE(a.sourceKind, LibrarySourceKind::download);
    QCOMPARE(a.titleAr, QStringLiteral("ألف"));
    QCOMPARE(a.authorAr, std::optional<QString>(QStringLiteral("م")));
    QCOMPARE(a.asset, std::optional<QString>(f.packs->folderOf(LibraryPackKind::tafsir, QStringLiteral("A"))));
    QVERIFY(f.library->isLazyTafsir(a));
    QCOMPARE(downloadedTafsirDeaths().value(QStringLiteral("qp_A")), std::optional<int>(310));
    // The fallback of 1 tells two cases apart: a missing key would give 1, while a pack recorded
    // without a death year gives the empty optional.
    QCOMPARE(downloadedTafsirDeaths().value(QStringLiteral("qp_B"), 1), std::optional<int>());
}

// Checks that blank entries go, that the rest keep their file order and spacing, and that failures
// leave no trace in the cache.
void TestLibraryRepository::surahFilesGiveEntriesNamedAfterTheBook()
{
    Fixture f;
    f.write(QStringLiteral("assets/data/library/tafsir/bk/002.json.br"),
            surahFile({{255, QStringLiteral("  نص")}, {256, QStringLiteral("   ")}, {1, QStringLiteral("أ")}}));
    const LibraryBook book = Fixture::perSurah(QStringLiteral("tafsir_muyassar"), QStringLiteral("assets/data/library/tafsir/bk"));
    QVERIFY(f.library->isLazyTafsir(book));
    const TafsirSurah surah = awaited(f.library->getTafsirSurah(book, 2));
    QCOMPARE(surah.number, 2);
    QCOMPARE(surah.title, QString());
    // Ayah 256 holds just spaces and is dropped. 255 stays before 1, as in the file.
    QCOMPARE(entryIds(surah.ayahs), (QStringList{"tafsir_muyassar-surah-2-ayah-255", "tafsir_muyassar-surah-2-ayah-1"}));
    QCOMPARE(surah.ayahs.first().text, QStringLiteral("  نص"));
    // A missing built-in surah fails and is not cached.
    QVERIFY(!failureOf(f.library->getTafsirSurah(book, 3)).isEmpty());
    // Surah 3 was asked for and failed, yet surah 2 is the one key present.
    QCOMPARE(f.library->source().cachedSurahKeys(), QStringList{"tafsir_muyassar:2"});
    // Here the file is found, so the failure comes from decoding it and not from reading it.
    f.write(QStringLiteral("assets/data/library/tafsir/bk/004.json.br"), "not brotli");
    QVERIFY(!failureOf(f.library->getTafsirSurah(book, 4)).isEmpty());
}

// Fills the cache to its limit of 12 and one beyond, to show that the surah read first is the one
// that leaves.
void TestLibraryRepository::thirteenSurahsEvictTheFirstRead()
{
    Fixture f;
    // The number is padded to three digits, so surah 1 is in "001.json.br".
    for (int s = 1; s <= 13; ++s)
        f.write(QStringLiteral("assets/data/library/tafsir/bk/%1.json.br").arg(s, 3, 10, QLatin1Char('0')), surahFile({{1, QStringLiteral("نص")}}));
    const LibraryBook book = Fixture::perSurah(QStringLiteral("b"), QStringLiteral("assets/data/library/tafsir/bk/"));
    for (int s = 1; s <= 12; ++s) {
        awaited(f.library->getTafsirSurah(book, s));
        if (s == 6)
            awaited(f.library->getTafsirSurah(book, 1)); // a hit does not move its key
    }
    // Surah 1 was read again after surah 6 and is still the oldest key, so it is the next to go.
    QCOMPARE(f.library->source().cachedSurahKeys().first(), QStringLiteral("b:1"));
    awaited(f.library->getTafsirSurah(book, 13));
    const QStringList keys = f.library->source().cachedSurahKeys();
    // Adding the thirteenth key removed "b:1" and nothing else. Keys use the book id "b", not the
    // folder name "bk".
    QCOMPARE(keys.size(), 12);
    QCOMPARE(keys.first(), QStringLiteral("b:2"));
    QCOMPARE(keys.last(), QStringLiteral("b:13"));
}

// Reads a whole packaged book whose surahs come from the counts file, looked up by the folder name
// without its slash.
void TestLibraryRepository::aPerSurahFolderWithATrailingSlashReadsItsCountedSurahs()
{
    Fixture f;
    // The keys "114", "2" and "x" become surahs 2 and 114. The counts 6 and 286 do not matter: the
    // files below hold one entry each.
    f.write(QStringLiteral("assets/data/library/tafsir/_ayah_counts.json"), R"({"bk":{"114":6,"2":286,"x":1},"other":{"1":7}})");
    f.write(QStringLiteral("assets/data/library/tafsir/bk/002.json.br"), surahFile({{1, QStringLiteral("ب")}}));
    // A blank text leaves this surah without entries, which is the case checked below.
    f.write(QStringLiteral("assets/data/library/tafsir/bk/114.json.br"), surahFile({{1, QStringLiteral(" ")}}));
    const TafsirContent content = awaited(f.library->getTafsirContent(Fixture::perSurah(QStringLiteral("b"), QStringLiteral("assets/data/library/tafsir/bk/"))));
    QCOMPARE(content.surahs.size(), 2);
    QCOMPARE(content.surahs.at(0).number, 2);
    QCOMPARE(content.surahs.at(1).number, 114);
    QVERIFY(content.surahs.at(1).ayahs.isEmpty()); // kept, empty or not
    // Two trailing slashes are both removed before the name is taken.
    QCOMPARE(LibraryJsonDataSource::folderName(QStringLiteral("assets/data/library/tafsir/bk//")), QStringLiteral("bk"));
    // A folder the counts do not name: no surahs.
    QVERIFY(awaited(f.library->getTafsirContent(Fixture::perSurah(QStringLiteral("z"), QStringLiteral("assets/data/library/tafsir/zz")))).surahs.isEmpty());
}

// The path lies outside "/library/tafsir/", so the asset is parsed as one JSON document, with no
// counts file or Brotli file involved.
void TestLibraryRepository::aWholeBookIsParsedFromItsDocument()
{
    Fixture f;
    f.write(QStringLiteral("assets/data/library/books/w.json"),
            R"({"surahs":[{"number":1,"ayahs":[{"surah_num":1,"ayah_num":1,"text_ar":"أ"}]}]})");
    const LibraryBook book = Fixture::perSurah(QStringLiteral("w"), QStringLiteral("assets/data/library/books/w.json"));
    QVERIFY(!f.library->isLazyTafsir(book));
    const TafsirContent content = awaited(f.library->getTafsirContent(book));
    QCOMPARE(content.book, book);
    // The id does not carry the book id "w", unlike the entries of surah files.
    QCOMPARE(entryIds(content.ayahs()), QStringList{"tafsir-surah-1-ayah-1"});
    // Whole books are not kept, so the second read sees the changed document and fails on it.
    f.write(QStringLiteral("assets/data/library/books/w.json"), R"({"surahs":"x"})");
    QVERIFY(failureOf(f.library->getTafsirContent(book)).contains(QStringLiteral("surahs")));
}

// The book is read straight from the folder in its asset, so no installed list is needed. One
// surah file exists and the other 113 are missing.
void TestLibraryRepository::aDownloadedBookLeavesOutItsMissingSurahs()
{
    Fixture f;
    const QString folder = f.packs->folderOf(LibraryPackKind::tafsir, QStringLiteral("p"));
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/003.json.br"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(surahFile({{4, QStringLiteral("د")}}));
    // Closed by hand because the reads follow in the same scope; otherwise the bytes might still
    // be in the buffer.
    file.close();
    LibraryBook book = Fixture::perSurah(QStringLiteral("qp_p"), folder);
    book.sourceKind = LibrarySourceKind::download;
    // For a pack a missing surah is an empty answer, not a failure.
    QVERIFY(awaited(f.library->getTafsirSurah(book, 9)).ayahs.isEmpty());
    const TafsirContent content = awaited(f.library->getTafsirContent(book));
    // All 114 surahs are asked for, and only surah 3 has entries to show.
    QCOMPARE(content.surahs.size(), 1);
    QCOMPARE(entryIds(content.ayahs()), QStringList{"qp_p-surah-3-ayah-4"});
    // The whole book passed through the cache one surah after another: its last 12 are kept.
    QCOMPARE(f.library->source().cachedSurahKeys().last(), QStringLiteral("qp_p:114"));
}

void TestLibraryRepository::aBookWithoutAssetFails()
{
    Fixture f;
    LibraryBook book = Fixture::perSurah(QStringLiteral("tafsir_sample_1"), QString());
    // The helper stores an empty path, which still counts as an asset being present. The reset
    // removes it, and that is the case the data source rejects.
    book.asset.reset();
    QCOMPARE(failureOf(f.library->getTafsirSurah(book, 1)), QStringLiteral("Tafsir book tafsir_sample_1 has no asset path."));
    QCOMPARE(failureOf(f.library->getTafsirContent(book)), QStringLiteral("Tafsir book tafsir_sample_1 has no asset path."));
}

void TestLibraryRepository::progressElementsAreReadAsWritten_data()
{
    QTest::addColumn<QStringList>("elements");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << QStringList{"a:x-1", "b:y-2"} << QStringLiteral("a=x-1 b=y-2");
    QTest::newRow("malformed ones skipped") << QStringList{"nocolon", ":first", "last:", "c:z"} << QStringLiteral("c=z");
    // Block ids may therefore hold colons; the split is at the first one.
    QTest::newRow("two colons: the rest is the block") << QStringList{"a:b:c"} << QStringLiteral("a=b:c");
    QTest::newRow("a later one replaces in place") << QStringList{"a:1", "b:2", "a:3"} << QStringLiteral("a=3 b=2");
}

void TestLibraryRepository::progressElementsAreReadAsWritten()
{
    QFETCH(QStringList, elements);
    QFETCH(QString, expected);
    QStringList got;
    for (const auto& [book, block] : LibraryJsonDataSource::parseProgress(elements))
        got << book + u'=' + block;
    QCOMPARE(got.join(u' '), expected);
    QStringList times;
    // "b:x" is no number and "d:" has nothing after its colon, so both are skipped; a negative
    // time is accepted.
    for (const auto& [book, ms] : LibraryJsonDataSource::parseProgressTimes({"a:12", "b:x", "c:-4", "d:"}))
        times << book + u'=' + QString::number(ms);
    QCOMPARE(times, (QStringList{"a=12", "c=-4"}));
}

// Marks two books at different times and checks both stored lists, then that a missing store makes
// reading the progress fail.
void TestLibraryRepository::aReadBlockIsRecordedWithItsTime()
{
    Fixture f;
    // Starts with one good element and one without a colon, and with no times at all.
    f.prefs.setStringList(QStringLiteral("library_last_read_progress"), {"old:o-1", "junk"});
    awaited(f.library->markBlockRead(QStringLiteral("n-1"), QStringLiteral("new")));
    f.now += 5;
    awaited(f.library->markBlockRead(QStringLiteral("o-2"), QStringLiteral("old")));
    // "old" keeps its first place with its new block, "new" follows, and "junk" is gone because it
    // did not survive parsing.
    QCOMPARE(f.prefs.getStringList(QStringLiteral("library_last_read_progress")), std::optional<QStringList>({"old:o-2", "new:n-1"}));
    // Here "new" comes first: "old" had no recorded time until the second mark, 5 ms later.
    QCOMPARE(f.prefs.getStringList(QStringLiteral("library_last_read_progress_touched")),
             std::optional<QStringList>({"new:1700000000000", "old:1700000000005"}));
    QCOMPARE(awaited(f.library->getLastReadBlockId(QStringLiteral("new"))), std::optional<QString>(QStringLiteral("n-1")));
    QCOMPARE(awaited(f.library->getLastReadBlockId(QStringLiteral("none"))), std::optional<QString>());
    f.prefsFail = true;
    QVERIFY(!failureOf(f.library->getProgress()).isEmpty());
}

// Creates the application object, whose event loop the waits above depend on, and runs the test
// class.
QTEST_MAIN(TestLibraryRepository)
#include "tst_library_repository.moc"
