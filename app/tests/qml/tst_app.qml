import QtQuick
import QtTest
import Qirfa.App
import Qirfa.Kit

TestCase {
    id: testCase
    name: "RootViewAndSplash"
    when: windowShown
    visible: true
    width: 800
    height: 600

    function init() {
        appHooks.resetPreferences()
        appHooks.resetNavigator()
    }

    Component {
        id: splash
        SplashScreen { width: 800; height: 600 }
    }

    function test_aFirstRunOpensOnboardingAfterASecond() {
        const screen = createTemporaryObject(splash, testCase)
        wait(600)
        compare(AppNavigator.current, "")
        tryCompare(AppNavigator, "current", "/onboarding", 3000)
        compare(AppNavigator.depth, 1)
        verify(screen.controller.finished)
        // The fade-in ran after the first frame.
        tryCompare(screen, "fade", 1)
        compare(screen.grow, 1)
    }

    function test_theMarkerCountsAsDoneAndIsRemembered() {
        appHooks.createMarker()
        createTemporaryObject(splash, testCase)
        tryCompare(AppNavigator, "current", "/", 3000)
        compare(appHooks.boolValue("onboarding_complete"), true)
    }

    function test_theStoredFlagOpensTheShell() {
        appHooks.setBool("onboarding_complete", true)
        createTemporaryObject(splash, testCase)
        tryCompare(AppNavigator, "current", "/", 3000)
    }

    function test_warmsTheLastPageRead_data() {
        return [
            {tag: "absent", stored: -1, page: 1, asset: "assets/images/mushaf_libya/pages_svgz/001.svgz"},
            {tag: "zero", stored: 0, page: 1, asset: "assets/images/mushaf_libya/pages_svgz/001.svgz"},
            {tag: "past the end", stored: 900, page: 602, asset: "assets/images/mushaf_libya/pages_svgz/602.svgz"},
            {tag: "seven", stored: 7, page: 7, asset: "assets/images/mushaf_libya/pages_svgz/007.svgz"},
        ]
    }
    function test_warmsTheLastPageRead(data) {
        appHooks.noteWarmed(0, "")
        if (data.stored >= 0)
            appHooks.setInt("quran_last_page", data.stored)
        createTemporaryObject(splash, testCase)
        tryCompare(appHooks, "warmedPage", data.page, 3000)
        compare(appHooks.warmedAsset(), data.asset)
    }

    function test_aSplashRemovedEarlyNavigatesNowhere() {
        const screen = createTemporaryObject(splash, testCase)
        screen.destroy()
        wait(1500)
        compare(AppNavigator.depth, 0)
    }

    Component {
        id: rootView
        QirfaApp { width: 800; height: 600; visible: true }
    }

    Component {
        id: detailScreen
        Item { property string title }
    }
    Component {
        id: taggedFirst
        Item { Rectangle { x: 20; y: 20; width: 40; height: 40; SharedElement.tag: "route-flight" } }
    }
    Component {
        id: taggedSecond
        Item { Rectangle { x: 200; y: 300; width: 80; height: 80; SharedElement.tag: "route-flight" } }
    }
    function flightsOn(layer) {
        const found = []
        for (let i = 0; i < layer.children.length; ++i) {
            if (layer.children[i].objectName === "sharedElementFlight")
                found.push(layer.children[i])
        }
        return found
    }
    Component {
        id: sheetBody
        Rectangle { objectName: "sheetBody"; implicitHeight: 300; color: "white" }
    }

    function test_zz_rootViewFrameAndRoutes() {
        appHooks.holdSplash()
        const window = createTemporaryObject(rootView, testCase)
        compare(window.title, "مصحف الصدفية")
        verify(window.rightToLeft)
        compare(window.appState.textScale, 1)
        compare(window.appState.supportedLanguages, ["ar", "en"])
        compare(AppNavigator.current, "/splash")
        const stack = window.routeStack.stack
        compare(stack.depth, 1)

        // The search: its screen from its room, the route's arguments set on it, the field
        // focused; Escape leaves.
        verify(AppNavigator.pushNamed("/quran/search", { returnToReader: true }))
        tryCompare(stack, "busy", false)
        compare(stack.depth, 2)
        compare(stack.currentItem.objectName, "quranSearchScreen")
        verify(stack.currentItem.returnToReader)
        compare(AppNavigator.transitionOf("/quran/search").kind, "none")
        tryVerify(() => stack.currentItem.field.activeFocus)
        keyClick(Qt.Key_Escape)
        tryCompare(stack, "busy", false)
        compare(stack.depth, 1)
        // Without arguments it goes back to the reader by replacing its route.
        verify(AppNavigator.pushNamed("/quran/search"))
        tryCompare(stack, "busy", false)
        verify(!stack.currentItem.returnToReader)
        mouseClick(findChild(stack.currentItem, "closeSearch"))
        tryCompare(stack, "busy", false)
        compare(stack.depth, 1)

        // A voice's page: one prefix route, its rest handed to the screen as the reciter id.
        verify(AppNavigator.pushNamed("/quran/reciters/qaloon_test"))
        tryCompare(stack, "busy", false)
        compare(stack.depth, 2)
        compare(stack.currentItem.objectName, "reciterDetailScreen")
        compare(stack.currentItem.reciterId, "qaloon_test")
        compare(AppNavigator.current, "/quran/reciters/qaloon_test")
        compare(AppNavigator.transitionOf("/quran/reciters/qaloon_test").kind, "slide")
        verify(AppNavigator.pop())
        tryCompare(stack, "busy", false)
        verify(!AppNavigator.pushNamed("/quran/reciters/"))
        verify(!AppNavigator.pushNamed("/quran/reciters/a/b"))
        compare(stack.depth, 1)

        // A screen without a route of its own, pushed by the screen on top.
        verify(AppNavigator.pushScreen(detailScreen, {title: "detail"}))
        tryCompare(stack, "busy", false)
        compare(stack.depth, 2)
        compare(stack.currentItem.title, "detail")
        compare(AppNavigator.depth, 2)
        compare(AppNavigator.current, "")
        compare(AppNavigator.transitionOf("").kind, "slide")
        verify(AppNavigator.pop())
        tryCompare(stack, "busy", false)
        compare(stack.depth, 1)
        compare(AppNavigator.current, "/splash")
        // Its own back button pops the page stack without asking: the names follow it down.
        verify(AppNavigator.pushScreen(detailScreen, {title: "back"}))
        tryCompare(stack, "busy", false)
        verify(Kit.back(stack.currentItem))
        tryCompare(stack, "busy", false)
        compare(stack.depth, 1)
        compare(AppNavigator.depth, 1)
        compare(AppNavigator.current, "/splash")
        verify(!Kit.back(stack.currentItem))

        // An element tagged alike on both pages flies between them on a push and on the pop.
        verify(AppNavigator.pushScreen(taggedFirst))
        tryCompare(stack, "busy", false)
        SharedElements.holdAt = 0.5
        verify(AppNavigator.pushScreen(taggedSecond))
        const layer = KitWindow.layer(stack)
        tryVerify(() => flightsOn(layer).length === 1 && flightsOn(layer)[0].visible)
        let flight = flightsOn(layer)[0]
        compare(flight.to, stack.mapToItem(layer, 200, 300, 80, 80))
        flight.land()
        tryCompare(stack, "busy", false)
        verify(AppNavigator.pop())
        tryVerify(() => flightsOn(layer).length === 1 && flightsOn(layer)[0].visible)
        flight = flightsOn(layer)[0]
        compare(flight.to, stack.mapToItem(layer, 20, 20, 40, 40))
        flight.land()
        SharedElements.holdAt = -1
        tryCompare(stack, "busy", false)
        verify(AppNavigator.pop())
        tryCompare(stack, "busy", false)
        compare(stack.depth, 1)

        // Back over screens to a named route; none of them below: to the first.
        verify(AppNavigator.pushScreen(detailScreen, {title: "one"}))
        verify(AppNavigator.pushScreen(detailScreen, {title: "two"}))
        tryCompare(stack, "busy", false)
        compare(stack.depth, 3)
        verify(AppNavigator.popUntil(["/quran/mushaf", "/"]))
        tryCompare(stack, "busy", false)
        compare(stack.depth, 1)
        compare(AppNavigator.depth, 1)
        verify(!AppNavigator.popUntil(["/quran/mushaf", "/"]))

        // Unknown names are refused.
        verify(!AppNavigator.pushNamed("/nowhere"))
        compare(stack.depth, 1)

        // A screen pushed while a sheet is open shows above the sheet, in a route of its own;
        // Escape returns to the sheet, and a second screen stacks above the first.
        let sheetClosed = false
        Kit.showAdaptiveSheet(stack, 0.5, { builder: sheetBody }).then(() => { sheetClosed = true })
        tryVerify(() => KitWindow.routeCount() === 1)
        const sheetRoute = KitWindow.topRoute()
        verify(AppNavigator.pushNamed("/quran/reciters/qaloon_test"))
        compare(stack.depth, 1)
        compare(KitWindow.routeCount(), 2)
        verify(KitWindow.topRoute() !== sheetRoute)
        const raised = window.routeStack.currentScreen
        compare(raised.objectName, "reciterDetailScreen")
        compare(raised.reciterId, "qaloon_test")
        compare(AppNavigator.current, "/quran/reciters/qaloon_test")
        tryCompare(KitWindow.topRoute(), "progress", 1)
        // Drawn over the sheet: the screen covers the window from the overlay.
        const corner = raised.mapToItem(null, 0, 0)
        compare(corner.x, 0)
        compare(raised.width, window.width)
        verify(AppNavigator.pushScreen(detailScreen, { title: "above" }))
        compare(KitWindow.routeCount(), 3)
        compare(window.routeStack.currentScreen.title, "above")
        keyClick(Qt.Key_Escape)
        tryVerify(() => KitWindow.routeCount() === 2)
        compare(AppNavigator.current, "/quran/reciters/qaloon_test")
        compare(window.routeStack.currentScreen, raised)
        const raisedRoute = KitWindow.topRoute()
        raised.back()
        tryVerify(() => KitWindow.routeCount() === 1)
        compare(KitWindow.topRoute(), sheetRoute)
        compare(AppNavigator.current, "/splash")
        compare(AppNavigator.depth, 1)
        compare(stack.depth, 1)
        verify(!sheetClosed)
        // Once the screen's route has gone, Escape is the sheet's again.
        tryVerify(() => !raisedRoute || !raisedRoute.visible)
        keyClick(Qt.Key_Escape)
        tryVerify(() => sheetClosed)
        compare(KitWindow.routeCount(), 0)

        // Onboarding, finished, leaves the shell as the only route (once the splash has gone on).
        appHooks.releaseSplash()
        tryVerify(() => AppNavigator.current !== "/splash", 3000)
        verify(AppNavigator.openAsOnly("/onboarding"))
        tryCompare(stack, "busy", false)
        verify(stack.currentItem.model.skip !== undefined)
        stack.currentItem.model.skip()
        tryCompare(AppNavigator, "current", "/", 3000)
        tryCompare(stack, "busy", false)
        compare(stack.depth, 1)
        compare(stack.currentItem.shellModel.index, 0)
        compare(appHooks.boolValue("onboarding_complete"), true)

        verify(AppNavigator.openAsOnly("/quran/mushaf"))
        tryCompare(stack, "busy", false)
        compare(stack.depth, 1)
        verify(stack.currentItem.shellModel !== undefined)
        // A named route among them stops the way back; the top one already named: nothing.
        verify(AppNavigator.pushNamed("/quran/search"))
        verify(AppNavigator.pushScreen(detailScreen, {title: "one"}))
        verify(AppNavigator.pushScreen(detailScreen, {title: "two"}))
        tryCompare(stack, "busy", false)
        verify(AppNavigator.popUntil(["/quran/search"]))
        tryCompare(stack, "busy", false)
        compare(stack.depth, 2)
        compare(AppNavigator.current, "/quran/search")
        verify(!AppNavigator.popUntil(["/quran/search"]))
        verify(AppNavigator.popUntil(["/quran/mushaf", "/"]))
        tryCompare(stack, "busy", false)
        compare(stack.depth, 1)
        compare(AppNavigator.current, "/quran/mushaf")
        compare(AppNavigator.transitionOf("/quran/mushaf").kind, "slide")
        compare(AppNavigator.transitionOf("/quran/mushaf").duration, 350)
        compare(AppNavigator.transitionOf("/onboarding").duration, 400)
        compare(AppNavigator.transitionOf("/splash").duration, 300)
    }
}
