/*
 * Sends real key events into a small Qt Quick window and checks who ends up with each key. A press
 * meets the application-wide filter of WindowsShortcuts first; if that lets it go, it reaches the
 * focused item and climbs through the reader keys to a sink that swallows the rest. A fake reader,
 * registered with the shared DesktopReaderCommands, logs the calls it gets, and signal spies log
 * what the shell was asked to do. Further tests cover how the reader keys gain and give up focus,
 * and how keys of non-Latin layouts map to Latin ones.
 */
#include "features/quran_shell/desktop_commands/desktop_reader_commands.h"
#include "features/quran_shell/reader_keyboard_shortcuts.h"
#include "features/quran_shell/windows_shortcuts.h"

#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;

namespace {

// The views around the shell: keys nobody handled end here.
class KeySink : public QQuickItem
{
public:
    QList<int> reached;
    // Accepting ends the climb through the parents, so a key is logged once, in press order. An
    // empty list means that something closer to the focus, or the event filter, took the key.
    void keyPressEvent(QKeyEvent* e) override
    {
        reached << e->key();
        e->accept();
    }
};

struct Reader
{
    QStringList calls;
    // Read when dismiss runs, so a test may change it even after the handlers are registered.
    bool somethingOpen = false;
    // Read once, when handlers() runs, so it has to be set before the reader is registered.
    bool zooms = true;
    DesktopReaderHandlers handlers()
    {
        DesktopReaderHandlers h;
        // Left out, the three zoom handlers stay empty, and the rows for that case expect Ctrl+=,
        // Ctrl+- and Ctrl+0 to reach the sink.
        if (zooms) {
            h.zoomIn = [this] { calls << "zoomIn"; };
            h.zoomOut = [this] { calls << "zoomOut"; };
            h.zoomReset = [this] { calls << "zoomReset"; };
        }
        h.nextLeaf = [this] { calls << "next"; };
        h.previousLeaf = [this] { calls << "previous"; };
        // The result tells whether anything was closed. On false, Escape counts as unhandled and
        // travels on to the sink, although the call itself is still logged.
        h.dismiss = [this] {
            calls << "dismiss";
            return somethingOpen;
        };
        return h;
    }
};

// Shell: a key sink around the reader keys around a focused view that handles nothing.
struct Shell
{
    QQuickWindow window;
    KeySink* sink = new KeySink;
    ReaderKeyboardShortcuts* keys = new ReaderKeyboardShortcuts;
    QQuickItem* focused = new QQuickItem;
    // Its constructor installs the event filter on the application, so merely having this member
    // puts the Ctrl shortcuts in force for the life of the Shell.
    WindowsShortcuts ctrl;
    // The spies connect to ctrl as they are initialised, so they must be declared after it. They
    // are then also destroyed before it.
    QSignalSpy tabs{&ctrl, &WindowsShortcuts::tabRequested};
    QSignalSpy sidebar{&ctrl, &WindowsShortcuts::sidebarToggleRequested};
    QSignalSpy search{&ctrl, &WindowsShortcuts::searchRequested};

    Shell()
    {
        window.resize(200, 200);
        // The QObject parent settles ownership alone: the window's content item deletes all three.
        // Key travel depends on the visual parents set next.
        for (QQuickItem* item : std::initializer_list<QQuickItem*>{sink, keys, focused})
            item->setParent(window.contentItem());
        // An ignored key climbs visual parents, so this nesting gives the path focused, keys,
        // sink. With keys outside sink, unhandled keys would never be logged.
        sink->setParentItem(window.contentItem());
        keys->setParentItem(sink);
        focused->setParentItem(keys);
        focused->setFocus(true);
        keys->setFocus(true);
        window.show();
        window.requestActivate();
        // Activation comes from the window system some time after the request, and no item has
        // active focus until the window is active. A key sent earlier would have no focused item
        // to go to.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(focused->hasActiveFocus());
    }

