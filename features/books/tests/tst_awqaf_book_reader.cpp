// The endowment book reader's state over a small described book: where it opens from the
// stored place, the visit recorded before the book is in, the top item followed from the
// built boxes (the bar changing only with the item), what is stored and when, jumps, the
// items' compact rules, the bar's page and place, footnotes, the text size, an unavailable
// book and a screen closed while its book loads; the search mode (a choice's jump and its
// note, the strip's wrap, its end keeping the query), the search sheet's count line and rows,
// a choice after the reader closed, and the marks of the titles.
#include "features/books/awqaf_book_reader_state.h"
#include "features/books/awqaf_book_search_sheet_state.h"
#include "features/books/awqaf_book_title_marks.h"
#include "features/mawsuah/data/book_search_text.h"
#include "features/mawsuah/data/testing/collection_writer.h"

#include "core/async/ready_future.h"
#include "core/json/json_value.h"
#include "core/numerals/numerals.h"
#include "core/settings/study_text_scale.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::mawsuah_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// The folder and the preference key must stay in step: the key is a fixed prefix followed by this
// same path.
const QString kDir = u"assets/data/library/awqaf/qalun_manhaj"_s;
const QString kKey = u"awqaf_book_position:assets/data/library/awqaf/qalun_manhaj"_s;

// Items: p:5, c:1, a:10 (compact after the chapter), b:10:0, b:10:1 (note 1), p:6, b:10:2,
// a:11 (after a block: a divider), b:11:0, c:2, a:20, b:20:0.
std::shared_ptr<const AwqafBook> sampleBook()
{
    // Described with the collection writer, turned into JSON and read back through the fromJson()
    // parsers, so the book is built from parsed data and not from hand-made objects.
    CollectionDescription c;
    c.title = u"كتاب (عيّنة تجريبية)"_s;
    c.publisher = u"ناشر"_s;
    c.license = u"رخصة"_s;
    // Chapter 1 holds topics 10 and 11, chapter 2 holds topic 20. The ids here must match those of
    // the articles below.
    c.sections = {{1, u"الفصل الأول"_s, {{10, u"المبحث الأول"_s, {}}, {11, u"المبحث الثاني"_s, {}}}},
                  {2, u"الفصل الثاني"_s, {{20, u"باب"_s, {}}}}};
    // The last argument of a block is its printed page. The blocks stand on pages 5, 5 and 6, so a
    // page item comes before the first and another between the second and third. This gives the
    // indexes the tests use: p:5 is 0, b:10:1 is 4, p:6 is 5, a:11 is 7 and b:20:0 is 11.
    c.articles.append({10, 1, u"المبحث الأول"_s,
                       {textBlock('p', {textRun(u"أ"_s)}, 5),
                        textBlock('p', {textRun(u"ب"_s), footnoteRun(1)}, 5),
                        textBlock('p', {textRun(u"ج"_s)}, 6)},
                       {noteOf(1, {textRun(u"حاشية"_s)})}});
    c.articles.append({11, 1, u"المبحث الثاني"_s, {textBlock('p', {textRun(u"د"_s)}, 6)}, {}});
    c.articles.append({20, 2, u"باب"_s, {textBlock('p', {textRun(u"هـ"_s)}, 6)}, {}});
    AwqafBook::Articles articles;
    for (const ArticleDescription& a : c.articles)
        articles.insert(a.id, MawsuahArticle::fromJson(JsonValue::parseOrThrow(articleJson(a))));
    return AwqafBook::build(MawsuahIndex::fromJson(JsonValue::parseOrThrow(indexJson(c))), articles);
}

// What the reader sends out through its ports. The ports hold it by reference and a reader may
// store its place while being destroyed, so declare it before the reader in each test.
struct Recorded
{
    QList<std::pair<QString, QString>> stored;
    QList<StudyPlace> visits;
    QList<ReaderDisplaySettings> savedSettings;
};

