// The tray's extras section over calls the test holds: the nine calls start in their order
// before any answers, a failing call counts as its empty value (the section is still stored
// and its loading cleared), a repository the host did not register answers empty; the notes'
// items as the notes card shows them and the count line of notes and clips.

#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "data/study/vererivoru_extras_repository.h"
#include "features/quran/study/study_cards.h"
#include "features/quran/study/study_extras.h"
#include "features/quran/study/study_note_items.h"
#include "features/quran/study/study_tray_content.h"
#include "features/quran/tray/ayah_tray_cards.h"
#include "features/quran/tray/ayah_tray_state.h"

#include <QtCore/QPromise>
#include <QtTest/QtTest>

#include <memory>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// The nine calls, each held until the test answers it; the order they started in.
struct HeldExtras
{
    // A key is added when its call begins, before that call can throw, so a throwing call still
    // counts among those started.
    QStringList started;
    // Shared pointers because QPromise can only be moved, while the hash and the caller both need
    // a hold on it. A promise must stay here until it is finished: destroying an unfinished
    // QPromise cancels its future.
    QHash<QString, std::shared_ptr<QPromise<QVariant>>> held;
    // Read when the call runs, not when calls() builds the list, so it must be set before the load
    // begins.
    QString throwing; // a call that throws instead of answering

    // The returned calls capture this object's address, so it must stay in place and alive for as
    // long as any of them can still be started. Building the list starts nothing.
    QList<StudyExtrasCall> calls()
    {
        QList<StudyExtrasCall> out;
        for (const QString& key : studyExtrasKeys()) {
            out.append({key, [this, key](const TrayStudyRequest&) -> QFuture<QVariant> {
                            started << key;
                            if (key == throwing)
                                throw std::runtime_error("no repository");
                            auto promise = std::make_shared<QPromise<QVariant>>();
                            // Marks the future as running, so that it is handed out unfinished and
                            // stays so until answer() or fail() ends it.
                            promise->start();
                            held.insert(key, promise);
                            return promise->future();
                        }});
        }
        return out;
    }
    // The key's call must have started without throwing: for an absent key, held[key] would insert
    // a null pointer and the next step would dereference it. The result goes in before finish(),
    // because a finished future takes no more results.
    void answer(const QString& key, const QVariant& value)
    {
        held[key]->addResult(value);
        held[key]->finish();
    }
    // Fails through the future after the call has returned, where `throwing` fails inside the call
    // itself before any future exists. The key must be held, as for answer().
    void fail(const QString& key)
    {
        held[key]->setException(std::make_exception_ptr(std::runtime_error("broken")));
        held[key]->finish();
    }
};

// Each list value carries its own key, so an answer stored under the wrong key shows up in a
// comparison: "fatwas" gives a list with one map, {from: "fatwas"}. The surah information is the
// exception, being a map and not a list.
QVariant extrasValueFor(const QString& key)
{
    return key == u"surahInfo"_s ? QVariant(QVariantMap{{u"introduction"_s, u"x"_s}})
                                 : QVariant(QVariantList{QVariantMap{{u"from"_s, key}}});
}

template <class T>
T extrasSettled(QFuture<T> future)
{
    // qWaitFor keeps processing events, so continuations queued to this thread can run while it
    // waits. A timeout ends the whole run through qFatal, because QVERIFY returns without a value
    // and cannot be used in a function that returns one.
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 10000))
        qFatal("an extras load did not finish");
    return future.result();
}

class ExtrasHost : public AyahTrayHost
{
public:
    void close() override {}
};

// Builds one note in the shape studyNoteItems() reads. It always has exactly one place, which the
// rulings test counts on, and the title is null unless given.
QVariantMap note(const QString& text, bool talk, const QVariant& title = {})
{
    return {{u"title"_s, title}, {u"text"_s, text}, {u"source"_s, QVariant()}, {u"media"_s, QVariantList()},
            {u"places"_s, QVariantList{QVariantMap{{u"surah"_s, 2}, {u"from"_s, 3}, {u"to"_s, 4}}}},
            {u"isTalk"_s, talk}};
}

} // namespace

