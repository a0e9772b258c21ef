// The study places: each tool's place opened (or refused) through the table, the tafsir
// place over a scripted library index, the saved places' groups, removal and undo over a
// study-marks store in memory, notes, the note's length, the tafsir reader's list, and the
// bridge to a proper name by its id.
#include "core/async/clock.h"
#include "core/json/json_value.h"
#include "core/prefs/preference_store.h"
#include "core/study_marks/study_marks.h"
#include "data/study/quran_corpus_repository.h"
#include "features/study/shared/study_place_opening.h"
#include "features/study_tools/corpus/corpus_ports.h"
#include "features/study_tools/places/corpus_name_by_id_state.h"
#include "features/study_tools/places/study_hub_marks_state.h"
#include "features/study_tools/places/study_place_openers.h"
#include "features/study_tools/places/study_place_rules.h"
#include "features/study_tools/places/study_saved_state.h"

#include <QtCore/QPromise>
#include <QtQuick/QQuickItem>
#include <QtTest/QTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

namespace {

// The title repeats the key, so a test can recognise a place by either. The default time is three
// minutes before the test's m_clock.
StudyPlace placeOf(const QString& tool, const QString& key, JsonObject args = {}, qint64 atMs = 1'700'000'000'000)
{
    StudyPlace place;
    place.tool = tool;
    place.key = key;
    place.title = key;
    place.args = std::move(args);
    place.atMs = atMs;
    return place;
}

// Flattens a push into one comparable line. QVariantMap iterates in key order, so the text does
// not depend on the order in which the opener set the properties. One nested map is written in
// braces, as in "QaListScreen questionSet={count=0,id=2,title=}".
QString shown(const QString& screen, const QVariantMap& properties)
{
    QStringList parts{screen};
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const QVariant& value = it.value();
        if (value.typeId() == QMetaType::QVariantMap) {
            const QVariantMap inner = value.toMap();
            QStringList members;
            for (auto m = inner.cbegin(); m != inner.cend(); ++m)
                members << m.key() + u'=' + m.value().toString();
            parts << it.key() + u"={"_s + members.join(u',') + u'}';
        } else {
            parts << it.key() + u'=' + value.toString();
        }
    }
    return parts.join(u' ');
}

struct Index
{
    // books gives an index that can be read, failing a future that ends in an exception, and none
    // no future at all.
    enum class Mode { books, failing, none };
    Mode mode = Mode::books;
};

// Overrides names(), so the lookup by id gets its list without a database; the base class is given
// a source that yields none.
class NamesCorpus final : public QuranCorpusRepository
{
public:
    NamesCorpus()
        : QuranCorpusRepository([] { return QtFuture::makeReadyFuture(std::optional<Database>()); })
    {
    }
    QFuture<QList<CorpusName>> names() override
    {
        CorpusName musa;
        musa.id = 7;
        musa.name = u"موسى"_s;
        musa.occurrences = 136;
        musa.ayahs = 131;
        // The copy keeps id 7 and changes just the name, so a lookup of 7 has two candidates and
        // must settle on the first.
        CorpusName second = musa;
        second.name = u"موسى الثاني"_s;
        return QtFuture::makeReadyFuture(QList<CorpusName>{musa, second});
    }
};

} // namespace

// The place ports are installed once for the whole run, while the tests that use the saved marks
// call freshMarks() first, so no place, toast or recorded opening is carried from one to the next.
class TestStudyPlaces : public QObject
{
    Q_OBJECT

