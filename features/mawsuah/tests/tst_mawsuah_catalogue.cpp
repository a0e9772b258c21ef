// The eight collections of the catalogue and the count phrase their words make.
#include "features/mawsuah/mawsuah_collection.h"

#include <QtTest/QTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

// Both data-driven tests read the catalogue as a plain value: one checks the word forms a count
// takes, the other checks the fields of each collection and the lookups that lead back to it. The
// last test covers folder strings that must find nothing.
class TestMawsuahCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void countPhrase_data();
    void countPhrase();
    void collections_data();
    void collections();
    void booksAreFoundByTheirFolderOnly();
};

// The rows sit on both sides of each change of form. Zero gives no text, one and two give the word
// alone without a number, 3 to 10 take the plural and 11 takes the singular. Above a hundred the
// last two digits decide: 103 takes the plural as 3 does, 111 the singular as 11 does, and 100 the
// singular rather than the empty text of 0.
void TestMawsuahCatalogue::countPhrase_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<bool>("eastern");
    QTest::addColumn<QString>("phrase");
    // QTest checks the type of a streamed value against its column, so the counts are wrapped in
    // qint64; a plain int literal would stop the run.
    QTest::newRow("0") << qint64(0) << true << QString();
    QTest::newRow("1") << qint64(1) << true << u"باب"_s;
    QTest::newRow("2") << qint64(2) << true << u"بابان"_s;
    QTest::newRow("3") << qint64(3) << true << u"٣ أبواب"_s;
    QTest::newRow("10") << qint64(10) << true << u"١٠ أبواب"_s;
    QTest::newRow("11") << qint64(11) << true << u"١١ بابًا"_s;
    QTest::newRow("18") << qint64(18) << true << u"١٨ بابًا"_s;
    QTest::newRow("100") << qint64(100) << true << u"١٠٠ بابًا"_s;
    QTest::newRow("103") << qint64(103) << true << u"١٠٣ أبواب"_s;
    QTest::newRow("111") << qint64(111) << true << u"١١١ بابًا"_s;
    // Turning the eastern flag off changes the digits alone; the noun keeps the form that 103
    // calls for.
    QTest::newRow("103 western") << qint64(103) << false << u"103 أبواب"_s;
}

void TestMawsuahCatalogue::countPhrase()
{
    QFETCH(qint64, n);
    QFETCH(bool, eastern);
    QFETCH(QString, phrase);
    QCOMPARE(count_words::bab.count(n, eastern), phrase);
}

void TestMawsuahCatalogue::collections_data()
{
    QTest::addColumn<int>("index"); // -1 the encyclopedia, else the book
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("shortTitle");
    QTest::addColumn<quint32>("color");
    QTest::addColumn<uint>("icon");
    // This column holds three phrases joined into one text, so a wrong noun in the section, topic
    // or heading words shows up in a single comparison.
    QTest::addColumn<QString>("counts"); // 11 sections · 2 topics · 3 headings
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("cover");
    QTest::newRow("encyclopedia") << -1 << u"assets/data/library/mawsuah"_s << QString() << 0x1E8A7Au << 0xF558u
                                  << u"١١ بابًا · موضوعان · ٣ عناصر"_s << u"ابحث في الموضوعات..."_s << QString();
    QTest::newRow("qalun_manhaj") << 0 << u"assets/data/library/awqaf/qalun_manhaj"_s << u"المنهج العلمي"_s << 0x2F7D6Bu
                                  << 0xF687u << u"١١ فصلًا · مبحثان · ٣ عناوين"_s << u"ابحث في المباحث..."_s
                                  << u"assets/images/library/qalun_manhaj_cover.jpg"_s;
    QTest::newRow("sabil_maqbul") << 1 << u"assets/data/library/awqaf/sabil_maqbul"_s << u"السبيل المقبول"_s << 0x8A5A2Bu
                                  << 0xF518u << u"١١ فصلًا · مبحثان · ٣ عناوين"_s << u"ابحث في المباحث..."_s
                                  << u"assets/images/library/sabil_maqbul_cover.jpg"_s;
    QTest::newRow("murshid_mueen") << 2 << u"assets/data/library/awqaf/murshid_mueen"_s << u"المرشد المعين"_s << 0x1F6470u
                                   << 0xF5ADu << u"١١ قسمًا · فصلان · ٣ عناوين"_s << u"ابحث في الفصول..."_s
                                   << u"assets/images/library/murshid_mueen_cover.jpg"_s;
    // Each pair holds the level's colour and the ordinal that ends its short title; entry 0
    // belongs to level 1.
    const QList<std::pair<quint32, QString>> levels{{0xC0392B, u"الأول"_s}, {0x2E86C1, u"الثاني"_s},
                                                    {0x5B8C2A, u"الثالث"_s}, {0x8B2340, u"الرابع"_s}};
    // The levels follow the three books above, so level 1 is book 3 and level 4 is book 6. The
    // folder, the row name and the cover path are built from the same name.
    for (int level = 1; level <= 4; ++level) {
        const QString name = u"nuzha_l"_s + QString::number(level);
        // QTest copies the row name, so the temporary byte array only has to live until the end of
        // this statement.
        QTest::newRow(name.toLatin1().constData())
            << 2 + level << u"assets/data/library/awqaf/"_s + name << u"نزهة الغلمان: المستوى "_s + levels[level - 1].second
            << levels[level - 1].first << 0xF19Du << u"١١ قسمًا · سورتان · ٣ عناوين"_s << u"ابحث في الألفاظ..."_s
            << u"assets/images/library/"_s + name + u"_cover.jpg"_s;
    }
}

