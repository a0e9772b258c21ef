// The article screen as its state sees it, over fixture collections the writer puts at the
// encyclopedia's folder and at a book's folder of a temporary asset root: where it opens,
// the contents, footnotes and citations, the text size shared with the other readers, the
// place it records, the attribution, a screen closed while it loads, going to the ayah.
#include "core/numerals/numerals.h"
#include "core/prefs/preference_store.h"
#include "core/settings/study_text_scale.h"
#include "features/mawsuah/blocks/mawsuah_block_values.h"
#include "features/mawsuah/blocks/mawsuah_rich_text.h"
#include "features/mawsuah/data/testing/collection_writer.h"
#include "features/mawsuah/mawsuah_article_contents.h"
#include "features/mawsuah/mawsuah_article_state.h"

#include <QtCore/QPromise>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::mawsuah_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// The book's files are written under this path in the temporary root, and the same relative path
// is what the state gets as its collection.
constexpr auto kBookDir = "assets/data/library/awqaf/nuzha_l1";
// Its index is missing; a collection whose index failed reads nothing more, so this one is
// only the attribution's.
constexpr auto kBookWithoutIndexDir = "assets/data/library/awqaf/nuzha_l2";

// One plain run in an array, the form in which the block and note builders take their text.
QJsonArray text(const QString& s)
{
    return QJsonArray{textRun(s)};
}

// Topic 1: level-1 headings at blocks 0, 5 and 9 (the second and third with contents labels).
// Topic 2: two introductory paragraphs, then headings at blocks 2 and 4. Topic 3: no headings,
// notes 1, 2 and a second note 2.
CollectionDescription encyclopedia()
{
    CollectionDescription c;
    c.title = u"موسوعة الاختبار"_s;
    c.publisher = u"ناشر الاختبار"_s;
    c.license = u"رخصة الاختبار"_s;
    c.sections = {{1, u"الباب"_s, {{1, u"الأول"_s, {}}, {2, u"الثاني"_s, {}}, {3, u"الثالث"_s, {}}, {5, u""_s, {}}}}};
    ArticleDescription one{1, 1, u"الموضوع الأول"_s, {}, {}};
    for (int i = 0; i < 12; ++i) {
        // The trailing space is deliberate: contentsEntries expects this title back without it.
        if (i == 0)
            one.blocks.append(headingBlock(1, text(u"العنوان الأول "_s)));
        else if (i == 5)
            one.blocks.append(headingBlock(1, text(u"العنوان الثاني"_s), u"الثاني في المحتويات"_s));
        else if (i == 9)
            one.blocks.append(headingBlock(1, text(u"العنوان الثالث"_s), u"الثالث في المحتويات"_s));
        else if (i == 3)
            one.blocks.append(headingBlock(2, text(u"عنوان فرعي"_s)));
        else
            one.blocks.append(textBlock('p', text(u"فقرة "_s + QString::number(i))));
    }
    // The paragraphs before the first heading separate "open at the heading" from "open at the
    // start": index 0 gives block 0 although that heading is block 2, while index 1 gives block 4.
    ArticleDescription two{2, 1, u"الموضوع الثاني"_s, {}, {}};
    two.blocks = {textBlock('p', text(u"تمهيد"_s)), textBlock('p', text(u"تمهيد آخر"_s)),
                  headingBlock(1, text(u"أ"_s)), textBlock('p', text(u"نص"_s)), headingBlock(1, text(u"ب"_s))};
    ArticleDescription three{3, 1, u"الموضوع الثالث"_s, {}, {}};
    // Marker 4 has no note of its own, which the footnotes test relies on.
    three.blocks = {textBlock('p', QJsonArray{textRun(u"نص"_s), footnoteRun(1), footnoteRun(2), footnoteRun(4)})};
    three.notes = {noteOf(1, text(u"الأولى"_s)), noteOf(2, text(u"الثانية"_s)), noteOf(2, text(u"المكررة"_s))};
    // Its own title is empty.
    ArticleDescription five{5, 1, u""_s, {textBlock('p', text(u"نص"_s))}, {}};
    c.articles = {one, two, three, five};
    return c;
}

