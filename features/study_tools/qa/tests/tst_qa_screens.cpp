/*
 * Tests the question card, the sets screen's state and one set's state without a database.
 * Recording installs ports whose futures stay open until a test answers them, and whose clock
 * moves only when told, so each test decides what happens before and after an answer. A Recording
 * has to come before the states it serves: they copy the ports when constructed, and those ports
 * point back into it. The card tests need none of this and drive QaCardState directly.
 */
#include "core/async/clock.h"
#include "core/numerals/numerals.h"
#include "core/study_marks/study_place.h"
#include "data/study/study_sample.h"
#include "features/study/lists/study_list_views.h"
#include "features/study_tools/qa/qa_ports.h"
#include "features/study_tools/qa/qa_rules.h"
#include "features/study_tools/qa/qa_screens_state.h"

#include <QtCore/QPromise>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

#include <memory>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// The defaults make a card without choices, which a tap reveals. The id is part of the question's
// text, so a visited place's title tells which question it came from.
QaItem question(qint64 id, QStringList options = {}, std::optional<int> correct = {}, QString answer = u"الجواب"_s,
                std::optional<QString> explanation = {})
{
    QaItem item;
    item.id = id;
    item.question = u"السؤال "_s + QString::number(id);
    item.answer = std::move(answer);
    item.options = std::move(options);
    item.correct = correct;
    item.explanation = std::move(explanation);
    return item;
}

// Ports whose answers the test gives: the sets and each set's questions held until answered;
// every visit recorded; the settle timer on a clock the test moves.
struct Recording
{
    // Kept as members because a QPromise destroyed before it finishes cancels its future.
    std::shared_ptr<QPromise<QList<QaSet>>> sets = std::make_shared<QPromise<QList<QaSet>>>();
    std::shared_ptr<QPromise<QList<QaItem>>> items = std::make_shared<QPromise<QList<QaItem>>>();
    // The set ids asked for, in order; every id gets the same future.
    QList<qint64> asked;
    QList<StudyPlace> visits;
    ManualClock clock;

    // Installs the ports for states constructed from here on. The lambdas and the clock pointer
    // refer to this object, so it must outlive those states; declared first in a test, it is
    // destroyed last.
    Recording()
    {
        sets->start();
        items->start();
        QaPorts ports;
        ports.sets = [this] { return sets->future(); };
        ports.items = [this](qint64 id) {
            asked << id;
            return items->future();
        };
        ports.visit = [this](const StudyPlace& place) { visits << place; };
        ports.clock = &clock;
        QaPorts::setForTesting(ports);
    }
    ~Recording() { QaPorts::setForTesting(std::nullopt); }

    // Can be called once per Recording, since a finished promise takes no more results.
    void answerItems(const QList<QaItem>& list)
    {
        items->addResult(list);
        items->finish();
        // Lets whatever the finished future posted to the event loop run before the caller checks;
        // the second pass takes up what the first one posted.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

// The three keys the states read from a set, without the description and subtitle that setMap
// adds.
QVariantMap setOf(qint64 id, const QString& title, int count)
{
    return {{u"id"_s, id}, {u"title"_s, title}, {u"count"_s, count}};
}

} // namespace

class TestQaScreens : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. The expected phrases are written with
    // Eastern digits, so the setting can't be left to whatever ran before.
    void init()
    {
        setNumeralsUseEastern(true);
        resetStudySampleForTesting();
    }

