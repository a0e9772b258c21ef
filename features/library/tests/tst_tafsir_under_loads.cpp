// The tafsir under the ayahs' surahs and screen state over a small library of fakes: what is
// read and when, what is kept, and that nothing of an earlier book or a closed screen lands.

#include "core/async/clock.h"
#include "core/ayah_numbering/ayah_numbering.h"
#include "core/prefs/preference_store.h"
#include "core/settings/study_text_scale.h"
#include "features/library/tafsir_under_ayahs_opener.h"
#include "features/library/tafsir_under_ayahs_screen_state.h"
#include "features/library/tafsir_under_loads.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/controller/tests/future_wait.h"
#include "features/quran/controller/tests/small_mushaf.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <memory>

using namespace sq;
using namespace sq::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds an available tafsir book of the asset kind. Tests tell books apart by id, and only the
// sort order varies besides.
LibraryBook book(const QString& id, int sortOrder)
{
    LibraryBook b;
    b.id = id;
    b.type = LibraryBookType::tafsirBook;
    b.titleAr = u"كتاب "_s + id;
    b.status = LibraryBookStatus::available;
    b.sourceKind = LibrarySourceKind::asset;
    b.sortOrder = sortOrder;
    return b;
}

// Three surahs of 7, 20 and 10 ayahs, five more of 5; books whose every ayah has a text
// naming the book, read per surah ("lazy") or whole. Chosen reads are held back until
// released; some surahs' verses fail.
struct FakeLibrary
{
    // Indexed by surah - 1. The counts add up to 62, the length of the list that the screen tests
    // expect.
    QList<int> counts{7, 20, 10, 5, 5, 5, 5, 5};
    // Ids of books that are not lazy and therefore go through the content port instead of the
    // surah port.
    QSet<QString> whole;
    // Surahs listed here answer with an empty list of rows, not with an exception.
    QSet<int> failingVerses;
    // Only the surah port looks at this set, so it has no effect on a book read whole.
    QSet<QString> failingBooks;
    // Looked up when a read begins, so a pair must be added before the load it is to hold back. It
    // also takes precedence over failingBooks.
    QSet<std::pair<QString, int>> holding;
    // Keeps the unfinished promises alive until release(), because a QPromise destroyed before it
    // finishes cancels its future.
    QHash<std::pair<QString, int>, std::shared_ptr<QPromise<TafsirSurah>>> held;
    QList<std::pair<QString, int>> surahReads;
    QStringList contentReads;
    QList<int> verseReads;

    // In the book's own numbering, each naming the mushaf ayah it explains.
    QList<TafsirAyah> entries(const QString& id, int surah) const
    {
        QList<TafsirAyah> out;
        // Two ayahs of the mushaf can lead to the same number in the book. The first one keeps it,
        // so the book never holds a number twice.
        QSet<int> taken;
        for (int ayah = 1; ayah <= counts.value(surah - 1); ++ayah) {
            // Converts the mushaf's ayah to the book's number and uses the first if there are
            // several. The text still names the mushaf ayah, so finding "a 2:10" under ayah 10
            // proves that the number was converted back correctly.
            const int own = tafsirAyahNumbersForQalun(surah, ayah).first();
            if (!taken.contains(own)) {
                taken.insert(own);
                out.append(TafsirAyah{TafsirAyah::defaultId(surah, own), surah, own, id + u" %1:%2"_s.arg(surah).arg(ayah)});
            }
        }
        std::sort(out.begin(), out.end(), [](const TafsirAyah& a, const TafsirAyah& b) { return a.ayah < b.ayah; });
        return out;
    }

