import QtQuick
import QtQuick.Controls
import Qirfa.App

// The root navigator's stack: carries out what AppNavigator asks, each route coming in with
// its own transition (fade, none, or the default slide from the leading side with the old
// page moving a third of the way under it). A drag from the leading edge takes the top
// sliding route back.
Item {
    id: root

    property string initialRoute: "/splash"
    readonly property alias stack: stack
    readonly property Item currentScreen: stack.currentItem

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

    Connections {
        target: AppNavigator
        function onPushRequested(route, args) {
            root.useTransitionsOf(route)
            stack.push(root.screen(route), Object.assign(AppNavigator.argumentsOf(route), args || {}))
        }
        function onPushScreenRequested(screen, properties) {
            root.useTransitionsOf("")
            stack.push(screen, properties)
        }
        function onReplaceRequested(route) {
            root.useTransitionsOf(route)
            stack.replace(root.screen(route), AppNavigator.argumentsOf(route))
        }
        function onOpenAsOnlyRequested(route) {
            root.useTransitionsOf(route)
            stack.replace(null, root.screen(route), AppNavigator.argumentsOf(route))
        }
        function onPopRequested(leaving) {
            root.useTransitionsOf(leaving)
            stack.pop()
        }
        function onPopToFirstRequested(leaving) {
            root.useTransitionsOf(leaving)
            stack.pop(stack.get(0))
        }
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