    QStringList m_pushed;
    // Read by the library port at the moment of each call, so a data row can switch the index
    // without installing the ports again.
    Index m_index;
    // Declared before m_marks, which keeps a raw pointer to it, so that the store is destroyed
    // last.
    std::unique_ptr<MemoryPreferenceStore> m_store;
    std::unique_ptr<StudyMarks> m_marks;
    // Three minutes after the default time of placeOf().
    ManualClock m_clock{1'700'000'000'000 + 3 * 60'000};
    // The requests are kept whole, so a test can run a toast's undo later, out of order or twice.
    QList<ToastRequest> m_toasts;
    // Holds both opened place ids and badge marks, the latter with the prefix "badge ", so one
    // comparison also checks their order.
    QStringList m_opened;
    std::unique_ptr<QQuickItem> m_context;

    void usePorts()
    {
        // Built from an empty port rather than the registered one, so no real screen or library
        // can be reached through it.
        StudyPlacePorts ports;
        ports.push = [this](const QString& screen, const QVariantMap& properties, QObject*) {
            m_pushed << shown(screen, properties);
            return true;
        };
        ports.libraryIndex = [this]() -> std::optional<QFuture<LibraryIndex>> {
            // No future at all means there is no library to ask, which is a different path through
            // the opener from an index that fails to load.
            if (m_index.mode == Index::Mode::none)
                return std::nullopt;
            if (m_index.mode == Index::Mode::failing) {
                // The exception is stored between start() and finish(), as QPromise requires, and
                // reaches the opener when it takes the future's result.
                QPromise<LibraryIndex> failed;
                failed.start();
                failed.setException(std::make_exception_ptr(std::runtime_error("index unreadable")));
                failed.finish();
                return failed.future();
            }
            LibraryIndex index;
            // The wanted book comes second, so an opener that took the first book without
            // comparing ids would not get past "tafsir found" unnoticed.
            LibraryBook other;
            other.id = u"tafsir_other"_s;
            LibraryBook book;
            book.id = u"tafsir_sample_2"_s;
            index.books = {other, book};
            return QtFuture::makeReadyFuture(index);
        };
        StudyPlacePorts::setForTesting(ports);
    }

    // A fresh store, marks over it and the views' ports over both.
    void freshMarks(PreferenceStore::Values initial = {})
    {
        // The old marks are destroyed before the store they point to is replaced.
        m_marks.reset();
        m_store = std::make_unique<MemoryPreferenceStore>(std::move(initial));
        // The lambda asks m_store for its pointer when it is called and wraps it in a finished
        // future, so loading never waits on a real file.
        m_marks = std::make_unique<StudyMarks>([this] { return QtFuture::makeReadyFuture<PreferenceStore*>(m_store.get()); });
        m_toasts.clear();
        m_opened.clear();
        // Views must be created after this call to work on the new marks; a StudySavedState keeps
        // its own ports member.
        StudyPlacesViewPorts ports;
        ports.marks = m_marks.get();
        ports.prefs = m_store.get();
        ports.clock = &m_clock;
        ports.toast = [this](QQuickItem*, ToastRequest request) { m_toasts << request; };
        ports.open = [this](QQuickItem*, const StudyPlace& place) { m_opened << place.id(); };
        ports.push = [this](const QString& screen, const QVariantMap& properties, QObject*) {
            m_pushed << shown(screen, properties);
            return true;
        };
        ports.markOpened = [this](const QString& feature) { m_opened << u"badge "_s + feature; };
        StudyPlacesViewPorts::setForTesting(ports);
    }

    // Gives the event loop a turn, so that work queued by a change of the marks or the store is
    // done before the test reads the result.
    void settle() { QTest::qWait(0); QCoreApplication::processEvents(); }

    QStringList savedIds() const
    {
        QStringList ids;
        for (const StudyPlace& place : m_marks->saved())
            ids << place.key;
        return ids;
    }

    // Saves the places so that the first given is the newest.
    void save(const QList<StudyPlace>& places)
    {
        // Each toggle puts its place ahead of those saved before it, so the list is walked
        // backwards and every write is finished before the next begins.
        for (qsizetype i = places.size() - 1; i >= 0; --i)
            m_marks->toggle(places[i]).waitForFinished();
        settle();
    }

private slots:
    void initTestCase()
    {
        // The openers have to be in the table before openStudyPlace() is asked for any tool.
        installStudyPlaceOpeners();
        usePorts();
        // A window-less item stands for a screen that is shown: the toasts are recorded.
        m_context = std::make_unique<QQuickItem>();
    }
    void cleanupTestCase()
    {
        // The ports capture this object and point at its marks and store, so they are withdrawn
        // while those still exist.
        StudyPlacePorts::setForTesting(std::nullopt);
        StudyPlacesViewPorts::setForTesting(std::nullopt);
        m_marks.reset();
    }

    // Each row gives a tool, its arguments as JSON text, the state of the library index and the
    // push expected. JSON text is used so that the rows can tell 7, 7.0 and "7" apart.
    void opensEachTool_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("args");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("pushed"); // empty: refused

        // The mode travels as an int, a type QtTest columns already know, and is cast back in the
        // test.
        const int books = int(Index::Mode::books);
        QTest::newRow("root") << "roots" << R"({"root":"كتب"})" << books << "CorpusRootScreen root=كتب";
        QTest::newRow("root missing") << "roots" << "{}" << books << "";
        // A root has to be text: the number 5 is refused, not turned into "5".
        QTest::newRow("root a number") << "roots" << R"({"root":5})" << books << "";
        QTest::newRow("name") << "names" << R"({"id":7})" << books << "CorpusNameByIdScreen nameId=7";
        // The id is not converted either: both the text "7" and the double 7.0 on the next row are
        // refused where the integer 7 opens.
        QTest::newRow("name a text") << "names" << R"({"id":"7"})" << books << "";
        QTest::newRow("name a double") << "names" << R"({"id":7.0})" << books << "";
        QTest::newRow("nahw") << "nahw" << R"({"id":3})" << books << "NahwChapterScreen chapterId=3";
        QTest::newRow("nahw missing") << "nahw" << R"({"chapter":3})" << books << "";
        // The stored "set" becomes the "id" inside questionSet. The members appear in key order,
        // so count comes first.
        QTest::newRow("qa set") << "qa" << R"({"set":2,"title":"أسئلة","count":40})" << books
                                << "QaListScreen questionSet={count=40,id=2,title=أسئلة}";
        // The item turns into questionId, which selects the question within the set.
        QTest::newRow("qa question") << "qa" << R"({"set":2,"title":"أسئلة","count":40,"item":17})" << books
                                     << "QaListScreen questionId=17 questionSet={count=40,id=2,title=أسئلة}";
        // Title and count are optional and fall back to an empty text and 0; the set alone is
        // enough to open the list.
        QTest::newRow("qa without title and count") << "qa" << R"({"set":2})" << books
                                                    << "QaListScreen questionSet={count=0,id=2,title=}";
        // A wrongly typed optional argument is dropped instead of refusing the place: the set
        // opens without a questionId.
        QTest::newRow("qa item a text") << "qa" << R"({"set":2,"item":"17"})" << books
                                        << "QaListScreen questionSet={count=0,id=2,title=}";
        // Without the set there is nothing to open, even though a question is given.
        QTest::newRow("qa without set") << "qa" << R"({"title":"أسئلة","item":17})" << books << "";
        // The ayahId is not passed on to the reader; surah and ayah are what locate the place.
        QTest::newRow("tafsir found") << "tafsir" << R"({"book":"tafsir_sample_2","surah":2,"ayah":15,"ayahId":"x"})"
                                      << books << "TafsirReaderScreen ayah=15 bookId=tafsir_sample_2 surah=2";
        // The surah is text here, so it is left out and the book still opens.
        QTest::newRow("tafsir without ayah") << "tafsir" << R"({"book":"tafsir_sample_2","surah":"2"})" << books
                                             << "TafsirReaderScreen bookId=tafsir_sample_2";
        // The book must be present in the index: a place can outlive the book it was saved from,
        // and it is then refused.
        QTest::newRow("tafsir book not in the index") << "tafsir" << R"({"book":"tafsir_gone","surah":2})" << books << "";
        QTest::newRow("tafsir without book") << "tafsir" << R"({"surah":2,"ayah":15})" << books << "";
        // A failed load ends in a plain false, so the exception does not escape from the opening's
        // result.
        QTest::newRow("tafsir index failing") << "tafsir" << R"({"book":"tafsir_sample_2"})"
                                              << int(Index::Mode::failing) << "";
        QTest::newRow("tafsir without library") << "tafsir" << R"({"book":"tafsir_sample_2"})"
                                                << int(Index::Mode::none) << "";
        QTest::newRow("endowment book") << "awqafBooks" << R"({"dir":"assets/data/library/awqaf/qalun_manhaj"})" << books
                                        << "AwqafBookReaderScreen collection=assets/data/library/awqaf/qalun_manhaj";
        // The folder is compared as written, so a path that climbs out with ".." is refused rather
        // than resolved.
        QTest::newRow("endowment book unknown folder") << "awqafBooks" << R"({"dir":"assets/data/library/awqaf/../mawsuah"})"
                                                       << books << "";
        // The same folder is the collection of the "mawsuah" tool below, yet it is not accepted as
        // an endowment book.
        QTest::newRow("encyclopedia as an endowment book") << "awqafBooks" << R"({"dir":"assets/data/library/mawsuah"})"
                                                           << books << "";
        // The collection and headingIndex=0 are supplied by the opener, as the place stores only
        // topic, title and section.
        QTest::newRow("encyclopedia") << "mawsuah" << R"({"topic":12,"title":"الصبر","section":"الأخلاق"})" << books
                                      << "MawsuahArticleScreen collection=assets/data/library/mawsuah headingIndex=0 "
                                         "section=الأخلاق title=الصبر topic=12";
        // The missing title and section are left out of the properties, not passed as empty texts.
        QTest::newRow("encyclopedia without section") << "mawsuah" << R"({"topic":12})" << books
                                                      << "MawsuahArticleScreen collection=assets/data/library/mawsuah "
                                                         "headingIndex=0 topic=12";
        QTest::newRow("encyclopedia topic a text") << "mawsuah" << R"({"topic":"12"})" << books << "";
        // This tool and the two after it are refused whatever their arguments, like the unknown
        // one at the end.
        QTest::newRow("exam") << "exam" << R"({"surah":2})" << books << "";
        QTest::newRow("tafsir library") << "tafsirLibrary" << "{}" << books << "";
        QTest::newRow("translations") << "translations" << "{}" << books << "";
        QTest::newRow("unknown tool") << "flashcards" << R"({"surah":2})" << books << "";
    }
    void opensEachTool()
    {
        QFETCH(QString, tool);
        QFETCH(QString, args);
        QFETCH(int, index);
        QFETCH(QString, pushed);
        m_index.mode = Index::Mode(index);
        m_pushed.clear();
        // Parsing keeps integers and doubles distinct, which the rows for ids rely on.
        const std::optional<JsonValue> parsed = JsonValue::parse(args.toUtf8());
        QVERIFY(parsed && parsed->toObject());
        QFuture<bool> opening = openStudyPlace(placeOf(tool, u"k"_s, *parsed->toObject()));
        // The opening is waited for because a tafsir place has to go through the index's future
        // first.
        QVERIFY(QTest::qWaitFor([&] { return opening.isFinished(); }, 2000));
        // An empty expectation means two things at once: the future yields false, and no screen
        // was pushed.
        QCOMPARE(opening.result(), !pushed.isEmpty());
        QCOMPARE(m_pushed, pushed.isEmpty() ? QStringList() : QStringList{pushed});
    }