    // The lambdas capture this and read the sets at each call, so a test may change them between
    // loads. The library must stay in place and outlive whatever uses the ports.
    TafsirUnderLoads::Ports ports()
    {
        TafsirUnderLoads::Ports p;
        p.verses = [this](int surah) {
            // Logged before the outcome is decided, so failed reads are counted too.
            verseReads << surah;
            QList<VerseModel> rows;
            if (!failingVerses.contains(surah)) {
                for (int ayah = 1; ayah <= counts.value(surah - 1); ++ayah)
                    rows.append(VerseModel{surah, ayah, u"آية %1"_s.arg(ayah), std::nullopt});
            }
            QPromise<QList<VerseModel>> done;
            done.start();
            done.addResult(rows);
            done.finish();
            return done.future();
        };
        p.isLazy = [this](const LibraryBook& b) { return !whole.contains(b.id); };
        p.surah = [this](const LibraryBook& b, int surah) {
            surahReads.append({b.id, surah});
            // Shared because a QPromise cannot be copied, and a held one must live on after this
            // call returns.
            auto promise = std::make_shared<QPromise<TafsirSurah>>();
            promise->start();
            if (holding.contains({b.id, surah})) {
                // The future goes back started but unfinished, so the caller sees a read under way
                // until release() completes it.
                held.insert({b.id, surah}, promise);
            } else if (failingBooks.contains(b.id)) {
                promise->setException(std::make_exception_ptr(std::runtime_error("unreadable")));
                promise->finish();
            } else {
                promise->addResult(TafsirSurah{surah, {}, entries(b.id, surah)});
                promise->finish();
            }
            return promise->future();
        };
        p.content = [this](const LibraryBook& b) {
            // One entry per read of the whole book, which lets a test tell one shared read from a
            // read per surah.
            contentReads << b.id;
            TafsirContent content{b, {}};
            for (int surah = 1; surah <= counts.size(); ++surah)
                content.surahs.append(TafsirSurah{surah, {}, entries(b.id, surah)});
            QPromise<TafsirContent> done;
            done.start();
            done.addResult(content);
            done.finish();
            return done.future();
        };
        return p;
    }

    // Completes a held read with the texts of the book it was asked for, even if another book has
    // been chosen since. Later reads of the same pair answer at once.
    void release(const QString& id, int surah)
    {
        const auto promise = held.take({id, surah});
        // Leaves only this helper on failure, which keeps a pair that was never held from being
        // dereferenced below.
        QVERIFY(promise);
        promise->addResult(TafsirSurah{surah, {}, entries(id, surah)});
        promise->finish();
        holding.remove({id, surah});
    }
};

// Gives an empty text both when the surah is not loaded and when no passage ends at this ayah. The
// second check matters because first() must not be called on an empty list.
QString firstPassage(const TafsirUnderLoads& loads, int surah, int ayah)
{
    const TafsirUnderSurah* laid = loads.loaded(surah);
    if (!laid || !laid->passagesByLastAyah.contains(ayah))
        return {};
    return laid->passagesByLastAyah.value(ayah).first().text;
}

// A screen state over the fake library: surahs, books, the remembered book and place, a
// manual clock.
struct Screen
{
    // The library, the store and the clock are declared before the state and so are destroyed
    // after it. The state's ports point into all three.
    FakeLibrary library;
    MemoryPreferenceStore prefs;
    ManualClock clock;
    // The sort orders put tafsir_muyassar last, so a test that finds it chosen first shows that
    // the order of offering is not the sort order alone.
    QList<LibraryBook> books{book(u"tafsir_sample_1"_s, 3), book(u"tafsir_sample_2"_s, 4), book(u"tafsir_muyassar"_s, 9)};
    std::optional<QString> remembered;
    int indexReads = 0;
    // Held by pointer so that a test can destroy the state at a chosen moment, which is how
    // closing the screen is played.
    std::unique_ptr<TafsirUnderAyahsScreenState> state = std::make_unique<TafsirUnderAyahsScreenState>();

    // Sets the ports, the starting place and the given book before start(), which reads them. With
    // wait off it returns while the state may still be loading, as a test with a held first surah
    // needs.
    void start(int surah, int ayah, const QString& bookId = {}, bool wait = true)
    {
        TafsirUnderAyahsScreenState::Ports p;
        p.surahs = [this] {
            QList<SurahModel> surahs;
            for (int i = 0; i < library.counts.size(); ++i)
                surahs.append(SurahModel{i + 1, u"سورة %1"_s.arg(i + 1), {}, library.counts[i], u"M"_s});
            QPromise<QList<SurahModel>> done;
            done.start();
            done.addResult(surahs);
            done.finish();
            return done.future();
        };
        p.index = [this] {
            // Counts the readings of the index, so a test can see that the books were asked for
            // again even if nothing else changed.
            ++indexReads;
            return QtFuture::makeReadyFuture(LibraryIndex{books});
        };
        p.rememberedBook = [this] { return QtFuture::makeReadyFuture(remembered); };
        // The font scale of 1.0 and the line height of 1.1 differ, so a test can tell which of the
        // two came from here.
        p.displaySettings = [] { return QtFuture::makeReadyFuture(ReaderDisplaySettings(1.0, 1.1, false)); };
        p.placeStore = [this] { return QtFuture::makeReadyFuture<PreferenceStore*>(&prefs); };
        p.loads = library.ports();
        p.clock = &clock;
        state->setPorts(std::move(p));
        state->setStartSurah(surah);
        state->setStartAyah(ayah);
        state->setGivenBookId(bookId);
        state->start();
        // A failed wait ends this helper but not the calling test, whose own checks then run
        // against a state that is still loading.
        if (wait)
            QVERIFY(QTest::qWaitFor([this] { return !state->loading(); }, 5000));
        drain();
    }
    // Reads the store directly under the memory's key, so the exact saved text is compared, as in
    // "2:9".
    std::optional<QString> storedPlace() const
    {
        return prefs.getString(QString::fromLatin1(TafsirUnderAyahsMemory::kKey));
    }
};

} // namespace