    // Sends one key press as the system would; true when the window's views did not see it.
    void press(int key, Qt::KeyboardModifiers mods, bool autoRepeat = false)
    {
        // Sending to the window rather than to an item lets the application's event filter see the
        // key first, then the window hands it to its active focus item. The call returns after
        // delivery is complete, so tests can check results at once.
        QKeyEvent event(QEvent::KeyPress, key, mods, QString(), autoRepeat);
        QCoreApplication::sendEvent(&window, &event);
    }

    // Boils the three spies down to one word for the table. Tabs are looked at first, then
    // sidebar, then search, so with several signals only the first in that order shows. Tab
    // numbers are zero-based: a request for index 2 gives "tab2".
    QString shellRequest() const
    {
        if (!tabs.isEmpty())
            return QString("tab%1").arg(tabs.last().at(0).toInt());
        if (!sidebar.isEmpty())
            return "sidebar";
        if (!search.isEmpty())
            return "search";
        return {};
    }
};

const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
const Qt::KeyboardModifiers Keypad = Qt::KeypadModifier;

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies its rows. The
// reader registry is shared by the whole process, so each registration is kept in a local variable
// and ends with its test.
class TestShellShortcuts : public QObject
{
    Q_OBJECT

private slots:
    // Each key of both tables through a window, with the reader on screen, hidden behind
    // another tab, or absent. `travels` says whether the views around the shell saw the key.
    void eachKeyDoesWhatTheTableSays_data()
    {
        QTest::addColumn<int>("key");
        // Modifiers travel through the table as a plain int and are turned back into
        // Qt::KeyboardModifiers just before the press.
        QTest::addColumn<int>("mods");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<QString>("reader"); // "on", "hidden", "none", "unzoomable" (on, no zoom handlers)
        QTest::addColumn<bool>("somethingOpen");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("travels");
        const QStringList none;
        auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
        row("Ctrl+=") << int(Qt::Key_Equal) << int(Ctrl) << false << "on" << false << QStringList{"zoomIn"} << "" << false;
        row("Ctrl++") << int(Qt::Key_Plus) << int(Ctrl) << false << "on" << false << QStringList{"zoomIn"} << "" << false;
        // Shift turns "=" into "+" on many layouts, so the key arrives as Key_Plus with Shift
        // held. Zooming in has to accept that, while Ctrl+Shift+0 below must not zoom.
        row("Ctrl+Shift+=") << int(Qt::Key_Plus) << int(CtrlShift) << false << "on" << false << QStringList{"zoomIn"} << "" << false;
        row("Ctrl+keypad +") << int(Qt::Key_Plus) << int(Ctrl | Keypad) << false << "on" << false << QStringList{"zoomIn"} << "" << false;
        row("Ctrl+-") << int(Qt::Key_Minus) << int(Ctrl) << false << "on" << false << QStringList{"zoomOut"} << "" << false;
        row("Ctrl+Shift+-") << int(Qt::Key_Underscore) << int(CtrlShift) << false << "on" << false << QStringList{"zoomOut"} << "" << false;
        row("Ctrl+keypad -") << int(Qt::Key_Minus) << int(Ctrl | Keypad) << false << "on" << false << QStringList{"zoomOut"} << "" << false;
        row("Ctrl+0") << int(Qt::Key_0) << int(Ctrl) << false << "on" << false << QStringList{"zoomReset"} << "" << false;
        row("Ctrl+keypad 0") << int(Qt::Key_0) << int(Ctrl | Keypad) << false << "on" << false << QStringList{"zoomReset"} << "" << false;
        row("Ctrl+Shift+0 does nothing") << int(Qt::Key_0) << int(CtrlShift) << false << "on" << false << none << "" << true;
        // Auto-repeat is refused for every Ctrl shortcut, so the repeated press is not taken and
        // reaches the sink. A held Left, further down, does keep turning leaves.
        row("Ctrl+= held zooms once") << int(Qt::Key_Equal) << int(Ctrl) << true << "on" << false << none << "" << true;
        row("Ctrl+= on another tab") << int(Qt::Key_Equal) << int(Ctrl) << false << "hidden" << false << none << "" << true;
        row("Ctrl+- without a reader") << int(Qt::Key_Minus) << int(Ctrl) << false << "none" << false << none << "" << true;
        row("Ctrl+= without a zoom handler") << int(Qt::Key_Equal) << int(Ctrl) << false << "unzoomable" << false << none << "" << true;
        row("Ctrl+- without a zoom handler") << int(Qt::Key_Minus) << int(Ctrl) << false << "unzoomable" << false << none << "" << true;
        row("Ctrl+0 without a zoom handler") << int(Qt::Key_0) << int(Ctrl) << false << "unzoomable" << false << none << "" << true;
        row("Ctrl+F") << int(Qt::Key_F) << int(Ctrl) << false << "hidden" << false << none << "search" << false;
        row("Ctrl+Shift+F") << int(Qt::Key_F) << int(CtrlShift) << false << "on" << false << none << "" << true;
        row("Ctrl+B") << int(Qt::Key_B) << int(Ctrl) << false << "on" << false << none << "sidebar" << false;
        row("Ctrl+Shift+B") << int(Qt::Key_B) << int(CtrlShift) << false << "on" << false << none << "" << true;
        // Comma picks the last tab: with five tabs that is index 4, the same as Ctrl+5.
        row("Ctrl+,") << int(Qt::Key_Comma) << int(Ctrl) << false << "hidden" << false << none << "tab4" << false;
        row("Ctrl+1") << int(Qt::Key_1) << int(Ctrl) << false << "hidden" << false << none << "tab0" << false;
        row("Ctrl+2") << int(Qt::Key_2) << int(Ctrl) << false << "on" << false << none << "tab1" << false;
        row("Ctrl+3") << int(Qt::Key_3) << int(Ctrl) << false << "on" << false << none << "tab2" << false;
        row("Ctrl+4") << int(Qt::Key_4) << int(Ctrl) << false << "on" << false << none << "tab3" << false;
        row("Ctrl+5") << int(Qt::Key_5) << int(Ctrl) << false << "none" << false << none << "tab4" << false;
        // Key 6 stands for index 5, which is outside 0 to 4, so the press is left alone.
        row("Ctrl+6 with five tabs") << int(Qt::Key_6) << int(Ctrl) << false << "on" << false << none << "" << true;
        // Keypad digits 1 to 9 select no tab, though keypad 0 does reset the zoom.
        row("Ctrl+keypad 1") << int(Qt::Key_1) << int(Ctrl | Keypad) << false << "on" << false << none << "" << true;
        row("Ctrl+Alt+1") << int(Qt::Key_1) << int(Ctrl | Qt::AltModifier) << false << "on" << false << none << "" << true;
        row("Ctrl+Meta+F") << int(Qt::Key_F) << int(Ctrl | Qt::MetaModifier) << false << "on" << false << none << "" << true;
        row("Ctrl+Left is no key at all") << int(Qt::Key_Left) << int(Ctrl) << false << "on" << false << none << "" << true;
        row("Left") << int(Qt::Key_Left) << 0 << false << "on" << false << QStringList{"next"} << "" << false;
        row("Left held keeps turning") << int(Qt::Key_Left) << 0 << true << "on" << false << QStringList{"next"} << "" << false;
        row("Right") << int(Qt::Key_Right) << 0 << false << "on" << false << QStringList{"previous"} << "" << false;
        row("Page Down") << int(Qt::Key_PageDown) << 0 << false << "on" << false << QStringList{"next"} << "" << false;
        row("Page Down, keypad") << int(Qt::Key_PageDown) << int(Keypad) << false << "on" << false << QStringList{"next"} << "" << false;
        row("Page Up") << int(Qt::Key_PageUp) << 0 << false << "on" << false << QStringList{"previous"} << "" << false;
        row("Space") << int(Qt::Key_Space) << 0 << false << "on" << false << QStringList{"next"} << "" << false;
        row("Shift+Space") << int(Qt::Key_Space) << int(Qt::ShiftModifier) << false << "on" << false << QStringList{"previous"} << "" << false;
        row("Shift+Left") << int(Qt::Key_Left) << int(Qt::ShiftModifier) << false << "on" << false << none << "" << true;
        // The turning key is swallowed even with nobody to turn, unlike Escape and the zoom keys,
        // which travel on when no reader is there.
        row("Left without a reader is still taken") << int(Qt::Key_Left) << 0 << false << "none" << false << none << "" << false;
        row("Escape with a tray open") << int(Qt::Key_Escape) << 0 << false << "on" << true << QStringList{"dismiss"} << "" << false;
        row("Escape with nothing open") << int(Qt::Key_Escape) << 0 << false << "on" << false << QStringList{"dismiss"} << "" << true;
        row("Escape without a reader") << int(Qt::Key_Escape) << 0 << false << "none" << false << none << "" << true;
    }
    void eachKeyDoesWhatTheTableSays()
    {
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(bool, repeat);
        QFETCH(QString, reader);
        QFETCH(bool, somethingOpen);
        QFETCH(QStringList, calls);
        QFETCH(QString, request);
        QFETCH(bool, travels);

        Shell shell;
        Reader fake;
        fake.somethingOpen = somethingOpen;
        // Must come before handlers() is called below, which decides then whether to fill in the
        // zoom handlers.
        fake.zooms = reader != "unzoomable";
        // Declared after fake so that it is destroyed first, while the object its handlers point
        // at still exists. For "none" it stays null and nothing is registered.
        std::unique_ptr<DesktopCommandRegistration> reg;
        if (reader != "none") {
            reg = DesktopReaderCommands::instance().registerReader(fake.handlers());
            reg->setInView(reader != "hidden");
        }
        shell.press(key, Qt::KeyboardModifiers(mods), repeat);
        QCOMPARE(fake.calls, calls);
        QCOMPARE(shell.shellRequest(), request);
        // Any key in the sink means that neither the Ctrl filter nor the reader keys took the
        // press.
        QCOMPARE(!shell.sink->reached.isEmpty(), travels);
    }

