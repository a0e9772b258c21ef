// The corpus database's opener and its repository: the copy rules and a retried open over
// assets made from SQL text, and every read over a fixture database made at set-up from the
// SQL text beside this test (corpus_fixture.sql), and over the sample database when
// SQ_SAMPLE_ASSET_DIR names the built assets.

#include "core/ayah_numbering/ayah_numbering.h"
#include "core/compression/compression.h"
#include "data/study/corpus_database.h"
#include "data/study/quran_corpus_repository.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <sqlite3.h>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// Messages gathered by captureCorpusLog; a test that looks for a line clears the list first.
QStringList g_corpusLog;

// Once installed it takes the place of the previous handler, so later warnings land in the list
// and are not printed.
void captureCorpusLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_corpusLog << message;
}

// Waits up to 20 seconds while running the event loop, so continuations due on this thread can
// proceed. A timeout aborts the run, because asking an unfinished future for its result would
// block without limit.
template <class T>
QFuture<T> corpusWaited(QFuture<T> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20000))
        qFatal("a corpus read did not finish");
    return future;
}

// A failed future throws its stored exception out of result(), so a read expected to succeed
// cannot fail unnoticed.
template <class T>
T corpusResult(QFuture<T> future)
{
    return corpusWaited(future).result();
}

// Whether the future failed (with any error).
template <class T>
bool corpusFailed(QFuture<T> future)
{
    // Waiting for a failed future rethrows its exception, which is what the catch looks for. A
    // read that hangs does not count as failed: corpusWaited aborts on it.
    try {
        corpusWaited(future).waitForFinished();
        (void)future.result();
        return false;
    } catch (...) {
        return true;
    }
}

// Runs a whole script of statements through SQLite itself, creating the file if needed. Execution
// stops at the first statement that fails, and the result is then false.
bool corpusRunSql(const QString& path, const QByteArray& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
    if (error) {
        qWarning("corpus fixture: %s", error);
        // The message is allocated by SQLite and has to go back through its own free function.
        sqlite3_free(error);
    }
    // Closed before returning, so the caller can open the file or read its bytes complete.
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

// Builds the database in a temporary folder and keeps just its bytes; the folder is deleted on
// return. The bytes serve as a packaged asset once compressed, or as an earlier copy when written
// as they are.
QByteArray corpusDatabaseBytes(const QByteArray& sql)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"made.db"_s);
    corpusRunSql(path, sql);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void corpusWriteFile(const QString& path, const QByteArray& bytes)
{
    // The asset and cache folders may not exist yet, and opening a file for writing does not
    // create them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

// The handle holds its own copy of `db` and answers at once. Passing nullopt plays the part of a
// database that cannot be opened.
StudyHandle corpusHandleOf(const std::optional<Database>& db)
{
    return [db] { return QtFuture::makeReadyFuture(db); };
}

// Writes each place as "surah:ayah:word", for instance "1:2:2", so that a whole list compares in
// one step and a mismatch is readable.
QStringList corpusPlaceKeys(const QList<CorpusPlace>& places)
{
    QStringList out;
    for (const CorpusPlace& p : places)
        out << u"%1:%2:%3"_s.arg(p.surah).arg(p.ayah).arg(p.word);
    return out;
}

QStringList corpusRelationTexts(const CorpusWord& word)
{
    QStringList out;
    for (const CorpusRelation& r : word.relations)
        out << r.relation;
    return out;
}

} // namespace

// Qt Test runs the private slots in order, and a slot ending in _data supplies the rows for the
// one it names. The fixture database is opened once and shared by the read tests, while the tests
// of opening make their own CorpusDb and folders.
class TstQuranCorpus : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Lives as long as the test object, because SQ_ASSET_DIR still points at it after the copy
    // test returns.
    QTemporaryDir m_assets;
    // None until initTestCase has run the fixture's SQL.
    std::optional<Database> m_fixture;

    // A new repository on each call, over the one shared connection.
    QuranCorpusRepository fixture() const { return QuranCorpusRepository(corpusHandleOf(m_fixture)); }
    // The file lies in `m_dir`, so it outlasts this call while the database stays open. Each
    // database needs its own `name`: a second script on the same file would run over the tables
    // already there.
    std::optional<Database> databaseFrom(const QByteArray& sql, const QString& name)
    {
        const QString path = m_dir.filePath(name);
        if (!corpusRunSql(path, sql))
            return std::nullopt;
        return corpusResult(Database::openReadOnly(path));
    }

