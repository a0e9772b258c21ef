// The encyclopedia's sections and topics screens as their states see them, over a fixture
// collection the writer puts at the encyclopedia's folder of a temporary asset root: the
// header's lines, the search rule, the cards and tiles, and the screens they open.
#include "core/numerals/numerals.h"
#include "features/mawsuah/data/testing/collection_writer.h"
#include "features/mawsuah/mawsuah_sections_state.h"
#include "features/mawsuah/mawsuah_topics_state.h"
#include "features/quran/reader_settings/study_screens.h"
#include "features/quran_shell/shell_navigation.h"

#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::mawsuah_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// The sections have three, two and no topics, and the topics have 2, 12, 0, 1 and 3 headings, so
// the singular, dual, plural, above-ten and empty count texts can all be reached. Section and
// topic ids differ from their positions, which lets the navigation test tell an id from an index.
CollectionDescription fixture()
{
    CollectionDescription c;
    c.title = u"موسوعة الاختبار"_s;
    c.publisher = u"ناشر الاختبار"_s;
    QStringList twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.append(u"عنصر "_s + QString::number(i));
    c.sections = {
        {1, u"الأخلاق"_s, {{10, u"الصَّبْر"_s, {u"أ"_s, u"ب"_s}}, {11, u"الإيمان بالغيب"_s, twelve}, {12, u"الشكر"_s, {}}}},
        {2, u"العبادات"_s, {{20, u"الصلاة"_s, {u"أ"_s}}, {21, u"الصيام"_s, {u"أ"_s, u"ب"_s, u"ج"_s}}}},
        {3, u"باب بلا موضوعات"_s, {}},
    };
    return c;
}

// One recorded request to open a screen: the component's address and the properties it would be
// created with. No screen is really shown.
struct Push
{
    QString url;
    QVariantMap properties;
};

} // namespace

// The tests share the temporary asset root, the engine and the list of recorded pushes, while each
// builds its own state objects. A state is set up first, then loaded, and its results are read
// only after waiting for the body kind or the ready flag.
class TestMawsuahScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void headerAndCardsOnceTheIndexIsIn();
    void searching_data();
    void searching();
    void clearingTheQueryShowsTheSections();
    void anUnreadableCollectionStaysUnavailable_data();
    void anUnreadableCollectionStaysUnavailable();
    void topicsOfASection_data();
    void topicsOfASection();
    void cardsAndTilesOpenTheirScreens();

private:
    // The folder is deleted together with this object, so it outlives the test functions that read
    // from it.
    QTemporaryDir m_root;
    // Holds the earlier asset root, which cleanup writes back to the environment.
    QByteArray m_previousRoot;
    QQmlEngine* m_engine = nullptr;
    // Filled by the navigator installed in initTestCase. It keeps growing across tests, so a test
    // that counts pushes has to clear it first.
    QList<Push> m_pushes;
};

// The environment variable is set and the fixture written before any state object exists, so the
// first load already finds the temporary root.
void TestMawsuahScreens::initTestCase()
{
    m_previousRoot = qgetenv("SQ_ASSET_DIR");
    qputenv("SQ_ASSET_DIR", m_root.path().toUtf8());
    // Only the encyclopedia's folder gets files. The book folders stay empty under this root, and
    // the unavailable test depends on that.
    writeCollection(fixture(), m_root.filePath(u"assets/data/library/mawsuah"_s));
    // The expected texts are written with eastern digits, so the numeral setting is fixed here
    // rather than left to a default.
    setNumeralsUseEastern(true);
    m_engine = new QQmlEngine(this);
    m_engine->addImportPath(u"qrc:/qt/qml"_s);
    StudyScreens::create(m_engine, nullptr);
    // The first callback stands in for the real navigator: it records the push and reports
    // success, so the open calls return true without a window. It captures this object and must be
    // removed before the object goes away.
    ShellNavigation::setScreenNavigator({[this](QQmlComponent* screen, const QVariantMap& properties) {
                                             m_pushes.append({screen->url().toString(), properties});
                                             return true;
                                         },
                                         [] { return true; }});
}

void TestMawsuahScreens::cleanupTestCase()
{
    // Drops the callback that captures this object, so that a later push cannot reach it.
    ShellNavigation::setScreenNavigator({});
    qputenv("SQ_ASSET_DIR", m_previousRoot);
}

