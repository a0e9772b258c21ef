/*
 * Checks how one topic at a time is opened, loaded and closed, first on TrayOpenTopic alone and
 * then through AyahTrayState. The first part replays short scripts in which each tap yields a
 * ticket and an answer counts only while its ticket is current. The second part drives a real tray
 * whose content source keeps each topic's promise until the test answers it, so answers can arrive
 * late, out of order or before the surah names. The tray delivers answers through the event loop,
 * so checks after an answer first let events run.
 */
#include "features/quran/tray/ayah_tray_cards.h"
#include "features/quran/tray/ayah_tray_state.h"
#include "features/quran/tray/tray_open_topic.h"

#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "data/quran_notes/quran_notes_repository.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <map>
#include <memory>

using namespace sq;
using namespace Qt::StringLiterals;

using Places = QList<QPair<int, int>>;

namespace {

// Sections that never answer; a topic's ayahs held until the test gives them, by topic.
class HeldTopicContent : public TrayStudyContent
{
public:
    // The temporary promise is destroyed unfinished at the end of the statement, which cancels its
    // future, so no result can come from it.
    QFuture<QVariant> load(TraySection, const TrayStudyRequest&) override { return QPromise<QVariant>().future(); }
    QFuture<QList<TrayTafsirBook>> tafsirBooks() override { return QtFuture::makeReadyFuture(QList<TrayTafsirBook>()); }
    QFuture<TrayTafsirPassage> tafsirPassage(const QString&, const TrayStudyRequest&) override
    {
        return QtFuture::makeReadyFuture(TrayTafsirPassage{});
    }
    // The map keeps the promise alive after the return; without it the future would be cancelled
    // at once. Asking again for the same topic replaces the held promise, so give() then answers
    // the latest request.
    QFuture<Places> topicAyahs(qint64 topicId) override
    {
        ++asked[topicId];
        auto promise = std::make_shared<QPromise<Places>>();
        promise->start();
        held[topicId] = promise;
        return promise->future();
    }
    // The topic must have been asked for, since at() throws on an unknown id. The result goes in
    // before finish(), because a finished promise takes no more results.
    void give(qint64 topicId, const Places& places)
    {
        held.at(topicId)->addResult(places);
        held.at(topicId)->finish();
    }

    std::map<qint64, std::shared_ptr<QPromise<Places>>> held;
    std::map<qint64, int> asked;
};

class NoHost : public AyahTrayHost
{
public:
    void close() override {}
};

// The area size is fixed, so two calls with the same ayah give the same values in the fields set
// here.
AyahTrayInputs ayahAt(int surah, int ayah)
{
    AyahTrayInputs in;
    in.surah = surah;
    in.ayah = ayah;
    in.areaSize = QSizeF(500, 900);
    return in;
}

// Builds the variant form that topicAyahs() returns, so that a whole list can be compared at once,
// order included.
QVariantList placesOf(const Places& places)
{
    QVariantList out;
    for (const auto& [surah, ayah] : places)
        out << QVariantMap{{u"surah"_s, surah}, {u"ayah"_s, ayah}};
    return out;
}

} // namespace

class TestTrayOpenTopic : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest runs this before every data row as well as every test function.
    void init() { AyahTrayCards::resetForTesting(); }
    void cleanupTestCase() { QuranNotesRepository::installSharedForTesting(nullptr); }
    void tapsAndAnswers_data();
    void tapsAndAnswers();
    void theTrayKeepsOnlyTheOpenTopicsAyahs();
    void anotherAyahClosesTheOpenTopic();
    void theAyahsWaitForTheSurahNames();
};

// Both shared objects are in place before the first tray is built, and neither uses the user's
// stored data.
void TestTrayOpenTopic::initTestCase()
{
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
    QuranNotesRepository::installSharedForTesting(std::make_unique<QuranNotesRepository>(u":memory:"_s));
}

// A script of taps ("t<id>"), answers to the load a tap started ("a<n>": the n-th tap's load
// answers 2:5, 3:1 and the tray's own 2:255) and closes ("c"), then what is open and what the
// list holds (a topic tapped closed keeps its list, unshown; a reopened one starts empty).
void TestTrayOpenTopic::tapsAndAnswers_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<qint64>("open"); // -1: none
    QTest::addColumn<int>("ayahs");
    QTest::newRow("opened, answered") << QStringList{u"t7"_s, u"a0"_s} << qint64(7) << 2;
    QTest::newRow("open, still loading") << QStringList{u"t7"_s} << qint64(7) << 0;
    QTest::newRow("tapped again") << QStringList{u"t7"_s, u"a0"_s, u"t7"_s} << qint64(-1) << 2;
    QTest::newRow("closed while loading") << QStringList{u"t7"_s, u"t7"_s, u"a0"_s} << qint64(-1) << 0;
    // Tapping 9 makes the ticket of the first tap stale, so its answer leaves the list of 9 empty.
    QTest::newRow("replaced while loading") << QStringList{u"t7"_s, u"t9"_s, u"a0"_s} << qint64(9) << 0;
    QTest::newRow("replaced, both answered") << QStringList{u"t7"_s, u"t9"_s, u"a1"_s, u"a0"_s} << qint64(9) << 2;
    QTest::newRow("reopened: a fresh list") << QStringList{u"t7"_s, u"a0"_s, u"t7"_s, u"t7"_s} << qint64(7) << 0;
    QTest::newRow("closed for another ayah") << QStringList{u"t7"_s, u"a0"_s, u"c"_s} << qint64(-1) << 0;
    QTest::newRow("closed before the answer") << QStringList{u"t7"_s, u"c"_s, u"a0"_s} << qint64(-1) << 0;
}

