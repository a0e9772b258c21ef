/*
 * Drives an AyahTrayState through fake content and a fake host, and checks what it shows, which
 * revisions it bumps and which signals it sends. A test sets inputs for an ayah, the tray asks the
 * content for its sections, and the test then decides when each held answer succeeds, fails or
 * arrives too late. The content and host are declared before the tray, so they outlive it, and
 * with them the promises behind its pending loads. AyahTrayCards, the preferences, the notes
 * repository, the study text scale and the haptics sink are shared by the whole process, so tests
 * reset them or set them up first. Arrivals are awaited with the QTRY macros; checks that nothing
 * happens first run the event loop.
 */
#include "features/quran/tray/ayah_tray_cards.h"
#include "features/quran/tray/ayah_tray_state.h"

#include "core/platform/haptics.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/settings/study_text_scale.h"
#include "data/quran_notes/quran_notes_repository.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// Study content whose answers are held until the test gives them.
class HeldStudyContent : public TrayStudyContent
{
public:
    using Key = std::tuple<int, int, int, int>; // section, surah, ayah, visit

    // Starts a promise for each request and hands out its unfinished future, so the section stays
    // loading until answer() or fail() names the same key.
    QFuture<QVariant> load(TraySection section, const TrayStudyRequest& request) override
    {
        // The visit is the number of earlier loads of this section and ayah, counted from 0. Going
        // 2:1, 2:2, 2:1 gives the Translation keys (2,1,0), (2,2,0) and (2,1,1). A reload after a
        // content notice counts as a visit too.
        const Key key{int(section), request.surah, request.ayah, visits[{int(section), request.surah, request.ayah}]++};
        auto promise = std::make_shared<QPromise<QVariant>>();
        promise->start();
        held[key] = promise;
        return promise->future();
    }
    // Ready at once, so the tafsir section settles without help in tests that are about other
    // sections.
    QFuture<QList<TrayTafsirBook>> tafsirBooks() override
    {
        return QtFuture::makeReadyFuture(QList<TrayTafsirBook>{{u"muyassar"_s, u"الميسر"_s, {}, 1}});
    }
    // The text names the book and the ayah, as in "muyassar 2:255", so a test can tell whose
    // passage is shown.
    QFuture<TrayTafsirPassage> tafsirPassage(const QString& book, const TrayStudyRequest& request) override
    {
        return QtFuture::makeReadyFuture(
            TrayTafsirPassage{u"%1 %2:%3"_s.arg(book).arg(request.surah).arg(request.ayah), {}, -1, -1});
    }

    // The load must have been made already: at() throws for a key that was not requested, which
    // shows up a wrong visit number instead of silently doing nothing.
    void answer(TraySection section, int surah, int ayah, int visit, const QVariant& value)
    {
        auto& promise = held.at({int(section), surah, ayah, visit});
        promise->addResult(value);
        promise->finish();
    }
    void fail(TraySection section, int surah, int ayah, int visit)
    {
        auto& promise = held.at({int(section), surah, ayah, visit});
        // The exception is stored in the future before it finishes, so whoever waits on it sees a
        // failed load and not an empty result.
        promise->setException(std::make_exception_ptr(std::runtime_error("offline")));
        promise->finish();
    }

    // Keeps the promises alive. A QPromise destroyed before it finishes cancels its future, which
    // would look to the tray like a different outcome from a slow load.
    std::map<Key, std::shared_ptr<QPromise<QVariant>>> held;
    // Loads made so far for each section, surah and ayah; the next load takes this count as its
    // visit.
    std::map<std::tuple<int, int, int>, int> visits;
};

// Tafsir books the test sets (or an index that cannot be read), a remembered book, and
// passages held until the test answers them, by book and ayah.
class HeldTafsirContent : public HeldStudyContent
{
public:
    struct Held
    {
        QString book;
        int ayah = 0;
        std::shared_ptr<QPromise<TrayTafsirPassage>> promise;
    };

    QFuture<QList<TrayTafsirBook>> tafsirBooks() override
    {
        // Counted before the outcome is chosen, so a failed read of the index counts as a load as
        // well.
        ++bookLoads;
        if (unreadableIndex)
            return QtFuture::makeExceptionalFuture<QList<TrayTafsirBook>>(
                std::make_exception_ptr(std::runtime_error("unreadable index")));
        return QtFuture::makeReadyFuture(books);
    }
    QFuture<TrayTafsirPassage> tafsirPassage(const QString& book, const TrayStudyRequest& request) override
    {
        auto promise = std::make_shared<QPromise<TrayTafsirPassage>>();
        promise->start();
        // Appended in request order; answer() relies on this to find the oldest request first.
        passages.push_back({book, request.ayah, promise});
        return promise->future();
    }
    // An empty optional means that no book was remembered.
    QFuture<std::optional<QString>> rememberedTafsirBook() override { return QtFuture::makeReadyFuture(remembered); }
    // Records the choice without changing remembered, so a later reload chooses from what the test
    // set and not from what the tray saved.
    void rememberTafsirBook(const QString& book) override { saved << book; }

    // Answers (or fails) the oldest held passage of the book for the ayah.
    void answer(const QString& book, int ayah, bool fails = false)
    {
        // Two requests for the same book and ayah can be held together. The search runs from the
        // front, so the first call answers the earlier request and the second call the later one.
        const auto it = std::find_if(passages.begin(), passages.end(),
                                     [&](const Held& h) { return h.book == book && h.ayah == ayah; });
        // On failure this leaves the helper only; the calling test carries on to its own checks.
        QVERIFY2(it != passages.end(), qPrintable(book));
        if (fails)
            it->promise->setException(std::make_exception_ptr(std::runtime_error("unreadable book")));
        else
            it->promise->addResult(TrayTafsirPassage{u"%1 %2"_s.arg(book).arg(ayah), u"range"_s, 2, 5});
        it->promise->finish();
        // Erased once finished, so the next answer for the same book and ayah reaches the next
        // request, and the size of passages is the number still unanswered.
        passages.erase(it);
    }

    // The order matters: the first book is the one expected when no remembered book can be used,
    // and the last is the one removed in the packs test.
    QList<TrayTafsirBook> books{{u"tafsir_muyassar"_s, u"الميسر"_s, {}, 1}, {u"b"_s, u"ب"_s, {}, 2}, {u"c"_s, u"ج"_s, {}, 3}};
    bool unreadableIndex = false;
    std::optional<QString> remembered;
    QStringList saved;
    int bookLoads = 0;
    std::vector<Held> passages;
};

