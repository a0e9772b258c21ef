/*
 * Drives StudyMarks through its public calls and compares both what it holds in memory and the
 * JSON text it leaves in the preference store. Most tests use a fixture whose store is ready at
 * once, so an operation has finished when its call returns; one test holds the store back to see
 * operations queue behind the load. The remaining tests cover the values around it: the builders
 * that make places and their JSON round trip, the browse feature tables, the shortening of
 * question text and the Arabic phrases for elapsed time. Those phrases depend on a zone installed
 * before each call.
 */
#include "core/async/clock.h"
#include "core/json/json_value.h"
#include "core/prefs/preference_store.h"
#include "core/study_marks/study_marks.h"
#include "core/time_zone/local_time_zone.h"

#include <QtCore/QPromise>
#include <QtTest/QtTest>

using namespace sq;

namespace {

// The tool is fixed to "roots", so the id is "roots|" plus the key, the form isSaved, setNote and
// remove are given below. The time is the same unless a test passes one, so the expected list
// orders come from the order of the calls and not from the times.
StudyPlace placeWithKey(const QString& key, qint64 atMs = 1000)
{
    StudyPlace p;
    p.tool = QStringLiteral("roots");
    p.key = key;
    p.title = QStringLiteral("جذر «") + key + QStringLiteral("»");
    p.atMs = atMs;
    return p;
}

// Keeps the order and any duplicates, so one comparison checks content, order and count together,
// and a failure prints short keys.
QStringList keysOf(const QList<StudyPlace>& places)
{
    QStringList keys;
    for (const StudyPlace& p : places)
        keys << p.key;
    return keys;
}

// The store read at once, as the preferences are after start-up.
struct Marks
{
    // Must stay declared before marks: members are built in this order and destroyed in reverse,
    // so the store whose address is handed out below outlives its user.
    MemoryPreferenceStore store;
    // The future is already finished, which lets the tests check results right after a call
    // without running an event loop. The lambda holds this, so a Marks object must stay where it
    // was constructed.
    StudyMarks marks{[this] { return QtFuture::makeReadyFuture<PreferenceStore*>(&store); }};

    // Puts the values in the store before StudyMarks can read them, which is how the load tests
    // supply their text.
    explicit Marks(PreferenceStore::Values initial = {}) : store(std::move(initial)) {}

