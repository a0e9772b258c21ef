// The search screen's state over a scripted search and a manual clock: when a search runs, the
// spinner, what is remembered, which answers are shown, the bodies and their keys, and what a
// tapped result opens.
#include "features/search/quran_search_screen_state.h"
#include "features/search/search_history.h"
#include "features/search/search_targets.h"

#include "core/prefs/preference_store.h"

#include <QtCore/QPromise>
#include <QtCore/QRegularExpression>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <stdexcept>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

using ScreenAnswer = std::optional<UniversalSearchResults>;

// A search the test answers: each call waits until answered.
struct ScriptedSearch
{
    // Both lists grow together, one entry for each call, so the index given to answer(), fail() or
    // drop() is also the index of the text in `asked`.
    QStringList asked;
    QList<std::shared_ptr<QPromise<ScreenAnswer>>> pending;

    QuranSearchScreenState::Search port()
    {
        // The function captures this object, so the script must outlive whatever holds the port. A
        // started but unfinished promise keeps its future waiting, which lets a test place the
        // answer at an exact moment.
        return [this](const QString& text) {
            asked.append(text);
            auto promise = std::make_shared<QPromise<ScreenAnswer>>();
            promise->start();
            pending.append(promise);
            return promise->future();
        };
    }
    // The result goes in before finish(), since a finished promise accepts no more. A nullopt is
    // still a delivered result, unlike fail() or drop().
    void answer(int index, ScreenAnswer results)
    {
        auto& promise = pending[index];
        promise->addResult(std::move(results));
        promise->finish();
    }
    void fail(int index)
    {
        auto& promise = pending[index];
        promise->setException(std::make_exception_ptr(std::runtime_error("index unreadable")));
        promise->finish();
    }
    // The search is dropped unanswered (its promise destroyed).
    void drop(int index) { pending[index].reset(); }
};

// One call of the open port, with the arguments as they were passed.
struct ScreenOpened
{
    SearchHit hit;
    MushafHandoff handoff;
    QString query;
    QList<SearchHit> siblings;
};

// All these hits share title and body; only the target tells them apart, which is why the tests
// compare them through screenAyahOf().
SearchHit screenAyah(int surah, int ayah)
{
    SearchHit hit;
    hit.kind = SearchHitKind::ayah;
    hit.title = u"الفاتحة"_s;
    hit.body = u"بسم الله الرحمن الرحيم"_s;
    hit.target = std::make_shared<AyahTarget>(surah, ayah);
    return hit;
}

// The ayat come in two sections with a surah section between them, so a test can tell whether
// siblings are gathered across sections. The near spelling has hits of its own from surah 19,
// which must not mix with those. The ayat sections keep the default kind.
UniversalSearchResults screenAnswer(const QString& query)
{
    UniversalSearchResults results;
    results.query = query;
    SearchSection ayat;
    ayat.hits = {screenAyah(1, 1), screenAyah(1, 3)};
    SearchSection surahs;
    surahs.kind = SearchHitKind::surah;
    SearchHit surah;
    surah.kind = SearchHitKind::surah;
    surah.title = u"الرحمن"_s;
    surah.target = std::make_shared<SurahTarget>(55);
    surahs.hits = {surah};
    SearchSection ayat2;
    ayat2.hits = {screenAyah(55, 1)};
    results.sections = {ayat, surahs, ayat2};
    NearSpelling near;
    near.form = u"رحمان"_s;
    near.spellings = {u"رحمان"_s};
    near.hits = {screenAyah(19, 18), screenAyah(19, 26)};
    results.near = {near};
    return results;
}

// Packs an ayah into one number for comparing: 55:1 becomes 55001 and 19:26 becomes 19026. Any
// other target, such as a surah, gives -1.
int screenAyahOf(const SearchHit& hit)
{
    const auto* target = searchTargetAs<AyahTarget>(hit.target);
    return target ? target->surah * 1000 + target->ayah : -1;
}

// The member order matters: `state` is made last because ports() hands it the addresses of the
// history, clock and script, and it is destroyed first, while they still exist.
struct ScreenFixture
{
    MemoryPreferenceStore store;
    SearchHistory history{[this] { return QtFuture::makeReadyFuture<PreferenceStore*>(&store); }};
    ManualClock clock;
    ScriptedSearch search;
    QList<ScreenOpened> opened;
    QuranSearchScreenState state{ports()};

