/*
 * Checks how a book pack's JSON and page texts are read: the catalogue entry for a wanted id, the
 * manifest with its page and folio lookups, the texts by page, the search in them and the contents
 * list drawn from their lines. QtTest runs a slot that has a matching _data slot once for each
 * row. The two helpers build a complete object, so a row adds or replaces only the part it is
 * about. No slot depends on another, and nothing is read from disk or the network.
 */
#include "core/json/json_value.h"
#include "data/book_pack/book_catalogue_entry.h"
#include "data/book_pack/book_manifest.h"
#include "data/book_pack/book_text.h"

#include <QtTest/QTest>

using namespace sq;
using sq::book_pack::BookContentsEntry;

namespace {

const QString kId = QStringLiteral("reviv_alghamr");

// The members go in just before the closing brace, so a non-empty argument must start with a
// comma. The digest is in mixed case on purpose: catalogue() expects "abcdef" back.
QByteArray catalogueWith(const QByteArray& members)
{
    return "{\"id\":\"reviv_alghamr\",\"version\":1,\"title\":\"t\",\"file\":\"reviv.zip\",\"sha256\":\"ABCdef\""
           + members + "}";
}

// The members go between the title and the pages and need a leading comma too. The default pages
// are both out of order and uneven, since page 1 has no folio; a parser that wanted sorted pages
// or a folio everywhere would fail on them.
QByteArray manifestWith(const QByteArray& members, const QByteArray& pages = R"([{"page":2,"folio":1,"file":"p/2.br","sha256":"AA"},{"page":1,"file":"p/1.br","sha256":"bb"}])")
{
    return R"({"format":"book-pages","format_version":2,"id":"reviv_alghamr","version":1,"title":"كتاب")" + members
           + R"(,"pages":)" + pages + "}";
}

} // namespace

class TstBookPackText : public QObject
{
    Q_OBJECT

private slots:
    void catalogue_data();
    void catalogue();
    void manifestErrors_data();
    void manifestErrors();
    void manifestLookups();
    void textKeys();
    void search_data();
    void search();
    void searchStopsAt300();
    void contents();
};

void TstBookPackText::catalogue_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("usable");
    QTest::newRow("minimal") << catalogueWith("") << true;
    QTest::newRow("full") << catalogueWith(R"(,"author":"x","page_count":120,"bytes":5,"urls":["https://a/b.zip"],"sample":true)") << true;
    // A well-formed entry, refused only because its id differs from the kId given to parse.
    QTest::newRow("another book") << QByteArray(R"({"id":"other","version":1,"title":"t","file":"f","sha256":"a"})") << false;
    QTest::newRow("no sha256") << QByteArray(R"({"id":"reviv_alghamr","version":1,"title":"t","file":"f"})") << false;
    QTest::newRow("numeric title") << QByteArray(R"({"id":"reviv_alghamr","version":1,"title":3,"file":"f","sha256":"a"})") << false;
    // This row and the three after it add members that the minimal row does without. An optional
    // member may be absent, but one of the wrong type or below zero makes the whole entry
    // unusable.
    QTest::newRow("bytes as text") << catalogueWith(R"(,"bytes":"5")") << false;
    QTest::newRow("negative bytes") << catalogueWith(R"(,"bytes":-1)") << false;
    QTest::newRow("a url that is no text") << catalogueWith(R"(,"urls":["https://a",4])") << false;
    QTest::newRow("urls not a list") << catalogueWith(R"(,"urls":"https://a")") << false;
    QTest::newRow("not an object") << QByteArray("[1]") << false;
    QTest::newRow("broken") << QByteArray("{\"id\":") << false;
}

void TstBookPackText::catalogue()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, usable);
    const std::optional<BookCatalogueEntry> entry = BookCatalogueEntry::parse(json, kId);
    QCOMPARE(entry.has_value(), usable);
    if (entry) {
        QCOMPARE(entry->sha256, QStringLiteral("abcdef")); // compared without regard to case
        // Only the "full" row has values for these fields; the minimal row passes the digest check
        // above and has nothing more to compare.
        if (QByteArray(QTest::currentDataTag()) == "full") {
            QCOMPARE(entry->bytes, 5);
            QCOMPARE(entry->urls, QStringList{QStringLiteral("https://a/b.zip")});
            QVERIFY(entry->sample);
        }
    }
}

