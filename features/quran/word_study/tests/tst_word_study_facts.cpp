// The facts of a selection read over the study fixture: what a word, a phrase and a phrase
// across two ayahs get, the memo maps (stepping through an ayah's words reads its corpus
// words and nuzha entries once; a failed read is retried), the rasm book's warm-up awaited
// at most 700 ms, and the card's state (reads on a new selection, once on the pack's
// installed flip, never on progress alone; a failed read shows the no-facts text).

#include "core/async/clock.h"
#include "core/numerals/numerals.h"
#include "features/quran/word_study/word_study_card_state.h"
#include "features/quran/word_study/word_study_facts.h"
#include "word_study_test_world.h"

#include <QtCore/QFile>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::testing;

namespace {

// Builds a selected word of surah 1: its ayah and word in the edition's numbering, then the same
// word's place in Hafs. For example (3, 1, 4, 1) is word 1 of 1:3, which Hafs counts as 1:4 word
// 1, and (…, 0, 0) stands for a word Hafs has no counterpart for.
SelectedWord factsWord(int ayah, int word, int hafsAyah, int hafsWord)
{
    return {{1, ayah, word}, hafsAyah, hafsWord};
}

// Waits up to five seconds while the event loop runs, so continuations posted to this thread can
// finish the read. It gives nullopt both for a read that did not end in time and for one that
// threw; a test that must tell them apart waits for the end itself first.
std::optional<WordFacts> settle(QFuture<WordFacts> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 5000))
        return std::nullopt;
    try {
        // Rethrows what a failed read stored in its future, which is why it sits in a try block.
        return future.result();
    } catch (...) {
        return std::nullopt;
    }
}

// A warm-up that ends only when told.
class HeldRasmInk final : public RasmBookInk
{
public:
    // Records the rules asked for and hands back a running future that nothing finishes until the
    // test calls promise->finish(). A second call would replace the promise, and dropping an
    // unfinished QPromise cancels its future, so this double serves one warm-up at a time.
    QFuture<void> warm(const QList<std::shared_ptr<const RasmRule>>& rules) override
    {
        asked = rules;
        promise = std::make_shared<QPromise<void>>();
        promise->start();
        return promise->future();
    }
    QList<std::shared_ptr<const RasmRule>> asked;
    std::shared_ptr<QPromise<void>> promise;
};

} // namespace

// Each test reads through its own fixture and memos, so the fixture's read counters and the memo
// maps start empty. The manual clock lives for the whole class and is moved by relative steps, so
// no test may count on its absolute time.
class TestWordStudyFacts : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixtureStudyContent> fixture;
    std::unique_ptr<WordStudyMemos> memos;
    ManualClock clock;

    // Reads with the plain fixture sources and the test's shared memos. Tests that swap a source,
    // such as the verse text or the rasm ink, change their own copy of the sources and call
    // readWordFacts directly.
    QFuture<WordFacts> read(QList<SelectedWord> words)
    {
        return readWordFacts(std::move(words), fixtureSources(*fixture), *memos, clock);
    }