    void readerKeysAreOffOutsideTheMushafTab()
    {
        Shell shell;
        Reader fake;
        auto reg = DesktopReaderCommands::instance().registerReader(fake.handlers());
        // Switches off the reader keys alone. The reader stays registered, so an empty call log
        // shows that the keys were never turned into commands.
        shell.keys->setBindingsEnabled(false);
        shell.press(Qt::Key_Left, {});
        shell.press(Qt::Key_Space, {});
        QVERIFY(fake.calls.isEmpty());
        QCOMPARE(shell.sink->reached, QList<int>({Qt::Key_Left, Qt::Key_Space}));
        // The Ctrl shortcuts work on every tab.
        shell.press(Qt::Key_3, Ctrl);
        QCOMPARE(shell.shellRequest(), QString("tab2"));
    }

    void ctrlShortcutsWinEvenOverAFocusedTextField()
    {
        Shell shell;
        // A text field takes every key it sees; the shortcut is decided before it.
        class Field : public QQuickItem
        {
        public:
            int seen = 0;
            void keyPressEvent(QKeyEvent* e) override
            {
                ++seen;
                e->accept();
            }
        };
        auto* field = new Field;
        // The QObject parent makes the shell's window own the field; the visual parent on the next
        // line places it inside the shell's key path.
        field->setParent(shell.focused);
        field->setParentItem(shell.focused);
        field->forceActiveFocus();
        shell.press(Qt::Key_F, Ctrl);
        QCOMPARE(shell.shellRequest(), QString("search"));
        // Zero shows that the filter stopped the press before the window could hand it to the
        // focused field.
        QCOMPARE(field->seen, 0);
        // Ctrl+A matches no shortcut, so it goes through. This also proves that the field really
        // had the focus, without which the zero above would mean nothing.
        shell.press(Qt::Key_A, Ctrl);
        QCOMPARE(field->seen, 1);
    }