    void savedPlacesGrouped()
    {
        // Newest first: a question, a tafsir ayah, a question set, a tool no longer known.
        const QList<StudyPlace> saved{placeOf(u"qa"_s, u"q1"_s), placeOf(u"tafsir"_s, u"t1"_s),
                                      placeOf(u"qa"_s, u"q2"_s), placeOf(u"flashcards"_s, u"f1"_s)};
        const QList<StudyPlaceGroup> groups = studyPlaceGroups(saved);
        QStringList shape;
        for (const StudyPlaceGroup& group : groups) {
            QStringList keys;
            for (const StudyPlace& place : group.places)
                keys << place.key;
            shape << group.tool + u':' + keys.join(u',');
        }
        // Groups follow an order of tools, not of time: tafsir comes before qa although q1 is the
        // newest place. Within a group the saved order stays, so q1 precedes q2, and an unknown
        // tool goes last instead of being lost.
        QCOMPARE(shape, (QStringList{u"tafsir:t1"_s, u"qa:q1,q2"_s, u"flashcards:f1"_s}));
        const StudyPlaceLook unknown = studyPlaceLook(u"flashcards"_s);
        // An unknown tool is shown under its own id, with a fallback icon and no colour.
        QCOMPARE(unknown.title, u"flashcards"_s);
        QCOMPARE(unknown.icon, 0xF518);
        QVERIFY(!unknown.color);
        QCOMPARE(studyPlaceLook(u"qa"_s).title, u"القرآن سؤال وجواب"_s);
    }

