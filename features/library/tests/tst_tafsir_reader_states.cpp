/*
 * Runs the screen, reader and page states of the tafsir reader against small books written to a
 * temporary asset folder. Apart from the test that answers its loads by hand, a test makes a
 * Library, which registers a repository for its lifetime, then opens a screen on a book and, where
 * needed, a reader on that screen. Loading and saving finish later, so the tests wait on a
 * condition while the event loop runs. Preferences, study marks and the text scale are shared by
 * the whole run, so what one test stores there is seen by the next. Block ids use the tafsir's
 * numbers, while labels and saved places use the edition's.
 */
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/settings/study_text_scale.h"
#include "core/share/system_share.h"
#include "core/study_marks/study_marks.h"
#include "data/library/library_repository.h"
#include "data/library_packs/library_packs.h"
#include "features/library/tafsir_ayah_reader_state.h"
#include "features/library/tafsir_page_state.h"
#include "features/library/tafsir_reader_screen_state.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPromise>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

namespace {

// A whole-book document: surahs of (ayah, text) pairs; equal neighbouring texts share a passage.
QByteArray bookDocument(const QList<std::pair<int, QList<std::pair<int, QString>>>>& surahs)
{
    // Texts go into the JSON unescaped, so they must hold no quote, backslash or line break.
    QStringList surahTexts;
    for (const auto& [number, ayahs] : surahs) {
        QStringList ayahTexts;
        for (const auto& [ayah, text] : ayahs)
            ayahTexts << QStringLiteral(R"({"surah_num":%1,"ayah_num":%2,"text_ar":"%3"})").arg(number).arg(ayah).arg(text);
        surahTexts << QStringLiteral(R"({"number":%1,"title_ar":"سورة %1","ayahs":[%2]})").arg(number).arg(ayahTexts.join(u','));
    }
    return QStringLiteral(R"({"surahs":[%1]})").arg(surahTexts.join(u',')).toUtf8();
}

// The library of one test, registered: a few whole books under the ids the index keeps.
struct Library
{
    // The folders and the preference store are new with each Library, so no book or library
    // preference of an earlier test is found again.
    QTemporaryDir assets;
    QTemporaryDir support;
    // Read by the member initializer, before the constructor body sets the variable to the
    // temporary folder. The destructor writes it back.
    QByteArray previousAssets = qgetenv("SQ_ASSET_DIR");
    MemoryPreferenceStore prefs;
    std::unique_ptr<LibraryPacks> packs;

