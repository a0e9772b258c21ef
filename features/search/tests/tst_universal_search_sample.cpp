// The universal search over the sample assets (SQ_SAMPLE_ASSET_DIR) and the real repositories
// and reader controller, registered in a registry of the test's own.
#include "features/search/search_targets.h"
#include "features/search/universal_search_service.h"

#include "core/arabic_text/arabic_search_normalizer.h"
#include "core/numerals/numerals.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QFile>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

using Results = std::optional<UniversalSearchResults>;

// Runs the event loop while it waits, because a search may need queued steps on this thread before
// it can finish. The limit is two minutes, since the real repositories load their data inside the
// first search. A timeout ends the whole run through qFatal, as there is no result to return.
Results awaitSearch(QFuture<Results> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 120000))
        qFatal("a search did not finish");
    return future.result();
}

// The pointer leads into the sections of results, so the caller must keep those results alive
// while using it. A kind without a section gives null.
const SearchSection* sectionOfKind(const UniversalSearchResults& results, SearchHitKind kind)
{
    for (const SearchSection& s : results.sections)
        if (s.kind == kind)
            return &s;
    return nullptr;
}

} // namespace

class TestUniversalSearchSample : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void aPageWordFindsThePageWithItsSurahAndJuz();
    void aSurahNameWithoutItsArticleRanksThatSurahFirst();
    void aWordPrintedOtherwiseOffersItsNearSpelling();
    void aBookTitleFindsThatPackagedBook();

private:
    // Members are destroyed in reverse order: the service first, then the registry, then the
    // folders.
    std::unique_ptr<sq::testing::TempAppFolders> m_folders;
    std::unique_ptr<ServiceRegistry> m_registry;
    std::unique_ptr<UniversalSearchService> m_service;
};

void TestUniversalSearchSample::initTestCase()
{
    // A skip here, in initTestCase, skips the tests of the class too. The fields then stay null,
    // which the resets in cleanupTestCase accept.
    const QString root = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    if (root.isEmpty() || !QFile::exists(root + u"/"_s + QLatin1StringView(QuranRepository::kAssetKey)))
        QSKIP("sample assets not built: scripts/test builds them and sets SQ_SAMPLE_ASSET_DIR");
    // The variable, the folders, the preferences and the shared notes are put in place before the
    // first repository is constructed.
    qputenv("SQ_ASSET_DIR", root.toUtf8());
    m_folders = std::make_unique<sq::testing::TempAppFolders>();
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
    QuranNotesRepository::installSharedForTesting(std::make_unique<QuranNotesRepository>(u":memory:"_s));
    // The expected titles below are written with eastern digits, so page 50 must come out as ٥٠.
    setNumeralsUseEastern(true);
    m_registry = std::make_unique<ServiceRegistry>();
    ServiceRegistry& r = *m_registry;
    // The three repositories go in before the controller, which is built from the pointers that
    // find returns for them.
    r.put(std::make_unique<QuranRepository>());
    r.put(std::make_unique<ThumunRepository>());
    r.put(std::make_unique<LibyanMushafGeometryRepository>());
    r.put(std::make_unique<LibraryRepository>(std::make_unique<LibraryJsonDataSource>()));
    r.put(std::make_unique<QuranController>(r.find<QuranRepository>(), r.find<ThumunRepository>(),
                                            r.find<LibyanMushafGeometryRepository>()));
    // Comes last because the sources are taken from what the registry holds at this point.
    m_service = std::make_unique<UniversalSearchService>(UniversalSearchSources::fromRegistry(r));
}

void TestUniversalSearchSample::cleanupTestCase()
{
    // The service goes first, as its sources were made from the registry's services.
    m_service.reset();
    m_registry.reset();
}