    void removeAndUndo()
    {
        freshMarks();
        save({placeOf(u"roots"_s, u"a"_s), placeOf(u"roots"_s, u"b"_s), placeOf(u"names"_s, u"c"_s),
              placeOf(u"qa"_s, u"d"_s), placeOf(u"nahw"_s, u"e"_s)});
        StudySavedState state;
        // The state loads the marks when it is made, so the test waits for that before it removes
        // anything.
        QVERIFY(QTest::qWaitFor([&] { return state.loaded(); }, 2000));
        QCOMPARE(state.savedCount(), 5);

        // Removed from a, b, c, d, e: c stood at index 2, and a at index 0. Each index is taken at
        // the moment of that removal.
        state.remove(u"names|c"_s, m_context.get());
        state.remove(u"roots|a"_s, m_context.get());
        settle();
        QCOMPARE(savedIds(), (QStringList{u"b"_s, u"d"_s, u"e"_s}));
        QCOMPARE(m_toasts.size(), 2);
        QCOMPARE(m_toasts[1].message, u"أُزيل من المحفوظات"_s);
        QCOMPARE(m_toasts[1].actionLabel, u"تراجع"_s);
        QCOMPARE(m_toasts[1].durationMs, 1700);
        // Each undo puts its own place back where it stood, clamped to the list.
        m_toasts[0].onAction();
        // The list is b, d, e by now, so putting c back at index 2 gives b, d, c, e: the index is
        // kept, not the former neighbours.
        settle();
        QCOMPARE(savedIds(), (QStringList{u"b"_s, u"d"_s, u"c"_s, u"e"_s}));
        m_toasts[1].onAction();
        // A second press of the same undo changes nothing; a is neither added twice nor toggled
        // away again.
        m_toasts[1].onAction();
        settle();
        QCOMPARE(savedIds(), (QStringList{u"a"_s, u"b"_s, u"d"_s, u"c"_s, u"e"_s}));

        // Without a shown screen nothing offers an undo.
        state.remove(u"qa|d"_s, nullptr);
        settle();
        QCOMPARE(m_toasts.size(), 2);
    }

