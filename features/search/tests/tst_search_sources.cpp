// The candidates of each source, as the ranking and the results view read them, and the
// loaders' own rules over a registry of their own.
#include "features/search/search_sources.h"
#include "features/search/search_targets.h"

#include "core/registry/service_registry.h"
#include "data/quran_notes/quran_notes_repository.h"

#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// Only surahs 1 and 2 exist here, so tests use a number such as 3 or 200 for a surah whose name
// cannot be found. The codes M and D come out as مكية and مدنية in the subtitles.
QList<SurahModel> surahs()
{
    return {SurahModel{1, u"الفاتحة"_s, u"Al-Fatiha"_s, 7, u"M"_s}, SurahModel{2, u"البقرة"_s, u"Al-Baqarah"_s, 286, u"D"_s}};
}

// The surah is given twice, as an optional number to look up and as the record's own text, so a
// test can leave the number out and see the text used instead.
ThumunModel thumun(int id, const QString& name, std::optional<int> surahNumber, const QString& surahText, int hizb,
                   int juz, int naqza)
{
    ThumunModel t;
    t.id = id;
    t.name = name;
    t.surah = surahText;
    t.surahNumber = surahNumber;
    t.hizb = hizb;
    t.juz = juz;
    t.naqza = naqza;
    return t;
}

CandidateList loaded(QFuture<CandidateList> future)
{
    // qWaitFor keeps processing events while it waits, which lets a load finish that needs the
    // event loop of this thread. On a timeout qFatal ends the whole run, since result() would
    // otherwise block on the unfinished future.
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 5000))
        qFatal("a load did not finish");
    return future.result();
}

bool fails(QFuture<CandidateList> future)
{
    (void)QTest::qWaitFor([&] { return future.isFinished(); }, 5000);
    // waitForFinished throws again what the load stored as its exception, and that is how a
    // failure becomes visible. The type is of no interest here, so whatever is thrown counts as a
    // failed load.
    try {
        future.waitForFinished();
    } catch (...) {
        return true;
    }
    return false;
}

} // namespace

// Most tests pass plain records to the functions that build candidates and need no service. The
// last two go through the asynchronous loaders, each with a registry of its own, so what one of
// them registers is not seen by the other.
class TestSearchSources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printedAyahNumber_data();
    void printedAyahNumber();
    void ayat();
    void places();
    void marks();
    void books();
    void reciters();
    void topicsAndTools();
    void noProviderNoReciters();
    void noMarksReadsNoSurahs();
};

// Runs once before the tests and puts the shared notes repository on an in-memory database, so no
// mark from a real user file is read or changed. The instance is the same for the whole run, so a
// mark saved by one test is still there for the next.
void TestSearchSources::initTestCase()
{
    QuranNotesRepository::installSharedForTesting(std::make_unique<QuranNotesRepository>(u":memory:"_s));
}

// Only a number in Arabic-Indic digits at the end is taken off, together with the space before it.
// The sajdah sign U+06E9 belongs to the text and stays, although it stands right next to what is
// removed.
void TestSearchSources::printedAyahNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("bare");
    QTest::newRow("Arabic-Indic number") << u"\u0645\u0646 \u0661\u0662"_s << u"\u0645\u0646"_s;
    QTest::newRow("Western digits stay") << u"\u0645\u0646 12"_s << u"\u0645\u0646 12"_s;
    QTest::newRow("sajdah sign before the number") << u"\u0645\u0646\u06E9 \u0661"_s << u"\u0645\u0646\u06E9"_s;
    QTest::newRow("no number") << u"\u0645\u0646"_s << u"\u0645\u0646"_s;
}

void TestSearchSources::printedAyahNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, bare);
    QCOMPARE(withoutPrintedAyahNumber(text), bare);
}

void TestSearchSources::ayat()
{
    // The first text has vowel signs and a printed number. The body must keep it as it is for
    // display, while quranText is reduced to the three bare letters; the list of terms stays empty
    // for an ayah.
    const QList<VerseModel> verses = {VerseModel{1, 1, u"\u0628\u0650\u0633\u06E1\u0645\u0650 \u0661"_s, 1},
                                      VerseModel{3, 1, u"\u0645\u0646 \u0661"_s, 50}};
    const CandidateList c = ayatCandidates(verses, surahs());
    QCOMPARE(c.size(), 2);
    QCOMPARE(c[0].kind(), SearchHitKind::ayah);
    QCOMPARE(c[0].title(), u"الفاتحة"_s);
    QCOMPARE(c[0].body(), std::optional(verses[0].textAr));
    QCOMPARE(c[0].quranText(), std::optional(u"\u0628\u0633\u0645"_s));
    QVERIFY(c[0].terms().isEmpty());
    QCOMPARE(searchTargetAs<AyahTarget>(c[0].target())->surah, 1);
    // a surah past those loaded has no name
    QCOMPARE(c[1].title(), QString());
}