    Library()
    {
        // Set before the repository is made, so that assets are looked up in this folder.
        qputenv("SQ_ASSET_DIR", assets.path().toUtf8());
        const QString passage = u"مقدمة {12} أول {13} ثان {14} ثالث {15} رابع"_s;
        // The reader's book: al-Fatiha 1..3, al-Baqarah 12..15 one passage and 16.
        write(u"tafsir_sample_6"_s, bookDocument({{1, {{1, u"أ"_s}, {2, u"ب"_s}, {3, u"ج"_s}}},
                                                 {2, {{12, passage}, {13, passage}, {14, passage}, {15, passage}, {16, u"د"_s}}}}));
        // Another book: al-Baqarah 10 and 14 alone, al-Ma'ida 1.
        write(u"tafsir_sample_7"_s, bookDocument({{2, {{10, u"هـ"_s}, {14, u"و"_s}}}, {5, {{1, u"ز"_s}}}}));
        // A book whose surahs hold only blank entries.
        write(u"tafsir_sample_5"_s, bookDocument({{1, {{1, u" "_s}}}, {2, {{1, u""_s}}}}));
        // The short tafsir, whose recordings the reader follows.
        write(u"tafsir_mukhtasar"_s, bookDocument({{2, {{12, u"ح"_s}, {13, u"ط"_s}, {14, u"ي"_s}}}}));
        QStringList books;
        // Lists the same ids as the files written above. The title is made from the id, which is
        // why the tests expect titles such as "كتاب tafsir_sample_6".
        for (const char* id : {"tafsir_sample_6", "tafsir_sample_7", "tafsir_sample_5", "tafsir_mukhtasar"})
            books << QStringLiteral(R"({"id":"%1","slug":"%1","category_id":"c","title_ar":"كتاب %1","type":"tafsirBook",)"
                                    R"("status":"available","source_kind":"asset","asset":"assets/data/library/books/%1.json"})")
                         .arg(QLatin1String(id));
        put(u"assets/data/library/index.json"_s,
            QStringLiteral(R"({"categories":[{"id":"c","title_ar":"التفاسير"}],"books":[%1]})").arg(books.join(u',')).toUtf8());
        LibraryPacks::Ports p;
        p.root = support.filePath(u"library_packs"_s);
        packs = std::make_unique<LibraryPacks>(std::move(p));
        LibraryJsonDataSource::Ports ports;
        // These ports capture this and hand out references to members, so the repository must be
        // gone before the Library's members are.
        ports.packs = [this]() -> LibraryPacks& { return *packs; };
        ports.prefs = [this] { return QtFuture::makeReadyFuture<PreferenceStore*>(&prefs); };
        ports.nowMs = [] { return qint64(1700000000000); };
        ServiceRegistry::global().put(std::make_unique<LibraryRepository>(std::make_unique<LibraryJsonDataSource>(std::move(ports))));
    }
    ~Library()
    {
        // Clearing first destroys the repository while packs and prefs still exist, since members
        // are destroyed after the destructor body.
        ServiceRegistry::global().clear();
        qputenv("SQ_ASSET_DIR", previousAssets);
    }
    void put(const QString& key, const QByteArray& bytes) const
    {
        const QString path = assets.filePath(key);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // QVERIFY returns from the function it stands in, so a failed open marks the test as
        // failed but ends put alone. It also needs put to return void.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void write(const QString& id, const QByteArray& document) const
    {
        put(u"assets/data/library/books/"_s + id + u".json"_s, document);
    }
    LibraryRepository& library() const { return ServiceRegistry::global().find<LibraryRepository>(); }
};

template <class T>
T awaited(QFuture<T> future)
{
    // Runs the event loop while waiting, so work that is queued on this thread can finish. Calling
    // result() straight away would block that work.
    if (!QTest::qWaitFor([&future] { return future.isFinished(); }, 10000))
        qFatal("unfinished");
    return future.result();
}

// A screen opened on a book (at an ayah when given), loaded.
std::unique_ptr<TafsirReaderScreenState> openScreen(const QString& book, int surah = 0, int ayah = 0)
{
    // The properties are set before componentComplete, as QML does it, and that call starts the
    // load. Surah 0 means no ayah was asked for.
    auto screen = std::make_unique<TafsirReaderScreenState>();
    screen->setBookId(book);
    screen->setSurah(surah);
    screen->setAyah(ayah);
    screen->componentComplete();
    // Waits for the end of loading, not for success: a screen with the status "failed" is returned
    // as well.
    if (!QTest::qWaitFor([&] { return screen->status() != u"loading"_s; }, 10000))
        qFatal("the book did not load");
    return screen;
}

std::unique_ptr<TafsirAyahReaderState> openReader(TafsirReaderScreenState& screen, int index)
{
    // The reader gets a plain pointer to the screen. The tests declare the screen first, so it is
    // destroyed after the reader.
    auto reader = std::make_unique<TafsirAyahReaderState>();
    reader->setScreen(&screen);
    reader->setStartIndex(index);
    reader->componentComplete();
    return reader;
}

struct Toasts
{
    explicit Toasts(TafsirAyahReaderState& reader)
    {
        // The connection lasts as long as the reader and writes into this object, so a Toasts must
        // stay in place while the reader can still send a toast. A toast is kept as text, icon and
        // milliseconds.
        QObject::connect(&reader, &TafsirAyahReaderState::toast, &reader,
                         [this](const QString& text, const QString& icon, int ms) { shown << QStringList{text, icon, QString::number(ms)}; });
    }
    QList<QStringList> shown;
};

} // namespace

class TestTafsirReaderStates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void theIndexOfABook();
    void openedAtAnAyahItOpensItsEntryOnce();
    void aBookWithoutEntriesOpensNoReader();
    void aBookThatCannotBeReadFails();
    void aLateLoadOfAnEarlierBookIsDropped();
    void theStartIndexIsClamped_data();
    void theStartIndexIsClamped();
    void movingStopsAtBothEnds();
    void aMoveRecordsTheReadingPlace();
    void bookmarksAreStoredSortedAndSaved();
    void aPlaceRemovedElsewhereIsNotSavedAgain();
    void aPageShowsItsAyahsPart();
    void copyAndShareTheEntry();
    void theTextScaleFollowsTheSharedOne();
    void aSwitchKeepsTheAskedAyah();
    void aSwitchToABookThatCannotBeReadStays();
    void theShortTafsirFollowsItsRecording();

private:
    // Held by the test object, so the temporary folders last for all tests.
    std::unique_ptr<testing::TempAppFolders> m_folders;
};