    void undoAtTheEndClamped()
    {
        freshMarks();
        save({placeOf(u"roots"_s, u"a"_s), placeOf(u"roots"_s, u"b"_s), placeOf(u"roots"_s, u"c"_s)});
        StudySavedState state;
        QVERIFY(QTest::qWaitFor([&] { return state.loaded(); }, 2000));
        // c leaves from index 2 and then b from index 1, which leaves a alone. Undoing c asks for
        // index 2 in a list of one, so it is clamped to 1 and c lands right after a.
        state.remove(u"roots|c"_s, m_context.get());
        state.remove(u"roots|b"_s, m_context.get());
        settle();
        m_toasts[0].onAction();
        settle();
        QCOMPARE(savedIds(), (QStringList{u"a"_s, u"c"_s}));
    }

    void notes_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("kept");
        QTest::newRow("trimmed") << "  لأراجعه غدًا \n" << "لأراجعه غدًا";
        // Tabs count as blank too, so the note is removed rather than stored as white space.
        QTest::newRow("spaces only") << "   \t " << "";
        QTest::newRow("empty") << "" << "";
    }
    void notes()
    {
        QFETCH(QString, note);
        QFETCH(QString, kept);
        freshMarks();
        StudyPlace place = placeOf(u"roots"_s, u"a"_s);
        // The place starts with a note, so the blank rows prove that the old one is removed and
        // not merely left unset.
        place.note = u"قديمة"_s;
        save({place});
        StudySavedState state;
        QVERIFY(QTest::qWaitFor([&] { return state.loaded(); }, 2000));
        state.setNote(u"roots|a"_s, note);
        settle();
        // Reads the note along the path a view takes: first group, its places, first row. This
        // also shows that the groups were rebuilt after the change.
        const QVariantMap row = state.groups().value(0).toMap().value(u"places"_s).toList().value(0).toMap();
        QCOMPARE(row.value(u"note"_s).toString(), kept);
        QCOMPARE(row.value(u"hasNote"_s).toBool(), !kept.isEmpty());
    }

    void noteLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("fits");
        const QString markedLetter = u"بِ"_s; // a letter and its kasra: one character to the eye
        // The repeated text has 280 UTF-16 units but counts as 140, so the limit of 140 is
        // inclusive and measured in visible characters; vowel marks cost nothing.
        QTest::newRow("140 letters with marks") << markedLetter.repeated(140) << 140 << true;
        QTest::newRow("141 letters with marks") << markedLetter.repeated(141) << 141 << false;
        QTest::newRow("140 plain") << QString(140, u'x') << 140 << true;
        QTest::newRow("141 plain") << QString(141, u'x') << 141 << false;
        // Outside the basic plane: two UTF-16 units, one character.
        QTest::newRow("140 astral") << QString::fromUcs4(U"\U0001F33F").repeated(140) << 140 << true;
        QTest::newRow("empty") << QString() << 0 << true;
    }
    void noteLength()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(bool, fits);
        QCOMPARE(studyNoteLength(text), length);
        QCOMPARE(studyNoteFits(text), fits);
    }

    void tafsirReaderList()
    {
        // The tafsir reader keeps one list per book, under this prefix followed by the book's id.
        const QString key = u"tafsir_reader_bookmarks_tafsir_sample_2"_s;
        freshMarks({{key, QStringList{u"z"_s, u"2:15"_s, u"a"_s}}});
        // The ayahId argument is the entry looked for in the reader's list, and book selects which
        // list.
        const StudyPlace marked = placeOf(u"tafsir"_s, u"tafsir_sample_2:2:15"_s,
                                          JsonObject{{u"book"_s, u"tafsir_sample_2"_s}, {u"ayahId"_s, u"2:15"_s}});
        const StudyPlace unmarked = placeOf(u"tafsir"_s, u"tafsir_sample_2:2:16"_s, JsonObject{{u"book"_s, u"tafsir_sample_2"_s}});
        save({marked, unmarked});
        StudySavedState state;
        QVERIFY(QTest::qWaitFor([&] { return state.loaded(); }, 2000));

        state.remove(marked.id(), m_context.get());
        settle();
        // Besides losing 2:15 the list is written back sorted, so z, a becomes a, z.
        QCOMPARE(m_store->getStringList(key).value(), (QStringList{u"a"_s, u"z"_s}));
        // The reader marked the ayah again meanwhile: the undo does not add it twice.
        m_store->setStringList(key, {u"z"_s, u"2:15"_s, u"a"_s});
        m_toasts.last().onAction();
        settle();
        // The entry appears once and the list is sorted again, with the digit ahead of the
        // letters.
        QCOMPARE(m_store->getStringList(key).value(), (QStringList{u"2:15"_s, u"a"_s, u"z"_s}));
        // This time the ayah is absent from the list when the place is removed, and the undo adds
        // it all the same.
        m_store->setStringList(key, {u"a"_s});
        state.remove(marked.id(), m_context.get());
        m_toasts.last().onAction();
        settle();
        QCOMPARE(m_store->getStringList(key).value(), (QStringList{u"2:15"_s, u"a"_s}));

        // A place without an ayah id leaves the list as it is.
        m_store->setStringList(key, {u"b"_s, u"a"_s});
        state.remove(unmarked.id(), m_context.get());
        m_toasts.last().onAction();
        settle();
        // The order b, a is left unsorted, which shows that the list was not rewritten at all.
        QCOMPARE(m_store->getStringList(key).value(), (QStringList{u"b"_s, u"a"_s}));
    }

    void hubShowsTheStoreAsItIs()
    {
        freshMarks();
        StudyHubMarksState hub;
        // Made over marks that are not loaded, the hub reports no last place and shows its general
        // line instead of a count.
        QVERIFY(!hub.hasLast());
        QCOMPARE(hub.savedLine(), u"ما تحفظه من الجذور والأبواب والأسئلة والآيات، وآخر ما قرأت"_s);
        QVERIFY(!m_marks->isLoaded()); // the hub never loads the marks

        StudyPlace root = placeOf(u"roots"_s, u"كتب"_s);
        root.subtitle = u"جذر"_s;
        m_marks->visit(root).waitForFinished();
        save({placeOf(u"qa"_s, u"q"_s), placeOf(u"names"_s, u"n"_s)});
        QVERIFY(hub.hasLast());
        QCOMPARE(hub.last().value(u"title"_s).toString(), u"كتب"_s);
        // The subline opens with the place's own subtitle, followed by a separator and further
        // text that is not pinned down here.
        QVERIFY(hub.last().value(u"subline"_s).toString().startsWith(u"جذر · "_s));
        // Two saved places use the dual form, which carries no digit.
        QVERIFY(hub.savedLine().endsWith(u"محفوظان · وآخر ما قرأت"_s));

        m_pushed.clear();
        hub.openLast(nullptr);
        QVERIFY(hub.openSaved(nullptr));
        // The place comes from openLast() and the badge from openSaved(), which marks the feature
        // as opened as well as pushing the screen.
        QCOMPARE(m_opened, (QStringList{u"roots|كتب"_s, u"badge study.saved"_s}));
        // Tab 0 is the saved places, in the numbering of StudySavedState.
        QCOMPARE(m_pushed, QStringList{u"StudySavedScreen initialTab=0"_s});

        // The last place is the newest visit, so clearing the visits takes it away from the hub.
        m_marks->clearRecent().waitForFinished();
        settle();
        QVERIFY(!hub.hasLast());
    }

    // The rows cover the forms an Arabic noun takes after a number: one and two are words without
    // a digit, 3 takes the plural, 11 the singular accusative and 100 the plain singular.
    void savedCountLine_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("line");
        QTest::newRow("one") << 1 << "محفوظ واحد · وآخر ما قرأت";
        QTest::newRow("two") << 2 << "محفوظان · وآخر ما قرأت";
        QTest::newRow("three") << 3 << "3 محفوظات · وآخر ما قرأت";
        QTest::newRow("eleven") << 11 << "11 محفوظًا · وآخر ما قرأت";
        QTest::newRow("hundred") << 100 << "100 محفوظ · وآخر ما قرأت";
    }
    void savedCountLine()
    {
        QFETCH(int, count);
        QFETCH(QString, line);
        QCOMPARE(studySavedEntryLine(count), line);
    }

    void nameById_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("name");
        // Two names share id 7 in NamesCorpus; the first one listed is the answer.
        QTest::newRow("found, the first of the id") << 7 << "found" << "موسى";
        QTest::newRow("not found") << 8 << "missing" << "";
    }
    void nameById()
    {
        QFETCH(int, id);
        QFETCH(QString, status);
        QFETCH(QString, name);
        // Declared before the state, so it is destroyed after it; the ports hold just a pointer to
        // it.
        NamesCorpus corpus;
        CorpusPorts ports;
        ports.corpus = &corpus;
        CorpusPorts::setForTesting(ports);
        CorpusNameByIdState state;
        // Follows the order QML uses: properties first, then completion. Setting the id leaves the
        // status at "loading", and the result is awaited after componentComplete().
        state.setNameId(id);
        QCOMPARE(state.status(), u"loading"_s);
        state.componentComplete();
        QVERIFY(QTest::qWaitFor([&] { return state.status() != u"loading"_s; }, 2000));
        // Withdrawn ahead of the comparisons, because a failing QCOMPARE returns at once and the
        // ports point at a local corpus.
        CorpusPorts::setForTesting(std::nullopt);
        QCOMPARE(state.status(), status);
        QCOMPARE(state.name().value(u"name"_s).toString(), name);
    }
};

QTEST_MAIN(TestStudyPlaces)
#include "tst_study_places.moc"
