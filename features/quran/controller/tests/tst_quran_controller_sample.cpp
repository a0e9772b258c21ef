// The controller over the real repositories and the sample assets (SQ_SAMPLE_ASSET_DIR);
// skipped when they have not been built.

#include "features/quran/controller/quran_controller.h"
#include "features/quran/controller/tests/future_wait.h"

#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"

#include "core/prefs/preference_store.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QtTest>

using namespace sq;
using sq::testing::finish;

namespace {

// Gives the asset directory only when the file of each of the three repositories exists under it,
// and an empty string otherwise. A partly built directory therefore counts as no assets at all.
QString sampleRoot()
{
    const QString root = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    // The emptiness check comes before the file lookup, because an unset variable would turn root
    // + '/' + key into a path from the filesystem root.
    for (const char* key : {QuranRepository::kAssetKey, ThumunRepository::kAssetKey, LibyanMushafGeometryRepository::kAssetKey}) {
        if (root.isEmpty() || !QFile::exists(root + u'/' + QLatin1StringView(key)))
            return QString();
    }
    return root;
}

// The three repositories over one preference store, and a started controller.
struct Reader
{
    // The text repository gets the store by address, so the caller declares the store before the
    // Reader to have it destroyed afterwards.
    explicit Reader(PreferenceStore& prefs)
        : text(&prefs)
        , controller(text, thumuns, geometry)
    {
        controller.onInit();
    }
    // The destructor body runs before any member is destroyed, so the controller is closed while
    // all three repositories still exist.
    ~Reader() { controller.onClose(); }

    QuranRepository text;
    ThumunRepository thumuns;
    LibyanMushafGeometryRepository geometry;
    // Must stay the last member. Members are built in declaration order and destroyed in reverse,
    // so the controller is made from finished repositories and goes away before them.
    QuranController controller;
};

// Waits until the header shows the page's values (they arrive after the page is set).
bool headerSettles(QuranController& c, const QString& name, QList<int> place)
{
    // Polls with the event loop running, so pending asynchronous results can arrive. The name and
    // all four numbers must match in the same poll; after 60 seconds without that it returns
    // false.
    return QTest::qWaitFor(
        [&] {
            return c.surahName() == name
                && QList<int>{c.currentJuz(), c.currentHizb(), c.currentQuarter(), c.currentThumnId()} == place;
        },
        60000);
}

} // namespace

class TestQuranControllerSample : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so a skip here applies to
    // every test.
    void init()
    {
        m_root = sampleRoot();
        if (m_root.isEmpty())
            QSKIP("the sample assets are not built (SQ_SAMPLE_ASSET_DIR)");
        // Set anew each time, which also undoes the temporary directory that
        // lastPageSurvivesAMissingThumunTable() leaves in this variable.
        qputenv("SQ_ASSET_DIR", m_root.toUtf8());
    }

    void navigation_data();
    void navigation();
    void lastPageSurvivesARestart();
    void lastPageSurvivesAMissingThumunTable();
    void chromeOfSamplePages();
    void fahrasTabLabelsOfTheSampleText();

private:
    QString m_root;
};