private slots:
    void initTestCase()
    {
        // The environment variable names the folder of the SQL file. If the file does not open,
        // the check below fails and Qt Test skips the remaining tests.
        QFile sql(QDir(qEnvironmentVariable("SQ_STUDY_FIXTURES")).filePath(u"corpus_fixture.sql"_s));
        QVERIFY(sql.open(QIODevice::ReadOnly));
        m_fixture = databaseFrom(sql.readAll(), u"corpus.db"_s);
        QVERIFY2(m_fixture, "the fixture's SQL did not run");
        // Installed last, so a SQL error in the fixture is still printed by the warning in
        // corpusRunSql.
        qInstallMessageHandler(captureCorpusLog);
    }

    // Copy rules: with the database but not its marker the copy is made again and the marker
    // written with "1"; both present, the copy is used as it is.
    void copiesAgainWithoutItsMarker_data()
    {
        // The two databases differ in their table's name, so `table` tells which of them was
        // opened: "packaged" for a new copy, "older" for the one already in the cache.
        QTest::addColumn<bool>("markerBefore");
        QTest::addColumn<QString>("table");
        QTest::newRow("marker missing") << false << u"packaged"_s;
        QTest::newRow("both present") << true << u"older"_s;
    }
    void copiesAgainWithoutItsMarker()
    {
        QFETCH(bool, markerBefore);
        QFETCH(QString, table);
        testing::TempAppFolders folders;
        // Tests that open packaged assets set this themselves, since each points it at another
        // folder.
        qputenv("SQ_ASSET_DIR", m_assets.path().toUtf8());
        corpusWriteFile(m_assets.filePath(u"assets/data/quran_corpus.db.br"_s), brotliCompress(corpusDatabaseBytes("CREATE TABLE packaged (x)")));
        const QString dbDir = QDir(folders.cache()).filePath(u"db"_s);
        // An earlier copy is in place for both rows; the marker alone decides whether it is used.
        corpusWriteFile(QDir(dbDir).filePath(u"quran_corpus.db"_s), corpusDatabaseBytes("CREATE TABLE older (x)"));
        if (markerBefore)
            corpusWriteFile(QDir(dbDir).filePath(u"quran_corpus_v1"_s), "1");

        // A CorpusDb of its own starts with nothing open, so its first call has to go through the
        // copy rules.
        CorpusDb corpus;
        const std::optional<Database> db = corpusResult(corpus.database());
        QVERIFY(db);
        QVERIFY(db->isReadOnly());
        const SqlRows rows = corpusResult(db->rawQuery(u"SELECT name FROM sqlite_master WHERE type = 'table'"_s));
        QCOMPARE(rows.value(0).value(u"name").toString(), table);
        QFile marker(QDir(dbDir).filePath(u"quran_corpus_v1"_s));
        QVERIFY(marker.open(QIODevice::ReadOnly));
        // Holds for both rows: in the first the open wrote the marker, in the second it is the one
        // placed above.
        QCOMPARE(marker.readAll(), QByteArray("1"));
        // One open for the process: a later caller gets the same connection.
        QVERIFY(corpusResult(corpus.database()));
        // Closed while `folders` still exists, as the open file lies inside it. The continuation
        // returns a value because corpusResult needs one to hand back.
        corpusResult(db->close().then([] { return true; }));
    }

    // Nothing packaged: the open fails with its log line and answers none; once the asset is
    // there the next call opens it (the failure was not kept).
    void aFailedOpenIsTriedAgain()
    {
        testing::TempAppFolders folders;
        QTemporaryDir empty;
        qputenv("SQ_ASSET_DIR", empty.path().toUtf8());
        // Drops lines of earlier tests, which could otherwise satisfy the search below.
        g_corpusLog.clear();
        CorpusDb corpus;
        // The handle refers to `corpus`, which is declared first and so outlives the repository.
        QuranCorpusRepository repository([&corpus] { return corpus.database(); });
        // A list read answers an empty list and a single-record read answers none, even though the
        // open failed underneath.
        QCOMPARE(corpusResult(repository.rootLetters()), QStringList());
        QCOMPARE(corpusResult(repository.words(2, 2)), QList<CorpusWord>());
        QVERIFY(!corpusResult(repository.root(u"بسم"_s)));
        QVERIFY2(std::any_of(g_corpusLog.cbegin(), g_corpusLog.cend(),
                             [](const QString& line) { return line.startsWith(u"[CorpusDb] failed: "_s); }),
                 qPrintable(g_corpusLog.join(u'\n')));

        // The asset appears under the same folder, this time as gzip where the copy test used
        // Brotli, so both packed forms are opened.
        corpusWriteFile(empty.filePath(u"assets/data/quran_corpus.db.gz"_s),
                  gzipCompress(corpusDatabaseBytes("CREATE TABLE roots (root TEXT, letter TEXT, occurrences INTEGER, ayahs INTEGER, "
                                             "surahs INTEGER); INSERT INTO roots VALUES ('كتب', 'ك', 1, 1, 1);")));
        // The same repository and CorpusDb are asked again; a remembered failure would give an
        // empty list here. The one root inserted gives the one letter.
        QCOMPARE(corpusResult(repository.rootLetters()), QStringList({u"ك"_s}));
    }

    // The arguments are ones the fixture does have answers for, such as root "بسم", name 5 and
    // chapter 9, so an empty answer comes from the missing database and not from an unknown key.
    void noDatabaseAnswersEmpty()
    {
        QuranCorpusRepository none(corpusHandleOf(std::nullopt));
        QVERIFY(corpusResult(none.roots(u"ب"_s)).isEmpty());
        QVERIFY(corpusResult(none.rootForms(u"بسم"_s)).isEmpty());
        QVERIFY(corpusResult(none.rootPlaces(u"بسم"_s)).isEmpty());
        QVERIFY(corpusResult(none.names()).isEmpty());
        QVERIFY(corpusResult(none.namePlaces(5)).isEmpty());
        QVERIFY(corpusResult(none.nahwChapters()).isEmpty());
        QVERIFY(!corpusResult(none.nahwChapter(3)));
        QVERIFY(corpusResult(none.nahwPlaces(9, 0)).isEmpty());
    }

    void lettersInTheLetterOrder_data()
    {
        QTest::addColumn<QStringList>("letters");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("hamza alef after alef, before beh")
            << QStringList{u"ب"_s, u"أ"_s, u"ا"_s} << QStringList{u"ا"_s, u"أ"_s, u"ب"_s};
        QTest::newRow("the alphabet after the alefs") << QStringList{u"ي"_s, u"آ"_s, u"ت"_s, u"إ"_s}
                                                      << QStringList{u"إ"_s, u"آ"_s, u"ت"_s, u"ي"_s};
        // Neither "ٱ" nor "ء" is in the letter order. They go behind "ي" and keep the order they
        // had in the input.
        QTest::newRow("letters outside the order last, as they came")
            << QStringList{u"ٱ"_s, u"ي"_s, u"ء"_s, u"ا"_s} << QStringList{u"ا"_s, u"ي"_s, u"ٱ"_s, u"ء"_s};
    }
    void lettersInTheLetterOrder()
    {
        QFETCH(QStringList, letters);
        QFETCH(QStringList, sorted);
        QCOMPARE(QuranCorpusRepository::sortedLetters(letters), sorted);
        // Pins the length of the order, so a letter added or lost shows even if no row uses it.
        QCOMPARE(QuranCorpusRepository::letterOrder().size(), 31);
    }

    void rootReads()
    {
        QuranCorpusRepository corpus = fixture();
        const QStringList letters = corpusResult(corpus.rootLetters());
        // The fixture's first four letters are in the letter order, so their sequence is fixed and
        // compared exactly.
        QCOMPARE(letters.mid(0, 4), QStringList({u"ا"_s, u"أ"_s, u"ب"_s, u"ح"_s}));
        // The remaining two are outside the order and keep the sequence the read gave them, so
        // they are compared as a set.
        QCOMPARE(QSet<QString>(letters.begin() + 4, letters.end()), QSet<QString>({u"ٱ"_s, u"ء"_s}));

        const QList<CorpusRoot> beh = corpusResult(corpus.roots(u"ب"_s));
        QCOMPARE(beh, QList<CorpusRoot>({{u"بسم"_s, 3, 3, 2}, {u"بيت"_s, 1, 1, 1}}));
        // Roots are shown as stored; a form's alef wasla is cleaned.
        QCOMPARE(corpusResult(corpus.root(u"ٱسم"_s)), std::optional<CorpusRoot>(CorpusRoot{u"ٱسم"_s, 1, 1, 1}));
        // A root that is not stored is none, not an error.
        QVERIFY(!corpusResult(corpus.root(u"لا"_s)));
        QCOMPARE(corpusResult(corpus.rootForms(u"بسم"_s)),
                 QList<CorpusRootForm>({{u"اسْم"_s, 2}, {u"بِسْمِ"_s, 1}}));
    }

    // The places skip the opening surah's basmala (Hafs 1:1); a root place keeps its lemma.
    void placesWithoutTheBasmala()
    {
        QuranCorpusRepository corpus = fixture();
        const QList<CorpusPlace> root = corpusResult(corpus.rootPlaces(u"بسم"_s));
        // rootReads expects a stored count of 3 for this root, yet two places come back: the count
        // is not reduced when the basmala's place is skipped.
        QCOMPARE(corpusPlaceKeys(root), QStringList({u"1:2:2"_s, u"2:3:2"_s}));
        QCOMPARE(root.last().text, u"يُؤْمِنُونَ۝"_s);
        QCOMPARE(root.last().lemma, std::optional<QString>(u"ءَامَنَ"_s));
        // A place stored without a lemma stays none and does not become an empty text.
        QCOMPARE(root.first().lemma, std::nullopt);
        QCOMPARE(corpusPlaceKeys(corpusResult(corpus.namePlaces(5))), QStringList({u"1:2:2"_s}));
        QCOMPARE(corpusResult(corpus.namePlaces(5)).first().lemma, std::nullopt);
    }

    // Pages of 60 rows: the first page read the basmala's row and answers 59 places; the
    // offset counts rows, so the second page starts at the 61st row.
    void nahwPagesCountRows_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // The chapter has 131 rows: 1:1 first, then 2:1 to 2:130, so row n is ayah n - 1 of surah
        // 2. Rows 1 to 60 therefore end at 2:59 and hold 59 places once 1:1 is left out.
        QTest::newRow("first page, with 1:1") << 0 << 59 << u"2:1:1"_s << u"2:59:1"_s;
        // Row 61 is 2:60 and row 120 is 2:119, a full page with nothing skipped.
        QTest::newRow("offset 60") << 60 << 60 << u"2:60:1"_s << u"2:119:1"_s;
        // Rows 121 to 131 remain, which makes 11.
        QTest::newRow("the last page") << 120 << 11 << u"2:120:1"_s << u"2:130:1"_s;
        QTest::newRow("past the end") << 180 << 0 << QString() << QString();
    }
    void nahwPagesCountRows()
    {
        QFETCH(int, offset);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        const QStringList keys = corpusPlaceKeys(corpusResult(fixture().nahwPlaces(9, offset)));
        QCOMPARE(keys.size(), count);
        // The rows read: a full page but for the last, the basmala's row counted.
        const int rows = corpusResult(fixture().nahwPage(9, offset)).rows;
        QCOMPARE(rows, offset == 0 ? 60 : count);
        // The page past the end has no first or last key, and taking one from an empty list is not
        // allowed.
        if (count > 0) {
            QCOMPARE(keys.first(), first);
            QCOMPARE(keys.last(), last);
        }
    }

    void namesAndChapters()
    {
        QuranCorpusRepository corpus = fixture();
        // The expected order of ids, 5, 7, 6, follows neither the ids nor the counts 2, 9, 1, so a
        // read sorted by either would fail here.
        QCOMPARE(corpusResult(corpus.names()),
                 QList<CorpusName>({{5, u"اللَّه"_s, u"اسم الجلالة"_s, 2, 2}, {7, u"نوح"_s, std::nullopt, 9, 9},
                                    {6, u"ءادم"_s, std::nullopt, 1, 1}}));
        const QList<NahwChapter> chapters = corpusResult(corpus.nahwChapters());
        QCOMPARE(chapters.size(), 3);
        QCOMPARE(chapters[0], (NahwChapter{3, u"المبتدأ"_s, std::nullopt, u"شرح"_s, 4}));
        // Chapters too come in an order of their own, 3, 9, 4, and not by id.
        QCOMPARE(chapters[1].id, 9);
        QCOMPARE(chapters[2].id, 4);
        // The 131 agrees with the number of rows that nahwPagesCountRows pages through for this
        // chapter.
        QCOMPARE(corpusResult(corpus.nahwChapter(9)), std::optional<NahwChapter>({9, u"الفاعل"_s, u"تعريف"_s, std::nullopt, 131}));
        QVERIFY(!corpusResult(corpus.nahwChapter(1)));
    }

    // The edition's first ayah of the opening surah reads its Hafs ayahs without the basmala;
    // equal relations are kept once, one with a part is a relation of its own; bad segments
    // lose that word's segments only.
    void wordsOfAnEditionAyah()
    {
        // The Hafs ayahs are asked from the numbering and not written out, so the test and the
        // repository rest on the same mapping.
        const QList<int> hafs = wordAyahNumbersForQalun(1, 1);
        QVERIFY(!hafs.contains(1));
        QVERIFY(hafs.contains(2));
        const QList<CorpusWord> words = corpusResult(fixture().words(1, 1));
        QVERIFY(!words.isEmpty());
        for (const CorpusWord& w : words) {
            QCOMPARE(w.surah, 1);
            // Words keep their Hafs ayah number though they were asked for by the edition's
            // number, which is why the first word below is in ayah 2.
            QVERIFY(hafs.contains(w.ayah));
        }
        const CorpusWord& hamd = words.first();
        QCOMPARE(hamd.ayah, 2);
        QCOMPARE(hamd.word, 1);
        QCOMPARE(hamd.text, u"الْحَمْدُ"_s);
        QCOMPARE(hamd.lemma, std::optional<QString>(u"حَمْد"_s));
        QCOMPARE(hamd.root, std::optional<QString>(u"حمد"_s));
        QCOMPARE(hamd.glossEn, std::optional<QString>(u"all praise"_s));
        QCOMPARE(corpusRelationTexts(hamd), QStringList({u"مبتدأ"_s, u"مبتدأ: الحمد"_s}));
        // The relation that is kept still carries the id of its chapter.
        QCOMPARE(hamd.relations.first().chapterId, std::optional<int>(3));
        QCOMPARE(hamd.segments,
                 QList<CorpusSegment>({{u"الْ"_s, std::nullopt, std::nullopt}, {u"حَمْدُ"_s, std::nullopt, u"مرفوع"_s}}));
        // A relation may have no chapter; it is kept with none as its id.
        QCOMPARE(words.at(1).relations, QList<CorpusRelation>({{std::nullopt, u"خبر"_s}}));
        // Not JSON, a text member of another type, elements that are not objects.
        for (int i = 1; i <= 3; ++i)
            QVERIFY2(words.at(i).segments.isEmpty(), qPrintable(words.at(i).text));
        // A word without relations gets an empty list and is still returned.
        QVERIFY(words.at(2).relations.isEmpty());
    }

    void wordsOfOtherAyahs_data()
    {
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("ayah");
        QTest::addColumn<QStringList>("texts");
        // A segments value that is no text at all.
        QTest::newRow("a number for segments") << 1 << 2 << QStringList{u"الرَّحْمَٰنِ"_s};
        QTest::newRow("an ayah without words") << 3 << 1 << QStringList{};
    }
    void wordsOfOtherAyahs()
    {
        QFETCH(int, surah);
        QFETCH(int, ayah);
        QFETCH(QStringList, texts);
        QStringList got;
        for (const CorpusWord& w : corpusResult(fixture().words(surah, ayah))) {
            got << w.text;
            // The word itself is kept when its segments cannot be read; they alone are missing.
            QVERIFY(w.segments.isEmpty());
        }
        QCOMPARE(got, texts);
    }

    // A row of the wrong type: the list reads fail their future, the place and word reads
    // answer empty.
    void errorsOfAListReadReachTheCaller()
    {
        // Values are broken on purpose: a null letter, a null name, a null word text, and 'many'
        // in an integer column, which SQLite stores as text because it does not convert. The
        // tables for chapters and root forms are left out, so those reads fail in the SQL itself.
        const std::optional<Database> bad = databaseFrom(
            "CREATE TABLE roots (root TEXT, letter TEXT, occurrences INTEGER, ayahs INTEGER, surahs INTEGER);"
            "INSERT INTO roots VALUES ('قرأ', NULL, 1, 1, 1), ('كتب', 'ك', 'many', 1, 1);"
            "CREATE TABLE names (id INTEGER, name TEXT, description TEXT, occurrences INTEGER, ayahs INTEGER, sort INTEGER);"
            "INSERT INTO names VALUES (1, NULL, NULL, 1, 1, 1);"
            "CREATE TABLE words (surah INTEGER, ayah INTEGER, word INTEGER, text TEXT, pos_ar TEXT, root TEXT, lemma TEXT,"
            " features_ar TEXT, segments TEXT, gloss_en TEXT);"
            "INSERT INTO words VALUES (2, 2, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL);",
            u"bad.db"_s);
        QVERIFY(bad);
        QuranCorpusRepository corpus(corpusHandleOf(bad));
        QVERIFY(corpusFailed(corpus.rootLetters()));
        QVERIFY(corpusFailed(corpus.roots(u"ك"_s)));
        QVERIFY(corpusFailed(corpus.root(u"كتب"_s)));
        QVERIFY(corpusFailed(corpus.names()));
        QVERIFY(corpusFailed(corpus.nahwChapters())); // no such table
        QVERIFY(corpusFailed(corpus.rootForms(u"كتب"_s)));
        // The null text would fail a strict reader, yet this read answers an empty list and its
        // future succeeds.
        QCOMPARE(corpusResult(corpus.words(2, 2)), QList<CorpusWord>());
        QCOMPARE(corpusResult(corpus.rootPlaces(u"كتب"_s)), QList<CorpusPlace>());
    }

    // A Hafs ayah the edition splits opens at the first of its edition ayahs.
    void mushafAyahOfASharedHafsAyah()
    {
        // Looks for the first Hafs ayah that maps to two or more edition ayahs instead of naming
        // one. The longest surah has 286 ayahs in the Hafs count, so the inner loop reaches the
        // end of each surah.
        for (int surah = 1; surah <= 114; ++surah) {
            for (int hafs = 1; hafs <= 286; ++hafs) {
                const QList<int> qalun = qalunAyahNumbersForTafsir(surah, hafs);
                if (qalun.size() < 2)
                    continue;
                // The outer parentheses keep the commas inside the braces from being read as extra
                // macro arguments.
                QCOMPARE((CorpusPlace{surah, hafs, 1, {}, {}}.mushafAyah()), qalun.first());
                QVERIFY(qalun.first() < qalun.last());
                // One shared ayah is enough to show the rule.
                return;
            }
        }
        // Without this the test would pass having compared nothing.
        QFAIL("no Hafs ayah covers two edition ayahs");
    }

    void cleaning_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("alef wasla") << u"ٱللَّهِ"_s << u"اللَّهِ"_s;
        // Three letters, each followed by a mark: U+06E3, U+06EB and U+06ED go, the letters stay.
        QTest::newRow("three marks removed") << u"\u0646\u06E3\u062C\u06EB\u0649\u06ED"_s << u"\u0646\u062C\u0649"_s;
        // The counterpart of the row above: U+06E2 and U+06DF are small marks as well but must
        // come through unchanged.
        QTest::newRow("other small marks kept") << u"\u0645\u06E2\u0646\u06DF"_s << u"\u0645\u06E2\u0646\u06DF"_s;
        QTest::newRow("nothing to clean") << u"كتب"_s << u"كتب"_s;
    }
    void cleaning()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(cleanCorpusText(stored), shown);
    }

    // The sample's corpus: its first ayah's words come with root, lemma and one segment.
    void theSampleCorpus()
    {
        const QString assets = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        // The sample is a build product, so the test is skipped and not failed when the variable
        // is unset or the packed database is absent.
        if (assets.isEmpty() || !QFile::exists(QDir(assets).filePath(u"assets/data/quran_corpus.db.br"_s)))
            QSKIP("the sample assets are not built");
        testing::TempAppFolders folders;
        qputenv("SQ_ASSET_DIR", assets.toUtf8());
        CorpusDb corpus;
        QuranCorpusRepository repository([&corpus] { return corpus.database(); });
        // The edition's ayah of the longest Hafs ayah.
        const QList<CorpusWord> words = corpusResult(repository.words(2, qalunAyahNumbersForTafsir(2, 282).first()));
        // Hafs 2:282 is the longest ayah of the Quran, so a count over 100 shows that the whole
        // ayah was read.
        QVERIFY2(words.size() > 100, qPrintable(QString::number(words.size())));
        for (const CorpusWord& w : words) {
            // The root is tested for presence before it is dereferenced; the suffix marks it as
            // sample text.
            QVERIFY(w.root && w.root->endsWith(u" (عيّنة)"_s));
            QCOMPARE(w.segments.size(), 1);
            QCOMPARE(w.relations.size(), 1);
        }
        const CorpusWord& first = words.first();
        // Follows one word's root through the other reads, so the root, its forms and its places
        // must agree on the same spelling.
        QVERIFY(corpusResult(repository.root(*first.root)));
        QVERIFY(!corpusResult(repository.rootForms(*first.root)).isEmpty());
        QVERIFY(!corpusResult(repository.rootPlaces(*first.root)).isEmpty());
        const QList<NahwChapter> chapters = corpusResult(repository.nahwChapters());
        QVERIFY(!chapters.isEmpty());
        // Every chapter's first page read a word of the basmala.
        for (const NahwChapter& chapter : chapters) {
            const qsizetype first = corpusResult(repository.nahwPlaces(chapter.id, 0)).size();
            // A page reads 60 rows and the basmala has four words, so between one and four rows
            // are left out: 56 to 59 places remain.
            QVERIFY2(first >= 56 && first < 60, qPrintable(QString::number(first)));
            // The second page has nothing to skip and is full, so each chapter of the sample has
            // at least 120 rows.
            QCOMPARE(corpusResult(repository.nahwPlaces(chapter.id, 60)).size(), 60);
        }
        QVERIFY(!corpusResult(repository.names()).isEmpty());
        QVERIFY(!corpusResult(repository.rootLetters()).isEmpty());
    }
};

// Runs with a core application and no window system; corpusWaited relies on its event loop.
QTEST_GUILESS_MAIN(TstQuranCorpus)
#include "tst_quran_corpus.moc"