void TestTafsirReaderStates::initTestCase()
{
    m_folders = std::make_unique<testing::TempAppFolders>();
    // Installed once for the run. Bookmark lists written by one test are still there for the ones
    // after it.
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
}

void TestTafsirReaderStates::theIndexOfABook()
{
    Library lib;
    auto screen = openScreen(u"tafsir_sample_6"_s);
    QCOMPARE(screen->status(), u"ready"_s);
    QCOMPARE(screen->bookTitle(), u"كتاب tafsir_sample_6"_s);
    // This 5 counts entries: three of al-Fatiha, the passage 12..15 and ayah 16. The book has
    // eight ayahs.
    QCOMPARE(screen->countsLine(), u"2 سورة · 5 آية"_s);
    const QVariantList tiles = screen->surahTiles();
    QCOMPARE(tiles.size(), 2);
    // The tile counts ayahs instead: al-Baqarah has 12 to 16, five ayahs in two entries.
    QCOMPARE(tiles.at(1).toMap().value(u"countText"_s).toString(), u"5 آية في التفسير"_s);
    QCOMPARE(screen->readerIndexForSurah(2), 3);
    // A surah the book lacks opens the first entry. A book with no entries gives -1 instead.
    QCOMPARE(screen->readerIndexForSurah(9), 0);
    QVERIFY(!screen->opensAtAyah());
}

void TestTafsirReaderStates::openedAtAnAyahItOpensItsEntryOnce()
{
    Library lib;
    auto screen = std::make_unique<TafsirReaderScreenState>();
    // The spy is connected before the load starts, so a request for the reader can't be missed.
    QSignalSpy wanted(screen.get(), &TafsirReaderScreenState::readerWanted);
    screen->setBookId(u"tafsir_sample_6"_s);
    // The edition's al-Baqarah 13 is the tafsir's 14.
    screen->setSurah(2);
    screen->setAyah(13);
    screen->componentComplete();
    QVERIFY(wanted.wait(10000));
    QCOMPARE(wanted.first().first().toInt(), 3);
    QCOMPARE(screen->focus()->ayahs, QList<int>{14});
    // Coming back to the screen after a switch shows the index; no second reader.
    screen->switchToBook(u"tafsir_sample_7"_s);
    QVERIFY(QTest::qWaitFor([&] { return screen->bookId() == u"tafsir_sample_7"_s && screen->status() == u"ready"_s; }, 10000));
    // Gives a wrong second request time to arrive. Without the pause the count would be checked
    // too early to show one.
    QTest::qWait(50);
    QCOMPARE(wanted.size(), 1);
}

void TestTafsirReaderStates::aBookWithoutEntriesOpensNoReader()
{
    Library lib;
    auto screen = std::make_unique<TafsirReaderScreenState>();
    QSignalSpy wanted(screen.get(), &TafsirReaderScreenState::readerWanted);
    QSignalSpy notices(screen.get(), &TafsirReaderScreenState::notice);
    // This book can be read and has two surahs, but blank texts make no entries. The screen says
    // so with a notice and does not ask for a reader, although an ayah was given.
    screen->setBookId(u"tafsir_sample_5"_s);
    screen->setSurah(1);
    screen->setAyah(1);
    screen->componentComplete();
    QVERIFY(notices.wait(10000));
    QCOMPARE(notices.first().first().toString(), u"لا يوجد تفسير في هذا الكتاب"_s);
    QCOMPARE(wanted.size(), 0);
    QCOMPARE(screen->entryCount(), 0);
    // A tile of such a book opens nothing either.
    QCOMPARE(screen->readerIndexForSurah(1), -1);
    // Surahs without entries are not counted either, so the line shows 0 and not 2.
    QCOMPARE(screen->countsLine(), u"0 سورة · 0 آية"_s);
}

