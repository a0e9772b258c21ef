/*
 * Checks the corpus screens' states, row model and rules without a database or a reader. A
 * recording repository answers from tables or holds its answers back, and the test ports count
 * what the screens ask for and where they navigate. Each test fills the tables, makes a state,
 * starts it and then polls, because answers reach a state through the event loop. The ports must
 * be set before a state is made. The order of the recorded calls is part of what is checked.
 */
#include "core/ayah_numbering/ayah_numbering.h"
#include "core/numerals/numerals.h"
#include "core/study_marks/study_place.h"
#include "data/study/quran_corpus_repository.h"
#include "features/study_tools/corpus/corpus_ayah_text.h"
#include "features/study_tools/corpus/corpus_credit.h"
#include "features/study_tools/corpus/corpus_detail_state.h"
#include "features/study_tools/corpus/corpus_entries_model.h"
#include "features/study_tools/corpus/corpus_lists_state.h"
#include "features/study_tools/corpus/corpus_places_state.h"
#include "features/study_tools/corpus/corpus_rules.h"

#include <QtCore/QPromise>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// An answer the test gives when it chooses. The promise is shared, so a copy kept in a hash or
// list and the future already handed out refer to the same result.
template <class T>
struct Pending
{
    std::shared_ptr<QPromise<T>> promise = std::make_shared<QPromise<T>>();
    QFuture<T> future() const { return promise->future(); }
    void answer(const T& value)
    {
        // A result counts only between start and finish, and finish is what lets the waiting
        // continuations run. Each pending answer is meant to be given once.
        promise->start();
        promise->addResult(value);
        promise->finish();
    }
};

// A corpus whose answers the test gives: ready ones from its tables, or held ones it
// answers later; every call is recorded.
class RecordingCorpus final : public QuranCorpusRepository
{
public:
    // The base is handed an opener that yields no database, so the answers below have to come from
    // the overrides and their tables.
    RecordingCorpus()
        : QuranCorpusRepository([] { return QtFuture::makeReadyFuture(std::optional<Database>()); })
    {
    }

    // One string per call, the method's short word followed by its arguments, in the order asked.
    // Tests compare the whole list, so an extra or reordered request fails them.
    QStringList calls;
    QStringList letters;
    bool holdRoots = false;
    QHash<QString, Pending<QList<CorpusRoot>>> heldRoots;
    QHash<QString, QList<CorpusRoot>> rootsOf;
    // Left unset, it stands for a root the database has no row for.
    std::optional<CorpusRoot> rootRow;
    QList<CorpusRootForm> forms;
    QList<CorpusPlace> places;
    QHash<int, NahwPage> nahwPages; // by offset
    bool holdNahw = false;
    // Held pages in the order they were asked for, so its size is also the number of page requests
    // made while holding.
    QList<Pending<NahwPage>> heldNahw;
    std::optional<NahwChapter> chapter;
    QList<CorpusPlace> namePlacesList;

    QFuture<QStringList> rootLetters() override
    {
        calls << u"letters"_s;
        return QtFuture::makeReadyFuture(letters);
    }
    QFuture<QList<CorpusRoot>> roots(const QString& letter) override
    {
        calls << u"roots "_s + letter;
        if (holdRoots) {
            // Asking for the same letter again puts a new pending answer in place of the old one,
            // so a test must answer the first request before it causes a second.
            heldRoots[letter] = Pending<QList<CorpusRoot>>();
            return heldRoots[letter].future();
        }
        // A letter without an entry answers with an empty list rather than failing.
        return QtFuture::makeReadyFuture(rootsOf.value(letter));
    }
    QFuture<std::optional<CorpusRoot>> root(const QString& r) override
    {
        calls << u"root "_s + r;
        return QtFuture::makeReadyFuture(rootRow);
    }
    QFuture<QList<CorpusRootForm>> rootForms(const QString& r) override
    {
        calls << u"forms "_s + r;
        return QtFuture::makeReadyFuture(forms);
    }
    QFuture<QList<CorpusPlace>> rootPlaces(const QString& r) override
    {
        calls << u"places "_s + r;
        return QtFuture::makeReadyFuture(places);
    }
    QFuture<QList<CorpusPlace>> namePlaces(int id) override
    {
        calls << u"name "_s + QString::number(id);
        return QtFuture::makeReadyFuture(namePlacesList);
    }
    QFuture<std::optional<NahwChapter>> nahwChapter(int id) override
    {
        calls << u"chapter "_s + QString::number(id);
        return QtFuture::makeReadyFuture(chapter);
    }
    QFuture<NahwPage> nahwPage(int id, int offset) override
    {
        calls << u"nahw %1 %2"_s.arg(id).arg(offset);
        if (holdNahw) {
            heldNahw.append(Pending<NahwPage>());
            return heldNahw.last().future();
        }
        // An offset with no page in the table gives a default page without places, which is how a
        // chapter's end is played.
        return QtFuture::makeReadyFuture(nahwPages.value(offset));
    }
};