private slots:
    // Runs before every test function and every data row. Without fresh memos a corpus read made
    // by one test would be reused by the next, and the counts of reads would depend on the order
    // of the tests.
    void init()
    {
        fixture = std::make_unique<FixtureStudyContent>(studyFixtureBytes());
        memos = std::make_unique<WordStudyMemos>();
    }

    void wordGetsItsFacts()
    {
        fixture->setState({true, std::nullopt, false});
        const std::optional<WordFacts> facts = settle(read({factsWord(3, 1, 4, 1)}));
        QVERIFY(facts);
        // One word is selected, yet three corpus words come back: the read brings in the whole
        // Hafs ayah 1:4, which is what lets the ayah's other words reuse it.
        QCOMPARE(facts->corpusWords.size(), 3);
        QVERIFY(facts->reading && facts->reading->tier == ReadingTier::Farsh);
        QCOMPARE(facts->rasm.size(), 1);
        QCOMPARE(facts->tanzil.size(), 1);
        QVERIFY(facts->info && facts->info->irab.contains(u"نعت"));
        QVERIFY(facts->root && facts->root->row && facts->root->row->root == u"ملك");
        QVERIFY(facts->packInstalled);
        QVERIFY(!facts->ayahText); // no Quran text registered with these sources
    }

    // Even with the pack installed, a phrase gets no word analysis, rasm, reading or root, because
    // those belong to single words. The gharib meaning stays because its range, words 7 to 8,
    // covers the whole selection.
    void phraseGetsOnlyWhatCoversIt()
    {
        fixture->setState({true, std::nullopt, false});
        const std::optional<WordFacts> facts = settle(read({factsWord(1, 7, 2, 3), factsWord(1, 8, 2, 4)}));
        QVERIFY(facts);
        QVERIFY(!facts->info);
        QVERIFY(facts->rasm.isEmpty());
        QVERIFY(!facts->reading);
        QVERIFY(!facts->root);
        QCOMPARE(facts->gharib.size(), 1);
        QCOMPARE(facts->gharib.first().book, QStringLiteral("كتاب الغريب"));
        QVERIFY(facts->gharibWords.isEmpty()); // no Quran text with these sources
        // Words 6..8 are not all covered by the meaning of 7..8.
        const std::optional<WordFacts> wider =
            settle(read({factsWord(1, 6, 2, 2), factsWord(1, 7, 2, 3), factsWord(1, 8, 2, 4)}));
        QVERIFY(wider && wider->gharib.isEmpty());
    }

    void theAyahsTextNamesTheMeaningsAndThePlacesWords()
    {
        // A copy of the fixture sources, so replacing the verse text here leaves the fixture as it
        // was.
        WordStudySources sources = fixtureSources(*fixture);
        QList<std::pair<int, int>> asked;
        // Answers at once, with text for 1:1 alone and an empty optional for any other ayah. The
        // lambda holds the asked list by reference, so the list has to outlive both reads; each is
        // settled before the test returns.
        sources.verseText = [&asked](int surah, int ayah) {
            asked.append({surah, ayah});
            return readyStudyFuture(surah == 1 && ayah == 1
                                        ? std::optional<QString>(QStringLiteral("بسم الله الرحمن الرحيم الحمد لله رب العالمين ١"))
                                        : std::optional<QString>());
        };
        const std::optional<WordFacts> phrase =
            settle(readWordFacts({factsWord(1, 7, 2, 3), factsWord(1, 8, 2, 4)}, sources, *memos, clock));
        QVERIFY(phrase);
        // Words 7 and 8 of the text above. The ayah number at its end is a ninth token that no
        // word range reaches.
        QCOMPARE(phrase->gharibWords, QStringList{QStringLiteral("رب العالمين")});
        // The group of word 5: its place here is the word itself; the others' ayahs have no text.
        const std::optional<WordFacts> word = settle(readWordFacts({factsWord(1, 5, 2, 1)}, sources, *memos, clock));
        QVERIFY(word);
        QCOMPARE(word->tanzil.size(), 1);
        // The texts stay parallel to the group's five places: a place whose ayah has no text keeps
        // an empty entry. Dropping it would shift the later texts onto the wrong places.
        QCOMPARE(word->tanzil.first().placeTexts, (QStringList{QStringLiteral("الحمد"), {}, {}, {}, {}}));
        // The other places' ayahs are really asked for, so the empty entries come from a missing
        // text and not from a skipped lookup.
        QVERIFY(asked.contains(std::pair{35, 1}));
    }

    // The rows cut ranges out of two short ayahs: ayah 5 has the four words أ ب ج د, ayah 6 has هـ
    // و, and ayah 7 has no text at all.
    void placeAndMeaningWords_data()
    {
        QTest::addColumn<int>("fromAyah");
        QTest::addColumn<int>("fromWord");
        QTest::addColumn<int>("toAyah");
        QTest::addColumn<int>("toWord");
        QTest::addColumn<QString>("text");
        QTest::newRow("inside one ayah") << 5 << 2 << 5 << 3 << QStringLiteral("ب ج");
        // An end word of 0 means up to the ayah's last word, so 5:3 to 5:0 gives words 3 and 4.
        QTest::newRow("to the ayah's end") << 5 << 3 << 5 << 0 << QStringLiteral("ج د");
        // Crossing an ayah takes the rest of the first and the start of the second: word 4 of ayah
        // 5, then word 1 of ayah 6.
        QTest::newRow("over two ayahs") << 5 << 4 << 6 << 1 << QStringLiteral("د هـ");
        // One ayah without text empties the whole result. The words of ayah 6 that are known are
        // not shown alone, since they would pass for the complete place.
        QTest::newRow("an ayah without text") << 6 << 1 << 7 << 1 << QString();
    }
    void placeAndMeaningWords()
    {
        QFETCH(int, fromAyah);
        QFETCH(int, fromWord);
        QFETCH(int, toAyah);
        QFETCH(int, toWord);
        QFETCH(QString, text);
        const auto words = [](int ayah) {
            return ayah == 5 ? QStringList{"أ", "ب", "ج", "د"} : ayah == 6 ? QStringList{"هـ", "و"} : QStringList{};
        };
        QCOMPARE(tanzilPlaceText({2, fromAyah, fromWord, toAyah, toWord, {}}, words), text);
        // A meaning is given by its first word and a count of words: from word 2, two words, gives
        // words 2 and 3.
        QCOMPARE(meaningWordsText({2, 2, {}, {}}, words(5)), QStringLiteral("ب ج"));
        // From word 4, two words would need a fifth word that the ayah lacks. The result is empty
        // rather than a shortened "د".
        QCOMPARE(meaningWordsText({4, 2, {}, {}}, words(5)), QString()); // past the end
    }

    void phraseAcrossAyahsGetsNoGharibNorTanzil()
    {
        // Word 8 of 1:1 and word 1 of 1:2: neighbours in reading order but in different ayahs.
        const std::optional<WordFacts> facts = settle(read({factsWord(1, 8, 2, 4), factsWord(2, 1, 3, 1)}));
        QVERIFY(facts);
        QVERIFY(facts->gharib.isEmpty());
        QVERIFY(facts->tanzil.isEmpty());
        // Two words of the same ayah keep their tanzil group, so being a phrase is not by itself
        // what removes it.
        const std::optional<WordFacts> within = settle(read({factsWord(1, 5, 2, 1), factsWord(1, 6, 2, 2)}));
        QVERIFY(within);
        QCOMPARE(within->tanzil.size(), 1);
    }

    void wordWithoutHafsCounterpartHasNoRoot()
    {
        const std::optional<WordFacts> facts = settle(read({factsWord(3, 1, 0, 0)}));
        QVERIFY(facts);
        // The Hafs place 0, 0 matches no corpus word, and the root is reached through that match.
        // The same word with its Hafs place 4, 1 does get a root in wordGetsItsFacts.
        QVERIFY(!hafsCounterpart({factsWord(3, 1, 0, 0)}, facts->corpusWords));
        QVERIFY(!facts->root);
        // The root source is not even asked, so the missing root is not the result of a failed or
        // empty lookup.
        QCOMPARE(fixture->rootReads, 0);
    }

    // Steps from word 5 to word 6 and back to 5, all in one ayah, then on to another ayah. The
    // three settled reads share the test's memos, so only what is new to the memos reaches the
    // fixture.
    void steppingReusesTheAyahsReads()
    {
        QVERIFY(settle(read({factsWord(1, 5, 2, 1)})));
        QVERIFY(settle(read({factsWord(1, 6, 2, 2)})));
        QVERIFY(settle(read({factsWord(1, 5, 2, 1)})));
        QCOMPARE(fixture->corpusReads, 1);
        QCOMPARE(fixture->nuzhaReads, 1);
        // Roots are remembered by root and not by ayah: the third read asks for the first word's
        // root again and finds it in the memos, so three reads cost two lookups.
        QCOMPARE(fixture->rootReads, 2); // حمد once, أله once
        // A word of another ayah, so the corpus and nuzha counts each go up by one.
        QVERIFY(settle(read({factsWord(3, 1, 4, 1)})));
        QCOMPARE(fixture->corpusReads, 2);
        QCOMPARE(fixture->nuzhaReads, 2);
    }

    void failedReadIsRetried()
    {
        // Makes just the next corpus read fail; the one after it succeeds.
        fixture->failNextCorpusRead = true;
        const QFuture<WordFacts> failed = read({factsWord(1, 5, 2, 1)});
        // Waits for the end here first, so that the nullopt from settle below can only mean the
        // read threw, not that it timed out.
        QVERIFY(QTest::qWaitFor([&] { return failed.isFinished(); }, 5000));
        QVERIFY(!settle(failed));
        const std::optional<WordFacts> facts = settle(read({factsWord(1, 5, 2, 1)}));
        QVERIFY(facts);
        QCOMPARE(facts->corpusWords.size(), 4);
        // The failed read counts too: one failure and one retry. Had the memos kept the failed
        // future, the count would have stayed at 1 and the second read would have failed as well.
        QCOMPARE(fixture->corpusReads, 2);
    }

    void damagedRasmRowLeavesTheWordWithoutRasm()
    {
        QByteArray bytes = studyFixtureBytes();
        const QByteArray row = QStringLiteral("[1, 0, \"i\", \"a\"").toUtf8();
        // Makes sure the row to be damaged is there. Should the fixture's layout change, the
        // failure shows here rather than as a puzzling rasm result below.
        QVERIFY(bytes.contains(row));
        // Puts a string where the row holds a number, so the data stays valid JSON and only this
        // row cannot be read.
        bytes.replace(row, QStringLiteral("[\"one\", 0, \"i\", \"a\"").toUtf8());
        // The bytes are damaged before the content is built from them, and a separate fixture is
        // used so the member one stays whole.
        FixtureStudyContent damaged(bytes);
        damaged.setState({true, std::nullopt, false});
        const std::optional<WordFacts> facts =
            settle(readWordFacts({factsWord(3, 1, 4, 1)}, fixtureSources(damaged), *memos, clock));
        QVERIFY(facts);
        QVERIFY(facts->rasm.isEmpty());
        QCOMPARE(facts->corpusWords.size(), 3); // the rest of the card still reads
    }

    void sampleRasmAssetReachesTheWord()
    {
        const QString root = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        // Sample assets come from a build step, so without their directory the test is skipped
        // instead of failing.
        if (root.isEmpty())
            QSKIP("sample assets not built (scripts/test builds them)");
        QFile file(root + QStringLiteral("/assets/data/rasm/reviv_rasm.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        RasmRepository rasm(RasmData::parse(QString::fromUtf8(file.readAll())));
        WordStudySources sources = fixtureSources(*fixture);
        // The sources hold a plain pointer, so the repository must live until the read has ended;
        // settle waits for that before the scope closes.
        sources.rasm = &rasm;
        // "ٱلصَّلَوٰةَ", the fifth word of 2:2 in the edition (2:3 in Hafs).
        const SelectedWord salah{{2, 2, 5}, 3, 5};
        const std::optional<WordFacts> facts = settle(readWordFacts({salah}, sources, *memos, clock));
        QVERIFY(facts);
        // Checked before the loop, which would pass without testing anything on an empty list.
        QVERIFY(!facts->rasm.isEmpty());
        for (const RasmEntry& entry : facts->rasm) {
            QCOMPARE(entry.word, 5);
            // The sample data marks itself: each rule title ends with the word عيّنة and each
            // sentence opens with it, which shows the entries came from the sample file and not
            // from the fixture.
            QVERIFY(entry.rule && entry.rule->title.endsWith(QStringLiteral(" (عيّنة)")));
            QVERIFY(entry.sentence().startsWith(QStringLiteral("عيّنة: ")));
        }
    }

    // The warm-up never ends by itself here, so only the manual clock can release the read. The
    // test steps to both sides of the limit: still waiting at 699 ms, released at 700.
    void rasmWarmUpIsAwaitedAtMost700Ms()
    {
        HeldRasmInk ink;
        WordStudySources sources = fixtureSources(*fixture);
        sources.rasmInk = &ink;
        const QFuture<WordFacts> future = readWordFacts({factsWord(3, 1, 4, 1)}, sources, *memos, clock);
        // The warm-up has been asked for by the time readWordFacts returns, so its wait is already
        // running when the clock moves.
        QCOMPARE(ink.asked.size(), 1);
        QCOMPARE(ink.asked.first()->pdfPage, 42);
        clock.advance(699);
        // Delivers whatever the clock step may have queued. Without it the check below could pass
        // just because nothing had had a chance to run.
        QCoreApplication::processEvents();
        QVERIFY(!future.isFinished());
        clock.advance(1);
        QVERIFY(settle(future));
        // The warm-up ends after the read stopped waiting for it, so a late finish has to be
        // harmless.
        ink.promise->finish();
    }

    void cardReadsOnSelectionAndOnThePackFlip()
    {
        WordStudyCardState card;
        // The card gets the memos and the clock as pointers, so both must outlive it; they are
        // members of the test class while the card is local.
        card.useSources(fixtureSources(*fixture), memos.get(), &clock);
        card.setWordIndex(studyWordIndex());
        card.setWords({10}); // 1:3 word 1
        QTRY_VERIFY(!card.loading());
        QCOMPARE(card.reads(), 1);
        // The key names the selected position first. Only the start is compared, as the part after
        // it depends on the pack's state.
        QVERIFY(card.factsKey().startsWith(u"facts-10-"));

        // Progress only rebuilds the column: the pack row follows it.
        fixture->setState({false, 0.25, false});
        // Compared without waiting: reads() goes up when a read starts, as the flip to installed
        // below shows, so an unwanted read would be visible at once.
        QCOMPARE(card.reads(), 1);
        bool packRowShown = false;
        for (const QVariant& s : card.sections())
            packRowShown = packRowShown || s.toMap().value(QStringLiteral("kind")).toString() == u"pack";
        QVERIFY(packRowShown);

        // The first state that says installed, and the only kind of change in this test that
        // starts a read without a new selection.
        fixture->setState({true, std::nullopt, false});
        QCOMPARE(card.reads(), 2);
        QTRY_VERIFY(!card.loading());
        // The state changes but stays installed, so nothing new could be learned and no read
        // starts.
        fixture->setState({true, std::nullopt, true});
        QCOMPARE(card.reads(), 2);
        QVERIFY(card.facts() && card.facts()->info);

        // The same positions again read nothing; the next word reads once.
        card.setWords({10});
        QCOMPARE(card.reads(), 2);
        card.setWords({11});
        QCOMPARE(card.reads(), 3);
        QTRY_VERIFY(!card.loading());
    }

    // The pack installs while a read waits on its installed check (which answered "not
    // installed"), or after a read failed: a second read follows and learns it is installed.
    void anInstallDuringOrAfterAReadReadsAgain()
    {
        WordStudyCardState card;
        card.useSources(fixtureSources(*fixture), memos.get(), &clock);
        card.setWordIndex(studyWordIndex());
        // Set before the selection, so the read stops at its installed check and the install can
        // arrive in between.
        fixture->holdInstalledChecks = true;
        card.setWords({10});
        QVERIFY(card.loading());
        fixture->setState({true, std::nullopt, false});
        // The install does not start a second read beside the pending one; it is remembered until
        // that one ends.
        QCOMPARE(card.reads(), 1);
        // Lifted before the held check is answered, otherwise the second read's own check would be
        // held as well and the card would stay loading.
        fixture->holdInstalledChecks = false;
        // Gives the pending read the outdated answer "not installed". If the card settled for it,
        // the pack would look missing until the next selection.
        fixture->releaseInstalledChecks(false);
        QTRY_COMPARE(card.reads(), 2);
        QTRY_VERIFY(!card.loading());
        QVERIFY(card.facts() && card.facts()->packInstalled);

        fixture->setState({false, std::nullopt, false});
        QTRY_VERIFY(!card.loading());
        // Taken once the card is idle again, so the count below does not depend on whether losing
        // the pack caused a read.
        const int before = card.reads();
        fixture->failNextCorpusRead = true;
        // The ayah of position 10 is already in the memos and would not reach the fixture, so the
        // armed failure needs a word of another ayah.
        card.setWords({0}); // an ayah not read yet
        QTRY_VERIFY(!card.loading());
        QCOMPARE(card.factsKey(), QStringLiteral("no-facts"));
        fixture->setState({true, std::nullopt, false});
        // One read for the new selection, which failed, and one started by the install.
        QCOMPARE(card.reads(), before + 2);
        QTRY_VERIFY(!card.loading());
        QVERIFY(card.facts() && card.facts()->packInstalled);
    }

    void cardShowsNoFactsWhenTheReadFails()
    {
        WordStudyCardState card;
        card.useSources(fixtureSources(*fixture), memos.get(), &clock);
        fixture->failNextCorpusRead = true;
        card.setWordIndex(studyWordIndex());
        card.setWords({0});
        QTRY_VERIFY(!card.loading());
        // A failed read is not the same as empty facts: a word whose facts are merely empty shows
        // the pack row, while here the column is left with the no-facts key and text.
        QCOMPARE(card.factsKey(), QStringLiteral("no-facts"));
        QCOMPARE(card.noFactsText(), QStringLiteral("لا يوجد لهذه الكلمة تحليل بعد."));
        // The next selection of the ayah reads its corpus words again.
        card.setWords({1});
        QTRY_VERIFY(!card.loading());
        QVERIFY(card.factsKey().startsWith(u"facts-1-"));
        // Positions 0 and 1 lie in the same ayah, so a remembered failure would have left the
        // count at 1.
        QCOMPARE(fixture->corpusReads, 2);
    }

    void positionLabel_data()
    {
        QTest::addColumn<bool>("eastern");
        QTest::addColumn<QList<int>>("words");
        QTest::addColumn<QString>("label");
        QTest::newRow("word") << false << QList<int>{1} << QStringLiteral("الكلمة 2 من 4");
        QTest::newRow("phrase") << false << QList<int>{1, 2} << QStringLiteral("الكلمات 2\u20253 من 4");
        QTest::newRow("eastern") << true << QList<int>{1, 2} << QStringLiteral("الكلمات ٢\u2025٣ من ٤");
    }
    // The label is built from the first word's number, the size of the selection and the ayah's
    // word count: number 2 with two words gives 2 to 2 + 2 - 1 = 3, of 4. It needs no facts, so it
    // is compared without waiting for the read.
    void positionLabel()
    {
        QFETCH(bool, eastern);
        QFETCH(QList<int>, words);
        QFETCH(QString, label);
        setNumeralsUseEastern(eastern);
        WordStudyCardState card;
        card.useSources(fixtureSources(*fixture), memos.get(), &clock);
        card.setWordIndex(studyWordIndex());
        card.setWords(words);
        card.setWordNumber(2);
        card.setAyahWordCount(4);
        QCOMPARE(card.positionLabel(), label);
        QCOMPARE(card.title(), words.size() == 1 ? QStringLiteral("دراسة الكلمة") : QStringLiteral("دراسة العبارة"));
        // The numerals setting is shared by the whole process, so it is put back for the tests
        // that follow.
        setNumeralsUseEastern(false);
        // Lets the read started by setWords end before the card goes out of scope.
        QTRY_VERIFY(!card.loading());
    }
};

QTEST_MAIN(TestWordStudyFacts)
#include "tst_word_study_facts.moc"