void TestTafsirReaderStates::aBookThatCannotBeReadFails()
{
    Library lib;
    // Replaces a listed book's file before it is loaded. It is valid JSON, but surahs is a string
    // where a list is needed.
    lib.put(u"assets/data/library/books/tafsir_sample_7.json"_s, R"({"surahs":"x"})");
    QCOMPARE(openScreen(u"tafsir_sample_7"_s)->status(), u"failed"_s);
    // This id is not in the index at all and ends in the same status as an unreadable file.
    QCOMPARE(openScreen(u"no_such_book"_s)->status(), u"failed"_s);
}

void TestTafsirReaderStates::aLateLoadOfAnEarlierBookIsDropped()
{
    // Each load waits for the test to answer it.
    QHash<QString, std::shared_ptr<QPromise<TafsirBookLoad>>> pending;
    // Finishes the load of one book with the given number of entries. The different counts, 1, 2
    // and 3, show whose data the screen holds.
    const auto answer = [&pending](const QString& id, int entries) {
        auto data = std::make_shared<TafsirReaderData>();
        for (int i = 0; i < entries; ++i) {
            TafsirEntry e;
            e.surah = 1;
            e.first = TafsirAyah{id + QString::number(i), 1, i + 1, u"نص"_s};
            e.lastAyah = i + 1;
            data->entries << e;
        }
        data->content.surahs = {TafsirSurah{1, u"الفاتحة"_s, {}}};
        LibraryBook book;
        book.id = id;
        book.titleAr = u"كتاب "_s + id;
        pending.value(id)->addResult(TafsirBookLoad{book, data});
        pending.value(id)->finish();
    };
    TafsirReaderScreenState screen;
    // Takes the place of the real loading, so no Library is needed. The promise is started but not
    // finished, which keeps the screen waiting until answer is called.
    screen.setLoader([&pending](const QString& id, TafsirIndexChooser) {
        auto promise = std::make_shared<QPromise<TafsirBookLoad>>();
        promise->start();
        pending.insert(id, promise);
        return promise->future();
    });
    screen.setBookId(u"first"_s);
    screen.componentComplete();
    // Both switches come while the load before them is still open, so three loads are pending and
    // only the last one asked for may count.
    screen.switchToBook(u"second"_s);
    screen.switchToBook(u"third"_s);
    answer(u"third"_s, 3);
    QVERIFY(QTest::qWaitFor([&] { return screen.status() == u"ready"_s; }, 5000));
    // The earlier books answer last: dropped.
    answer(u"second"_s, 2);
    answer(u"first"_s, 1);
    // Lets the late answers be delivered. An answer taken by mistake would change the title and
    // the count checked next.
    QTest::qWait(50);
    QCOMPARE(screen.bookTitle(), u"كتاب third"_s);
    QCOMPARE(screen.entryCount(), 3);
    // A state gone before its answer takes none.
    auto gone = std::make_unique<TafsirReaderScreenState>();
    gone->setLoader([&pending](const QString& id, TafsirIndexChooser) {
        auto promise = std::make_shared<QPromise<TafsirBookLoad>>();
        promise->start();
        pending.insert(id, promise);
        return promise->future();
    });
    gone->setBookId(u"fourth"_s);
    gone->componentComplete();
    // Destroyed while its load is open. The answer after it must not touch the dead object. There
    // is no value to compare, so the test passes if nothing crashes.
    gone.reset();
    answer(u"fourth"_s, 1);
    QTest::qWait(20);
}

void TestTafsirReaderStates::theStartIndexIsClamped_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("current");
    QTest::newRow("before the first") << -3 << 0;
    // The book has five entries, so the last position is 4.
    QTest::newRow("past the last") << 40 << 4;
    QTest::newRow("inside") << 3 << 3;
}

void TestTafsirReaderStates::theStartIndexIsClamped()
{
    Library lib;
    auto screen = openScreen(u"tafsir_sample_6"_s);
    QFETCH(int, start);
    auto reader = openReader(*screen, start);
    QTEST(reader->currentIndex(), "current");
    QCOMPARE(reader->count(), 5);
}