void TestMawsuahScreens::headerAndCardsOnceTheIndexIsIn()
{
    MawsuahSectionsState state;
    // A state counts as loading from its construction, before load() has been called.
    QCOMPARE(state.bodyKind(), u"loading"_s);
    // The index arrives through the event loop, so the lines checked right after this call still
    // come from the catalogue. Nothing may run the event loop in between, or the fixture's title
    // could already have replaced them.
    state.load();
    // Until the index is in: the catalogue's title and publisher (no sample marker here).
    QCOMPARE(state.title(), u"التفسير الموضوعي"_s);
    QCOMPARE(state.subtitle(), u"مركز تفسير للدراسات القرآنية"_s);
    QCOMPARE(state.searchHint(), u"ابحث في الموضوعات..."_s);
    // QTRY_COMPARE keeps processing events until the value matches or its time runs out; a plain
    // QCOMPARE would fail here because the index is not in yet.
    QTRY_COMPARE(state.bodyKind(), u"sections"_s);
    QCOMPARE(state.title(), u"موسوعة الاختبار"_s);
    // The topics are summed over the sections, 3 + 2 + 0 = 5, and the publisher now comes from the
    // fixture.
    QCOMPARE(state.subtitle(), u"٣ أبواب · ٥ موضوعات · ناشر الاختبار"_s);
    const QVariantList sections = state.sections();
    QCOMPARE(sections.size(), 3);
    // A section without topics shows an empty count text instead of a zero.
    const QStringList counts{u"٣ موضوعات"_s, u"موضوعان"_s, QString()};
    for (int i = 0; i < 3; ++i) {
        const QVariantMap card = sections[i].toMap();
        // The fixture numbers its sections 1 to 3 in order, so the id equals the position plus
        // one.
        QCOMPARE(card.value(u"idText"_s).toString(), formatNumerals(QString::number(i + 1)));
        QCOMPARE(card.value(u"countText"_s).toString(), counts[i]);
    }
    QCOMPARE(sections[0].toMap().value(u"title"_s).toString(), u"الأخلاق"_s);
}

// The rows give the rules for a query: when it is long enough to search, which letter forms count
// as equal, and where the match lies. Match positions are offsets into the title as displayed,
// marks included, with the end exclusive.
void TestMawsuahScreens::searching_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<int>>("match"); // the first result's start and end
    QTest::addColumn<QString>("subtitle");  // the first result's
    QTest::newRow("one letter") << u"ص"_s << u"sections"_s << QStringList{} << QList<int>{} << QString();
    // A leading alif does not help a query reach the searchable length, so this one still shows
    // the sections although it has two letters.
    QTest::newRow("an alif and one letter") << u"اص"_s << u"sections"_s << QStringList{} << QList<int>{} << QString();
    QTest::newRow("spaces") << u"   "_s << u"sections"_s << QStringList{} << QList<int>{} << QString();
    // The marks between the matched letters are inside the match, the sukun after the last is not.
    QTest::newRow("marks") << u"صبر"_s << u"results"_s << QStringList{u"الصَّبْر"_s} << QList<int>{2, 8}
                           << u"الأخلاق · عنصران"_s;
    // Stretching strokes and outer spaces are dropped from the query, so the result equals that of
    // the row above.
    QTest::newRow("tatweel and space around") << u" صـــبر "_s << u"results"_s << QStringList{u"الصَّبْر"_s}
                                              << QList<int>{2, 8} << u"الأخلاق · عنصران"_s;
    // The match starts at 3, not at the hamza-bearing alif at 2, so the query's leading alif is
    // left out of the marked range. The four letters from 3 up to 7 are marked.
    QTest::newRow("hamza forms") << u"ايمان"_s << u"results"_s << QStringList{u"الإيمان بالغيب"_s} << QList<int>{3, 7}
                                 << u"الأخلاق · ١٢ عنصرًا"_s;
    // A final heh in the query finds the teh marbuta of the title, and the end, 6, is the title's
    // full length.
    QTest::newRow("teh marbuta") << u"صلاه"_s << u"results"_s << QStringList{u"الصلاة"_s} << QList<int>{2, 6}
                                 << u"العبادات · عنصر"_s;
    // Results follow the order of sections and then of topics. In the first title the lam is at 1
    // and the sad at 2, so the end is 3 and the marks after the sad stay outside the match.
    QTest::newRow("every section in order") << u"لص"_s << u"results"_s << QStringList{u"الصَّبْر"_s, u"الصلاة"_s, u"الصيام"_s}
                                            << QList<int>{1, 3} << u"الأخلاق · عنصران"_s;
    // The separator after the section title stays even when the topic has no headings to count.
    QTest::newRow("a topic without headings") << u"شكر"_s << u"results"_s << QStringList{u"الشكر"_s} << QList<int>{2, 5}
                                              << u"الأخلاق · "_s;
    // A query long enough to search but without a hit gives its own body kind, distinct from a
    // query too short to search.
    QTest::newRow("nothing found") << u"زكاة"_s << u"none"_s << QStringList{} << QList<int>{} << QString();
}

