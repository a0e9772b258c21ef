// The round screen's state: answers as a table of transitions (a right, wrong or unknown
// answer, a second tap, the way on, the summary's buttons), a review of the missed words,
// another round with and without pages to place it on, and the summary's pages in order.

#include "core/prefs/preference_store.h"
#include "features/study_tools/vocab/tests/vocab_page_fixture.h"
#include "features/study_tools/vocab/vocab_copy.h"
#include "features/study_tools/vocab/vocab_round_state.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::vocab_test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Page `page`: ayahs 2:ayah for each of `ayahs`, one line each, eight words a line.
MushafWordIndexPtr pageOf(int page, QList<int> ayahs)
{
    // The ayahs start on the line with index 2, so there can be at most kLines - 2 of them. With
    // eight words to a line, the first word of ayah number i in the list has index 8 * i on the
    // page.
    QList<QList<QPair<int, int>>> lines(kLines);
    for (int i = 0; i < ayahs.size(); ++i)
        lines[i + 2] = QList<QPair<int, int>>(8, {2, ayahs[i]});
    return boxPage(page, lines);
}

// Holds what a round state is wired to. The callbacks made by setup() capture this object and
// point into its store, so a Rig has to outlive the state built from it; the tests declare it
// first for that reason.
struct Rig
{
    MemoryPreferenceStore store;
    QList<int> loads; // the pages each load asked for
    // What the loader is able to deliver. It is empty by default, so a page asked for and not put
    // here is simply absent from the result.
    QMap<int, MushafWordIndexPtr> loadable;

    // `pages` are the ones the round has from the start; they do not go through the loader and so
    // never show up in `loads`.
    VocabRoundState::Setup setup(QList<VocabItem> items, QMap<int, MushafWordIndexPtr> pages, int count = 7)
    {
        VocabRoundState::Setup s;
        s.source = VocabSource{VocabSourceKind::page, u"الصفحة ٥"_s, {}, items};
        s.items = items;
        s.pages = std::move(pages);
        // The memory begins with no answers and reaches the store through a future, as it would
        // with a store that opens late.
        s.memory = VocabMemory({}, [this] { return QtFuture::makeReadyFuture<PreferenceStore*>(&store); });
        s.surahNames = {{2, u"البقرة"_s}};
        s.count = count;
        s.loadPages = [this](const QList<int>& asked) {
            QMap<int, MushafWordIndexPtr> out;
            for (const int p : asked) {
                // Recorded before the lookup, so pages that cannot be loaded are listed too.
                loads.append(p);
                if (loadable.contains(p))
                    out.insert(p, loadable.value(p));
            }
            return QtFuture::makeReadyFuture(out);
        };
        // Each call returns a generator with the same seed, so picks and shuffles come out the
        // same on every run.
        s.generator = [] { return std::mt19937(7); };
        return s;
    }
};

// Items 2:ayah:1 on page 5, the right meaning second of three.
QList<VocabItem> itemsOn(int page, QList<int> ayahs)
{
    // Each item asks about the first word of its ayah, which gives ids such as "2:5:1".
    QList<VocabItem> out;
    for (const int a : ayahs)
        out.append(itemAt(2, a, 1, page));
    return out;
}

// "p<position> <segments> | <option states> <prompt>" while asking, "p<n> summary <score>
// <primary>/<secondary>" after.
QString snapshot(const VocabRoundState& state)
{
    // The position and the segments come first in both forms. The rest depends on inSummary(), so
    // a state that moves to the summary too early or too late shows up as a different string.
    QString out = u"p%1 "_s.arg(state.position()) + state.segments().join(u',');
    if (state.inSummary()) {
        const QVariantMap s = state.summary();
        return out + u" summary "_s + s.value(u"score"_s).toString() + u" "_s + s.value(u"primary"_s).toString()
               + u"/"_s + s.value(u"secondary"_s).toString();
    }
    const QVariantMap q = state.question();
    QStringList options;
    for (const QVariant& o : q.value(u"options"_s).toList())
        options << o.toMap().value(u"state"_s).toString();
    return out + u" | "_s + options.join(u',') + u" "_s + q.value(u"prompt"_s).toString();
}

// Steps: a number answers with it, "n" the way on, "P"/"S" the summary's buttons.
QList<bool> play(VocabRoundState& state, const QString& steps)
{
    // Collects what answer() returned for the numbered steps only. "-1" is the answer of not
    // knowing, and a step that is no number at all is read by toInt() as 0 and so answers with the
    // first option.
    QList<bool> answers;
    for (const QString& step : steps.split(u' ', Qt::SkipEmptyParts)) {
        if (step == u"n")
            state.next();
        else if (step == u"P")
            state.primary();
        else if (step == u"S")
            state.secondary();
        else
            answers.append(state.answer(step.toInt()));
    }
    return answers;
}

} // namespace