    QuranSearchScreenState::Ports ports()
    {
        QuranSearchScreenState::Ports p;
        p.search = search.port();
        p.history = &history;
        p.clock = &clock;
        p.open = [this](const SearchHit& hit, MushafHandoff handoff, const QString& query,
                        const QList<SearchHit>& siblings) { opened.append({hit, handoff, query, siblings}); };
        // Matches the 602 expected in the missing-page message.
        p.pageCount = [] { return 602; };
        return p;
    }
};

} // namespace

class TestQuranSearchScreenState : public QObject
{
    Q_OBJECT

private slots:
    void oneSearchAfterTheLastKey();
    void spinnerFromTheFirstKey();
    void submitRunsAtOnceAndIsRemembered();
    void typingAloneIsNotRemembered();
    void historyRowRunsAtOnceNotRememberedAgain();
    void lateAnswerAfterClearingIsNotShown();
    void supersededAnswerChangesNothing();
    void lateAnswerWhileTheNextTextWaitsKeepsTheSpinner();
    void failingSearchEndsTheSpinner();
    void droppedSearchEndsTheSpinner();
    void bodies_data();
    void bodies();
    void missingPageTellsThePageCount();
    void tappedHitOpensWithSiblings_data();
    void tappedHitOpensWithSiblings();
    void nearHitOpensWithItsSpellingsHits();
    void stopCancelsThePendingSearch();
    void pressedEndsWithTyping();
};

void TestQuranSearchScreenState::oneSearchAfterTheLastKey()
{
    // Each edit starts the 180 ms wait again. The last one comes at 200 ms on the manual clock, so
    // nothing may be asked at 379 and the search runs at 380.
    ScreenFixture f;
    f.state.textEdited(u"ا"_s);
    f.clock.advance(100);
    f.state.textEdited(u"ال"_s);
    f.clock.advance(100);
    f.state.textEdited(u"الر "_s);
    f.clock.advance(179);
    QVERIFY(f.search.asked.isEmpty());
    f.clock.advance(1);
    // The text was typed with a trailing space; the search gets it trimmed.
    QCOMPARE(f.search.asked, QStringList{u"الر"_s});
    f.clock.advance(1000);
    QCOMPARE(f.search.asked.size(), 1);
}

void TestQuranSearchScreenState::spinnerFromTheFirstKey()
{
    ScreenFixture f;
    QCOMPARE(f.state.bodyKind(), u"empty"_s);
    f.state.textEdited(u"ا"_s);
    // No time has passed and nothing has been asked yet: the spinner covers the wait as well as
    // the search itself.
    QVERIFY(f.state.loading());
    QCOMPARE(f.state.bodyKind(), u"loading"_s);
    QCOMPARE(f.state.bodyKey(), u"search-loading"_s);
    f.state.textEdited(u"الرحمن"_s);
    f.clock.advance(180);
    QVERIFY(f.state.loading());
    f.search.answer(0, screenAnswer(u"الرحمن"_s));
    // QTRY_VERIFY runs the event loop while it waits, so the test does not depend on the answer
    // being taken up within answer().
    QTRY_VERIFY(!f.state.loading());
    QCOMPARE(f.state.bodyKind(), u"results"_s);
    QCOMPARE(f.state.bodyKey(), u"search-results-الرحمن"_s);
    QCOMPARE(f.state.results()->query(), u"الرحمن"_s);
    QVERIFY(f.state.results()->rowCount() > 0);
}

void TestQuranSearchScreenState::submitRunsAtOnceAndIsRemembered()
{
    ScreenFixture f;
    f.state.textEdited(u"الرحم"_s);
    f.state.submit(u" الرحمن "_s);
    // The clock has not moved, so submit() asked without the typing delay, and only for its own
    // trimmed text.
    QCOMPARE(f.search.asked, QStringList{u"الرحمن"_s});
    f.clock.advance(500); // the queued search was cancelled
    QCOMPARE(f.search.asked.size(), 1);
    // The search is never answered here, so the text is remembered on submit and not on success.
    QTRY_COMPARE(f.history.entries(), QStringList{u"الرحمن"_s});
    QCOMPARE(f.state.history(), QStringList{u"الرحمن"_s});
}

void TestQuranSearchScreenState::typingAloneIsNotRemembered()
{
    ScreenFixture f;
    f.state.start();
    f.state.textEdited(u"الرحمن"_s);
    f.clock.advance(180);
    f.search.answer(0, screenAnswer(u"الرحمن"_s));
    QTRY_VERIFY(!f.state.loading());
    // Gives a queued write to the history the chance to show itself before its absence is checked.
    QCoreApplication::processEvents();
    QVERIFY(f.history.entries().isEmpty());
}