CollectionDescription book()
{
    // Publisher and licence stay unset. Its single topic has id 7, so the tests that open the book
    // must ask for 7, not 1.
    CollectionDescription c;
    c.title = u"كتاب الاختبار"_s;
    c.sections = {{1, u"غريب القرآن"_s, {{7, u"سورة الفاتحة"_s, {}}}}};
    c.articles = {{7, 1, u"سورة الفاتحة"_s, {textBlock('p', text(u"نص"_s))}, {}}};
    return c;
}

// What the replaced ports were called with. It is emptied before each test function and each data
// row, so the sizes compared below belong to one run only.
struct Recorded
{
    QList<StudyPlace> visits;
    QList<ReaderDisplaySettings> saves;
    QList<std::pair<int, int>> asked;
    int shown = 0;
};

} // namespace

// Runs the real article state over files on disk and replaces just the ports that would reach
// outside the screen: settings, visits, saving and navigation. A test opens a state, waits until
// it stops loading, then checks the state and m_recorded.
class TestMawsuahArticle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void blockOfAHeading_data();
    void blockOfAHeading();
    void opensAtTheHeadingAndAnchorsAgain_data();
    void opensAtTheHeadingAndAnchorsAgain();
    void contentsEntries();
    void footnotes_data();
    void footnotes();
    void citations_data();
    void citations();
    void textSizeLadder_data();
    void textSizeLadder();
    void theScaleIsSharedWithTheOtherReaders();
    void thePlaceItRecords_data();
    void thePlaceItRecords();
    void attributionAndItsAbsence();
    void aScreenClosedWhileLoadingChangesNothing();
    void goingToTheAyah_data();
    void goingToTheAyah();

private:
    // Returns a state whose load has started but not finished, so callers wait for loading() to
    // turn false before they look at the article.
    std::unique_ptr<MawsuahArticleState> open(const QString& collection, int topic, const QString& title = {},
                                              const QString& section = {}, int headingIndex = 0);

    // Holds the fixture files; the folder is deleted together with the test object, so nothing has
    // to remove them by hand.
    QTemporaryDir m_root;
    QByteArray m_previousRoot;
    MemoryPreferenceStore m_store;
    Recorded m_recorded;
    // What the reader controller answers; none: no controller.
    std::optional<bool> m_found;
};

void TestMawsuahArticle::initTestCase()
{
    // Kept so that cleanupTestCase can put it back. The root has to change before the first
    // article is read, or the reads would look outside the fixtures.
    m_previousRoot = qgetenv("SQ_ASSET_DIR");
    qputenv("SQ_ASSET_DIR", m_root.path().toUtf8());
    writeCollection(encyclopedia(), m_root.filePath(u"assets/data/library/mawsuah"_s));
    writeCollection(book(), m_root.filePath(QString::fromLatin1(kBookDir)));
    // Copies the book without its index, so that the article can be read while the index cannot.
    // attributionAndItsAbsence needs exactly this pair.
    for (const auto& [name, bytes] : collectionFiles(book()))
        if (name != u"_index.json"_s)
            writeCollectionFile(m_root.filePath(QString::fromLatin1(kBookWithoutIndexDir)), name, bytes);
    // The expected texts below, such as "٣" and "١٠٨٪", are written in Arabic-Indic digits and
    // would not match otherwise.
    setNumeralsUseEastern(true);
}

void TestMawsuahArticle::cleanupTestCase()
{
    qputenv("SQ_ASSET_DIR", m_previousRoot);
}

void TestMawsuahArticle::init()
{
    // Qt Test calls this before every test function and every data row. The text scale lives in a
    // shared instance, so without the reset a row of textSizeLadder would leave its size to the
    // tests after it.
    m_recorded = {};
    m_found.reset();
    StudyTextScale::instance()->set(1.0, m_store);
}

