/*
 * Builds a small Quran database in a temporary asset folder and checks what QuranRepository
 * answers from it. SQ_ASSET_DIR names the folder, so a test shapes the outcome by rebuilding or
 * removing the asset before it queries. The repository makes its own working copy in per-test
 * application folders, and the copy tests look at that copy's marker and at leftovers beside it.
 * Answers come as futures, which await turns into values and failed into a yes or no. The last
 * test runs against a full sample database when the environment names one.
 */
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"

#include "core/database/database.h"
#include "core/prefs/preference_store.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;

namespace {

// Waits by running the event loop, so work that a query posts back to this thread can still be
// done; a plain blocking wait would hold it up. A function that returns T has nothing to return on
// a timeout, hence qFatal. If the query failed, result() throws its exception again into the test.
template <class T>
T await(QFuture<T> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20000))
        qFatal("a Quran query did not finish");
    return future.result();
}

// The exception stored in a failed future is thrown again by waitForFinished(), and that is what
// is caught here. The result of the first wait is dropped on purpose: a future still running after
// 20 seconds is waited for by blocking.
template <class T>
bool failed(QFuture<T> future)
{
    (void)QTest::qWaitFor([&] { return future.isFinished(); }, 20000);
    try {
        future.waitForFinished();
    } catch (...) {
        return true;
    }
    return false;
}

// Builds a small quran.db. Surahs 1, 2, 3 and 42; juz 2 starts in the middle of surah 2.
void makeFixture(const QString& path, bool withJuzs = true, bool withBadRow = false)
{
    // Tests call this again over the fixture that init() wrote. The old file has to go first, or
    // CREATE TABLE would fail on tables that already exist.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    Database db = await(Database::open(path));
    const QStringList statements = {
        "CREATE TABLE verses (surah_num INTEGER, ayah_num INTEGER, text_ar TEXT, kfgqpc_page INTEGER,"
        " line_start INTEGER, line_end INTEGER)",
        "CREATE TABLE surahs (num INTEGER, name_ar TEXT, name_en TEXT, ayah_count INTEGER, revelation_type TEXT)",
        "CREATE TABLE juzs (num INTEGER, surah_num INTEGER, ayah_num INTEGER)",
        "INSERT INTO surahs VALUES (1, 'الفاتحة', 'Al-Fatiha', 2, NULL), (2, 'البقرة', 'Al-Baqarah', 4, 'D'),"
        " (3, 'آل عمران', 'Al-Imran', 1, 'D'), (42, 'الشورى', 'Ash-Shura', 1, 'M')",
    };
    // await returns result(), which needs a value, so each statement's future is continued into
    // one that yields true. Waiting in the loop also keeps the order: the tables exist before the
    // rows go in.
    for (const QString& sql : statements)
        await(db.execute(sql).then([] { return true; }));
    const QVariantList surah42 = {42, QString::fromUtf8("الشوري"), "Ash-Shura", 1, "M"};
    // Surah 42 is stored with a final yeh instead of the alif maqsura inserted above. A test that
    // reads the name back with alif maqsura therefore proves that the repository corrects it on
    // the way out.
    await(db.execute("UPDATE surahs SET name_ar = ? WHERE num = 42", {surah42.at(1)}).then([] { return true; }));
    // Values stand in the column order of the table, and an empty QVariant is bound as NULL.
    // Verses 2:3 and 2:4 share page 3 and begin with nearly the same words, which the page and
    // name lookups below depend on. The apostrophe in 3:1 is there for the text search.
    const QList<QVariantList> verses = {
        {1, 1, QString::fromUtf8("بِسْمِ اللَّهِ الرَّحْمَٰنِ الرَّحِيمِ"), 1, 1, 1},
        {1, 2, QString::fromUtf8("الْحَمْدُ لِلَّهِ رَبِّ الْعَالَمِينَ"), 1, QVariant(), QVariant()},
        {2, 1, QString::fromUtf8("الم"), 2, 1, 1},
        {2, 2, QString::fromUtf8("ذَٰلِكَ الْكِتَابُ لَا رَيْبَ فِيهِ"), 2, 1, 2},
        {2, 3, QString::fromUtf8("الَّذِينَ يُؤْمِنُونَ بِالْغَيْبِ وَيُقِيمُونَ الصَّلَاةَ"), 3, 2, 3},
        {2, 4, QString::fromUtf8("وَالَّذِينَ يُؤْمِنُونَ بِمَا أُنزِلَ إِلَيْكَ"), 3, 3, 4},
        {3, 1, QString::fromUtf8("الم it's"), 50, QVariant(), QVariant()},
        {42, 1, QString::fromUtf8("حم"), 483, QVariant(), QVariant()},
    };
    for (const QVariantList& v : verses)
        await(db.rawInsert("INSERT INTO verses VALUES (?, ?, ?, ?, ?, ?)", v));
    // A real where an integer belongs (SQLite keeps 2.0 as the integer 2 in an integer column).
    if (withBadRow)
        await(db.rawInsert("INSERT INTO verses VALUES (3, 2.5, 'x', 50, NULL, NULL)"));
    // Juz 2 starts at 2:3, after the first ayah of surah 2, so that surah still counts as starting
    // in juz 1.
    if (withJuzs)
        await(db.rawInsert("INSERT INTO juzs VALUES (1, 1, 1), (2, 2, 3), (3, 3, 1)"));
    // Closed and waited for, so that this connection no longer holds the file when a repository
    // copies it.
    await(db.close().then([] { return true; }));
}

