// The vocabulary round's engine: questions placed on their printed pages (a page break or no
// words left out), the options' fixed orders, the round's pick, the reader's memory and last
// choice as stored, and the texts built from numbers.

#include "core/numerals/numerals.h"
#include "core/prefs/preference_store.h"
#include "data/mushaf_words/format/mushaf_word_format.h"
#include "features/study_tools/vocab/vocab_copy.h"
#include "features/study_tools/vocab/vocab_round.h"

#include <QtTest/QTest>

using namespace sq;

namespace {

// Page 5: 2:5 words 1..4 and 2:6 words 1..2; page 6: 2:6 words 3..5 and 2:7 words 1..3.
std::shared_ptr<const MushafWordAsset> twoPages()
{
    // Encoding and parsing again gives the tests an asset that went through the stored format.
    // Ayah 2:6 is split over the two pages on purpose, for the questions that cross the break.
    MushafWordAssetContent content;
    MushafWordPageEntry five{5, 0, {}, {}, {}};
    for (int w = 1; w <= 4; ++w)
        five.words.append({2, 5, w, 0, 0});
    for (int w = 1; w <= 2; ++w)
        five.words.append({2, 6, w, 0, 0});
    MushafWordPageEntry six{6, 0, {}, {}, {}};
    for (int w = 3; w <= 5; ++w)
        six.words.append({2, 6, w, 0, 0});
    for (int w = 1; w <= 3; ++w)
        six.words.append({2, 7, w, 0, 0});
    content.pages = {five, six};
    return MushafWordAsset::parse(encodeMushafWordAsset(content));
}

// Covers words first to first + count - 1, with one right meaning and two wrong ones.
QuizQuestion question(int surah, int ayah, int first, int count)
{
    return {surah, ayah, first, count, QStringLiteral("w"), QStringLiteral("right"),
            {QStringLiteral("wrong one"), QStringLiteral("wrong two")}};
}

// Skips the placing: the page is always 5 and the options are empty. It suits tests that look only
// at an item's place and id.
VocabItem item(int surah, int ayah, int first)
{
    return VocabItem{question(surah, ayah, first, 1), 5, {}};
}

// An id is surah:ayah:first word, such as "2:5:1".
QStringList ids(const QList<VocabItem>& items)
{
    QStringList out;
    for (const VocabItem& i : items)
        out << i.id();
    return out;
}

// The future holds a bare pointer, so the store has to outlive whatever was opened on it.
QFuture<PreferenceStore*> storeOf(PreferenceStore& store)
{
    return QtFuture::makeReadyFuture<PreferenceStore*>(&store);
}

} // namespace

// The engine's rules are tested on small hand-made inputs. Where a random generator takes part,
// the seed is fixed or several seeds are tried.
class TestVocabEngine : public QObject
{
    Q_OBJECT

private slots:
    // Page 0 means the question must be left out. Words 1 to 3 of 2:6 fail because 1 and 2 are on
    // page 5 and 3 is on page 6; words 3 and 4 of 2:7 fail because the asset has no fourth word.
    void questionsArePlacedOnThePageOfAllTheirWords_data()
    {
        QTest::addColumn<QuizQuestion>("q");
        QTest::addColumn<int>("page");
        QTest::newRow("one word") << question(2, 5, 2, 1) << 5;
        QTest::newRow("the page's last words") << question(2, 6, 1, 2) << 5;
        QTest::newRow("on the next page") << question(2, 7, 1, 3) << 6;
        QTest::newRow("over the page break") << question(2, 6, 1, 3) << 0;
        QTest::newRow("no words") << question(2, 5, 1, 0) << 0;
        QTest::newRow("a word past the ayah") << question(2, 7, 3, 2) << 0;
        QTest::newRow("an ayah the asset lacks") << question(3, 1, 1, 1) << 0;
    }
    void questionsArePlacedOnThePageOfAllTheirWords()
    {
        QFETCH(QuizQuestion, q);
        QFETCH(int, page);
        const QList<VocabItem> items = placeVocabQuestions({q}, *twoPages());
        QCOMPARE(items.size(), page ? 1 : 0);
        if (!page)
            return;
        QCOMPARE(items[0].page, page);
        QCOMPARE(items[0].question, q);
        QCOMPARE(items[0].keys().size(), q.wordCount);
        // For 2:6 from word 1 with 2 words the last key is 1 + 2 - 1, word 2.
        QCOMPARE(items[0].keys().last(), (MushafWordKey{q.surah, q.ayah, q.firstWord + q.wordCount - 1}));
        // The same three meanings, the right one where rightOption says.
        QStringList sorted = items[0].options;
        // The options' order differs by question, so the set is compared sorted and the right one
        // is then looked up through rightOption().
        sorted.sort();
        QCOMPARE(sorted, (QStringList{u"right"_qs, u"wrong one"_qs, u"wrong two"_qs}));
        QCOMPARE(items[0].options[items[0].rightOption()], u"right"_qs);
    }