// Gives an empty string while the section has no value, so it can be polled before the passage is
// in.
QString tafsirTextOf(const AyahTrayState& tray)
{
    return tray.sectionValue(TraySection::Tafsir).toMap().value(u"text"_s).toString();
}

// Study content with every section's answer in at once, but the reasons of revelation's,
// held until the test gives it.
class ReadyStudyContent : public HeldStudyContent
{
public:
    QFuture<QVariant> load(TraySection section, const TrayStudyRequest& request) override
    {
        // Goes through the base class so that the request is held and gets a visit number, and
        // answer() works on it as usual.
        if (section == TraySection::Asbab)
            return HeldStudyContent::load(section, request);
        return QtFuture::makeReadyFuture(QVariant(u"%1 of %2:%3"_s.arg(traySectionName(section)).arg(request.surah).arg(request.ayah)));
    }
};

class CountingHost : public AyahTrayHost
{
public:
    void close() override { ++closes; }
    int closes = 0;
};

// The default area is the same in each call, so two calls that differ in ayah alone do not also
// look like a resize.
AyahTrayInputs inputsFor(int surah, int ayah, QSizeF area = QSizeF(500, 900))
{
    AyahTrayInputs in;
    in.surah = surah;
    in.ayah = ayah;
    in.areaSize = area;
    return in;
}

} // namespace

// Each private slot is a test, apart from initTestCase, init, cleanupTestCase and the _data slots.
// Qt Test runs init before every test function and again for every data row, so rows do not see
// each other's card memory.
class TestAyahTrayState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void loadForAnEarlierAyahNeverFillsTheCards();
    void failedLoadClearsItsFlagAndKeepsTheCardEmpty();
    void disposedTrayTakesNoResults();
    void sectionNoticeBumpsOnlyItsRevisionAndTheFirstCards();
    void answersInAtTheStartAreToldOnce();
    void portNoticeReloadsOnlyThatSection();
    void cardMemory_data();
    void cardMemory();
    void olderTraysDisposeKeepsTheNewerHandles();
    void backAndEscapeStepOutInOrder();
    void resizeClosesTheMenuOfTheSameAyah();
    void viewportFractionReplacesTheCarouselAbove0001_data();
    void viewportFractionReplacesTheCarouselAbove0001();
    void tafsirPassageFollowsTheAyah();
    void tafsirChosenBook_data();
    void tafsirChosenBook();
    void tafsirLastChoiceWins();
    void tafsirWalkWhileLoading();
    void tafsirPacksChangeChoosesAgain();
    void tafsirFailures();
    void noteAndMarkColourOfTheAyah();
    void quickColourShowsAtOnceAndComesBackWhenStoringFails();
    void sanitizeBody_data();
    void sanitizeBody();
    void fontLevelStepsTheStudyScale();
    void surahNamesLoadOnceForTwoCallers();
    void aFailedSurahNameLoadIsTriedAgain();
    void noSurahNamesWithoutASource();
    void extrasWaitForTheSurahNames_data();
    void extrasWaitForTheSurahNames();
    void aWalkDropsTheExtrasOfTheAyahLeft();
    void cleanupTestCase();
};

void TestAyahTrayState::initTestCase()
{
    // Preferences and notes live in memory for the whole run, so no user data is read or written
    // and nothing stays on disk. The notes do persist between tests here, which is why the two
    // tests that save marks use different ayahs.
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
    QuranNotesRepository::installSharedForTesting(std::make_unique<QuranNotesRepository>(u":memory:"_s));
}

void TestAyahTrayState::cleanupTestCase()
{
    QuranNotesRepository::installSharedForTesting(nullptr);
}

void TestAyahTrayState::init()
{
    // The shown card, the kept card and the handles to the live tray are process-wide; without
    // this reset a test would start on a card left by the one before.
    AyahTrayCards::resetForTesting();
}

// An answer must match the visit that asked for it, not just the ayah. Comparing surah and ayah
// alone would let the first visit's late answer for 2:1 fill the cards on the second visit to 2:1.
void TestAyahTrayState::loadForAnEarlierAyahNeverFillsTheCards()
{
    HeldStudyContent content;
    CountingHost host;
    AyahTrayState tray(host, &content);
    tray.setInputs(inputsFor(2, 1));
    tray.setInputs(inputsFor(2, 2));
    tray.setInputs(inputsFor(2, 1)); // back on the first ayah: a new visit
    // The first ayah is generation 0 and each of the two steps adds one, including the step back
    // to an ayah already seen.
    QCOMPARE(tray.ayahGeneration(), 2);

    content.answer(TraySection::Translation, 2, 1, 0, u"first visit"_s);
    content.answer(TraySection::Translation, 2, 2, 0, u"second ayah"_s);
    // Lets the two late answers reach the tray before checking that they were dropped; without it
    // the checks could pass just because nothing had been delivered yet.
    QCoreApplication::processEvents();
    QVERIFY(!tray.sectionValue(TraySection::Translation).isValid());
    QVERIFY(tray.sectionLoading(TraySection::Translation));

    content.answer(TraySection::Translation, 2, 1, 1, u"this visit"_s);
    QTRY_COMPARE(tray.sectionValue(TraySection::Translation).toString(), u"this visit"_s);
    QVERIFY(!tray.sectionLoading(TraySection::Translation));
}

void TestAyahTrayState::failedLoadClearsItsFlagAndKeepsTheCardEmpty()
{
    HeldStudyContent content;
    CountingHost host;
    AyahTrayState tray(host, &content);
    tray.setInputs(inputsFor(3, 7));
    QVERIFY(tray.sectionLoading(TraySection::Irab));
    // Taken after the load began, so the difference below is the bump for the failure alone.
    const int before = tray.irabRevision();
    content.fail(TraySection::Irab, 3, 7, 0);
    QTRY_VERIFY(!tray.sectionLoading(TraySection::Irab));
    QVERIFY(!tray.sectionValue(TraySection::Irab).isValid());
    // A failure is told like an answer, with one bump, so a view that follows the revision can
    // stop its spinner.
    QCOMPARE(tray.irabRevision(), before + 1);
}