void TestTrayOpenTopic::tapsAndAnswers()
{
    QFETCH(QStringList, script);
    QFETCH(qint64, open);
    QFETCH(int, ayahs);
    TrayOpenTopic topic;
    // Indexed by tap number, counting closing taps too, so "a1" means the second tap whatever its
    // topic. An entry without a ticket makes its answer step do nothing.
    QList<std::optional<int>> tickets;
    for (const QString& step : script) {
        if (step.startsWith(u't'))
            tickets << topic.toggle(step.mid(1).toLongLong());
        else if (step.startsWith(u'a') && tickets.at(step.mid(1).toInt()))
            topic.store(*tickets.at(step.mid(1).toInt()), {{2, 5}, {2, 255}, {3, 1}}, 2, 255);
        else if (step == u"c"_s)
            topic.close();
    }
    QCOMPARE(topic.openId().value_or(-1), open);
    QCOMPARE(topic.ayahs().size(), ayahs);
    if (ayahs == 2)
        QCOMPARE(topic.ayahs(), (Places{{2, 5}, {3, 1}}));
}

void TestTrayOpenTopic::theTrayKeepsOnlyTheOpenTopicsAyahs()
{
    HeldTopicContent content;
    NoHost host;
    AyahTrayState tray(host, &content);
    // With no names future to wait for, the topic's list can show as soon as its answer arrives.
    tray.setSurahNameSource([] { return std::nullopt; });
    tray.setInputs(ayahAt(2, 255));
    // Created after setInputs(), so only the rebuilds caused by topics are counted.
    QSignalSpy rebuilds(&tray, &AyahTrayState::trayRevisionChanged);

    tray.toggleTopic(7);
    QCOMPARE(rebuilds.count(), 1);
    QCOMPARE(tray.openTopicId(), QVariant(qint64(7)));
    QVERIFY(tray.topicAyahs().isEmpty());
    // Another topic before the first one's ayahs: the first answer is kept out.
    tray.toggleTopic(9);
    content.give(7, {{2, 5}});
    QCoreApplication::processEvents();
    // Still 2, one for each tap: a dropped answer must not rebuild the tray.
    QCOMPARE(rebuilds.count(), 2);
    QCOMPARE(tray.openTopicId(), QVariant(qint64(9)));
    QVERIFY(tray.topicAyahs().isEmpty());

    // 2:255 is the ayah the tray stands on, so only the other two places are expected.
    content.give(9, {{2, 255}, {3, 1}, {4, 2}});
    QTRY_COMPARE(rebuilds.count(), 3);
    QCOMPARE(tray.topicAyahs(), placesOf({{3, 1}, {4, 2}}));
    // The second tap closes it and asks for nothing.
    tray.toggleTopic(9);
    QCOMPARE(rebuilds.count(), 4);
    QVERIFY(!tray.openTopicId().isValid());
    QVERIFY(tray.topicAyahs().isEmpty());
    // One request from the opening tap; the count would be 2 if closing loaded again.
    QCOMPARE(content.asked[9], 1);
}

void TestTrayOpenTopic::anotherAyahClosesTheOpenTopic()
{
    HeldTopicContent content;
    NoHost host;
    AyahTrayState tray(host, &content);
    tray.setSurahNameSource([] { return std::nullopt; });
    tray.setInputs(ayahAt(2, 255));
    tray.toggleTopic(7);
    content.give(7, {{2, 5}, {2, 256}});
    QTRY_COMPARE(tray.topicAyahs().size(), 2);

    // The same ayah again (a resize) keeps it; the walk to the next ayah closes it, and the
    // answer of a topic opened before the walk stays out.
    tray.setInputs(ayahAt(2, 255));
    QCOMPARE(tray.openTopicId(), QVariant(qint64(7)));
    // Opens 8 in place of 7 and leaves its request unanswered, so that the walk below happens
    // while it is pending.
    tray.toggleTopic(8);
    tray.setInputs(ayahAt(2, 256));
    QVERIFY(!tray.openTopicId().isValid());
    QVERIFY(tray.topicAyahs().isEmpty());
    content.give(8, {{2, 5}});
    QCoreApplication::processEvents();
    QVERIFY(!tray.openTopicId().isValid());
    QVERIFY(tray.topicAyahs().isEmpty());
}

// The ayah chips are labelled with surah names: the list shows once the names have settled.
void TestTrayOpenTopic::theAyahsWaitForTheSurahNames()
{
    HeldTopicContent content;
    NoHost host;
    AyahTrayState tray(host, &content);
    // QPromise cannot be copied, so the test and the name source share one through a pointer.
    auto names = std::make_shared<QPromise<QList<TraySurahName>>>();
    names->start();
    tray.setSurahNameSource([names] { return std::optional(names->future()); });
    tray.setInputs(ayahAt(2, 255));
    tray.toggleTopic(7);
    // The ayahs are answered before the names, so the empty list below can only be due to the
    // names still pending.
    content.give(7, {{3, 1}});
    QCoreApplication::processEvents();
    QVERIFY(tray.topicAyahs().isEmpty());
    names->addResult(QList<TraySurahName>{{3, u"آل عمران"_s, 200}});
    names->finish();
    QTRY_COMPARE(tray.topicAyahs(), placesOf({{3, 1}}));
    QCOMPARE(tray.surahName(3), u"آل عمران"_s);
}

// Creates a QCoreApplication without a GUI, which gives processEvents() and the QTRY macros the
// event loop they need.
QTEST_GUILESS_MAIN(TestTrayOpenTopic)
#include "tst_tray_open_topic.moc"