    // The input is out of order on purpose. The result goes by surah, then ayah, then first word,
    // whatever the number of words or the page.
    void placedItemsAreInMushafOrder()
    {
        const QList<VocabItem> items
            = placeVocabQuestions({question(2, 7, 2, 1), question(2, 5, 3, 1), question(2, 6, 4, 1), question(2, 5, 1, 2)},
                                  *twoPages());
        QCOMPARE(ids(items), (QStringList{u"2:5:1"_qs, u"2:5:3"_qs, u"2:6:4"_qs, u"2:7:2"_qs}));
    }

    // The order of a question's options may never change: these are pinned.
    void theOptionOrderIsPinnedPerQuestion_data()
    {
        // The order is written with r for the right option and a and b for the wrong ones. The
        // last row's numbers lie far outside the Quran, to pin how the seed wraps in 32 bits.
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("ayah");
        QTest::addColumn<int>("first");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<QString>("order");
        QTest::newRow("2:5:1") << 2 << 5 << 1 << quint32(2005052) << "bar";
        QTest::newRow("114:6:3") << 114 << 6 << 3 << quint32(114006399) << "bra";
        QTest::newRow("the seed wraps: 9999:9999:1") << 9999 << 9999 << 1 << quint32(1419184397) << "rab";
    }
    void theOptionOrderIsPinnedPerQuestion()
    {
        QFETCH(int, surah);
        QFETCH(int, ayah);
        QFETCH(int, first);
        QFETCH(quint32, seed);
        QFETCH(QString, order);
        // The seed is checked before the shuffle, so a failure tells which of the two changed.
        QCOMPARE(vocabOptionSeed(surah, ayah, first), seed);
        QStringList options{u"r"_qs, u"a"_qs, u"b"_qs};
        // The standard fixes the numbers std::mt19937 gives for a seed, so the order can be pinned
        // across platforms. It makes no such promise for std::shuffle, so swapping that in for
        // vocabShuffle could change the orders.
        std::mt19937 generator(seed);
        vocabShuffle(options, generator);
        QCOMPARE(options.join(u""), order);
    }

