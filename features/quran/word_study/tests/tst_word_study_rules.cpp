// The word study card's pure rules: the consonant skeleton, the clip around a selection
// (microsecond durations, neighbours' thirds, never before 0, never into the selection), and
// the printed word painter's fitting (nothing for no words or words without ink).

#include "features/quran/word_study/printed_word_painter.h"
#include "features/quran/word_study/word_study_rules.h"
#include "word_study_test_world.h"

#include <QtTest/QTest>

using namespace sq;
using namespace std::chrono_literals;
using std::chrono::microseconds;

// Lets a QTest data column carry an optional clip word. The macro has to stand at global scope,
// hence the fully qualified name.
Q_DECLARE_METATYPE(std::optional<sq::ClipWord>)

class TestWordStudyRules : public QObject
{
    Q_OBJECT

private slots:
    void skeleton_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("skeleton");
        // Both alefs and all marks go, leaving three letters.
        QTest::newRow("qalu") << QStringLiteral("قَالُوٓا۟") << QStringLiteral("قلو");
        // The opening alef wasla and the small alef go, the waw stays, and the taa marbuta becomes
        // a haa.
        QTest::newRow("salah") << QStringLiteral("ٱلصَّلَوٰةَ") << QStringLiteral("لصلوه");
        // A final alef maqsura is dropped like the other alefs.
        QTest::newRow("musa") << QStringLiteral("مُوسَىٰ") << QStringLiteral("موس");
        // The hamza goes together with the waw that carries it, while the long waw later in the
        // word stays.
        QTest::newRow("yuminun") << QStringLiteral("يُؤْمِنُونَ") << QStringLiteral("يمنون");
        // Spellings from different sources have to meet: the Farsi yaa becomes the Arabic one and
        // the tatweel disappears.
        QTest::newRow("farsi yaa and tatweel") << QStringLiteral("فیـه") << QStringLiteral("فيه");
        QTest::newRow("empty") << QString() << QString();
    }
    void skeleton()
    {
        QFETCH(QString, word);
        QFETCH(QString, skeleton);
        QCOMPARE(wordSkeleton(word), skeleton);
    }

    void clipSpan_data()
    {
        // All columns are in microseconds. Selections without a neighbour show the plain margins:
        // 180,000 before the start and 300,000 after the end.
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<std::optional<ClipWord>>("previous");
        QTest::addColumn<std::optional<ClipWord>>("next");
        QTest::addColumn<qint64>("clipStart");
        QTest::addColumn<qint64>("clipEnd");
        const std::optional<ClipWord> none;
        // 10,000,000 - 180,000 = 9,820,000 and 10,600,000 + 300,000 = 10,900,000.
        QTest::newRow("no neighbours") << qint64(10'000'000) << qint64(10'600'000) << none << none
                                       << qint64(9'820'000) << qint64(10'900'000);
        // The previous word lasts 300,000, so its last third begins at 9,990,000 - 100,000 =
        // 9,890,000. That is later than 9,820,000 and wins.
        QTest::newRow("previous third") << qint64(10'000'000) << qint64(10'600'000)
                                        << std::optional<ClipWord>(ClipWord{9'690'000us, 9'990'000us}) << none
                                        << qint64(9'890'000) << qint64(10'900'000);
        // The first third of the next word ends at 10,650,000 + 100,000 = 10,750,000, earlier than
        // 10,900,000, so the clip stops there.
        QTest::newRow("next third") << qint64(10'000'000) << qint64(10'600'000) << none
                                    << std::optional<ClipWord>(ClipWord{10'650'000us, 10'950'000us})
                                    << qint64(9'820'000) << qint64(10'750'000);
        // The previous word overlaps the selection: its last third begins at about 10,166,667,
        // inside the selection, so the clip starts at the selection's own start and cuts nothing
        // off.
        QTest::newRow("previous third after the start") << qint64(10'000'000) << qint64(10'600'000)
                                                        << std::optional<ClipWord>(ClipWord{9'900'000us, 10'300'000us})
                                                        << none << qint64(10'000'000) << qint64(10'900'000);
        // 100,000 - 180,000 would be negative, so the clip starts at 0; the end still gets its
        // full margin.
        QTest::newRow("start clamped at 0") << qint64(100'000) << qint64(400'000) << none << none << qint64(0)
                                            << qint64(700'000);
        // The next word's first third ends at 10,300,000, before the selection does, so the clip
        // keeps the selection's own end of 10,600,000.
        QTest::newRow("next third before the end") << qint64(10'000'000) << qint64(10'600'000) << none
                                                   << std::optional<ClipWord>(ClipWord{10'200'000us, 10'500'000us})
                                                   << qint64(9'820'000) << qint64(10'600'000);
        // A third of 1 µs rounds to 0, of 2 µs to 1.
        QTest::newRow("thirds rounded") << qint64(1'000'000) << qint64(2'000'000)
                                        << std::optional<ClipWord>(ClipWord{999'000us, 999'002us})
                                        << std::optional<ClipWord>(ClipWord{2'000'001us, 2'000'002us})
                                        << qint64(999'001) << qint64(2'000'001);
    }
    void clipSpan()
    {
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        QFETCH(std::optional<ClipWord>, previous);
        QFETCH(std::optional<ClipWord>, next);
        QFETCH(qint64, clipStart);
        QFETCH(qint64, clipEnd);
        const auto [s, e] = wordClipSpan(microseconds(start), microseconds(end), previous, next);
        QCOMPARE(s.count(), clipStart);
        QCOMPARE(e.count(), clipEnd);
    }

    void painterDrawsNothingWithoutInk()
    {
        PrintedWordPainter::Inputs inputs;
        inputs.index = testing::studyWordIndex();
        inputs.colour = Qt::black;
        // An index is set but no word is selected.
        QVERIFY(PrintedWordPainter::wordsPath(inputs, QSizeF(300, 84)).isEmpty());
        inputs.words = {0, 1};
        // The counterpart of the empty cases: the same index draws something once words are
        // chosen, so the emptiness elsewhere is not a fault of the setup.
        QVERIFY(!PrintedWordPainter::wordsPath(inputs, QSizeF(300, 84)).isEmpty());

        inputs.index = testing::studyWordIndex(/*inkless=*/true);
        QVERIFY(PrintedWordPainter::wordsPath(inputs, QSizeF(300, 84)).isEmpty());
        // The index may be null, and the painter then gives an empty path.
        inputs.index.reset();
        QVERIFY(PrintedWordPainter::wordsPath(inputs, QSizeF(300, 84)).isEmpty());
    }

    void painterFitsAndCentresTheUnion()
    {
        PrintedWordPainter::Inputs inputs;
        inputs.index = testing::studyWordIndex();
        inputs.words = {0, 1}; // two boxes 80 × 60, 20 apart: a union 180 × 60
        inputs.colour = Qt::black;
        // The smaller of the two scales has to win: fitting by width, 300 / 180, would make the
        // words 100 high in a box of 84.
        const QRectF bounds = PrintedWordPainter::wordsPath(inputs, QSizeF(300, 84)).boundingRect();
        // Fitted by height (84 / 60 = 1.4): 252 wide, centred.
        QCOMPARE(qRound(bounds.height()), 84);
        QCOMPARE(qRound(bounds.width()), 252);
        // The free width is shared equally: (300 - 252) / 2 = 24.
        QCOMPARE(qRound(bounds.left()), 24);
        QCOMPARE(qRound(bounds.top()), 0);
    }

    void painterRepaintsOnlyOnItsInputs()
    {
        PrintedWordPainter::Inputs a;
        a.index = testing::studyWordIndex();
        a.words = {0};
        a.colour = Qt::black;
        // The copy shares the same index object, so nothing differs yet.
        PrintedWordPainter::Inputs b = a;
        QVERIFY(!PrintedWordPainter::shouldRepaint(a, b));
        b.words = {0, 1};
        QVERIFY(PrintedWordPainter::shouldRepaint(a, b));
        // Back to equal inputs, so that each check changes exactly one of them.
        b = a;
        b.index = testing::studyWordIndex(); // equal content, another object
        QVERIFY(PrintedWordPainter::shouldRepaint(a, b));
        b = a;
        b.colour = Qt::red;
        QVERIFY(PrintedWordPainter::shouldRepaint(a, b));
    }
};

QTEST_MAIN(TestWordStudyRules)
#include "tst_word_study_rules.moc"