// Ports that answer without disk or network. The default book is ready at once, while a test can
// pass a pending or null one to check loading and failure.
AwqafBookReaderState::Ports portsOf(Recorded& recorded, std::optional<QString> storedValue,
                                    QFuture<std::shared_ptr<const AwqafBook>> book = readyFuture(sampleBook()))
{
    AwqafBookReaderState::Ports ports;
    // Gives the same book for whatever folder is asked for, so a test's book comes from the
    // argument and not from the path.
    ports.book = [book](const QString&) { return book; };
    ports.settings = [] { return readyFuture(ReaderDisplaySettings()); };
    // Only the expected key gets the stored value. A reader asking under another key would open at
    // the start and fail the tests of the stored place.
    ports.storedPosition = [storedValue](const QString& key) {
        return readyFuture(key == kKey ? storedValue : std::optional<QString>());
    };
    ports.storePosition = [&recorded](const QString& key, const QString& value) {
        recorded.stored.append({key, value});
    };
    ports.visit = [&recorded](const StudyPlace& place) { recorded.visits.append(place); };
    ports.saveSettings = [&recorded](const ReaderDisplaySettings& s) { recorded.savedSettings.append(s); };
    return ports;
}

// Sets the ports before the folder and loads last, then waits for the answers. After five seconds
// it only warns and returns the reader still loading, so the caller's own checks are what fail.
std::unique_ptr<AwqafBookReaderState> opened(Recorded& recorded, std::optional<QString> storedValue,
                                             const QString& dir = kDir)
{
    auto state = std::make_unique<AwqafBookReaderState>();
    state->setPorts(portsOf(recorded, std::move(storedValue)));
    state->setCollection(dir);
    state->load();
    // The answers come through the event loop, even when they are ready.
    if (!QTest::qWaitFor([&state] { return !state->loading(); }, 5000))
        qWarning("the book still loads after 5 s");
    return state;
}

// One hit for each item index given. The rest is the same in all of them, so only the jump's
// target tells them apart.
QList<BookSearchHit> hitsAt(const QList<int>& items)
{
    QList<BookSearchHit> out;
    for (int item : items)
        out.append({item, u"نص"_s, 0, 2, 5, u"باب"_s, std::nullopt});
    return out;
}

// A built item as the view reports it, with y measured from the top of the view: -40 means that
// its first 40 pixels have scrolled out above.
QVariantMap box(int index, double y, double height)
{
    return {{u"index"_s, index}, {u"y"_s, y}, {u"height"_s, height}};
}

} // namespace