// Sets only the fields that finding an opening verse needs; the others keep the defaults of
// ThumunModel. Without an opening the verse has to be found by name, and without a surah number
// the surah has to come from surahName.
ThumunModel thumun(int id, const QString& name, std::optional<int> surahNumber, int page,
                   std::optional<ThumunAyahRef> opening = std::nullopt, const QString& surahName = {})
{
    ThumunModel t;
    t.id = id;
    t.name = name;
    t.surah = surahName;
    t.surahNumber = surahNumber;
    t.page = page;
    t.openingAyah = opening;
    return t;
}

// Gives a verse and a missing verse one comparable form, such as "2:3" or "none", so a failed
// comparison prints which verse came back.
QString verseKey(const std::optional<VerseModel>& v)
{
    return v ? QStringLiteral("%1:%2").arg(v->surahNum).arg(v->ayahNum) : QStringLiteral("none");
}

} // namespace

// The asset folder lives as long as the test object, while the application folders are made anew
// for each test, so no working copy or marker passes from one test to the next.
class TestQuranRepository : public QObject
{
    Q_OBJECT

    QTemporaryDir m_assets;
    std::unique_ptr<testing::TempAppFolders> m_folders;

    QString assetDb() const { return m_assets.filePath("assets/data/quran.db"); }
    QString workingCopy() const { return QDir(m_folders->cache()).filePath("db/quran.db"); }
    // Has to be the very name the repository writes. With another name the checks that the marker
    // exists would fail, but the check that it is absent after a failed copy would pass without
    // proving anything.
    QString marker() const { return QDir(m_folders->cache()).filePath("db/quran_db_v3"); }

private slots:
    // Runs before every test function and every data row. It sets the variable again because
    // sampleAssets() points it elsewhere, and rebuilds the asset because some tests remove or
    // change it.
    void init()
    {
        qputenv("SQ_ASSET_DIR", m_assets.path().toUtf8());
        m_folders = std::make_unique<testing::TempAppFolders>();
        makeFixture(assetDb());
    }
    // Gives up the old folders before init() makes new ones; the assignment there would otherwise
    // construct the new set while the old one still existed.
    void cleanup() { m_folders.reset(); }

