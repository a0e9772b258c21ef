// The study database's readers over small fixture databases made at set-up from the SQL
// text beside this test (study_fixture.sql, irab_fixture.sql), and over the sample database
// when SQ_SAMPLE_ASSET_DIR names the built assets.

#include "core/ayah_numbering/ayah_numbering.h"
#include "core/numerals/numerals.h"
#include "data/study/ayah_note_repositories.h"
#include "data/study/irab_repositories.h"
#include "data/study/study_database.h"
#include "data/study/vererivoru_extras_repository.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <sqlite3.h>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// Waits for a read to end and hands back its value, which lets the asynchronous readers be tested
// in straight-line code. Nearly all reads in the cases below go through it.
template <class T>
T readResult(QFuture<T> future)
{
    // qWaitFor keeps processing events while it polls, so a future that needs this thread's event
    // loop can still finish; a blocking wait would stall it. After 20 seconds qFatal aborts the
    // whole run, because there is no value to return and the later cases would likely hang too.
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20000))
        qFatal("a study read did not finish");
    // QFuture<void> has no result(), so the call must be compiled out for it. That lets the same
    // helper wait for reads that give a value and for operations that only finish.
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

// With SQ_STUDY_FIXTURES unset the QDir is built from an empty path, which Qt takes as the working
// directory. The fixture is then looked for there, and if it is absent the failure shows up as an
// empty path from makeDatabase.
QString fixturePath(const char* name)
{
    return QDir(qEnvironmentVariable("SQ_STUDY_FIXTURES")).filePath(QString::fromLatin1(name));
}

// Makes a database file from the SQL text of a fixture; empty on failure.
QString makeDatabase(const QTemporaryDir& dir, const char* fixture)
{
    QFile sql(fixturePath(fixture));
    if (!sql.open(QIODevice::ReadOnly))
        return {};
    // The suffix is added to the full fixture name, so study_fixture.sql becomes
    // study_fixture.sql.db and two fixtures in one directory do not collide.
    const QString path = dir.filePath(QString::fromLatin1(fixture) + u".db"_s);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return {};
    char* error = nullptr;
    // sqlite3_exec runs the statements of the text one after the other and stops at the first
    // error. The tables made before that point stay in the file, so the return code, not the
    // file's existence, decides whether the path is handed out.
    const int rc = sqlite3_exec(db, sql.readAll().constData(), nullptr, nullptr, &error);
    // SQLite allocates the message itself, so it has to be released with sqlite3_free, after it
    // has been printed.
    if (error) {
        qWarning("fixture %s: %s", fixture, error);
        sqlite3_free(error);
    }
    // The writing connection is closed before the path is returned, since the callers open the
    // same file again read-only.
    sqlite3_close(db);
    return rc == SQLITE_OK ? path : QString();
}

// Wraps an open database, or none, as the callable the repositories expect. Each call gives a
// future that is already finished, so the cases test the readers alone, without the opening step
// that StudyDatabase adds in sampleDatabase.
StudyHandle handleOf(const std::optional<Database>& db)
{
    return [db] { return QtFuture::makeReadyFuture(db); };
}

// A handle whose future succeeds but carries no database, which is the input for
// noDatabaseIsEmptyEverywhere.
StudyHandle noDatabase()
{
    return handleOf(std::nullopt);
}

// The first Qalun number for a Hafs ayah, or 0 when the mapping gives none; 0 cannot be mistaken
// for an ayah, as those start at 1.
int qalunOf(int surah, int hafs)
{
    return qalunAyahNumbersForTafsir(surah, hafs).value(0);
}

// Reduces notes to their ids in the order received, so one comparison checks selection, order and
// absence of repeats together.
QList<qint64> idsOf(const QList<StudyNote>& notes)
{
    QList<qint64> out;
    for (const StudyNote& note : notes)
        out << note.id;
    return out;
}

// The same for the lists that WaqafatRepository and BalaghaRepository return, which hold another
// note type.
QList<qint64> idsOf(const QList<AyahStudyNote>& notes)
{
    QList<qint64> out;
    for (const AyahStudyNote& note : notes)
        out << note.id;
    return out;
}

} // namespace

// Checks the study readers through their public results. Qt Test runs initTestCase first, which
// builds the two fixture databases, then the slots in order of declaration, with a slot named like
// another plus _data supplying its rows, and cleanupTestCase last. The cases share the two open
// databases but only read them, so none depends on another. Readers are asked by Qalun ayah number
// while the fixtures store Hafs numbers, which is why 2:196, covering Hafs 197 and 198, appears so
// often.
class TstStudyReaders : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Empty until initTestCase has opened the fixtures. Both are declared after m_dir, so they are
    // destroyed before the directory that holds their files is removed.
    std::optional<Database> m_study;
    std::optional<Database> m_irab;

    // Builds a new repository on each call, so no state inside one can carry over from case to
    // case.
    VererivoruExtrasRepository extras() const { return VererivoruExtrasRepository(handleOf(m_study)); }