class TestTafsirUnderLoads : public QObject
{
    Q_OBJECT

private slots:
    void itemsReadTheirSurahAndNeighboursNearItsEnds_data();
    void itemsReadTheirSurahAndNeighboursNearItsEnds();
    void oneReadPerSurahAndAFailedOneReadAgain();
    void onlySurahsOnScreenOrNearThePlaceAreKept();
    void aBookReadWholeIsReadOncePerBook();
    void anUnreadableBookStillShowsItsAyahs();
    void aLateAnswerOfTheOldBookIsDropped();
    void startPicksTheBookAndNormalisesThePlace_data();
    void startPicksTheBookAndNormalisesThePlace();
    void itemsSayWhereTheirTafsirIs();
    void thePlaceAtTheTopIsReportedAndRemembered();
    void aSwitchKeepsTheTopAyahAndDropsTheOldBook();
    void closingDuringALoadWritesNothingAndTurnsNothing();
    void thePacksBringABookAndAllStartsAgain();
    void theSharedTextScaleIsFollowed();
};

// Near an end means among the first or last three ayahs. Surah 2 has 20, so 3 also brings the
// surah before and 18 the one after, while 10 brings neither.
void TestTafsirUnderLoads::itemsReadTheirSurahAndNeighboursNearItsEnds_data()
{
    QTest::addColumn<int>("surah");
    QTest::addColumn<int>("ayah");
    QTest::addColumn<QList<int>>("read");
    QTest::newRow("the middle of a surah") << 2 << 10 << QList<int>{2};
    QTest::newRow("its first three ayahs: the surah before too") << 2 << 3 << QList<int>{1, 2};
    QTest::newRow("its last three: the surah after") << 2 << 18 << QList<int>{2, 3};
    // In a surah of five ayahs the third is both among the first three and among the last three,
    // so both neighbours are read.
    QTest::newRow("a short surah: both") << 4 << 3 << QList<int>{3, 4, 5};
    QTest::newRow("the first surah has none before") << 1 << 2 << QList<int>{1};
    QTest::newRow("the last none after") << 8 << 4 << QList<int>{8};
}

void TestTafsirUnderLoads::itemsReadTheirSurahAndNeighboursNearItsEnds()
{
    QFETCH(int, surah);
    QFETCH(int, ayah);
    QFETCH(QList<int>, read);
    FakeLibrary library;
    TafsirUnderLoads loads(library.ports());
    loads.begin(book(u"a"_s, 1), library.counts.size());
    loads.setPlaceSurah(surah);
    // Building an item is all that asks for surahs here; no load() is called. The surah's size is
    // passed along because the distance to its end depends on it.
    loads.itemBuilt(surah, ayah, library.counts[surah - 1]);
    drain();
    QList<int> loaded = loads.loadedSurahs();
    // Sorted because the test is about which surahs were read, not the order in which they landed.
    std::sort(loaded.begin(), loaded.end());
    QCOMPARE(loaded, read);
    QCOMPARE(firstPassage(loads, surah, ayah), u"a %1:%2"_s.arg(surah).arg(ayah));
}

