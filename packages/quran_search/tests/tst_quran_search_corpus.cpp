// Canonical texts joined for one pass: each text found where it lies, the shape a run over
// the text alone gives, a whole-word text skipping its later matches, the rare-letter skip,
// and what the corpus refuses.
#include "packages/quran_search/quran_search_corpus.h"
#include "packages/quran_search/quran_search_text.h"

#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

using Shapes = QList<std::pair<qsizetype, QuranMatchShape>>;

// كتب، مكتبه، ...: spelled out once.
const QString kKataba = u"\u0643\u062A\u0628"_s;
const QString kMaktabah = u"\u0645\u0643\u062A\u0628\u0647"_s;
const QString kYastahyi = u"\u064A\u0633\u062A\u062D\u064A"_s; // the print's single final yeh

// What a run over each text alone finds.
Shapes shapesTextByText(const QList<QString>& texts, const QuranQuery& query)
{
    Shapes out;
    for (qsizetype i = 0; i < texts.size(); ++i)
        if (const std::optional<QuranMatchShape> shape = matchShapeIn(texts[i], query))
            out.append({i, *shape});
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Shapes)

class TestQuranSearchCorpus : public QObject
{
    Q_OBJECT

private slots:
    void shapes_data();
    void shapes();
    void textsAndPositions();
    void textsHoldingAUnitAreCounted();
    void aLineBreakIsRefused();
    void anEmptyCorpusFindsNothing();
};

void TestQuranSearchCorpus::shapes_data()
{
    QTest::addColumn<QList<QString>>("texts");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Shapes>("shapes");

    const auto whole = QuranMatchShape::wholeWord;
    const auto partial = QuranMatchShape::partial;
    QTest::newRow("one text each shape") << QList<QString>{kKataba, u"\u0645\u0646"_s, kMaktabah} << kKataba
                                         << Shapes{{0, whole}, {2, partial}};
    QTest::newRow("a partial match then a whole word in one text")
        << QList<QString>{kMaktabah + u' ' + kKataba} << kKataba << Shapes{{0, whole}};
    QTest::newRow("partial matches only keep the last")
        << QList<QString>{kMaktabah + u' ' + kMaktabah} << kKataba << Shapes{{0, partial}};
    // the line break between texts ends a word as the end of a text does
    QTest::newRow("a word at a text's end, then the next text")
        << QList<QString>{u"\u0645 "_s + kKataba, kKataba + u"\u0647"_s} << kKataba
        << Shapes{{0, whole}, {1, partial}};
    // the optional final yeh meets a text's end even with a text after it
    QTest::newRow("an optional final yeh at a text's end")
        << QList<QString>{kYastahyi, kYastahyi + u" \u0645"_s, kYastahyi + u"\u0645"_s}
        << u"\u064A\u0633\u062A\u062D\u064A\u064A"_s << Shapes{{0, whole}, {1, whole}};
    QTest::newRow("no text matches") << QList<QString>{u"\u0645\u0646"_s, u"\u0628"_s} << kKataba << Shapes{};
    // ص is in one text of four: only that text is matched
    QTest::newRow("a rare letter's only text does not match")
        << QList<QString>{u"\u0627\u0644\u0635\u0644\u0648\u0647"_s, u"\u0627\u0644\u0644\u0647"_s,
                          u"\u0627\u0644\u0644\u064A\u0644"_s, u"\u0645\u0646"_s}
        << u"\u0627\u0644\u0635\u0644\u0627\u0629"_s << Shapes{};
    QTest::newRow("a rare letter whose text lacks another required one")
        << QList<QString>{u"\u0635\u0645"_s, u"\u0645\u0646"_s, u"\u0645"_s, u"\u0645\u0645"_s}
        << u"\u0635\u0644"_s << Shapes{};
    QTest::newRow("a rare letter, matched")
        << QList<QString>{u"\u0645\u0646"_s, u"\u0645"_s, u"\u0648\u0635\u0644"_s, u"\u0645\u0645"_s}
        << u"\u0635\u0644"_s << Shapes{{2, whole}};
    QTest::newRow("a rare letter, its second text matched")
        << QList<QString>{u"\u0635\u0645"_s, u"\u0645\u0646"_s, u"\u0635\u0644"_s, u"\u0645"_s, u"\u0645"_s}
        << u"\u0635\u0644"_s << Shapes{{2, whole}};
}

void TestQuranSearchCorpus::shapes()
{
    QFETCH(QList<QString>, texts);
    QFETCH(QString, typed);
    QFETCH(Shapes, shapes);
    const std::optional<QuranQuery> query = QuranQuery::compile(typed);
    QVERIFY(query);
    const QuranSearchCorpus corpus(texts);
    QCOMPARE(corpus.shapes(*query), shapes);
    QCOMPARE(shapesTextByText(texts, *query), shapes);
}

void TestQuranSearchCorpus::textsAndPositions()
{
    const QuranSearchCorpus corpus({u"\u0645\u0646"_s, QString(), kKataba});
    QCOMPARE(corpus.size(), 3);
    QCOMPARE(corpus.text(0).toString(), u"\u0645\u0646"_s);
    QCOMPARE(corpus.text(1).toString(), QString());
    QCOMPARE(corpus.text(2).toString(), kKataba);
    // "من\n\nكتب": the line break after a text belongs to it
    QCOMPARE(corpus.indexAt(0), 0);
    QCOMPARE(corpus.indexAt(2), 0);
    QCOMPARE(corpus.indexAt(3), 1);
    QCOMPARE(corpus.indexAt(4), 2);
    QCOMPARE(corpus.indexAt(6), 2);
    QVERIFY_THROWS_EXCEPTION(QuranSearchError, corpus.text(3));
    QVERIFY_THROWS_EXCEPTION(QuranSearchError, corpus.text(-1));
}

void TestQuranSearchCorpus::textsHoldingAUnitAreCounted()
{
    const QuranSearchCorpus corpus({u"\u0645\u0645\u0645"_s, u"\u0645\u0646"_s, u"\u0646"_s});
    QCOMPARE(corpus.textsHolding(u'\u0645'), 2);
    QCOMPARE(corpus.textsHolding(u'\u0646'), 2);
    QCOMPARE(corpus.textsHolding(u'\u0628'), 0);
}

void TestQuranSearchCorpus::aLineBreakIsRefused()
{
    QVERIFY_THROWS_EXCEPTION(QuranSearchError, QuranSearchCorpus({kKataba, u"\u0645\n\u0646"_s}));
}

void TestQuranSearchCorpus::anEmptyCorpusFindsNothing()
{
    const std::optional<QuranQuery> query = QuranQuery::compile(kKataba);
    QVERIFY(query);
    QCOMPARE(QuranSearchCorpus().shapes(*query), Shapes{});
    QCOMPARE(QuranSearchCorpus(QList<QString>{}).shapes(*query), Shapes{});
}

QTEST_GUILESS_MAIN(TestQuranSearchCorpus)
#include "tst_quran_search_corpus.moc"