    // Parses what was really written, apart from what StudyMarks has in memory. A key without a
    // text reaches the parser as empty text, which is no JSON document, so use this only for keys
    // that an earlier operation has written.
    JsonValue stored(const char* key) const
    {
        return JsonValue::parseOrThrow(store.getString(QLatin1String(key)).value_or(QString()).toUtf8());
    }
};

// Text without an offset becomes a time in the system's local zone; text that does not parse gives
// an invalid QDateTime.
QDateTime local(const QString& text)
{
    return QDateTime::fromString(text, Qt::ISODate);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test itself: it fills the table for the slot of the same name, which then runs once per row.
class TestStudyMarks : public QObject
{
    Q_OBJECT

private slots:
    void visitsKeepTheNewestTwelveOncePerId_data();
    void visitsKeepTheNewestTwelveOncePerId();
    void visitRemembersTheLastPlaceOfEachTool();
    void toggleSavesFirstThenRemoves();
    void restorePutsThePlaceBackAtAClampedIndex_data();
    void restorePutsThePlaceBackAtAClampedIndex();
    void setNoteTrimsAndABlankNoteClearsIt();
    void clearRecentForgetsRecentToolsAndLast();
    void loadSkipsWhatIsNoPlaceAndKeepsTheRest_data();
    void loadSkipsWhatIsNoPlaceAndKeepsTheRest();
    void loadReadsTheLastAndPerToolPlaces();
    void operationsWaitForTheLoadAndRunInOrder();
    void everyChangeRaisesTheRevision();
    void buildersMakeTheirPlacesAndRoundTrip_data();
    void buildersMakeTheirPlacesAndRoundTrip();
    void browseFeaturesHaveTheirNamesAndTitles();
    void excerptShortensQuestions_data();
    void excerptShortensQuestions();
    void agoPhrases_data();
    void agoPhrases();
};

void TestStudyMarks::visitsKeepTheNewestTwelveOncePerId_data()
{
    QTest::addColumn<QStringList>("visits");
    QTest::addColumn<QStringList>("recent");

    // Thirteen visits are one more than the list keeps: the expected result runs from "13" down to
    // "2", and "1", the oldest, has dropped out.
    QStringList thirteen;
    for (int i = 1; i <= 13; ++i)
        thirteen << QString::number(i);
    QStringList newestTwelve;
    for (int i = 13; i >= 2; --i)
        newestTwelve << QString::number(i);
    QTest::newRow("13 visits keep the newest 12") << thirteen << newestTwelve;
    // After a, b, c the list is c, b, a; the second visit to a takes out its old entry and puts it
    // in front, giving a, c, b.
    QTest::newRow("a revisit moves to the front") << QStringList{"a", "b", "c", "a"} << QStringList{"a", "c", "b"};
    QTest::newRow("the same place twice is one entry") << QStringList{"a", "a"} << QStringList{"a"};
}

void TestStudyMarks::visitsKeepTheNewestTwelveOncePerId()
{
    QFETCH(QStringList, visits);
    QFETCH(QStringList, recent);
    Marks m;
    for (const QString& key : visits)
        m.marks.visit(placeWithKey(key));
    QCOMPARE(keysOf(m.marks.recent()), recent);

    // What is written reads back as the same list.
    QList<StudyPlace> stored;
    // The parsed value needs a name of its own, because a range-for does not keep alive a
    // temporary that is reached only through a further call such as asArray().
    const JsonValue written = m.stored(StudyMarks::kRecentKey);
    for (const JsonValue& v : written.asArray())
        stored << *StudyPlace::fromJson(v);
    // Whole places are compared here, not just keys, so a field lost in writing would show.
    QCOMPARE(stored, m.marks.recent());
}

// The visits alternate between two tools: a in roots, 7 in nahw, b in roots. The later roots visit
// must replace a for its own tool and as the overall last place, yet leave the nahw entry alone.
void TestStudyMarks::visitRemembersTheLastPlaceOfEachTool()
{
    Marks m;
    StudyPlace nahw = placeWithKey(QStringLiteral("7"));
    nahw.tool = QStringLiteral("nahw");
    m.marks.visit(placeWithKey(QStringLiteral("a")));
    m.marks.visit(nahw);
    m.marks.visit(placeWithKey(QStringLiteral("b")));

    QCOMPARE(m.marks.last()->key, QStringLiteral("b"));
    QCOMPARE(m.marks.lastIn(QStringLiteral("roots"))->key, QStringLiteral("b"));
    QCOMPARE(*m.marks.lastIn(QStringLiteral("nahw")), nahw);
    // A tool that was never visited has no last place.
    QVERIFY(!m.marks.lastIn(QStringLiteral("qa")));
    // The last place is stored as one object with its key under "k"; the per-tool places are one
    // object that maps each tool name to such a place.
    QCOMPARE(m.stored(StudyMarks::kLastKey).stringAt(u"k").value_or(QString()), QStringLiteral("b"));
    QCOMPARE(m.stored(StudyMarks::kByToolKey)[u"nahw"].stringAt(u"k").value_or(QString()), QStringLiteral("7"));
}

void TestStudyMarks::toggleSavesFirstThenRemoves()
{
    Marks m;
    m.marks.toggle(placeWithKey(QStringLiteral("a")));
    QFuture<bool> saved = m.marks.toggle(placeWithKey(QStringLiteral("b")));
    // Checked before result(), which would block on an unfinished future and hang the test instead
    // of failing it.
    QVERIFY(saved.isFinished());
    // The result tells the state after the call: true when the place is now saved, false when it
    // was taken out.
    QCOMPARE(saved.result(), true);
    // A newly saved place goes to the front, so saving a and then b gives b, a.
    QCOMPARE(keysOf(m.marks.saved()), (QStringList{"b", "a"}));
    QVERIFY(m.marks.isSaved(QStringLiteral("roots|b")));

    // The same id with another title is the same place.
    StudyPlace again = placeWithKey(QStringLiteral("b"), 5000);
    // Title and time both differ from the saved b, while tool and key are equal; the toggle must
    // therefore remove the place rather than add a second one.
    again.title = QStringLiteral("other");
    QCOMPARE(m.marks.toggle(again).result(), false);
    QVERIFY(!m.marks.isSaved(QStringLiteral("roots|b")));
    QCOMPARE(keysOf(m.marks.saved()), QStringList{"a"});
    QCOMPARE(m.stored(StudyMarks::kSavedKey).size(), 1);
}

void TestStudyMarks::restorePutsThePlaceBackAtAClampedIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("saved");

    // Three places are saved before the restore, so the index is held to the range 0 to 3: 99
    // becomes 3, behind the last place, and -5 becomes 0.
    QTest::newRow("99 appends") << 99 << QStringList{"c", "b", "a", "x"};
    QTest::newRow("-5 inserts at the front") << -5 << QStringList{"x", "c", "b", "a"};
    QTest::newRow("1 goes second") << 1 << QStringList{"c", "x", "b", "a"};
}

void TestStudyMarks::restorePutsThePlaceBackAtAClampedIndex()
{
    QFETCH(int, index);
    QFETCH(QStringList, saved);
    Marks m;
    // Each toggle puts its place in front, so the list stands at c, b, a before x is restored.
    for (const char* key : {"a", "b", "c"})
        m.marks.toggle(placeWithKey(QString::fromLatin1(key)));
    m.marks.restore(placeWithKey(QStringLiteral("x")), index);
    QCOMPARE(keysOf(m.marks.saved()), saved);
    // A place already saved is not restored twice.
    m.marks.restore(placeWithKey(QStringLiteral("x")), 0);
    // The second call asked for index 0. In the rows for 99 and 1 that would move x to the front,
    // so an unchanged list shows that the call neither moves nor repeats a saved place.
    QCOMPARE(keysOf(m.marks.saved()), saved);
    QCOMPARE(m.stored(StudyMarks::kSavedKey).size(), 4);
}

void TestStudyMarks::setNoteTrimsAndABlankNoteClearsIt()
{
    Marks m;
    m.marks.toggle(placeWithKey(QStringLiteral("a")));
    m.marks.toggle(placeWithKey(QStringLiteral("b")));

    // The place a is at index 1, because b was saved after it. The spaces and the newline around
    // the note must go, and the place must keep its position.
    m.marks.setNote(QStringLiteral("roots|a"), QStringLiteral("  مراجعة \n"));
    QCOMPARE(m.marks.saved().at(1).note.value_or(QString()), QStringLiteral("مراجعة"));
    QCOMPARE(keysOf(m.marks.saved()), (QStringList{"b", "a"}));
    QCOMPARE(m.stored(StudyMarks::kSavedKey)[1].stringAt(u"n").value_or(QString()), QStringLiteral("مراجعة"));

    // An id that is not saved changes nothing and raises no revision. This differs from remove,
    // which everyChangeRaisesTheRevision shows notifying even without a match.
    const int revision = m.marks.revision();
    m.marks.setNote(QStringLiteral("roots|missing"), QStringLiteral("x"));
    QCOMPARE(m.marks.revision(), revision);

    // Two spaces trim to nothing, which counts as no note: the optional is empty in memory and "n"
    // is left out of the stored object instead of being written as an empty text.
    m.marks.setNote(QStringLiteral("roots|a"), QStringLiteral("  "));
    QVERIFY(!m.marks.saved().at(1).note);
    QVERIFY(!m.stored(StudyMarks::kSavedKey)[1].contains(u"n"));
}

void TestStudyMarks::clearRecentForgetsRecentToolsAndLast()
{
    Marks m;
    m.marks.visit(placeWithKey(QStringLiteral("a")));
    // The same place is both visited and saved, so the last check can show that clearing takes it
    // from one list and not from the other.
    m.marks.toggle(placeWithKey(QStringLiteral("a")));
    // Makes sure the key was written at all; without this the check for its absence after the
    // clearing would prove nothing.
    QVERIFY(m.store.contains(QLatin1String(StudyMarks::kLastKey)));

    m.marks.clearRecent();
    QVERIFY(m.marks.recent().isEmpty());
    QVERIFY(!m.marks.last());
    QVERIFY(!m.marks.lastIn(QStringLiteral("roots")));
    QVERIFY(!m.store.contains(QLatin1String(StudyMarks::kLastKey)));
    // The three keys end differently: the last place is removed from the store, while the per-tool
    // places and the recent list are written as an empty object and an empty array.
    QCOMPARE(m.store.getString(QLatin1String(StudyMarks::kByToolKey)).value_or(QString()), QStringLiteral("{}"));
    QCOMPARE(m.store.getString(QLatin1String(StudyMarks::kRecentKey)).value_or(QString()), QStringLiteral("[]"));
    // The saved places are not the recent ones.
    QCOMPARE(keysOf(m.marks.saved()), QStringList{"a"});
}

void TestStudyMarks::loadSkipsWhatIsNoPlaceAndKeepsTheRest_data()
{
    QTest::addColumn<QString>("recent");
    QTest::addColumn<QStringList>("keys");

    // A valid element with its key left open. Nearly every row sets a valid b beside broken
    // elements, before, after or among them, so an expected b shows that one bad element does not
    // cost the others.
    const QString good = QStringLiteral(R"({"t":"roots","k":"%1","ti":"x","at":5})");
    QTest::newRow("without at") << QStringLiteral(R"([{"t":"roots","k":"a","ti":"x"},%1])").arg(good.arg("b"))
                                << QStringList{"b"};
    QTest::newRow("at as text") << QStringLiteral(R"([%1,{"t":"roots","k":"a","ti":"x","at":"5"}])").arg(good.arg("b"))
                                << QStringList{"b"};
    // The value is whole, but a number written with a fraction part is not accepted as a time.
    QTest::newRow("at as 3.0") << QStringLiteral(R"([{"t":"roots","k":"a","ti":"x","at":3.0},%1])").arg(good.arg("b"))
                               << QStringList{"b"};
    QTest::newRow("title not a text") << QStringLiteral(R"([{"t":"roots","k":"a","ti":7,"at":5},%1])").arg(good.arg("b"))
                                      << QStringList{"b"};
    QTest::newRow("elements of other types") << QStringLiteral(R"([1,"a",null,[],%1,true])").arg(good.arg("b"))
                                             << QStringList{"b"};
    // The two-argument arg() fills both markers in one pass.
    QTest::newRow("several kept in order") << QStringLiteral("[%1,%2]").arg(good.arg("b"), good.arg("c"))
                                           << QStringList{"b", "c"};
    // The object would be a valid place inside an array; alone it is no list, so nothing is
    // loaded.
    QTest::newRow("not an array") << good.arg("b") << QStringList{};
    QTest::newRow("not JSON") << QStringLiteral("[{") << QStringList{};
}

void TestStudyMarks::loadSkipsWhatIsNoPlaceAndKeepsTheRest()
{
    QFETCH(QString, recent);
    QFETCH(QStringList, keys);
    // The same text is stored under both keys, so each row tests the reading of the recent and of
    // the saved list.
    Marks m({{QString::fromLatin1(StudyMarks::kRecentKey), recent},
             {QString::fromLatin1(StudyMarks::kSavedKey), recent}});
    // The load has to finish and count as loaded even when the text cannot be parsed; the lists
    // are then empty.
    QVERIFY(m.marks.load().isFinished());
    QVERIFY(m.marks.isLoaded());
    QCOMPARE(keysOf(m.marks.recent()), keys);
    QCOMPARE(keysOf(m.marks.saved()), keys);
}

void TestStudyMarks::loadReadsTheLastAndPerToolPlaces()
{
    Marks m({{QString::fromLatin1(StudyMarks::kLastKey),
              QStringLiteral(R"({"t":"nahw","k":"3","ti":"x","at":9,"s":"sub","n":"note","a":{"id":3}})")},
             {QString::fromLatin1(StudyMarks::kByToolKey),
              QStringLiteral(R"({"nahw":{"t":"nahw","k":"3","ti":"x","at":9},"qa":{"t":"qa"},"roots":7})")},
             // A preference of another kind is no place.
             {QString::fromLatin1(StudyMarks::kSavedKey), qint64(5)}});
    // The store already holds a last place, but nothing is read until load() or an operation asks
    // for it.
    QVERIFY(!m.marks.last());
    m.marks.load();
    const StudyPlace last = *m.marks.last();
    QCOMPARE(last.subtitle.value_or(QString()), QStringLiteral("sub"));
    QCOMPARE(last.note.value_or(QString()), QStringLiteral("note"));
    QCOMPARE(last.args.value(u"id").toInt(), 3);
    QCOMPARE(m.marks.lastIn(QStringLiteral("nahw"))->key, QStringLiteral("3"));
    // The qa entry has no key, title or time and the roots entry is a number. Both are dropped,
    // while nahw in the same object is kept.
    QVERIFY(!m.marks.lastIn(QStringLiteral("qa")));
    QVERIFY(!m.marks.lastIn(QStringLiteral("roots")));
    QVERIFY(m.marks.saved().isEmpty());
}

void TestStudyMarks::operationsWaitForTheLoadAndRunInOrder()
{
    MemoryPreferenceStore store({{QString::fromLatin1(StudyMarks::kSavedKey),
                                  QStringLiteral(R"([{"t":"roots","k":"old","ti":"x","at":5}])")}});
    QPromise<PreferenceStore*> opening;
    // Starting the promise without finishing it makes a future that stays pending, as if the
    // preferences were still being opened.
    opening.start();
    int asked = 0;
    // Captures by reference, so store, opening and asked are declared before marks and outlive it.
    // The counter shows how often the store is requested.
    StudyMarks marks([&] {
        ++asked;
        return opening.future();
    });

    QFuture<bool> toggled = marks.toggle(placeWithKey(QStringLiteral("new")));
    // The place with this id exists only once the toggle has run. Had the note been applied first
    // it would have matched nothing, so finding it later proves the order.
    QFuture<void> noted = marks.setNote(QStringLiteral("roots|new"), QStringLiteral("n"));
    marks.visit(placeWithKey(QStringLiteral("v")));
    // Three operations are waiting, yet the store was requested once: they share one load.
    QCOMPARE(asked, 1);
    // Before the read the queries answer from the empty memory.
    QVERIFY(!marks.isSaved(QStringLiteral("roots|old")));
    QVERIFY(marks.recent().isEmpty());
    QVERIFY(!toggled.isFinished());

    opening.addResult(&store);
    opening.finish();
    // Runs the event loop until the toggle is done, since the continuation may need it. The checks
    // that follow do not wait, so the note and the visit must have run by then too.
    QTRY_VERIFY(toggled.isFinished());
    QVERIFY(noted.isFinished());
    QCOMPARE(toggled.result(), true);
    // The place read from the store is there as well, behind the new one: the toggle worked on the
    // loaded list and did not overwrite it.
    QCOMPARE(keysOf(marks.saved()), (QStringList{"new", "old"}));
    QCOMPARE(marks.saved().first().note.value_or(QString()), QStringLiteral("n"));
    QCOMPARE(keysOf(marks.recent()), QStringList{"v"});
    QVERIFY(store.getString(QLatin1String(StudyMarks::kSavedKey))->contains(QLatin1String("\"n\":\"n\"")));
    QCOMPARE(asked, 1);
}

void TestStudyMarks::everyChangeRaisesTheRevision()
{
    Marks m;
    // Attached before the first load so that its signal is counted too.
    QSignalSpy spy(&m.marks, &StudyMarks::revisionChanged);
    m.marks.load();
    m.marks.load();
    QCOMPARE(spy.count(), 1); // the read, once
    m.marks.visit(placeWithKey(QStringLiteral("a")));
    m.marks.toggle(placeWithKey(QStringLiteral("a")));
    m.marks.remove(QStringLiteral("roots|nothing")); // notifies even when nothing matched
    m.marks.clearRecent();
    // One for the load, then one each for visit, toggle, remove and clearRecent: 1 + 4 = 5. The
    // revision has the same value, so it starts at 0 and rises by one per signal.
    QCOMPARE(spy.count(), 5);
    QCOMPARE(m.marks.revision(), 5);
}

void TestStudyMarks::buildersMakeTheirPlacesAndRoundTrip_data()
{
    // The plain literals in the rows become QString through Qt Test's own overload, which reads
    // them as UTF-8.
    QTest::addColumn<StudyPlace>("place");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QByteArray>("args");

    // A clock that stands still lets the test expect one exact time for every builder.
    const ManualClock clock(1'700'000'000'123);
    // The key joins book, surah and ayah: "tabari", 2 and 255 give "tabari:2:255".
    QTest::newRow("tafsir") << StudyPlaces::tafsir("tabari", "تفسير الطبري", 2, "البقرة", 255, "tabari-surah-2-ayah-255", clock)
                            << "tafsir" << "tabari:2:255" << "تفسير الطبري" << "البقرة · الآية 255"
                            << QByteArray(R"({"book":"tabari","surah":2,"ayah":255,"ayahId":"tabari-surah-2-ayah-255"})");
    // Here the feature's name serves as the tool, the title tells the ayah and the subtitle names
    // the feature; in the tafsir row the ayah is in the subtitle.
    QTest::newRow("browse") << StudyPlaces::browse(BrowseFeature::wordMeanings, 18, "الكهف", 10, clock)
                            << "wordMeanings" << "18:10" << "الكهف · الآية 10" << "معاني الكلمات"
                            << QByteArray(R"({"surah":18,"ayah":10})");
    QTest::newRow("root") << StudyPlaces::root("كتب", clock) << "roots" << "كتب" << "جذر «كتب»" << "جذور القرآن"
                          << QByteArray(R"({"root":"كتب"})");
    QTest::newRow("name") << StudyPlaces::name(12, "موسى", clock) << "names" << "12" << "موسى" << "أعلام القرآن"
                          << QByteArray(R"({"id":12})");
    QTest::newRow("nahw") << StudyPlaces::nahw(4, "المبتدأ والخبر", clock) << "nahw" << "4" << "المبتدأ والخبر"
                          << "قواعد النحو" << QByteArray(R"({"id":4})");
    // Items and sets share the tool "qa", so the prefixes "q:" and "set:" keep an item and a set
    // with the same number from having one id. The title also loses its tags and asterisks.
    QTest::newRow("qaItem") << StudyPlaces::qaItem(3, "العقيدة", 40, 77, "<b>ما</b> معنى *الإيمان*؟", clock) << "qa"
                            << "q:77" << "ما معنى الإيمان؟" << "سؤال وجواب · العقيدة"
                            << QByteArray(R"({"set":3,"title":"العقيدة","count":40,"item":77})");
    QTest::newRow("qaSet") << StudyPlaces::qaSet(3, "العقيدة", 40, clock) << "qa" << "set:3" << "العقيدة"
                           << "القرآن سؤال وجواب" << QByteArray(R"({"set":3,"title":"العقيدة","count":40})");
    QTest::newRow("awqafBook") << StudyPlaces::awqafBook("fiqh_1", "الفقه الميسر", clock) << "awqafBooks" << "fiqh_1"
                               << "الفقه الميسر" << "كتب الأوقاف" << QByteArray(R"({"dir":"fiqh_1"})");
    // Without a section the args have no such entry and the subtitle has no second part. The key
    // is 55 with or without it, so both count as the same place.
    QTest::newRow("mawsuahTopic") << StudyPlaces::mawsuahTopic(55, "الصبر", std::nullopt, clock) << "mawsuah" << "55"
                                  << "الصبر" << "التفسير الموضوعي" << QByteArray(R"({"topic":55,"title":"الصبر"})");
    QTest::newRow("mawsuahTopic with section")
        << StudyPlaces::mawsuahTopic(55, "الصبر", QStringLiteral("الأخلاق"), clock) << "mawsuah" << "55" << "الصبر"
        << "التفسير الموضوعي · الأخلاق" << QByteArray(R"({"topic":55,"title":"الصبر","section":"الأخلاق"})");
}

void TestStudyMarks::buildersMakeTheirPlacesAndRoundTrip()
{
    QFETCH(StudyPlace, place);
    QFETCH(QString, tool);
    QFETCH(QString, key);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    QFETCH(QByteArray, args);

    QCOMPARE(place.tool, tool);
    QCOMPARE(place.key, key);
    QCOMPARE(place.id(), tool + "|" + key);
    QCOMPARE(place.title, title);
    QCOMPARE(place.subtitle.value_or(QString()), subtitle);
    // Both sides are compared as parsed values, so the spacing of the expected text does not
    // matter.
    QCOMPARE(JsonValue(place.args), JsonValue::parseOrThrow(args));
    QCOMPARE(place.atMs, 1'700'000'000'123);
    QVERIFY(!place.note);

    // Goes through real JSON text and not just the value tree, as a stored place does.
    const QByteArray json = place.toJson().toJson();
    QCOMPARE(*StudyPlace::fromJson(JsonValue::parseOrThrow(json)), place);
    const StudyPlace noted = place.copyWith(QStringLiteral("ملاحظة"));
    QCOMPARE(*StudyPlace::fromJson(JsonValue::parseOrThrow(noted.toJson().toJson())), noted);
    // An empty note passed to copyWith means "keep the present one"; clearing it takes the second
    // argument, true, which leads back to the original place.
    QCOMPARE(noted.copyWith(std::nullopt), noted);
    QCOMPARE(noted.copyWith(std::nullopt, true), place);
}

void TestStudyMarks::browseFeaturesHaveTheirNamesAndTitles()
{
    const QStringList names{"translation", "irab", "wordMeanings", "sarf", "balagha",
                            "topics", "waqafat", "qiraat", "asbab", "mutashabihat"};
    const QStringList titles{"الترجمة", "الإعراب", "معاني الكلمات", "مشكل الإعراب", "البلاغة",
                             "موضوع الآية", "وقفات", "القراءات", "أسباب النزول", "المتشابهات"};
    // A failed QCOMPARE leaves the function, so the loop below cannot index past the end of a
    // shorter list.
    QCOMPARE(browseFeatures().size(), 10);
    for (int i = 0; i < 10; ++i) {
        const BrowseFeature feature = browseFeatures().at(i);
        QCOMPARE(browseFeatureName(feature), names.at(i));
        QCOMPARE(browseFeatureTitle(feature), titles.at(i));
        // Looks the name up again, so each name must lead back to its own feature.
        QCOMPARE(*browseFeatureByName(names.at(i)), feature);
    }
    // Places of this tool come from a builder of their own, and the name belongs to no browse
    // feature.
    QVERIFY(!browseFeatureByName(QStringLiteral("tafsir")));
}

void TestStudyMarks::excerptShortensQuestions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("excerpt");