void TestTafsirReaderStates::movingStopsAtBothEnds()
{
    Library lib;
    auto screen = openScreen(u"tafsir_sample_6"_s);
    auto reader = openReader(*screen, 0);
    Toasts toasts(*reader);
    QSignalSpy moves(reader.get(), &TafsirAyahReaderState::moveRequested);
    reader->goToRelativeAyah(-1);
    // Checked without waiting: at an end the toast comes within the call and no move is started.
    QCOMPARE(toasts.shown, (QList<QStringList>{{u"هذه أول آية"_s, u"info"_s, u"1150"_s}}));
    QCOMPARE(reader->currentIndex(), 0);
    reader->goToRelativeAyah(1);
    // A real move is not done when the call returns, so the test waits for the signal. By then
    // currentIndex has changed too.
    QVERIFY(moves.wait(5000));
    QCOMPARE(moves.first().first().toInt(), 1);
    QCOMPARE(reader->currentIndex(), 1);
    reader->jumpToIndex(4);
    QVERIFY(QTest::qWaitFor([&] { return reader->currentIndex() == 4; }, 5000));
    reader->goToRelativeAyah(1);
    QCOMPARE(toasts.shown.last(), (QStringList{u"هذه آخر آية"_s, u"info"_s, u"1150"_s}));
    QCOMPARE(reader->currentIndex(), 4);
    // Indices outside the book are ignored.
    reader->jumpToIndex(5);
    reader->jumpToIndex(-1);
    QTest::qWait(20);
    QCOMPARE(reader->currentIndex(), 4);
    // Entry 4 is the tafsir's ayah 16, shown with the edition's number 15.
    QCOMPARE(reader->positionLabel(), u"سورة 2 · الآية 15"_s);
}

void TestTafsirReaderStates::aMoveRecordsTheReadingPlace()
{
    Library lib;
    auto screen = openScreen(u"tafsir_sample_6"_s);
    auto reader = openReader(*screen, 0);
    reader->jumpToIndex(3);
    QVERIFY(QTest::qWaitFor([&] { return reader->currentIndex() == 3; }, 5000));
    // The book's last-read entry is stored before the move.
    QCOMPARE(awaited(lib.library().getLastReadBlockId(u"tafsir_sample_6"_s)), std::optional<QString>(u"tafsir-surah-2-ayah-12"_s));
    // The place key is book, surah and edition ayah: the block of ayah 12 above is recorded as
    // 2:11. It is saved separately from the last-read block, so it needs its own wait.
    QVERIFY(QTest::qWaitFor([] {
        const std::optional<StudyPlace> last = StudyMarks::instance().lastIn(u"tafsir"_s);
        return last && last->key == u"tafsir_sample_6:2:11"_s;
    }, 5000));
    const StudyPlace place = *StudyMarks::instance().lastIn(u"tafsir"_s);
    QCOMPARE(place.title, u"كتاب tafsir_sample_6"_s);
    // The place of a passage names its first ayah alone, 11, while the label of the entry runs
    // from 11 to 14.
    QCOMPARE(place.subtitle, std::optional<QString>(u"سورة 2 · الآية 11"_s));
    // A swipe records the page too; a second open starts there.
    reader->pageChanged(4);
    // After a swipe the page is already there, so the index changes at once and the storing
    // follows later.
    QCOMPARE(reader->currentIndex(), 4);
    QVERIFY(QTest::qWaitFor([&] {
        return awaited(lib.library().getLastReadBlockId(u"tafsir_sample_6"_s)) == std::optional<QString>(u"tafsir-surah-2-ayah-16"_s);
    }, 5000));
    // No ayah is asked for, so the stored last-read block decides: ayah 16 is entry 4.
    QCOMPARE(openScreen(u"tafsir_sample_6"_s)->initialIndex(), 4);
}