void TstBookPackText::manifestErrors_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message"); // empty: a type error
    QTest::newRow("not book-pages") << QByteArray(R"({"format":"pages","format_version":2,"id":"x","version":1,"title":"t","pages":[]})")
                                    << "not a book pack";
    // A missing format_version reads as 0 and so ends in the same kind of message as an
    // unsupported number, not in a type error.
    QTest::newRow("no format version")
        << QByteArray(R"({"format":"book-pages","id":"x","version":1,"title":"t","pages":[]})") << "book pack format 0";
    QTest::newRow("format version 3")
        << QByteArray(R"({"format":"book-pages","format_version":3,"id":"x","version":1,"title":"t","pages":[]})")
        << "book pack format 3";
    QTest::newRow("no pages") << manifestWith("", "[]") << "a book without pages";
    // From here on the JSON is well formed but a member has the wrong type. The empty message
    // tells manifestErrors() to expect a JsonFormatError.
    QTest::newRow("page number as text") << manifestWith("", R"([{"page":"1","file":"a","sha256":"b"}])") << QString();
    QTest::newRow("pages not a list") << manifestWith("", "{}") << QString();
    QTest::newRow("author a number") << manifestWith(R"(,"author":4)") << QString();
}

void TstBookPackText::manifestErrors()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    try {
        (void)BookManifest::parse(json);
        QFAIL("parsed");
    } catch (const BookManifestError& e) {
        // For a row with an empty message this fails unless the error's own message is empty, so a
        // type error reported as a manifest error does not pass unnoticed.
        QCOMPARE(e.message(), message);
    } catch (const JsonFormatError&) {
        // A type error is right only in rows without a message; a row that names one must fail
        // with BookManifestError.
        QVERIFY(message.isEmpty());
    }
}

void TstBookPackText::manifestLookups()
{
    // The pages come in the order 3, 1, 2, 4 with the folios 2, none, 1, 4. That gives an unsorted
    // list, a page without a folio and a gap at folio 3 in one manifest. The page size has a width
    // only, so the height must fall back to the default.
    const BookManifest m = BookManifest::parse(manifestWith(
        R"(,"author":"م","page_size":{"width":400},"text":{"file":"text.json"})",
        R"([{"page":3,"folio":2,"file":"p/3.br","sha256":"CC"},{"page":1,"file":"p/1.br","sha256":"aa","has_image":true},)"
        R"({"page":2,"folio":1,"file":"p/2.br","sha256":"bb"},{"page":4,"folio":4,"file":"p/4.br","sha256":"dd"}])"));
    QCOMPARE(m.pages.first().page, 1); // sorted by page
    QCOMPARE(m.pageWidth, 400.0);
    QCOMPARE(m.pageHeight, BookManifest::kDefaultPageHeight);
    QCOMPARE(m.author, QStringLiteral("م"));
    QCOMPARE(m.folioOf(3).value_or(-1), 2);
    // Page 1 has no folio member, so the lookup is empty and gives neither 0 nor the page number.
    QVERIFY(!m.folioOf(1));
    QCOMPARE(m.pageOfFolio(4).value_or(-1), 4);
    QVERIFY(!m.pageOfFolio(3)); // printed nowhere
    QCOMPARE(m.firstFolio().value_or(-1), 1);
    QCOMPARE(m.lastFolio().value_or(-1), 4);
    QVERIFY(!m.info(9));
    // The text file without a digest is not among the files the install requires.
    QCOMPARE(m.files().size(), 4);
    // The files follow the sorted pages, so index 2 is page 3 although the JSON lists it first,
    // and its digest "CC" comes back in lower case.
    QCOMPARE(m.files().at(2).second, QStringLiteral("cc"));
    const BookManifest withDigest = BookManifest::parse(manifestWith(R"(,"text":{"file":"t.json","sha256":"EE"})"));
    // With a digest the text file joins the list after the pages, and its digest is put in lower
    // case as well.
    QCOMPARE(withDigest.files().last(), (QPair<QString, QString>(QStringLiteral("t.json"), QStringLiteral("ee"))));
}

void TstBookPackText::textKeys()
{
    // The keys "x", "2.5" and "-" are no integers and are dropped without an error, while "12"
    // stays although its list is empty. The keys come back in numeric order, 3, 7, 12, not in the
    // order of the JSON.
    const BookText text = parseBookText(R"({"7":["a","b"],"x":["no"],"2.5":["no"],"-":[],"12":[],"3":["c"]})");
    QCOMPARE(text.keys(), (QList<int>{3, 7, 12})); // keys need not be contiguous
    QCOMPARE(text.value(7), (QStringList{"a", "b"}));
    // A bad key is skipped, but a line that is no text fails the whole parse.
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, parseBookText(R"({"1":["a",2]})"));
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, parseBookText("[]"));
}