void TestQuranSearchScreenState::historyRowRunsAtOnceNotRememberedAgain()
{
    ScreenFixture f;
    // Stored before start(), so that the state has something to load; the list is newest first.
    f.store.setStringList(QString::fromLatin1(SearchHistory::kKey), {u"موسى"_s, u"الرحمن"_s});
    QSignalSpy history(&f.state, &QuranSearchScreenState::historyChanged);
    f.state.start();
    QTRY_COMPARE(f.state.history(), (QStringList{u"موسى"_s, u"الرحمن"_s}));
    QVERIFY(history.count() >= 1);

    QSignalSpy field(&f.state, &QuranSearchScreenState::fieldTextRequested);
    // The text does not come from the field this time, so the state has to ask the field to show
    // it. The search follows without the clock moving.
    f.state.searchAgain(u"الرحمن"_s);
    QCOMPARE(field.count(), 1);
    QCOMPARE(field.first().first().toString(), u"الرحمن"_s);
    QCOMPARE(f.state.text(), u"الرحمن"_s);
    QVERIFY(f.state.loading());
    QCOMPARE(f.search.asked, QStringList{u"الرحمن"_s});
    f.search.answer(0, screenAnswer(u"الرحمن"_s));
    QTRY_COMPARE(f.state.bodyKind(), u"results"_s);
    // Still second: not remembered again.
    QCOMPARE(f.history.entries(), (QStringList{u"موسى"_s, u"الرحمن"_s}));

    f.state.forget(u"موسى"_s);
    QTRY_COMPARE(f.history.entries(), QStringList{u"الرحمن"_s});
    f.state.clearHistory();
    QTRY_VERIFY(f.history.entries().isEmpty());
}

void TestQuranSearchScreenState::lateAnswerAfterClearingIsNotShown()
{
    ScreenFixture f;
    f.state.textEdited(u"الرحمن"_s);
    f.clock.advance(180);
    QCOMPARE(f.search.asked.size(), 1);
    // Clearing does not stop a search that is already running. Its answer is still stored
    // afterwards, but with no text in the field the body stays empty.
    f.state.clear();
    QVERIFY(!f.state.loading());
    QCOMPARE(f.state.bodyKind(), u"empty"_s);
    QCOMPARE(f.state.bodyKey(), u"search-empty"_s);
    f.search.answer(0, screenAnswer(u"الرحمن"_s));
    // Waits until the answer has landed; otherwise the checks below could pass merely because it
    // had not arrived.
    QTRY_VERIFY(f.state.answer().has_value());
    QCOMPARE(f.state.bodyKind(), u"empty"_s);
    QVERIFY(!f.state.loading());
}

// Here the second search has already started when the first one ends, so the first answer is
// dropped entirely and not even stored, unlike an answer that comes after clear().
void TestQuranSearchScreenState::supersededAnswerChangesNothing()
{
    ScreenFixture f;
    f.state.textEdited(u"الر"_s);
    f.clock.advance(180);
    f.state.textEdited(u"الرحمن"_s);
    f.clock.advance(180);
    QCOMPARE(f.search.asked, (QStringList{u"الر"_s, u"الرحمن"_s}));
    QSignalSpy body(&f.state, &QuranSearchScreenState::bodyChanged);
    f.search.answer(0, std::nullopt);
    // A fixed wait, because the expected outcome is that nothing happens and there is no change to
    // wait for.
    QTest::qWait(20);
    QCOMPARE(body.count(), 0);
    QVERIFY(f.state.loading());
    QVERIFY(!f.state.answer());
    f.search.answer(1, screenAnswer(u"الرحمن"_s));
    QTRY_COMPARE(f.state.bodyKey(), u"search-results-الرحمن"_s);
}