std::unique_ptr<MawsuahArticleState> TestMawsuahArticle::open(const QString& collection, int topic, const QString& title,
                                                              const QString& section, int headingIndex)
{
    // The order matters: the ports go in first, then the properties, and componentComplete last,
    // as the QML engine would call it, since that starts the load with whatever is set by then.
    auto state = std::make_unique<MawsuahArticleState>();
    // Starts from the registered ports, so a port not replaced below, such as the one that reads
    // articles, keeps its normal behaviour.
    MawsuahArticleState::Ports ports = MawsuahArticleState::Ports::registered();
    // Answers at once with scale 1.0, line height 1.0 and justified text. The ladder test still
    // starts from its own scale, because the state shows the one held by StudyTextScale.
    ports.load.settings = [] { return QtFuture::makeReadyFuture(ReaderDisplaySettings(1.0, 1.0, true)); };
    ports.load.visit = [this](const StudyPlace& place) { m_recorded.visits.append(place); };
    // Records the settings and also stores them, in the memory store, so no preference of the
    // machine is touched.
    ports.save = [this](const ReaderDisplaySettings& settings) {
        m_recorded.saves.append(settings);
        settings.save(m_store);
    };
    ports.navigate = [this](int surah, int ayah) -> std::optional<QFuture<bool>> {
        // No value at all means there is no reader to ask, which differs from a reader that
        // answers false. The request is recorded only in the second case.
        if (!m_found)
            return std::nullopt;
        m_recorded.asked.append({surah, ayah});
        return QtFuture::makeReadyFuture(*m_found);
    };
    ports.showMushaf = [this] { ++m_recorded.shown; };
    state->setPorts(std::move(ports));
    state->setCollection(collection);
    state->setTopic(topic);
    state->setTitle(title);
    state->setSection(section);
    state->setHeadingIndex(headingIndex);
    state->componentComplete();
    return state;
}

void TestMawsuahArticle::blockOfAHeading_data()
{
    QTest::addColumn<int>("topic");
    QTest::addColumn<int>("headingIndex");
    QTest::addColumn<int>("block");
    QTest::newRow("the last heading") << 1 << 2 << 9;
    QTest::newRow("the second") << 1 << 1 << 5;
    // Topic 1 has three level-1 headings, so its valid indexes are 0 to 2. An index of 3 falls
    // back to the start of the article instead of the last heading.
    QTest::newRow("one past the last") << 1 << 3 << 0;
    QTest::newRow("the first") << 1 << 0 << 0;
    QTest::newRow("negative") << 1 << -1 << 0;
    // The first heading opens the article at its start, before it.
    QTest::newRow("first with an introduction") << 2 << 0 << 0;
    QTest::newRow("second with an introduction") << 2 << 1 << 4;
    QTest::newRow("no headings") << 3 << 1 << 0;
}

void TestMawsuahArticle::blockOfAHeading()
{
    QFETCH(int, topic);
    QFETCH(int, headingIndex);
    QFETCH(int, block);
    // Asks the repository directly, without a state, because the rule under test is a plain
    // function of an article and an index.
    auto article = MawsuahRepository::instance().article(topic);
    QTRY_VERIFY(article.isFinished());
    QVERIFY(article.result());
    QCOMPARE(mawsuahBlockForHeading(article.result().get(), headingIndex), block);
    // A missing article gives block 0 for any index, so a caller need not check for null first.
    QCOMPARE(mawsuahBlockForHeading(nullptr, headingIndex), 0);
}

void TestMawsuahArticle::opensAtTheHeadingAndAnchorsAgain_data()
{
    QTest::addColumn<int>("headingIndex");
    QTest::addColumn<int>("opensAt");
    QTest::newRow("heading 2") << 2 << 9;
    QTest::newRow("heading 3 is none") << 3 << 0;
    QTest::newRow("heading 0") << 0 << 0;
}