void TestTafsirUnderLoads::oneReadPerSurahAndAFailedOneReadAgain()
{
    FakeLibrary library;
    library.failingVerses = {2};
    TafsirUnderLoads loads(library.ports());
    loads.begin(book(u"a"_s, 1), library.counts.size());
    loads.setPlaceSurah(2);
    // Surah 3 is held so that the second load() meets a read still under way and has to join it
    // instead of starting another.
    library.holding = {{u"a"_s, 3}};
    loads.load(3);
    loads.load(3);
    QVERIFY(loads.isReading(3));
    loads.load(2);
    drain();
    QCOMPARE(library.surahReads.count({u"a"_s, 3}), 1);
    // No verse rows: not kept, read again when next asked.
    QVERIFY(!loads.loaded(2));
    // The failed surah must stop counting as being read, or the load() further down would take it
    // for one on its way and never ask again.
    QVERIFY(!loads.isReading(2));
    library.failingVerses.clear();
    loads.load(2);
    drain();
    QVERIFY(loads.loaded(2));
    QCOMPARE(library.verseReads.count(2), 2);
    library.release(u"a"_s, 3);
    drain();
    QVERIFY(loads.loaded(3));
    // Loaded: not read again.
    loads.load(3);
    drain();
    QCOMPARE(library.surahReads.count({u"a"_s, 3}), 1);
    // Nothing outside the mushaf, nothing without a book.
    loads.load(0);
    loads.load(9);
    TafsirUnderLoads none(library.ports());
    none.begin(std::nullopt, 8);
    none.load(1);
    drain();
    QVERIFY(!none.loaded(1));
    // The three reads are surah 3 once and surah 2 twice, as its first attempt was not kept.
    // Surahs 0 and 9 and the loader without a book add none.
    QCOMPARE(library.surahReads.size(), 3);
}

void TestTafsirUnderLoads::onlySurahsOnScreenOrNearThePlaceAreKept()
{
    FakeLibrary library;
    TafsirUnderLoads loads(library.ports());
    QSet<int> onScreen{1};
    // The set is captured by reference, so clearing it later changes what counts as being on
    // screen.
    loads.setTrackedSurahs([&] { return onScreen; });
    loads.begin(book(u"a"_s, 1), library.counts.size());
    loads.setPlaceSurah(1);
    for (int surah = 1; surah <= 4; ++surah)
        loads.load(surah);
    drain();
    // With the place in surah 1 all four are kept: surah 4 is three away, which is still near
    // enough.
    QCOMPARE(loads.loadedSurahs(), (QList<int>{1, 2, 3, 4}));
    // The place moves to surah 8: surah 1 stays while it is on screen, 2..4 go when 8 lands.
    QSignalSpy evicted(&loads, &TafsirUnderLoads::surahsEvicted);
    loads.setPlaceSurah(8);
    loads.load(8);
    drain();
    QCOMPARE(loads.loadedSurahs(), (QList<int>{1, 8}));
    // Moving the place drops nothing by itself. The landing of surah 8 does, in one signal naming
    // all three: even the nearest of them, surah 4, is four away from the place.
    QCOMPARE(evicted.size(), 1);
    QCOMPARE(evicted.first().first().value<QList<int>>(), (QList<int>{2, 3, 4}));
    onScreen.clear();
    loads.load(5);
    drain();
    // Surah 1 has lost its hold and goes with this landing, while surah 5, three away from the
    // place, stays.
    QCOMPARE(loads.loadedSurahs(), (QList<int>{5, 8}));
}

void TestTafsirUnderLoads::aBookReadWholeIsReadOncePerBook()
{
    FakeLibrary library;
    library.whole = {u"w"_s};
    TafsirUnderLoads loads(library.ports());
    loads.begin(book(u"w"_s, 1), library.counts.size());
    loads.setPlaceSurah(2);
    // All four loads are made before any answer can arrive, so they must share one read of the
    // book.
    for (int surah = 1; surah <= 4; ++surah)
        loads.load(surah);
    drain();
    QCOMPARE(loads.loadedSurahs().size(), 4);
    QCOMPARE(library.contentReads, QStringList{u"w"_s});
    QCOMPARE(firstPassage(loads, 3, 10), u"w 3:10"_s);
    QVERIFY(library.surahReads.isEmpty());
    // Another book and back: read again, once.
    loads.switchTo(book(u"a"_s, 2), std::nullopt, 2);
    loads.switchTo(book(u"w"_s, 1), std::nullopt, 2);
    loads.load(1);
    loads.load(2);
    drain();
    // The text of a whole book is not carried over a switch, hence the second read. The two loads
    // after the return share it again.
    QCOMPARE(library.contentReads, (QStringList{u"w"_s, u"w"_s}));
}