class TestAwqafBookReader : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test and each data row. Digits and text scale are shared by
    // the whole process, so a test that changes them would otherwise affect the next.
    void init()
    {
        setNumeralsUseEastern(false);
        StudyTextScale::instance()->set(1.0);
    }

    // A bad offset such as nan or -3 falls back to 0 but keeps the item. A key that isn't in the
    // book drops both, so its offset of 40 isn't applied to item 0.
    void opensAtTheStoredPlace_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<double>("offset");
        QTest::newRow("first time") << std::optional<QString>() << 0 << 0.0;
        QTest::newRow("block with its offset") << std::optional<QString>(u"b:10:1|140"_s) << 4 << 140.0;
        QTest::newRow("page key alone") << std::optional<QString>(u"p:6"_s) << 5 << 0.0;
        QTest::newRow("key no longer there") << std::optional<QString>(u"b:99:0|40"_s) << 0 << 0.0;
        QTest::newRow("offset nan") << std::optional<QString>(u"a:11|nan"_s) << 7 << 0.0;
        QTest::newRow("offset -3") << std::optional<QString>(u"c:2|-3"_s) << 9 << 0.0;
    }
    void opensAtTheStoredPlace()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(int, anchor);
        QFETCH(double, offset);
        Recorded recorded;
        const auto state = opened(recorded, stored);
        QVERIFY(!state->loading());
        QVERIFY(state->available());
        QCOMPARE(state->itemCount(), 12);
        QCOMPARE(state->anchorIndex(), anchor);
        // The top item is already the anchor before any box is measured, so the bar can show the
        // right place from the start.
        QCOMPARE(state->topIndex(), anchor);
        QCOMPARE(state->pendingOffset(), offset);
        // The restore moves the list but stores nothing.
        QVERIFY(!state->saveAfterMove());
        QVERIFY(recorded.stored.isEmpty());
    }

    void theVisitIsRecordedBeforeTheBookIsIn()
    {
        Recorded recorded;
        // A future that the test finishes by hand, which keeps the reader in its loading state for
        // as long as the checks need.
        QPromise<std::shared_ptr<const AwqafBook>> pending;
        pending.start();
        AwqafBookReaderState state;
        state.setPorts(portsOf(recorded, std::nullopt, pending.future()));
        state.setCollection(kDir);
        state.load();
        // Checked with no turn of the event loop after load(), so the visit must be recorded
        // within the call itself.
        QCOMPARE(recorded.visits.size(), 1);
        QCOMPARE(recorded.visits[0].tool, u"awqafBooks"_s);
        QCOMPARE(recorded.visits[0].key, kDir);
        // The title can't come from the book, which hasn't arrived, and it isn't the sample's own
        // title either.
        QCOMPARE(recorded.visits[0].title, u"المنهج العلمي في أحكام التجويد وأصول رواية الإمام قالون"_s);
        QVERIFY(state.loading());
        pending.addResult(sampleBook());
        pending.finish();
        // The result arrives through the event loop, so the check is repeated until it holds and
        // not made just once.
        QTRY_VERIFY(!state.loading());
        QVERIFY(state.available());
    }

    void closingWhileTheBookLoadsDoesNothing()
    {
        Recorded recorded;
        QPromise<std::shared_ptr<const AwqafBook>> pending;
        pending.start();
        {
            // Lives in an inner block so that it is destroyed while the future is still pending.
            AwqafBookReaderState state;
            state.setPorts(portsOf(recorded, std::nullopt, pending.future()));
            state.setCollection(kDir);
            state.load();
        }
        pending.addResult(sampleBook());
        pending.finish();
        // Gives a queued answer the chance to run. If it still reached for the destroyed reader,
        // this is where it would show.
        QCoreApplication::processEvents();
        QVERIFY(recorded.stored.isEmpty());
    }

    // The two rows differ in the visit: a folder of the catalogue is recorded even when its book
    // turns out null, any other folder is not.
    void anUnavailableBookStoresNothing_data()
    {
        QTest::addColumn<QString>("dir");
        QTest::addColumn<int>("visits");
        QTest::newRow("no book in the folder") << kDir << 1;
        QTest::newRow("not a catalogue book") << u"assets/data/library/mawsuah"_s << 0;
    }
    void anUnavailableBookStoresNothing()
    {
        QFETCH(QString, dir);
        QFETCH(int, visits);
        Recorded recorded;
        {
            AwqafBookReaderState state;
            // A stored place is supplied on purpose, to show that with no book it is neither
            // followed nor written back.
            state.setPorts(portsOf(recorded, u"b:10:1|5"_s, readyFuture(std::shared_ptr<const AwqafBook>())));
            state.setCollection(dir);
            state.load();
            QTRY_VERIFY(!state.loading());
            QVERIFY(!state.available());
            QCOMPARE(state.unavailableText(), u"الكتاب غير متاح حاليًا"_s);
            QCOMPARE(state.pageText(), QString());
            // Measuring and saving are both tried without a book, and the end of the block adds
            // the save on closing. The record is checked only after all three.
            state.trackTop({box(0, 0, 10)});
            state.savePosition();
        }
        QVERIFY(recorded.stored.isEmpty());
        QCOMPARE(recorded.visits.size(), visits);
    }

    // An item becomes the top once its y is 0.5 or less. At 0.6 the item before it still counts,
    // 40 pixels in, hence a:10|40. Offsets are rounded, so 139.6 is stored as 140, and the order
    // of the boxes doesn't matter: item 7 wins though it comes second.
    void theTopFollowsTheBuiltBoxes_data()
    {
        QTest::addColumn<QVariantList>("boxes");
        QTest::addColumn<int>("top");
        QTest::addColumn<QString>("stored");
        // Item 3's top exactly half a pixel below the view's top: it is the top item.
        QTest::newRow("at 0.5") << QVariantList{box(2, -40, 40.5), box(3, 0.5, 30)} << 3 << u"b:10:0|0"_s;
        QTest::newRow("at 0.6") << QVariantList{box(2, -40, 40.6), box(3, 0.6, 30)} << 2 << u"a:10|40"_s;
        QTest::newRow("inside a long block") << QVariantList{box(4, -139.6, 800), box(5, 660.4, 20)} << 4
                                             << u"b:10:1|140"_s;
        QTest::newRow("boxes out of order") << QVariantList{box(8, 30, 20), box(7, -10, 40)} << 7 << u"a:11|10"_s;
    }
    void theTopFollowsTheBuiltBoxes()
    {
        QFETCH(QVariantList, boxes);
        QFETCH(int, top);
        QFETCH(QString, stored);
        Recorded recorded;
        const auto state = opened(recorded, std::nullopt);
        state->trackTop(boxes);
        QCOMPARE(state->topIndex(), top);
        // Measuring stores nothing; the end of a move does.
        QVERIFY(recorded.stored.isEmpty());
        // Stands for the end of a scroll. The check before it proves that trackTop() alone wrote
        // nothing.
        state->savePosition();
        QCOMPARE(recorded.stored.size(), 1);
        QCOMPARE(recorded.stored[0].first, kKey);
        // An item a little below the top is stored at offset 0, never below.
        QCOMPARE(recorded.stored[0].second, stored);
    }

    void theBarChangesOnlyWithTheTopItem()
    {
        Recorded recorded;
        const auto state = opened(recorded, std::nullopt);
        // The top is item 0, the mark of page 5, which comes before the chapter's heading. The
        // place still names the first chapter.
        QCOMPARE(state->pageText(), u"ص 5"_s);
        QCOMPARE(state->placeText(), u"الفصل الأول"_s);
        // The spy starts after loading, so it counts only the changes made by the calls below.
        QSignalSpy top(state.get(), &AwqafBookReaderState::topChanged);
        state->trackTop({box(3, -10, 40)});
        state->trackTop({box(3, -20, 40)});
        state->trackTop({box(3, -30, 40)});
        // Three measurements within item 3 give a single signal, for the step from item 0 to item
        // 3. The offset follows without one and ends at the last value, 30.
        QCOMPARE(top.size(), 1);
        QCOMPARE(state->topOffset(), 30.0);
        QCOMPARE(state->placeText(), u"الفصل الأول، المبحث الأول"_s);
        // Item 6 is the block after the mark of page 6, so the page text changes here. This is the
        // second signal, and item 11 brings the third.
        state->trackTop({box(6, -1, 40)});
        QCOMPARE(state->pageText(), u"ص 6"_s);
        state->trackTop({box(11, 0, 40)});
        QCOMPARE(state->placeText(), u"الفصل الثاني، باب"_s);
        QCOMPARE(top.size(), 3);
        // No box at the top: nothing changes.
        state->trackTop({box(10, 50, 40)});
        // The only box starts 50 pixels down, so none qualifies and the earlier top stays.
        QCOMPARE(state->topIndex(), 11);
    }

    // The place is stored by destroying the reader, with no savePosition() call. The offset 139.5
    // also shows that a half is rounded up, to 140.
    void closingStoresTheLastMeasuredTop()
    {
        Recorded recorded;
        {
            const auto state = opened(recorded, std::nullopt);
            state->trackTop({box(4, -139.5, 800)});
        }
        QCOMPARE(recorded.stored.size(), 1);
        QCOMPARE(recorded.stored[0].second, u"b:10:1|140"_s);
    }

    void aJumpMakesTheListAnewAndStoresAfterItsMove()
    {
        Recorded recorded;
        const auto state = opened(recorded, std::nullopt);
        QSignalSpy anchor(state.get(), &AwqafBookReaderState::anchorChanged);
        // The generation is compared with its starting value, so the test doesn't depend on how
        // many times loading has raised it.
        const int generation = state->generation();
        // The second argument is the gap to leave above the item. It comes back as a negative
        // offset: 28 gives -28, which places the item 28 pixels below the top.
        state->jumpTo(8, 28);
        QCOMPARE(anchor.size(), 1);
        QCOMPARE(state->generation(), generation + 1);
        QCOMPARE(state->anchorIndex(), 8);
        QCOMPARE(state->topIndex(), 8);
        QCOMPARE(state->pendingOffset(), -28.0);
        // Unlike the restore on opening, a jump is the reader's own move, so its place is to be
        // stored once the list has moved.
        QVERIFY(state->saveAfterMove());
        // An index past the end is brought back to the last item, 11 of 12, and the offset of the
        // jump before isn't carried over.
        state->jumpTo(400);
        QCOMPARE(state->anchorIndex(), 11);
        QCOMPARE(state->pendingOffset(), 0.0);
    }

    // Each row checks one field of one item, and what it should be depends on the item before:
    // topic 10 follows a chapter and is compact, topic 11 follows a block and isn't. A page mark
    // counts as a break too, so block 6 is first again.
    void itemsCarryTheirCompactRules_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("page first") << 0 << u"page"_s << u"pageLabel"_s << QVariant(u"ص 5"_s);
        QTest::newRow("page read as") << 0 << u"page"_s << u"accessibleName"_s << QVariant(u"بداية الصفحة 5"_s);
        QTest::newRow("chapter after the first page") << 1 << u"chapter"_s << u"compact"_s << QVariant(true);
        QTest::newRow("topic after a chapter") << 2 << u"topic"_s << u"compact"_s << QVariant(true);
        QTest::newRow("first block after a heading") << 3 << u"block"_s << u"isFirst"_s << QVariant(true);
        QTest::newRow("block after a block") << 4 << u"block"_s << u"isFirst"_s << QVariant(false);
        QTest::newRow("block after a page") << 6 << u"block"_s << u"isFirst"_s << QVariant(true);
        QTest::newRow("topic after a block") << 7 << u"topic"_s << u"compact"_s << QVariant(false);
        QTest::newRow("later chapter") << 9 << u"chapter"_s << u"compact"_s << QVariant(false);
    }
    void itemsCarryTheirCompactRules()
    {
        QFETCH(int, index);
        QFETCH(QString, kind);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        Recorded recorded;
        const auto state = opened(recorded, std::nullopt);
        const QVariantMap item = state->item(index);
        QCOMPARE(item.value(u"kind"_s).toString(), kind);
        QCOMPARE(item.value(field), value);
        // The valid indexes run from 0 to 11. One past either end gives an empty map.
        QVERIFY(state->item(12).isEmpty());
        QVERIFY(state->item(-1).isEmpty());
    }

    void footnotesOfTheItemsArticle()
    {
        Recorded recorded;
        const auto state = opened(recorded, std::nullopt);
        // Item 4 is the block that refers to note 1. Note 2 isn't in its article, so the next
        // check expects an empty map.
        QCOMPARE(state->footnote(4, 1).value(u"heading"_s).toString(), u"الحاشية 1"_s);
        QVERIFY(state->footnote(4, 2).isEmpty());
        // Not a block, and a block of another article without notes.
        QVERIFY(state->footnote(2, 1).isEmpty());
        QVERIFY(state->footnote(8, 1).isEmpty());
    }

    void theTextSizeIsSharedAndStored()
    {
        setNumeralsUseEastern(true);
        Recorded recorded;
        const auto state = opened(recorded, std::nullopt);
        // The base size is 19 at scale 1, the scale that init() sets.
        QCOMPARE(state->fontSize(), 19.0);
        state->stepScale(-1);
        state->stepScale(-1);
        // Two steps down from 100% reach the smallest scale, 86%. Each step is saved, which makes
        // two records.
        QVERIFY(!state->canShrink());
        QCOMPARE(state->scaleText(), u"٨٦٪"_s);
        QCOMPARE(recorded.savedSettings.size(), 2);
        // Another reader's change is followed, not stored again.
        StudyTextScale::instance()->set(1.5);
        // A scale of 1.5 is the largest, giving a size of 28.5. It was set from outside this
        // reader, so the count of saved settings stays at 2.
        QVERIFY(!state->canGrow());
        QCOMPARE(state->fontSize(), 19 * 1.5);
        QCOMPARE(recorded.savedSettings.size(), 2);
        state->setJustify(false);
        QVERIFY(!state->justify());
        // The justify choice goes through the same port as the text size, which makes the third
        // record.
        QCOMPARE(recorded.savedSettings.size(), 3);
    }

    // The expected value's type says what to look for: a number is the item to jump to, a text is
    // the error. Page 5 is item 0 and page 6 is item 5. Digits of either kind are read, and a
    // number too large for an int gets the same range message as an empty field.
    void theContentsSheetsPageField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("item");
        const QVariant range(u"صفحات الكتاب من 5 إلى 6"_s);
        QTest::newRow("first page") << u"5"_s << QVariant(0);
        QTest::newRow("Arabic-Indic digits") << u"٦"_s << QVariant(5);
        QTest::newRow("past the last page") << u"7"_s << range;
        QTest::newRow("before the first") << u"4"_s << range;
        QTest::newRow("empty") << QString() << range;
        QTest::newRow("too large for an int") << u"99999999999"_s << range;
    }
    void theContentsSheetsPageField()
    {
        QFETCH(QString, typed);
        QFETCH(QVariant, item);
        Recorded recorded;
        const auto state = opened(recorded, std::nullopt);
        const QVariantMap answer = state->pageItem(typed);
        // Picks the key to compare by the type of the row's value, int for a found page and text
        // for a refusal.
        if (item.typeId() == QMetaType::Int)
            QCOMPARE(answer.value(u"item"_s), item);
        else
            QCOMPARE(answer.value(u"error"_s), item);
    }

    void theContentsSheetsCurrentRowAndHint()
    {
        Recorded recorded;
        const auto state = opened(recorded, std::nullopt);
        QCOMPARE(state->pageFieldHint(), u"رقم الصفحة (أنت في ص 5)"_s);
        const QVariantList rows = state->contents();
        QVERIFY(!rows.isEmpty());
        // Item 8 is a block, not a heading. The current row must therefore be that of the topic
        // above it, item 7, which lies one level below its chapter.
        state->trackTop({box(8, -5, 40)});
        const int current = state->currentContentsRow();
        // Checked first because the value is used as an index in the next lines.
        QVERIFY(current >= 0);
        QCOMPARE(rows[current].toMap().value(u"title"_s).toString(), u"المبحث الثاني"_s);
        QCOMPARE(rows[current].toMap().value(u"level"_s).toInt(), 1);
        QCOMPARE(state->pageFieldHint(), u"رقم الصفحة (أنت في ص 6)"_s);
    }

    // The form of the noun follows the last two digits: 103 ends in 03 and takes the plural as 3
    // does, while 300 takes the same form as 11. One and two have wordings of their own without a
    // digit.
    void theSearchSheetsCountLine_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("eastern");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << false << u"لا نتائج"_s;
        QTest::newRow("one") << 1 << false << u"في موضع واحد"_s;
        QTest::newRow("two") << 2 << false << u"في موضعان"_s;
        QTest::newRow("three") << 3 << false << u"في 3 مواضع"_s;
        QTest::newRow("ten") << 10 << true << u"في ١٠ مواضع"_s;
        QTest::newRow("eleven") << 11 << false << u"في 11 موضعًا"_s;
        QTest::newRow("103, plural again") << 103 << true << u"في ١٠٣ مواضع"_s;
        QTest::newRow("300") << 300 << false << u"في 300 موضعًا"_s;
    }
    void theSearchSheetsCountLine()
    {
        QFETCH(int, count);
        QFETCH(bool, eastern);
        QFETCH(QString, text);
        setNumeralsUseEastern(eastern);
        QCOMPARE(awqafBookHitCountText(count), text);
    }

    // What the sheet lists as the field changes, and what it hands the reader.
    void theSearchSheetListsAndHandsOverItsHits()
    {
        Recorded recorded;
        const auto reader = opened(recorded, std::nullopt);
        AwqafBookSearchSheetState sheet;
        sheet.setReader(reader.get());
        QCOMPARE(sheet.initialQuery(), QString());
        // One letter, alone or among marks and spaces: no line, no rows.
        for (const QString& text : {u"ح"_s, u" حَ "_s}) {
            // The mark and spaces aren't counted as letters, so the second text is as short as the
            // first. Too short a query leaves the line empty, which differs from the line for no
            // results.
            sheet.run(text);
            QCOMPARE(sheet.statusText(), QString());
            QVERIFY(sheet.rows().isEmpty());
        }
        sheet.run(u"غائب"_s);
        QCOMPARE(sheet.statusText(), u"لا نتائج"_s);
        // Typed with a final ha where the book has ta marbuta. It is found all the same, as query
        // and text are compared in folded form.
        sheet.run(u"حاشيه"_s);
        QCOMPARE(sheet.statusText(), u"في موضع واحد"_s);
        QCOMPARE(sheet.rows().size(), 1);
        const QVariantMap row = sheet.rows().first().toMap();
        QCOMPARE(row.value(u"label"_s).toString(), u"المبحث الأول · في الحاشية"_s);
        QCOMPARE(row.value(u"page"_s).toString(), u"ص 5"_s);
        QCOMPARE(row.value(u"snippet"_s).toString(), u"حاشية"_s);
        // The match covers the whole five-letter word, which is also the entire text of the note.
        QCOMPARE(row.value(u"matchEnd"_s).toInt(), 5);

        QSignalSpy notes(reader.get(), &AwqafBookReaderState::noteAfterJump);
        const int generation = reader->generation();
        // There is one hit, so index 1 is out of range. It is refused and must leave the reader
        // unmoved, as the generation check below allows for one jump only.
        QVERIFY(!sheet.choose(1));
        QVERIFY(sheet.choose(0));
        AwqafBookSearchState* search = reader->search();
        // Choosing a row starts the search mode in the reader itself, so the sheet isn't needed
        // after this.
        QVERIFY(search->active());
        // The text as typed; the mark folded.
        QCOMPARE(search->query(), u"حاشيه"_s);
        QCOMPARE(search->highlight(), foldBookQuery(u"حاشيه"_s));
        QCOMPARE(search->counterText(), u"«حاشيه»  1 من 1"_s);
        // With a single hit there is nowhere to step to.
        QVERIFY(!search->canStep());
        // The hit's block 28 below the top, and its note asked for after the jump.
        QCOMPARE(reader->generation(), generation + 1);
        // The hit lies in the note, which has no item of its own, so the jump goes to item 4, the
        // block that refers to it.
        QCOMPARE(reader->anchorIndex(), 4);
        QCOMPARE(reader->pendingOffset(), -28.0);
        QCOMPARE(notes.size(), 1);
        // The signal carries the item and the number of the note to open: item 4, note 1.
        QCOMPARE(notes.first(), (QVariantList{4, 1}));

        // The next sheet opens with the query; the end keeps it and drops the rest.
        AwqafBookSearchSheetState again;
        again.setReader(reader.get());
        QCOMPARE(again.initialQuery(), u"حاشيه"_s);
        // Ending the search clears the hits and the highlight, so the counter shows the query
        // without numbers.
        reader->endSearch();
        QVERIFY(!search->active());
        QCOMPARE(search->highlight(), QString());
        QCOMPARE(search->hitCount(), 0);
        QCOMPARE(search->query(), u"حاشيه"_s);
        QCOMPARE(search->counterText(), u"«حاشيه»"_s);
        QCOMPARE(again.initialQuery(), u"حاشيه"_s);
    }

    void aChoiceAfterTheReaderClosedIsIgnored()
    {
        Recorded recorded;
        // Declared outside the block so that it outlives the reader it was given.
        AwqafBookSearchSheetState sheet;
        {
            const auto reader = opened(recorded, std::nullopt);
            sheet.setReader(reader.get());
            sheet.run(u"المبحث"_s);
            // Both hits are there before the reader goes, so the refusal below comes from the
            // missing reader and not from an empty list.
            QCOMPARE(sheet.hits().size(), 2);
        }
        // The sheet's pointer turns null when the reader is destroyed, so choose() has something
        // to test before it acts.
        QCOMPARE(sheet.reader(), nullptr);
        QVERIFY(!sheet.choose(0));
    }

    // From the last of 12 hits, 11 + 1 wraps to 0, and from the first, 0 - 1 wraps to 11. With one
    // hit the step from 0 to 1 comes back to 0. The counter shows the index plus one.
    void theStripWrapsAtBothEnds_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("counter");
        QTest::newRow("next on the last") << 12 << 11 << 1 << 0 << u"«رحمن»  1 من 12"_s;
        QTest::newRow("previous on the first") << 12 << 0 << -1 << 11 << u"«رحمن»  12 من 12"_s;
        QTest::newRow("the third") << 12 << 1 << 1 << 2 << u"«رحمن»  3 من 12"_s;
        QTest::newRow("one hit stays") << 1 << 0 << 1 << 0 << u"«رحمن»  1 من 1"_s;
    }
    void theStripWrapsAtBothEnds()
    {
        QFETCH(int, count);
        QFETCH(int, from);
        QFETCH(int, step);
        QFETCH(int, current);
        QFETCH(QString, counter);
        Recorded recorded;
        const auto reader = opened(recorded, std::nullopt);
        QList<int> items;
        // The remainder keeps each target within the book's 12 items, whatever the count of hits.
        for (int i = 0; i < count; ++i)
            items.append(i % reader->itemCount());
        QSignalSpy notes(reader.get(), &AwqafBookReaderState::noteAfterJump);
        QList<BookSearchHit> hits = hitsAt(items);
        // Hits in a footnote: the strip never opens one.
        for (BookSearchHit& hit : hits)
            hit.noteNumber = 1;
        // Goes straight to the search state, past the sheet, so no jump is made yet and the
        // strip's step below is the first.
        reader->search()->choose(u"رحمن"_s, hits, from);
        QCOMPARE(reader->search()->canStep(), count >= 2);
        // Passes the index unwrapped, possibly -1 or the count itself. Bringing it into range is
        // left to goToHit().
        reader->goToHit(from + step);
        QCOMPARE(reader->search()->current(), current);
        QCOMPARE(reader->search()->counterText(), counter);
        QCOMPARE(reader->anchorIndex(), items.at(current));
        QCOMPARE(reader->pendingOffset(), -28.0);
        // The hits carry a note number, so the silence comes from the strip's own rule and not
        // from a lack of notes.
        QVERIFY(notes.isEmpty());
    }

    // Covers goToHit() with an empty list: it must return without a jump, which an unchanged
    // generation shows.
    void withoutHitsTheStripDoesNothing()
    {
        Recorded recorded;
        const auto reader = opened(recorded, std::nullopt);
        const int generation = reader->generation();
        reader->goToHit(1);
        QCOMPARE(reader->generation(), generation);
        QCOMPARE(reader->search()->counterText(), u"«»"_s);
    }

    // The first title has vowel marks and the article before the word, yet the bare query is found
    // in it. An empty query marks nothing.
    void titlesMarkTheQuery_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("marked");
        QTest::newRow("marks in the title") << u"الرَّحْمَٰن الرحيم"_s << u"رحمن"_s << true;
        QTest::newRow("not in it") << u"باب الوقف"_s << u"رحمن"_s << false;
        QTest::newRow("no search") << u"الرحمن"_s << QString() << false;
    }
    void titlesMarkTheQuery()
    {
        QFETCH(QString, title);
        QFETCH(QString, query);
        QFETCH(bool, marked);
        AwqafBookTitleMarks marks;
        // Set by name through Qt's property system. A name the class didn't declare would be
        // accepted silently as a dynamic property, so these must match the declared ones.
        marks.setProperty("text", title);
        // The highlight is expected in folded form, as the reader's search hands it out, and not
        // as typed.
        marks.setProperty("highlight", foldBookQuery(query));
        marks.setProperty("align", u"center"_s);
        QCOMPARE(marks.marked(), marked);
        const QString html = marks.html();
        // The background colour is the sign of a mark in the HTML, and it must agree with marked()
        // in both directions.
        QCOMPARE(html.contains(u"background-color"_s), marked);
        if (marked)
            QVERIFY(html.contains(u"align=\"center\""_s));
    }

    // The index's title and licence are those of the sample, while title() is a short name that
    // the sample doesn't contain, so the two must not be swapped.
    void theAttributionIsTheIndexs()
    {
        Recorded recorded;
        const auto state = opened(recorded, std::nullopt);
        QCOMPARE(state->indexTitle(), u"كتاب (عيّنة تجريبية)"_s);
        QCOMPARE(state->indexLicense(), u"رخصة"_s);
        QCOMPARE(state->title(), u"المنهج العلمي"_s);
    }
};

// Supplies main() with an application object, which the waits on the event loop need, and runs
// each private slot, paired with its _data() slot where there is one.
QTEST_MAIN(TestAwqafBookReader)
#include "tst_awqaf_book_reader.moc"