void TestMawsuahArticle::opensAtTheHeadingAndAnchorsAgain()
{
    QFETCH(int, headingIndex);
    QFETCH(int, opensAt);
    auto state = open(u""_s, 1, u"العنوان الممرر"_s, {}, headingIndex);
    // Checked before the event loop runs: until the article arrives the screen shows the title it
    // was passed, and afterwards the article's own.
    QVERIFY(state->loading());
    QCOMPARE(state->shownTitle(), u"العنوان الممرر"_s);
    QTRY_VERIFY(!state->loading());
    QVERIFY(state->available());
    QCOMPARE(state->shownTitle(), u"الموضوع الأول"_s);
    QCOMPARE(state->blocks().size(), 12);
    QCOMPARE(state->anchorBlock(), opensAt);

    // Every jump is a new text, even to the same block.
    const int generation = state->generation();
    state->jumpToHeading(1);
    QCOMPARE(state->anchorBlock(), 5);
    state->jumpToHeading(0);
    QCOMPARE(state->anchorBlock(), 0);
    state->jumpToHeading(0);
    // Three jumps were made, to headings 1, 0 and 0 again, so the count goes from 0 to 3. The last
    // one leaves the anchor at block 0, and only the generation tells that a jump was asked for.
    QCOMPARE(state->generation(), generation + 3);
    // Opening at a heading is not a jump: the generation was still 0 after the load, even in the
    // row that opens at block 9.
    QCOMPARE(generation, 0);
}

void TestMawsuahArticle::contentsEntries()
{
    auto state = open(u""_s, 1);
    QTRY_VERIFY(!state->loading());
    const QVariantList contents = state->contents();
    // Three, not four: the level-2 heading at block 3 is left out.
    QCOMPARE(contents.size(), 3);
    // The plain text, trimmed, without a label; the label when there is one.
    QCOMPARE(contents[0].toMap().value(u"title"_s).toString(), u"العنوان الأول"_s);
    QCOMPARE(contents[1].toMap().value(u"title"_s).toString(), u"الثاني في المحتويات"_s);
    QCOMPARE(contents[2].toMap().value(u"number"_s).toString(), u"٣"_s);

    // An article without headings is available all the same; empty contents are not a sign of
    // failure.
    auto none = open(u""_s, 3);
    QTRY_VERIFY(!none->loading());
    QVERIFY(none->available());
    QVERIFY(none->contents().isEmpty());
}

void TestMawsuahArticle::footnotes_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("text");
    QTest::newRow("first") << 1 << u"الحاشية ١"_s << u"الأولى"_s;
    // Topic 3 has two notes numbered 2, "الثانية" and then "المكررة". The lookup has to stop at
    // the first.
    QTest::newRow("repeated number: the first") << 2 << u"الحاشية ٢"_s << u"الثانية"_s;
    QTest::newRow("a marker without a note") << 4 << u""_s << u""_s;
    QTest::newRow("zero") << 0 << u""_s << u""_s;
}

void TestMawsuahArticle::footnotes()
{
    QFETCH(int, number);
    QFETCH(QString, heading);
    QFETCH(QString, text);
    auto state = open(u""_s, 3);
    QTRY_VERIFY(!state->loading());
    const QVariantMap note = state->footnote(number);
    QCOMPARE(note.value(u"heading"_s).toString(), heading);
    // A number without a note gives a map with no "runs" entry at all, so the presence of the key
    // tells whether there is something to show.
    QCOMPARE(note.contains(u"runs"_s), !heading.isEmpty());
    if (!heading.isEmpty())
        QCOMPARE(mawsuahPlainText(mawsuahRunsOf(note.value(u"runs"_s))), text);
}