void TestTafsirReaderStates::bookmarksAreStoredSortedAndSaved()
{
    Library lib;
    auto screen = openScreen(u"tafsir_sample_6"_s);
    auto reader = openReader(*screen, 4);
    Toasts toasts(*reader);
    // The later entry is saved first, so that the stored order below can only come from sorting.
    reader->toggleBookmark();
    QVERIFY(reader->bookmarked());
    reader->jumpToIndex(0);
    QVERIFY(QTest::qWaitFor([&] { return reader->currentIndex() == 0; }, 5000));
    QVERIFY(!reader->bookmarked());
    reader->toggleBookmark();
    const QString key = u"tafsir_reader_bookmarks_tafsir_sample_6"_s;
    // The bookmark list is written within toggleBookmark and can be read back at once. The saved
    // place in StudyMarks comes later and is waited for.
    QCOMPARE(Preferences::instance().getStringList(key),
             std::optional<QStringList>({u"tafsir-surah-1-ayah-1"_s, u"tafsir-surah-2-ayah-16"_s}));
    QCOMPARE(toasts.shown.first(), (QStringList{u"تم حفظ الآية"_s, u"bookmark"_s, u"0"_s}));
    // A saved id is "tafsir|" followed by the place key. The bookmark ends in ayah 16, the place
    // in 15, as the two use different numberings.
    QVERIFY(QTest::qWaitFor([] { return StudyMarks::instance().isSaved(u"tafsir|tafsir_sample_6:2:15"_s); }, 5000));
    // Al-Fatiha 1 of the tafsir is the edition's 1.
    QVERIFY(QTest::qWaitFor([] { return StudyMarks::instance().isSaved(u"tafsir|tafsir_sample_6:1:1"_s); }, 5000));
    // A reader opened later reads them.
    auto again = openReader(*screen, 4);
    QVERIFY(again->bookmarked());
    // Removing a bookmark has to remove both records: the id from the list and the saved place.
    // The bookmark of al-Fatiha 1 stays.
    again->toggleBookmark();
    QVERIFY(!again->bookmarked());
    QCOMPARE(Preferences::instance().getStringList(key), std::optional<QStringList>(QStringList{u"tafsir-surah-1-ayah-1"_s}));
    QVERIFY(QTest::qWaitFor([] { return !StudyMarks::instance().isSaved(u"tafsir|tafsir_sample_6:2:15"_s); }, 5000));
    reader->toggleBookmark();
    QCOMPARE(toasts.shown.last(), (QStringList{u"تم إزالة الحفظ"_s, u"bookmarkOutline"_s, u"0"_s}));
}

void TestTafsirReaderStates::aPlaceRemovedElsewhereIsNotSavedAgain()
{
    Library lib;
    auto screen = openScreen(u"tafsir_sample_6"_s);
    // Al-Fatiha 3 of the tafsir is the edition's 2.
    auto reader = openReader(*screen, 2);
    reader->toggleBookmark();
    const QString id = u"tafsir|tafsir_sample_6:1:2"_s;
    QVERIFY(QTest::qWaitFor([&] { return StudyMarks::instance().isSaved(id); }, 5000));
    // The saved-places screen removes it; the reader then removes its bookmark.
    StudyMarks::instance().remove(id).waitForFinished();
    // Only the saved place is gone now. The reader still has its bookmark, so the next toggle is a
    // removal.
    QVERIFY(!StudyMarks::instance().isSaved(id));
    reader->toggleBookmark();
    // The removal must not flip the place back to saved. The pause leaves time for a wrong save to
    // show.
    QTest::qWait(50);
    QVERIFY(!StudyMarks::instance().isSaved(id));
    QVERIFY(!reader->bookmarked());
}

void TestTafsirReaderStates::aPageShowsItsAyahsPart()
{
    Library lib;
    auto screen = openScreen(u"tafsir_sample_6"_s, 2, 13);
    auto reader = openReader(*screen, screen->initialIndex());
    // Asked for the edition's 13, the tafsir's 14, which lies in the passage at position 3.
    QCOMPARE(reader->currentIndex(), 3);
    TafsirPageState page;
    page.setReader(reader.get());
    page.setIndex(3);
    page.componentComplete();
    // The heading, the numbers and printedAyahs all use the edition's numbers: the tafsir's 12 to
    // 15 are printed as 11 to 14.
    QCOMPARE(page.heading(), u"تفسير الآيات 11–14 معًا"_s);
    QCOMPARE(page.cardLabel(), u"نص الآيات"_s);
    QCOMPARE(page.heroNumbers(), u"11–14"_s);
    QCOMPARE(page.printedAyahs(), (QList<int>{11, 12, 13, 14}));
    // No Quran text here; the markers still cut the passage.
    QVERIFY(QTest::qWaitFor([&] { return page.quranReady(); }, 5000));
    QCOMPARE(page.quranText(), QString());
    // The offsets refer to tafsirText as the page gives it. The part runs from {14} up to {15},
    // the tafsir's number of the asked ayah and not the edition's 13.
    const QString part = page.tafsirText().mid(page.focusStart(), page.focusEnd() - page.focusStart());
    QVERIFY2(part.startsWith(u"{14}"_s) && !part.contains(u"{15}"_s), qPrintable(part));
    // A page of another entry has no focus.
    page.setIndex(4);
    QVERIFY(QTest::qWaitFor([&] { return page.quranReady(); }, 5000));
    // -1 stands for no focus. An entry of one ayah also has an empty heading and the singular card
    // label.
    QCOMPARE(page.focusStart(), -1);
    QCOMPARE(page.heading(), QString());
    QCOMPARE(page.cardLabel(), u"نص الآية"_s);
}