class TstStudyExtras : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. Preferences and notes are both put in memory, so the tests
    // neither read nor change stored user data.
    void initTestCase()
    {
        Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
        QuranNotesRepository::installSharedForTesting(std::make_unique<QuranNotesRepository>(u":memory:"_s));
    }
    void cleanupTestCase() { QuranNotesRepository::installSharedForTesting(nullptr); }

    void nineCallsStartBeforeAnyAnswer()
    {
        HeldExtras extras;
        QFuture<QVariant> loaded = loadStudyExtras(extras.calls(), {2, 5, {}});
        // No event has been processed since the load began, so this proves that the calls start
        // directly inside loadStudyExtras(). A loader that waited for each answer before the next
        // call would have only the first key here.
        QCOMPARE(extras.started, studyExtrasKeys());
        QCOMPARE(extras.started.size(), 9);
        QCOMPARE(extras.started.first(), u"surahInfo"_s);
        QCOMPARE(extras.started.last(), u"asbabBooks"_s);
        // Answered last to first: the map waits for all nine.
        QStringList keys = studyExtrasKeys();
        std::reverse(keys.begin(), keys.end());
        for (const QString& key : keys) {
            // Checked before every answer, so the last check happens with eight calls answered and
            // one still open.
            QVERIFY(!loaded.isFinished());
            extras.answer(key, extrasValueFor(key));
        }
        const QVariantMap map = extrasSettled(loaded).toMap();
        QCOMPARE(map.size(), 9);
        for (const QString& key : studyExtrasKeys())
            QCOMPARE(map.value(key), extrasValueFor(key));
    }

    // The rows cover a key whose empty value is null, a key whose empty value is a list, and a
    // call that throws at once and never returns a future.
    void aFailingCallCountsAsItsEmptyValue_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("throws");
        QTest::newRow("surah information fails") << u"surahInfo"_s << false;
        QTest::newRow("corpus words fail") << u"corpusWords"_s << false;
        QTest::newRow("the questions' call throws") << u"qaItems"_s << true;
    }
    void aFailingCallCountsAsItsEmptyValue()
    {
        QFETCH(QString, key);
        QFETCH(bool, throws);
        HeldExtras extras;
        if (throws)
            extras.throwing = key;
        QFuture<QVariant> loaded = loadStudyExtras(extras.calls(), {2, 5, {}});
        // Holds in the throwing row too: an exception from one call must not keep the calls after
        // it from starting.
        QCOMPARE(extras.started.size(), 9);
        // In the throwing row nothing is done for the failing key, since it threw before a promise
        // was held and answer() or fail() would find none.
        for (const QString& k : studyExtrasKeys()) {
            if (k != key)
                extras.answer(k, extrasValueFor(k));
            else if (!throws)
                extras.fail(k);
        }
        const QVariantMap map = extrasSettled(loaded).toMap();
        // The size matters for the null check below: value() also returns a null variant for a key
        // that is absent, so only the count of nine shows that the failed key was stored.
        QCOMPARE(map.size(), 9);
        const QVariant empty = map.value(key);
        if (key == u"surahInfo"_s)
            QVERIFY(empty.isNull());
        else
            QCOMPARE(empty, QVariant(QVariantList()));
        for (const QString& k : studyExtrasKeys()) {
            if (k != key)
                QCOMPARE(map.value(k), extrasValueFor(k));
        }
    }

    // Through the tray: the section is stored and its loading cleared although a call failed.
    void theTrayKeepsTheExtrasOfAFailedCall()
    {
        ServiceRegistry registry;
        StudyTrayContent content(registry);
        HeldExtras extras;
        // Must come before setInputs(), which is what makes the tray start loading the section.
        content.setExtrasCalls(extras.calls());
        ExtrasHost host;
        AyahTrayCards::resetForTesting();
        // Declared after the host, the content and the held calls, so it is destroyed before the
        // objects it was given.
        AyahTrayState tray(host, &content);
        tray.setSurahNameSource([] { return std::optional<QFuture<QList<TraySurahName>>>(); });
        tray.setInputs([] {
            AyahTrayInputs in;
            in.surah = 2;
            in.ayah = 5;
            in.areaSize = QSizeF(500, 900);
            return in;
        }());
        QVERIFY(tray.sectionLoading(TraySection::Extras));
        // Relies on all nine calls having been started by setInputs(), since both answer() and
        // fail() need a held promise.
        for (const QString& k : studyExtrasKeys()) {
            if (k == u"nasekh"_s)
                extras.fail(k);
            else
                extras.answer(k, extrasValueFor(k));
        }
        // Retries while processing events, because the flag need not clear in the same step as the
        // last answer.
        QTRY_VERIFY(!tray.sectionLoading(TraySection::Extras));
        const QVariantMap map = tray.sectionValue(TraySection::Extras).toMap();
        QCOMPARE(map.value(u"nasekh"_s), QVariant(QVariantList()));
        QCOMPARE(map.value(u"fatwas"_s), extrasValueFor(u"fatwas"_s));
        tray.dispose();
    }

    // The registry's calls: a study database that cannot be opened and no corpus registered
    // give every key its empty value.
    void registeredCallsAnswerEmptyWithoutData()
    {
        ServiceRegistry registry;
        // The opener answers at once with an empty optional, which stands for a database that
        // could not be opened.
        registry.put<VererivoruExtrasRepository>(std::make_unique<VererivoruExtrasRepository>(
            [] { return QtFuture::makeReadyFuture(std::optional<Database>()); }, &registry));
        StudyTrayContent content(registry);
        QVERIFY(content.hasLoader(TraySection::Extras));
        const QVariantMap map = extrasSettled(content.load(TraySection::Extras, {2, 5, {}})).toMap();
        QCOMPARE(QStringList(map.keys()).size(), 9);
        // The list keys are also checked with contains(), because toList() on an absent key gives
        // an empty list as well.
        for (const QString& key : studyExtrasKeys()) {
            if (key == u"surahInfo"_s)
                QVERIFY2(map.value(key).isNull(), qPrintable(key));
            else
                QVERIFY2(map.value(key).toList().isEmpty() && map.contains(key), qPrintable(key));
        }
    }

    // A heading belongs to a clip that comes first or directly follows a written note. For
    // written, written, clip, clip only the third item gets it; for clip, written, clip the run is
    // broken, so the first and third both do.
    void rulingsHeadTheirFirstClips_data()
    {
        QTest::addColumn<QList<bool>>("talks");
        QTest::addColumn<QStringList>("headings");
        const QString clips = QString::fromUtf16(kStudyTalksHeading);
        QTest::newRow("written, then clips") << QList<bool>{false, false, true, true}
                                             << QStringList{{}, {}, clips, {}};
        QTest::newRow("clips only") << QList<bool>{true, true} << QStringList{clips, {}};
        QTest::newRow("a clip after a written note again") << QList<bool>{true, false, true}
                                                           << QStringList{clips, {}, clips};
    }
    void rulingsHeadTheirFirstClips()
    {
        QFETCH(QList<bool>, talks);
        QFETCH(QStringList, headings);
        QVariantList notes;
        for (bool talk : talks)
            notes << note(u"نص"_s, talk, u"عنوان"_s);
        const QVariantList items = studyNoteItems(notes, true);
        QStringList got;
        // A null heading turns into an empty string here, which compares equal to the empty
        // entries in the expected list.
        for (const QVariant& item : items)
            got << item.toMap().value(u"heading"_s).toString();
        QCOMPARE(got, headings);
        // The fatwas' items carry no heading.
        for (const QVariant& item : studyNoteItems(notes, false))
            QVERIFY(item.toMap().value(u"heading"_s).isNull());
        const QVariantMap first = items.first().toMap();
        QCOMPARE(first.value(u"title"_s).toString(), u"عنوان"_s);
        QCOMPARE(first.value(u"places"_s).toList().size(), 1);
        // In the card reader a clip's heading stands in place of its title.
        const QVariantList sections = studyNoteReaderSections(items);
        for (qsizetype i = 0; i < sections.size(); ++i) {
            const QString heading = sections[i].toMap().value(u"heading"_s).toString();
            // With two clips, the first section shows the clips heading and the second, having
            // none, falls back to the note's title.
            QCOMPARE(heading, headings[i].isEmpty() ? u"عنوان"_s : headings[i]);
            QCOMPARE(sections[i].toMap().value(u"body"_s).toString(), u"نص"_s);
            QCOMPARE(sections[i].toMap().value(u"direction"_s).toString(), u"rtl"_s);
        }
    }

    void abrogationItems_data()
    {
        QTest::addColumn<QVariant>("deathYear");
        QTest::addColumn<QVariant>("part");
        QTest::addColumn<QVariant>("page");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("source");
        QTest::newRow("no year, part or page") << QVariant() << QVariant() << QVariant() << u"قال المؤلف"_s << u"الكتاب"_s;
        // The death year is added to the author in the heading, while part and page are joined to
        // the book name in the source. The part arrives as text and the page as a number, and both
        // print alike.
        QTest::newRow("part 2, page 15") << QVariant(338) << QVariant(u"2"_s) << QVariant(15)
                                         << u"قال المؤلف (ت 338 هـ)"_s << u"الكتاب، ج 2، ص 15"_s;
        // An empty part counts as no part: the source goes from the book name straight to page 7,
        // with no part label left behind.
        QTest::newRow("an empty part") << QVariant() << QVariant(u""_s) << QVariant(7) << u"قال المؤلف"_s
                                       << u"الكتاب، ص 7"_s;
    }
    void abrogationItems()
    {
        QFETCH(QVariant, deathYear);
        QFETCH(QVariant, part);
        QFETCH(QVariant, page);
        QFETCH(QString, heading);
        QFETCH(QString, source);
        const QVariantList items = nasekhNoteItems({QVariantMap{{u"passage"_s, u"المقطع"_s},
                                                                {u"bookName"_s, u"الكتاب"_s},
                                                                {u"author"_s, u"المؤلف"_s},
                                                                {u"deathYear"_s, deathYear},
                                                                {u"part"_s, part},
                                                                {u"page"_s, page}}});
        QCOMPARE(items.size(), 1);
        const QVariantMap item = items.first().toMap();
        QCOMPARE(item.value(u"heading"_s).toString(), heading);
        QCOMPARE(item.value(u"source"_s).toString(), source);
        QCOMPARE(item.value(u"text"_s).toString(), u"المقطع"_s);
        QVERIFY(item.value(u"title"_s).isNull());
        QVERIFY(item.value(u"places"_s).toList().isEmpty());
    }

    void countsNotesAndClips_data()
    {
        // A variant because the noun is either the name of a known one or a list of its written
        // forms.
        QTest::addColumn<QVariant>("noun");
        QTest::addColumn<QVariantList>("flags");
        QTest::addColumn<QString>("line");
        // A false flag is a note and a true one a clip, wherever it stands. Here two notes take
        // the dual form without a digit, and the one clip follows after the separator.
        QTest::newRow("two benefits and a clip") << QVariant(u"benefit"_s) << QVariantList{false, true, false}
                                                 << u"فائدتان · مقطع واحد"_s;
        QTest::newRow("one clip only") << QVariant(u"benefit"_s) << QVariantList{true} << u"مقطع واحد"_s;
        QTest::newRow("nothing") << QVariant(u"benefit"_s) << QVariantList{} << QString();
        QTest::newRow("three fatwas") << QVariant(u"fatwa"_s) << QVariantList{false, false, false} << u"3 فتاوى"_s;
        // The forms are picked by count: the first reads "one question" and the second "two
        // questions", so two notes give the second entry.
        QTest::newRow("a noun given by its forms")
            << QVariant(QStringList{u"سؤال واحد"_s, u"سؤالان"_s, u"أسئلة"_s, u"سؤالًا"_s, u"سؤال"_s})
            << QVariantList{false, false} << u"سؤالان"_s;
        // A noun that is not known gives an empty line even though there is a note to count.
        QTest::newRow("an unknown noun") << QVariant(u"nothing"_s) << QVariantList{false} << QString();
    }
    void countsNotesAndClips()
    {
        QFETCH(QVariant, noun);
        QFETCH(QVariantList, flags);
        QFETCH(QString, line);
        QCOMPARE(StudyCards::instance()->countWithTalks(noun, flags), line);
    }
};

// Runs the tests with a core application and no GUI, which still provides the event processing
// that the waits need. The moc include after it is required because the Q_OBJECT class is defined
// in this source file.
QTEST_GUILESS_MAIN(TstStudyExtras)
#include "tst_study_extras.moc"
