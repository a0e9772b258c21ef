/*
 * Checks how a menu id turns into reader operations, by recording the resulting calls as text and
 * comparing their exact order. The fixture joins two objects: the commands reach the dispatcher
 * through a port, the dispatcher calls the reader's operations, and both sides write to one list
 * of steps. Tests set the page, the place or a held promise first, run an id, then read the list.
 * The last test leaves the dispatcher port unset and watches the signals sent instead.
 */
#include "features/quran/reader/reader_menu_commands.h"
#include "features/quran/menu/reader_menu_actions.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

using namespace sq;

namespace {

// The menu's commands over recorded ports; the dispatcher is the menu's own, given the
// reader's five operations as recorders.
struct MenuFixture
{
    // The ports capture this and read these fields when called, so a test may change them after
    // construction. The fixture must stay at one address, or the lambdas would point at the old
    // one. The two owners come last and so are destroyed before the fields their lambdas use.
    bool mounted = true;
    int page = 3;
    QStringList steps;
    std::optional<std::pair<int, int>> place = std::pair(2, 6);
    std::shared_ptr<QPromise<std::optional<std::pair<int, int>>>> heldPlace;
    std::unique_ptr<ReaderMenuActions> actions;
    std::unique_ptr<ReaderMenuCommands> commands;

    MenuFixture()
    {
        ReaderMenuOperations ops;
        ops.jumpToPage = [this](int p) { steps << QStringLiteral("jump %1").arg(p); };
        ops.openAudioDownloads = [this] { steps << QStringLiteral("downloads"); };
        ops.openSearch = [this] { steps << QStringLiteral("search"); };
        // Writes "recite" where the port of the same name writes "reciteHere", so the tasmee row
        // proves that the call went through the dispatcher.
        ops.reciteHere = [this] { steps << QStringLiteral("recite"); };
        ops.reloadBookmarks = [this] { steps << QStringLiteral("reload"); };
        actions = std::make_unique<ReaderMenuActions>(std::move(ops));

        ReaderMenuCommands::Ports p;
        p.mounted = [this] { return mounted; };
        p.setOverview = [this](bool open) { steps << QStringLiteral("overview %1").arg(open); };
        p.cancelAutoHide = [this] { steps << QStringLiteral("cancelAutoHide"); };
        p.startAutoHide = [this] { steps << QStringLiteral("startAutoHide"); };
        p.pauseAutoScroll = [this] { steps << QStringLiteral("pause"); };
        p.currentPage = [this] { return page; };
        p.runMenuActions = [this](const QString& id) { actions->run(nullptr, id); };
        p.tafsirPlaceOnPage = [this](int onPage) {
            steps << QStringLiteral("place %1").arg(onPage);
            // A held promise lets the test choose when the answer arrives; without one the future
            // is already finished. Both branches must yield the same QFuture type, since the
            // lambda's return type is deduced.
            if (heldPlace)
                return heldPlace->future();
            return QtFuture::makeReadyFuture(place);
        };
        p.openTafsirUnderAyahs = [this](int surah, int ayah) { steps << QStringLiteral("tafsir %1:%2").arg(surah).arg(ayah); };
        p.reciteHere = [this] { steps << QStringLiteral("reciteHere"); };
        commands = std::make_unique<ReaderMenuCommands>(std::move(p));
    }
    static void settle()
    {
        // processEvents handles what is pending and does not wait, so work that queues further
        // work needs another round.
        for (int i = 0; i < 6; ++i)
            QCoreApplication::processEvents();
    }
};

} // namespace

class TestReaderMenuCommands : public QObject
{
    Q_OBJECT

private slots:
    // "overview" opens the overview; every other command runs between the auto-hide's cancel
    // and its restart, through the menu's dispatcher and the reader's operations.
    void theMenuDispatches_data();
    void theMenuDispatches();
    // The tafsir under the ayahs: the auto-scroll paused, the current page's place asked, the
    // screen opened there (1:1 when there is no place), never once the screen has gone.
    void theTafsirUnderTheAyahsOpensAtThePagesPlace_data();
    void theTafsirUnderTheAyahsOpensAtThePagesPlace();
    void aPlaceAnsweredAfterTheScreenWentOpensNothing();
    // Without a dispatcher port the view is asked; an unmounted screen runs nothing.
    void theViewRunsTheDispatcherWithoutAPort();
};