void TestMawsuahScreens::searching()
{
    QFETCH(QString, query);
    QFETCH(QString, kind);
    QFETCH(QStringList, titles);
    QFETCH(QList<int>, match);
    QFETCH(QString, subtitle);
    MawsuahSectionsState state;
    state.load();
    QTRY_COMPARE(state.bodyKind(), u"sections"_s);
    // The result list is read right after this call without waiting, so the search has to finish
    // inside setQuery once the index is in.
    state.setQuery(query);
    QCOMPARE(state.bodyKind(), kind);
    const QVariantList results = state.results();
    QStringList shown;
    for (const QVariant& result : results)
        shown.append(result.toMap().value(u"title"_s).toString());
    QCOMPARE(shown, titles);
    // The count text is checked for rows without results too, where it reads as a zero with the
    // same noun.
    QCOMPARE(state.resultCountText(), formatNumerals(QString::number(titles.size())) + u" نتيجة"_s);
    // Without results there is no first entry, and the match and subtitle columns are empty.
    if (results.isEmpty())
        return;
    const QVariantMap first = results[0].toMap();
    QCOMPARE((QList<int>{first.value(u"matchStart"_s).toInt(), first.value(u"matchEnd"_s).toInt()}), match);
    QCOMPARE(first.value(u"subtitle"_s).toString(), subtitle);
}

void TestMawsuahScreens::clearingTheQueryShowsTheSections()
{
    MawsuahSectionsState state;
    state.load();
    QTRY_COMPARE(state.bodyKind(), u"sections"_s);
    state.setQuery(u"صيام"_s);
    QCOMPARE(state.bodyKind(), u"results"_s);
    // An empty query has to drop the old results as well as switch the body back.
    state.setQuery(QString());
    QCOMPARE(state.bodyKind(), u"sections"_s);
    QVERIFY(state.results().isEmpty());
}

// Both rows end as unavailable but with different headers: a known book keeps its own title,
// publisher and message, while an unknown folder gets those of the encyclopedia.
void TestMawsuahScreens::anUnreadableCollectionStaysUnavailable_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("text");
    // A book of the catalogue with no files at its folder, and a folder outside the catalogue.
    QTest::newRow("no files") << u"assets/data/library/awqaf/sabil_maqbul"_s << u"السبيل المقبول إلى بيان الآداب والأحكام والأصول"_s
                              << u"إدارة شؤون القرآن الكريم والسنة النبوية، وزارة الأوقاف والشؤون الإسلامية"_s
                              << u"الكتاب غير متاح حاليًا"_s;
    // The folder is not tidied up before the lookup, so the dots in the path keep it from matching
    // a catalogue entry.
    QTest::newRow("not in the catalogue") << u"assets/data/library/mawsuah/../awqaf"_s << u"التفسير الموضوعي"_s
                                          << u"مركز تفسير للدراسات القرآنية"_s << u"الموسوعة غير متاحة حاليًا"_s;
}

void TestMawsuahScreens::anUnreadableCollectionStaysUnavailable()
{
    QFETCH(QString, dir);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    QFETCH(QString, text);
    MawsuahSectionsState state;
    // The folder is chosen before load(), which reads the collection set at that point.
    state.setCollection(dir);
    state.load();
    QTRY_COMPARE(state.bodyKind(), u"unavailable"_s);
    QCOMPARE(state.title(), title);
    QCOMPARE(state.subtitle(), subtitle);
    QCOMPARE(state.unavailableText(), text);
    // A query must not move the body out of the unavailable state or produce an empty result page.
    state.setQuery(u"صبر"_s);
    QCOMPARE(state.bodyKind(), u"unavailable"_s);
    QVERIFY(state.results().isEmpty() && state.sections().isEmpty());
    // With no sections loaded even index 0 is out of range, so the call is refused.
    QVERIFY(!state.openSection(0, nullptr));
}