void TestTafsirUnderLoads::anUnreadableBookStillShowsItsAyahs()
{
    FakeLibrary library;
    library.failingBooks = {u"x"_s};
    TafsirUnderLoads loads(library.ports());
    loads.begin(book(u"x"_s, 1), library.counts.size());
    loads.load(2);
    drain();
    const TafsirUnderSurah* laid = loads.loaded(2);
    // A failed book differs from failed verses: the surah is kept with its ayahs and simply has no
    // passages, whereas a surah without verse rows is not kept at all.
    QVERIFY(laid);
    QCOMPARE(laid->verses.size(), 20);
    QVERIFY(laid->passagesByLastAyah.isEmpty());
}

// Each switch of book raises the generation by one, and an answer belonging to an earlier
// generation is ignored when it comes.
void TestTafsirUnderLoads::aLateAnswerOfTheOldBookIsDropped()
{
    FakeLibrary library;
    library.holding = {{u"old"_s, 2}};
    TafsirUnderLoads loads(library.ports());
    loads.begin(book(u"old"_s, 1), library.counts.size());
    loads.setPlaceSurah(2);
    loads.load(2);
    drain();
    QVERIFY(loads.isReading(2));
    const int generation = loads.generation();
    loads.switchTo(book(u"new"_s, 2), std::nullopt, 2);
    QCOMPARE(loads.generation(), generation + 1);
    // The switch forgets the old read at once, although its promise is still open, so the new book
    // can ask for the same surah.
    QVERIFY(!loads.isReading(2));
    QSignalSpy landed(&loads, &TafsirUnderLoads::surahLoaded);
    library.release(u"old"_s, 2);
    drain();
    // Neither the signal nor the stored surah may show the old text; otherwise the old book's
    // tafsir would appear under the new book's name.
    QVERIFY(landed.isEmpty());
    QVERIFY(!loads.loaded(2));
    loads.load(2);
    drain();
    QCOMPARE(firstPassage(loads, 2, 5), u"new 2:5"_s);
}

// The order of choice is the given book, then the remembered one, then the first one offered. An
// id that is not among the books counts as not given.
void TestTafsirUnderLoads::startPicksTheBookAndNormalisesThePlace_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<int>("surah");
    QTest::addColumn<int>("ayah");
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("placeSurah");
    QTest::addColumn<int>("placeAyah");
    QTest::newRow("the given book") << u"tafsir_sample_2"_s << u"tafsir_sample_1"_s << 2 << 5 << u"tafsir_sample_2"_s << 2 << 5;
    QTest::newRow("the remembered one") << QString() << u"tafsir_sample_2"_s << 2 << 5 << u"tafsir_sample_2"_s << 2 << 5;
    // The easy tafsir leads the offered books.
    QTest::newRow("an unknown one: the first") << u"gone"_s << QString() << 2 << 5 << u"tafsir_muyassar"_s << 2 << 5;
    QTest::newRow("past the surah's end") << QString() << QString() << 1 << 99 << u"tafsir_muyassar"_s << 1 << 7;
    // Both numbers are raised to 1, so a start at 0:0 opens on the first ayah.
    QTest::newRow("surah 0") << QString() << QString() << 0 << 0 << u"tafsir_muyassar"_s << 1 << 1;
}

void TestTafsirUnderLoads::startPicksTheBookAndNormalisesThePlace()
{
    QFETCH(QString, given);
    QFETCH(QString, remembered);
    QFETCH(int, surah);
    QFETCH(int, ayah);
    QFETCH(QString, book);
    QFETCH(int, placeSurah);
    QFETCH(int, placeAyah);
    Screen screen;
    if (!remembered.isEmpty())
        screen.remembered = remembered;
    auto* opener = new TafsirUnderAyahsOpener([] { return nullptr; });
    // Set before the start, because the opener is to hear of the first place as soon as it is
    // known.
    screen.state->setOpener(opener);
    screen.start(surah, ayah, given);
    TafsirUnderAyahsScreenState& s = *screen.state;
    QCOMPARE(s.currentBookId(), book);
    QVERIFY(s.showsAyahs());
    // The list has one item per ayah: 7 + 20 + 10 and five times 5 make 62.
    QCOMPARE(s.total(), 62);
    QCOMPARE(s.place(), (TafsirUnderPlace{placeSurah, placeAyah}));
    QCOMPARE(s.anchorIndex(), s.placeIndex());
    QCOMPARE(s.placeTitle(), u"سورة %1"_s.arg(placeSurah));
    // The place's surah is read before the list is shown, and reported to the opener.
    QVERIFY(s.loads().loaded(placeSurah));
    QCOMPARE(opener->lastPlace(), std::optional(TafsirUnderPlace{placeSurah, placeAyah}));
    // The font scale comes from the shared study scale and not from the 1.0 of the settings port,
    // whose line height and last flag are kept.
    QCOMPARE(s.settings(), ReaderDisplaySettings(StudyTextScale::instance()->current(), 1.1, false));
    delete opener;
}