class TestVocabRoundState : public QObject
{
    Q_OBJECT

private slots:
    void transitions_data()
    {
        // `items` is how many words are asked, on ayahs 2:5 onwards. `stored` is the exact JSON
        // text in the preference store: 1 for a word known, 0 for one missed, and an empty string
        // when nothing was written.
        QTest::addColumn<int>("items");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("stored");
        const QString ask = u"أيّ هذه معناها في الآية؟"_s;
        QTest::newRow("unanswered") << 3 << u""_s << u"p0 current,open,open | open,open,open "_s + ask << u""_s;
        // Option 1 is the right one in each item made by the fixture, so "1" is a right answer
        // while "0" and "2" are wrong ones.
        QTest::newRow("the right meaning") << 3 << u"1"_s << u"p0 known,open,open | dim,right,dim أصبت"_s
                                           << u"{\"2:5:1\":1}"_s;
        QTest::newRow("a wrong meaning") << 3 << u"2"_s
                                         << u"p0 missed,open,open | dim,right,wrong ليس هذا معناها هنا"_s
                                         << u"{\"2:5:1\":0}"_s;
        // Nothing was tapped, so no option is marked wrong, but the word counts as missed and is
        // stored as 0 just like a wrong answer.
        QTest::newRow("not known") << 3 << u"-1"_s
                                   << u"p0 missed,open,open | dim,right,dim هذا معناها في الآية"_s
                                   << u"{\"2:5:1\":0}"_s;
        QTest::newRow("a second tap is ignored") << 3 << u"1 0"_s << u"p0 known,open,open | dim,right,dim أصبت"_s
                                                 << u"{\"2:5:1\":1}"_s;
        QTest::newRow("no way on before the answer") << 3 << u"n"_s
                                                     << u"p0 current,open,open | open,open,open "_s + ask << u""_s;
        QTest::newRow("the next word") << 3 << u"1 n"_s << u"p1 known,current,open | open,open,open "_s + ask
                                       << u"{\"2:5:1\":1}"_s;
        // One right, one wrong and one unknown make a score of 1 of 3 with two words to review.
        // The review takes the primary button and another round moves to the secondary.
        QTest::newRow("the last answer leads to the summary")
            << 3 << u"1 n 0 n -1 n"_s
            << u"p3 known,missed,missed summary "_s + VocabCopy::score(1, 3) + u" "_s + VocabCopy::review(2)
                   + u"/جولة أخرى"_s
            << u"{\"2:5:1\":1,\"2:6:1\":0,\"2:7:1\":0}"_s;
        // With nothing missed there is no review to offer, so another round moves up to the
        // primary button and the way back to the page becomes the secondary.
        QTest::newRow("all right: no review")
            << 3 << u"1 n 1 n 1 n"_s
            << u"p3 known,known,known summary "_s + VocabCopy::score(3, 3) + u" جولة أخرى/عُد إلى الصفحة"_s
            << u"{\"2:5:1\":1,\"2:6:1\":1,\"2:7:1\":1}"_s;
        // The options are numbered 0 to 2. An answer of 3 must leave the question open and store
        // nothing, not count as a miss.
        QTest::newRow("an out-of-range option is no answer") << 3 << u"3"_s
                                                             << u"p0 current,open,open | open,open,open "_s + ask
                                                             << u""_s;
        // Two missed of seven asked again, counted out of two.
        QTest::newRow("the review of two of seven")
            << 7 << u"1 n 0 n 1 n 1 n -1 n 1 n 1 n P 1 n 1 n"_s
            << u"p2 known,known summary "_s + VocabCopy::score(2, 2) + u" جولة أخرى/عُد إلى الصفحة"_s
            << u"{\"2:10:1\":1,\"2:11:1\":1,\"2:5:1\":1,\"2:6:1\":1,\"2:7:1\":1,\"2:8:1\":1,\"2:9:1\":1}"_s;
    }
    void transitions()
    {
        QFETCH(int, items);
        QFETCH(QString, steps);
        QFETCH(QString, expected);
        QFETCH(QString, stored);
        QList<int> ayahs;
        for (int i = 0; i < items; ++i)
            ayahs << 5 + i;
        Rig rig;
        VocabRoundState state(rig.setup(itemsOn(5, ayahs), {{5, pageOf(5, ayahs)}}));
        const QList<bool> answers = play(state, steps);
        QCOMPARE(snapshot(state), expected);
        // The store is reached through a future, so the write may land after the answer returns
        // and the comparison is retried until it does.
        QTRY_COMPARE(rig.store.getString(VocabMemory::kKey).value_or(QString()), stored);
        if (steps == u"1 0")
            QCOMPARE(answers, (QList<bool>{true, false}));
    }