void TestTafsirReaderStates::copyAndShareTheEntry()
{
    Library lib;
    QStringList copied;
    // The lambda holds a reference to the local list, so the port is reset before the test
    // returns.
    ClipboardPort::install([&copied](const QString& text) { copied << text; });
    auto* recording = new RecordingSystemShare;
    // Ownership goes to SystemShare, and the raw pointer is kept only to read what was shared. It
    // is valid until the previous share is put back at the end.
    std::unique_ptr<SystemShare> previous = SystemShare::install(std::unique_ptr<SystemShare>(recording));
    auto screen = openScreen(u"tafsir_sample_6"_s);
    auto reader = openReader(*screen, 4);
    Toasts toasts(*reader);
    reader->copyEntry(4);
    QVERIFY(QTest::qWaitFor([&] { return !copied.isEmpty(); }, 5000));
    // There is no Quran text in this library, so its part is left out and the tafsir follows the
    // title after one empty line.
    QCOMPARE(copied.first(), u"سورة 2 · الآية 15\nكتاب tafsir_sample_6\n\nد"_s);
    QCOMPARE(toasts.shown.last(), (QStringList{u"تم نسخ التفسير"_s, u"copy"_s, u"1200"_s}));
    reader->shareEntry(4, QRectF(0, 0, 100, 200));
    QVERIFY(QTest::qWaitFor([&] { return recording->texts.size() == 1; }, 5000));
    QCOMPARE(recording->texts.first().text, copied.first());
    QCOMPARE(recording->texts.first().anchor, std::optional<QRectF>(QRectF(0, 0, 100, 200)));
    // This toast comes after the share was recorded, so it is waited for. Until then the last
    // toast is still the one from copying.
    QVERIFY(QTest::qWaitFor([&] { return toasts.shown.last().first() == u"نُسخ النص، الصقه حيث تريد"_s; }, 5000));
    SystemShare::install(std::move(previous));
    ClipboardPort::install({});
}

void TestTafsirReaderStates::theTextScaleFollowsTheSharedOne()
{
    Library lib;
    auto screen = openScreen(u"tafsir_sample_6"_s);
    auto reader = openReader(*screen, 0);
    auto other = openReader(*screen, 1);
    QSignalSpy changed(other.get(), &TafsirAyahReaderState::settingsChanged);
    reader->adoptSettings(reader->settings().stepped(2));
    // Two steps up give 1.16. The reader that adopts them passes the scale to the shared
    // StudyTextScale, and the other reader takes it from there.
    QCOMPARE(reader->settings().fontScale(), 1.16);
    // Every open reader follows.
    QCOMPARE(other->settings().fontScale(), 1.16);
    QVERIFY(changed.size() >= 1);
    QCOMPARE(StudyTextScale::instance()->current(), 1.16);
    // The other direction: a change of the shared scale reaches a reader that did not ask for it.
    // It also leaves the scale at 1.0 for the tests that follow.
    StudyTextScale::instance()->set(1.0);
    QCOMPARE(reader->settings().fontScale(), 1.0);
}

void TestTafsirReaderStates::aSwitchKeepsTheAskedAyah()
{
    Library lib;
    // Opened at the edition's al-Baqarah 13 (the tafsir's 14), in its shared passage.
    auto screen = openScreen(u"tafsir_sample_6"_s, 2, 13);
    auto reader = openReader(*screen, screen->initialIndex());
    reader->switchToBook(u"tafsir_sample_7"_s);
    // True as soon as the call returns. This matters for the wait below, which would otherwise end
    // before the switch had begun.
    QVERIFY(reader->switching());
    QVERIFY(QTest::qWaitFor([&] { return !reader->switching(); }, 10000));
    QCOMPARE(reader->bookId(), u"tafsir_sample_7"_s);
    // The other book's entry of that ayah, with the focus kept.
    QCOMPARE(reader->currentIndex(), 1);
    QCOMPARE(reader->focus()->ayahs, QList<int>{14});
    // The screen shows the new book when the reader closes.
    QCOMPARE(screen->bookId(), u"tafsir_sample_7"_s);
    QCOMPARE(screen->entryCount(), 3);
    // Without the focus: the entry holding the first ayah, else the nearest one.
    auto plain = openScreen(u"tafsir_sample_6"_s);
    auto second = openReader(*plain, 4);
    second->switchToBook(u"tafsir_sample_7"_s);
    QVERIFY(QTest::qWaitFor([&] { return second->bookId() == u"tafsir_sample_7"_s; }, 10000));
    // al-Baqarah 16 lies after 14 in that book, in the same surah.
    QCOMPARE(second->currentIndex(), 1);
    // The reader was opened without an ayah, and a switch does not make up a focus for it.
    QVERIFY(!second->focus());
}