void TestTafsirUnderLoads::itemsSayWhereTheirTafsirIs()
{
    Screen screen;
    // One passage over al-Baqarah 5..7.
    screen.library.whole = {u"tafsir_muyassar"_s};
    screen.start(2, 5);
    TafsirUnderAyahsScreenState& s = *screen.state;
    // Place 2:5 has index 11: seven ayahs of surah 1 and four of surah 2 stand before it.
    const int five = s.placeIndex();
    QVariantMap item = s.item(five);
    QCOMPARE(item.value(u"surah"_s).toInt(), 2);
    QCOMPARE(item.value(u"ayah"_s).toInt(), 5);
    QCOMPARE(item.value(u"band"_s).toBool(), false);
    QCOMPARE(item.value(u"text"_s).toString(), u"آية 5"_s);
    QCOMPARE(item.value(u"passages"_s).toList().size(), 1);
    QCOMPARE(item.value(u"caption"_s).toString(), QString());
    // Four items back is index 7, the first ayah of surah 2. Only a surah's first ayah carries the
    // band with the surah's name.
    const QVariantMap first = s.item(s.placeIndex() - 4);
    QCOMPARE(first.value(u"ayah"_s).toInt(), 1);
    QCOMPARE(first.value(u"band"_s).toBool(), true);
    QCOMPARE(first.value(u"surahName"_s).toString(), u"سورة 2"_s);
    // An item of a surah not read yet: no text and no caption until it lands.
    const int far = s.loads().loaded(6) ? -1 : 7 + 20 + 10 + 5 + 5 + 2;
    // Index 49 is 6:3, since surahs 1 to 5 hold 47 ayahs and index 47 is 6:1. If surah 6 were
    // already loaded the value would be -1, and the test would stop here instead of checking the
    // wrong case.
    QVERIFY(far > 0);
    // Asking for the item is also what starts the reading of its surah, as no other line here asks
    // for surah 6.
    QVariantMap unread = s.item(far);
    QCOMPARE(unread.value(u"loaded"_s).toBool(), false);
    QCOMPARE(unread.value(u"text"_s).toString(), QString());
    QSignalSpy landed(&s, &TafsirUnderAyahsScreenState::surahLoaded);
    QVERIFY(landed.wait(2000));
    unread = s.item(far);
    QCOMPARE(unread.value(u"loaded"_s).toBool(), true);
    QCOMPARE(unread.value(u"text"_s).toString(), u"آية 3"_s);
    QCOMPARE(TafsirUnderAyahsScreenState::passageHeading(5, 7), u"تفسير الآيات 5–7"_s);
    // A passage over a single ayah needs no heading, so the text is empty.
    QCOMPARE(TafsirUnderAyahsScreenState::passageHeading(7, 7), QString());
    QCOMPARE(TafsirUnderAyahsScreenState::sideMargin(900), 40.0);
    QCOMPARE(TafsirUnderAyahsScreenState::sideMargin(600), 24.0);
    QCOMPARE(TafsirUnderAyahsScreenState::barMargin(820), 16.0);
}