void TestAyahTrayState::disposedTrayTakesNoResults()
{
    HeldStudyContent content;
    CountingHost host;
    AyahTrayState tray(host, &content);
    tray.setInputs(inputsFor(3, 7));
    tray.dispose();
    // Attached after dispose(), so anything sent by dispose() itself is not counted.
    QSignalSpy first(&tray, &AyahTrayState::firstCardRevisionChanged);
    content.answer(TraySection::Rasm, 3, 7, 0, u"late"_s);
    QCoreApplication::processEvents();
    QCOMPARE(first.count(), 0);
    QVERIFY(!tray.sectionValue(TraySection::Rasm).isValid());
    // New inputs after the end change nothing either.
    tray.setInputs(inputsFor(3, 8));
    // The inputs stay at 3:7: a disposed tray ignores new ones and cannot be started again.
    QCOMPARE(tray.inputs().ayah, 7);
}

// A notice for one section drops that section's value and loads it again for the current ayah,
// while the other sections keep their answers. The load counts kept by the content show which
// sections were asked again.
void TestAyahTrayState::portNoticeReloadsOnlyThatSection()
{
    HeldStudyContent content;
    CountingHost host;
    AyahTrayState tray(host, &content);
    // Before the tray starts, a notice loads nothing.
    emit content.sectionChanged(TraySection::Translation);
    // The lookup inserts a zero for a key not yet loaded, so it is valid before the first request.
    const auto visitsOf = [&content](TraySection section) { return content.visits[{int(section), 2, 5}]; };
    QCOMPARE(visitsOf(TraySection::Translation), 0);
    tray.setInputs(inputsFor(2, 5));
    content.answer(TraySection::Translation, 2, 5, 0, u"first"_s);
    // An empty list is still an answer: it ends the section's loading, as the check after the
    // notice shows.
    content.answer(TraySection::Balagha, 2, 5, 0, QVariantList{});
    QTRY_COMPARE(tray.sectionValue(TraySection::Translation).toString(), u"first"_s);

    emit content.sectionChanged(TraySection::Translation);
    QVERIFY(tray.sectionLoading(TraySection::Translation));
    // Checked without running the event loop: the old value is gone as soon as the notice has been
    // sent, so the former translation cannot show while the new one loads.
    QVERIFY(!tray.sectionValue(TraySection::Translation).isValid());
    QVERIFY(!tray.sectionLoading(TraySection::Balagha));
    // Two loads, numbered 0 and 1; the reload is therefore answered as visit 1 below.
    QCOMPARE(visitsOf(TraySection::Translation), 2);
    QCOMPARE(visitsOf(TraySection::Balagha), 1);
    content.answer(TraySection::Translation, 2, 5, 1, u"another translation"_s);
    QTRY_COMPARE(tray.sectionValue(TraySection::Translation).toString(), u"another translation"_s);

    // A disposed tray no longer listens.
    tray.dispose();
    emit content.sectionChanged(TraySection::Translation);
    QCOMPARE(visitsOf(TraySection::Translation), 2);
}

void TestAyahTrayState::sectionNoticeBumpsOnlyItsRevisionAndTheFirstCards()
{
    HeldStudyContent content;
    CountingHost host;
    AyahTrayState tray(host, &content);
    tray.setInputs(inputsFor(1, 1));
    // Revisions already move while the tray starts, so each is noted here and compared by
    // difference, not by absolute value.
    std::array<int, kTraySectionCount> before{};
    for (TraySection s : kTraySections)
        before[size_t(s)] = tray.revisionOf(s);
    const int firstBefore = tray.firstCardRevision();
    const int trayBefore = tray.trayRevision();
    QSignalSpy asbab(&tray, &AyahTrayState::asbabRevisionChanged);
    QSignalSpy tafsir(&tray, &AyahTrayState::tafsirRevisionChanged);
    QSignalSpy extras(&tray, &AyahTrayState::extrasRevisionChanged);

    content.answer(TraySection::Asbab, 1, 1, 0, QVariantList{u"a"_s});
    QTRY_COMPARE(asbab.count(), 1);
    // One answer moves the revision of its own section and that of the first card; the other
    // sections and the whole-tray revision stay put, so cards that show other sections need not be
    // rebuilt.
    for (TraySection s : kTraySections)
        QCOMPARE(tray.revisionOf(s), before[size_t(s)] + (s == TraySection::Asbab ? 1 : 0));
    QCOMPARE(tray.firstCardRevision(), firstBefore + 1);
    QCOMPARE(tray.trayRevision(), trayBefore);
    QCOMPARE(tafsir.count(), 0);
    QCOMPARE(extras.count(), 0);
    // Also read by property name, as a binding would, so the property has to follow the same
    // counter as the getter.
    QCOMPARE(tray.property("asbabRevision").toInt(), before[size_t(TraySection::Asbab)] + 1);
    QCOMPARE(traySectionName(TraySection::Mutashabihat), u"mutashabihat"_s);
}

// Answers that are ready when asked for are taken in during setInputs, and the start of loading
// and the answer are folded into a single notice. The checks after setInputs run without the event
// loop, so a queued delivery would fail them.
void TestAyahTrayState::answersInAtTheStartAreToldOnce()
{
    ReadyStudyContent content;
    CountingHost host;
    AyahTrayState tray(host, &content);
    QSignalSpy first(&tray, &AyahTrayState::firstCardRevisionChanged);
    QSignalSpy sections(&tray, &AyahTrayState::sectionChanged);
    QSignalSpy irab(&tray, &AyahTrayState::irabRevisionChanged);
    tray.setInputs(inputsFor(2, 4));
    // Every ready answer is in and told: the first card once, each section once.
    QCOMPARE(tray.sectionValue(TraySection::Irab).toString(), u"irab of 2:4"_s);
    QVERIFY(!tray.sectionLoading(TraySection::Irab));
    QVERIFY(tray.sectionLoading(TraySection::Asbab));
    QCOMPARE(first.count(), 1);
    QCOMPARE(irab.count(), 1);
    QList<int> told;
    for (const QList<QVariant>& args : std::as_const(sections))
        told << int(args.at(0).value<TraySection>());
    QCOMPARE(told.count(int(TraySection::Irab)), 1);
    // Told once as well, though its answer is still held: the start of its load has to be
    // announced.
    QCOMPARE(told.count(int(TraySection::Asbab)), 1);
    // A later answer is told on its own.
    content.answer(TraySection::Asbab, 2, 4, 0, QVariantList{u"a"_s});
    QTRY_COMPARE(first.count(), 2);
    QVERIFY(!tray.sectionLoading(TraySection::Asbab));
    // The next ayah's ready answers: once more.
    tray.setInputs(inputsFor(2, 5));
    QCOMPARE(tray.sectionValue(TraySection::Irab).toString(), u"irab of 2:5"_s);
    // Two notices came before this step, so three or more means the new ayah was told. The bound
    // is loose because the exact number is not part of the rule here, unlike for the irab section,
    // which must be told exactly once more.
    QVERIFY(first.count() >= 3);
    QCOMPARE(irab.count(), 2);
}