// Makes n neighbouring words of one ayah, numbered from firstWord and all with the same lemma.
// placesIn(2, 7, 2, 4) gives words 4 and 5 of 2:7 with the texts كلمة4 and كلمة5, so a joined card
// text shows which places went into it.
QList<CorpusPlace> placesIn(int surah, int ayah, int n, int firstWord = 1)
{
    QList<CorpusPlace> out;
    for (int i = 0; i < n; ++i)
        out.append(CorpusPlace{surah, ayah, firstWord + i, u"كلمة%1"_s.arg(firstWord + i), u"قال"_s});
    return out;
}

QVariantMap entryAt(const QVariantList& entries, int i)
{
    return entries.at(i).toMap();
}

} // namespace

// Holds the recordings that the ports write into. They are members because the port lambdas
// capture this and outlive the call that installs them; init empties them, so no test sees
// another's visits or navigations.
class TestCorpusScreens : public QObject
{
    Q_OBJECT

    RecordingCorpus* corpus = nullptr;
    QList<StudyPlace> visits;
    QList<std::pair<int, int>> navigated;
    // What the reader port answers: false plays a reader that could not move to the ayah.
    bool navigateAnswer = true;
    int mushafShown = 0;
    int verseAsks = 0;

    // Installs ports that record instead of act. A test that needs a word map calls it again
    // before making its state; the counters carry on, since only the ports are replaced. The
    // surahs port stays empty here.
    void usePorts(const CorpusWordMap& map = {})
    {
        CorpusPorts ports;
        ports.corpus = corpus;
        ports.visit = [this](const StudyPlace& place) { visits.append(place); };
        ports.wordMap = map;
        ports.verse = [this](int surah, int ayah) -> std::optional<QFuture<std::optional<VerseModel>>> {
            ++verseAsks;
            return QtFuture::makeReadyFuture(std::optional(VerseModel{surah, ayah, u"نص"_s, {}}));
        };
        ports.navigate = [this](int surah, int ayah) -> std::optional<QFuture<bool>> {
            navigated.append({surah, ayah});
            return QtFuture::makeReadyFuture(navigateAnswer);
        };
        ports.showMushaf = [this] { ++mushafShown; };
        CorpusPorts::setForTesting(ports);
    }

private slots:
    void init()
    {
        // The ports keep a bare pointer to the corpus, so it has to exist before usePorts copies
        // that pointer.
        corpus = new RecordingCorpus;
        visits.clear();
        navigated.clear();
        navigateAnswer = true;
        mushafShown = 0;
        verseAsks = 0;
        usePorts();
    }
    void cleanup()
    {
        // The ports go first, so none of them still points at the corpus when it is deleted.
        CorpusPorts::setForTesting(std::nullopt);
        delete corpus;
        corpus = nullptr;
    }