    const QString a50 = QString(50, QLatin1Char('a'));
    const QString b150 = QString(150, QLatin1Char('b'));
    // The text has 201 units. Its only space comes after 50 units, too early to cut at, so 90
    // units stay: 50 a, the space and 39 b, followed by the ellipsis.
    QTest::newRow("last space at 50 cuts at 90") << a50 + " " + b150 << (a50 + " " + QString(39, 'b') + "…");
    const QString a60 = QString(60, QLatin1Char('a'));
    // With 60 units before the space the cut falls on the space, which is dropped along with all
    // that follows.
    QTest::newRow("last space at 60 cuts there") << a60 + " " + b150 << (a60 + "…");
    // Exactly 90 is still within the limit, so no ellipsis is added.
    QTest::newRow("90 units stay whole") << QString(90, 'c') << QString(90, 'c');
    // The no-break space and the plain space beside it become one space; brackets, braces, #, *
    // and _ disappear, and the ends are trimmed.
    QTest::newRow("tags, marks and spaces")
        << QStringLiteral("  <p>ما [معنى]\u00a0 {#الصبر*_}؟</p>\n") << QStringLiteral("ما معنى الصبر؟");
    // U+1D400 is two UTF-16 units: a cut at 90 would leave its first half.
    const QString pair = QString::fromUcs4(U"\U0001D400");
    // The pair takes units 90 and 91 of 101, so the cut steps back and keeps 89.
    QTest::newRow("no half surrogate pair")
        << QString(89, 'd') + pair + QString(10, 'd') << (QString(89, 'd') + "…");
}

