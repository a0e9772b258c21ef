// The single printed word and the word strip over the test world: the word drawn at once when
// its ayah is resolved, an empty box of its final size while it loads, the fallback for a word
// the ayah does not have, the leading waw left out only when there is one; the strip's
// ellipses, selection colours and the words moving onto their printed baselines once loaded;
// the words a list will show cut ahead as its ayah ink and words row paint them.

#include "core/theme/app_colors.h"
#include "features/quran/printed/views/mushaf_ayah_line_model.h"
#include "features/quran/printed/views/printed_ayah_ink.h"
#include "features/quran/printed/views/printed_ayah_layout.h"
#include "features/quran/printed/views/printed_cut_ahead.h"
#include "features/quran/printed/views/printed_words_row.h"
#include "features/quran/printed/views/printed_row_geometry.h"
#include "features/quran/printed/views/printed_word_state.h"
#include "features/quran/printed/views/tests/printed_views_world.h"

#include <QtCore/QPromise>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::testing;

namespace {

std::unique_ptr<PrintedWordState> wordOf(int surah, int ayah, int word, bool dropWaw = false)
{
    auto state = std::make_unique<PrintedWordState>();
    state->classBegin();
    state->setSurah(surah);
    state->setAyah(ayah);
    state->setWord(word);
    state->setSize(60);
    state->setDropWaw(dropWaw);
    state->componentComplete();
    return state;
}

std::unique_ptr<MushafAyahLineModel> stripOf(const MushafWordIndexPtr& index, const QList<int>& words,
                                             int wordCount, double stretch = 1)
{
    auto model = std::make_unique<MushafAyahLineModel>();
    model->classBegin();
    model->setWordIndex(index);
    model->setWords(words);
    model->setWordCount(wordCount);
    model->setStretch(stretch);
    model->setAccent(QColor(0xc8, 0xa0, 0x40));
    model->componentComplete();
    return model;
}

} // namespace

class TestPrintedWordViews : public QObject
{
    Q_OBJECT

    PrintedViewsFixture m_world;

    MushafWordIndexPtr indexOfPage(int surah, int ayah, int page)
    {
        if (!m_world.resolve(surah, ayah))
            return nullptr;
        for (const PrintedAyahWord& entry : *PrintedAyahSource::peek(surah, ayah))
            if (entry.index->words().page == page)
                return entry.index;
        return nullptr;
    }

private slots:
    void init() { m_world.init(); }
    void cleanup() { m_world.cleanup(); }

    void resolvedWordDrawsAtOnceWithoutFading()
    {
        QVERIFY(m_world.resolve(5, 1));
        const auto state = wordOf(5, 1, 2);
        QCOMPARE(state->mode(), int(PrintedWordState::Printed));
        QVERIFY(!state->fade());
        QCOMPARE(state->position(), 1);
        QCOMPARE(state->width(), 0.1 * 3904 * 60 / 353);
        QCOMPARE(state->baselineAt(), 225.92 / 5504);
        // No table: the baseline is the centre of the word's ink line.
        QCOMPARE(state->base(), 0.125);
    }

    void dropWawWithoutALeadingWawLeavesNothingOut()
    {
        QVERIFY(m_world.resolve(5, 1));
        const auto plain = wordOf(5, 1, 1);
        const auto dropped = wordOf(5, 1, 1, true);
        QVERIFY(dropped->skip().isEmpty());
        QCOMPARE(dropped->anchor(), plain->anchor());
        QCOMPARE(dropped->width(), plain->width());
    }

    void wordTheAyahDoesNotHaveShowsTheFallback_data()
    {
        QTest::addColumn<int>("word");
        QTest::newRow("past the end") << 4;
        QTest::newRow("zero") << 0;
    }
    void wordTheAyahDoesNotHaveShowsTheFallback()
    {
        QFETCH(int, word);
        QVERIFY(m_world.resolve(5, 1));
        QCOMPARE(wordOf(5, 1, word)->mode(), int(PrintedWordState::Fallback));
    }