    void backOnTheMushafTabTheKeysTakeFocusUnlessARouteCoversTheShell()
    {
        Shell shell;
        auto* elsewhere = new QQuickItem(shell.window.contentItem());
        shell.keys->setBindingsEnabled(false);
        elsewhere->forceActiveFocus();
        QVERIFY(!shell.keys->hasActiveFocus());

        shell.keys->setRouteCurrent(false);
        shell.keys->setBindingsEnabled(true);
        // Focus is taken with a delay, so the test has to let events run for a while before it can
        // tell that nothing happened.
        QTest::qWait(150);
        QVERIFY(!shell.keys->hasActiveFocus());

        shell.keys->setBindingsEnabled(false);
        shell.keys->setRouteCurrent(true);
        shell.keys->setBindingsEnabled(true);
        // No events have run since the call above, so focus must not have moved yet. The retry on
        // the next line runs the event loop and lets it arrive.
        QVERIFY(!shell.keys->hasActiveFocus());
        QTRY_VERIFY(shell.keys->hasActiveFocus());
    }

    // The reader keys under a focus scope that nobody gave focus (a route that replaced
    // another): they hold the focus whenever it rests on no view or on a scope above them,
    // never taking it from a view that holds it.
    void theKeysHoldTheFocusTheWindowLeavesUnheld()
    {
        QQuickWindow window;
        window.resize(200, 200);
        auto* route = new QQuickItem(window.contentItem());
        // Focus inside a scope becomes active only when the scope itself has it. Nothing here
        // gives route the focus, so the keys must obtain it by themselves.
        route->setFlag(QQuickItem::ItemIsFocusScope);
        auto* field = new QQuickItem(window.contentItem());
        field->setFlag(QQuickItem::ItemIsFocusScope);
        auto* keys = new ReaderKeyboardShortcuts;
        keys->setParent(route);
        keys->setParentItem(route);
        Reader fake;
        auto reg = DesktopReaderCommands::instance().registerReader(fake.handlers());
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(keys->hasActiveFocus());
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, {});
        QCoreApplication::sendEvent(&window, &left);
        QCOMPARE(fake.calls, QStringList{"next"});