void TestAyahTrayState::cardMemory_data()
{
    QTest::addColumn<int>("shownBefore");
    QTest::addColumn<bool>("walk");
    QTest::addColumn<int>("toolCount");
    QTest::addColumn<int>("expected");
    QTest::newRow("walking keeps the fifth card") << 5 << true << 8 << 5;
    QTest::newRow("a fresh selection starts on the first card") << 5 << false << 8 << 0;
    // With four tools the last valid index is 4, since index 0 is the first card and the tools
    // follow it. A kept 6 therefore becomes 4.
    QTest::newRow("a kept card past the tools is clamped") << 6 << true << 4 << 4;
}

void TestAyahTrayState::cardMemory()
{
    QFETCH(int, shownBefore);
    QFETCH(bool, walk);
    QFETCH(int, toolCount);
    QFETCH(int, expected);
    HeldStudyContent content;
    CountingHost host;

    // The same tray stepping to the next ayah.
    {
        AyahTrayState tray(host, &content);
        tray.setCardToolCount(toolCount);
        tray.setInputs(inputsFor(2, 1));
        // An index past the tools is accepted at this point: in the last row shownCard() reads 6
        // with four tools. The clamping happens when the next ayah's inputs arrive.
        tray.setCardIndex(shownBefore);
        QCOMPARE(AyahTrayCards::shownCard(), shownBefore);
        // Must come before the new inputs, which take the kept card as their starting card. After
        // forgetting it, they start on card 0.
        walk ? AyahTrayCards::keepShownCard() : AyahTrayCards::forgetKeptCard();
        tray.setInputs(inputsFor(2, 2));
        QCOMPARE(tray.cardIndex(), expected);
        QCOMPARE(AyahTrayCards::shownCard(), expected);
    }
    // A new tray opening after the old one.
    AyahTrayCards::setShownCard(shownBefore);
    // The first tray left the shown card at the expected value, so it was set back above. In the
    // last row this makes the new tray meet 6 again and do its own clamping to 4.
    walk ? AyahTrayCards::keepShownCard() : AyahTrayCards::forgetKeptCard();
    AyahTrayState next(host, &content);
    next.setCardToolCount(toolCount);
    next.setInputs(inputsFor(2, 3));
    QCOMPARE(next.cardIndex(), expected);
}

// The shared handles belong to the tray that took them last. An older tray that is disposed of and
// destroyed afterwards must leave them alone, or back and Escape would stop working for the tray
// on screen.
void TestAyahTrayState::olderTraysDisposeKeepsTheNewerHandles()
{
    HeldStudyContent content;
    CountingHost host;
    QVERIFY(!AyahTrayCards::back());
    auto older = std::make_unique<AyahTrayState>(host, &content);
    older->setInputs(inputsFor(1, 1));
    auto newer = std::make_unique<AyahTrayState>(host, &content);
    newer->setInputs(inputsFor(1, 2));
    // Opened before the older tray goes, so that closeMenu() has something to close and its true
    // answer proves the handle still leads to the newer tray.
    newer->openMenu(TrayRailMenu::Share);

    older->dispose();
    older.reset();
    QVERIFY(AyahTrayCards::hasLiveTray());
    QVERIFY(AyahTrayCards::closeMenu()); // the newer tray's menu
    QVERIFY(!newer->menuOpen());

    newer->openMenu(TrayRailMenu::More);
    newer.reset(); // gone without a word: the weak handles answer false
    QVERIFY(!AyahTrayCards::hasLiveTray());
    QVERIFY(!AyahTrayCards::back());
    QVERIFY(!AyahTrayCards::closeMenu());
}

// Back undoes one layer at a time: an open menu first, then a card other than the first, and after
// that it answers false so that the caller can act on it. Escape handles the menu alone.
void TestAyahTrayState::backAndEscapeStepOutInOrder()
{
    HeldStudyContent content;
    CountingHost host;
    AyahTrayState tray(host, &content);
    tray.setCardToolCount(6);
    tray.setInputs(inputsFor(1, 1));
    QSignalSpy jumps(&tray, &AyahTrayState::jumpToCardRequested);
    tray.setCardIndex(3);
    tray.openMenu(TrayRailMenu::Mark);

    // Escape closes the menu only.
    QVERIFY(AyahTrayCards::closeMenu());
    QVERIFY(!AyahTrayCards::closeMenu());
    QCOMPARE(tray.cardIndex(), 3);

    // Back: nothing to do while the carousel is not laid out.
    QVERIFY(!AyahTrayCards::back());
    // From here back may move the carousel; before this the tray was on card 3 and still answered
    // false.
    tray.setCarouselAttached(true);
    tray.openMenu(TrayRailMenu::Play);
    QVERIFY(AyahTrayCards::back()); // the menu first
    QCOMPARE(tray.cardIndex(), 3);
    QVERIFY(AyahTrayCards::back()); // then the first card
    QCOMPARE(tray.cardIndex(), 0);
    // The index changes at once, and one request with target 0 asks the carousel to follow.
    // Closing the menu sent no such request.
    QCOMPARE(jumps.count(), 1);
    QCOMPARE(jumps.first().first().toInt(), 0);
    QCOMPARE(AyahTrayCards::shownCard(), 0);
    QVERIFY(!AyahTrayCards::back());
    tray.dispose();
    // A disposed tray steps nowhere, even when asked directly and not through the shared handles.
    QVERIFY(!tray.stepBack());
}

