// An endowment book assembled from collections the writer describes: chapter and topic
// headings with the sections and topics that repeat or hide them, the page markers put in
// front of the headings that open a page, the contents, the page, section and topic of every
// item, the page and key lookups, the plain texts, and a load whose articles all fail.
#include "features/books/model/awqaf_book.h"
#include "features/mawsuah/data/testing/collection_writer.h"

#include "core/json/json_value.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::mawsuah_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// Input for one topic and for the article that carries its text; both get the same id. In the rows
// below, {{}} for the pages is one paragraph without a page, while {} is no paragraph at all.
struct Topic
{
    int id = 0;
    QString title;
    QList<std::optional<int>> pages; // one paragraph a page (none: no page)
    bool untitled = false;
    QJsonArray blocks = {};          // instead of the paragraphs, when given
};

// Input for one section. The flag comes last with a default, so a row names it only when the
// section is untitled.
struct Section
{
    int id = 0;
    QString title;
    QList<Topic> topics;
    bool untitled = false;
};

// Turns the short form of the rows into the writer's description. Each topic is entered twice, as
// a heading in its section and as an article of its own, and the shared id is what ties the two
// together.
CollectionDescription described(const QList<Section>& sections)
{
    CollectionDescription c;
    c.title = u"كتاب (عيّنة تجريبية)"_s;
    for (const Section& s : sections) {
        SectionDescription section{s.id, s.title, {}, s.untitled};
        for (const Topic& t : s.topics) {
            section.topics.append({t.id, t.title, {}, t.untitled});
            QJsonArray blocks = t.blocks;
            // Given blocks win over pages. Otherwise pages {5, 6} become two paragraphs, numbered
            // 0 and 1 in their text, on pages 5 and 6.
            if (blocks.isEmpty()) {
                for (int k = 0; k < t.pages.size(); ++k)
                    blocks.append(textBlock('p', {textRun(u"نص %1"_s.arg(k))}, t.pages[k]));
            }
            // A topic with neither pages nor blocks still gets an article, with an empty block
            // list; the last row of the assembly test relies on this.
            c.articles.append({t.id, s.id, t.title, blocks, {}});
        }
        c.sections.append(section);
    }
    return c;
}

// Builds the book in memory: the description is written as JSON and read back through the real
// index and article parsers, so the rows cover parsing as well as assembly. No file is touched;
// only loads() goes through the disk.
std::shared_ptr<const AwqafBook> bookOf(const QList<Section>& sections)
{
    const CollectionDescription c = described(sections);
    AwqafBook::Articles articles;
    for (const ArticleDescription& a : c.articles)
        articles.insert(a.id, MawsuahArticle::fromJson(JsonValue::parseOrThrow(articleJson(a))));
    return AwqafBook::build(MawsuahIndex::fromJson(JsonValue::parseOrThrow(indexJson(c))), articles);
}

// The keys in item order, which shows both the kinds and the order of the items in one list. As
// the rows expect them, p: is followed by a page, c: by a section's id, a: by a topic's id, and b:
// by an article's id and a block's index from 0.
QStringList keysOf(const AwqafBook& book)
{
    QStringList keys;
    for (const BookItem& item : book.items())
        keys.append(bookItemKey(item));
    return keys;
}

// "title level key" per entry, the key being that of the entry's item.
QStringList contentsOf(const AwqafBook& book)
{
    QStringList lines;
    for (const BookContentsEntry& e : book.contents())
        lines.append(u"%1 %2 %3"_s.arg(e.title).arg(e.level).arg(bookItemKey(book.items()[e.itemIndex])));
    return lines;
}

// Waits up to ten seconds while events are still processed. It throws when the time runs out,
// because result() on an unfinished future would block the test without end.
template <class T>
T awaited(QFuture<T> future)
{
    if (!QTest::qWaitFor([&future] { return future.isFinished(); }, 10000))
        throw std::runtime_error("unfinished");
    return future.result();
}

} // namespace

// Lets a list of sections be a column of test data. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<Section>)

class TestAwqafBook : public QObject
{
    Q_OBJECT

private slots:
    void assembly_data();
    void assembly();
    void pagesSectionsAndTopicsOfItems();
    void pageLookup_data();
    void pageLookup();
    void keysAndPlainTexts();
    void loads();
};