    void questionCounts_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("phrase");
        // One and two are words without a digit, three takes the plural, eleven the accusative
        // singular and a hundred the plain singular. 114 goes by its last two digits, 14, and so
        // takes the form of 11, not that of 100.
        QTest::newRow("one") << 1 << u"سؤال واحد"_s;
        QTest::newRow("two") << 2 << u"سؤالان"_s;
        QTest::newRow("three") << 3 << u"٣ أسئلة"_s;
        QTest::newRow("eleven") << 11 << u"١١ سؤالًا"_s;
        QTest::newRow("hundred") << 100 << u"١٠٠ سؤال"_s;
        QTest::newRow("114") << 114 << u"١١٤ سؤالًا"_s;
    }
    void questionCounts()
    {
        QFETCH(int, n);
        QFETCH(QString, phrase);
        QCOMPARE(qaQuestionCount(n), phrase);
    }

    // What a card does from the user's first action to the second: whether it offers
    // choices, whether each action was taken (the caller's on-answer), what shows, and the
    // washes of the options after it.
    void cardCases_data()
    {
        // The rows below stream their values in this column order, and the types have to match
        // those QFETCH names.
        QTest::addColumn<QVariantMap>("item");
        QTest::addColumn<bool>("choices");
        QTest::addColumn<QList<int>>("actions"); // an option to choose, or -1 for a tap on the card
        QTest::addColumn<QList<bool>>("answered");
        QTest::addColumn<bool>("answerShown");
        QTest::addColumn<QStringList>("washes");
        const QStringList three{u"أ"_s, u"ب"_s, u"ج"_s};
        // The item has three options, yet the card reports none without a right position, so there
        // are no washes to collect.
        QTest::newRow("options without a right one")
            << question(1, three).toMap() << false << QList<int>{-1} << QList<bool>{true} << true << QStringList{};
        QTest::newRow("a right one without options")
            << question(2, {}, 0).toMap() << false << QList<int>{-1} << QList<bool>{true} << true << QStringList{};
        // Position 3 is one past the last index, 2. Choosing option 0 is therefore refused, and
        // the tap that follows reveals the answer.
        QTest::newRow("right one past the options")
            << question(3, three, 3).toMap() << false << QList<int>{0, -1} << QList<bool>{false, true} << true
            << QStringList{};
        QTest::newRow("negative right one")
            << question(4, three, -1).toMap() << false << QList<int>{-1} << QList<bool>{true} << true << QStringList{};
        QTest::newRow("the right choice")
            << question(5, three, 1).toMap() << true << QList<int>{1} << QList<bool>{true} << true
            << QStringList{u""_s, u"right"_s, u""_s};
        QTest::newRow("a wrong choice")
            << question(6, three, 1).toMap() << true << QList<int>{2} << QList<bool>{true} << true
            << QStringList{u""_s, u"right"_s, u"wrong"_s};
        // The chosen option stays 2 after the refused second choice. Option 0 is washed "right"
        // because it is the right one, not because it was tried.
        QTest::newRow("a second choice does nothing")
            << question(7, three, 0).toMap() << true << QList<int>{2, 0} << QList<bool>{true, false} << true
            << QStringList{u"right"_s, u""_s, u"wrong"_s};
        // The refused tap leaves nothing chosen, so even the right option stays unwashed.
        QTest::newRow("a tap on a card with choices does nothing")
            << question(8, three, 0).toMap() << true << QList<int>{-1} << QList<bool>{false} << false
            << QStringList{u""_s, u""_s, u""_s};
        // The second tap is carried out but returns false, because it hid the answer instead of
        // showing it.
        QTest::newRow("revealed then hidden")
            << question(9).toMap() << false << QList<int>{-1, -1} << QList<bool>{true, false} << false << QStringList{};
        QTest::newRow("revealed twice")
            << question(10).toMap() << false << QList<int>{-1, -1, -1} << QList<bool>{true, false, true} << true
            << QStringList{};
    }
    void cardCases()
    {
        QFETCH(QVariantMap, item);
        QFETCH(bool, choices);
        QFETCH(QList<int>, actions);
        QFETCH(QList<bool>, answered);
        QFETCH(bool, answerShown);
        QFETCH(QStringList, washes);
        QaCardState card;
        card.setItem(item);
        QCOMPARE(card.offersChoices(), choices);
        QCOMPARE(card.options().size(), choices ? item.value(u"options"_s).toStringList().size() : 0);
        // A fresh item shows no answer, whichever kind of card it makes.
        QVERIFY(!card.answerShown());
        QList<bool> taken;
        // Carries out the actions in order on one card, so each meets the state the one before it
        // left.
        for (int action : actions)
            taken << (action < 0 ? card.tap() : card.choose(action));
        QCOMPARE(taken, answered);
        QCOMPARE(card.answerShown(), answerShown);
        QStringList shown;
        for (int i = 0; i < card.options().size(); ++i)
            shown << card.wash(i);
        QCOMPARE(shown, washes);
    }

    // An empty answer with an explanation shows the explanation alone; the card's texts
    // stay what the item says, whatever shows.
    void emptyAnswer()
    {
        QaCardState card;
        card.setItem(question(1, {}, {}, QString(), u"الشرح"_s).toMap());
        QVERIFY(card.tap());
        QCOMPARE(card.answer(), QString());
        QCOMPARE(card.explanation(), u"الشرح"_s);
        // The card is still revealed from the tap above. Setting a different item on it has to
        // hide the answer again.
        card.setItem(question(2, {}, {}, QString()).toMap());
        QVERIFY(!card.answerShown());
        QCOMPARE(card.explanation(), QString());
    }

    // The first set joins its description and count; the second has no description and shows its
    // count alone.
    void setsInTheReadersOrder()
    {
        Recording r;
        QaSetsState state;
        state.start();
        QaSet a{1, u"عدد الآيات"_s, u"وصف"_s, 114};
        QaSet b{2, u"ترتيب النزول"_s, std::nullopt, 2};
        r.sets->addResult(QList<QaSet>{a, b});
        r.sets->finish();
        // Recording has no helper for answering the sets, so this waits on the event loop until
        // they arrive.
        QTRY_COMPARE(state.sets().size(), 2);
        QCOMPARE(state.sets()[0].toMap().value(u"subtitle"_s).toString(), u"وصف · ١١٤ سؤالًا"_s);
        QCOMPARE(state.sets()[1].toMap().value(u"subtitle"_s).toString(), u"سؤالان"_s);
        QCOMPARE(state.sets()[1].toMap().value(u"title"_s).toString(), u"ترتيب النزول"_s);
    }

    void answersAfterTheScreenAreDropped()
    {
        Recording r;
        {
            // The inner scope destroys the state while its questions are still pending; the answer
            // comes only afterwards.
            QaListState state;
            state.setQuestionSet(setOf(1, u"عيّنة"_s, 3));
            state.start();
        }
        r.answerItems({question(1)});
        QCOMPARE(r.visits.size(), 1); // only the set's opening
    }

    // Without a question the set is the place at once; at a question nothing is marked on
    // opening; an answer marks its question with the set's title, count and the excerpt.
    void visitsOfOpeningAndAnswering_data()
    {
        QTest::addColumn<QVariant>("at");
        QTest::addColumn<QStringList>("ids");
        // An invalid QVariant stands for no question, so start visits the set before anything has
        // loaded.
        QTest::newRow("the set") << QVariant() << QStringList{u"set:1"_s, u"q:2"_s};
        QTest::newRow("a question") << QVariant(2) << QStringList{u"q:2"_s};
        // Question 99 isn't among the three, yet naming it is enough to keep the set from being
        // marked.
        QTest::newRow("a question gone from the set") << QVariant(99) << QStringList{u"q:2"_s};
    }
    void visitsOfOpeningAndAnswering()
    {
        QFETCH(QVariant, at);
        QFETCH(QStringList, ids);
        Recording r;
        QaListState state;
        state.setQuestionSet(setOf(1, u"عدد الآيات"_s, 3));
        state.setQuestionId(at);
        state.start();
        // The request goes out within start itself, with the id taken from the set's map.
        QCOMPARE(r.asked, QList<qint64>{1});
        r.answerItems({question(1), question(2), question(3)});
        QCOMPARE(state.items().size(), 3);
        // Hands back the map the state published, as a card would; index 1 is question 2.
        state.answered(state.items()[1].toMap());
        QStringList seen;
        for (const StudyPlace& place : r.visits)
            seen << place.key;
        QCOMPARE(seen, ids);
        // This reference into the list holds only while no further visit is recorded.
        const StudyPlace& last = r.visits.last();
        QCOMPARE(last.tool, u"qa"_s);
        // The digit is a Western one because question() builds its text with QString::number,
        // which the numerals setting doesn't touch.
        QCOMPARE(last.title, u"السؤال 2"_s);
        QCOMPARE(last.args.value(u"set").toInt(), 1);
        QCOMPARE(last.args.value(u"item").toInt(), 2);
        QCOMPARE(last.args.value(u"count").toInt(), 3);
    }

    // A card's save button keeps the very place an answer visits; without a set or a question
    // id there is nothing to save.
    void theSavedPlaceIsTheVisitedOne()
    {
        const QVariantMap set = setOf(1, u"عدد الآيات"_s, 3);
        const QVariantMap item = question(2).toMap();
        QCOMPARE(QaRules::itemPlace(set, item).value(u"id"_s).toString(), qaItemPlace(set, item).id());
        // A place's id is its tool and its key joined by a bar.
        QCOMPARE(qaItemPlace(set, item).id(), u"qa|q:2"_s);
        QVERIFY(QaRules::itemPlace({}, item).isEmpty());
        QVERIFY(QaRules::itemPlace(set, {}).isEmpty());
    }

    // Cards on a real window: the topmost below the app bar is marked 400 ms after the last
    // of several scroll ends, once; an empty set or no card below the bar marks nothing.
    void theSettledPlace()
    {
        Recording r;
        QQuickWindow window;
        window.resize(400, 600);
        auto* list = new QQuickItem(window.contentItem());
        list->setSize({400, 600});
        StudyItemKeys keys;
        QaListState state;
        state.setQuestionSet(setOf(1, u"عيّنة"_s, 3));
        state.setList(list);
        state.setKeys(&keys);
        state.setTopInset(56);
        state.start();
        r.answerItems({question(1), question(2), question(3)});
        // Drops the set's visit made by start, so the counts below are those of settled scrolls
        // alone.
        r.visits.clear();
        // The first card ends 12 below the bar (not enough), the second is next.
        const double tops[] = {-132, 68, 268};
        // The cards carry ids 1 to 3, the same as the questions', which is how settle gets from
        // the topmost card to its question. The first spans -132 to 68 against an inset of 56.
        for (int i = 0; i < 3; ++i) {
            auto* card = new QQuickItem(list);
            card->setY(tops[i]);
            card->setSize({400, 200});
            keys.attach(i + 1, card);
        }
        // Scroll ends fall at 0, 300 and 600 ms, so the visit is due at 1000. The clock stops at
        // 999 first to show that nothing comes early.
        state.scrollEnded();
        r.clock.advance(300);
        state.scrollEnded();
        r.clock.advance(300);
        state.scrollEnded();
        r.clock.advance(399);
        QVERIFY(r.visits.isEmpty());
        r.clock.advance(1);
        QCOMPARE(r.visits.size(), 1);
        QCOMPARE(r.visits[0].key, u"q:2"_s);

        // The lowest card now ends at -532, far above the inset. The timer still runs out, but
        // finds no card to mark.
        for (QQuickItem* card : list->childItems())
            card->setY(card->y() - 1000);
        state.scrollEnded();
        r.clock.advance(400);
        QCOMPARE(r.visits.size(), 1);
    }

    void anEmptySetMarksNoPlace()
    {
        Recording r;
        QaListState state;
        state.setQuestionSet(setOf(1, u"عيّنة"_s, 0));
        // Opening at a question keeps the set from being visited, so any visit would have to come
        // from the scroll.
        state.setQuestionId(5);
        state.start();
        r.answerItems({});
        QVERIFY(state.loaded());
        state.scrollEnded();
        // With no questions, scrollEnded returns before it starts a timer.
        QCOMPARE(r.clock.pendingTimers(), 0);
        QVERIFY(r.visits.isEmpty());
    }
};

// Supplies the application object that the event loop and the window need. The moc output is
// included after it because the Q_OBJECT class lives in this source file.
QTEST_MAIN(TestQaScreens)
#include "tst_qa_screens.moc"