        // A text field that takes the focus keeps it.
        field->forceActiveFocus();
        QTest::qWait(100);
        QVERIFY(field->hasActiveFocus());
        QVERIFY(!keys->hasActiveFocus());
        // The field is hidden (a sheet closes), which leaves it the focus: the keys take it.
        field->setVisible(false);
        QTRY_VERIFY(keys->hasActiveFocus());

        // Not while another route covers the shell; as soon as it is gone.
        keys->setRouteCurrent(false);
        // An item must be visible to be given the focus, so the field is shown, focused and hidden
        // again to repeat the earlier situation, this time with the route covered.
        field->setVisible(true);
        field->forceActiveFocus();
        field->setVisible(false);
        QTest::qWait(100);
        QVERIFY(!keys->hasActiveFocus());
        // No focus change happens here other than the route becoming current, so that call alone
        // must make the keys take the focus.
        keys->setRouteCurrent(true);
        QTRY_VERIFY(keys->hasActiveFocus());
    }

    void latinKeysUnderAnotherLayout_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("virtualKey");
        QTest::addColumn<int>("latin");
        QTest::newRow("Latin key as it is") << int(Qt::Key_F) << 0x46 << int(Qt::Key_F);
        // 0x0628 lies beyond the ASCII range, so the virtual key decides: 0x46 is the code of "F"
        // and equals Qt::Key_F.
        QTest::newRow("Arabic letter on the F key") << 0x0628 << 0x46 << int(Qt::Key_F);
        QTest::newRow("Arabic comma key") << 0x0648 << 0xBC << int(Qt::Key_Comma);
        QTest::newRow("equals key") << 0x0635 << 0xBB << int(Qt::Key_Equal);
        // Without a virtual key there is nothing to translate from, and the key comes back
        // unchanged.
        QTest::newRow("no virtual key") << 0x0628 << 0 << 0x0628;
    }
    void latinKeysUnderAnotherLayout()
    {
        QFETCH(int, key);
        QFETCH(int, virtualKey);
        QFETCH(int, latin);
        QCOMPARE(latinShortcutKey(key, quint32(virtualKey)), latin);
    }
};

// Supplies main() with an application object, which must exist before a Shell installs its event
// filter. The moc include after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestShellShortcuts)
#include "tst_shell_shortcuts.moc"