// Each row gives the sections, the item keys they must produce, and the contents as lines of
// title, level and key. Pages are left out of most rows so that no marker comes between the
// headings under test.
void TestAwqafBook::assembly_data()
{
    QTest::addColumn<QList<Section>>("sections");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("contents");

    // The section's title again, with marks, as its first topic's: one heading, one entry.
    QTest::newRow("a section's title repeated")
        << QList<Section>{{1, u"باب الصلاة"_s, {{10, u"بابُ الصّلاة"_s, {{}}}, {11, u"الوقت"_s, {{}}}}}}
        << QStringList{u"c:1"_s, u"b:10:0"_s, u"a:11"_s, u"b:11:0"_s}
        << QStringList{u"باب الصلاة 0 c:1"_s, u"الوقت 1 a:11"_s};
    // Without a chapter item, the section's entry points at its first topic's heading, so two
    // entries share a:10.
    QTest::newRow("an untitled section, nothing repeats it")
        << QList<Section>{{1, u"جامع"_s, {{10, u"أول"_s, {{}}}, {11, u"ثان"_s, {{}}}}, true}}
        << QStringList{u"a:10"_s, u"b:10:0"_s, u"a:11"_s, u"b:11:0"_s}
        << QStringList{u"جامع 0 a:10"_s, u"أول 1 a:10"_s, u"ثان 1 a:11"_s};
    // The repeated title gives neither a heading nor an entry, and the topic that is left moves up
    // to level 0.
    QTest::newRow("an untitled section its first topic repeats")
        << QList<Section>{{1, u"جامع"_s, {{10, u"جامع"_s, {{}}}, {11, u"ثان"_s, {{}}}}, true}}
        << QStringList{u"b:10:0"_s, u"a:11"_s, u"b:11:0"_s}
        << QStringList{u"ثان 0 a:11"_s};
    // Here both topics keep their headings. The section has no entry of its own, so they are
    // listed at level 0 instead of 1.
    QTest::newRow("an untitled section a later topic repeats")
        << QList<Section>{{1, u"جامع"_s, {{10, u"أول"_s, {{}}}, {11, u"جامع"_s, {{}}}}, true}}
        << QStringList{u"a:10"_s, u"b:10:0"_s, u"a:11"_s, u"b:11:0"_s}
        << QStringList{u"أول 0 a:10"_s, u"جامع 0 a:11"_s};
    // The topic has no heading item but is still listed, pointing at its first block.
    QTest::newRow("an untitled topic")
        << QList<Section>{{1, u"باب"_s, {{10, u"بلا عنوان"_s, {{}}, true}}}}
        << QStringList{u"c:1"_s, u"b:10:0"_s}
        << QStringList{u"باب 0 c:1"_s, u"بلا عنوان 1 b:10:0"_s};
    // The first page's marker stands before the headings that open it, and their entries
    // point at it; a block without a page starts none.
    QTest::newRow("pages 5, 5, none and 6")
        << QList<Section>{{1, u"باب"_s, {{10, u"فصل"_s, {5, 5, {}, 6}}}}}
        << QStringList{u"p:5"_s, u"c:1"_s, u"a:10"_s, u"b:10:0"_s, u"b:10:1"_s, u"b:10:2"_s, u"p:6"_s, u"b:10:3"_s}
        << QStringList{u"باب 0 p:5"_s, u"فصل 1 p:5"_s};
    // The marker for page 6 stands before the heading of topic 11, not between that heading and
    // its block, and the topic's entry points at the marker.
    QTest::newRow("a new page in a later topic")
        << QList<Section>{{1, u"باب"_s, {{10, u"فصل"_s, {5}}, {11, u"آخر"_s, {6}}}}}
        << QStringList{u"p:5"_s, u"c:1"_s, u"a:10"_s, u"b:10:0"_s, u"p:6"_s, u"a:11"_s, u"b:11:0"_s}
        << QStringList{u"باب 0 p:5"_s, u"فصل 1 p:5"_s, u"آخر 1 p:6"_s};
    // A level-1 heading opening a new page is listed at its marker, by its contents label
    // or else its trimmed text; deeper headings are not listed.
    QTest::newRow("headings inside an article")
        << QList<Section>{{1, u"باب"_s, {{10, u"فصل"_s, {}, false,
                                           QJsonArray{textBlock('p', {textRun(u"نص"_s)}, 3),
                                                      headingBlock(1, {textRun(u"  أولا  "_s), footnoteRun(1)}, {}, 4),
                                                      headingBlock(1, {textRun(u"ثانيا"_s)}, u"الثاني"_s),
                                                      headingBlock(2, {textRun(u"فرع"_s)})}}}}}
        << QStringList{u"p:3"_s, u"c:1"_s, u"a:10"_s, u"b:10:0"_s, u"p:4"_s, u"b:10:1"_s, u"b:10:2"_s, u"b:10:3"_s}
        << QStringList{u"باب 0 p:3"_s, u"فصل 1 p:3"_s, u"أولا 2 p:4"_s, u"الثاني 2 b:10:2"_s};
    // A topic with no blocks leaves no heading and no contents entry behind, and the next topic
    // follows the chapter directly.
    QTest::newRow("a topic without an article's blocks")
        << QList<Section>{{1, u"باب"_s, {{10, u"فارغ"_s, {}}, {11, u"ملآن"_s, {{}}}}}}
        << QStringList{u"c:1"_s, u"a:11"_s, u"b:11:0"_s}
        << QStringList{u"باب 0 c:1"_s, u"ملآن 1 a:11"_s};
}

