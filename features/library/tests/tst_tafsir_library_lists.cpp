/*
 * Checks the functions that turn books, packs and tafsir entries into ordered lists, row texts and
 * search results. Most cases run on small values built by the helpers, and the reader cases share
 * one data set of seven entries in three surahs, whose flat positions 0 to 6 are the indices the
 * tests expect. Digits follow a global setting, so tests that change it rely on the cleanup that
 * runs after each one.
 */
#include "core/numerals/numerals.h"
#include "features/library/library_pack_rows.h"
#include "features/library/tafsir_books.h"
#include "features/library/tafsir_reader_data.h"
#include "features/library/tafsir_sheet_rows.h"

#include <QtTest/QTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

// What the library's lists hold: the books screen's books, search and tile heights, the
// switcher's order, a pack's detail line, and the reader sheets' rows, results and labels.

namespace {

// An empty title becomes the id, so tests that only look at order or status need not name their
// books.
LibraryBook listBook(const QString& id, int sortOrder, LibraryBookStatus status = LibraryBookStatus::available,
                 const QString& title = {}, const QString& subtitle = {}, std::optional<QString> author = {})
{
    LibraryBook b;
    b.id = id;
    b.type = LibraryBookType::tafsirBook;
    b.titleAr = title.isEmpty() ? id : title;
    b.subtitleAr = subtitle;
    b.authorAr = author;
    b.status = status;
    b.sortOrder = sortOrder;
    return b;
}

QStringList bookIds(const QList<LibraryBook>& books)
{
    QStringList out;
    for (const LibraryBook& b : books)
        out << b.id;
    return out;
}

// The id has the form b-surah-ayah, such as b-2-21, which the saved entries test looks up.
TafsirAyah listAyah(int surah, int number, const QString& text)
{
    return TafsirAyah{u"b-"_s + QString::number(surah) + u'-' + QString::number(number), surah, number, text};
}

// Al-Fatiha 1..3, al-Baqarah 12 and 21..23, and al-Ma'ida without entries.
TafsirReaderData listData()
{
    TafsirReaderData data;
    data.content.book.id = u"b"_s;
    data.content.surahs = {
        TafsirSurah{1, u"الفاتحة"_s, {listAyah(1, 1, u"الحمد أولا"_s), listAyah(1, 2, u"ثانية"_s), listAyah(1, 3, u"ثالثة hamd"_s)}},
        TafsirSurah{2, u"البقرة"_s, {listAyah(2, 12, u"مقطع"_s), listAyah(2, 21, u"مقطع آخر"_s), listAyah(2, 22, u"ثان"_s), listAyah(2, 23, u"ثالث"_s)}},
        TafsirSurah{5, u"المائدة"_s, {}},
    };
    // Flattened from the surahs in order, so the entries must be built after the content is filled
    // in.
    data.entries = tafsirEntries(data.content);
    return data;
}

QList<int> rowIndices(const QList<TafsirSheetRow>& rows)
{
    QList<int> out;
    for (const TafsirSheetRow& r : rows)
        out << r.index;
    return out;
}

} // namespace