void TestQuranControllerSample::navigation_data()
{
    QTest::addColumn<QString>("kind");
    // The argument of the navigation call; b is read only by the "ayah" rows and is 0 elsewhere.
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("displaySurah");
    QTest::addColumn<QString>("surahName");
    // The four numbers agree by rounding up: 2 thumuns to a quarter, 8 to a hizb, 16 to a juz.
    // Thumun 238 gives quarter 119, hizb 30 (238 / 8 = 29.75) and juz 15 (238 / 16 = 14.875).
    QTest::addColumn<QList<int>>("place"); // juz, hizb, quarter, thumun of the page's first ayah

    const QString baqara = QStringLiteral("البَقَرَة");
    QTest::newRow("page 1") << "page" << 1 << 0 << 1 << 1 << QStringLiteral("الفَاتِحة") << QList<int>{1, 1, 1, 1};
    QTest::newRow("page 300") << "page" << 300 << 0 << 300 << 18 << QStringLiteral("الكَهف") << QList<int>{15, 30, 119, 238};
    // A page number past the end is clamped to 602, and the clamped number is also what must be
    // stored.
    QTest::newRow("page 999 is the last") << "page" << 999 << 0 << 602 << 114 << QStringLiteral("النَّاس")
                                          << QList<int>{30, 60, 240, 480};
    QTest::newRow("surah 3") << "surah" << 3 << 0 << 50 << 3 << QStringLiteral("آل عِمران") << QList<int>{3, 5, 20, 39};
    QTest::newRow("surah 18") << "surah" << 18 << 0 << 293 << 18 << QStringLiteral("الكَهف") << QList<int>{15, 30, 117, 233};
    QTest::newRow("surah 36") << "surah" << 36 << 0 << 440 << 36 << QStringLiteral("يسٓ") << QList<int>{22, 44, 176, 351};
    // Navigation succeeds for surah 112, yet the header names 114: the displayed surah belongs to
    // the page, not to the request.
    QTest::newRow("surah 112 shares the last page") << "surah" << 112 << 0 << 602 << 114 << QStringLiteral("النَّاس")
                                                    << QList<int>{30, 60, 240, 480};
    QTest::newRow("ayah 2:255") << "ayah" << 2 << 255 << 43 << 2 << baqara << QList<int>{3, 5, 17, 33};
    // Juz 2 starts at thumun 17 (16 + 1), partway down page 22. The page's first ayah still lies
    // in thumun 16, so the header reads juz 1.
    QTest::newRow("juz 2 opens below a thumun of juz 1") << "juz" << 2 << 0 << 22 << 2 << baqara << QList<int>{1, 2, 8, 16};
    QTest::newRow("juz 30") << "juz" << 30 << 0 << 579 << 78 << QStringLiteral("النَّبَإ") << QList<int>{30, 59, 233, 465};
    QTest::newRow("naqza 2") << "naqza" << 2 << 0 << 42 << 2 << baqara << QList<int>{2, 4, 16, 32};
    QTest::newRow("naqza 15") << "naqza" << 15 << 0 << 559 << 67 << QStringLiteral("المُلك") << QList<int>{29, 57, 225, 449};
    // The same effect for a single thumun: 100 begins below the top of page 125, whose first ayah
    // is in 99.
    QTest::newRow("thumun 100") << "thumun" << 100 << 0 << 125 << 5 << QStringLiteral("المَائدة") << QList<int>{7, 13, 50, 99};
    QTest::newRow("thumun 241") << "thumun" << 241 << 0 << 302 << 18 << QStringLiteral("الكَهف") << QList<int>{15, 30, 120, 240};
}

void TestQuranControllerSample::navigation()
{
    QFETCH(QString, kind);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, page);
    QFETCH(int, displaySurah);
    QFETCH(QString, surahName);
    QFETCH(QList<int>, place);

    testing::TempAppFolders folders;
    MemoryPreferenceStore prefs;
    Reader reader(prefs);
    QuranController& c = reader.controller;
    QVERIFY(finish(c.bootstrapped()));
    QCOMPARE(c.surahs().size(), 114);

    // navigateToPage() hands back no future here, so the "page" rows keep this finished true and
    // pass through the same checks as the others.
    QFuture<bool> found = QtFuture::makeReadyFuture(true);
    if (kind == "page")
        c.navigateToPage(a);
    else if (kind == "surah")
        found = c.navigateToSurah(a);
    else if (kind == "ayah")
        found = c.navigateToAyah(a, b);
    else if (kind == "juz")
        found = c.navigateToJuz(a);
    else if (kind == "naqza")
        found = c.navigateToNaqza(a);
    else {
        // The list is complete only after bootstrapping, awaited above. It is indexed from zero,
        // so thumun 100 is entry 99.
        const QList<ThumunModel> all = c.allThumuns();
        QCOMPARE(all.size(), 480);
        found = c.navigateToThumnEntry(all.at(a - 1));
    }
    QVERIFY(finish(found));
    QVERIFY(found.result());
    // The page is already set once the future finishes, so it is compared directly, while the
    // header values need the polling below.
    QCOMPARE(c.currentPage(), page);
    QVERIFY2(headerSettles(c, surahName, place),
             qPrintable(QStringLiteral("%1 %2 %3 %4 %5").arg(c.surahName()).arg(c.currentJuz()).arg(c.currentHizb())
                            .arg(c.currentQuarter()).arg(c.currentThumnId())));
    QCOMPARE(c.displaySurah(), displaySurah);
    QCOMPARE(prefs.getInt(QuranRepository::kLastPageKey), std::optional<qint64>(page));
}