// The candidates come in a fixed order: two surahs at 0 and 1, then the juz at 2, the naqza at 3,
// the hizb at 4 and the two thumuns at 5 and 6. The checks below rely on these positions.
void TestSearchSources::places()
{
    PlaceTables tables;
    tables.juz = {thumun(1, u"الحمد"_s, 1, u"الفاتحة"_s, 1, 1, 1)};
    tables.naqza = {thumun(1, u"الحمد"_s, 1, u"الفاتحة"_s, 1, 1, 1)};
    tables.hizb = {thumun(9, u"سيقول"_s, 2, u"البقرة"_s, 3, 2, 1)};
    // The second record has no surah number, and its text lacks the article, so the subtitle shows
    // whether the name came from the list of surahs or from the record.
    tables.thumuns = {thumun(9, u"سيقول"_s, 2, u"البقرة"_s, 3, 2, 1), thumun(10, u"ولكل"_s, std::nullopt, u"بقرة"_s, 3, 2, 1)};
    const CandidateList c = placeCandidates(surahs(), tables);
    QCOMPARE(c.size(), 2 + 1 + 1 + 1 + 2);
    QCOMPARE(c[0].kind(), SearchHitKind::surah);
    QCOMPARE(c[0].subtitle(), u"مكية · 7 آية"_s);
    QCOMPARE(c[1].subtitle(), u"مدنية · 286 آية"_s);
    // Terms are stored in folded form: the alef is dropped, the final ة becomes ه and Latin
    // letters are lowered, so البقرة is kept as لبقره. A query has to be folded in the same way to
    // match them.
    QCOMPARE(c[1].terms(), (QStringList{u"لبقره"_s, u"al-baqarah"_s, u"سوره لبقره"_s, u"2"_s, u"مدنيه"_s}));
    QCOMPARE(c[2].title(), u"الجزء 1"_s);
    QCOMPARE(c[2].subtitle(), u"سورة الفاتحة"_s);
    QCOMPARE(searchTargetAs<JuzTarget>(c[2].target())->juz, 1);
    QCOMPARE(c[3].title(), u"النقزة 1"_s);
    QCOMPARE(c[4].title(), u"الحزب 3"_s);
    QCOMPARE(searchTargetAs<ThumunTarget>(c[4].target())->thumun.id, 9);
    QCOMPARE(c[5].subtitle(), u"سورة البقرة · الحزب 3"_s);
    // without a surah number the record's own surah text
    QCOMPARE(c[6].subtitle(), u"بقرة · الحزب 3"_s);
    QCOMPARE(c[6].kind(), SearchHitKind::place);
}

void TestSearchSources::marks()
{
    AyahMark withNote{2, 255, u"آية الكرسي"_s, 1};
    // Surah 200 is not in the list and the note is empty, so neither a title nor a term can be
    // made; the mark still yields a candidate.
    AyahMark bare{200, 1, QString(), 0};
    const CandidateList c = markCandidates({withNote, bare}, surahs());
    QCOMPARE(c[0].title(), u"البقرة"_s);
    QCOMPARE(c[0].body(), std::optional(u"آية الكرسي"_s));
    // The note comes before the surah name, both folded as for the places.
    QCOMPARE(c[0].terms(), (QStringList{u"يه لكرسي"_s, u"لبقره"_s}));
    QCOMPARE(searchTargetAs<AyahTarget>(c[0].target())->ayah, 255);
    QCOMPARE(c[1].title(), QString());
    QVERIFY(c[1].terms().isEmpty());
}

void TestSearchSources::books()
{
    const auto book = [](const QString& id, LibraryBookType type, LibraryBookStatus status, const QString& title,
                         const QString& subtitle, std::optional<QString> author) {
        LibraryBook b;
        b.id = id;
        b.type = type;
        b.status = status;
        b.titleAr = title;
        b.subtitleAr = subtitle;
        b.authorAr = std::move(author);
        return b;
    };
    LibraryIndex index;
    // Two of the four books drop out: b because it is not yet available and c because it is a
    // placeholder. Book a has both an author and a subtitle, and the author is shown; d has no
    // author, so its subtitle is.
    index.books = {book(u"a"_s, LibraryBookType::tafsirBook, LibraryBookStatus::available, u"تفسير أ"_s, u"مختصر"_s, u"مؤلف"_s),
                   book(u"b"_s, LibraryBookType::tafsirBook, LibraryBookStatus::downloadable, u"تفسير ب"_s, {}, {}),
                   book(u"c"_s, LibraryBookType::placeholder, LibraryBookStatus::available, u"قريبا"_s, {}, {}),
                   book(u"d"_s, LibraryBookType::tafsirBook, LibraryBookStatus::available, u"تفسير د"_s, u"الوجيز"_s,
                        std::nullopt)};
    const CandidateList c = bookCandidates(index);
    QCOMPARE(c.size(), 2);
    QCOMPARE(c[0].subtitle(), u"مؤلف"_s);
    QCOMPARE(c[1].subtitle(), u"الوجيز"_s);
    QCOMPARE(searchTargetAs<LibraryBookTarget>(c[1].target())->book.id, u"d"_s);
}