void TestTafsirUnderLoads::thePlaceAtTheTopIsReportedAndRemembered()
{
    Screen screen;
    auto* opener = new TafsirUnderAyahsOpener([] { return nullptr; });
    QSignalSpy finished(opener, &TafsirUnderAyahsOpener::finished);
    screen.state->setOpener(opener);
    screen.start(2, 5);
    TafsirUnderAyahsScreenState& s = *screen.state;
    QSignalSpy moved(&s, &TafsirUnderAyahsScreenState::placeChanged);
    // Reporting the item that is already the place changes nothing and must not send a signal.
    s.takeTopIndex(s.placeIndex());
    QCOMPARE(moved.size(), 0);
    s.takeTopIndex(s.placeIndex() + 3);
    QCOMPARE(s.place(), (TafsirUnderPlace{2, 8}));
    // The opener hears of the new place at once, while the store has to wait for the place to
    // rest.
    QCOMPARE(opener->lastPlace(), std::optional(TafsirUnderPlace{2, 8}));
    // Remembered once it has rested 600 ms.
    screen.clock.advance(599);
    drain();
    QCOMPARE(screen.storedPlace(), std::nullopt);
    s.takeTopIndex(s.placeIndex() + 1);
    screen.clock.advance(599);
    drain();
    // By now 1198 ms have passed in all, but only 599 since the last move: each move starts the
    // wait again, and 2:8 is never written.
    QCOMPARE(screen.storedPlace(), std::nullopt);
    screen.clock.advance(1);
    drain();
    QCOMPARE(screen.storedPlace(), std::optional(u"2:9"_s));
    // Asked many times in one frame: the last one counts.
    s.noteTopIndex(0);
    // Index 7 + 19 is 26, which is 2:20. Unlike takeTopIndex(), this call takes effect later, so
    // the test has to wait for the place.
    s.noteTopIndex(7 + 19);
    QVERIFY(QTest::qWaitFor([&] { return s.place() == TafsirUnderPlace{2, 20}; }, 2000));
    // Going: remembered at once, and the opener told.
    screen.state.reset();
    drain();
    // The clock has not been advanced since the move to 2:20, so this value can only have been
    // written by the closing itself.
    QCOMPARE(screen.storedPlace(), std::optional(u"2:20"_s));
    QCOMPARE(finished.size(), 1);
}

void TestTafsirUnderLoads::aSwitchKeepsTheTopAyahAndDropsTheOldBook()
{
    Screen screen;
    screen.library.holding = {{u"tafsir_muyassar"_s, 3}};
    // Ayah 19 is among the last three of surah 2, so its item will ask for surah 3.
    screen.start(2, 19);
    TafsirUnderAyahsScreenState& s = *screen.state;
    // An item near the surah's end asks for surah 3 of the old book, which is slow to come.
    s.item(s.placeIndex());
    drain();
    QVERIFY(s.loads().isReading(3));
    QSignalSpy generation(&s, &TafsirUnderAyahsScreenState::generationChanged);
    // The second argument is the offset of the top ayah on the screen; it comes back as
    // anchorOffset(), so the list can be put where it was.
    s.switchToBook(QVariantMap{{u"id"_s, u"tafsir_sample_2"_s}, {u"type"_s, u"tafsirBook"_s}}, 140);
    QVERIFY(s.switching());
    // The generation changes only once the new book is ready to be shown, and until then the state
    // reports that it is switching.
    QVERIFY(generation.wait(2000));
    QVERIFY(!s.switching());
    QCOMPARE(s.currentBookId(), u"tafsir_sample_2"_s);
    QCOMPARE(s.anchorIndex(), s.placeIndex());
    QCOMPARE(s.anchorOffset(), 140.0);
    // The place's surah is already there in the new book when the generation changes, so the ayah
    // at the top does not appear without its tafsir.
    QCOMPARE(firstPassage(s.loads(), 2, 19), u"tafsir_sample_2 2:19"_s);
    // The old book's surah 3 comes now and is dropped.
    screen.library.release(u"tafsir_muyassar"_s, 3);
    drain();
    QVERIFY(!s.loads().loaded(3));
    // Asks for surah 3 again, now from the new book. The dropped answer must not have left it
    // marked as loaded or as being read.
    s.item(s.placeIndex());
    drain();
    QCOMPARE(firstPassage(s.loads(), 3, 1), u"tafsir_sample_2 3:1"_s);
    // The same book, or a book while switching: nothing.
    s.switchToBook(QVariantMap{{u"id"_s, u"tafsir_sample_2"_s}}, 0);
    QVERIFY(!s.switching());
}