    void theWordIsTintedAfterTheAnswerAndNeverWritten()
    {
        Rig rig;
        VocabRoundState state(rig.setup(itemsOn(5, {5, 6}), {{5, pageOf(5, {5, 6})}}));
        QVariantMap q = state.question();
        // The words are given as indexes into the page, here the very first one. The name compared
        // below is made of a general label and the ayah's reference, so the asked word itself is
        // not spelled out.
        QCOMPARE(q.value(u"words"_s).toList(), (QVariantList{0}));
        QCOMPARE(q.value(u"answered"_s).toBool(), false);
        QCOMPARE(q.value(u"name"_s).toString(), u"كلمة، "_s + VocabCopy::ayahRef(u"البقرة"_s, 5));
        QCOMPARE(q.value(u"progress"_s).toString(), VocabCopy::progress(1, 2));
        state.answer(0);
        q = state.question();
        QCOMPARE(q.value(u"answered"_s).toBool(), true);
        QCOMPARE(q.value(u"knew"_s).toBool(), false);
        QCOMPARE(q.value(u"last"_s).toBool(), false);
    }

    void theSummaryShowsEachPageOnceInOrder()
    {
        Rig rig;
        // The pages are deliberately out of order and page 5 comes twice. The third answer is the
        // wrong one, so 2:7 on page 6 is the missed word and the two words on page 5 are both
        // golden.
        QList<VocabItem> items{itemAt(2, 9, 1, 7), itemAt(2, 5, 1, 5), itemAt(2, 7, 1, 6), itemAt(2, 6, 1, 5)};
        VocabRoundState state(rig.setup(items, {{5, pageOf(5, {5, 6})}, {6, pageOf(6, {7})}, {7, pageOf(7, {9})}}));
        play(state, u"1 n 1 n 0 n 1 n"_s);
        QVERIFY(state.inSummary());
        const QVariantList pages = state.summary().value(u"pages"_s).toList();
        QStringList shown;
        for (const QVariant& p : pages) {
            const QVariantMap m = p.toMap();
            shown << u"%1 gold %2 ringed %3"_s.arg(m.value(u"page"_s).toInt())
                         .arg(m.value(u"golden"_s).value<QVariantList>().size())
                         .arg(m.value(u"missed"_s).value<QVariantList>().size());
        }
        // Page 5 appears once with both of its words, and the pages are sorted by number, not by
        // the order in which they were asked.
        QCOMPARE(shown, (QStringList{u"5 gold 2 ringed 0"_s, u"6 gold 0 ringed 1"_s, u"7 gold 1 ringed 0"_s}));
        const QVariantList missed = state.summary().value(u"missed"_s).toList();
        QCOMPARE(missed.size(), 1);
        QCOMPARE(missed[0].toMap().value(u"meaning"_s).toString(), u"المعنى"_s);
        QCOMPARE(missed[0].toMap().value(u"ayahRef"_s).toString(), VocabCopy::ayahRef(u"البقرة"_s, 7));
    }

    void anotherRound_data()
    {
        QTest::addColumn<bool>("placeable");
        QTest::newRow("its pages loaded") << true;
        QTest::newRow("nothing placeable: the summary stays") << false;
    }
    void anotherRound()
    {
        QFETCH(bool, placeable);
        Rig rig;
        // The round asked page 5; its source holds words of page 6, loaded when picked.
        VocabRoundState::Setup setup = rig.setup(itemsOn(5, {5, 6}), {{5, pageOf(5, {5, 6})}}, 4);
        // The source is changed after setup() so that it no longer matches the round's own items.
        // The next round draws from the source, and page 6 is not among the pages already held.
        setup.source.items = itemsOn(6, {7, 8});
        if (placeable)
            rig.loadable.insert(6, pageOf(6, {7, 8}));
        VocabRoundState state(std::move(setup));
        play(state, u"1 n 1 n"_s);
        QVERIFY(state.inSummary());
        QSignalSpy closed(&state, &VocabRoundState::closed);
        // Taken before either button is used, to show below that a round which cannot be placed
        // leaves the summary exactly as it was.
        const QString before = snapshot(state);
        // All right: "جولة أخرى" first, then back to the page.
        state.secondary();
        QCOMPARE(closed.count(), 1);
        state.primary();
        state.anotherRoundDone().waitForFinished();
        // Only the page of the newly picked words is asked for, and it is asked for once, whether
        // or not it can be loaded.
        QCOMPARE(rig.loads, QList<int>{6});
        if (placeable) {
            // The round was set up for 4 words but the source has only two, so the new one has two
            // segments and starts again at position 0.
            QCOMPARE(snapshot(state), u"p0 current,open | open,open,open أيّ هذه معناها في الآية؟"_s);
            QCOMPARE(state.items().first().page, 6);
            QVERIFY(state.pages().contains(6));
        } else {
            QCOMPARE(snapshot(state), before);
        }
    }
};

// The state is tested without any view, so a core application is enough.
QTEST_GUILESS_MAIN(TestVocabRoundState)
#include "tst_vocab_round_state.moc"