private slots:
    // When a check in here fails, Qt Test runs none of the test functions, so the cases need not
    // test for themselves that the fixtures were built.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString study = makeDatabase(m_dir, "study_fixture.sql");
        const QString irab = makeDatabase(m_dir, "irab_fixture.sql");
        // makeDatabase reports failure only through an empty path, so both paths are checked
        // before anything is opened.
        QVERIFY2(!study.isEmpty() && !irab.isEmpty(), "the fixtures' SQL did not run");
        m_study = readResult(Database::openReadOnly(study));
        m_irab = readResult(Database::openReadOnly(irab));
        // The split ayah every case below leans on.
        QCOMPARE(wordAyahNumbersForQalun(2, 196), QList<int>({197, 198}));
        // The counterpart without a split: in surah 112 ayah 1 is the same in both numberings, so
        // cases that use it test the reader without the mapping getting in the way.
        QCOMPARE(wordAyahNumbersForQalun(112, 1), QList<int>({1}));
    }

    // Runs after each test function and each data row. The digit style is global, and a failed
    // comparison in sarfEntries returns before its own reset, so without this the following cases
    // could meet Eastern digits.
    void cleanup() { setNumeralsUseEastern(false); }

    // An invalid QVariant stands for "no value", because a missing text and an empty one must be
    // told apart in the input column.
    void cleanRule_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("cleaned");
        QTest::newRow("none") << QVariant() << QVariant();
        QTest::newRow("empty") << QVariant(u""_s) << QVariant();
        QTest::newRow("spaces") << QVariant(u"   "_s) << QVariant();
        QTest::newRow("null text") << QVariant(u"null"_s) << QVariant();
        // The text is trimmed before it is compared with "null", so the padded form counts as no
        // value too.
        QTest::newRow("null with spaces") << QVariant(u"  null "_s) << QVariant();
        QTest::newRow("trimmed") << QVariant(u"  نص  "_s) << QVariant(u"نص"_s);
        // The stored text holds a backslash followed by the letter n, two characters; the cleaned
        // text holds one real line break in their place.
        QTest::newRow("escaped line break") << QVariant(u"أ\\nب"_s) << QVariant(u"أ\nب"_s);
    }
    void cleanRule()
    {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, cleaned);
        const std::optional<QString> in = stored.isValid() ? std::optional<QString>(stored.toString()) : std::nullopt;
        const std::optional<QString> out = cleanedStudyText(in);
        // Presence is compared first and the value only when there is one, so a mismatch in either
        // is reported without reading an empty optional.
        QCOMPARE(out.has_value(), cleaned.isValid());
        if (out)
            QCOMPARE(*out, cleaned.toString());
    }

    // Parsing is all or nothing: text that is missing, broken or not an array gives an empty list,
    // and so does an array with a single malformed element.
    void mediaParse_data()
    {
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<QStringList>("types");
        QTest::newRow("none") << QVariant() << QStringList();
        QTest::newRow("empty text") << QVariant(u""_s) << QStringList();
        QTest::newRow("empty array") << QVariant(u"[]"_s) << QStringList();
        QTest::newRow("object") << QVariant(u"{\"type\":\"youtube\"}"_s) << QStringList();
        QTest::newRow("bad json") << QVariant(u"[{"_s) << QStringList();
        // The first element is a good image, yet the list comes back empty, because the 3 after it
        // spoils the whole array. Compare hafsPlaces, where a bad piece is skipped and the others
        // stay.
        QTest::newRow("element not an object") << QVariant(u"[{\"type\":\"image\"}, 3]"_s) << QStringList();
        QTest::newRow("url not text") << QVariant(u"[{\"type\":\"image\",\"url\":5}]"_s) << QStringList();
        // A null type is accepted and becomes an empty string, so the medium is kept and can still
        // be shown through its file.
        QTest::newRow("two, one without type")
            << QVariant(u"[{\"type\":\"youtube\",\"url\":\"https://a\"},{\"type\":null,\"file\":\"f.webp\"}]"_s)
            << QStringList({u"youtube"_s, u""_s});
    }
    void mediaParse()
    {
        QFETCH(QVariant, text);
        QFETCH(QStringList, types);
        const QList<StudyNoteMedia> media =
            StudyNoteMedia::parse(text.isValid() ? std::optional<QString>(text.toString()) : std::nullopt);
        QStringList got;
        for (const StudyNoteMedia& medium : media)
            got << medium.type;
        QCOMPARE(got, types);
    }

    // Only http and https addresses can be opened. An embed address of the one known video host is
    // turned into its watch page; other addresses that are accepted come back unchanged.
    void openUrl_data()
    {
        QTest::addColumn<QVariant>("url");
        QTest::addColumn<QVariant>("opened");
        QTest::newRow("none") << QVariant() << QVariant();
        QTest::newRow("page") << QVariant(u"https://example.org/page"_s) << QVariant(u"https://example.org/page"_s);
        QTest::newRow("plain http") << QVariant(u"http://example.org/p?q=1"_s) << QVariant(u"http://example.org/p?q=1"_s);
        QTest::newRow("embed") << QVariant(u"https://video.example/embed/ab_C-9"_s)
                               << QVariant(u"https://video.example/watch?v=ab_C-9"_s);
        QTest::newRow("embed www") << QVariant(u"https://www.video.example/embed/xyz"_s)
                                   << QVariant(u"https://video.example/watch?v=xyz"_s);
        // The id "a%20b" has characters outside those of a plain id such as ab_C-9, so no watch
        // address is built. The address is still https, so it is returned as stored, not refused.
        QTest::newRow("embed, bad id kept as it is") << QVariant(u"https://video.example/embed/a%20b"_s)
                                                     << QVariant(u"https://video.example/embed/a%20b"_s);
        // The path alone is not enough for the rewrite; the host must match too.
        QTest::newRow("embed path on another host") << QVariant(u"https://other.example/embed/xyz"_s)
                                                    << QVariant(u"https://other.example/embed/xyz"_s);
        // From here on the rows have no http or https scheme, and the result is no address at all.
        // That includes "example.org/page", to which no scheme is added.
        QTest::newRow("javascript") << QVariant(u"javascript:alert(1)"_s) << QVariant();
        QTest::newRow("file") << QVariant(u"file:///etc/passwd"_s) << QVariant();
        QTest::newRow("no scheme") << QVariant(u"example.org/page"_s) << QVariant();
        QTest::newRow("data") << QVariant(u"data:text/html,x"_s) << QVariant();
    }
    void openUrl()
    {
        QFETCH(QVariant, url);
        QFETCH(QVariant, opened);
        StudyNoteMedia medium;
        // The type is the same in each row, so the differences in the results come from the
        // address alone.
        medium.type = u"youtube"_s;
        if (url.isValid())
            medium.url = url.toString();
        const std::optional<QString> got = medium.openUrl();
        QCOMPARE(got.has_value(), opened.isValid());
        if (got)
            QCOMPARE(*got, opened.toString());
    }

    // Expected places are written as surah:from-to, parted by spaces, so one string shows both
    // which pieces survived and their order.
    void hafsPlaces_data()
    {
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<QString>("places");
        QTest::newRow("none") << QVariant() << u""_s;
        // A single ayah becomes a range of one, 2:255 giving from 255 and to 255. The piece "abc"
        // is dropped without harm to the two before it.
        QTest::newRow("the Part's case") << QVariant(u"2:255,3:18-19,abc"_s) << u"2:255-255 3:18-19"_s;
        QTest::newRow("spaces around pieces") << QVariant(u" 2:1 , 2:3-4 "_s) << u"2:1-1 2:3-4"_s;
        // 99999999999 does not fit a 32-bit int, whose largest value is 2147483647. The piece is
        // dropped instead of wrapping to a wrong ayah, and 2:5 after it is still read.
        QTest::newRow("overflow") << QVariant(u"2:99999999999,2:5"_s) << u"2:5-5"_s;
        // Both bounds of the surah number: 0 and 115 are refused, 114 is the last one accepted.
        QTest::newRow("surah out of range") << QVariant(u"0:1,115:1,114:6"_s) << u"114:6-6"_s;
        // Only the digits 0 to 9 count here, although Unicode regards the Arabic-Indic ones as
        // digits as well.
        QTest::newRow("arabic-indic digits") << QVariant(u"٢:١,2:1"_s) << u"2:1-1"_s;
        // Spaces are trimmed at the ends of a piece but not allowed within it, so "2 : 1" and "2:1
        // - 3" are both dropped and nothing remains.
        QTest::newRow("spaces inside") << QVariant(u"2 : 1,2:1 - 3"_s) << u""_s;
    }
    void hafsPlaces()
    {
        QFETCH(QVariant, text);
        QFETCH(QString, places);
        QStringList got;
        for (const HafsPlace& place :
             HafsPlace::parse(text.isValid() ? std::optional<QString>(text.toString()) : std::nullopt))
            got << u"%1:%2-%3"_s.arg(place.surah).arg(place.from).arg(place.to);
        QCOMPARE(got.join(u' '), places);
    }

    // A note is a talk when it has a video and its text is shorter than 150 characters. The rows
    // at 149 and 150 fix the limit as exclusive; a picture, or no media, never makes a talk.
    void talkRule_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("mediaType");
        QTest::addColumn<bool>("talk");
        QTest::newRow("149 with a video") << 149 << u"youtube"_s << true;
        QTest::newRow("150 with a video") << 150 << u"youtube"_s << false;
        QTest::newRow("short with a picture") << 20 << u"image"_s << false;
        QTest::newRow("short without media") << 20 << u""_s << false;
    }
    void talkRule()
    {
        QFETCH(int, length);
        QFETCH(QString, mediaType);
        QFETCH(bool, talk);
        QList<StudyNoteMedia> media;
        // An empty type means a note with no media at all, not a medium whose type is empty.
        if (!mediaType.isEmpty())
            media << StudyNoteMedia{mediaType, std::nullopt, std::nullopt};
        // The text is one letter repeated, so its length is exact and its content plays no part in
        // the result.
        QCOMPARE(StudyNote::isTalkNote(QString(length, u'ب'), media), talk);
    }

    // One row per step of the title's pipeline.
    void talkTitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("title");
        // Serves both as the fallback in most rows and, in the first row numbered 11, as the
        // beginning of the text itself.
        const QString rulings = u"من أحكام القرآن"_s;
        // Two repairs at once: the stretching character inside the last word is removed, and the
        // word for Qur'an gets its madda.
        QTest::newRow("1 tatweel and spelling") << u"فضل تلاوة القران الكـريم"_s << rulings << u"فضل تلاوة القرآن الكريم"_s;
        // A slash and a line break both part the title into pieces, which are joined again with "
        // · ".
        QTest::newRow("2 slash and line break") << u"الصبر / الشكر\nالرضا"_s << rulings << u"الصبر · الشكر · الرضا"_s;
        QTest::newRow("3 bracketed ayah") << u"الوفاء بالعهد [الآية 34]"_s << rulings << u"الوفاء بالعهد"_s;
        QTest::newRow("4 ayah number") << u"آداب المجلس (آية ١١ و١٢)"_s << rulings << u"آداب المجلس"_s;
        // The whole phrase goes, with its range 3 - 5, and not just the digits; what follows it
        // becomes the title.
        QTest::newRow("4 rulings of ayahs") << u"أحكام الآيات 3 - 5 في الصيام"_s << rulings << u"في الصيام"_s;
        QTest::newRow("5 surah reference") << u"حكم الربا لسورة البقرة"_s << rulings << u"حكم الربا"_s;
        QTest::newRow("5 surah with al") << u"القصاص سورة آل عمران"_s << rulings << u"القصاص"_s;
        // The word contains the letters of "surah" but is not a reference, so the pattern has to
        // respect word boundaries. Without that, ordinary words would lose their ends.
        QTest::newRow("5 inside a word kept") << u"الأسورة والحلي"_s << rulings << u"الأسورة والحلي"_s;
        QTest::newRow("6 name and number") << u"الوضوء المائدة: ٦"_s << rulings << u"الوضوء"_s;
        QTest::newRow("7 digits") << u"الدرس 12 الطهارة"_s << rulings << u"الدرس الطهارة"_s;
        // Two leftovers in one row: a pair of parentheses with only a space inside, and an opening
        // one whose content, the 9, was removed as a digit and which was never closed.
        QTest::newRow("8 empty parentheses") << u"الزكاة ( ) والصدقة (9"_s << rulings << u"الزكاة والصدقة"_s;
        // Each piece between bars loses its leading and trailing punctuation. The middle piece is
        // empty after that and is dropped, so the joined title has one " · " and not two.
        QTest::newRow("9 pieces trimmed and dropped") << u"- الصلاة : | | ...الخشوع."_s << rulings << u"الصلاة · الخشوع"_s;
        QTest::newRow("10 white space") << u"بر   الوالدين\t\tوصلة"_s << rulings << u"بر الوالدين وصلة"_s;
        // When the text starts with the general rulings phrase, the words after it are dropped and
        // only that phrase is left.
        QTest::newRow("11 rulings lead") << u"من أحكام القرآن في الميراث"_s << rulings << rulings;
        // Here the reference is the entire text. Removing it leaves nothing, and the fallback
        // stands in, so a title does not come out blank.
        QTest::newRow("11 only a reference") << u"(الآية ٢٥٥)"_s << rulings << rulings;
        // With a different fallback the result changes too, which shows that the argument is
        // returned and not a fixed phrase.
        QTest::newRow("11 other fallback") << u"الآية 5"_s << u"مقطع مرئي"_s << u"مقطع مرئي"_s;
    }
    void talkTitle()
    {
        QFETCH(QString, text);
        QFETCH(QString, fallback);
        QFETCH(QString, title);
        QCOMPARE(StudyNote::talkTitle(text, fallback), title);
    }

    // Options may be stored as numbers or booleans, and they are turned to text instead of being
    // refused: 2 gives "2", 1.5 gives "1.5" and true gives "true". Input that is not a valid array
    // gives no options.
    void qaOptions_data()
    {
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("text, number, text") << QVariant(u"[\"أ\", 2, \"ب\"]"_s) << QStringList({u"أ"_s, u"2"_s, u"ب"_s});
        QTest::newRow("fraction and bool") << QVariant(u"[1.5, true]"_s) << QStringList({u"1.5"_s, u"true"_s});
        QTest::newRow("object") << QVariant(u"{\"a\": 1}"_s) << QStringList();
        QTest::newRow("empty") << QVariant(u""_s) << QStringList();
        QTest::newRow("none") << QVariant() << QStringList();
        QTest::newRow("bad") << QVariant(u"[1,"_s) << QStringList();
    }
    void qaOptions()
    {
        QFETCH(QVariant, text);
        QFETCH(QStringList, options);
        QCOMPARE(QaItem::parseOptions(text.isValid() ? std::optional<QString>(text.toString()) : std::nullopt), options);
    }

    // Qalun 2:196 covers Hafs 197 and 198. One passage spans 195 to 197 and so touches only the
    // first, the other starts at 198 and touches only the second; both must be found. A query
    // using just one of the two numbers would lose a book.
    void asbabOverlapsEitherHafsAyah()
    {
        const QList<AsbabBookEntry> books = readResult(extras().asbabBooks(2, 196));
        QCOMPARE(books.size(), 2);
        // Ordered by the book's sort: book 2 (sort 1) first.
        QCOMPARE(books[0].text, u"عيّنة: ينتهي عند الأولى"_s);
        QCOMPARE(books[0].deathYear, std::optional<int>(468));
        // The range is returned as stored, in Hafs numbers, and is not cut down to the ayah asked
        // for.
        QCOMPARE(books[0].ayahFrom, 195);
        QCOMPARE(books[0].ayahTo, 197);
        QCOMPARE(books[1].text, u"عيّنة: يبدأ عند الثانية"_s);
        QCOMPARE(books[1].title, u"عيّنة: كتاب ثان"_s);
        QCOMPARE(books[1].deathYear, std::nullopt);
    }

    void aBadColumnEmptiesTheWholeCall()
    {
        // Surah 113's second passage is stored as bytes (no text): the first, built already, goes too.
        QVERIFY(readResult(extras().asbabBooks(113, 1)).isEmpty());
        // The same rule for a single record, and below for two other repositories: an unreadable
        // column gives an empty answer and not a partial one, so callers never get a list that is
        // silently short.
        QCOMPARE(readResult(extras().surahInfo(113)), std::nullopt);
        QVERIFY(readResult(IrabRepository(handleOf(m_study)).getEntries(113, 1)).isEmpty());
        QVERIFY(readResult(AyahTopicsRepository(handleOf(m_study)).getTopics(112, 1)).isEmpty());
    }

    // Notes are gathered for both Hafs ayahs of 2:196 and each id appears once. The order 1, 3, 2,
    // 4 is the reader's own and not that of the ids, so a change in sorting fails here.
    void similarNotesOncePerNote()
    {
        const QList<StudyNote> notes = readResult(extras().mutashabihatNotes(2, 196));
        QCOMPARE(idsOf(notes), QList<qint64>({1, 3, 2, 4}));
        QCOMPARE(notes[0].places, QList<HafsPlace>({{2, 255, 255}, {3, 18, 19}}));
        QVERIFY(notes[0].media.isEmpty());
        QVERIFY(notes[1].media.isEmpty()); // an object, not an array
        QVERIFY(notes[2].media.isEmpty()); // an empty text
        // Unlike a "null" passage in nasekh, a "null" text does not drop the note; it stays in the
        // list with an empty text.
        QCOMPARE(notes[1].text, u""_s);    // "null"
        for (const StudyNote& note : notes) {
            // This reader gives neither a source nor a title, for any of its notes.
            QCOMPARE(note.source, std::nullopt);
            QCOMPARE(note.title, std::nullopt);
        }
        QCOMPARE(notes[3].media.size(), 2);
        QVERIFY(notes[3].media[0].isVideo());
        // The stored embed address is rewritten by openUrl when asked for, as in the openUrl rows.
        QCOMPARE(notes[3].media[0].openUrl(), std::optional<QString>(u"https://video.example/watch?v=ab_C-9"_s));
        QCOMPARE(notes[3].media[1].type, u""_s);
        QCOMPARE(notes[3].media[1].file, std::optional<QString>(u"x.webp"_s));
        QCOMPARE(notes[3].places, QList<HafsPlace>({{2, 197, 198}}));
    }

    // Written notes come before talks: 11 and 12 are written, and 10, though it has the lowest id,
    // is a talk and goes last.
    void ahkamWrittenThenTalks()
    {
        const QList<StudyNote> notes = readResult(extras().ahkam(112, 1));
        QCOMPARE(idsOf(notes), QList<qint64>({11, 12, 10}));
        // Exactly 150 characters is the first length that is no longer a talk, so the video does
        // not move this note to the end.
        QCOMPARE(notes[0].text.size(), 150); // a video, but written
        QVERIFY(!notes[0].isTalk());
        QCOMPARE(notes[1].source, std::optional<QString>(u"عيّنة: كاتب"_s));
        // A talk carries a short title as its text, here the rulings phrase that the talkTitle
        // rows use as their fallback.
        QCOMPARE(notes[2].text, u"من أحكام القرآن"_s);
        QCOMPARE(notes[2].source, std::optional<QString>(u"عيّنة: محاضر"_s));
        QCOMPARE(notes[2].places, QList<HafsPlace>({{112, 1, 1}}));
        QCOMPARE(notes[2].media.size(), 1);
    }

    // A fatwa's text is put together from question and answer under their headings, and its source
    // from the mufti's name and the site found by the link's host.
    void fatwaSources()
    {
        const QList<StudyNote> fatwas = readResult(extras().fatwas(112, 1));
        QCOMPARE(fatwas.size(), 4);
        QCOMPARE(fatwas[0].title, std::optional<QString>(u"عيّنة: فتوى"_s));
        QCOMPARE(fatwas[0].text, u"السؤال: عيّنة: سؤال\n\nالجواب: عيّنة: جواب"_s);
        QCOMPARE(fatwas[0].source, std::optional<QString>(u"عيّنة: مفت · موقع تدارس القرآن الكريم"_s));
        // The link is handed over as a medium of type "website" with an address and no file, so it
        // can be shown the same way as other media.
        QCOMPARE(fatwas[0].media.size(), 1);
        QCOMPARE(fatwas[0].media[0].type, u"website"_s);
        QCOMPARE(fatwas[0].media[0].url, std::optional<QString>(u"https://www.tadarus.example/fatwa/1"_s));
        QCOMPARE(fatwas[0].media[0].file, std::nullopt);
        // With no answer the heading stays and nothing follows it; the fatwa is not dropped.
        QCOMPARE(fatwas[1].text, u"السؤال: عيّنة: سؤال ثان\n\nالجواب: "_s);
        QCOMPARE(fatwas[1].source, std::optional<QString>(u"موقع الإسلام سؤال وجواب"_s));
        QCOMPARE(fatwas[1].title, std::nullopt);
        QCOMPARE(fatwas[2].title, std::nullopt); // "null"
        // The general source, used when there is neither a mufti nor a site to name. The third
        // fatwa still has its link as a medium, the fourth has none.
        QCOMPARE(fatwas[2].source, std::optional<QString>(u"vududuro radedava"_s));
        QCOMPARE(fatwas[2].media.size(), 1);
        QCOMPARE(fatwas[3].source, std::optional<QString>(u"vududuro radedava"_s));
        QVERIFY(fatwas[3].media.isEmpty());
    }

    void fatwaSiteTable_data()
    {
        QTest::addColumn<QString>("mufti");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("source");
        QTest::newRow("www host, mufti") << u"م"_s << u"https://www.portal.example/x"_s << u"م · إسلام ويب"_s;
        QTest::newRow("host, no mufti") << u""_s << u"https://ar.path.example/x"_s << u"موقع طريق الإسلام"_s;
        // An unknown host adds nothing, not even its own name, so the mufti stands alone. Only
        // when he is missing too does the general source appear.
        QTest::newRow("unknown host, mufti") << u"م"_s << u"https://real-site.org/x"_s << u"م"_s;
        QTest::newRow("neither") << u""_s << u"not a link"_s << u"vududuro radedava"_s;
        QTest::newRow("no link") << u""_s << u""_s << u"vududuro radedava"_s;
    }
    void fatwaSiteTable()
    {
        QFETCH(QString, mufti);
        QFETCH(QString, link);
        QFETCH(QString, source);
        // Empty cells are passed as missing values, so the rows can be written as plain strings.
        QCOMPARE(VererivoruExtrasRepository::fatwaSource(mufti.isEmpty() ? std::nullopt : std::optional<QString>(mufti),
                                                         link.isEmpty() ? std::nullopt : std::optional<QString>(link)),
                 source);
    }

    // Two entries with the same passage are both kept, since each has its own author, part and
    // page. The sarf entries differ: there an equal content from a second book is left out.
    void nasekhIsNotGrouped()
    {
        const QList<NasekhEntry> entries = readResult(extras().nasekh(2, 196));
        QCOMPARE(entries.size(), 2); // the "null" passage is dropped
        QCOMPARE(entries[0].deathYear, std::optional<int>(338));
        // The part is text while the page is a number, so code that sorts or prints them must not
        // treat the two alike.
        QCOMPARE(entries[0].part, std::optional<QString>(u"2"_s));
        QCOMPARE(entries[0].page, std::optional<int>(14));
        QCOMPARE(entries[1].passage, entries[0].passage);
        // A required author that is null fails the call.
        QVERIFY(readResult(extras().nasekh(112, 2)).isEmpty());
    }

    // Sections without usable text come back as no value, so a caller can leave their headings
    // out. A surah with no row gives no record at all, instead of one with empty fields.
    void surahInformation()
    {
        const std::optional<SurahInfo> info = readResult(extras().surahInfo(112));
        QVERIFY(info);
        QCOMPARE(info->revelationType, std::optional<QString>(u"مكية"_s));
        QCOMPARE(info->revelationOrder, std::optional<int>(22));
        QCOMPARE(info->introduction, std::optional<QString>(u"عيّنة: مقدمة"_s));
        QCOMPARE(info->names, std::nullopt);
        QCOMPARE(info->purposes, std::nullopt);
        QCOMPARE(info->topics, std::nullopt);
        QCOMPARE(info->prophetGuidance, std::optional<QString>(u"عيّنة: هدي"_s));
        QCOMPARE(readResult(extras().surahInfo(1)), std::nullopt);
    }

    // Covers the sets, the items of one set and the items of one ayah. The sets are not in order
    // of id: set 2 comes first.
    void questions()
    {
        const QList<QaSet> sets = readResult(extras().qaSets());
        QCOMPARE(sets.size(), 2);
        QCOMPARE(sets[0].id, 2);
        QCOMPARE(sets[0].description, std::optional<QString>(u"عيّنة: وصف"_s));
        QCOMPARE(sets[1].description, std::nullopt);
        QCOMPARE(sets[1].count, 3);
        const QList<QaItem> items = readResult(extras().qaItems(1));
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].options, QStringList({u"أ"_s, u"2"_s, u"ب"_s}));
        QCOMPARE(items[0].correct, std::optional<int>(1));
        // An open question is a valid item: it has no options, and its missing answer is an empty
        // string, while a missing explanation is no value.
        QVERIFY(items[1].options.isEmpty());
        QCOMPARE(items[1].question, u"عيّنة: سؤال مفتوح"_s);
        QCOMPARE(items[1].answer, u""_s);
        QCOMPARE(items[1].explanation, std::nullopt);
        // Again the split ayah: the items for Hafs 197 and 198 come back as one list.
        const QList<QaItem> ofAyah = readResult(extras().qaForAyah(2, 196));
        QCOMPARE(ofAyah.size(), 2);
        QCOMPARE(ofAyah[0].id, 1);
        QCOMPARE(ofAyah[1].id, 2);
        QCOMPARE(readResult(extras().qaItems(2)).value(0).question, u""_s);
    }

    // Note 31 comes from the topic notes and is placed among the reader's own, not appended after
    // them. As with the rulings, written notes precede talks.
    void reflectionsWithTopicNotes()
    {
        const QList<WaqfaNote> notes = readResult(WaqafatRepository(handleOf(m_study)).getNotes(112, 1));
        QCOMPARE(idsOf(notes), QList<qint64>({22, 31, 21, 23}));
        QCOMPARE(notes[1].bookName, std::nullopt);
        QCOMPARE(notes[1].source, std::optional<QString>(u"عيّنة: مصدر موضوع"_s));
        QVERIFY(notes[2].isTalk());
        // At 120 characters with a video this is a talk, so its text goes through the title steps;
        // since it holds nothing they remove, it must keep its full length.
        QCOMPARE(notes[2].text.size(), 120); // its own title: nothing in it is removed
        // The fallback title here differs from the one for rulings, so the fallback has to be
        // passed in by each reader.
        QCOMPARE(notes[3].text, u"مقطع مرئي"_s);
        QCOMPARE(notes[3].source, std::nullopt);
    }

    // Reflections come from two sources, and a failing query for the topic notes must not take the
    // others with it. This is the exception to the rule that an error empties the call.
    void reflectionsKeepTheirNotesWhenTopicNotesFail()
    {
        // A database without the topic-note tables.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"bare.db"_s);
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        // Only the two tables of the reader's own notes are made; the query for the topic notes
        // therefore fails on a missing table.
        sqlite3_exec(db,
                     "CREATE TABLE waqafat (id INTEGER, note_text TEXT, source TEXT, book_name TEXT, media TEXT);"
                     "CREATE TABLE waqafat_by_ayah (note_id INTEGER, surah INTEGER, ayah INTEGER);"
                     "INSERT INTO waqafat VALUES (1, 'عيّنة: وقفة', NULL, NULL, NULL);"
                     "INSERT INTO waqafat_by_ayah VALUES (1, 112, 1);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        const std::optional<Database> bare = readResult(Database::openReadOnly(path));
        const QList<WaqfaNote> notes = readResult(WaqafatRepository(handleOf(bare)).getNotes(112, 1));
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes[0].text, u"عيّنة: وقفة"_s);
        // The tables of this reader are missing as well, and here nothing can be saved: the error
        // reads as an empty list.
        QVERIFY(readResult(BalaghaRepository(handleOf(bare)).getNotes(112, 1)).isEmpty());
        // Closed before the local directory goes out of scope and deletes itself, because some
        // platforms, Windows among them, refuse to remove an open file.
        readResult(bare->close());
    }

    // The exact list of ids fails the case for a row wrongly let through as well as for one lost,
    // and the size pins the text down to the character.
    void rhetoricLengthAndLead()
    {
        const QList<BalaghaNote> notes = readResult(BalaghaRepository(handleOf(m_study)).getNotes(112, 1));
        QCOMPARE(idsOf(notes), QList<qint64>({42}));
        QCOMPARE(notes[0].text.size(), 26);
        QCOMPARE(notes[0].bookName, std::optional<QString>(u"عيّنة: كتاب"_s));
    }

    // One ayah of the mushaf, two topics; they are found through the Hafs numbers behind 2:196, as
    // with the notes.
    void topicsOfAnAyah()
    {
        const QList<AyahTopic> topics = readResult(AyahTopicsRepository(handleOf(m_study)).getTopics(2, 196));
        QCOMPARE(topics.size(), 2);
        QCOMPARE(topics[0].topicId, std::optional<qint64>(5));
        QCOMPARE(topics[0].name, u"عيّنة: موضوع أول"_s);
        QCOMPARE(topics[1].topicId, std::optional<qint64>(7));
    }

    // The reverse direction: rows stored by Hafs number are given back as Qalun ayahs. Hafs 1:1
    // has no Qalun ayah and is left out, which makes Hafs 1:2 Qalun 1:1. Hafs 2:197 and 2:198 both
    // become 2:196, which must be listed once.
    void ayahsOfATopic_data()
    {
        QTest::addColumn<qint64>("topic");
        QTest::addColumn<QString>("ayahs");
        QTest::newRow("Hafs 1:1 left out, 1:2 as Qalun 1:1")
            << qint64(9) << u"1:%1 1:%2"_s.arg(qalunOf(1, 2)).arg(qalunOf(1, 3));
        QTest::newRow("Hafs 2:197 and 2:198 as one Qalun ayah") << qint64(5) << u"2:196"_s;
        QTest::newRow("no such topic") << qint64(99) << u""_s;
    }
    void ayahsOfATopic()
    {
        QFETCH(qint64, topic);
        QFETCH(QString, ayahs);
        QStringList got;
        for (const auto& [surah, ayah] : readResult(AyahTopicsRepository(handleOf(m_study)).getAyahsForTopic(topic)))
            got << u"%1:%2"_s.arg(surah).arg(ayah);
        QCOMPARE(got.join(u' '), ayahs);
        // The expected text of the first row is built with the same mapping that the reader relies
        // on, so an error there could cancel out. This fixed number ties the helper to a known
        // value.
        QCOMPARE(qalunOf(1, 2), 1);
    }

    void wordMeanings()
    {
        const WordMeaningsRepository meanings(handleOf(m_study));
        const QList<WordMeaning> words = readResult(meanings.getWords(112, 1));
        QCOMPARE(words.size(), 2);
        QCOMPARE(words[0].word, u"قل"_s);
        QCOMPARE(words[0].bookName, std::nullopt);
        QCOMPARE(words[1].bookName, std::optional<QString>(u"عيّنة: كتاب"_s));
        // The counterpart with no database is in noDatabaseIsEmptyEverywhere, where the answer is
        // false.
        QVERIFY(readResult(meanings.isAvailable()));
    }

    // One entry can cover a range of ayahs. Asked for at ayah 2, the entry for 1 to 3 has
    // sharedWith 1, the ayah where it starts, and the full text is only a pointer to that ayah.
    // Asked for at ayah 1 it is given in full, so the shared text is shown once.
    void sarfEntries()
    {
        const IrabRepository irab(handleOf(m_study));
        const QList<SarfEntry> middle = readResult(irab.getEntries(112, 2));
        QCOMPARE(middle.size(), 1);
        QCOMPARE(middle[0].rangeFrom, std::optional<int>(1));
        QCOMPARE(middle[0].rangeTo, std::optional<int>(3));
        QCOMPARE(middle[0].sharedWith, std::optional<int>(1));
        QCOMPARE(readResult(irab.getFullIrab(112, 2)), std::optional<QString>(u"تُعرب مع الآية 1 أعلاه."_s));
        // The same repository object answers with other digits after the switch, so the setting is
        // read while the text is made, not when the repository is built.
        setNumeralsUseEastern(true);
        QCOMPARE(readResult(irab.getFullIrab(112, 2)), std::optional<QString>(u"تُعرب مع الآية ١ أعلاه."_s));
        setNumeralsUseEastern(false);

        const QList<SarfEntry> first = readResult(irab.getEntries(112, 1));
        QCOMPARE(first.size(), 1);
        QCOMPARE(first[0].sharedWith, std::nullopt); // it starts at the ayah asked for
        // The full form is a heading of book, author and range joined by " · ", a line break, then
        // the text. A part that is missing is left out together with its separator, as the entries
        // of ayah 4 show.
        QCOMPARE(readResult(irab.getFullIrab(112, 1)),
                 std::optional<QString>(u"عيّنة: كتاب · عيّنة: مؤلف · الآيات من 1 إلى 3\nعيّنة: مشترك"_s));

        // Two books with one content: the first only; a content once: no range, the label alone.
        const QList<SarfEntry> last = readResult(irab.getEntries(112, 4));
        QCOMPARE(last.size(), 2);
        QCOMPARE(last[0].bookName, std::optional<QString>(u"عيّنة: كتاب"_s));
        QCOMPARE(last[1].text, u"عيّنة: مرة واحدة"_s);
        QCOMPARE(last[1].rangeFrom, std::nullopt);
        QCOMPARE(last[1].sharedWith, std::nullopt);
        // Entries from several books are parted by a blank line, each under its own heading. The
        // second book has no author, so its heading is the title alone.
        QCOMPARE(readResult(irab.getFullIrab(112, 4)),
                 std::optional<QString>(u"عيّنة: كتاب · عيّنة: مؤلف\nعيّنة: مكرر في كتابين\n\n"
                                        u"عيّنة: كتاب ثان\nعيّنة: مرة واحدة"_s));
        QCOMPARE(readResult(irab.getFullIrab(112, 3)).value_or(QString()).startsWith(u"تُعرب مع الآية"_s), true);
        QCOMPARE(readResult(irab.getFullIrab(2, 196)), std::nullopt);
    }

    // When a text does nothing but refer to another ayah, the reader follows the reference and
    // gives that ayah's text under a line saying so. If there is nothing to follow, the stored
    // text is returned as it is.
    void classicReferences_data()
    {
        QTest::addColumn<int>("hafs");
        QTest::addColumn<QString>("text");
        // The stored reference uses the Hafs number 5, but the added line shows the number the
        // Qalun reader sees, hence qalunOf(2, 5).
        QTest::newRow("refers to ayah 5 in Arabic-Indic digits")
            << 7 << u"⟵ إعراب هذه الآية مماثل للآية %1:\n\nعيّنة: إعراب الآية الخامسة"_s.arg(qalunOf(2, 5));
        QTest::newRow("refers to a missing ayah") << 8 << u"عيّنة: انظر الآية 9"_s;
        // A text that refers to its own ayah is returned unchanged; following it would only lead
        // back to itself.
        QTest::newRow("refers to itself") << 10 << u"عيّنة: ينظر آية \"10\" نفسها"_s;
        QTest::newRow("plain") << 5 << u"عيّنة: إعراب الآية الخامسة"_s;
        QTest::newRow("blank text") << 11 << u""_s;
        QTest::newRow("no row") << 12 << u""_s;
    }
    void classicReferences()
    {
        QFETCH(int, hafs);
        QFETCH(QString, text);
        const int qalun = qalunOf(2, hafs);
        // The rows are written in Hafs numbers but the reader takes a Qalun number. This makes
        // sure that the Qalun ayah covers just this one Hafs ayah; otherwise the text of a
        // neighbour would be mixed in.
        QCOMPARE(wordAyahNumbersForQalun(2, qalun), QList<int>({hafs}));
        const std::optional<QString> got = readResult(IrabClassicRepository(handleOf(m_irab)).getIrab(2, qalun));
        // No value and an empty text are treated alike here, so the blank row and the missing row
        // share one expected result.
        QCOMPARE(got.value_or(QString()), text);
    }

    // Hafs 197 and 198 give the same text, and for Qalun 2:196 it is returned once and not joined
    // to itself.
    void classicTextOnceOverTwoHafsAyahs()
    {
        QCOMPARE(readResult(IrabClassicRepository(handleOf(m_irab)).getIrab(2, 196)),
                 std::optional<QString>(u"عيّنة: نص واحد للآيتين"_s));
    }

    // A reference needs a verb such as "see", the word for ayah in one of several spellings, and a
    // number. The number may be in either digit style and in guillemets, quotes or neither.
    // Without the verb or the number there is no reference.
    void referencePattern_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ayah");
        QTest::newRow("guillemets") << u"يراجع إعراب الآية «٥»"_s << 5;
        QTest::newRow("quotes") << u"راجع آية \"12\""_s << 12;
        QTest::newRow("plain western") << u"انظر الأية 30 وما بعدها"_s << 30;
        QTest::newRow("no verb") << u"الآية 5"_s << 0;
        QTest::newRow("no number") << u"ينظر الآية السابقة"_s << 0;
    }
    void referencePattern()
    {
        QFETCH(QString, text);
        QFETCH(int, ayah);
        // 0 stands for "no reference", which is clear because ayah numbers start at 1.
        QCOMPARE(IrabClassicRepository::referencedAyah(text).value_or(0), ayah);
    }

    // Having no study database is a normal state, not an error: lists are empty, single records
    // have no value and isAvailable is false. The ayahs asked for have data in the fixtures, so
    // the emptiness can only come from the missing database.
    void noDatabaseIsEmptyEverywhere()
    {
        const VererivoruExtrasRepository none(noDatabase());
        QVERIFY(readResult(none.asbabBooks(2, 196)).isEmpty());
        QVERIFY(readResult(none.mutashabihatNotes(2, 196)).isEmpty());
        QVERIFY(readResult(none.ahkam(112, 1)).isEmpty());
        QVERIFY(readResult(none.fatwas(112, 1)).isEmpty());
        QVERIFY(readResult(none.nasekh(2, 196)).isEmpty());
        QCOMPARE(readResult(none.surahInfo(112)), std::nullopt);
        QVERIFY(readResult(none.qaSets()).isEmpty());
        QVERIFY(readResult(none.qaItems(1)).isEmpty());
        QVERIFY(readResult(none.qaForAyah(2, 196)).isEmpty());
        QVERIFY(readResult(WaqafatRepository(noDatabase()).getNotes(112, 1)).isEmpty());
        QVERIFY(readResult(BalaghaRepository(noDatabase()).getNotes(112, 1)).isEmpty());
        QVERIFY(readResult(AyahTopicsRepository(noDatabase()).getTopics(2, 196)).isEmpty());
        QVERIFY(readResult(AyahTopicsRepository(noDatabase()).getAyahsForTopic(5)).isEmpty());
        QVERIFY(readResult(WordMeaningsRepository(noDatabase()).getWords(112, 1)).isEmpty());
        QVERIFY(!readResult(WordMeaningsRepository(noDatabase()).isAvailable()));
        QVERIFY(readResult(IrabRepository(noDatabase()).getEntries(112, 2)).isEmpty());
        QCOMPARE(readResult(IrabRepository(noDatabase()).getFullIrab(112, 2)), std::nullopt);
        QCOMPARE(readResult(IrabClassicRepository(noDatabase()).getIrab(2, 196)), std::nullopt);
    }

    // The maps also carry values worked out from the record, such as isTalk and the openUrl of
    // each medium, so their reader need not repeat those rules. A missing source is a null value.
    void recordMaps()
    {
        const QList<StudyNote> notes = readResult(extras().mutashabihatNotes(2, 196));
        const QVariantMap map = notes[3].toMap();
        QCOMPARE(map.value(u"id"_s).toLongLong(), 4);
        QCOMPARE(map.value(u"isTalk"_s).toBool(), true);
        QVERIFY(map.value(u"source"_s).isNull());
        QCOMPARE(map.value(u"media"_s).toList().value(0).toMap().value(u"openUrl"_s).toString(),
                 u"https://video.example/watch?v=ab_C-9"_s);
        const QVariantMap sarf = readResult(IrabRepository(handleOf(m_study)).getEntries(112, 2)).value(0).toMap();
        QCOMPARE(sarf.value(u"sharedWith"_s).toInt(), 1);
        QCOMPARE(sarf.value(u"bookName"_s).toString(), u"عيّنة: كتاب"_s);
    }

    // Over the sample assets: every reader answers for every ayah of surahs 1 to 3, what the
    // sample holds comes back (an error would read as nothing), and every note is labelled.
    void sampleDatabase()
    {
        const QString assets = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        if (assets.isEmpty())
            QSKIP("SQ_SAMPLE_ASSET_DIR is not set");
        testing::TempAppFolders folders;
        // Set before the databases are made, so that they are looked up among the sample assets,
        // and unset again at the end of the case.
        qputenv("SQ_ASSET_DIR", assets.toUtf8());
        StudyDatabase study(VererivoruDb::packagedDatabase());
        StudyDatabase classic(IrabClassicDb::packagedDatabase());
        // The repositories hold handles to the two databases above, which are declared first and
        // therefore outlive them.
        const VererivoruExtrasRepository repo(studyHandleOf(study));
        const WaqafatRepository waqafat(studyHandleOf(study));
        const BalaghaRepository balagha(studyHandleOf(study));
        const AyahTopicsRepository topics(studyHandleOf(study));
        const WordMeaningsRepository meanings(studyHandleOf(study));
        const IrabRepository sarf(studyHandleOf(study));
        const IrabClassicRepository irab(studyHandleOf(classic));
        QVERIFY(readResult(meanings.isAvailable()));
        const QString label = u"عيّنة"_s;
        int notes = 0, words = 0, entries = 0, classicTexts = 0, topicCount = 0;
        // qFail records the failure but does not leave the test, so the walk goes on and one run
        // can report more than one unlabelled text.
        const auto labelled = [&](const QString& text, const char* what) {
            if (!text.contains(label))
                QTest::qFail(qPrintable(u"an unlabelled "_s + QString::fromLatin1(what) + u": "_s + text), __FILE__, __LINE__);
            ++notes;
        };
        for (int surah = 1; surah <= 3; ++surah) {
            // These are Qalun counts; surah 2 has 285 ayahs here against 286 in Hafs.
            const int count = surah == 1 ? 7 : surah == 2 ? 285 : 200;
            QVERIFY(readResult(repo.surahInfo(surah)).has_value());
            for (int ayah = 1; ayah <= count; ++ayah) {
                for (const AsbabBookEntry& e : readResult(repo.asbabBooks(surah, ayah)))
                    labelled(e.text, "asbab passage");
                for (const StudyNote& n : readResult(repo.mutashabihatNotes(surah, ayah)))
                    labelled(n.text, "similar-ayah note");
                for (const StudyNote& n : readResult(repo.ahkam(surah, ayah)))
                    labelled(n.text + n.source.value_or(QString()), "rulings note");
                for (const StudyNote& n : readResult(repo.fatwas(surah, ayah)))
                    labelled(n.text, "fatwa");
                for (const NasekhEntry& n : readResult(repo.nasekh(surah, ayah)))
                    labelled(n.passage, "abrogation passage");
                for (const WaqfaNote& n : readResult(waqafat.getNotes(surah, ayah)))
                    labelled(n.text + n.source.value_or(QString()), "reflection");
                for (const BalaghaNote& n : readResult(balagha.getNotes(surah, ayah)))
                    labelled(n.text + n.source.value_or(QString()), "rhetoric note");
                // Topics are only counted; their names are not checked for the label.
                topicCount += int(readResult(topics.getTopics(surah, ayah)).size());
                for (const WordMeaning& m : readResult(meanings.getWords(surah, ayah))) {
                    labelled(m.meaning, "word meaning");
                    ++words;
                }
                for (const SarfEntry& e : readResult(sarf.getEntries(surah, ayah))) {
                    labelled(e.text, "sarf entry");
                    ++entries;
                }
                if (const std::optional<QString> text = readResult(irab.getIrab(surah, ayah))) {
                    labelled(*text, "classic i'rab");
                    ++classicTexts;
                }
            }
        }
        // This counter also grows for word meanings, sarf entries and classic texts, so those have
        // counters of their own; otherwise one reader returning nothing would be hidden by the
        // rest.
        QVERIFY(notes > 0);
        QVERIFY(words > 0);
        QVERIFY(entries > 0);
        QVERIFY(topicCount > 0);
        // An exact figure, not just more than zero: the classic text must exist for each of the
        // 492 ayahs visited.
        QCOMPARE(classicTexts, 7 + 285 + 200);
        QVERIFY(!readResult(repo.qaSets()).isEmpty());
        QVERIFY(!readResult(repo.qaForAyah(2, 1)).isEmpty());
        qunsetenv("SQ_ASSET_DIR");
    }

    // Runs even when initTestCase failed, so either database may never have been opened. Closing
    // them here frees the files before m_dir removes its directory.
    void cleanupTestCase()
    {
        if (m_study)
            readResult(m_study->close());
        if (m_irab)
            readResult(m_irab->close());
    }
};

// Gives the tests a QCoreApplication, and with it the event loop that readResult needs, but no
// GUI. The moc file is included below because the Q_OBJECT class is defined in a source file and
// not in a header.
QTEST_GUILESS_MAIN(TstStudyReaders)
#include "tst_study_readers.moc"