    void readsVersesSurahsAndJuzs()
    {
        QuranRepository repo;
        QCOMPARE(verseKey(await(repo.getVerse(2, 3))), QStringLiteral("2:3"));
        QCOMPARE(await(repo.getVerse(2, 3))->kfgqpcPage, std::optional<int>(3));
        QCOMPARE(verseKey(await(repo.getVerse(2, 99))), QStringLiteral("none"));
        const QList<VerseModel> baqarah = await(repo.getVersesBySurah(2));
        QCOMPARE(baqarah.size(), 4);
        QCOMPARE(baqarah.last().ayahNum, 4);
        QVERIFY(await(repo.getVersesBySurah(99)).isEmpty());

        const std::optional<SurahModel> fatiha = await(repo.getSurah(1));
        QVERIFY(fatiha);
        QCOMPARE(fatiha->revelationType, QStringLiteral("M")); // NULL counts as Makki
        QVERIFY(fatiha->isMakki());
        QVERIFY(!await(repo.getSurah(2))->isMakki());
        // The table holds this name with a final yeh, so the expected spelling can only come from
        // the correction on reading.
        QCOMPARE(await(repo.getSurah(42))->nameAr, QString::fromUtf8("الشورى"));
        QCOMPARE(await(repo.getSurah(7)), std::nullopt);
        QList<int> numbers;
        for (const SurahModel& s : await(repo.getAllSurahs()))
            numbers.append(s.num);
        QCOMPARE(numbers, (QList<int>{1, 2, 3, 42}));

        const QList<VerseModel> all = await(repo.getAllVerses());
        QCOMPARE(all.size(), 8);
        QCOMPARE(all.first().kfgqpcPage, std::nullopt); // not selected
        QCOMPARE(all.last().surahNum, 42);
        QCOMPARE(await(repo.getAllVerses()), all);

        QCOMPARE(await(repo.getAllJuzStarts()).size(), 3);
        // 2 starts inside juz 1; 3 opens juz 3; 42 lies in the last juz before it.
        QCOMPARE(await(repo.getSurahStartJuzMapFromTable()), (QMap<int, int>{{1, 1}, {2, 1}, {3, 3}, {42, 3}}));

        // Page 3 holds both 2:3 and 2:4, and the lower ayah is the one wanted. Page 9 has no verse
        // of the surah.
        QCOMPARE(verseKey(await(repo.getFirstVerseOfSurahOnKfgqpcPage(2, 3))), QStringLiteral("2:3"));
        QCOMPARE(verseKey(await(repo.getFirstVerseOfSurahOnKfgqpcPage(2, 9))), QStringLiteral("none"));
        // Put straight into the SQL text, the apostrophe would end the string literal. As a bound
        // value it is just a letter to look for. The next fragment is likewise plain text, which
        // verse 3:1 does not contain.
        QCOMPARE(verseKey(await(repo.findVerseInSurahByTextFragment(3, "it's"))), QStringLiteral("3:1"));
        QCOMPARE(verseKey(await(repo.findVerseInSurahByTextFragment(3, "' OR 1=1 --"))), QStringLiteral("none"));
    }