void TestAyahTrayState::resizeClosesTheMenuOfTheSameAyah()
{
    HeldStudyContent content;
    CountingHost host;
    AyahTrayState tray(host, &content);
    tray.setInputs(inputsFor(1, 1));
    tray.openMenu(TrayRailMenu::Note);
    AyahTrayInputs same = inputsFor(1, 1);
    // A changed input that affects neither the ayah nor the area must not close a menu the user
    // has open, for example when a bookmark is set from elsewhere.
    same.isBookmarked = true;
    tray.setInputs(same);
    QVERIFY(tray.menuOpen());
    // The width goes from 500 to 520 for the same ayah: the menu closes, but the ayah generation
    // stays 0, so a resize is not taken for a new visit.
    tray.setInputs(inputsFor(1, 1, QSizeF(520, 900)));
    QVERIFY(!tray.menuOpen());
    QCOMPARE(tray.ayahGeneration(), 0);
}

// A new viewport fraction is adopted only when it differs from the current one by more than 0.001,
// because adopting it replaces the carousel. The start page says where the replacement opens: on
// the current page for the same ayah, on the kept card for a new one.
void TestAyahTrayState::viewportFractionReplacesTheCarouselAbove0001_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("stepAyah");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<int>("startPage");
    // 600 / 1200 = 0.5; 600 / 1202.4 = 0.499002; 600 / 1203 = 0.498753.
    QTest::newRow("change of 0.000998 keeps it") << 1202.4 << false << false << 0;
    QTest::newRow("change of 0.00125 replaces it on the current page") << 1203.0 << false << true << 2;
    QTest::newRow("with a new ayah it starts on the kept card") << 1203.0 << true << true << 1;
}

void TestAyahTrayState::viewportFractionReplacesTheCarouselAbove0001()
{
    QFETCH(double, width);
    QFETCH(bool, stepAyah);
    QFETCH(bool, replaced);
    QFETCH(int, startPage);
    HeldStudyContent content;
    CountingHost host;
    AyahTrayState tray(host, &content);
    tray.setCardToolCount(6);
    tray.setInputs(inputsFor(1, 1, QSizeF(1200, 1400)));
    QCOMPARE(tray.viewportFraction(), 0.5);
    tray.setCardIndex(2);
    // Differs from the current card 2 on purpose, so the start page shows which of the two was
    // used.
    AyahTrayCards::setKeepCard(1);
    tray.setInputs(inputsFor(1, stepAyah ? 2 : 1, QSizeF(width, 1400)));
    QCOMPARE(tray.carouselGeneration(), replaced ? 1 : 0);
    if (replaced) {
        QCOMPARE(tray.carouselStartPage(), startPage);
        // At width 1203 this is about 0.498753. The row that keeps the carousel must still report
        // 0.5 and not 0.499002, so that the fraction and the carousel built with it stay in step.
        QCOMPARE(tray.viewportFraction(), 600 / width);
    } else {
        QCOMPARE(tray.viewportFraction(), 0.5);
    }
}

// With books and passages both ready, stepping from 2:255 to 2:256 must replace the passage
// without the book being chosen again by the test.
void TestAyahTrayState::tafsirPassageFollowsTheAyah()
{
    HeldStudyContent content;
    CountingHost host;
    AyahTrayState tray(host, &content);
    tray.setInputs(inputsFor(2, 255));
    QTRY_COMPARE(tafsirTextOf(tray), u"muyassar 2:255"_s);
    QCOMPARE(tray.tafsirBooks().size(), 1);
    tray.setInputs(inputsFor(2, 256));
    QTRY_COMPARE(tafsirTextOf(tray), u"muyassar 2:256"_s);
    QVERIFY(!tray.sectionLoading(TraySection::Tafsir));
}

// The book chosen when the books come: the remembered one when it is among them, else the
// first; a remembered book that is gone stays remembered until the user chooses.
void TestAyahTrayState::tafsirChosenBook_data()
{
    QTest::addColumn<QVariant>("remembered");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("nothing remembered") << QVariant() << u"tafsir_muyassar"_s;
    QTest::newRow("remembered among the books") << QVariant(u"c"_s) << u"c"_s;
    QTest::newRow("remembered book removed") << QVariant(u"gone"_s) << u"tafsir_muyassar"_s;
}

void TestAyahTrayState::tafsirChosenBook()
{
    QFETCH(QVariant, remembered);
    QFETCH(QString, chosen);
    HeldTafsirContent content;
    if (remembered.isValid())
        content.remembered = remembered.toString();
    CountingHost host;
    AyahTrayState tray(host, &content);
    tray.setInputs(inputsFor(2, 6));
    // The book is known before its passage: the id is set while the section is still loading.
    QTRY_COMPARE(tray.chosenTafsirId(), chosen);
    QVERIFY(tray.sectionLoading(TraySection::Tafsir));
    QCOMPARE(tray.tafsirBookList().size(), 3);
    content.answer(chosen, 6);
    QTRY_COMPARE(tafsirTextOf(tray), chosen + u" 6"_s);
    const QVariantMap value = tray.sectionValue(TraySection::Tafsir).toMap();
    QCOMPARE(value.value(u"book"_s).toString(), chosen);
    QCOMPARE(value.value(u"range"_s).toString(), u"range"_s);
    QCOMPARE(value.value(u"focusStart"_s).toInt(), 2);
    QCOMPARE(value.value(u"focusEnd"_s).toInt(), 5);
    QVERIFY(!tray.sectionLoading(TraySection::Tafsir));
    // A book chosen by the tray itself is not saved. Saving the fallback would overwrite a
    // remembered book that is missing for now and may come back.
    QVERIFY(content.saved.isEmpty());
}

