/*
 * Checks the command registry with fake readers that log every call by name, so a test can compare
 * the log with the list it expects. The registry is one object for the whole process, so each test
 * has to withdraw its readers before the next begins; the handles do this as they go out of scope.
 * Frames are either marked by hand with FramePhase::Scope or produced by a real window that
 * polishes an item. Signal spies count how often listeners would have been told.
 */
#include "features/quran_shell/desktop_commands/desktop_reader_commands.h"
#include "features/quran_shell/desktop_commands/frame_phase.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;

namespace {

// Counts what reached one reader.
struct FakeReader
{
    QStringList calls;
    bool dismissResult = false;
    bool withStepAyah = true;
    ReaderAutoScrollStatusValue status;

    // The handlers capture this, so the fake must outlive its registration. Declaring the reader
    // before its handle ensures it, as locals and members are destroyed in reverse order.
    DesktopReaderHandlers handlers()
    {
        DesktopReaderHandlers h;
        h.zoomIn = [this] { calls << "zoomIn"; };
        h.zoomOut = [this] { calls << "zoomOut"; };
        h.zoomReset = [this] { calls << "zoomReset"; };
        h.nextLeaf = [this] { calls << "next"; };
        h.previousLeaf = [this] { calls << "previous"; };
        h.playCurrentSurah = [this] { calls << "play"; return QtFuture::makeReadyFuture(); };
        h.openAudioDownloads = [this] { calls << "downloads"; return QtFuture::makeReadyFuture(); };
        h.openReaderSettings = [this] { calls << "settings"; return QtFuture::makeReadyFuture(); };
        h.dismiss = [this] { calls << "dismiss"; return dismissResult; };
        h.toggleAutoScroll = [this] { calls << "autoScroll"; };
        h.changeAutoScrollLevel = [this](int step) { calls << QString("level%1").arg(step); };
        h.autoScrollStatus = &status;
        // Leaving the member empty imitates a reader that cannot step through ayahs.
        if (withStepAyah)
            h.stepAyah = [this](int ayahs) { calls << QString("ayah%1").arg(ayahs); };
        return h;
    }
};

// Runs every command once, in a fixed order.
void runAll(DesktopReaderCommands& r)
{
    r.zoomIn();
    r.zoomOut();
    r.zoomReset();
    r.nextLeaf();
    r.previousLeaf();
    r.dismiss();
    r.toggleAutoScroll();
    r.changeAutoScrollLevel(-1);
    r.playCurrentSurah();
    r.openAudioDownloads();
    r.openReaderSettings();
    r.stepAyah(2);
}

// Follows the order of runAll(), with its arguments in the names: step -1 logs "level-1" and 2
// ayahs log "ayah2". A change there needs the same change here.
const QStringList kAll{"zoomIn", "zoomOut", "zoomReset", "next", "previous", "dismiss", "autoScroll",
                       "level-1", "play", "downloads", "settings", "ayah2"};
// What is left of kAll without the zoom, leaf and dismiss commands, which need the reader on
// screen.
const QStringList kOffScreen{"autoScroll", "level-1", "play", "downloads", "settings", "ayah2"};

// Registers two readers from inside the window's frame, as a view built during polish would.
class RegistersWhilePolished : public QQuickItem
{
public:
    FakeReader a, b;
    std::unique_ptr<DesktopCommandRegistration> ra, rb;
    bool sawMidFrame = false;
    // Starts at -1 so that a polish that never ran cannot pass for zero notifications.
    int notificationsDuringFrame = -1;
    QSignalSpy* spy = nullptr;

    // Called by the window while it polishes its items. The spy is read after both registrations
    // and still inside the frame, so a signal sent too early would show in the count.
    void updatePolish() override
    {
        sawMidFrame = FramePhase::instance().midFrame();
        ra = DesktopReaderCommands::instance().registerReader(a.handlers());
        rb = DesktopReaderCommands::instance().registerReader(b.handlers());
        notificationsDuringFrame = int(spy->count());
    }
};

} // namespace