// The Arabic name is preferred and the English one used when it is missing. A recitation with
// neither keeps its place in the list with an empty title, so positions still match the input.
void TestSearchSources::reciters()
{
    Recitation both;
    both.id = u"one"_s;
    both.arabicName = u"القارئ"_s;
    both.englishName = u"Reciter"_s;
    both.riwayah = u"قالون"_s;
    Recitation english;
    english.englishName = u"Only English"_s;
    Recitation none;
    const CandidateList c = reciterCandidates({both, english, none});
    QCOMPARE(c[0].title(), u"القارئ"_s);
    QCOMPARE(c[0].subtitle(), u"قالون"_s);
    QCOMPARE(c[1].title(), u"Only English"_s);
    QCOMPARE(c[2].title(), QString());
    QCOMPARE(searchTargetAs<ReciterTarget>(c[0].target())->recitation.id, u"one"_s);
}

void TestSearchSources::topicsAndTools()
{
    // Topic 3 has neither a title nor headings, and still has to be read and give a candidate of
    // its own, which makes two.
    const auto index = MawsuahIndex::fromJson(JsonValue::parseOrThrow(
        R"({"sections": [{"id": 1, "title_ar": "الباب الأول", "topics": [
            {"id": 2, "title_ar": "سورة البقرة", "headings": ["الصفحة ٢"]}, {"id": 3}]}]})"));
    const CandidateList topics = topicCandidates(*index);
    QCOMPARE(topics.size(), 2);
    QCOMPARE(topics[0].subtitle(), u"الباب الأول"_s);
    QCOMPARE(topics[0].terms().size(), 2);
    // The target carries the title of the section along with the topic id, so both can be read
    // from the hit without the index.
    const auto* target = searchTargetAs<MawsuahTopicTarget>(topics[0].target());
    QCOMPARE(target->topicId, 2);
    QCOMPARE(target->sectionTitle, u"الباب الأول"_s);
    const CandidateList tools = toolCandidates();
    // The number and the positions 2 and 9 below follow the tool catalogue; adding, removing or
    // moving a tool there means changing them here.
    QCOMPARE(tools.size(), 20);
    QCOMPARE(searchTargetAs<StudyToolTarget>(tools[2].target())->tool, StudyToolId::waqafat);
    QCOMPARE(tools[0].subtitle(), u"تصفح تفسير آيات القرآن"_s);
    // The publisher is shown only over real data (no sample marker here) and searched always.
    const SearchCandidate& encyclopedia = tools[9];
    QCOMPARE(encyclopedia.subtitle(), u"موسوعة في ١٨ بابًا · مركز تفسير للدراسات القرآنية"_s);
}

void TestSearchSources::noProviderNoReciters()
{
    // An empty registry is not an error for the reciters: the load finishes normally with an empty
    // list, while the books below fail.
    ServiceRegistry registry;
    QVERIFY(loaded(loadReciterCandidates(registry)).isEmpty());
    // no packaged index here: the books' load fails (the service counts it as no book)
    registry.put(std::make_unique<LibraryRepository>(std::make_unique<LibraryJsonDataSource>()));
    QVERIFY(fails(loadBookCandidates(registry)));
}

// The order of steps matters: the load is first tried while there are no marks, then one is saved
// and the same load has to fail, which shows that the surahs are read only when there is a mark to
// name.
void TestSearchSources::noMarksReadsNoSurahs()
{
    // No text repository is registered: reading the surahs would fail the load.
    ServiceRegistry registry;
    QVERIFY(!fails(loadMarkCandidates(registry)));
    QVERIFY(loaded(loadMarkCandidates(registry)).isEmpty());
    // Saving is asynchronous, so the test waits for it before loading again; otherwise the load
    // could still find no marks and succeed. The mark stays in the shared repository, so a test
    // added after this one would not start with an empty one.
    QFuture<void> saved = QuranNotesRepository::shared().saveMark(2, 255, 1, u"آية الكرسي"_s);
    QVERIFY(QTest::qWaitFor([&] { return saved.isFinished(); }, 5000));
    QVERIFY(fails(loadMarkCandidates(registry)));
}

// This creates the application object before the tests run, and qWaitFor processes its events
// while the loads are pending.
QTEST_MAIN(TestSearchSources)
#include "tst_search_sources.moc"
