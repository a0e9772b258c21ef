// The feature browse screen's rules and states: the surah filter and the initial surah, the
// initial ayah handed on only for its surah, the ayah filter, the ayah list's visits on a
// manual clock (on open, one per rest, none while a query is entered) and its stored mode, the
// content of every feature from its raw answer, a failed load, the readings and similar ayahs
// grouped, the marked phrase, and a card whose ayah changes while its content loads.

#include "core/async/clock.h"
#include "features/study/feature_browse/browse_place_openers.h"
#include "features/study/feature_browse/browse_content.h"
#include "features/study/feature_browse/browse_gallery.h"
#include "features/study/feature_browse/browse_rules.h"
#include "features/study/feature_browse/feature_browse_state.h"
#include "features/study/shared/study_place_opening.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <stdexcept>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// 114 surahs that share one filler name, with real names for 2, 12 and 20 alone. The filter tests
// count on a name search having a single match, so a new name here must not contain one of their
// queries.
QList<SurahModel> allSurahs()
{
    QList<SurahModel> surahs;
    for (int n = 1; n <= 114; ++n)
        surahs << SurahModel{n, u"سورة"_s, u"Surah"_s, 10, u"M"_s};
    // The list starts at 0 and the surahs at 1, so surah n is at index n - 1.
    surahs[1] = SurahModel{2, u"البقرة"_s, u"Al-Baqarah"_s, 286, u"D"_s};
    surahs[11] = SurahModel{12, u"يوسف"_s, u"Yusuf"_s, 111, u"M"_s};
    surahs[19] = SurahModel{20, u"طه"_s, u"Ta-Ha"_s, 135, u"M"_s};
    return surahs;
}

QList<int> numbers(const QList<SurahModel>& surahs)
{
    QList<int> out;
    for (const SurahModel& s : surahs)
        out << s.num;
    return out;
}

// Reads the "ayah" value of each map; a map without one would show up as 0 in the result.
QList<int> ayahsOf(const QVariantList& verses)
{
    QList<int> out;
    for (const QVariant& v : verses)
        out << v.toMap().value(u"ayah"_s).toInt();
    return out;
}

// Each text ends in its own ayah number in western digits, so a search for a digit can match the
// text as well as the number.
QList<VerseModel> versesOf(int surah, int count)
{
    QList<VerseModel> verses;
    for (int a = 1; a <= count; ++a)
        verses << VerseModel{surah, a, u"نص "_s + QString::number(a), std::nullopt};
    return verses;
}

// Stands in for everything around the ayah list and records what the list asks of it. The ports
// hold a pointer to this fixture and the list is given its clock, so the fixture has to outlive
// the state: tests declare it first.
struct ListFixture
{
    ManualClock clock;
    QList<QString> visits;
    QList<bool> stored;
    // Empty means that no mode was ever stored. Tests set it before they start the state.
    std::optional<bool> storedMode;
    // Just 30 ayahs, so an initial ayah such as 99 isn't in the list.
    QList<VerseModel> verses = versesOf(2, 30);

    // Returns the state filled in but not started, so a test can attach its signal spies or choose
    // a mode before anything is read.
    std::unique_ptr<BrowseAyahListState> make(int initialAyah = 0)
    {
        BrowseAyahListState::Ports ports;
        // Answers with the same ayahs whatever surah is asked for, and looks at the list at the
        // time of the call.
        ports.verses = [this](int) { return QtFuture::makeReadyFuture(verses); };
        ports.visit = [this](const StudyPlace& place) { visits << place.key; };
        ports.loadReading = [this] { return QtFuture::makeReadyFuture(storedMode); };
        ports.storeReading = [this](bool r) { stored << r; };
        // The waits run on the fixture's manual clock, so they end when a test advances it and not
        // with real time.
        auto state = std::make_unique<BrowseAyahListState>(ports, clock);
        state->setFeature(u"translation"_s);
        state->setSurah(2);
        state->setSurahName(u"البقرة"_s);
        state->setInitialAyah(initialAyah);
        return state;
    }
};

} // namespace