class TestDesktopReaderCommands : public QObject
{
    Q_OBJECT

private slots:
    // Relies on an empty registry. The three sheet commands must answer nullopt here, not a
    // finished future, and the void commands must simply do nothing.
    void withoutReaderNothingIsReached()
    {
        auto& r = DesktopReaderCommands::instance();
        QVERIFY(!r.hasReader());
        QVERIFY(!r.readerInView());
        QVERIFY(r.autoScroll() == nullptr);
        QVERIFY(!r.dismiss());
        QVERIFY(!r.stepAyah(1));
        QVERIFY(!r.playCurrentSurah().has_value());
        QVERIFY(!r.openAudioDownloads().has_value());
        QVERIFY(!r.openReaderSettings().has_value());
        runAll(r);
    }

    void commandsReachTheReaderByItsScreenState_data()
    {
        QTest::addColumn<bool>("inView");
        QTest::addColumn<QStringList>("reached");
        QTest::newRow("on screen") << true << kAll;
        QTest::newRow("hidden behind another tab") << false << kOffScreen;
    }
    void commandsReachTheReaderByItsScreenState()
    {
        QFETCH(bool, inView);
        QFETCH(QStringList, reached);
        auto& r = DesktopReaderCommands::instance();
        FakeReader reader;
        auto reg = r.registerReader(reader.handlers());
        // For the "on screen" row this changes nothing, since a new registration already counts as
        // in view.
        reg->setInView(inView);
        QVERIFY(r.hasReader());
        QCOMPARE(r.readerInView(), inView);
        // The status is published for a hidden reader as well, because autoScroll() does not ask
        // whether it is in view.
        QCOMPARE(r.autoScroll(), &reader.status);
        runAll(r);
        QCOMPARE(reader.calls, reached);
    }

    void dismissReportsWhetherSomethingClosed()
    {
        auto& r = DesktopReaderCommands::instance();
        FakeReader reader;
        auto reg = r.registerReader(reader.handlers());
        QVERIFY(!r.dismiss());
        reader.dismissResult = true;
        QVERIFY(r.dismiss());
        reg->setInView(false);
        QVERIFY(!r.dismiss());
        // Three calls but two entries: the last came while the reader was hidden and never reached
        // its handler.
        QCOMPARE(reader.calls, QStringList({"dismiss", "dismiss"}));
    }

    void theNewestReaderIsActiveUntilItLeaves()
    {
        auto& r = DesktopReaderCommands::instance();
        FakeReader older, newer;
        auto oldReg = r.registerReader(older.handlers());
        // Hidden before the newer one registers, to show that the mark belongs to this
        // registration and is kept while another reader is active.
        oldReg->setInView(false);
        auto newReg = r.registerReader(newer.handlers());
        r.nextLeaf();
        QCOMPARE(newer.calls, QStringList{"next"});
        QVERIFY(older.calls.isEmpty());

        newReg->dispose();
        // The older one is active again, as hidden as it was.
        QVERIFY(!r.readerInView());
        // The command is dropped, because the active reader is the hidden older one.
        r.nextLeaf();
        QVERIFY(older.calls.isEmpty());
        oldReg->setInView(true);
        r.nextLeaf();
        QCOMPARE(older.calls, QStringList{"next"});
        QCOMPARE(newer.calls, QStringList{"next"});
    }

    // A reader is registered here, so the false comes from the missing handler and not from an
    // empty registry.
    void stepAyahNeedsItsHandler()
    {
        auto& r = DesktopReaderCommands::instance();
        FakeReader reader;
        reader.withStepAyah = false;
        auto reg = r.registerReader(reader.handlers());
        QVERIFY(!r.stepAyah(1));
        QVERIFY(reader.calls.isEmpty());
    }

    // The count goes to 1 for registering, 2 for the first hide and 3 for the first dispose. Each
    // repeated call leaves it where it was.
    void unchangedStateNotifiesNobody()
    {
        auto& r = DesktopReaderCommands::instance();
        FakeReader reader;
        QSignalSpy spy(&r, &DesktopReaderCommands::changed);
        auto reg = r.registerReader(reader.handlers());
        QCOMPARE(spy.count(), 1);
        reg->setInView(true);
        QCOMPARE(spy.count(), 1);
        reg->setInView(false);
        reg->setInView(false);
        QCOMPARE(spy.count(), 2);
        reg->dispose();
        reg->dispose();
        QCOMPARE(spy.count(), 3);
        // A disposed handle stays inert.
        reg->setInView(true);
        QCOMPARE(spy.count(), 3);
        QVERIFY(!r.hasReader());
    }