void TestQuranControllerSample::lastPageSurvivesARestart()
{
    testing::TempAppFolders folders;
    MemoryPreferenceStore prefs;
    {
        // The inner scope closes and destroys the first reader before the second starts. Only
        // prefs outlives it, so the page can reach the second reader through the store alone.
        Reader first(prefs);
        QVERIFY(finish(first.controller.bootstrapped()));
        // An empty store opens at page 1, which shows that the later 293 comes from the
        // navigation.
        QCOMPARE(first.controller.currentPage(), 1);
        QVERIFY(finish(first.controller.navigateToSurah(18)));
    }
    Reader second(prefs);
    QVERIFY(finish(second.controller.bootstrapped()));
    QCOMPARE(second.controller.currentPage(), 293);
    QVERIFY(headerSettles(second.controller, QStringLiteral("الكَهف"), {15, 30, 117, 233}));
}

void TestQuranControllerSample::lastPageSurvivesAMissingThumunTable()
{
    // The same assets without the thumun table.
    QTemporaryDir assets;
    for (const char* key : {QuranRepository::kAssetKey, LibyanMushafGeometryRepository::kAssetKey}) {
        const QString target = assets.filePath(QLatin1StringView(key));
        // QFile::copy() does not create directories, so the key's parent folders are made first.
        QVERIFY(QDir().mkpath(QFileInfo(target).path()));
        QVERIFY(QFile::copy(m_root + u'/' + QLatin1StringView(key), target));
    }
    qputenv("SQ_ASSET_DIR", assets.path().toUtf8());

    testing::TempAppFolders folders;
    MemoryPreferenceStore prefs;
    // Stored before the reader exists, so that bootstrapping finds it. Page 440 is where surah 36
    // begins.
    prefs.setInt(QuranRepository::kLastPageKey, 440);
    Reader reader(prefs);
    QVERIFY(finish(reader.controller.bootstrapped()));
    QCOMPARE(reader.controller.currentPage(), 440);
    // The surah name must still appear, since it does not depend on the missing table; the thumun
    // id then stays 0.
    QVERIFY(QTest::qWaitFor([&] { return reader.controller.surahName() == QStringLiteral("يسٓ"); }, 60000));
    QCOMPARE(reader.controller.currentThumnId(), 0);
    // The failed table load must not overwrite the saved page with a fallback such as 1.
    QCOMPARE(prefs.getInt(QuranRepository::kLastPageKey), std::optional<qint64>(440));
}

void TestQuranControllerSample::chromeOfSamplePages()
{
    testing::TempAppFolders folders;
    MemoryPreferenceStore prefs;
    Reader reader(prefs);
    QVERIFY(finish(reader.controller.bootstrapped()));
    // Asks about a page without navigating to it. The 29 matches the juz in the "naqza 15" row,
    // which lands on the same page.
    auto chrome = reader.controller.resolveChromeForLibyanPage(559);
    QVERIFY(finish(chrome));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(chrome.result(), (MushafPageChrome{559, QStringLiteral("المُلك"), 29}));
    auto description = reader.controller.describePage(20);
    QVERIFY(finish(description));
    QCOMPARE(description.result(), (PageDescription{1, QStringLiteral("البَقَرَة")}));
}

void TestQuranControllerSample::fahrasTabLabelsOfTheSampleText()
{
    testing::TempAppFolders folders;
    MemoryPreferenceStore prefs;
    Reader reader(prefs);
    // Bootstrapping is not awaited here: the labels' own future is enough to wait for.
    auto labels = reader.controller.getFahrasTabLabels();
    QVERIFY(finish(labels));
    // The tab words as the mushaf spells them, where it spells them alone.
    const FahrasTabLabels found = labels.result();
    QVERIFY(arabicHasTashkeel(found.surah));
    QVERIFY(arabicHasTashkeel(found.juz));
    QVERIFY(arabicHasTashkeel(found.hizb));
    // The text has no lone "ثمن" nor any "نقزة".
    QCOMPARE(found.thumn, QStringLiteral("ثمن"));
    // With no spelling to take from the text, these two labels keep their plain, unmarked words.
    QCOMPARE(found.naqza, QStringLiteral("نقزة"));
    // Without their marks they are the tab words themselves, not words that resemble them.
    QCOMPARE(found.forUiTabs(), FahrasTabLabels());
}

// Supplies a core application without a GUI, whose event loop the waits above need.
QTEST_GUILESS_MAIN(TestQuranControllerSample)
#include "tst_quran_controller_sample.moc"
