// The memorisation group's rules and state: the counted places at 1, 2, 3, 10 and 11; the
// counting line for one place, three of three and three counted over two; the typed and
// printed words of a place across two ayahs, a clamped last word, marked words; the mnemonic
// halves; here at a place's last ayah; the state without the Quran text, with held verse
// reads replaced by a newer group, the same id kept, a failed verse skipped, the printed words
// once loaded, a failed printed load keeping the typed text, and a state gone before its read
// ends.

#include "core/numerals/numerals.h"
#include "data/study/study_content_repository.h"
#include "features/study/tanzil/tanzil_group_state.h"
#include "features/study/tanzil/tanzil_rules.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <memory>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// Each word carries its own position, counted from 1, so a wrong slice shows in the failure text:
// a count of 3 gives the stem with 1, 2 and 3. The digits stay ASCII whatever the numeral setting
// is.
QStringList numbered(const QString& stem, int count)
{
    QStringList words;
    for (int i = 1; i <= count; ++i)
        words << stem + QString::number(i);
    return words;
}

// A toWord of 0 means up to the end of toAyah. Each pair in words marks one word as (ayah, word),
// so {10, 5} is the fifth word of ayah 10.
TanzilPlace place(int surah, int fromAyah, int fromWord, int toAyah, int toWord, QList<std::pair<int, int>> words = {})
{
    return TanzilPlace{surah, fromAyah, fromWord, toAyah, toWord, std::move(words)};
}

// The count n is passed apart from the places, so a test can make it differ from the length of the
// list, as "three over two" does.
TanzilGroup group(int id, int n, QList<TanzilPlace> places, std::optional<QString> b = std::nullopt)
{
    return TanzilGroup{id, n, std::move(b), std::move(places)};
}

// Verse reads the test finishes when it likes.
struct HeldQuran
{
    // QPromise can only be moved, so it is held through a shared pointer to fit in the hash, and
    // verse() can keep a reference of its own while it returns the future.
    QHash<std::pair<int, int>, std::shared_ptr<QPromise<std::optional<VerseModel>>>> held;
    // Grows with each verse request and is not cut back when one is answered, so its size tells
    // how many reads were started and its order tells which came first.
    QList<std::pair<int, int>> asked;
    // A verse listed here ends in an exception when answer() is called for it, so it must be added
    // before that call.
    QSet<std::pair<int, int>> failing;
    bool printedFails = false;
    QSet<std::pair<int, int>> printed;

    // The functions keep a pointer to this object, so it has to outlive the state that holds them;
    // the tests declare it first for that reason. The surah list and the printed load are finished
    // before they are returned, and only the verse reads wait for answer().
    TanzilGroupState::Ports ports()
    {
        TanzilGroupState::Ports p;
        p.surahs = [] {
            QPromise<QList<SurahModel>> promise;
            promise.start();
            promise.addResult(QList<SurahModel>{SurahModel{.num = 2, .nameAr = u"البقرة"_s}, SurahModel{.num = 3, .nameAr = u"آل عمران"_s}});
            promise.finish();
            return promise.future();
        };
        p.verse = [this](int surah, int ayah) {
            asked << std::pair{surah, ayah};
            auto promise = std::make_shared<QPromise<std::optional<VerseModel>>>();
            promise->start();
            // Asking for the same ayah again before its answer would replace the held promise, and
            // a promise destroyed before its finish cancels its future.
            held.insert({surah, ayah}, promise);
            return promise->future();
        };
        p.loadPrinted = [this](int surah, int ayah) {
            QPromise<void> promise;
            promise.start();
            // A failed load leaves the ayah out of printed, so printedKnown keeps answering false
            // for it.
            if (printedFails)
                promise.setException(std::make_exception_ptr(std::runtime_error("page")));
            else
                printed.insert({surah, ayah});
            promise.finish();
            return promise.future();
        };
        p.printedKnown = [this](int surah, int ayah) { return printed.contains({surah, ayah}); };
        return p;
    }

    // Finishes the one read asked for (surah, ayah), with words "w<n>" of the given count.
    void answer(int surah, int ayah, int count)
    {
        // take() removes the promise, so each request can be answered once. When none is held,
        // QVERIFY marks the test as failed but returns only from this helper, and the calling test
        // goes on.
        const auto promise = held.take({surah, ayah});
        QVERIFY(promise);
        if (failing.contains({surah, ayah})) {
            promise->setException(std::make_exception_ptr(std::runtime_error("verse")));
        } else {
            promise->addResult(VerseModel{surah, ayah, numbered(u"و"_s, count).join(u' '), std::nullopt});
        }
        promise->finish();
        // The state may hear of the finished read through the event loop, and a handler may post
        // more events. The second round gives those a chance to arrive before the caller compares.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

} // namespace

class TestTanzilGroup : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row, because countLine() and snippet() turn Eastern
    // digits on and don't turn them off.
    void init() { setNumeralsUseEastern(false); }