// The second book chosen and at once the third: the second's passage, arriving last, is
// dropped; the same book chosen twice keeps only the newer load's answer. Each choice is
// remembered.
void TestAyahTrayState::tafsirLastChoiceWins()
{
    HeldTafsirContent content;
    CountingHost host;
    AyahTrayState tray(host, &content);
    tray.setInputs(inputsFor(2, 6));
    QTRY_COMPARE(tray.chosenTafsirId(), u"tafsir_muyassar"_s);
    content.answer(u"tafsir_muyassar"_s, 6);
    QTRY_COMPARE(tafsirTextOf(tray), u"tafsir_muyassar 6"_s);

    tray.chooseTafsir(u"b"_s);
    // The choice shows at once and the old passage is cleared, so the new book's name does not
    // stand over the former book's text.
    QCOMPARE(tray.chosenTafsirId(), u"b"_s);
    QVERIFY(tray.sectionLoading(TraySection::Tafsir));
    QVERIFY(tray.sectionValue(TraySection::Tafsir).isNull());
    tray.chooseTafsir(u"c"_s);
    content.answer(u"c"_s, 6);
    QTRY_COMPARE(tafsirTextOf(tray), u"c 6"_s);
    content.answer(u"b"_s, 6);
    // Nothing is expected to change, so there is no condition to poll for; the short wait gives a
    // wrongly accepted passage time to appear.
    QTest::qWait(20);
    QCOMPARE(tafsirTextOf(tray), u"c 6"_s);
    // Saved in order of choice, including b, whose passage was never shown.
    QCOMPARE(content.saved, QStringList({u"b"_s, u"c"_s}));

    tray.chooseTafsir(u"b"_s);
    tray.chooseTafsir(u"b"_s);
    content.answer(u"b"_s, 6); // the first of the two
    QTest::qWait(20);
    // Book and ayah are the same for both loads, so comparing those would accept the first answer.
    // The tray must tell the loads themselves apart and keep waiting for the second.
    QVERIFY(tray.sectionLoading(TraySection::Tafsir));
    content.answer(u"b"_s, 6);
    QTRY_COMPARE(tafsirTextOf(tray), u"b 6"_s);
}

// A walk while the passage loads keeps only the new ayah's passage.
void TestAyahTrayState::tafsirWalkWhileLoading()
{
    HeldTafsirContent content;
    CountingHost host;
    AyahTrayState tray(host, &content);
    tray.setInputs(inputsFor(2, 6));
    // Waits until the first passage has been requested, so the walk below really happens during a
    // load and leaves two requests held.
    QTRY_COMPARE(content.passages.size(), size_t(1));
    tray.setInputs(inputsFor(2, 7));
    QTRY_COMPARE(content.passages.size(), size_t(2));
    content.answer(u"tafsir_muyassar"_s, 6);
    QTest::qWait(20);
    QVERIFY(tray.sectionLoading(TraySection::Tafsir));
    // The passage for ayah 6 came after the walk to ayah 7: it must neither fill the card nor end
    // the loading of the passage still on its way.
    QVERIFY(tray.sectionValue(TraySection::Tafsir).isNull());
    content.answer(u"tafsir_muyassar"_s, 7);
    QTRY_COMPARE(tafsirTextOf(tray), u"tafsir_muyassar 7"_s);
}

// Another packs revision reads the books again and chooses again from the remembered book:
// a removed chosen book falls back to the first.
void TestAyahTrayState::tafsirPacksChangeChoosesAgain()
{
    HeldTafsirContent content;
    content.remembered = u"c"_s;
    CountingHost host;
    AyahTrayState tray(host, &content);
    tray.setInputs(inputsFor(2, 6));
    QTRY_COMPARE(tray.chosenTafsirId(), u"c"_s);
    content.answer(u"c"_s, 6);
    // Removes c, the remembered and chosen book. The content's list changes silently; the tray
    // learns of it from the notice below.
    content.books.removeLast();
    emit content.sectionChanged(TraySection::Tafsir);
    // The second load shows that the index was read again and the choice not made from the old
    // list.
    QTRY_COMPARE(content.bookLoads, 2);
    QTRY_COMPARE(tray.chosenTafsirId(), u"tafsir_muyassar"_s);
    QCOMPARE(tray.tafsirBooks().size(), 2);
    content.answer(u"tafsir_muyassar"_s, 6);
    QTRY_COMPARE(tafsirTextOf(tray), u"tafsir_muyassar 6"_s);
}

// An index that cannot be read leaves no book, no spinner and no passage; a passage that
// cannot be read ends with none and no spinner.
void TestAyahTrayState::tafsirFailures()
{
    {
        // In its own block, so this tray and its content are gone before the second case starts.
        HeldTafsirContent content;
        content.unreadableIndex = true;
        CountingHost host;
        AyahTrayState tray(host, &content);
        tray.setInputs(inputsFor(2, 6));
        QTRY_COMPARE(content.bookLoads, 1);
        QTRY_VERIFY(!tray.sectionLoading(TraySection::Tafsir));
        QVERIFY(tray.tafsirBooks().isEmpty());
        QCOMPARE(tray.chosenTafsirId(), QString());
        QVERIFY(tray.sectionValue(TraySection::Tafsir).isNull());
        // Without a book there is nothing to ask a passage for, so no request may go out.
        QVERIFY(content.passages.empty());
    }
    HeldTafsirContent content;
    CountingHost host;
    AyahTrayState tray(host, &content);
    tray.setInputs(inputsFor(2, 6));
    QTRY_COMPARE(content.passages.size(), size_t(1));
    // Here the index is fine and the passage fails, so a book is chosen and just its text is
    // absent.
    content.answer(u"tafsir_muyassar"_s, 6, true);
    QTRY_VERIFY(!tray.sectionLoading(TraySection::Tafsir));
    QVERIFY(tray.sectionValue(TraySection::Tafsir).isNull());
}

void TestAyahTrayState::noteAndMarkColourOfTheAyah()
{
    // Waits for the save to finish, so the tray cannot read the ayah before the mark is stored.
    QuranNotesRepository::shared().saveMark(4, 5, 3, u"تدبر"_s).waitForFinished();
    HeldStudyContent content;
    CountingHost host;
    AyahTrayState tray(host, &content);
    tray.setInputs(inputsFor(4, 5));
    QTRY_COMPARE(tray.noteText(), u"تدبر"_s);
    QCOMPARE(tray.markColour(), std::optional<int>(3));
    tray.setInputs(inputsFor(4, 6));
    QTRY_COMPARE(tray.noteText(), QString());
    // -1 stands for no mark, for callers that cannot take an optional. Stepping to 4:6 must clear
    // both the note and the colour of 4:5.
    QTRY_COMPARE(tray.markColourOrMinusOne(), -1);
}

