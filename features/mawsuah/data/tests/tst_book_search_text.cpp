// The books' folding: what each code unit folds to, where every folded character came from,
// and the source ranges of a folded query.
#include "features/mawsuah/data/book_search_text.h"

#include <QtTest/QTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

using Ranges = QList<std::pair<qint32, qint32>>;

// Each test slot runs once per row of the slot with the same name and the suffix _data, which Qt
// Test finds by that name.
class TestBookSearchText : public QObject
{
    Q_OBJECT

private slots:
    // The positions column holds, for each folded code unit, the index of the source unit it came
    // from. The folded and query columns differ only where the source ends in white space: the
    // text keeps one space there, the query none.
    void folds_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("folded");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<qint32>>("positions");
        // alif with hamza below, kasra, noon, shadda, fatha
        QTest::newRow("inna") << u"\u0625\u0650\u0646\u0651\u064E"_s << u"\u0627\u0646"_s << u"\u0627\u0646"_s
                              << QList<qint32>{0, 2};
        // Capitals become small letters; the hyphen and the apostrophe stay.
        QTest::newRow("latin") << u"Al-Qur'an"_s << u"al-qur'an"_s << u"al-qur'an"_s
                               << QList<qint32>{0, 1, 2, 3, 4, 5, 6, 7, 8};
        QTest::newRow("arabic-indic") << u"\u0661\u0662\u0663"_s << u"123"_s << u"123"_s << QList<qint32>{0, 1, 2};
        QTest::newRow("extended arabic-indic") << u"\u06F1\u06F2\u06F3"_s << u"123"_s << u"123"_s
                                               << QList<qint32>{0, 1, 2};
        // The two leading spaces vanish, the three at 4 to 6 become one that points to 4, and the
        // trailing one at 12 stays in the text but not in the query.
        QTest::newRow("runs of spaces") << u"  \u0641\u064A   \u0627\u0644\u0628\u064A\u062A "_s
                                        << u"\u0641\u064A \u0627\u0644\u0628\u064A\u062A "_s
                                        << u"\u0641\u064A \u0627\u0644\u0628\u064A\u062A"_s
                                        << QList<qint32>{2, 3, 4, 7, 8, 9, 10, 11, 12};
        // The mark at 2 and the control at 3 do not split the white space around them: everything
        // from the tab at 1 to the carriage return at 7 is a single space, placed at 1.
        QTest::newRow("white space through dropped units")
            << u"\u0628\t\u064E\u200F\n\u00A0\u202F\r\u0628"_s << u"\u0628 \u0628"_s << u"\u0628 \u0628"_s
            << QList<qint32>{0, 1, 8};
        // The tatweels at 2, 4 and 6 are dropped, which leaves those gaps in the positions.
        QTest::newRow("tatweel") << u"\u0627\u0644\u0640\u0643\u0640\u062A\u0640\u0627\u0628"_s
                                 << u"\u0627\u0644\u0643\u062A\u0627\u0628"_s
                                 << u"\u0627\u0644\u0643\u062A\u0627\u0628"_s << QList<qint32>{0, 1, 3, 5, 7, 8};
        // Each of the fifteen forms folds to exactly one letter, so the positions run on without a
        // gap.
        QTest::newRow("letter forms")
            << u"\u0622\u0623\u0625\u0671\u0624\u0626\u0649\u06CC\u06D2\u06D3\u0629\u06A2\u06A7\u06A9\u06BA"_s
            << u"\u0627\u0627\u0627\u0627\u0648\u064A\u064A\u064A\u064A\u064A\u0647\u0641\u0642\u0643\u0646"_s
            << u"\u0627\u0627\u0627\u0627\u0648\u064A\u064A\u064A\u064A\u064A\u0647\u0641\u0642\u0643\u0646"_s
            << QList<qint32>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
        // The bare hamza, a surrogate pair and U+0000 are kept; the annotation signs and
        // invisible controls are not.
        QTest::newRow("kept and dropped")
            << u"\u0621\U0001D400\u06D6\uFEFF\u2060\u061C\uF5D2\u0000"_s << u"\u0621\U0001D400\u0000"_s
            << u"\u0621\U0001D400\u0000"_s << QList<qint32>{0, 1, 2, 8};
        // Leading white space is dropped, so nothing remains here, not even a single space.
        QTest::newRow("only white space") << u" \t\n"_s << QString() << QString() << QList<qint32>{};
    }
    void folds()
    {
        QFETCH(QString, source);
        QFETCH(QString, folded);
        QFETCH(QString, query);
        QFETCH(QList<qint32>, positions);
        const BookSearchText text(source);
        QCOMPARE(text.text(), folded);
        QCOMPARE(text.positions(), positions);
        QCOMPARE(foldBookQuery(source), query);
    }

    // A range is a pair of source positions, the start included and the end not.
    void ranges_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("query");
        QTest::addColumn<Ranges>("ranges");
        // The marks after the last matched letter are inside the range; the end is the source
        // length when the match ends the text.
        QTest::newRow("inna over its marks") << u"\u0625\u0650\u0646\u0651\u064E"_s << u"\u0627\u0646"_s
                                             << Ranges{{0, 5}};
        // The noon matched last is at 2, but the range runs to 5, where the space, the next unit
        // that is kept, begins.
        QTest::newRow("inna in a sentence") << u"\u0625\u0650\u0646\u0651\u064E \u0627\u0644\u0644\u0651\u064E\u0647\u064E"_s
                                            << u"\u0627\u0646"_s << Ranges{{0, 5}};
        // The search goes on after the end of a hit. Going on one unit later instead would also
        // report 1 to 3.
        QTest::newRow("no overlap") << u"aaaa"_s << u"aa"_s << Ranges{{0, 2}, {2, 4}};
        // The fifth letter is left over and belongs to no range.
        QTest::newRow("odd run") << u"aaaaa"_s << u"aa"_s << Ranges{{0, 2}, {2, 4}};
        // The match runs from the B at 4 to the kaf at 12, so it ends at 13 and includes the
        // tatweel at 11, which the query lacks.
        QTest::newRow("capitals and tatweel") << u"The Book \u0627\u0644\u0640\u0643\u062A\u0627\u0628"_s
                                              << u"book \u0627\u0644\u0643"_s << Ranges{{4, 13}};
        QTest::newRow("digits of both sets") << u"\u0661\u0662 and \u06F1\u06F2"_s << u"12"_s
                                             << Ranges{{0, 2}, {7, 9}};
        QTest::newRow("absent") << u"\u0643\u062A\u0627\u0628"_s << u"\u0642\u0644\u0645"_s << Ranges{};
        // An empty query has no hits, rather than one at every position.
        QTest::newRow("empty query") << u"\u0643\u062A\u0627\u0628"_s << QString() << Ranges{};
    }
    void ranges()
    {
        QFETCH(QString, source);
        QFETCH(QString, query);
        QFETCH(Ranges, ranges);
        // The queries of the rows are already in folded form and go in without foldBookQuery.
        QCOMPARE(BookSearchText(source).ranges(query, qint32(source.size())), ranges);
    }
};

// The main made here starts a QCoreApplication without a GUI. The moc file has to be included
// below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestBookSearchText)
#include "tst_book_search_text.moc"