void TestTafsirUnderLoads::closingDuringALoadWritesNothingAndTurnsNothing()
{
    // The reader on page 1; al-Baqarah 15 and 19 are on page 4.
    auto sources = smallMushaf();
    QuranController controller(sources);
    finish(controller.navigateToPage(1));

    // Closed while the start still reads the place's surah: nothing remembered, no turn.
    {
        Screen screen;
        // Holding the place's own surah keeps the start from finishing, which is the moment this
        // case needs.
        screen.library.holding = {{u"tafsir_muyassar"_s, 2}};
        auto* opener = new TafsirUnderAyahsOpener([&] { return &controller; });
        QSignalSpy finished(opener, &TafsirUnderAyahsOpener::finished);
        screen.state->setOpener(opener);
        screen.start(2, 15, {}, false);
        QVERIFY(screen.state->loading());
        screen.state.reset();
        // Checked without running any events: the opener is told during the destruction of the
        // state itself.
        QCOMPARE(finished.size(), 1);
        screen.library.release(u"tafsir_muyassar"_s, 2);
        drain();
        QCOMPARE(screen.storedPlace(), std::nullopt);
        // Ayah 2:15 is on page 4, so a turn made in spite of the unfinished start would show here.
        QCOMPARE(controller.currentPage(), 1);
    }

    // Closed while a surah is read in the background: the place is kept and the reader turns
    // as the screen goes, and the late answer changes nothing after that.
    {
        Screen screen;
        screen.library.holding = {{u"tafsir_muyassar"_s, 3}};
        auto* opener = new TafsirUnderAyahsOpener([&] { return &controller; });
        QSignalSpy gone(opener, &QObject::destroyed);
        screen.state->setOpener(opener);
        screen.start(2, 19);
        screen.state->item(screen.state->placeIndex());
        drain();
        QVERIFY(screen.state->loads().isReading(3));
        screen.state.reset();
        // The opener goes only after it has turned the reader, so both results can be read once it
        // is gone.
        QVERIFY(gone.wait(2000));
        // The place was never moved in this case: the starting place alone is saved once the start
        // has finished.
        QCOMPARE(screen.storedPlace(), std::optional(u"2:19"_s));
        QCOMPARE(controller.currentPage(), 4);
        screen.prefs.remove(QString::fromLatin1(TafsirUnderAyahsMemory::kKey));
        // With the key removed and the reader on page 6, a late write or a late turn to page 4
        // could not go unnoticed.
        finish(controller.navigateToPage(6));
        screen.library.release(u"tafsir_muyassar"_s, 3);
        drain();
        QCOMPARE(screen.storedPlace(), std::nullopt);
        QCOMPARE(controller.currentPage(), 6);
    }
}

void TestTafsirUnderLoads::thePacksBringABookAndAllStartsAgain()
{
    Screen screen;
    // Emptied before the start, since the index port reads this list each time it is called.
    screen.books.clear();
    screen.start(2, 5);
    TafsirUnderAyahsScreenState& s = *screen.state;
    QVERIFY(!s.showsAyahs());
    QVERIFY(!s.hasBook());
    QCOMPARE(s.place(), (TafsirUnderPlace{2, 5}));
    // Still no books: nothing starts again.
    s.packsClosed();
    drain();
    // One reading at the start and one when the packs closed: the books are looked for again, but
    // finding none leaves the state as it was.
    QCOMPARE(screen.indexReads, 2);
    QVERIFY(!s.loading());
    screen.books = {book(u"qp_pack"_s, 1000)};
    QSignalSpy loading(&s, &TafsirUnderAyahsScreenState::loadingChanged);
    s.packsClosed();
    // Two changes mean loading went on and off again, so a complete new start has run.
    QVERIFY(QTest::qWaitFor([&] { return loading.size() == 2; }, 2000));
    QVERIFY(s.showsAyahs());
    QCOMPARE(s.currentBookId(), u"qp_pack"_s);
    // The place outlives the time without a book, so the new start opens where the reader first
    // asked to be.
    QCOMPARE(s.place(), (TafsirUnderPlace{2, 5}));
    QVERIFY(s.loads().loaded(2));
}

void TestTafsirUnderLoads::theSharedTextScaleIsFollowed()
{
    Screen screen;
    screen.start(1, 1);
    TafsirUnderAyahsScreenState& s = *screen.state;
    // A store apart from the screen's own, so the new scale can reach the state only through the
    // shared object.
    MemoryPreferenceStore store;
    const double before = StudyTextScale::instance()->current();
    QSignalSpy changed(&s, &TafsirUnderAyahsScreenState::settingsChanged);
    // The step is taken from the value found, as the object is shared by the whole process and
    // earlier tests may have left it at any scale.
    StudyTextScale::instance()->set(StudyTextScale::stepped(2, before), store);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(s.settings().fontScale(), StudyTextScale::stepped(2, before));
    // Only the font scale follows the shared value; the line height stays as the settings port
    // gave it.
    QCOMPARE(s.settings().lineHeightScale(), 1.1);
    // Puts the old scale back so that tests running afterwards in this process start from the same
    // value.
    StudyTextScale::instance()->set(before, store);
}

QTEST_MAIN(TestTafsirUnderLoads)
#include "tst_tafsir_under_loads.moc"