void TestTafsirReaderStates::aSwitchToABookThatCannotBeReadStays()
{
    Library lib;
    auto screen = openScreen(u"tafsir_sample_6"_s);
    auto reader = openReader(*screen, 2);
    Toasts toasts(*reader);
    // This book loads, but it has no entries to show, and the reader treats that like a failure: a
    // toast, and book and position stay.
    reader->switchToBook(u"tafsir_sample_5"_s);
    QVERIFY(QTest::qWaitFor([&] { return !reader->switching(); }, 10000));
    QCOMPARE(toasts.shown.last(), (QStringList{u"تعذّر فتح هذا التفسير"_s, u"info"_s, u"0"_s}));
    QCOMPARE(reader->bookId(), u"tafsir_sample_6"_s);
    QCOMPARE(reader->currentIndex(), 2);
    // An id missing from the index ends the same way, with one more toast. The screen must not
    // change either, or it would show another book than the reader.
    reader->switchToBook(u"no_such_book"_s);
    QVERIFY(QTest::qWaitFor([&] { return !reader->switching(); }, 10000));
    QCOMPARE(toasts.shown.size(), 2);
    QCOMPARE(screen->bookId(), u"tafsir_sample_6"_s);
}

void TestTafsirReaderStates::theShortTafsirFollowsItsRecording()
{
    Library lib;
    QuranAudioService playback;
    TafsirPlaybackReport report;
    TafsirListening listening;
    // notifier gives the object whose stateChanged the reader listens to, and report gives the
    // state at that moment. The lambdas refer to locals declared before the readers, so those
    // outlive them.
    listening.notifier = [&playback] { return &playback; };
    listening.report = [&report] { return report; };
    auto screen = openScreen(u"tafsir_mukhtasar"_s);
    TafsirAyahReaderState reader;
    // Set before componentComplete, like the screen. No start index is given, and the reader
    // begins at the first entry.
    reader.setListening(listening);
    reader.setScreen(screen.get());
    reader.componentComplete();
    // Playing the group of al-Baqarah 13: the reader turns there.
    report = {2, true, TafsirHeardPassage{13, 13}};
    emit playback.stateChanged();
    // The entries of this book are ayahs 12, 13 and 14, so the heard 13 is position 1.
    QVERIFY(QTest::qWaitFor([&] { return reader.currentIndex() == 1; }, 5000));
    QCOMPARE(reader.heardIndex(), std::optional<int>(1));
    // Paused on the next group: marked, not turned to.
    report = {2, false, TafsirHeardPassage{14, 14}};
    emit playback.stateChanged();
    // The pause lets a wrong move happen before the index is checked. Waiting for the mark alone
    // would not show one.
    QTest::qWait(50);
    QCOMPARE(reader.heardIndex(), std::optional<int>(2));
    QCOMPARE(reader.currentIndex(), 1);
    // Another book is never moved.
    auto other = openScreen(u"tafsir_sample_6"_s);
    TafsirAyahReaderState otherReader;
    otherReader.setListening(listening);
    otherReader.setScreen(other.get());
    otherReader.componentComplete();
    // Ayah 12 lies in this book's passage at position 3, so a reader that followed would leave 0.
    // It has no mark either, since this is not the short tafsir.
    report = {2, true, TafsirHeardPassage{12, 12}};
    emit playback.stateChanged();
    QTest::qWait(50);
    QCOMPARE(otherReader.currentIndex(), 0);
    QVERIFY(!otherReader.heardIndex());
}

// Unlike the guiless main of the data tests, this one makes a GUI application when Qt Gui is
// linked in. The moc file is included last for the Q_OBJECT class declared in this .cpp file.
QTEST_MAIN(TestTafsirReaderStates)
#include "tst_tafsir_reader_states.moc"