void TestStudyMarks::excerptShortensQuestions()
{
    QFETCH(QString, text);
    QFETCH(QString, excerpt);
    QCOMPARE(StudyPlaces::excerpt(text), excerpt);
}

void TestStudyMarks::agoPhrases_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QDateTime>("at");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("phrase");

    const QDateTime now = local("2024-06-15T12:00:00");
    const auto before = [&](qint64 seconds) { return now.addSecs(-seconds); };
    const QString tripoli = QStringLiteral("Africa/Tripoli");
    // Less than a minute counts as now, and so does a time that lies ahead.
    QTest::newRow("30 seconds") << tripoli << before(30) << now << "الآن";
    QTest::newRow("in the future") << tripoli << now.addSecs(120) << now << "الآن";
    // The Arabic wording changes with the number: one and two have their own words without a
    // digit, 3 to 10 take the plural and 11 upwards the singular form. The rows for 1, 2, 3 and 11
    // cover each case.
    QTest::newRow("1 minute") << tripoli << before(60) << now << "منذ دقيقة";
    QTest::newRow("2 minutes") << tripoli << before(120) << now << "منذ دقيقتين";
    QTest::newRow("3 minutes") << tripoli << before(180) << now << "منذ 3 دقائق";
    QTest::newRow("11 minutes") << tripoli << before(11 * 60) << now << "منذ 11 دقيقة";
    QTest::newRow("1 hour") << tripoli << before(3600) << now << "منذ ساعة";
    QTest::newRow("5 hours") << tripoli << before(5 * 3600) << now << "منذ 5 ساعات";
    // Noon less 23 hours is already on the day before, yet hours are still shown; at 26 hours the
    // phrase changes to yesterday.
    QTest::newRow("23 hours") << tripoli << before(23 * 3600) << now << "منذ 23 ساعة";
    QTest::newRow("26 hours across one midnight") << tripoli << before(26 * 3600) << now << "أمس";
    QTest::newRow("3 days") << tripoli << before(3 * 86400) << now << "منذ 3 أيام";
    QTest::newRow("7 days") << tripoli << before(7 * 86400) << now << "منذ أسبوع";
    QTest::newRow("14 days") << tripoli << before(14 * 86400) << now << "منذ أسبوعين";
    // 29 / 7 gives 4 whole weeks; from 30 days on months are counted, so 100 / 30 gives 3 and 330
    // / 30 gives 11.
    QTest::newRow("29 days") << tripoli << before(29 * 86400) << now << "منذ 4 أسابيع";
    QTest::newRow("30 days") << tripoli << before(30 * 86400) << now << "منذ شهر";
    QTest::newRow("100 days") << tripoli << before(100 * 86400) << now << "منذ 3 أشهر";
    QTest::newRow("330 days") << tripoli << before(330 * 86400) << now << "منذ 11 شهرًا";
    QTest::newRow("400 days") << tripoli << before(400 * 86400) << now << "منذ أكثر من سنة";

    // Clock changes: calendar days count, not hours over 24.
    const QTimeZone berlin("Europe/Berlin");
    // The wall clocks are 47 h 15 min apart, but one hour is skipped that night, so 46 h 15 min
    // have passed.
    QTest::newRow("46 hours over the spring change are yesterday")
        << QStringLiteral("Europe/Berlin") << QDateTime(QDate(2024, 3, 30), QTime(0, 30), berlin)
        << QDateTime(QDate(2024, 3, 31), QTime(23, 45), berlin) << "أمس";
    // One hour is repeated, so 48 h 15 min have passed. Divided by 24 that would be two days,
    // while only one midnight lies between.
    QTest::newRow("48 hours over the autumn change are yesterday")
        << QStringLiteral("Europe/Berlin") << QDateTime(QDate(2024, 10, 26), QTime(0, 30), berlin)
        << QDateTime(QDate(2024, 10, 27), QTime(23, 45), berlin) << "أمس";
}

void TestStudyMarks::agoPhrases()
{
    QFETCH(QString, zone);
    QFETCH(QDateTime, at);
    QFETCH(QDateTime, now);
    QFETCH(QString, phrase);
    // Must come before the call below, which is given no zone. The zone stays installed
    // afterwards, so each row names its own.
    LocalTimeZone::install(QTimeZone(zone.toLatin1()));
    QCOMPARE(studyAgoArabic(at, now), phrase);
}

// Creates a QCoreApplication without a GUI, which gives QTRY_VERIFY an event loop to run.
QTEST_GUILESS_MAIN(TestStudyMarks)
#include "tst_study_marks.moc"