void TestQuranSearchScreenState::lateAnswerWhileTheNextTextWaitsKeepsTheSpinner()
{
    // The old search answers (or fails) before the new text's search has even started: the
    // old results must not stand under the new text.
    ScreenFixture f;
    f.state.textEdited(u"الرحمن"_s);
    f.clock.advance(180);
    f.state.clear();
    f.state.textEdited(u"موسى"_s);
    QVERIFY(f.state.loading());
    f.search.answer(0, screenAnswer(u"الرحمن"_s));
    // The answer to the first text is stored, as no newer search has started, yet the body must
    // keep loading for the second text.
    QTRY_VERIFY(f.state.answer().has_value());
    QVERIFY(f.state.loading());
    QCOMPARE(f.state.bodyKey(), u"search-loading"_s);
    f.clock.advance(180);
    QCOMPARE(f.search.asked, (QStringList{u"الرحمن"_s, u"موسى"_s}));
    // Search 1 is still open while a third text starts its own wait, so the failure below arrives
    // between two searches and must not end the spinner.
    f.state.textEdited(u"عيسى"_s);
    // Has to be set before the message appears. QtTest also fails the test if the message never
    // comes, so this checks that the failure is logged.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u"^\\[Search\\] the search failed"_s));
    f.search.fail(1);
    QTest::qWait(20);
    QVERIFY(f.state.loading());
    f.clock.advance(180);
    f.search.answer(2, screenAnswer(u"عيسى"_s));
    QTRY_COMPARE(f.state.bodyKey(), u"search-results-عيسى"_s);
    QVERIFY(!f.state.loading());
}

void TestQuranSearchScreenState::failingSearchEndsTheSpinner()
{
    ScreenFixture f;
    f.state.textEdited(u"الرحمن"_s);
    f.clock.advance(180);
    // The closing anchor requires the exception's own text to end the message, so the reason given
    // in fail() must reach the log unchanged.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u"^\\[Search\\] the search failed: index unreadable$"_s));
    f.search.fail(0);
    QTRY_VERIFY(!f.state.loading());
    // A failure looks the same to the user as a search that found nothing.
    QCOMPARE(f.state.bodyKind(), u"noResults"_s);
    QCOMPARE(f.state.bodyKey(), u"search-no-results-الرحمن"_s);
    QCOMPARE(f.state.noResultsTitle(), u"لا شيء بهذا الاسم"_s);
}

void TestQuranSearchScreenState::droppedSearchEndsTheSpinner()
{
    ScreenFixture f;
    f.state.textEdited(u"الرحمن"_s);
    f.clock.advance(180);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u"^\\[Search\\] the search failed"_s));
    // The script holds the last reference to the promise, so this destroys it. QPromise cancels
    // its future when destroyed unfinished, and the state then sees an end without result or
    // exception.
    f.search.drop(0);
    QTRY_VERIFY(!f.state.loading());
    QCOMPARE(f.state.bodyKind(), u"noResults"_s);
}

void TestQuranSearchScreenState::bodies_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");

    // A single letter gives the "short" body even though its answer is as empty as that of the
    // "nothing found" row. The search is still asked for it, or answer(0) would have nothing to
    // answer.
    QTest::newRow("one letter") << u"ر"_s << false << u"short"_s << u"search-short-ر"_s;
    QTest::newRow("found") << u"الرحمن"_s << true << u"results"_s << u"search-results-الرحمن"_s;
    QTest::newRow("nothing found") << u"زززز"_s << false << u"noResults"_s << u"search-no-results-زززز"_s;
    // The key is made from the trimmed text, so added spaces lead to the same body as the plain
    // word.
    QTest::newRow("trimmed") << u"  الرحمن  "_s << true << u"results"_s << u"search-results-الرحمن"_s;
}

void TestQuranSearchScreenState::bodies()
{
    QFETCH(QString, text);
    QFETCH(bool, found);
    QFETCH(QString, kind);
    QFETCH(QString, key);

    ScreenFixture f;
    f.state.textEdited(text);
    f.clock.advance(180);
    UniversalSearchResults results;
    // A query without sections stands for a search that found nothing.
    results.query = text.trimmed();
    if (found)
        results = screenAnswer(text.trimmed());
    f.search.answer(0, results);
    QTRY_VERIFY(!f.state.loading());
    QCOMPARE(f.state.bodyKind(), kind);
    QCOMPARE(f.state.bodyKey(), key);
}

void TestQuranSearchScreenState::missingPageTellsThePageCount()
{
    ScreenFixture f;
    f.state.submit(u"صفحة 700"_s);
    UniversalSearchResults results;
    results.query = u"صفحة 700"_s;
    // Page 700 lies beyond the 602 pages of the port, and this field is what changes the usual
    // title into the one about pages.
    results.missingPage = 700;
    f.search.answer(0, results);
    QTRY_COMPARE(f.state.bodyKind(), u"noResults"_s);
    QCOMPARE(f.state.noResultsTitle(), u"لا توجد صفحة بهذا الرقم"_s);
    QCOMPARE(f.state.noResultsMessage(), u"في هذا المصحف 602 صفحة."_s);
}