void TestAwqafBook::assembly()
{
    QFETCH(QList<Section>, sections);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, contents);
    const auto book = bookOf(sections);
    QCOMPARE(keysOf(*book), keys);
    QCOMPARE(contentsOf(*book), contents);
    // Checked for every row: an entry's page is that of the item it points at, and both are none
    // in a book without pages.
    for (const BookContentsEntry& entry : book->contents())
        QCOMPARE(entry.page, book->pageOfItem()[entry.itemIndex]);
}

void TestAwqafBook::pagesSectionsAndTopicsOfItems()
{
    // The first topic's blocks have no page: they take the book's least marked page.
    const auto book = bookOf({{1, u"باب"_s, {{10, u"فصل"_s, {{}, {}}}}},
                              {2, u"باب ثان"_s, {{20, u"فصل ثان"_s, {7, 8}}}}});
    QCOMPARE(keysOf(*book), (QStringList{u"c:1"_s, u"a:10"_s, u"b:10:0"_s, u"b:10:1"_s, u"p:7"_s, u"c:2"_s,
                                         u"a:20"_s, u"b:20:0"_s, u"p:8"_s, u"b:20:1"_s}));
    QCOMPARE(book->pageOfItem(), (QList<std::optional<int>>{7, 7, 7, 7, 7, 7, 7, 7, 8, 8}));
    QList<int> sections;
    QList<int> topics;
    for (int i = 0; i < book->items().size(); ++i) {
        // Zero stands for no section or no topic; the ids used here all start above it.
        sections.append(book->sectionOfItem()[i] ? book->sectionOfItem()[i]->id : 0);
        topics.append(book->topicOfItem()[i] ? book->topicOfItem()[i]->id : 0);
    }
    // A chapter clears the topic; a marker takes the section and topic of the item after it.
    QCOMPARE(sections, (QList<int>{1, 1, 1, 1, 2, 2, 2, 2, 2, 2}));
    QCOMPARE(topics, (QList<int>{0, 10, 10, 10, 0, 0, 20, 20, 20, 20}));
    QCOMPARE(book->firstPage(), std::optional<int>(7));
    QCOMPARE(book->lastPage(), std::optional<int>(8));

    // With no marked page anywhere there is no least page to fall back on, so the chapter, the
    // topic and the block all stay without one.
    const auto unpaged = bookOf({{1, u"باب"_s, {{10, u"فصل"_s, {{}}}}}});
    QCOMPARE(unpaged->pageOfItem(), (QList<std::optional<int>>{std::nullopt, std::nullopt, std::nullopt}));
    QCOMPARE(unpaged->firstPage(), std::nullopt);
    QCOMPARE(unpaged->itemForPage(1), std::nullopt);
}

// The book under test has pages 5, 6, 9 and 12. The gaps between them and the numbers on either
// side are what the rows probe.
void TestAwqafBook::pageLookup_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("key"); // empty: none
    QTest::newRow("the first") << 5 << u"p:5"_s;
    QTest::newRow("marked") << 9 << u"p:9"_s;
    // Pages 7 and 8 have no marker, so 8 leads to page 6, the nearest marked page below it.
    QTest::newRow("between: the one below") << 8 << u"p:6"_s;
    QTest::newRow("the last") << 12 << u"p:12"_s;
    QTest::newRow("below the first") << 4 << QString();
    QTest::newRow("above the last") << 13 << QString();
}

void TestAwqafBook::pageLookup()
{
    QFETCH(int, page);
    QFETCH(QString, key);
    const auto book = bookOf({{1, u"باب"_s, {{10, u"فصل"_s, {5, 6, 9, 12}}}}});
    const std::optional<int> item = book->itemForPage(page);
    // A lookup that finds nothing is turned into an empty string, to match the empty key in the
    // rows.
    QCOMPARE(item ? bookItemKey(book->items()[*item]) : QString(), key);
    if (item)
        QCOMPARE(book->itemForKey(key), item);
}