    // The correction depends on the surah number and not on the spelling alone: surah 20 also ends
    // in yeh and has to keep it.
    void surahNameAsPrintedChangesOnlySurah42_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("printed");
        QTest::newRow("42 with yeh") << 42 << QString::fromUtf8("الشوري") << QString::fromUtf8("الشورى");
        QTest::newRow("42 already maqsura") << 42 << QString::fromUtf8("الشورى") << QString::fromUtf8("الشورى");
        QTest::newRow("another surah ending in yeh") << 20 << QString::fromUtf8("طهي") << QString::fromUtf8("طهي");
        QTest::newRow("empty") << 42 << QString() << QString();
    }
    void surahNameAsPrintedChangesOnlySurah42()
    {
        QFETCH(int, number);
        QFETCH(QString, name);
        QFETCH(QString, printed);
        QCOMPARE(surahNameAsPrinted(number, name), printed);
    }

    void anEmptyJuzTableGivesAnEmptyMap()
    {
        // Rebuilt before the repository exists, so the working copy is made from the asset without
        // juz rows.
        makeFixture(assetDb(), false);
        QuranRepository repo;
        QVERIFY(await(repo.getSurahStartJuzMapFromTable()).isEmpty());
    }

    // A real in an integer column fails the query that read it.
    void aRowOfTheWrongTypeFailsItsQuery()
    {
        // The value 2.5 cannot become an integer without loss, so SQLite keeps it as a real.
        // Reading all of surah 3 meets that row and gives an empty list, getVerse(3, 1) selects
        // only the good row and succeeds, and getAllVerses() passes the failure on.
        makeFixture(assetDb(), true, true);
        QuranRepository repo;
        QVERIFY(await(repo.getVersesBySurah(3)).isEmpty());
        QCOMPARE(verseKey(await(repo.getVerse(3, 1))), QStringLiteral("3:1"));
        QVERIFY(failed(repo.getAllVerses()));
    }

    void copiesOnceAndReopensAfterAFailure()
    {
        // Without the asset there is nothing to copy, and the three queries show the three ways a
        // failure appears: none, an empty list and a failed future.
        QFile::remove(assetDb());
        QuranRepository repo;
        QCOMPARE(await(repo.getVerse(1, 1)), std::nullopt);
        QVERIFY(await(repo.getAllSurahs()).isEmpty());
        QVERIFY(failed(repo.getAllVerses()));
        // The marker stands for a finished copy, so a failed attempt must leave neither a marker
        // nor a partial file behind.
        QVERIFY(!QFile::exists(marker()));
        QCOMPARE(QDir(QFileInfo(workingCopy()).absolutePath()).entryList({"*.part*"}, QDir::Files), QStringList());

        makeFixture(assetDb());
        // The same repository object is used as before, which shows that a failed opening is not
        // remembered.
        QCOMPARE(verseKey(await(repo.getVerse(1, 1))), QStringLiteral("1:1"));
        QCOMPARE(QFileInfo(marker()).size(), 1);
    }

    void aMissingMarkerMakesAFreshCopy()
    {
        {
            // The inner scope destroys the first repository before the marker is removed, so the
            // second one has to decide afresh whether to copy.
            QuranRepository repo;
            QCOMPARE(verseKey(await(repo.getVerse(1, 1))), QStringLiteral("1:1"));
        }
        QVERIFY(QFile::exists(marker()));
        QFile::remove(marker());
        makeFixture(assetDb(), false);
        QuranRepository repo;
        // The earlier copy had three juz rows, so an empty list points to the new asset. A
        // database that could not be read would also give an empty list; the marker checked next
        // rules that out.
        QVERIFY(await(repo.getAllJuzStarts()).isEmpty()); // the new asset's copy
        QVERIFY(QFile::exists(marker()));
    }

    void discardsTheLegacyCopy()
    {
        // An empty file is enough, since only its removal matters. The verse has to come from the
        // packaged asset all the same.
        const QString legacy = QDir(m_folders->documents()).filePath("quran.db");
        QFile f(legacy);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QuranRepository repo;
        QCOMPARE(verseKey(await(repo.getVerse(1, 1))), QStringLiteral("1:1"));
        QVERIFY(!QFile::exists(legacy));
    }

    void foldsThumunText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("marks and spaces") << QString::fromUtf8("ذَٰلِكَ الْكِتَابُ") << QString::fromUtf8("ذلكالكتاب");
        QTest::newRow("alif forms") << QString::fromUtf8("ٱأإآا") << QString::fromUtf8("ااااا");
        QTest::newRow("yeh forms and hamza on yeh") << QString::fromUtf8("ىےۓیئ") << QString::fromUtf8("ييييي");
        // The waw loses its hamza, the lone hamza disappears and the teh marbuta becomes heh, so
        // three letters fold to two.
        QTest::newRow("waw hamza, hamza, teh marbuta") << QString::fromUtf8("ؤءة") << QString::fromUtf8("وه");
        // These characters are invisible in an editor, so they are written as escapes.
        QTest::newRow("rub el hizb, tatweel, direction marks")
            << QString::fromUtf8("۞ قـال\u200f\u2066\ufeff\u061c\u2060") << QString::fromUtf8("قال");
        QTest::newRow("quranic annotation signs") << QString::fromUtf8("قال\u06d6\u06e9\u08f0\u0610")
                                                  << QString::fromUtf8("قال");
        QTest::newRow("no-break space, latin case") << QStringLiteral("A\u00a0B") << QStringLiteral("ab");
    }
    void foldsThumunText()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(QuranRepository::normalizeThumnTextForMatch(text), folded);
    }

    // Each row is built so that one way of finding the verse explains the answer. In the first, no
    // verse contains "x" and page 2 begins with 2:1, so 2:2 can only come from the reference.
    void resolvesThumunOpenings_data()
    {
        QTest::addColumn<ThumunModel>("thumn");
        QTest::addColumn<QString>("verse");
        QTest::newRow("by reference") << thumun(1, "x", 2, 2, ThumunAyahRef{2, 2}) << "2:2";
        QTest::newRow("a reference not in the table falls back to the name")
            << thumun(2, QString::fromUtf8("الذين يؤمنون بما"), 2, 3, ThumunAyahRef{2, 99}) << "2:4";
        // Both 2:3 and 2:4 lie on page 3 and contain these words once folded; the earlier verse
        // wins.
        QTest::newRow("by name, on its page first")
            << thumun(3, QString::fromUtf8("الَّذِينَ يُؤْمِنُونَ"), 2, 3) << "2:3";
        // No verse lies on page 99, so the search has to go on through the whole surah.
        QTest::newRow("by name, anywhere in the surah")
            << thumun(4, QString::fromUtf8("ذلك الكتاب"), 2, 99) << "2:2";
        // No verse contains the whole name, because its last word differs from the text. Folded,
        // its first 14 letters end in the beh, alif and lam that open the third word; that matches
        // 2:3, while 2:4 goes on with beh, meem, alif.
        QTest::newRow("a long name matched by its first 14 letters")
            << thumun(5, QString::fromUtf8("الذين يؤمنون بالغيب ويصبرون"), 2, 99) << "2:3";
        QTest::newRow("a one-letter name: the first verse on its page")
            << thumun(6, QString::fromUtf8("ق"), 2, 3) << "2:3";
        QTest::newRow("surah from an alias of its name")
            << thumun(7, QString::fromUtf8("الم"), std::nullopt, 50, std::nullopt, QString::fromUtf8("ءال عمران")) << "3:1";
        // This surah name is not among the aliases, so no surah is known and nothing is searched,
        // although 3:1 on page 50 has this very text.
        QTest::newRow("no surah at all") << thumun(8, QString::fromUtf8("الم"), std::nullopt, 50, std::nullopt, "البقرة") << "none";
        QTest::newRow("a surah without verses") << thumun(9, QString::fromUtf8("الم"), 77, 1) << "none";
    }
    void resolvesThumunOpenings()
    {
        QFETCH(ThumunModel, thumn);
        QFETCH(QString, verse);
        QuranRepository repo;
        QCOMPARE(verseKey(await(repo.resolveThumnOpeningVerse(thumn))), verse);
        // The same answer again, from the memo.
        QCOMPARE(verseKey(await(repo.resolveThumnOpeningVerse(thumn))), verse);
    }

    void anAnswerOfNoneIsKept()
    {
        QFile::remove(assetDb());
        QuranRepository repo;
        // The two thumuns of this test differ only in id. The first keeps its answer of none after
        // the asset is back, while the second finds 2:2, so answers have to be kept apart by id.
        const ThumunModel t = thumun(1, "x", 2, 2, ThumunAyahRef{2, 2});
        QCOMPARE(verseKey(await(repo.resolveThumnOpeningVerse(t))), QStringLiteral("none"));
        makeFixture(assetDb());
        QCOMPARE(verseKey(await(repo.resolveThumnOpeningVerse(t))), QStringLiteral("none"));
        // Another thumun is looked up afresh.
        QCOMPARE(verseKey(await(repo.resolveThumnOpeningVerse(thumun(2, "x", 2, 2, ThumunAyahRef{2, 2})))),
                 QStringLiteral("2:2"));
    }

    void primesOpeningsInOneQuery()
    {
        QuranRepository repo;
        // Names that would resolve elsewhere show that the primed verse is the one used; a
        // name with a quote never reaches the SQL.
        const QList<ThumunModel> thumuns = {
            thumun(1, "' OR 1=1 --", 2, 3, ThumunAyahRef{2, 4}),
            thumun(2, QString::fromUtf8("الم"), 1, 1, ThumunAyahRef{1, 2}),
            thumun(3, QString::fromUtf8("ذلك"), 2, 2, ThumunAyahRef{2, 4}),
            thumun(4, QString::fromUtf8("حم"), 42, 483, ThumunAyahRef{42, 7}), // not in the table
            thumun(5, QString::fromUtf8("حم"), 42, 483),
        };
        QFuture<void> primed = repo.primeThumnOpenings(thumuns);
        QVERIFY(QTest::qWaitFor([&] { return primed.isFinished(); }, 20000));
        QVERIFY(!failed(primed));
        QCOMPARE(verseKey(await(repo.resolveThumnOpeningVerse(thumuns.at(0)))), QStringLiteral("2:4"));
        QCOMPARE(verseKey(await(repo.resolveThumnOpeningVerse(thumuns.at(1)))), QStringLiteral("1:2"));
        QCOMPARE(verseKey(await(repo.resolveThumnOpeningVerse(thumuns.at(2)))), QStringLiteral("2:4"));
        // Priming finds no verse 42:7, but that must not be kept as an answer of none: resolving
        // still falls back to the name and reaches 42:1.
        QCOMPARE(verseKey(await(repo.resolveThumnOpeningVerse(thumuns.at(3)))), QStringLiteral("42:1"));
        QVERIFY(!failed(repo.primeThumnOpenings({})));
    }

    void primingWithoutADatabaseStaysSilent()
    {
        QFile::remove(assetDb());
        QuranRepository repo;
        // The query cannot run without the asset, yet the future has to finish normally, so
        // callers need no handler for it.
        QVERIFY(!failed(repo.primeThumnOpenings({thumun(1, "x", 2, 2, ThumunAyahRef{2, 2})})));
    }

    void keepsTheLastPage()
    {
        // Declared before the repository, which is given a pointer to it, and so destroyed after
        // it.
        MemoryPreferenceStore prefs;
        QuranRepository repo(&prefs);
        QCOMPARE(await(repo.getSavedPage()), std::nullopt);
        repo.saveLastPage(377).waitForFinished();
        // Reads the store under the literal key, so a changed key constant, which would lose pages
        // already saved, fails here.
        QCOMPARE(prefs.getInt("quran_last_page"), std::optional<qint64>(377));
        QCOMPARE(await(repo.getSavedPage()), std::optional<int>(377));
    }

    // The packaged sample database: every surah is there and every thumun of the sample
    // table opens on a verse.
    void sampleAssets()
    {
        const QString root = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        if (root.isEmpty() || !QFile::exists(root + "/assets/data/quran.db"))
            QSKIP("SQ_SAMPLE_ASSET_DIR does not hold quran.db");
        qputenv("SQ_ASSET_DIR", root.toUtf8());
        QuranRepository repo;
        const QList<SurahModel> surahs = await(repo.getAllSurahs());
        QCOMPARE(surahs.size(), 114);
        int total = 0;
        // Adds up the ayah counts of the surahs table to check them against the rows of the verses
        // table.
        for (const SurahModel& s : surahs)
            total += s.ayahCount;
        QCOMPARE(await(repo.getAllVerses()).size(), total);
        QCOMPARE(await(repo.getSurahStartJuzMapFromTable()).value(2), 1);
        QCOMPARE(await(repo.getSurahStartJuzMapFromTable()).value(114), 30);

        ThumunRepository thumuns;
        QFuture<void> loaded = thumuns.init();
        QVERIFY(QTest::qWaitFor([&] { return loaded.isFinished(); }, 20000));
        QFuture<void> primed = repo.primeThumnOpenings(thumuns.all());
        QVERIFY(QTest::qWaitFor([&] { return primed.isFinished(); }, 20000));
        // Collects the ids of all failures, so that one message names every thumun without a
        // verse.
        QStringList unresolved;
        for (const ThumunModel& t : thumuns.all()) {
            if (!await(repo.resolveThumnOpeningVerse(t)))
                unresolved.append(QString::number(t.id));
        }
        QVERIFY2(unresolved.isEmpty(), qPrintable(unresolved.join(u' ')));
        // Also catches a failed load: the wait above only checks that loading finished, and with
        // an empty table the loop would find nothing unresolved.
        QCOMPARE(thumuns.all().size(), 480);
    }
};

// The tests need an event loop for their futures but no windows, so a core application is enough.
QTEST_GUILESS_MAIN(TestQuranRepository)
#include "tst_quran_repository.moc"