void TstBookPackText::search_data()
{
    QTest::addColumn<QString>("query");
    // Lines count from 0: 201 is the second line of page 2, and 300 is the first line of page 3.
    // The coding holds while a page has fewer than 100 lines.
    QTest::addColumn<QList<int>>("pagesAndLines"); // page * 100 + line
    QTest::newRow("bare letters find full marks") << "الرحمن" << QList<int>{201, 300};
    // The line on page 4 holds the word three times and still gives one hit.
    QTest::newRow("one hit a line") << "سلام" << QList<int>{400};
    QTest::newRow("one letter") << "ب" << QList<int>{};
    QTest::newRow("blanks") << "   " << QList<int>{};
    // The blanks around the query do not count towards its length, so this is refused like the
    // single letter above.
    QTest::newRow("padded letter") << "  ب  " << QList<int>{};
    QTest::newRow("alifs and hamzas only") << "أا ء" << QList<int>{};
    QTest::newRow("absent") << "زيتون" << QList<int>{};
}

void TstBookPackText::search()
{
    QFETCH(QString, query);
    QFETCH(QList<int>, pagesAndLines);
    BookText text;
    // Page 3 goes in before page 2, yet the hits are expected by page. The two spellings differ
    // from the bare query in different ways: this one has an alif wasla and vowel marks, the one
    // on page 2 a tatweel inside the word.
    text.insert(3, {QStringLiteral("ٱلرَّحْمَٰنِ ٱلرَّحِيمِ")});
    text.insert(2, {QStringLiteral("بسم"), QStringLiteral("الرَّحْمَـٰنِ عَلَّمَ")});
    text.insert(4, {QStringLiteral("سلام سلام سلام")});
    QList<int> got;
    for (const BookTextHit& hit : searchBookText(text, query))
        got << hit.page * 100 + hit.line;
    QCOMPARE(got, pagesAndLines);
}

void TstBookPackText::searchStopsAt300()
{
    BookText text;
    for (int page = 1; page <= 40; ++page)
        text.insert(page, QStringList(10, QStringLiteral("عيّنة: نص")));
    const QList<BookTextHit> hits = searchBookText(text, QStringLiteral("عينة"));
    QCOMPARE(hits.size(), 300);
    QCOMPARE(hits.last().page, 30);
    QCOMPARE(hits.last().line, 9);
}

void TstBookPackText::contents()
{
    BookText text;
    text.insert(90, {QStringLiteral("المحتويات"), QStringLiteral("مقدمة (عيّنة) ........ 3"),
                     QStringLiteral("الأصل الأول (عيّنة) …… 10"), QStringLiteral("باب أول   12")});
    text.insert(91, {QStringLiteral("باب بأرقام هندية ١٤"), QStringLiteral("أصول أخرى (عيّنة) 20"),
                     QStringLiteral("  باب ثان.....25  "), QStringLiteral("خاتمة (عيّنة) ... 40"),
                     QStringLiteral("فهرس 44")});
    // The line has the form of an entry, but nothing from page 93 is expected in the list.
    text.insert(93, {QStringLiteral("خارج الفهرس 50")});
    // The first line is left without a title once its dots are gone, and the second does not end
    // in a digit, so page 92 adds nothing.
    text.insert(92, {QStringLiteral(".... 7"), QStringLiteral("ملحق 12x")});
    // Each row holds the title, the number at the end of the line, the page and the zero-based
    // line it was read from, and a flag that is true here for the two titles beginning with "باب".
    const QList<BookContentsEntry> expected{
        {QStringLiteral("مقدمة (عيّنة)"), 3, 90, 1, false},
        {QStringLiteral("الأصل الأول (عيّنة)"), 10, 90, 2, false},
        {QStringLiteral("باب أول"), 12, 90, 3, true},
        {QStringLiteral("أصول أخرى (عيّنة)"), 20, 91, 1, false},
        {QStringLiteral("باب ثان"), 25, 91, 2, true},
        {QStringLiteral("خاتمة (عيّنة)"), 40, 91, 3, false},
        {QStringLiteral("فهرس"), 44, 91, 4, false},
    };
    const QList<BookContentsEntry> got = book_pack::bookContentsFromText(text);
    QCOMPARE(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        // The title is compared by itself first because QCOMPARE prints both texts on a mismatch;
        // the whole-entry check below can only name the title.
        QCOMPARE(got[i].title, expected[i].title);
        QVERIFY2(got[i] == expected[i], qPrintable(got[i].title));
    }
    QVERIFY(book_pack::bookContentsFromText({}).isEmpty());
}

QTEST_GUILESS_MAIN(TstBookPackText)
#include "tst_book_pack_text.moc"