// A quick colour is shown before the store has answered. If storing fails, the tray returns to
// what the repository holds and reports the failure once.
void TestAyahTrayState::quickColourShowsAtOnceAndComesBackWhenStoringFails()
{
    QuranNotesRepository::shared().saveMark(7, 9, 2, u"ملاحظة"_s).waitForFinished();
    HeldStudyContent content;
    CountingHost host;
    AyahTrayState tray(host, &content);
    tray.setInputs(inputsFor(7, 9));
    QTRY_COMPARE(tray.markColourOrMinusOne(), 2);
    QSignalSpy failed(&tray, &AyahTrayState::quickMarkFailed);

    // Stored: the new colour stays.
    tray.quickMark(4, QtFuture::makeReadyFuture());
    QCOMPARE(tray.markColourOrMinusOne(), 4);
    QCoreApplication::processEvents();
    QCOMPARE(failed.count(), 0);

    // The host's store fails: the colour shows at once, then the stored one comes back.
    QPromise<void> storing;
    storing.start();
    tray.quickMark(5, storing.future());
    QCOMPARE(tray.markColourOrMinusOne(), 5);
    storing.setException(std::make_exception_ptr(std::runtime_error("disk full")));
    storing.finish();
    QTRY_COMPARE(failed.count(), 1);
    // Goes back to 2, the colour in the repository, and not to 4, the colour shown just before: 2,
    // then 4, then 5, then 2 again.
    QTRY_COMPARE(tray.markColourOrMinusOne(), 2);
    QCOMPARE(tray.noteText(), u"ملاحظة"_s);
}

void TestAyahTrayState::sanitizeBody_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The doubled backslashes make these literal characters: the text is a, backslash, r,
    // backslash, n, b. The pair has to be taken as a whole, or it would leave two breaks or a
    // stray escape.
    QTest::newRow("escaped CR LF is one break") << u"a\\r\\nb"_s << u"a\nb"_s;
    QTest::newRow("escaped LF") << u"a\\nb\\n\\nc"_s << u"a\nb\n\nc"_s;
    // Escapes at the ends must be turned into breaks before trimming; trimming first would leave
    // breaks around the text.
    QTest::newRow("trimmed") << u"  \\n نص \\n "_s << u"نص"_s;
    QTest::newRow("a lone backslash stays") << u"a\\b"_s << u"a\\b"_s;
    // Only the escaped form is rewritten; a real CR LF inside the text is left as it is.
    QTest::newRow("real breaks stay") << u"a\r\nb"_s << u"a\r\nb"_s;
}

void TestAyahTrayState::sanitizeBody()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(AyahTrayState::sanitizeBody(text), expected);
}

void TestAyahTrayState::fontLevelStepsTheStudyScale()
{
    int clicks = 0;
    // The sink holds a reference to the local counter, so it must not stay installed after this
    // function returns.
    Haptics::setSink([&clicks](HapticKind) { ++clicks; });
    HeldStudyContent content;
    CountingHost host;
    AyahTrayState tray(host, &content);
    tray.setInputs(inputsFor(1, 1));
    // The scale is shared by all trays, so it is put at a known 1.0 before the revision is noted;
    // one step up from there is 1.08.
    StudyTextScale::instance()->set(1.0);
    const int revision = tray.trayRevision();
    tray.changeTrayFontLevel(+1);
    QCOMPARE(StudyTextScale::instance()->current(), 1.08);
    QCOMPARE(clicks, 1);
    QVERIFY(tray.trayRevision() > revision); // the whole tray follows the scale
    QCOMPARE(AyahTrayState::trayText(10), 10.8);
    // 16.5 * 1.08 * 1.85 = 32.967. The product is compared with a tolerance because it is a chain
    // of floating-point factors.
    QVERIFY(qAbs(AyahTrayState::bodyLine().lineHeight - 16.5 * 1.08 * 1.85) < 1e-9);
    StudyTextScale::instance()->set(StudyTextScale::kMax);
    tray.changeTrayFontLevel(+1); // already at the top: no click
    QCOMPARE(clicks, 1);
    // Put back to 1.0 so that later tests do not run at the largest scale.
    StudyTextScale::instance()->set(1.0);
    Haptics::setSink({});
}

namespace tray_state_test {

// Surah names held until the test gives them, counting the loads.
struct HeldSurahNames
{
    std::optional<QFuture<QList<TraySurahName>>> operator()()
    {
        // Counts requests, not results, so a failed load and its retry count as two.
        ++loads;
        // A fresh promise for each load, since a finished one cannot be used again; give() and
        // fail() act on the latest load.
        promise = std::make_shared<QPromise<QList<TraySurahName>>>();
        promise->start();
        return promise->future();
    }
    void give(const QList<TraySurahName>& names)
    {
        promise->addResult(names);
        promise->finish();
    }
    void fail()
    {
        promise->setException(std::make_exception_ptr(std::runtime_error("no database")));
        promise->finish();
    }
    int loads = 0;
    std::shared_ptr<QPromise<QList<TraySurahName>>> promise;
};

} // namespace tray_state_test

void TestAyahTrayState::surahNamesLoadOnceForTwoCallers()
{
    HeldStudyContent content;
    CountingHost host;
    AyahTrayState tray(host, &content);
    // Shared between the test and the source lambda, so the test sees the loads the tray makes and
    // can finish their promise.
    auto names = std::make_shared<tray_state_test::HeldSurahNames>();
    // Set before the inputs, because loading the extras already asks for the names.
    tray.setSurahNameSource([names] { return (*names)(); });
    tray.setInputs(inputsFor(2, 5));
    QSignalSpy rebuilds(&tray, &AyahTrayState::trayRevisionChanged);
    QSignalSpy sections(&tray, &AyahTrayState::sectionChanged);

    tray.ensureSurahNames();
    tray.ensureSurahNames();
    // The inputs had started the one load; both calls find it pending and join it instead of
    // asking again.
    QCOMPARE(names->loads, 1);
    // Meanwhile the labels are numbers.
    QCOMPARE(tray.surahName(2), u"2"_s);
    QCOMPARE(tray.surahAyahCount(2), 0);

    names->give({{1, u"الفاتحة"_s, 7}, {2, u"البقرة"_s, 285}});
    QTRY_COMPARE(rebuilds.count(), 1);
    // Names are used across the tray, so their arrival rebuilds the whole tray once and is not
    // told as a change of a section. The extras are still unanswered, so they send nothing either.
    QCOMPARE(sections.count(), 0);
    QCOMPARE(tray.surahName(2), u"البقرة"_s);
    QCOMPARE(tray.surahAyahCount(2), 285);
    // A surah that is not in the list keeps its number as the label.
    QCOMPARE(tray.surahName(3), u"3"_s);

    // Once in, nothing is asked again.
    tray.ensureSurahNames();
    QCOMPARE(names->loads, 1);
}

