import QtQuick
import QtQuick.Controls
import Qirfa.App
import Qirfa.Kit

// The root navigator's stack: carries out what AppNavigator asks, each route coming in with
// its own transition (fade, none, or the default slide from the leading side with the old
// page moving a third of the way under it). A drag from the leading edge takes the top
// sliding route back. A screen pushed while a sheet or an alert is open shows above it in a
// route of its own (RaisedScreenRoute); its back returns to the sheet.
Item {
    id: root

    property string initialRoute: "/splash"
    readonly property alias stack: stack
    readonly property Item currentScreen: raised.length > 0 ? raised[raised.length - 1].screen : stack.currentItem
    // The raised routes, topmost last; each stands on the navigator's stack like a page.
    property var raised: []
    // Set while a raised route that closed itself tells the navigator (its pop is done).
    property bool raisedClosing: false

    function screen(route) {
        return AppNavigator.screenFor(route, root)
    }

    // The incoming route decides how pages enter and leave; a pop uses the leaving route's.
    function useTransitionsOf(route) {
        const t = AppNavigator.transitionOf(route)
        transitions.kind = t.kind
        transitions.duration = t.duration
    }

    QtObject {
        id: transitions
        property string kind: "none"
        property int duration: 0
        // Sliding in from the leading side: from the left in a right-to-left layout.
        readonly property real side: root.LayoutMirroring.enabled ? -1 : 1
    }

    StackView {
        id: stack
        anchors.fill: parent

        pushEnter: Transition {
            NumberAnimation { property: "opacity"; from: transitions.kind === "fade" ? 0 : 1; to: 1; duration: transitions.kind === "fade" ? transitions.duration : 0 }
            NumberAnimation { property: "x"; from: transitions.kind === "slide" ? transitions.side * stack.width : 0; to: 0; duration: transitions.kind === "slide" ? transitions.duration : 0; easing.type: Easing.OutCubic }
        }
        pushExit: Transition {
            NumberAnimation { property: "x"; from: 0; to: transitions.kind === "slide" ? -transitions.side * stack.width / 3 : 0; duration: transitions.kind === "slide" ? transitions.duration : 0; easing.type: Easing.OutCubic }
        }
        popEnter: Transition {
            NumberAnimation { property: "x"; from: transitions.kind === "slide" ? -transitions.side * stack.width / 3 : 0; to: 0; duration: transitions.kind === "slide" ? transitions.duration : 0; easing.type: Easing.OutCubic }
        }
        popExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: transitions.kind === "fade" ? 0 : 1; duration: transitions.kind === "fade" ? transitions.duration : 0 }
            NumberAnimation { property: "x"; from: 0; to: transitions.kind === "slide" ? transitions.side * stack.width : 0; duration: transitions.kind === "slide" ? transitions.duration : 0; easing.type: Easing.OutCubic }
        }
        replaceEnter: pushEnter
        replaceExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: transitions.kind === "fade" ? 0 : 1; duration: transitions.kind === "fade" ? transitions.duration : 0 }
        }
    }

    Component {
        id: raisedRouteComponent
        RaisedScreenRoute {}
    }

    // Routes open above the stack (sheets, alerts, raised screens): a new screen is raised.
    function routesOpen() {
        return KitWindow.routeCount() > 0
    }
    function raise(component, properties, routeName) {
        const t = AppNavigator.transitionOf(routeName)
        const route = raisedRouteComponent.createObject(root, {
            kind: t.kind,
            side: root.LayoutMirroring.enabled ? -1 : 1,
            enterDuration: t.kind === "none" ? 0 : t.duration,
            exitDuration: t.kind === "none" ? 0 : t.duration
        })
        const screen = component ? component.createObject(route.body, properties) : null
        if (!screen) {
            route.destroy()
            return
        }
        route.place(screen)
        // The navigator follows as soon as it starts to close (Escape, its back).
        route.closingChanged.connect(() => {
            if (route.closing)
                root.raisedClosed(route)
        })
        // Closed: the route below (the sheet) takes the keys again, Escape first.
        route.resolveFn = () => {
            root.raisedClosed(route)
            const below = KitWindow.topRoute()
            if (below && below.forceActiveFocus)
                below.forceActiveFocus()
        }
        raised = raised.concat([route])
        route.open()
    }
    // A raised route closed by Escape or its screen's back: the navigator pops its name.
    function raisedClosed(route) {
        if (raised.indexOf(route) < 0)
            return
        raised = raised.filter(r => r !== route)
        raisedClosing = true
        AppNavigator.pop()
        raisedClosing = false
    }
    // Tagged shared elements (a voice's portrait) fly between the page left and the page
    // coming in, over the route's own transition.
    function fly(from, to) {
        if (transitions.kind !== "none")
            Kit.flySharedElements(from, to, stack, transitions.duration)
    }
    function lowerTop() {
        const top = raised[raised.length - 1]
        raised = raised.slice(0, raised.length - 1)
        top.dismiss()
    }
    function lowerAll() {
        while (raised.length > 0)
            lowerTop()
    }

    Connections {
        target: AppNavigator
        function onPushRequested(route, args) {
            const properties = Object.assign(AppNavigator.argumentsOf(route), args || {})
            if (root.routesOpen()) {
                root.raise(root.screen(route), properties, route)
                return
            }
            root.useTransitionsOf(route)
            const from = stack.currentItem
            const page = stack.push(root.screen(route), properties)
            root.fly(from, page)
        }
        function onPushScreenRequested(screen, properties) {
            if (root.routesOpen()) {
                root.raise(screen, properties, "")
                return
            }
            root.useTransitionsOf("")
            const from = stack.currentItem
            const page = stack.push(screen, properties)
            root.fly(from, page)
        }
        function onReplaceRequested(route) {
            if (root.raised.length > 0) {
                root.lowerTop()
                root.raise(root.screen(route), AppNavigator.argumentsOf(route), route)
                return
            }
            root.useTransitionsOf(route)
            stack.replace(root.screen(route), AppNavigator.argumentsOf(route))
        }
        function onOpenAsOnlyRequested(route) {
            root.lowerAll()
            root.useTransitionsOf(route)
            stack.replace(null, root.screen(route), AppNavigator.argumentsOf(route))
        }
        function onPopRequested(leaving) {
            if (root.raisedClosing)
                return
            if (root.raised.length > 0) {
                root.lowerTop()
                return
            }
            root.useTransitionsOf(leaving)
            const from = stack.currentItem
            const to = stack.depth > 1 ? stack.get(stack.depth - 2) : null
            stack.pop()
            root.fly(from, to)
        }
        function onPopToFirstRequested(leaving) {
            root.lowerAll()
            root.useTransitionsOf(leaving)
            stack.pop(stack.get(0))
        }
        function onPopUntilRequested(depth, leaving) {
            root.useTransitionsOf(leaving)
            stack.pop(stack.get(depth - 1))
        }
    }

    // A page popped by the stack itself (its back button through Kit.back) leaves the
    // navigator's names deeper than the stack: they follow it down, so the shell counts as
    // on top again. Looked at once the change is over: a replace passes through a lower depth.
    function followStackDepth() {
        if (root.raised.length === 0 && stack.depth >= 1 && stack.depth < AppNavigator.depth)
            AppNavigator.stackPopped(stack.depth)
    }
    Connections {
        target: stack
        function onDepthChanged() { Qt.callLater(root.followStackDepth) }
    }

    // The back-swipe: from the leading edge towards the page's middle.
    Item {
        id: edge
        width: 20
        height: parent.height
        anchors.right: root.LayoutMirroring.enabled ? parent.right : undefined
        anchors.left: root.LayoutMirroring.enabled ? undefined : parent.left
        enabled: stack.depth > 1 && AppNavigator.transitionOf(AppNavigator.current).kind === "slide"
        DragHandler {
            id: swipe
            target: null
            xAxis.enabled: true
            yAxis.enabled: false
            onActiveChanged: {
                if (!active && Math.abs(translation.x) > root.width / 3)
                    AppNavigator.pop()
            }
        }
    }

    Component.onCompleted: {
        AppNavigator.startAt(initialRoute)
        useTransitionsOf(initialRoute)
        stack.push(screen(initialRoute), {}, StackView.Immediate)
    }
}