// Slots ending in _data supply the rows for the test of the same name. The reads are answered
// through futures, so the tests wait with the QTRY macros where a result may arrive by way of the
// event loop.
class FeatureBrowseTest : public QObject
{
    Q_OBJECT

private slots:
    void surahFilter_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("shown");
        // "2" finds surah 2 alone, not 12, 20 or 102: a number has to match whole, while a name
        // may match in part.
        QTest::newRow("a western number is exact") << u"2"_s << QList<int>{2};
        // The spaces around a query are dropped before it is compared.
        QTest::newRow("padded") << u" 20 "_s << QList<int>{20};
        QTest::newRow("english in any case") << u"BAQ"_s << QList<int>{2};
        QTest::newRow("arabic substring") << u"يوس"_s << QList<int>{12};
        // Arabic-Indic digits aren't turned into a number here, and no name contains one, so
        // nothing is left.
        QTest::newRow("arabic-indic digits find no number") << u"٢"_s << QList<int>{};
        QTest::newRow("nothing") << u"zzz"_s << QList<int>{};
    }
    void surahFilter()
    {
        QFETCH(QString, query);
        QFETCH(QList<int>, shown);
        QCOMPARE(numbers(filterBrowseSurahs(allSurahs(), query)), shown);
        // A query of nothing but spaces counts as no query and keeps the whole list.
        QCOMPARE(filterBrowseSurahs(allSurahs(), u"  "_s).size(), 114);
    }

    void initialSurah_data()
    {
        // In both columns 0 stands for no surah. An initial number outside 1 to 114 must end up
        // the same as none.
        QTest::addColumn<int>("initial");
        QTest::addColumn<int>("chosen");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("negative") << -1 << 0;
        QTest::newRow("past the last") << 115 << 0;
        QTest::newRow("al-baqarah") << 2 << 2;
    }
    void initialSurah()
    {
        QFETCH(int, initial);
        QFETCH(int, chosen);
        FeatureBrowseState state([] { return QtFuture::makeReadyFuture(allSurahs()); });
        state.setFeature(u"translation"_s);
        state.setInitialSurah(initial);
        // Set in every row, also where the surah is refused. There the chosen ayah has to stay 0,
        // since an ayah means nothing without its surah.
        state.setInitialAyah(255);
        state.start();
        // The surahs have to be loaded before the choice can be checked.
        QTRY_VERIFY(state.loaded());
        QCOMPARE(state.chosenSurah(), chosen);
        QCOMPARE(state.chosenAyah(), chosen ? 255 : 0);
        // An initial choice doesn't narrow the list, so all 114 are there to go back to.
        QCOMPARE(state.surahs().size(), 114);
    }

    // The initial ayah goes with its surah every time it is chosen again, never with another.
    void initialAyahOnlyForItsSurah()
    {
        FeatureBrowseState state([] { return QtFuture::makeReadyFuture(allSurahs()); });
        state.setInitialSurah(2);
        state.setInitialAyah(255);
        state.start();
        QTRY_COMPARE(state.chosenSurah(), 2);
        // Going back clears the chosen surah but must not use up the initial ayah, which the last
        // step needs again.
        state.back();
        QCOMPARE(state.chosenSurah(), 0);
        // Ayah 255 was meant for surah 2, so surah 3 opens without one.
        state.choose(3);
        QCOMPARE(state.chosenAyah(), 0);
        state.back();
        // The second choice of surah 2 is made from a filtered list, to show that the query
        // doesn't come between the surah and its ayah.
        state.setQuery(u"2"_s);
        QCOMPARE(state.surahs().size(), 1);
        state.choose(2);
        QCOMPARE(state.chosenAyah(), 255);
        // Choosing a surah leaves the query in place, so the way back leads to the same filtered
        // list.
        QCOMPARE(state.query(), u"2"_s);
    }

    // A screen left while its reads are out: they end later, with a value or a failure, and
    // nothing runs on the gone state.
    void aStateGoneBeforeItsReadsEnd_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::newRow("values") << false;
        QTest::newRow("failures") << true;
    }
    void aStateGoneBeforeItsReadsEnd()
    {
        QFETCH(bool, fail);
        // The test holds the promises itself, so it decides when each read ends. They live on the
        // stack and outlast both states.
        QPromise<QList<SurahModel>> surahs;
        QPromise<QList<VerseModel>> verses;
        QPromise<std::optional<bool>> reading;
        // A promise is started before its future is handed out, so the states see a read that is
        // running and has no result yet.
        surahs.start();
        verses.start();
        reading.start();
        auto browse = std::make_unique<FeatureBrowseState>([&] { return surahs.future(); });
        browse->start();
        // Declared before the list state, which is given the clock, so that it is still there when
        // the list is destroyed.
        ManualClock clock;
        BrowseAyahListState::Ports ports;
        ports.verses = [&](int) { return verses.future(); };
        ports.visit = [](const StudyPlace&) {};
        ports.loadReading = [&] { return reading.future(); };
        ports.storeReading = [](bool) {};
        auto list = std::make_unique<BrowseAyahListState>(ports, clock);
        list->setFeature(u"translation"_s);
        list->setSurah(2);
        list->start();
        // Both states go while all three reads are still open. Whatever they attached to the
        // futures is now left without an owner, which is the case under test.
        browse.reset();
        list.reset();
        if (fail) {
            // One stored exception can be given to several promises, so the three reads fail with
            // the same one.
            const auto failure = std::make_exception_ptr(std::runtime_error("read failed"));
            surahs.setException(failure);
            verses.setException(failure);
            reading.setException(failure);
        } else {
            surahs.addResult(allSurahs());
            verses.addResult(versesOf(2, 3));
            reading.addResult(std::optional<bool>(true));
        }
        // A future's continuations run when it finishes, and adding a result alone doesn't do
        // that. These calls are what would wake code belonging to the gone states.
        surahs.finish();
        verses.finish();
        reading.finish();
        // Delivers anything that was queued for the event loop. There is no value to compare: the
        // test passes if nothing here touches the destroyed states.
        QCoreApplication::processEvents();
        // Deferred deletions aren't handled by a plain processEvents() call from here, so they are
        // sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void ayahFilter()
    {
        QList<VerseModel> verses = versesOf(2, 20);
        // Index 2 is ayah 3. Its own number has no 7, so the filter can find it through its text
        // alone.
        verses[2].textAr = u"نص فيه 7 رقم"_s;
        verses[16].textAr = u"نص 17"_s;
        // The filter returns verse models while ayahsOf reads maps, so each match is wrapped in a
        // map with its number. The matches are 3 by its new text, and 7 and 17, whose numbers also
        // stand in their texts.
        QCOMPARE(ayahsOf([&] {
                     QVariantList out;
                     for (const VerseModel& v : filterBrowseVerses(verses, u"7"_s))
                         out << QVariantMap{{u"ayah"_s, v.ayahNum}};
                     return out;
                 }()),
                 (QList<int>{3, 7, 17}));
        // As in the surah filter, Arabic-Indic digits aren't converted, so this finds neither ayah
        // 17 nor its text.
        QCOMPARE(filterBrowseVerses(verses, u"١٧"_s).size(), 0);
    }

    void listVisitsOnOpen_data()
    {
        // The visit names the ayah by its number, while the scroll uses the index in the list, one
        // less: ayah 7 scrolls to 6. A -1 means that no scroll is expected.
        QTest::addColumn<int>("initial");
        QTest::addColumn<QString>("visited");
        QTest::addColumn<int>("scrolledTo");
        QTest::newRow("no ayah: the first") << 0 << u"2:1"_s << -1;
        // Ayah 1 is already on top, so it needs no scroll.
        QTest::newRow("the first ayah: no scroll") << 1 << u"2:1"_s << -1;
        QTest::newRow("a later ayah scrolls to it") << 7 << u"2:7"_s << 6;
        // The list has 30 ayahs. The place asked for is still recorded as a visit, but there is no
        // row to scroll to.
        QTest::newRow("an ayah the surah lacks") << 99 << u"2:99"_s << -1;
    }
    void listVisitsOnOpen()
    {
        QFETCH(int, initial);
        QFETCH(QString, visited);
        QFETCH(int, scrolledTo);
        ListFixture f;
        auto state = f.make(initial);
        // Attached before start(), or a scroll sent during the start would be missed.
        QSignalSpy scrolls(state.get(), &BrowseAyahListState::scrollToIndex);
        state->start();
        QTRY_VERIFY(!state->loading());
        // Comparing the whole list also shows that opening makes one visit and not a second one
        // after the scroll.
        QCOMPARE(f.visits, QList<QString>{visited});
        QCOMPARE(scrolls.size(), scrolledTo < 0 ? 0 : 1);
        if (scrolledTo >= 0)
            QCOMPARE(scrolls.first().first().toInt(), scrolledTo);
        QCOMPARE(state->verses().size(), 30);
    }

    // Each rest restarts the wait; one visit per rest, of the ayah on top when it ends; none
    // while a query is entered, and a query cancels a wait under way.
    void listVisitsAfterRest()
    {
        ListFixture f;
        auto state = f.make();
        state->start();
        QTRY_VERIFY(!state->loading());
        // Drops the visit made on open, so that the list holds just those made by resting.
        f.visits.clear();
        state->scrollRested(5);
        // 300 is less than the wait, so the first rest hasn't led to a visit when the second one
        // comes.
        f.clock.advance(300);
        state->scrollRested(9);
        // 600 have now passed since the first rest and 300 since the second. A first wait still
        // running would have ended by now; the empty list shows that it was replaced.
        f.clock.advance(300);
        QCOMPARE(f.visits, QList<QString>{});
        // This makes 400 since the second rest, the full wait, and the visit is for ayah 9 and not
        // 5.
        f.clock.advance(100);
        QCOMPARE(f.visits, QList<QString>{u"2:9"_s});
        // A wait runs once. More time without a new rest adds no visit.
        f.clock.advance(1000);
        QCOMPARE(f.visits.size(), 1);

        state->scrollRested(12);
        // The query arrives while the wait for ayah 12 is running, and the next 500 would be more
        // than enough for it to end.
        state->setQuery(u"نص"_s);
        f.clock.advance(500);
        // This rest happens under a query. In a filtered list it must not start a wait, let alone
        // make a visit.
        state->scrollRested(14);
        f.clock.advance(500);
        QCOMPARE(f.visits, QList<QString>{u"2:9"_s});
        // No timer is left on the clock, so the waits were cancelled or never begun, and not
        // merely ignored when they ended.
        QCOMPARE(f.clock.pendingTimers(), 0);

        // With the query gone resting counts again, and 400 is exactly enough.
        state->setQuery(QString());
        state->scrollRested(3);
        f.clock.advance(400);
        QCOMPARE(f.visits.last(), u"2:3"_s);
    }

    void listMode()
    {
        ListFixture f;
        f.storedMode = true;
        auto state = f.make();
        // Counts the changes from the start: one when the stored mode arrives and one when the
        // test turns it off.
        QSignalSpy changes(state.get(), &BrowseAyahListState::readingChanged);
        state->start();
        QTRY_VERIFY(state->reading());
        state->setReading(false);
        QVERIFY(!state->reading());
        // The list has just the chosen false in it, so the mode that was read isn't written back.
        QCOMPARE(f.stored, QList<bool>{false});
        // Setting the same mode again is no change, so the count stays at 2.
        state->setReading(false);
        QCOMPARE(changes.size(), 2);

        // A mode chosen before the stored one is read stays.
        ListFixture g;
        g.storedMode = true;
        auto early = g.make();
        // False is also the mode a new state has, so the state can't tell by the value that a
        // choice was made. It has to remember the call itself, or the stored true would win.
        early->setReading(false);
        early->start();
        // This waits for the ayahs. The stored mode comes by a read of its own, so the events are
        // processed once more before the check.
        QTRY_VERIFY(!early->loading());
        QCoreApplication::processEvents();
        QVERIFY(!early->reading());
    }

    void contentPerFeature_data()
    {
        // An empty kind means that no content is expected. What the shown column holds depends on
        // the kind, and the test below picks out the matching part.
        QTest::addColumn<QString>("feature");
        QTest::addColumn<QVariant>("raw");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("shown");
        // An empty list is still a valid QVariant, unlike the QVariant() in other rows, so this
        // checks that a list without items counts as nothing.
        const QVariantList none;
        // Here the direction is compared instead of the text: Latin letters have to set the
        // left-to-right mark.
        QTest::newRow("translation left to right") << u"translation"_s << QVariant(u"In the name"_s) << u"text"_s << u"ltr"_s;
        QTest::newRow("translation nothing") << u"translation"_s << QVariant() << QString() << QString();
        // The tags are removed and the words between them stay.
        QTest::newRow("irab cleaned") << u"irab"_s << QVariant(u"<b>مبتدأ</b>"_s) << u"text"_s << u"مبتدأ"_s;
        // A text of spaces alone counts as no content, like a missing answer.
        QTest::newRow("sarf blank") << u"sarf"_s << QVariant(u"  "_s) << QString() << QString();
        QTest::newRow("asbab") << u"asbab"_s << QVariant(u"عيّنة: سبب"_s) << u"text"_s << u"عيّنة: سبب"_s;
        QTest::newRow("words") << u"wordMeanings"_s
                               << QVariant(QVariantList{QVariantMap{{u"word"_s, u"الحمد"_s}, {u"meaning"_s, u"الثناء"_s}}})
                               << u"words"_s << u"الحمد=الثناء"_s;
        QTest::newRow("words none") << u"wordMeanings"_s << QVariant(none) << QString() << QString();
        // The source comes with spaces around it and has to be trimmed, as the expected text after
        // the bar shows.
        QTest::newRow("balagha with its source") << u"balagha"_s
                                                 << QVariant(QVariantList{QVariantMap{{u"text"_s, u"ملحظ"_s}, {u"source"_s, u" كتاب "_s}}})
                                                 << u"notes"_s << u"ملحظ|كتاب"_s;
        // A note without a source is kept, with an empty source, and not dropped.
        QTest::newRow("waqafat without source") << u"waqafat"_s
                                                << QVariant(QVariantList{QVariantMap{{u"text"_s, u"وقفة"_s}, {u"source"_s, QVariant()}}})
                                                << u"notes"_s << u"وقفة|"_s;
        QTest::newRow("topics") << u"topics"_s
                                << QVariant(QVariantList{QVariantMap{{u"name"_s, u"أ"_s}}, QVariantMap{{u"name"_s, u"ب"_s}}})
                                << u"topics"_s << u"أ,ب"_s;
        QTest::newRow("readings") << u"qiraat"_s
                                  << QVariant(QVariantList{QVariantMap{{u"word"_s, u""_s}, {u"reading"_s, u"نافع"_s}, {u"text"_s, u"x"_s}}})
                                  << u"readings"_s << u"·"_s;
        QTest::newRow("similar none listed") << u"mutashabihat"_s << QVariant() << QString() << QString();
        // Two similar ayahs are listed but none could be read. That differs from none listed:
        // there is content, with a count of 0, no groups and a source.
        QTest::newRow("similar none readable") << u"mutashabihat"_s
                                               << QVariant(QVariantMap{{u"entries"_s, QVariantList()}, {u"listed"_s, 2}})
                                               << u"similar"_s << u"0"_s;
    }
    void contentPerFeature()
    {
        QFETCH(QString, feature);
        QFETCH(QVariant, raw);
        QFETCH(QString, kind);
        QFETCH(QString, shown);
        // The result of the name lookup is used without a check, so each feature name in the table
        // has to be a known one.
        const QVariant content = browseContentOf(*browseFeatureByName(feature), raw, u"نص الآية"_s);
        QCOMPARE(content.isValid(), !kind.isEmpty());
        // There is no map to look into in these rows, so the test ends here.
        if (kind.isEmpty())
            return;
        const QVariantMap map = content.toMap();
        QCOMPARE(map.value(u"kind"_s).toString(), kind);
        QString got;
        // A left-to-right text yields "ltr" in place of its words. The Arabic rows therefore check
        // two things at once: the right text, and that the mark isn't set.
        if (kind == u"text")
            got = map.value(u"ltr"_s).toBool() ? u"ltr"_s : map.value(u"text"_s).toString();
        else if (kind == u"words")
            got = map.value(u"words"_s).toList().first().toMap().value(u"word"_s).toString() + u'='
                + map.value(u"words"_s).toList().first().toMap().value(u"meaning"_s).toString();
        else if (kind == u"notes")
            got = map.value(u"notes"_s).toList().first().toMap().value(u"text"_s).toString() + u'|'
                + map.value(u"notes"_s).toList().first().toMap().value(u"source"_s).toString();
        else if (kind == u"topics")
            got = map.value(u"topics"_s).toStringList().join(u',');
        else if (kind == u"readings")
            got = map.value(u"words"_s).toList().first().toMap().value(u"word"_s).toString();
        else if (kind == u"similar") {
            // The count must be that of the readable entries, 0, and not the 2 in the raw answer.
            got = QString::number(map.value(u"count"_s).toInt());
            QVERIFY(!map.value(u"source"_s).toString().isEmpty());
            QVERIFY(map.value(u"groups"_s).toList().isEmpty());
        }
        QCOMPARE(got, shown);
    }

    void failedLoadHasNoContent()
    {
        // A source can fail in two ways: by throwing before there is a future, as here, or by
        // returning a future that holds the exception, as the next one does. The loader has to
        // turn both into an empty answer.
        const BrowseContentLoader::Source throwing = [](BrowseFeature, int, int) -> QFuture<QVariant> {
            throw std::runtime_error("no database");
        };
        const BrowseContentLoader::Source failing = [](BrowseFeature, int, int) {
            return QtFuture::makeExceptionalFuture<QVariant>(std::make_exception_ptr(std::runtime_error("read")));
        };
        // Both are declared as Source because two lambdas have different types, and a braced list
        // in a loop needs a single one.
        for (const auto& source : {throwing, failing}) {
            QFuture<QVariant> content = BrowseContentLoader::load(source, BrowseFeature::irab, 2, 3, QString());
            // Waiting on a future rethrows an exception stored in it, so this line would fail the
            // test if the loader passed the failure on.
            content.waitForFinished();
            QVERIFY(!content.result().isValid());
        }
    }

    void readingsGrouped()
    {
        // Each entry is a word, its reader and the text of the reading. They are given out of
        // order, with an empty word, a blank word and an empty reading among them.
        const QVariantList words = groupReadings({
            {u"ملك"_s, u"عاصم"_s, u"مالك"_s},
            {u""_s, u"نافع"_s, u"أ"_s},
            {u"ملك"_s, u"نافع"_s, u"ملك"_s},
            {u"ملك"_s, u"عاصم"_s, u""_s},
            {u"  "_s, u"نافع"_s, u"ب"_s},
        });
        // The empty word and the one of two spaces are the same case, so five entries make two
        // words, in order of first appearance.
        QCOMPARE(words.size(), 2);
        const QVariantMap first = words.at(0).toMap();
        QCOMPARE(first.value(u"word"_s).toString(), u"ملك"_s);
        const QVariantList groups = first.value(u"groups"_s).toList();
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.at(0).toMap().value(u"readers"_s).toString(), u"عاصم"_s);
        // Both of this reader's entries for the word count, but the one with an empty text adds
        // nothing to the readings: 2 counted, 1 listed.
        QCOMPARE(groups.at(0).toMap().value(u"count"_s).toInt(), 2);
        QCOMPARE(groups.at(0).toMap().value(u"readings"_s).toStringList(), QStringList{u"مالك"_s});
        const QVariantMap dot = words.at(1).toMap();
        QCOMPARE(dot.value(u"word"_s).toString(), u"·"_s);
        // The two entries without a word come together under one reader, with their readings in
        // the order given.
        QCOMPARE(dot.value(u"groups"_s).toList().first().toMap().value(u"readings"_s).toStringList(),
                 (QStringList{u"أ"_s, u"ب"_s}));
    }

    void similarGrouped()
    {
        // The entries are compared with this ayah word by word. The first one shares its opening
        // four words and then differs, so those four are its phrase.
        const QString verse = u"وَإِذَا قِيلَ لَهُمْ آمِنُوا كَمَا آمَنَ النَّاسُ"_s;
        const QVariantList groups = groupSimilarAyahs(verse, {
            {2, 13, u"وَإِذَا قِيلَ لَهُمْ آمِنُوا بِمَا"_s, u"البقرة"_s},
            // The same words with other marks: a phrase of its own wording, a group of its own.
            {5, 104, u"وإذا قيل لهم تعالوا"_s, u"المائدة"_s},
            {7, 1, u"المص"_s, u"الأعراف"_s},
            {2, 91, u"وَإِذَا قِيلَ لَهُمْ آمِنُوا بِمَا أَنزَلَ"_s, u"البقرة"_s},
            // The printed page counts no word for the quarter mark: the phrase is its 2nd to 5th.
            {4, 61, u"۞ ثُمَّ وَإِذَا قِيلَ لَهُمْ آمِنُوا"_s, u"النساء"_s},
        });
        // Three groups in the order of their first entries. The ayah 2:91 comes after the two
        // other groups have begun and still joins the first, as its phrase is worded the same.
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups.at(0).toMap().value(u"phrase"_s).toString(), u"وَإِذَا قِيلَ لَهُمْ آمِنُوا"_s);
        QCOMPARE(groups.at(0).toMap().value(u"entries"_s).toList().size(), 3);
        // The words match although the marks differ, and the phrase is kept as this entry writes
        // it. The fourth word is another one, so the phrase ends after three.
        QCOMPARE(groups.at(1).toMap().value(u"phrase"_s).toString(), u"وإذا قيل لهم"_s);
        // This ayah shares no word with the verse, and its own single word serves as the phrase.
        QCOMPARE(groups.at(2).toMap().value(u"phrase"_s).toString(), u"المص"_s);
        // The words each printed ayah marks.
        const auto positions = [&](int group, int entry) {
            QList<int> out;
            const QVariantMap e = groups.at(group).toMap().value(u"entries"_s).toList().at(entry).toMap();
            for (const QVariant& p : e.value(u"positions"_s).toList())
                out << p.toInt();
            return out;
        };
        // Positions count words from 1.
        QCOMPARE(positions(0, 0), (QList<int>{1, 2, 3, 4}));
        // The quarter mark is passed over, so the word after it is 1 and the phrase takes 2 to 5.
        QCOMPARE(positions(0, 2), (QList<int>{2, 3, 4, 5}));
        QCOMPARE(positions(1, 0), (QList<int>{1, 2, 3}));
        QCOMPARE(positions(2, 0), (QList<int>{1}));
    }

    void highlighted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("phrase");
        // A span in square brackets is a marked one; the others are plain text.
        QTest::addColumn<QStringList>("spans");
        // The phrase has no vowel marks and is still found, while the span keeps the marks of the
        // text. The two spaces come out as one, and the spaces beside the phrase belong to the
        // plain spans.
        QTest::newRow("middle") << u"أ  بَ ج د"_s << u"ب ج"_s << QStringList{u"أ "_s, u"[بَ ج]"_s, u" د"_s};
        // Nothing comes before the phrase, and no empty span is made for it.
        QTest::newRow("start") << u"ب ج د"_s << u"ب ج"_s << QStringList{u"[ب ج]"_s, u" د"_s};
        QTest::newRow("whole") << u"ب ج"_s << u"ب ج"_s << QStringList{u"[ب ج]"_s};
        // Without a match the text stays whole, as one plain span.
        QTest::newRow("not found") << u"أ ب"_s << u"ج د"_s << QStringList{u"أ ب"_s};
        // A phrase with more words than the text can't match, and the search must not run past the
        // end.
        QTest::newRow("longer phrase") << u"أ"_s << u"أ ب"_s << QStringList{u"أ"_s};
    }
    void highlighted()
    {
        QFETCH(QString, text);
        QFETCH(QString, phrase);
        QFETCH(QStringList, spans);
        QStringList got;
        for (const HighlightSpan& span : buildHighlighted(text, phrase))
            got << (span.marked ? u'[' + span.text + u']' : span.text);
        QCOMPARE(got, spans);
    }

    // A card whose ayah changes while its content is still loading shows the new ayah's
    // content, never the first one's.
    void cardContentBelongsToItsAyah()
    {
        // Finds the open promise for an ayah. These are plain pointers; the vector below owns the
        // promises, and as it holds them by unique_ptr they stay where they are when it grows.
        QHash<int, QPromise<QVariant>*> held;
        std::vector<std::unique_ptr<QPromise<QVariant>>> promises;
        BrowseContentLoader::Source saved = BrowseContentLoader::current();
        // current() gives access to the source that cards load from, so assigning to it replaces
        // that source for the whole program. The former one is kept in saved and put back at the
        // end.
        BrowseContentLoader::current() = [&](BrowseFeature, int, int ayah) {
            promises.push_back(std::make_unique<QPromise<QVariant>>());
            // Noted by ayah, so the test can wait until a given ayah has really been asked for.
            held.insert(ayah, promises.back().get());
            promises.back()->start();
            return promises.back()->future();
        };
        BrowseAyahContent card;
        card.setFeature(u"translation"_s);
        card.setSurah(2);
        card.setAyah(5);
        // The load for ayah 5 has to be under way before the ayah changes; otherwise there would
        // be no outdated answer to test.
        QTRY_VERIFY(held.contains(5));
        card.setAyah(6);
        QTRY_VERIFY(held.contains(6));
        // The answers come in reverse order: the newer ayah's first, then the outdated one.
        held[6]->addResult(QVariant(u"six"_s));
        held[6]->finish();
        QTRY_VERIFY(!card.loading());
        // The card has finished loading when this arrives. Taking the latest answer would now
        // replace "six" with "five", so the card has to check which ayah an answer belongs to.
        held[5]->addResult(QVariant(u"five"_s));
        held[5]->finish();
        // Gives the late answer its chance to reach the card before the content is checked.
        QCoreApplication::processEvents();
        QCOMPARE(card.contentAyah(), 6);
        QCOMPARE(card.content().toMap().value(u"text"_s).toString(), u"six"_s);
        BrowseContentLoader::current() = saved;
    }

    void browsePlaceProperties_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QVariantMap>("properties");
        // The rows change the tool and the inner object; the rest is the same for all of them.
        // arg() with two texts fills both places in one pass.
        const QString base = u"{\"t\":\"%1\",\"k\":\"2:5\",\"ti\":\"x\",\"at\":1,\"a\":%2}"_s;
        // The title is the feature's own name and not the "x" stored with the place.
        QTest::newRow("surah and ayah") << base.arg(u"qiraat"_s, u"{\"surah\":2,\"ayah\":5}"_s)
                                        << QVariantMap{{u"feature"_s, u"qiraat"_s}, {u"title"_s, u"القراءات"_s},
                                                       {u"surah"_s, 2}, {u"ayah"_s, 5}};
        // A missing ayah keeps its key with an invalid value, so the expected map has four entries
        // here too.
        QTest::newRow("no ayah") << base.arg(u"asbab"_s, u"{\"surah\":3}"_s)
                                 << QVariantMap{{u"feature"_s, u"asbab"_s}, {u"title"_s, u"أسباب النزول"_s},
                                                {u"surah"_s, 3}, {u"ayah"_s, QVariant()}};
        // The surah is required: without it there are no properties at all, even if the ayah is
        // known.
        QTest::newRow("no surah") << base.arg(u"irab"_s, u"{\"ayah\":5}"_s) << QVariantMap();
        // A number written as text isn't converted and counts as missing.
        QTest::newRow("a surah as text") << base.arg(u"irab"_s, u"{\"surah\":\"2\"}"_s) << QVariantMap();
        QTest::newRow("another tool") << base.arg(u"roots"_s, u"{\"surah\":2}"_s) << QVariantMap();
    }
    void browsePlaceProperties()
    {
        QFETCH(QString, json);
        QFETCH(QVariantMap, properties);
        const std::optional<JsonValue> value = JsonValue::parse(json.toUtf8());
        QVERIFY(value);
        const std::optional<StudyPlace> place = StudyPlace::fromJson(*value);
        // Each row has to give a place, also those that expect no properties. Turning them down is
        // the task of the function checked below.
        QVERIFY(place);
        QCOMPARE(browseScreenPropertiesOf(*place), properties);
    }

    // The openers' table: a tool without an opener, an opener answering false and one that
    // throws open nothing; the browse features push their screen at the place over the
    // caller's context, and a refused push is no opening.
    void placeOpeners()
    {
        // Waits up to two seconds. An opening that never ends counts as not opened, and result(),
        // which would block, is reached only once the future has finished.
        const auto opened = [](const StudyPlace& place, QObject* context = nullptr) {
            QFuture<bool> opening = openStudyPlace(place, context);
            return QTest::qWaitFor([&] { return opening.isFinished(); }, 2000) && opening.result();
        };
        QList<QVariantMap> pushed;
        QList<QObject*> contexts;
        bool accept = true;
        // The lambda works on the test's own variables, so changing accept further down changes
        // what the registered openers answer.
        registerBrowsePlaceOpeners([&](const QVariantMap& properties, QObject* context) {
            pushed << properties;
            contexts << context;
            return accept;
        });
        QObject screen;
        const StudyPlace place = StudyPlaces::browse(BrowseFeature::topics, 18, u"الكهف"_s, 10);
        QVERIFY(opened(place, &screen));
        QCOMPARE(pushed.size(), 1);
        QCOMPARE(pushed.first().value(u"surah"_s).toInt(), 18);
        QCOMPARE(pushed.first().value(u"ayah"_s).toInt(), 10);
        // The caller's context arrives as the same object. The later calls leave it out and pass
        // none.
        QCOMPARE(contexts.first(), &screen);
        accept = false;
        QVERIFY(!opened(place));
        // No opener has been registered for this tool yet, which must give a plain false.
        QVERIFY(!opened(StudyPlaces::root(u"كتب"_s)));
        setStudyPlaceOpener(u"roots"_s, [](const StudyPlace&, QObject*) { return QtFuture::makeReadyFuture(false); });
        QVERIFY(!opened(StudyPlaces::root(u"كتب"_s)));
        // Throws before there is a future to return, so openStudyPlace itself has to catch it and
        // answer false.
        setStudyPlaceOpener(u"roots"_s, [](const StudyPlace&, QObject*) -> QFuture<bool> {
            throw std::runtime_error("gone");
        });
        QVERIFY(!opened(StudyPlaces::root(u"كتب"_s)));
        // An empty function takes the opener out of the table instead of leaving an entry that
        // can't be called.
        setStudyPlaceOpener(u"roots"_s, {});
        QVERIFY(!hasStudyPlaceOpener(u"roots"_s));
        // The table outlives this test while the openers refer to its local variables, so they
        // have to be removed before it returns.
        for (const BrowseFeature feature : browseFeatures())
            setStudyPlaceOpener(browseFeatureName(feature), {});
    }

    // The test screen's choices from its variables: a bad feature or surah falls back rather
    // than showing an empty screen; the mode is browse unless "read".
    void galleryChoices_data()
    {
        QTest::addColumn<QByteArray>("feature");
        QTest::addColumn<QByteArray>("surah");
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QString>("shownFeature");
        QTest::addColumn<int>("shownSurah");
        QTest::addColumn<bool>("reading");
        // A null byte array means that the variable isn't set at all, which is not the same as set
        // to an empty text.
        QTest::newRow("none") << QByteArray() << QByteArray() << QByteArray() << u"translation"_s << 0 << false;
        QTest::newRow("named") << QByteArray("waqafat") << QByteArray("2") << QByteArray("read") << u"waqafat"_s << 2
                               << true;
        // All three values are refused: the feature isn't a browse feature, the surah is one past
        // the last, and "Read" differs from "read" by its capital.
        QTest::newRow("unknown") << QByteArray("tafsir") << QByteArray("115") << QByteArray("Read")
                                 << u"translation"_s << 0 << false;
        QTest::newRow("surah zero") << QByteArray("qiraat") << QByteArray("0") << QByteArray("browse") << u"qiraat"_s
                                    << 0 << false;
    }
    void galleryChoices()
    {
        QFETCH(QByteArray, feature);
        QFETCH(QByteArray, surah);
        QFETCH(QByteArray, mode);
        const auto set = [](const char* name, const QByteArray& value) {
            // qputenv would create the variable even for a null value, so that case removes it
            // instead.
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        set("SQ_GALLERY_FEATURE", feature);
        set("SQ_GALLERY_SURAH", surah);
        set("SQ_GALLERY_MODE", mode);
        // Made after the variables are set, since its choices come from them.
        const BrowseGallery gallery;
        // QTEST compares with the named column of the current row, so these three columns need no
        // QFETCH.
        QTEST(gallery.feature(), "shownFeature");
        QTEST(gallery.surah(), "shownSurah");
        QTEST(gallery.reading(), "reading");
        QVERIFY(!gallery.title().isEmpty());
        // The environment belongs to the whole process. Clearing it keeps one row's choices from
        // reaching code that runs later.
        for (const char* name : {"SQ_GALLERY_FEATURE", "SQ_GALLERY_SURAH", "SQ_GALLERY_MODE"})
            qunsetenv(name);
    }
};

// No test here opens a window, so an application without a GUI is enough. It is still needed for
// the event loop that the waits rely on.
QTEST_GUILESS_MAIN(FeatureBrowseTest)
#include "tst_feature_browse.moc"