void TestMawsuahCatalogue::collections()
{
    QFETCH(int, index);
    QFETCH(QString, dir);
    QFETCH(QString, shortTitle);
    QFETCH(quint32, color);
    QFETCH(uint, icon);
    QFETCH(QString, counts);
    QFETCH(QString, hint);
    QFETCH(QString, cover);
    // The reference has to reach the catalogue's own object, because its address is compared with
    // the lookup result at the end.
    const MawsuahCollection& c = index < 0 ? encyclopediaCollection() : *awqafBookCollections().at(index);
    QCOMPARE(c.dir.toString(), dir);
    QCOMPARE(c.shortTitle.toString(), shortTitle);
    QCOMPARE(c.color, color);
    QCOMPARE(uint(c.icon), icon);
    // The counts 11, 2 and 3 bring out three forms of each noun: number with singular, dual
    // without a number, and number with plural.
    QCOMPARE(c.sectionWords.count(11, true) + u" · "_s + c.topicWords.count(2, true) + u" · "_s + c.headingWords.count(3, true),
             counts);
    QCOMPARE(c.searchHint.toString(), hint);
    QCOMPARE(c.cover.toString(), cover);
    QVERIFY(!c.hafsScript);
    QCOMPARE(c.unavailableText.toString(), index < 0 ? u"الموسوعة غير متاحة حاليًا"_s : u"الكتاب غير متاح حاليًا"_s);
    QVERIFY(!c.title.isEmpty());
    // Only the third book has no publisher line (its authors are not named here).
    QCOMPARE(c.publisher.isEmpty(), index == 2);
    // Comparing addresses shows that the collection and the folder lookup share one repository,
    // not two with equal content.
    QCOMPARE(&c.repository(), &MawsuahRepository::forDir(dir));
    QCOMPARE(mawsuahCollectionByDir(dir), &c);
}

// The folder is matched as an exact string. A level past the fourth, a trailing slash and a
// relative path each find nothing, and the book lookup does not return the encyclopedia even
// though the general lookup knows its folder.
void TestMawsuahCatalogue::booksAreFoundByTheirFolderOnly()
{
    // Three single books and four levels make seven; a new book changes this number and may shift
    // the indexes used in these tests.
    QCOMPARE(awqafBookCollections().size(), 7);
    QVERIFY(!awqafBookByDir(u"assets/data/library/mawsuah"));
    QVERIFY(!awqafBookByDir(u"assets/data/library/awqaf/nuzha_l5"));
    QVERIFY(!awqafBookByDir(u"assets/data/library/awqaf/nuzha_l2/"));
    QVERIFY(!mawsuahCollectionByDir(u"../mawsuah"));
    // The rare-words card picks the level's book by the folder's end.
    QList<const MawsuahCollection*> level2;
    // Exactly one folder may end this way, otherwise a lookup by the folder's end would be
    // ambiguous. Level 2 stands at index 2 + 2 = 4.
    for (const MawsuahCollection* book : awqafBookCollections())
        if (book->dir.endsWith(u"nuzha_l2"))
            level2.append(book);
    QCOMPARE(level2.size(), 1);
    QCOMPARE(level2[0], awqafBookCollections().at(4));
    QCOMPARE(&encyclopediaCollection().repository(), &MawsuahRepository::instance());
}

// The catalogue needs no window system, so a core application is enough. The moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestMawsuahCatalogue)
#include "tst_mawsuah_catalogue.moc"