// hafsAyah is the number the citation carries and ayah the one the sheet must answer with, or 0
// when there is none. For example 2:255 becomes 253 and 1:2 becomes 1. Surah 2 has 286 ayahs in
// the Hafs count and there are 114 surahs, so 2:300 and 115:1 both find nothing.
void TestMawsuahArticle::citations_data()
{
    QTest::addColumn<int>("surah");
    QTest::addColumn<int>("hafsAyah");
    QTest::addColumn<int>("ayah");
    QTest::newRow("numbered apart") << 2 << 255 << 253;
    QTest::newRow("al-Fatiha's second") << 1 << 2 << 1;
    QTest::newRow("past the surah's end") << 2 << 300 << 0;
    QTest::newRow("no such surah") << 115 << 1 << 0;
}

void TestMawsuahArticle::citations()
{
    QFETCH(int, surah);
    QFETCH(int, hafsAyah);
    QFETCH(int, ayah);
    auto state = open(u""_s, 3);
    QTRY_VERIFY(!state->loading());
    // The label and surah come back as given even when the ayah is not found, so the sheet can
    // still say what was cited.
    const QVariantMap sheet = state->citation({{u"surah"_s, surah}, {u"ayah"_s, hafsAyah}, {u"label"_s, u"[البقرة]"_s}});
    QCOMPARE(sheet.value(u"label"_s).toString(), u"[البقرة]"_s);
    QCOMPARE(sheet.value(u"found"_s).toBool(), ayah > 0);
    QCOMPARE(sheet.value(u"ayah"_s).toInt(), ayah);
    QCOMPARE(sheet.value(u"surah"_s).toInt(), surah);
}

void TestMawsuahArticle::textSizeLadder_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("canShrink");
    QTest::addColumn<bool>("canGrow");
    QTest::addColumn<int>("saves");
    QTest::newRow("1.0") << 1.0 << 0 << u"١٠٠٪"_s << true << true << 0;
    // The scale moves along fixed rungs, not by a fixed amount: the tests show 0.86, 0.93, 1.0,
    // 1.08, 1.16, 1.25 and 1.5 among them. One step up from 1.0 is therefore 108%.
    QTest::newRow("one up") << 1.0 << 1 << u"١٠٨٪"_s << true << true << 1;
    QTest::newRow("down to the smallest") << 0.93 << -1 << u"٨٦٪"_s << false << true << 1;
    // A step past either end changes nothing and must not save either, hence 0 in the last column
    // here and for the largest size.
    QTest::newRow("below the smallest") << 0.86 << -1 << u"٨٦٪"_s << false << true << 0;
    QTest::newRow("the largest") << 1.5 << 1 << u"١٥٠٪"_s << true << false << 0;
}

void TestMawsuahArticle::textSizeLadder()
{
    QFETCH(double, scale);
    QFETCH(int, steps);
    QFETCH(QString, text);
    QFETCH(bool, canShrink);
    QFETCH(bool, canGrow);
    QFETCH(int, saves);
    // Set before the state is opened, so that the screen starts at this size; the port's own 1.0
    // would otherwise hide a mistake in the rows that begin elsewhere.
    StudyTextScale::instance()->set(scale, m_store);
    auto state = open(u""_s, 3);
    QTRY_VERIFY(!state->loading());
    state->stepScale(steps);
    QCOMPARE(state->scaleText(), text);
    QCOMPARE(state->canShrink(), canShrink);
    QCOMPARE(state->canGrow(), canGrow);
    QCOMPARE(m_recorded.saves.size(), saves);
    // The base size is 19 pixels: 1.08 gives 20.52 and 1.5 gives 28.5.
    QCOMPARE(state->fontSize(), state->fontScale() * 19);
}