    // With a count of two, 2:7:3 is chosen over 2:6:2, which was answered right. With three, all
    // are in, and those after the missed one stand in mushaf order. A count above the number of
    // items gives them all, and 0 gives none.
    void aRoundAsksTheMissedFirstThenInMushafOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("round");
        QTest::newRow("two") << 2 << QStringList{u"2:5:1"_qs, u"2:7:3"_qs};
        QTest::newRow("three") << 3 << QStringList{u"2:5:1"_qs, u"2:6:2"_qs, u"2:7:3"_qs};
        QTest::newRow("more than held") << 10 << QStringList{u"2:5:1"_qs, u"2:6:2"_qs, u"2:7:3"_qs};
        QTest::newRow("none") << 0 << QStringList{};
    }
    void aRoundAsksTheMissedFirstThenInMushafOrder()
    {
        QFETCH(int, count);
        QFETCH(QStringList, round);
        // 0 is a missed word and 1 a known one. The 7 is neither, and the word is treated like one
        // never answered.
        const VocabMemory memory({{u"2:5:1"_qs, 0}, {u"2:6:2"_qs, 1}, {u"2:7:3"_qs, 7}});
        const QList<VocabItem> items{item(2, 5, 1), item(2, 6, 2), item(2, 7, 3)};
        // Each rank holds a single item here, so no seed may change the result.
        for (unsigned seed : {1u, 2u, 3u, 99u})
            QCOMPARE(ids(pickVocabRound(items, memory, count, std::mt19937(seed))), round);
    }

    // Of the twelve ayat, 4, 8 and 12 are stored as missed, 2, 6 and 10 as known, and the six odd
    // ones have no entry. A round of 5 takes the three missed and fills its last two places from
    // the odd ones.
    void missedWordsComeFirstAndNewOnesBeforeKnownOnes()
    {
        QHash<QString, int> entries;
        QList<VocabItem> items;
        for (int a = 1; a <= 12; ++a) {
            items.append(item(3, a, 1));
            if (a % 4 == 0)
                entries.insert(items.last().id(), 0);
            else if (a % 2 == 0)
                entries.insert(items.last().id(), 1);
        }
        const VocabMemory memory(entries);
        // Which two new words are chosen depends on the seed, so twenty seeds check the rule and
        // not one lucky draw.
        for (unsigned seed = 0; seed < 20; ++seed) {
            const QList<VocabItem> round = pickVocabRound(items, memory, 5, std::mt19937(seed));
            // The three missed (4, 8, 12) asked first; then two of the six never answered.
            QCOMPARE(ids(round.mid(0, 3)), (QStringList{u"3:4:1"_qs, u"3:8:1"_qs, u"3:12:1"_qs}));
            for (const VocabItem& i : round.mid(3))
                QVERIFY(i.question.ayah % 2 == 1);
            // The two are drawn at random but still asked in mushaf order.
            QVERIFY(VocabItem::compare(round[3], round[4]));
        }
    }

    void theMemoryIsReadFromItsStoredForm_data()
    {
        // An invalid QVariant stands for a key that was never stored, which becomes std::nullopt
        // below. Text that isn't a JSON object gives an empty memory, while a bad value inside an
        // object, such as "yes" or 1.5, drops only its own entry.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("entries");
        QTest::newRow("missing") << QVariant() << "";
        QTest::newRow("not JSON") << QVariant(u"{2:5:1"_qs) << "";
        QTest::newRow("not an object") << QVariant(u"[1,0]"_qs) << "";
        QTest::newRow("answers") << QVariant(u"{\"2:5:1\":0,\"2:6:2\":1}"_qs) << "2:5:1=0 2:6:2=1";
        QTest::newRow("one bad entry among good ones")
            << QVariant(u"{\"2:5:1\":0,\"2:6:2\":\"yes\",\"2:7:3\":1.5,\"2:8:1\":1}"_qs) << "2:5:1=0 2:8:1=1";
    }
    void theMemoryIsReadFromItsStoredForm()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, entries);
        const QHash<QString, int> got
            = VocabMemory::decode(stored.isValid() ? std::optional<QString>(stored.toString()) : std::nullopt);
        QStringList text;
        for (auto it = got.cbegin(); it != got.cend(); ++it)
            text << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
        // QHash has no fixed order, so the entries are sorted before they are compared as one
        // text.
        text.sort();
        QCOMPARE(text.join(u' '), entries);
    }

    // A record changes the memory in hand at once and then merges that one answer into what the
    // store holds at that time, not into what was loaded earlier.
    void anAnswerIsRecordedAtOnceAndStoredBesideTheOthers()
    {
        MemoryPreferenceStore store;
        store.setString(VocabMemory::kKey, u"{\"2:5:1\":0,\"2:6:2\":\"bad\"}"_qs);
        const auto open = [&store] { return storeOf(store); };
        QFuture<VocabMemory> loading = VocabMemory::load(open);
        QTRY_VERIFY(loading.isFinished());
        VocabMemory memory = loading.result();
        QVERIFY(memory.missed(item(2, 5, 1)));
        // Another screen stored an answer meanwhile: it stays.
        store.setString(VocabMemory::kKey, u"{\"2:5:1\":0,\"2:9:1\":1}"_qs);
        QFuture<void> saving = memory.record(item(2, 7, 3), false);
        // Checked before the saving is waited for: the round can rely on the new answer without
        // the store.
        QVERIFY(memory.missed(item(2, 7, 3)));
        QTRY_VERIFY(saving.isFinished());
        QCOMPARE(VocabMemory::decode(store.getString(VocabMemory::kKey)),
                 (QHash<QString, int>{{u"2:5:1"_qs, 0}, {u"2:9:1"_qs, 1}, {u"2:7:3"_qs, 0}}));
        // A second answer for the same word replaces the first, so a missed word turns from 0 to
        // 1.
        saving = memory.record(item(2, 7, 3), true);
        QCOMPARE(memory.entryOf(u"2:7:3"_qs), 1);
        QTRY_VERIFY(saving.isFinished());
        QCOMPARE(VocabMemory::decode(store.getString(VocabMemory::kKey)).value(u"2:7:3"_qs), 1);
        // Over a stored form that is not JSON, the next answer writes a one-entry object.
        store.setString(VocabMemory::kKey, u"nonsense"_qs);
        saving = memory.record(item(2, 5, 1), true);
        QTRY_VERIFY(saving.isFinished());
        // The memory in hand also knows 2:7:3, yet only 2:5:1 is written, because the object is
        // rebuilt from the stored text and the new answer alone.
        QCOMPARE(store.getString(VocabMemory::kKey), u"{\"2:5:1\":1}"_qs);
    }

    // Text that can't be used falls back to page:7, as do a missing number, a third part and the
    // count 8, which isn't accepted. An unknown kind with an accepted count keeps the count:
    // hizb:10 becomes page:10.
    void theLastChoiceIsReadFromItsText_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("choice");
        QTest::newRow("missing") << QVariant() << "page:7";
        QTest::newRow("page:8") << QVariant(u"page:8"_qs) << "page:7";
        QTest::newRow("juz alone") << QVariant(u"juz"_qs) << "page:7";
        QTest::newRow("ward:5:1") << QVariant(u"ward:5:1"_qs) << "page:7";
        QTest::newRow("hizb:10") << QVariant(u"hizb:10"_qs) << "page:10";
        QTest::newRow("juz:10") << QVariant(u"juz:10"_qs) << "juz:10";
        QTest::newRow("ward:5") << QVariant(u"ward:5"_qs) << "ward:5";
        QTest::newRow("page:seven") << QVariant(u"page:seven"_qs) << "page:7";
    }
    void theLastChoiceIsReadFromItsText()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, choice);
        const VocabLastChoice c
            = VocabLastChoice::parse(stored.isValid() ? std::optional<QString>(stored.toString()) : std::nullopt);
        QCOMPARE(c.text(), choice);
        // Writing a parsed choice and reading it again must give the same choice, so a corrected
        // value stays stable once stored.
        QCOMPARE(VocabLastChoice::parse(c.text()), c);
    }

    // Arabic counts 0, 1 and 2 with words of their own, 3 to 10 with the plural and 11 with the
    // singular, so the rows stand at each change of form.
    void theWordCountIsWrittenInWords_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "لا كلمات";
        QTest::newRow("1") << 1 << "كلمة واحدة";
        QTest::newRow("2") << 2 << "كلمتان";
        QTest::newRow("3") << 3 << "3 كلمات";
        QTest::newRow("10") << 10 << "10 كلمات";
        QTest::newRow("11") << 11 << "11 كلمة";
    }
    void theWordCountIsWrittenInWords()
    {
        QFETCH(int, n);
        QFETCH(QString, text);
        // Digits as the reader chose them.
        QCOMPARE(VocabCopy::words(n), formatNumerals(text));
    }

    void theTextsJoinTheirParts()
    {
        QCOMPARE(VocabCopy::pageDetail(u"البقرة"_qs, 50), formatNumerals(u"البقرة · الصفحة 50"_qs));
        // Without a surah name the separator goes too, so the text doesn't begin with a dot.
        QCOMPARE(VocabCopy::pageDetail(QString(), 50), formatNumerals(u"الصفحة 50"_qs));
        QCOMPARE(VocabCopy::progress(2, 7), formatNumerals(u"الكلمة 2 من 7"_qs));
        QCOMPARE(VocabCopy::review(3), formatNumerals(u"راجع ما أخطأت (3)"_qs));
        QCOMPARE(VocabCopy::wardSubtitle(u"الجزء الأول"_qs), u"وِردك اليوم · الجزء الأول"_qs);
    }
};

// No window is needed, but the QTRY checks above still rely on the core application's event loop.
QTEST_GUILESS_MAIN(TestVocabEngine)
#include "tst_vocab_engine.moc"