    void placesText_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        // The rows stand where the Arabic wording changes: one and two are written without a
        // digit, 3 and 10 are the two ends of the plural, and 11 goes back to a singular noun.
        QTest::newRow("1") << 1 << u"موضع واحد"_s;
        QTest::newRow("2") << 2 << u"موضعين"_s;
        QTest::newRow("3") << 3 << u"3 مواضع"_s;
        QTest::newRow("10") << 10 << u"10 مواضع"_s;
        QTest::newRow("11") << 11 << u"11 موضعًا"_s;
    }
    void placesText()
    {
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(tanzilPlacesText(n), expected);
    }

    void countLine_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one place") << 1 << 1 << u"غريبة"_s << u"لا تأتي إلا في هذا الموضع"_s;
        QTest::newRow("three of three") << 3 << 3 << u"تنزيلة ٣"_s << u"تأتي في ٣ مواضع"_s;
        // Two places are listed against a count of 3, so the line gives the number as the sheikhs'
        // count and no longer says that the phrase comes in 3 places.
        QTest::newRow("three over two") << 3 << 2 << u"تنزيلة ٣"_s << u"يعدّها المشايخ ٣ مواضع"_s;
    }
    void countLine()
    {
        QFETCH(int, n);
        QFETCH(int, places);
        QFETCH(QString, title);
        QFETCH(QString, expected);
        // Set before the state gets its group, as the expected title and line are written with ٣.
        setNumeralsUseEastern(true);
        QList<TanzilPlace> list;
        for (int i = 0; i < places; ++i)
            list << place(2, i + 1, 1, i + 1, 0);
        // Without any ports no verse can be read, which is enough here because the title and the
        // counting line come from the group alone.
        TanzilGroupState state(TanzilGroupState::Ports{});
        state.setGroup(group(4, n, list).toMap());
        QCOMPARE(state.title(), title);
        QCOMPARE(state.countLine(), expected);
    }

    // In the first row the place starts at word 4, so "…" stands for the words before it. Words 4
    // to 6 of ayah 10 follow with the ayah's sign, then words 1 and 2 of the five in ayah 11, and
    // a last "…" for the three left out.
    void snippet_data()
    {
        QTest::addColumn<int>("fromWord");
        QTest::addColumn<int>("toWord");
        QTest::addColumn<int>("wordsOf11");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        // Ayah 10 has six words.
        QTest::newRow("word 4 of 10 to word 2 of 11")
            << 4 << 2 << 5 << u"… ا4 [ا5] ا6 ﴿١٠﴾ ب1 [ب2] …"_s << u"…"_s;
        // Word 9 is asked for but ayah 11 has three, so the end becomes 3. Nothing is left out
        // then, and there is no closing "…".
        QTest::newRow("last word clamped") << 4 << 9 << 3 << u"… ا4 [ا5] ا6 ﴿١٠﴾ ب1 [ب2] ب3 "_s << QString();
        QTest::newRow("to the end") << 1 << 0 << 2 << u"ا1 ا2 ا3 ا4 [ا5] ا6 ﴿١٠﴾ ب1 [ب2] "_s << QString();
    }
    void snippet()
    {
        QFETCH(int, fromWord);
        QFETCH(int, toWord);
        QFETCH(int, wordsOf11);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        setNumeralsUseEastern(true);
        // The mark {12, 1} lies beyond the place's last ayah and must not show up in either form
        // of the result.
        const TanzilPlace p = place(2, 10, fromWord, 11, toWord, {{10, 5}, {11, 2}, {12, 1}});
        const TanzilAyahWords words{{{2, 10}, numbered(u"ا"_s, 6)}, {{2, 11}, numbered(u"ب"_s, wordsOf11)}};
        // Brackets are put around the highlighted runs, so that one string comparison checks the
        // words, their order and the marks together.
        QString shown;
        for (const TanzilRun& run : tanzilSnippet(p, words))
            shown += run.highlight ? u"["_s + run.text + u"]"_s : run.text;
        QCOMPARE(shown, typed);

        // The same place, now as one word range for each ayah. Both forms have to agree on where
        // the place starts, ends and is cut.
        const QList<TanzilPrintedAyah> printed = tanzilPrintedAyahs(p, words);
        QCOMPARE(printed.size(), 2);
        QCOMPARE(printed[0].fromWord, fromWord);
        // The place goes on into ayah 11, so its part of ayah 10 runs to that ayah's sixth and
        // last word, whatever toWord says.
        QCOMPARE(printed[0].toWord, 6);
        QCOMPARE(printed[0].before, fromWord > 1 ? u"…"_s : QString());
        QCOMPARE(printed[0].after, u"﴿١٠﴾"_s);
        QCOMPARE(printed[0].highlighted, QList<int>{5});
        QCOMPARE(printed[1].fromWord, 1);
        // The expected end by row: 2 stays 2 with five words, 9 becomes 3 with three words, and 0
        // becomes 2, the whole length of the ayah.
        QCOMPARE(printed[1].toWord, toWord == 0 ? wordsOf11 : std::min(toWord, wordsOf11));
        // Ayah 11 follows straight on from ayah 10 within the place, so no "…" stands before it.
        QCOMPARE(printed[1].before, QString());
        QCOMPARE(printed[1].after, after);
        QCOMPARE(printed[1].highlighted, QList<int>{2});
    }

    void unreadAyahAddsNothing()
    {
        // The place covers ayahs 10 to 12, but the words below have no entry for 11. It is passed
        // over without a sign of a gap, and the two others are still shown.
        const TanzilPlace p = place(2, 10, 2, 12, 1);
        const TanzilAyahWords words{{{2, 10}, numbered(u"ا"_s, 3)}, {{2, 12}, numbered(u"ج"_s, 2)}};
        QCOMPARE(tanzilSnippetText(tanzilSnippet(p, words)), u"… ا2 ا3 ﴿10﴾ ج1 …"_s);
        QCOMPARE(tanzilPrintedAyahs(p, words).size(), 2);
        // With no ayah read the result is empty, not a lone "…".
        QVERIFY(tanzilSnippet(p, {}).isEmpty());
    }

    void mnemonic()
    {
        // Three stars become the same four spaces whether or not spaces stood around them. Lines
        // of white space are dropped, and a line without stars is kept whole.
        QCOMPARE(tanzilMnemonicLines(u"أول  ***  ثان\n   \n\nثالث***رابع\nخامس"_s),
                 (QStringList{u"أول    ثان"_s, u"ثالث    رابع"_s, u"خامس"_s}));
        QVERIFY(tanzilMnemonicLines(std::nullopt).isEmpty());
    }

    void here_data()
    {
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("ayah");
        QTest::addColumn<bool>("here");
        QTest::newRow("first ayah") << 2 << 10 << true;
        QTest::newRow("last ayah") << 2 << 12 << true;
        QTest::newRow("after") << 2 << 13 << false;
        // Ayah 11 is inside the range 10 to 12, so only the comparison of the surah can turn this
        // row down.
        QTest::newRow("another surah") << 3 << 11 << false;
    }
    void here()
    {
        QFETCH(int, surah);
        QFETCH(int, ayah);
        QFETCH(bool, here);
        QCOMPARE(tanzilPlaceIsHere(place(2, 10, 1, 12, 0), surah, ayah), here);
    }

    void groupMap()
    {
        const TanzilGroup g = group(9, 2, {place(2, 10, 4, 11, 2, {{10, 5}}), place(3, 7, 1, 7, 0)}, u"أ***ب"_s);
        QCOMPARE(TanzilGroup::fromMap(g.toMap()), g);
        // A group without b gets std::nullopt back from the map, not an empty string.
        QCOMPARE(TanzilGroup::fromMap(group(1, 1, {}).toMap()).b, std::nullopt);
    }

    void withoutTheQuranText()
    {
        TanzilGroupState state(TanzilGroupState::Ports{});
        state.setGroup(group(4, 2, {place(2, 10, 1, 10, 0), place(3, 7, 1, 7, 0)}).toMap());
        QCOMPARE(state.reads(), 0);
        const QVariantList places = state.places();
        QCOMPARE(places.size(), 2);
        // With no port for the surah list the heading falls back to the surah's number. Compare
        // aNewerGroupWins(), where the name is known.
        QCOMPARE(places[0].toMap()[u"heading"_s].toString(), u"2 · 10"_s);
        QCOMPARE(places[0].toMap()[u"plain"_s].toString(), QString());
        QVERIFY(places[0].toMap()[u"printed"_s].toList().isEmpty());
    }

    void aNewerGroupWins()
    {
        HeldQuran quran;
        TanzilGroupState state(quran.ports());
        state.setGroup(group(1, 2, {place(2, 10, 1, 10, 0), place(2, 20, 1, 20, 0)}).toMap());
        // The group has two places, yet only the first verse has been asked for; the second waits
        // for the first answer.
        QCOMPARE(quran.asked, (QList<std::pair<int, int>>{{2, 10}}));
        // The verses are read one after another.
        quran.answer(2, 10, 3);
        QCOMPARE(quran.asked.size(), 2);

        // Another group while the first still reads: the first's last verse comes after.
        state.setGroup(group(2, 1, {place(3, 7, 1, 7, 0)}).toMap());
        quran.answer(3, 7, 2);
        // This read belongs to the group that was replaced. Its answer must add no words and must
        // not start another read.
        quran.answer(2, 20, 4);
        // Only 3:7 is held: the words of 2:10, read for the first group, went when the second was
        // set.
        QCOMPARE(state.words().keys(), (QList<std::pair<int, int>>{{3, 7}}));
        QCOMPARE(state.places()[0].toMap()[u"heading"_s].toString(), u"آل عمران · 7"_s);
        // The three requests are 2:10, 2:20 and 3:7.
        QCOMPARE(quran.asked.size(), 3);

        // The same id keeps what was read.
        state.setGroup(group(2, 1, {place(3, 7, 1, 7, 0)}).toMap());
        // Had the same id started the group over, 3:7 would have been asked again and the list of
        // requests would hold four.
        QCOMPARE(state.reads(), 2);
        QCOMPARE(quran.asked.size(), 3);
    }

    // The view and its state may go while a verse is still being read (a tray closed as its
    // card builds): the read's end then does nothing.
    void aStateGoneBeforeItsReadEnds_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("read") << false;
        QTest::newRow("failed") << true;
    }
    void aStateGoneBeforeItsReadEnds()
    {
        QFETCH(bool, fails);
        HeldQuran quran;
        if (fails)
            quran.failing.insert({2, 10});
        auto state = std::make_unique<TanzilGroupState>(quran.ports());
        state->setGroup(group(1, 2, {place(2, 10, 1, 10, 0), place(2, 20, 1, 20, 0)}).toMap());
        QCOMPARE(quran.asked.size(), 1);
        // The promise for 2:10 lives on in quran.held, so the next line finishes a read whose
        // receiver is gone.
        state.reset();
        quran.answer(2, 10, 3);
        // A state still at work would have gone on to 2:20 and made this 2, even after a failed
        // verse.
        QCOMPARE(quran.asked.size(), 1);
    }

    void printedWordsOnceLoaded_data()
    {
        QTest::addColumn<bool>("printedFails");
        QTest::addColumn<bool>("failingVerse");
        QTest::newRow("loaded") << false << false;
        QTest::newRow("a page fails") << true << false;
        QTest::newRow("a verse fails") << false << true;
    }
    void printedWordsOnceLoaded()
    {
        QFETCH(bool, printedFails);
        QFETCH(bool, failingVerse);
        HeldQuran quran;
        quran.printedFails = printedFails;
        if (failingVerse)
            quran.failing.insert({2, 11});
        TanzilGroupState state(quran.ports());
        // Surah 2, ayah 11 is the last ayah of the place below, so the place counts as here in all
        // three rows, even when that verse fails to load.
        state.setHereSurah(2);
        state.setHereAyah(11);
        state.setGroup(group(5, 1, {place(2, 10, 2, 11, 1, {{11, 1}})}).toMap());
        // Made after setGroup(), so it counts only the changes brought by the two answers below.
        QSignalSpy changed(&state, &TanzilGroupState::placesChanged);
        quran.answer(2, 10, 3);
        quran.answer(2, 11, 2);
        const QVariantMap p = state.places()[0].toMap();
        QVERIFY(p[u"here"_s].toBool());
        const QVariantList printed = p[u"printed"_s].toList();
        if (printedFails) {
            // One change for the typed text, and no second one, because no printed words came.
            QCOMPARE(changed.size(), 1);
            QVERIFY(printed.isEmpty());
            // The plain text carries no marks. The brackets only show the reader where the marked
            // word is and are taken out before the comparison.
            QCOMPARE(p[u"plain"_s].toString(), u"… و2 و3 ﴿10﴾ [و1] …"_s.remove(u'[').remove(u']'));
            return;
        }
        // Two changes: the typed text comes first, then the printed words take their place once
        // they have loaded.
        QCOMPARE(changed.size(), 2);
        // A failed verse is skipped, not fatal: ayah 10 is still shown, and it is then the last
        // entry as well.
        QCOMPARE(printed.size(), failingVerse ? 1 : 2);
        const QVariantMap last = printed.last().toMap();
        QCOMPARE(last[u"ayah"_s].toInt(), failingVerse ? 10 : 11);
        if (!failingVerse) {
            QCOMPARE(last[u"toWord"_s].toInt(), 1);
            QCOMPARE(last[u"after"_s].toString(), u"…"_s);
            QCOMPARE(last[u"highlighted"_s].toList(), QVariantList{1});
        }
    }
};

// No window is needed, but a QCoreApplication is, since answer() relies on its events.
QTEST_GUILESS_MAIN(TestTanzilGroup)
#include "tst_tanzil_group.moc"