// A failed load must not be remembered as done: it rebuilds nothing and leaves the numbers in
// place, and the next ensureSurahNames() starts a second load.
void TestAyahTrayState::aFailedSurahNameLoadIsTriedAgain()
{
    HeldStudyContent content;
    CountingHost host;
    AyahTrayState tray(host, &content);
    auto names = std::make_shared<tray_state_test::HeldSurahNames>();
    tray.setSurahNameSource([names] { return (*names)(); });
    tray.setInputs(inputsFor(2, 5));
    QSignalSpy rebuilds(&tray, &AyahTrayState::trayRevisionChanged);

    tray.ensureSurahNames();
    names->fail();
    // Lets the failure reach the tray before the names are asked for again.
    QCoreApplication::processEvents();
    QCOMPARE(rebuilds.count(), 0);
    QCOMPARE(tray.surahName(1), u"1"_s);

    tray.ensureSurahNames();
    QCOMPARE(names->loads, 2);
    names->give({{1, u"الفاتحة"_s, 7}});
    QTRY_COMPARE(tray.surahName(1), u"الفاتحة"_s);
    QCOMPARE(rebuilds.count(), 1);
}

void TestAyahTrayState::noSurahNamesWithoutASource()
{
    HeldStudyContent content;
    CountingHost host;
    // No QuranRepository is registered in this test: the default source gives none.
    AyahTrayState tray(host, &content);
    tray.setInputs(inputsFor(2, 5));
    QSignalSpy rebuilds(&tray, &AyahTrayState::trayRevisionChanged);
    tray.ensureSurahNames();
    QCoreApplication::processEvents();
    QCOMPARE(rebuilds.count(), 0);
    // Asking for names without a source is harmless: no rebuild follows and the label stays the
    // number.
    QCOMPARE(tray.surahName(114), u"114"_s);
}

// The extras' place links are labelled with surah names: their answer is kept only once the
// names have settled (loaded or failed), in one notice of the section.
void TestAyahTrayState::extrasWaitForTheSurahNames_data()
{
    QTest::addColumn<bool>("namesLoad");
    QTest::addColumn<QString>("label");
    QTest::newRow("names loaded") << true << u"البقرة"_s;
    QTest::newRow("names failed") << false << u"2"_s;
}

void TestAyahTrayState::extrasWaitForTheSurahNames()
{
    QFETCH(bool, namesLoad);
    QFETCH(QString, label);
    HeldStudyContent content;
    CountingHost host;
    AyahTrayState tray(host, &content);
    auto names = std::make_shared<tray_state_test::HeldSurahNames>();
    tray.setSurahNameSource([names] { return (*names)(); });
    tray.setInputs(inputsFor(2, 5));
    // The extras' load asked for the names.
    QCOMPARE(names->loads, 1);
    QVERIFY(tray.sectionLoading(TraySection::Extras));
    QSignalSpy notices(&tray, &AyahTrayState::extrasRevisionChanged);

    // The list holds a single entry so that its size can show, further down, that the answer came
    // through the wait intact.
    content.answer(TraySection::Extras, 2, 5, 0, QVariantMap{{u"nasekh"_s, QVariantList{QVariantMap{}}}});
    QCoreApplication::processEvents();
    QCOMPARE(notices.count(), 0);
    // The answer is in, but the section still counts as loading until the names settle; showing it
    // now would label its links with numbers and change them a moment later.
    QVERIFY(tray.sectionLoading(TraySection::Extras));
    QVERIFY(!tray.sectionValue(TraySection::Extras).isValid());

    if (namesLoad)
        names->give({{2, u"البقرة"_s, 285}});
    else
        names->fail();
    QTRY_COMPARE(notices.count(), 1);
    QVERIFY(!tray.sectionLoading(TraySection::Extras));
    QCOMPARE(tray.sectionValue(TraySection::Extras).toMap().value(u"nasekh"_s).toList().size(), 1);
    QCOMPARE(tray.surahName(2), label);
    QCoreApplication::processEvents();
    // Checked again after another pass of the event loop: the answer and the names together make
    // one notice, not two.
    QCOMPARE(notices.count(), 1);
}

// An extras answer waiting for the names belongs to the visit that asked for it. When the names
// arrive after a walk, the waiting answer of 2:5 must be dropped and must not appear under 2:6.
void TestAyahTrayState::aWalkDropsTheExtrasOfTheAyahLeft()
{
    HeldStudyContent content;
    CountingHost host;
    AyahTrayState tray(host, &content);
    auto names = std::make_shared<tray_state_test::HeldSurahNames>();
    tray.setSurahNameSource([names] { return (*names)(); });
    tray.setInputs(inputsFor(2, 5));
    content.answer(TraySection::Extras, 2, 5, 0, QVariantMap{{u"ayah"_s, 5}});
    QCoreApplication::processEvents();
    // The walk comes while the first ayah's answer waits for the names.
    tray.setInputs(inputsFor(2, 6));
    // Attached after the walk, so the notice that the walk itself may send is not counted.
    QSignalSpy notices(&tray, &AyahTrayState::extrasRevisionChanged);
    names->give({{2, u"البقرة"_s, 285}});
    QTRY_VERIFY(!names->promise->future().isRunning());
    // The finished promise says nothing about delivery; this pass gives the tray its chance to act
    // on the names before the count is checked.
    QCoreApplication::processEvents();
    QCOMPARE(notices.count(), 0);
    QVERIFY(tray.sectionLoading(TraySection::Extras));

    // The names have settled by now, so this answer has nothing left to wait for and is told in
    // one notice.
    content.answer(TraySection::Extras, 2, 6, 0, QVariantMap{{u"ayah"_s, 6}});
    QTRY_COMPARE(notices.count(), 1);
    QCOMPARE(tray.sectionValue(TraySection::Extras).toMap().value(u"ayah"_s).toInt(), 6);
    QVERIFY(!tray.sectionLoading(TraySection::Extras));
}

// Runs with a QCoreApplication, without a GUI: the tray state is tested through its values and
// signals alone. The moc file is included because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestAyahTrayState)
#include "tst_ayah_tray_state.moc"
