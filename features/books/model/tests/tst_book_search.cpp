// The whole-book search over books the collection writer describes: too short a query, the
// cap of 300 hits in order, one hit per entry at its first match, a note found once under the
// block that first refers to it, labels, and the snippets' cuts (with surrogate pairs at each
// cut); the contents sheet's page field.
#include "features/books/model/awqaf_book.h"
#include "features/books/model/book_search.h"
#include "features/mawsuah/data/testing/collection_writer.h"

#include "core/json/json_value.h"

#include <QtTest/QTest>

using namespace sq;
using namespace sq::mawsuah_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// One section "الباب" with one topic "المبحث" whose article holds the blocks and notes.
std::shared_ptr<const AwqafBook> bookWith(const QJsonArray& blocks, const QJsonArray& notes = {})
{
    CollectionDescription c;
    c.title = u"كتاب"_s;
    // The topic and its article must both have the id 7, and the article must name section 1, or
    // the blocks would not belong under these titles.
    c.sections = {{1, u"الباب الأول"_s, {{7, u"المبحث السابع"_s, {}}}}};
    c.articles.append({7, 1, u"المبحث السابع"_s, blocks, notes});
    AwqafBook::Articles articles;
    // The article and the index are passed through their JSON form, as in a real load but without
    // files.
    articles.insert(7, MawsuahArticle::fromJson(JsonValue::parseOrThrow(articleJson(c.articles.first()))));
    return AwqafBook::build(MawsuahIndex::fromJson(JsonValue::parseOrThrow(indexJson(c))), articles);
}

// A block of one plain run, so that its searchable text is exactly the text given.
QJsonObject paragraph(const QString& text, std::optional<int> page = std::nullopt)
{
    return textBlock('p', {textRun(text)}, page);
}

} // namespace