void TestAwqafBook::keysAndPlainTexts()
{
    const auto book = bookOf({{3, u"باب"_s, {{12, u"فصل"_s, {37}}}}});
    // Every item must be found again by its own key, which also proves that no two items of the
    // book share one.
    for (int i = 0; i < book->items().size(); ++i)
        QCOMPARE(book->itemForKey(bookItemKey(book->items()[i])), std::optional<int>(i));
    QCOMPARE(keysOf(*book), (QStringList{u"p:37"_s, u"c:3"_s, u"a:12"_s, u"b:12:0"_s}));
    // The article has a single block, so index 1 is past its end.
    QCOMPARE(book->itemForKey(u"b:12:1"_s), std::nullopt);
    // A key must be written exactly as the book writes it: 012 is not taken for 12.
    QCOMPARE(book->itemForKey(u"b:012:0"_s), std::nullopt);

    const MawsuahRuns runs{MawsuahText{u"قال "_s}, MawsuahQuran{u"الحمد لله"_s},
                           MawsuahCitation{1, 2, u"[الفاتحة: ٢]"_s}, MawsuahFootnote{1}, MawsuahText{u"."_s}};
    // The runs are joined with nothing between them, so the only space after the first word is the
    // one in its own text. The footnote leaves no trace.
    QCOMPARE(bookRunsText(runs), u"قال الحمد لله[الفاتحة: ٢]."_s);
    MawsuahBlock list;
    list.kind = MawsuahBlockKind::list;
    list.items = {{MawsuahText{u"أ"_s}}, {MawsuahText{u"ب"_s}, MawsuahFootnote{2}}};
    // List items go on lines of their own.
    QCOMPARE(bookBlockText(list), u"أ\nب"_s);
    MawsuahBlock table;
    table.kind = MawsuahBlockKind::table;
    table.runs = {MawsuahText{u"جدول"_s}};
    table.rows = {{{MawsuahText{u"١"_s}}, {MawsuahText{u"٢"_s}}}, {{MawsuahText{u"٣"_s}}}};
    // The table's own runs come first, then a line for each row with its cells parted by a space.
    QCOMPARE(bookBlockText(table), u"جدول\n١ ٢\n٣"_s);
}

void TestAwqafBook::loads()
{
    QTemporaryDir root;
    // The variable is shared by the whole process, so its value is kept here and put back at the
    // end.
    const QByteArray previous = qgetenv("SQ_ASSET_DIR");
    qputenv("SQ_ASSET_DIR", root.path().toUtf8());
    const auto folder = [&root](const QString& dir) { return root.filePath(dir); };
    // The process id keeps the folder names of two runs at the same time apart. The path is
    // relative: load() gets it as it is, while folder() puts it under the temporary root for
    // writing.
    const QString prefix = u"assets/data/library/awqaf/test_%1_"_s.arg(QCoreApplication::applicationPid());
    const QList<Section> sections{{1, u"باب"_s, {{10, u"فصل"_s, {5}}, {11, u"آخر"_s, {6}}, {12, u"ثالث"_s, {7}}}}};

    // One article broken: the book goes on without it.
    writeCollection(described(sections), folder(prefix + u"one"_s));
    // Replaces the article's good file with bytes that cannot be read as one.
    writeCollectionFile(folder(prefix + u"one"_s), u"11.json.br"_s, "broken");
    const auto book = awaited(AwqafBook::load(prefix + u"one"_s));
    QVERIFY(book);
    // Topic 11 is gone together with the marker of page 6, which only its block had opened.
    QCOMPARE(keysOf(*book), (QStringList{u"p:5"_s, u"c:1"_s, u"a:10"_s, u"b:10:0"_s, u"p:7"_s, u"a:12"_s, u"b:12:0"_s}));
    QCOMPARE(book->index()->title, u"كتاب (عيّنة تجريبية)"_s);

    // Every article broken, or no index: no book.
    writeCollection(described(sections), folder(prefix + u"none"_s));
    for (const QString& name : {u"10.json.br"_s, u"11.json.br"_s, u"12.json.br"_s})
        writeCollectionFile(folder(prefix + u"none"_s), name, "broken");
    // Failure arrives as a finished future holding a null pointer, not as an exception.
    QCOMPARE(awaited(AwqafBook::load(prefix + u"none"_s)), nullptr);
    // This folder was never written, so there is no index to read.
    QCOMPARE(awaited(AwqafBook::load(prefix + u"missing"_s)), nullptr);
    qputenv("SQ_ASSET_DIR", previous);
}

// Waiting for the loads needs an application object that can process events, but no window system.
QTEST_GUILESS_MAIN(TestAwqafBook)
#include "tst_awqaf_book.moc"