    void loadingWordKeepsAnEmptyBoxThenFadesIn()
    {
        m_world.useTable();
        const auto state = wordOf(6, 1, 3);
        QCOMPARE(state->mode(), int(PrintedWordState::Empty));
        const double width = state->width();
        QVERIFY(width > 0);
        m_world.services->releaseInk(6);
        QTRY_COMPARE(state->mode(), int(PrintedWordState::Printed));
        QVERIFY(state->fade());
        QVERIFY(qAbs(state->width() - width) < 0.5);
    }

    // Cut ahead, the words are held as the cards' painters will ask for them: every word of
    // the printed ayah at its size, and the row's words at theirs with what the row leaves out.
    void wordsCutAheadAreThoseTheCardsPaint_data()
    {
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("ayah");
        QTest::addColumn<QList<int>>("rowWords");
        QTest::addColumn<double>("ayahSize");
        QTest::addColumn<bool>("rowPrinted");
        QTest::newRow("one page") << 5 << 1 << QList<int>{2} << 30.0 << true;
        QTest::newRow("across two pages") << 200 << 1 << QList<int>{1, 3} << 30.0 << true;
        QTest::newRow("a row word the ayah lacks") << 5 << 1 << QList<int>{2, 4} << 30.0 << false;
        QTest::newRow("the row's words only") << 200 << 1 << QList<int>{2} << 0.0 << true;
    }
    void wordsCutAheadAreThoseTheCardsPaint()
    {
        QFETCH(int, surah);
        QFETCH(int, ayah);
        QFETCH(QList<int>, rowWords);
        QFETCH(double, ayahSize);
        QFETCH(bool, rowPrinted);
        constexpr double kRowSize = 24;
        QVERIFY(m_world.resolve(surah, ayah));
        // What the ayah's ink paints at 30 and a words row at 24.
        auto layout = std::make_unique<PrintedAyahLayout>();
        layout->classBegin();
        layout->setSurah(surah);
        layout->setAyah(ayah);
        layout->setSize(30);
        layout->setAvailableWidth(1000);
        layout->componentComplete();
        QList<PrintedWordItem::Inputs> ayahInputs;
        for (const PrintedAyahInk::Word& word : PrintedAyahInk::wordsOf(*layout, Qt::black, {}))
            ayahInputs.append(word.inputs);
        QVERIFY(ayahInputs.size() >= 3);
        PrintedWordsRow row;
        QQmlParserStatus& made = row; // as the engine makes it
        made.classBegin();
        row.setSurah(surah);
        row.setAyah(ayah);
        row.setWords(rowWords);
        row.setSize(kRowSize);
        made.componentComplete();
        QCOMPARE(row.printed(), rowPrinted);
        QList<PrintedWordItem::Inputs> rowInputs;
        for (const PrintedWordsRow::Piece& piece : row.pieces())
            if (!piece.separator)
                rowInputs.append(piece.inputs);
        QCOMPARE(rowInputs.isEmpty(), !rowPrinted);
        const QList<PrintedWordPaths::Request> ayahWords = PrintedWordItem::requestsFor(ayahInputs, {}, 0);
        const QList<PrintedWordPaths::Request> rowPieces = PrintedWordItem::requestsFor(rowInputs, {}, 0);
        // Nothing held before (the row's own painting asked for its words).
        PrintedWordPaths::shared().clear();
        QVERIFY(!PrintedWordPaths::shared().ready(ayahWords));

        PrintedCutAhead::cut({{surah, ayah, rowWords}}, ayahSize, kRowSize);
        PrintedWordPaths::shared().waitForPrepared();
        QCOMPARE(PrintedWordPaths::shared().ready(ayahWords), ayahSize > 0);
        QVERIFY(PrintedWordPaths::shared().ready(rowPieces));
        const PrintedWordPaths::Stats stats = PrintedWordPaths::shared().stats();
        QCOMPARE(stats.builds, 0);
        QCOMPARE(stats.later, stats.prepared);
        QCOMPARE(stats.fills, 0);
    }