    // The last two digits choose the noun's form above a hundred: 101 ends in 01 and takes the
    // singular, 103 the plural, 111 the accusative. One and two are written without a numeral. The
    // expected numerals go through formatNumerals, so the rows hold whichever digits the setting
    // picks.
    void placeCounts_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("phrase");
        QTest::newRow("101 singular") << 101 << formatNumerals(u"101"_s) + u" موضع"_s;
        QTest::newRow("111 accusative") << 111 << formatNumerals(u"111"_s) + u" موضعًا"_s;
        QTest::newRow("103 plural") << 103 << formatNumerals(u"103"_s) + u" مواضع"_s;
        QTest::newRow("2 dual alone") << 2 << u"موضعان"_s;
        QTest::newRow("1 alone") << 1 << u"موضع واحد"_s;
        QTest::newRow("0 singular") << 0 << formatNumerals(u"0"_s) + u" موضع"_s;
    }
    void placeCounts()
    {
        QFETCH(int, n);
        QFETCH(QString, phrase);
        QCOMPARE(corpusPlaceCount(n), phrase);
    }

    void entriesGroupAnAyahsPlaces()
    {
        // Three places in 2:5, then one in 2:7: two cards and two empty entries.
        QList<CorpusPlace> places = placesIn(2, 5, 3);
        places.append(placesIn(2, 7, 1, 4));
        // Adding 10 tells edition positions from Hafs ones: words 1, 2 and 3 must come back as 11,
        // 12 and 13.
        const QVariantList entries = corpusPlaceEntries(places, [](int, int ayah, int word) {
            return std::optional(std::pair{ayah, word + 10});
        });
        QCOMPARE(entries.size(), 4);
        const QVariantMap first = entryAt(entries, 0);
        QCOMPARE(first.value(u"card"_s).toBool(), true);
        QCOMPARE(first.value(u"words"_s).toString(), u"كلمة1 · كلمة2 · كلمة3"_s);
        QCOMPARE(first.value(u"marks"_s).toList(), (QVariantList{11, 12, 13}));
        QCOMPARE(entryAt(entries, 1).value(u"card"_s).toBool(), false);
        QCOMPARE(entryAt(entries, 2).value(u"card"_s).toBool(), false);
        QCOMPARE(entryAt(entries, 3).value(u"words"_s).toString(), u"كلمة4"_s);
    }

    // Word 1 maps before word 2 fails, so this also shows that a mark already collected is thrown
    // away and the card does not end up partly marked.
    void oneUnmappedPlaceMarksNone()
    {
        const QVariantList entries = corpusPlaceEntries(placesIn(2, 5, 3), [](int, int ayah, int word) {
            return word == 2 ? std::nullopt : std::optional(std::pair{ayah, word});
        });
        QCOMPARE(entryAt(entries, 0).value(u"marks"_s).toList(), QVariantList());
        // An empty map must not be called; the card is still made, only without marks.
        QCOMPARE(corpusPlaceEntries(placesIn(2, 5, 1), {}).first().toMap().value(u"marks"_s).toList(), QVariantList());
    }

    // Looks for the first Hafs ayah that the edition splits in two or more, rather than fixing one
    // by number. The card must carry the first of the edition's ayahs, and opening the card must
    // navigate to that same number.
    void aSharedHafsAyahOpensAtItsFirst()
    {
        for (int surah = 1; surah <= 114; ++surah) {
            // 286 is the ayah count of the longest surah, so the search covers every ayah.
            for (int hafs = 1; hafs <= 286; ++hafs) {
                const QList<int> qalun = qalunAyahNumbersForTafsir(surah, hafs);
                if (qalun.size() < 2)
                    continue;
                // No map is given, which shows that the card's ayah number does not depend on the
                // word map.
                const QVariantList entries = corpusPlaceEntries(placesIn(surah, hafs, 1), {});
                const QVariantMap card = entryAt(entries, 0);
                QCOMPARE(card.value(u"ayah"_s).toInt(), qalun.first());
                CorpusPlacesState list;
                list.open(card.value(u"surah"_s).toInt(), card.value(u"ayah"_s).toInt());
                QTRY_COMPARE(mushafShown, 1);
                QCOMPARE(navigated, (QList<std::pair<int, int>>{{surah, qalun.first()}}));
                // One such ayah is enough. Going on would add to navigated and mushafShown, which
                // are compared here as totals.
                return;
            }
        }
        QFAIL("no Hafs ayah covers two edition ayahs");
    }

    void aRefusedNavigationLeavesTheScreen()
    {
        navigateAnswer = false;
        CorpusPlacesState list;
        list.open(2, 5);
        QTRY_COMPARE(navigated.size(), 1);
        // The navigation is recorded before its answer is handled, so the wait leaves time for a
        // wrong showMushaf call to arrive.
        QTest::qWait(20);
        QCOMPARE(mushafShown, 0);
    }

    // The first call asks and returns an empty text; the second comes before the answer and must
    // not ask again. With 2:6 that makes two requests. A second list keeps its own texts, so
    // asking it for 2:5 makes the third.
    void anAyahsTextIsAskedOncePerList()
    {
        CorpusPlacesState list;
        QCOMPARE(list.verseText(2, 5), QString());
        QCOMPARE(list.verseText(2, 5), QString());
        QTRY_COMPARE(list.verseText(2, 5), u"نص"_s);
        list.verseText(2, 6);
        QCOMPARE(verseAsks, 2);
        CorpusPlacesState other;
        other.verseText(2, 5);
        QCOMPARE(verseAsks, 3);
    }

    void aCardsAyahTextFollowsItsEntry()
    {
        CorpusPlacesState list;
        CorpusAyahText card;
        card.setPlaces(&list);
        card.setEntry(QVariantMap{{u"card"_s, false}});
        // A filler row has no ayah, so it must ask for nothing.
        QCOMPARE(verseAsks, 0);
        card.setEntry(QVariantMap{{u"card"_s, true}, {u"surah"_s, 2}, {u"ayah"_s, 5}});
        QTRY_COMPARE(card.text(), u"نص"_s);
        // Another ayah is asked for itself alone, never for a mix of the old and new numbers.
        card.setEntry(QVariantMap{{u"card"_s, true}, {u"surah"_s, 3}, {u"ayah"_s, 7}});
        // Both ayahs answer with the same text, so only this empty moment shows that the old text
        // was dropped. The count of two below then rules out a request for a mix such as 3:5.
        QCOMPARE(card.text(), QString());
        QTRY_COMPARE(card.text(), u"نص"_s);
        QCOMPARE(verseAsks, 2);
        QCOMPARE(list.verseRequests(), 2);
    }

    void entryRowsGrowWithoutAReset_data()
    {
        // The places held, then the list handed over next: the rows reset, the rows inserted
        // at the end (first, count) and the rows changed in place (first, last; -1: none).
        QList<CorpusPlace> held = placesIn(2, 5, 3);
        held.append(placesIn(2, 7, 1, 4));
        // The last card's run two rows long: its card changes, its empty row does not.
        QList<CorpusPlace> heldRun = placesIn(2, 5, 3);
        heldRun.append(placesIn(2, 7, 2, 4));
        QTest::addColumn<QList<CorpusPlace>>("held");
        QTest::addColumn<QList<CorpusPlace>>("next");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<int>("firstInserted");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("firstChanged");
        QTest::addColumn<int>("lastChanged");
        QTest::newRow("next page, new ayah") << held << (held + placesIn(2, 8, 2)) << false << 4 << 2 << -1 << -1;
        // Rows 0 to 3 are held and 2:7 has its card at row 3. Two more words of 2:7 lengthen that
        // card's text, so row 3 changes, and their fillers go in as rows 4 and 5.
        QTest::newRow("next page goes on with the last ayah")
            << held << (held + placesIn(2, 7, 2, 5)) << false << 4 << 2 << 3 << 3;
        QTest::newRow("next page goes on with the last ayah's run of two")
            << heldRun << (heldRun + placesIn(2, 7, 2, 6) + placesIn(2, 9, 1)) << false << 5 << 3 << 3 << 3;
        QTest::newRow("same places") << held << held << false << -1 << 0 << -1 << -1;
        QTest::newRow("a form's places") << held << placesIn(2, 5, 3) << true << -1 << 0 << -1 << -1;
        QTest::newRow("other places") << held << (placesIn(3, 1, 1) + held) << true << -1 << 0 << -1 << -1;
        // Both lists have five rows, but 2:7 now starts at row 2 instead of row 3. A change before
        // the last card is not growth, so a reset is expected although the length is the same.
        QTest::newRow("a run before the last card changed")
            << heldRun << (placesIn(2, 5, 2) + placesIn(2, 7, 3, 4)) << true << -1 << 0 << -1 << -1;
        QTest::newRow("none") << held << QList<CorpusPlace>() << true << -1 << 0 << -1 << -1;
    }
    void entryRowsGrowWithoutAReset()
    {
        QFETCH(QList<CorpusPlace>, held);
        QFETCH(QList<CorpusPlace>, next);
        QFETCH(bool, reset);
        QFETCH(int, firstInserted);
        QFETCH(int, inserted);
        QFETCH(int, firstChanged);
        QFETCH(int, lastChanged);
        CorpusEntriesModel rows;
        // The tester follows the model's signals throughout and fails the test when they do not
        // agree with its rows, which the counts below would not notice.
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        rows.setEntries(corpusPlaceEntries(held, {}));
        QCOMPARE(rows.rowCount(), int(held.size()));
        // The spies are made after the first setEntries, so filling the empty model is not
        // counted.
        QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy changes(&rows, &QAbstractItemModel::dataChanged);
        const QVariantList entries = corpusPlaceEntries(next, {});
        rows.setEntries(entries);
        QCOMPARE(resets.size(), reset ? 1 : 0);
        QCOMPARE(inserts.size(), inserted > 0 ? 1 : 0);
        if (inserted > 0) {
            QCOMPARE(inserts.first().at(1).toInt(), firstInserted);
            // rowsInserted carries the first and last row, not a count: two rows from row 4 give 4
            // and 5.
            QCOMPARE(inserts.first().at(2).toInt(), firstInserted + inserted - 1);
        }
        QCOMPARE(changes.size(), firstChanged >= 0 ? 1 : 0);
        if (firstChanged >= 0) {
            QCOMPARE(changes.first().at(0).toModelIndex().row(), firstChanged);
            QCOMPARE(changes.first().at(1).toModelIndex().row(), lastChanged);
        }
        QCOMPARE(rows.entries(), entries);
        QCOMPARE(rows.rowCount(), int(entries.size()));
        // Whatever way the rows were updated, they must end up equal to the new entries, row by
        // row.
        for (int i = 0; i < rows.rowCount(); ++i)
            QCOMPARE(rows.data(rows.index(i), CorpusEntriesModel::EntryRole), entries.at(i));
    }

    // Holds three letters' answers and gives them in an order other than the one asked. An answer
    // for a letter no longer selected must be dropped, whether it comes before or after the
    // others.
    void lettersSwitchedQuicklyKeepTheSelectedOnesRoots()
    {
        corpus->letters = {u"ا"_s, u"ب"_s, u"ت"_s};
        corpus->holdRoots = true;
        CorpusRootsState roots;
        roots.start();
        QTRY_COMPARE(roots.selected(), u"ا"_s);
        roots.pick(u"ب"_s);
        roots.pick(u"ت"_s);
        QCOMPARE(roots.selected(), u"ت"_s);
        // ت answers first, then the letters left behind: only ت's roots are shown.
        corpus->heldRoots[u"ت"_s].answer({CorpusRoot{u"تبع"_s, 3, 2, 1}});
        QTRY_COMPARE(roots.roots().size(), 1);
        corpus->heldRoots[u"ب"_s].answer({CorpusRoot{u"برك"_s, 4, 4, 2}, CorpusRoot{u"بين"_s, 1, 1, 1}});
        corpus->heldRoots[u"ا"_s].answer({CorpusRoot{u"أمن"_s, 9, 9, 3}});
        // Gives the two late answers time to be handled, so the unchanged list below is not just a
        // list that has not been updated yet.
        QTest::qWait(20);
        QCOMPARE(roots.roots().size(), 1);
        QCOMPARE(roots.roots().first().toMap().value(u"root"_s).toString(), u"تبع"_s);
        QCOMPARE(roots.roots().first().toMap().value(u"count"_s).toString(), corpusPlaceCount(3));
        // Picking the selected letter asks again.
        roots.pick(u"ت"_s);
        // The repeated request is held as well and stays unanswered; only its being made is
        // checked.
        QCOMPARE(corpus->calls.count(u"roots ت"_s), 2);
    }

    // With no letters there is nothing to select, so the letters request has to be the only call.
    void noLettersAsksNoRoots()
    {
        CorpusRootsState roots;
        roots.start();
        QTest::qWait(20);
        QCOMPARE(corpus->calls, QStringList{u"letters"_s});
        QVERIFY(roots.letters().isEmpty());
        QVERIFY(roots.roots().isEmpty());
    }

    // The root's row, forms and places come from three separate requests, and ready() is awaited
    // before anything is compared. The tables disagree on purpose in their counts: the header says
    // 101 from the row while three places are listed, so a header counted from the places would
    // fail.
    void aRootLoadsThreeThingsThenVisitsAndFilters()
    {
        corpus->rootRow = CorpusRoot{u"قول"_s, 101, 2, 1};
        corpus->forms = {{u"قال"_s, 3}, {u"قول"_s, 1}};
        corpus->places = placesIn(2, 5, 2);
        corpus->places.append(CorpusPlace{2, 8, 1, u"قولا"_s, u"قول"_s});
        CorpusRootState root;
        root.setRoot(u"قول"_s);
        root.start();
        QTRY_VERIFY(root.ready());
        QCOMPARE(corpus->calls, (QStringList{u"root قول"_s, u"forms قول"_s, u"places قول"_s}));
        QCOMPARE(visits.size(), 1);
        QCOMPARE(visits.first().tool, u"roots"_s);
        QCOMPARE(root.title(), u"جذر «قول»"_s);
        QCOMPARE(root.header(), u"ورد في "_s + corpusPlaceCount(101) + u" · آيتان · سورة واحدة"_s);
        QCOMPARE(root.forms().first().toMap().value(u"label"_s).toString(), u"قال "_s + formatNumerals(u"3"_s));
        QCOMPARE(root.entries().size(), 3);
        // Choosing a form filters, choosing another switches, and choosing the same one again
        // clears. Here that gives 1 entry for قول, 2 for قال, then all 3 again.
        root.toggleForm(u"قول"_s);
        QCOMPARE(root.entries().size(), 1);
        QCOMPARE(entryAt(root.entries(), 0).value(u"words"_s).toString(), u"قولا"_s);
        root.toggleForm(u"قال"_s);
        QCOMPARE(root.entries().size(), 2); // one card, one empty entry
        root.toggleForm(u"قال"_s);
        QCOMPARE(root.selectedForm(), QString());
        QCOMPARE(root.entries().size(), 3);
    }

    // The row is missing but the places are not: the screen must still become ready and list them,
    // with an empty header in place of counts of zero.
    void aRootWithoutItsRowHasNoHeader()
    {
        corpus->places = placesIn(2, 5, 1);
        CorpusRootState root;
        root.setRoot(u"زعم"_s);
        root.start();
        QTRY_VERIFY(root.ready());
        QCOMPARE(root.header(), QString());
        QCOMPARE(root.entries().size(), 1);
    }

    void chapterPages_data()
    {
        QTest::addColumn<int>("firstPage");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("asked");
        // A page of 60 rows may have more after it, so a second is asked for at offset 60. That
        // one is not in the table and comes back empty, which ends the chapter.
        QTest::newRow("60 asks a second page") << 60 << 60 << QStringList{u"nahw 7 0"_s, u"nahw 7 60"_s};
        QTest::newRow("59 asks one") << 59 << 59 << QStringList{u"nahw 7 0"_s};
        // 60 rows read, the basmala of the opening surah left out: the next page starts at
        // row 60, not at the 59 places held.
        QTest::newRow("59 of 60 rows asks on") << 59 << 60 << QStringList{u"nahw 7 0"_s, u"nahw 7 60"_s};
    }
    void chapterPages()
    {
        QFETCH(int, firstPage);
        QFETCH(int, rows);
        QFETCH(QStringList, asked);
        corpus->nahwPages.insert(0, {placesIn(3, 1, firstPage), rows});
        corpus->chapter = NahwChapter{7, u"المبتدأ"_s, u"تعريف"_s, std::nullopt, 60};
        NahwChapterState chapter;
        chapter.setChapterId(7);
        chapter.start();
        QTRY_VERIFY(!chapter.busy() && chapter.placeCount() == firstPage);
        // loadMore is called twice: the first call may fetch the second page, and the second must
        // add nothing once the chapter has ended.
        chapter.loadMore();
        QTRY_VERIFY(!chapter.busy());
        chapter.loadMore();
        QTRY_VERIFY(!chapter.busy());
        // Keeps the page requests and drops the request for the chapter's own record, which begins
        // with another word.
        QStringList pages = corpus->calls.filter(u"nahw "_s);
        QCOMPARE(pages, asked);
        QVERIFY(!chapter.more());
        QCOMPARE(chapter.title(), u"المبتدأ"_s);
        // The 60 comes from the chapter's record, so it stays the same in the rows where 59 places
        // are held.
        QCOMPARE(chapter.description(), u"تعريف\n\nالشواهد في المصحف: "_s + corpusPlaceCount(60));
        QCOMPARE(visits.size(), 1);
        QCOMPARE(visits.first().tool, u"nahw"_s);
    }

    // A chapter's rows, followed straight from its state, after each page: the entries of
    // all its places at once, the earlier rows kept (a run going on over the page's edge
    // changes its card in place, the new places are inserted), and no rows made again when
    // a page only starts loading.
    void chapterRowsFollowItsPages_data()
    {
        QTest::addColumn<QList<CorpusPlace>>("second");
        QTest::addColumn<int>("changedRows");
        // The first page ends with words 1 and 2 of 3:2, whose card is row 58. Words 3 and 4 come
        // with the next page, so that card gains words and marks while the filler at row 59 stays
        // equal.
        QTest::newRow("a run over the page's edge") << (placesIn(3, 2, 2, 3) + placesIn(3, 3, 1)) << 1;
        QTest::newRow("a new ayah at the page's edge") << (placesIn(3, 4, 2) + placesIn(3, 5, 1)) << 0;
        QTest::newRow("an empty page") << QList<CorpusPlace>() << 0;
    }
    void chapterRowsFollowItsPages()
    {
        QFETCH(QList<CorpusPlace>, second);
        QFETCH(int, changedRows);
        // With a map the cards carry marks, so a run that goes on over the page's edge has to have
        // its marks made again as well as its text.
        usePorts([](int, int ayah, int word) { return std::optional(std::pair{ayah, word + 1}); });
        const QList<CorpusPlace> first = placesIn(3, 1, 58) + placesIn(3, 2, 2);
        corpus->nahwPages.insert(0, {first, 60});
        corpus->nahwPages.insert(60, {second, int(second.size())});
        NahwChapterState chapter;
        chapter.setChapterId(7);
        CorpusEntriesModel rows;
        rows.setSource(&chapter);
        chapter.start();
        QTRY_VERIFY(!chapter.busy());
        QCOMPARE(rows.rowCount(), 60);

        QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy changes(&rows, &QAbstractItemModel::dataChanged);
        QSignalSpy entries(&chapter, &NahwChapterState::entriesChanged);
        chapter.loadMore();
        QVERIFY(chapter.busy());
        // Starting a load changes only busy; a signal here would make the model compare all its
        // rows for nothing.
        QCOMPARE(entries.size(), 0);
        QTRY_VERIFY(!chapter.busy());

        // Built from both pages at once, the expected entries show that joining page by page gives
        // the same cards as a single pass.
        const QVariantList all = corpusPlaceEntries(first + second, CorpusPorts::current().wordMap);
        QCOMPARE(chapter.entries(), all);
        QCOMPARE(rows.entries(), all);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(inserts.size(), second.isEmpty() ? 0 : 1);
        QCOMPARE(changes.size(), changedRows > 0 ? 1 : 0);
        if (changedRows > 0) {
            QCOMPARE(changes.first().at(0).toModelIndex().row(), 58);
            QCOMPARE(changes.first().at(1).toModelIndex().row(), 58 + changedRows - 1);
        }
    }

    void aChapterAsksOnePageAtATime()
    {
        corpus->holdNahw = true;
        NahwChapterState chapter;
        chapter.setChapterId(9);
        chapter.start();
        chapter.loadMore();
        chapter.loadMore();
        // start has already asked for the first page, and both loadMore calls arrive while it is
        // held, so neither may send a request.
        QCOMPARE(corpus->heldNahw.size(), 1);
        corpus->heldNahw.first().answer({placesIn(3, 1, 60), 60});
        QTRY_VERIFY(!chapter.busy());
        chapter.loadMore();
        // The answered page was full, so now one more request is allowed.
        QCOMPARE(corpus->heldNahw.size(), 2);
        // A chapter the database lacks keeps the list's title and records no visit.
        QCOMPARE(chapter.title(), u"قواعد النحو"_s);
        QVERIFY(!chapter.hasChapter());
        QVERIFY(visits.isEmpty());
    }

    void aNamesFirstPlaceIsAskedOncePerProcess()
    {
        corpus->namePlacesList = {CorpusPlace{19, 2, 3, u"زكريا"_s, {}}};
        usePorts([](int, int ayah, int word) { return std::optional(std::pair{ayah, word}); });
        // The counter belongs to the process and not to one test, so only the difference from this
        // value means anything.
        const int before = CorpusNameWordState::firstPlaceRequests();
        CorpusNameWordState a;
        a.setNameId(41);
        a.setName(u"زكريا"_s);
        QTRY_VERIFY(a.printed());
        QCOMPARE(a.surah(), 19);
        QCOMPARE(a.word(), 3);
        CorpusNameWordState b;
        // The same id again must be served from what the first state learned. The ids 41, 42 and
        // 77 are each used by one test, so a remembered place cannot carry over between tests.
        b.setNameId(41);
        b.setName(u"زكريا"_s);
        QTRY_VERIFY(b.printed());
        QCOMPARE(CorpusNameWordState::firstPlaceRequests(), before + 1);
        // Two words stay typed and ask nothing.
        CorpusNameWordState c;
        c.setNameId(42);
        c.setName(u"ذو القرنين"_s);
        QTest::qWait(20);
        QVERIFY(!c.printed());
        QCOMPARE(CorpusNameWordState::firstPlaceRequests(), before + 1);
    }

    // The place is found but the map has no position for it, so the name cannot be printed from
    // the mushaf. The wait lets the answer arrive before printed() is read, as it is also false
    // while loading.
    void aNameWhosePlaceDoesNotMapIsTyped()
    {
        corpus->namePlacesList = {CorpusPlace{2, 30, 1, u"آدم"_s, {}}};
        usePorts([](int, int, int) { return std::optional<std::pair<int, int>>(); });
        CorpusNameWordState word;
        word.setNameId(77);
        word.setName(u"آدم"_s);
        QTest::qWait(30);
        QVERIFY(!word.printed());
    }

    void theNamePlacesScreenVisitsAtOnce()
    {
        corpus->namePlacesList = placesIn(12, 4, 2);
        CorpusNamePlacesState name;
        name.setName({{u"id"_s, 5}, {u"name"_s, u"يوسف"_s}, {u"description"_s, u"نبي"_s}, {u"occurrences"_s, 27}});
        name.start();
        // Compared without waiting: the name's details are handed in, so the visit does not depend
        // on the places' answer.
        QCOMPARE(visits.size(), 1);
        QCOMPARE(visits.first().tool, u"names"_s);
        QTRY_COMPARE(name.entries().size(), 2);
        // The 27 is the count handed in with the name, not the two places loaded.
        QCOMPARE(name.header(), u"نبي\nورد في "_s + corpusPlaceCount(27));
    }

    // An accepted address comes back trimmed and otherwise as written: no closing slash is added
    // in the row with spaces. Each refused row breaks one condition, such as the scheme, the host
    // or the user info, and gives an empty site.
    void creditSites_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("site");
        QTest::newRow("https") << u"https://corpus.example/"_s << u"https://corpus.example/"_s;
        QTest::newRow("spaces") << u"  https://corpus.example  "_s << u"https://corpus.example"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("http") << u"http://corpus.example/"_s << QString();
        QTest::newRow("script") << u"javascript:alert(1)"_s << QString();
        QTest::newRow("file") << u"file:///etc/passwd"_s << QString();
        QTest::newRow("no host") << u"https:///path"_s << QString();
        QTest::newRow("user info") << u"https://me:pw@corpus.example/"_s << QString();
    }
    void creditSites()
    {
        QFETCH(QString, setting);
        QFETCH(QString, site);
        QCOMPARE(corpusCreditSite(setting), site);
    }

    // A site is passed in the sample case too, to show that it is ignored there. Otherwise the
    // address stands in brackets, and with no site the brackets go as well.
    void theCreditOverTheSampleNamesNoProject()
    {
        const QString sample = corpusCreditText(true, u"https://corpus.example"_s);
        QVERIFY(!sample.contains(u"Treebank"_s));
        QVERIFY(!sample.contains(u"corpus.example"_s));
        const QString real = corpusCreditText(false, u"https://corpus.example"_s);
        QVERIFY(real.startsWith(u"التحليل الصرفي: المدونة القرآنية (https://corpus.example)، برخصة GNU GPL."_s));
        QVERIFY(corpusCreditText(false, QString()).startsWith(u"التحليل الصرفي: المدونة القرآنية، برخصة"_s));
    }
};

// Supplies the application object whose event loop the QTRY_ checks and qWait run while they wait
// for answers.
QTEST_MAIN(TestCorpusScreens)
#include "tst_corpus_screens.moc"