void TestMawsuahArticle::theScaleIsSharedWithTheOtherReaders()
{
    auto state = open(u""_s, 3);
    QTRY_VERIFY(!state->loading());
    // Attached after the load, so that only the changes made from here on are counted.
    QSignalSpy changed(state.get(), &MawsuahArticleState::settingsChanged);

    // Another reader grows the text: this one follows, and stores nothing of its own.
    StudyTextScale::instance()->set(1.25, m_store);
    QCOMPARE(state->fontScale(), 1.25);
    QCOMPARE(changed.size(), 1);
    QVERIFY(m_recorded.saves.isEmpty());

    // This one shrinks it: stored, and every other reader is told.
    state->stepScale(-1);
    // One rung below 1.25 is 1.16. The shared scale must follow the step, since the other readers
    // take their size from it.
    QCOMPARE(StudyTextScale::instance()->current(), 1.16);
    QCOMPARE(m_recorded.saves.size(), 1);
    QCOMPARE(state->fontScale(), 1.16);

    // The justify switch is stored too and keeps the scale and line height.
    state->setJustify(false);
    QVERIFY(!state->justify());
    QCOMPARE(m_recorded.saves.last(), ReaderDisplaySettings(1.16, 1.0, false));
    // The stored line height is a factor: 1.0 stands for a line height of 2.0 on this screen.
    QCOMPARE(state->lineHeight(), 2.0);
}

void TestMawsuahArticle::thePlaceItRecords_data()
{
    QTest::addColumn<QString>("collection");
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("available");
    // Empty: no place.
    QTest::addColumn<QString>("placeTitle");
    QTest::addColumn<QString>("placeSubtitle");
    QTest::newRow("the article's title over the passed one")
        << u""_s << 1 << u"ممرر"_s << u"الباب"_s << true << u"الموضوع الأول"_s << u"التفسير الموضوعي · الباب"_s;
    // A missing article still records a place, under the title the screen was passed. With an
    // empty section the subtitle is the fixed part alone, without " · ".
    QTest::newRow("missing article: the passed title")
        << u""_s << 99 << u"ممرر"_s << u""_s << false << u"ممرر"_s << u"التفسير الموضوعي"_s;
    QTest::newRow("missing article, no title") << u""_s << 98 << u""_s << u""_s << false << u""_s << u""_s;
    // Opens normally yet records nothing: a place is kept for the encyclopedia's topics, not for a
    // book's.
    QTest::newRow("a book's article") << QString::fromLatin1(kBookDir) << 7 << u"سورة الفاتحة"_s << u"غريب القرآن"_s
                                      << true << u""_s << u""_s;
    QTest::newRow("outside the catalogue") << u"assets/data/library/elsewhere"_s << 1 << u"ممرر"_s << u""_s << false
                                           << u""_s << u""_s;
}

void TestMawsuahArticle::thePlaceItRecords()
{
    QFETCH(QString, collection);
    QFETCH(int, topic);
    QFETCH(QString, title);
    QFETCH(QString, section);
    QFETCH(bool, available);
    QFETCH(QString, placeTitle);
    QFETCH(QString, placeSubtitle);
    auto state = open(collection, topic, title, section);
    QTRY_VERIFY(!state->loading());
    QCOMPARE(state->available(), available);
    if (!available)
        QCOMPARE(state->shownTitle(), title);
    // An empty expected title means no visit at all here. A visit whose title is really empty is
    // checked in attributionAndItsAbsence instead.
    if (placeTitle.isEmpty()) {
        QVERIFY(m_recorded.visits.isEmpty());
        return;
    }
    QCOMPARE(m_recorded.visits.size(), 1);
    QCOMPARE(m_recorded.visits[0].title, placeTitle);
    // The subtitle is optional; a place without one compares equal to an empty text.
    QCOMPARE(m_recorded.visits[0].subtitle.value_or(QString()), placeSubtitle);
    // The id is built from the topic number, not the title, so topic 1 gives "mawsuah|1" whatever
    // title was shown.
    QCOMPARE(m_recorded.visits[0].id(), u"mawsuah|"_s + QString::number(topic));
}