void TestQuranSearchScreenState::tappedHitOpensWithSiblings_data()
{
    // `hit` is the number made by screenAyahOf(), so the surah row expects -1. The handoff depends
    // only on returnToReader: back when set, replace otherwise.
    QTest::addColumn<bool>("returnToReader");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("hit");
    QTest::addColumn<MushafHandoff>("handoff");

    // Rows: heading, 1:1, 1:3, near heading, chips, heading, surah, heading, 55:1.
    QTest::newRow("from the reader") << true << 2 << 1003 << MushafHandoff::back;
    QTest::newRow("from elsewhere") << false << 1 << 1001 << MushafHandoff::replace;
    QTest::newRow("a surah, from the reader") << true << 6 << -1 << MushafHandoff::back;
    QTest::newRow("the later ayat section") << false << 8 << 55001 << MushafHandoff::replace;
}

void TestQuranSearchScreenState::tappedHitOpensWithSiblings()
{
    QFETCH(bool, returnToReader);
    QFETCH(int, row);
    QFETCH(int, hit);
    QFETCH(MushafHandoff, handoff);

    ScreenFixture f;
    f.state.setReturnToReader(returnToReader);
    f.state.textEdited(u" الرحمن "_s);
    f.clock.advance(180);
    f.search.answer(0, screenAnswer(u"الرحمن"_s));
    QTRY_COMPARE(f.state.bodyKind(), u"results"_s);
    // Guards the row numbers in the data table: if the layout of rows changes, this fails before
    // the wrong row is tapped.
    QCOMPARE(f.state.results()->rowCount(), 9);

    f.state.results()->tap(row);
    QCOMPARE(f.opened.size(), 1);
    const ScreenOpened& o = f.opened.first();
    QCOMPARE(screenAyahOf(o.hit), hit);
    QCOMPARE(o.handoff, handoff);
    QCOMPARE(o.query, u"الرحمن"_s);
    QList<int> siblings;
    for (const SearchHit& s : o.siblings)
        siblings.append(screenAyahOf(s));
    // The siblings are the ayat of both sections in order, without the surah or the near hits, and
    // they are the same whichever row was tapped, the surah included.
    QCOMPARE(siblings, (QList<int>{1001, 1003, 55001}));
    // Opening a result remembers the query, which typing alone does not.
    QTRY_COMPARE(f.history.entries(), QStringList{u"الرحمن"_s});
}

void TestQuranSearchScreenState::nearHitOpensWithItsSpellingsHits()
{
    ScreenFixture f;
    f.state.textEdited(u"الرحمن"_s);
    f.clock.advance(180);
    f.search.answer(0, screenAnswer(u"الرحمن"_s));
    QTRY_COMPARE(f.state.bodyKind(), u"results"_s);
    // The near tiles have rows only while a spelling is chosen. Choosing it puts 19:18 at row 5
    // and 19:26 at row 6, directly after the chips.
    f.state.results()->pickNear(0);
    // heading, 1:1, 1:3, near heading, chips, 19:18, 19:26, ...
    f.state.results()->tap(6);
    QCOMPARE(f.opened.size(), 1);
    QCOMPARE(screenAyahOf(f.opened.first().hit), 19026);
    QList<int> siblings;
    for (const SearchHit& s : f.opened.first().siblings)
        siblings.append(screenAyahOf(s));
    // Only the chosen spelling's hits go along, none from the main sections.
    QCOMPARE(siblings, (QList<int>{19018, 19026}));
    QCOMPARE(f.opened.first().handoff, MushafHandoff::replace);
}

void TestQuranSearchScreenState::stopCancelsThePendingSearch()
{
    ScreenFixture f;
    f.state.textEdited(u"الرحمن"_s);
    f.state.stop();
    f.clock.advance(1000);
    QVERIFY(f.search.asked.isEmpty());
    // Shows that the timer was really removed, not left to fire without effect.
    QCOMPARE(f.clock.pendingTimers(), 0);
}

void TestQuranSearchScreenState::pressedEndsWithTyping()
{
    ScreenFixture f;
    QSignalSpy pressed(&f.state, &QuranSearchScreenState::pressedChanged);
    f.state.setPressed(true);
    QVERIFY(f.state.pressed());
    f.state.textEdited(u"ا"_s);
    QVERIFY(!f.state.pressed());
    // One signal for the press and one for its end when typing begins.
    QCOMPARE(pressed.count(), 2);
}

// Runs on a QCoreApplication without any window system, yet still with the event loop that the
// QTRY checks need.
QTEST_GUILESS_MAIN(TestQuranSearchScreenState)
#include "tst_quran_search_screen_state.moc"