// The subtitle starts with the catalogue's title, not the one written in the fixture. A section
// index past the end yields an empty title and no tiles, with the separator kept as it is for a
// section without topics.
void TestMawsuahScreens::topicsOfASection_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QStringList>("tiles"); // "id title subtitle"
    QTest::newRow("three topics") << 0 << u"الأخلاق"_s << u"التفسير الموضوعي · ٣ موضوعات"_s
                                  << QStringList{u"١٠ الصَّبْر عنصران"_s, u"١١ الإيمان بالغيب ١٢ عنصرًا"_s, u"١٢ الشكر "_s};
    QTest::newRow("no topics") << 2 << u"باب بلا موضوعات"_s << u"التفسير الموضوعي · "_s << QStringList{};
    QTest::newRow("no such section") << 7 << QString() << u"التفسير الموضوعي · "_s << QStringList{};
}

void TestMawsuahScreens::topicsOfASection()
{
    QFETCH(int, section);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    QFETCH(QStringList, tiles);
    MawsuahTopicsState state;
    state.setSectionIndex(section);
    state.load();
    // Ready means that loading has ended, not that the section exists; the row with section 7 gets
    // here too.
    QTRY_VERIFY(state.ready());
    QCOMPARE(state.title(), title);
    QCOMPARE(state.subtitle(), subtitle);
    QStringList shown;
    for (const QVariant& tile : state.topics()) {
        const QVariantMap t = tile.toMap();
        // A tile is flattened to one string for comparison. A topic without headings leaves a
        // trailing space, as the expected text of the third tile shows.
        shown.append(t.value(u"idText"_s).toString() + u' ' + t.value(u"title"_s).toString() + u' '
                     + t.value(u"subtitle"_s).toString());
        // There is no query on this screen, so the start is -1, meaning that nothing in the title
        // is marked.
        QCOMPARE(t.value(u"matchStart"_s).toInt(), -1);
    }
    QCOMPARE(shown, tiles);
}

// The open calls take positions in the shown list. The topics screen is handed the section's
// position, while the article screen is handed the topic's id: position 1 in the second section
// opens topic 21.
void TestMawsuahScreens::cardsAndTilesOpenTheirScreens()
{
    MawsuahSectionsState sections;
    sections.load();
    QTRY_COMPARE(sections.bodyKind(), u"sections"_s);
    m_pushes.clear();
    QVERIFY(sections.openSection(1, nullptr));
    // The sections have positions 0 to 2, so 3 is the first one refused.
    QVERIFY(!sections.openSection(3, nullptr));
    sections.setQuery(u"ايمان"_s);
    QVERIFY(sections.openResult(0, nullptr));
    // The query has one result, so position 1 is refused although the collection holds more
    // topics.
    QVERIFY(!sections.openResult(1, nullptr));
    MawsuahTopicsState topics;
    topics.setSectionIndex(1);
    topics.load();
    QTRY_VERIFY(topics.ready());
    QVERIFY(topics.openTopic(1, nullptr));
    QVERIFY(!topics.openTopic(2, nullptr));

    // Three accepted calls and three refused ones leave three pushes, which proves that a refused
    // call pushes nothing.
    QCOMPARE(m_pushes.size(), 3);
    const QString dir = u"assets/data/library/mawsuah"_s;
    QCOMPARE(m_pushes[0].url, u"qrc:/qt/qml/Qirfa/Mawsuah/qml/MawsuahTopicsScreen.qml"_s);
    QCOMPARE(m_pushes[0].properties, (QVariantMap{{u"collection"_s, dir}, {u"sectionIndex"_s, 1}}));
    // Builds the expected article properties. Both ways in, from a search result and from a tile,
    // must pass the same set of keys and start at heading 0.
    const auto article = [&](int topic, const QString& title, const QString& section) {
        return QVariantMap{{u"topic"_s, topic},         {u"collection"_s, dir},
                           {u"title"_s, title},         {u"section"_s, section},
                           {u"headingIndex"_s, 0}};
    };
    QCOMPARE(m_pushes[1].url, u"qrc:/qt/qml/Qirfa/Mawsuah/qml/MawsuahArticleScreen.qml"_s);
    QCOMPARE(m_pushes[1].properties, article(11, u"الإيمان بالغيب"_s, u"الأخلاق"_s));
    QCOMPARE(m_pushes[2].properties, article(21, u"الصيام"_s, u"العبادات"_s));
}

QTEST_MAIN(TestMawsuahScreens)
#include "tst_mawsuah_screens.moc"