    // An ayah not loaded yet is cut once its words come.
    void anAyahStillLoadingIsCutOnceItComes()
    {
        m_world.services->holdInk = true;
        PrintedWordPaths::shared().clear();
        PrintedCutAhead::cut({{6, 1, {}}}, 30, 24);
        QVERIFY(!PrintedAyahSource::known(6, 1));
        m_world.services->releaseInk(6);
        QTRY_VERIFY(PrintedAyahSource::known(6, 1));
        QTRY_VERIFY(PrintedWordPaths::shared().stats().later > 0);
    }

    void stripEllipsesFollowTheAyahAcrossPages()
    {
        // Ayah 200:1 has words 1-2 on page 50 and word 3 on page 51.
        const MushafWordIndexPtr first = indexOfPage(200, 1, 50);
        const MushafWordIndexPtr second = indexOfPage(200, 1, 51);
        QVERIFY(first && second);
        const auto before = stripOf(first, first->wordsOfAyah(200, 1), 3);
        QVERIFY(!before->continuesBefore());
        QVERIFY(before->continuesAfter());
        const auto after = stripOf(second, second->wordsOfAyah(200, 1), 3);
        QVERIFY(after->continuesBefore());
        QVERIFY(!after->continuesAfter());
    }

    void stripSelectionTakesTheLegibleAccent()
    {
        const MushafWordIndexPtr index = indexOfPage(5, 1, 5);
        QVERIFY(index);
        const auto strip = stripOf(index, index->wordsOfAyah(5, 1), 3);
        const QList<int> words = index->wordsOfAyah(5, 1);
        strip->setSelected({words[1]});
        QCOMPARE(strip->placed().size(), 3);
        QVERIFY(!strip->placed()[0].selected);
        QVERIFY(strip->placed()[1].selected);
        QCOMPARE(strip->selectedStart(), strip->placed()[1].x);
        // The first word starts at the strip's right edge.
        QCOMPARE(strip->placed()[0].x + strip->placed()[0].width, strip->lineWidth());
        const QColor card = AppColors::current().card();
        QVERIFY(strip->selectedColor().isValid());
        QCOMPARE(strip->textColor(), QColor::fromRgba(0xFF1F1B14u));
        strip->setDark(true);
        QCOMPARE(strip->textColor(), QColor::fromRgba(0xFFEFE9DCu));
        Q_UNUSED(card);
    }

    void stripStretchOfZeroOrLessBehavesAsOne_data()
    {
        QTest::addColumn<double>("stretch");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -1.5;
    }
    void stripStretchOfZeroOrLessBehavesAsOne()
    {
        QFETCH(double, stretch);
        const MushafWordIndexPtr index = indexOfPage(5, 1, 5);
        QVERIFY(index);
        const auto one = stripOf(index, index->wordsOfAyah(5, 1), 3, 1);
        const auto other = stripOf(index, index->wordsOfAyah(5, 1), 3, stretch);
        QCOMPARE(other->lineWidth(), one->lineWidth());
        QCOMPARE(other->horizontalScale(), one->horizontalScale());
        const auto taller = stripOf(index, index->wordsOfAyah(5, 1), 3, 2);
        QVERIFY(qAbs(taller->lineWidth() - one->lineWidth() / 2) < 1e-9);
    }

    void stripWordsMoveOntoTheirPrintedBaselinesOnceLoaded()
    {
        const MushafWordIndexPtr index = indexOfPage(5, 1, 5);
        QVERIFY(index);
        // The table is held back: before it loads the words sit on their ink line centre.
        auto table = std::make_shared<QPromise<PrintedBaselineTablePtr>>();
        table->start();
        PrintedBaselines::resetForTesting([table] { return table->future(); });
        const auto strip = stripOf(index, index->wordsOfAyah(5, 1), 3);
        QCOMPARE(strip->placed()[0].base, 0.125);
        table->addResult(PrintedBaselineTable::decode(tableOf(m_world.services->world())));
        table->finish();
        // The table's baselines are the boxes' bottoms, to the table's step.
        QTRY_VERIFY(qAbs(strip->placed()[0].base - 0.15) < 1e-3);
    }
};

QTEST_MAIN(TestPrintedWordViews)
#include "tst_printed_word_views.moc"