void TestMawsuahArticle::attributionAndItsAbsence()
{
    // Topic 5 exists but has an empty title. The passed title must not replace it, and the place
    // is recorded with the empty title, unlike a missing article with no title, which records
    // none.
    auto withIndex = open(u""_s, 5, u"ممرر"_s);
    QTRY_VERIFY(!withIndex->loading());
    QVERIFY(withIndex->hasIndex());
    QCOMPARE(withIndex->indexTitle(), u"موسوعة الاختبار"_s);
    QCOMPARE(withIndex->indexLicense(), u"رخصة الاختبار"_s);
    // An empty title of its own is the article's title still.
    QCOMPARE(withIndex->shownTitle(), u""_s);
    QCOMPARE(m_recorded.visits.size(), 1);
    QCOMPARE(m_recorded.visits[0].title, u""_s);

    // The article must open even though its collection has no index; only the attribution is lost.
    auto without = open(QString::fromLatin1(kBookWithoutIndexDir), 7);
    QTRY_VERIFY(!without->loading());
    QVERIFY(without->available());
    QVERIFY(!without->hasIndex());
    QCOMPARE(without->indexTitle(), QString());
}

void TestMawsuahArticle::aScreenClosedWhileLoadingChangesNothing()
{
    // The promise keeps the article pending until the test decides to answer, which makes "closed
    // while loading" happen at a known moment. It must be started first, so that its future counts
    // as running.
    QPromise<std::shared_ptr<const MawsuahArticle>> article;
    article.start();
    bool answered = false;
    {
        MawsuahArticleLoad::Ports ports;
        ports.article = [&](const MawsuahCollection&, int) { return article.future(); };
        ports.visit = [this](const StudyPlace& place) { m_recorded.visits.append(place); };
        auto* load = new MawsuahArticleLoad(ports);
        load->start(encyclopediaCollection(), 1, u"ممرر"_s, {}, [&](const MawsuahArticleLoaded&) { answered = true; });
        // Lets the load get as far as it can while the article is still pending, so that the
        // delete below hits it in the middle of its work.
        QCoreApplication::processEvents();
        delete load;
    }
    // The answer arrives after the load is gone. A missing article with a passed title would
    // normally record a place, so the empty visits below show that nothing ran on the deleted
    // object.
    article.addResult(nullptr);
    article.finish();
    QCoreApplication::processEvents();
    QVERIFY(!answered);
    QVERIFY(m_recorded.visits.isEmpty());
}

// Three outcomes: without a controller nothing visible happens, a found ayah shows the mushaf
// once, and an ayah that cannot be placed gives the toast and leaves the screen where it is.
void TestMawsuahArticle::goingToTheAyah_data()
{
    QTest::addColumn<bool>("controller");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("toast");
    QTest::newRow("no reader controller") << false << false << 0 << u""_s;
    QTest::newRow("found: back to the mushaf") << true << true << 1 << u""_s;
    QTest::newRow("not placed: the toast") << true << false << 0 << u"تعذّر تحديد موضع الآية في المصحف"_s;
}

void TestMawsuahArticle::goingToTheAyah()
{
    QFETCH(bool, controller);
    QFETCH(bool, found);
    QFETCH(int, shown);
    QFETCH(QString, toast);
    auto state = open(u""_s, 3);
    QTRY_VERIFY(!state->loading());
    // Setting this after the screen has opened is early enough, because the navigate port reads
    // m_found when it is called. Left unset, it stands for a missing controller.
    if (controller)
        m_found = found;
    QSignalSpy toasts(state.get(), &MawsuahArticleState::toastRequested);
    state->goToAyah(2, 255);
    // The answer comes through a future, so its effects may need a turn of the event loop before
    // they can be checked.
    QCoreApplication::processEvents();
    QCOMPARE(m_recorded.shown, shown);
    QCOMPARE(toasts.size(), toast.isEmpty() ? 0 : 1);
    if (!toast.isEmpty())
        QCOMPARE(toasts[0][0].toString(), toast);
    // The surah and ayah must reach the controller unchanged, as 2 and 255, and only once.
    if (controller)
        QCOMPARE(m_recorded.asked, (QList<std::pair<int, int>>{{2, 255}}));
}

QTEST_MAIN(TestMawsuahArticle)
#include "tst_mawsuah_article.moc"