class TestBookSearch : public QObject
{
    Q_OBJECT

private slots:
    void tooShortAQueryFindsNothing_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("one letter") << u"ر"_s;
        // The query is longer than two units as typed, but marks and spaces do not count: one
        // letter is left after folding.
        QTest::newRow("one letter among marks and spaces") << u"  رَّ  "_s;
        QTest::newRow("only marks") << u"ًٌٍ"_s;
        QTest::newRow("empty") << QString();
    }
    void tooShortAQueryFindsNothing()
    {
        QFETCH(QString, query);
        // The text holds the letter three times, so an empty result comes from the query's length
        // and not from a lack of matches.
        const auto book = bookWith({paragraph(u"ر ر ر"_s)});
        QVERIFY(book->search(query).isEmpty());
    }

    void atMostThreeHundredHitsInBookOrder()
    {
        QJsonArray blocks;
        // Twenty more than the cap, each with the word once.
        for (int k = 0; k < 320; ++k)
            blocks.append(paragraph(u"سطر %1 فيه رحمة"_s.arg(k)));
        const auto book = bookWith(blocks);
        const QList<BookSearchHit> hits = book->search(u"رحمة"_s);
        QCOMPARE(hits.size(), 300);
        // Strictly rising indexes prove both the order and that no item is listed twice.
        for (int k = 1; k < hits.size(); ++k)
            QVERIFY(hits[k - 1].itemIndex < hits[k].itemIndex);
        // The first line is among the hits, so the cap drops the end of the book and not its
        // beginning.
        QVERIFY(hits.first().snippet.startsWith(u"سطر 0 "_s));
    }

    void oneHitAnEntryAtItsFirstMatch()
    {
        const auto book = bookWith({paragraph(u"قال رحمه الله، ثم رحمه، ثم رحمه."_s, 5)});
        const QList<BookSearchHit> hits = book->search(u"رحمه"_s);
        QCOMPARE(hits.size(), 1);
        // The first word and its space take 4 units, so the match lies at 4 to 8. The text is
        // short enough to be quoted whole, and the offsets in the snippet equal those in the text.
        QCOMPARE(hits[0].matchStart, 4);
        QCOMPARE(hits[0].matchEnd, 8);
        QCOMPARE(hits[0].page, std::optional<int>(5));
        QCOMPARE(hits[0].label, u"المبحث السابع"_s);
        QCOMPARE(hits[0].noteNumber, std::nullopt);
        // Marks in the text do not hide it; the match keeps them.
        const auto marked = bookWith({paragraph(u"في الرَّحْمَة"_s)});
        const QList<BookSearchHit> found = marked->search(u"رحمة"_s);
        QCOMPARE(found.size(), 1);
        // The match is 8 units long for a query of 4 letters, because the marks between the
        // letters belong to it.
        QCOMPARE(found[0].snippet.mid(found[0].matchStart, found[0].matchEnd - found[0].matchStart), u"رَّحْمَة"_s);
    }

    void aNoteIsFoundOnceUnderItsFirstReference()
    {
        // Two paragraphs refer to the same note, so a search that added it at each reference would
        // give two hits.
        const auto book = bookWith({textBlock('p', {textRun(u"أول"_s), footnoteRun(1)}),
                                    textBlock('p', {textRun(u"ثان"_s), footnoteRun(1)}),
                                    // A marker without its note gives nothing.
                                    textBlock('p', {textRun(u"ثالث"_s), footnoteRun(9)})},
                                   {noteOf(1, {textRun(u"حاشية فيها الميزان"_s)})});
        const QList<BookSearchHit> hits = book->search(u"الميزان"_s);
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits[0].noteNumber, std::optional<int>(1));
        QCOMPARE(book->items().at(hits[0].itemIndex).index(), 2); // a block
        // The hit points at the first paragraph, although the matching words are in the note and
        // not in the paragraph itself.
        QCOMPARE(std::get<BookBlockItem>(book->items().at(hits[0].itemIndex)).blockIndex, 0);
    }

    void labelsOfTitles()
    {
        const auto book = bookWith({paragraph(u"نص"_s)});
        // This word is only in the chapter's title. That item lies in no topic, so its label comes
        // from the section.
        const QList<BookSearchHit> chapter = book->search(u"الباب"_s);
        QCOMPARE(chapter.size(), 1);
        QCOMPARE(chapter[0].label, u"الباب الأول"_s);
        // A topic's heading counts as lying in its own topic and is labelled with its own title,
        // not the chapter's.
        const QList<BookSearchHit> topic = book->search(u"السابع"_s);
        QCOMPARE(topic.size(), 1);
        QCOMPARE(topic[0].label, u"المبحث السابع"_s);
    }

    // The match is always the two units XY, so each row gives only its start. The filler letters
    // differ from row to row to show which part of the text was kept.
    void snippets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("snippet");
        QTest::addColumn<int>("matchStart");
        const QString a30 = QString(30, u'a');
        // 30 - 46 is below zero and the text ends well within 90 units of the match, so nothing is
        // cut and no dots are added.
        QTest::newRow("match at 30: from the start") << a30 + u"XY"_s + QString(10, u'b') << 30
                                                    << a30 + u"XY"_s + QString(10, u'b') << 30;
        // A space at 60, after 54 and before 100: the snippet starts after it.
        const QString at100 = QString(60, u'a') + u" "_s + QString(39, u'c') + u"XY"_s + u"\nend"_s;
        // The snippet starts at 61, so the match lies at 100 + 2 - 61 = 41. The line break after
        // it becomes a space.
        QTest::newRow("match at 100: after the first space from 54") << at100 << 100
                                                                    << u"… "_s + QString(39, u'c') + u"XY end"_s << 41;
        QTest::newRow("match at 100 without a space: at 54")
            << QString(100, u'd') + u"XY"_s << 100 << u"… "_s + QString(46, u'd') + u"XY"_s << 48;
        // Past 90 after the match: cut at the last space before it.
        const QString tail = u"XY"_s + QString(50, u'e') + u" "_s + QString(60, u'f');
        // The limit is 2 + 90 = 92 and the last space before it is at 52, where the text is cut;
        // the space itself is dropped.
        QTest::newRow("cut at the last space within 90") << tail << 0 << u"XY"_s + QString(50, u'e') + u" …"_s << 0;
        QTest::newRow("cut at 90 without a space") << u"XY"_s + QString(120, u'g') << 0
                                                  << u"XY"_s + QString(90, u'g') + u" …"_s << 0;
        // A supplementary-plane letter parted by a cut is kept whole.
        const QString emoji = u"😀"_s;
        // The pair takes units 53 and 54, and the cut at 100 - 46 = 54 falls between them. It
        // moves back to 53, which puts the match at 100 + 2 - 53 = 49.
        QTest::newRow("pair at the front cut") << QString(53, u'h') + emoji + QString(45, u'h') + u"XY"_s << 100
                                              << u"… "_s + emoji + QString(45, u'h') + u"XY"_s << 49;
        // The pair takes units 91 and 92, so the cut at 92 moves on to 93 and one unit more than
        // usual is kept.
        QTest::newRow("pair at the back cut") << u"XY"_s + QString(89, u'i') + emoji + QString(30, u'i') << 0
                                             << u"XY"_s + QString(89, u'i') + emoji + u" …"_s << 0;
    }
    void snippets()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(QString, snippet);
        QFETCH(int, matchStart);
        const BookSnippet made = bookSnippet(text, start, start + 2);
        QCOMPARE(made.text, snippet);
        QCOMPARE(made.matchStart, matchStart);
        // Checks the offset against the snippet itself, so a row with a wrong expected number
        // cannot pass unnoticed.
        QCOMPARE(made.text.mid(made.matchStart, 2), u"XY"_s);
    }

    // A field that cannot be read gives no page, never 0 or a part of what was typed.
    void thePageField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<int>>("page");
        QTest::newRow("Western") << u"120"_s << std::optional<int>(120);
        QTest::newRow("Arabic-Indic") << u"١٢٠"_s << std::optional<int>(120);
        QTest::newRow("spaces around") << u" ٧ "_s << std::optional<int>(7);
        QTest::newRow("empty") << QString() << std::optional<int>();
        // The largest int is 2147483647; a number beyond it is refused, not cut down to fit.
        QTest::newRow("too large for an int") << u"99999999999"_s << std::optional<int>();
        // Digits followed by a letter are refused as a whole and not read as 12.
        QTest::newRow("letters") << u"١٢ب"_s << std::optional<int>();
    }
    void thePageField()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<int>, page);
        QCOMPARE(bookPageField(typed), page);
    }
};

QTEST_MAIN(TestBookSearch)
#include "tst_book_search.moc"
