import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme
import Qirfa.Settings
import Qirfa.QuranShell
import Qirfa.SettingsScreens

// The help screen: eleven topics with their desktop bodies (thirteen in the phone layout),
// the tour card going back to the first route before it asks for the reader's tour, the
// contact card, and screenshots in light and dark.
TestCase {
    id: test
    name: "HelpScreen"
    when: windowShown
    visible: true
    width: 900
    height: 1100

    Component { id: helpComponent; AppHelpScreen { width: test.width; height: test.height } }

    SignalSpy { id: popToFirst; target: ShellNavigation; signalName: "popToFirstRequested" }
    SignalSpy { id: pushes; target: ShellNavigation; signalName: "screenRequested" }

    function findAll(item, name, out) {
        if (!item)
            return out
        if (item.objectName === name && item.visible)
            out.push(item)
        for (let i = 0; i < item.children.length; ++i)
            findAll(item.children[i], name, out)
        return out
    }

    function test_topicsFollowTheLayout() {
        const screen = createTemporaryObject(helpComponent, test)
        TestFrames.render(screen)
        const topics = findAll(screen, "help-topic", [])
        const desktop = screen.model.desktop
        compare(topics.length, desktop ? 11 : 13)
        const first = findAll(topics[0], "help-body", [])[0]
        verify(first.text.startsWith(desktop ? "انتقل بين الصفحات بالسهمين" : "اسحب الصفحة جانبًا"))
        verify(screen.LayoutMirroring.enabled)
    }

    function test_tourCardClosesTheRoutesAboveFirst() {
        const screen = createTemporaryObject(helpComponent, test)
        TestFrames.render(screen)
        popToFirst.clear()
        let order = []
        const pops = () => order.push("pop")
        ShellNavigation.popToFirstRequested.connect(pops)
        const tours = shots.tourRequests
        shots.tourRequested.connect(function onTour() { order.push("tour"); shots.tourRequested.disconnect(onTour) })
        mouseClick(findAll(screen, "help-tour", [])[0])
        ShellNavigation.popToFirstRequested.disconnect(pops)
        compare(popToFirst.count, 1)
        compare(shots.tourRequests, tours + 1)
        compare(order, ["pop", "tour"])
    }

    function test_contactCardOpensSupport() {
        const screen = createTemporaryObject(helpComponent, test)
        pushes.clear()
        const card = findAll(screen, "help-contact", [])[0]
        screen.flickable.contentY = screen.flickable.contentHeight - screen.flickable.height
        TestFrames.render(screen)
        mouseClick(card)
        // The chat is pushed once its controller is there.
        tryCompare(pushes, "count", 1)
    }

    function test_screenshots_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_screenshots(data) {
        SettingsController.setThemeMode(data.dark ? "dark" : "light")
        shots.useDark(data.dark)
        const screen = createTemporaryObject(helpComponent, test)
        wait(200)
        TestFrames.render(screen)
        if (shots.dir.length > 0)
            grabImage(screen).save(shots.dir + "/help-" + data.tag + ".png")
        SettingsController.setThemeMode("light")
        shots.useDark(false)
    }
}