class TestTafsirLibraryLists : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and every data row, so Eastern digits set by
    // one case do not reach the next.
    void cleanup() { setNumeralsUseEastern(false); }

    void booksScreenListsEveryTafsirBookBySortOrder()
    {
        // Sort order 0 would put this one first if the type were not filtered out.
        LibraryBook placeholder = listBook(u"p"_s, 0);
        placeholder.type = LibraryBookType::placeholder;
        const QList<LibraryBook> books{listBook(u"tafsir_muyassar"_s, 5), listBook(u"a"_s, 1, LibraryBookStatus::downloadable),
                                       placeholder, listBook(u"c"_s, 3)};
        // Any status, placeholders out, the easy tafsir in its sort order place.
        QCOMPARE(bookIds(tafsirScreenBooks(books)), (QStringList{u"a"_s, u"c"_s, u"tafsir_muyassar"_s}));
        // The switcher: available only, the easy tafsir first whatever its order.
        QCOMPARE(bookIds(tafsirSwitcherBooks(books)), (QStringList{u"tafsir_muyassar"_s, u"c"_s}));
        const LibraryBook marker = moreTafsirBooksMarker();
        QCOMPARE(marker.id, u"__more_books__"_s);
        QVERIFY(marker.titleAr.isEmpty());
        QCOMPARE(marker.sourceKind, LibrarySourceKind::placeholder);
    }

    void bookSearch_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("matches");
        QTest::newRow("empty") << u""_s << true;
        QTest::newRow("spaces only") << u"   "_s << true;
        QTest::newRow("latin capitals, spaced") << u"  SAMPLE "_s << true;
        QTest::newRow("title part") << u"عيّنة ٢"_s << true;
        QTest::newRow("author") << u"مؤلف"_s << true;
        // Matches only because title and subtitle are searched as one line with a space between
        // them; neither holds this text alone.
        QTest::newRow("across title and subtitle") << u"(عيّنة) a SAMPLE"_s << true;
        // Marks and letter forms are not folded.
        QTest::newRow("without the shadda") << u"عينة"_s << false;
        QTest::newRow("other word") << u"تفسير آخر"_s << false;
    }
    void bookSearch()
    {
        QFETCH(QString, query);
        QFETCH(bool, matches);
        const LibraryBook b = listBook(u"x"_s, 1, LibraryBookStatus::available, u"تفسير عيّنة ٢ (عيّنة)"_s, u"a sample book"_s, u"مؤلف"_s);
        QCOMPARE(matchesTafsirBook(b, query), matches);
    }

    // The height grows by 23 for half a step of scale, where a fully proportional tile would grow
    // by 57, so it does not simply multiply with the text scale.
    void tileHeights_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("height");
        QTest::newRow("1.0") << 1.0 << 114.0;
        QTest::newRow("1.5") << 1.5 << 137.0;
    }
    void tileHeights()
    {
        QFETCH(double, scale);
        QFETCH(double, height);
        QCOMPARE(tafsirBookTileHeight(scale), height);
    }

    void coversAndIdentity()
    {
        QCOMPARE(tafsirCoverColours(u"tafsir_muyassar"_s), std::make_pair(u"#0E4A55"_s, u"#052427"_s));
        // A downloaded pack's book: the default pair.
        QCOMPARE(tafsirCoverColours(u"pack_1"_s), std::make_pair(u"#254D3C"_s, u"#0D4F5C"_s));
        // An author of spaces counts as none, and the trimmed subtitle takes its place; the next
        // check shows that a real author comes first.
        QCOMPARE(tafsirBookIdentity(listBook(u"x"_s, 0, LibraryBookStatus::available, u"t"_s, u" sub "_s, u"  "_s)), u"sub"_s);
        QCOMPARE(tafsirBookIdentity(listBook(u"x"_s, 0, LibraryBookStatus::available, u"t"_s, u"sub"_s, u" مؤلف "_s)), u"مؤلف"_s);
    }

    void packSizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("eastern");
        QTest::addColumn<QString>("text");
        // 1048576 is 1024 * 1024, the first size written in the larger unit.
        QTest::newRow("one MiB") << qint64(1048576) << false << u"1.0 م.ب"_s;
        // 1048575 / 1024 is just under 1024 and rounds up to it, but the unit is chosen from the
        // bytes, so the text stays in the smaller one.
        QTest::newRow("a byte under") << qint64(1048575) << false << u"1024 ك.ب"_s;
        QTest::newRow("none") << qint64(0) << false << u""_s;
        // 3500000 / 1048576 is 3.34, shown with one decimal as 3.3.
        QTest::newRow("3.5 MB") << qint64(3500000) << false << u"3.3 م.ب"_s;
        QTest::newRow("500 KB, rounded up") << qint64(500000) << false << u"489 ك.ب"_s;
        QTest::newRow("eastern digits") << qint64(500000) << true << u"٤٨٩ ك.ب"_s;
    }
    void packSizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(bool, eastern);
        QFETCH(QString, text);
        setNumeralsUseEastern(eastern);
        QCOMPARE(libraryPackSizeText(bytes), text);
    }

    void packDetailLines()
    {
        LibraryPackInfo pack;
        pack.kind = LibraryPackKind::translation;
        pack.id = u"t1"_s;
        pack.title = u"T"_s;
        pack.languageAr = u"الفرنسية"_s;
        pack.author = u"مترجم"_s;
        pack.deathYear = 1420;
        pack.vocalised = true;
        pack.bytes = 1048576;
        // Fixes the order of the parts: language, author, year of death, vocalised mark, size.
        QCOMPARE(libraryPackDetailLine(pack), u"الفرنسية · مترجم · ت 1420 هـ · مشكول · 1.0 م.ب"_s);
        // Tafsir packs name no language; empty parts are left out.
        pack.kind = LibraryPackKind::tafsir;
        // The language set above is still in place, so the empty line expected below shows that
        // the kind suppresses it. A blank author and a size of zero add nothing either.
        pack.author = u" "_s;
        pack.deathYear.reset();
        pack.vocalised = false;
        pack.bytes = 0;
        QCOMPARE(libraryPackDetailLine(pack), QString());

        // Differs from the first pack only in its id, so the two checks below show that installed
        // packs are recognised by id.
        LibraryPackInfo other = pack;
        other.id = u"t2"_s;
        QCOMPARE(libraryPacksToDownload({pack, other}, {pack}).size(), 1);
        QCOMPARE(libraryPacksToDownload({pack, other}, {pack}).first().id, u"t2"_s);
    }

    void contentsFilter_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("surahRows");
        QTest::addColumn<QList<int>>("passageRows");
        // Entries: 0..2 al-Fatiha 1..3, 3 al-Baqarah 12, 4..6 al-Baqarah 21..23 (the tafsir's
        // numbers), shown in the edition's: al-Fatiha 1, 1, 2 and al-Baqarah 11, 20, 21, 22.
        QTest::newRow("empty") << u""_s << QList<int>{0, 3, 0} << QList<int>{0, 1, 2, 3, 4, 5, 6};
        QTest::newRow("spaces only") << u"   "_s << QList<int>{0, 3, 0} << QList<int>{0, 1, 2, 3, 4, 5, 6};
        // The digit 2: surah 2's key; al-Fatiha's shown 2, al-Baqarah's shown 20, 21, 22.
        QTest::newRow("the digit 2") << u"2"_s << QList<int>{3} << QList<int>{2, 4, 5, 6};
        QTest::newRow("a surah's name") << u"المائدة"_s << QList<int>{0} << QList<int>{};
        QTest::newRow("nothing") << u"xyz"_s << QList<int>{} << QList<int>{};
    }
    void contentsFilter()
    {
        QFETCH(QString, query);
        QFETCH(QList<int>, surahRows);
        QFETCH(QList<int>, passageRows);
        const TafsirReaderData data = listData();
        // A surah row carries the index of the surah's first entry: 0 for al-Fatiha and 3 for
        // al-Baqarah. Al-Ma'ida has no entries and gets 0.
        QCOMPARE(rowIndices(tafsirSurahRows(data, query)), surahRows);
        // Passages match on the number shown, not the book's own. For the query 2, entry 1 (book
        // ayah 2, shown as 1) and entry 3 (book ayah 12, shown as 11) are both absent, and being
        // in surah 2 does not bring entry 3 in.
        QCOMPARE(rowIndices(tafsirPassageRows(data, query)), passageRows);
    }

    void contentsRowTexts()
    {
        setNumeralsUseEastern(true);
        const TafsirReaderData data = listData();
        const QList<TafsirSheetRow> surahs = tafsirSurahRows(data, {});
        QCOMPARE(surahs.at(1).title, u"البقرة"_s);
        // Counts the entries the book holds for the surah, four here, not the ayahs of the surah
        // itself.
        QCOMPARE(surahs.at(1).subtitle, u"٤ آية"_s);
        const QList<TafsirSheetRow> passages = tafsirPassageRows(data, {});
        // The position runs over all entries of the book, not within the surah: index 3 is the
        // fourth of seven.
        QCOMPARE(passages.at(3).subtitle, u"موضع ٤ من ٧"_s);
        // Labels show Eastern digits, yet the key ends in Western ones.
        QCOMPARE(rowIndices(tafsirPassageRows(data, u"21"_s)), QList<int>{5});
    }

    void searchFindsExactTextInReadingOrder()
    {
        const TafsirReaderData data = listData();
        QCOMPARE(tafsirSearchResults(data, u"مقطع"_s), (QList<int>{3, 4}));
        // A blank query finds nothing here, unlike the contents filters, where it keeps every row.
        QCOMPARE(tafsirSearchResults(data, u"  "_s), QList<int>{});
        // The surah title is part of the searched line.
        QCOMPARE(tafsirSearchResults(data, u"الفاتحة"_s), (QList<int>{0, 1, 2}));
        // A plain substring, case as typed.
        QCOMPARE(tafsirSearchResults(data, u"حمد"_s), QList<int>{0});
        QCOMPARE(tafsirSearchResults(data, u"hamd"_s), QList<int>{2});
        QCOMPARE(tafsirSearchResults(data, u"Hamd"_s), QList<int>{});

        TafsirReaderData many;
        TafsirSurah surah{2, u"البقرة"_s, {}};
        for (int a = 1; a <= 100; ++a)
            surah.ayahs << listAyah(2, a, u"كلمة "_s + QString::number(a));
        many.content.surahs = {surah};
        many.entries = tafsirEntries(many.content);
        const QList<int> found = tafsirSearchResults(many, u"كلمة"_s);
        // All 100 entries match, but the results stop at 80, and the two checks below show that
        // the earliest ones are kept.
        QCOMPARE(found.size(), 80);
        QCOMPARE(found.first(), 0);
        QCOMPARE(found.last(), 79);
    }

    void searchSnippets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("snippet");
        const QString five = QString(500, u'a');
        QString early = five;
        early.replace(10, 3, u"XYZ"_s);
        // Up to 45 characters are kept before a match and 90 after it. With the match at 10 the
        // start is clamped to 0, so there are no leading dots, and 10 + 3 + 90 characters remain.
        QTest::newRow("match at 10") << early << u"XYZ"_s << early.left(10 + 3 + 90) + u"..."_s;
        QString late = five;
        late.replace(300, 3, u"XYZ"_s);
        // The window starts at 300 - 45 = 255 and ends at 393, inside the 500 characters, so both
        // ends get dots. The spaces around the query are trimmed before the search.
        QTest::newRow("match inside") << late << u" XYZ "_s << u"..."_s + late.mid(255, 45 + 3 + 90) + u"..."_s;
        // Without a match the snippet is the head of the text, up to 150 characters; a text of
        // exactly 150 is not cut and gets no dots.
        QTest::newRow("no match, short") << QString(150, u'b') << u"q"_s << QString(150, u'b');
        QTest::newRow("no match, long") << QString(151, u'b') << u"q"_s << QString(150, u'b') + u"..."_s;
        // A cut that would split a surrogate pair gives up its first half too.
        const QString pair = QString::fromUcs4(U"\U0001F600");
        QTest::newRow("pair at the cut") << QString(149, u'b') + pair + u"tail"_s << u""_s << QString(149, u'b') + u"..."_s;
        // The start falls on the pair's second half (255).
        QString front = five;
        // The pair takes two code units and replaces two, so the match put in next still lands at
        // 300.
        front.replace(254, 2, pair);
        front.replace(300, 3, u"XYZ"_s);
        // The start moves forward to 256, past the whole pair, which leaves 44 characters before
        // the match instead of 45.
        QTest::newRow("pair at the start") << front << u"XYZ"_s << u"..."_s + front.mid(256, 44 + 3 + 90) + u"..."_s;
    }
    void searchSnippets()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(QString, snippet);
        QCOMPARE(tafsirSearchSnippet(text, query), snippet);
    }

    void compactSnippetNeverSplitsAPair()
    {
        const QString pair = QString::fromUcs4(U"\U0001F600");
        // The pair sits at 149 and 150, across the limit of 150 units, so it is dropped whole.
        QCOMPARE(compactTafsirSnippet(QString(149, u'b') + pair + u"x"_s), QString(149, u'b') + u"..."_s);
        // One place earlier the pair ends exactly at the limit and is kept.
        QCOMPARE(compactTafsirSnippet(QString(148, u'b') + pair + u"x"_s), QString(148, u'b') + pair + u"..."_s);
    }

    void savedEntries()
    {
        // The ids below are given against reading order, and the result still comes back as 0, 4,
        // so the order follows the entries and not the saved list.
        const TafsirReaderData data = listData();
        // An id no entry carries is passed over.
        QCOMPARE(tafsirSavedEntries(data, {u"b-2-21"_s, u"b-1-1"_s, u"gone"_s}), (QList<int>{0, 4}));
        QCOMPARE(tafsirSavedEntries(data, {}), QList<int>{});
    }

    void settingsLabels_data()
    {
        QTest::addColumn<double>("lineHeight");
        QTest::addColumn<QString>("label");
        QTest::newRow("1.0") << 1.0 << u"عادي"_s;
        // The values are built by repeated steps of 0.04, so they carry the same floating-point
        // rounding as repeated arithmetic, which a literal such as 0.92 might not. One step either
        // way keeps the normal label, and the second changes it.
        QTest::newRow("one shrink") << 1.0 - 0.04 << u"عادي"_s;
        QTest::newRow("two shrinks") << 1.0 - 0.04 - 0.04 << u"مضغوط"_s;
        QTest::newRow("one grow") << 1.0 + 0.04 << u"عادي"_s;
        QTest::newRow("two grows") << 1.0 + 0.04 + 0.04 << u"مريح"_s;
    }
    void settingsLabels()
    {
        QFETCH(double, lineHeight);
        QFETCH(QString, label);
        QCOMPARE(tafsirLineSpacingLabel(lineHeight), label);
    }

    void textSizeLabels()
    {
        setNumeralsUseEastern(true);
        QCOMPARE(tafsirTextSizeLabel(0.86), u"٨٦٪"_s);
        QCOMPARE(tafsirTextSizeLabel(1.5), u"١٥٠٪"_s);
        setNumeralsUseEastern(false);
        // Only the digits follow the numeral setting; the Arabic percent sign stays.
        QCOMPARE(tafsirTextSizeLabel(1.08), u"108٪"_s);
    }
};

QTEST_GUILESS_MAIN(TestTafsirLibraryLists)
#include "tst_tafsir_library_lists.moc"