void TestUniversalSearchSample::aPageWordFindsThePageWithItsSurahAndJuz()
{
    // The query has western digits while the expected title has eastern ones, so the number is
    // parsed and formatted anew, not echoed.
    const Results results = awaitSearch(m_service->search(u"صفحة 50"_s, u"test"_s));
    QVERIFY(results && !results->sections.isEmpty());
    QCOMPARE(results->sections.first().kind, SearchHitKind::page);
    // A reference into results, which therefore stays a named local to the end of the test.
    const SearchHit& page = results->sections.first().hits.first();
    QCOMPARE(page.title, u"صفحة ٥٠"_s);
    QCOMPARE(searchTargetAs<PageTarget>(page.target)->page, 50);
    // Al Imran opens page 50, in the third juz
    QVERIFY2(page.subtitle.startsWith(u"سورة "_s), qPrintable(page.subtitle));
    // Both sides are normalized, so the check does not hang on how the surah name is vowelled or
    // spelled.
    QVERIFY2(normalizeArabicForQuranSearch(page.subtitle).contains(normalizeArabicForQuranSearch(u"عمران"_s)),
             qPrintable(page.subtitle));
    QVERIFY2(page.subtitle.endsWith(u" · الجزء ٣"_s), qPrintable(page.subtitle));
}

void TestUniversalSearchSample::aSurahNameWithoutItsArticleRanksThatSurahFirst()
{
    const Results results = awaitSearch(m_service->search(u"بقرة"_s, u"test"_s));
    QVERIFY(results);
    const SearchSection* surahs = sectionOfKind(*results, SearchHitKind::surah);
    QVERIFY(surahs);
    QCOMPARE(searchTargetAs<SurahTarget>(surahs->hits.first().target)->surah, 2);
    // Pins the exact score, so a change in how the ranking weighs a match fails here even if the
    // order of the hits stays the same.
    QCOMPARE(surahs->hits.first().score, 7'001'139);
}

void TestUniversalSearchSample::aWordPrintedOtherwiseOffersItsNearSpelling()
{
    // The sample prints Ibrahim in al-Baqarah as إِبۡرَٰهِـۧمَ (a tatweel with a small yeh): the
    // spelling ابراهام meets none of its ayat, but is offered it.
    const QString printed = u"\u0625\u0650\u0628\u06E1\u0631\u064E\u0670\u0647\u0650\u0640\u06E7\u0645\u064E"_s;
    const Results results = awaitSearch(m_service->search(u"ابراهام"_s, u"test"_s));
    QVERIFY(results);
    // Without an ayah section the ayat can be reached through the near spellings alone.
    QVERIFY(!sectionOfKind(*results, SearchHitKind::ayah));
    QVERIFY(!results->near.isEmpty());
    // Several near forms may come back; the one wanted is the one whose spellings include the
    // printed word exactly, marks and all.
    const NearSpelling* near = nullptr;
    for (const NearSpelling& n : results->near)
        if (n.spellings.contains(printed))
            near = &n;
    QVERIFY(near);
    // With fewer than two hits the order check below would prove nothing.
    QVERIFY(near->hits.size() >= 2);
    // Starts below the first possible index, so a hit at order 0 passes. The strict comparison
    // then demands mushaf order and rules out the same ayah twice.
    int previous = -1;
    for (const SearchHit& hit : near->hits) {
        const auto* ayah = searchTargetAs<AyahTarget>(hit.target);
        QCOMPARE(ayah->surah, 2);
        QVERIFY(hit.order > previous);
        previous = hit.order;
        // The first six code units are three letters with their marks, إِبۡرَ, and stop before the
        // small alef. The body must therefore keep the printed marks, not a normalized text.
        QVERIFY(hit.body->contains(printed.left(6)));
    }
}

void TestUniversalSearchSample::aBookTitleFindsThatPackagedBook()
{
    // The nine packaged sample books are titled «تفسير عيّنة N (عيّنة)».
    const Results results = awaitSearch(m_service->search(u"تفسير عينة ٣"_s, u"test"_s));
    QVERIFY(results);
    const SearchSection* books = sectionOfKind(*results, SearchHitKind::book);
    QVERIFY(books);
    QVERIFY(!books->hits.isEmpty());
    const auto* book = searchTargetAs<LibraryBookTarget>(books->hits.first().target);
    QCOMPARE(book->book.titleAr, u"تفسير عيّنة ٣ (عيّنة)"_s);
}

QTEST_MAIN(TestUniversalSearchSample)
#include "tst_universal_search_sample.moc"