    void changesDuringAFrameNotifyOnceAfterIt()
    {
        auto& r = DesktopReaderCommands::instance();
        QSignalSpy spy(&r, &DesktopReaderCommands::changed);
        FakeReader a, b;
        std::unique_ptr<DesktopCommandRegistration> ra, rb;
        {
            // Raises the frame depth until the closing brace. Its destructor runs the held
            // callback directly, so the count is already 1 on the next line without any event
            // loop.
            FramePhase::Scope frame;
            ra = r.registerReader(a.handlers());
            rb = r.registerReader(b.handlers());
            rb->setInView(false);
            QCOMPARE(spy.count(), 0);
        }
        QCOMPARE(spy.count(), 1);
        // Outside a frame each withdrawal is announced at once, so the two resets give two
        // separate signals.
        ra.reset();
        QCOMPARE(spy.count(), 2);
        rb.reset();
        QCOMPARE(spy.count(), 3);
    }

    // The first frame can reach the window as an expose and later ones as update requests; the two
    // rows try both moments.
    void registeringWhileTheWindowPolishesWaitsForTheFrameToEnd_data()
    {
        QTest::addColumn<bool>("firstFrame");
        QTest::newRow("first frame") << true;
        QTest::newRow("later frame") << false;
    }
    void registeringWhileTheWindowPolishesWaitsForTheFrameToEnd()
    {
        QFETCH(bool, firstFrame);
        auto& r = DesktopReaderCommands::instance();
        QSignalSpy spy(&r, &DesktopReaderCommands::changed);
        QQuickWindow window;
        window.resize(100, 100);
        auto* item = new RegistersWhilePolished;
        // The QObject parent owns the item and deletes it with the window; setParentItem() below
        // is what puts it into the scene so that it gets polished.
        item->setParent(window.contentItem());
        // Must be set before the item can be polished, since updatePolish() dereferences it.
        item->spy = &spy;
        item->setParentItem(window.contentItem());
        if (firstFrame)
            item->polish();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (!firstFrame) {
            // Lets the opening frames pass, so that polish() has to bring about a new frame.
            QTest::qWait(50);
            item->polish();
        }
        QTRY_VERIFY(item->ra != nullptr);
        QVERIFY(item->sawMidFrame);
        QCOMPARE(item->notificationsDuringFrame, 0);
        // The end of a real frame is queued to the event loop, so the signal has to be waited for,
        // unlike with a Scope.
        QTRY_COMPARE(spy.count(), 1);
        // Gives a second, unwanted signal time to arrive before the count is checked again.
        QTest::qWait(50);
        QCOMPARE(spy.count(), 1);
        item->ra.reset();
        item->rb.reset();
    }

    void autoScrollStatusNotifiesOnlyOnChange()
    {
        ReaderAutoScrollStatusValue value;
        QSignalSpy spy(&value, &ReaderAutoScrollStatusValue::changed);
        QCOMPARE(value.status(), (ReaderAutoScrollStatus{false, 8}));
        // Equal to the default value, so no signal may follow. The two calls after it change one
        // field each and give one signal each.
        value.setStatus({false, 8});
        QCOMPARE(spy.count(), 0);
        value.setStatus({true, 8});
        value.setStatus({true, 9});
        QCOMPARE(spy.count(), 2);
        QVERIFY(value.running());
        QCOMPARE(value.level(), 9);
    }

    void flagsStartFalseAndNotifyOnChange()
    {
        auto& flags = DesktopReaderFlags::instance();
        QVERIFY(!flags.sidebarShowsReading());
        QVERIFY(!flags.selectionActive());
        QSignalSpy reading(&flags, &DesktopReaderFlags::sidebarShowsReadingChanged);
        QSignalSpy selection(&flags, &DesktopReaderFlags::selectionActiveChanged);
        flags.setSidebarShowsReading(false);
        flags.setSelectionActive(true);
        flags.setSelectionActive(true);
        QCOMPARE(reading.count(), 0);
        QCOMPARE(selection.count(), 1);
        // The flags live as long as the process, so the one that was raised is put back to its
        // starting value.
        flags.setSelectionActive(false);
    }
};

// Creates the application object before the first test. FramePhase needs it, because its
// constructor installs the event filter on the application and real frames are noticed through
// that filter.
QTEST_MAIN(TestDesktopReaderCommands)
#include "tst_desktop_reader_commands.moc"