void TestReaderMenuCommands::theMenuDispatches_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("overview") << "overview" << QStringList{"overview 1"};
    QTest::newRow("search") << "search" << QStringList{"cancelAutoHide", "search", "startAutoHide"};
    QTest::newRow("audio") << "audio" << QStringList{"cancelAutoHide", "downloads", "startAutoHide"};
    QTest::newRow("tasmee") << "tasmee" << QStringList{"cancelAutoHide", "recite", "startAutoHide"};
    // An id that is no command still holds and restarts the bars' 30 s.
    QTest::newRow("a submenu") << "content" << QStringList{"cancelAutoHide", "startAutoHide"};
    QTest::newRow("unknown") << "nothing" << QStringList{"cancelAutoHide", "startAutoHide"};
}

void TestReaderMenuCommands::theMenuDispatches()
{
    QFETCH(QString, id);
    QFETCH(QStringList, steps);
    MenuFixture f;
    f.commands->runMenuAction(id);
    QCOMPARE(f.steps, steps);
}

void TestReaderMenuCommands::theTafsirUnderTheAyahsOpensAtThePagesPlace_data()
{
    QTest::addColumn<bool>("hasPlace");
    QTest::addColumn<int>("surah");
    QTest::addColumn<int>("ayah");
    QTest::addColumn<QString>("opened");
    QTest::newRow("the page's place") << true << 2 << 6 << "tafsir 2:6";
    // The zeros go unused here, as hasPlace false gives nullopt. The next row passes a real pair
    // (0, 0), which must fall back to 1:1 as well.
    QTest::newRow("no place") << false << 0 << 0 << "tafsir 1:1";
    QTest::newRow("a place without numbers") << true << 0 << 0 << "tafsir 1:1";
}

void TestReaderMenuCommands::theTafsirUnderTheAyahsOpensAtThePagesPlace()
{
    QFETCH(bool, hasPlace);
    QFETCH(int, surah);
    QFETCH(int, ayah);
    QFETCH(QString, opened);
    MenuFixture f;
    f.place = hasPlace ? std::optional(std::pair(surah, ayah)) : std::nullopt;
    // Differs from the fixture's 3, so "place 4" shows that the page is read when the command
    // runs.
    f.page = 4;
    f.commands->runMenuAction(QStringLiteral("tafsir_under_ayahs"));
    MenuFixture::settle();
    QCOMPARE(f.steps, (QStringList{"pause", "place 4", opened}));
}

void TestReaderMenuCommands::aPlaceAnsweredAfterTheScreenWentOpensNothing()
{
    MenuFixture f;
    f.heldPlace = std::make_shared<QPromise<std::optional<std::pair<int, int>>>>();
    f.heldPlace->start();
    const QFuture<void> done = f.commands->openTafsirUnderAyahs();
    // Disposed between the question and the answer: 3:1 would otherwise be opened. The returned
    // future must still finish, so that nobody waiting on it hangs.
    f.commands->dispose();
    f.heldPlace->addResult(std::pair(3, 1));
    f.heldPlace->finish();
    QVERIFY(QTest::qWaitFor([&done] { return done.isFinished(); }, 2000));
    QCOMPARE(f.steps, (QStringList{"pause", "place 3"}));
}

void TestReaderMenuCommands::theViewRunsTheDispatcherWithoutAPort()
{
    QStringList steps;
    ReaderMenuCommands::Ports p;
    p.cancelAutoHide = [&steps] { steps << QStringLiteral("cancelAutoHide"); };
    p.startAutoHide = [&steps] { steps << QStringLiteral("startAutoHide"); };
    // The mounted, page and place ports are unset too: commands still run without the first, and
    // the tafsir request falls back to 1:1.
    ReaderMenuCommands commands(std::move(p));
    QSignalSpy asked(&commands, &ReaderMenuCommands::menuActionRequested);
    QSignalSpy tafsir(&commands, &ReaderMenuCommands::tafsirUnderAyahsRequested);
    // Sender and receiver share a thread, so this slot runs inside the emit and the id lands
    // between the cancel and the restart.
    connect(&commands, &ReaderMenuCommands::menuActionRequested, &commands, [&steps](const QString& id) { steps << id; });
    commands.runMenuAction(QStringLiteral("bookmarks"));
    QCOMPARE(steps, (QStringList{"cancelAutoHide", "bookmarks", "startAutoHide"}));
    QCOMPARE(asked.count(), 1);
    commands.runMenuAction(QStringLiteral("tafsir_under_ayahs"));
    QTRY_COMPARE(tafsir.count(), 1);
    QCOMPARE(tafsir.first(), (QVariantList{1, 1}));

    commands.dispose();
    commands.runMenuAction(QStringLiteral("search"));
    commands.runMenuAction(QStringLiteral("overview"));
    commands.reciteHere();
    // Still 1: the tafsir id went out on its own signal, and nothing after dispose() added a menu
    // request.
    QCOMPARE(asked.count(), 1);
}

QTEST_MAIN(TestReaderMenuCommands)
#include "tst_reader_menu_commands.moc"
